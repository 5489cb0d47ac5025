/*
 * Screen that records, and then posts, the payment of one instalment of an automatic entry chosen
 * by its opener. The constructor builds the controls, SetDAOFactory creates the managers and hooks
 * the field container's events, and SetListaObj brings in the entry. Leaving the instalment field
 * reads its original value; comparing that with the amount paid decides whether the discount or
 * the interest and fine can be typed. Saving applies the same settlement rules as the store, and
 * posting accepts just a saved, unaltered payment. FCarregando holds the comparison back while
 * controls are being filled by code.
 */
#include "entries/uBaixaLancamentoAutomatico.h"

#include "entries/LancamentoAutomatico.h"
#include "entries/TZORV_EMP_TLAN_AUTOMGR.h"
#include "entries/TZORV_EMP_TLAN_AUTOPARMGR.h"
#include "entries/TZORV_EMP_TLAN_AUTOPARPGTOMGR.h"
#include "platform/accounting/TContabilizacaoMGR.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Excecao.h"
#include "platform/services/Dialogs.h"
#include "platform/ui/Caixas.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TEdit_Numerico_Padrao_QZM.h"
#include "platform/ui/Toolbar.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace zorv {

namespace {

const char *const kBaixaDicaHistorico =
    "[Ctrl+F9] - Consulta históricos configurados por conta|Movimenta entre as contas [Ctrl + <- ->]";
const char *const kBaixaDicaValor = "|F2 - Retona o número máximo suportado pelo campo. ";

// The buddy is set at once, so callers create the edit first and its label afterwards.
QLabel *baixaLanAuto_Rotulo(QWidget *parent, const char *nome, const QString &texto, QWidget *buddy)
{
    auto *l = new QLabel(texto, parent);
    l->setObjectName(QString::fromLatin1(nome));
    l->setBuddy(buddy);
    return l;
}

// Code edits built here accept being left blank; the instalment edit turns that off for itself.
// The overload further down shares the name but reads a code instead of building a control.
TEdit_Codigo_Search_ZorvantA *baixaLanAuto_Codigo(QWidget *parent, const char *nome, TTipoCodigo tipo, int digitos)
{
    auto *e = new TEdit_Codigo_Search_ZorvantA(parent);
    e->setObjectName(QString::fromLatin1(nome));
    e->SetTypeCodeZorvantA(tipo);
    e->SetDigitos(digitos);
    e->SetAceitaRetornoNulo(true);
    e->setFixedWidth(90);
    return e;
}

// Negative input is not accepted, so a discount is typed as a positive amount and ValidaPagamento
// does the subtraction.
TEdit_Numerico_Padrao_QZM *baixaLanAuto_Valor(QWidget *parent, const char *nome)
{
    auto *e = new TEdit_Numerico_Padrao_QZM(parent);
    e->setObjectName(QString::fromLatin1(nome));
    e->SetDigitosInteiros(12);
    e->SetDigitosDecimais(2);
    e->SetAceitaNegativo(false);
    e->setToolTip(QString::fromUtf8(kBaixaDicaValor));
    e->setFixedWidth(120);
    return e;
}

// Blank reads as 0, the value ValidaPagamento and the key checks treat as missing.
int baixaLanAuto_Codigo(const TEdit_Codigo_Search_QZM *e) { return e->IsBlank() ? 0 : e->ValorInteger(); }

} // namespace

// The panels depend on their order: the extra amounts use edCODEMP as their master edit, and
// montaPainelLancamento creates it. The order of the calls is also the order from top to bottom.
TfrBaixaLancamentoAutomatico::TfrBaixaLancamentoAutomatico(QWidget *parent) : TfrCadastro_Padrao_QZM(parent)
{
    setObjectName(QStringLiteral("frBaixaLancamentoAutomatico"));
    setWindowTitle(QStringLiteral("Baixa de lançamentos automáticos"));
    resize(760, 470);
    spImportarGrid = tlbCadastro_Padrao->AddButton(QStringLiteral("spImportarGrid"), QStringLiteral("Contabilizar"),
                                                   QStringLiteral("Contabiliza o pagamento da parcela"),
                                                   QStyle::SP_DialogApplyButton);
    spOnline = tlbCadastro_Padrao->AddButton(QStringLiteral("spOnline"), QStringLiteral("Online"),
                                             QStringLiteral("Consulta os lançamentos contabilizados da parcela"),
                                             QStyle::SP_FileDialogContentsView);
    // Each move places the button directly before spCancelar, so the second one lands between the
    // first and spCancelar: Contabilizar, Online, then cancel.
    tlbCadastro_Padrao->MoveBefore(spImportarGrid, spCancelar);
    tlbCadastro_Padrao->MoveBefore(spOnline, spCancelar);
    connect(spImportarGrid, &QToolButton::clicked, this, [this] { spImportarGridClick(); });
    connect(spOnline, &QToolButton::clicked, this, [this] { spOnlineClick(); });

    // Must exist before the panels are built, because each of them casts the panel's layout() to
    // QVBoxLayout and adds itself to it.
    auto *layout = new QVBoxLayout(pnCadastro_Padrao);
    layout->setContentsMargins(14, 10, 14, 10);
    montaPainelLancamento();
    montaPainelPagamento();
    montaPainelAdicionais();
    // The stretch comes last to take up the spare height and keep the panels at the top.
    layout->addStretch(1);
}

