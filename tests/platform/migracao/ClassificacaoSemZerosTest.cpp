// The classification key that matches a source chart to a target chart,
// in C++ and through its stored procedure, and the path checks of the
// older line's folders.

#include "platform/migracao/ClassificacaoSemZeros.h"
#include "platform/migracao/TabelaLinhaAntiga.h"
#include "platform/migracao/TZORV_EMP_TCONF_TLAN_MIGRACAOMGR.h"

#include "platform/db/StoredProcedures.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zorv {
namespace {

// Each dot-separated part is trimmed and loses its leading zeros, so "01.001.0010" becomes
// "1.1.10". A part made of zeros alone keeps one of them ("1.000.01" gives "1.0.1"), zeros after
// another digit stay ("10.100"), empty parts keep their dots ("1..2"), and a part with letters
// follows the same rule ("0A" gives "A").
TEST(ClassificacaoSemZeros, TabelaDeClassificacoes)
{
    const struct {
        const char *entrada;
        const char *esperado;
    } casos[] = {
        {"01.001.0010", "1.1.10"},
        {"1.01", "1.1"},
        {"", ""},
        {"0010", "10"},
        {"000", "0"},
        {"1.000.01", "1.0.1"},
        {" 01 . 02 ", "1.2"},
        {"1.1.10", "1.1.10"},
        {"10.100", "10.100"},
        {"1..2", "1..2"},
        {"1.", "1."},
        {"01.0A", "1.A"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(ClassificacaoSemZeros(QString::fromUtf8(c.entrada)), QString::fromUtf8(c.esperado)) << c.entrada;
}

// The same rule reached as a stored procedure, once by its literal name and once through
// NomeSpClassificacaoSemZeros, so both spellings must lead to the same registration. The answer is
// one row whose key sits in column CTALONNIVEL1.
TEST(ClassificacaoSemZeros, ProcedimentoPeloNome)
{
    RegistraSpClassificacaoSemZeros();
    RegistraSpClassificacaoSemZeros(); // twice: no error
    TestDatabase db("sqlite", {TestDatabase::Storage::Memory, false});
    const ResultRows r = StoredProcedures::call(QStringLiteral("sp_get_classificacao_sem_zeros"), db.connection(),
                                                {QStringLiteral("02.01.003")});
    // An ASSERT, because the next check reads row 0.
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.value(0, QStringLiteral("CTALONNIVEL1")).toString(), QStringLiteral("2.1.3"));
    // A null key must come back as empty text. QString treats null and empty as equal, so either
    // form in the column passes.
    const ResultRows nulo =
        StoredProcedures::call(NomeSpClassificacaoSemZeros(), db.connection(), {QVariant()});
    EXPECT_EQ(nulo.value(0, QStringLiteral("CTALONNIVEL1")).toString(), QString());
}

// The last folders of the path must equal the list in order, whatever the case, the separator or
// the number of trailing separators. Whole names are compared ("xqzm" is not "qzm"), and a further
// folder such as "2020" after them makes the answer false.
TEST(TabelaLinhaAntigaPastas, TerminaComPastas)
{
    const QStringList qze{QStringLiteral("QZM"), QStringLiteral("ZORV"), QStringLiteral("EMPRESAS")};
    const struct {
        const char *caminho;
        bool esperado;
    } casos[] = {
        {"C:\\x\\qzm/ZORV\\Empresas", true},
        {"/dados/qzm/zorv/empresas", true},
        {"/dados/qzm/zorv/empresas/", true},
        {"qzm\\zorv\\empresas\\\\", true},
        {"QZM/ZORV/EMPRESAS", true},
        {"/dados/qzm/zorv", false},
        {"/dados/zorv/qzm/empresas", false},
        {"/dados/xqzm/zorv/empresas", false},
        {"/dados/qzm/zorv/empresas/2020", false},
        {"zorv/empresas", false},
        {"", false},
    };
    for (const auto &c : casos)
        EXPECT_EQ(TTabelaLinhaAntiga::TerminaComPastas(QString::fromUtf8(c.caminho), qze), c.esperado) << c.caminho;
    // An empty folder list matches no path, although every path could be said to end with nothing.
    EXPECT_FALSE(TTabelaLinhaAntiga::TerminaComPastas(QStringLiteral("/a/b"), {}));
}

TEST(TabelaLinhaAntigaPastas, ExisteTabela)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    ASSERT_TRUE(QDir(tmp.path()).mkpath(QStringLiteral("QZM/zorv/Empresas")));
    const QString pasta = tmp.path() + QStringLiteral("/QZM/zorv/Empresas");
    // The ASSERT inside the lambda leaves the lambda alone, not the test. The file is flushed and
    // closed when f goes out of scope, before any lookup.
    const auto cria = [&](const QString &nome) {
        QFile f(pasta + QLatin1Char('/') + nome);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("bdCODIGO:I\n1\n");
    };
    // The two files differ in extension and in case, so the lookups below must accept .csv and .db
    // alike and ignore the case of the table name.
    cria(QStringLiteral("tpla0007.CSV"));
    cria(QStringLiteral("TPCC0003.db"));
    // Only the part below the temporary folder changes case and separator. On a case-sensitive
    // file system this text names no existing folder, so the lookup has to find each one by
    // comparing names.
    const QString outraGrafia = tmp.path() + QStringLiteral("\\qzm\\ZORV/empresas");
    const struct {
        QString pasta;
        const char *tabela;
        bool esperado;
    } casos[] = {
        {pasta, "TPLA0007", true},
        {outraGrafia, "TPLA0007", true},
        {outraGrafia, "tpcc0003", true},
        {pasta, "TPLA0008", false},
        {tmp.path() + QStringLiteral("/nao/existe"), "TPLA0007", false},
        {QString(), "TPLA0007", false},
        {pasta, "../TPLA0007", false},
        {pasta, "", false},
    };
    for (const auto &c : casos)
        EXPECT_EQ(TTabelaLinhaAntiga::ExisteTabela(c.pasta, QString::fromUtf8(c.tabela)), c.esperado)
            << c.pasta.toStdString() << " " << c.tabela;
}

// A table opened by the whole path of its file, as the chart engine builds
// it: either separator, any case, the .csv twin standing for the .DB; a path
// naming another kind of file is refused.
TEST(TabelaLinhaAntigaPastas, GetTableParadoxPeloCaminhoDoArquivo)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    ASSERT_TRUE(QDir(tmp.path()).mkpath(QStringLiteral("QZM/ZORV/Planos")));
    {
        // The inner block closes the file, so its buffered bytes are on disk before the table is
        // opened.
        QFile f(tmp.path() + QStringLiteral("/QZM/ZORV/Planos/TPLA0007.csv"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("bdCTACUR:I;bdNOMCTA\n1;Caixa\n2;Bancos\n");
    }
    // The path asks for a .db that was never written; the .csv beside it has to answer.
    const auto t = TZORV_EMP_TCONF_TLAN_MIGRACAOMGR::GetTableParadox(
        nullptr, tmp.path() + QStringLiteral("\\qzm\\zorv/PLANOS\\tpla0007.db"));
    // The header line is not counted, and records are numbered from zero, so record 1 is
    // "2;Bancos".
    ASSERT_EQ(t->RecordCount(), 2);
    EXPECT_EQ(t->Texto(1, QStringLiteral("bdNOMCTA")), QStringLiteral("Bancos"));
    EXPECT_THROW(TZORV_EMP_TCONF_TLAN_MIGRACAOMGR::GetTableParadox(
                     nullptr, tmp.path() + QStringLiteral("/QZM/ZORV/Planos/TPLA0007.txt")),
                 EMigracao);
    // Here the extension is an accepted one, but neither the .DB nor a .csv twin exists, which
    // also raises EMigracao.
    EXPECT_THROW(TZORV_EMP_TCONF_TLAN_MIGRACAOMGR::GetTableParadox(
                     nullptr, tmp.path() + QStringLiteral("/QZM/ZORV/Planos/TPLA0008.DB")),
                 EMigracao);
}

} // namespace
} // namespace zorv
