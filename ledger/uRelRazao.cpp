/*
 * Builds the options screen of the ledger and cash-book reports and keeps its options consistent
 * with each other. The constructor creates the panels and then connects their signals; FormCreate
 * declares the report functions and sets the starting values. From there the selected model, the
 * company, the account range and the secondary chart decide which boxes can be used, and the
 * handlers pass each change on to the boxes that depend on it. Another screen can also open this
 * one through SetListaObj, which fills the fields and starts the preview.
 */
#include "ledger/uRelRazao.h"
#include "platform/ui/Caixas.h"

#include "ledger/ControlesRelatorioContas.h"
#include "ledger/RelatoriosRazao.h"

#include "ledger/RelatoriosRazaoNomes.h"
#include "platform/accounting/FrameworkDataModules.h"
#include "platform/accounting/TContasPlanosMGR.h"
#include "platform/accounting/TEmpresasMGR.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/TSQLMGR.h"
#include "platform/report/TRelatorioQZM.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/rtl/ListaObj.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/GrupoEmpreendimentos.h"
#include "platform/ui/OpcoesRelatorioContas.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TScreenUserConfig.h"
#include "platform/ui/TSelecionaCentroCustos_QZM.h"
#include "platform/ui/TSelecionaFiliais_QZM.h"
#include "platform/ui/TSelectContas.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace zorv {

namespace {

void habilita(QWidget *w, bool on)
{
    w->setEnabled(on);
}

// Enables a box and unchecks it when it ends disabled.
void habilitaDesmarca(QAbstractButton *c, bool on)
{
    c->setEnabled(on);
    if (!on)
        c->setChecked(false);
}

QToolButton *botaoBusca(QWidget *parent, const char *name, QStyle *style)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setIcon(style->standardIcon(QStyle::SP_FileDialogContentsView));
    // Without focus of its own the button stays out of the tab order, and clicking it leaves the
    // keyboard focus in the field being edited.
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRaise(true);
    return b;
}

} // namespace

// The parent is also kept in FDono, because FormClose asks whether it is a report screen whose
// preview should be refreshed.
TfrRelRazao::TfrRelRazao(QWidget *parent) : TfrRelatorio_Contas_Zorvanta(parent), FDono(parent)
{
    setObjectName(QStringLiteral("frRelRazao"));
    setWindowTitle(QStringLiteral("Razão e Livro Caixa"));
    // The widgets have to exist before ligaHandlers connects them, so these two calls cannot
    // change places.
    montaTela();
    ligaHandlers();
}

TfrRelRazao::~TfrRelRazao() = default;

// The order matters. montaPainelAbas creates the tab pages that the later panels fill,
// montaPainelImpressaoConta adds rows to the grid that montaPainelOpcoes laid on tsOpcoes, and
// montaPainelTermos does the same with the grid from montaPainelLivros. Called too early, they
// would get a null page or a null layout.
void TfrRelRazao::montaTela()
{
    montaPainelModelo();
    montaPainelParticipante();
    montaPainelAbas();
    montaPainelOpcoes();
    montaPainelImpressaoConta();
    montaPainelAgrupar();
    montaPainelIncorporadoras();
    montaPainelLivros();
    montaPainelTermos();
    montaBotoes();
}

// The report's model and print order head the first column.
void TfrRelRazao::montaPainelModelo()
{
    // The position in this list is the model number that the rest of the code compares with: 4 is
    // the inverted cash book, 5 "Conta", 6 "Auditoria" and 7 the rural producer's cash book. A new
    // model belongs at the end, or those tests have to change with it.
    rgModelo = new TRadioGroup_Padrao_QZM(QStringLiteral(" Modelo "),
                                          {QStringLiteral("Normal"), QStringLiteral("Simplificado"),
                                           QStringLiteral("Diário"), QStringLiteral("Livro caixa"),
                                           QStringLiteral("Livro caixa invertido"), QStringLiteral("Conta"),
                                           QStringLiteral("Auditoria"), QStringLiteral("Livro caixa Produtor rural")},
                                          pnColuna1);
    rgModelo->setObjectName(QStringLiteral("rgModelo"));
    rgModelo->SetColumns(4);
    rgModelo->SetItemIndex(0);
    auto *col = qobject_cast<QVBoxLayout *>(pnColuna1->layout());
    col->insertWidget(0, rgModelo);

    // This group stays hidden and in no layout, yet its index is still used: 0 orders by account
    // and 1 by company. The code sets it, with 1 going together with the breakdown by branch.
    rgOrdemImpressa = new TRadioGroup_Padrao_QZM(QStringLiteral(" Ordem de impressão "),
                                                 {QStringLiteral("Conta"), QStringLiteral("Empresa")}, pnColuna1);
    rgOrdemImpressa->setObjectName(QStringLiteral("rgOrdemImpressa"));
    rgOrdemImpressa->hide();
}

// The participant range.
void TfrRelRazao::montaPainelParticipante()
{
    auto *col = qobject_cast<QVBoxLayout *>(pnColuna1->layout());
    gbParticipante = new QGroupBox(QStringLiteral(" Participante "), pnColuna1);
    gbParticipante->setObjectName(QStringLiteral("gbParticipante"));
    auto *gp = new QGridLayout(gbParticipante);
    // The pointers come in by reference, so each call fills the form's own members for one end of
    // the range. The field, its search button and its description panel are tied together here,
    // and the label's buddy sends the shortcut focus to the field.
    auto linha = [&](int row, QLabel *&lb, const char *lbn, const QString &cap, TEdit_Codigo_Search_ZorvantA *&ed,
                     const char *edn, QLabel *&pn, const char *pnn, QToolButton *&sp, const char *spn) {
        lb = new QLabel(cap, gbParticipante);
        lb->setObjectName(QString::fromLatin1(lbn));
        ed = editCodigo(gbParticipante, edn, tcFornecedor, 9);
        ed->SetCampoRetorno(QStringLiteral("BDCODTER"));
        lb->setBuddy(ed);
        sp = botaoBusca(gbParticipante, spn, style());
        ed->SetBotaoSearch(sp);
        pn = painel(gbParticipante, pnn);
        ed->SetPainelDescricao(pn);
        gp->addWidget(lb, row, 0);
        gp->addWidget(ed, row, 1);
        gp->addWidget(sp, row, 2);
        gp->addWidget(pn, row, 3);
    };
    linha(0, lbPartIni, "lbPartIni", QStringLiteral("Inicial:"), edPartIni, "edPartIni", pnPartIni, "pnPartIni",
          spPartIni, "spPartIni");
    linha(1, lbPartFin, "lbPartFin", QStringLiteral("Final:"), edPartFin, "edPartFin", pnPartFin, "pnPartFin",
          spPartFin, "spPartFin");
    gp->setColumnStretch(3, 1);
    col->addWidget(gbParticipante);
}

// The option tabs under it.
void TfrRelRazao::montaPainelAbas()
{
    auto *col = qobject_cast<QVBoxLayout *>(pnColuna1->layout());
    PageControl1 = new QTabWidget(pnColuna1);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // The page pointer is also passed by reference, so tsOpcoes and the other page members are set
    // here for the panels built afterwards.
    auto aba = [&](QWidget *&w, const char *name, const QString &caption) {
        w = new QWidget(PageControl1);
        w->setObjectName(QString::fromLatin1(name));
        PageControl1->addTab(w, caption);
    };
    aba(tsOpcoes, "tsOpcoes", QStringLiteral("Opções"));
    aba(tsOpcoes2, "tsOpcoes2", QStringLiteral("Agrupar lançamentos"));
    aba(tsOpcoesIncorp, "tsOpcoesIncorp", QStringLiteral("Opções de incorporadoras"));
    aba(tsTermos, "tsTermos", QStringLiteral("Termos/Livros"));
    col->addWidget(PageControl1, 1);
}

