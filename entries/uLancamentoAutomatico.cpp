// The automatic entry screen: layout, managers, validation, the instalment
// grid and the sub-screens it opens.

#include "entries/uLancamentoAutomatico.h"

#include "entries/LancamentoAutomatico.h"
#include "entries/TZORV_EMP_TLAN_AUTOCCMGR.h"
#include "entries/TZORV_EMP_TLAN_AUTOMGR.h"
#include "entries/TZORV_EMP_TLAN_AUTOPARMGR.h"
#include "entries/TelaLancamentoUtil.h"

#include "platform/accounting/TContabilizacaoMGR.h"
#include "platform/accounting/TContasPlanosMGR.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/services/Dialogs.h"
#include "platform/services/TInconsistencias_QZM.h"
#include "platform/ui/EditsPadrao.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TDBGrid_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TEdit_Numerico_Padrao_QZM.h"
#include "platform/ui/TLabel_Padrao_QZM.h"
#include "platform/ui/TPackagesUtil.h"
#include "platform/ui/Toolbar.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace zorv {

namespace {
// Class names double as lookup keys: this screen is registered under the first, which also serves
// as its privilege name, and the others are passed to TPackagesUtil to open screens by name. The
// last one is no class but the key under which the "do not show again" choice of the Gluvo
// question is kept, so renaming any of them breaks a lookup rather than the build.
const char *const kLancAutoClasse = "TfrLancamentoAutomatico";
const char *const kLancAutoRateio = "TfrLancamentoAutomaticoRateio";
const char *const kLancAutoBaixa = "TfrBaixaLancamentoAutomatico";
const char *const kLancAutoContabilizacao = "TfrConsultaContabilizacaoLancamentoAutomatico";
const char *const kLancAutoPlanoGluvo = "TfrCadastroPlanoGluvov2";
const char *const kLancAutoChaveGluvo = "TfrLancamentoAutomatico.ConfiguracaoGluvo";

// The text is built on the first call and kept in a function static, so both history edits share
// it and the reference returned stays valid for the rest of the run.
const QString &lancAutoHintHistorico()
{
    static const QString h =
        QStringLiteral("[Ctrl+F9] - Consulta históricos configurados por conta|Movimenta entre as contas [Ctrl + <- ->]");
    return h;
}

// Used twice in each group, as the tooltip of the Gluvo check box and as the visible label under
// it; the line break in the text splits that label into two lines.
const QString &lancAutoInfoGluvo()
{
    static const QString t = QStringLiteral("Ao marcar essa opção será necessário efetuar a configuração do Gluvo para \n"
                                            "determinar o dia que os lançamentos serão contabilizados automaticamente.");
    return t;
}

// 0 or blank.
bool lancAutoVazio(const TEdit_Codigo_Search_QZM *e) { return e->IsBlank() || e->ValorInteger() == 0; }
} // namespace

using lancamento::codigo;
using lancamento::descricao;
using lancamento::nomeia;
using lancamento::rotulo;

// The order matters: ligaEventos connects buttons made by montaToolbar and edits made by
// montaTela, so it has to come last. The managers do not exist yet at this point; SetDAOFactory
// creates them and binds them to the widgets built here.
TfrLancamentoAutomatico::TfrLancamentoAutomatico(QWidget *parent) : TfrDigitacao_Padrao_QZM(parent)
{
    setObjectName(QStringLiteral("frLancamentoAutomatico"));
    setWindowTitle(QStringLiteral("Lançamentos automáticos"));
    resize(980, 700);
    montaToolbar();
    montaTela();
    ligaEventos();
}

TfrLancamentoAutomatico::~TfrLancamentoAutomatico() = default;

// =====================================================================
// Layout
// =====================================================================

void TfrLancamentoAutomatico::montaToolbar()
{
    // Builds the buttons with everything that depends on a record switched off, then places the
    // bar as the second item of the screen's layout, which is what index 1 means.
    auto *tb = nomeia(new Toolbar(this), "tlbLancamentoAutomatico");
    auto botao = [tb](const char *nome, const QString &caption, const QString &hint) {
        QToolButton *b = tb->AddButton(QString::fromLatin1(nome), caption, hint);
        b->setMinimumWidth(0);
        return b;
    };
    spRateioDebito = botao("spRateioDebito", QStringLiteral("CC débito"), QStringLiteral("Centro de custo débito"));
    spRateioCredito = botao("spRateioCredito", QStringLiteral("CC crédito"), QStringLiteral("Centro de custo crédito"));
    spBaixarParcela = botao("spBaixarParcela", QStringLiteral("Baixa"), QStringLiteral("Baixa de parcelas"));
    spImportarGrid = botao("spImportarGrid", QStringLiteral("Importar"), QStringLiteral("Importar lançamentos"));
    spOnline = botao("spOnline", QStringLiteral("Contábil"), QStringLiteral("Mostrar lançamento no contábil"));

    // Gives a share button a drop-down with one action per part. MenuButtonPopup keeps the two
    // areas apart: a click on the button itself picks the part from the focused value, while the
    // arrow opens the menu, where the user names the part. The actions go back through the
    // reference parameters straight into the members.
    auto menu = [this](QToolButton *b, const char *nomeMenu, const char *nomeProv, const char *nomePar, QAction *&prov,
                       QAction *&par) {
        auto *m = nomeia(new QMenu(this), nomeMenu);
        prov = m->addAction(QStringLiteral("Provisão..."));
        prov->setObjectName(QString::fromLatin1(nomeProv));
        par = m->addAction(QStringLiteral("Parcelas..."));
        par->setObjectName(QString::fromLatin1(nomePar));
        b->setMenu(m);
        b->setPopupMode(QToolButton::MenuButtonPopup);
        return m;
    };
    pmRateioDebito = menu(spRateioDebito, "pmRateioDebito", "miProvisaoDebito", "miParcelasDebito", miProvisaoDebito,
                          miParcelasDebito);
    pmRateioCredito = menu(spRateioCredito, "pmRateioCredito", "miProvisaoCredito", "miParcelasCredito", miProvisaoCredito,
                           miParcelasCredito);
    // Nothing here can be used before there is a record: controlarBotoesCC later turns on the
    // share buttons and actions, and loading or saving an instalment-type entry turns on
    // spBaixarParcela.
    for (QToolButton *b : {spRateioDebito, spRateioCredito, spBaixarParcela})
        b->setEnabled(false);
    for (QAction *a : {miProvisaoDebito, miParcelasDebito, miProvisaoCredito, miParcelasCredito})
        a->setEnabled(false);
    LayoutTela()->insertWidget(1, tb);
}

