#pragma once
// TPeriodicidade_QZM: walks a date range period by period — months,
// calendar quarters, halves or years, or the whole range as one period.
//
//     TPeriodicidade_QZM p(nullptr, tpsMensal, QDate(2024, 2, 10), QDate(2024, 4, 20));
//     for (p.Start(); p.GetNext();)
//         use(p.GetDataInicial(), p.GetDataFinal());   // 10/02–29/02, 01/03–31/03, 01/04–20/04
//
// Periods follow the calendar (a quarter is January to March, April to
// June, …); the first and the last are cut at the range's own dates, so the
// periods cover the range exactly, without gaps or overlaps. A reversed or
// invalid range has no period.

#include <QDate>
#include <QObject>

namespace zorv {

enum TTipoPeriodicidade { tpsMensal = 0, tpsTrimestral = 1, tpsSemestral = 2, tpsAnual = 3, tpsUnica = 4 };
// The framework's name of the same enumeration (its ordinals are stored in
// options records, e.g. TDadosConsultaBalanceteMensal::Modelo).
using TTipoPeriodicidade_QZM = TTipoPeriodicidade;

class TPeriodicidade_QZM : public QObject {
    Q_OBJECT
public:
    explicit TPeriodicidade_QZM(QObject *owner = nullptr) : QObject(owner) {}
    TPeriodicidade_QZM(QObject *owner, TTipoPeriodicidade tipo, const QDate &dataInicial, const QDate &dataFinal);

    TTipoPeriodicidade FPeriocidade = tpsMensal;
    QDate FDataInicial;
    QDate FDataFinal;

    // Back before the first period; GetNext then moves to it.
    void Start();
    // Moves to the next period; false past the last one (or with none).
    bool GetNext();
    // The current period's first and last day (invalid before the first GetNext).
    QDate GetDataInicial() const { return m_ini; }
    QDate GetDataFinal() const { return m_fim; }
    // The current period's number, 1 for the first (0 before the first GetNext).
    int GetPeriodoAtual() const { return m_numero; }
    // How many periods the range holds.
    int GetCount() const;
    // The current period's first and last month as yyyymm (0 before the
    // first GetNext).
    int GetAnoMesInicial() const { return m_ini.isValid() ? m_ini.year() * 100 + m_ini.month() : 0; }
    int GetAnoMesFinal() const { return m_fim.isValid() ? m_fim.year() * 100 + m_fim.month() : 0; }

private:
    // The last day of the calendar period that holds d.
    QDate fimDoPeriodo(const QDate &d) const;
    QDate m_ini, m_fim;
    int m_numero = 0;
};

} // namespace zorv
