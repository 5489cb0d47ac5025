/*
 * Collects the choices that open the reconciliation centre, checks them and hands them over as one
 * parameter list. The constructor stacks four panels and wires the field rules, which enable the
 * participant, the cost centre and the tax-root search according to the records found.
 * PodeIniciarProcesso gathers the missing fields and asks whether the same centre is already open;
 * Processo then takes the values through CriaParametros and loads the centre by its class name. A
 * disabled field counts as zero in both steps, so the lock is checked for the same participant the
 * centre receives.
 */
#include "reconciliation/uFiltroCentralConciliacoes.h"

#include "reconciliation/FiltroCentralConciliacoesDados.h"
#include "reconciliation/uParametersList.h"

#include "platform/db/Connection.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/ListaObj.h"
#include "platform/ui/EditsPadrao.h"
#include "platform/ui/LookupKinds.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TEdit_Numerico_Padrao_QZM.h"
#include "platform/ui/TInconsistencias_QZM.h"
#include "platform/ui/TPackages_Padrao_QZM.h"
#include "platform/ui/TResourceCountQZM.h"
#include "platform/ui/TSelecionaFiliais_QZM.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace zorv {

namespace {

// Screens are found by these strings, not by type: this one is registered and unregistered under
// the first, and Processo loads the centre by the second. They have to match the registered names
// exactly.
constexpr const char *kClasseFiltroCentral = "TfrFiltroCentralConciliacoes";
constexpr const char *kClasseCentral = "TfrCentralConciliacoes";
// The usage counter's feature of the centre.
constexpr int kRecursoCentral = 3;
constexpr int kSistemaContabil = 4;
// Participants of this country have a Brazilian tax number.
constexpr int kPaisBrasil = 30;

// Holds the replaceable lock check in a function-local static, so it is created on first use and
// shared by every filter screen. While it is empty, centralAberta goes to the database service.
TfrFiltroCentralConciliacoes::TVerificaBloqueio &verificaBloqueioTeste()
{
    static TfrFiltroCentralConciliacoes::TVerificaBloqueio verifica;
    return verifica;
}

// A code edit with its search button and description panel on one row of a grid.
struct LinhaCodigoFiltro {
    // The pointers do not own anything: each widget is created with pai as its parent, which
    // deletes it.
    QLabel *rotulo;
    TEdit_Codigo_Search_ZorvantA *edit;
    QToolButton *botao;
    QLabel *painel;
};

// Builds one row and ties its four widgets together. nome is a suffix for the object names:
// "Conta" gives lbConta, edConta, spConsultaConta and pnConta. The caller keeps the returned
// pointers in its own fields and adds what is special to the row, such as a master edit.
LinhaCodigoFiltro criaLinhaCodigoFiltro(QWidget *pai, QGridLayout *grade, int linha, const QString &nome,
                                        const QString &rotulo, TTipoCodigo tipo, int digitos, const QString &retorno)
{
    LinhaCodigoFiltro l;
    l.rotulo = new QLabel(rotulo, pai);
    l.rotulo->setObjectName(QStringLiteral("lb") + nome);
    l.edit = new TEdit_Codigo_Search_ZorvantA(pai);
    l.edit->setObjectName(QStringLiteral("ed") + nome);
    l.edit->SetTypeCodeZorvantA(tipo);
    l.edit->SetDigitos(digitos);
    l.edit->SetCampoRetorno(retorno);
    l.edit->SetAceitaRetornoNulo(true);
    l.edit->setFixedWidth(90);
    l.rotulo->setBuddy(l.edit);
    l.botao = new QToolButton(pai);
    l.botao->setObjectName(QStringLiteral("spConsulta") + nome);
    l.botao->setIcon(pai->style()->standardIcon(QStyle::SP_FileDialogContentsView, nullptr, pai));
    l.botao->setToolTip(QStringLiteral("Consultar (F3)"));
    // Without focus the button stays out of the tab order, and clicking it does not take the focus
    // from the code being typed.
    l.botao->setFocusPolicy(Qt::NoFocus);
    l.botao->setAutoRaise(true);
    l.edit->SetBotaoSearch(l.botao);
    l.painel = new QLabel(pai);
    l.painel->setObjectName(QStringLiteral("pn") + nome);
    l.painel->setFrameShape(QFrame::StyledPanel);
    l.painel->setFrameShadow(QFrame::Sunken);
    // Together with the stretch montaPainelConta puts on column 3, this lets the description take
    // the width the fixed columns leave.
    l.painel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    l.edit->SetPainelDescricao(l.painel);
    grade->addWidget(l.rotulo, linha, 0);
    grade->addWidget(l.edit, linha, 1);
    grade->addWidget(l.botao, linha, 2);
    grade->addWidget(l.painel, linha, 3);
    return l;
}

// Shared by both ends of the amount range so that they accept the same values: nine whole digits
// and two decimals, from 0 to 999999999.99.
TEdit_Numerico_Padrao_QZM *criaEditValorFiltro(QWidget *pai, const QString &nome)
{
    auto *ed = new TEdit_Numerico_Padrao_QZM(pai);
    ed->setObjectName(nome);
    ed->SetDigitosInteiros(9);
    ed->SetDigitosDecimais(2);
    ed->SetAceitaNegativo(false);
    ed->setFixedWidth(120);
    return ed;
}

} // namespace

