/*
 * Builds and runs the window that changes fields of many entries at once, with one set of tabs for
 * the entries and one for the rural producer data. ShowAlterarF4 turns the grid's current cell
 * into parameters and Abre creates and shows the screen; the constructor merely builds widgets,
 * while SetListaObj unpacks a positional list into Create, which links the fields, picks the page
 * and sets tabs and scope. FormShow calls Create with neutral values if that has not happened.
 * Click and exit handlers keep dependent fields enabled or emptied together, and OK hands over to
 * pAlteraDados. The owner is disabled from FormShow to FormClose.
 */
#include "entry_maintenance/uAlteracaoCamposLancamentoNovo.h"

#include "entry_maintenance/AbasAlteracaoCampos.h"

#include "platform/accounting/TContasPlanosMGR.h"
#include "platform/accounting/TEmpresasMGR.h"
#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/rtl/Periods.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/services/TInconsistencias_QZM.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EditsPadrao.h"
#include "platform/ui/TBloqueioLancamento_QZM.h"
#include "platform/ui/TComboBoolean_QZM.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TDBGrid_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TPackagesUtil.h"
#include "platform/ui/TSelecionaFiliais_QZM.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zorv {

namespace {

// One constant for registering and unregistering, so the two calls at the end cannot drift apart.
constexpr const char *kClasseAlteracao = "TfrAlteracaoCamposLancamentoNovo";

} // namespace

using namespace abas_alteracao;

