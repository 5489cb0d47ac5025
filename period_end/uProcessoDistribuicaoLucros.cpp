/*
 * Lays out the profit-distribution screen, collects its controls into one options value and hands
 * that to the calculation object, which fills the rows the grid shows. The constructor builds the
 * widgets; SetDadosGrid then creates the managers and the calculation object, and FormCreate does
 * the first load. Field events lead into three steps: setListaSocios loads the partners,
 * setValorSaldo refreshes the amount, and setDataSetFilter recomputes the rows and then the
 * totals. Opcoes reads the controls afresh on each call, so a control must hold its new value
 * before a step that depends on it runs. Without a database connection m_calculo stays null, and
 * the loading and recomputing steps return early.
 */
#include "period_end/uProcessoDistribuicaoLucros.h"

#include "period_end/DadosLancamentoDistribuicao.h"
#include "platform/accounting/TContasPlanosMGR.h"
#include "platform/accounting/TEmpresas_TSoc_CotasMGR.h"
#include "platform/accounting/TSociosMGR.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/rtl/ListaObj.h"
#include "platform/services/Dialogs.h"
#include "platform/ui/Caixas.h"
#include "platform/ui/TBloqueioLancamento_QZM.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TDBGrid_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TEdit_Numerico_Padrao_QZM.h"
#include "platform/ui/TInconsistencias_QZM.h"
#include "platform/ui/TPackagesUtil.h"
#include "platform/ui/TResourceCountQZM.h"
#include "platform/ui/TSelecionaFiliais_QZM.h"
#include "platform/ui/Toolbar.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace zorv {

namespace {

// Becomes the form's objectName, which Processo writes to the log event as the screen name;
// changing it changes what is logged.
const QString kTelaDistribuicao = QStringLiteral("frProcessoDistribuicaoLucros");

// The field is taken as buddy, so callers create the editor first and its label afterwards. The
// parent owns the label, as usual in Qt.
QLabel *procDistRotulo(QWidget *parent, const char *nome, const QString &texto, QWidget *buddy)
{
    auto *l = new QLabel(texto, parent);
    l->setObjectName(QString::fromLatin1(nome));
    l->setBuddy(buddy);
    return l;
}

// Full dates get 96 pixels; other kinds, such as the month-and-year dtCOMPENVIO, get 72.
TEdit_Date_Padrao_QZM *procDistData(QWidget *parent, const char *nome, TTipoData tipo = tdData)
{
    auto *e = new TEdit_Date_Padrao_QZM(tipo, parent);
    e->setObjectName(QString::fromLatin1(nome));
    e->setFixedWidth(tipo == tdData ? 96 : 72);
    return e;
}

// Builds a code field together with the panel that shows its description. The caller places both
// in a layout. Null is an accepted result, so the field may be left empty.
TEdit_Codigo_Search_ZorvantA *procDistCodigo(QWidget *parent, const char *nome, TTipoCodigo tipo, int digitos,
                                             TEdit_Codigo_Search_QZM *master)
{
    auto *e = new TEdit_Codigo_Search_ZorvantA(parent);
    e->setObjectName(QString::fromLatin1(nome));
    e->SetTypeCodeZorvantA(tipo);
    e->SetDigitos(digitos);
    // The account fields pass edCODEMP here, which ties their lookup to the chosen company; the
    // revenue-code fields pass null and stay independent of it.
    if (master)
        e->SetEditMaster(master);
    e->SetAceitaRetornoNulo(true);
    e->setFixedWidth(80);
    // The panel's name is the field's name with its first two characters replaced by "pn":
    // edCODCTA gives pnCODCTA. The field name therefore needs a two-character prefix.
    e->SetPainelDescricao(novoPainelNome(parent, (QByteArray("pn") + QByteArray(nome).mid(2)).constData()));
    return e;
}

// Leaving a field this way does not recompute (the user goes back or gives up).
bool procDistSaidaSemEfeito(TExitKind how) { return how == TExitKind::BackTab || how == TExitKind::Escape || how == TExitKind::Up; }

} // namespace

// The base constructor has to run first, since montaPainel uses its pnCadastro_Padrao and
// edCODEMP. No data is touched here: the managers and m_calculo do not exist yet.
TfrProcessoDistribuicaoLucros::TfrProcessoDistribuicaoLucros(QWidget *parent) : TfrProcesso_Empresa_Grid_QZM(parent)
{
    setObjectName(kTelaDistribuicao);
    setWindowTitle(QStringLiteral("Processo de distribuição de lucros"));
    resize(1020, 640);
    montaPainel();
    montaGrid();
    montaBotoes();
}

TfrProcessoDistribuicaoLucros::~TfrProcessoDistribuicaoLucros() = default;

