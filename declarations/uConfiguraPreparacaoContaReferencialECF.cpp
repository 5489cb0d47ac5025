/*
 * Lists a chart of accounts for one year and one referential plan, and lets the user give each
 * account a referential group and account in the grid itself. SetListaObj takes the opener's
 * parameters, loads the list and goes to the account asked for. An edit starts in EditaCelula, is
 * prepared by FieldsContainerBeforeEditField and ends in EncerraEdicaoCelula, which saves a
 * changed value, after which the list is reloaded. FPlanoPadrao, FAno and FPlanoReferencial are
 * the key shared by loading, saving, deletion and validation, so the parameters must arrive before
 * those actions. Closing the screen asks for a validation when the preparation has none.
 */
#include "declarations/uConfiguraPreparacaoContaReferencialECF.h"

#include "declarations/ReferencialRegras.h"

#include "platform/accounting/TPLANOS_TPLA_ECFMGR.h"
#include "platform/accounting/TPLANOS_TPLA_ECF_PADRAOMGR.h"
#include "platform/accounting/TPLANO_PADRAO_ECFMGR.h"
#include "platform/accounting/TUsuarioMGR.h"
#include "platform/accounting/ValidacaoPreparacaoReferencial.h"
#include "platform/db/TLogEvent.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Guarda.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/services/TInconsistencias_QZM.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TControleUsuario.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TFieldsContainer.h"
#include "platform/ui/TPackagesUtil.h"
#include "platform/ui/TPackages_Padrao_QZM.h"
#include "platform/ui/TfrStatusProcesso.h"
#include "platform/ui/Toolbar.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDate>
#include <QFrame>
#include <QGridLayout>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace zorv {

namespace {
// The two cells that can be edited; FCampoEdicao holds one of these names while an editor is open.
// They must stay in upper case, because field names are converted to upper case before they are
// compared with them.
const QString kGrupo = QStringLiteral("BDNOMEGRUPO");
const QString kContaRef = QStringLiteral("BDCONTAREF");
// The answer of the "Cadastro de contas" button.
constexpr int kRespostaCadastroContas = 100;

// Null, blank and non-numeric texts all give 0, which the code below reads as no group or no
// account. " 12 " gives 12.
int inteiroDoCampo(const Field &f) { return f.IsNull() ? 0 : f.AsString().trimmed().toInt(); }
} // namespace

// Only widgets and connections are made here. The three build methods use the toolbar, the client
// panel and the grid of the base class, so its constructor has to run first; the data managers
// come later, in SetDAOFactory.
TfrConfiguraPreparacaoContaReferencialECF::TfrConfiguraPreparacaoContaReferencialECF(QWidget *parent)
    : TfrConsulta_Padrao_QZM(parent), FDono(parent)
{
    setObjectName(QStringLiteral("frConfiguraPreparacaoContaReferencialECF"));
    setWindowTitle(QStringLiteral("Preparação de exportação do plano de contas referencial para ECD/ECF"));
    if (parent) {
        setProperty(referencial::PropriedadeDono, QVariant::fromValue<QObject *>(parent));
        // The property is set to a null pointer, not removed: DonoDe then ends the chain here
        // instead of following a destroyed owner or the present parent. With this screen as
        // context, the connection goes away if the screen dies first.
        connect(parent, &QObject::destroyed, this,
                [this] { setProperty(referencial::PropriedadeDono, QVariant::fromValue<QObject *>(nullptr)); });
    }
    Inconsistencias_QZM = new TInconsistencias_QZM(this);
    Inconsistencias_QZM->setObjectName(QStringLiteral("Inconsistencias_QZM"));
    connect(Inconsistencias_QZM, &TInconsistencias_QZM::ExecuteItem, this,
            &TfrConfiguraPreparacaoContaReferencialECF::Inconsistencias_QZMExecuteItem);
    // Created without a Qt parent, so the destructor deletes it.
    FLog = new TLogEvent;
    montaBotoes();
    montaPainelConta();
    montaEditores();
}

TfrConfiguraPreparacaoContaReferencialECF::~TfrConfiguraPreparacaoContaReferencialECF() { delete FLog; }

void TfrConfiguraPreparacaoContaReferencialECF::montaBotoes()
{
    spFiltroRapido->setVisible(true);
    connect(spFiltroRapido, &QToolButton::clicked, this, [this] { spFiltroRapidoClick(); });
    spCopiaPreparacaoPlano = tbBarraConsulta->AddButton(QStringLiteral("spCopiaPreparacaoPlano"), QStringLiteral("Copiar"),
                                                        QStringLiteral("Copiar preparação..."), QStyle::SP_BrowserReload);
    pmCopiaPreparacao = new QMenu(this);
    pmCopiaPreparacao->setObjectName(QStringLiteral("pmCopiaPreparacao"));
    // Makes a menu action and ties it to one of the handlers through a member pointer. The pointer
    // is captured by value, because the connection outlives this call.
    auto item = [this](const char *nome, const QString &caption, void (TfrConfiguraPreparacaoContaReferencialECF::*h)()) {
        QAction *a = pmCopiaPreparacao->addAction(caption);
        a->setObjectName(QString::fromLatin1(nome));
        connect(a, &QAction::triggered, this, [this, h] { (this->*h)(); });
        return a;
    };
    miOutroPlano = item("miOutroPlano", QStringLiteral("Copia a preparação atual para outros planos de contas..."),
                        &TfrConfiguraPreparacaoContaReferencialECF::miOutroPlanoClick);
    miOutroAno = item("miOutroAno", QStringLiteral("Copia a preparação atual para outro ano base do Sped..."),
                      &TfrConfiguraPreparacaoContaReferencialECF::miOutroAnoClick);
    miOutroTipoPlano =
        item("miOutroTipoPlano", QStringLiteral("Copia a preparação atual para outro tipo de plano de contas referencial..."),
             &TfrConfiguraPreparacaoContaReferencialECF::miOutroTipoPlanoClick);
    miBasePadraoQZM = item("miBasePadraoQZM",
                           QStringLiteral("Copia a preparação do Sped da base padrão configurada pela QZM para a base atual..."),
                           &TfrConfiguraPreparacaoContaReferencialECF::miBasePadraoQZMClick);
    spCopiaPreparacaoPlano->setMenu(pmCopiaPreparacao);
    // The button has no click action of its own: pressing it opens the menu at once.
    spCopiaPreparacaoPlano->setPopupMode(QToolButton::InstantPopup);
    // Despite its name this button deletes the whole preparation of the chart, year and plan;
    // spConsultaeSocial below starts the validation.
    spCancelar = tbBarraConsulta->AddButton(QStringLiteral("spCancelar"), QStringLiteral("Excluir"),
                                            QStringLiteral("Excluir preparação atual do Sped ECD/ECF"), QStyle::SP_TrashIcon);
    connect(spCancelar, &QToolButton::clicked, this, [this] { spCancelarClick(); });
    spConsultaeSocial = tbBarraConsulta->AddButton(QStringLiteral("spConsultaeSocial"), QStringLiteral("Validar"),
                                                   QStringLiteral("Validar plano referencial"), QStyle::SP_DialogApplyButton);
    connect(spConsultaeSocial, &QToolButton::clicked, this, [this] { spConsultaeSocialClick(); });
}

