#pragma once
// The entry company of LancamentoFixture with a third cost centre and
// helpers that post entries split over cost centres, for the tests of the
// apportionment viewers and their shares list.

#include "tests/entries/LancamentoFixture.h"

#include "platform/accounting/TRateio.h"
#include "platform/db/Sql.h"

#include <utility>
#include <vector>

namespace zorv::test {

class RateioLanFixture : public LancamentoFixture {
protected:
    static constexpr int kAdm = 1;
    static constexpr int kComercial = 2;
    static constexpr int kFinanceiro = 3;

    using Partes = std::vector<std::pair<int, const char *>>;   // cost centre, value

    void SetUp() override
    {
        LancamentoFixture::SetUp();
        Sql::exec(conn(), QStringLiteral("INSERT INTO CENTROS_TPCC (BDCODCENTRO, BDCODTPCC, BDCTALON, BDNOMCTA, BDAPECTA, "
                                         "BDTIPCTA, BDNIVEL) VALUES (1, 3, '3', 'Financeiro', 'FIN', 1, 1)"));
    }

    // Posts an entry of valor on 05/03/2024 split as given on each side.
    qint64 lancaRateado(int debito, int credito, const char *valor, const Partes &debitos, const Partes &creditos)
    {
        Lancamento l;
        l.data = QDate(2024, 3, 5);
        l.debito = debito;
        l.credito = credito;
        l.valor = Currency::parse(QString::fromLatin1(valor));
        l.complemento = QStringLiteral("Rateio");
        for (int lado : {0, 1})
            for (const auto &[tpcc, v] : lado == 0 ? debitos : creditos) {
                RateioCentroCusto r;
                r.debCre = lado;
                r.centro = 1;
                r.tpcc = tpcc;
                r.valor = Currency::parse(QString::fromLatin1(v));
                l.rateios.push_back(r);
            }
        return lanca(l);
    }

    // (centre, value) of a side's rows as a viewer hands them back.
    static std::vector<std::pair<int, QString>> partes(const TRateio &r)
    {
        std::vector<std::pair<int, QString>> out;
        for (const RateioCentroCusto &c : r.Linhas())
            out.emplace_back(c.tpcc, c.valor.toString());
        return out;
    }
    static std::vector<std::pair<int, QString>> partes(const std::vector<RateioCentroCusto> &r)
    {
        return partes(TRateio(r));
    }
};

} // namespace zorv::test