// "Opções": totals and the print options.
void TfrRelRazao::montaPainelOpcoes()
{
    auto *lo = new QGridLayout(tsOpcoes);
    gbTotais = new QGroupBox(QStringLiteral(" Totais "), tsOpcoes);
    gbTotais->setObjectName(QStringLiteral("gbTotais"));
    auto *lt = new QHBoxLayout(gbTotais);
    cktotdia = novaCaixa(gbTotais, "cktotdia", QStringLiteral("Diário"), lt);
    cktotmes = novaCaixa(gbTotais, "cktotmes", QStringLiteral("Mensal"), lt);
    cktotano = novaCaixa(gbTotais, "cktotano", QStringLiteral("Anual"), lt);
    cktotcta = novaCaixa(gbTotais, "cktotcta", QStringLiteral("Conta"), lt);
    lo->addWidget(gbTotais, 0, 0, 1, 2);

    gbOpcoes = new QGroupBox(QStringLiteral(" Opções de impressão "), tsOpcoes);
    gbOpcoes->setObjectName(QStringLiteral("gbOpcoes"));
    auto *lop = new QGridLayout(gbOpcoes);
    int n = 0;
    // Boxes fill the grid three to a row in the order of the calls: ckLinha is the fifth, so n is
    // 4 and it lands in row 1, column 1. Inserting a call moves the boxes after it. No layout is
    // given to novaCaixa, since the box is placed here.
    auto op = [&](QCheckBox *&c, const char *name, const QString &caption) {
        c = novaCaixa(gbOpcoes, name, caption, nullptr);
        lop->addWidget(c, n / 3, n % 3);
        ++n;
    };
    op(ckChave, "ckChave", QStringLiteral("Chave"));
    op(ckLote, "ckLote", QStringLiteral("Lote"));
    op(ckNumDoc, "ckNumDoc", QStringLiteral("Nº documento"));
    op(ckColDebCre, "ckColDebCre", QStringLiteral("Débito/Crédito"));
    op(ckLinha, "ckLinha", QStringLiteral("Linha transporte de valores"));
    op(ckCtaSel, "ckCtaSel", QStringLiteral("Somente contas selecionadas"));
    op(ckMostrarFilial, "ckMostrarFilial", QStringLiteral("Mostrar filial"));
    op(ckCC, "ckCC", QStringLiteral("Detalhar por centro de custo"));
    op(ckDetalharParticipante, "ckDetalharParticipante", QStringLiteral("Detalhar por participante"));
    op(ckCNPJParticipante, "ckCNPJParticipante", QStringLiteral("Código/CNPJ do participante"));
    op(ckMostraCC, "ckMostraCC", QStringLiteral("Mostra centro de custo"));
    op(ckContra, "ckContra", QStringLiteral("Conta contra partida"));
    op(ckLancamentoSemCC, "ckLancamentoSemCC", QStringLiteral("Lançamentos sem centros de custos"));
    op(ckAgruparPorCNPJ, "ckAgruparPorCNPJ", QStringLiteral("Agrupar participante por CNPJ"));
    op(ckQuebraContaPagina, "ckQuebraContaPagina", QStringLiteral("Pular página a cada conta"));
    op(ckDCDoisLancamentos, "ckDCDoisLancamentos", QStringLiteral("Débito/Crédito em dois lançamentos"));
    op(ckIgnoraSalAnt, "ckIgnoraSalAnt", QStringLiteral("Ignorar saldo anterior"));
    op(ckDetalharFilial, "ckDetalharFilial", QStringLiteral("Detalhar por filial"));
    op(ckPularPaginaFilial, "ckPularPaginaFilial", QStringLiteral("Pular página por filial"));
    op(ckQuebraPaginaPorMes, "ckQuebraPaginaPorMes", QStringLiteral("Pular de página a cada mês"));
    op(ckContasSemMovimento, "ckContasSemMovimento", QStringLiteral("Contas sem movimento"));
    op(ckQuebraPaginaPorDia, "ckQuebraPaginaPorDia", QStringLiteral("Pular de página a cada dia"));
    op(ckLinhasZebradas, "ckLinhasZebradas", QStringLiteral("Linhas zebradas"));
    op(ckOrdemNatureza, "ckOrdemNatureza", QStringLiteral("Ordenar por natureza contábil"));
    op(ckContabilizacaoTitulo, "ckContabilizacaoTitulo", QStringLiteral("Imprimir tipo de contabilização"));
    op(ckTransacao, "ckTransacao", QStringLiteral("Transação"));
    op(ckCPFCNPJParticipante, "ckCPFCNPJParticipante", QStringLiteral("CPF/CNPJ do participante"));
    op(ckAgruparPorCPF, "ckAgruparPorCPF", QStringLiteral("Agrupar participante por CPF"));
    op(ckIgnoraZeramento, "ckIgnoraZeramento", QStringLiteral("Ignorar zeramento"));
    op(ckQuebrarComplExtenso, "ckQuebrarComplExtenso", QStringLiteral("Quebrar complemento extenso"));
    op(ckLancSemDadosProdRural, "ckLancSemDadosProdRural", QStringLiteral("Não mostrar sem dados do Produtor Rural"));
    // ckCtaSel is hidden but keeps its cell in the grid. The boxes disabled below depend on
    // another choice: grouping by CNPJ needs the participant detail, for instance, and the page
    // break by branch needs the breakdown by branch. The click handlers enable them when that
    // choice is made.
    ckCtaSel->hide();
    ckLancamentoSemCC->setEnabled(false);
    ckAgruparPorCNPJ->setEnabled(false);
    ckDCDoisLancamentos->setEnabled(false);
    ckDCDoisLancamentos->setToolTip(
        QStringLiteral("Quando há um lançamento a débito e um lançamento a crédito fechando uma transação"));
    ckDetalharFilial->setEnabled(false);
    ckPularPaginaFilial->setEnabled(false);
    ckAgruparPorCPF->setEnabled(false);
    lo->addWidget(gbOpcoes, 1, 0, 1, 2);
}

// "Opções": how accounts and cost centres are printed.
void TfrRelRazao::montaPainelImpressaoConta()
{
    auto *lo = qobject_cast<QGridLayout *>(tsOpcoes->layout());
    rgImpCta = new TRadioGroup_Padrao_QZM(QStringLiteral(" Imprimir conta "),
                                          {QStringLiteral("Curta"), QStringLiteral("Longa"), QStringLiteral("Ambas")},
                                          tsOpcoes);
    rgImpCta->setObjectName(QStringLiteral("rgImpCta"));
    rgImpCta->SetColumns(3);
    rgImpCta->SetItemIndex(0);
    rgOrdemContas = radioOrdemContas(tsOpcoes);
    lo->addWidget(rgImpCta, 2, 0);
    lo->addWidget(rgOrdemContas, 2, 1);

    gbMostraContaTitulo = new QGroupBox(tsOpcoes);
    gbMostraContaTitulo->setObjectName(QStringLiteral("gbMostraContaTitulo"));
    auto *lmt = new QHBoxLayout(gbMostraContaTitulo);
    ckMostraContaTitulo = novaCaixa(gbMostraContaTitulo, "ckMostraContaTitulo", QStringLiteral("Mostra conta título"), lmt);
    lbMostraContaTitulo = new QLabel(QStringLiteral("Nível:"), gbMostraContaTitulo);
    lbMostraContaTitulo->setObjectName(QStringLiteral("lbMostraContaTitulo"));
    edMostraContaTitulo = new QSpinBox(gbMostraContaTitulo);
    edMostraContaTitulo->setObjectName(QStringLiteral("edMostraContaTitulo"));
    // The upper limit of 999 is provisional: edCODEMPAfterSearch lowers it to fit the chart of
    // accounts of the chosen company.
    edMostraContaTitulo->setRange(1, 999);
    edMostraContaTitulo->setValue(1);
    // The level has a meaning only with the box beside it ticked, so both start disabled and
    // ckMostraContaTituloClick switches them.
    lbMostraContaTitulo->setEnabled(false);
    edMostraContaTitulo->setEnabled(false);
    lmt->addWidget(lbMostraContaTitulo);
    lmt->addWidget(edMostraContaTitulo);
    lmt->addStretch(1);
    rgImpContaCC = radioImpContaCC(tsOpcoes);
    // It stays disabled until controlaImpContaCC finds one of the two cost centre boxes ticked.
    rgImpContaCC->setEnabled(false);
    lo->addWidget(gbMostraContaTitulo, 3, 0);
    lo->addWidget(rgImpContaCC, 3, 1);
}

// "Agrupar lançamentos": the entry types grouped and the type filter.
void TfrRelRazao::montaPainelAgrupar()
{
    auto *la = new QVBoxLayout(tsOpcoes2);
    gbAgrupaTipoLancamento = new QGroupBox(QStringLiteral(" Agrupar lançamentos "), tsOpcoes2);
    gbAgrupaTipoLancamento->setObjectName(QStringLiteral("gbAgrupaTipoLancamento"));
    auto *lga = new QVBoxLayout(gbAgrupaTipoLancamento);
    clAgrupaTipoLancamento = new QListWidget(gbAgrupaTipoLancamento);
    clAgrupaTipoLancamento->setObjectName(QStringLiteral("clAgrupaTipoLancamento"));
    lga->addWidget(clAgrupaTipoLancamento);
    la->addWidget(gbAgrupaTipoLancamento, 1);
    gbTipoLanc = new QGroupBox(QStringLiteral("Tipo de lançamento"), tsOpcoes2);
    gbTipoLanc->setObjectName(QStringLiteral("gbTipoLanc"));
    auto *lgt = new QHBoxLayout(gbTipoLanc);
    pnTipoLanc = new QFrame(gbTipoLanc);
    pnTipoLanc->setObjectName(QStringLiteral("pnTipoLanc"));
    auto *lpt = new QHBoxLayout(pnTipoLanc);
    lpt->setContentsMargins(0, 0, 0, 0);
    // The helper returns the label, the field and the description panel together. The field and
    // the panel are kept as members; the label is only placed in the row.
    const LinhaTipoLancamento tipo = linhaTipoLancamento(pnTipoLanc, "pnTipoLancDesc");
    edCodTipoLancamento = tipo.edit;
    pnTipoLancDesc = tipo.painel;
    lpt->addWidget(tipo.rotulo);
    lpt->addWidget(edCodTipoLancamento);
    lpt->addWidget(pnTipoLancDesc, 1);
    lgt->addWidget(pnTipoLanc);
    la->addWidget(gbTipoLanc);
}

// "Opções de incorporadoras": the shared developments-and-units group.
void TfrRelRazao::montaPainelIncorporadoras()
{
    auto *li = new QVBoxLayout(tsOpcoesIncorp);
    ckMostrarPropUnidade = novaCaixa(tsOpcoesIncorp, "ckMostrarPropUnidade", QStringLiteral("Mostrar o proprietário"), li);
    ckDetalharUnidadeImobiliaria = GrupoEmpreendimentos::caixaUnidades(tsOpcoesIncorp);
    li->addWidget(ckDetalharUnidadeImobiliaria);
    ckDetalharEmpreendimento = GrupoEmpreendimentos::caixaEmpreendimentos(tsOpcoesIncorp);
    li->addWidget(ckDetalharEmpreendimento);
    ckSoSemEmpreedimento = novaCaixa(tsOpcoesIncorp, "ckSoSemEmpreedimento", QStringLiteral("Somente lançamentos sem empreendimentos"), li);
    ckMostrarPropUnidade->setEnabled(false);
    // The group is built around the company field and the two detail boxes, so these must exist
    // first. The returned structure is kept because HabilitarCamposEmpreeUnidImob works through
    // it; the four pointers copied below are shortcuts to the same widgets.
    FGrupoEmpreendimentos =
        GrupoEmpreendimentos::monta(tsOpcoesIncorp, edCODEMP, ckDetalharEmpreendimento, ckDetalharUnidadeImobiliaria);
    lbEmpreendimento = FGrupoEmpreendimentos.lbEmpreendimento;
    edEmpreendimento = FGrupoEmpreendimentos.edEmpreendimento;
    lbUnidImobiliaria = FGrupoEmpreendimentos.lbUnidImobiliaria;
    edUnidImobiliaria = FGrupoEmpreendimentos.edUnidImobiliaria;
    li->addWidget(FGrupoEmpreendimentos.gbSelecionaEmpreendimentos);
    li->addStretch(1);
}

