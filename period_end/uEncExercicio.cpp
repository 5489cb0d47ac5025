/*
 * Drives the screen that sets up a year-end closing: company and branches, period, entry data,
 * transfer to equity and the accounts to zero. The constructor builds the panels and wires the
 * handlers; FormCreate adds the data managers. A new company or periodicity goes through
 * cbEncerramentoChange to aplicaPreparacao and on to AtualizaConsolidacao, while changes in the
 * account list end in HabilitaZeramento, which decides whether the save button is available.
 * SetListaObj fills in what an opener hands over, following the same path as typed values.
 */
#include "period_end/uEncExercicio.h"

#include "period_end/ZORV_TENCEXE_CONTASDBMGR.h"
#include "platform/accounting/TContasPlanosMGR.h"
#include "platform/db/TSQLMGR.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/rtl/ListaObj.h"
#include "platform/services/Dialogs.h"
#include "platform/tasks/TFiltroGluvo.h"
#include "platform/ui/Caixas.h"
#include "platform/ui/EditsPadrao.h"
#include "platform/ui/TEdit_String_Complemento_ZorvantA.h"
#include "platform/ui/TBloqueioLancamento_QZM.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TInconsistencias_QZM.h"
#include "platform/ui/TPackagesUtil.h"
#include "platform/ui/TScreenUserConfig.h"
#include "platform/ui/TSelecionaFiliais_QZM.h"
#include "platform/ui/Toolbar.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScopeGuard>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace zorv {

namespace {

QLabel *rotuloEnc(QWidget *parent, const char *nome, const QString &texto, QWidget *buddy)
{
    auto *l = new QLabel(texto, parent);
    l->setObjectName(QString::fromLatin1(nome));
    l->setBuddy(buddy);
    return l;
}

// The object names given by these helpers matter beyond styling: focaComponente finds a field by
// the name an opener sends, so a renamed field can no longer be focused from outside.
TEdit_Date_Padrao_QZM *dataEnc(QWidget *parent, const char *nome)
{
    auto *e = new TEdit_Date_Padrao_QZM(tdData, parent);
    e->setObjectName(QString::fromLatin1(nome));
    e->setFixedWidth(96);
    return e;
}

TEdit_String_Padrao *textoEnc(QWidget *parent, const char *nome, int maximo)
{
    auto *e = new TEdit_String_Padrao(parent);
    e->setObjectName(QString::fromLatin1(nome));
    e->setMaxLength(maximo);
    return e;
}

// A code edit of the company's plans with its search button and name panel
// on one row of grid (label, edit, button, panel).
TEdit_Codigo_Search_ZorvantA *codigoEnc(QWidget *parent, QGridLayout *grid, int linha, const char *nome,
                                        const QString &rotulo, TTipoCodigo tipo, int digitos,
                                        TEdit_Codigo_Search_QZM *master, QLabel *&painel)
{
    auto *e = new TEdit_Codigo_Search_ZorvantA(parent);
    e->setObjectName(QString::fromLatin1(nome));
    e->SetTypeCodeZorvantA(tipo);
    e->SetDigitos(digitos);
    e->SetEditMaster(master);
    e->SetAceitaRetornoNulo(true);
    e->setFixedWidth(80);
    auto *bt = new QToolButton(parent);
    // The related names are made by swapping the two-letter prefix: "edHist" gives the button
    // "spHist", the label "lbHist" and the panel "pnHist". The name passed in must therefore start
    // with a prefix of exactly two letters.
    bt->setObjectName(QStringLiteral("sp") + QString::fromLatin1(nome).mid(2));
    bt->setIcon(parent->style()->standardIcon(QStyle::SP_FileDialogContentsView));
    // Without a focus policy the button does not take the focus from the edit when it is clicked,
    // nor is it a stop in the tab order.
    bt->setFocusPolicy(Qt::NoFocus);
    bt->setAutoRaise(true);
    e->SetBotaoSearch(bt);
    // painel is a reference to the caller's pointer, which is set here. The joined QByteArray
    // lives until the end of the statement, so constData() stays valid during the call.
    painel = novoPainelNome(parent, (QByteArray("pn") + QByteArray(nome).mid(2)).constData());
    e->SetPainelDescricao(painel);
    grid->addWidget(rotuloEnc(parent, (QByteArray("lb") + QByteArray(nome).mid(2)).constData(), rotulo, e), linha, 0);
    grid->addWidget(e, linha, 1);
    grid->addWidget(bt, linha, 2);
    grid->addWidget(painel, linha, 3);
    return e;
}

// An object counts as its own ancestor, so events sent to the screen itself pass the test in
// eventFilter. A null object gives false.
bool ehAncestral(const QObject *talvezPai, const QObject *o)
{
    for (; o; o = o->parent())
        if (o == talvezPai)
            return true;
    return false;
}

} // namespace

// ------------------------------------------------------------------------------------------------
// Creation
// ------------------------------------------------------------------------------------------------

TfrEncExercicio::TfrEncExercicio(QWidget *parent) : TfrRelConsulta_Empresa_Conta_Padrao(parent), m_dono(parent)
{
    setObjectName(QStringLiteral("frEncExercicio"));
    setWindowTitle(QStringLiteral("Encerramento do exercício - zeramento"));
    // The counterpart is this screen's own account edit; the base's report
    // account plays no part in a closing.
    pnConta->hide();
    edCODCTA->setEnabled(false);

    // The panels stack on the screen in the order of these calls. montaPainelLancamentos must also
    // come before montaBotoes, which hands edDataLan to the posting lock, and ligaHandlers comes
    // last because it connects widgets made by the others.
    montaPainelPeriodo();
    montaPainelLancamentos();
    montaPainelTransferencia();
    montaPainelContas();
    montaBotoes();
    ligaHandlers();
    // Installed on the application, so that eventFilter sees keys pressed in the child widgets as
    // well; it sorts out by ancestry which of them concern this screen.
    qApp->installEventFilter(this);
}

TfrEncExercicio::~TfrEncExercicio()
{
    // Removed before the rest of the screen is torn down, so that events raised by the destruction
    // no longer pass through the filter.
    qApp->removeEventFilter(this);
}

