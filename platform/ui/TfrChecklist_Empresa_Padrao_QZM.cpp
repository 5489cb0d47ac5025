/*
 * Builds the header of a company-and-period checklist window and turns edits in it into two
 * notifications for subclasses. The company edit's validation and the date edits' exits lead to
 * private handlers, which compare the new value with m_empresa or m_ano and call EmpresaAlterada
 * or PeriodoAlterado when it differs and is above zero. FormShow fills in defaults through the
 * same path, so a subclass gets its first notifications when the window is shown, not while it is
 * constructed.
 */
#include "platform/ui/TfrChecklist_Empresa_Padrao_QZM.h"

#include "platform/rtl/HostGlobals.h"
#include "platform/ui/LookupKinds.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QStyle>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace zorv {

TfrChecklist_Empresa_Padrao_QZM::TfrChecklist_Empresa_Padrao_QZM(QWidget *parent) : TfrSimples_QZM(parent)
{
    // The flag is added to the existing ones. Without a title bar the window has no system close
    // button, which is why the header carries spFechar.
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    auto *tela = new QVBoxLayout(this);
    tela->setContentsMargins(0, 0, 0, 0);
    tela->setSpacing(0);

    pnCabecalho = new QFrame(this);
    pnCabecalho->setObjectName(QStringLiteral("pnCabecalho"));
    pnCabecalho->setFrameShape(QFrame::StyledPanel);
    auto *linha = new QHBoxLayout(pnCabecalho);
    linha->setContentsMargins(12, 6, 6, 6);
    lbCodEmp = new QLabel(QStringLiteral("Empresa:"), pnCabecalho);
    lbCodEmp->setObjectName(QStringLiteral("lbCodEmp"));
    edCODEMP = new TEdit_Codigo_Search_ZorvantA(pnCabecalho);
    edCODEMP->setObjectName(QStringLiteral("edCODEMP"));
    edCODEMP->SetTipoCodigo(tcEmpresas);
    edCODEMP->SetDigitos(9);
    lbNomeEmpresa = new QLabel(pnCabecalho);
    lbNomeEmpresa->setObjectName(QStringLiteral("lbNomeEmpresa"));
    edCODEMP->SetPainelDescricao(lbNomeEmpresa);
    lbCodEmp->setBuddy(edCODEMP);
    lbPeriodo = new QLabel(QStringLiteral("Período:"), pnCabecalho);
    lbPeriodo->setObjectName(QStringLiteral("lbPeriodo"));
    edDatIni = new TEdit_Date_Padrao_QZM(pnCabecalho);
    edDatIni->setObjectName(QStringLiteral("edDatIni"));
    lbA = new QLabel(QStringLiteral("a"), pnCabecalho);
    lbA->setObjectName(QStringLiteral("lbA"));
    edDatFin = new TEdit_Date_Padrao_QZM(pnCabecalho);
    edDatFin->setObjectName(QStringLiteral("edDatFin"));
    lbPeriodo->setBuddy(edDatIni);
    spFechar = new QToolButton(pnCabecalho);
    spFechar->setObjectName(QStringLiteral("spFechar"));
    spFechar->setText(QStringLiteral("Fechar"));
    spFechar->setToolTip(QStringLiteral("Fechar (Esc)"));
    spFechar->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    for (QWidget *w : std::initializer_list<QWidget *>{lbCodEmp, edCODEMP, lbNomeEmpresa, lbPeriodo, edDatIni, lbA, edDatFin})
        linha->addWidget(w);
    // Has to follow the addWidget loop, because Qt ignores a stretch factor for a widget not yet
    // in the layout. The company name takes the spare width.
    linha->setStretchFactor(lbNomeEmpresa, 1);
    linha->addWidget(spFechar);
    tela->addWidget(pnCabecalho);

    // Left without a layout, so a subclass installs its own; the stretch of 1 gives it the height
    // the header does not use.
    pnConteudo = new QFrame(this);
    pnConteudo->setObjectName(QStringLiteral("pnConteudo"));
    tela->addWidget(pnConteudo, 1);

    connect(edCODEMP, &TEdit_Codigo_Search_QZM::validated, this, [this](bool ok) { empresaValidada(ok); });
    connect(edDatIni, &TEdit_Date_Padrao_QZM::OnExit, this, [this](TExitKind) { datIniSaiu(); });
    connect(edDatFin, &TEdit_Date_Padrao_QZM::OnExit, this, [this](TExitKind) { datFinSaiu(); });
    connect(spFechar, &QToolButton::clicked, this, [this] { spFecharClick(); });
}