TfrFiltroCentralConciliacoes::TfrFiltroCentralConciliacoes(QWidget *parent) : TfrProcesso_Empresa_Padrao_QZM(parent)
{
    setObjectName(QStringLiteral("frFiltroCentralConciliacoes"));
    setWindowTitle(QStringLiteral("Filtro da Central de Conciliações"));
    resize(720, 560);
    spConsulta->setVisible(false);

    // Must come before the montaPainel calls: each one fetches this layout back from the panel
    // with a qobject_cast and uses the result without a null test.
    auto *layout = new QVBoxLayout(pnCadastro_Padrao);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->setSpacing(8);
    // The order of these four calls is the order of the panels from top to bottom.
    montaPainelDatas();
    montaPainelConta();
    montaPainelOpcoes();
    montaPainelExibir();
    layout->addStretch(1);
    // Needs every edit to exist, so it follows the panels.
    ligaEventos();

    // Each call links one pair, and the second widget of a call is the first of the next; a field
    // added to the screen must be inserted in this chain by splitting the pair around it. Disabled
    // fields are in the chain too, ready for when a rule enables them.
    QWidget::setTabOrder(edCODEMP, edDataIni);
    QWidget::setTabOrder(edDataIni, edDataFim);
    QWidget::setTabOrder(edDataFim, rgContabilizacao);
    QWidget::setTabOrder(rgContabilizacao, edConta);
    QWidget::setTabOrder(edConta, edParticipante);
    QWidget::setTabOrder(edParticipante, edCentroCusto);
    QWidget::setTabOrder(edCentroCusto, rgConciliar);
    QWidget::setTabOrder(rgConciliar, ckDestacarLancamentos);
    QWidget::setTabOrder(ckDestacarLancamentos, ckBuscarParticipantes);
    QWidget::setTabOrder(ckBuscarParticipantes, edDocumento);
    QWidget::setTabOrder(edDocumento, edComplemento);
    QWidget::setTabOrder(edComplemento, edValorMinimo);
    QWidget::setTabOrder(edValorMinimo, edValorMaximo);
    QWidget::setTabOrder(edValorMaximo, ckConciliado);
    QWidget::setTabOrder(ckConciliado, ckNaoConciliado);
    QWidget::setTabOrder(ckNaoConciliado, ckPendente);
    QWidget::setTabOrder(ckPendente, rgSinais);
}

TfrFiltroCentralConciliacoes::~TfrFiltroCentralConciliacoes() = default;