// "Periodicidade", " Datas " and " Contabilização " side by side.
void TfrEncExercicio::montaPainelPeriodo()
{
    auto *linha = new QWidget(pnRelatorio_Padrao);
    linha->setObjectName(QStringLiteral("pnPeriodo"));
    auto *lo = new QHBoxLayout(linha);
    lo->setContentsMargins(0, 0, 0, 0);

    gbPeriodicidade = new QGroupBox(QStringLiteral("Periodicidade"), linha);
    gbPeriodicidade->setObjectName(QStringLiteral("gbPeriodicidade"));
    auto *gp = new QGridLayout(gbPeriodicidade);
    cbEncerramento = new QComboBox(gbPeriodicidade);
    cbEncerramento->setObjectName(QStringLiteral("cbEncerramento"));
    // The order carries meaning. Index 0 (Manual) frees the entry date and rules out a
    // preparation, 1 to 3 are passed to temPreparacaoCompleta as the closing kind, and
    // aplicaPreparacao leaves the transfer date open up to index 1.
    cbEncerramento->addItems({QStringLiteral("Manual"), QStringLiteral("Anual"), QStringLiteral("Trimestral"),
                              QStringLiteral("Mensal")});
    cbEncerramento->setCurrentIndex(0);
    gp->addWidget(rotuloEnc(gbPeriodicidade, "lbEncerramento", QStringLiteral("Encerramento:"), cbEncerramento), 0, 0);
    gp->addWidget(cbEncerramento, 0, 1);
    ckPreparacao = novaCaixa(gbPeriodicidade, "ckPreparacao", QStringLiteral("Utilizar preparação do encerramento"));
    gp->addWidget(ckPreparacao, 1, 0, 1, 2);
    ckPartidosPoliticos = novaCaixa(gbPeriodicidade, "ckPartidosPoliticos", QStringLiteral("Partidos políticos"));
    gp->addWidget(ckPartidosPoliticos, 2, 0, 1, 2);
    // Both boxes start closed because the closing is Manual. cbEncerramentoChange and
    // aplicaPreparacao open them once the company has a complete preparation for the chosen kind.
    ckPreparacao->setEnabled(false);
    ckPartidosPoliticos->setEnabled(false);
    lo->addWidget(gbPeriodicidade);

    gbDatas = new QGroupBox(QStringLiteral(" Datas "), linha);
    gbDatas->setObjectName(QStringLiteral("gbDatas"));
    auto *gd = new QGridLayout(gbDatas);
    edDataIni = dataEnc(gbDatas, "edDataIni");
    edDataIni->setToolTip(QStringLiteral("Pressione F9 para consultar encerramentos"));
    edDataFim = dataEnc(gbDatas, "edDataFim");
    edDataFim->setEditInicial(edDataIni);
    const QDate hoje = TEdit_Date_Padrao_QZM::Hoje();
    // The period starts as the whole current year; in 2024 that is 01/01/2024 to 31/12/2024. The
    // entry date is left alone here and gets its value when the user leaves the final date.
    edDataIni->SetData(QDate(hoje.year(), 1, 1));
    edDataFim->SetData(QDate(hoje.year(), 12, 31));
    gd->addWidget(rotuloEnc(gbDatas, "lbDataIni", QStringLiteral("Data inicial:"), edDataIni), 0, 0);
    gd->addWidget(edDataIni, 0, 1);
    gd->addWidget(rotuloEnc(gbDatas, "lbDataFim", QStringLiteral("Data final:"), edDataFim), 1, 0);
    gd->addWidget(edDataFim, 1, 1);
    lo->addWidget(gbDatas);

    rgContabilizacao = new TRadioGroup_Padrao_QZM(
        QStringLiteral(" Contabilização "),
        {QStringLiteral("Todos"), QStringLiteral("Fiscal"), QStringLiteral("Societária")}, linha);
    rgContabilizacao->setObjectName(QStringLiteral("rgContabilizacao"));
    rgContabilizacao->SetItemIndex(0);
    lo->addWidget(rgContabilizacao);
    lo->addStretch(1);
    LayoutRelatorio()->addWidget(linha);
}

// The zeroing entries: date, counterpart, history, complement, batch.
void TfrEncExercicio::montaPainelLancamentos()
{
    gbLancamentos = new QGroupBox(QStringLiteral(" Lançamentos "), pnRelatorio_Padrao);
    gbLancamentos->setObjectName(QStringLiteral("gbLancamentos"));
    auto *g = new QGridLayout(gbLancamentos);
    edDataLan = dataEnc(gbLancamentos, "edDataLan");
    g->addWidget(rotuloEnc(gbLancamentos, "lbDataLan", QStringLiteral("Data dos lançamentos:"), edDataLan), 0, 0);
    g->addWidget(edDataLan, 0, 1, 1, 2);
    // The name panel comes back through the last argument, so pnContaContrapartida may be used
    // after this call and not before. The same holds for the other code edits.
    edContaContrapartida = codigoEnc(gbLancamentos, g, 1, "edContaContrapartida", QStringLiteral("Conta:"),
                                     tcContasPlanoContasAnalitica, 10, edCODEMP, pnContaContrapartida);
    edHist = codigoEnc(gbLancamentos, g, 2, "edHist", QStringLiteral("Histórico:"), tcHistPlanoHistoricos, 6, edCODEMP,
                       pnHist);
    edCOMPL = new TEdit_String_Complemento_ZorvantA(gbLancamentos);
    edCOMPL->setObjectName(QStringLiteral("edCOMPL"));
    g->addWidget(rotuloEnc(gbLancamentos, "lbCOMPL", QStringLiteral("Complemento:"), edCOMPL), 3, 0);
    g->addWidget(edCOMPL, 3, 1, 1, 3);
    edLote = textoEnc(gbLancamentos, "edLote", 10);
    edLote->setFixedWidth(96);
    g->addWidget(rotuloEnc(gbLancamentos, "lbLote", QStringLiteral("Lote:"), edLote), 4, 0);
    g->addWidget(edLote, 4, 1, 1, 2);
    ckLancContraPartida = novaCaixa(gbLancamentos, "ckLancContraPartida", QStringLiteral("Lançar contrapartida"));
    g->addWidget(ckLancContraPartida, 5, 1, 1, 3);
    g->setColumnStretch(3, 1);
    LayoutRelatorio()->addWidget(gbLancamentos);
}

// The transfer of the result to equity, and its consolidation in the head office.
void TfrEncExercicio::montaPainelTransferencia()
{
    auto *linha = new QWidget(pnRelatorio_Padrao);
    linha->setObjectName(QStringLiteral("pnLinhaTransferencia"));
    auto *lo = new QHBoxLayout(linha);
    lo->setContentsMargins(0, 0, 0, 0);
    ckTransferencia =
        novaCaixa(linha, "ckTransferencia", QStringLiteral("Conta transferência para patrimônio líquido "), lo);
    lo->addSpacing(24);
    ckConsolidarResultado =
        novaCaixa(linha, "ckConsolidarResultado", QStringLiteral("Consolidar resultado na matriz"), lo);
    imInfoConsolidar = new QLabel(linha);
    imInfoConsolidar->setObjectName(QStringLiteral("imInfoConsolidar"));
    imInfoConsolidar->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(16, 16));
    imInfoConsolidar->setToolTip(QStringLiteral("Esta opção irá transferir o valor do resultado consolidado na empresa "
                                                "matriz, apenas quando esta possuir filiais e todas estiverem "
                                                "selecionadas."));
    lo->addWidget(imInfoConsolidar);
    lo->addStretch(1);
    ckConsolidarResultado->setEnabled(false);
    imInfoConsolidar->setEnabled(false);
    LayoutRelatorio()->addWidget(linha);

    pnTransferencia = new QGroupBox(pnRelatorio_Padrao);
    pnTransferencia->setObjectName(QStringLiteral("pnTransferencia"));
    auto *g = new QGridLayout(pnTransferencia);
    edDataTrans = dataEnc(pnTransferencia, "edDataTrans");
    g->addWidget(rotuloEnc(pnTransferencia, "lbDataTrans", QStringLiteral("Data dos lançamentos:"), edDataTrans), 0, 0);
    g->addWidget(edDataTrans, 0, 1, 1, 2);
    edLucro = codigoEnc(pnTransferencia, g, 1, "edLucro", QStringLiteral("Lucro:"), tcContasPlanoContasAnalitica, 10,
                        edCODEMP, pnLucro);
    edPrejuizo = codigoEnc(pnTransferencia, g, 2, "edPrejuizo", QStringLiteral("Prejuízo:"),
                           tcContasPlanoContasAnalitica, 10, edCODEMP, pnPrejuizo);
    edHistTrans = codigoEnc(pnTransferencia, g, 3, "edHistTrans", QStringLiteral("Histórico:"), tcHistPlanoHistoricos,
                            6, edCODEMP, pnHistTrans);
    edComplTrans = new TEdit_String_Complemento_ZorvantA(pnTransferencia);
    edComplTrans->setObjectName(QStringLiteral("edComplTrans"));
    g->addWidget(rotuloEnc(pnTransferencia, "lbComplTrans", QStringLiteral("Complemento:"), edComplTrans), 4, 0);
    g->addWidget(edComplTrans, 4, 1, 1, 3);
    edLoteTrans = textoEnc(pnTransferencia, "edLoteTrans", 10);
    edLoteTrans->setFixedWidth(96);
    g->addWidget(rotuloEnc(pnTransferencia, "lbLoteTrans", QStringLiteral("Lote:"), edLoteTrans), 5, 0);
    g->addWidget(edLoteTrans, 5, 1, 1, 2);
    g->setColumnStretch(3, 1);
    // Matches the unticked ckTransferencia. In Qt a disabled group box disables its children too,
    // whatever their own state, so this one call closes the whole transfer.
    pnTransferencia->setEnabled(false);
    LayoutRelatorio()->addWidget(pnTransferencia);
}