TfrBaixaLancamentoAutomatico::~TfrBaixaLancamentoAutomatico() = default;

// The automatic entry and the instalment: shown only, except the instalment.
void TfrBaixaLancamentoAutomatico::montaPainelLancamento()
{
    QWidget *p = pnCadastro_Padrao;
    auto *g = new QGridLayout;
    static_cast<QVBoxLayout *>(p->layout())->addLayout(g);

    edCODEMP = baixaLanAuto_Codigo(p, "edCODEMP", tcEmpresas, 9);
    pnCODEMP = novoPainelNome(p, "pnCODEMP");
    edCODEMP->SetPainelDescricao(pnCODEMP);
    lbCODEMP = baixaLanAuto_Rotulo(p, "lbCODEMP", QStringLiteral("Empresa:"), edCODEMP);
    edCHAVE = baixaLanAuto_Codigo(p, "edCHAVE", tcNenhum, 9);
    lbCHAVE = baixaLanAuto_Rotulo(p, "lbCHAVE", QStringLiteral("Chave:"), edCHAVE);
    edDescricao = new QLineEdit(p);
    edDescricao->setObjectName(QStringLiteral("edDescricao"));
    lbDescricao = baixaLanAuto_Rotulo(p, "lbDescricao", QStringLiteral("Descrição:"), edDescricao);

    edORDEMPAR = baixaLanAuto_Codigo(p, "edORDEMPAR", tcNenhum, 9);
    // Reverses the helper's default: a payment always belongs to an instalment, and its number is
    // part of the key.
    edORDEMPAR->SetAceitaRetornoNulo(false);
    edORDEMPAR->SetSearchClass(QStringLiteral("TfrConsultaParcelasLancamentoAutomatico"));
    lbORDEMPAR = baixaLanAuto_Rotulo(p, "lbORDEMPAR", QStringLiteral("Parcela:"), edORDEMPAR);
    // Entering disables the Online button and leaving rereads the instalment. The exit kind is
    // ignored, so the reload happens however the field is left.
    connect(edORDEMPAR, &TEdit_Codigo_Search_QZM::OnEnter, this, [this](TExitKind) { edORDEMPAREnter(); });
    connect(edORDEMPAR, &TEdit_Codigo_Search_QZM::OnExit, this, [this](TExitKind) { edORDEMPARExit(); });
    edValorOriginal = baixaLanAuto_Valor(p, "edValorOriginal");
    lbValorOriginal =
        baixaLanAuto_Rotulo(p, "lbValorOriginal", QStringLiteral("Valor original da parcela:"), edValorOriginal);
    // Also fires when code sets the value, which is why mostraParcela raises FCarregando around
    // its own change.
    connect(edValorOriginal, &TEdit_Numerico_Padrao_QZM::OnChange, this, [this] { controlarValoresAdicionais(); });

    edDEBITO = baixaLanAuto_Codigo(p, "edDEBITO", tcContasPlanoContasAnalitica, 10);
    // Accounts and histories take the company as master, so edCODEMP has to be created before them
    // and filled before them in SetListaObj.
    edDEBITO->SetEditMaster(edCODEMP);
    pnDEBITO = novoPainelNome(p, "pnDEBITO");
    edDEBITO->SetPainelDescricao(pnDEBITO);
    lbDEBITO = baixaLanAuto_Rotulo(p, "lbDEBITO", QStringLiteral("Débito:"), edDEBITO);
    edCREDITO = baixaLanAuto_Codigo(p, "edCREDITO", tcContasPlanoContasAnalitica, 10);
    edCREDITO->SetEditMaster(edCODEMP);
    pnCREDITO = novoPainelNome(p, "pnCREDITO");
    edCREDITO->SetPainelDescricao(pnCREDITO);
    lbCREDITO = baixaLanAuto_Rotulo(p, "lbCREDITO", QStringLiteral("Crédito:"), edCREDITO);
    edCODTPHI = baixaLanAuto_Codigo(p, "edCODTPHI", tcHistPlanoHistoricos, 10);
    edCODTPHI->SetEditMaster(edCODEMP);
    edCODTPHI->setToolTip(QString::fromUtf8(kBaixaDicaHistorico));
    pnCODTPHI = novoPainelNome(p, "pnCODTPHI");
    edCODTPHI->SetPainelDescricao(pnCODTPHI);
    lbCODTPHI = baixaLanAuto_Rotulo(p, "lbCODTPHI", QStringLiteral("Histórico:"), edCODTPHI);

    int linha = 0;
    // Puts one label, edit and optional name panel on the current row, then moves to the next row.
    auto poe = [&](QLabel *lb, QWidget *ed, QWidget *painel = nullptr) {
        g->addWidget(lb, linha, 0);
        g->addWidget(ed, linha, 1, Qt::AlignLeft);
        if (painel)
            g->addWidget(painel, linha, 2);
        ++linha;
    };
    poe(lbCODEMP, edCODEMP, pnCODEMP);
    poe(lbCHAVE, edCHAVE);
    // Placed without poe because the text spans columns 1 and 2. Both calls use row 2; the
    // increment in the second moves linha to 3 for the debit account.
    g->addWidget(lbDescricao, linha, 0);
    g->addWidget(edDescricao, linha++, 1, 1, 2);
    poe(lbDEBITO, edDEBITO, pnDEBITO);
    poe(lbCREDITO, edCREDITO, pnCREDITO);
    poe(lbCODTPHI, edCODTPHI, pnCODTPHI);
    poe(lbORDEMPAR, edORDEMPAR);
    poe(lbValorOriginal, edValorOriginal);
    g->setColumnStretch(2, 1);

    // These controls show the opener's entry or a value that was looked up, so they are filled by
    // code alone. edORDEMPAR is left out as the one the user types in.
    for (QWidget *w : {static_cast<QWidget *>(edCODEMP), static_cast<QWidget *>(edCHAVE),
                       static_cast<QWidget *>(edDescricao), static_cast<QWidget *>(edValorOriginal),
                       static_cast<QWidget *>(edDEBITO), static_cast<QWidget *>(edCREDITO),
                       static_cast<QWidget *>(edCODTPHI)})
        w->setEnabled(false);
}