// "Datas" (the final date knows the initial one) beside "Contabilização".
void TfrFiltroCentralConciliacoes::montaPainelDatas()
{
    // Created without a parent; addLayout at the end of the method hands it to the panel's layout,
    // which then owns it.
    auto *linha = new QHBoxLayout;
    gbDatas = new QGroupBox(QStringLiteral("Datas"), pnCadastro_Padrao);
    gbDatas->setObjectName(QStringLiteral("gbDatas"));
    auto *datas = new QHBoxLayout(gbDatas);
    // Read once, so both dates come from the same day even if midnight passes in between.
    const QDate hoje = TEdit_Date_Padrao_QZM::Hoje();
    edDataIni = new TEdit_Date_Padrao_QZM(tdData, gbDatas);
    edDataIni->setObjectName(QStringLiteral("edDataIni"));
    edDataIni->SetData(QDate(hoje.year(), hoje.month(), 1));
    edDataIni->setFixedWidth(90);
    lbDataIni = new QLabel(QStringLiteral("Inicial:"), gbDatas);
    lbDataIni->setObjectName(QStringLiteral("lbDataIni"));
    lbDataIni->setBuddy(edDataIni);
    edDataFim = new TEdit_Date_Padrao_QZM(tdData, gbDatas);
    edDataFim->setObjectName(QStringLiteral("edDataFim"));
    // The last day of the month without a table of lengths: one month after the first, less one
    // day. In February of a leap year that goes to the first of March and back to the 29th.
    edDataFim->SetData(QDate(hoje.year(), hoje.month(), 1).addMonths(1).addDays(-1));
    edDataFim->setEditInicial(edDataIni);
    edDataFim->setFixedWidth(90);
    lbDataFim = new QLabel(QStringLiteral("Final:"), gbDatas);
    lbDataFim->setObjectName(QStringLiteral("lbDataFim"));
    lbDataFim->setBuddy(edDataFim);
    datas->addWidget(lbDataIni);
    datas->addWidget(edDataIni);
    datas->addSpacing(12);
    datas->addWidget(lbDataFim);
    datas->addWidget(edDataFim);
    datas->addStretch(1);

    // The item order is data: CriaParametros stores the index, so Fiscal is 0 and Societária 1.
    rgContabilizacao = new TRadioGroup_Padrao_QZM(QStringLiteral("Contabilização"),
                                                  {QStringLiteral("Fiscal"), QStringLiteral("Societária")},
                                                  pnCadastro_Padrao);
    rgContabilizacao->setObjectName(QStringLiteral("rgContabilizacao"));
    rgContabilizacao->SetColumns(2);
    rgContabilizacao->SetItemIndex(0);
    linha->addWidget(gbDatas, 1);
    linha->addWidget(rgContabilizacao);
    qobject_cast<QVBoxLayout *>(pnCadastro_Padrao->layout())->addLayout(linha);
}

// Account, participant and cost centre, each with its search and name.
void TfrFiltroCentralConciliacoes::montaPainelConta()
{
    auto *grade = new QGridLayout;
    grade->setHorizontalSpacing(6);
    const LinhaCodigoFiltro conta =
        criaLinhaCodigoFiltro(pnCadastro_Padrao, grade, 0, QStringLiteral("Conta"), QStringLiteral("Conta:"),
                              tcContasPlanoContasAnalitica, 6, QStringLiteral("BDCODTPLA"));
    lbConta = conta.rotulo;
    edConta = conta.edit;
    spConsultaConta = conta.botao;
    pnConta = conta.painel;
    // The account is looked up in the chart of the chosen company, so its edit follows edCODEMP.
    // The cost centre is tied in the same way; the participant has no master.
    edConta->SetEditMaster(edCODEMP);

    const LinhaCodigoFiltro participante =
        criaLinhaCodigoFiltro(pnCadastro_Padrao, grade, 1, QStringLiteral("Participante"),
                              QStringLiteral("Participante:"), tcParticipante, 9, QStringLiteral("BDCODTER"));
    lbParticipante = participante.rotulo;
    edParticipante = participante.edit;
    spConsultaParticipante = participante.botao;
    pnParticipante = participante.painel;
    // Stays closed until edContaAfterSearch finds an account that works with participants.
    edParticipante->setEnabled(false);

    const LinhaCodigoFiltro centro =
        criaLinhaCodigoFiltro(pnCadastro_Padrao, grade, 2, QStringLiteral("CentroCusto"),
                              QStringLiteral("Centro de custo:"), tcCentroPlanoCentroCustos, 6,
                              QStringLiteral("BDCODTPCC"));
    lbCentroCusto = centro.rotulo;
    edCentroCusto = centro.edit;
    spConsultaCentroCusto = centro.botao;
    pnCentroCusto = centro.painel;
    edCentroCusto->SetEditMaster(edCODEMP);
    // Opened by edCODEMPAfterSearch when the company has cost centres.
    edCentroCusto->setEnabled(false);
    grade->setColumnStretch(3, 1);
    grade->setColumnMinimumWidth(0, 110);
    qobject_cast<QVBoxLayout *>(pnCadastro_Padrao->layout())->addLayout(grade);
}

