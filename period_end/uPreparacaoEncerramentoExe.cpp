/*
 * Edits the closing options of one online plan as six parallel sets of controls, one per period
 * type 0 to 5, built in a loop and later reached by composed name instead of by member. The
 * constructor must build the plan edit and the tabs first, because SetDAOFactory binds those
 * controls to field containers and managers. Leaving the plan edit settles which chart and history
 * plan apply, BuscaChave loads the annual row, and carregaPeriodos then brings in the other five.
 * Saving starts at the annual container: validaPeriodos checks the six sets, and antesDeGravar
 * pushes the later periods into their managers before the annual row is posted. The m_carregando
 * flag marks confirmations and loads made by the code itself, so that they do not trigger another
 * save.
 */
#include "period_end/uPreparacaoEncerramentoExe.h"

#include "period_end/PreparacaoEncerramentoRegras.h"
#include "period_end/ZORV_EMPRESAS_TENCEXE_PREPDBMGR.h"
#include "platform/accounting/FrameworkDataModules.h"
#include "platform/accounting/PermissoesUsuario.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/services/Dialogs.h"
#include "platform/ui/Caixas.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TInconsistencias_QZM.h"
#include "platform/ui/TResourceCountQZM.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace zorv {

namespace {

// The suffixes of a period's option controls, with their columns.
struct CampoPeriodoPrep {
    // Tail of the control's name, in the exact case nomeControlePrep expects.
    const char *sufixo;
    // Column of the preparation row that the control is linked to, the same for the six periods.
    const char *coluna;
};
// Drives the linking, the name lookup after a load and the clearing on a change of plan. A suffix
// listed here needs a control made by montaAba for each period, since the result of Controle is
// used without a null test in several of these loops.
constexpr CampoPeriodoPrep kCamposPeriodoPrep[] = {
    {"Conta", "BDCODTPLA"},  {"Hist", "BDCODTPHI"},          {"Compl", "BDCOMPL"},    {"Lote", "BDLOTE"},
    {"CP", "BDCP"},          {"PL", "BDTRANSPL"},             {"Lucro", "BDPLCTALUCRO"}, {"Prejuizo", "BDPLCTAPREJUIZO"},
    {"HistPL", "BDPLHIST"},  {"ComplPL", "BDPLCOMPL"},        {"LotePL", "BDPLLOTE"},
};
// The transfer edits a period's transfer box clears and enables.
constexpr const char *kCamposTransferenciaPrep[] = {"Lucro", "Prejuizo", "HistPL", "ComplPL", "LotePL"};

// Only the exact suffixes CP and PL are check boxes; HistPL, ComplPL and LotePL merely end in PL
// and stay edits. With tipo 2, "Conta" gives edT2Conta and "PL" gives ckT2PL. tipo must be 0 to 5,
// because at() does not accept an index outside the list.
QString nomeControlePrep(int tipo, const char *sufixo)
{
    const QString s = QString::fromLatin1(sufixo);
    const QString prefixo = (s == QLatin1String("CP") || s == QLatin1String("PL")) ? QStringLiteral("ck")
                                                                                     : QStringLiteral("ed");
    return prefixo + C_PERIODOS_ENC().at(tipo) + s;
}

// Blank or non-numeric text, a null pointer and a widget that is not a line edit all give 0, which
// the validation receives as the value of the option.
int inteiroPrep(const QWidget *w)
{
    if (auto *e = qobject_cast<const QLineEdit *>(w))
        return e->text().trimmed().toInt();
    return 0;
}

// A null pointer or a widget of another class counts as unchecked.
bool marcadoPrep(const QWidget *w)
{
    auto *c = qobject_cast<const QCheckBox *>(w);
    return c && c->isChecked();
}

} // namespace