void TfrConfiguraPreparacaoContaReferencialECF::montaPainelConta()
{
    pnConta = new QFrame(pnCliente);
    pnConta->setObjectName(QStringLiteral("pnConta"));
    auto *grade = new QGridLayout(pnConta);
    grade->setContentsMargins(8, 4, 8, 4);
    auto rotulo = [this](const char *nome, const QString &texto) {
        auto *l = new QLabel(texto, pnConta);
        l->setObjectName(QString::fromLatin1(nome));
        return l;
    };
    lbDescricao = rotulo("lbDescricao", QStringLiteral("Conta"));
    lbGrupoCta = rotulo("lbGrupoCta", QStringLiteral("Grupo:"));
    lbGrupoCtaDesc = rotulo("lbGrupoCtaDesc", QString());
    lbDtFimValidade = rotulo("lbDtFimValidade", QStringLiteral("Data da inativação:"));
    lbDtFimValidadeDesc = rotulo("lbDtFimValidadeDesc", QString());
    grade->addWidget(lbDescricao, 0, 0, 1, 4);
    grade->addWidget(lbGrupoCta, 1, 0);
    grade->addWidget(lbGrupoCtaDesc, 1, 1);
    grade->addWidget(lbDtFimValidade, 1, 2);
    grade->addWidget(lbDtFimValidadeDesc, 1, 3);
    grade->setColumnStretch(1, 1);
    grade->setColumnStretch(3, 1);
    layoutCliente->addWidget(pnConta);
    // The panel follows both the change of row and the release of a key. One move may refresh it
    // twice, which is allowed because the refresh writes nothing to the base.
    connect(grGrid, &TDBGrid_Padrao_QZM::LinhaAlterada, this, [this](int) { pAtualizaLabelConta(); });
    connect(grGrid, &TDBGrid_Padrao_QZM::KeyUp, this, [this](int, Qt::KeyboardModifiers) { pAtualizaLabelConta(); });
}

void TfrConfiguraPreparacaoContaReferencialECF::montaEditores()
{
    // Both editors are children of the viewport, so the rectangle visualRect gives for a cell can
    // be used as their geometry unchanged. As children of the grid itself they would be shifted by
    // its headers.
    cbGrupoCta = new QComboBox(grGrid->viewport());
    cbGrupoCta->setObjectName(QStringLiteral("cbGrupoCta"));
    cbGrupoCta->setEditable(false);
    cbGrupoCta->hide();
    // The filter sees Enter, Tab and Esc before the widget does; otherwise Tab would move the
    // focus away and leave the edit open.
    cbGrupoCta->installEventFilter(this);
    edContaRef = new TEdit_Codigo_Search_QZM(grGrid->viewport());
    edContaRef->setObjectName(QStringLiteral("edContaRef"));
    edContaRef->SetTipoCodigo(tcContasPlanoReferencialECF);
    edContaRef->SetAceitaRetornoNulo(true);
    edContaRef->hide();
    edContaRef->installEventFilter(this);
    // The search lists only the accounts valid in the base year: the year
    // edit of the opener is the master, through a code edit holding its year.
    edAnoMaster = new TEdit_Codigo_Search_QZM(this);
    edAnoMaster->setObjectName(QStringLiteral("edAnoMaster"));
    edAnoMaster->hide();
    edContaRef->SetEditMaster(edAnoMaster);
    grGrid->installEventFilter(this);
}

TDAOFactory *TfrConfiguraPreparacaoContaReferencialECF::SetDAOFactory()
{
    // Two managers with different work: FPLANOS_TPLA_ECF holds the rows of the grid and does the
    // updates, while FPLANOS_TPLA_ECF_PADRAOMGR holds the referential accounts, searched for the
    // labels and to check a typed code.
    FPLANOS_TPLA_ECF = TPLANOS_TPLA_ECFMGR::CreateMgr(this, false);
    FPLANOS_TPLA_ECF_PADRAOMGR = TPLANOS_TPLA_ECF_PADRAOMGR::CreateMgr(this, false);
    // Nothing is listed until the parameters name the chart, year and plan.
    carrega(FPLANOS_TPLA_ECF->GetConsultaPlanoEmpresa(0, 0, 0, TFiltroPlanoEmpresaECF{}, true, QString(), 0));
    if (!FieldsContainer)
        FieldsContainer = new TFieldsContainer(this);
    // The privilege key differs from the screen's objectName, which goes to the log. One cannot
    // stand in for the other.
    FieldsContainer->SetPrivilegioForm(QStringLiteral("frConfiguraPreparacaoContasECF"));
    FieldsContainer->SetAlterSearch(true);
    FieldsContainer->SetDAOFactory(FPLANOS_TPLA_ECF);
    return FPLANOS_TPLA_ECF;
}

void TfrConfiguraPreparacaoContaReferencialECF::FormCreate()
{
    TfrConsulta_Padrao_QZM::FormCreate();
    grGrid->AddColuna(QStringLiteral("BDCODTPLA"), QStringLiteral("Código"), 80);
    grGrid->AddColuna(QStringLiteral("BDCTALON"), QStringLiteral("Classificação"), 140);
    grGrid->AddColuna(QStringLiteral("BDTIPCTA"), QStringLiteral("Tipo"), 30);
    grGrid->AddColuna(QStringLiteral("BDNOMCTA"), QStringLiteral("Nome"), 350);
    // These are the two editable columns; posicionaEditor finds them by field name, so the names
    // must match the constants.
    grGrid->AddColuna(kGrupo, QStringLiteral("Grupo referencial ECD/ECF"), 500);
    grGrid->AddColuna(kContaRef, QStringLiteral("Conta referencial ECD/ECF"), 500);
}