void TfrBaixaLancamentoAutomatico::montaPainelPagamento()
{
    QWidget *p = pnCadastro_Padrao;
    auto *g = new QGridLayout;
    static_cast<QVBoxLayout *>(p->layout())->addLayout(g);
    edDATAPGTO = new TEdit_Date_Padrao_QZM(tdData, p);
    edDATAPGTO->setObjectName(QStringLiteral("edDATAPGTO"));
    edDATAPGTO->setFixedWidth(90);
    lbDATAPGTO = baixaLanAuto_Rotulo(p, "lbDATAPGTO", QStringLiteral("Data do pagamento:"), edDATAPGTO);
    edValor = baixaLanAuto_Valor(p, "edValor");
    lbValor = baixaLanAuto_Rotulo(p, "lbValor", QStringLiteral("Valor total pago:"), edValor);
    // Every change of the amount paid decides again which extra amounts are open, so the groups
    // follow the typing.
    connect(edValor, &TEdit_Numerico_Padrao_QZM::OnChange, this, [this] { controlarValoresAdicionais(); });
    g->addWidget(lbDATAPGTO, 0, 0);
    g->addWidget(edDATAPGTO, 0, 1, Qt::AlignLeft);
    g->addWidget(lbValor, 0, 2);
    g->addWidget(edValor, 0, 3, Qt::AlignLeft);
    // The empty fifth column takes the spare width and keeps both fields to the left.
    g->setColumnStretch(4, 1);
}

