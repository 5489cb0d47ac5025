/*
 * Asks for a range of years and lists a row of debits, credits and balance for each month the
 * calculator returns. Leaving the account field forwards moves to the first year; leaving the last
 * year forwards checks the range and runs BuscaSaldos, which hands the common options to the
 * calculator, has it compute and copies the results into the list. The calculator lives from the
 * base class's FormCreate to its FormClose, so a search has to fall between the two.
 */
#include "ledger/uConsultaSaldosMensal.h"

#include "platform/accounting/MovimentoConta.h"
#include "platform/accounting/TSaldosDAO.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/services/Dialogs.h"
#include "platform/ui/ControlExit.h"
#include "platform/ui/TDBGrid_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace zorv {

TfrConsultaSaldosMensal::TfrConsultaSaldosMensal(QWidget *parent) : TfrConsultaSaldosPadrao(parent)
{
    setObjectName(QStringLiteral("frConsultaSaldosMensal"));
    setWindowTitle(QStringLiteral("Consulta Saldos Mensal"));
    // Relies on the base constructor having given this panel a QHBoxLayout; with another layout
    // type the cast yields null and the addWidget calls below would dereference it.
    auto *h = qobject_cast<QHBoxLayout *>(PainelPeriodo()->layout());
    lbAnoInicial = new QLabel(QStringLiteral("Ano Inicial:"), PainelPeriodo());
    lbAnoInicial->setObjectName(QStringLiteral("lbAnoInicial"));
    edAnoInicial = new TEdit_Date_Padrao_QZM(tdAno, PainelPeriodo());
    edAnoInicial->setObjectName(QStringLiteral("edAnoInicial"));
    lbAnoFinal = new QLabel(QStringLiteral("Ano Final:"), PainelPeriodo());
    lbAnoFinal->setObjectName(QStringLiteral("lbAnoFinal"));
    edAnoFinal = new TEdit_Date_Padrao_QZM(tdAno, PainelPeriodo());
    edAnoFinal->setObjectName(QStringLiteral("edAnoFinal"));
    const int ano = TEdit_Date_Padrao_QZM::Hoje().year();
    // Both edits start in the current year, so an untouched form asks for that single year.
    edAnoInicial->SetData(QDate(ano, 1, 1));
    edAnoFinal->SetData(QDate(ano, 1, 1));
    for (QWidget *w : {static_cast<QWidget *>(lbAnoInicial), static_cast<QWidget *>(edAnoInicial),
                       static_cast<QWidget *>(lbAnoFinal), static_cast<QWidget *>(edAnoFinal)})
        h->addWidget(w);
    h->addStretch(1);

    lvsSaldosMensal = new TListView_Padrao_QZM(pnRelatorio_Padrao);
    lvsSaldosMensal->setObjectName(QStringLiteral("lvsSaldosMensal"));
    lvsSaldosMensal->AddColuna(QStringLiteral("Meses"), 105);
    for (const QString &c : {QStringLiteral("Débitos"), QStringLiteral("Créditos"), QStringLiteral("Atual")})
        lvsSaldosMensal->AddColuna(c, 105, Qt::AlignRight);
    lvsSaldosMensal->setRootIsDecorated(false);
    lvsSaldosMensal->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LayoutRelatorio()->addWidget(lvsSaldosMensal, 1);

    connect(edConta, &TEdit_Codigo_Search_QZM::OnExit, this, [this](TExitKind how) {
        if (isForwardExit(how))
            edContaExit();
    });
    auto *saidaFinal = new ControlExit(edAnoFinal);
    connect(saidaFinal, &ControlExit::exited, this, [this](TExitKind how) { edAnoFinalExit(how); });
}

TfrConsultaSaldosMensal::~TfrConsultaSaldosMensal() = default;

void TfrConsultaSaldosMensal::edContaExit() { edAnoInicial->setFocus(Qt::OtherFocusReason); }

void TfrConsultaSaldosMensal::edAnoFinalExit(TExitKind how)
{
    // Going backwards skips the check, so the user can return to correct the initial year without
    // being stopped.
    if (!isForwardExit(how))
        return;
    // Equal years pass and give one year: 2024 to 2024 is accepted, 2024 to 2023 is refused.
    if (edAnoFinal->GetData_Ano() < edAnoInicial->GetData_Ano()) {
        DlgWarOk(QStringLiteral("Ano final deve ser maior ou igual ao ano inicial!"));
        edAnoFinal->setFocus(Qt::OtherFocusReason);
        return;
    }
    BuscaSaldos();
    edConta->setFocus(Qt::OtherFocusReason);
}

void TfrConsultaSaldosMensal::BuscaSaldos()
{
    // Calls PassaOpcoes rather than the base BuscaSaldos, which would run CalculaSaldos instead of
    // the monthly calculation.
    PassaOpcoes();
    // Cleared before the calculation, so a refused one leaves an empty list and not the rows of
    // the previous search.
    lvsSaldosMensal->clear();
    try {
        Saldos()->CalculaSaldosMensais(edAnoInicial->GetData_Ano(), edAnoFinal->GetData_Ano());
    } catch (const EMovimentoConta &e) {
        DlgWarOk(e.message());
        return;
    }
    // anoMes is year * 100 + month: 202403 gives 202403 % 100 = 3, padded to "03", and 202403 /
    // 100 = 2024, shown as "03/2024".
    for (const TSaldosDAO::SaldoMes &m : Saldos()->GetSaldosMensais())
        lvsSaldosMensal->AddItem({QStringLiteral("%1/%2").arg(m.anoMes % 100, 2, 10, QLatin1Char('0')).arg(m.anoMes / 100),
                                  m.debitos.toString(), m.creditos.toString(), m.atual.toString()});
}

void uConsultaSaldosMensal_Initialization()
{
    RegisterClass<TfrConsultaSaldosMensal>(QStringLiteral("TfrConsultaSaldosMensal"));
}

void uConsultaSaldosMensal_Finalization() { UnRegisterClass(QStringLiteral("TfrConsultaSaldosMensal")); }

} // namespace zorv