void TfrConfiguraPreparacaoContaReferencialECF::FormShow()
{
    TfrConsulta_Padrao_QZM::FormShow();
    // Accounts are not created or removed on this screen, so the base class's buttons for that are
    // hidden and disabled. It is done after the base FormShow so that this state is the last one
    // set, and the null check allows for a button that does not exist.
    for (QToolButton *b : {spExcluir, spExcluirTodos, spNovo, spEditar})
        if (b) {
            b->setVisible(false);
            b->setEnabled(false);
        }
    spFiltroRapido->setVisible(true);
}

void TfrConfiguraPreparacaoContaReferencialECF::FormDestroy()
{
    TfrConsulta_Padrao_QZM::FormDestroy();
}

// ---------------------------------------------------------------------------
// Parameters and loading
// ---------------------------------------------------------------------------

void TfrConfiguraPreparacaoContaReferencialECF::carrega(const TComandoSql &cmd)
{
    // GetConsultaPlanoEmpresa has opened the list; it becomes the base query.
    if (cmd.isEmpty())
        return;
    // Text and parameters must come from the same command. An empty command never gets here, and
    // the present base query then stays.
    SetFilterSearch(cmd.sql(), cmd.params);
}

void TfrConfiguraPreparacaoContaReferencialECF::carregaPreparacaoFixa(int contaSozinha)
{
    // Narrows the list by the account alone. Unlike pFiltraContas, it passes no company and no
    // adjustment account, and it ignores the quick filter's button.
    TFiltroPlanoEmpresaECF filtro;
    filtro.conta = contaSozinha;
    carrega(FPLANOS_TPLA_ECF->GetConsultaPlanoEmpresa(FPlanoPadrao, FAno, FPlanoReferencial, filtro, true, QString(), 0));
}

void TfrConfiguraPreparacaoContaReferencialECF::SetListaObj(const TListaObj &lista)
{
    // Slots 0 to 4 mean the same for every opener: chart, year, referential plan, quick-filter
    // flag and plan list. Slot 5 holds the companies or a single account, and the later ones
    // depend on who opened the screen. The order below matters: the export choices are read before
    // the load that uses them, and the position is set after it.
    TfrConsulta_Padrao_QZM::SetListaObj(lista);
    using referencial::getOwnerInComponent;
    // The opener is recognised in two ways: by the object name of the direct owner, and by class
    // name anywhere up the owner chain. The second still works when another screen stands in
    // between.
    const QString nomeDono = referencial::NomeDono(FDono);

    // 1. chart, year, plan, quick-filter flag.
    FPlanoPadrao = int(lista.Integer(0));
    // Slot 1 may hold the opener's date edit or a plain number. The edit is kept, because the
    // account editor asks it for the year again each time it opens.
    FEdAno = lista.As<TEdit_Date_Padrao_QZM>(1);
    FAno = FEdAno ? FEdAno->GetData_Ano() : int(lista.Integer(1));
    FPlanoReferencial = int(lista.Integer(2));
    // Two tests use this value: its low byte presses the button, and the whole value chooses the
    // load in step 4. A flag of 1 does both; 256 leaves the button up and still counts as set for
    // the load.
    const qint64 flag3 = lista.Integer(3);
    spFiltroRapido->setChecked((flag3 & 0xFF) != 0);
    // The value for openers that send no choice; steps 2 and 3 replace it.
    FExportaZeradas = true;
    // Slot 5 comes as a string object or as a number. For another kind the text stays empty, and
    // toInt further down turns that into account 0.
    QString texto5;
    if (auto *s = lista.As<TString_QZM>(5))
        texto5 = s->GetValor().trimmed();
    else if (lista.Kind(5) == TListaObj::SlotKind::Integer)
        texto5 = QString::number(lista.Integer(5));

    // 2. the ECD or ECF export: companies, zeroed accounts, adjustment account.
    const bool assinados56 = lista.Count() > 6 && !lista.IsNil(5) && !lista.IsNil(6);
    if (assinados56 && (nomeDono == QLatin1String("frExportacaoSpedZorv") || nomeDono == QLatin1String("frExportacaoECF"))) {
        FCodEmp = texto5;
        if (auto *ck = lista.As<QAbstractButton>(6))
            FExportaZeradas = ck->isChecked();
        FContaAjuste = int(lista.Integer(7));
    }
    // 3. the accounting auditor.
    QObject *auditor = getOwnerInComponent(FDono, QStringLiteral("TfrProcessoAuditoriaContabil"));
    // Slots 7 to 9 are read here, so the list must have at least ten.
    if (lista.Count() > 9 && auditor) {
        FCodEmp = QString::number(lista.Integer(7));
        FExportaZeradas = lista.Integer(8) != 0;
        FTipoExportacao = int(lista.Integer(9));
    }
    // 4. load.
    FTipCta = 0;
    // Exporters go through pFiltraContas, so that their companies, zeroed-account choice and
    // adjustment account take part in the query; the auditor with export type 5 is the exception.
    // With flag 1 and "120" in slot 5, an opener outside this group gets account 120 by the fixed
    // load, while an exporter gets the filtered list.
    const bool exportador = getOwnerInComponent(FDono, QStringLiteral("TfrExportacaoSpedZorv")) ||
                            getOwnerInComponent(FDono, QStringLiteral("TfrExportacaoECF")) || auditor;
    if (flag3 != 0 && (!exportador || (auditor && FTipoExportacao == 5)))
        carregaPreparacaoFixa(texto5.toInt());
    else
        pFiltraContas();
    // 5. the unfiltered list, the referential chart, the plan list, the caption.
    FOriginalCommandText = FPLANOS_TPLA_ECF->GetSelectPlanoEmpresa(FPlanoPadrao, FAno, FPlanoReferencial);
    // The label update at the end and the check of a typed account both search this set with
    // FindKey, so it is opened here for the same plan and year.
    FPLANOS_TPLA_ECF_PADRAOMGR->GetConsulta(FPlanoReferencial, FAno, 0);
    if (auto *l = lista.As<TArrayOfArrayOfString_QZM>(4))
        FListaContaReferencialECF = l->GetValor();
    // The opener's list is used when it has entries, otherwise it is read from the base. The log
    // takes the name of the referential plan from it.
    if (FListaContaReferencialECF.isEmpty())
        FListaContaReferencialECF = TPLANO_PADRAO_ECFMGR::GetListaContaReferencialECF(FPLANOS_TPLA_ECF->GetConnection());
    miOutroTipoPlano->setEnabled(FPlanoReferencial == 1 || FPlanoReferencial == 2);
    setWindowTitle(QStringLiteral("Preparação de exportação do plano de contas referencial para ECD/ECF - Ano base ") +
                   QString::number(FAno));
    // 6. position.
    // The trial balance and the year-end closing both send the account in
    // [6]; [3] is only the quick-filter flag (an account there would press
    // the filter button whenever its low byte is not zero).
    if ((getOwnerInComponent(FDono, QStringLiteral("TfrRelBalancete")) || getOwnerInComponent(FDono, QStringLiteral("TfrEncExercicio"))) &&
        lista.Count() > 6 && !lista.IsNil(6))
        PosicionaNaConta(int(lista.Integer(6)));
    // This exporter sends the account in slot 8, since 5 to 7 already carry its companies,
    // zeroed-account choice and adjustment account.
    if (nomeDono == QLatin1String("frExportacaoSpedZorv") && lista.Count() > 8)
        PosicionaNaConta(int(lista.Integer(8)));
    // Comes last because it needs the grid on its final row and the referential chart open.
    pAtualizaLabelConta();
}