// Interest, fine and discount: amount, account and history each.
void TfrBaixaLancamentoAutomatico::montaPainelAdicionais()
{
    QWidget *p = pnCadastro_Padrao;
    auto *box = new QGroupBox(p);
    box->setObjectName(QStringLiteral("gbValoresAdicionais"));
    static_cast<QVBoxLayout *>(p->layout())->addWidget(box);
    auto *g = new QGridLayout(box);

    // Describes one group. The double pointers hold the addresses of the form's members, so the
    // loop below can create the controls and store them where the other methods find them.
    struct Grupo {
        const char *valor, *conta, *historico;
        QString rotuloValor, rotuloConta, rotuloHistorico;
        TEdit_Numerico_Padrao_QZM **edValor;
        TEdit_Codigo_Search_ZorvantA **edConta, **edHistorico;
        QLabel **lbValor, **lbConta, **lbHistorico, **pnConta, **pnHistorico;
    };
    // The order here is the order on screen, and also the order of construction, which Qt follows
    // for the default tab order.
    const Grupo grupos[] = {
        {"VALORJUROS", "CODTPLAJUROS", "CODTPHIJUROS", QStringLiteral("Juros:"), QStringLiteral("Conta juros:"),
         QStringLiteral("Histórico juros:"), &edVALORJUROS, &edCODTPLAJUROS, &edCODTPHIJUROS, &lbVALORJUROS,
         &lbCODTPLAJUROS, &lbCODTPHIJUROS, &pnCODTPLAJUROS, &pnCODTPHIJUROS},
        {"VALORMULTA", "CODTPLAMULTA", "CODTPHIMULTA", QStringLiteral("Multa:"), QStringLiteral("Conta multa:"),
         QStringLiteral("Histórico multa:"), &edVALORMULTA, &edCODTPLAMULTA, &edCODTPHIMULTA, &lbVALORMULTA,
         &lbCODTPLAMULTA, &lbCODTPHIMULTA, &pnCODTPLAMULTA, &pnCODTPHIMULTA},
        {"VALORDESCONTO", "CODTPLADESCONTO", "CODTPHIDESCONTO", QStringLiteral("Desconto:"),
         QStringLiteral("Conta desconto:"), QStringLiteral("Histórico desconto:"), &edVALORDESCONTO,
         &edCODTPLADESCONTO, &edCODTPHIDESCONTO, &lbVALORDESCONTO, &lbCODTPLADESCONTO, &lbCODTPHIDESCONTO,
         &pnCODTPLADESCONTO, &pnCODTPHIDESCONTO},
    };
    int linha = 0;
    for (const Grupo &gr : grupos) {
        // The suffix gives the names of the edit, label and panel: "VALORJUROS" becomes
        // "edVALORJUROS" and "lbVALORJUROS". The arrays are locals because constData() points into
        // them while the helper runs.
        const QByteArray nomeValor = QByteArray("ed") + gr.valor;
        const QByteArray nomeConta = QByteArray("ed") + gr.conta;
        const QByteArray nomeHistorico = QByteArray("ed") + gr.historico;
        auto *valor = baixaLanAuto_Valor(box, nomeValor.constData());
        auto *conta = baixaLanAuto_Codigo(box, nomeConta.constData(), tcContasPlanoContasAnalitica, 10);
        conta->SetEditMaster(edCODEMP);
        auto *historico = baixaLanAuto_Codigo(box, nomeHistorico.constData(), tcHistPlanoHistoricos, 10);
        historico->SetEditMaster(edCODEMP);
        historico->setToolTip(QString::fromUtf8(kBaixaDicaHistorico));
        *gr.edValor = valor;
        *gr.edConta = conta;
        *gr.edHistorico = historico;
        *gr.pnConta = novoPainelNome(box, (QByteArray("pn") + gr.conta).constData());
        *gr.pnHistorico = novoPainelNome(box, (QByteArray("pn") + gr.historico).constData());
        // The name panels were created just above, since the edits need them to show their
        // descriptions.
        conta->SetPainelDescricao(*gr.pnConta);
        historico->SetPainelDescricao(*gr.pnHistorico);
        *gr.lbValor = baixaLanAuto_Rotulo(box, (QByteArray("lb") + gr.valor).constData(), gr.rotuloValor, valor);
        *gr.lbConta = baixaLanAuto_Rotulo(box, (QByteArray("lb") + gr.conta).constData(), gr.rotuloConta, conta);
        *gr.lbHistorico =
            baixaLanAuto_Rotulo(box, (QByteArray("lb") + gr.historico).constData(), gr.rotuloHistorico, historico);
        g->addWidget(*gr.lbValor, linha, 0);
        g->addWidget(valor, linha, 1, Qt::AlignLeft);
        g->addWidget(*gr.lbConta, linha + 1, 0);
        g->addWidget(conta, linha + 1, 1, Qt::AlignLeft);
        g->addWidget(*gr.pnConta, linha + 1, 2);
        g->addWidget(*gr.lbHistorico, linha + 2, 0);
        g->addWidget(historico, linha + 2, 1, Qt::AlignLeft);
        g->addWidget(*gr.pnHistorico, linha + 2, 2);
        // Each group fills three rows (amount, account, history): interest starts at row 0, the
        // fine at 3 and the discount at 6.
        linha += 3;
    }
    g->setColumnStretch(2, 1);
}