// Lays out the screen from top to bottom: head fields, the two part groups side by side, then the
// instalment grid, which takes the spare height through its stretch of 1. The object names given
// here are used for lookups later, so they have to keep their pattern.
void TfrLancamentoAutomatico::montaTela()
{
    QWidget *p = pnCadastro_Padrao;
    auto *raiz = new QVBoxLayout(p);
    raiz->setContentsMargins(8, 6, 8, 4);

    // Head: company, key, type, operation, description.
    auto *cab = new QGridLayout;
    cab->setHorizontalSpacing(6);
    edCODEMP = codigo(p, "edCODEMP", tcEmpresas, 9, 80);
    pnEmpresa = descricao(p, "pnEmpresa");
    edCODEMP->SetPainelDescricao(pnEmpresa);
    lbCODEMP = rotulo(p, "lbCODEMP", QStringLiteral("Empresa:"), edCODEMP);
    edCHAVE = codigo(p, "edCHAVE", tcNenhum, 9, 80);
    // The key is searched within the company, hence the master edit. For that reason the company
    // has to be filled and validated before the key whenever code sets both, as FormShow does.
    edCHAVE->SetEditMaster(edCODEMP);
    edCHAVE->SetAceitaRetornoNulo(true);
    edCHAVE->SetSearchClass(QStringLiteral("TfrConsultaLancamentoAutomatico"));
    lbCHAVE = rotulo(p, "lbCHAVE", QStringLiteral("Chave:"), edCHAVE);
    cbTipo = nomeia(new TComboBox_Padrao_QZM(p), "cbTipo");
    // The position of an item is what gets stored, because the field is registered as
    // ltComboBox_Index, and the index is also compared with tlaParcelamento. Reordering or
    // inserting items would change the meaning of saved records; the same holds for the operation
    // and accounting combos.
    cbTipo->SetItems({QStringLiteral("Apropriação"), QStringLiteral("Parcelamento")});
    cbTipo->setCurrentIndex(0);
    lbTipo = rotulo(p, "lbTipo", QStringLiteral("Tipo:"), cbTipo);
    cbOperacao = nomeia(new TComboBox_Padrao_QZM(p), "cbOperacao");
    cbOperacao->SetItems({QStringLiteral("Pagamento"), QStringLiteral("Recebimento")});
    cbOperacao->setCurrentIndex(0);
    lbOperacao = rotulo(p, "lbOperacao", QStringLiteral("Operação:"), cbOperacao);
    edDescricao = nomeia(new TEdit_String_Padrao(p), "edDescricao");
    edDescricao->setMaxLength(100);
    lbDescricao = rotulo(p, "lbDescricao", QStringLiteral("Descrição:"), edDescricao);
    cab->addWidget(lbCODEMP, 0, 0);
    cab->addWidget(edCODEMP, 0, 1);
    cab->addWidget(pnEmpresa, 0, 2, 1, 5);
    cab->addWidget(lbCHAVE, 1, 0);
    cab->addWidget(edCHAVE, 1, 1);
    auto *linhaTipo = new QHBoxLayout;
    linhaTipo->addWidget(lbTipo);
    linhaTipo->addWidget(cbTipo);
    linhaTipo->addWidget(lbOperacao);
    linhaTipo->addWidget(cbOperacao);
    linhaTipo->addStretch(1);
    cab->addLayout(linhaTipo, 1, 2, 1, 5);
    cab->addWidget(lbDescricao, 2, 0);
    cab->addWidget(edDescricao, 2, 1, 1, 6);
    cab->setColumnStretch(2, 1);
    raiz->addLayout(cab);

    // One group per part; both alike.
    struct Parte {
        // Carries the widgets of one group out of the builder lambda so they can be copied into
        // the members. The pointers own nothing: the group box is the Qt parent and deletes them.
        TEdit_Date_Padrao_QZM *data;
        TLabel_Padrao_QZM *lbData;
        TEdit_Codigo_Search_QZM *deb, *terD, *cre, *terC, *hist;
        QLabel *pnDeb, *pnCre;
        TLabel_Padrao_QZM *lbDeb, *lbTerD, *lbCre, *lbTerC, *lbHist, *lbCompl, *lbValor, *lbCont;
        TEdit_String_Padrao *complemento;
        TEdit_Numerico_Padrao_QZM *valor;
        TComboBox_Padrao_QZM *cont;
        TCheckBox_Padrao_QZM *gluvo;
        QLabel *info;
    };
    // Builds the whole group for either part, varying just captions and the name suffix. With prov
    // true, the base "edDebito" becomes "edDebitoPROV"; with false it becomes "edDebitoPAR". A
    // change made in here therefore reaches both parts at once.
    auto parte = [&](bool prov) {
        const QString s = prov ? QStringLiteral("PROV") : QStringLiteral("PAR");
        auto nome = [&](const char *base) { return QString::fromLatin1(base) + s; };
        auto *gb = new QGroupBox(prov ? QStringLiteral("Provisão") : QStringLiteral("Parcelas"), p);
        gb->setObjectName(prov ? QStringLiteral("gbProvisao") : QStringLiteral("gbParcelas"));
        auto *g = new QGridLayout(gb);
        g->setHorizontalSpacing(6);
        g->setVerticalSpacing(3);
        // The braces set every pointer to null, so a widget forgotten below would show up as a
        // null pointer and not as garbage.
        Parte r{};
        r.data = new TEdit_Date_Padrao_QZM(gb);
        r.data->setObjectName(nome("dtDATA"));
        r.data->setFixedWidth(90);
        r.lbData = new TLabel_Padrao_QZM(prov ? QStringLiteral("Data provisão:") : QStringLiteral("Data inicial do lançamento:"), gb);
        r.lbData->setObjectName(nome("lbDATA"));
        r.lbData->setBuddy(r.data);
        // Makes an account edit with its description panel and label. The account belongs to the
        // company's chart of accounts, so edCODEMP is its master, and an empty value is accepted
        // here because ValidaDados reports missing accounts when saving.
        auto conta = [&](const char *base, const QString &caption, QLabel *&pn, TLabel_Padrao_QZM *&lb) {
            auto *e = new TEdit_Codigo_Search_QZM(gb);
            e->setObjectName(nome(base));
            e->SetTipoCodigo(tcContasPlanoContasAnalitica);
            e->SetDigitos(10);
            e->setFixedWidth(90);
            e->setAlignment(Qt::AlignRight);
            e->SetEditMaster(edCODEMP);
            e->SetAceitaRetornoNulo(true);
            pn = descricao(gb, "pn");
            // Dropping the first two letters swaps the prefix: "edDebitoPROV" gives "DebitoPROV"
            // and so "pnDebitoPROV". This replaces the bare "pn" given a line earlier.
            pn->setObjectName(QStringLiteral("pn") + nome(base).mid(2));
            e->SetPainelDescricao(pn);
            lb = new TLabel_Padrao_QZM(caption, gb);
            lb->setObjectName(QStringLiteral("lb") + nome(base).mid(2));
            lb->setBuddy(e);
            return e;
        };
        // The participant edit and its label start disabled. They are opened once the account on
        // the same side is known to require a participant, and ValidaDados later reads that
        // enabled state as the sign that one must be given.
        auto terceiro = [&](const char *base, TLabel_Padrao_QZM *&lb) {
            auto *e = new TEdit_Codigo_Search_QZM(gb);
            e->setObjectName(nome(base));
            e->SetTipoCodigo(tcParticipante);
            e->SetDigitos(9);
            e->setFixedWidth(90);
            e->setAlignment(Qt::AlignRight);
            e->SetAceitaRetornoNulo(true);
            e->SetCampoRetorno(QStringLiteral("bdCODTER"));
            e->setEnabled(false);
            lb = new TLabel_Padrao_QZM(QStringLiteral("Participante:"), gb);
            // This name is a contract with controlarCampoParticipante, which finds the label by
            // putting "lb" in front of the edit's name without its "ed": "edCODTERCEIRODPROV"
            // leads to "lbCODTERCEIRODPROV". If the two drift apart, the label simply stops
            // following the edit, with no error.
            lb->setObjectName(QStringLiteral("lb") + nome(base).mid(2));
            lb->setBuddy(e);
            lb->setEnabled(false);
            return e;
        };
        r.deb = conta("edDebito", QStringLiteral("Débito:"), r.pnDeb, r.lbDeb);
        r.terD = terceiro("edCODTERCEIROD", r.lbTerD);
        r.cre = conta("edCredito", QStringLiteral("Crédito:"), r.pnCre, r.lbCre);
        r.terC = terceiro("edCODTERCEIROC", r.lbTerC);
        r.hist = new TEdit_Codigo_Search_QZM(gb);
        r.hist->setObjectName(nome("edCODTPHI"));
        r.hist->SetTipoCodigo(tcHistPlanoHistoricos);
        r.hist->SetDigitos(10);
        r.hist->setFixedWidth(90);
        r.hist->setAlignment(Qt::AlignRight);
        r.hist->SetEditMaster(edCODEMP);
        r.hist->SetAceitaRetornoNulo(true);
        r.hist->setToolTip(lancAutoHintHistorico());
        r.lbHist = new TLabel_Padrao_QZM(QStringLiteral("Histórico:"), gb);
        r.lbHist->setObjectName(nome("lbCODTPHI"));
        r.lbHist->setBuddy(r.hist);
        r.complemento = new TEdit_String_Padrao(gb);
        r.complemento->setObjectName(nome("edCOMPL"));
        r.complemento->setMaxLength(200);
        r.lbCompl = new TLabel_Padrao_QZM(QStringLiteral("Complemento:"), gb);
        r.lbCompl->setObjectName(nome("lbCOMPL"));
        r.lbCompl->setBuddy(r.complemento);
        r.valor = new TEdit_Numerico_Padrao_QZM(gb);
        r.valor->setObjectName(nome("edVALOR"));
        r.valor->SetDigitosInteiros(12);
        r.valor->SetDigitosDecimais(2);
        r.valor->setFixedWidth(120);
        r.lbValor = new TLabel_Padrao_QZM(prov ? QStringLiteral("Valor total:") : QStringLiteral("Valor da parcela:"), gb);
        r.lbValor->setObjectName(nome("lbVALOR"));
        r.lbValor->setBuddy(r.valor);
        r.cont = new TComboBox_Padrao_QZM(gb);
        r.cont->setObjectName(nome("cbCONTABILIZACAO"));
        r.cont->SetItems({QStringLiteral("Ambas"), QStringLiteral("Fiscal"), QStringLiteral("Societária")});
        r.cont->setCurrentIndex(0);
        r.lbCont = new TLabel_Padrao_QZM(QStringLiteral("Contabilização:"), gb);
        r.lbCont->setObjectName(nome("lbCONTABILIZACAO"));
        r.lbCont->setBuddy(r.cont);
        r.gluvo = new TCheckBox_Padrao_QZM(prov ? QStringLiteral("Contabilizar a provisão automaticamente pelo  Gluvo:")
                                                : QStringLiteral("Contabilizar as parcelas automaticamente pelo  Gluvo:"),
                                           gb);
        r.gluvo->setObjectName(nome("ckGLUVO"));
        // Right-to-left layout puts the box after its caption, in line with the other fields,
        // whose labels stand to the left.
        r.gluvo->setLayoutDirection(Qt::RightToLeft);
        r.gluvo->setToolTip(lancAutoInfoGluvo());
        r.info = new QLabel(lancAutoInfoGluvo(), gb);
        r.info->setObjectName(QStringLiteral("lbInfoGLUVO") + s);
        r.info->setStyleSheet(QStringLiteral("color: #555;"));

        for (QLabel *l : std::initializer_list<QLabel *>{r.lbData, r.lbDeb, r.lbTerD, r.lbCre, r.lbTerC, r.lbHist,
                                                         r.lbCompl, r.lbValor, r.lbCont})
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        g->addWidget(r.lbData, 0, 0);
        g->addWidget(r.data, 0, 1);
        g->addWidget(r.lbDeb, 1, 0);
        g->addWidget(r.deb, 1, 1);
        g->addWidget(r.pnDeb, 1, 2);
        g->addWidget(r.lbTerD, 1, 3);
        g->addWidget(r.terD, 1, 4);
        g->addWidget(r.lbCre, 2, 0);
        g->addWidget(r.cre, 2, 1);
        g->addWidget(r.pnCre, 2, 2);
        g->addWidget(r.lbTerC, 2, 3);
        g->addWidget(r.terC, 2, 4);
        g->addWidget(r.lbHist, 3, 0);
        g->addWidget(r.hist, 3, 1);
        g->addWidget(r.lbCompl, 3, 2, Qt::AlignRight);
        g->addWidget(r.complemento, 3, 3, 1, 2);
        g->addWidget(r.lbValor, 4, 0);
        g->addWidget(r.valor, 4, 1);
        auto *linha = new QHBoxLayout;
        linha->addWidget(r.lbCont);
        linha->addWidget(r.cont);
        linha->addStretch(1);
        g->addLayout(linha, 4, 2);
        g->addWidget(r.gluvo, 5, 0, 1, 3, Qt::AlignLeft);
        g->addWidget(r.info, 6, 0, 1, 5);
        g->setColumnStretch(2, 1);
        // The struct is copied out by value, which is cheap and sound since it holds plain
        // pointers to widgets that live on under gb.
        return std::make_pair(gb, r);
    };

    // From here on the class works with named members, so the returned pointers are spread over
    // them, first for the provision and then for the instalments. A widget added to Parte needs a
    // line in both blocks.
    auto [gbProv, prov] = parte(true);
    dtDATAPROV = prov.data, lbDATAPROV = prov.lbData;
    edDebitoPROV = prov.deb, pnDebitoPROV = prov.pnDeb, lbDebitoPROV = prov.lbDeb;
    edCODTERCEIRODPROV = prov.terD, lbCODTERCEIRODPROV = prov.lbTerD;
    edCreditoPROV = prov.cre, pnCreditoPROV = prov.pnCre, lbCreditoPROV = prov.lbCre;
    edCODTERCEIROCPROV = prov.terC, lbCODTERCEIROCPROV = prov.lbTerC;
    edCODTPHIPROV = prov.hist, lbCODTPHIPROV = prov.lbHist;
    edCOMPLPROV = prov.complemento, lbCOMPLPROV = prov.lbCompl;
    edVALORPROV = prov.valor, lbVALORPROV = prov.lbValor;
    cbCONTABILIZACAOPROV = prov.cont, lbCONTABILIZACAOPROV = prov.lbCont;
    ckGLUVOPROV = prov.gluvo, lbInfoGLUVOPROV = prov.info;

    auto [gbPar, par] = parte(false);
    dtDATAPAR = par.data, lbDATAPAR = par.lbData;
    edDebitoPAR = par.deb, pnDebitoPAR = par.pnDeb, lbDebitoPAR = par.lbDeb;
    edCODTERCEIRODPAR = par.terD, lbCODTERCEIRODPAR = par.lbTerD;
    edCreditoPAR = par.cre, pnCreditoPAR = par.pnCre, lbCreditoPAR = par.lbCre;
    edCODTERCEIROCPAR = par.terC, lbCODTERCEIROCPAR = par.lbTerC;
    edCODTPHIPAR = par.hist, lbCODTPHIPAR = par.lbHist;
    edCOMPLPAR = par.complemento, lbCOMPLPAR = par.lbCompl;
    edVALORPAR = par.valor, lbVALORPAR = par.lbValor;
    cbCONTABILIZACAOPAR = par.cont, lbCONTABILIZACAOPAR = par.lbCont;
    ckGLUVOPAR = par.gluvo, lbInfoGLUVOPAR = par.info;

    // The quantity sits with the instalment value.
    edQtdPar = nomeia(new TEdit_Numerico_Padrao_QZM(gbPar), "edQtdPar");
    // Four digits and no decimals limit the count to 9999, and the thousands separator is off so
    // that it reads 1200 and not 1.200 or 1,200.
    edQtdPar->SetDigitosInteiros(4);
    edQtdPar->SetDigitosDecimais(0);
    edQtdPar->SetSeparadorMilhar(false);
    edQtdPar->setFixedWidth(60);
    lbQtdPar = nomeia(new TLabel_Padrao_QZM(QStringLiteral("Quantidade de parcelas:"), gbPar), "lbQtdPar");
    lbQtdPar->setBuddy(edQtdPar);
    // The shared builder fills columns 0 to 2 of row 4 with the value and the accounting combo,
    // which leaves columns 3 and 4 free for the quantity. Moving those in the builder means
    // checking this spot as well.
    if (auto *g = qobject_cast<QGridLayout *>(gbPar->layout())) {
        g->addWidget(lbQtdPar, 4, 3, Qt::AlignRight);
        g->addWidget(edQtdPar, 4, 4);
    }

    auto *partes = new QHBoxLayout;
    partes->addWidget(gbProv, 1);
    partes->addWidget(gbPar, 1);
    raiz->addLayout(partes);

    grLancamentos = nomeia(new TDBGrid_Padrao_QZM(p), "grLancamentos");
    // The first argument names the field of the rows supplied by FConsultaDAO, which SetDAOFactory
    // attaches to the grid; the second is the heading and the third the width.
    grLancamentos->AddColuna(QStringLiteral("BDORDEMPAR"), QStringLiteral("Parcela"), 60);
    grLancamentos->AddColuna(QStringLiteral("BDDATA"), QStringLiteral("Data de vencimento"), 120);
    grLancamentos->AddColuna(QStringLiteral("BDDEBITOPAR"), QStringLiteral("Débito"), 80);
    grLancamentos->AddColuna(QStringLiteral("BDCODTERDPAR"), QStringLiteral("Participante a débito"), 140);
    grLancamentos->AddColuna(QStringLiteral("BDCREDITOPAR"), QStringLiteral("Crédito"), 80);
    grLancamentos->AddColuna(QStringLiteral("BDCODTERCPAR"), QStringLiteral("Participante a crédito"), 140);
    grLancamentos->AddColuna(QStringLiteral("BDVALOR"), QStringLiteral("Valor da parcela"), 120).Formato =
        QStringLiteral("#,##0.00");
    grLancamentos->AddColuna(QStringLiteral("BDCODTPHIPAR"), QStringLiteral("Histórico"), 80);
    grLancamentos->AddColuna(QStringLiteral("BDCOMPLPAR"), QStringLiteral("Complemento"), 240);
    raiz->addWidget(grLancamentos, 1);

    for (TLabel_Padrao_QZM *l : {lbCODEMP, lbCHAVE, lbTipo, lbOperacao, lbDescricao})
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // Defines the tab order, running through the head, the whole provision and then the whole
    // instalment part. Without it Qt would follow the order of creation, which puts edQtdPar after
    // everything else in its group, Gluvo box included.
    const std::initializer_list<QWidget *> ordem{
        edCODEMP,          edCHAVE,           cbTipo,        cbOperacao,         edDescricao,   dtDATAPROV,
        edDebitoPROV,      edCODTERCEIRODPROV, edCreditoPROV, edCODTERCEIROCPROV, edCODTPHIPROV, edCOMPLPROV,
        edVALORPROV,       cbCONTABILIZACAOPROV, ckGLUVOPROV, dtDATAPAR,          edDebitoPAR,   edCODTERCEIRODPAR,
        edCreditoPAR,      edCODTERCEIROCPAR, edCODTPHIPAR,  edCOMPLPAR,         edVALORPAR,    cbCONTABILIZACAOPAR,
        edQtdPar,          ckGLUVOPAR};
    QWidget *anterior = nullptr;
    // setTabOrder links a pair of widgets, so the chain has to be built from front to back: a-b,
    // then b-c, then c-d. The first widget has no predecessor and is merely remembered.
    for (QWidget *w : ordem) {
        if (anterior)
            setTabOrder(anterior, w);
        anterior = w;
    }
}