// "Termos/Livros": the book number and final printing.
void TfrRelRazao::montaPainelLivros()
{
    auto *lterm = new QGridLayout(tsTermos);
    gbLivros = new QGroupBox(QStringLiteral(" Livros "), tsTermos);
    gbLivros->setObjectName(QStringLiteral("gbLivros"));
    auto *ll = new QHBoxLayout(gbLivros);
    auto *lbNumLiv = new QLabel(QStringLiteral("Número do livro razão:"), gbLivros);
    lbNumLiv->setObjectName(QStringLiteral("lbNumLiv"));
    edNumLiv = new QLineEdit(gbLivros);
    edNumLiv->setObjectName(QStringLiteral("edNumLiv"));
    // The validator and the length limit agree: four digits, from 0 to 9999. Widening one without
    // the other would have no effect.
    edNumLiv->setValidator(new QIntValidator(0, 9999, edNumLiv));
    edNumLiv->setMaxLength(4);
    edNumLiv->setFixedWidth(60);
    lbNumLiv->setBuddy(edNumLiv);
    ckImpDefinitiva = novaCaixa(gbLivros, "ckImpDefinitiva", QStringLiteral("Impresão definitiva"), nullptr);
    ll->addWidget(lbNumLiv);
    ll->addWidget(edNumLiv);
    ll->addWidget(ckImpDefinitiva);
    ll->addStretch(1);
    lterm->addWidget(gbLivros, 0, 0, 1, 2);
}

// "Termos/Livros": the opening and closing terms and who signs them.
void TfrRelRazao::montaPainelTermos()
{
    auto *lterm = qobject_cast<QGridLayout *>(tsTermos->layout());
    gbTermos = new QGroupBox(QStringLiteral(" Termos "), tsTermos);
    gbTermos->setObjectName(QStringLiteral("gbTermos"));
    auto *lte = new QGridLayout(gbTermos);
    ckTermos = novaCaixa(gbTermos, "ckTermos", QStringLiteral("Termos"), nullptr);
    lbDtEncerraExeSocial = new QLabel(QStringLiteral("Data de encerramento do exercício social:"), gbTermos);
    lbDtEncerraExeSocial->setObjectName(QStringLiteral("lbDtEncerraExeSocial"));
    edDtEncerraExeSocial = new TEdit_Date_Padrao_QZM(gbTermos);
    edDtEncerraExeSocial->setObjectName(QStringLiteral("edDtEncerraExeSocial"));
    // An empty date is allowed and is the starting value. Later edDATFINExit and ckTermosClick
    // copy the final date of the period into it.
    edDtEncerraExeSocial->SetAceitaVazio(true);
    edDtEncerraExeSocial->clear();
    auto *lbGerador = new QLabel(QStringLiteral("Gerador:"), gbTermos);
    cbCODREP = new QComboBox(gbTermos);
    cbCODREP->setObjectName(QStringLiteral("cbCODREP"));
    lbGerador->setBuddy(cbCODREP);
    rgDataRelatorio = new TRadioGroup_Padrao_QZM(QStringLiteral(" Usar no relatório "),
                                                 {QStringLiteral("Data da constituição"),
                                                  QStringLiteral("Data de início das atividades")},
                                                 gbTermos);
    rgDataRelatorio->setObjectName(QStringLiteral("rgDataRelatorio"));
    rgDataRelatorio->SetItemIndex(0);
    gbOpcoesTermos = new QGroupBox(QStringLiteral(" Opções "), gbTermos);
    gbOpcoesTermos->setObjectName(QStringLiteral("gbOpcoesTermos"));
    auto *lot = new QVBoxLayout(gbOpcoesTermos);
    ckCarimboHomologacao = novaCaixa(gbOpcoesTermos, "ckCarimboHomologacao", QStringLiteral("Carimbo Homologação"), lot);
    ckNaoImprimirEndNaAssinatura = novaCaixa(gbOpcoesTermos, "ckNaoImprimirEndNaAssinatura", QStringLiteral("Não imprimir endereço na assinatura"), lot);
    // This box is not created here: it already exists and is moved into the terms group. Qt hides
    // a widget when its parent changes, which is why show() has to follow. Its place between the
    // other boxes comes from the moment it is added to the layout.
    ckImprimirDadosReferenciais->setParent(gbOpcoesTermos);
    lot->addWidget(ckImprimirDadosReferenciais);
    ckImprimirDadosReferenciais->show();
    ckNaoImprimirEndNosTermos =
        novaCaixa(gbOpcoesTermos, "ckNaoImprimirEndNosTermos", QStringLiteral("Não imprimir o endereço nos termos"), lot);
    lte->addWidget(ckTermos, 0, 0);
    lte->addWidget(lbDtEncerraExeSocial, 1, 0);
    lte->addWidget(edDtEncerraExeSocial, 1, 1);
    lte->addWidget(lbGerador, 2, 0);
    lte->addWidget(cbCODREP, 2, 1);
    lte->addWidget(rgDataRelatorio, 3, 0);
    lte->addWidget(gbOpcoesTermos, 3, 1);
    lterm->addWidget(gbTermos, 1, 0);

    gbAssinaturaTermos = new QGroupBox(QStringLiteral("Assinatura"), tsTermos);
    gbAssinaturaTermos->setObjectName(QStringLiteral("gbAssinaturaTermos"));
    auto *las = new QGridLayout(gbAssinaturaTermos);
    auto *lbSocio = new QLabel(QStringLiteral("Sócio responsável:"), gbAssinaturaTermos);
    edSocioResponsavelTermos = editCodigo(gbAssinaturaTermos, "edSocioResponsavelTermos", tcSocio, 9);
    edSocioResponsavelTermos->SetEditMaster(edCODEMP);
    edSocioResponsavelTermos->setToolTip(QStringLiteral("Sócio responsável pela assinatura dos termos"));
    auto *lbContador = new QLabel(QStringLiteral("Contador:"), gbAssinaturaTermos);
    edContadorTermos = editCodigo(gbAssinaturaTermos, "edContadorTermos", tcContador, 9);
    las->addWidget(lbSocio, 0, 0);
    las->addWidget(edSocioResponsavelTermos, 0, 1);
    las->addWidget(lbContador, 1, 0);
    las->addWidget(edContadorTermos, 1, 1);
    lterm->addWidget(gbAssinaturaTermos, 1, 1);
}

// The toolbar's buttons and what the base shows of its own.
void TfrRelRazao::montaBotoes()
{
    // While this button is hidden the PageDown key does nothing either, because FormKeyDown
    // requires it to be both enabled and visible.
    spOk = AddBotao(QStringLiteral("spOk"), QStringLiteral("Razão em vídeo"), QStringLiteral("Razão em video ( PageDown )"));
    spOk->hide();
    spVINCBEM = AddBotao(QStringLiteral("spVINCBEM"), QStringLiteral("Imóveis rurais"),
                         QStringLiteral("Selecionar imóveis rurais"));

    // How a numbered book counts its pages, kept with the report settings.
    if (pmConfiguracoes) {
        pmConfiguracoes->addSeparator();
        miFolha = pmConfiguracoes->addAction(QStringLiteral("Numerar por folha"));
        miFolha->setObjectName(QStringLiteral("miFolha"));
        miFolha->setCheckable(true);
        // toggled is used instead of triggered so that FConfig also follows a setChecked made by
        // code, as long as it really changes the state of the item.
        connect(miFolha, &QAction::toggled, this, [this](bool on) { FConfig.Pagina.Folha = on; });
        miFrenteVerso = pmConfiguracoes->addAction(QStringLiteral("Folhas impressas frente e verso"));
        miFrenteVerso->setObjectName(QStringLiteral("miFrenteVerso"));
        miFrenteVerso->setCheckable(true);
        connect(miFrenteVerso, &QAction::toggled, this, [this](bool on) { FConfig.Pagina.FrenteVerso = on; });
    }

    // The ledger reads neither the level filter nor its bold choice.
    gbNivelConta->hide();
    spSelecaoContas->show();
    spPlanoSecundario->show();
    // Tab goes from the final date straight to the initial account.
    setTabOrder(edDatFin, edCODCTAINI);
}