// Creates the fields, sets their starting values and connects their events last.
void TfrProcessoDistribuicaoLucros::montaPainel()
{
    auto *v = new QVBoxLayout(pnCadastro_Padrao);
    v->setContentsMargins(12, 4, 12, 4);
    v->setSpacing(4);
    QWidget *p = pnCadastro_Padrao;

    // Dates and book on one line.
    auto *linha1 = new QHBoxLayout;
    auto *gbDatas = new QGroupBox(QStringLiteral(" Datas "), p);
    gbDatas->setObjectName(QStringLiteral("gbDatas"));
    auto *gd = new QGridLayout(gbDatas);
    edDataIni = procDistData(gbDatas, "edDataIni");
    edDataIni->setToolTip(QStringLiteral("Pressione F9 para consultar as distribuições de lucros"));
    edDataFim = procDistData(gbDatas, "edDataFim");
    edDataFim->setEditInicial(edDataIni);
    edDataRecibo = procDistData(gbDatas, "edDataRecibo");
    const QDate hoje = TEdit_Date_Padrao_QZM::Hoje();
    edDataIni->SetData(QDate(hoje.year(), hoje.month(), 1));
    // The default period is the current month. Going to the first of the next month and back one
    // day gives the right last day for any month length: in February 2024, 1 February becomes 1
    // March, then 29 February. The receipt date gets no default here.
    edDataFim->SetData(QDate(hoje.year(), hoje.month(), 1).addMonths(1).addDays(-1));
    gd->addWidget(procDistRotulo(gbDatas, "lbDataIni", QStringLiteral("Data inicial:"), edDataIni), 0, 0);
    gd->addWidget(edDataIni, 0, 1);
    gd->addWidget(procDistRotulo(gbDatas, "lbDataFim", QStringLiteral("Data final:"), edDataFim), 0, 2);
    gd->addWidget(edDataFim, 0, 3);
    gd->addWidget(procDistRotulo(gbDatas, "lbDataRecibo", QStringLiteral("Data do recibo:"), edDataRecibo), 0, 4);
    gd->addWidget(edDataRecibo, 0, 5);
    linha1->addWidget(gbDatas);
    rgContabilizacao = new TRadioGroup_Padrao_QZM(QStringLiteral(" Contabilização "),
                                                  {QStringLiteral("Fiscal"), QStringLiteral("Societária")}, p);
    rgContabilizacao->setObjectName(QStringLiteral("rgContabilizacao"));
    // The index goes into the options as it stands, so the order of the two texts carries meaning:
    // 0 is "Fiscal", 1 is "Societária".
    rgContabilizacao->SetItemIndex(0);
    linha1->addWidget(rgContabilizacao);
    linha1->addStretch(1);
    v->addLayout(linha1);

    // The value to distribute.
    auto *gbValor = new QGroupBox(p);
    gbValor->setObjectName(QStringLiteral("gbValor"));
    auto *gv = new QGridLayout(gbValor);
    edCODCTA = procDistCodigo(gbValor, "edCODCTA", tcContasPlanoContasAnalitica, 10, edCODEMP);
    gv->addWidget(procDistRotulo(gbValor, "lbCODCTA", QStringLiteral("Conta:"), edCODCTA), 0, 0);
    gv->addWidget(edCODCTA, 0, 1);
    gv->addWidget(edCODCTA->PainelDescricao(), 0, 2, 1, 3);
    edCodCtaBase = procDistCodigo(gbValor, "edCodCtaBase", tcContasPlanoContasAnaliticaFormula, 10, edCODEMP);
    gv->addWidget(procDistRotulo(gbValor, "lbCodCtaBase", QStringLiteral("Conta base para valor do lucro:"),
                                 edCodCtaBase),
                  1, 0);
    gv->addWidget(edCodCtaBase, 1, 1);
    gv->addWidget(edCodCtaBase->PainelDescricao(), 1, 2, 1, 3);
    ckIgnoraZeramento = new QCheckBox(QStringLiteral("Ignorar zeramento"), gbValor);
    ckIgnoraZeramento->setObjectName(QStringLiteral("ckIgnoraZeramento"));
    cbSaldo = new TComboBox_Padrao_QZM(gbValor);
    cbSaldo->setObjectName(QStringLiteral("cbSaldo"));
    // The position of each text is its value: Opcoes sends the index as tipoSaldo and
    // HabilitaCampos compares it with tsdValorInformado. Reordering or inserting items would
    // change what the calculation receives.
    cbSaldo->SetItems({QStringLiteral("Movimento"), QStringLiteral("Atual"), QStringLiteral("Anterior"),
                       QStringLiteral("Valor informado")});
    cbSaldo->SetItemIndex(0);
    edValor = new TEdit_Numerico_Padrao_QZM(gbValor);
    edValor->setObjectName(QStringLiteral("edValor"));
    edValor->SetDigitosDecimais(2);
    edValor->SetAceitaNegativo(false);
    edValor->setFixedWidth(130);
    gv->addWidget(ckIgnoraZeramento, 2, 1, 1, 2);
    auto *linhaSaldo = new QHBoxLayout;
    linhaSaldo->addWidget(procDistRotulo(gbValor, "lbSaldo", QStringLiteral("Saldo:"), cbSaldo));
    linhaSaldo->addWidget(cbSaldo);
    linhaSaldo->addSpacing(12);
    linhaSaldo->addWidget(procDistRotulo(gbValor, "lbValor", QStringLiteral("Valor:"), edValor));
    linhaSaldo->addWidget(edValor);
    linhaSaldo->addStretch(1);
    gv->addLayout(linhaSaldo, 2, 3, 1, 2);
    gv->setColumnStretch(2, 1);
    v->addWidget(gbValor);

    // What the partners' quota register receives.
    auto *gbReinf = new QGroupBox(p);
    gbReinf->setObjectName(QStringLiteral("gbReinf"));
    auto *gr = new QHBoxLayout(gbReinf);
    edCODREC = procDistCodigo(gbReinf, "edCODREC", tcCodigoReceita, 6, nullptr);
    edCODREC->setToolTip(QStringLiteral("Código da receita da distribuição, levado às cotas dos sócios"));
    edCodRecConvenio = procDistCodigo(gbReinf, "edCodRecConvenio", tcCodigoReceita, 6, nullptr);
    edCodRecConvenio->setToolTip(QStringLiteral("Código da receita dos convênios, levado às cotas dos sócios"));
    // Edited as a month rather than a day; Opcoes reads it as a year-and-month number.
    dtCOMPENVIO = procDistData(gbReinf, "dtCOMPENVIO", tdReferencia);
    dtCOMPENVIO->setToolTip(QStringLiteral("Mês em que o pagamento é informado à Reinf, levado às cotas dos sócios"));
    gr->addWidget(procDistRotulo(gbReinf, "lbCODREC", QStringLiteral("Distribuição:"), edCODREC));
    gr->addWidget(edCODREC);
    gr->addWidget(edCODREC->PainelDescricao(), 1);
    gr->addWidget(procDistRotulo(gbReinf, "lbCodRecConvenio", QStringLiteral("Convênio:"), edCodRecConvenio));
    gr->addWidget(edCodRecConvenio);
    gr->addWidget(edCodRecConvenio->PainelDescricao(), 1);
    gr->addWidget(procDistRotulo(gbReinf, "lbCOMPENVIO", QStringLiteral("Competência de envio:"), dtCOMPENVIO));
    gr->addWidget(dtCOMPENVIO);
    v->addWidget(gbReinf);

    // Connected after the fields are created and filled. Had cbSaldo been connected before its
    // items were set, its index change would have reached HabilitaCampos while edValor was still
    // null.
    connect(edCODEMP, &TEdit_Codigo_Search_QZM::OnExit, this, [this](TExitKind) { edCODEMPExit(); });
    connect(edCODEMP, &TEdit_Codigo_Search_QZM::OnChange, this, [this] { HabilitaCampos(); });
    // The company and date fields drop the exit kind, so their handlers run however the field is
    // left, Esc and Shift+Tab included.
    connect(edDataIni, &TEdit_Date_Padrao_QZM::OnExit, this, [this](TExitKind) { edDataIniExit(); });
    connect(edDataFim, &TEdit_Date_Padrao_QZM::OnExit, this, [this](TExitKind) { edDataFimExit(); });
    connect(edCODCTA, &TEdit_Codigo_Search_QZM::OnExit, this, [this](TExitKind how) { edCODCTAFound(how); });
    connect(edCODCTA, &TEdit_Codigo_Search_QZM::OnChange, this, [this] { HabilitaCampos(); });
    connect(edCodCtaBase, &TEdit_Codigo_Search_QZM::OnExit, this, [this](TExitKind how) { edCodCtaBaseFound(how); });
    connect(cbSaldo, &QComboBox::currentIndexChanged, this, [this](int) { cbSaldoChange(); });
    // Qt emits clicked for user actions and not for setChecked, so setting the box from code does
    // not start a new balance reading.
    connect(ckIgnoraZeramento, &QCheckBox::clicked, this, [this] { ckIgnoraZeramentoClick(); });
    // The exit kind is tested here because edValorExit takes no argument.
    connect(edValor, &TEdit_Numerico_Padrao_QZM::OnExit, this, [this](TExitKind how) {
        if (!procDistSaidaSemEfeito(how))
            edValorExit();
    });
    connect(dtCOMPENVIO, &TEdit_Date_Padrao_QZM::OnExit, this, [this](TExitKind) { dtCOMPENVIOExit(); });
    // Lets eventFilter catch F9 on this field before the field handles it.
    edDataIni->installEventFilter(this);
}

