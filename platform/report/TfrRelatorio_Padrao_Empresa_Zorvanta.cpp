/*
 * Extends the company report screen with a date range, the bookkeeping kind and toolbar buttons,
 * of which economic group and language have working menus. The constructor builds the controls,
 * FormCreate fills the language menu, and each company search rebuilds the group menu. The menu
 * choices are kept in FCodGrpEco and FCodigoIdioma, and frxUserDataSetGetValue hands these and the
 * other settings to the report by variable name.
 */
#include "platform/report/TfrRelatorio_Padrao_Empresa_Zorvanta.h"

#include "platform/accounting/FrameworkDataModules.h"
#include "platform/db/SchemaInfo.h"
#include "platform/db/Sql.h"
#include "platform/db/TDAOFactory.h"
#include "platform/report/ReportIdiomas.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/Toolbar.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSqlQuery>
#include <QToolButton>
#include <QVBoxLayout>

namespace zorv {

TfrRelatorio_Padrao_Empresa_Zorvanta::TfrRelatorio_Padrao_Empresa_Zorvanta(QWidget *parent)
    : TfrRelatorio_Empresa_Padrao_QZM(parent)
{
    montaPainelTopo();

    ckImprimirDadosReferenciais = new QCheckBox(QStringLiteral("Imprimir dados referenciais"), pnRelatorio_Padrao);
    ckImprimirDadosReferenciais->setObjectName(QStringLiteral("ckImprimirDadosReferenciais"));
    ckImprimirDadosReferenciais->hide();

    montaBotoesEmpresa();

    // Both objects must exist before FormCreate runs, because montaIdiomas reads the languages
    // from FDAO_Itens and its menu actions use the two of them.
    FDAO_Itens = new TCONF_ITENS_IDIOMASMGR(this);
    FDAO_Planos = new TPLANO_PADRAO_IDIOMASMGR(this);
}

// The period and the bookkeeping kind, opening on the host's month.
void TfrRelatorio_Padrao_Empresa_Zorvanta::montaPainelTopo()
{
    imBarraCad = new QLabel(pnRelatorio_Padrao);
    imBarraCad->setObjectName(QStringLiteral("imBarraCad"));
    imBarraCad->hide();

    pnTopo = new QFrame(pnRelatorio_Padrao);
    pnTopo->setObjectName(QStringLiteral("pnTopo"));
    pnTopo->setFrameShape(QFrame::NoFrame);
    auto *topo = new QHBoxLayout(pnTopo);
    topo->setContentsMargins(0, 0, 0, 0);
    gbData = new QGroupBox(QStringLiteral(" Data "), pnTopo);
    gbData->setObjectName(QStringLiteral("gbData"));
    auto *datas = new QHBoxLayout(gbData);
    lbDatIni = new QLabel(QStringLiteral("Inicial:"), gbData);
    lbDatIni->setObjectName(QStringLiteral("lbDatIni"));
    edDatIni = new TEdit_Date_Padrao_QZM(tdData, gbData);
    edDatIni->setObjectName(QStringLiteral("edDatIni"));
    edDatIni->setFixedWidth(95);
    lbDatIni->setBuddy(edDatIni);
    lbDatFin = new QLabel(QStringLiteral("Final:"), gbData);
    lbDatFin->setObjectName(QStringLiteral("lbDatFin"));
    edDatFin = new TEdit_Date_Padrao_QZM(tdData, gbData);
    edDatFin->setObjectName(QStringLiteral("edDatFin"));
    edDatFin->setFixedWidth(95);
    edDatFin->setEditInicial(edDatIni);
    lbDatFin->setBuddy(edDatFin);
    datas->addWidget(lbDatIni);
    datas->addWidget(edDatIni);
    datas->addSpacing(8);
    datas->addWidget(lbDatFin);
    datas->addWidget(edDatFin);
    rgContabilizacao = new TRadioGroup_Padrao_QZM(QStringLiteral(" Contabilização "),
                                                  {QStringLiteral("Fiscal"), QStringLiteral("Societária")}, pnTopo);
    rgContabilizacao->setObjectName(QStringLiteral("rgContabilizacao"));
    rgContabilizacao->SetColumns(2);
    // Fiscal is preselected, so GetContabilizacao returns 1 until the user chooses otherwise.
    rgContabilizacao->SetItemIndex(0);
    topo->addWidget(gbData);
    topo->addWidget(rgContabilizacao);
    topo->addStretch(1);
    LayoutRelatorio()->insertWidget(0, pnTopo);
    // Both widgets go in at position 0, so this later call pushes pnTopo down and imBarraCad ends
    // up above it. Swapping the two calls would swap them on screen.
    LayoutRelatorio()->insertWidget(0, imBarraCad);

    // The host's month.
    const int ref = hostGlobals().WP_REFERENCIA > 0
                        ? hostGlobals().WP_REFERENCIA
                        : QDate::currentDate().year() * 100 + QDate::currentDate().month();
    // The reference holds year and month as year * 100 + month: 202402 gives 2024 from the
    // division and 2 from the remainder, so the range opens on 1 February 2024.
    const QDate primeiro(ref / 100, ref % 100, 1);
    edDatIni->SetData(primeiro);
    // Going one month forward and one day back finds the last day whatever the month's length: 1
    // February 2024 becomes 1 March, then 29 February. December rolls into the next year and back
    // the same way.
    edDatFin->SetData(primeiro.addMonths(1).addDays(-1));
}

// The company report buttons: economic group, currency, language, selection and signatures.
void TfrRelatorio_Padrao_Empresa_Zorvanta::montaBotoesEmpresa()
{
    const QIcon icone = style()->standardIcon(QStyle::SP_FileDialogInfoView);
    spGE = AddBotao(QStringLiteral("spGE"), QStringLiteral("Grupo"), QStringLiteral("Grupo econômico"),
                    style()->standardIcon(QStyle::SP_DirHomeIcon));
    pmGE = new QMenu(spGE);
    pmGE->setObjectName(QStringLiteral("pmGE"));
    spGE->setMenu(pmGE);
    // In this mode only the arrow opens the menu; pressing the button itself emits clicked, which
    // is connected to spGEClick below.
    spGE->setPopupMode(QToolButton::MenuButtonPopup);
    // The button starts disabled, and LoadGrupoEconomicoPopupMenu enables it once the chosen
    // company turns out to have groups.
    spGE->setEnabled(false);
    spTrocaMoeda = AddBotao(QStringLiteral("spTrocaMoeda"), QStringLiteral("Moeda"),
                            QStringLiteral("Moeda do relatório"), icone);
    spTrocaMoeda->hide();
    spTrocaIdioma = AddBotao(QStringLiteral("spTrocaIdioma"), QStringLiteral("Idioma"),
                             QStringLiteral("Idioma do relatório"), icone);
    pmIdioma = new QMenu(spTrocaIdioma);
    pmIdioma->setObjectName(QStringLiteral("pmIdioma"));
    spTrocaIdioma->setMenu(pmIdioma);
    // InstantPopup opens the menu on any press, so this button needs no click handler; the choice
    // arrives through the menu's actions.
    spTrocaIdioma->setPopupMode(QToolButton::InstantPopup);
    spSelecionar = AddBotao(QStringLiteral("spSelecionar"), QStringLiteral("Selecionar"),
                            QStringLiteral("Selecionar"), icone);
    spSelecionar->hide();
    spSeparadorAssinaturas = tlbRelatorio_Pai->AddSeparator(QStringLiteral("spSeparadorAssinaturas"));
    tlbRelatorio_Pai->MoveBefore(spSeparadorAssinaturas, SeparadorConfiguracoes());
    spSeparadorAssinaturas->hide();
    spAssinatura = AddBotao(QStringLiteral("spAssinatura"), QStringLiteral("Assinatura"),
                            QStringLiteral("Assinaturas do relatório"), icone);
    pmAss = new QMenu(spAssinatura);
    pmAss->setObjectName(QStringLiteral("pmAss"));
    spAssinatura->setMenu(pmAss);
    spAssDigital = AddBotao(QStringLiteral("spAssDigital"), QStringLiteral("Assinatura digital"),
                            QStringLiteral("Assinar digitalmente"), icone);
    spAssCertificado = AddBotao(QStringLiteral("spAssCertificado"), QStringLiteral("Certificado"),
                                QStringLiteral("Assinar com certificado digital"), icone);
    spAprendiz = AddBotao(QStringLiteral("spAprendiz"), QStringLiteral("Aprendiz"), QStringLiteral("Aprendiz"), icone);
    // No signature service: not offered.
    for (QToolButton *b : {spAssinatura, spAssDigital, spAssCertificado, spAprendiz})
        b->hide();
    connect(spGE, &QToolButton::clicked, this, [this] { spGEClick(); });
}

TfrRelatorio_Padrao_Empresa_Zorvanta::~TfrRelatorio_Padrao_Empresa_Zorvanta() = default;

void TfrRelatorio_Padrao_Empresa_Zorvanta::FormCreate()
{
    // The inherited creation runs first, so the language menu is filled on a form that the base
    // has already set up.
    TfrRelatorio_Empresa_Padrao_QZM::FormCreate();
    montaIdiomas();
}

void TfrRelatorio_Padrao_Empresa_Zorvanta::montaIdiomas()
{
    // Old entries are removed first, so the method can run again without doubling the languages.
    pmIdioma->clear();
    const auto idiomas = FDAO_Itens->Idiomas();
    spTrocaIdioma->setVisible(!idiomas.empty());
    if (idiomas.empty())
        return;
    // An action group is exclusive by default in Qt, so ticking one language unticks the one
    // before.
    auto *grupo = new QActionGroup(pmIdioma);
    auto adiciona = [&](int codigo, const QString &nome) {
        QAction *a = pmIdioma->addAction(nome);
        a->setObjectName(QStringLiteral("miIdioma_%1").arg(codigo));
        a->setCheckable(true);
        // The tick follows FCodigoIdioma, so a rebuilt menu still shows the language in force.
        a->setChecked(codigo == FCodigoIdioma);
        grupo->addAction(a);
        // The code is captured by value because the loop variable is gone by the time the user
        // picks an entry. The field and both translation objects change together, which keeps
        // items and plans in the same language.
        connect(a, &QAction::triggered, this, [this, codigo] {
            FCodigoIdioma = codigo;
            FDAO_Itens->SetIdioma(codigo);
            FDAO_Planos->SetIdioma(codigo);
        });
    };
    // Code 0 stands for the default language. It is added by hand, ahead of the registered ones,
    // so that the user can go back to it.
    adiciona(0, QStringLiteral("Português (padrão)"));
    for (const auto &[codigo, nome] : idiomas)
        adiciona(codigo, nome);
}

int TfrRelatorio_Padrao_Empresa_Zorvanta::GetContabilizacao() const
{
    // Turns the zero-based index into a code that starts at 1: Fiscal gives 1 and Societária gives
    // 2. A negative index is raised to 0 first and so counts as Fiscal.
    return std::max(rgContabilizacao->ItemIndex(), 0) + 1;
}

// The parameter is the zero-based index of the option and not the code from GetContabilizacao: 0
// gives " - Fiscal" and 1 gives " - Societária". Other values give an empty text, which can be
// appended to a title without effect.
QString TfrRelatorio_Padrao_Empresa_Zorvanta::getTituloContabilizacao(int indice, bool mostrar) const
{
    if (!mostrar)
        return QString();
    if (indice == 0)
        return QStringLiteral(" - Fiscal");
    if (indice == 1)
        return QStringLiteral(" - Societária");
    return QString();
}

bool TfrRelatorio_Padrao_Empresa_Zorvanta::GetImprimirTermo() const
{
    // The box may be absent; a null pointer then counts as not ticked.
    return m_imprimirTermo && m_imprimirTermo->isChecked();
}

// --- economic group ------------------------------------------------------------------------------

void TfrRelatorio_Padrao_Empresa_Zorvanta::LoadGrupoEconomicoPopupMenu()
{
    pmGE->clear();
    // On the first call the pointer may be null, which delete accepts. The new group replaces the
    // deleted one at once, so OnClickPopupMenu does not meet a stale pointer.
    delete agGE;
    agGE = new QActionGroup(pmGE);
    agGE->setObjectName(QStringLiteral("agGE"));
    // The selection is reset before the company is looked at, so a group of the previous company
    // cannot survive a change of company, even when the new one has no groups.
    FCodGrpEco = 0;
    FListaEmp.clear();

    std::vector<std::pair<int, QString>> grupos;
    const int empresa = edCODEMP->ValorInteger();
    if (empresa > 0) {
        Connection &c = ConexaoDoDono(this);
        // The groups are a register of the charts subsystem: read only where it exists.
        const auto colunas = SchemaInfo::columns(c, QStringLiteral("ZORV_BASE_TGRPECO"));
        // An empty column list means that the table is not in this database. The query is then
        // skipped and the company is treated as having no groups, instead of ending in an SQL
        // error.
        if (!colunas.empty()) {
            QSqlQuery q = Sql::query(c,
                                     QStringLiteral("SELECT BDCODGRPECO, BDDESCRICAO FROM ZORV_BASE_TGRPECO "
                                                    "WHERE BDCODEMP = ? ORDER BY BDCODGRPECO"),
                                     {empresa});
            while (q.next())
                grupos.emplace_back(q.value(0).toInt(), q.value(1).toString().trimmed());
        }
    }
    spGE->setEnabled(!grupos.empty());
    if (grupos.empty())
        return;
    auto adiciona = [this](const QString &nome, const QString &caption, bool marcado) {
        QAction *a = pmGE->addAction(caption);
        a->setObjectName(nome);
        a->setCheckable(true);
        a->setChecked(marcado);
        agGE->addAction(a);
        connect(a, &QAction::triggered, this, [this, a] { OnClickPopupMenu(a); });
    };
    // "Nenhum" starts ticked, so a newly found company begins without a group. Its object name
    // matters, since OnClickPopupMenu recognises the entry by the word NENHUM in it.
    adiciona(QStringLiteral("mi_NenhumGE"), QStringLiteral("Nenhum"), true);
    for (const auto &[codigo, descricao] : grupos)
        adiciona(QStringLiteral("mi_%1").arg(codigo), descricao, false);
    // Ticking an action from code does not emit triggered, so the handler is called by hand to
    // bring the fields in line with the menu.
    OnClickPopupMenu(nullptr);
}

void TfrRelatorio_Padrao_Empresa_Zorvanta::OnClickPopupMenu(QObject *sender)
{
    // The sender is not needed: Qt updates the tick before it emits triggered, so the group's
    // checked action is already the new choice. This is also why a null sender works.
    Q_UNUSED(sender);
    FCodGrpEco = 0;
    FListaEmp.clear();
    QAction *marcado = agGE ? agGE->checkedAction() : nullptr;
    if (!marcado || marcado->objectName().toUpper().contains(QLatin1String("NENHUM")))
        return;
    // The code is read back from the object name by skipping the three characters of "mi_":
    // "mi_12" gives 12. A change to the prefix in LoadGrupoEconomicoPopupMenu has to be repeated
    // here.
    FCodGrpEco = marcado->objectName().mid(3).toInt();
}

void TfrRelatorio_Padrao_Empresa_Zorvanta::spGEClick()
{
    // The companies of a group would be chosen here; the groups have no
    // company list yet, so the report stays on the company and its branches.
}

// --- overrides ----------------------------------------------------------------------------------------

void TfrRelatorio_Padrao_Empresa_Zorvanta::edCODEMPAfterSearch(TEdit_Codigo_Search_QZM &sender, TDAOFactory *campos)
{
    // The inherited handler settles the company first; the group menu is then rebuilt from the
    // code now in edCODEMP.
    TfrRelatorio_Empresa_Padrao_QZM::edCODEMPAfterSearch(sender, campos);
    LoadGrupoEconomicoPopupMenu();
}

bool TfrRelatorio_Padrao_Empresa_Zorvanta::GetPeriodoRelatorio(QDate &inicial, QDate &final)
{
    // isHidden tells whether the box itself was hidden, not whether the window is on screen, so a
    // form that was never shown can still supply its dates. A screen that hides gbData gets the
    // inherited period.
    if (!gbData->isHidden()) {
        const QDate i = edDatIni->GetData();
        const QDate f = edDatFin->GetData();
        // Both dates must be valid before the output parameters are touched. With one missing, the
        // inherited rule decides the whole period, so a half-filled range is not mixed with
        // another source.
        if (i.isValid() && f.isValid()) {
            inicial = i;
            final = f;
            return true;
        }
    }
    return TfrRelatorio_Empresa_Padrao_QZM::GetPeriodoRelatorio(inicial, final);
}

QString TfrRelatorio_Padrao_Empresa_Zorvanta::GetCampoIdiomaItens(const QString &chave)
{
    // The language is set again before each lookup, so the text follows FCodigoIdioma even when
    // the field was changed without going through the menu.
    FDAO_Itens->SetIdioma(FCodigoIdioma);
    return FDAO_Itens->GetCampoIdiomaItens(chave);
}

void TfrRelatorio_Padrao_Empresa_Zorvanta::frxUserDataSetGetValue(const QString &name, QVariant &value)
{
    // The inherited handler answers first. A name matched below then replaces its value, while an
    // unmatched one keeps what the base gave.
    TfrRelatorio_Empresa_Padrao_QZM::frxUserDataSetGetValue(name, value);
    // Names are trimmed and put in upper case, so " Idioma " and "IDIOMA" both match; a constant
    // added to this chain must be in upper case. The optional boxes are tested for null first, so
    // a screen without one reports false.
    const QString n = name.trimmed().toUpper();
    if (n == QLatin1String("CONTABILIZACAO"))
        value = qlonglong(GetContabilizacao());
    else if (n == QStringLiteral("GRUPO ECONÔMICO") || n == QLatin1String("GRUPO ECONOMICO") ||
             n == QLatin1String("GRUPOECONOMICO"))
        value = qlonglong(FCodGrpEco);
    else if (n == QLatin1String("LISTAEMPRESAS"))
        value = FListaEmp;
    else if (n == QLatin1String("INDICE"))
        value = qlonglong(FCodigoIndice);
    else if (n == QLatin1String("IDIOMA"))
        value = qlonglong(FCodigoIdioma);
    else if (n == QLatin1String("NUMEROLIVRO"))
        value = qlonglong(FNumeroLivro);
    else if (n == QLatin1String("IMPRIMIRTERMO"))
        value = GetImprimirTermo();
    else if (n == QLatin1String("IMPRIMIRCARIMBO"))
        value = m_imprimirCarimbo && m_imprimirCarimbo->isChecked();
    else if (n == QLatin1String("NAOIMPRIMIRENDERECOASSINATURA"))
        value = m_naoEndAssinatura && m_naoEndAssinatura->isChecked();
    else if (n == QLatin1String("NAOIMPRIMIRENDTERMOS"))
        value = m_naoEndTermos && m_naoEndTermos->isChecked();
    else if (n == QLatin1String("CONTADORTERMO"))
        value = qlonglong(m_contadorTermo);
    else if (n == QLatin1String("FRENTEVERSOTERMO"))
        value = m_frenteVersoTermo;
    else if (n == QLatin1String("SOCIOESPECIFICOTERMOS"))
        value = qlonglong(FSocioEspecificoTermos);
}

} // namespace zorv