// Connects the widgets to the handlers of the form. It relies on members filled by montaTela, and
// some handlers run as soon as FormCreate begins to fill the lists.
void TfrRelRazao::ligaHandlers()
{
    connect(rgModelo, &TRadioGroup_Padrao_QZM::OnClick, this, [this](int) { rgModeloClick(); });
    // The handlers hang on clicked, which Qt emits for the user's click and for click(), but not
    // for setChecked(). They can therefore tick and untick each other's boxes without calling one
    // another in a loop. The other side of this is that code which ticks a box must also update
    // what depends on it, or call the handler itself.
    auto clique = [this](QCheckBox *c, void (TfrRelRazao::*h)()) {
        connect(c, &QCheckBox::clicked, this, [this, h] { (this->*h)(); });
    };
    clique(ckCC, &TfrRelRazao::ckCCClick);
    clique(ckMostraCC, &TfrRelRazao::ckMostraCCClick);
    clique(ckContra, &TfrRelRazao::ckContraClick);
    clique(ckChave, &TfrRelRazao::ckChaveClick);
    clique(ckTransacao, &TfrRelRazao::ckTransacaoClick);
    clique(ckMostraContaTitulo, &TfrRelRazao::ckMostraContaTituloClick);
    clique(ckMostrarFilial, &TfrRelRazao::ckMostrarFilialClick);
    clique(ckDetalharFilial, &TfrRelRazao::ckDetalharFilialClick);
    clique(ckQuebraPaginaPorDia, &TfrRelRazao::ckQuebraPaginaPorDiaClick);
    clique(ckCNPJParticipante, &TfrRelRazao::ckCNPJParticipanteClick);
    clique(ckQuebrarComplExtenso, &TfrRelRazao::ckCNPJParticipanteClick);
    clique(ckLancSemDadosProdRural, &TfrRelRazao::ckCNPJParticipanteClick);
    clique(ckCPFCNPJParticipante, &TfrRelRazao::ckCPFCNPJParticipanteClick);
    clique(ckDetalharParticipante, &TfrRelRazao::ckDetalharParticipanteClick);
    clique(ckDetalharEmpreendimento, &TfrRelRazao::ckDetalharEmpreendimentoClick);
    clique(ckDetalharUnidadeImobiliaria, &TfrRelRazao::ckDetalharUnidadeImobiliariaClick);
    clique(ckTermos, &TfrRelRazao::ckTermosClick);
    connect(edPartIni, &TEdit_Codigo_Search_QZM::OnExit, this, [this](TExitKind) { edPartIniExit(); });
    connect(edPartFin, &TEdit_Codigo_Search_QZM::OnExit, this, [this](TExitKind) { edPartFinExit(); });
    connect(edDatFin, &TEdit_Date_Padrao_QZM::OnExit, this, [this](TExitKind) { edDATFINExit(); });
    connect(edNumLiv, &QLineEdit::editingFinished, this, [this] { edNumLivExit(); });
    // Typing in the field and finishing a search reach the same group by two routes: OnChange
    // passes false to HabilitarCamposEmpreeUnidImob, while the AfterSearch below passes true.
    connect(edEmpreendimento, &TEdit_Codigo_Search_QZM::OnChange, this, [this] { edEmpreendimentoChange(); });
    edEmpreendimento->AfterSearch = [this](TEdit_Codigo_Search_QZM &, TDAOFactory *, bool &) {
        edEmpreendimentoAfterSearch();
    };
    edCODCTAFIN->AfterSearch = [this](TEdit_Codigo_Search_QZM &, TDAOFactory *, bool &) { edCODCTAFINAfterSearch(); };
    edCODCTAINI->AfterSearch = [this](TEdit_Codigo_Search_QZM &, TDAOFactory *, bool &) { edCODCTAINIAfterSearch(); };
    connect(cbCODREP, &QComboBox::currentIndexChanged, this, [this](int) { cbCODREPChange(); });
    // QComboBox has no signal for losing the focus, so eventFilter watches for that event and
    // calls cbCODREPExit.
    cbCODREP->installEventFilter(this);
    connect(spOk, &QToolButton::clicked, this, [this] { spPreviaImpressaoClick(spOk); });
    connect(spVINCBEM, &QToolButton::clicked, this, [this] { spVINCBEMClick(); });
    connect(spSelecionar, &QToolButton::clicked, this, [this] { spSelecionarClick(); });
    // The settings menu can be absent. montaBotoes makes the same test, and without the menu
    // miFolha and miFrenteVerso are not created.
    if (pmConfiguracoes) {
        connect(pmConfiguracoes, &QMenu::aboutToShow, this, [this] { spConfiguracoesClick(); });
        connect(pmConfiguracoes, &QMenu::aboutToHide, this, [this] { SalvaConfiguracaoRelatorio(); });
    }
}

// --- creation and life ----------------------------------------------------------------------------------------

void TfrRelRazao::FormCreate()
{
    // The two cost centre boxes exclude each other. They are handed over as a pair before the
    // inherited FormCreate runs, with ckCC first when it is ticked and ckMostraCC first otherwise.
    if (ckCC->isChecked())
        SetCheckBoxCC(ckCC, ckMostraCC);
    else
        SetCheckBoxCC(ckMostraCC, ckCC);
    TfrRelatorio_Contas_Zorvanta::FormCreate();
    setReportDll(FDllReportZrv);
    rgOrdemImpressa->SetItemIndex(1);
    rgModelo->SetItemIndex(0);
    FTipoConciliacao = TTiposRazao{trTodos};

    // Each call gives a signature, a group and a help text, but no code. The name and the order of
    // the parameters have to match both what the templates write and what answers the call, so a
    // change here has to be made in those places too.
    addFunction(QStringLiteral("procedure AddTotalPages(ActualPage: Integer);"), QStringLiteral("QZM"),
                QStringLiteral("Incrementa o total de páginas controlando frente e verso."));
    addFunction(QStringLiteral("procedure AddNrPagImp(ActualPage: Integer);"), QStringLiteral("Zorvanta"),
                QStringLiteral("Incrementa o total de páginas impressa no relatório."));
    addFunction(QStringLiteral("function getPagImp: Integer"), QStringLiteral("Zorvanta"),
                QStringLiteral("Retorna o número da página atual."));
    addFunction(QStringLiteral("function Complemento(Value: String): String;"), QStringLiteral("QZM"),
                QStringLiteral("Ajusta complemento com variáveis da contábilidade."));
    addFunction(QStringLiteral("function ComplementoOnLine(Value: String): String;"), QStringLiteral("QZM"),
                QStringLiteral("Retorna complemento dos lançamentos online do RH."));
    addFunction(QStringLiteral("function GetGrupoTipoLancamento: String"), QStringLiteral("QZM"),
                QStringLiteral("Retorna uma String contendo uma lista com os tipos de lançamentos selecionados para "
                               "agrupar separados por vírgula."));
    addFunction(QStringLiteral("function GetImpCC100(prCodEmp, prChaveLan, prCodCentro, prDebCre : Integer) : String;"),
                QStringLiteral("QZM"), QStringLiteral("Retorna o centro de custo do lançamento com centro de custo único"));
    addFunction(QStringLiteral("function GetComplementoHistorico(prHistorico, prComplemento, prComplementoBlob : String) "
                               ": String"),
                QStringLiteral("Zorvanta"), QStringLiteral("Retorna o complemento com histórico contábil"));
    addFunction(QStringLiteral("function GetTituloConta(prConta: Integer) : String"), QStringLiteral("Zorvanta"),
                QStringLiteral("Retorna o resto do título"));
    addFunction(QStringLiteral("function GetDataFormatada(prData: TDate) : Integer"), QStringLiteral("Zorvanta"),
                QStringLiteral("Retorna a data formatada"));
    addFunction(QStringLiteral("function getPagLivro(ActualPage: Integer): Integer"), QStringLiteral("Zorvanta"),
                QStringLiteral("Retorna o número no livro de uma página do relatório."));
    addFunction(QStringLiteral("function GetTextoTermo(Abertura: Boolean; PaginaInicial, PaginaFinal: Integer): String"),
                QStringLiteral("Zorvanta"), QStringLiteral("Retorna o texto do termo de abertura ou de encerramento."));

    // The boxes themselves are handed over, not their present values, so montaPainelTermos must
    // already have created them.
    setImprimirTermo(ckTermos);
    setImprimirCarimbo(ckCarimboHomologacao);
    setNaoImprimirEnderecoAssinatura(ckNaoImprimirEndNaAssinatura);
    setNaoImprimirEndTermos(ckNaoImprimirEndNosTermos);
    ckImprimirDadosReferenciais->setText(QStringLiteral("Imprimir conforme a alteração cadastral"));

    // Text models of the terms (repository kind 3), when that register exists.
    cbCODREP->addItem(QString(), QVariant());
    // Each model's name is shown and its return value goes with the item as data. The blank item
    // added before the loop becomes current at once, because Qt selects the first item put into an
    // empty combo. That emits currentIndexChanged, so setControleTermo already runs at this point
    // of FormCreate and cannot count on what is created below.
    for (const ModeloTermoRazao &m : modelosTermoRazao(ConexaoDoDono(this)))
        cbCODREP->addItem(m.nome, m.retorno);

    // The form is the parent of this data set, so Qt deletes it together with the form.
    FDAOTotalizador = new ClientDataSet(this);
    FDAOTotalizador->setObjectName(QStringLiteral("FDAOTotalizador"));
    // Marks that no company has been loaded yet. The first edCODEMPAfterSearch validates the
    // accounts already filled in and then clears it; until then edCODCTAFINAfterSearch does not
    // move the focus.
    FCarregaCampos = true;

    SelectContas->SetTipoFiltro(tfAmbos);
    // SelectContas is given the box itself, and ckDetalharParticipanteClick asks it to refresh
    // when the box changes.
    SelectContas->SetDetalharParticipante(ckDetalharParticipante);
    // The cost centre boxes stay out of the saved user settings: whether they can be used depends
    // on the company, and edCODEMPExit unticks ckCC and ckMostraCC each time.
    ScreenUserConfig->AddNaoSalvar(ckMostraCC);
    ScreenUserConfig->AddNaoSalvar(ckCC);
    ScreenUserConfig->AddNaoSalvar(ckLancamentoSemCC);
    // The casts give the braced list a single element type; with mixed widget types the loop would
    // not compile.
    for (QObject *o : {static_cast<QObject *>(gbData), static_cast<QObject *>(edDatIni),
                       static_cast<QObject *>(edDatFin), static_cast<QObject *>(gbContas),
                       static_cast<QObject *>(edCODCTAINI), static_cast<QObject *>(edCODCTAFIN),
                       static_cast<QObject *>(gbParticipante), static_cast<QObject *>(edPartIni),
                       static_cast<QObject *>(edPartFin), static_cast<QObject *>(edNumLiv)})
        ScreenUserConfig->AddControlado(o);
    setControleTermo();
}

