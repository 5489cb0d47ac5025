#pragma once
// TRelatorioQZM: the report object of a report screen (its FReport). It
// holds the engine that lays the report out and the print switches of the
// framework's standard bands: the page header (company, title, date, page)
// and the page footer. A band switched off is not printed at all; the
// report's own bands (column titles, details, totals) always are.
//
//     FReport->FCabecalho.FImprimir = ckPrintHeader->isChecked();
//     FReport->SetImprimirRodape(ckPrintFooter->isChecked());
//
// The screen's base applies the switches each time it loads the template,
// so they may change between two previews.

#include "platform/report/ReportEngine.h"

#include <QObject>

namespace zorv {

class TRelatorioQZM : public QObject {
    Q_OBJECT
public:
    // A standard band of the framework: printed or not.
    struct TFaixaPadrao {
        bool FImprimir = true;
    };

    explicit TRelatorioQZM(QObject *owner = nullptr);
    ~TRelatorioQZM() override;

    ReportEngine &Engine() { return m_engine; }
    const ReportEngine &Engine() const { return m_engine; }

    TFaixaPadrao FCabecalho;
    TFaixaPadrao FRodape;

    bool ImprimirCabecalho() const { return FCabecalho.FImprimir; }
    void SetImprimirCabecalho(bool on) { FCabecalho.FImprimir = on; }
    bool ImprimirRodape() const { return FRodape.FImprimir; }
    void SetImprimirRodape(bool on) { FRodape.FImprimir = on; }

    // Applies the switches to a definition: the bands switched off are emptied.
    void AplicaFaixas(ReportDefinition &definition) const;

private:
    ReportEngine m_engine;
};

} // namespace zorv