// Side, highlight, root search, document, complement and amount range.
void TfrFiltroCentralConciliacoes::montaPainelOpcoes()
{
    auto *linha = new QHBoxLayout;
    // The index goes straight into Conciliar: 0 both sides, 1 debit, 2 credit.
    rgConciliar = new TRadioGroup_Padrao_QZM(
        QStringLiteral("Conciliar a:"), {QStringLiteral("Ambos"), QStringLiteral("Débito"), QStringLiteral("Crédito")},
        pnCadastro_Padrao);
    rgConciliar->setObjectName(QStringLiteral("rgConciliar"));
    rgConciliar->SetColumns(3);
    rgConciliar->SetItemIndex(0);
    auto *marcas = new QVBoxLayout;
    ckDestacarLancamentos = new TCheckBox_Padrao_QZM(QStringLiteral("Destacar lançamentos conciliados"), pnCadastro_Padrao);
    ckDestacarLancamentos->setObjectName(QStringLiteral("ckDestacarLancamentos"));
    ckBuscarParticipantes =
        new TCheckBox_Padrao_QZM(QStringLiteral("Buscar participantes pela raíz do CNPJ"), pnCadastro_Padrao);
    ckBuscarParticipantes->setObjectName(QStringLiteral("ckBuscarParticipantes"));
    // aplicaRegraRaizCNPJ decides when this can be ticked.
    ckBuscarParticipantes->setEnabled(false);
    marcas->addWidget(ckDestacarLancamentos);
    marcas->addWidget(ckBuscarParticipantes);
    linha->addWidget(rgConciliar);
    linha->addLayout(marcas, 1);
    auto *pai = qobject_cast<QVBoxLayout *>(pnCadastro_Padrao->layout());
    pai->addLayout(linha);

    auto *grade = new QGridLayout;
    grade->setHorizontalSpacing(6);
    lbDocumento = new QLabel(QStringLiteral("Documento:"), pnCadastro_Padrao);
    lbDocumento->setObjectName(QStringLiteral("lbDocumento"));
    edDocumento = new TEdit_String_Padrao(pnCadastro_Padrao);
    edDocumento->setObjectName(QStringLiteral("edDocumento"));
    edDocumento->setMaxLength(15);
    edDocumento->setFixedWidth(150);
    lbDocumento->setBuddy(edDocumento);
    lbComplemento = new QLabel(QStringLiteral("Complemento:"), pnCadastro_Padrao);
    lbComplemento->setObjectName(QStringLiteral("lbComplemento"));
    edComplemento = new TEdit_String_Padrao(pnCadastro_Padrao);
    edComplemento->setObjectName(QStringLiteral("edComplemento"));
    edComplemento->setMaxLength(200);
    lbComplemento->setBuddy(edComplemento);
    lbValorMinimo = new QLabel(QStringLiteral("Valor mínimo:"), pnCadastro_Padrao);
    lbValorMinimo->setObjectName(QStringLiteral("lbValorMinimo"));
    edValorMinimo = criaEditValorFiltro(pnCadastro_Padrao, QStringLiteral("edValorMinimo"));
    lbValorMinimo->setBuddy(edValorMinimo);
    lbValorMaximo = new QLabel(QStringLiteral("Valor máximo:"), pnCadastro_Padrao);
    lbValorMaximo->setObjectName(QStringLiteral("lbValorMaximo"));
    edValorMaximo = criaEditValorFiltro(pnCadastro_Padrao, QStringLiteral("edValorMaximo"));
    lbValorMaximo->setBuddy(edValorMaximo);
    grade->addWidget(lbDocumento, 0, 0);
    // Spans the three columns to the right of the label, so the edit's 150 pixels do not widen
    // column 1, which the minimum amount shares.
    grade->addWidget(edDocumento, 0, 1, 1, 3, Qt::AlignLeft);
    grade->addWidget(lbComplemento, 1, 0);
    grade->addWidget(edComplemento, 1, 1, 1, 3);
    grade->addWidget(lbValorMinimo, 2, 0);
    grade->addWidget(edValorMinimo, 2, 1);
    grade->addWidget(lbValorMaximo, 2, 2, Qt::AlignRight);
    grade->addWidget(edValorMaximo, 2, 3, Qt::AlignLeft);
    grade->setColumnStretch(3, 1);
    grade->setColumnMinimumWidth(0, 110);
    pai->addLayout(grade);
}