// Wires the widgets to the handlers. The handlers overlap on purpose: a value can change by
// typing, by leaving a field or by loading a record, and the button state has to be right after
// each of these.
void TfrLancamentoAutomatico::ligaEventos()
{
    for (TEdit_Codigo_Search_QZM *conta : {edDebitoPROV, edCreditoPROV, edDebitoPAR, edCreditoPAR}) {
        connect(conta, &TEdit_Codigo_Search_QZM::OnChange, this, [this, conta] { controlarCampoParticipante(conta); });
        // Leaving an account repeats the participant check made on change, then refreshes the
        // buttons, since a share can be opened only for a side whose account is filled.
        connect(conta, &TEdit_Codigo_Search_QZM::OnExit, this, [this, conta](TExitKind) {
            controlarCampoParticipante(conta);
            controlarBotoesCC();
        });
    }
    // Typed changes only: loading or clearing the record leaves the stored value alone.
    connect(edQtdPar, &QLineEdit::textEdited, this, [this] {
        calcularValorParcela();
        controlarBotoesCC();
    });
    connect(edVALORPROV, &TEdit_Numerico_Padrao_QZM::OnExit, this, [this](TExitKind) {
        // The instalment value is typed only while there is no total to divide.
        const bool positivo = ValorTotal().isPositive();
        // With a total of 1,000.00 the instalment value is derived and therefore locked; with a
        // total of zero the field opens for typing. The value is recalculated only in the first
        // case, so a hand-typed instalment is not overwritten. FieldsContainerAfterLoadFields
        // applies the same locking rule to a loaded record.
        edVALORPAR->setEnabled(!positivo);
        lbVALORPAR->setEnabled(!positivo);
        if (positivo)
            calcularValorParcela();
        controlarBotoesCC();
    });
    edVALORPROV->OnValidar = [this](TEdit_Numerico_Padrao_QZM &, bool &valido) { valido = edVALORPROVValidar(); };
    for (QLineEdit *e : std::initializer_list<QLineEdit *>{edVALORPROV, edVALORPAR, edQtdPar}) {
        // Unlike textEdited, textChanged also fires when code sets the text, so the buttons follow
        // values filled in by a load or by calcularValorParcela. The event filter on the next line
        // adds the focus, the other thing the buttons depend on.
        connect(e, &QLineEdit::textChanged, this, [this] { controlarBotoesCC(); });
        e->installEventFilter(this);
    }
    connect(spRateioDebito, &QToolButton::clicked, this, [this] { spRateioDebitoClick(); });
    connect(spRateioCredito, &QToolButton::clicked, this, [this] { spRateioCreditoClick(); });
    connect(miProvisaoDebito, &QAction::triggered, this, [this] { miProvisaoDebitoClick(); });
    connect(miParcelasDebito, &QAction::triggered, this, [this] { miParcelasDebitoClick(); });
    connect(miProvisaoCredito, &QAction::triggered, this, [this] { miProvisaoCreditoClick(); });
    connect(miParcelasCredito, &QAction::triggered, this, [this] { miParcelasCreditoClick(); });
    connect(spBaixarParcela, &QToolButton::clicked, this, [this] { spBaixarParcelaClick(); });
    connect(spImportarGrid, &QToolButton::clicked, this, [this] { spImportarGridClick(); });
    connect(spOnline, &QToolButton::clicked, this, [this] { spOnlineClick(); });
    connect(ckGLUVOPROV, &QCheckBox::clicked, this, [this] { ckGLUVOClick(); });
    connect(ckGLUVOPAR, &QCheckBox::clicked, this, [this] { ckGLUVOClick(); });
    // A loaded record may tick them as well.
    connect(ckGLUVOPROV, &QCheckBox::toggled, this, [this] { AtualizaImportar(); });
    connect(ckGLUVOPAR, &QCheckBox::toggled, this, [this] { AtualizaImportar(); });
}