// " Contas para encerramento": the offered accounts with their check boxes.
void TfrEncExercicio::montaPainelContas()
{
    gbContas = new QGroupBox(QStringLiteral(" Contas para encerramento"), pnRelatorio_Padrao);
    gbContas->setObjectName(QStringLiteral("gbContas"));
    auto *v = new QVBoxLayout(gbContas);
    auto *titulo = new QHBoxLayout;
    ckTodasContas = new QCheckBox(gbContas);
    ckTodasContas->setObjectName(QStringLiteral("ckTodasContas"));
    lbTodasContas = rotuloEnc(gbContas, "lbTodasContas",
                              QStringLiteral("Mostrar todas as contas títulos dos grupos de encerramento:"), ckTodasContas);
    titulo->addWidget(lbTodasContas);
    titulo->addWidget(ckTodasContas);
    titulo->addStretch(1);
    v->addLayout(titulo);

    lvLista = new TListViewDB_QZM(gbContas);
    lvLista->setObjectName(QStringLiteral("lvLista"));
    // The account is the row's key; ContaJaEncerrada reads it back to compare the row with the
    // prepared accounts.
    lvLista->SetCampoChave(QStringLiteral("Conta"));
    lvLista->AddColuna(QStringLiteral("Conta"), QStringLiteral("CONTA"), 90);
    lvLista->AddColuna(QStringLiteral("Classificação"), QStringLiteral("BDCTALON"), 140);
    lvLista->AddColuna(QStringLiteral("Nome conta"), QStringLiteral("BDNOMCTA"), 320);
    // Counts from 0, so this is the "Classificação" column added second. A column inserted before
    // it requires a new number here, or ContaJaEncerrada would compare the wrong text.
    lvLista->SetColunaClassificacao(1);
    lvLista->setMinimumHeight(160);
    v->addWidget(lvLista, 1);
    LayoutRelatorio()->addWidget(gbContas, 1);
}

// The toolbar of the closing and the components that go with it.
void TfrEncExercicio::montaBotoes()
{
    QStyle *st = style();
    auto imagem = [](QToolButton *b, const char *nome) { b->setProperty("imagem", QString::fromLatin1(nome)); };
    spZeramento = AddBotao(QStringLiteral("spZeramento"), QStringLiteral("Gravar"),
                           QStringLiteral("Grava Encerramento do Exercício (Page Down)"),
                           st->standardIcon(QStyle::SP_DialogApplyButton));
    imagem(spZeramento, "spOk");
    spConsultaEncExe = AddBotao(QStringLiteral("spConsultaEncExe"), QStringLiteral("Consultar"),
                                QStringLiteral("Consulta Encerramento do Exercício"),
                                st->standardIcon(QStyle::SP_FileDialogContentsView));
    imagem(spConsultaEncExe, "spConsulta");
    spPreparacao = AddBotao(QStringLiteral("spPreparacao"), QStringLiteral("Preparação"),
                            QStringLiteral("Preparação do encerramento (F6)"),
                            st->standardIcon(QStyle::SP_FileDialogDetailedView));
    imagem(spPreparacao, "SPCONSULTADIFERENCA");
    pmPreparacao = new QMenu(spPreparacao);
    pmPreparacao->setObjectName(QStringLiteral("pmPreparacao"));
    miPreparacao = pmPreparacao->addAction(QStringLiteral("Preparação de encerramento do exercício (F6)"));
    miPreparacao->setObjectName(QStringLiteral("miPreparacao"));
    miPreparacao->setCheckable(true);
    miPreparacaoPP = pmPreparacao->addAction(QStringLiteral("Preparação de encerramento do exercício partidos políticos"));
    miPreparacaoPP->setObjectName(QStringLiteral("miPreparacaoPP"));
    miPreparacaoPP->setCheckable(true);
    spPreparacao->setMenu(pmPreparacao);
    // With InstantPopup a press opens the menu and the button's own action is not triggered, which
    // is why ligaHandlers connects the two menu items and not spPreparacao.
    spPreparacao->setPopupMode(QToolButton::InstantPopup);
    spConsultaDetalhada = AddBotao(QStringLiteral("spConsultaDetalhada"), QStringLiteral("Empresas"),
                                   QStringLiteral("Empresas com encerramento de exercício"),
                                   st->standardIcon(QStyle::SP_DirIcon));
    spCentroCusto = AddBotao(QStringLiteral("spCentroCusto"), QStringLiteral("Centros de custo"),
                             QStringLiteral("Centros de custo"), st->standardIcon(QStyle::SP_FileDialogListView));
    imagem(spCentroCusto, "spcc");
    spCentroCusto->hide();
    spFiliais->setToolTip(QStringLiteral("Seleção de filiais..."));

    BloqueioLancamento_QZM = new TBloqueioLancamento_QZM(this);
    BloqueioLancamento_QZM->setObjectName(QStringLiteral("BloqueioLancamento_QZM"));
    BloqueioLancamento_QZM->SetEditEmpresa(edCODEMP);
    // The same edit serves as both ends of the lock's range: what is checked is the single day on
    // which the entries are dated, not the closing period.
    BloqueioLancamento_QZM->SetEditDataInicial(edDataLan);
    BloqueioLancamento_QZM->SetEditDataFinal(edDataLan);
    BloqueioLancamento_QZM->SetBloqueiaProcesso(true);
    BloqueioLancamento_QZM->SetShowMessages(true);

    Inconsistencias_QZM = new TInconsistencias_QZM(this);
    Inconsistencias_QZM->setObjectName(QStringLiteral("Inconsistencias_QZM"));
}