// Creates the payments manager that the form edits and the instalments manager that mostraParcela
// reads. The container is hooked here because the callbacks use both. The payments manager cannot
// post yet: its FProvisaoDAO arrives with SetListaObj, which sets it just when this manager
// already exists.
TDAOFactory *TfrBaixaLancamentoAutomatico::SetDAOFactory()
{
    FBaixasDAO = TZORV_EMP_TLAN_AUTOPARPGTOMGR::CreateMgr(this, true);
    FBaixasDAO->SetSearch(QStringLiteral("TfrConsultaBaixaLancamentoAutomatico"));
    FParcelamentoDAO = TZORV_EMP_TLAN_AUTOPARMGR::CreateMgr(this, false, false);
    ligaContainer();
    return FBaixasDAO;
}

void TfrBaixaLancamentoAutomatico::ligaContainer()
{
    TFieldsContainer *f = FieldsContainer;
    f->SetExitLastEdit(true);
    // Company, entry key and instalment, added with true, are the three columns SelectCadastro
    // finds a payment by.
    f->Add(edCODEMP, ltInteger, true);
    f->Add(edCHAVE, ltInteger, true);
    f->Add(edORDEMPAR, ltInteger, true);
    f->Add(edDATAPGTO, ltDate);
    f->Add(edValor, ltCurrency);
    f->Add(edVALORJUROS, ltCurrency);
    f->Add(edCODTPLAJUROS, ltInteger);
    f->Add(edCODTPHIJUROS, ltInteger);
    f->Add(edVALORMULTA, ltCurrency);
    f->Add(edCODTPLAMULTA, ltInteger);
    f->Add(edCODTPHIMULTA, ltInteger);
    f->Add(edVALORDESCONTO, ltCurrency);
    f->Add(edCODTPLADESCONTO, ltInteger);
    f->Add(edCODTPHIDESCONTO, ltInteger);
    // A starting value; controlarValoresAdicionais moves the last edit whenever a group opens or
    // closes.
    f->setLastEdit(edValor);

    // While the container fills the controls the instalment value may still
    // be another instalment's: the extra amounts are settled once it is done.
    f->BeforeLoadFields = [this](TFieldsContainer &) { FCarregando = true; };
    // FCarregando has to drop before mostraParcela runs. Its guard restores whatever value it
    // found, so with the flag still raised the final settlement would return at once and the
    // groups would keep their former state.
    f->AfterLoadFields = [this](TFieldsContainer &) {
        FCarregando = false;
        // The container sets the codes only: the names of the stored
        // accounts and histories are looked up as typed ones are.
        for (TEdit_Codigo_Search_ZorvantA *e : {edCODTPLAJUROS, edCODTPHIJUROS, edCODTPLAMULTA, edCODTPHIMULTA,
                                                edCODTPLADESCONTO, edCODTPHIDESCONTO})
            if (!e->IsBlank())
                e->Validar();
        // Reads the original value of the instalment just loaded and then settles the groups. A
        // stored payment of 107 on an instalment of 100 keeps its interest and fine, and the
        // discount group is cleared and disabled.
        mostraParcela();
    };
    // mostraParcela comes first because it sets FTemParcela and FVencimento. The due date is
    // proposed as the payment date just when the field is blank, so a date already there is kept.
    f->AfterInsert = [this](TFieldsContainer &) {
        mostraParcela();
        if (FTemParcela && edDATAPGTO->IsBlank())
            edDATAPGTO->SetData(FVencimento);
    };
    f->OnClearFields = [this](TFieldsContainer &) { controlarValoresAdicionais(); };
    // Applying permissions can change what is enabled. The company and key belong to the opener
    // and are locked again, and the groups return to the state the amounts call for.
    f->AfterPermissions = [this](TFieldsContainer &) {
        for (QWidget *w : {static_cast<QWidget *>(edCODEMP), static_cast<QWidget *>(edCHAVE)})
            w->setEnabled(false);
        controlarValoresAdicionais();
    };
    f->OnValidateOK = [this](TFieldsContainer &, bool &inconsistente) { ContainerCamposValidateOK(inconsistente); };
    f->BeforePost = [this](TFieldsContainer &, bool &abortar) { ContainerCamposBeforePost(abortar); };
}