void TfrRelRazao::AfterAddButtons() { TfrRelatorio_Contas_Zorvanta::AfterAddButtons(); }

void TfrRelRazao::FormShow()
{
    TfrRelatorio_Contas_Zorvanta::FormShow();
    // The styles are removed after the inherited FormShow, so that a font set there does not stay
    // on the model group.
    QFont f = rgModelo->font();
    f.setBold(false);
    f.setItalic(false);
    f.setUnderline(false);
    rgModelo->setFont(f);
    // The same rule as in rgModeloClick, applied again here because the model may have been set
    // without a click.
    ckLancSemDadosProdRural->setEnabled(Modelo() == 7);
    // A code that is already in the field when the screen opens is validated again; a blank field
    // is left alone.
    if (!edCodTipoLancamento->IsBlank())
        edCodTipoLancamento->Validar();
}

void TfrRelRazao::FormKeyDown(QKeyEvent *event)
{
    TfrRelatorio_Contas_Zorvanta::FormKeyDown(event);
    // The inherited handling comes first. PageDown then acts as a click on spOk, which is disabled
    // from edCODEMPEnter until edCODEMPExit, so no preview starts by this key while the company is
    // being changed.
    if (event->key() == Qt::Key_PageDown && spOk->isEnabled() && spOk->isVisible()) {
        spPreviaImpressaoClick(spOk);
        event->accept();
    }
}

void TfrRelRazao::FormClose()
{
    TfrRelatorio_Contas_Zorvanta::FormClose();
    // FDono may have been destroyed in the meantime, or may not be a report screen at all; in both
    // cases dono is null and no question is asked. The question therefore appears only when this
    // ledger was opened from another report.
    auto *dono = qobject_cast<TfrRelatorio_Padrao_QZM *>(FDono.data());
    if (dono && dono != this) {
        if (MessageDlgQZM(QStringLiteral("Atualizar a visualização do relatório ") + dono->windowTitle() +
                              QStringLiteral("?"),
                          mtInformation, mbYesNo) == mrYes) {
            // This screen is disabled first so that it takes no more input while the owner's
            // preview runs. The owner gets its own preview button as sender, as if the user had
            // clicked there.
            setEnabled(false);
            dono->spPreviaImpressaoClick(dono->spPreviaImpressao);
        }
    }
}

void TfrRelRazao::FormDestroy()
{
    // These are guarded pointers, which become null when the object is deleted elsewhere, so the
    // test prevents a second delete.
    if (FLancamentoCC100)
        delete FLancamentoCC100.data();
    if (FCentrosCustos)
        delete FCentrosCustos.data();
    // The development and its multiple selection are emptied before the inherited FormDestroy,
    // which then finds the field blank.
    if (!edEmpreendimento->IsBlank() || !edEmpreendimento->GetMultiSelecao().isEmpty()) {
        edEmpreendimento->LimparMultiSelecao();
        edEmpreendimento->SetCodigo(QString());
    }
    TfrRelatorio_Contas_Zorvanta::FormDestroy();
}

// --- opening with parameters ------------------------------------------------------------------------------------

void TfrRelRazao::SetListaObj(const TListaObj &lista)
{
    TfrRelatorio_Contas_Zorvanta::SetListaObj(lista);
    // Item 0 carries the text with the accounts. Without it only the inherited part runs: no field
    // is filled and no preview starts.
    auto *texto = lista.As<TString_QZM>(0);
    if (!texto)
        return;
    // Opened before being shown: the host's company is the one of the ledger.
    if (edCODEMP->IsBlank() && hostGlobals().WP_EMPRESA > 0) {
        // Setting the value from code is not the same as leaving the field, so the validation and
        // the exit handler are called by hand. edCODEMPExit loads the report settings, the book
        // number and the entry types, which the preview needs.
        edCODEMP->SetValorInteger(hostGlobals().WP_EMPRESA);
        edCODEMP->Validar();
        edCODEMPExit();
    }
    // The text is "account.participant.development.unit", and missing parts after the account
    // count as "0", meaning not given. "1234.57" is account 1234 with participant 57, and no
    // development or unit.
    const QStringList partes = texto->GetValor().split(QLatin1Char('.'));
    const QString conta = partes.value(0).trimmed();
    const QString participante = partes.value(1, QStringLiteral("0")).trimmed();
    const QString empreendimento = partes.value(2, QStringLiteral("0")).trimmed();
    const QString unidade = partes.value(3, QStringLiteral("0")).trimmed();
    // Reads a period written as year times 100 plus month. 202402 gives 1 February 2024; as the
    // end of the range, one month is added and one day taken off, which gives 29 February 2024. A
    // month outside 1 to 12 gives an invalid date, and the caller then leaves the field as it was.
    auto refData = [&](int i, bool ultimo) {
        const qint64 ref = lista.Integer(i);
        QDate d(int(ref / 100), int(ref % 100), 1);
        return ultimo && d.isValid() ? d.addMonths(1).addDays(-1) : d;
    };
    // The periods are items 2 and 3, so the list must have at least four items; a shorter one
    // keeps the dates already on the screen.
    if (lista.Count() > 3) {
        const QDate ini = refData(2, false), fin = refData(3, true);
        if (ini.isValid())
            edDatIni->SetData(ini);
        if (fin.isValid())
            edDatFin->SetData(fin);
    }
    // Does what a user would do: enter the field, write the code and validate it.
    auto preenche = [](TEdit_Codigo_Search_QZM *ed, const QString &codigo) {
        ed->setFocus();
        ed->SetCodigo(codigo);
        ed->Validar();
    };
    // The same account goes into both ends of the range, and both come before the participant.
    // setControleParticipante decides from the two accounts whether participants apply, and it
    // empties the participant range when the fields end up disabled.
    preenche(edCODCTAINI, conta);
    preenche(edCODCTAFIN, conta);
    if (participante != QLatin1String("0") && !participante.isEmpty()) {
        preenche(edPartIni, participante);
        preenche(edPartFin, participante);
        ckDetalharParticipante->setChecked(true);
    }
    if (empreendimento != QLatin1String("0") && !empreendimento.isEmpty()) {
        // The box is ticked before the code is filled in, because the development group was built
        // over it.
        ckDetalharEmpreendimento->setChecked(true);
        preenche(edEmpreendimento, empreendimento);
        // The unit counts only inside a development: "1234.0.0.15" opens account 1234 and ignores
        // unit 15.
        if (unidade != QLatin1String("0") && !unidade.isEmpty()) {
            ckDetalharUnidadeImobiliaria->setChecked(true);
            preenche(edUnidImobiliaria, unidade);
        }
    }
    // click() follows the same path as the user's own click, and does nothing if the button is
    // disabled at this moment.
    spPreviaImpressao->click();
}

// --- company ----------------------------------------------------------------------------------------------------

bool TfrRelRazao::PossuiFiliais() { return SelecionaFiliais && SelecionaFiliais->getPossuiFiliais(); }

void TfrRelRazao::edCODEMPEnter()
{
    TfrRelatorio_Contas_Zorvanta::edCODEMPEnter();
    // The video button is off while the company is being edited and comes back in edCODEMPExit,
    // after the inherited part has run for the new company.
    spOk->setEnabled(false);
}

void TfrRelRazao::CarregaGrupoTipoLancamento()
{
    // The entry types that can be printed grouped, with the user's last ticks.
    clAgrupaTipoLancamento->clear();
    // The saved ticks are looked up by the class name without its namespace and first letter,
    // followed by the description: "zorv::TfrRelRazao" gives "frRelRazao" plus the text of the
    // item. Renaming the class or a description therefore loses the saved tick.
    const QString prefixo = QString::fromLatin1(metaObject()->className()).section(QStringLiteral("::"), -1).mid(1);
    for (const TipoLancamentoPadrao &tipo : tiposLancamentoPadrao(ConexaoDoDono(this))) {
        auto *it = new QListWidgetItem(tipo.descricao, clAgrupaTipoLancamento);
        it->setData(Qt::UserRole, tipo.codigo);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        // Each item starts unticked and changes only if a saved value is found. "true" in any
        // letter case, or "1", ticks it; any other saved value leaves it unticked. As the list is
        // rebuilt from scratch, ticks that were not saved are lost when the company or the
        // branches change.
        it->setCheckState(Qt::Unchecked);
        bool achou = false;
        const QString v = ScreenUserConfig->Load(prefixo + it->text(), achou, false);
        if (achou)
            it->setCheckState(v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || v == QLatin1String("1")
                                  ? Qt::Checked
                                  : Qt::Unchecked);
    }
}

// Returns the codes of the ticked types in list order, separated by commas: types 3 and 12 ticked
// give "3,12". With none ticked the result is an empty string.
QString TfrRelRazao::GetGrupoTipoLancamento() const
{
    QStringList codigos;
    for (int i = 0; i < clAgrupaTipoLancamento->count(); ++i)
        if (clAgrupaTipoLancamento->item(i)->checkState() == Qt::Checked)
            codigos << QString::number(clAgrupaTipoLancamento->item(i)->data(Qt::UserRole).toInt());
    return codigos.join(QLatin1Char(','));
}

