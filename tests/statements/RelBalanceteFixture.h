#pragma once
// The trial-balance screen over the hand-worked company of BalanceteFixture:
// the framework's data modules (screens need them), the units the screen
// opens, a recording report output writing PDFs into a temporary folder,
// and stand-ins for the screens of other subsystems that the trial balance
// opens by class name (they record what they were given).

#include "statements/uRelBalancete.h"
#include "tests/statements/BalanceteFixture.h"
#include "tests/support/ScreenDriver.h"

#include "platform/report/ReportOutputService.h"
#include "platform/ui/TfrSimples_QZM.h"

#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace zorv::test {

// A screen registered under a borrowed class name that keeps its parameters.
class TelaGravadora : public TfrSimples_QZM {
    Q_OBJECT
public:
    explicit TelaGravadora(QWidget *parent = nullptr) : TfrSimples_QZM(parent) {}
    void SetListaObj(const TListaObj &lista) override;
    // What the last opened instance received, as texts (integers, boxed
    // values, or the objectName of a control).
    static QStringList &recebidos();
    static QObject *&dono();
};

// Stands in for the referential preparation's configuration screen of the
// declarations subsystem: records the accounts it was positioned on.
class TfrConfiguraPreparacaoContaReferencialECF : public TfrSimples_QZM {
    Q_OBJECT
public:
    explicit TfrConfiguraPreparacaoContaReferencialECF(QWidget *parent = nullptr) : TfrSimples_QZM(parent) {}
    Q_INVOKABLE void PosicionaNaConta(int conta) { contas << conta; }
    QList<int> contas;
};

class RelBalanceteFixture : public BalanceteFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the screen by class name on company 1, first quarter of 2024.
    TfrRelBalancete *abre(ScreenDriver &d, int empresa = 1);
    // The screen on company 1 alone (no branch), accounts from the assets
    // to the salaries: the hand-worked company's whole chart.
    TfrRelBalancete *abreEmpresa1(ScreenDriver &d);
    // The text of the n-th PDF written (1-based), laid out.
    QString pdfTexto(int n) const;

    RecordingReportOutput *saida = nullptr;
    QTemporaryDir m_dir;
    std::unique_ptr<QObject> m_modulos;

private:
    std::unique_ptr<ReportOutputService> m_anterior;
    QStringList m_gravadoras;
};

} // namespace zorv::test
