/*
 * The screen prints a report of system locks filtered by company, period, module and screen,
 * optionally with the blocked users and groups. FormCreate creates the manager that runs the query
 * and fills the two combos, and choosing a module reloads the list of screens. On preview the
 * filters go to the manager first, and then the base class prints from the manager's dataset. The
 * page layout is built in code by GetDefinicaoRelatorio, which reads the users' check box again,
 * so query and layout depend on the same control.
 */
#include "entry_maintenance/uRelBloqLan.h"

#include "entry_maintenance/uRelBloqLanDados.h"
#include "platform/accounting/TBloqLanMGR.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QToolButton>

namespace zorv {

// Only the controls are built here. The manager and the combo contents wait for FormCreate, so
// nothing in the constructor may use FBloqLanMGR.
TfrRelBloqLan::TfrRelBloqLan(QWidget *parent) : TfrRelatorio_Empresa_Padrao_QZM(parent)
{
    setObjectName(QStringLiteral("frRelBloqLan"));
    setWindowTitle(QStringLiteral("Relatório de bloqueios no sistema"));
    montaPainelFiltros();
}

TfrRelBloqLan::~TfrRelBloqLan() = default;

void TfrRelBloqLan::montaPainelFiltros()
{
    auto *painel = new QWidget(this);
    painel->setObjectName(QStringLiteral("pnFiltros"));
    auto *grade = new QGridLayout(painel);
    grade->setContentsMargins(0, 0, 0, 0);
    // Setting the buddy ties each label to its field, so the field has to exist before its label
    // is made.
    auto rotulo = [painel](const char *nome, const QString &texto, QWidget *buddy) {
        auto *l = new QLabel(texto, painel);
        l->setObjectName(QString::fromLatin1(nome));
        l->setBuddy(buddy);
        return l;
    };
    edDatIni = new TEdit_Date_Padrao_QZM(painel);
    edDatIni->setObjectName(QStringLiteral("edDatIni"));
    edDatIni->setFixedWidth(100);
    edDatFin = new TEdit_Date_Padrao_QZM(painel);
    edDatFin->setObjectName(QStringLiteral("edDatFin"));
    edDatFin->setFixedWidth(100);
    edDatFin->setEditInicial(edDatIni);
    // The period may be left open on either side.
    edDatIni->SetAceitaVazio(true);
    edDatFin->SetAceitaVazio(true);
    const QDate hoje = TEdit_Date_Padrao_QZM::Hoje();
    edDatIni->SetData(QDate(hoje.year(), hoje.month(), 1));
    edDatFin->SetData(QDate(hoje.year(), hoje.month(), hoje.daysInMonth()));
    lbDatIni = rotulo("lbDatIni", QStringLiteral("Data inicial:"), edDatIni);
    lbDatFin = rotulo("lbDatFin", QStringLiteral("Data final:"), edDatFin);

    cbSistema = new TComboBox_Loockup_Padrao_QZM(painel);
    cbSistema->setObjectName(QStringLiteral("cbSistema"));
    cbSistema->setMinimumWidth(220);
    lbSistema = rotulo("lbSistema", QStringLiteral("Módulo:"), cbSistema);
    cbTela = new TComboBox_Loockup_Padrao_QZM(painel);
    cbTela->setObjectName(QStringLiteral("cbTela"));
    cbTela->setMinimumWidth(320);
    lbTela = rotulo("lbTela", QStringLiteral("Tela:"), cbTela);
    // Connected after cbTela is created, because the handler reloads that combo.
    connect(cbSistema, &TComboBox_Loockup_Padrao_QZM::itemSelecionado, this, [this](const QVariant &) {
        cbSistemaSelect();
    });

    ckGrupoUsuario = new QCheckBox(QStringLiteral("Visualizar usuários e grupo de usuários bloqueados"), painel);
    ckGrupoUsuario->setObjectName(QStringLiteral("ckGrupoUsuario"));

    grade->addWidget(lbDatIni, 0, 0);
    grade->addWidget(edDatIni, 0, 1, Qt::AlignLeft);
    grade->addWidget(lbDatFin, 0, 2);
    grade->addWidget(edDatFin, 0, 3, Qt::AlignLeft);
    grade->addWidget(lbSistema, 1, 0);
    grade->addWidget(cbSistema, 1, 1, 1, 3, Qt::AlignLeft);
    grade->addWidget(lbTela, 2, 0);
    grade->addWidget(cbTela, 2, 1, 1, 3, Qt::AlignLeft);
    grade->addWidget(ckGrupoUsuario, 3, 0, 1, 4);
    grade->setColumnStretch(4, 1);
    LayoutRelatorio()->addWidget(painel);
}

void TfrRelBloqLan::FormCreate()
{
    TfrRelatorio_Empresa_Padrao_QZM::FormCreate();
    setReportDll(FDllReportZrv);
    FBloqLanMGR = TBloqLanMGR::CreateMgr(this, true);
    // This is a pointer into the manager, not a copy of the data, so it is good only as long as
    // the manager lives.
    frxDBDados = &FBloqLanMGR->DataSet();
    // Empty and 0 both mean every company.
    edCODEMP->SetAceitaRetornoNulo(true);

    cbSistema->SetSQL(RelBloqLanDados::SqlSistemas());
    cbSistema->SetKeyField(QStringLiteral("BDCODSIS"));
    cbSistema->SetDisplayField(QStringLiteral("BDNOMSIS"));
    cbSistema->LoadComboLoockup();
    // -1 is also what the preview and cbSistemaSelect pass on when the combo has no valid item, so
    // both cases reach the query alike.
    cbSistema->SetItem(-1);
    QVariantList params;
    cbTela->SetSQL(RelBloqLanDados::SqlTelas(0, params), params);
    cbTela->SetKeyField(QStringLiteral("BDCODBLQ"));
    cbTela->SetDisplayField(QStringLiteral("BDDESCRICAO"));
    cbTela->LoadComboLoockup();
    // 0 is likewise the value the preview uses when no screen is selected.
    cbTela->SetItem(0);
}

// The buttons are looked up by object name, and a name that is not found is skipped. A button
// renamed in the base would therefore simply stay visible, with no error.
void TfrRelBloqLan::escondeBotoesBase()
{
    for (const char *nome : {"spProtocolar", "spFiliais", "spSeparadorAssinaturas", "ToolButton2", "spConfigBaixaTarefa",
                             "tbSeparador1"})
        if (QWidget *w = findChild<QWidget *>(QString::fromLatin1(nome)))
            w->hide();
}

void TfrRelBloqLan::FormShow()
{
    TfrRelatorio_Empresa_Padrao_QZM::FormShow();
    // Done after the base's FormShow, so that nothing the base does to these buttons there can
    // undo the hiding.
    escondeBotoesBase();
}

void TfrRelBloqLan::edCODEMPExit()
{
    // Leaving the company field runs the base's handling first, and the protocol buttons are
    // hidden again after it, for the same reason as in FormShow.
    TfrRelatorio_Empresa_Padrao_QZM::edCODEMPExit();
    SetProtocolar(false);
    spProtocolar->hide();
    spConfigBaixaTarefa->hide();
}

void TfrRelBloqLan::cbSistemaSelect()
{
    const QVariant v = cbSistema->GetItem();
    QVariantList params;
    // Only the statement and its parameters change with the module; the key and display fields set
    // in FormCreate stay in force.
    cbTela->SetSQL(RelBloqLanDados::SqlTelas(v.isValid() ? v.toInt() : -1, params), params);
    cbTela->LoadComboLoockup();
    // If the reload leaves no valid selection, the combo goes back to 0, the value it was given in
    // FormCreate.
    if (!cbTela->GetItem().isValid())
        cbTela->SetItem(0);
}

QString TfrRelBloqLan::getTituloRelatorio() { return windowTitle(); }

void TfrRelBloqLan::spPreviaImpressaoClick(QObject *sender)
{
    const QDate inicial = edDatIni->GetData();
    const QDate final = edDatFin->GetData();
    const QVariant tela = cbTela->GetItem();
    const bool usuarios = ckGrupoUsuario->isChecked();
    const QVariant sistema = cbSistema->GetItem();
    const int empresa = edCODEMP->ValorInteger();
    // The query has to run before the base's preview, which would otherwise print the rows of the
    // previous run. Combos without a valid item are sent as -1 for the module and 0 for the
    // screen.
    FBloqLanMGR->getRelatorio(empresa, inicial, final, sistema.isValid() ? sistema.toInt() : -1,
                              tela.isValid() ? tela.toInt() : 0, usuarios);
    // Taken again after the query, so the report reads the dataset the manager holds now.
    frxDBDados = &FBloqLanMGR->DataSet();
    TfrRelatorio_Empresa_Padrao_QZM::spPreviaImpressaoClick(sender);
}

ReportDefinition TfrRelBloqLan::GetDefinicaoRelatorio()
{
    ReportDefinition def;
    def.name = fNameFormRel();
    def.title = getTituloRelatorio();
    const qreal w = def.bodyWidthMm();
    const QFont negrito = ReportDefinition::defaultFont(8, true);

    ReportGroup empresa;
    // The group is keyed on the company code rather than the name, so two companies with the same
    // name keep separate headings.
    empresa.condition = QStringLiteral("[BDCODEMP]");
    empresa.header.height = 6;
    empresa.header.addText(QRectF(0, 0, w, 6), QStringLiteral("Empresa: [BDCODEMP] - [BDNOMEMP]")).font = negrito;
    def.groups.push_back(std::move(empresa));

    struct Coluna {
        const char *titulo;
        const char *texto;
        qreal largura;
    };
    // Widths are in millimetres, and 0 marks the one column that takes what the others leave. The
    // fixed ones add up to 16 + 38 + 32 + 30 = 116, so on a body 190 wide the screen column gets
    // 74. A second column with 0 would get the same 74 and push the row past the edge.
    const Coluna colunas[] = {
        {"Bloqueio", "[BDCODBLE]", 16},
        {"Período", "[BDDATAINICIAL] a [BDDATAFINAL]", 38},
        {"Módulo", "[BDNOMSIS]", 32},
        {"Tela", "[BDTELA]", 0},
        {"Bloqueado por", "[BDNOMUSU]", 30},
    };
    qreal fixo = 0;
    for (const Coluna &c : colunas)
        fixo += c.largura;
    def.columnHeader.height = 6;
    def.detail.height = 5;
    qreal x = 0;
    for (const Coluna &c : colunas) {
        const qreal largura = c.largura > 0 ? c.largura : w - fixo;
        // Titles contain accents and are decoded as UTF-8; the field expressions are plain ASCII,
        // for which Latin-1 is enough.
        def.columnHeader.addText(QRectF(x, 0, largura, 6), QString::fromUtf8(c.titulo)).font = negrito;
        ReportObject &o = def.detail.addText(QRectF(x, 0, largura, 5), QString::fromLatin1(c.texto));
        // A long text, such as a screen name, wraps and makes its cell taller instead of being cut
        // off at 5 mm.
        o.wordWrap = true;
        o.canGrow = true;
        x += largura;
    }
    if (ckGrupoUsuario->isChecked()) {
        // Three lines of 5 mm: the columns at 0, users at 5 and groups at 10, ending at 15. The
        // last two start at 16, the width of the first column, so they line up under the period
        // and run to the right edge.
        def.detail.height = 15;
        ReportObject &u = def.detail.addText(QRectF(16, 5, w - 16, 5), QStringLiteral("Usuários: [BDUSUARIOS]"));
        u.wordWrap = true;
        u.canGrow = true;
        ReportObject &g = def.detail.addText(QRectF(16, 10, w - 16, 5), QStringLiteral("Grupos: [BDGRUPOS]"));
        g.wordWrap = true;
        g.canGrow = true;
    }
    return def;
}

// The name is written out both here and in the finalization, so the two must be changed together
// or the class stays registered.
void uRelBloqLan_Initialization() { RegisterClass<TfrRelBloqLan>(QStringLiteral("TfrRelBloqLan")); }

void uRelBloqLan_Finalization() { UnRegisterClass(QStringLiteral("TfrRelBloqLan")); }

} // namespace zorv