TfrChecklist_Empresa_Padrao_QZM::~TfrChecklist_Empresa_Padrao_QZM() = default;

QDate TfrChecklist_Empresa_Padrao_QZM::DataIni() const { return edDatIni->GetData(); }

QDate TfrChecklist_Empresa_Padrao_QZM::DataFim() const { return edDatFin->GetData(); }

// The reference is read as year and month, so integer division drops the month: 202503 / 100 - 1
// gives 2024.
int TfrChecklist_Empresa_Padrao_QZM::AnoPadrao() const { return GetRefMicro() / 100 - 1; }

void TfrChecklist_Empresa_Padrao_QZM::FormShow()
{
    TfrSimples_QZM::FormShow();
    // The period is filled in before the company, so Ano() and the dates are ready if validating
    // the company leads to EmpresaAlterada. A start date already present is kept when the window
    // is shown again.
    if (edDatIni->GetData().isNull()) {
        const int ano = AnoPadrao();
        edDatIni->SetData(QDate(ano, 1, 1));
        edDatFin->SetData(QDate(ano, 12, 31));
        atualizaAno();
    }
    if (edCODEMP->IsBlank() && hostGlobals().WP_EMPRESA > 0) {
        edCODEMP->SetValorInteger(hostGlobals().WP_EMPRESA);
        edCODEMP->Validar();
    }
}

void TfrChecklist_Empresa_Padrao_QZM::FormKeyDown(QKeyEvent *event)
{
    TfrSimples_QZM::FormKeyDown(event);
    // Esc counts only without modifiers. It goes through the virtual spFecharClick, as the button
    // does, so one override governs both ways of closing.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        TeclaTratada();
        spFecharClick();
    }
}

void TfrChecklist_Empresa_Padrao_QZM::spFecharClick() { close(); }

void TfrChecklist_Empresa_Padrao_QZM::empresaValidada(bool ok)
{
    // A rejected or blank code counts as company 0. Going from 12 to a rejected code stores 0
    // without calling the subclass, and accepting 12 again then notifies it once more.
    const int empresa = ok && !edCODEMP->IsBlank() ? edCODEMP->ValorInteger() : 0;
    if (empresa == m_empresa)
        return;
    // Stored before the hook runs, so CodEmpresa() already returns the new company inside
    // EmpresaAlterada.
    m_empresa = empresa;
    if (m_empresa > 0)
        EmpresaAlterada();
}

void TfrChecklist_Empresa_Padrao_QZM::datIniSaiu()
{
    const QDate ini = edDatIni->GetData();
    if (ini.isValid()) {
        const QDate fim = edDatFin->GetData();
        // With a start of 10/03/2022, an end in 2023 becomes 31/12/2022, while an end already in
        // 2022 stays. This happens before atualizaAno, so PeriodoAlterado sees both dates
        // adjusted.
        if (!fim.isValid() || fim.year() != ini.year())
            edDatFin->SetData(QDate(ini.year(), 12, 31));
    }
    atualizaAno();
}

void TfrChecklist_Empresa_Padrao_QZM::datFinSaiu() { atualizaAno(); }

void TfrChecklist_Empresa_Padrao_QZM::atualizaAno()
{
    const QDate ini = edDatIni->GetData();
    // The year comes from the start date alone, so changing just the end date raises no
    // notification. Moving the start from January to June 2023 is also silent, whereas blanking it
    // stores 0 and a later 2023 notifies again.
    const int ano = ini.isValid() ? ini.year() : 0;
    if (ano == m_ano)
        return;
    m_ano = ano;
    if (m_ano > 0)
        PeriodoAlterado();
}

} // namespace zorv