// Defines the columns by dataset field name, the display rule for empty health-plan entries and
// the total labels. The names must match the fields of the partners dataset, and ColunaEditavel
// decides which columns accept typing.
void TfrProcessoDistribuicaoLucros::montaGrid()
{
    grGrid->AddColuna(QStringLiteral("BDCODSOC"), QStringLiteral("Código"), 70);
    grGrid->AddColuna(QStringLiteral("BDNOMSOC"), QStringLiteral("Sócio"), 220);
    grGrid->AddColuna(QStringLiteral("BDPERSOC"), QStringLiteral("% Rateio"), 80).Formato = QStringLiteral("#,##0.00");
    // The three amounts share width and format, so they are added in a loop; the order of this
    // list is their order in the grid.
    for (const auto &[campo, titulo] : std::initializer_list<std::pair<const char *, const char *>>{
             {"BDMOVIMENTO", "Valor da divisão"},
             {"BDIRRF", "IRRF"},
             {"BDCONVENIO", "Convênios"}})
        grGrid->AddColuna(QString::fromLatin1(campo), QString::fromUtf8(titulo), 110).Formato =
            QStringLiteral("#,##0.00");
    // Holds the code of a health-plan entry, not an amount. The amount is in BDVAL_TOTAL_LANC,
    // which is the field the health-plan total sums.
    grGrid->AddColuna(QStringLiteral("BDLANCPLANSAU"), QStringLiteral("Lançamento plano de saúde"), 190);
    grGrid->AddColuna(QStringLiteral("BDIRRFANT"), QStringLiteral("Compensação do IRRF anterior"), 210).Formato =
        QStringLiteral("#,##0.00");
    grGrid->AddColuna(QStringLiteral("BDLIQUIDO"), QStringLiteral("Valor líquido"), 110).Formato =
        QStringLiteral("#,##0.00");
    // An empty health-plan entry reads "0", as the editor takes it.
    grGrid->MostraDado = [](TDBGrid_Padrao_QZM &, const TCampoGrid &campo, bool, const QRect &, TCanvasGrid &,
                            const TColunaGrid &coluna, QString &texto) {
        // Changes the painted text alone; the field itself stays null in the dataset.
        if (coluna.FieldName.compare(QLatin1String("BDLANCPLANSAU"), Qt::CaseInsensitive) == 0 && campo.IsNull())
            texto = QStringLiteral("0");
    };
    // The focus events seen through this filter enable spEditar and trigger the load for the final
    // date when the user goes straight to the grid.
    grGrid->installEventFilter(this);

    lbTotalRateio = AddTotal(QStringLiteral("% Rateio:"), QStringLiteral("lbTotalRateio"));
    lbTotalValorDivisao = AddTotal(QStringLiteral("Valor da divisão:"), QStringLiteral("lbTotalValorDivisao"));
    lbTotalIRRF = AddTotal(QStringLiteral("IRRF:"), QStringLiteral("lbTotalIRRF"));
    lbTotalConvenio = AddTotal(QStringLiteral("Convênios:"), QStringLiteral("lbTotalConvenio"));
    lbTotalLancSaude = AddTotal(QStringLiteral("Plano de saúde:"), QStringLiteral("lbTotalLancSaude"));
    lbTotalIRRFAnt = AddTotal(QStringLiteral("Compensação IRRF:"), QStringLiteral("lbTotalIRRFAnt"));
    lbTotalValorLiquido = AddTotal(QStringLiteral("Valor líquido:"), QStringLiteral("lbTotalValorLiquido"));
}