void TfrBaixaLancamentoAutomatico::FormCreate()
{
    TfrCadastro_Padrao_QZM::FormCreate();
    // The automatic entry is the opener's: no other record is reached here.
    for (QToolButton *b : {spPrimeiro_Digitacao, spAnterior_Digitacao, spProximo_Digitacao, spUltimo_Digitacao})
        b->setVisible(false);
    FieldsContainer->SetPularCodigo(true);
}

// The focus is set after the base class has shown the form. Company and key are disabled, so the
// instalment is where typing starts.
void TfrBaixaLancamentoAutomatico::FormShow()
{
    TfrCadastro_Padrao_QZM::FormShow();
    edORDEMPAR->setFocus(Qt::OtherFocusReason);
}

// Expects the automatic entry as the first object, open and on a row. Anything else, including an
// object of another type, for which qobject_cast gives null, ends in an exception before any
// control is filled.
void TfrBaixaLancamentoAutomatico::SetListaObj(const TListaObj &lista)
{
    TfrCadastro_Padrao_QZM::SetListaObj(lista);
    auto *lancamento = lista.Count() > 0 ? qobject_cast<TDAOFactory *>(lista.Obj(0)) : nullptr;
    if (!lancamento || !lancamento->Active() || lancamento->IsEmpty())
        throw EZorvanta(QStringLiteral("O lançamento automático não foi informado para a baixa."));
    // The pointer is kept, not copied, so the opener's data set must outlive its use here. The
    // cast that follows gives null when the object is not a TZORV_EMP_TLAN_AUTOMGR, and
    // RealizaContabilizacao then returns false without posting.
    FLancamentoDAO = lancamento;
    if (FBaixasDAO)
        FBaixasDAO->FProvisaoDAO = qobject_cast<TZORV_EMP_TLAN_AUTOMGR *>(lancamento);

    auto codigo = [lancamento](const char *campo) {
        const Field f = lancamento->FN(campo);
        return f.IsNull() ? 0 : int(f.AsInteger());
    };
    // The company is set and validated before the accounts and the history, whose edits have it as
    // master.
    edCODEMP->SetValorInteger(codigo("BDCODEMP"));
    edCODEMP->Validar();
    // Passed as text because the key is 64-bit; chave() reads it back with toLongLong().
    edCHAVE->SetCodigo(QString::number(lancamento->FN("BDCHAVE").AsInteger()));
    edDescricao->setText(lancamento->FN("BDDESCRICAO").AsString());
    // Debit, credit and history are for display: they are not added to the container and the
    // settlement check does not read them.
    edDEBITO->SetValorInteger(codigo("BDDEBITOPAR"));
    edDEBITO->Validar();
    edCREDITO->SetValorInteger(codigo("BDCREDITOPAR"));
    edCREDITO->Validar();
    edCODTPHI->SetValorInteger(codigo("BDCODTPHIPAR"));
    edCODTPHI->Validar();
}

int TfrBaixaLancamentoAutomatico::empresa() const { return baixaLanAuto_Codigo(edCODEMP); }
// Goes through the text to keep all 64 bits. Blank or non-numeric text gives 0, which
// spOnlineClick rejects.
qint64 TfrBaixaLancamentoAutomatico::chave() const { return edCHAVE->IsBlank() ? 0 : edCHAVE->Codigo().toLongLong(); }
int TfrBaixaLancamentoAutomatico::ordem() const { return baixaLanAuto_Codigo(edORDEMPAR); }

// While the number is being edited it may not match the instalment shown, so the query stays
// closed until edORDEMPARExit.
void TfrBaixaLancamentoAutomatico::edORDEMPAREnter() { spOnline->setEnabled(false); }