QString TfrConfiguraPreparacaoContaReferencialECF::nomePlanoReferencial() const
{
    return TPLANO_PADRAO_ECFMGR::NomePlano(FListaContaReferencialECF, FPlanoReferencial);
}

void TfrConfiguraPreparacaoContaReferencialECF::PosicionaNaConta(int prConta)
{
    ClientDataSet &ds = FPLANOS_TPLA_ECF->DataSet();
    if (!ds.Active() || ds.IsEmpty())
        return;
    // The grid does not follow the walk row by row while the controls are disabled. The early
    // return stands before this call, so disabling and enabling stay paired. An account that is
    // not listed leaves the set at its end, where pAtualizaLabelConta changes nothing.
    ds.DisableControls();
    ds.First();
    while (!ds.EOF() && inteiroDoCampo(ds.FN("BDCODTPLA")) != prConta)
        ds.Next();
    ds.EnableControls();
}

void TfrConfiguraPreparacaoContaReferencialECF::Inconsistencias_QZMExecuteItem(int item)
{
    if (item < 0 || item >= Inconsistencias_QZM->Count())
        return;
    // CODIGO is the account that VerificarInconsistencias stored with the item; an item without it
    // gives 0.
    const int conta = Inconsistencias_QZM->Item(item).detalhes.value(QStringLiteral("CODIGO")).toInt();
    FPLANOS_TPLA_ECF->DataSet().Locate(QStringLiteral("BDCODTPLA"), conta);
}

// ---------------------------------------------------------------------------
// Quick filter, labels, display
// ---------------------------------------------------------------------------

void TfrConfiguraPreparacaoContaReferencialECF::pFiltraContas()
{
    // With the button down, the default filter and the zeroed-account choice of the opener apply.
    // With it up, the filter is empty and that choice is replaced by true. The companies and the
    // adjustment account go along in both cases.
    const bool filtrado = spFiltroRapido->isChecked();
    const TComandoSql cmd =
        filtrado ? FPLANOS_TPLA_ECF->GetConsultaPlanoEmpresa(FPlanoPadrao, FAno, FPlanoReferencial,
                                                             TPLANOS_TPLA_ECFMGR::GetFiltroPadrao(), FExportaZeradas,
                                                             FCodEmp, FContaAjuste)
                 : FPLANOS_TPLA_ECF->GetConsultaPlanoEmpresa(FPlanoPadrao, FAno, FPlanoReferencial,
                                                             TFiltroPlanoEmpresaECF{}, true, FCodEmp, FContaAjuste);
    carrega(cmd);
    if (filtrado)
        SetRegistrosFiltrados(true, QStringLiteral("Contas não preparadas"));
}

void TfrConfiguraPreparacaoContaReferencialECF::spFiltroRapidoClick()
{
    // Only pressing the button loads; its release leaves the list as it is. imCloseClick is what
    // puts the unfiltered query back.
    if (spFiltroRapido->isChecked())
        pFiltraContas();
}

void TfrConfiguraPreparacaoContaReferencialECF::imCloseClick()
{
    // This is the command SetListaObj stored, without companies or filter. It is put back before
    // the base class handles the click.
    SetFilterSearch(FOriginalCommandText.sql(), FOriginalCommandText.params);
    TfrConsulta_Padrao_QZM::imCloseClick();
}

void TfrConfiguraPreparacaoContaReferencialECF::pAtualizaLabelConta()
{
    ClientDataSet &ds = FPLANOS_TPLA_ECF->DataSet();
    if (!ds.Active() || ds.IsEmpty() || ds.EOF())
        return;
    const QString codigo = ds.FN("BDCODTPLAREF").AsString().trimmed();
    // An empty code and "0" both mean that the row has no referential account, so the panel is
    // cleared and no search is made.
    if (codigo.isEmpty() || codigo == QLatin1String("0")) {
        lbDescricao->clear();
        lbGrupoCtaDesc->clear();
        lbDtFimValidadeDesc->clear();
        return;
    }
    // FindKey moves the manager to the account found, and the reads that follow depend on that
    // position. salvaContaReferencial uses the same manager and therefore makes its own search.
    if (!FPLANOS_TPLA_ECF_PADRAOMGR->FindKey(codigo))
        return;
    lbDescricao->setText(codigo + QStringLiteral(" - ") + FPLANOS_TPLA_ECF_PADRAOMGR->FN("BDCTALON").AsString().trimmed() +
                         QStringLiteral(" - ") + FPLANOS_TPLA_ECF_PADRAOMGR->FN("BDNOMCTA").AsString().trimmed());
    lbGrupoCtaDesc->setText(FPLANOS_TPLA_ECF_PADRAOMGR->FN("BDNOME").AsString().trimmed());
    const Field fim = FPLANOS_TPLA_ECF_PADRAOMGR->FN("BDDTFIMVALIDADE");
    lbDtFimValidadeDesc->setText(fim.IsNull() ? QString() : fim.AsDate().toString(QStringLiteral("dd/MM/yyyy")));
}