// Adds the screen's own buttons to the inherited toolbar. Each one is moved before the same
// separator in turn, so the sequence of the calls sets the sequence of the buttons.
void TfrProcessoDistribuicaoLucros::montaBotoes()
{
    spConsulta->setVisible(true);
    spConsulta->setToolTip(QStringLiteral("Consulta distribuições de lucros"));
    spFiliais->setToolTip(QStringLiteral("Seleção de filiais..."));
    spEditar = tlbProcesso->AddButton(QStringLiteral("spEditar"), QStringLiteral("Editar"),
                                      QStringLiteral("Editar dados de lançamentos"), QStyle::SP_FileDialogDetailedView,
                                      QKeySequence(Qt::Key_F2));
    tlbProcesso->MoveBefore(spEditar, SeparadorCancelar());
    // Editing works on a grid row, so the button stays off until the grid receives focus in
    // eventFilter.
    spEditar->setEnabled(false);
    spImprimir = tlbProcesso->AddButton(QStringLiteral("spImprimir"), QStringLiteral("Recibos"),
                                        QStringLiteral("Recibos de distribuição de lucros"), QStyle::SP_FileIcon);
    tlbProcesso->MoveBefore(spImprimir, SeparadorCancelar());
    spPlanilha = tlbProcesso->AddButton(QStringLiteral("spPlanilha"), QStringLiteral("Planilha"),
                                        QStringLiteral("Planilha de distribuição de lucros"), QStyle::SP_DirIcon);
    tlbProcesso->MoveBefore(spPlanilha, SeparadorCancelar());
    pmPlanilha = new QMenu(spPlanilha);
    pmPlanilha->setObjectName(QStringLiteral("pmPlanilha"));
    miGerador = pmPlanilha->addAction(QStringLiteral("Gerador"));
    miGerador->setObjectName(QStringLiteral("miGerador"));
    miImportacao = pmPlanilha->addAction(QStringLiteral("Importação de distribuição de lucros"));
    miImportacao->setObjectName(QStringLiteral("miImportacao"));
    spPlanilha->setMenu(pmPlanilha);
    // With InstantPopup a press opens the menu and the button triggers no action of its own, which
    // is why the menu items are connected below and spPlanilha is not.
    spPlanilha->setPopupMode(QToolButton::InstantPopup);
    connect(spEditar, &QToolButton::clicked, this, [this] { spEditarClick(); });
    connect(spImprimir, &QToolButton::clicked, this, [this] { spImprimirClick(); });
    connect(miGerador, &QAction::triggered, this, [this] { miGeradorClick(); });
    connect(miImportacao, &QAction::triggered, this, [this] { miImportacaoClick(); });
}

// ------------------------------------------------------------------------------------------------
// Creation
// ------------------------------------------------------------------------------------------------

void TfrProcessoDistribuicaoLucros::SetDadosGrid()
{
    // Both managers must exist before the steps below: the calculation object is built on
    // m_socios, and SetGrid attaches that same manager to the grid. Rows changed by a calculation
    // are thus the rows on display.
    m_contas = TContasPlanosMGR::CreateMgr(this, false);
    m_socios = TSociosMGR::CreateMgr(this, false, false);
    // With no default connection m_calculo remains null. The screen still opens, but loads and
    // recalculations do nothing and PodeIniciarProcesso refuses to start.
    Connection *c = Connection::defaultConnection();
    if (c)
        m_calculo = std::make_unique<TDistribuicaoLucros>(*c, *m_socios);
    SetGrid(m_socios, FieldsContainer);
}

// Puts the state back to its starting point and does the first load. That load has an effect only
// if SetDadosGrid has already created m_calculo.
void TfrProcessoDistribuicaoLucros::FormCreate()
{
    TfrProcesso_Empresa_Grid_QZM::FormCreate();
    FIndice = -1;
    FImportacaoOK = false;
    FSearchSpell.clear();
    // Left blank, this field reaches the calculation as competence 0.
    dtCOMPENVIO->clear();
    setListaSocios(true, true);
    HabilitaCampos();
}

void TfrProcessoDistribuicaoLucros::FormDestroy()
{
    // Released before the base tears down, because the calculation object was built on m_socios
    // and should not outlive it.
    m_calculo.reset();
    TfrProcesso_Empresa_Grid_QZM::FormDestroy();
}