TfrPreparacaoEncerramentoExe::TfrPreparacaoEncerramentoExe(QWidget *parent) : TfrCadastro_Padrao_QZM(parent)
{
    setObjectName(QStringLiteral("frPreparacaoEncerramentoExe"));
    setWindowTitle(QStringLiteral("Preparação de encerramento do exercício"));
    resize(720, 460);
    // montaPainelPlano casts the panel's layout to QVBoxLayout, so this layout has to exist before
    // that call.
    new QVBoxLayout(pnCadastro_Padrao);
    // The plan edit comes before the tabs because montaAba hands it as master to each code edit it
    // creates.
    montaPainelPlano();
    pcPeriodos = new QTabWidget(pnCadastro_Padrao);
    pcPeriodos->setObjectName(QStringLiteral("pcPeriodos"));
    static const char *const titulos[] = {"Anual", "1º Trimestre", "2º Trimestre", "3º Trimestre", "4º Trimestre",
                                          "Mensal"};
    // The tab index equals the period type, which the widget(0) to widget(5) lookups below rely
    // on; titles, sheet names and C_PERIODOS_ENC must keep the same order.
    for (int t = 0; t < 6; ++t)
        pcPeriodos->addTab(montaAba(t), QString::fromUtf8(titulos[t]));
    tsDadosGerais = pcPeriodos->widget(0);
    tsT1 = pcPeriodos->widget(1);
    tsT2 = pcPeriodos->widget(2);
    tsT3 = pcPeriodos->widget(3);
    tsT4 = pcPeriodos->widget(4);
    tsMensal = pcPeriodos->widget(5);
    pnCadastro_Padrao->layout()->addWidget(pcPeriodos);

    // These shortcuts can be resolved only now, after montaAba has registered the controls. A name
    // that does not match, or a control of another class, leaves the pointer null.
    edAnualConta = qobject_cast<TEdit_Codigo_Search_ZorvantA *>(Controle(QStringLiteral("edAnualConta")));
    ckMensalPL = qobject_cast<QCheckBox *>(Controle(QStringLiteral("ckMensalPL")));
    edMensalLotePL = qobject_cast<QLineEdit *>(Controle(QStringLiteral("edMensalLotePL")));
    edChaveAnual = qobject_cast<QLineEdit *>(Controle(QStringLiteral("edChaveAnual")));
    edChaveT1 = qobject_cast<QLineEdit *>(Controle(QStringLiteral("edChaveT1")));
    edChaveT2 = qobject_cast<QLineEdit *>(Controle(QStringLiteral("edChaveT2")));
    edChaveT3 = qobject_cast<QLineEdit *>(Controle(QStringLiteral("edChaveT3")));
    edChaveT4 = qobject_cast<QLineEdit *>(Controle(QStringLiteral("edChaveT4")));
    edChaveMensal = qobject_cast<QLineEdit *>(Controle(QStringLiteral("edChaveMensal")));

    FInconsistencias = new TInconsistencias_QZM(this);
    connect(FInconsistencias, &TInconsistencias_QZM::ExecuteItem, this,
            [this](int i) { InconsistenciaEscolhida(i); });
}

TfrPreparacaoEncerramentoExe::~TfrPreparacaoEncerramentoExe() = default;

// Fills the three reference parameters but neither lays the widgets out nor connects the exit
// event; that is left to the caller, as montaPainelPlano does. The edit is made first because the
// label needs it as its buddy.
void MontaEditPlanoOnline(QWidget *pai, QLabel *&lb, TEdit_Codigo_Search_ZorvantA *&ed, QLabel *&pn)
{
    ed = new TEdit_Codigo_Search_ZorvantA(pai);
    ed->setObjectName(QStringLiteral("edCODPLANOONLINE"));
    ed->SetTypeCodeZorvantA(tcConfOnline);
    ed->SetDigitos(6);
    ed->setFixedWidth(80);
    pn = novoPainelNome(pai, "pnNomPlanoOnline");
    ed->SetPainelDescricao(pn);
    lb = new QLabel(QStringLiteral("Plano de contabilização:"), pai);
    lb->setObjectName(QStringLiteral("lbCODPLANOONLINE"));
    lb->setBuddy(ed);
}

