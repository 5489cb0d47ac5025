/*
 * Seeds six formula plans and three participants over the entry-store fixture, and gives tests
 * short helpers to write, check and read plan lines. SetUp inserts no lines, so a test starts from
 * empty plans: it builds a line with linha(), stores it with grava() or checks it with valida(),
 * then compares linhas() with the expected list. Writing, checking and plan reading go through the
 * functions of the recording unit, while linhas() queries the table itself and so does not depend
 * on them. All of them share the connection from conn().
 */
#pragma once
// Formula plans over the entry-store fixture's chart 10 (companies 1 and 2):
//
//   plan  kind                  chart  options
//   1     1 income statement    10     layout 8
//   2     2 DLPA                10
//   3     5 cash flow           10
//   4     11 CMV                -
//   5     9 monthly             -
//   6     3 DMPL                -      CPC 26 structure
//
// Participants 100 (active), 101 and 102 (inactive).

#include "tests/platform/accounting_entries/EntriesFixture.h"

#include "formulas/uCadFormulasPlanoFormulas_Gravacao.h"

namespace zorv::test {

class FormulasTelasTest : public EntriesTest {
protected:
    void SetUp() override
    {
        // The base goes first, because the plans inserted below point at its chart 10.
        EntriesTest::SetUp();
        Connection &c = conn();
        const struct {
            int codigo, tipo;
            // A QVariant and not an int, so that a plan without a chart binds NULL instead of 0.
            QVariant plano;
            // The flag columns hold the words TRUE and FALSE as text, hence strings here and not
            // bool.
            const char *leiaute8, *cpc26;
        } planos[] = {
            {1, 1, 10, "TRUE", "FALSE"}, {2, 2, 10, "FALSE", "FALSE"}, {3, 5, 10, "FALSE", "FALSE"},
            {4, 11, QVariant(), "FALSE", "FALSE"}, {5, 9, QVariant(), "FALSE", "FALSE"}, {6, 3, QVariant(), "FALSE", "TRUE"},
        };
        for (const auto &p : planos)
            Sql::exec(c,
                      QStringLiteral("INSERT INTO ZORV_BASE_TFORMULA (BDCODPFOR, BDAPEPFOR, BDNOMPFOR, BDCODPLAPADRAO, "
                                     "BDTIPFOR, BDDRELEIAUTE8, BDESTRUTURADMPLCPC26) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                      {p.codigo, QStringLiteral("P%1").arg(p.codigo), QStringLiteral("Plano %1").arg(p.codigo), p.plano,
                       p.tipo, QString::fromLatin1(p.leiaute8), QString::fromLatin1(p.cpc26)});
        for (const auto &[cod, inativo] : {std::pair{100, "FALSE"}, std::pair{101, "TRUE"}, std::pair{102, "TRUE"}})
            Sql::exec(c, QStringLiteral("INSERT INTO TTERCEIRO (BDCODTER, BDNOMETER, BDINATIVO) VALUES (?, ?, ?)"),
                      {cod, QStringLiteral("Participante %1").arg(cod), QString::fromLatin1(inativo)});
    }

    // Type 0 is a title and 1 a line with a formula. The nature is not a parameter: it keeps the
    // struct's default unless the test sets it on the returned value.
    static TLinhaEdicaoFormula linha(int plano, const char *cla, int tipo, const char *formula = "")
    {
        TLinhaEdicaoFormula l;
        l.plano = plano;
        l.classificacao = QString::fromLatin1(cla);
        l.tipo = tipo;
        l.nome = QStringLiteral("Linha ") + l.classificacao;
        l.formula = QString::fromLatin1(formula);
        return l;
    }
    // Does not call valida() first; a test that wants the check has to ask for it.
    int grava(const TLinhaEdicaoFormula &l) { return GravaLinhaFormula(conn(), l); }
    // The result is dereferenced without a test, so the plan must exist: use 1 to 6, or a plan the
    // test inserted before.
    TPlanoDaLinha plano(int codigo) { return *LePlanoDaLinha(conn(), codigo); }
    // Reads the plan's row again on each call, so changes a test made to the plan count.
    QString valida(const TLinhaEdicaoFormula &l) { return ValidaLinhaFormula(conn(), plano(l.plano), l); }
    // "cla:nature" of the plan's lines, in classification order.
    QStringList linhas(int plano)
    {
        // The order is that of text, not of numbers.
        QStringList r;
        QSqlQuery q = Sql::query(conn(),
                                 QStringLiteral("SELECT BDCLAFOR, BDGRUPOFOR FROM ZORV_BASE_TFORMULA_TPFO WHERE BDCODPFOR = ? "
                                                "ORDER BY BDCLAFOR"),
                                 {plano});
        while (q.next())
            r << q.value(0).toString() + QLatin1Char(':') + q.value(1).toString();
        return r;
    }
};

} // namespace zorv::test