void TfrConfiguraPreparacaoContaReferencialECF::grGrid_Padrao_QZMMostraDado(const TCampoGrid &campo, bool focado,
                                                                            const QRect &rect, TCanvasGrid &canvas,
                                                                            const TColunaGrid &coluna, QString &texto)
{
    // The base fills the text first; what it wrote stands for the columns not handled below.
    TfrConsulta_Padrao_QZM::grGrid_Padrao_QZMMostraDado(campo, focado, rect, canvas, coluna, texto);
    const QString nome = coluna.FieldName.toUpper();
    // A row without BDTIPCTA counts as analytic: no letter and no colour of its own.
    const int tipo = campo.Existe(QStringLiteral("BDTIPCTA")) ? int(campo.FN(QStringLiteral("BDTIPCTA")).AsInteger()) : 1;
    if (nome == QLatin1String("BDTIPCTA"))
        texto = referencial::TextoTipoConta(tipo);
    else if (nome == QLatin1String("BDNOMCTA") && campo.Existe(QStringLiteral("BDCTALON")))
        texto = referencial::NomeIndentado(campo.AsString().trimmed(), campo.FN(QStringLiteral("BDCTALON")).AsString());
    // The focused cell gets its text like the others but keeps the colours the base gave it.
    if (focado)
        return;
    // A past end date is red whatever the type of account, because it is tested first. The
    // comparison is strict: an account that ends today is not yet red.
    if (nome == QLatin1String("BDDTFIMVALIDADE") && !campo.IsNull() && campo.AsDate() < QDate::currentDate())
        canvas.FontColor = Qt::red;
    else if (tipo == 0)
        canvas.FontColor = Qt::blue;
    else if (tipo == 2)
        canvas.FontColor = Qt::darkGreen;
}

// ---------------------------------------------------------------------------
// In-place editing
// ---------------------------------------------------------------------------

void TfrConfiguraPreparacaoContaReferencialECF::EscolheRegistro()
{
    // Other columns are ignored, so choosing a row on the code or the name opens nothing.
    const QString campo = grGrid->GetSelectedField().toUpper();
    if (campo == kGrupo || campo == kContaRef)
        EditaCelula(campo);
}

bool TfrConfiguraPreparacaoContaReferencialECF::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        // An empty FCampoEdicao means that no edit is open, and the key then takes its normal way.
        if ((watched == cbGrupoCta || watched == edContaRef) && !FCampoEdicao.isEmpty()) {
            if (k->key() == Qt::Key_Escape) {
                // Returning true afterwards consumes the key, so the widget does not act on it as
                // well. Esc abandons the edit; Enter and Tab confirm it.
                EncerraEdicaoCelula(true);
                return true;
            }
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Tab) {
                EncerraEdicaoCelula(false);
                return true;
            }
        }
        if (watched == grGrid && k->key() == Qt::Key_F2) {
            EscolheRegistro();
            return true;
        }
    }
    return TfrConsulta_Padrao_QZM::eventFilter(watched, event);
}

void TfrConfiguraPreparacaoContaReferencialECF::posicionaEditor(QWidget *editor)
{
    // The column comes from FCampoEdicao, so the caller must set it before this call.
    const int col = grGrid->GetColunaPorNome(FCampoEdicao);
    // Without a model the index is invalid and its rectangle is empty; the editor is then shown
    // where it was last.
    const QModelIndex idx = grGrid->model() ? grGrid->model()->index(grGrid->LinhaAtual(), col) : QModelIndex();
    const QRect r = grGrid->visualRect(idx);
    if (r.isValid())
        editor->setGeometry(r);
    editor->show();
    editor->raise();
    editor->setFocus(Qt::OtherFocusReason);
}

void TfrConfiguraPreparacaoContaReferencialECF::fechaEditor()
{
    // The field name is cleared before the editors are hidden, so whatever the focus change sets
    // off finds no edit open. The editors keep their values, which the save still reads
    // afterwards.
    FCampoEdicao.clear();
    cbGrupoCta->hide();
    edContaRef->hide();
    grGrid->setFocus(Qt::OtherFocusReason);
}

bool TfrConfiguraPreparacaoContaReferencialECF::EditaCelula(const QString &campo)
{
    // An edit left open on another cell is abandoned, not saved.
    if (!FCampoEdicao.isEmpty())
        EncerraEdicaoCelula(true);
    ClientDataSet &ds = FPLANOS_TPLA_ECF->DataSet();
    if (!ds.Active() || ds.IsEmpty() || ds.EOF())
        return false;
    // The permission is checked before an editor appears, so a user who may not alter is refused
    // before typing anything.
    if (!TemPermissao(pmAlterar)) {
        RecusaPermissao(pmAlterar);
        return false;
    }
    bool aceita = true;
    FieldsContainerBeforeEditField(campo.toUpper(), aceita);
    return aceita;
}

void TfrConfiguraPreparacaoContaReferencialECF::FieldsContainerBeforeEditField(const QString &campo, bool &aceita)
{
    ClientDataSet &ds = FPLANOS_TPLA_ECF->DataSet();
    if (campo == kGrupo) {
        cbGrupoCta->clear();
        // The blank item with code 0 is how the user takes the group away from an account.
        cbGrupoCta->addItem(QString(), 0);
        for (const referencial::TGrupoECF &g : referencial::LerGruposECF(FPLANOS_TPLA_ECF->GetConnection()))
            cbGrupoCta->addItem(g.Nome, g.Codigo);
        FGrupoAntes = inteiroDoCampo(ds.FN("BDCODGRUPOCTA"));
        // findData gives -1 for a group that is not in the list, and an account without one has
        // code 0; both show the blank item. FGrupoAntes keeps the stored code, against which the
        // choice is compared at the end.
        cbGrupoCta->setCurrentIndex(std::max(0, cbGrupoCta->findData(FGrupoAntes)));
        FCampoEdicao = campo;
        posicionaEditor(cbGrupoCta);
        return;
    }
    if (campo != kContaRef) {
        aceita = false;
        return;
    }
    // The group comes first: without one the account cell does not open.
    if (inteiroDoCampo(ds.FN("BDCODGRUPOCTA")) == 0) {
        DlgInfOk(QString::fromUtf8(referencial::MsgSemGrupo));
        aceita = false;
        return;
    }
    // The exported code decides, as the save does: "09-Outras" takes no account either.
    if (referencial::GrupoSemContaReferencial(inteiroDoCampo(ds.FN("BDCODGRUPOCTAEXP")))) {
        DlgInfOk(QString::fromUtf8(referencial::MsgGrupoSemContaRef));
        aceita = false;
        return;
    }
    edAnoMaster->SetCodigo(QString::number(FEdAno ? FEdAno->GetData_Ano() : FAno));
    const int plano = FPlanoReferencial;
    // The handler stays in the edit after this method returns, so it holds its own copy of the
    // plan. It is set anew at each edit and limits the search to the accounts of that plan.
    edContaRef->SetOnGetReferencia(
        [plano](TEdit_Codigo_Search_QZM &) { return QStringLiteral("BDCODPLAPADRAOREF = %1").arg(plano); });
    FBeforeAssignUltCtaPrep = ds.FN(kContaRef).AsString().trimmed();
    if (FBeforeAssignUltCtaPrep == QLatin1String("0"))
        FBeforeAssignUltCtaPrep.clear();
    edContaRef->SetCodigo(FBeforeAssignUltCtaPrep);
    // An empty cell is offered the last account confirmed, so the same one can be given to row
    // after row with Enter. FBeforeAssignUltCtaPrep stays empty in that case: with 350 offered,
    // Enter compares "350" with "" and the value is saved as a change.
    const QString ultima = FUltimaContaPreparada.toString().trimmed();
    if (FBeforeAssignUltCtaPrep.isEmpty() && !ultima.isEmpty() && ultima != QLatin1String("0"))
        edContaRef->SetCodigo(ultima);
    FCampoEdicao = campo;
    posicionaEditor(edContaRef);
}