void TfrPreparacaoEncerramentoExe::montaPainelPlano()
{
    QWidget *p = pnCadastro_Padrao;
    auto *linha = new QHBoxLayout;
    MontaEditPlanoOnline(p, lbCODPLANOONLINE, edCODPLANOONLINE, pnNomPlanoOnline);
    connect(edCODPLANOONLINE, &TEdit_Codigo_Search_QZM::OnExit, this, [this](TExitKind) { edCODPLANOONLINEExit(); });
    linha->addWidget(lbCODPLANOONLINE);
    linha->addWidget(edCODPLANOONLINE);
    linha->addWidget(pnNomPlanoOnline, 1);
    static_cast<QVBoxLayout *>(p->layout())->addLayout(linha);
}

// Builds the sheet of one period from top to bottom with small local builders that share the row
// counter linha, so the order of the calls below is the order on screen. Each control is
// registered in m_controles as it is made; one that skips guarda cannot be found by Controle.
QWidget *TfrPreparacaoEncerramentoExe::montaAba(int tipo)
{
    static const char *const nomesAba[] = {"tsDadosGerais", "tsT1", "tsT2", "tsT3", "tsT4", "tsMensal"};
    auto *aba = new QWidget;
    aba->setObjectName(QString::fromLatin1(nomesAba[tipo]));
    auto *g = new QGridLayout(aba);
    g->setContentsMargins(12, 10, 12, 10);
    const QString periodo = C_PERIODOS_ENC().at(tipo);
    // The name is the map key, so the object name must be set before this is called. Upper case
    // here matches the upper case in Controle, which makes lookups ignore case.
    auto guarda = [this](QWidget *w) {
        m_controles.insert(w->objectName().toUpper(), w);
        return w;
    };
    auto rotulo = [aba](const QString &texto, QWidget *buddy) {
        auto *l = new QLabel(texto, aba);
        // Swaps the two-letter prefix for lb: edT1Conta gets the label lbT1Conta.
        l->setObjectName(QStringLiteral("lb") + buddy->objectName().mid(2));
        l->setBuddy(buddy);
        return l;
    };
    int linha = 0;
    auto codigo = [&](const char *sufixo, const QString &texto, TTipoCodigo kind) {
        auto *e = new TEdit_Codigo_Search_ZorvantA(aba);
        e->setObjectName(nomeControlePrep(tipo, sufixo));
        e->SetTypeCodeZorvantA(kind);
        // Ties the code search to the plan edit, where edCODPLANOONLINEExit stores the chart and
        // history plan.
        e->SetEditMaster(edCODPLANOONLINE);
        e->SetAceitaRetornoNulo(true);
        e->setFixedWidth(80);
        auto *painel = novoPainelNome(aba, ("pnNom" + periodo.toLatin1() + sufixo).constData());
        e->SetPainelDescricao(painel);
        guarda(e);
        g->addWidget(rotulo(texto, e), linha, 0);
        g->addWidget(e, linha, 1);
        g->addWidget(painel, linha, 2);
        ++linha;
        return e;
    };
    auto texto = [&](const char *sufixo, const QString &caption, int max) {
        auto *e = new QLineEdit(aba);
        e->setObjectName(nomeControlePrep(tipo, sufixo));
        e->setMaxLength(max);
        guarda(e);
        g->addWidget(rotulo(caption, e), linha, 0);
        g->addWidget(e, linha, 1, 1, 2);
        ++linha;
        return e;
    };
    auto caixa = [&](const char *sufixo, const QString &caption) {
        auto *c = novaCaixa(aba, nomeControlePrep(tipo, sufixo).toLatin1().constData(), caption);
        guarda(c);
        g->addWidget(c, linha, 1, 1, 2, Qt::AlignLeft);
        ++linha;
        return c;
    };
    codigo("Conta", QStringLiteral("Conta contrapartida:"), tcContasPlanoContasAnalitica);
    codigo("Hist", QStringLiteral("Histórico:"), tcHistPlanoHistoricos);
    texto("Compl", QStringLiteral("Complemento:"), 200);
    texto("Lote", QStringLiteral("Lote:"), 10);
    caixa("CP", QStringLiteral("Lançar contrapartida"));
    QCheckBox *pl = caixa("PL", QStringLiteral("Conta transferência para patrimônio líquido "));
    codigo("Lucro", QStringLiteral("Conta de lucro:"), tcContasPlanoContasAnalitica);
    codigo("Prejuizo", QStringLiteral("Conta de prejuízo:"), tcContasPlanoContasAnalitica);
    codigo("HistPL", QStringLiteral("Histórico da transferência:"), tcHistPlanoHistoricos);
    texto("ComplPL", QStringLiteral("Complemento da transferência:"), 200);
    texto("LotePL", QStringLiteral("Lote da transferência:"), 10);
    // Uses clicked, not toggled: clicked is not emitted by setChecked, so loading a row that has
    // the box checked does not run ckPLClick and wipe the transfer values just loaded.
    connect(pl, &QCheckBox::clicked, this, [this, tipo](bool) { ckPLClick(tipo); });

    // The key has no place in the grid and stays hidden; it exists so that the container can link
    // the period's key column to a control like the others. Its name puts the period last
    // (edChaveT1), unlike the option controls.
    auto *chave = new QLineEdit(aba);
    chave->setObjectName(QStringLiteral("edChave") + periodo);
    chave->setText(QString::number(TZORV_EMPRESAS_TENCEXE_PREPMGR::ChaveDoTipo(tipo)));
    chave->setVisible(false);
    guarda(chave);
    // The eleven controls above take rows 0 to 10, so linha is 11 here and the empty row below
    // them absorbs the spare height.
    g->setRowStretch(linha, 1);
    g->setColumnStretch(2, 1);
    return aba;
}