void TfrEncExercicio::ligaHandlers()
{
    // This signal also comes when code changes the index, so the dependent options are brought up
    // to date in that case too.
    connect(cbEncerramento, &QComboBox::currentIndexChanged, this, [this](int) { cbEncerramentoChange(); });
    cbEncerramento->installEventFilter(this);
    edDataIni->installEventFilter(this);
    // clicked() reports the user's clicks but not setChecked(). Code that changes one of these
    // boxes must call what depends on it, as aplicaPreparacao does with ckPartidosPoliticosClick.
    connect(ckPreparacao, &QCheckBox::clicked, this, [this] { ckPreparacaoClick(); });
    connect(ckPartidosPoliticos, &QCheckBox::clicked, this, [this] { ckPartidosPoliticosClick(); });
    connect(ckTransferencia, &QCheckBox::clicked, this, [this] { ckTransferenciaClick(); });
    connect(ckConsolidarResultado, &QCheckBox::clicked, this, [this] { ckConsolidarResultadoClick(); });
    connect(ckTodasContas, &QCheckBox::clicked, this, [this] { ckTodasContasClick(); });
    connect(edDataIni, &TEdit_Date_Padrao_QZM::OnExit, this, [this](TExitKind k) {
        // Set before the handler runs, because edDataIniExit takes no argument and reads the flag
        // to tell whether Escape was pressed.
        m_saiuComEsc = k == TExitKind::Escape;
        edDataIniExit();
    });
    connect(edDataFim, &TEdit_Date_Padrao_QZM::OnExit, this, [this](TExitKind) { edDataFimExit(); });
    connect(edDataLan, &TEdit_Date_Padrao_QZM::OnExit, this, [this](TExitKind k) {
        // Leaving with Escape skips the check; otherwise a user with a refused date would be sent
        // back to the field and could not get out of it.
        if (k != TExitKind::Escape)
            edDataLanExit();
    });
    connect(edDataTrans, &TEdit_Date_Padrao_QZM::OnExit, this, [this](TExitKind k) {
        if (k != TExitKind::Escape)
            edDataTransExit();
    });
    connect(lvLista, &TListViewDB_QZM::itemCheckChanged, this,
            [this](QTreeWidgetItem *item, bool checked) { lvListaChange(item, checked); });
    // One tick may raise both this signal and the one above. That does no harm, since
    // HabilitaZeramento works out its answer afresh from the current ticks.
    connect(lvLista, &TListViewDB_QZM::checksChanged, this, [this] { HabilitaZeramento(); });
    connect(miPreparacao, &QAction::triggered, this, [this] { miPreparacaoClick(); });
    connect(miPreparacaoPP, &QAction::triggered, this, [this] { miPreparacaoPPClick(); });
    connect(spZeramento, &QToolButton::clicked, this, [this] { spZeramentoClick(); });
    connect(spConsultaEncExe, &QToolButton::clicked, this, [this] { spConsultaEncExeClick(); });
    connect(spConsultaDetalhada, &QToolButton::clicked, this, [this] { spConsultaDetalhadaClick(); });
    connect(spCentroCusto, &QToolButton::clicked, this, [this] { spCentroCustoClick(); });
    connect(Inconsistencias_QZM, &TInconsistencias_QZM::ExecuteItem, this,
            [this](int item) { Inconsistencias_QZMDblClick(item); });
}

void TfrEncExercicio::FormCreate()
{
    TfrRelConsulta_Empresa_Conta_Padrao::FormCreate();
    FIsGLUVO = false;
    FFezZeramento = false;
    FEmpresaDeOutraTela = 0;
    pnTransferencia->setEnabled(ckTransferencia->isChecked());
    SelecionaFiliais->setSPFiliais(spFiliais);
    FContasDAO = TZORV_TENCEXE_CONTASMGR::CreateMgr(this, true);
    // ContaJaEncerrada runs through this manager record by record. Keeping it apart from
    // FContasDAO means that those scans do not disturb the other's position. FormDestroy deletes
    // both.
    FContasPreparadas = TZORV_TENCEXE_CONTASMGR::CreateMgr(this);
    // The list's own popup handler is saved before it is replaced, because OnClickPopupMenu still
    // calls it. In the reverse order the saved handler would be the wrapper itself, and it would
    // call itself without end.
    FOnClickEvent = lvLista->HandlerPopup();
    lvLista->SetHandlerPopup([this](QObject *sender) { OnClickPopupMenu(sender); });
    // The rule is asked for at the time of use, so ticking ckTodasContas or ckPreparacao changes
    // its answer without registering it again. It captures this and tolerates a null or closed set
    // of prepared accounts.
    lvLista->SetNaoMarcavel([this](const TListViewDB_QZM &, const QTreeWidgetItem *item) { return ContaJaEncerrada(item); },
                            QString::fromUtf8(DicaContaPreparada));
    setExibeMsgUmaVez(false);
    if (ScreenUserConfig) {
        // The casts are needed because a braced list in a range-for must have a single element
        // type, and these pointers have different ones.
        for (QObject *o : {static_cast<QObject *>(edDataIni), static_cast<QObject *>(edDataFim),
                           static_cast<QObject *>(edDataLan), static_cast<QObject *>(edDataTrans),
                           static_cast<QObject *>(spZeramento), static_cast<QObject *>(spConsultaEncExe),
                           static_cast<QObject *>(spPreparacao), static_cast<QObject *>(spConsultaDetalhada)})
            ScreenUserConfig->AddControlado(o);
    }
}

void TfrEncExercicio::AfterAddButtons()
{
    TfrRelConsulta_Empresa_Conta_Padrao::AfterAddButtons();
    // A closing prints nothing: the report's outputs are not offered.
    for (QWidget *w : {static_cast<QWidget *>(spPreviaImpressao), static_cast<QWidget *>(spImpressora),
                       static_cast<QWidget *>(spPDF), static_cast<QWidget *>(spExportar),
                       static_cast<QWidget *>(spEmail), static_cast<QWidget *>(spConfiguracoes)})
        if (w)
            w->hide();
    // Kept on view: edCODEMPAfterSearch reads whether this button is checked when it decides where
    // the focus goes.
    spConfigPadraoRel->show();
    OrderToolbar();
}

void TfrEncExercicio::FormShow()
{
    TfrRelConsulta_Empresa_Conta_Padrao::FormShow();
    // The button starts disabled on each showing and waits for the next HabilitaZeramento, which a
    // tick in the list or a company search brings about.
    spZeramento->setEnabled(false);
    spProtocolar->hide();
    SetProtocolar(false);
    miPreparacao->setChecked(false);
    miPreparacaoPP->setChecked(false);
    if (m_focoPendente)
        aplicaFocoPendente();
    // Hidden a second time, after the base's FormShow, so that the window appears without these
    // buttons whatever the base did to them. A pointer in the list may be null.
    for (QWidget *w : {static_cast<QWidget *>(spPreviaImpressao), static_cast<QWidget *>(spImpressora),
                       static_cast<QWidget *>(spPDF), static_cast<QWidget *>(spExportar),
                       static_cast<QWidget *>(spEmail), static_cast<QWidget *>(spConfiguracoes)})
        if (w)
            w->hide();
}

void TfrEncExercicio::FormCloseQuery(bool &canClose)
{
    TfrRelConsulta_Empresa_Conta_Padrao::FormCloseQuery(canClose);
    // The base answers first, and this condition can just turn a yes into a no. For the
    // plan-change screen the window stays open until FFezZeramento is set.
    if (canClose && ehDonoTrocaPlano() && !FFezZeramento) {
        DlgWarOk(QStringLiteral("É necessário fazer o encerramento para finalizar a troca de plano de contabilização!"));
        canClose = false;
    }
}