// The stored states to show and the sign style of the amounts.
void TfrFiltroCentralConciliacoes::montaPainelExibir()
{
    auto *linha = new QHBoxLayout;
    gbExibirLancamentos = new QGroupBox(QStringLiteral("Exibir lançamentos:"), pnCadastro_Padrao);
    gbExibirLancamentos->setObjectName(QStringLiteral("gbExibirLancamentos"));
    auto *estados = new QVBoxLayout(gbExibirLancamentos);
    ckConciliado = new TCheckBox_Padrao_QZM(QStringLiteral("Conciliado"), gbExibirLancamentos);
    ckConciliado->setObjectName(QStringLiteral("ckConciliado"));
    ckNaoConciliado = new TCheckBox_Padrao_QZM(QStringLiteral("Não conciliado"), gbExibirLancamentos);
    ckNaoConciliado->setObjectName(QStringLiteral("ckNaoConciliado"));
    ckPendente = new TCheckBox_Padrao_QZM(QStringLiteral("Pendente"), gbExibirLancamentos);
    ckPendente->setObjectName(QStringLiteral("ckPendente"));
    // All three start ticked, so the untouched screen already meets the rule in
    // PodeIniciarProcesso that asks for at least one.
    for (TCheckBox_Padrao_QZM *ck : {ckConciliado, ckNaoConciliado, ckPendente}) {
        ck->SetChecked(true);
        estados->addWidget(ck);
    }
    // Items must stay in this order: FormataValor in the centre reads index 1 as the trailing
    // minus and 2 as the parentheses.
    rgSinais = new TRadioGroup_Padrao_QZM(QStringLiteral(" Apresentação de sinais "),
                                          {QStringLiteral("Sinal negativo à esquerda = -1.000,00"),
                                           QStringLiteral("Sinal negativo à direita = 1.000,00-"),
                                           QStringLiteral("Valor negativo entre parênteses = (1.000,00)")},
                                          pnCadastro_Padrao);
    rgSinais->setObjectName(QStringLiteral("rgSinais"));
    rgSinais->SetItemIndex(0);
    linha->addWidget(gbExibirLancamentos);
    linha->addWidget(rgSinais, 1);
    qobject_cast<QVBoxLayout *>(pnCadastro_Padrao->layout())->addLayout(linha);
}