// The map holds QPointer values, so a control that has been destroyed gives null, just like an
// unknown name.
QWidget *TfrPreparacaoEncerramentoExe::Controle(const QString &nome) const
{
    return m_controles.value(nome.toUpper()).data();
}

QWidget *TfrPreparacaoEncerramentoExe::Controle(int tipo, const QString &sufixo) const
{
    // A type outside the period list gives null here, before at() is reached with a bad index.
    if (tipo < 0 || tipo >= C_PERIODOS_ENC().size())
        return nullptr;
    if (sufixo.compare(QLatin1String("Chave"), Qt::CaseInsensitive) == 0)
        return Controle(QStringLiteral("edChave") + C_PERIODOS_ENC().at(tipo));
    // The final lookup ignores case, but the choice between ck and ed does not: "pl" would compose
    // edT1pl, which matches no control, while "PL" finds ckT1PL.
    return Controle(nomeControlePrep(tipo, sufixo.toLatin1().constData()));
}

TFieldsContainer *TfrPreparacaoEncerramentoExe::container(int tipo) const
{
    switch (tipo) {
    case 0: return FieldsContainer0;
    case 1: return FieldsContainer1;
    case 2: return FieldsContainer2;
    case 3: return FieldsContainer3;
    case 4: return FieldsContainer4;
    case 5: return FieldsContainer5;
    default: return nullptr;
    }
}

// Runs on controls that the constructor has already made. It creates the six managers, gives
// periods 1 to 5 a container each, and returns the annual manager as the screen's own. The steps
// build on each other: managers and containers first, then the aggregates, then the links.
TDAOFactory *TfrPreparacaoEncerramentoExe::SetDAOFactory()
{
    FieldsContainer0 = FieldsContainer;
    FieldsContainer0->setObjectName(QStringLiteral("FieldsContainer0"));
    for (int t = 0; t < 6; ++t) {
        // Only the annual manager works on the table; the other five are memory managers, filled
        // by AbrePeriodo when a plan is loaded.
        FPreparacoesDAO[std::size_t(t)] = new TZORV_EMPRESAS_TENCEXE_PREPMGR(this, t == 0 ? tpTable : tpMemory);
        if (t > 0) {
            auto *fc = new TFieldsContainer(this);
            fc->setObjectName(QStringLiteral("FieldsContainer%1").arg(t));
            fc->SetDAOFactory(FPreparacoesDAO[std::size_t(t)]);
            switch (t) {
            case 1: FieldsContainer1 = fc; break;
            case 2: FieldsContainer2 = fc; break;
            case 3: FieldsContainer3 = fc; break;
            case 4: FieldsContainer4 = fc; break;
            default: FieldsContainer5 = fc; break;
            }
        }
    }
    // The later periods are saved and deleted with the annual one.
    for (int t = 1; t < 6; ++t)
        FPreparacoesDAO[0]->AddAggregateDAO(FPreparacoesDAO[std::size_t(t)]);
    for (int t = 0; t < 6; ++t)
        ligaContainer(t);
    // No box is checked yet, so this leaves the transfer edits empty and disabled and makes
    // ckMensalPL the last edit of the monthly tab.
    for (int t = 0; t < 6; ++t)
        ckPLClick(t);
    return FPreparacoesDAO[0];
}