void TfrEncExercicio::FormDestroy()
{
    // An opener other than the auditor is enabled again when this screen goes away. A null owner,
    // or one that is not a widget, is passed over.
    if (auto *dono = qobject_cast<QWidget *>(m_dono.data());
        dono && dono->objectName() != QLatin1String(NomeAuditor))
        dono->setEnabled(true);
    delete FContasDAO;
    FContasDAO = nullptr;
    delete FContasPreparadas;
    // Cleared as well as deleted, because the list still holds the rule set in FormCreate and may
    // ask it about a row; ContaJaEncerrada then finds null and answers false.
    FContasPreparadas = nullptr;
    TfrRelConsulta_Empresa_Conta_Padrao::FormDestroy();
}

bool TfrEncExercicio::ehDonoTrocaPlano() const
{
    const QObject *dono = m_dono.data();
    if (!dono)
        return false;
    // The opener is recognised by the class name it reports itself, and failing that by its Qt
    // class name or its object name, so an owner that is no TfrSimples_QZM can still match.
    if (auto *tela = qobject_cast<const TfrSimples_QZM *>(dono); tela && tela->NomeClasse() == QLatin1String(ClasseTrocaPlano))
        return true;
    const QString classe = QString::fromLatin1(dono->metaObject()->className());
    // endsWith() is used because className() includes the namespace, as in
    // "zorv::TfrEncExercicio". Object names drop the leading T of the class, as "frEncExercicio"
    // does, hence mid(1).
    return classe.endsWith(QLatin1String(ClasseTrocaPlano)) ||
           dono->objectName() == QLatin1String(ClasseTrocaPlano).mid(1);
}

// ------------------------------------------------------------------------------------------------
// Parameters
// ------------------------------------------------------------------------------------------------

void TfrEncExercicio::SetListaObj(const TListaObj &lista)
{
    TfrRelConsulta_Empresa_Conta_Padrao::SetListaObj(lista);
    if (ehDonoTrocaPlano()) {
        if (auto *ed = lista.As<TEdit_Codigo_Search_QZM>(0)) {
            FEmpresaDeOutraTela = ed->ValorInteger();
            edCODEMP->setFocus();
            edCODEMP->SetValorInteger(FEmpresaDeOutraTela);
            // Validation and exit are called by hand, in this order, so that a company set by code
            // loads its accounts and branches just as a typed one does.
            edCODEMP->Validar();
            edCODEMPExit();
            focaDepoisDeMostrar(edDataIni);
        }
        return;
    }
    if (m_dono && m_dono->objectName() == QLatin1String(NomeAuditor)) {
        QString chave;
        if (auto *s = lista.As<TString_QZM>(0))
            chave = s->GetValor();
        // The key holds three parts separated by points: the company code, then one whole number
        // each for the start and the end of the period, turned into a first and a last day. A
        // shorter key leaves company and dates as they are, but the component name below is still
        // used.
        const QStringList partes = chave.split(u'.');
        if (partes.size() >= 3) {
            edCODEMP->setFocus();
            edCODEMP->SetCodigo(partes.at(0).trimmed());
            edCODEMP->Validar();
            edCODEMPExit();
            edDataIni->setFocus();
            edDataIni->SetData(TDateTime_QZM::GetDataPrimeiroDia(partes.at(1).trimmed().toInt()));
            edDataFim->setFocus();
            edDataFim->SetData(TDateTime_QZM::GetUltimoDiaData(partes.at(2).trimmed().toInt()));
        }
        if (auto *s = lista.As<TString_QZM>(1))
            focaComponente(s->GetValor());
        return;
    }
    // Other openers may pass a filter in position 1. The edit holds a single company, so the first
    // of the filter is taken, and an empty filter changes nothing.
    if (auto *filtro = lista.As<TFiltroGluvo>(1); filtro && !filtro->Empresas().isEmpty()) {
        edCODEMP->SetValorInteger(filtro->Empresas().first());
        edCODEMP->Validar();
        edCODEMPExit();
    }
}

// Brings the named component forward: every tab page on its way becomes the
// current one, then it takes the focus when it can.
void TfrEncExercicio::focaComponente(const QString &nome)
{
    if (nome.trimmed().isEmpty())
        return;
    auto *w = findChild<QWidget *>(nome.trimmed());
    if (!w)
        return;
    // The climb does not stop at the first tab widget, so nested tabs are opened too; it ends at
    // this screen. indexOf() gives -1 for a widget that is not a page, so other containers on the
    // way change nothing.
    for (QWidget *filho = w, *pai = w->parentWidget(); pai && filho != this; filho = pai, pai = pai->parentWidget()) {
        // A tab page's parent is the tab widget's stack, whose parent is the tab widget.
        if (auto *abas = qobject_cast<QTabWidget *>(pai->parentWidget()); abas && abas->indexOf(filho) >= 0)
            abas->setCurrentWidget(filho);
    }
    // A widget that takes no focus, such as a label, just has its tab brought forward.
    if (w->isEnabled() && w->focusPolicy() != Qt::NoFocus)
        focaDepoisDeMostrar(w);
}

// The openers hand their parameters over before the screen is shown; the
// focus they ask for is given again once it is.
void TfrEncExercicio::focaDepoisDeMostrar(QWidget *w)
{
    w->setFocus();
    m_focoPendente = w;
    // On a visible screen there may be no further FormShow to apply the request, so it is applied
    // at once.
    if (isVisible())
        aplicaFocoPendente();
}

void TfrEncExercicio::aplicaFocoPendente()
{
    // The zero timer delays the focus until control is back in the event loop, after the current
    // show or exit handling has moved it. Passing this as context drops the call if the screen is
    // destroyed first. A widget disabled in the meantime gets no focus, and the request is
    // forgotten.
    QTimer::singleShot(0, this, [this] {
        if (m_focoPendente && m_focoPendente->isEnabled())
            m_focoPendente->setFocus();
        m_focoPendente = nullptr;
    });
}

// Runs the closing as one step of a sequence, using the sequence's final date for both the entries
// and the transfer. HabilitaZeramento must come between the ticking and the click, because click()
// does nothing on a disabled button.
bool TfrEncExercicio::ExecutarSequencia(TPrintType tipo, const QString &arquivo, const TDadosSequenciaRelatorio &dados)
{
    Q_UNUSED(tipo);
    Q_UNUSED(arquivo);
    edDataLan->SetData(dados.DataFinal);
    edDataTrans->SetData(dados.DataFinal);
    lvLista->CheckAll(true);
    HabilitaZeramento();
    spZeramento->click();
    return true;
}

// ------------------------------------------------------------------------------------------------
// Company
// ------------------------------------------------------------------------------------------------

void TfrEncExercicio::edCODEMPExit()
{
    TfrRelConsulta_Empresa_Conta_Padrao::edCODEMPExit();
    carregaEmpresa();
}

// Accounts come first and consolidation last, because AtualizaConsolidacao counts the ticked
// branches and these are replaced in between. Without a company the branch list is left alone, and
// the other two are still refreshed.
void TfrEncExercicio::carregaEmpresa()
{
    carregaContasOferecidas();
    if (GetEmpresa() > 0) {
        spFiliais->setEnabled(temFiliais());
        SelecionaFiliais->SetMarcarTodasAoCarregar(true);
        SelecionaFiliais->getLista(false);
        // Together with the option set before loading, this makes a company start with its whole
        // branch list ticked; the user then removes what should stay out.
        SelecionaFiliais->getFiliais()->CheckTodos(true);
        spConsultaEncExe->setEnabled(true);
    }
    AtualizaConsolidacao();
}

