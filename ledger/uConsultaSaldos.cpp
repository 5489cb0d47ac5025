/*
 * Shows an account's previous balance, debits, credits, movement and current balance for a period.
 * The constructor adds the date fields and a list of five fixed rows to the panels of the base
 * screen. Leaving the final date forwards starts BuscaSaldos, which checks the period, hands the
 * dates to the object behind Saldos(), lets the base class search and writes the results over the
 * rows. The focus then returns to the account, and leaving that leads to the initial date, so
 * accounts can be consulted one after another from the keyboard.
 */
#include "ledger/uConsultaSaldos.h"

#include "platform/accounting/MovimentoConta.h"
#include "platform/accounting/TSaldosDAO.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/services/Dialogs.h"
#include "platform/ui/ControlExit.h"
#include "platform/ui/TDBGrid_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"

#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

namespace zorv {

namespace {

// The captions of the rows, ten characters each, padded on the left.
const char *const kLinhasConsultaSaldos[] = {"  Anterior", "    Débito", "   Crédito", " Movimento", "     Atual"};

} // namespace

TfrConsultaSaldos::TfrConsultaSaldos(QWidget *parent) : TfrConsultaSaldosPadrao(parent)
{
    setObjectName(QStringLiteral("frConsultaSaldos"));
    setWindowTitle(QStringLiteral("Consulta de Saldos"));
    // The base class's period panel must already have a horizontal layout, because the date fields
    // are added to it.
    auto *h = qobject_cast<QHBoxLayout *>(PainelPeriodo()->layout());
    lbDataInicial = new QLabel(QStringLiteral("Data Inicial:"), PainelPeriodo());
    lbDataInicial->setObjectName(QStringLiteral("lbDataInicial"));
    edDataInicial = new TEdit_Date_Padrao_QZM(tdData, PainelPeriodo());
    edDataInicial->setObjectName(QStringLiteral("edDataInicial"));
    lbDataFinal = new QLabel(QStringLiteral("Data Final:"), PainelPeriodo());
    lbDataFinal->setObjectName(QStringLiteral("lbDataFinal"));
    edDataFinal = new TEdit_Date_Padrao_QZM(tdData, PainelPeriodo());
    edDataFinal->setObjectName(QStringLiteral("edDataFinal"));
    const QDate hoje = TEdit_Date_Padrao_QZM::Hoje();
    // The period starts as the whole current month: in a month of 30 days, day 1 to day 30.
    edDataInicial->SetData(QDate(hoje.year(), hoje.month(), 1));
    edDataFinal->SetData(QDate(hoje.year(), hoje.month(), hoje.daysInMonth()));
    for (QWidget *w : {static_cast<QWidget *>(lbDataInicial), static_cast<QWidget *>(edDataInicial),
                       static_cast<QWidget *>(lbDataFinal), static_cast<QWidget *>(edDataFinal)})
        h->addWidget(w);
    h->addStretch(1);

    lvsSaldos = new TListView_Padrao_QZM(pnRelatorio_Padrao);
    lvsSaldos->setObjectName(QStringLiteral("lvsSaldos"));
    lvsSaldos->AddColuna(QStringLiteral("    Saldo"), 82, Qt::AlignRight);
    lvsSaldos->AddColuna(QStringLiteral("Valor"), 200, Qt::AlignRight);
    lvsSaldos->setRootIsDecorated(false);
    lvsSaldos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A fixed-pitch font keeps the captions, padded with spaces to ten characters, aligned with
    // each other.
    QFont f(QStringLiteral("Courier New"));
    lvsSaldos->setFont(f);
    QPalette p = lvsSaldos->palette();
    p.setColor(QPalette::Text, QColor(0, 0, 128));
    lvsSaldos->setPalette(p);
    // The rows are created once here, with zeros; BuscaSaldos finds them by index and just changes
    // their text.
    for (const char *linha : kLinhasConsultaSaldos)
        lvsSaldos->AddItem({QString::fromUtf8(linha), QStringLiteral("0,00")});
    LayoutRelatorio()->addWidget(lvsSaldos, 1);

    auto *saidaConta = new ControlExit(edConta);
    Q_UNUSED(saidaConta);
    // Going backwards from the account must not throw the focus on to the initial date, so just a
    // forward exit counts.
    connect(edConta, &TEdit_Codigo_Search_QZM::OnExit, this, [this](TExitKind how) {
        if (isForwardExit(how))
            edContaExit();
    });
    auto *saidaFinal = new ControlExit(edDataFinal);
    connect(saidaFinal, &ControlExit::exited, this, [this](TExitKind how) { edDataFinalExit(how); });
}

TfrConsultaSaldos::~TfrConsultaSaldos() = default;

void TfrConsultaSaldos::edContaExit() { edDataInicial->setFocus(Qt::OtherFocusReason); }

// Moving back to the initial date, for instance to correct it, does not start a search.
void TfrConsultaSaldos::edDataFinalExit(TExitKind how)
{
    if (!isForwardExit(how))
        return;
    BuscaSaldos();
}

void TfrConsultaSaldos::BuscaSaldos()
{
    const QDate ini = edDataInicial->GetData(), fim = edDataFinal->GetData();
    // Compared when both dates are valid. Day 10 to day 9 is refused and the focus returns to the
    // final date; day 10 to day 10 passes.
    if (ini.isValid() && fim.isValid() && fim < ini) {
        DlgWarOk(QStringLiteral("A data final deve ser posterior ou igual à data inicial."));
        edDataFinal->setFocus(Qt::OtherFocusReason);
        return;
    }
    Saldos()->SetDataInicial(edDataInicial->GetData_AnoMesDia());
    Saldos()->SetDataFinal(edDataFinal->GetData_AnoMesDia());
    try {
        TfrConsultaSaldosPadrao::BuscaSaldos();
    } catch (const EMovimentoConta &e) {
        // A refused search shows its message and leaves the rows with the values of the previous
        // one. Exceptions of other types go on to the caller.
        DlgWarOk(e.message());
        return;
    }
    // The order must match kLinhasConsultaSaldos, since value i goes to row i. Another row means
    // changing both arrays and the loop's limit of 5.
    const Currency valores[] = {Saldos()->GetSaldoAnterior(), Saldos()->GetSaldoDebito(), Saldos()->GetSaldoCredito(),
                                Saldos()->GetMovimento(), Saldos()->GetSaldoAtual()};
    for (int i = 0; i < 5; ++i) {
        QTreeWidgetItem *item = lvsSaldos->topLevelItem(i);
        item->setText(1, QString());
        const QString texto = TNumeric_QZM::GetValorToStr(valores[i]);
        // When the formatter returns an empty text the row shows 0,00 instead of a blank.
        item->setText(1, texto.isEmpty() ? QStringLiteral("0,00") : texto);
    }
    edConta->setFocus(Qt::OtherFocusReason);
}

// Registration makes the screen available by class name; removal must use the identical string.
void uConsultaSaldos_Initialization() { RegisterClass<TfrConsultaSaldos>(QStringLiteral("TfrConsultaSaldos")); }

void uConsultaSaldos_Finalization() { UnRegisterClass(QStringLiteral("TfrConsultaSaldos")); }

} // namespace zorv