// Connects the edits to the field rules. AfterSearch is a callable member, so assigning it takes
// the place of whatever handler it held, while OnExit is a signal and its handlers add up.
void TfrFiltroCentralConciliacoes::ligaEventos()
{
    edCODEMP->AfterSearch = [this](TEdit_Codigo_Search_QZM &, TDAOFactory *, bool &) { edCODEMPAfterSearch(); };
    edConta->AfterSearch = [this](TEdit_Codigo_Search_QZM &, TDAOFactory *, bool &) { edContaAfterSearch(); };
    edParticipante->AfterSearch = [this](TEdit_Codigo_Search_QZM &, TDAOFactory *, bool &) {
        edParticipanteAfterSearch();
    };
    connect(edParticipante, &TEdit_Codigo_Search_QZM::OnExit, this, [this](TExitKind) { edParticipanteExit(); });
    connect(edValorMinimo, &TEdit_Numerico_Padrao_QZM::OnExit, this, [this](TExitKind) { edValorMinimoExit(); });
}

// --- field rules ---------------------------------------------------------------------------

void TfrFiltroCentralConciliacoes::edCODEMPAfterSearch()
{
    // A company not found, or one with BDCODCENTROS null or zero, has no cost centres to choose
    // from; toInt() turns null into 0.
    const bool usaCentros = edCODEMP->Encontrado() && edCODEMP->Campo(QStringLiteral("BDCODCENTROS")).toInt() > 0;
    edCentroCusto->setEnabled(usaCentros);
    // The code is cleared along with the disabling, so one chosen for the previous company does
    // not come back when the field opens again.
    if (!usaCentros)
        edCentroCusto->SetCodigo(QString());
    if (edCODEMP->Encontrado())
        SelecionaFiliais->getLista(false);
}

// Opens the participant only for an account whose BDPARTICIPANTE is 1, and empties it otherwise.
void TfrFiltroCentralConciliacoes::edContaAfterSearch()
{
    const bool controla = edConta->Encontrado() && edConta->Campo(QStringLiteral("BDPARTICIPANTE")).toInt() == 1;
    edParticipante->setEnabled(controla);
    if (!controla)
        edParticipante->SetCodigo(QString());
    // Last on purpose: the rule looks at whether the participant is enabled and filled, and both
    // may just have changed.
    aplicaRegraRaizCNPJ();
}

void TfrFiltroCentralConciliacoes::edParticipanteAfterSearch() { aplicaRegraRaizCNPJ(); }

// Repeats the rule on leaving the field, so a code that was emptied or changed is judged even if
// no search ran.
void TfrFiltroCentralConciliacoes::edParticipanteExit() { aplicaRegraRaizCNPJ(); }

void TfrFiltroCentralConciliacoes::aplicaRegraRaizCNPJ()
{
    // Only a participant found, of the home country, has a CNPJ to take
    // the root of.
    bool pode = edParticipante->isEnabled() && !edParticipante->IsBlank() && edParticipante->Encontrado();
    // The country is read only from a participant that was found; in the other cases there is no
    // record to ask.
    if (pode) {
        const QVariant pais = edParticipante->Campo(QStringLiteral("BDCODPAIS"));
        // A participant without a country counts as Brazilian. Null or 30 allows the root search,
        // any other code refuses it.
        pode = pais.isNull() || pais.toInt() == kPaisBrasil;
    }
    // Disabling alone would not be enough: CriaParametros reads Checked() without asking whether
    // the box is enabled, so a tick left behind would still widen the search.
    ckBuscarParticipantes->setEnabled(pode);
    if (!pode)
        ckBuscarParticipantes->SetChecked(false);
}

// Copies the minimum over the maximum each time the minimum is left. Typing 100 thus asks for
// exactly 100, and a wider range needs the maximum typed afterwards.
void TfrFiltroCentralConciliacoes::edValorMinimoExit() { edValorMaximo->SetValor(edValorMinimo->GetValor()); }

// --- the check and the process ----------------------------------------------------------------

void TfrFiltroCentralConciliacoes::SetVerificaBloqueio(TVerificaBloqueio verifica)
{
    // Replaces the check for every filter screen until the next call; passing an empty function
    // brings the database service back.
    verificaBloqueioTeste() = std::move(verifica);
}