// Remembers in m_focoValores which of the three value edits has the focus, as the share buttons
// act on the part that value belongs to. When the focus moves between two of them, Qt sends
// FocusOut first and FocusIn second, so the pointer passes through null and ends on the new edit.
bool TfrLancamentoAutomatico::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edVALORPROV || watched == edVALORPAR || watched == edQtdPar) {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
            // Clicking a share button leaves this pointer in place, because a QToolButton by
            // default takes focus from the Tab key and not from the mouse. Giving those buttons
            // click focus would clear it just before the click handler reads it.
            m_focoValores = event->type() == QEvent::FocusIn ? static_cast<QWidget *>(watched) : nullptr;
            controlarBotoesCC();
        }
        // The base reads a focus leaving what it watches as a key left: these are not keys.
        return false;
    }
    return TfrDigitacao_Padrao_QZM::eventFilter(watched, event);
}

// =====================================================================
// Managers and the container
// =====================================================================

TDAOFactory *TfrLancamentoAutomatico::SetDAOFactory()
{
    // Creates the managers, binds the widgets to the columns and hooks the record events, then
    // hands the main manager back to the base class. It uses the grid, edits and labels, so
    // montaTela must have run before.
    FLancamentoDAO = TZORV_EMP_TLAN_AUTOMGR::CreateMgrFirst0(this, true);
    FLancamentoDAO->setObjectName(QStringLiteral("FLancamentoDAO"));
    FLancamentoDAO->SetSearch(QStringLiteral("TfrConsultaLancamentoAutomatico"));
    // The two numbers fix for good which shares a manager holds: debCre is 0 for debit and 1 for
    // credit, provPar is 0 for the provision and 1 for the instalments. ManagerRateio and ContaDe
    // use the same coding, so all three have to agree.
    auto rateio = [this](const char *nome, int debCre, int provPar) {
        TZORV_EMP_TLAN_AUTOCCMGR *m = TZORV_EMP_TLAN_AUTOCCMGR::CreateMgr(this, true, true);
        m->setObjectName(QString::fromLatin1(nome));
        m->settingDados(debCre, provPar);
        return m;
    };
    FLancamentoDAOCC_Deb_Prov = rateio("FLancamentoDAOCC_Deb_Prov", 0, 0);
    FLancamentoDAOCC_Deb_Par = rateio("FLancamentoDAOCC_Deb_Par", 0, 1);
    FLancamentoDAOCC_Cre_Prov = rateio("FLancamentoDAOCC_Cre_Prov", 1, 0);
    FLancamentoDAOCC_Cre_Par = rateio("FLancamentoDAOCC_Cre_Par", 1, 1);
    // Posted and deleted with the automatic entry, in its transaction.
    FLancamentoDAO->AddAggregateDAO(
        {FLancamentoDAOCC_Deb_Prov, FLancamentoDAOCC_Deb_Par, FLancamentoDAOCC_Cre_Prov, FLancamentoDAOCC_Cre_Par});
    FParcelasDAO = TZORV_EMP_TLAN_AUTOPARMGR::CreateMgr(this, true, false);
    FParcelasDAO->setObjectName(QStringLiteral("FParcelasDAO"));
    // This manager feeds the grid; CarregaParcelas selects its rows anew for each record. It is
    // left out of the aggregate list above, so it takes no part in the post that the share
    // managers join.
    FConsultaDAO = TZORV_EMP_TLAN_AUTOPARMGR::CreateMgrFirst0(this, false);
    FConsultaDAO->setObjectName(QStringLiteral("FConsultaDAO"));
    grLancamentos->SetDAOFactory(FConsultaDAO);

    TFieldsContainer *fc = FieldsContainer;
    // Company and key together identify an automatic entry: the selects for instalments and shares
    // take this same pair.
    fc->Add(edCODEMP, ltInteger, true);
    fc->Add(edCHAVE, ltInteger, true);
    fc->Add(cbTipo, ltComboBox_Index);
    fc->Add(cbOperacao, ltComboBox_Index);
    fc->Add(edDescricao, ltString);
    fc->Add(dtDATAPROV, ltDate);
    fc->Add(edDebitoPROV, ltInteger);
    // The column is spelled out because it cannot be read off the widget's name: the edit says
    // CODTERCEIROD where the column says CODTERD. The other participant fields are registered the
    // same way.
    fc->Add(edCODTERCEIRODPROV, QStringLiteral("BDCODTERDPROV"), ltInteger);
    fc->Add(edCreditoPROV, ltInteger);
    fc->Add(edCODTERCEIROCPROV, QStringLiteral("BDCODTERCPROV"), ltInteger);
    fc->Add(edCODTPHIPROV, ltInteger);
    fc->Add(edCOMPLPROV, ltString);
    fc->Add(edVALORPROV, ltCurrency);
    fc->Add(cbCONTABILIZACAOPROV, ltComboBox_Index);
    fc->Add(ckGLUVOPROV, ltBoolean);
    fc->Add(dtDATAPAR, ltDate);
    fc->Add(edDebitoPAR, ltInteger);
    fc->Add(edCODTERCEIRODPAR, QStringLiteral("BDCODTERDPAR"), ltInteger);
    fc->Add(edCreditoPAR, ltInteger);
    fc->Add(edCODTERCEIROCPAR, QStringLiteral("BDCODTERCPAR"), ltInteger);
    fc->Add(edCODTPHIPAR, ltInteger);
    fc->Add(edCOMPLPAR, ltString);
    fc->Add(edVALORPAR, ltCurrency);
    fc->Add(cbCONTABILIZACAOPAR, ltComboBox_Index);
    fc->Add(edQtdPar, QStringLiteral("BDQTDPAR"), ltInteger);
    fc->Add(ckGLUVOPAR, ltBoolean);
    // A new automatic entry takes its key from the key service at the post.
    fc->SetGeraNovoCodigo(false);
    fc->SetPrivilegioForm(QString::fromLatin1(kLancAutoClasse));
    // The container reports the stages of a record through these callbacks, which forward to
    // methods of this class. Validation can refuse through its bool parameter; the others prepare
    // or refresh what lies outside the bound fields, such as the grid, the shares and the buttons.
    fc->OnValidateOK = [this](TFieldsContainer &s, bool &inc) { FieldsContainerValidateOK(s, inc); };
    fc->AfterInsert = [this](TFieldsContainer &s) { FieldsContainerAfterInsert(s); };
    fc->AfterLoadFields = [this](TFieldsContainer &s) { FieldsContainerAfterLoadFields(s); };
    fc->OnClearFields = [this](TFieldsContainer &s) { FieldsContainerClearFields(s); };
    fc->BeforePost = [this](TFieldsContainer &s, bool &abort) { FieldsContainerBeforePost(s, abort); };
    fc->AfterApplyUpdates = [this](TFieldsContainer &s) { FieldsContainerAfterApplyUpdates(s); };
    // Reaches the labels that exist at this moment, at any depth below the screen. A label created
    // later would have to be given the container separately.
    for (TLabel_Padrao_QZM *l : findChildren<TLabel_Padrao_QZM *>())
        l->SetFieldsContainer(fc);
    edCHAVE->SetSearchManager(FLancamentoDAO);
    return FLancamentoDAO;
}