void TfrConfiguraPreparacaoContaReferencialECF::EncerraEdicaoCelula(bool escape)
{
    // A copy is needed because fechaEditor clears the member before the save asks which field it
    // was. A second call finds the member empty and does nothing.
    const QString campo = FCampoEdicao;
    if (campo.isEmpty())
        return;
    FieldsContainerAfterEditField(campo, escape);
    bool alterou = false;
    if (!escape) {
        if (campo == kGrupo)
            alterou = cbGrupoCta->currentData().toInt() != FGrupoAntes;
        else
            alterou = edContaRef->Codigo().trimmed() != FBeforeAssignUltCtaPrep;
    }
    // The editor is closed before the save, which may ask questions and reloads the list under it.
    // An unchanged value closes without a save.
    fechaEditor();
    if (alterou)
        FieldsContainerSaveAlterSearch(campo);
}

void TfrConfiguraPreparacaoContaReferencialECF::FieldsContainerAfterEditField(const QString &campo, bool escape)
{
    if (campo != kContaRef)
        return;
    // Confirming stores the code as the next suggestion, even if the save is refused afterwards;
    // confirming an emptied cell takes the suggestion away.
    if (escape)
        edContaRef->SetCodigo(FBeforeAssignUltCtaPrep);
    else
        FUltimaContaPreparada = edContaRef->Codigo().trimmed();
}

void TfrConfiguraPreparacaoContaReferencialECF::iniciaLog(int tipoAcao)
{
    // Starts from a cleared record, so lines of an earlier action do not mix with this one. The
    // callers add their own lines and finish with Logger; both saves pass type 0 and the deletion
    // passes 2.
    FLog->InicializaVariaveis();
    FLog->SetTipoAcao(tipoAcao);
    FLog->SetTabela(TPLANOS_TPLA_ECFMGR::Tabela());
    FLog->setNomeTela(objectName());
    FLog->SetEmpresaAtual(hostGlobals().WP_EMPRESA);
    FLog->AddAcao(QStringLiteral("Plano de contas: ") + QString::number(FPlanoPadrao));
    FLog->AddAcao(QStringLiteral("Plano de contas referencial: ") + nomePlanoReferencial());
    FLog->AddAcao(QStringLiteral("Ano: ") + QString::number(FAno));
}

void TfrConfiguraPreparacaoContaReferencialECF::FieldsContainerSaveAlterSearch(const QString &campo)
{
    ClientDataSet &ds = FPLANOS_TPLA_ECF->DataSet();
    // Read before the save, because the reload moves the set and the account is needed to return
    // to its row.
    const int conta = inteiroDoCampo(ds.FN("BDCODTPLA"));
    bool salvo = false;
    try {
        salvo = campo == kGrupo ? salvaGrupo(conta) : salvaContaReferencial(conta);
    } catch (const std::exception &e) {
        // salvo is still false here, so after a failed save the list is not reloaded and the row
        // stays where it was.
        DlgErrOk(QString::fromUtf8(e.what()));
    }
    if (salvo) {
        // With the quick filter pressed, an account that has just been prepared may no longer be
        // in the list, and the search then ends without finding it.
        pFiltraContas();
        PosicionaNaConta(conta);
        pAtualizaLabelConta();
    }
}