void TfrRelRazao::edCODEMPExit()
{
    TfrRelatorio_Contas_Zorvanta::edCODEMPExit();
    // Printing by company makes sense only with branches and with the breakdown by branch ticked.
    // ckDetalharFilialClick applies the same rule, so the two have to be changed together.
    const bool ordem = PossuiFiliais() && ckDetalharFilial->isChecked();
    rgOrdemImpressa->setEnabled(ordem);
    rgOrdemImpressa->SetItemIndex(ordem ? 1 : 0);
    spOk->setEnabled(true);
    CarregaConfiguracaoRelatorio();
    SetNumeroLivro();
    // The terms and the final printing are unticked after the settings are loaded, so a saved
    // choice cannot carry them over to another company: the user has to ask for them each time.
    ckTermos->setChecked(false);
    ckImpDefinitiva->setChecked(false);
    if (SelecionaFiliais)
        SelecionaFiliais->getLista(false);
    CarregaGrupoTipoLancamento();
    ckCC->setChecked(false);
    ckMostraCC->setChecked(false);
    // Both boxes follow the state of the cost centre button. ckMostraCC is also barred in models 6
    // and 7. They were unticked just before, so controlaImpContaCC puts the print choice back to
    // its first option.
    ckCC->setEnabled(spCC->isEnabled());
    ckMostraCC->setEnabled(spCC->isEnabled() && Modelo() != 6 && Modelo() != 7);
    controlaImpContaCC();
}

void TfrRelRazao::edCODEMPAfterSearch(TEdit_Codigo_Search_QZM &sender, TDAOFactory *campos)
{
    TfrRelatorio_Contas_Zorvanta::edCODEMPAfterSearch(sender, campos);
    // Developments and units belong to a company, so the codes chosen for the previous one are
    // dropped.
    edEmpreendimento->LimparMultiSelecao();
    edEmpreendimento->SetCodigo(QString());
    edUnidImobiliaria->LimparMultiSelecao();
    edUnidImobiliaria->SetCodigo(QString());
    setControleTermo();
    // A null campos, or a company that is not a rural producer, makes this false, which closes
    // model 7 and the rural property button.
    const bool rural = campos && edCODEMP->getProdutorRural();
    if (rgModelo->Count() > 7) {
        rgModelo->SetItemEnabled(7, rural);
        spVINCBEM->setEnabled(rural);
        // If model 7 is selected and the new company cannot use it, the screen falls back to
        // "Normal", and rgModeloClick is called so that the other options follow. If it can, the
        // cost centre boxes are only kept off.
        if (Modelo() == 7) {
            if (rural) {
                habilitaDesmarca(ckMostraCC, false);
                habilitaDesmarca(ckCC, false);
            } else {
                rgModelo->SetItemIndex(0);
                rgModeloClick();
            }
        }
    }
    // The property filter was chosen for the previous company.
    FFiltroImoveis.clear();
    // The same pattern as for the rural producer: without a company found, or with one that is not
    // a developer, the development options are disabled and unticked.
    const bool incorp = campos && edCODEMP->GetIncorporadoras();
    habilitaDesmarca(ckDetalharEmpreendimento, incorp);
    habilitaDesmarca(ckDetalharUnidadeImobiliaria, incorp);
    habilitaDesmarca(ckSoSemEmpreedimento, incorp);
    // This comes after the detail boxes are set, since the group was built over them, and before
    // ckMostrarPropUnidade, which also requires the unit detail to be ticked.
    HabilitarCamposEmpreeUnidImob(true);
    habilitaDesmarca(ckMostrarPropUnidade, incorp && ckDetalharUnidadeImobiliaria->isChecked());
    // Branch options need a company with branches and a model other than 7. ckMostrarFilial is
    // always unticked on a new company, but can be ticked again when regraMostrarFiliais allows
    // it.
    if (PossuiFiliais() && Modelo() != 7) {
        ckDetalharFilial->setEnabled(true);
        ckMostrarFilial->setChecked(false);
        ckMostrarFilial->setEnabled(regraMostrarFiliais());
    } else {
        habilitaDesmarca(ckDetalharFilial, false);
        habilitaDesmarca(ckMostrarFilial, false);
    }
    // The deepest level of the chart bounds the title levels.
    const int plano = edCODEMP->GetCodigoPlanoContas();
    const int nivel = nivelMaximoContas(ConexaoDoDono(this), plano);
    // A chart whose deepest level is 4 allows up to 5, and one without levels still allows 1. Qt
    // lowers the current value by itself when it is above the new maximum.
    edMostraContaTitulo->setMaximum(std::max(1, nivel + 1));
    // Done once, for the first company. Accounts filled in before there was a company can only now
    // be checked against its chart. The flag is cleared at the end so that these validations do
    // not send the focus to the participant.
    if (FCarregaCampos) {
        for (TEdit_Codigo_Search_QZM *ed : {static_cast<TEdit_Codigo_Search_QZM *>(edCODCTAINI),
                                            static_cast<TEdit_Codigo_Search_QZM *>(edCODCTAFIN)})
            if (ed->ValorInteger() > 0)
                ed->Validar();
        edDatIni->setFocus();
        FCarregaCampos = false;
    }
}

void TfrRelRazao::spFiliaisClick()
{
    TfrRelatorio_Contas_Zorvanta::spFiliaisClick();
    if (SelecionaFiliais)
        SelecionaFiliais->getLista(false);
    CarregaGrupoTipoLancamento();
    clAgrupaTipoLancamento->update();
}

void TfrRelRazao::spConfigPadraoRelClick()
{
    TfrRelatorio_Contas_Zorvanta::spConfigPadraoRelClick();
    // The standard report choice affects which models are allowed, so the rules are applied again
    // after the inherited handler has dealt with the click.
    controlaImpContaCC();
    controlaModelo();
}

void TfrRelRazao::spSelecionarClick()
{
    controlaModelo();
    setControleTermo();
}

// --- models and options ------------------------------------------------------------------------------------------

int TfrRelRazao::Modelo() const { return rgModelo->ItemIndex(); }

// Showing the branch and breaking down by branch exclude each other, so this is false while
// ckDetalharFilial is ticked. It is also false in models 6 and 7 and for a company without
// branches.
bool TfrRelRazao::regraMostrarFiliais()
{
    const int m = Modelo();
    return !ckDetalharFilial->isChecked() && m != 6 && m != 7 && PossuiFiliais();
}

// The parameter is the state of the other box of the pair: with ckCNPJParticipante ticked,
// ckCPFCNPJParticipante gets false here. Models 6 and 7 and a secondary chart, whose code is above
// 0, close both.
bool TfrRelRazao::getEnabledCNPJParticipante(bool prOutrosChecks)
{
    const int m = Modelo();
    return !(m == 6 || m == 7 || prOutrosChecks || getCodigoPlanoSecundario() > 0);
}

void TfrRelRazao::controlaImpContaCC()
{
    // isVisibleTo asks whether the group is hidden itself or by a parent within this form, so the
    // test also works before the form is on the screen.
    if (!rgImpContaCC->isVisibleTo(this))
        return;
    const bool on = ckCC->isChecked() || ckMostraCC->isChecked();
    rgImpContaCC->setEnabled(on);
    // Options 2 and 3 need the breakdown by cost centre. With ckMostraCC ticked and option 2
    // selected, for example, the choice goes back to 0; the same happens when neither box is
    // ticked.
    rgImpContaCC->SetItemEnabled(2, ckCC->isChecked());
    rgImpContaCC->SetItemEnabled(3, ckCC->isChecked());
    if (!on || (ckMostraCC->isChecked() && rgImpContaCC->ItemIndex() > 1))
        rgImpContaCC->SetItemIndex(0);
}

void TfrRelRazao::controlaAgruparCNPJ()
{
    // Grouping by CNPJ depends on the participant detail being both ticked and enabled, because a
    // box can be disabled and still keep its tick.
    habilitaDesmarca(ckAgruparPorCNPJ, ckDetalharParticipante->isChecked() && ckDetalharParticipante->isEnabled());
    // The country is looked up only when both ends name the same participant, such as 57 to 57. A
    // country other than 30 then turns the grouping off; when no country is found, or with a real
    // range, the first rule stands.
    const int ini = edPartIni->ValorInteger();
    if (ini > 0 && ini == edPartFin->ValorInteger()) {
        const std::optional<int> pais = paisParticipante(ConexaoDoDono(this), ini);
        if (pais && *pais != 30)
            habilitaDesmarca(ckAgruparPorCNPJ, false);
    }
    // This comes last because the CPF grouping follows the final state of the CNPJ grouping,
    // including the country test.
    habilitaDesmarca(ckAgruparPorCPF, ckAgruparPorCNPJ->isEnabled());
}

void TfrRelRazao::controlaModelo()
{
    // Models 5 and 6 are closed while FMatricial is set or the standard report is in use. If one
    // of them was selected, the screen returns to model 0 and runs rgModeloClick, so that the
    // boxes match the new model.
    const bool livres = !FMatricial && !spConfigPadraoRel->isChecked();
    rgModelo->SetItemEnabled(5, livres);
    rgModelo->SetItemEnabled(6, livres);
    if (!livres && (Modelo() == 5 || Modelo() == 6)) {
        rgModelo->SetItemIndex(0);
        rgModeloClick();
    }
}

// The group decides what is enabled from the boxes it was built over. The flag is false only when
// the development field is changing; the other callers pass true.
void TfrRelRazao::HabilitarCamposEmpreeUnidImob(bool prLimparEmpreend)
{
    FGrupoEmpreendimentos.Habilitar(prLimparEmpreend);
}