// The base class does its own setup first; after that the import button is brought in line with
// the initial state of the Gluvo boxes.
void TfrLancamentoAutomatico::FormCreate()
{
    TfrDigitacao_Padrao_QZM::FormCreate();
    AtualizaImportar();
}

// Besides the normal showing, opens the record requested through SetListaObj. Without a requested
// company it ends right after the base class, so an ordinary opening starts on an empty screen.
void TfrLancamentoAutomatico::FormShow()
{
    TfrDigitacao_Padrao_QZM::FormShow();
    if (m_empresaPedida <= 0)
        return;
    // The given key opens that automatic entry: typed as a person would,
    // company, then key, then the description (leaving the key loads it).
    if (spNovoCodigo->isChecked())
        spNovoCodigo->setChecked(false);
    edCODEMP->setFocus();
    edCODEMP->SetValorInteger(m_empresaPedida);
    // Validating the company before the key is touched matters because the key's search has the
    // company as its master.
    edCODEMP->Validar();
    edCHAVE->setFocus();
    // A request with a company but no key leaves the key blank, so the screen opens with just the
    // company chosen.
    edCHAVE->SetCodigo(m_chavePedida > 0 ? QString::number(m_chavePedida) : QString());
    // The request is used up here. Were it kept, the next showing would load the same record again
    // over whatever the user had moved on to.
    m_empresaPedida = 0;
    m_chavePedida = 0;
    FieldsContainer->FindKeyLoadFields();
    edDescricao->setFocus();
}

// Takes the company from slot 0 and the key from slot 1; a list with fewer than two slots is
// ignored. The values are only stored here, and FormShow does the loading, so parameters may
// arrive before the screen is visible.
void TfrLancamentoAutomatico::SetListaObj(const TListaObj &prListaObj)
{
    TfrDigitacao_Padrao_QZM::SetListaObj(prListaObj);
    if (prListaObj.Count() < 2)
        return;
    // A number can arrive as a plain integer or wrapped in a TInteger_QZM. Anything else counts as
    // 0, which FormShow treats as "no company asked for" or "no key given".
    auto valor = [&](int i) -> qint64 {
        if (prListaObj.Kind(i) == TListaObj::SlotKind::Integer)
            return prListaObj.Integer(i);
        if (auto *n = prListaObj.As<TInteger_QZM>(i))
            return n->GetValor();
        return 0;
    };
    m_empresaPedida = int(valor(0));
    m_chavePedida = valor(1);
    // Already shown (opened again by its opener): load it now.
    if (isVisible())
        FormShow();
}

// Searches the whole tree below the screen without regard to case and returns the first match, or
// null. An empty name is refused up front because unnamed children would otherwise match it.
QObject *TfrLancamentoAutomatico::GetComponentByName(const QString &name) const
{
    const QString alvo = name.toUpper();
    if (alvo.isEmpty())
        return nullptr;
    for (QObject *o : findChildren<QObject *>())
        if (o->objectName().toUpper() == alvo)
            return o;
    return nullptr;
}

// =====================================================================
// Sub-screens
// =====================================================================

void TfrLancamentoAutomatico::AddTelaAberta()
{
    // Counts the open sub-screens, so that the block on this screen's content lasts as long as at
    // least one of them is open.
    ++FTelasAbertas;
    // Not setEnabled(false) on the screen: the sub-screens are its windows
    // and would open disabled with it.
    FBloqueioConteudo.Bloqueia(this);
}

// With two sub-screens open, closing one takes the count from 2 to 1 and the content stays
// blocked; closing the other reaches 0 and releases it. The test before the decrement keeps the
// count from going negative, which would stop the release from ever matching zero again.
void TfrLancamentoAutomatico::AfterCloseTelasAgregadas()
{
    if (FTelasAbertas > 0)
        --FTelasAbertas;
    if (FTelasAbertas == 0)
        FBloqueioConteudo.Libera();
}

// Blocks the content before the sub-screen is created, so it is already locked when the window
// appears. The block is lifted by the closing callback or, if no window came up, at the end of
// this method. The guarded pointer covers the case where this screen is destroyed before the
// callback runs.
void TfrLancamentoAutomatico::AbreTela(const QString &classe, const TListaObj &params)
{
    AddTelaAberta();
    QPointer<TfrLancamentoAutomatico> self(this);
    TfrSimples_QZM *tela = TPackagesUtil::CarregaFormParamsObj(classe, this, params, [self](TfrSimples_QZM &) {
        if (self)
            self->AfterCloseTelasAgregadas();
    });
    // Not opened (not registered, no permission): nothing will close.
    if (!tela)
        AfterCloseTelasAgregadas();
}

// Maps the pair of codes to its manager, for example (1, 0) to the credit shares of the provision.
// Any value other than 0 is read as credit or as instalments.
TZORV_EMP_TLAN_AUTOCCMGR *TfrLancamentoAutomatico::ManagerRateio(int debCre, int provPar) const
{
    if (debCre == 0)
        return provPar == 0 ? FLancamentoDAOCC_Deb_Prov : FLancamentoDAOCC_Deb_Par;
    return provPar == 0 ? FLancamentoDAOCC_Cre_Prov : FLancamentoDAOCC_Cre_Par;
}

TEdit_Codigo_Search_QZM *TfrLancamentoAutomatico::ContaDe(int debCre, int provPar) const
{
    if (debCre == 0)
        return provPar == 0 ? edDebitoPROV : edDebitoPAR;
    return provPar == 0 ? edCreditoPROV : edCreditoPAR;
}