// Asks all its questions before anything is written, so a refusal at any point returns false and
// leaves the base as it was. Gives true only after the update and its log record.
bool TfrConfiguraPreparacaoContaReferencialECF::salvaGrupo(int conta)
{
    Connection &c = FPLANOS_TPLA_ECF->GetConnection();
    ClientDataSet &ds = FPLANOS_TPLA_ECF->DataSet();
    const referencial::TContaPlano cp = referencial::LerContaPlano(c, FPlanoPadrao, conta);
    const QString usuario = hostGlobals().WP_NOMEUSUARIO;
    // The combo keeps the choice after its editor closed.
    const int grupo = cbGrupoCta->currentData().toInt();
    // Becomes true only when the user has agreed to lose the referential account. The update gets
    // it together with the new group.
    bool wApagarContaRef = false;
    // 1. group 5 for an account not marked as compensation.
    if (grupo == 5 && !cp.Compensacao) {
        const int r = MessageDlgQZMBotoes(referencial::MsgGrupoCompensacaoSemMarca(usuario, cp), mtInformation,
                                          {{QStringLiteral("Sim"), mrYes},
                                           {QStringLiteral("Não"), mrNo},
                                           {QString::fromUtf8(referencial::BotaoCadastroContas), kRespostaCadastroContas}},
                                          mrNo);
        // The third button opens the registration and also ends this save, since its answer is not
        // mrYes. After changing the account there, the user has to choose the group again.
        if (r == kRespostaCadastroContas)
            abreCadastroContas(referencial::ContaSinteticaMaisProxima(c, cp));
        if (r != mrYes)
            return false;
    }
    // 2. another group for an account marked as compensation.
    if (grupo != 5 && grupo != 0 && cp.Compensacao &&
        MessageDlgQZMBotoes(referencial::MsgContaCompensacaoOutroGrupo(usuario, cp), mtConfirmation,
                            {{QStringLiteral("Sim"), mrYes}, {QStringLiteral("Não"), mrNo}}, mrNo) != mrYes)
        return false;
    // 3. a row with a referential account.
    const QString contaRef = ds.FN("BDCODTPLAREF").AsString().trimmed();
    if (!contaRef.isEmpty() && contaRef != QLatin1String("0")) {
        // The combo holds the group's own code, so the exported one is looked up in the list. The
        // blank item matches no group and leaves 0, which sends it to the comparison of groups
        // below.
        int exportado = 0;
        for (const referencial::TGrupoECF &g : referencial::LerGruposECF(c))
            if (g.Codigo == grupo)
                exportado = g.CodigoExportado;
        if (referencial::GrupoSemContaReferencial(exportado)) {
            if (DlgConfSimNao(referencial::MsgRemoverContaRefGrupo(conta)) != mrYes)
                return false;
            wApagarContaRef = true;
        } else {
            const int grupoRef =
                TPLANOS_TPLA_ECF_PADRAOMGR::GetCampoContaRef(c, QStringLiteral("BDGRPCTA"), FPlanoReferencial, contaRef).toInt();
            // With an account of group 1 on the row, choosing 1 asks nothing, choosing 2 asks
            // whether to remove the account, and the blank item asks whether to delete the group
            // along with it.
            if (grupo != grupoRef) {
                const QString pergunta = grupo == 0 ? QString::fromUtf8(referencial::MsgExcluirGrupo)
                                                    : referencial::MsgContaRefForaDoGrupo(contaRef);
                if (DlgConfSimNao(pergunta) != mrYes)
                    return false;
                wApagarContaRef = true;
            }
        }
    }
    // 4. the audit record.
    iniciaLog(0);
    FLog->AddAcao(QStringLiteral("Conta contábil: ") + QString::number(conta) + QStringLiteral(" - ") + cp.Classificacao);
    // Synthetic accounts and those of the third kind pass the change on to the accounts below
    // them; an analytic one changes alone.
    bool wReplicarTitulo = cp.Tipo == 0 || cp.Tipo == 2;
    // 6. the group.
    FPLANOS_TPLA_ECF->UpdateCampoContaECF(FPlanoReferencial, FAno, FPlanoPadrao, conta, cp.Classificacao,
                                          QStringLiteral("BDCODGRUPOCTA"), grupo > 0 ? QString::number(grupo) : QString(),
                                          wReplicarTitulo, wApagarContaRef, true);
    // The old name is taken from the row of the grid, which the caller reloads only after this
    // method returns. A reload before this point would put the new name on both sides of the
    // record.
    const QString novoNome = grupo > 0 ? cbGrupoCta->currentText() : QStringLiteral("vazio");
    FLog->AddAcao(QStringLiteral("Grupo: de \"") + ds.FN(kGrupo).AsString().trimmed() + QStringLiteral("\" para \"") +
                  novoNome + QStringLiteral("\""));
    // 7.
    if (cp.Tipo == 0 || cp.Tipo == 2)
        FLog->AddAcao(QStringLiteral("Replicar preparação para as contas subordinadas: ") + referencial::SimNao(wReplicarTitulo));
    // Comes after the update, so an exception there leaves no record of a change that was not
    // made.
    FLog->Logger();
    return true;
}

bool TfrConfiguraPreparacaoContaReferencialECF::salvaContaReferencial(int conta)
{
    Connection &c = FPLANOS_TPLA_ECF->GetConnection();
    ClientDataSet &ds = FPLANOS_TPLA_ECF->DataSet();
    const QString digitada = edContaRef->Codigo().trimmed();
    // This search does two things: it checks the typed code against the plan and year, and it
    // places the manager on the account whose classification is read further down. Another search
    // in between would put the wrong classification in the log.
    const bool existe = !digitada.isEmpty() && FPLANOS_TPLA_ECF_PADRAOMGR->FindKey(digitada);
    // An emptied cell removes nothing: the group's questions remove an account.
    if (!existe && digitada.isEmpty())
        return false;
    if (!existe) {
        DlgWarOk(QStringLiteral("Conta referencial ~%1~ não cadastrada para o plano e o ano base.").arg(digitada));
        return false;
    }
    const referencial::TContaPlano cp = referencial::LerContaPlano(c, FPlanoPadrao, conta);
    iniciaLog(0);
    FLog->AddAcao(QStringLiteral("Conta contábil: ") + QString::number(conta) + QStringLiteral(" - ") + cp.Classificacao);
    bool wReplicarTitulo = cp.Tipo == 0 || cp.Tipo == 2;
    const QString classifNova = FPLANOS_TPLA_ECF_PADRAOMGR->FN("BDCTALON").AsString().trimmed();
    FPLANOS_TPLA_ECF->UpdateCampoContaECF(FPlanoReferencial, FAno, FPlanoPadrao, conta, cp.Classificacao,
                                          QStringLiteral("BDCODTPLAREF"), digitada, wReplicarTitulo, false, true);
    // Old and new are written in the same form: a first assignment is logged as de "vazio" para
    // "350 - 1.01.02", for an account 350 with that classification.
    const QString antiga = referencial::ContaOuVazio(inteiroDoCampo(ds.FN("BDCODTPLAREF")),
                                                     ds.FN("BDCTALONREF").AsString().trimmed());
    const QString nova = referencial::ContaOuVazio(digitada.toInt(), classifNova);
    FLog->AddAcao(QStringLiteral("Conta referencial: de \"") + antiga + QStringLiteral("\" para \"") + nova +
                  QStringLiteral("\""));
    if (cp.Tipo == 0 || cp.Tipo == 2)
        FLog->AddAcao(QStringLiteral("Replicar preparação para as contas subordinadas: ") + referencial::SimNao(wReplicarTitulo));
    FLog->Logger();
    return true;
}

void TfrConfiguraPreparacaoContaReferencialECF::abreCadastroContas(int conta)
{
    // ContaSinteticaMaisProxima gives 0 when the account has no synthetic ancestor; there is then
    // nothing to open.
    if (conta <= 0)
        return;
    TListaObj p;
    p.AddInteger(FPlanoPadrao).AddInteger(conta);
    auto *pkg = new TPackages_Padrao_QZM(this);
    pkg->CarregaFormParamsObj(QStringLiteral("TfrCadContasPlanoContas"), this, p);
    // The deletion waits for the event loop, so the loader is not destroyed while a call from the
    // screen it opened may still be running. The parent deletes it if this screen closes first.
    pkg->deleteLater();
}

// ---------------------------------------------------------------------------
// Copies, deletion, validation, closing
// ---------------------------------------------------------------------------