void TfrBaixaLancamentoAutomatico::edORDEMPARExit()
{
    mostraParcela();
    // Enabled again whether or not the instalment was found; spOnlineClick checks the keys by
    // itself.
    spOnline->setEnabled(true);
}

// Reads the instalment typed and shows its original value.
void TfrBaixaLancamentoAutomatico::mostraParcela()
{
    TParcelaAutomatica parcela;
    // Cleared before the query, so an exception or an instalment number of 0 cannot leave the
    // previous instalment marked as found.
    FTemParcela = false;
    if (FParcelamentoDAO && ordem() > 0) {
        FParcelamentoDAO->SelectParcelas(empresa(), chave(), ordem());
        FTemParcela = !FParcelamentoDAO->IsEmpty();
        if (FTemParcela)
            parcela = FParcelamentoDAO->GetLinha();
    }
    // Without an instalment the original value is zero and the due date null, so nothing from the
    // previous one remains.
    FValorOriginal = FTemParcela ? parcela.valor : Currency();
    FVencimento = FTemParcela ? parcela.data : QDate();
    {
        // One settlement of the extras, below, for the new value.
        QScopedValueRollback<bool> guarda(FCarregando, true);
        if (FTemParcela)
            edValorOriginal->SetValor(FValorOriginal);
        else
            edValorOriginal->clear();
    }
    // The guard has ended and FCarregando is back to its earlier value, so the groups are settled
    // once for the new amount, or not at all if a load is still under way.
    controlarValoresAdicionais();
}

// Enables or disables an amount with its account and history. Disabling also empties them, so that
// a closed group cannot add to the settlement or be saved.
void TfrBaixaLancamentoAutomatico::habilitaGrupo(TEdit_Numerico_Padrao_QZM *valor, TEdit_Codigo_Search_ZorvantA *conta,
                                                 TEdit_Codigo_Search_ZorvantA *historico, bool habilita)
{
    for (QWidget *w : {static_cast<QWidget *>(valor), static_cast<QWidget *>(conta), static_cast<QWidget *>(historico)})
        w->setEnabled(habilita);
    // Say 100 was due, 110 was typed with interest of 10, and the total is then corrected to 90.
    // The interest is wiped here; left in place, it would make the expected total 110 minus the
    // discount. Validar runs on the emptied codes so that the names shown follow them.
    if (!habilita) {
        valor->clear();
        conta->clear();
        conta->Validar();
        historico->clear();
        historico->Validar();
    }
}

void TfrBaixaLancamentoAutomatico::controlarValoresAdicionais()
{
    // The second test covers construction: edValorOriginal is connected to this method before
    // montaPainelPagamento creates edValor.
    if (FCarregando || !edValor)
        return;
    const Currency original = FValorOriginal;
    const Currency pago = edValor->GetValor();
    // At most one of the two is true. For an original value of 100, paying 90 opens the discount,
    // paying 110 opens interest and fine, and paying 100 closes and clears all three groups.
    const bool desconto = original > pago;
    const bool acrescimos = original < pago;
    habilitaGrupo(edVALORDESCONTO, edCODTPLADESCONTO, edCODTPHIDESCONTO, desconto);
    habilitaGrupo(edVALORJUROS, edCODTPLAJUROS, edCODTPHIJUROS, acrescimos);
    habilitaGrupo(edVALORMULTA, edCODTPLAMULTA, edCODTPHIMULTA, acrescimos);
    // The last edit must be one the user can reach: the history of the open group, or the amount
    // paid when none is open. A disabled control takes no focus in Qt.
    QWidget *ultimo = edValor;
    if (desconto)
        ultimo = edCODTPHIDESCONTO;
    else if (acrescimos)
        ultimo = edCODTPHIMULTA;
    FieldsContainer->setLastEdit(ultimo);
}