// Links one period's controls to its columns and sets its hooks. The plan and the hidden key form
// the row's key; the plan edit is shared by the six containers, the hidden key differs in each.
// The hooks capture tipo by value, as they run long after this method has returned.
void TfrPreparacaoEncerramentoExe::ligaContainer(int tipo)
{
    TFieldsContainer *fc = container(tipo);
    fc->Add(edCODPLANOONLINE, QStringLiteral("BDCODPLANOONLINE"), ltInteger, true);
    fc->Add(Controle(tipo, QStringLiteral("Chave")), QStringLiteral("BDCHAVEZER"), ltInteger, true);
    for (const CampoPeriodoPrep &c : kCamposPeriodoPrep) {
        QWidget *w = Controle(nomeControlePrep(tipo, c.sufixo));
        const QString s = QString::fromLatin1(c.sufixo);
        // The four free texts are named explicitly because the codes are edits too; what remains
        // is boolean for a check box and integer for a code.
        const TipoLink link = (s == QLatin1String("Compl") || s == QLatin1String("Lote") ||
                               s == QLatin1String("ComplPL") || s == QLatin1String("LotePL"))
                                  ? ltString
                              : qobject_cast<QCheckBox *>(w) ? ltBoolean
                                                             : ltInteger;
        fc->Add(w, QString::fromLatin1(c.coluna), link);
    }
    // The key edits keep their period number whatever is cleared.
    fc->SetCongelado(Controle(tipo, QStringLiteral("Chave")), true);
    fc->BeforePost = [this, tipo](TFieldsContainer &f, bool &abortar) { antesDeGravar(f, tipo, abortar); };
    // Does not call ckPLClick, which would clear the transfer values that have just arrived.
    fc->AfterLoadFields = [this, tipo](TFieldsContainer &) {
        // The names of the codes loaded are shown beside them.
        for (const CampoPeriodoPrep &c : kCamposPeriodoPrep)
            if (auto *e = qobject_cast<TEdit_Codigo_Search_QZM *>(Controle(nomeControlePrep(tipo, c.sufixo))))
                if (!e->IsBlank())
                    e->Validar();
        // Loaded values stay; only the enabling follows the box.
        const bool pl = marcadoPrep(Controle(tipo, QStringLiteral("PL")));
        for (const char *s : kCamposTransferenciaPrep)
            Controle(nomeControlePrep(tipo, s))->setEnabled(pl);
        // With the transfer box unchecked edMensalLotePL is disabled and can never be left, so the
        // box itself has to count as the last edit.
        if (tipo == 5)
            FieldsContainer5->setLastEdit(pl ? static_cast<QWidget *>(edMensalLotePL) : ckMensalPL);
    };
    if (tipo == 0) {
        fc->OnValidateOK = [this](TFieldsContainer &, bool &inconsistente) { validaPeriodos(inconsistente); };
        fc->OnClearFields = [this](TFieldsContainer &) { limpaPeriodosPosteriores(); };
        fc->AfterConfirmation = [this](TFieldsContainer &) { TResourceCountQZM::Increment(this, 24); };
    } else if (tipo == 5) {
        // Leaving the monthly tab's last edit saves the whole preparation.
        fc->SetExitLastEdit(true);
        // The save is queued with a zero timer so that this confirmation finishes before spOKClick
        // starts another one. When antesDeGravar confirms the monthly container during a save,
        // m_carregando is true and nothing is queued; without that test the save would ask for
        // itself again.
        fc->AfterConfirmation = [this](TFieldsContainer &) {
            if (!m_carregando)
                QTimer::singleShot(0, this, [this] { spOKClick(); });
        };
    }
}

