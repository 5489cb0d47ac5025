/*
 * Fills a database with the charts, histories, online plans and companies that closing-preparation
 * tests start from, and adds preparation rows on request. criaEmpresaPreparacao comes first, once
 * on an empty database, because its codes are fixed and the preparation rows refer to them. The
 * account table drives the inserts for the main chart; the second chart gets two accounts of its
 * own, so a test can tell the plans apart.
 */
#pragma once
// A small company for the closing preparations: chart 10 with title and
// analytic accounts of the result groups 3, 4 and 5 and of equity (group
// 2), online plan 7 over chart 10 used by company 1 (history plan 20), and
// online plan 8 over another chart (11, history plan 21).

#include "platform/db/Connection.h"
#include "platform/db/Sql.h"

#include <QString>

namespace zorv::test {

// Plain data with text as const char pointers, so that the table below can be constexpr.
struct ContaPrepFixture {
    int codigo;
    const char *classificacao;
    const char *nome;
    int tipo;   // 0 title, 1 analytic
    int grupo;
};

// Accounts of chart 10, in classification order.
inline constexpr ContaPrepFixture kContasPrepFixture[] = {
    {401, "2", "PATRIMÔNIO LÍQUIDO", 0, 2},
    {402, "2.1.01", "Lucros acumulados", 1, 2},
    {403, "2.1.02", "Prejuízos acumulados", 1, 2},
    {404, "2.9", "Resultado do exercício", 1, 2},
    {101, "3", "RECEITAS", 0, 3},
    {102, "3.1", "Receitas operacionais", 0, 3},
    {103, "3.1.01", "Vendas", 1, 3},
    {104, "3.2", "Outras receitas", 0, 3},
    {105, "3.2.01", "Juros recebidos", 1, 3},
    {201, "4", "DESPESAS", 0, 4},
    {202, "4.1", "Despesas administrativas", 0, 4},
    {203, "4.1.01", "Aluguel", 1, 4},
    {301, "5", "OUTROS", 0, 5},
    {302, "5.1", "Outros resultados", 0, 5},
    {303, "5.1.01", "Ganhos diversos", 1, 5},
};

inline void criaEmpresaPreparacao(Connection &c)
{
    // Charts and histories go in before the plans, companies and accounts that name their codes.
    Sql::exec(c, QStringLiteral("INSERT INTO TPLANO_PADRAO (BDCODPLAPADRAO, BDNOME) VALUES (10, 'Plano partido'), "
                                "(11, 'Outro plano')"));
    Sql::exec(c, QStringLiteral("INSERT INTO THIST (BDCODHIST, BDNOME) VALUES (20, 'Históricos'), (21, 'Outros')"));
    Sql::exec(c, QStringLiteral("INSERT INTO HIST_TPHI (BDCODHIST, BDCODTPHI, BDNOME) VALUES (20, 1, 'Zeramento'), "
                                "(20, 2, 'Transferência'), (21, 1, 'Outro')"));
    Sql::exec(c, QStringLiteral("INSERT INTO TPLANO_CONF_ONLINE (BDCODPLANOONLINE, BDDESCRICAO, BDCODPLAPADRAO) "
                                "VALUES (7, 'Contabilização do partido', 10), (8, 'Outra contabilização', 11)"));
    Sql::exec(c, QStringLiteral("INSERT INTO TEMPRESAS (BDCODEMP, BDNOMEMP, BDCODPLAPADRAO, BDCODHIST, BDCODPLANOONLINE) "
                                "VALUES (1, 'Partido Exemplo', 10, 20, 7), (2, 'Outra', 11, 21, 8)"));
    // Prepared once and run for each account, with the chart as a parameter so that chart 11 can
    // use it too.
    Sql::Statement conta(c, QStringLiteral("INSERT INTO PLANOS_TPLA (BDCODPLAPADRAO, BDCODTPLA, BDCTALON, BDNOMCTA, "
                                           "BDTIPCTA, BDGRUPOCTA, BDNIVEL) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    for (const ContaPrepFixture &a : kContasPrepFixture) {
        // The classification is plain ASCII, while the names have accents and are read as UTF-8.
        const QString cls = QString::fromLatin1(a.classificacao);
        // The level is the number of dots plus one: "3" is level 1 and "3.1.01" is level 3.
        conta.exec({10, a.codigo, cls, QString::fromUtf8(a.nome), a.tipo, a.grupo, int(cls.count(QLatin1Char('.'))) + 1});
    }
    conta.exec({11, 900, QStringLiteral("3"), QStringLiteral("RECEITAS"), 0, 3, 1});
    conta.exec({11, 901, QStringLiteral("3.1"), QStringLiteral("Vendas"), 1, 3, 2});
}

// One row of the ordinary preparation, account and history given or not.
inline void linhaPreparacaoOrdinaria(Connection &c, int planoOnline, int tipo, int conta, int historico)
{
    // The key is the type plus one, so a second row of the same plan and type would repeat it.
    // Type 0 gets BDPRINCIPAL 0 and the others get 1. An account or history of 0 or less is stored
    // as NULL. Chart 10 and history plan 20 are fixed, whatever online plan is passed.
    Sql::exec(c,
              QStringLiteral("INSERT INTO ZORV_EMPRESAS_TENCEXE_PREP (BDCODPLANOONLINE, BDCHAVEZER, BDTIPO, BDPRINCIPAL, "
                             "BDCODPLAPADRAO, BDCODHIST, BDCODTPLA, BDCODTPHI) VALUES (?, ?, ?, ?, 10, 20, ?, ?)"),
              {planoOnline, tipo + 1, tipo, tipo == 0 ? 0 : 1, conta > 0 ? QVariant(conta) : QVariant(),
               historico > 0 ? QVariant(historico) : QVariant()});
}

} // namespace zorv::test