// Checks what is typed before the save, so the user gets the message here and not as an exception
// from ChangesApplying. inconsistente is just ever raised, never reset, so a problem found
// elsewhere stands.
void TfrBaixaLancamentoAutomatico::ContainerCamposValidateOK(bool &inconsistente)
{
    QString mensagem;
    if (!FTemParcela) {
        mensagem = TZORV_EMP_TLAN_AUTOPARPGTOMGR::MsgParcelaInexistente;
    } else {
        // Company, key and instalment stay at their defaults, since ValidaPagamento does not read
        // them.
        TPagamentoParcela p;
        p.valor = edValor->GetValor();
        p.juros = edVALORJUROS->GetValor();
        p.multa = edVALORMULTA->GetValor();
        p.desconto = edVALORDESCONTO->GetValor();
        p.contaJuros = baixaLanAuto_Codigo(edCODTPLAJUROS);
        p.historicoJuros = baixaLanAuto_Codigo(edCODTPHIJUROS);
        p.contaMulta = baixaLanAuto_Codigo(edCODTPLAMULTA);
        p.historicoMulta = baixaLanAuto_Codigo(edCODTPHIMULTA);
        p.contaDesconto = baixaLanAuto_Codigo(edCODTPLADESCONTO);
        p.historicoDesconto = baixaLanAuto_Codigo(edCODTPHIDESCONTO);
        // FValorOriginal dates from the last mostraParcela; the store repeats the check against
        // the instalment as it is when the write happens.
        mensagem = TZORV_EMP_TLAN_AUTOPARPGTOMGR::ValidaPagamento(p, FValorOriginal);
    }
    if (mensagem.isEmpty())
        return;
    DlgWarOk(mensagem);
    inconsistente = true;
}

// The row needs the company's plan codes and zeros for blank amounts before it is posted. abortar
// is left alone, so this step does not stop the save unless something throws.
void TfrBaixaLancamentoAutomatico::ContainerCamposBeforePost(bool &abortar)
{
    Q_UNUSED(abortar);
    FBaixasDAO->PreparaGravacao(empresa());
}

void TfrBaixaLancamentoAutomatico::spImportarGridClick()
{
    // Only a stored payment, as shown, is posted: a new or altered one must
    // be saved first.
    if (!FBaixasDAO || FieldsContainer->IsNovo() || FBaixasDAO->GetState() == sdInsertDAO || !FBaixasDAO->Active() ||
        FBaixasDAO->IsEmpty() || FieldsContainer->Alterado())
        return;
    // An EZorvanta becomes a warning and the form stays open; exceptions of other types pass on.
    try {
        FBaixasDAO->RealizaContabilizacao(true);
    } catch (const EZorvanta &e) {
        DlgWarOk(e.message());
    }
}

// Takes the keys from the controls, not from the stored row, so the query follows the instalment
// number on screen even when it has no payment yet.
TfrBaixaLancamentoAutomatico::TConsultaOnline TfrBaixaLancamentoAutomatico::ConsultaOnline() const
{
    TConsultaOnline c;
    c.tabela = QStringLiteral("TOL_ZORV_EMP_TLAN_AUTOPARPGTO");
    c.alias = QStringLiteral("PGTO");
    c.empresa = empresa();
    c.chave = chave();
    c.ordem = ordem();
    return c;
}

void TfrBaixaLancamentoAutomatico::spOnlineClick()
{
    const TConsultaOnline c = ConsultaOnline();
    // Each missing key reads as 0, so an incomplete set ends the click without opening anything.
    if (c.empresa <= 0 || c.chave <= 0 || c.ordem <= 0)
        return;
    abreConsultaOnline(c);
}

void TfrBaixaLancamentoAutomatico::abreConsultaOnline(const TConsultaOnline &c)
{
    TOrigemContabilizacao origem;
    origem.tabela = c.tabela;
    origem.alias = c.alias;
    // The entry key is filtered as BDCHAVELAN in this table, not BDCHAVE as in the payments table.
    // For company 1, entry 25 and instalment 3 the filters are BDCODEMP 1, BDCHAVELAN 25 and
    // BDORDEMPAR 3.
    origem.filtros = {{QStringLiteral("BDCODEMP"), c.empresa},
                      {QStringLiteral("BDCHAVELAN"), c.chave},
                      {QStringLiteral("BDORDEMPAR"), c.ordem}};
    TContabilizacaoMGR::pAbreConsultaContabilizacaoSQL(this, {origem}, c.empresa);
}

// Registers the form under its class name as text; the finalization below has to use exactly the
// same text to remove it.
void uBaixaLancamentoAutomatico_Initialization()
{
    RegisterClass<TfrBaixaLancamentoAutomatico>(QStringLiteral("TfrBaixaLancamentoAutomatico"));
}
void uBaixaLancamentoAutomatico_Finalization() { UnRegisterClass(QStringLiteral("TfrBaixaLancamentoAutomatico")); }

} // namespace zorv