// A blank edit gives 0, which spExcluirClick takes as no plan.
int TfrPreparacaoEncerramentoExe::planoOnline() const
{
    return edCODPLANOONLINE->IsBlank() ? 0 : edCODPLANOONLINE->ValorInteger();
}

// Clears on checking as well as on unchecking, so it fits a user's click or a reset but not a
// load. SetDAOFactory and limpaPeriodosPosteriores also call it to bring the edits in line with
// the boxes.
void TfrPreparacaoEncerramentoExe::ckPLClick(int tipo)
{
    QWidget *caixa = Controle(tipo, QStringLiteral("PL"));
    if (!caixa)
        return;
    const bool marcado = marcadoPrep(caixa);
    for (const char *s : kCamposTransferenciaPrep) {
        QWidget *w = Controle(nomeControlePrep(tipo, s));
        if (auto *e = qobject_cast<QLineEdit *>(w))
            e->clear();
        w->setEnabled(marcado);
    }
    // The container may not exist yet if this runs before SetDAOFactory, hence the test.
    if (tipo == 5 && FieldsContainer5)
        FieldsContainer5->setLastEdit(marcado ? static_cast<QWidget *>(edMensalLotePL) : ckMensalPL);
}

void TfrPreparacaoEncerramentoExe::edCODPLANOONLINEExit()
{
    if (edCODPLANOONLINE->IsBlank() || !edCODPLANOONLINE->Vale())
        return;
    int plano = 0, historico = 0;
    TZORV_EMPRESAS_TENCEXE_PREPMGR::PlanosDoPlanoOnline(ConexaoDoDono(this), planoOnline(), &plano, &historico);
    // Both remembered values are 0 until a first plan is accepted, so that plan clears nothing.
    // Afterwards a change in either one is enough: going from chart 3 with history plan 1 to chart
    // 3 with history plan 2 empties the options of the six periods, while another online plan with
    // the same pair keeps them.
    if ((FPlanoContas != 0 || FPlanoHistorico != 0) && (plano != FPlanoContas || historico != FPlanoHistorico)) {
        // Accounts and histories of another chart or history plan mean nothing here.
        FPreparacoesDAO[0]->RollBack();
        for (int t = 0; t < 6; ++t)
            for (const CampoPeriodoPrep &c : kCamposPeriodoPrep) {
                QWidget *w = Controle(nomeControlePrep(t, c.sufixo));
                if (auto *e = qobject_cast<QLineEdit *>(w))
                    e->clear();
                else if (auto *k = qobject_cast<QCheckBox *>(w))
                    k->setChecked(false);
            }
    }
    // Stored after the comparison above, which needs the previous plan's values; antesDeGravar
    // later writes these two into the rows.
    FPlanoContas = plano;
    FPlanoHistorico = historico;
    edCODPLANOONLINE->SetCodigoPlanoContas(plano);
    edCODPLANOONLINE->SetCodigoPlanoHistoricos(historico);
}

// Returns true only when the annual row was found and loaded. A new code being entered, or a blank
// or invalid plan, ends the search before any row is read, and the later periods are not looked up
// without an annual row.
bool TfrPreparacaoEncerramentoExe::BuscaChave()
{
    if (GetNovoCodigo() || edCODPLANOONLINE->IsBlank() || !edCODPLANOONLINE->Vale())
        return false;
    if (!FieldsContainer0->FindKeyLoadFields())
        return false;
    carregaPeriodos();
    return true;
}

// Expects the annual row to be on screen already. For each later period the rows are first brought
// into the memory manager with AbrePeriodo, and only then can the container find its key there.
void TfrPreparacaoEncerramentoExe::carregaPeriodos()
{
    QScopedValueRollback<bool> carregando(m_carregando, true);
    for (int t = 1; t < 6; ++t) {
        FPreparacoesDAO[std::size_t(t)]->AbrePeriodo(planoOnline(), TZORV_EMPRESAS_TENCEXE_PREPMGR::ChaveDoTipo(t));
        container(t)->FindKeyLoadFields();
    }
    // The result of each search above is ignored, so the enabling is set again for the six
    // periods, whether or not a row was found.
    for (int t = 0; t < 6; ++t) {
        const bool pl = marcadoPrep(Controle(t, QStringLiteral("PL")));
        for (const char *s : kCamposTransferenciaPrep)
            Controle(nomeControlePrep(t, s))->setEnabled(pl);
    }
    FieldsContainer5->setLastEdit(marcadoPrep(ckMensalPL) ? static_cast<QWidget *>(edMensalLotePL) : ckMensalPL);
}