void TfrEncExercicio::edCODEMPAfterSearch(TEdit_Codigo_Search_QZM &sender, TDAOFactory *campos)
{
    TfrRelConsulta_Empresa_Conta_Padrao::edCODEMPAfterSearch(sender, campos);
    // Without the record's fields the prepared accounts and the options stay as they were.
    if (!campos)
        return;
    CarregaContasPreparadas();
    HabilitaZeramento();
    // Called although the index has not changed: whether a complete preparation exists depends on
    // the company too, so the boxes must be judged again.
    cbEncerramentoChange();
    if (spConfigPadraoRel->isChecked() && QApplication::focusWidget() == cbEncerramento)
        edDataIni->setFocus();
}

bool TfrEncExercicio::temFiliais()
{
    return GetEmpresa() > 0 && SelecionaFiliais->getPossuiFiliais();
}

QList<int> TfrEncExercicio::ListaFiliaisMarcadas()
{
    const int empresa = GetEmpresa();
    if (empresa <= 0)
        return {};
    QList<int> r = SelecionaFiliais->getFiliais()->getCheckedCodigos();
    // With a company chosen the result is not empty: if no branch is ticked, the company stands in
    // for itself. Company 7 without ticks gives {7}, and FiliaisMarcadas gives "7"; without a
    // company both are empty.
    if (r.isEmpty())
        r << empresa;
    return r;
}

QString TfrEncExercicio::FiliaisMarcadas()
{
    QStringList r;
    for (int c : ListaFiliaisMarcadas())
        r << QString::number(c);
    return r.join(u',');
}

// A result of 0 stands for no company. The two preparation screens receive this number as their
// parameter.
int TfrEncExercicio::PlanoOnline()
{
    return GetEmpresa() > 0 ? edCODEMP->GetCodigoPlanoOnline() : 0;
}

void TfrEncExercicio::spFiliaisClick()
{
    TfrRelConsulta_Empresa_Conta_Padrao::spFiliaisClick();
    // The selection just made may have added or removed branches, on which the consolidation
    // option depends.
    AtualizaConsolidacao();
}

// ------------------------------------------------------------------------------------------------
// Option dependencies
// ------------------------------------------------------------------------------------------------

void TfrEncExercicio::cbEncerramentoChange()
{
    const int idx = cbEncerramento->currentIndex();
    // Either sort of preparation will do here: false asks for the ordinary one and true for the
    // political parties' one. Manual (0) and an empty selection (-1) rule both out before they are
    // looked up.
    const bool prepOk = idx >= 1 && GetEmpresa() > 0 &&
                        (temPreparacaoCompleta(false, idx) || temPreparacaoCompleta(true, idx));
    ckPreparacao->setEnabled(prepOk);
    // A box that is closed must not stay ticked, since other methods read its tick and not whether
    // it is enabled. setChecked() does not run the click handler, so the call to aplicaPreparacao
    // below carries the change on.
    if (!prepOk && ckPreparacao->isChecked())
        ckPreparacao->setChecked(false);
    // A Manual closing alone lets the user type the entry date. For the other kinds it keeps what
    // code puts there, such as the final date copied by edDataFimExit.
    edDataLan->setEnabled(idx == 0);
    aplicaPreparacao();
}

void TfrEncExercicio::cbEncerramentoEnter()
{
    // Noted before cbEncerramentoChange can alter it, so that cbEncerramentoExit can tell whether
    // the box became available or was withdrawn in between.
    m_preparacaoHabilitadaAoEntrar = ckPreparacao->isEnabled();
    cbEncerramentoChange();
}

void TfrEncExercicio::cbEncerramentoExit()
{
    // The focus is steered just when the box changed state: newly available, it is the next stop;
    // withdrawn, the initial date is. With no change the normal tab order applies.
    const bool agora = ckPreparacao->isEnabled();
    if (agora && !m_preparacaoHabilitadaAoEntrar)
        ckPreparacao->setFocus();
    else if (!agora && m_preparacaoHabilitadaAoEntrar)
        edDataIni->setFocus();
    // Brought up to date so that a repeated exit finds no difference and does not move the focus
    // again.
    m_preparacaoHabilitadaAoEntrar = agora;
}

// What follows the preparation box: the typed entry data, the transfer, the
// political-parties box and the consolidation.
void TfrEncExercicio::aplicaPreparacao()
{
    const bool prep = ckPreparacao->isChecked();
    const int idx = cbEncerramento->currentIndex();
    // With a preparation in use, the typed accounts, histories, complements and batches are
    // closed. The two dates are not in this list because they follow rules of their own: edDataLan
    // in cbEncerramentoChange, edDataTrans further down.
    for (QWidget *w : {static_cast<QWidget *>(ckTransferencia), static_cast<QWidget *>(edContaContrapartida),
                       static_cast<QWidget *>(edHist), static_cast<QWidget *>(edCOMPL), static_cast<QWidget *>(edLote),
                       static_cast<QWidget *>(ckLancContraPartida), static_cast<QWidget *>(edLucro),
                       static_cast<QWidget *>(edPrejuizo), static_cast<QWidget *>(edHistTrans),
                       static_cast<QWidget *>(edComplTrans), static_cast<QWidget *>(edLoteTrans)})
    {
        w->setEnabled(!prep);
        // A code edit's search button follows its edit.
        if (auto *ed = qobject_cast<TEdit_Codigo_Search_QZM *>(w); ed && ed->BotaoSearch())
            ed->BotaoSearch()->setEnabled(!prep);
    }
    // With a preparation the group is opened whatever ckTransferencia says, though the edits
    // inside it stay closed by the loop above. Without one, the transfer box decides again.
    if (prep)
        pnTransferencia->setEnabled(true);
    else
        aplicaTransferencia();
    // Open to typing for Manual and Anual without a preparation. The group around it must be
    // enabled as well, so an unticked transfer still keeps it closed.
    edDataTrans->setEnabled(!prep && idx <= 1);
    if (!prep && ckPartidosPoliticos->isChecked()) {
        ckPartidosPoliticos->setChecked(false);
        // setChecked() does not raise clicked(), so the handler is called by hand; without it the
        // account list would stay disabled after the box was cleared.
        ckPartidosPoliticosClick();
    }
    // Stricter than the test in cbEncerramentoChange: an ordinary preparation opens ckPreparacao
    // but not this box, which needs a complete one for political parties.
    ckPartidosPoliticos->setEnabled(prep && idx >= 1 && GetEmpresa() > 0 && temPreparacaoCompleta(true, idx));
    // Covers a change of company or kind that leaves ckPreparacao ticked. Going from Anual to
    // Trimestral when just the annual parties' preparation is complete ends here, and the box is
    // cleared.
    if (!ckPartidosPoliticos->isEnabled() && ckPartidosPoliticos->isChecked()) {
        ckPartidosPoliticos->setChecked(false);
        ckPartidosPoliticosClick();
    }
    AtualizaConsolidacao();
}

void TfrEncExercicio::ckPreparacaoClick()
{
    aplicaPreparacao();
}

void TfrEncExercicio::ckPartidosPoliticosClick()
{
    const bool pp = ckPartidosPoliticos->isChecked();
    // The list is closed but not cleared, so its ticks are there again when the box is unticked.
    // Meanwhile the box alone is enough for HabilitaZeramento.
    lvLista->setEnabled(!pp);
    ckTodasContas->setEnabled(!pp);
    lbTodasContas->setEnabled(!pp);
    HabilitaZeramento();
}