// Makes the widgets and nothing that depends on parameters; Create does that later and relies on
// each tab built here. The base gets a null parent, so the owner is remembered in m_dono.
TfrAlteracaoCamposLancamentoNovo::TfrAlteracaoCamposLancamentoNovo(QWidget *owner) : TfrSimples_QZM(nullptr)
{
    // A window of its own: the owner stays disabled while it is open.
    m_dono = owner;
    // The owner is not the Qt parent, so its destruction has to be followed by hand. The
    // connection ends with this object, which covers the case where the screen is destroyed first.
    if (owner)
        connect(owner, &QObject::destroyed, this, [this] { delete this; });
    setObjectName(QStringLiteral("frAlteracaoCamposLancamentoNovo"));
    setWindowTitle(QStringLiteral("Alteração de vários registros"));
    setWindowFlags(windowFlags() | Qt::Window);
    resize(699, 453);
    FInconsistencias = new TInconsistencias_QZM(this);
    BloqueioLancamento_QZM = new TBloqueioLancamento_QZM(this);
    BloqueioLancamento_QZM->setObjectName(QStringLiteral("BloqueioLancamento_QZM"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    // Runs first because the buttons, and the scope group rgDadosGerais, are placed in the layout
    // at the end of this constructor.
    montaBotoesEscopo();
    pgDadosGerais = new QTabWidget(this);
    pgDadosGerais->setObjectName(QStringLiteral("pgDadosGerais"));
    tsLancamentos = novaAba(pgDadosGerais, QStringLiteral("tsLancamentos"), QStringLiteral("Lancamentos"));
    tsProdutorRural = novaAba(pgDadosGerais, QStringLiteral("tsProdutorRural"), QStringLiteral("Produtor Rural"));
    // Each outer page holds a tab widget of its own. Both inner widgets must exist before the
    // montaAba calls, which add their pages to them.
    pgAlteracao = new QTabWidget(tsLancamentos);
    pgAlteracao->setObjectName(QStringLiteral("pgAlteracao"));
    (new QVBoxLayout(tsLancamentos))->addWidget(pgAlteracao);
    pgProdutorRural = new QTabWidget(tsProdutorRural);
    pgProdutorRural->setObjectName(QStringLiteral("pgProdutorRural"));
    (new QVBoxLayout(tsProdutorRural))->addWidget(pgProdutorRural);
    // The options stay at their defaults here, whereas TfrAlteracaoCamposLancamento turns three of
    // them off.
    const TOpcoesAbasAlteracao opcoes;
    montaAbaDatasLotes();
    montaAbaContas();
    // edContaNova must already exist, so these two connections come after montaAbaContas.
    connect(edContaNova, &QLineEdit::textChanged, this, [this] { edContaNovaChange(); });
    connect(edContaNova, &QLineEdit::editingFinished, this, [this] { edContaNovaExit(); });
    montaAbaParticipantes();
    montaAbaHistoricosComplemento(opcoes);
    montaAbasCombos(opcoes);
    montaAbaFormulas();
    montaAbaDocumento(opcoes);
    montaAbaCentroCusto(opcoes);
    montaAbaEmpreendimentosLancarA();
    montaAbasProdutorRuralImovelDocumento();
    montaAbasProdutorRuralContas();

    auto *barra = new QHBoxLayout;
    barra->addWidget(spOk);
    barra->addWidget(spLimpaCampos);
    barra->addWidget(spCancelar);
    barra->addStretch(1);
    layout->addLayout(barra);
    layout->addWidget(rgDadosGerais);
    layout->addWidget(pgDadosGerais, 1);
}

TfrAlteracaoCamposLancamentoNovo::~TfrAlteracaoCamposLancamentoNovo() = default;

void TfrAlteracaoCamposLancamentoNovo::montaBotoesEscopo()
{
    montaBarra(this);
    connect(spOk, &QPushButton::clicked, this, [this] { spOkClick(); });
    connect(spLimpaCampos, &QPushButton::clicked, this, [this] { spLimpaCamposClick(); });
    connect(spCancelar, &QPushButton::clicked, this, [this] { spCancelarClick(); });
    // Must precede the check box below, which becomes a child of rgDadosGerais and is added to
    // that group's layout.
    montaEscopo(this);
    ckPermiteTrocaSimultanea =
        caixa(QStringLiteral("ckPermiteTrocaSimultanea"), QStringLiteral("Permite realizar troca global simultaneamente"),
              false, rgDadosGerais);
    // clicked comes from the user alone, not from setChecked(). The handler can therefore take the
    // mark back without calling itself again.
    connect(ckPermiteTrocaSimultanea, &QCheckBox::clicked, this, [this] { ckPermiteTrocaSimultaneaClick(); });
    rgDadosGerais->layout()->addWidget(ckPermiteTrocaSimultanea);
}

// Adds two tabs that apply to company entries; ajustaAbasEmpresa hides both for the template list.
// The edits are made before their labels because rotulo() takes the edit it belongs to.
void TfrAlteracaoCamposLancamentoNovo::montaAbaEmpreendimentosLancarA()
{
    tbEmpreendimentos = novaAba(pgAlteracao, QStringLiteral("tbEmpreendimentos"), QStringLiteral("Empreendimentos"));
    QGridLayout *g = gradeAba(tbEmpreendimentos);
    edContaEmpreendimentoUnidade = editCodigo(QStringLiteral("edContaEmpreendimentoUnidade"),
                                              tcContasPlanoContasEmpreendOuUnidadesImob, 8, QString(), tbEmpreendimentos);
    edEmpreendimentoAnterior =
        editCodigo(QStringLiteral("edEmpreendimentoAnterior"), tcEmpImobiliarios, 8, QString(), tbEmpreendimentos);
    edUnidadeImobiliariaAnterior =
        editCodigo(QStringLiteral("edUnidadeImobiliariaAnterior"), tcUnidImobiliarias, 8, QString(), tbEmpreendimentos);
    edEmpreendimentoNovo =
        editCodigo(QStringLiteral("edEmpreendimentoNovo"), tcEmpImobiliarios, 8, QString(), tbEmpreendimentos);
    edUnidadeImobiliariaNovo =
        editCodigo(QStringLiteral("edUnidadeImobiliariaNovo"), tcUnidImobiliarias, 8, QString(), tbEmpreendimentos);
    // These two labels are kept as members, unlike the others on the tab, because the handlers
    // enable and disable them together with their unit edits.
    lbSubstituirUnidadeImobiliaria = rotulo(QStringLiteral("Substituir unidade imobiliária:"),
                                            edUnidadeImobiliariaAnterior, tbEmpreendimentos,
                                            QStringLiteral("lbSubstituirUnidadeImobiliaria"));
    lbPelaUnidadeImobiliaria = rotulo(QStringLiteral("Pela unidade imobiliária:"), edUnidadeImobiliariaNovo,
                                      tbEmpreendimentos, QStringLiteral("lbPelaUnidadeImobiliaria"));
    g->addWidget(rotulo(QStringLiteral("Conta de empreendimento/unidade:"), edContaEmpreendimentoUnidade, tbEmpreendimentos),
                 0, 0);
    g->addWidget(edContaEmpreendimentoUnidade, 0, 1);
    g->addWidget(rotulo(QStringLiteral("Substituir empreendimento:"), edEmpreendimentoAnterior, tbEmpreendimentos), 1, 0);
    g->addWidget(edEmpreendimentoAnterior, 1, 1);
    g->addWidget(lbSubstituirUnidadeImobiliaria, 2, 0);
    g->addWidget(edUnidadeImobiliariaAnterior, 2, 1);
    g->addWidget(rotulo(QStringLiteral("Pelo empreendimento:"), edEmpreendimentoNovo, tbEmpreendimentos), 3, 0);
    g->addWidget(edEmpreendimentoNovo, 3, 1);
    g->addWidget(lbPelaUnidadeImobiliaria, 4, 0);
    g->addWidget(edUnidadeImobiliariaNovo, 4, 1);
    ckDebitoEmpreendimentoUnidade =
        caixa(QStringLiteral("ckDebitoEmpreendimentoUnidade"), QStringLiteral("Débito"), true, tbEmpreendimentos);
    ckCreditoEmpreendimentoUnidade =
        caixa(QStringLiteral("ckCreditoEmpreendimentoUnidade"), QStringLiteral("Crédito"), true, tbEmpreendimentos);
    lados(g, 5, ckDebitoEmpreendimentoUnidade, ckCreditoEmpreendimentoUnidade, tbEmpreendimentos);
    g->setRowStretch(6, 1);
    // Nothing can be typed here until an account is chosen;
    // edContaEmpreendimentoUnidadeAfterSearch enables the fields according to that account's
    // flags.
    for (TEdit_Codigo_Search_QZM *ed :
         {edEmpreendimentoAnterior, edUnidadeImobiliariaAnterior, edEmpreendimentoNovo, edUnidadeImobiliariaNovo})
        ed->setEnabled(false);
    // editingFinished fires on Enter or when focus leaves the field, so the account's flags are
    // read once the code is complete and not at each keystroke.
    connect(edContaEmpreendimentoUnidade, &QLineEdit::editingFinished, this,
            [this] { edContaEmpreendimentoUnidadeAfterSearch(); });
    connect(edEmpreendimentoAnterior, &QLineEdit::editingFinished, this, [this] { edEmpreendimentoAnteriorExit(); });
    connect(edEmpreendimentoNovo, &QLineEdit::editingFinished, this, [this] { edEmpreendimentoNovoExit(); });

    tbLancarA = novaAba(pgAlteracao, QStringLiteral("tbLancarA"), QStringLiteral("Lançar a"));
    g = gradeAba(tbLancarA);
    cbTipoLancFilial =
        combo(QStringLiteral("cbTipoLancFilial"), {QStringLiteral("Débito"), QStringLiteral("Crédito")}, tbLancarA);
    edFILIAL = editCodigo(QStringLiteral("edFILIAL"), tcEmpresas_Filiais, 9, QStringLiteral("BDCODEMP"), tbLancarA);
    spFILIAL = new QPushButton(QStringLiteral("..."), tbLancarA);
    spFILIAL->setObjectName(QStringLiteral("spFILIAL"));
    spFILIAL->setToolTip(QStringLiteral("Consultar"));
    // The field receives the button itself, which is why no click handler is connected for
    // spFILIAL here.
    edFILIAL->SetBotaoSearch(spFILIAL);
    g->addWidget(rotulo(QStringLiteral("Lançar a:"), cbTipoLancFilial, tbLancarA), 0, 0);
    g->addWidget(cbTipoLancFilial, 0, 1);
    g->addWidget(rotulo(QStringLiteral("Empresa destino:"), edFILIAL, tbLancarA), 1, 0);
    g->addWidget(edFILIAL, 1, 1);
    g->addWidget(spFILIAL, 1, 2, Qt::AlignLeft);
    g->setRowStretch(2, 1);
}

// Builds the property and document tabs as pairs, the value to replace next to the new one. Two of
// the radio groups steer which participant fields accept input, so their item order is part of the
// logic.
void TfrAlteracaoCamposLancamentoNovo::montaAbasProdutorRuralImovelDocumento()
{
    tsImovel = novaAba(pgProdutorRural, QStringLiteral("tsImovel"), QStringLiteral("Imóvel"));
    QGridLayout *g = gradeAba(tsImovel);
    edImovelAnt = editCodigo(QStringLiteral("edImovelAnt"), tcNenhum, 9, QStringLiteral("BDCODIMOVRUR"), tsImovel);
    edImovelAtu = editCodigo(QStringLiteral("edImovelAtu"), tcNenhum, 9, QStringLiteral("BDCODIMOVRUR"), tsImovel);
    g->addWidget(rotulo(QStringLiteral("Substituir imóvel:"), edImovelAnt, tsImovel), 0, 0);
    g->addWidget(edImovelAnt, 0, 1);
    g->addWidget(rotulo(QStringLiteral("Pelo imóvel:"), edImovelAtu, tsImovel), 1, 0);
    g->addWidget(edImovelAtu, 1, 1);
    ckDebitoImovel = caixa(QStringLiteral("ckDebitoImovel"), QStringLiteral("Débito"), true, tsImovel);
    ckCreditoImovel = caixa(QStringLiteral("ckCreditoImovel"), QStringLiteral("Crédito"), true, tsImovel);
    lados(g, 2, ckDebitoImovel, ckCreditoImovel, tsImovel);
    g->setRowStretch(3, 1);

    tsTipoDocumento = novaAba(pgProdutorRural, QStringLiteral("tsTipoDocumento"), QStringLiteral("Tipo de documento"));
    g = gradeAba(tsTipoDocumento);
    const QStringList docs{QStringLiteral("1 - Nota Fiscal"), QStringLiteral("2 - Fatura"), QStringLiteral("3 - Recibo"),
                           QStringLiteral("4 - Contrato"), QStringLiteral("5 - Folha de Pagamento"),
                           QStringLiteral("6 - Outros")};
    // "Nenhum" is appended at the end of the old side alone, so positions 0 to 5 mean the same
    // document in both combos: "1 - Nota Fiscal" is 0 and "6 - Outros" is 5, while "Nenhum" is 6.
    cbDocumentoAnt = combo(QStringLiteral("cbDocumentoAnt"), docs + QStringList{QStringLiteral("Nenhum")}, tsTipoDocumento);
    cbDocumentoAtu = combo(QStringLiteral("cbDocumentoAtu"), docs, tsTipoDocumento);
    // The handlers test these positions: 0 opens the participant field, 1 shows the company of the
    // master edit, 2 opens the manual CPF field. Reordering the list would open the wrong field;
    // "Nenhum", added to the old side, is 3 and opens none.
    const QStringList tipos{QStringLiteral("Participante"), QStringLiteral("CPF produtor rural"),
                            QStringLiteral("CPF/CNPJ manual")};
    rgTipoParticipanteAnt = grupo(QStringLiteral("rgTipoParticipanteAnt"), QStringLiteral("Tipo de operação"),
                                  tipos + QStringList{QStringLiteral("Nenhum")}, tsTipoDocumento);
    rgTipoParticipanteAtu =
        grupo(QStringLiteral("rgTipoParticipanteAtu"), QStringLiteral("Tipo de operação"), tipos, tsTipoDocumento);
    edParticipanteAnt = editCodigo(QStringLiteral("edParticipanteAnt"), tcParticipante, 9, QStringLiteral("BDCODTER"),
                                   tsTipoDocumento);
    edParticipanteAtu = editCodigo(QStringLiteral("edParticipanteAtu"), tcParticipante, 9, QStringLiteral("BDCODTER"),
                                   tsTipoDocumento);
    // The panels show the participant's description and are also written by the radio handlers,
    // which put the company's number and name there for position 1.
    pnParticipanteAnt = painel(tsTipoDocumento, QStringLiteral("pnParticipanteAnt"));
    pnParticipanteAtu = painel(tsTipoDocumento, QStringLiteral("pnParticipanteAtu"));
    edParticipanteAnt->SetPainelDescricao(pnParticipanteAnt);
    edParticipanteAtu->SetPainelDescricao(pnParticipanteAtu);
    lbParticipanteAnt = rotulo(QStringLiteral("Substituir participante:"), edParticipanteAnt, tsTipoDocumento,
                               QStringLiteral("lbParticipanteAnt"));
    lbParticipanteAtu = rotulo(QStringLiteral("Pelo participante:"), edParticipanteAtu, tsTipoDocumento,
                               QStringLiteral("lbParticipanteAtu"));
    edCPFMANUALAnt = new TEdit_CNPJ_CPF_QZM(tsTipoDocumento);
    edCPFMANUALAnt->setObjectName(QStringLiteral("edCPFMANUALAnt"));
    edCPFMANUALAtu = new TEdit_CNPJ_CPF_QZM(tsTipoDocumento);
    edCPFMANUALAtu->setObjectName(QStringLiteral("edCPFMANUALAtu"));
    lbCPFAnt = rotulo(QStringLiteral("CPF:"), edCPFMANUALAnt, tsTipoDocumento, QStringLiteral("lbCPFAnt"));
    lbCPFAtu = rotulo(QStringLiteral("CPF:"), edCPFMANUALAtu, tsTipoDocumento, QStringLiteral("lbCPFAtu"));
    // Both fields start disabled because the manual entry becomes available when position 2 of the
    // matching radio group is clicked.
    for (TEdit_CNPJ_CPF_QZM *ed : {edCPFMANUALAnt, edCPFMANUALAtu}) {
        // A producer's CPF, or the CNPJ typed in its place.
        ed->SetTiposAceitos({tdCPF, tdCNPJ});
        ed->setToolTip(QStringLiteral("Digite um CPF|F5 - Muda a máscara (CNPJ/CPF/CEI/CAEPF/Número do processo/Número CCP)"));
        ed->setEnabled(false);
    }
    lbCPFAnt->setEnabled(false);
    lbCPFAtu->setEnabled(false);
    ckDebitoDocumento = caixa(QStringLiteral("ckDebitoDocumento"), QStringLiteral("Débito"), true, tsTipoDocumento);
    ckCreditoDocumento = caixa(QStringLiteral("ckCreditoDocumento"), QStringLiteral("Crédito"), true, tsTipoDocumento);
    ckPartLancamentoContabil = caixa(QStringLiteral("ckPartLancamentoContabil"),
                                     QStringLiteral("Utilizar participante do lançamento contábil"), false, tsTipoDocumento);
    imPartLancamentoContabil = new QLabel(QStringLiteral("(i)"), tsTipoDocumento);
    imPartLancamentoContabil->setObjectName(QStringLiteral("imPartLancamentoContabil"));
    imPartLancamentoContabil->setToolTip(
        QStringLiteral("Ao marcar a opção \"Utilizar participante do lançamento contábil\" e se o campo \n"
                       "\"Pelo participante\" não estiver preenchido, será possível realizar a troca global. \n"
                       "Nesse caso, o sistema buscará automaticamente o participante do lançamento \n"
                       "contábil para preencher o campo participante da tela do produtor rural."));
    g->addWidget(rotulo(QStringLiteral("Substituir:"), cbDocumentoAnt, tsTipoDocumento), 0, 0);
    g->addWidget(cbDocumentoAnt, 0, 1);
    g->addWidget(rotulo(QStringLiteral("Pelo:"), cbDocumentoAtu, tsTipoDocumento), 0, 2);
    g->addWidget(cbDocumentoAtu, 0, 3);
    g->addWidget(rgTipoParticipanteAnt, 1, 0, 1, 2);
    g->addWidget(rgTipoParticipanteAtu, 1, 2, 1, 2);
    g->addWidget(lbParticipanteAnt, 2, 0);
    g->addWidget(edParticipanteAnt, 2, 1);
    g->addWidget(lbParticipanteAtu, 2, 2);
    g->addWidget(edParticipanteAtu, 2, 3);
    g->addWidget(pnParticipanteAnt, 3, 0, 1, 2);
    g->addWidget(pnParticipanteAtu, 3, 2, 1, 2);
    g->addWidget(lbCPFAnt, 4, 0);
    g->addWidget(edCPFMANUALAnt, 4, 1);
    g->addWidget(lbCPFAtu, 4, 2);
    g->addWidget(edCPFMANUALAtu, 4, 3);
    lados(g, 5, ckDebitoDocumento, ckCreditoDocumento, tsTipoDocumento);
    g->addWidget(ckPartLancamentoContabil, 6, 0, 1, 3);
    g->addWidget(imPartLancamentoContabil, 6, 3);
    connect(rgTipoParticipanteAnt, &TRadioGroup_Padrao_QZM::clicked, this, [this] { rgTipoParticipanteAntClick(); });
    connect(rgTipoParticipanteAtu, &TRadioGroup_Padrao_QZM::clicked, this, [this] { rgTipoParticipanteAtuClick(); });
    // The check box for the entry's own participant depends on this field being blank, so the test
    // is repeated each time the user leaves it.
    connect(edParticipanteAtu, &QLineEdit::editingFinished, this, [this] { HabilitaPartLancamentoContabil(); });
}

// Builds the remaining rural tabs and then starts watching tab changes. The connection is made
// last, so adding pages does not trigger the warning handler.
void TfrAlteracaoCamposLancamentoNovo::montaAbasProdutorRuralContas()
{
    tsTipoLancamento = novaAba(pgProdutorRural, QStringLiteral("tsTipoLancamento"), QStringLiteral("Tipo de lançamento"));
    QGridLayout *g = gradeAba(tsTipoLancamento);
    const QStringList lancs{QStringLiteral("1 - Receita da Atividade Rural"),
                            QStringLiteral("2 - Despesas de custeio e investimentos"),
                            QStringLiteral("3 - Receita de produtos entregues no ano referente a adiantamento de recursos "
                                           "financeiros")};
    // As with the documents, the extra "Nenhum" goes last (position 3), so positions 0 to 2 agree
    // between the old and the new combo.
    cbLancamentoAnt = combo(QStringLiteral("cbLancamentoAnt"), lancs + QStringList{QStringLiteral("Nenhum")}, tsTipoLancamento);
    cbLancamentoAtu = combo(QStringLiteral("cbLancamentoAtu"), lancs, tsTipoLancamento);
    g->addWidget(rotulo(QStringLiteral("Substituir:"), cbLancamentoAnt, tsTipoLancamento), 0, 0);
    g->addWidget(cbLancamentoAnt, 0, 1, 1, 2);
    g->addWidget(rotulo(QStringLiteral("Pelo:"), cbLancamentoAtu, tsTipoLancamento), 1, 0);
    g->addWidget(cbLancamentoAtu, 1, 1, 1, 2);
    ckDebitoTipoLancamento = caixa(QStringLiteral("ckDebitoTipoLancamento"), QStringLiteral("Débito"), true, tsTipoLancamento);
    ckCreditoTipoLancamento =
        caixa(QStringLiteral("ckCreditoTipoLancamento"), QStringLiteral("Crédito"), true, tsTipoLancamento);
    lados(g, 2, ckDebitoTipoLancamento, ckCreditoTipoLancamento, tsTipoLancamento);
    g->setRowStretch(3, 1);

    const QStringList contas{QStringLiteral("Em espécie"), QStringLiteral("Conta bancária"), QStringLiteral("Em trânsito")};
    // Builds one account tab and stores its widgets through the reference parameters into the
    // members the caller names. The suffix keeps object names distinct: "rgContaAnt" plus "Trans"
    // gives "rgContaAntTrans". The items of the new side are a parameter because the transfer tab
    // offers no "Em trânsito".
    auto abaConta = [&](QWidget *aba, TRadioGroup_Padrao_QZM *&ant, TRadioGroup_Padrao_QZM *&atu,
                        TEdit_Codigo_Search_QZM *&bancoAnt, TEdit_Codigo_Search_QZM *&bancoAtu, const QString &sufixo,
                        const QStringList &itensAtu) {
        QGridLayout *ga = gradeAba(aba);
        ant = grupo(QStringLiteral("rgContaAnt") + sufixo, QStringLiteral("Substituir tipo de conta:"),
                    contas + QStringList{QStringLiteral("Nenhuma")}, aba);
        atu = grupo(QStringLiteral("rgContaAtu") + sufixo, QString(), itensAtu, aba);
        bancoAnt = editCodigo(QStringLiteral("edContaBancariaAnt") + sufixo, tcBancos, 9, QStringLiteral("bdchave"), aba);
        bancoAtu = editCodigo(QStringLiteral("edContaBancariaAtu") + sufixo, tcBancos, 9, QStringLiteral("bdchave"), aba);
        // The bank fields open when "Conta bancária" is clicked. It sits at position 1 in each
        // list passed here, which is the position rgContaClick tests.
        bancoAnt->setEnabled(false);
        bancoAtu->setEnabled(false);
        ga->addWidget(ant, 0, 0, 1, 2);
        ga->addWidget(atu, 0, 2, 1, 2);
        ga->addWidget(rotulo(QStringLiteral("Substituir banco:"), bancoAnt, aba), 1, 0);
        ga->addWidget(bancoAnt, 1, 1);
        ga->addWidget(rotulo(QStringLiteral("Pelo banco:"), bancoAtu, aba), 1, 2);
        ga->addWidget(bancoAtu, 1, 3);
        // Row 2 is left free for the debit and credit boxes that the caller may add through the
        // returned grid; the spare height goes to row 3.
        ga->setRowStretch(3, 1);
        // The click handlers outlive this call, so they capture copies of the pointers by value
        // and not the reference parameters.
        TRadioGroup_Padrao_QZM *a = ant, *b = atu;
        TEdit_Codigo_Search_QZM *ea = bancoAnt, *eb = bancoAtu;
        connect(a, &TRadioGroup_Padrao_QZM::clicked, this, [this, a, ea] { rgContaClick(a, ea); });
        connect(b, &TRadioGroup_Padrao_QZM::clicked, this, [this, b, eb] { rgContaClick(b, eb); });
        return ga;
    };
    tsContaBancaria = novaAba(pgProdutorRural, QStringLiteral("tsContaBancaria"), QStringLiteral("Conta"));
    QGridLayout *gc =
        abaConta(tsContaBancaria, rgContaAnt, rgContaAtu, edContaBancariaAnt, edContaBancariaAtu, QString(), contas);
    ckDebitoBanco = caixa(QStringLiteral("ckDebitoBanco"), QStringLiteral("Débito"), true, tsContaBancaria);
    ckCreditoBanco = caixa(QStringLiteral("ckCreditoBanco"), QStringLiteral("Crédito"), true, tsContaBancaria);
    lados(gc, 2, ckDebitoBanco, ckCreditoBanco, tsContaBancaria);
    tsContaTransferencia =
        novaAba(pgProdutorRural, QStringLiteral("tsContaTransferencia"), QStringLiteral("Conta(transferência)"));
    // The returned grid is ignored on purpose of layout: this tab receives no debit and credit
    // boxes, so its row 2 stays empty.
    abaConta(tsContaTransferencia, rgContaAntTrans, rgContaAtuTrans, edContaBancariaAntTrans, edContaBancariaAtuTrans,
             QStringLiteral("Trans"), {QStringLiteral("Em espécie"), QStringLiteral("Conta bancária")});

    tsOperacao = novaAba(pgProdutorRural, QStringLiteral("tsOperacao"), QStringLiteral("Operação"));
    g = gradeAba(tsOperacao);
    rgTipoOperacaoAnt = grupo(QStringLiteral("rgTipoOperacaoAnt"), QStringLiteral("Substituir tipo de operação:"),
                              {QStringLiteral("Entrada"), QStringLiteral("Saída"), QStringLiteral("Nenhuma")}, tsOperacao);
    rgTipoOperacaoAtu =
        grupo(QStringLiteral("rgTipoOperacaoAtu"), QString(), {QStringLiteral("Entrada"), QStringLiteral("Saída")}, tsOperacao);
    g->addWidget(rgTipoOperacaoAnt, 0, 0, 1, 2);
    g->addWidget(rgTipoOperacaoAtu, 0, 2, 1, 2);
    ckDebitoOperacao = caixa(QStringLiteral("ckDebitoOperacao"), QStringLiteral("Débito"), true, tsOperacao);
    ckCreditoOperacao = caixa(QStringLiteral("ckCreditoOperacao"), QStringLiteral("Crédito"), true, tsOperacao);
    lados(g, 1, ckDebitoOperacao, ckCreditoOperacao, tsOperacao);
    g->setRowStretch(2, 1);
    // Qt reports a tab change after it has happened and gives the new index alone, so the lambda
    // remembers the previous one. It starts at 0; moving from tab 0 to tab 3 checks tab 0 and then
    // stores 3 for the next change.
    connect(pgProdutorRural, &QTabWidget::currentChanged, this, [this, anterior = 0](int atual) mutable {
        pgProdutorRuralChanging(anterior);
        anterior = atual;
    });
}

// --- parameters and construction ---------------------------------------------------------

void TfrAlteracaoCamposLancamentoNovo::SetListaObj(const TListaObj &lista)
{
    // The positions are a contract with whoever builds the list: 0 master edit, 1 query type, 2
    // field, 3 entry key, 4 value, 5 company, 6 branch selection, 7 second value, 8 kind of
    // exchange, 9 debit account, 10 credit account.
    TfrSimples_QZM::SetListaObj(lista);
    // Positions beyond the end read as 0, an empty text or null, so a shorter list is accepted.
    // With five items, for example, positions 5 to 10 take these neutral values.
    auto inteiro = [&](int i) { return i < lista.Count() ? lista.Integer(i) : 0; };
    auto texto = [&](int i) {
        auto *s = i < lista.Count() ? lista.As<TString_QZM>(i) : nullptr;
        return s ? s->GetValor() : QString();
    };
    Create(lista.Count() > 0 ? lista.As<TEdit_Codigo_Search_QZM>(0) : nullptr, TTypeConsultas(inteiro(1)),
           TWControles(inteiro(2)), inteiro(3), texto(4), int(inteiro(5)),
           lista.Count() > 6 ? lista.As<TSelecionaFiliais_QZM>(6) : nullptr, texto(7), TTipoTroca(inteiro(8)),
           int(inteiro(9)), int(inteiro(10)));
}

// Applies the parameters to the widgets the constructor built. The fields are stored first because
// the later steps read them: ajustaAbasEmpresa needs the type, the master and both accounts, and
// ajustaEscopo needs the key.
void TfrAlteracaoCamposLancamentoNovo::Create(TEdit_Codigo_Search_QZM *EditMaster, TTypeConsultas TipoConsulta,
                                              TWControles prTWControles, qint64 prChaveLan_Atual,
                                              const QString &prValorCampoF4, int prCodEmp_Atual,
                                              TSelecionaFiliais_QZM *prSelecaoFiliais,
                                              const QString &prSegundoValorCampoF4, TTipoTroca prTipoTroca, int prDebito,
                                              int prCredito)
{
    // Tells FormShow that parameters have arrived; without it the neutral call made there would
    // overwrite them.
    FCriado = true;
    FEditMaster = EditMaster;
    // Only the two lists of entries open this screen.
    FTipoConsulta = TipoConsulta == tcLancamentosPlanilha ? tcLancamentosPlanilha : tcLancamentos;
    FChaveLan_Atual = prChaveLan_Atual;
    FValorCampoF4 = prValorCampoF4;
    // The combo fields need a number, so a blank, "-1" or " -1 " becomes "0" for these two. For
    // any other field the text is kept as it came.
    const QString v = prValorCampoF4.trimmed();
    if ((v.isEmpty() || v == QLatin1String("-1")) && (prTWControles == twcTipoFCont || prTWControles == twcContabilizacao))
        FValorCampoF4 = QStringLiteral("0");
    FCodEmp_Atual = prCodEmp_Atual;
    // A branch selection is kept for company entries and dropped for the template list.
    FSelecaoFiliais = FTipoConsulta == tcLancamentos ? prSelecaoFiliais : nullptr;
    FSegundoVCampoF4 = prSegundoValorCampoF4;
    FTipoTroca = prTipoTroca;
    FDebito = prDebito;
    FCredito = prCredito;

    for (TEdit_Codigo_Search_QZM *ed :
         {edContaAnterior, edContaNova, edHistoricoAnterior, edHistoricoNova, edContaParticipante, edSubstituirCC, edPeloCC,
          edContaEmpreendimentoUnidade, edFILIAL, edImovelAnt, edImovelAtu, edContaBancariaAnt, edContaBancariaAtu,
          edContaBancariaAntTrans, edContaBancariaAtuTrans, edParticipante, edPartSubstituir, edPeloParticipante})
        ed->SetEditMaster(EditMaster);
    if (sistemaIncorporadora()) {
        for (TEdit_Codigo_Search_QZM *ed : {edCodEmpreendimento, edEmpreendimentoAnterior, edEmpreendimentoNovo})
            ed->SetEditMaster(EditMaster);
        // Each unit field gets the development field of its own side as master. Crossing the old
        // and new pair would tie a unit to the wrong development.
        edCodUnidImob->SetEditMaster(edCodEmpreendimento);
        edUnidadeImobiliariaAnterior->SetEditMaster(edEmpreendimentoAnterior);
        edUnidadeImobiliariaNovo->SetEditMaster(edEmpreendimentoNovo);
    }

    // The kind of exchange decides which outer page opens. The box for changing several tabs at
    // once is offered for the rural page and hidden for plain entries.
    if (FTipoTroca == tpLancamento) {
        pgDadosGerais->setCurrentWidget(tsLancamentos);
        ckPermiteTrocaSimultanea->hide();
    } else {
        ckPermiteTrocaSimultanea->show();
        pgDadosGerais->setCurrentWidget(tsProdutorRural);
        pgProdutorRural->setCurrentWidget(tsImovel);
        // The account flags are looked up when one entry is being changed, since the two accounts
        // belong to that entry; the master edit is needed for its chart of accounts code.
        if (FChaveLan_Atual > 0 && EditMaster) {
            // An account of 0 or less answers false without a lookup, thanks to the order of the
            // && operands.
            auto flag = [&](int conta, const char *coluna) {
                return conta > 0 && Dialect::toBool(TContasPlanosMGR::GetCampoConta(this, EditMaster->GetCodigoPlanoContas(),
                                                                                   conta, QString::fromLatin1(coluna)));
            };
            // Both sides must be a bank or a cash account. Debit on a bank and credit on cash
            // counts as a transfer; a bank against any other account, or a missing side, does not.
            FContaTransfer = (flag(FDebito, "BDCTABANCOPR") || flag(FDebito, "BDCTACAIXAPR")) &&
                             (flag(FCredito, "BDCTABANCOPR") || flag(FCredito, "BDCTACAIXAPR"));
            // The radio handlers test FContaTransfer as well, otherwise a click on position 0
            // would enable these two fields again.
            if (FContaTransfer) {
                edParticipanteAnt->setEnabled(false);
                edParticipanteAtu->setEnabled(false);
            }
        }
    }
    pgAlteracao->setCurrentIndex(0);
    // Goes before ControlarControlesF4, which sets the enabled state of each tab in pgAlteracao
    // again and so has the last word when a field was given.
    ajustaAbasEmpresa();
    ajustaEscopo();
    SelecionaCampos();
    // twcNenhum has no tab in the table there, so calling it would disable each tab in
    // pgAlteracao.
    if (prTWControles != twcNenhum)
        ControlarControlesF4(prTWControles);
}

// Decides which of the three company tabs are shown and which are usable. The template list hides
// them and returns before any company data is read.
void TfrAlteracaoCamposLancamentoNovo::ajustaAbasEmpresa()
{
    const bool empresa = FTipoConsulta == tcLancamentos;
    for (QWidget *aba : {tbCentroCusto, tbEmpreendimentos, tbLancarA})
        pgAlteracao->setTabVisible(pgAlteracao->indexOf(aba), empresa);
    if (!empresa)
        return;
    // Without a master edit the code is 0 and each test below fails at its first operand, so the
    // three tabs stay disabled.
    const int codigo = FEditMaster ? FEditMaster->ValorInteger() : 0;
    bool temCentro = false, incorporadora = false, lancarA = false;
    // The results are assigned one after the other. If a later lookup throws, those already found
    // stand and the rest remain false, so a failure on the branches does not take away the cost
    // centre tab.
    try {
        temCentro = FEditMaster && FEditMaster->GetCodigoPlanoCentroCustos() > 0;
        incorporadora = sistemaIncorporadora() && FEditMaster && FEditMaster->GetIncorporadoras();
        const bool umaConta = (FDebito > 0) == (FCredito > 0);
        lancarA = FEditMaster && codigo > 0 && TEmpresasMGR::getExisteFiliaisEmpresa(this, codigo) &&
                  (umaConta || linhasSelecionadasOwner() > 1);
    } catch (const std::exception &) {
        // A company that cannot be read leaves the tabs off.
    }
    // The tab header and the page are switched together, so a page that does not apply takes no
    // input either.
    pgAlteracao->setTabEnabled(pgAlteracao->indexOf(tbCentroCusto), temCentro);
    pgAlteracao->setTabEnabled(pgAlteracao->indexOf(tbEmpreendimentos), incorporadora);
    pgAlteracao->setTabEnabled(pgAlteracao->indexOf(tbLancarA), lancarA);
    tbCentroCusto->setEnabled(temCentro);
    tbEmpreendimentos->setEnabled(incorporadora);
    tbLancarA->setEnabled(lancarA);
}

// Picks the scope and locks the options that do not fit: one entry key first, then the selected
// rows, and finally the case with no selection, which escopoSemSelecao settles.
void TfrAlteracaoCamposLancamentoNovo::ajustaEscopo()
{
    if (FChaveLan_Atual >= 1) {
        rbTodosLanctos->setEnabled(false);
        rbFiltradoLanctos->setEnabled(false);
        rbSelecionadoLanctos->setEnabled(true);
        rbSelecionadoLanctos->setChecked(true);
        return;
    }
    const int selecionadas = linhasSelecionadasOwner();
    if (selecionadas == 0) {
        // The statement goes along as a pointer so that null can mean the owner gave none, which
        // differs from giving an empty one.
        escopoSemSelecao(m_dono, FTemComandoOwner ? &FComandoOwner : nullptr);
        return;
    }
    // Enabled before setFocus() because Qt gives no focus to a disabled widget.
    rbSelecionadoLanctos->setEnabled(true);
    rbSelecionadoLanctos->setChecked(true);
    rbSelecionadoLanctos->setFocus();
    rbTodosLanctos->setEnabled(false);
    rbFiltradoLanctos->setEnabled(false);
}

// Compares whole column names without regard to case, so "bddata" gives twcData. A column outside
// the table gives twcNenhum, which both ShowAlterarF4 methods take as a reason to open nothing. A
// new editable column has to be added here to be reachable from the grid.
TWControles TfrAlteracaoCamposLancamentoNovo::ControlePorColuna(const QString &coluna)
{
    static const std::pair<const char *, TWControles> mapa[] = {
        {"BDDATA", twcData},           {"BDLOTE", twcLote},
        {"BDDEBITO", twcContaDebito},  {"BDCREDITO", twcContaCredito},
        {"BDCODTPHI", twcHistorico},   {"BDCOMPL", twcComplemento},
        {"BDDCTO", twcDocumentos},     {"BDTIPOFCONT", twcTipoFCont},
        {"BDCONTABILIZACAO", twcContabilizacao}, {"BDCODTERCEIROD", twcParticipanteDebito},
        {"BDCODTERCEIROC", twcParticipanteCredito}};
    for (const auto &[nome, controle] : mapa)
        if (coluna.compare(QLatin1String(nome), Qt::CaseInsensitive) == 0)
            return controle;
    return twcNenhum;
}

// Collects what the screen needs from the grid's current row and opens it. The result is null when
// there is no dataset, no mapped column or no current row, or when showing fails.
QWidget *TfrAlteracaoCamposLancamentoNovo::ShowAlterarF4(QWidget *AOwner, TEdit_Codigo_Search_QZM *prCodigoMaster,
                                                         TTypeConsultas prTipoConsulta, TDBGrid_Padrao_QZM *prGrid,
                                                         TSelecionaFiliais_QZM *prSelecaoFiliais, TTipoTroca prTipoTroca)
{
    if (!prGrid || !prGrid->DataSet())
        return nullptr;
    const TWControles campo = ControlePorColuna(prGrid->GetSelectedField());
    if (campo == twcNenhum)
        return nullptr;
    ClientDataSet &ds = *prGrid->DataSet();
    const int linha = prGrid->LinhaAtual();
    if (linha < 0)
        return nullptr;
    // A missing column gives an invalid QVariant, so the text becomes empty and the numbers 0
    // without an error.
    auto valor = [&](const char *coluna) {
        const int i = ds.FieldIndex(QString::fromLatin1(coluna));
        return i < 0 ? QVariant() : ds.ValueAt(linha, i);
    };
    QString lido = valor(campo == twcComplemento ? "BDCOMPL" : nullptr).toString();
    switch (campo) {
    case twcData: {
        // The date goes through formatDMY so that the text does not depend on how the driver
        // returns the column; a null date becomes an empty text.
        const QVariant d = valor("BDDATA");
        lido = d.isNull() ? QString() : formatDMY(Dialect::toDate(d));
        break;
    }
    case twcComplemento: {
        // The grid column may hold a shorter text than the entry, so the full complement is
        // preferred and BDCOMPL serves when that is null or empty.
        const QVariant completo = valor("BDCOMPLEMENTOCOMPLETO");
        lido = completo.isNull() || completo.toString().isEmpty() ? valor("BDCOMPL").toString() : completo.toString();
        break;
    }
    default: lido = valor(prGrid->GetSelectedField().toUpper().toLatin1().constData()).toString(); break;
    }
    // Filled for the two participant fields with the account on the same side; for each other
    // field it stays empty.
    QString segundo;
    if (campo == twcParticipanteDebito)
        segundo = valor("BDDEBITO").toString();
    else if (campo == twcParticipanteCredito)
        segundo = valor("BDCREDITO").toString();
    const int empresa = prTipoConsulta == tcLancamentos ? valor("BDCODEMP").toInt() : 0;
    // More than one selected row means the change is for the selection, so the single key is set
    // to 0. A key above 0 would make ajustaEscopo lock the scope to one entry.
    const bool selecao = prGrid->selectionModel() && prGrid->selectionModel()->selectedRows().size() > 1;
    const qint64 chave = selecao ? 0 : valor("BDCHAVE").toLongLong();
    // The values are set by name and flattened by Lista(), so no position has to be repeated here;
    // SetListaObj holds the matching positions.
    TParametrosAlteracaoLancamento p;
    p.EditMaster = prCodigoMaster;
    p.TipoConsulta = prTipoConsulta;
    p.prTWControles = campo;
    p.prChaveLan_Atual = chave;
    p.prValorCampoF4 = lido;
    p.prCodEmp_Atual = empresa;
    p.prSelecaoFiliais = prSelecaoFiliais;
    p.prSegundoValorCampoF4 = segundo;
    p.prTipoTroca = prTipoTroca;
    return Abre(AOwner, p.Lista());
}

TfrAlteracaoCamposLancamentoNovo *TfrAlteracaoCamposLancamentoNovo::Abre(QWidget *AOwner, const TListaObj &params)
{
    // Showing the window may end with it destroyed. The QPointer then reads null, and the caller
    // gets null instead of a dead pointer.
    QPointer<TfrAlteracaoCamposLancamentoNovo> tela = new TfrAlteracaoCamposLancamentoNovo(AOwner);
    if (!TPackagesUtil::Exibe(tela, nullptr, params, {}))
        return nullptr;
    return tela.data();
}

// Leaves one tab of pgAlteracao enabled, the one for the given field, and disables the others.
// This is stricter than the table in TfrAlteracaoCamposLancamento, where tabs not named keep their
// state.
void TfrAlteracaoCamposLancamentoNovo::ControlarControlesF4(TWControles prTWControle)
{
    // Debit and credit variants of a field share a tab; preencheCampoF4 still receives the exact
    // field, so the side is not lost.
    static const std::pair<TWControles, QWidget *TfrAlteracaoCamposLancamentoNovo::*> abas[] = {
        {twcData, &TfrAlteracaoCamposLancamentoNovo::tbDatas},
        {twcLote, &TfrAlteracaoCamposLancamentoNovo::tbLotes},
        {twcContaDebito, &TfrAlteracaoCamposLancamentoNovo::tbContas},
        {twcContaCredito, &TfrAlteracaoCamposLancamentoNovo::tbContas},
        {twcHistorico, &TfrAlteracaoCamposLancamentoNovo::tbHistoricos},
        {twcComplemento, &TfrAlteracaoCamposLancamentoNovo::tbComplemento},
        {twcTipoFCont, &TfrAlteracaoCamposLancamentoNovo::tbTipoFCont},
        {twcContabilizacao, &TfrAlteracaoCamposLancamentoNovo::tbContabilizacao},
        {twcFormulasRel, &TfrAlteracaoCamposLancamentoNovo::tbFormulasRel},
        {twcParticipanteDebito, &TfrAlteracaoCamposLancamentoNovo::tbParticipantes},
        {twcParticipanteCredito, &TfrAlteracaoCamposLancamentoNovo::tbParticipantes},
        {twcCentroCustoDebito, &TfrAlteracaoCamposLancamentoNovo::tbCentroCusto},
        {twcCentroCustoCredito, &TfrAlteracaoCamposLancamentoNovo::tbCentroCusto},
        {twcDocumentos, &TfrAlteracaoCamposLancamentoNovo::tbDocumento},
        {twcEmpreendOuUnidadesImobDebito, &TfrAlteracaoCamposLancamentoNovo::tbEmpreendimentos},
        {twcEmpreendOuUnidadesImobCredito, &TfrAlteracaoCamposLancamentoNovo::tbEmpreendimentos},
    };
    // Stays null for a field outside the table. No page compares equal to null, so the loop below
    // would then disable them all.
    QWidget *aba = nullptr;
    for (const auto &[c, m] : abas)
        if (c == prTWControle)
            aba = this->*m;
    for (int i = 0; i < pgAlteracao->count(); ++i)
        pgAlteracao->setTabEnabled(i, pgAlteracao->widget(i) == aba);
    // Comes after the tab is chosen and hands over the value read from the grid, with the account
    // as second value for participants.
    preencheCampoF4(prTWControle, FValorCampoF4, FSegundoVCampoF4);
}

// --- handlers ----------------------------------------------------------------------------

void TfrAlteracaoCamposLancamentoNovo::ckPermiteTrocaSimultaneaClick()
{
    // Removing the mark needs no confirmation; the question is asked when it has just been set,
    // because the change then covers all tabs.
    if (!ckPermiteTrocaSimultanea->isChecked())
        return;
    if (MessageDlgQZM(QStringLiteral("A opção “^Permite realizar troca global simultaneamente” foi marcada, com isso serão "
                                     "realizadas as alterações de todas as abas. Deseja marcar este parâmetro?"),
                      mtConfirmation, mbYesNo) != mrYes)
        ckPermiteTrocaSimultanea->setChecked(false);
}

// Opens the development and unit fields according to the chosen account. Fields that close are
// also emptied, so a value from an earlier account cannot stay behind in a disabled field.
void TfrAlteracaoCamposLancamentoNovo::edContaEmpreendimentoUnidadeAfterSearch()
{
    const bool conta = edContaEmpreendimentoUnidade->ValorInteger() > 0;
    // Either flag opens the development fields, since a unit belongs to a development. An account
    // flagged for developments alone gives emp true and uni false; one flagged for units gives
    // both true; no account gives both false.
    const bool emp = conta && (Dialect::toBool(edContaEmpreendimentoUnidade->Campo(QStringLiteral("BDCTAEMPREENDIMENTOSIMOB"))) ||
                               Dialect::toBool(edContaEmpreendimentoUnidade->Campo(QStringLiteral("BDCTAUNIDADEIMOB"))));
    const bool uni = emp && Dialect::toBool(edContaEmpreendimentoUnidade->Campo(QStringLiteral("BDCTAUNIDADEIMOB")));
    for (TEdit_Codigo_Search_QZM *ed : {edEmpreendimentoAnterior, edEmpreendimentoNovo}) {
        ed->setEnabled(emp);
        if (!emp)
            ed->clear();
    }
    if (!uni)
        for (TEdit_Codigo_Search_QZM *ed : {edUnidadeImobiliariaAnterior, edUnidadeImobiliariaNovo})
            ed->clear();
    // The casts give edits and labels one common type for the list. Here the account alone
    // decides; the exit handlers of the development fields then also ask for a development code.
    for (QWidget *w : {static_cast<QWidget *>(edUnidadeImobiliariaAnterior), static_cast<QWidget *>(edUnidadeImobiliariaNovo),
                       static_cast<QWidget *>(lbSubstituirUnidadeImobiliaria), static_cast<QWidget *>(lbPelaUnidadeImobiliaria)})
        w->setEnabled(uni);
}

// The old unit can be chosen when a development is filled in and the account takes units. Clearing
// the development therefore disables the unit and empties it, as the unit would no longer have a
// parent.
void TfrAlteracaoCamposLancamentoNovo::edEmpreendimentoAnteriorExit()
{
    const bool on = edEmpreendimentoAnterior->ValorInteger() > 0 &&
                    Dialect::toBool(edContaEmpreendimentoUnidade->Campo(QStringLiteral("BDCTAUNIDADEIMOB")));
    lbSubstituirUnidadeImobiliaria->setEnabled(on);
    edUnidadeImobiliariaAnterior->setEnabled(on);
    if (!on)
        edUnidadeImobiliariaAnterior->clear();
}

// The same rule for the new side. It reads its own development field, so the old and new units
// open and close independently, while the account flag is common to both.
void TfrAlteracaoCamposLancamentoNovo::edEmpreendimentoNovoExit()
{
    const bool on = edEmpreendimentoNovo->ValorInteger() > 0 &&
                    Dialect::toBool(edContaEmpreendimentoUnidade->Campo(QStringLiteral("BDCTAUNIDADEIMOB")));
    lbPelaUnidadeImobiliaria->setEnabled(on);
    edUnidadeImobiliariaNovo->setEnabled(on);
    if (!on)
        edUnidadeImobiliariaNovo->clear();
}

// Switches the old participant between a code, the company of the master edit and a typed CPF. At
// position 0 the code field stays closed for transfers between cash or bank accounts.
void TfrAlteracaoCamposLancamentoNovo::rgTipoParticipanteAntClick()
{
    const int i = rgTipoParticipanteAnt->ItemIndex();
    edParticipanteAnt->setEnabled(i == 0 && !FContaTransfer);
    lbParticipanteAnt->setEnabled(i == 0);
    edCPFMANUALAnt->setEnabled(i == 2);
    lbCPFAnt->setEnabled(i == 2);
    // The company stands in for the participant here, so the code is emptied and the panel shows
    // "number - name" from the master edit, or nothing if there is no master.
    if (i == 1) {
        edParticipanteAnt->clear();
        pnParticipanteAnt->setText(FEditMaster ? FEditMaster->Campo(QStringLiteral("BDCNPJEMP")).toString() +
                                                     QStringLiteral(" - ") +
                                                     FEditMaster->Campo(QStringLiteral("BDNOMEMP")).toString()
                                               : QString());
    } else if (edParticipanteAnt->IsBlank()) {
        // The panel is emptied when no code remains. With a code still in the field its
        // description is kept, so switching to another option and back does not lose it.
        pnParticipanteAnt->clear();
    }
}

// Works like the handler of the old side and then refreshes the box for the entry's own
// participant, because that box depends on this choice.
void TfrAlteracaoCamposLancamentoNovo::rgTipoParticipanteAtuClick()
{
    const int i = rgTipoParticipanteAtu->ItemIndex();
    edParticipanteAtu->setEnabled(i == 0 && !FContaTransfer);
    lbParticipanteAtu->setEnabled(i == 0);
    edCPFMANUALAtu->setEnabled(i == 2);
    lbCPFAtu->setEnabled(i == 2);
    if (i == 1) {
        edParticipanteAtu->clear();
        pnParticipanteAtu->setText(FEditMaster ? FEditMaster->Campo(QStringLiteral("BDCNPJEMP")).toString() +
                                                     QStringLiteral(" - ") +
                                                     FEditMaster->Campo(QStringLiteral("BDNOMEMP")).toString()
                                               : QString());
    } else if (edParticipanteAtu->IsBlank()) {
        pnParticipanteAtu->clear();
    }
    // Needed in addition to the editingFinished connection: changing the radio group, or clearing
    // the field from code, does not emit that signal.
    HabilitaPartLancamentoContabil();
}

// Taking the participant from the accounting entry makes sense while the new participant is blank
// and position 0 is chosen. In any other case the box is disabled and also unmarked, so a
// forgotten mark does not stay set out of reach.
void TfrAlteracaoCamposLancamentoNovo::HabilitaPartLancamentoContabil()
{
    const bool on = edParticipanteAtu->text().trimmed().isEmpty() && rgTipoParticipanteAtu->ItemIndex() == 0;
    ckPartLancamentoContabil->setEnabled(on);
    if (!on)
        ckPartLancamentoContabil->setChecked(false);
}

// Serves the four account groups, old and new, normal and transfer. Position 1 is "Conta bancária"
// in each; any other position, or none (-1), closes the bank field and empties it.
void TfrAlteracaoCamposLancamentoNovo::rgContaClick(TRadioGroup_Padrao_QZM *grupo, TEdit_Codigo_Search_QZM *banco)
{
    const bool on = grupo->ItemIndex() == 1;
    banco->setEnabled(on);
    if (!on)
        banco->clear();
}

// Warns when the user leaves a rural tab that holds values, since the change covers the active tab
// alone. The change of tab has already happened at this point, so the message informs and does not
// hold the user back.
void TfrAlteracaoCamposLancamentoNovo::pgProdutorRuralChanging(int anterior)
{
    // With the simultaneous option marked each tab is included, so the warning would be untrue.
    if (ckPermiteTrocaSimultanea->isChecked())
        return;
    // widget() gives null for an index that is out of range, such as -1 when no tab was current.
    QWidget *aba = pgProdutorRural->widget(anterior);
    if (!aba)
        return;
    bool temValor = false;
    // children() lists direct children, which works because the builders create the fields with
    // the page itself as parent. Fields moved into a nested container would no longer be noticed.
    for (QObject *o : aba->children()) {
        if (auto *ed = qobject_cast<TEdit_Codigo_Search_QZM *>(o))
            temValor |= ed->ValorInteger() > 0;
        else if (auto *cb = qobject_cast<QComboBox *>(o))
            temValor |= cb->currentIndex() > 0;
        else if (auto *rg = qobject_cast<TRadioGroup_Padrao_QZM *>(o))
            temValor |= rg->ItemIndex() > 0;
    }
    if (temValor)
        DlgInfOk(QStringLiteral("Atenção! Será efetuada a troca dos dados apenas para a aba ativa!"));
}

void TfrAlteracaoCamposLancamentoNovo::spLimpaCamposClick()
{
    limpaAbas();
    // The five fields of the development tab are emptied here as well, along with their
    // description panels. Not each field must have a panel, hence the test for null.
    for (TEdit_Codigo_Search_QZM *ed : {edContaEmpreendimentoUnidade, edEmpreendimentoAnterior, edEmpreendimentoNovo,
                                        edUnidadeImobiliariaAnterior, edUnidadeImobiliariaNovo}) {
        ed->clear();
        if (ed->PainelDescricao())
            ed->PainelDescricao()->clear();
    }
}

void TfrAlteracaoCamposLancamentoNovo::spCancelarClick() { close(); }

void TfrAlteracaoCamposLancamentoNovo::spOkClick()
{
    pAlteraDados();
    // When the run leaves both FPartInativoBool and FPartInativo set, the focus goes to that field
    // so the user can correct it at once.
    if (FPartInativoBool && FPartInativo)
        FPartInativo->setFocus();
    // The run decides through FFechaTela whether the screen has done its work; while it is false
    // the window stays open and keeps what was typed.
    if (FFechaTela)
        close();
}

void TfrAlteracaoCamposLancamentoNovo::FormShow()
{
    TfrSimples_QZM::FormShow();
    // Covers a screen opened without a parameter list: company entries, no field, no key and the
    // entries page. Without this call the scope and the tabs would never be adjusted.
    if (!FCriado)
        Create(nullptr, tcLancamentos, twcNenhum, 0, QString(), 0, nullptr, QString(), tpLancamento, 0, 0);
    // Done on showing and not in the constructor, so a screen that is created but not shown leaves
    // its owner usable.
    if (m_dono)
        m_dono->setEnabled(false);
}

void TfrAlteracaoCamposLancamentoNovo::FormClose()
{
    TfrSimples_QZM::FormClose();
    // Must match the disabling in FormShow, otherwise the owner would stay locked after the window
    // closes. The first test covers an owner that no longer exists.
    if (m_dono && !m_dono->isEnabled())
        m_dono->setEnabled(true);
}

void TfrAlteracaoCamposLancamentoNovo::FormKeyDown(QKeyEvent *event)
{
    // The base sees the key first; Page Down is then accepted, so it does not reach a parent
    // widget, and runs the same path as the OK button.
    TfrSimples_QZM::FormKeyDown(event);
    if (event->key() == Qt::Key_PageDown) {
        event->accept();
        spOkClick();
    }
}

// Gives null when the owner is some other window or is gone, so callers have to test the result.
TfrConsultaLancamento *TfrAlteracaoCamposLancamentoNovo::consulta() const
{
    return qobject_cast<TfrConsultaLancamento *>(m_dono.data());
}

// Keys handed over by the owner replace the count from the grid, even when that list is empty,
// which counts as 0 selected rows. ajustaAbasEmpresa and ajustaEscopo both rely on this number.
int TfrAlteracaoCamposLancamentoNovo::linhasSelecionadasOwner() const
{
    if (FTemChavesOwner)
        return int(FChavesOwner.size());
    return linhasSelecionadasGrid(m_dono);
}

void uAlteracaoCamposLancamentoNovo_Initialization()
{
    // Makes the class available by name in the class registry; the matching finalization must
    // remove the same name.
    RegisterClass<TfrAlteracaoCamposLancamentoNovo>(QString::fromLatin1(kClasseAlteracao));
}

void uAlteracaoCamposLancamentoNovo_Finalization() { UnRegisterClass(QString::fromLatin1(kClasseAlteracao)); }

} // namespace zorv
