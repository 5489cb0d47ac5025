/*
 * Shows one journal entry read-only in its own window, disabling the window that opened it for as
 * long as the view is open. The constructor builds the panels and toolbar; FormCreate finds the
 * entry through the owner, runs one statement on the view's own entry manager and lets preenche
 * copy the row into the edits and decide which buttons apply. The buttons open related screens by
 * registered class name, handing over the row, a manager or the owner in a parameter list. The
 * owner is held in m_dono rather than as Qt parent, and it is enabled again on closing and once
 * more on destruction.
 */
#include "entry_maintenance/uConsultaLancamentoAtual.h"

#include "entry_maintenance/ConsultaLancamentoAtualDados.h"

#include "entry_maintenance/uConsultaLancamento.h"
#include "entries/uLancamento.h"

#include "platform/accounting/ComplementosLancamentoMGR.h"
#include "platform/accounting/TLancamentoMGR.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/accounting/TTiposLancamentos.h"
#include "platform/accounting/TZORV_EMPRESAS_TLANCARAMGR.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/ListaObj.h"
#include "platform/ui/LookupKinds.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TDBGrid_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TPackagesUtil.h"
#include "platform/ui/Toolbar.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <tuple>

namespace zorv {

namespace {

// The first name is the one this unit registers; the others go to TPackagesUtil to open further
// screens. They are matched as text at run time, so a misspelt name still compiles.
constexpr const char *kClasseLancamentoAtual = "TfrConsultaLancamentoAtual";
constexpr const char *kClasseRateioLancamento = "TfrConsultaRateioLancamento";
constexpr const char *kClasseMEP = "TfrMetodoEquivalenciaPatrimonial";
constexpr const char *kClasseIncorporadoras = "TfrConsultaLancAtualIncorporadoras";
constexpr const char *kClasseProdutorRural = "TfrLancamentoProdutorRuralZorvanta";
constexpr const char *kClasseY570 = "TfrLancamentoY570";

// Builds a read-only edit whose object name lets other code find it by name. A largura of 0 sets
// no fixed width and leaves the size to the layout, as for the type names, document and
// complement.
QLineEdit *campoLancamentoAtual(QWidget *pai, const char *nome, int largura = 0)
{
    auto *ed = new QLineEdit(pai);
    ed->setObjectName(QString::fromLatin1(nome));
    ed->setReadOnly(true);
    if (largura > 0)
        ed->setFixedWidth(largura);
    return ed;
}

// A looked-up code with its description beside it, on one row of a grid.
TEdit_Codigo_Search_ZorvantA *codigoLancamentoAtual(QWidget *pai, QGridLayout *grade, int linha, int coluna,
                                                    const char *nome, const QString &rotulo, TTipoCodigo tipo)
{
    // Each call fills three neighbouring grid cells starting at coluna: label, 80-pixel edit,
    // description panel. Callers therefore stretch column 2, so that the description takes the
    // spare width.
    auto *lb = new QLabel(rotulo, pai);
    auto *ed = new TEdit_Codigo_Search_ZorvantA(pai);
    ed->setObjectName(QString::fromLatin1(nome));
    ed->SetTypeCodeZorvantA(tipo);
    ed->SetAceitaRetornoNulo(true);
    ed->setFixedWidth(80);
    lb->setBuddy(ed);
    auto *pn = new QLabel(pai);
    // The panel's object name swaps the two-letter prefix of the edit's: "edDebito" gives
    // "pnDebito". Names passed in must therefore start with a two-character prefix.
    pn->setObjectName(QStringLiteral("pn") + QString::fromLatin1(nome).mid(2));
    pn->setFrameShape(QFrame::StyledPanel);
    pn->setFrameShadow(QFrame::Sunken);
    pn->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    ed->SetPainelDescricao(pn);
    grade->addWidget(lb, linha, coluna);
    grade->addWidget(ed, linha, coluna + 1);
    grade->addWidget(pn, linha, coluna + 2);
    return ed;
}

// A null date gives an empty text instead of a formatted one, so an entry that was never altered
// shows a blank alteration date. Other dates are written day first, with two digits for day and
// month.
QString textoDataLancamentoAtual(const Field &f)
{
    return f.IsNull() ? QString() : f.AsDate().toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

TfrConsultaLancamentoAtual::TfrConsultaLancamentoAtual(QWidget *owner) : TfrDadosComplementaresPadrao(nullptr)
{
    // A window of its own, not a Qt child of its owner: the owner is
    // disabled while the view is open, and a child would go with it.
    m_dono = owner;
    // With no Qt parent, nothing would delete the view together with its owner; this connection
    // does it. The view is also the context object, so the connection ends by itself if the view
    // goes first.
    if (owner)
        connect(owner, &QObject::destroyed, this, [this] { delete this; });
    setObjectName(QStringLiteral("frConsultaLancamentoAtual"));
    setWindowTitle(QStringLiteral("Consulta lançamento atual"));
    setWindowFlags(windowFlags() | Qt::Window);
    resize(760, 470);

    // The three panel builders fetch this layout back through pnCadastro_Padrao->layout() and use
    // it without a null test, so it has to exist before they run. Their call order is the order on
    // screen, and the final stretch keeps the rows at the top when the window grows.
    auto *layout = new QVBoxLayout(pnCadastro_Padrao);
    layout->setContentsMargins(12, 8, 12, 8);
    montaPainelLancamento();
    montaPainelContas();
    montaPainelUsuarios();
    layout->addStretch(1);

    montaBotoes();
}

void TfrConsultaLancamentoAtual::montaBotoes()
{
    // The base's confirm button serves as the way back to the list; FormKeyDown gives Esc the same
    // effect. The cancel button is hidden because the view has no edits to give up.
    tlbDadosComplementares->SetHint(spConfirmar, QStringLiteral("Retorna a consulta de lançamentos (ESC)"));
    spCancelar->setVisible(false);
    Toolbar *t = tlbDadosComplementares;
    spRateioDebito = t->AddButton(QStringLiteral("spRateioDebito"), QStringLiteral("Rateio D"),
                                  QStringLiteral("Rateio a débito..."), QStyle::SP_ArrowLeft);
    // Tag 0 is the debit side and 1 the credit side, the same numbers GetHabilitaRateio takes as
    // lado. abreRateio passes the button itself, so the tag travels with it to the apportionment
    // screen.
    spRateioDebito->setProperty("Tag", 0);
    spRateioCredito = t->AddButton(QStringLiteral("spRateioCredito"), QStringLiteral("Rateio C"),
                                   QStringLiteral("Rateio a crédito..."), QStyle::SP_ArrowRight);
    spRateioCredito->setProperty("Tag", 1);
    spY620 = t->AddButton(QStringLiteral("spY620"), QStringLiteral("MEP"),
                          QStringLiteral("Método de equivalência patrimonial..."), QStyle::SP_FileDialogDetailedView);
    spLanIncorporadoras = t->AddButton(QStringLiteral("spLanIncorporadoras"),
                                       QStringLiteral("Consulta empreendimentos e unidades imobiliárias"),
                                       QStringLiteral("Consulta empreendimentos e unidades imobiliárias"));
    // Stays off until habilitaIncorporadoras has checked the system, the company and both
    // accounts.
    spLanIncorporadoras->setEnabled(false);
    spProdutorRural = t->AddButton(QStringLiteral("spProdutorRural"), QStringLiteral("Produtor rural"),
                                   QStringLiteral("Dados do produtor rural"), QStyle::SP_DirOpenIcon);
    spY570 = t->AddButton(QStringLiteral("spY570"), QStringLiteral("Y570"), QStringLiteral("Y570"),
                          QStyle::SP_FileDialogInfoView);
    // Each button is moved in front of spConfirmar in turn, so the order of this list matters for
    // the toolbar and the return button stays behind them.
    for (QToolButton *b : {spRateioDebito, spRateioCredito, spY620, spLanIncorporadoras, spProdutorRural, spY570})
        t->MoveBefore(b, spConfirmar);
    connect(spRateioDebito, &QToolButton::clicked, this, [this] { spRateioDebitoClick(); });
    connect(spRateioCredito, &QToolButton::clicked, this, [this] { spRateioCreditoClick(); });
    connect(spY620, &QToolButton::clicked, this, [this] { spY620Click(); });
    connect(spLanIncorporadoras, &QToolButton::clicked, this, [this] { spLanIncorporadorasClick(); });
    connect(spProdutorRural, &QToolButton::clicked, this, [this] { spProdutorRuralClick(); });
    connect(spY570, &QToolButton::clicked, this, [this] { spY570Click(); });
}

// The framework's picture "spProtocoloSaidaEmpresa" of the real-estate
// button has its nearest standard icon here.
void TfrConsultaLancamentoAtual::AfterAddButtons()
{
    // The icon is set after the base has done its part, so the one chosen here is what remains.
    // montaBotoes must already have created the button.
    TfrDadosComplementaresPadrao::AfterAddButtons();
    spLanIncorporadoras->setIcon(style()->standardIcon(QStyle::SP_DirHomeIcon));
}

// Covers a view that is deleted without passing through FormClose, which would otherwise leave the
// owner disabled. After a normal close the call finds the owner enabled and does nothing.
TfrConsultaLancamentoAtual::~TfrConsultaLancamentoAtual() { habilitaDono(); }

// Key, transaction, types, batch, date, value, book, history, document,
// complement and the branch posting.
void TfrConsultaLancamentoAtual::montaPainelLancamento()
{
    auto *grade = new QGridLayout;
    grade->setHorizontalSpacing(6);
    // Places a label and its field in adjacent columns, so the callers' columns 0 and 2 give two
    // pairs per row: "Chave:" in columns 0 and 1, "Transação:" in 2 and 3.
    const auto rotulo = [this, grade](const QString &texto, QWidget *campo, int linha, int coluna) {
        auto *lb = new QLabel(texto, pnCadastro_Padrao);
        lb->setBuddy(campo);
        grade->addWidget(lb, linha, coluna);
        grade->addWidget(campo, linha, coluna + 1);
    };
    edCHAVE = campoLancamentoAtual(pnCadastro_Padrao, "edCHAVE", 90);
    edTransacao = campoLancamentoAtual(pnCadastro_Padrao, "edTransacao", 90);
    edLOTE = campoLancamentoAtual(pnCadastro_Padrao, "edLOTE", 90);
    dtDATA = campoLancamentoAtual(pnCadastro_Padrao, "dtDATA", 90);
    edTipoLanc = campoLancamentoAtual(pnCadastro_Padrao, "edTipoLanc");
    edTipoLanOriginal = campoLancamentoAtual(pnCadastro_Padrao, "edTipoLanOriginal");
    rotulo(QStringLiteral("Chave:"), edCHAVE, 0, 0);
    rotulo(QStringLiteral("Transação:"), edTransacao, 0, 2);
    rotulo(QStringLiteral("Lote:"), edLOTE, 1, 0);
    rotulo(QStringLiteral("Data:"), dtDATA, 1, 2);
    // The type names are long ("Lançamento manual", the integrations'
    // names): their edits take the width of the three columns beside them.
    for (const auto &[texto, campo, linha] : {std::tuple{QStringLiteral("Tipo lançamento:"), edTipoLanc, 2},
                                              std::tuple{QStringLiteral("Lançamento original:"), edTipoLanOriginal, 3}}) {
        auto *lb = new QLabel(texto, pnCadastro_Padrao);
        lb->setBuddy(campo);
        grade->addWidget(lb, linha, 0);
        grade->addWidget(campo, linha, 1, 1, 3);
    }
    // Column 4 holds no field; it absorbs the spare width so that the short edits stay together on
    // the left.
    grade->setColumnStretch(4, 1);
    qobject_cast<QVBoxLayout *>(pnCadastro_Padrao->layout())->addLayout(grade);
}

// Accounts and participants of both sides, value, book, history, document,
// complement and the branch posting.
void TfrConsultaLancamentoAtual::montaPainelContas()
{
    auto *grade = new QGridLayout;
    grade->setHorizontalSpacing(6);
    edDebito = codigoLancamentoAtual(pnCadastro_Padrao, grade, 0, 0, "edDebito", QStringLiteral("Débito:"),
                                     tcContasPlanoContasAnalitica);
    edCODTERCEIROD = codigoLancamentoAtual(pnCadastro_Padrao, grade, 1, 0, "edCODTERCEIROD",
                                           QStringLiteral("Participante (débito):"), tcParticipante);
    edCredito = codigoLancamentoAtual(pnCadastro_Padrao, grade, 2, 0, "edCredito", QStringLiteral("Crédito:"),
                                      tcContasPlanoContasAnalitica);
    edCODTERCEIROC = codigoLancamentoAtual(pnCadastro_Padrao, grade, 3, 0, "edCODTERCEIROC",
                                           QStringLiteral("Participante (crédito):"), tcParticipante);
    edCODTPHI = codigoLancamentoAtual(pnCadastro_Padrao, grade, 4, 0, "edCODTPHI", QStringLiteral("Histórico:"),
                                      tcHistPlanoHistoricos);
    // The five looked-up codes occupy rows 0 to 4. The lambda below captures linha by reference
    // and advances it after each field, so value, book, document and complement land on rows 5 to
    // 8, and the branch posting on 9 and 10.
    int linha = 5;
    const auto campo = [this, grade, &linha](const QString &texto, QWidget *w) {
        auto *lb = new QLabel(texto, pnCadastro_Padrao);
        lb->setBuddy(w);
        grade->addWidget(lb, linha, 0);
        grade->addWidget(w, linha, 1, 1, 2);
        ++linha;
    };
    edVALOR = campoLancamentoAtual(pnCadastro_Padrao, "edVALOR", 120);
    edVALOR->setAlignment(Qt::AlignRight);
    cbCONTABILIZACAO = new TComboBox_Padrao_QZM(pnCadastro_Padrao);
    cbCONTABILIZACAO->setObjectName(QStringLiteral("cbCONTABILIZACAO"));
    // preenche selects the item by the number stored in BDCONTABILIZACAO, so the order here is
    // part of the data's meaning: 0 shows "Ambas", 1 "Fiscal", 2 "Societária". Reordering the
    // items would mislabel entries.
    cbCONTABILIZACAO->SetItems({QStringLiteral("Ambas"), QStringLiteral("Fiscal"), QStringLiteral("Societária")});
    edDCTO = campoLancamentoAtual(pnCadastro_Padrao, "edDCTO");
    edCOMPL = campoLancamentoAtual(pnCadastro_Padrao, "edCOMPL");
    campo(QStringLiteral("Valor:"), edVALOR);
    // The field spans the stretching column, and Qt centres a fixed-width widget in a wider cell
    // unless an alignment is given.
    grade->setAlignment(edVALOR, Qt::AlignLeft);
    campo(QStringLiteral("Contabilização:"), cbCONTABILIZACAO);
    grade->setAlignment(cbCONTABILIZACAO, Qt::AlignLeft);
    campo(QStringLiteral("Documento:"), edDCTO);
    campo(QStringLiteral("Complemento:"), edCOMPL);

    cbTipoLancFilial = new TComboBox_Padrao_QZM(pnCadastro_Padrao);
    cbTipoLancFilial->setObjectName(QStringLiteral("cbTipoLancFilial"));
    // Also selected by position, from BDTIPOLANCFILIAL: 0 is "Nenhum", 1 "Débito", 2 "Crédito".
    // The label and edit after it complete the phrase, as in "Lançar a: Débito na" followed by the
    // branch.
    cbTipoLancFilial->SetItems({QStringLiteral("Nenhum"), QStringLiteral("Débito"), QStringLiteral("Crédito")});
    auto *lbLancar = new QLabel(QStringLiteral("Lançar a:"), pnCadastro_Padrao);
    lbLancar->setBuddy(cbTipoLancFilial);
    auto *filial = new QHBoxLayout;
    filial->addWidget(cbTipoLancFilial);
    grade->addWidget(lbLancar, linha, 0);
    grade->addLayout(filial, linha, 1, 1, 2, Qt::AlignLeft);
    ++linha;
    edFILIAL = codigoLancamentoAtual(pnCadastro_Padrao, grade, linha, 0, "edFILIAL", QStringLiteral("na"), tcEmpresas);
    grade->setColumnStretch(2, 1);
    qobject_cast<QVBoxLayout *>(pnCadastro_Padrao->layout())->addLayout(grade);
}

// Who typed the entry and who changed it last, and the two marks.
void TfrConsultaLancamentoAtual::montaPainelUsuarios()
{
    auto *layout = qobject_cast<QVBoxLayout *>(pnCadastro_Padrao->layout());
    auto *grade = new QGridLayout;
    grade->setHorizontalSpacing(6);
    edCodUsu = codigoLancamentoAtual(pnCadastro_Padrao, grade, 0, 0, "edCodUsu", QStringLiteral("Usuário:"), tcUsuarios);
    // The user's code lines up with the codes above it, whose labels are wider.
    grade->setColumnMinimumWidth(0, fontMetrics().horizontalAdvance(QStringLiteral("Participante (crédito):")));
    edDataLanc = campoLancamentoAtual(pnCadastro_Padrao, "edDataLanc", 90);
    edHoraLanc = campoLancamentoAtual(pnCadastro_Padrao, "edHoraLanc", 70);
    auto *quando = new QHBoxLayout;
    quando->addWidget(new QLabel(QStringLiteral("Data lançamento:"), pnCadastro_Padrao));
    quando->addWidget(edDataLanc);
    quando->addWidget(new QLabel(QStringLiteral("Hora lançamento:"), pnCadastro_Padrao));
    quando->addWidget(edHoraLanc);
    quando->addStretch(1);
    grade->addLayout(quando, 1, 1, 1, 2);
    grade->setColumnStretch(2, 1);
    layout->addLayout(grade);

    gbUltimasAlteracoes = new QGroupBox(QStringLiteral(" Ultimas alterações"), pnCadastro_Padrao);
    gbUltimasAlteracoes->setObjectName(QStringLiteral("gbUltimasAlteracoes"));
    auto *caixa = new QVBoxLayout(gbUltimasAlteracoes);
    auto *quandoAlt = new QHBoxLayout;
    // These edits are children of the group box, not of the panel directly; the recursive search
    // at the end of FormCreate still reaches them when it disables the fields.
    edDataLancAlt = campoLancamentoAtual(gbUltimasAlteracoes, "edDataLancAlt", 90);
    edHoraLancAlt = campoLancamentoAtual(gbUltimasAlteracoes, "edHoraLancAlt", 70);
    quandoAlt->addWidget(new QLabel(QStringLiteral("Data:"), gbUltimasAlteracoes));
    quandoAlt->addWidget(edDataLancAlt);
    quandoAlt->addWidget(new QLabel(QStringLiteral("Hora:"), gbUltimasAlteracoes));
    quandoAlt->addWidget(edHoraLancAlt);
    quandoAlt->addStretch(1);
    caixa->addLayout(quandoAlt);
    auto *alt = new QGridLayout;
    edCodUsuAlt = codigoLancamentoAtual(gbUltimasAlteracoes, alt, 0, 0, "edCodUsuAlt", QStringLiteral("Usuário:"),
                                        tcUsuarios);
    alt->setColumnStretch(2, 1);
    caixa->addLayout(alt);
    layout->addWidget(gbUltimasAlteracoes);

    lbLixeira = new QLabel(QStringLiteral("* Lançamento recuperado pela lixeira"), pnCadastro_Padrao);
    lbLixeira->setObjectName(QStringLiteral("lbLixeira"));
    // Both marks start hidden. preenche decides on this one from BDRECLIXEIRA, and
    // mostraContrapartidaFiliais shows lbTipoLan together with its text.
    lbLixeira->setVisible(false);
    lbTipoLan = new QLabel(pnCadastro_Padrao);
    lbTipoLan->setObjectName(QStringLiteral("lbTipoLan"));
    lbTipoLan->setVisible(false);
    layout->addWidget(lbLixeira);
    layout->addWidget(lbTipoLan);
}

// --- creation --------------------------------------------------------------------------------

bool TfrConsultaLancamentoAtual::lancamentoDoDono(int &empresa, qint64 &chave) const
{
    // Both results are zeroed first, so a missing owner, an empty list or a list without the
    // needed columns gives company 0 and key 0. FormCreate relies on this: it ignores the returned
    // flag and queries with whatever is here.
    empresa = 0;
    chave = 0;
    QWidget *dono = m_dono.data();
    if (!dono)
        return false;
    // An owner that implements the interface has the last word: when it answers false, the grid
    // below is not tried. The cast is dynamic_cast because the interface is unrelated to the
    // static type QWidget.
    if (auto *fonte = dynamic_cast<ILancamentoAtual *>(dono))
        return fonte->LancamentoAtual(empresa, chave);
    // Any other owner is searched for a grid named "grGrid", and the current row of its dataset
    // gives the entry. Both key columns are checked before being read, since the owner may list
    // something else.
    auto *grade = dono->findChild<TDBGrid_Padrao_QZM *>(QStringLiteral("grGrid"));
    ClientDataSet *ds = grade ? grade->DataSet() : nullptr;
    if (!ds || ds->IsEmpty() || ds->FieldIndex(u"BDCODEMP") < 0 || ds->FieldIndex(u"BDCHAVE") < 0)
        return false;
    empresa = int(ds->FN("BDCODEMP").AsInteger());
    chave = ds->FN("BDCHAVE").AsInteger();
    return empresa > 0;
}

// Runs in a fixed order: owner disabled, managers created, entry located, statement run, fields
// filled, fields disabled. FCDSLancamentos has to point at the opened row before preenche, which
// dereferences it at once.
void TfrConsultaLancamentoAtual::FormCreate()
{
    TfrDadosComplementaresPadrao::FormCreate();
    if (m_dono)
        m_dono->setEnabled(false);

    // A manager of its own, without the data module's template: the row
    // carries BDLANORIGINAL besides the entry table's columns.
    FLancamentoDAO = new TLancamentoMGR(this, QString(), QString());
    FDAOProdutorRural = TZORV_EMPRESAS_TLPRMGR::CreateMgr(this);
    // Shares the entry manager's connection, so the rural-producer data is read over the same
    // connection as the entry itself.
    FDAOProdutorRural->SetConnection(&FLancamentoDAO->GetConnection());
    int empresa = 0;
    qint64 chave = 0;
    // Without an entry the view opens empty (the query reads no row).
    lancamentoDoDono(empresa, chave);
    TfrConsultaLancamento *q = consultaDona();
    if (q && q->GetLixeira()) {
        // The trash query lists deleted entries: the row is the trash's.
        ClientDataSet &lista = q->FLancamentoDAO->DataSet();
        // The deletion key is taken from the query's current row, and it alone selects the row in
        // the trash; company and key are not used on this path. With an empty list or no such
        // column, m_chaveExclusao keeps its initial value.
        if (!lista.IsEmpty() && lista.FieldIndex(u"BDCHAVEEXCLUSAO") >= 0)
            m_chaveExclusao = lista.FN("BDCHAVEEXCLUSAO").AsInteger();
        FLancamentoDAO->CommandText(SelectLancamentoAtualLixeira(), eaNone, false, {m_chaveExclusao});
    } else {
        FLancamentoDAO->CommandText(SelectLancamentoAtual(), eaNone, false, {empresa, chave});
    }
    FCDSLancamentos = &FLancamentoDAO->DataSet();
    preenche();
    // Runs once the fields are filled and covers nested children too. Only line edits and combo
    // boxes are disabled, so labels and description panels keep their normal look.
    for (QWidget *w : pnCadastro_Padrao->findChildren<QWidget *>())
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w))
            w->setEnabled(false);
}

// Button states come first because they must also be right when no row was found; the early return
// then leaves the fields blank. The rest copies the row and ends with the steps that depend on the
// filled edits.
void TfrConsultaLancamentoAtual::preenche()
{
    ClientDataSet &ds = *FCDSLancamentos;
    const bool tem = !ds.IsEmpty();
    spRateioDebito->setEnabled(tem && GetHabilitaRateio(0));
    spRateioCredito->setEnabled(tem && GetHabilitaRateio(1));
    // The equity-method screen works on the query's entry manager: only
    // the entry query can hand one over.
    spY620->setVisible(consultaDona() != nullptr);
    spY620->setEnabled(tem && consultaDona() && GetHabilitaMEP());
    // Off by default; it is enabled further down, once company and key are known and a
    // rural-producer record has been found for them.
    spProdutorRural->setEnabled(false);
    spY570->setEnabled(tem);
    if (!tem)
        return;
    const auto texto = [&ds](const char *coluna) { return ds.FN(coluna).AsString(); };
    // A null column is written as 0, and Validar runs only if the edit is not blank afterwards, so
    // a side without an account or participant is not validated.
    const auto codigo = [&ds](TEdit_Codigo_Search_ZorvantA *ed, const char *coluna) {
        const Field f = ds.FN(coluna);
        ed->SetValorInteger(f.IsNull() ? 0 : int(f.AsInteger()));
        if (!ed->IsBlank())
            ed->Validar();
    };
    const int empresa = int(ds.FN("BDCODEMP").AsInteger());
    const qint64 chave = ds.FN("BDCHAVE").AsInteger();
    edCHAVE->setText(QString::number(chave));
    edTransacao->setText(texto("BDTRANSACAO"));
    edTipoLanc->setText(TTiposLancamentos::getNomeTipoLancamento(int(ds.FN("BDTIPOLAN").AsInteger())));
    edTipoLanOriginal->setText(TTiposLancamentos::getNomeTipoLancamento(int(ds.FN("BDLANORIGINAL").AsInteger())));
    edLOTE->setText(texto("BDLOTE"));
    dtDATA->setText(textoDataLancamentoAtual(ds.FN("BDDATA")));
    const int plano = int(ds.FN("BDCODPLAPADRAO").AsInteger());
    // The chart of accounts has to be set before the account codes are validated, since a code
    // belongs to a particular plan. The history edit below follows the same rule: BDCODHIST gives
    // the plan, BDCODTPHI the code within it.
    edDebito->SetCodigoPlanoContas(plano);
    edCredito->SetCodigoPlanoContas(plano);
    codigo(edDebito, "BDDEBITO");
    codigo(edCODTERCEIROD, "BDCODTERCEIROD");
    codigo(edCredito, "BDCREDITO");
    codigo(edCODTERCEIROC, "BDCODTERCEIROC");
    edVALOR->setText(ds.FN("BDVALOR").AsCurrency().toString());
    cbCONTABILIZACAO->SetItemIndex(int(ds.FN("BDCONTABILIZACAO").AsInteger()));
    edCODTPHI->SetCodigoPlanoHistoricos(int(ds.FN("BDCODHIST").AsInteger()));
    codigo(edCODTPHI, "BDCODTPHI");
    edDCTO->setText(texto("BDDCTO"));
    edCOMPL->setText(texto("BDCOMPL"));
    cbTipoLancFilial->SetItemIndex(int(ds.FN("BDTIPOLANCFILIAL").AsInteger()));
    codigo(edFILIAL, "BDFILIAL");
    codigo(edCodUsu, "BDCODUSU");
    edDataLanc->setText(textoDataLancamentoAtual(ds.FN("BDDATALAN")));
    edHoraLanc->setText(texto("BDHORALAN"));
    edDataLancAlt->setText(textoDataLancamentoAtual(ds.FN("BDDATALANALT")));
    edHoraLancAlt->setText(texto("BDHORALANALT"));
    codigo(edCodUsuAlt, "BDCODUSUALTERACAO");
    // The column is tested before it is read because the row may come from either of two
    // statements. The mark needs the exact text "TRUE"; a null or any other spelling keeps it
    // hidden.
    lbLixeira->setVisible(ds.FieldIndex(u"BDRECLIXEIRA") >= 0 && texto("BDRECLIXEIRA") == QStringLiteral("TRUE"));
    // Must follow the filling of both account edits, which it questions, and precede
    // mostraContrapartidaFiliais, which may write the counterpart's account into an empty one. An
    // entry with debit 120 and credit 0 is thus judged on its own accounts, and the button stays
    // off even if a credit is shown afterwards.
    habilitaIncorporadoras();
    spProdutorRural->setEnabled(GetExisteProdutorRural(*FDAOProdutorRural, empresa, chave));
    mostraContrapartidaFiliais(empresa, chave);
}

// Null when the owner is gone or is another kind of window, so callers test the result. Classes
// derived from the query, the trash query among them, match as well.
TfrConsultaLancamento *TfrConsultaLancamentoAtual::consultaDona() const
{
    return qobject_cast<TfrConsultaLancamento *>(m_dono.data());
}

// The developments and units of an entry exist only with the real-estate
// developer system, for a developer company, when both accounts are
// development or unit accounts.
void TfrConsultaLancamentoAtual::habilitaIncorporadoras()
{
    // Switched off first, so each early return below leaves the button disabled.
    spLanIncorporadoras->setEnabled(false);
    if (!hostGlobals().WP_SISTEMAS.Contem(TTypeSistema::Incorporadora))
        return;
    TEdit_Codigo_Search_QZM *empresa = nullptr;
    TfrConsultaLancamento *q = consultaDona();
    // The query opened from a field of the entry screen (its owner is that
    // field): that screen's company edit.
    TfrLancamento *lancamento = nullptr;
    // Walks up the query's Qt parents to the nearest entry screen. If there is one, its company
    // edit is used in preference to the query's own; with no owning query the loop does not run
    // and no company is found.
    for (QObject *o = q ? q->parent() : nullptr; o && !lancamento; o = o->parent())
        lancamento = qobject_cast<TfrLancamento *>(o);
    if (lancamento)
        empresa = lancamento->edCODEMP;
    else if (q)
        empresa = q->GetEditEmp();
    if (!empresa)
        return;
    // An account qualifies when its code is positive and it is marked as either a development or a
    // unit account. Both sides must qualify: a development account against an ordinary one leaves
    // the button off.
    const auto imobiliaria = [](TEdit_Codigo_Search_ZorvantA *conta) {
        return conta->ValorInteger() > 0 && (conta->GetContaEmpreendimentosImob() || conta->GetContaUnidadeImob());
    };
    spLanIncorporadoras->setEnabled(empresa->GetIncorporadoras() && imobiliaria(edDebito) && imobiliaria(edCredito));
}

// An entry posted between a company and its branch shows where the other
// side went, and that side's account in the edit left empty.
void TfrConsultaLancamentoAtual::mostraContrapartidaFiliais(int empresa, qint64 chave)
{
    // A local manager, released on return, working over the view's connection. FN reads its
    // current row, so each text is composed right after the lookup it belongs to.
    TZORV_EMPRESAS_TLANCARAMGR entreEmpresas(this, QString(), QString());
    entreEmpresas.SetConnection(&FLancamentoDAO->GetConnection());
    if (!entreEmpresas.GetLancadoEntreEmpresas(empresa, chave)) {
        lbTipoLan->setVisible(false);
        return;
    }
    QString texto = QStringLiteral("Este lançamento possui uma contrapartida na empresa %1, chave %2.")
                        .arg(entreEmpresas.FN("BDCODEMPDESTINO").AsString(),
                             entreEmpresas.FN("BDCHAVELANDESTINO").AsString());
    // When this lookup also succeeds, the entry is the receiving side and the text names the
    // origin instead. With BDCODEMPORIGEM 1 and BDCHAVELANORIGEM 50 the label ends in "empresa 1,
    // chave 50".
    if (entreEmpresas.GetLancadoEntreEmpresasDestino(empresa, chave))
        texto = QStringLiteral("Este lançamento possui uma contrapartida na empresa %1, chave %2.")
                    .arg(entreEmpresas.FN("BDCODEMPORIGEM").AsString(), entreEmpresas.FN("BDCHAVELANORIGEM").AsString());
    lbTipoLan->setText(texto);
    lbTipoLan->setVisible(true);
    // Only an empty side is filled: debit 120 with credit 0 takes the credit from BDCREDITO, a
    // debit of 0 takes BDDEBITO, and with both accounts present nothing changes. The values go to
    // the edits alone; the dataset row stays as it was read.
    if (entreEmpresas.DebitoCreditoEmpresas(empresa, chave)) {
        if (edDebito->ValorInteger() > 0 && edCredito->ValorInteger() == 0) {
            edCredito->SetValorInteger(int(entreEmpresas.FN("BDCREDITO").AsInteger()));
            edCredito->Validar();
        } else if (edDebito->ValorInteger() == 0) {
            edDebito->SetValorInteger(int(entreEmpresas.FN("BDDEBITO").AsInteger()));
            edDebito->Validar();
        }
    }
}

// lado is 0 for debit and 1 for credit. The deletion key goes along so that an entry opened from
// the trash can be told from a live one; without a row the answer is false.
bool TfrConsultaLancamentoAtual::GetHabilitaRateio(int lado)
{
    if (!FCDSLancamentos || FCDSLancamentos->IsEmpty())
        return false;
    ClientDataSet &ds = *FCDSLancamentos;
    return LancamentoAtualTemRateio(FLancamentoDAO->GetConnection(), int(ds.FN("BDCODEMP").AsInteger()),
                                    ds.FN("BDCHAVE").AsInteger(), lado, m_chaveExclusao);
}

// Asks by company and key alone, unlike the apportionment test, which also passes the deletion
// key.
bool TfrConsultaLancamentoAtual::GetHabilitaMEP()
{
    if (!FCDSLancamentos || FCDSLancamentos->IsEmpty())
        return false;
    ClientDataSet &ds = *FCDSLancamentos;
    return LancamentoAtualTemMEP(FLancamentoDAO->GetConnection(), int(ds.FN("BDCODEMP").AsInteger()),
                                 ds.FN("BDCHAVE").AsInteger());
}

// --- buttons and closing ---------------------------------------------------------------------

void TfrConsultaLancamentoAtual::spRateioDebitoClick() { abreRateio(spRateioDebito); }

void TfrConsultaLancamentoAtual::spRateioCreditoClick() { abreRateio(spRateioCredito); }

// The receiving screen gets the entry's dataset first and the pressed button second; the button's
// Tag is what tells the side. Keep this order when changing the list.
void TfrConsultaLancamentoAtual::abreRateio(QToolButton *botao)
{
    TListaObj lista;
    lista.AddRef(FCDSLancamentos).AddRef(botao);
    TPackagesUtil::CarregaFormParamsObj(QString::fromLatin1(kClasseRateioLancamento), this, lista);
}

void TfrConsultaLancamentoAtual::spY620Click()
{
    TfrConsultaLancamento *q = consultaDona();
    if (!q)
        return;
    // The manager handed over is the query's, not the view's own, so this works only while the
    // owner is the entry query. AddNil keeps a second, empty position in the list.
    TListaObj lista;
    lista.AddRef(q->FLancamentoDAO).AddNil();
    TPackagesUtil::CarregaFormParamsObj(QString::fromLatin1(kClasseMEP), this, lista);
}

void TfrConsultaLancamentoAtual::spLanIncorporadorasClick()
{
    TListaObj lista;
    lista.AddRef(m_dono.data());
    TPackagesUtil::CarregaFormParamsObj(QString::fromLatin1(kClasseIncorporadoras), this, lista);
}

// Passes the same manager that preenche used for the existence test, so the button can only be
// pressed after that manager has been queried for this entry.
void TfrConsultaLancamentoAtual::spProdutorRuralClick()
{
    TListaObj lista;
    lista.AddRef(FDAOProdutorRural);
    TPackagesUtil::CarregaFormParamsObj(QString::fromLatin1(kClasseProdutorRural), this, lista);
}

// The withholding data of the entry's credit side, read-only: the view
// posts nothing.
void TfrConsultaLancamentoAtual::spY570Click()
{
    if (!FCDSLancamentos || FCDSLancamentos->IsEmpty())
        return;
    const int empresa = int(FCDSLancamentos->FN("BDCODEMP").AsInteger());
    // A new manager is made for each click. It is a child of the view, so it cannot outlive it,
    // but it is normally released earlier by one of the two deleteLater calls below.
    auto *y570 = TZORV_EMPRESAS_TLAN_Y570MGR::CreateMgr(this);
    y570->SetConnection(&FLancamentoDAO->GetConnection());
    // 1 is the credit side, the number the apportionment buttons use for it too. The account comes
    // from the edit, so it is the one the view shows as credit, while the value comes from the
    // row.
    y570->Y570Values.FDebCre = 1;
    y570->Y570Values.FCodEmp = empresa;
    y570->Y570Values.FChave = edCHAVE->text().toLongLong();
    y570->Y570Values.FConta = edCredito->ValorInteger();
    y570->Y570Values.FValor = FCDSLancamentos->FN("BDVALOR").AsCurrency();
    y570->SelectLancamento(empresa, y570->Y570Values.FChave);
    // The index has to be added before it can be selected by name; it orders the rows by side.
    y570->DataSet().AddIndex(QStringLiteral("iIndex"), QStringLiteral("BDDEBCRE"));
    y570->DataSet().SetIndexName(QStringLiteral("iIndex"));
    FListaDAO = {y570, FLancamentoDAO};
    FListaObj = TListaObj();
    FListaObj.AddNew<TBoolean_QZM>(true);
    // If the view is destroyed first, it takes the manager with it; the guarded pointer then reads
    // null and the callback leaves the deleted object alone.
    QPointer<TZORV_EMPRESAS_TLAN_Y570MGR> guarda(y570);
    const TfrSimples_QZM *tela = TPackagesUtil::CarregaFormParamsObjListaDAO(
        QString::fromLatin1(kClasseY570), this, FListaDAO, FListaObj, [guarda](TfrSimples_QZM &) {
            if (guarda)
                guarda->deleteLater();
        });
    // When no screen was opened there is nothing to hand the manager to, so it is released here
    // instead of staying until the view is destroyed.
    if (!tela)
        y570->deleteLater();
}

void TfrConsultaLancamentoAtual::FormKeyDown(QKeyEvent *event)
{
    // Only a plain Esc closes the view; with Shift, Ctrl or another modifier it goes to the base
    // like other keys. The key is marked as handled and the base is skipped, so it is not
    // processed twice.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        spConfirmarClick();
        TeclaTratada();
        return;
    }
    TfrDadosComplementaresPadrao::FormKeyDown(event);
}

void TfrConsultaLancamentoAtual::FormClose()
{
    TfrDadosComplementaresPadrao::FormClose();
    habilitaDono();
}

// May be called repeatedly: it does nothing when the owner is gone or already enabled. FormClose
// and the destructor both depend on that.
void TfrConsultaLancamentoAtual::habilitaDono()
{
    if (m_dono && !m_dono->isEnabled())
        m_dono->setEnabled(true);
}

// Makes the class available to openers that know it only by name, so it has to run before the
// first of them asks. The finalization removes the same name again.
void uConsultaLancamentoAtual_Initialization()
{
    RegisterClass<TfrConsultaLancamentoAtual>(QString::fromLatin1(kClasseLancamentoAtual));
}

void uConsultaLancamentoAtual_Finalization() { UnRegisterClass(QString::fromLatin1(kClasseLancamentoAtual)); }

} // namespace zorv