void TfrEncExercicio::aplicaTransferencia()
{
    pnTransferencia->setEnabled(ckTransferencia->isChecked());
}

void TfrEncExercicio::ckTransferenciaClick()
{
    aplicaTransferencia();
    // The transfer starts on the day of the entries, replacing a date typed earlier. A blank entry
    // date is not copied, so the transfer date then keeps its value.
    if (ckTransferencia->isChecked() && !edDataLan->IsBlank())
        edDataTrans->SetData(edDataLan->GetData());
    AtualizaConsolidacao();
}

void TfrEncExercicio::ckConsolidarResultadoClick()
{
    // Reuses the transfer handler, so a click here also copies the entry date into edDataTrans
    // when the transfer is ticked, and then checks the consolidation conditions again.
    ckTransferenciaClick();
}

void TfrEncExercicio::AtualizaConsolidacao()
{
    bool pode = (ckPreparacao->isChecked() || ckTransferencia->isChecked()) && temFiliais();
    if (pode) {
        const int empresa = GetEmpresa();
        int filiais = 0;
        // The company may be among the ticked codes, so it is left out of the count. Company 1
        // with 1, 2 and 3 ticked counts 2; with 1 alone the count is 0 and the option closes.
        for (int c : SelecionaFiliais->getFiliais()->getCheckedCodigos())
            if (c != empresa)
                ++filiais;
        pode = filiais > 0;
    }
    ckConsolidarResultado->setEnabled(pode);
    // Unticked as well as disabled, so that an old tick does not outlive the conditions that
    // allowed it.
    if (!pode)
        ckConsolidarResultado->setChecked(false);
    imInfoConsolidar->setEnabled(pode);
}

bool TfrEncExercicio::dataAntesDoFim(TEdit_Date_Padrao_QZM *edit)
{
    const QDate d = edit->GetData();
    const QDate fim = edDataFim->GetData();
    // Equal dates are accepted: against a final date of 31/12, 30/12 gives true and 31/12 false. A
    // blank or invalid date on either side gives false, so no message is shown for it.
    return d.isValid() && fim.isValid() && d < fim;
}

void TfrEncExercicio::edDataIniExit()
{
    if (m_saiuComEsc)
        return;
    // A true answer from the lock check keeps the user in the field. The Escape test above comes
    // first so that the user can still leave.
    if (BloqueioLancamento_QZM->Execute(false, 0, false))
        edDataIni->setFocus();
}

void TfrEncExercicio::edDataIniKeyDown(QKeyEvent *event)
{
    // A bare F9 alone opens the closings; combined with a modifier key it does nothing here.
    if (event->key() == Qt::Key_F9 && event->modifiers() == Qt::NoModifier)
        spConsultaEncExeClick();
}

void TfrEncExercicio::edDataFimExit()
{
    const QDate ini = edDataIni->GetData();
    const QDate fim = edDataFim->GetData();
    // The entry date follows the final date while the period is in order: 01/01 to 31/12 gives
    // 31/12. A final date before the initial one leaves it unchanged, but a missing initial date
    // does not prevent the copy.
    if (fim.isValid() && (!ini.isValid() || ini <= fim))
        edDataLan->SetData(fim);
    CarregaContasPreparadas();
}

void TfrEncExercicio::edDataLanExit()
{
    if (dataAntesDoFim(edDataLan)) {
        DlgWarOk(QString::fromUtf8(MsgDataLancamento));
        // Given back after the message box, which takes the focus while it is open.
        edDataLan->setFocus();
    }
}

void TfrEncExercicio::edDataTransExit()
{
    if (dataAntesDoFim(edDataTrans)) {
        DlgWarOk(QString::fromUtf8(MsgDataLancamento));
        edDataTrans->setFocus();
    }
}

// ------------------------------------------------------------------------------------------------
// The account list
// ------------------------------------------------------------------------------------------------

void TfrEncExercicio::ckTodasContasClick()
{
    // The hierarchy rule is switched before the accounts are loaded, so that the new rows already
    // come under it.
    lvLista->SetRegraHierarquia(ckTodasContas->isChecked());
    carregaContasOferecidas();
    AtualizaConsolidacao();
    // ContaJaEncerrada answers differently once the box changes, so the rows must be drawn again.
    // The save button is judged after the reload, because the ticks may have changed with the
    // rows.
    lvLista->Repintar();
    HabilitaZeramento();
}

QString TfrEncExercicio::ContasMarcadas() const
{
    return lvLista->ChavesMarcadasTexto();
}

// At least one ticked account is needed to save, except for political parties, where the list is
// closed to the user. The answer comes from the current state alone, so this may be called at any
// point.
void TfrEncExercicio::HabilitaZeramento()
{
    spZeramento->setEnabled(lvLista->CheckedCount() > 0 || ckPartidosPoliticos->isChecked());
}

void TfrEncExercicio::lvListaChange(QTreeWidgetItem *item, bool checked)
{
    Q_UNUSED(item);
    Q_UNUSED(checked);
    HabilitaZeramento();
}

void TfrEncExercicio::lvListaCustomDrawItem()
{
    lvLista->Repintar();
}

void TfrEncExercicio::lvListaInfoTip(QTreeWidgetItem *item, QString &dica)
{
    // dica is replaced for covered rows and otherwise keeps the text that came in.
    if (ContaJaEncerrada(item))
        dica = QString::fromUtf8(DicaContaPreparada);
}

// Tells whether the prepared accounts already cover a row, which bars it from being ticked and
// gives it the hint. It applies just while ckTodasContas is ticked and the prepared set is open.
// Each scan starts at the first record and moves the set's cursor, so it must not be called from
// inside another loop over FContasPreparadas.
bool TfrEncExercicio::ContaJaEncerrada(const QTreeWidgetItem *item) const
{
    if (!item || !ckTodasContas->isChecked() || !FContasPreparadas || !FContasPreparadas->Active())
        return false;
    const QString conta = lvLista->Chave(item).toString();
    const QString cls = lvLista->Classificacao(item);
    ClientDataSet &ds = FContasPreparadas->DataSet();
    for (ds.First(); !ds.EOF(); ds.Next()) {
        // The account codes are compared just while no preparation is in use; the classification
        // test below applies in both cases.
        if (!ckPreparacao->isChecked() && ds.FN("BDCTAENC").AsString() == conta)
            return true;
        // The order of the arguments matters because containment works one way: the prepared
        // account's classification comes first and the row's second. For the row 3.1 and a
        // prepared account 3.1.02 they are "3.1.02" and "3.1".
        if (TContasPlanosMGR::ClassificacaoDentroDe(ds.FN("BDCTALON").AsString().trimmed(), cls))
            return true;
    }
    return false;
}

void TfrEncExercicio::setExibeMsgUmaVez(bool ligado)
{
    // The two flags here and the list's own copy must agree, so they are changed through this
    // method and not one by one.
    FEMUV = ligado;
    FMsgCtaSupPrimeiraExibicao = ligado;
    lvLista->SetExibeMsgUmaVez(ligado);
}

void TfrEncExercicio::OnClickPopupMenu(QObject *sender)
{
    setExibeMsgUmaVez(true);
    // Ends the show-once mode on each way out, an exception from the handler included; otherwise
    // later messages would still be treated as part of this menu action.
    const auto desliga = qScopeGuard([this] { setExibeMsgUmaVez(false); });
    if (FOnClickEvent)
        FOnClickEvent(sender);
}