// Fills in the manager's working data just before the share screen opens, because company, key,
// value and account may have changed on screen since the last time. The share screen then receives
// this same manager and not a copy of the figures.
void TfrLancamentoAutomatico::setDadosRateio(TZORV_EMP_TLAN_AUTOCCMGR *manager)
{
    if (!manager)
        return;
    TDadosLancAutoCC &d = manager->FDados;
    d.FEmpresa = Empresa();
    d.FChave = Chave();
    // The manager's row supplies the original value while the edits supply the current one. If the
    // row holds a total of 1,000.00 and the user has typed 1,200.00, FValor is 1,200.00 and
    // FValorOriginal is 1,000.00, so the two can be compared.
    const TLancAutomatico gravado = FLancamentoDAO->GetLinha();
    if (d.FProvPar == 0) {
        d.FValor = ValorTotal();
        d.FValorOriginal = gravado.valorProv;
    } else {
        d.FValor = ValorParcelaTela();
        d.FValorOriginal = gravado.valorPar;
    }
    d.FConta = ContaDe(d.FDebCre, d.FProvPar)->ValorInteger();
    TListaObj params;
    // The share screen gets the entry's manager in slot 0 and the share manager in slot 1; slots
    // are read by position, so the order has to stay.
    params.AddRef(FLancamentoDAO).AddRef(manager);
    AbreTela(QString::fromLatin1(kLancAutoRateio), params);
}

void TfrLancamentoAutomatico::AbreRateio(int debCre, int provPar) { setDadosRateio(ManagerRateio(debCre, provPar)); }

// The focused edit picks the part: the total means the provision, while the instalment value or
// the quantity means the instalments. controlarBotoesCC uses the same rule to enable the buttons,
// so the two have to change together.
void TfrLancamentoAutomatico::spRateioDebitoClick() { AbreRateio(0, m_focoValores == edVALORPROV ? 0 : 1); }
void TfrLancamentoAutomatico::spRateioCreditoClick() { AbreRateio(1, m_focoValores == edVALORPROV ? 0 : 1); }
void TfrLancamentoAutomatico::miProvisaoDebitoClick() { AbreRateio(0, 0); }
void TfrLancamentoAutomatico::miParcelasDebitoClick() { AbreRateio(0, 1); }
void TfrLancamentoAutomatico::miProvisaoCreditoClick() { AbreRateio(1, 0); }
void TfrLancamentoAutomatico::miParcelasCreditoClick() { AbreRateio(1, 1); }

void TfrLancamentoAutomatico::spBaixarParcelaClick()
{
    TListaObj params;
    params.AddRef(FLancamentoDAO);
    AbreTela(QString::fromLatin1(kLancAutoBaixa), params);
}

void TfrLancamentoAutomatico::spImportarGridClick()
{
    // The lines to be posted are prepared first and read from FDAOContabilizacao afterwards;
    // reading it before this call could show the result of an earlier entry. With no rows the user
    // gets a warning and no screen opens.
    FLancamentoDAO->PreparaContabilizacao();
    TDAOFactory *linhas = FLancamentoDAO->FDAOContabilizacao;
    if (!linhas || !linhas->Active() || linhas->IsEmpty()) {
        DlgWarOk(QString::fromUtf8(lancauto::msg::SemLancamentos()));
        return;
    }
    TListaObj params;
    params.AddRef(FLancamentoDAO);
    AbreTela(QString::fromLatin1(kLancAutoContabilizacao), params);
}

// Shows the accounting entries that belong to this record. Two link tables are queried with the
// same filter on company and key, and their results are handed over as one list of origins.
void TfrLancamentoAutomatico::spOnlineClick()
{
    const int empresa = Empresa();
    const qint64 chave = Chave();
    // Payments first, then the provision and appropriation instalments.
    QList<TOrigemContabilizacao> origens;
    for (const QString &tabela : {lancauto::TabelaLinkPagamento(), lancauto::TabelaLinkProvisao()})
        origens << TOrigemContabilizacao{tabela,
                                         QStringLiteral("PGTO"),
                                         {{QStringLiteral("BDCODEMP"), empresa}, {QStringLiteral("BDCHAVELAN"), chave}}};
    TContabilizacaoMGR::pAbreConsultaContabilizacaoSQL(this, origens, empresa);
}

void TfrLancamentoAutomatico::ckGLUVOClick() { AtualizaImportar(); }

// One ticked box is not enough to close the import: with just the provision on Gluvo, the
// instalments still have to be brought in by hand.
void TfrLancamentoAutomatico::AtualizaImportar()
{
    // Posted by the scheduler on both parts: nothing left to import by hand.
    spImportarGrid->setEnabled(!(ckGLUVOPROV->isChecked() && ckGLUVOPAR->isChecked()));
}

// =====================================================================
// Fields
// =====================================================================

int TfrLancamentoAutomatico::Empresa() const { return edCODEMP->ValorInteger(); }

// The key is 64-bit, so it is parsed from the text and not taken from ValorInteger, which the
// company uses as an int. Blank or non-numeric text gives 0, and 0 means "no key" throughout this
// class.
qint64 TfrLancamentoAutomatico::Chave() const { return edCHAVE->IsBlank() ? 0 : edCHAVE->Codigo().trimmed().toLongLong(); }

// Without a company there is no plan, and 0 says so to the callers, which skip lookups or store an
// empty column. The cast is needed because GetCodPlanoEmpresa is not const; the two methods below
// follow the same pattern.
int TfrLancamentoAutomatico::PlanoContas() const
{
    return edCODEMP->IsBlank() ? 0 : const_cast<TEdit_Codigo_Search_QZM *>(edCODEMP)->GetCodPlanoEmpresa(tcPlanoContas);
}

int TfrLancamentoAutomatico::PlanoHistoricos() const
{
    return edCODEMP->IsBlank() ? 0 : const_cast<TEdit_Codigo_Search_QZM *>(edCODEMP)->GetCodPlanoEmpresa(tcPlanoHistorico);
}

int TfrLancamentoAutomatico::PlanoCentros() const
{
    return edCODEMP->IsBlank() ? 0
                               : const_cast<TEdit_Codigo_Search_QZM *>(edCODEMP)->GetCodPlanoEmpresa(tcPlanoCentroCustos);
}

// Text that cannot be read as a number counts as zero, so callers need no separate case for an
// empty or half-typed value. ValorParcelaTela does the same.
Currency TfrLancamentoAutomatico::ValorTotal() const { return edVALORPROV->Interpretar().value_or(Currency()); }

Currency TfrLancamentoAutomatico::ValorParcelaTela() const { return edVALORPAR->Interpretar().value_or(Currency()); }

int TfrLancamentoAutomatico::Quantidade() const
{
    const std::optional<Currency> q = edQtdPar->Interpretar();
    // Currency keeps its value scaled by 10000, so a quantity of 12 has a raw value of 120000 and
    // the division returns 12. Rounding to whole units first keeps any fraction out of the result;
    // unreadable text gives 0.
    return q ? int(q->rounded(0).raw() / 10000) : 0;
}

// Derives the instalment value from the total and the quantity. A quantity below 1 gives zero,
// which also keeps it from reaching the division.
void TfrLancamentoAutomatico::calcularValorParcela()
{
    const int n = Quantidade();
    if (n < 1) {
        edVALORPAR->SetValor(Currency());
        return;
    }
    edVALORPAR->SetValor(lancauto::ValorParcela(ValorTotal(), n));
}

// Brings the participant on an account's side in line with that account: open if the account
// demands one, otherwise closed and emptied. It may discard data, so it suits user edits and new
// records; loading a record uses a gentler version in FieldsContainerAfterLoadFields.
void TfrLancamentoAutomatico::controlarCampoParticipante(TEdit_Codigo_Search_QZM *conta)
{
    if (!conta)
        return;
    // The last branch takes whatever is not one of the three accounts tested, so the method must
    // be called with one of the four account edits and no other.
    TEdit_Codigo_Search_QZM *ter = conta == edDebitoPROV    ? edCODTERCEIRODPROV
                                   : conta == edCreditoPROV ? edCODTERCEIROCPROV
                                   : conta == edDebitoPAR   ? edCODTERCEIRODPAR
                                                            : edCODTERCEIROCPAR;
    bool pede = false;
    if (!lancAutoVazio(conta)) {
        const int plano = PlanoContas();
        // The chart of accounts is asked only when there is both a plan and an account. A value of
        // 1 in BDPARTICIPANTE means the account requires a participant; any other answer leaves
        // the field closed.
        pede = plano > 0 &&
               TContasPlanosMGR::GetCampoConta(this, plano, conta->ValorInteger(), QStringLiteral("BDPARTICIPANTE")).toInt() == 1;
    }
    ter->setEnabled(pede);
    if (auto *lb = qobject_cast<QWidget *>(GetComponentByName(QStringLiteral("lb") + ter->objectName().mid(2))))
        lb->setEnabled(pede);
    if (!pede && !ter->IsBlank()) {
        // A code left behind in a closed field would still be bound to its column and be saved
        // with the entry, so it is removed and the empty edit validated again.
        ter->SetCodigo(QString());
        ter->Validar();
    }
    // An emptied account takes its side's shares with it.
    if (lancAutoVazio(conta)) {
        // Turns the edit back into the pair of codes, for example edCreditoPROV into (1, 0), to
        // reach the one manager concerned. Shares of the other three sides are untouched, and a
        // manager that is closed or has no rows is left alone.
        const int debCre = (conta == edDebitoPROV || conta == edDebitoPAR) ? 0 : 1;
        const int provPar = (conta == edDebitoPROV || conta == edCreditoPROV) ? 0 : 1;
        if (TZORV_EMP_TLAN_AUTOCCMGR *m = ManagerRateio(debCre, provPar); m && m->Active() && !m->IsEmpty())
            m->LimparDadosMemoria();
    }
}