// Collects all the problems before showing any, so the user sees them in one go. The inherited
// check runs only when the list is empty.
bool TfrFiltroCentralConciliacoes::PodeIniciarProcesso()
{
    TInconsistencias_QZM &lista = *Inconsistencias_QZM;
    // The list outlives this call, so messages left from an earlier attempt would block this one.
    lista.Clear();
    // Blank is tested first, so Vale() is asked only about a code that was typed.
    const bool temEmpresa = !edCODEMP->IsBlank() && edCODEMP->Vale();
    const bool temDataIni = edDataIni->GetData().isValid();
    const bool temDataFim = edDataFim->GetData().isValid();
    // Without a company there is no chart to look the account up in: only
    // the company is then missing.
    const bool temConta = !edConta->IsBlank() && (!temEmpresa || edConta->Vale());
    if (!temEmpresa)
        lista.Add_Atencao(QStringLiteral("O campo empresa é obrigatório!"), edCODEMP);
    if (!temDataIni)
        lista.Add_Atencao(QStringLiteral("O campo data inicial é obrigatório!"), edDataIni);
    if (!temDataFim)
        lista.Add_Atencao(QStringLiteral("O campo data final é obrigatório!"), edDataFim);
    if (!temConta)
        lista.Add_Atencao(QStringLiteral("O campo conta é obrigatório!"), edConta);
    if (!ckConciliado->Checked() && !ckNaoConciliado->Checked() && !ckPendente->Checked())
        lista.Add_Atencao(QStringLiteral("Pelo menos uma das opções de conciliados precisa ser selecionada!"),
                          ckConciliado);
    // The lock's key needs the company, the account and the period.
    if (temEmpresa && temDataIni && temDataFim && temConta && centralAberta())
        lista.Add_Atencao(QStringLiteral("A Central de Conciliações já se encontra aberta para esta mesma empresa, "
                                         "conta, participante e período."));
    // Execute shows the list and the process stops here, whatever the number of entries; they are
    // all treated as blocking.
    if (lista.Count() > 0) {
        lista.Execute();
        return false;
    }
    return TfrProcesso_Padrao_QZM::PodeIniciarProcesso();
}

// Tells whether a centre with the same account, participant and period is held for any selected
// company. An empty selection runs no check and answers false.
bool TfrFiltroCentralConciliacoes::centralAberta()
{
    ChaveBloqueioCentral chave;
    chave.conta = edConta->ValorInteger();
    // Uses the same rule as CriaParametros: a disabled participant is 0.
    chave.participante = edParticipante->isEnabled() ? edParticipante->ValorInteger() : 0;
    chave.dataIni = edDataIni->GetData();
    chave.dataFim = edDataFim->GetData();
    // Works on a copy. The fallback assigned below captures the local servico by reference, so
    // storing it in the shared static would leave it pointing at a destroyed object.
    TVerificaBloqueio verifica = verificaBloqueioTeste();
    // Declared outside the if because the lambda uses it until the loop ends.
    std::unique_ptr<TBloqueioCentralConciliacao> servico;
    if (!verifica) {
        servico = std::make_unique<TBloqueioCentralConciliacao>(edCODEMP->GetConnection());
        verifica = [&servico](const ChaveBloqueioCentral &k) {
            return servico->VerifyBloqueio_CentralConciliacoes(k) > 0;
        };
    }
    // Company by company of the selection; the first one held is enough.
    const QStringList empresas = FEmpresas().split(QLatin1Char(','), Qt::SkipEmptyParts);
    // One key serves the whole loop and only its company changes; for the list "1,2" the check
    // runs for 1 and, if that one is free, for 2.
    for (const QString &empresa : empresas) {
        chave.empresa = empresa.trimmed().toInt();
        if (verifica(chave))
            return true;
    }
    return false;
}