void TfrConfiguraPreparacaoContaReferencialECF::abreCopia(const QString &classe, bool comGerenciador)
{
    // The copy screens get the same slots this one was opened with. The copy from the standard
    // base also needs the manager, which is added after them so that the others keep their
    // positions.
    TListaObj p = ListaObj();
    if (comGerenciador)
        p.AddRef(FPLANOS_TPLA_ECF);
    TPackagesUtil::CarregaFormParamsObj(classe, nullptr, p);
}

void TfrConfiguraPreparacaoContaReferencialECF::miOutroPlanoClick()
{
    abreCopia(QStringLiteral("TfrCopiaPreparacaoContaReferencialECF"), false);
}
void TfrConfiguraPreparacaoContaReferencialECF::miOutroAnoClick()
{
    abreCopia(QStringLiteral("TfrCopiaPreparacaoAnoBaseECF"), false);
}
void TfrConfiguraPreparacaoContaReferencialECF::miOutroTipoPlanoClick()
{
    abreCopia(QStringLiteral("TfrCopiaPreparacaoPlanoContaReferencialECF"), false);
}
void TfrConfiguraPreparacaoContaReferencialECF::miBasePadraoQZMClick()
{
    abreCopia(QStringLiteral("TfrCopiaPreparacaoBasePadraoQZMECF"), true);
}

void TfrConfiguraPreparacaoContaReferencialECF::spCancelarClick()
{
    if (DlgConfSimNao(QString::fromUtf8(referencial::MsgConfirmaExclusao)) != mrYes)
        return;
    iniciaLog(2);
    // The cleaning runs on every way out from here, so a refused security check or an exception
    // leaves no half-filled record for the next action. The guard needs a name: a temporary would
    // run at once.
    auto fecha = aoSair([this] { FLog->InicializaVariaveis(); });
    // Nothing is deleted until this check passes.
    if (!TUsuarioMGR::ShowSeguranca(this, hostGlobals().WP_NOMEUSUARIO))
        return;
    FPLANOS_TPLA_ECF->ExcluirPreparacao(FPlanoPadrao, FPlanoReferencial, FAno);
    // Reloads the chart without the quick filter or the companies, whatever the button shows.
    carrega(FPLANOS_TPLA_ECF->GetConsultaPlanoEmpresa(FPlanoPadrao, FAno, FPlanoReferencial, TFiltroPlanoEmpresaECF{},
                                                      true, QString(), 0));
    FLog->Logger();
    DlgInfOk(QString::fromUtf8(referencial::MsgExclusaoOk));
}

// Runs the validation with a progress window and lists what it found. Gives true when there are
// inconsistencies, so callers treat false as success. It does not empty the list first; each
// caller does that.
bool TfrConfiguraPreparacaoContaReferencialECF::VerificarInconsistencias()
{
    FProcesso = TfrStatusProcesso::createStatusProcess(this, TfrStatusProcesso::kBarraCancelar);
    // Closes and releases the progress window on every way out, exceptions included.
    auto fim = aoSair([this] {
        FProcesso->Finalize();
        FProcesso.reset();
    });
    FProcesso->setPrimaryMaxProgress(PosicaoFinalValidacao);
    FProcesso->setPrimaryStatusLabel(TextoValidacaoReferencial());
    Connection &c = FPLANOS_TPLA_ECF->GetConnection();
    const TResultadoValidacaoReferencial r =
        ValidarPreparacaoReferencial(c, FPlanoPadrao, FPlanoReferencial, FAno, [this](int posicao, const QString &texto) {
            FProcesso->setPrimaryStatusLabel(texto);
            FProcesso->setPrimaryStatusProgress(posicao);
            // The validation learns from this result whether to go on: false once the user has
            // pressed Cancel.
            return !FProcesso->getCancel();
        });
    // The account code travels with each item under CODIGO; Inconsistencias_QZMExecuteItem uses it
    // to find the row in the grid.
    for (const TInconsistenciaReferencial &i : r.inconsistencias)
        Inconsistencias_QZM->Add_Atencao(i.mensagem, true, nullptr, 0, QJsonObject{{QStringLiteral("CODIGO"), i.codigo}});
    FProcesso->setPrimaryStatusProgress(PosicaoFinalValidacao);
    Inconsistencias_QZM->Execute();
    TPLANOS_TPLA_ECFMGR::MarcarValidado(c, FPlanoPadrao, FAno, FPlanoReferencial);
    return r.temInconsistencias();
}

void TfrConfiguraPreparacaoContaReferencialECF::spConsultaeSocialClick()
{
    // New items are added to those already in the list, so without this a second run would repeat
    // the first. It comes before the question, so the old list goes even when the user answers no.
    Inconsistencias_QZM->Clear();
    if (DlgConfSimNao(QString::fromUtf8(referencial::MsgConfirmaValidacao)) != mrYes)
        return;
    if (!VerificarInconsistencias())
        DlgInfOk(QString::fromUtf8(referencial::MsgValidacaoOk));
}

void TfrConfiguraPreparacaoContaReferencialECF::FormCloseQuery(bool &canClose)
{
    TfrConsulta_Padrao_QZM::FormCloseQuery(canClose);
    // A chart or year still at 0 means that the parameters never arrived, and there is no
    // preparation to validate.
    if (!canClose || !FPLANOS_TPLA_ECF || FPlanoPadrao <= 0 || FAno <= 0)
        return;
    if (TPLANOS_TPLA_ECFMGR::VerificarValidacaoContas(FPLANOS_TPLA_ECF->GetConnection(), FPlanoPadrao, FAno,
                                                      FPlanoReferencial))
        return;
    // Refusing the validation lets the screen close without it.
    if (DlgConfSimNao(QString::fromUtf8(referencial::MsgValidarAoFechar)) != mrYes)
        return;
    Inconsistencias_QZM->Clear();
    // Inconsistencies hold the screen open so the user can go through the list. The preparation
    // has been marked as validated by then, and the next attempt to close is checked against that
    // mark.
    if (VerificarInconsistencias())
        canClose = false;
}

void uConfiguraPreparacaoContaReferencialECF_Initialization()
{
    // Other screens open this one by this text, so it must stay equal to the name they ask for and
    // to the one removed in the finalization.
    RegisterClass<TfrConfiguraPreparacaoContaReferencialECF>(
        QStringLiteral("TfrConfiguraPreparacaoContaReferencialECF"));
}

void uConfiguraPreparacaoContaReferencialECF_Finalization()
{
    UnRegisterClass(QStringLiteral("TfrConfiguraPreparacaoContaReferencialECF"));
}

} // namespace zorv