// Decides which shares can be opened. A side needs a company with a cost centre plan, a positive
// value for its part and a filled account. The menu actions follow these conditions alone, while
// the buttons also need the focus on a value edit, as that is what tells them the part.
void TfrLancamentoAutomatico::controlarBotoesCC()
{
    if (!spRateioDebito)
        return;
    const bool temCentros = PlanoCentros() > 0;
    const Currency total = ValorTotal();
    const Currency parcela = ValorParcelaTela();
    const bool provDeb = total.isPositive() && !lancAutoVazio(edDebitoPROV);
    const bool provCre = total.isPositive() && !lancAutoVazio(edCreditoPROV);
    const bool parDeb = parcela.isPositive() && !lancAutoVazio(edDebitoPAR);
    const bool parCre = parcela.isPositive() && !lancAutoVazio(edCreditoPAR);
    // Both stay false when the focus is on none of the value edits, so the buttons switch off as
    // soon as the user moves elsewhere.
    bool deb = false, cre = false;
    if (temCentros && m_focoValores == edVALORPROV) {
        deb = provDeb;
        cre = provCre;
    } else if (temCentros && (m_focoValores == edVALORPAR || m_focoValores == edQtdPar)) {
        deb = parDeb;
        cre = parCre;
    }
    spRateioDebito->setEnabled(deb);
    spRateioCredito->setEnabled(cre);
    miProvisaoDebito->setEnabled(temCentros && provDeb);
    miProvisaoCredito->setEnabled(temCentros && provCre);
    miParcelasDebito->setEnabled(temCentros && parDeb);
    miParcelasCredito->setEnabled(temCentros && parCre);
}

// Refuses a zero total once both provision accounts are filled. With one of them still missing it
// lets the value pass, so the user is not stopped halfway through, and ValidaDados reports the
// missing account at saving. It runs both when the field is validated and as the first check
// before a save.
bool TfrLancamentoAutomatico::edVALORPROVValidar()
{
    if (!lancAutoVazio(edDebitoPROV) && !lancAutoVazio(edCreditoPROV) && ValorTotal().isZero()) {
        DlgWarOk(QStringLiteral("O campo valor deve ser preenchido quando o débito e crédito estiverem preenchidos."));
        edVALORPROV->setFocus();
        return false;
    }
    return true;
}

// Collects every problem instead of stopping at the first, so the user sees the full list at once.
// Any earlier content of the list is dropped, and the result is true when nothing was added.
bool TfrLancamentoAutomatico::ValidaDados(QStringList &erros) const
{
    erros.clear();
    auto lado = [&](bool prov) {
        TEdit_Codigo_Search_QZM *deb = prov ? edDebitoPROV : edDebitoPAR;
        TEdit_Codigo_Search_QZM *cre = prov ? edCreditoPROV : edCreditoPAR;
        TEdit_Codigo_Search_QZM *terD = prov ? edCODTERCEIRODPROV : edCODTERCEIRODPAR;
        TEdit_Codigo_Search_QZM *terC = prov ? edCODTERCEIROCPROV : edCODTERCEIROCPAR;
        TEdit_Codigo_Search_QZM *hist = prov ? edCODTPHIPROV : edCODTPHIPAR;
        TEdit_String_Padrao *complemento = prov ? edCOMPLPROV : edCOMPLPAR;
        if (lancAutoVazio(deb))
            erros << (prov ? QStringLiteral("Contas débito da provisão deve ser informada.")
                           : QStringLiteral("Contas débito da parcela deve ser informada."));
        if (lancAutoVazio(cre))
            erros << (prov ? QStringLiteral("Contas crédito da provisão deve ser informada.")
                           : QStringLiteral("Contas crédito da parcela deve ser informada."));
        // Debiting and crediting the same account is allowed as long as the participants differ,
        // for instance a transfer between two participants of one account. The refusal needs both
        // pairs to be equal.
        if (deb->ValorInteger() == cre->ValorInteger() && terD->ValorInteger() == terC->ValorInteger())
            erros << (prov ? QStringLiteral("Contas débito/crédito e/ou participantes iguais na provisão.")
                           : QStringLiteral("Contas débito/crédito e/ou participantes iguais na parcela."));
        // Whether a participant is required is not looked up again: the enabled state left by the
        // last account check is the answer. Disabling these edits for another reason would
        // silently switch this rule off.
        if (terD->isEnabled() && lancAutoVazio(terD))
            erros << (prov ? QStringLiteral("Participante a débito da provisão não informado.")
                           : QStringLiteral("Participante a débito da parcela não informado."));
        if (terC->isEnabled() && lancAutoVazio(terC))
            erros << (prov ? QStringLiteral("Participante a crédito da provisão não informado.")
                           : QStringLiteral("Participante a crédito da parcela não informado."));
        // Either a history code or a complement is enough, and a complement of blanks counts as
        // empty.
        if (lancAutoVazio(hist) && complemento->text().trimmed().isEmpty())
            erros << (prov ? QStringLiteral("Provisão sem histórico e complemento. Pelo menos um deve ser preenchido, "
                                            "pois é obrigatório para o Sped-ECD.")
                           : QStringLiteral("Parcelas sem histórico e complemento. Pelo menos um deve ser preenchido, "
                                            "pois é obrigatório para o Sped-ECD."));
    };
    lado(true);
    lado(false);
    // A series whose last instalment would be zero or negative is never saved.
    const int n = Quantidade();
    // The last instalment is what remains of the total after the others. For 100.00 in 3 parts of
    // 33.33 it is 100.00 - 66.66 = 33.34, which passes; with parts of 50.00 it is 100.00 - 100.00
    // = 0, which is refused. A quantity below 1 skips the test.
    if (n >= 1 && ValorTotal() - ValorParcelaTela() * (n - 1) <= Currency())
        erros << QString::fromUtf8(lancauto::msg::UltimaParcelaInvalida());
    return erros.isEmpty();
}

// Runs the total's own check first and ends there if it fails, since that check has already shown
// its message. Otherwise the problems found by ValidaDados are shown in one list and the save is
// refused.
void TfrLancamentoAutomatico::FieldsContainerValidateOK(TFieldsContainer &, bool &inconsistente)
{
    if (!edVALORPROVValidar()) {
        inconsistente = true;
        // The container puts the focus back on its first edit after a
        // refusal; the value is what has to be typed.
        QPointer<TEdit_Numerico_Padrao_QZM> valor(edVALORPROV);
        // A timer of zero runs once control is back in the event loop, after the container has
        // moved the focus, so this setFocus has the last word.
        QTimer::singleShot(0, this, [valor] {
            if (valor)
                valor->setFocus();
        });
        return;
    }
    QStringList erros;
    ValidaDados(erros);
    if (erros.isEmpty())
        return;
    TInconsistencias_QZM lista(this);
    lista.Clear();
    for (const QString &e : erros)
        lista.Add_Erro(e, nullptr);
    lista.Execute();
    inconsistente = true;
}

// Selects the instalments of one entry and attaches the manager to the grid again so that it shows
// the new rows. Calling it with 0 and 0 is how the grid is emptied.
void TfrLancamentoAutomatico::CarregaParcelas(int empresa, qint64 chave)
{
    FConsultaDAO->SelectParcelas(empresa, chave, 0);
    grLancamentos->SetDAOFactory(FConsultaDAO);
}

// Runs the same select on the four share managers. Each was given its own side and part when
// created, so company and key are all that is needed here.
void TfrLancamentoAutomatico::CarregaRateios(int empresa, qint64 chave)
{
    for (TZORV_EMP_TLAN_AUTOCCMGR *m :
         {FLancamentoDAOCC_Deb_Prov, FLancamentoDAOCC_Deb_Par, FLancamentoDAOCC_Cre_Prov, FLancamentoDAOCC_Cre_Par})
        m->SelectRateio(empresa, chave);
}