// Takes a snapshot of the screen by value, so later edits to the fields do not reach the list
// already made. It validates nothing itself and relies on PodeIniciarProcesso having accepted the
// fields.
TParametersList TfrFiltroCentralConciliacoes::CriaParametros()
{
    TParametersList parametros;
    TParametersList *p = &parametros;
    p->Empresa = edCODEMP->ValorInteger();
    p->ListaFiliais = FEmpresas();
    p->PlanoContas = edCODEMP->GetCodigoPlanoContas();
    p->Conta = edConta->ValorInteger();
    p->DataIni = edDataIni->GetData();
    p->DataFim = edDataFim->GetData();
    // qMax turns a negative index into 0, the first option, so the centre does not receive an
    // index below its range. Conciliar and Sinais get the same treatment.
    p->Contabilizacao = qMax(0, rgContabilizacao->ItemIndex());
    p->Conciliar = qMax(0, rgConciliar->ItemIndex());
    p->Participante = edParticipante->isEnabled() ? edParticipante->ValorInteger() : 0;
    // Without a participant, Participantes keeps its default. With one it holds either that code
    // alone as text or, when the root search is ticked, what ParticipantesMesmaRaizCNPJ finds for
    // it.
    if (p->Participante > 0)
        p->Participantes = ckBuscarParticipantes->Checked()
                               ? ParticipantesMesmaRaizCNPJ(edParticipante->GetConnection(), p->Participante)
                               : QString::number(p->Participante);
    p->CentroCusto = edCentroCusto->isEnabled() ? edCentroCusto->ValorInteger() : 0;
    // Starts from an empty set and adds one stored state for each tick. The marked states, 3 to 5,
    // are not offered here, since they arise only inside the open centre.
    p->ExibirLancamentos = TSetStatusConciliacao();
    if (ckConciliado->Checked())
        p->ExibirLancamentos.include(scConciliadoBase);
    if (ckNaoConciliado->Checked())
        p->ExibirLancamentos.include(scNaoConciliadoBase);
    if (ckPendente->Checked())
        p->ExibirLancamentos.include(scPendenteBase);
    p->DestacarConciliados = ckDestacarLancamentos->Checked();
    p->BuscarParticipanteCNPJ = ckBuscarParticipantes->Checked();
    // Trimmed, so a field holding only spaces counts as empty.
    p->Documento = edDocumento->text().trimmed();
    p->ValorMinimo = edValorMinimo->GetValor();
    p->ValorMaximo = edValorMaximo->GetValor();
    p->Complemento = edComplemento->text().trimmed();
    p->Sinais = qMax(0, rgSinais->ItemIndex());
    p->Central = 0;
    return parametros;
}

// Passes the parameters first and then the company and date edits, in that order, and loads the
// centre by class name; this screen therefore needs none of the centre's headers.
void TfrFiltroCentralConciliacoes::Processo()
{
    TListaObj lista;
    lista.AddNew<TParametersListObj>(CriaParametros());
    lista.AddRef(edCODEMP).AddRef(edDataIni).AddRef(edDataFim);
    TPackages_Padrao_QZM pacotes(this);
    // The usage counter goes up only when the load reports success, so a failed opening is not
    // counted.
    if (pacotes.CarregaFormParamsObj(QString::fromLatin1(kClasseCentral), this, lista))
        TResourceCountQZM::Increment(this, kRecursoCentral, kSistemaContabil);
}

QString TfrFiltroCentralConciliacoes::GetMsgErroProcesso()
{
    return QStringLiteral("Não foi possível abrir a Central de Conciliações.");
}

// Makes the screen available by name; until this runs, a lookup of kClasseFiltroCentral in the
// registry has nothing to find.
void uFiltroCentralConciliacoes_Initialization()
{
    RegisterClass<TfrFiltroCentralConciliacoes>(QString::fromLatin1(kClasseFiltroCentral));
}

// Uses the same constant as the registration, so the entry removed is the one that was added.
void uFiltroCentralConciliacoes_Finalization() { UnRegisterClass(QString::fromLatin1(kClasseFiltroCentral)); }

} // namespace zorv