void TfrProcessoDistribuicaoLucros::OnActivate()
{
    TfrProcesso_Empresa_Grid_QZM::OnActivate();
    // The flag is public, so code outside this class can set it to have the totals read again when
    // the user comes back to the screen.
    if (FImportacaoOK)
        AtualizaTotalizador();
}

// Takes a snapshot of the controls. Later edits do not alter a value already returned, so callers
// ask again whenever the screen may have changed.
TOpcoesDistribuicao TfrProcessoDistribuicaoLucros::Opcoes() const
{
    TOpcoesDistribuicao o;
    o.empresa = edCODEMP->ValorInteger();
    if (Connection *c = Connection::defaultConnection())
        o.cidadeEmpresa = CidadeEmpresaDistribuicao(*c, o.empresa);
    const QString filiais = FEmpresas();
    // Builds the list of companies whose balances count. The screen's own company is left out when
    // it is the whole list, but kept when others accompany it: for company 5, "5" gives an empty
    // list and "5,7" gives 5 and 7. Text that is not a positive number is dropped, because toInt
    // yields 0 for it.
    for (const QString &parte : filiais.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const int e = parte.trimmed().toInt();
        if (e > 0 && !(e == o.empresa && filiais.trimmed() == QString::number(o.empresa)))
            o.empresasSaldo << e;
    }
    o.dataInicial = edDataIni->GetData();
    o.dataFinal = edDataFim->GetData();
    o.dataRecibo = edDataRecibo->GetData();
    // A negative index, meaning no choice, is sent as 0, "Fiscal". The balance type below is
    // treated the same way and falls back to "Movimento".
    o.contabilizacao = std::max(0, rgContabilizacao->ItemIndex());
    o.conta = edCODCTA->ValorInteger();
    o.contaBase = edCodCtaBase->ValorInteger();
    o.ignoraZeramento = ckIgnoraZeramento->isChecked();
    o.tipoSaldo = std::max(0, cbSaldo->ItemIndex());
    o.valor = edValor->GetValor();
    o.codRec = edCODREC->ValorInteger();
    o.codRecConvenio = edCodRecConvenio->ValorInteger();
    // 0 stands for a blank competence, so the reading function is not called on an empty field.
    o.compEnvio = dtCOMPENVIO->IsBlank() ? 0 : dtCOMPENVIO->GetData_AnoMesBD();
    o.nomeUsuario = hostGlobals().WP_NOMEUSUARIO;
    // The screen keeps no saved default configuration: what the user typed
    // in the value (with no account, or "Valor informado") is the value, and
    // reading the balances again must not wipe it.
    o.possuiConfigPadrao = true;
    return o;
}

// ------------------------------------------------------------------------------------------------
// The grid
// ------------------------------------------------------------------------------------------------

bool TfrProcessoDistribuicaoLucros::gridHabilitado() const { return grGrid->isEnabled(); }

// Registers the sums behind the total labels. It runs after each load, so it has to be harmless
// when the sums are already there.
void TfrProcessoDistribuicaoLucros::adicionaAgregados()
{
    ClientDataSet *ds = DataSetGrid();
    if (!ds)
        return;
    // AtualizaTotalizador asks for these same names. It ignores a failed lookup, so a name changed
    // in one place alone would show as an empty total and not as an error.
    static const std::pair<const char *, const char *> agregados[] = {
        {"BDSOMA_PERSOC", "SUM(BDPERSOC)"},         {"BDSOMA_MOVIMENTO", "SUM(BDMOVIMENTO)"},
        {"BDSOMA_CONVENIO", "SUM(BDCONVENIO)"},     {"BDSOMA_LIQUIDO", "SUM(BDLIQUIDO)"},
        {"BDSOMA_LANCPLANSAU", "SUM(BDVAL_TOTAL_LANC)"}, {"BDSOMA_IRRF", "SUM(BDIRRF)"},
        {"BDSOMA_IRRFANT", "SUM(BDIRRFANT)"}};
    for (const auto &[nome, expressao] : agregados) {
        // Reading the aggregate serves as the existence test: an exception means it is missing,
        // and control falls through to AddAggregate. This avoids adding the same name twice.
        try {
            ds->AggregateValue(QString::fromLatin1(nome));
            continue;   // already there
        } catch (const std::exception &) {
        }
        ds->AddAggregate(QString::fromLatin1(nome), QString::fromLatin1(expressao));
    }
}

// Loads the partners for the current options and refreshes the totals, but does not recompute the
// rows; callers that need that call setDataSetFilter afterwards. The first argument has no effect;
// the second is passed on to CarregaSocios.
void TfrProcessoDistribuicaoLucros::setListaSocios(bool inicial, bool primeira)
{
    Q_UNUSED(inicial);
    // Cleared before the null test, so that no earlier partner list survives when nothing can be
    // loaded.
    FSocios.clear();
    if (!m_calculo)
        return;
    m_calculo->CarregaSocios(Opcoes(), primeira);
    FSocios = m_calculo->Socios();
    adicionaAgregados();
    if (edCODEMP->ValorInteger() > 0)
        AtualizaTotalizador();
}

