// The period iterator over ranges that start and end inside a period, and
// the boxed values' month bounds and boolean texts.

#include "platform/rtl/ListaObj.h"
#include "platform/rtl/TPeriodicidade_QZM.h"

#include <gtest/gtest.h>

#include <vector>

namespace zorv {
namespace {

using Periodo = std::pair<QDate, QDate>;

std::vector<Periodo> periodos(TTipoPeriodicidade tipo, QDate ini, QDate fim)
{
    TPeriodicidade_QZM p(nullptr, tipo, ini, fim);
    std::vector<Periodo> out;
    for (p.Start(); p.GetNext();) {
        EXPECT_EQ(p.GetPeriodoAtual(), int(out.size()) + 1);
        out.emplace_back(p.GetDataInicial(), p.GetDataFinal());
    }
    EXPECT_EQ(p.GetCount(), int(out.size()));
    return out;
}

QDate d(int a, int m, int dia) { return QDate(a, m, dia); }

TEST(TPeriodicidadeTest, PeriodosDoCalendarioCortadosNasDatasDoIntervalo)
{
    const struct {
        TTipoPeriodicidade tipo;
        QDate ini, fim;
        std::vector<Periodo> esperado;
    } casos[] = {
        // February of a leap year, then whole months, then a cut month.
        {tpsMensal, d(2024, 2, 10), d(2024, 4, 20),
         {{d(2024, 2, 10), d(2024, 2, 29)}, {d(2024, 3, 1), d(2024, 3, 31)}, {d(2024, 4, 1), d(2024, 4, 20)}}},
        // A month that crosses the year.
        {tpsMensal, d(2023, 12, 1), d(2024, 1, 31), {{d(2023, 12, 1), d(2023, 12, 31)}, {d(2024, 1, 1), d(2024, 1, 31)}}},
        {tpsMensal, d(2024, 5, 15), d(2024, 5, 15), {{d(2024, 5, 15), d(2024, 5, 15)}}},
        {tpsTrimestral, d(2024, 2, 1), d(2024, 8, 31),
         {{d(2024, 2, 1), d(2024, 3, 31)}, {d(2024, 4, 1), d(2024, 6, 30)}, {d(2024, 7, 1), d(2024, 8, 31)}}},
        {tpsSemestral, d(2024, 1, 1), d(2025, 3, 31),
         {{d(2024, 1, 1), d(2024, 6, 30)}, {d(2024, 7, 1), d(2024, 12, 31)}, {d(2025, 1, 1), d(2025, 3, 31)}}},
        {tpsAnual, d(2023, 7, 1), d(2024, 6, 30), {{d(2023, 7, 1), d(2023, 12, 31)}, {d(2024, 1, 1), d(2024, 6, 30)}}},
        // The single period is the whole range, across years.
        {tpsUnica, d(2023, 7, 1), d(2025, 6, 30), {{d(2023, 7, 1), d(2025, 6, 30)}}},
        // A reversed or missing range has no period.
        {tpsMensal, d(2024, 3, 1), d(2024, 2, 1), {}},
        {tpsMensal, QDate(), d(2024, 2, 1), {}},
    };
    for (const auto &c : casos)
        EXPECT_EQ(periodos(c.tipo, c.ini, c.fim), c.esperado) << c.tipo << " " << c.ini.toString(Qt::ISODate).toStdString();
}

TEST(TPeriodicidadeTest, StartRecomecaDoPrimeiroPeriodo)
{
    TPeriodicidade_QZM p(nullptr, tpsMensal, d(2024, 1, 1), d(2024, 3, 31));
    p.Start();
    ASSERT_TRUE(p.GetNext());
    ASSERT_TRUE(p.GetNext());
    EXPECT_EQ(p.GetDataInicial(), d(2024, 2, 1));
    p.Start();
    EXPECT_EQ(p.GetPeriodoAtual(), 0);
    ASSERT_TRUE(p.GetNext());
    EXPECT_EQ(p.GetDataInicial(), d(2024, 1, 1));
    EXPECT_EQ(p.GetPeriodoAtual(), 1);
}

TEST(TPeriodicidadeTest, DiasLimiteDeUmaReferencia)
{
    EXPECT_EQ(TDateTime_QZM::GetDataPrimeiroDia(202402), d(2024, 2, 1));
    EXPECT_EQ(TDateTime_QZM::GetUltimoDiaData(202402), d(2024, 2, 29));
    EXPECT_EQ(TDateTime_QZM::GetUltimoDiaData(202302), d(2023, 2, 28));
    EXPECT_EQ(TDateTime_QZM::GetUltimoDiaData(202312), d(2023, 12, 31));
    // A reference read from a parameter may be anything: no date, no throw.
    for (int ref : {0, 202313, 202400, -1, 2024})
        EXPECT_FALSE(TDateTime_QZM::GetDataPrimeiroDia(ref).isValid() || TDateTime_QZM::GetUltimoDiaData(ref).isValid())
            << ref;
}

TEST(TPeriodicidadeTest, TextosBooleanosDoBanco)
{
    EXPECT_EQ(TBoolean_QZM::BoolToStrBD(true), QStringLiteral("TRUE"));
    EXPECT_EQ(TBoolean_QZM::BoolToStrBD(false), QStringLiteral("FALSE"));
    for (const char *t : {"TRUE", "true", " True "})
        EXPECT_TRUE(TBoolean_QZM::StrBDToBool(QString::fromLatin1(t))) << t;
    for (const char *t : {"FALSE", "", "T", "F", "TRUEX", "1"})
        EXPECT_FALSE(TBoolean_QZM::StrBDToBool(QString::fromLatin1(t))) << t;
}

} // namespace
} // namespace zorv