// Puts the options in step with the chosen model. First it sets what can be used, then it lets
// setControleParticipante decide on the participants, and last it forces the ticks of models 6 and
// 7. Code that changes the model with SetItemIndex calls this afterwards.
void TfrRelRazao::rgModeloClick()
{
    const int m = Modelo();
    const bool inverter = m == 4;
    lbCTAFIN->setEnabled(!inverter);
    spConsulta_ContaFinal->setEnabled(!inverter);
    edCODCTAFIN->setEnabled(!inverter);
    // The inverted cash book works on a single account: the final account is disabled and takes
    // the code and the description of the initial one, whose label changes to say so. Leaving the
    // model restores the label but keeps the copied account.
    if (inverter) {
        lbCTAINI->setText(QStringLiteral("Conta inverter:"));
        lbCTAINI->setContentsMargins(2, 0, 0, 0);
        edCODCTAFIN->SetCodigo(edCODCTAINI->Codigo());
        edCODCTAFIN->Validar();
        pnNOMCTAFIN->setText(pnNOMCTAINI->text());
    } else {
        lbCTAINI->setText(QStringLiteral("Inicial:"));
        lbCTAINI->setContentsMargins(0, 0, 0, 0);
    }
    // Model 5 has no page break by month; changing to any other model makes the box available
    // again.
    habilitaDesmarca(ckQuebraPaginaPorMes, m != 5);
    ckMostrarFilial->setChecked(ckMostrarFilial->isChecked() && regraMostrarFiliais());
    ckMostrarFilial->setEnabled(regraMostrarFiliais());
    ckDetalharFilial->setEnabled(ckMostrarFilial->isEnabled());
    const bool nem67 = m != 6 && m != 7;
    ckMostraCC->setEnabled(!ckCC->isChecked() && nem67 && spCC->isEnabled());
    // These have no use in models 6 and 7. They are only disabled here, keeping their ticks; the
    // blocks for those two models further down set the ticks themselves.
    for (QWidget *w : {static_cast<QWidget *>(ckColDebCre), static_cast<QWidget *>(ckContra),
                       static_cast<QWidget *>(ckLote), static_cast<QWidget *>(rgImpCta),
                       static_cast<QWidget *>(ckMostraContaTitulo)})
        w->setEnabled(nem67);
    for (QWidget *w : {static_cast<QWidget *>(ckChave), static_cast<QWidget *>(ckTransacao),
                       static_cast<QWidget *>(ckNumDoc)})
        w->setEnabled(m != 6);
    // Each box is tested against the tick of the other, so that with one of them ticked the other
    // cannot be chosen.
    ckCNPJParticipante->setEnabled(getEnabledCNPJParticipante(ckCPFCNPJParticipante->isChecked()));
    ckCPFCNPJParticipante->setEnabled(getEnabledCNPJParticipante(ckCNPJParticipante->isChecked()));
    const bool incorp = nem67 && edCODEMP->GetIncorporadoras();
    ckDetalharUnidadeImobiliaria->setEnabled(incorp);
    ckDetalharEmpreendimento->setEnabled(incorp);
    ckSoSemEmpreedimento->setEnabled(incorp);
    ckMostrarPropUnidade->setEnabled(ckDetalharUnidadeImobiliaria->isEnabled() &&
                                     ckDetalharUnidadeImobiliaria->isChecked() && m != 7);
    ckLancSemDadosProdRural->setEnabled(m == 7);
    setControleParticipante();
    // The audit model always shows debit/credit and the counterpart account. Both boxes were
    // disabled above, so the user cannot untick them, and the options that do not apply are
    // cleared below.
    if (m == 6) {
        ckColDebCre->setChecked(true);
        ckContra->setChecked(true);
        for (QCheckBox *c : {ckMostrarFilial, ckMostraCC, ckChave, ckTransacao, ckLote, ckNumDoc, ckCNPJParticipante,
                             ckCPFCNPJParticipante, ckDetalharUnidadeImobiliaria, ckDetalharEmpreendimento,
                             ckSoSemEmpreedimento, ckMostrarPropUnidade, ckMostraContaTitulo})
            c->setChecked(false);
    }
    // The rural producer's book clears the options it does not take. The second list is disabled
    // as well, since a box that is merely unticked could be ticked again.
    if (m == 7) {
        for (QCheckBox *c :
             {ckMostrarFilial, ckDetalharParticipante, ckMostraCC, ckColDebCre, ckDetalharFilial, ckAgruparPorCNPJ,
              ckAgruparPorCPF, ckCC, ckContra, ckPularPaginaFilial, ckCNPJParticipante, ckCPFCNPJParticipante,
              ckLancamentoSemCC, ckDCDoisLancamentos, ckOrdemNatureza, ckLote, ckCtaSel, ckDetalharEmpreendimento,
              ckDetalharUnidadeImobiliaria, ckMostrarPropUnidade, ckSoSemEmpreedimento, ckMostraContaTitulo})
            c->setChecked(false);
        for (QCheckBox *c : {ckMostraCC, ckCC, ckPularPaginaFilial, ckLancamentoSemCC, ckDCDoisLancamentos,
                             ckOrdemNatureza, ckCtaSel})
            c->setEnabled(false);
    }
    // This option belongs to model 7 alone, so its tick does not survive a change to another
    // model.
    if (m != 7)
        ckLancSemDadosProdRural->setChecked(false);
    // The title box may have been unticked above without a click, so its handler is called by hand
    // to disable the level beside it.
    ckMostraContaTituloClick();
}

void TfrRelRazao::ckCCClick()
{
    // Either cost centre box makes this option available, but a click that leaves ckCC unticked
    // also clears it.
    ckLancamentoSemCC->setEnabled(ckCC->isChecked() || ckMostraCC->isChecked());
    if (!ckCC->isChecked())
        ckLancamentoSemCC->setChecked(false);
    // Joining debit and credit needs the counterpart account and does not go with the breakdown by
    // cost centre, so ticking ckCC removes it. ckContraClick applies the same condition from the
    // other side.
    habilitaDesmarca(ckDCDoisLancamentos, ckContra->isChecked() && !ckCC->isChecked());
    // Breaking down by cost centre and merely showing it exclude each other. ckMostraCCClick does
    // the reverse, so at most one of the two can be ticked by clicking.
    habilitaDesmarca(ckMostraCC, !ckCC->isChecked() && Modelo() != 6);
    controlaImpContaCC();
}

void TfrRelRazao::ckMostraCCClick()
{
    ckLancamentoSemCC->setEnabled(ckCC->isChecked() || ckMostraCC->isChecked());
    if (!ckCC->isChecked())
        ckLancamentoSemCC->setChecked(false);
    if (ckMostraCC->isChecked())
        habilitaDesmarca(ckCC, false);
    else
        ckCC->setEnabled(true);
    controlaImpContaCC();
}

void TfrRelRazao::ckContraClick()
{
    habilitaDesmarca(ckDCDoisLancamentos, ckContra->isChecked() && !ckCC->isChecked());
}

void TfrRelRazao::ckChaveClick()
{
    // The key and the transaction exclude each other: ticking one unticks and disables the other,
    // and unticking it gives the other back, here only outside model 6.
    if (ckChave->isChecked())
        ckTransacao->setChecked(false);
    ckTransacao->setEnabled(!ckChave->isChecked() && Modelo() != 6);
}

void TfrRelRazao::ckTransacaoClick()
{
    if (ckTransacao->isChecked())
        ckChave->setChecked(false);
    ckChave->setEnabled(!ckTransacao->isChecked());
}

void TfrRelRazao::ckMostraContaTituloClick()
{
    edMostraContaTitulo->setEnabled(ckMostraContaTitulo->isChecked());
    lbMostraContaTitulo->setEnabled(ckMostraContaTitulo->isChecked());
}

// The branch is either shown or broken down. Ticking this box clears and disables the breakdown,
// and unticking it makes the breakdown available again.
void TfrRelRazao::ckMostrarFilialClick() { habilitaDesmarca(ckDetalharFilial, !ckMostrarFilial->isChecked()); }

void TfrRelRazao::ckDetalharFilialClick()
{
    // With the breakdown ticked the print order becomes 1, by company; without it, 0, by account.
    // regraMostrarFiliais reads the same box, so ckMostrarFilial is cleared and disabled while the
    // breakdown is on. The page break by branch can be used only with the breakdown.
    const bool ordem = PossuiFiliais() && ckDetalharFilial->isChecked();
    rgOrdemImpressa->setEnabled(ordem);
    rgOrdemImpressa->SetItemIndex(ordem ? 1 : 0);
    habilitaDesmarca(ckMostrarFilial, regraMostrarFiliais());
    habilitaDesmarca(ckPularPaginaFilial, ckDetalharFilial->isChecked());
}

void TfrRelRazao::ckQuebraPaginaPorDiaClick()
{
    // A new month is also a new day, so breaking by day already covers the break by month, which
    // is cleared and disabled.
    if (ckQuebraPaginaPorDia->isChecked())
        ckQuebraPaginaPorMes->setChecked(false);
    ckQuebraPaginaPorMes->setEnabled(!ckQuebraPaginaPorDia->isChecked());
}

void TfrRelRazao::ckCNPJParticipanteClick()
{
    // Its own tick is passed as the other choice, so ticking this box clears and disables the
    // CPF/CNPJ one. ckCPFCNPJParticipanteClick is the mirror of this.
    habilitaDesmarca(ckCPFCNPJParticipante, getEnabledCNPJParticipante(ckCNPJParticipante->isChecked()));
}

void TfrRelRazao::ckCPFCNPJParticipanteClick()
{
    habilitaDesmarca(ckCNPJParticipante, getEnabledCNPJParticipante(ckCPFCNPJParticipante->isChecked()));
}

void TfrRelRazao::ckDetalharParticipanteClick()
{
    controlaAgruparCNPJ();
    SelectContas->SetControles();
}