// Reads the amount to distribute, then recomputes the rows from it.
void TfrProcessoDistribuicaoLucros::setValorSaldo()
{
    if (!m_calculo)
        return;
    // The findings list is shared with the process checks, so it is emptied first; otherwise old
    // findings would be shown as if this reading had produced them.
    Inconsistencias_QZM->Clear();
    // The amount must be in edValor before setDataSetFilter runs, because the recalculation takes
    // it from there through Opcoes.
    edValor->SetValor(m_calculo->ValorSaldo(Opcoes(), Inconsistencias_QZM));
    if (Inconsistencias_QZM->Count() > 0)
        Inconsistencias_QZM->Execute();
    // Runs even when findings were shown, which keeps the rows in step with the amount now on
    // screen.
    setDataSetFilter();
}

// Recomputes every row with the current options. An inactive dataset is left alone, so events
// fired before a load are harmless.
void TfrProcessoDistribuicaoLucros::setDataSetFilter()
{
    if (!m_calculo)
        return;
    ClientDataSet *ds = DataSetGrid();
    if (!ds || !ds->Active())
        return;
    // The grid is repainted once, at the end.
    ds->DisableControls();
    // The controls must be enabled again on failure too, or the grid would stay disconnected from
    // its data. The exception is then passed on to the caller.
    try {
        m_calculo->RecalculaTodos(Opcoes());
    } catch (...) {
        ds->EnableControls();
        throw;
    }
    ds->EnableControls();
    AtualizaTotalizador();
}

Currency TfrProcessoDistribuicaoLucros::fGetValorLancamentosPlanoSaude(int empresa, int chave, int socio) const
{
    return m_calculo ? m_calculo->ValorLancamentosPlanoSaude(empresa, chave, socio) : Currency();
}

// Copies the dataset's sums to the labels. With no rows, or when a sum cannot be read, the value
// handed to FormataTotal is an invalid QVariant.
void TfrProcessoDistribuicaoLucros::AtualizaTotalizador()
{
    ClientDataSet *ds = DataSetGrid();
    const bool vazio = !ds || !ds->Active() || ds->RecordCount() == 0;
    const auto total = [&](QLabel *l, const char *agregado) {
        QVariant v;
        if (!vazio) {
            // Caught per label, so one unreadable sum does not keep the others from being
            // refreshed.
            try {
                v = ds->AggregateValue(QString::fromLatin1(agregado));
            } catch (const std::exception &) {
            }
        }
        l->setText(FormataTotal(v));
    };
    total(lbTotalRateio, "BDSOMA_PERSOC");
    total(lbTotalValorDivisao, "BDSOMA_MOVIMENTO");
    total(lbTotalConvenio, "BDSOMA_CONVENIO");
    total(lbTotalLancSaude, "BDSOMA_LANCPLANSAU");
    total(lbTotalValorLiquido, "BDSOMA_LIQUIDO");
    total(lbTotalIRRF, "BDSOMA_IRRF");
    total(lbTotalIRRFAnt, "BDSOMA_IRRFANT");
}

// The first of two gates for typing in a cell: it fixes the columns by name, case included.
// FieldsContainerBeforeEditField can still refuse one of them according to the state of the
// calculation.
bool TfrProcessoDistribuicaoLucros::ColunaEditavel(const QString &campo) const
{
    return campo == QLatin1String("BDPERSOC") || campo == QLatin1String("BDMOVIMENTO")
        || campo == QLatin1String("BDCONVENIO") || campo == QLatin1String("BDLANCPLANSAU");
}

void TfrProcessoDistribuicaoLucros::FieldsContainerBeforeEditField(const QString &campo, bool &aceita)
{
    if (!m_calculo || !m_calculo->PodeEditar(campo)) {
        aceita = false;
        return;
    }
    // The code editor is set up for this column at the moment of editing. Its lookup follows
    // edCODEMP, and a null result is accepted so that the entry can be removed from the row.
    if (campo == QLatin1String("BDLANCPLANSAU")) {
        edCelulaCodigo->SetTypeCodeZorvantA(tcLancamentoPlanoSaude);
        edCelulaCodigo->SetEditMaster(edCODEMP);
        edCelulaCodigo->SetAceitaRetornoNulo(true);
    }
}

QString TfrProcessoDistribuicaoLucros::ValidaCelula(const QString &campo, const QVariant &valor)
{
    return m_calculo ? m_calculo->ValidaCelula(Opcoes(), campo, valor) : QString();
}

// Recomputes the edited row alone, unlike setDataSetFilter. The field name tells the calculation
// which value the user typed; the totals must follow, since they sum this row too.
void TfrProcessoDistribuicaoLucros::FieldsContainerAfterEditField(const QString &campo)
{
    if (!m_calculo)
        return;
    m_calculo->RecalculaLinha(Opcoes(), campo);
    AtualizaTotalizador();
}

void TfrProcessoDistribuicaoLucros::ZeraLinhas(int primeira, int ultima)
{
    if (m_calculo)
        m_calculo->Zera(primeira, ultima);
}

// ------------------------------------------------------------------------------------------------
// Field events
// ------------------------------------------------------------------------------------------------

void TfrProcessoDistribuicaoLucros::HabilitaCampos()
{
    // Recomputes the enabled state from the current contents, so it can be called at any time and
    // in any order.
    const bool conta = !edCODCTA->IsBlank();
    ckIgnoraZeramento->setEnabled(conta);
    cbSaldo->setEnabled(conta);
    const bool informado = cbSaldo->ItemIndex() == tsdValorInformado;
    // For company 3 with no account the amount can be typed whatever cbSaldo shows. Once an
    // account is filled in, "Movimento" locks the amount and "Valor informado" opens it again.
    // With no company it stays locked.
    edValor->setEnabled(edCODEMP->ValorInteger() > 0 && (!conta || informado));
}