// Runs when the annual container is cleared. The controls are emptied, then pending changes are
// dropped and the managers closed, so that rows of the previous plan do not stay in memory.
// ckPLClick comes last because it reads the boxes as the clearing left them.
void TfrPreparacaoEncerramentoExe::limpaPeriodosPosteriores()
{
    for (int t = 1; t < 6; ++t) {
        if (TFieldsContainer *fc = container(t))
            fc->ClearFields(true);
        FPreparacoesDAO[std::size_t(t)]->RollBack();
        FPreparacoesDAO[std::size_t(t)]->Close();
    }
    for (int t = 0; t < 6; ++t)
        ckPLClick(t);
}

// Collects the errors of the six periods before showing them, so the user gets one list instead of
// one message at a time. The list is emptied first, otherwise lines from an earlier attempt would
// keep blocking the save. inconsistente is only ever set to true here, leaving alone a value
// already set by the caller.
void TfrPreparacaoEncerramentoExe::validaPeriodos(bool &inconsistente)
{
    FInconsistencias->Clear();
    for (int t = 0; t < 6; ++t) {
        OpcoesPreparacaoEnc o;
        o.Conta = inteiroPrep(Controle(t, QStringLiteral("Conta")));
        o.Historico = inteiroPrep(Controle(t, QStringLiteral("Hist")));
        o.Transferencia = marcadoPrep(Controle(t, QStringLiteral("PL")));
        o.Lucro = inteiroPrep(Controle(t, QStringLiteral("Lucro")));
        o.Prejuizo = inteiroPrep(Controle(t, QStringLiteral("Prejuizo")));
        o.HistoricoTrans = inteiroPrep(Controle(t, QStringLiteral("HistPL")));
        // Each line carries the name of its control, resolved here to the widget that
        // InconsistenciaEscolhida will focus.
        for (const LinhaValidacaoPrep &l : ValidaPeriodoPreparacao(t, o))
            FInconsistencias->Add_Erro(l.texto, Controle(l.controle));
    }
    if (FInconsistencias->Count() > 0) {
        FInconsistencias->Execute();
        inconsistente = true;
    }
}

void TfrPreparacaoEncerramentoExe::InconsistenciaEscolhida(int indice)
{
    if (indice < 0 || indice >= FInconsistencias->Count())
        return;
    QObject *alvo = FInconsistencias->Item(indice).controle.data();
    auto *w = qobject_cast<QWidget *>(alvo);
    if (!w)
        return;
    // The name returned must be one of the sheet names set in montaAba, such as tsT2. The sheet is
    // brought forward before the focus is set, because a control on a hidden page cannot take
    // keyboard input.
    if (auto *aba = findChild<QWidget *>(AbaDoControlePreparacao(w->objectName())))
        pcPeriodos->setCurrentWidget(aba);
    w->setFocus();
}