void TfrRelRazao::edPartIniExit() { controlaAgruparCNPJ(); }
void TfrRelRazao::edPartFinExit() { controlaAgruparCNPJ(); }
void TfrRelRazao::ckDetalharEmpreendimentoClick() { HabilitarCamposEmpreeUnidImob(true); }
void TfrRelRazao::edEmpreendimentoAfterSearch() { HabilitarCamposEmpreeUnidImob(true); }
void TfrRelRazao::edEmpreendimentoChange() { HabilitarCamposEmpreeUnidImob(false); }

void TfrRelRazao::ckDetalharUnidadeImobiliariaClick()
{
    habilitaDesmarca(ckMostrarPropUnidade, edCODEMP->GetIncorporadoras() && ckDetalharUnidadeImobiliaria->isChecked());
    HabilitarCamposEmpreeUnidImob(true);
}

void TfrRelRazao::cbCODREPChange() { setControleTermo(); }

void TfrRelRazao::cbCODREPExit() { setControleTermo(); }

bool TfrRelRazao::eventFilter(QObject *watched, QEvent *event)
{
    // The event is only observed and then passed on to the inherited filter, so the combo still
    // handles its loss of focus as usual.
    if (watched == cbCODREP && event->type() == QEvent::FocusOut)
        cbCODREPExit();
    return TfrRelatorio_Contas_Zorvanta::eventFilter(watched, event);
}

// The closing date of the financial year follows the final date each time that field is left,
// replacing a date typed by hand. The book number is worked out again at the same moment.
void TfrRelRazao::edDATFINExit()
{
    SetNumeroLivro();
    edDtEncerraExeSocial->setText(edDatFin->text());
}

void TfrRelRazao::ckTermosClick()
{
    setControleTermo();
    edDtEncerraExeSocial->setText(edDatFin->text());
}

// --- participants -------------------------------------------------------------------------------------------------

void TfrRelRazao::setControleParticipante()
{
    const QList<QWidget *> controles = {lbPartIni, edPartIni, spPartIni, pnPartIni,
                                        lbPartFin, edPartFin, spPartFin, pnPartFin};
    // In model 7 the participant detail is closed whatever the accounts are, so the chart is not
    // consulted and the range fields are not touched.
    if (Modelo() == 7) {
        habilitaDesmarca(ckDetalharParticipante, false);
        return;
    }
    bool habilitar = false;
    // Both ends of the account range must be filled in; with one missing there is no range to
    // test, and the participant controls are disabled.
    if (!edCODCTAINI->text().trimmed().isEmpty() && !edCODCTAFIN->text().trimmed().isEmpty()) {
        const int plano = PlanoEmpresa();
        QString clIni, clFin;
        // The range is compared by the CTALON value of each account, not by the code typed in the
        // field. An account that is not found leaves its end as an empty string.
        if (FContasPlanosDAOAux && FContasPlanosDAOAux->getConta(plano, edCODCTAINI->ValorInteger()))
            clIni = FContasPlanosDAOAux->GetCTALON().trimmed();
        if (FContasPlanosDAOAux && FContasPlanosDAOAux->getConta(plano, edCODCTAFIN->ValorInteger()))
            clFin = FContasPlanosDAOAux->GetCTALON().trimmed();
        habilitar = faixaTemContaComParticipante(ConexaoDoDono(this), plano, clIni, clFin);
        for (QWidget *w : controles)
            habilita(w, habilitar);
        // The box is only disabled here, not unticked. The test further down decides about the
        // tick, and keeps it when getPossuiConfigPadrao is true.
        ckDetalharParticipante->setEnabled(habilitar);
    } else {
        for (QWidget *w : controles)
            habilita(w, false);
        habilitaDesmarca(ckDetalharParticipante, false);
    }
    if (!ckDetalharParticipante->isEnabled() && !getPossuiConfigPadrao()) {
        ckDetalharParticipante->setChecked(false);
        habilitaDesmarca(ckAgruparPorCNPJ, false);
        habilitaDesmarca(ckAgruparPorCPF, false);
    }
    // Once both ends are disabled their codes are removed, so that no participant range stays in
    // fields the user can no longer change.
    if (!edPartIni->isEnabled() && !edPartFin->isEnabled()) {
        edPartIni->SetCodigo(QString());
        edPartFin->SetCodigo(QString());
    }
}

void TfrRelRazao::edCODCTAFINAfterSearch()
{
    // This has to run before the test below, because it is what enables or disables the
    // participant field. The focus then moves there only if the account range allows participants
    // and the first company has already been loaded.
    setControleParticipante();
    if (!FCarregaCampos && edPartIni->isEnabled() && edPartIni->isVisible())
        edPartIni->setFocus();
}

// --- secondary chart ------------------------------------------------------------------------------------------------

QList<QObject *> TfrRelRazao::ControlesPlanoSecundario() const
{
    // The order of this list is part of its meaning: OnClickPlanoSecundario stores one enabled
    // flag per position and restores them by the same index. The two tab pages are in it, so their
    // contents are closed along with them.
    return {edPartIni,         edPartFin,       ckDetalharParticipante,       ckAgruparPorCNPJ,
            ckAgruparPorCPF,   ckCNPJParticipante, ckCPFCNPJParticipante,     ckDetalharEmpreendimento,
            ckDetalharUnidadeImobiliaria, ckMostrarPropUnidade, tsOpcoes2, tsOpcoesIncorp,
            spSelecaoContas,   ckSoSemEmpreedimento};
}

void TfrRelRazao::OnClickPlanoSecundario(QObject *sender)
{
    // The code type is read before anything changes, to tell at the end whether the accounts moved
    // to another kind of chart.
    const TTipoCodigo antes = edCODCTAINI->TipoCodigo();
    TfrRelatorio_Contas_Zorvanta::OnClickPlanoSecundario(sender);
    // The reference functions are removed first and set again only for a secondary chart, so none
    // is left behind on returning to the main one.
    edCODCTAINI->SetOnGetReferencia({});
    edCODCTAFIN->SetOnGetReferencia({});
    const QList<QObject *> lista = ControlesPlanoSecundario();
    if (getCodigoPlanoSecundario() == 0) {
        edCODCTAINI->SetTypeCodeZorvantA(tcContasPlanoContas);
        edCODCTAFIN->SetTypeCodeZorvantA(tcContasPlanoContas);
        // Back on the main chart, the controls get the flags stored when the secondary one was
        // chosen. Ticks and codes cleared at that time do not come back. If no secondary chart was
        // ever chosen the flag list is empty and nothing is touched.
        for (int i = 0; i < lista.size() && i < FPlanoSecundarioEnabled.size(); ++i)
            if (auto *w = qobject_cast<QWidget *>(lista[i]))
                w->setEnabled(FPlanoSecundarioEnabled[i]);
    } else {
        auto ref = [this](TEdit_Codigo_Search_QZM &) { return OnReferenciaPlanoSecundario(); };
        edCODCTAINI->SetTypeCodeZorvantA(tcContasPlanoSecundario);
        edCODCTAFIN->SetTypeCodeZorvantA(tcContasPlanoSecundario);
        edCODCTAINI->SetOnGetReferencia(ref);
        edCODCTAFIN->SetOnGetReferencia(ref);
        FPlanoSecundarioEnabled.clear();
        // One flag is stored for each entry, even for one that is not a widget, so that positions
        // keep matching. The control is then disabled and emptied according to its kind: a box is
        // unticked, a code field is cleared, and a button with a menu goes back to the first item
        // of that menu.
        for (QObject *o : lista) {
            auto *w = qobject_cast<QWidget *>(o);
            FPlanoSecundarioEnabled << (w && w->isEnabled());
            if (!w)
                continue;
            w->setEnabled(false);
            if (auto *c = qobject_cast<QCheckBox *>(w))
                c->setChecked(false);
            else if (auto *e = qobject_cast<TEdit_Codigo_Search_QZM *>(w))
                e->SetCodigo(QString());
            else if (auto *b = qobject_cast<QToolButton *>(w); b && b->menu() && !b->menu()->actions().isEmpty())
                b->menu()->actions().first()->trigger();
        }
        // Disabling the tab page does not change the ticks of its list, and GetGrupoTipoLancamento
        // reads the ticks alone, so they have to be removed here.
        for (int i = 0; i < clAgrupaTipoLancamento->count(); ++i)
            clAgrupaTipoLancamento->item(i)->setCheckState(Qt::Unchecked);
    }
    // These two are in the list as well, but their state also depends on the secondary chart and
    // on each other, so the rule has the last word over the flags restored above.
    ckCNPJParticipante->setEnabled(getEnabledCNPJParticipante(ckCPFCNPJParticipante->isChecked()));
    ckCPFCNPJParticipante->setEnabled(getEnabledCNPJParticipante(ckCNPJParticipante->isChecked()));
    // A code from one chart means nothing in the other, so both accounts are emptied when the type
    // changes, and their exit handlers are called by hand as nobody leaves the fields. If the type
    // stays the same, the accounts are kept.
    if (edCODCTAINI->TipoCodigo() != antes) {
        edCODCTAFIN->SetCodigo(QString());
        edCODCTAFINExit();
        edCODCTAINI->SetCodigo(QString());
        edCODCTAINIExit();
        PageControl1->update();
    }
}

// --- registration -----------------------------------------------------------------------------------------------------

void uRelRazao_Initialization()
{
    // The class is registered first and the ledger reports after it; uRelRazao_Finalization undoes
    // the two steps in the reverse order, so the reports are gone before their screen is.
    RegisterClass<TfrRelRazao>(QStringLiteral("TfrRelRazao"));
    registraRelatoriosRazao();
}

void uRelRazao_Finalization()
{
    removeRelatoriosRazao();
    UnRegisterClass(QStringLiteral("TfrRelRazao"));
}

} // namespace zorv