int TfrEncExercicio::TipoPeriodo(const QDate &inicial, const QDate &final)
{
    return TZORV_TENCEXE_CONTASMGR::TipoPeriodo(inicial, final);
}

int TfrEncExercicio::TipoPeriodoTela() const
{
    return TipoPeriodo(edDataIni->GetData(), edDataFim->GetData());
}

// ------------------------------------------------------------------------------------------------
// Screens opened
// ------------------------------------------------------------------------------------------------

void TfrEncExercicio::miPreparacaoClick()
{
    TListaObj p;
    p.AddInteger(PlanoOnline());
    TPackagesUtil::CarregaFormParamsObj(QStringLiteral("TfrPreparacaoEncerramentoExe"), this, p);
}

void TfrEncExercicio::miPreparacaoPPClick()
{
    TListaObj p;
    p.AddInteger(PlanoOnline());
    TPackagesUtil::CarregaFormParamsObj(QStringLiteral("TfrPreEncExePartidoPolitico"), this, p);
}

void TfrEncExercicio::spPreparacaoClick()
{
    miPreparacaoClick();
}

void TfrEncExercicio::spConsultaEncExeClick()
{
    // This consultation needs a company chosen on the screen, whereas spConsultaDetalhadaClick
    // opens a filter and asks for none.
    if (GetEmpresa() <= 0) {
        DlgErrOk(QStringLiteral("Nenhuma empresa está selecionada !"));
        return;
    }
    TPackagesUtil::CarregaForm(this, QStringLiteral("TfrConsultaEncExercicio"));
}

void TfrEncExercicio::spConsultaDetalhadaClick()
{
    TPackagesUtil::CarregaForm(this, QStringLiteral("TfrFiltroConsultaEncerramentos"));
}

void TfrEncExercicio::spCentroCustoClick()
{
    if (SelecionaCentroCustos)
        spCCClick();
}

// ------------------------------------------------------------------------------------------------
// Keys
// ------------------------------------------------------------------------------------------------

void TfrEncExercicio::FormKeyDown(QKeyEvent *event)
{
    const Qt::KeyboardModifiers m = event->modifiers();
    // True while Shift, Ctrl and Alt are held together. eventFilter computes it the same way, so
    // that a key consumed by a child widget updates it too.
    FALTCTRLSHIFT = (m & Qt::ShiftModifier) && (m & Qt::ControlModifier) && (m & Qt::AltModifier);
    bool tratada = true;
    switch (event->key()) {
    case Qt::Key_F6:
        // Triggered through the menu action instead of calling the method, so that F6 does the
        // same as choosing the item, including the change of its check mark.
        miPreparacao->trigger();
        break;
    case Qt::Key_PageDown:
        if (spZeramento->isEnabled())
            spZeramento->click();
        break;
    case Qt::Key_Escape:
        // Escape works in two steps: from another field it returns to the company, and from the
        // company it closes the screen, where FormCloseQuery can still refuse.
        if (QApplication::focusWidget() == edCODEMP)
            close();
        else
            edCODEMP->setFocus();
        break;
    default:
        tratada = false;
    }
    if (tratada)
        TeclaTratada();
    else
        TfrRelConsulta_Empresa_Conta_Padrao::FormKeyDown(event);
    // Worked out after each key, which may have moved the focus. Branch selection is closed while
    // the company edit has the focus, since the branches depend on the company being typed.
    spFiliais->setEnabled(temFiliais() && QApplication::focusWidget() != edCODEMP);
    spPreparacao->setEnabled(true);
    spConsultaDetalhada->setEnabled(true);
}

bool TfrEncExercicio::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto *ke = static_cast<QKeyEvent *>(event);
        // Just keys for this screen and its descendants in the object tree are looked at. A window
        // created with this screen as its parent counts among them.
        if (ehAncestral(this, watched)) {
            const Qt::KeyboardModifiers m = ke->modifiers();
            FALTCTRLSHIFT = (m & Qt::ShiftModifier) && (m & Qt::ControlModifier) && (m & Qt::AltModifier);
            if (watched == edDataIni && ke->key() == Qt::Key_F9) {
                edDataIniKeyDown(ke);
                // Ends F9 here, so the date edit does not receive the key as well.
                return true;
            }
        }
        break;
    }
    case QEvent::FocusIn:
        // Entering and leaving the combo are not signals in Qt, so its two handlers are driven by
        // the focus events seen here.
        if (watched == cbEncerramento)
            cbEncerramentoEnter();
        break;
    case QEvent::FocusOut:
        if (watched == cbEncerramento)
            cbEncerramentoExit();
        break;
    default:
        break;
    }
    return TfrRelConsulta_Empresa_Conta_Padrao::eventFilter(watched, event);
}

// ------------------------------------------------------------------------------------------------
// Inconsistencies
// ------------------------------------------------------------------------------------------------

void TfrEncExercicio::Inconsistencias_QZMDblClick(int item)
{
    if (item < 0 || item >= Inconsistencias_QZM->Count())
        return;
    const QString texto = Inconsistencias_QZM->Item(item).texto;
    // The action is picked by the wording of the message, so these fragments must stay the same as
    // in the texts added to the list. Both are required for the transaction screen.
    if (texto.contains(QStringLiteral("Existem lançamentos sem transação")) &&
        texto.contains(QStringLiteral("Clique aqui para ajustar a situação"))) {
        TPackagesUtil::CarregaForm(this, QStringLiteral("TfrProcessoVinculoTransacao"));
        return;
    }
    // Here one of the two fragments is enough to go on to the referential accounts; a message with
    // neither has no action.
    if (!texto.contains(QStringLiteral("não possui grupo referencial")) &&
        !texto.contains(QLatin1String("03 - PL ou 09 - Outras")))
        return;
    const int conta = edContaContrapartida->ValorInteger();
    // A configuration screen that is already open is moved to the account, so that no second one
    // is opened. The call goes by name, so PosicionaNaConta must stay a slot or invokable method
    // taking one int.
    for (QWidget *w : QApplication::allWidgets()) {
        auto *tela = qobject_cast<TfrSimples_QZM *>(w);
        if (tela && tela->NomeClasse() == QLatin1String("TfrConfiguraPreparacaoContaReferencialECF")) {
            QMetaObject::invokeMethod(tela, "PosicionaNaConta", Q_ARG(int, conta));
            return;
        }
    }
    TListaObj p;
    // The parameters are read by position: year of the final date, account plan, referential
    // account code and counterpart account. A change of order here must be matched in the
    // receiving screen.
    p.AddInteger(edDataFim->GetData_Ano());
    p.AddInteger(edCODEMP->GetCodigoPlanoContas());
    p.AddInteger(edCODEMP->GetCodigoContaReferencial());
    p.AddInteger(conta);
    TPackagesUtil::CarregaFormParamsObj(QStringLiteral("TfrPreparacaoContasReferencialECF"), this, p);
}

// ------------------------------------------------------------------------------------------------
// Registration
// ------------------------------------------------------------------------------------------------

void uEncExercicio_Initialization()
{
    // The text must equal the name under which other screens ask for this one, and the one given
    // to UnRegisterClass.
    RegisterClass<TfrEncExercicio>(QStringLiteral("TfrEncExercicio"));
}

void uEncExercicio_Finalization() { UnRegisterClass(QStringLiteral("TfrEncExercicio")); }

} // namespace zorv