// BeforePost of the six containers. For the annual row it first confirms the later ones, and each
// of those confirmations comes back here with its own tipo to fill its own row; then the annual
// row is filled in the same way. The first period that fails sets abortar, which stops the loop
// and leaves the annual row unfilled.
void TfrPreparacaoEncerramentoExe::antesDeGravar(TFieldsContainer &, int tipo, bool &abortar)
{
    if (tipo == 0) {
        // The later periods go into their managers first; the annual
        // manager's commit then writes the six rows together.
        for (int t = 1; t < 6 && !abortar; ++t) {
            TFieldsContainer *fc = container(t);
            // A later period is skipped only when it is not new, has no changed control and its
            // manager is merely browsing.
            if (fc->IsNovo() || fc->Alterado(true) || FPreparacoesDAO[std::size_t(t)]->GetState() != sdBrowserDAO) {
                // Tells the monthly container's AfterConfirmation that this confirmation is part
                // of a save already under way. The old value comes back at the end of the block,
                // also if Confirmar throws.
                QScopedValueRollback<bool> carregando(m_carregando, true);
                if (!fc->Confirmar())
                    abortar = true;
            }
        }
        if (abortar)
            return;
    }
    TZORV_EMPRESAS_TENCEXE_PREPMGR *m = FPreparacoesDAO[std::size_t(tipo)];
    const TStateDAO estado = m->GetState();
    // The fields can be filled only while the row is being edited or inserted; in another state
    // there is nothing to complete.
    if (estado != sdEditDAO && estado != sdInsertDAO)
        return;
    // A plan of 0 means none is known and is written as null, not as the number 0.
    m->FN("BDCODPLAPADRAO").SetValue(FPlanoContas > 0 ? QVariant(FPlanoContas) : QVariant());
    m->FN("BDCODHIST").SetValue(FPlanoHistorico > 0 ? QVariant(FPlanoHistorico) : QVariant());
    // Columns that no control is linked to. The monthly row, for example, gets BDTIPO 5 and
    // BDPRINCIPAL 1, while the annual one gets 0 in both.
    m->FN("BDTIPO").SetAsInteger(tipo);
    m->FN("BDPRINCIPAL").SetAsInteger(tipo == 0 ? 0 : 1);
}

// Checks the permission first, then that a saved preparation is on screen, and asks for
// confirmation last, so the question appears only when a deletion can follow. On an EZorvanta
// error the message is shown and the screen keeps its contents.
void TfrPreparacaoEncerramentoExe::spExcluirClick()
{
    if (!TemPermissao(pmExcluir)) {
        RecusaPermissao(pmExcluir);
        return;
    }
    if (planoOnline() <= 0 || FieldsContainer0->IsNovo())
        return;
    if (DlgConfSimNao(QStringLiteral("Confirma a exclusão do registro?")) != mrYes)
        return;
    // The six rows go together (the aggregates share the annual row's
    // table, so they are removed by the plan, not by a master link).
    try {
        TZORV_EMPRESAS_TENCEXE_PREPMGR::ExcluiPreparacao(ConexaoDoDono(this), planoOnline());
    } catch (const EZorvanta &e) {
        DlgWarOk(e.message());
        return;
    }
    // The rows were deleted without going through the managers, so the annual one must drop its
    // copy before the fields are cleared. Clearing the annual container then resets the later
    // periods through OnClearFields.
    FPreparacoesDAO[0]->RollBack();
    FPreparacoesDAO[0]->Close();
    FieldsContainer0->ClearFields(true);
    edCODPLANOONLINE->setFocus();
}

// Only remembers the plan; the search waits for FormShow. An empty list leaves m_planoInicial at 0
// and the screen opens blank.
void TfrPreparacaoEncerramentoExe::SetListaObj(const TListaObj &lista)
{
    TfrCadastro_Padrao_QZM::SetListaObj(lista);
    if (lista.Count() > 0)
        m_planoInicial = int(lista.Integer(0));
}

void TfrPreparacaoEncerramentoExe::FormShow()
{
    TfrCadastro_Padrao_QZM::FormShow();
    edCODPLANOONLINE->setFocus();
    if (m_planoInicial > 0) {
        // As if the plan had been typed and Enter pressed.
        edCODPLANOONLINE->SetValorInteger(m_planoInicial);
        // Reset before the search, so that showing the form again does not reload the plan over
        // what the user is doing.
        m_planoInicial = 0;
        if (edCODPLANOONLINE->Validar()) {
            // Must precede BuscaChave: it records the chart and history plan that the code edits
            // depend on when the loaded codes are validated.
            edCODPLANOONLINEExit();
            if (BuscaChave())
                edAnualConta->setFocus();
        }
    }
}

// The registered text is the key by which the class is known, so it must stay equal to the one in
// the finalization.
void uPreparacaoEncerramentoExe_Initialization()
{
    RegisterClass<TfrPreparacaoEncerramentoExe>(QStringLiteral("TfrPreparacaoEncerramentoExe"));
}

void uPreparacaoEncerramentoExe_Finalization() { UnRegisterClass(QStringLiteral("TfrPreparacaoEncerramentoExe")); }

} // namespace zorv