// Also reached when the user types a key that does not exist, which is why a positive key leads to
// a question. After that, the grid, shares, participants and buttons are reset for the new record.
void TfrLancamentoAutomatico::FieldsContainerAfterInsert(TFieldsContainer &)
{
    const qint64 digitada = Chave();
    // The dialog runs its own event loop, during which this callback could be entered again; the
    // flag keeps a second question from appearing on top of the first.
    if (digitada > 0 && !m_perguntandoChave) {
        m_perguntandoChave = true;
        const int r = DlgConfSimNao(QStringLiteral("Chave de lançamento não encontrada, deseja gerar um registro novo?"));
        m_perguntandoChave = false;
        if (r == mrYes) {
            // The key service gives the new record its key at the post.
            edCHAVE->SetCodigo(QString());
            if (FLancamentoDAO->GetState() == sdInsertDAO)
                FLancamentoDAO->FN("BDCHAVE").Clear();
        } else {
            // Back to the key: the insertion is dropped once the container is done with it.
            QPointer<TfrLancamentoAutomatico> self(this);
            // The company is saved before the timer fires because ClearFields empties the edits.
            // The user then gets it back and has only the key to type again.
            const int empresa = Empresa();
            QTimer::singleShot(0, this, [self, empresa] {
                if (!self)
                    return;
                self->FieldsContainer->ClearFields(true);
                self->edCODEMP->SetValorInteger(empresa);
                self->edCODEMP->Validar();
                self->edCHAVE->SetCodigo(QString());
                self->edCHAVE->setFocus();
            });
        }
    }
    CarregaParcelas(Empresa(), Chave());
    // Key 0 is passed on purpose, even if a key is still on screen, so that a new record does not
    // start with the shares of another one.
    CarregaRateios(Empresa(), 0);
    spBaixarParcela->setEnabled(false);
    for (TEdit_Codigo_Search_QZM *c : {edDebitoPROV, edCreditoPROV, edDebitoPAR, edCreditoPAR})
        controlarCampoParticipante(c);
    AtualizaImportar();
    controlarBotoesCC();
}

// Refreshes all that depends on the loaded record but is not a bound field: grid, shares,
// participant state, descriptions and buttons. The instalment value is not recalculated, so the
// stored amount remains as it was saved.
void TfrLancamentoAutomatico::FieldsContainerAfterLoadFields(TFieldsContainer &)
{
    CarregaParcelas(Empresa(), Chave());
    CarregaRateios(Empresa(), Chave());
    spBaixarParcela->setEnabled(cbTipo->currentIndex() == tlaParcelamento);
    // The participants loaded stay: only the enabled state follows the accounts.
    for (TEdit_Codigo_Search_QZM *c : {edDebitoPROV, edCreditoPROV, edDebitoPAR, edCreditoPAR}) {
        // Repeats the pairing of controlarCampoParticipante instead of calling it, because that
        // method also empties participants and shares, which would alter a record that was merely
        // opened.
        TEdit_Codigo_Search_QZM *ter = c == edDebitoPROV    ? edCODTERCEIRODPROV
                                       : c == edCreditoPROV ? edCODTERCEIROCPROV
                                       : c == edDebitoPAR   ? edCODTERCEIRODPAR
                                                            : edCODTERCEIROCPAR;
        const bool pede = !lancAutoVazio(c) && PlanoContas() > 0 &&
                          TContasPlanosMGR::GetCampoConta(this, PlanoContas(), c->ValorInteger(),
                                                          QStringLiteral("BDPARTICIPANTE"))
                                  .toInt() == 1;
        ter->setEnabled(pede);
        if (auto *lb = qobject_cast<QWidget *>(GetComponentByName(QStringLiteral("lb") + ter->objectName().mid(2))))
            lb->setEnabled(pede);
    }
    // The loaded codes show their descriptions.
    for (TEdit_Codigo_Search_QZM *e : {edDebitoPROV, edCreditoPROV, edCODTPHIPROV, edDebitoPAR, edCreditoPAR, edCODTPHIPAR})
        if (!e->IsBlank())
            e->Validar();
    // The lock on the instalment value depends on the total just loaded. The user has not left the
    // total field, so its exit handler has not run and the rule is applied here.
    edVALORPAR->setEnabled(!ValorTotal().isPositive());
    lbVALORPAR->setEnabled(edVALORPAR->isEnabled());
    AtualizaImportar();
    controlarBotoesCC();
}

void TfrLancamentoAutomatico::FieldsContainerClearFields(TFieldsContainer &)
{
    // There is no record any more, so the select with zeros takes the previous entry's instalments
    // off the grid.
    CarregaParcelas(0, 0);
    spBaixarParcela->setEnabled(false);
    AtualizaImportar();
}

void TfrLancamentoAutomatico::FieldsContainerBeforePost(TFieldsContainer &, bool &)
{
    // The key of a new record comes from the key service inside the post
    // (the manager's ChangesPreparing), so a failed save gives it back.
    auto plano = [this](const char *coluna, int valor) {
        // A company without a plan leaves the column null instead of 0, so the record never points
        // to a plan numbered 0.
        if (valor > 0)
            FLancamentoDAO->FN(coluna).SetAsInteger(valor);
        else
            FLancamentoDAO->FN(coluna).Clear();
    };
    plano("BDCODPLAPADRAO", PlanoContas());
    plano("BDCODHIST", PlanoHistoricos());
}

// Works from the row just saved and not from the edits, because a new record received its key
// during the post and the screen may still show a blank one. The key is written back first, as
// TemOnline further down reads it from the edit.
void TfrLancamentoAutomatico::FieldsContainerAfterApplyUpdates(TFieldsContainer &)
{
    // The instalments were regenerated with the save, in its transaction.
    const TLancAutomatico salvo = FLancamentoDAO->GetLinha();
    if (salvo.chave > 0 && Chave() != salvo.chave)
        edCHAVE->SetCodigo(QString::number(salvo.chave));
    CarregaParcelas(salvo.empresa, salvo.chave);
    spBaixarParcela->setEnabled(salvo.tipo == tlaParcelamento);

    // One ticked part is enough to offer the Gluvo setup. Esc counts as No, and the check box lets
    // the user suppress the question, which is remembered under kLancAutoChaveGluvo.
    if (salvo.gluvoProv || salvo.gluvoPar) {
        TPerguntaDlg pergunta;
        pergunta.texto = hostGlobals().WP_NOMEUSUARIO + QStringLiteral(", deseja efetuar a configuração do Gluvo agora?");
        pergunta.tipo = mtConfirmation;
        pergunta.botoes = {{QStringLiteral("Sim"), mrYes}, {QStringLiteral("Não"), mrNo}};
        pergunta.resultadoEsc = mrNo;
        pergunta.padrao = 0;
        pergunta.caixa = QStringLiteral("Não mostrar novamente");
        if (MessageDlgNaoMostrar(QString::fromLatin1(kLancAutoChaveGluvo), pergunta) == mrYes)
            TPackagesUtil::CarregaForm(this, QString::fromLatin1(kLancAutoPlanoGluvo));
    }
    // If the saved entry already has accounting entries, the user is told about importing again,
    // since saving here does not itself call the import.
    if (salvo.chave > 0 && TemOnline())
        DlgWarOk(QString::fromUtf8(lancauto::msg::AlteracoesReimportar()));
}

// Answers false without a query when company or key is missing, as an unsaved entry cannot have
// been posted yet.
bool TfrLancamentoAutomatico::TemOnline() const
{
    const qint64 chave = Chave();
    if (Empresa() <= 0 || chave <= 0)
        return false;
    return TZORV_EMP_TLAN_AUTOMGR::TemOnline(FLancamentoDAO->GetConnection(), Empresa(), chave);
}

bool TfrLancamentoAutomatico::TemPlanoGLUVO() const
{
    return TZORV_EMP_TLAN_AUTOMGR::TemPlanoGLUVO(FLancamentoDAO->GetConnection(), 10);
}

// Makes the screen available to code that opens it by class name, as this one opens its own
// sub-screens. The finalization must use the same name, or the entry would stay in the registry.
void uLancamentoAutomatico_Initialization()
{
    RegisterClass<TfrLancamentoAutomatico>(QString::fromLatin1(kLancAutoClasse));
}

void uLancamentoAutomatico_Finalization() { UnRegisterClass(QString::fromLatin1(kLancAutoClasse)); }

} // namespace zorv