// Reloads the partners for the company just left and warns if it has none.
void TfrProcessoDistribuicaoLucros::edCODEMPExit()
{
    HabilitaCampos();
    // When focus has gone to the grid, loading belongs to passaDataFinal, called from eventFilter.
    // Reloading here as a first load would replace the rows it brought.
    if (grGrid->hasFocus())
        return;
    setListaSocios(true, true);
    ClientDataSet *ds = DataSetGrid();
    if (ds && ds->Active() && ds->RecordCount() > 0) {
        setDataSetFilter();
        // These rows come from a first load, not from the final date, so the next entry into the
        // grid must run passaDataFinal.
        FPassouDataFinal = false;
        return;
    }
    // An empty company also gives no rows, but that is no reason for a warning.
    if (edCODEMP->ValorInteger() <= 0)
        return;
    DlgWarOk(QStringLiteral("A empresa não possui sócios com cotas cadastrados, portando não é possível gerar os "
                            "recibos."));
    edCODEMP->setFocus(Qt::OtherFocusReason);
}

void TfrProcessoDistribuicaoLucros::edDataIniExit()
{
    if (gridHabilitado())
        setListaSocios(true, false);
}

// Loads and recomputes for the final date. It is shared by leaving that field and by entering the
// grid without passing through it.
void TfrProcessoDistribuicaoLucros::passaDataFinal()
{
    // Without a final date nothing is loaded. The user is sent back to the field and
    // FPassouDataFinal stays false, so the next entry into the grid tries again.
    if (edDataFim->IsBlank()) {
        edDataFim->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (gridHabilitado()) {
        setListaSocios(true, false);
        setDataSetFilter();
        // Set after the load and the recalculation have finished. If either throws, or the grid is
        // disabled, the step still counts as pending.
        FPassouDataFinal = true;
    }
}

void TfrProcessoDistribuicaoLucros::edDataFimExit()
{
    // The date may have changed, so an earlier pass no longer counts.
    FPassouDataFinal = false;
    passaDataFinal();
    // passaDataFinal has already moved the focus back in this case, and there is no period for
    // which to read a balance.
    if (edDataFim->IsBlank())
        return;
    // The balance depends on the final date. This recomputes the rows a second time, now with the
    // new amount.
    setValorSaldo();
    ClientDataSet *ds = DataSetGrid();
    if (edCODEMP->ValorInteger() > 0 && (!ds || !ds->Active() || ds->RecordCount() == 0)) {
        DlgInfOk(QStringLiteral("Não foram encontradas cotas cadastradas para a data final informada no relatório. "));
        edDataFim->setFocus(Qt::OtherFocusReason);
    }
}

void TfrProcessoDistribuicaoLucros::edCODCTAFound(TExitKind how)
{
    // Done before the exit test: clearing the account and going back with Shift+Tab must still
    // update which fields are enabled.
    HabilitaCampos();
    if (procDistSaidaSemEfeito(how) || edCODCTA->IsBlank() || !edCODCTA->Vale())
        return;
    setValorSaldo();
}

// Unlike the account, the base account does not control which fields are enabled, so
// HabilitaCampos is not called here.
void TfrProcessoDistribuicaoLucros::edCodCtaBaseFound(TExitKind how)
{
    if (procDistSaidaSemEfeito(how) || edCodCtaBase->IsBlank() || !edCodCtaBase->Vale())
        return;
    setValorSaldo();
}

void TfrProcessoDistribuicaoLucros::cbSaldoChange()
{
    HabilitaCampos();
    setValorSaldo();
}

void TfrProcessoDistribuicaoLucros::ckIgnoraZeramentoClick() { setValorSaldo(); }

// The typed amount is already in edValor, so the rows are recomputed without reading a balance
// again.
void TfrProcessoDistribuicaoLucros::edValorExit() { setDataSetFilter(); }

void TfrProcessoDistribuicaoLucros::dtCOMPENVIOExit()
{
    // True means the competence is out of range for the receipt date; the user is told and sent
    // back to the field.
    if (!TEmpresas_TSoc_CotasMGR::fControlaCompEnvio(edDataRecibo, dtCOMPENVIO))
        return;
    DlgInfOk(QStringLiteral("Data competência fora do período de validade!\rCompetência máxima da entrega, é válido "
                            "até o mês seguinte ao final do trimestre."));
    dtCOMPENVIO->setFocus(Qt::OtherFocusReason);
}

// ------------------------------------------------------------------------------------------------
// Buttons and keys
// ------------------------------------------------------------------------------------------------

void TfrProcessoDistribuicaoLucros::spConsultaClick()
{
    // The query form is found by its class name, like the other forms opened below, so this unit
    // needs none of their headers. F9 on the initial date ends here as well.
    TfrProcesso_Empresa_Grid_QZM::spConsultaClick();
    TPackagesUtil::CarregaForm(this, QStringLiteral("TfrConsultaDistribuicaoLucros"));
}

void TfrProcessoDistribuicaoLucros::spEditarClick()
{
    ClientDataSet *ds = DataSetGrid();
    if (!ds || !ds->Active() || ds->RecordCount() == 0)
        return;
    TListaObj p;
    // The list is positional: company, partners manager, account, receipt-date field. The form
    // that opens must read it in this order. The manager and the date field are this screen's own
    // objects, so they have to stay alive while that form uses them.
    p.AddInteger(edCODEMP->ValorInteger()).AddRef(m_socios).AddInteger(edCODCTA->ValorInteger()).AddRef(edDataRecibo);
    TPackagesUtil::CarregaFormParamsObj(QStringLiteral("TfrLancamentoDistribuicaoLucros"), this, p);
}

void TfrProcessoDistribuicaoLucros::spImprimirClick()
{
    TPackagesUtil::CarregaForm(this, QStringLiteral("TfrRelReciboDistribuicaoLucros"));
}

void TfrProcessoDistribuicaoLucros::miGeradorClick()
{
    TPackagesUtil::CarregaForm(this, QStringLiteral("TfrGeradorPlanilhaDistLucro"));
}

void TfrProcessoDistribuicaoLucros::miImportacaoClick()
{
    TPackagesUtil::CarregaForm(this, QStringLiteral("TfrImportacaoDistribuicaoLucros"));
}

void TfrProcessoDistribuicaoLucros::FormKeyDown(QKeyEvent *event)
{
    TfrProcesso_Empresa_Grid_QZM::FormKeyDown(event);
}

bool TfrProcessoDistribuicaoLucros::eventFilter(QObject *watched, QEvent *event)
{
    // The event type is tested before the cast, which is valid for key events only. Returning true
    // consumes F9, so neither the field nor the base filter sees it.
    if (watched == edDataIni && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F9) {
        spConsultaClick();
        return true;
    }
    if (watched == grGrid) {
        if (event->type() == QEvent::FocusIn) {
            spEditar->setEnabled(true);
            // Covers a click straight into the grid: the rows must match the final date before
            // they are edited. Once FPassouDataFinal is set, returning to the grid does not reload
            // and so keeps the typed values.
            if (!FPassouDataFinal)
                passaDataFinal();
        } else if (event->type() == QEvent::FocusOut) {
            // The editor over a cell and the dialog it opens keep the row's button.
            spEditar->setEnabled(!CampoEmEdicao().isEmpty());
        }
    }
    // The grid's focus events are observed and not consumed, so the base still handles them.
    return TfrProcesso_Empresa_Grid_QZM::eventFilter(watched, event);
}

// ------------------------------------------------------------------------------------------------
// The process
// ------------------------------------------------------------------------------------------------

bool TfrProcessoDistribuicaoLucros::PodeIniciarProcesso()
{
    if (!TfrProcesso_Empresa_Grid_QZM::PodeIniciarProcesso())
        return false;
    if (!m_calculo)
        return false;
    // The checks work on one snapshot of the screen.
    const TOpcoesDistribuicao o = Opcoes();
    const bool pode = m_calculo->PodeIniciarProcesso(o, Inconsistencias_QZM);
    // The partner list and the totals are refreshed whether or not the checks pass.
    FSocios = m_calculo->Socios();
    AtualizaTotalizador();
    return pode;
}

QString TfrProcessoDistribuicaoLucros::GetMsgConfirmacaoProcesso()
{
    return QStringLiteral("Deseja contabilizar a distribuição de lucros?");
}

bool TfrProcessoDistribuicaoLucros::GetProcesso()
{
    // Posting is the default, and an unattended run keeps it.
    FContabilizar = true;
    if (FBaseAutoTestes)
        return true;
    const int r = MessageDlgQZM(GetMsgConfirmacaoProcesso(), mtConfirmation, mbYesNoCancel);
    if (r == mrCancel)
        return false;
    // Yes and No both let the process go on; the answer differs only in this flag, which Processo
    // passes to the calculation. Only Cancel stops it.
    FContabilizar = r == mrYes;
    return true;
}

// Relies on PodeIniciarProcesso having refused a null m_calculo, since the pointer is used here
// without another test.
void TfrProcessoDistribuicaoLucros::Processo()
{
    TfrProcesso_Empresa_Grid_QZM::Processo();
    // Reset first, so that a run that throws does not leave the previous run's result readable
    // through Resultado().
    m_resultado = TDistribuicaoLucros::Resultado();
    // The log event is filled before the run because the calculation receives its address.
    // InicializaVariaveis comes first, as it would otherwise undo the settings that follow.
    FLogEvent.InicializaVariaveis();
    FLogEvent.SetTipoAcao(4);
    FLogEvent.SetTabela(QStringLiteral("ZORV_TDIST_LUCRO"));
    FLogEvent.setNomeTela(objectName());
    FLogEvent.SetEmpresaAtual(edCODEMP->ValorInteger());
    m_resultado = m_calculo->Processo(Opcoes(), FContabilizar, Inconsistencias_QZM, BloqueioLancamento_Padrao_QZM,
                                      &FLogEvent);
    // Read before the outcome is tested, so the list is refreshed after a refused run too.
    FSocios = m_calculo->Socios();
    // The run refused (lock, an answer, findings): the screen has said why.
    if (!m_resultado.executou)
        AbortaProcesso();
}

void TfrProcessoDistribuicaoLucros::FimProcesso()
{
    TResourceCountQZM::Increment(this, 19, 4);
    TfrProcesso_Empresa_Grid_QZM::FimProcesso();
    // Shown last, after the base has finished its own closing steps.
    DlgInfOk(QStringLiteral("Processo executado com sucesso!"));
}

// Makes the form available by name to code that opens forms through the class registry. The
// finalization below must use exactly the same string to remove the entry.
void uProcessoDistribuicaoLucros_Initialization()
{
    RegisterClass<TfrProcessoDistribuicaoLucros>(QStringLiteral("TfrProcessoDistribuicaoLucros"));
}

void uProcessoDistribuicaoLucros_Finalization() { UnRegisterClass(QStringLiteral("TfrProcessoDistribuicaoLucros")); }

} // namespace zorv
