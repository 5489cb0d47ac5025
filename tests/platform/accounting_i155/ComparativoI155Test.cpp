// The I155 balance comparison of two consecutive ECD files written here:
// rows of both files side by side in the work table, the findings the
// result screen lists, cancels that save nothing, and the checks that two
// files go together.

#include "platform/accounting/TCOMPARATIVOSALDOSI155DBMGR.h"
#include "platform/db/Sql.h"
#include "tests/support/TestDatabase.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zorv {
namespace {

// Writes small ECD text files to a temporary directory, imports them through
// TCOMPARATIVOSALDOSI155DBMGR and compares the rows read back with expected values. The previous
// file goes in first with the flag true, the current one second with false, both through the same
// TComparativoI155Dados, whose Sessao() then selects the rows to read. Verificar derives the
// findings from those rows, so no screen is needed. The helpers write to a fixed name per side, so
// a new file overwrites the earlier one of that side and must not be written before the earlier
// one has been used.
struct ContaI155Teste {
    QString codigo, superior, natureza, indicador, nome;
};

// A delivered ECD: opening record, I050 accounts, I150 blocks with their
// I155 lines, the closing record and (when signed) a signature after it.
QString escreverEcdI155(const QString &caminho, const QString &inicio, const QString &fim, const QString &cnpj,
                         const QList<ContaI155Teste> &contas, const QList<QStringList> &blocos, bool assinado = true)
{
    // Lines are gathered before writing because the closing record carries their count.
    QStringList l;
    l << QStringLiteral("|0000|LECD|%1|%2|EMPRESA TESTE|%3|SP|").arg(inicio, fim, cnpj);
    // The record puts nature and indicator before code and superior, unlike the struct. kCaixaI155
    // gives |I050|01012020|01|A|1|1.01|1|CAIXA|.
    for (const ContaI155Teste &c : contas)
        l << QStringLiteral("|I050|01012020|%1|%2|1|%3|%4|%5|").arg(c.natureza, c.indicador, c.codigo, c.superior, c.nome);
    // The I150 records of a file all carry the file's whole period, so the position of a block,
    // not its dates, tells the first from the last.
    for (const QStringList &b : blocos) {
        l << QStringLiteral("|I150|%1|%2|").arg(inicio, fim);
        l << b;
    }
    // The count includes the closing record itself: with one account and one block of one line,
    // four lines precede it and it says 5. The signature comes later and is not counted.
    l << QStringLiteral("|9999|%1|").arg(l.size() + 1);
    if (assinado)
        l << QStringLiteral("SBRCAAAA0001ASSINATURA");
    // The local QFile is flushed and closed on return, so the caller gets a path that is ready to
    // be read.
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    // join puts CRLF between lines but not after the last, hence the separate write that ends the
    // file.
    f.write(l.join(QStringLiteral("\r\n")).toLatin1());
    f.write("\r\n");
    return caminho;
}

const ContaI155Teste kAtivoI155{QStringLiteral("1"), QString(), QStringLiteral("01"), QStringLiteral("S"),
                                QStringLiteral("ATIVO")};
// Many tests list this account without kAtivoI155, so its superior 1 then has no I050 of its own;
// the import still gives its row.
const ContaI155Teste kCaixaI155{QStringLiteral("1.01"), QStringLiteral("1"), QStringLiteral("01"), QStringLiteral("A"),
                                QStringLiteral("CAIXA")};

// gtest builds a new fixture object for each test, so files written by one test are never seen by
// another.
class ComparativoI155 : public DbBackendTest {
protected:
    // The period is fixed to the year 2022; the continuity checks vary the current file's start
    // instead.
    QString anterior(const QList<ContaI155Teste> &contas, const QList<QStringList> &blocos, bool assinado = true)
    {
        return escreverEcdI155(dir.filePath(QStringLiteral("ant.txt")), QStringLiteral("01012022"),
                               QStringLiteral("31122022"), QStringLiteral("11222333000181"), contas, blocos, assinado);
    }
    // The default start is the day after the previous file's end, and the default CNPJ is the
    // same, so a call with two arguments gives a file that fits anterior().
    QString atual(const QList<ContaI155Teste> &contas, const QList<QStringList> &blocos,
                  const QString &inicio = QStringLiteral("01012023"), const QString &cnpj = QStringLiteral("11222333000181"))
    {
        return escreverEcdI155(dir.filePath(QStringLiteral("atu.txt")), inicio, QStringLiteral("31122023"), cnpj, contas,
                               blocos);
    }
    // Both imports as the comparison screen runs them; the work table read back.
    QList<LinhaComparativoI155> comparar(const QString &ant, const QString &atu)
    {
        // One data object serves both imports: its session is what brings the two sides together
        // in the same rows.
        TComparativoI155Dados ds;
        QString erro;
        // EXPECT and not ASSERT, because gtest's ASSERT macros need a void function and this one
        // returns the rows. After a failed import the read still runs.
        EXPECT_TRUE(TCOMPARATIVOSALDOSI155DBMGR::ImportarComparativoSaldos(conn(), ant, {}, ds, true, &erro))
            << erro.toStdString();
        EXPECT_TRUE(TCOMPARATIVOSALDOSI155DBMGR::ImportarComparativoSaldos(conn(), atu, {}, ds, false, &erro))
            << erro.toStdString();
        return TCOMPARATIVOSALDOSI155DBMGR::ConsultarComparativo(conn(), ds.Sessao());
    }
    // Counts the rows of all sessions, whereas ConsultarComparativo reads those of one.
    int linhasNaTabela()
    {
        return Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM TMP_ZORV_TCOMPARATIVO_I155")).toInt();
    }
    QTemporaryDir dir;
};

// The previous closing of 100,00 D meets the current opening of 100,00 D. The movements and the
// current closing of 110,00 differ on purpose and must not count.
TEST_P(ComparativoI155, EqualBalancesGiveOneRowPerAccountAndNoFinding)
{
    const QList<LinhaComparativoI155> r = comparar(
        anterior({kAtivoI155, kCaixaI155}, {{QStringLiteral("|I155|1.01||0,00|D|150,00|50,00|100,00|D|")}}),
        atual({kAtivoI155, kCaixaI155}, {{QStringLiteral("|I155|1.01||100,00|D|10,00|0|110,00|D|")}}));
    // Account 1 has no I155 line in either file, so its row comes from the I050 record alone.
    ASSERT_EQ(r.size(), 2);
    const LinhaComparativoI155 &ativo = r.at(0);
    EXPECT_EQ(ativo.BDCLASSIFICACAO_ANT, QStringLiteral("1"));
    EXPECT_EQ(ativo.BDCLASSIFICACAO_ATU, QStringLiteral("1"));
    // Indicator S of the I050 is read back as T, while A, checked on the cash row below, is read
    // back as an empty string.
    EXPECT_EQ(ativo.BDTIPO_ANT, QStringLiteral("T"));
    EXPECT_EQ(ativo.BDGRUPO_ATU, QStringLiteral("Ativo"));
    const LinhaComparativoI155 &caixa = r.at(1);
    // BDCODIGO numbers the rows within the comparison. The findings quote this number, and
    // CodigoDaInconsistencia gets it back from their text.
    EXPECT_EQ(caixa.BDCODIGO, 2);
    EXPECT_EQ(caixa.BDCLASSIFICACAO_ATU, QStringLiteral("1.01"));
    EXPECT_EQ(caixa.BDNOME_ANT, QStringLiteral("CAIXA"));
    EXPECT_EQ(caixa.BDNOME_ATU, QStringLiteral("CAIXA"));
    EXPECT_EQ(caixa.BDCTALON_FISICO_ANT, QStringLiteral("1.1"));
    EXPECT_EQ(caixa.BDTIPO_ATU, QString());
    EXPECT_EQ(caixa.BDSALDO_ANT, Currency(100));
    EXPECT_EQ(caixa.BDSALDO_ATU, Currency(100));
    EXPECT_EQ(caixa.BDDEB_CRED_ANT, QStringLiteral("D"));
    EXPECT_TRUE(caixa.BDDIFERENCA.isZero());
    EXPECT_TRUE(TCOMPARATIVOSALDOSI155DBMGR::Verificar(r).isEmpty());
    EXPECT_EQ(TCOMPARATIVOSALDOSI155DBMGR::SemDiferencas(), QStringLiteral("Não existem diferenças nos saldos das contas."));
}

// The previous file closes its blocks at 70, 80 and 90, and the current one opens them at 90 and
// 5. Taking the first closing would give 90 - 70 = 20, and taking the last opening 5 - 90 = -85;
// the right pair gives zero. Five I155 lines still make one row.
TEST_P(ComparativoI155, PreviousClosingOfTheLastBlockMeetsCurrentOpeningOfTheFirst)
{
    const QList<LinhaComparativoI155> r = comparar(
        anterior({kCaixaI155}, {{QStringLiteral("|I155|1.01||0|D|0|0|70,00|D|")},
                                {QStringLiteral("|I155|1.01||70,00|D|0|0|80,00|D|")},
                                {QStringLiteral("|I155|1.01||80,00|D|0|0|90,00|D|")}}),
        atual({kCaixaI155}, {{QStringLiteral("|I155|1.01||90,00|D|0|0|5,00|D|")},
                             {QStringLiteral("|I155|1.01||5,00|D|0|0|1,00|D|")}}));
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.at(0).BDSALDO_ANT, Currency(90));
    EXPECT_EQ(r.at(0).BDSALDO_ATU, Currency(90));
    EXPECT_TRUE(r.at(0).BDDIFERENCA.isZero());
}

// The cases are brace-initialised by position, so a new member has to be added at the matching
// place in every case.
struct CasoComparativoI155 {
    const char *nome;
    QList<ContaI155Teste> contasAnt, contasAtu;
    QStringList saldosAnt, saldosAtu;
    // The row looked at, by its four codes.
    QString ant, ccAnt, atu, ccAtu;
    // Balances are amounts without a side: 100 debit against 100 credit is expected as 100, 100
    // and difference 0. The difference is current minus previous, as in 90 - 100 = -10.
    qint64 saldoAnt, saldoAtu, diferenca; // whole units
    // Expected answer of LinhaDivergente. It can be true with a zero difference, when debit meets
    // credit.
    bool vermelha;
    QStringList achados; // a fragment of each finding, in order
};

// Adds nothing to its base; it gives the table of cases a suite of its own, instantiated
// separately at the end.
class ComparativoI155Casos : public ComparativoI155 {};

TEST_P(ComparativoI155Casos, RowsAndFindings)
{
    // Stands for a code that is absent: the side without a match has empty account and cost centre
    // codes and a zero balance.
    const QString vazio;
    // An account in one file gives 0 - 100 = -100 or 100 - 0 = 100. Opposite sides diverge at 100,
    // even with the credit written as a lower-case c, but not at zero. The cost centre is part of
    // the match: 1.01 with CC10 does not join 1.01 without it, so that row ends at -100 and there
    // are two findings, one of them naming the cost centre.
    const QList<CasoComparativoI155> casos{
        {"previous only", {kCaixaI155}, {}, {QStringLiteral("|I155|1.01||0|D|0|0|100,00|D|")}, {},
         QStringLiteral("1.01"), vazio, vazio, vazio, 100, 0, -100, true,
         {QStringLiteral("A conta contábil 1 - 1.01 - CAIXA apresenta diferença de Classificação entre o saldo anterior")}},
        {"current only", {}, {kCaixaI155}, {}, {QStringLiteral("|I155|1.01||100,00|D|0|0|0|D|")},
         vazio, vazio, QStringLiteral("1.01"), vazio, 0, 100, 100, true,
         {QStringLiteral("A conta contábil 1 - 1.01 - CAIXA apresenta diferença de Classificação entre")}},
        {"debit against credit", {kCaixaI155}, {kCaixaI155}, {QStringLiteral("|I155|1.01||0|D|0|0|100,00|D|")},
         {QStringLiteral("|I155|1.01||100,00|c|0|0|0|D|")}, QStringLiteral("1.01"), vazio, QStringLiteral("1.01"), vazio,
         100, 100, 0, true,
         {QStringLiteral(" apresenta divergência entre Débito e Crédito nos saldos anterior e atual.")}},
        {"debit against credit at zero", {kCaixaI155}, {kCaixaI155}, {QStringLiteral("|I155|1.01||0|D|0|0|0,00|D|")},
         {QStringLiteral("|I155|1.01||0|C|0|0|0|D|")},
         QStringLiteral("1.01"), vazio, QStringLiteral("1.01"), vazio, 0, 0, 0, false, {}},
        {"same code, other amount", {kCaixaI155}, {kCaixaI155}, {QStringLiteral("|I155|1.01||0|D|0|0|100,00|D|")},
         {QStringLiteral("|I155|1.01||90,00|D|0|0|0|D|")}, QStringLiteral("1.01"), vazio, QStringLiteral("1.01"), vazio,
         100, 90, -10, true, {QStringLiteral(" apresenta diferença entre o saldo anterior e o saldo atual.")}},
        {"cost centre in one file", {kCaixaI155}, {kCaixaI155}, {QStringLiteral("|I155|1.01|CC10|0|D|0|0|100,00|D|")},
         {QStringLiteral("|I155|1.01||100,00|D|0|0|0|D|")}, QStringLiteral("1.01"), QStringLiteral("CC10"), vazio, vazio,
         100, 0, -100, true,
         {QStringLiteral("A conta contábil 1 - 1.01 - CAIXA apresenta diferença entre o saldo anterior"),
          QStringLiteral(" - 1.01 - CAIXA apresenta diferença de Centro de Custo entre o saldo anterior e o saldo atual.")}},
    };
    for (const CasoComparativoI155 &k : casos) {
        SCOPED_TRACE(k.nome);
        // The inner braces make one I150 block even from an empty list of balances. That block is
        // needed, since a file without I150 fails to import.
        const QList<LinhaComparativoI155> r =
            comparar(anterior(k.contasAnt, {k.saldosAnt}), atual(k.contasAtu, {k.saldosAtu}));
        // Points into r, which stays unchanged for the rest of the pass. All four codes are
        // compared because account 1.01 alone does not tell the rows of the cost centre case
        // apart.
        const LinhaComparativoI155 *achada = nullptr;
        for (const LinhaComparativoI155 &l : r)
            if (l.BDCLASSIFICACAO_ANT == k.ant && l.BDCC_ANT == k.ccAnt && l.BDCLASSIFICACAO_ATU == k.atu
                && l.BDCC_ATU == k.ccAtu)
                achada = &l;
        // Guards the dereferences below; a failure here also ends the remaining cases.
        ASSERT_NE(achada, nullptr);
        EXPECT_EQ(achada->BDSALDO_ANT, Currency(k.saldoAnt));
        EXPECT_EQ(achada->BDSALDO_ATU, Currency(k.saldoAtu));
        EXPECT_EQ(achada->BDDIFERENCA, Currency(k.diferenca));
        EXPECT_EQ(TCOMPARATIVOSALDOSI155DBMGR::LinhaDivergente(*achada), k.vermelha);
        const QStringList achados = TCOMPARATIVOSALDOSI155DBMGR::Verificar(r);
        // Equal sizes are asserted first because the loop indexes both lists with the same i.
        ASSERT_EQ(achados.size(), k.achados.size()) << achados.join(QLatin1Char('\n')).toStdString();
        for (qsizetype i = 0; i < achados.size(); ++i) {
            EXPECT_TRUE(achados.at(i).contains(k.achados.at(i))) << achados.at(i).toStdString();
            EXPECT_TRUE(achados.at(i).endsWith(QStringLiteral(" Dê um duplo clique para ajustar e prosseguir.")));
            // A double click on the finding goes to the row it names.
            const int codigo = TCOMPARATIVOSALDOSI155DBMGR::CodigoDaInconsistencia(achados.at(i));
            // The number must lead to a row that is itself divergent, not just to one that exists.
            EXPECT_TRUE(std::any_of(r.cbegin(), r.cend(), [&](const LinhaComparativoI155 &l) {
                return l.BDCODIGO == codigo && TCOMPARATIVOSALDOSI155DBMGR::LinhaDivergente(l);
            }));
        }
    }
}

TEST_P(ComparativoI155, ACancelSavesNothingAndFailsOnlyBeforeTheAccountPassRan)
{
    const QString ant = anterior({kCaixaI155}, {{QStringLiteral("|I155|1.01||0|D|0|0|100,00|D|")}});
    // Polls on this small file: the reading pass's first, the account pass's
    // first, the balance pass's first.
    const struct {
        // Number of the poll, counted from 1, that answers with a cancel.
        int poll;
        // Expected return value. A cancel in the balance pass still returns true, so true alone
        // does not mean that rows were saved.
        bool resultado;
    } casos[] = {{1, false}, {2, false}, {3, true}};
    for (const auto &k : casos) {
        SCOPED_TRACE(k.poll);
        TComparativoI155Dados ds;
        int polls = 0;
        QStringList textos;
        ProgressoLeituraECD p;
        p.aviso = [&](const QString &t, int, int) { textos << t; };
        // Answers true at one poll and false at later ones, so a single cancel has to be enough to
        // keep the table empty.
        p.cancelado = [&] { return ++polls == k.poll; };
        EXPECT_EQ(TCOMPARATIVOSALDOSI155DBMGR::ImportarComparativoSaldos(conn(), ant, p, ds, true), k.resultado);
        EXPECT_EQ(linhasNaTabela(), 0);
        EXPECT_EQ(textos.first(), QStringLiteral("Importando comparativo de saldos..."));
        // The closing notice is expected after a cancel too, whatever the return value.
        EXPECT_EQ(textos.last(), QStringLiteral("Finalizando..."));
    }
}

TEST_P(ComparativoI155, AFileThatCannotBeComparedFailsAndLeavesTheTable)
{
    // Puts one row in the table first, so that the final count can show that the failed imports
    // removed nothing.
    comparar(anterior({kCaixaI155}, {{QStringLiteral("|I155|1.01||0|D|0|0|100,00|D|")}}),
             atual({kCaixaI155}, {{QStringLiteral("|I155|1.01||100,00|D|0|0|0|D|")}}));
    ASSERT_EQ(linhasNaTabela(), 1);
    // Overwrites the previous file, which comparar has already read. An empty block list leaves
    // the file without any I150.
    const QString semI150 = anterior({kCaixaI155}, {});
    const QString ausente = dir.filePath(QStringLiteral("nao_existe.txt"));
    for (const QString &arquivo : {semI150, ausente}) {
        TComparativoI155Dados ds;
        QString erro;
        EXPECT_FALSE(TCOMPARATIVOSALDOSI155DBMGR::ImportarComparativoSaldos(conn(), arquivo, {}, ds, true, &erro));
        EXPECT_FALSE(erro.isEmpty());
        // A failed import must also leave the data object empty, not half filled.
        EXPECT_EQ(ds.count(), 0);
    }
    EXPECT_EQ(linhasNaTabela(), 1);
}

TEST_P(ComparativoI155, FilesGoTogetherOnlySignedOfOneCnpjAndContinuous)
{
    // Both files use these balances, although a closing of 100,00 does not meet an opening of 0.
    // ValidarArquivos still accepts the pair, as balances are not part of this check.
    const QList<QStringList> blocos{{QStringLiteral("|I155|1.01||0|D|0|0|100,00|D|")}};
    const QString assinaturaInvalida =
        QStringLiteral("O arquivo da ECD anterior não possui assinatura válida. Verifique para prosseguir!");
    const QString cnpjs = QStringLiteral("Os ^CNPJs dos arquivos são diferentes. Verifique os arquivos para prosseguir.");
    const QString datas = QStringLiteral("As datas dos arquivos não são contínuas. Verifique os arquivos para prosseguir.");
    const QString semAssinatura = anterior({kCaixaI155}, blocos, false);
    EXPECT_EQ(TCOMPARATIVOSALDOSI155DBMGR::ValidarArquivos(semAssinatura, atual({kCaixaI155}, blocos)),
              assinaturaInvalida);
    // Opening for writing creates the file, and the temporary QFile closes it at the end of the
    // statement. A file of zero bytes gets the same message as an unsigned one.
    QFile(dir.filePath(QStringLiteral("vazio.txt"))).open(QIODevice::WriteOnly);
    EXPECT_EQ(TCOMPARATIVOSALDOSI155DBMGR::ValidarArquivos(dir.filePath(QStringLiteral("vazio.txt")),
                                                           atual({kCaixaI155}, blocos)),
              assinaturaInvalida);

    // Writes the signed file over the unsigned one at the same path, so the unsigned check has to
    // come before this line.
    const QString ant = anterior({kCaixaI155}, blocos);
    // The previous file ends on 31/12/2022, so a start on 01/01/2023 continues it, 02/01 leaves a
    // gap and 31/12 overlaps. The last case breaks both rules and expects the CNPJ message, which
    // therefore takes precedence over the dates.
    const struct {
        QString inicio, cnpj, mensagem;
    } casos[] = {
        {QStringLiteral("01012023"), QStringLiteral("11222333000181"), QString()},
        {QStringLiteral("02012023"), QStringLiteral("11222333000181"), datas},
        {QStringLiteral("31122022"), QStringLiteral("11222333000181"), datas},
        {QStringLiteral("02012023"), QStringLiteral("99888777000166"), cnpjs},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.inicio.toStdString() + " " + k.cnpj.toStdString());
        EXPECT_EQ(TCOMPARATIVOSALDOSI155DBMGR::ValidarArquivos(ant, atual({kCaixaI155}, blocos, k.inicio, k.cnpj)),
                  k.mensagem);
    }
}

// Two users comparing at once on their own connections: each reads only its
// rows, a new run of one replaces only its own, and leaving removes only its own.
class ComparativoI155Sessoes : public ComparativoI155 {
protected:
    // File storage, for a test whose two connections must reach the same table.
    TestDatabase::Options options() const override { return {TestDatabase::Storage::File, true}; }
};

TEST_P(ComparativoI155Sessoes, TwoSessionsNeverSeeNorDeleteEachOthersRows)
{
    const QString ant = anterior({kCaixaI155}, {{QStringLiteral("|I155|1.01||0|D|0|0|100,00|D|")}});
    const QString atu100 = atual({kCaixaI155}, {{QStringLiteral("|I155|1.01||100,00|D|0|0|0|D|")}});
    std::unique_ptr<Connection> outra = db().connect();
    TComparativoI155Dados ds1, ds2;
    // The rest of the test relies on this: rows are told apart by session alone.
    ASSERT_NE(ds1.Sessao(), ds2.Sessao());

    // User 1 reads the previous file only; user 2 both files.
    ASSERT_TRUE(TCOMPARATIVOSALDOSI155DBMGR::ImportarComparativoSaldos(conn(), ant, {}, ds1, true));
    ASSERT_TRUE(TCOMPARATIVOSALDOSI155DBMGR::ImportarComparativoSaldos(*outra, ant, {}, ds2, true));
    ASSERT_TRUE(TCOMPARATIVOSALDOSI155DBMGR::ImportarComparativoSaldos(*outra, atu100, {}, ds2, false));
    // One row for each session, counted across both: the same account must not be merged between
    // users.
    EXPECT_EQ(linhasNaTabela(), 2);

    // Both sessions are read through the first connection, so what separates the rows is the
    // session asked for, not the connection that wrote them.
    const auto um = TCOMPARATIVOSALDOSI155DBMGR::ConsultarComparativo(conn(), ds1.Sessao());
    const auto dois = TCOMPARATIVOSALDOSI155DBMGR::ConsultarComparativo(conn(), ds2.Sessao());
    ASSERT_EQ(um.size(), 1);
    ASSERT_EQ(dois.size(), 1);
    // With no current file yet, the difference is 0 - 100 = -100.
    EXPECT_EQ(um.first().BDDIFERENCA, Currency(-100));
    EXPECT_TRUE(dois.first().BDDIFERENCA.isZero());

    // User 1 runs again from scratch: user 2's row stays as it was.
    ds1.Limpar();
    ASSERT_TRUE(TCOMPARATIVOSALDOSI155DBMGR::ImportarComparativoSaldos(conn(), atu100, {}, ds1, false));
    EXPECT_EQ(TCOMPARATIVOSALDOSI155DBMGR::ConsultarComparativo(*outra, ds2.Sessao()).size(), 1);
    EXPECT_TRUE(TCOMPARATIVOSALDOSI155DBMGR::ConsultarComparativo(*outra, ds2.Sessao()).first().BDDIFERENCA.isZero());
    EXPECT_EQ(TCOMPARATIVOSALDOSI155DBMGR::ConsultarComparativo(conn(), ds1.Sessao()).first().BDDIFERENCA,
              Currency(100));

    // User 2 leaves: only its rows go.
    TCOMPARATIVOSALDOSI155DBMGR::LiberarComparativo(*outra, ds2.Sessao());
    // Read through the other connection, so the removal must be visible outside the one that made
    // it.
    EXPECT_TRUE(TCOMPARATIVOSALDOSI155DBMGR::ConsultarComparativo(conn(), ds2.Sessao()).isEmpty());
    EXPECT_EQ(TCOMPARATIVOSALDOSI155DBMGR::ConsultarComparativo(conn(), ds1.Sessao()).size(), 1);
    // Closes the second connection while the fixture's database still exists.
    outra.reset();
}
ZORV_ON_EACH_BACKEND(ComparativoI155Sessoes);

// A plain TEST, since building the name needs no database. 31/12/2023 gives 2023_12 and the number
// 15 is padded to six digits, 000015.
TEST(ComparativoI155Arquivo, TheExportNamesTheCurrentFile)
{
    EXPECT_EQ(TCOMPARATIVOSALDOSI155DBMGR::ArquivoAtualDaExportacao(QStringLiteral("C:\\ECD\\"),
                                                                    QStringLiteral("31/12/2023"), QStringLiteral("15")),
              QStringLiteral("C:\\ECD\\ECD000015_G_2023_12.txt"));
    // A folder without a final separator gets one; the case above shows that an existing one is
    // not doubled.
    EXPECT_EQ(TCOMPARATIVOSALDOSI155DBMGR::ArquivoAtualDaExportacao(QStringLiteral("/home/ana/ecd"),
                                                                    QStringLiteral("31/12/2023"), QStringLiteral("15")),
              QStringLiteral("/home/ana/ecd/ECD000015_G_2023_12.txt"));
    // Without a folder the result is empty, not a bare file name that would land in the working
    // directory.
    EXPECT_EQ(TCOMPARATIVOSALDOSI155DBMGR::ArquivoAtualDaExportacao(QString(), QStringLiteral("31/12/2023"),
                                                                    QStringLiteral("15")),
              QString());
}

ZORV_ON_EACH_BACKEND(ComparativoI155);
// gtest treats a derived fixture as a suite of its own, so instantiating the base does not run
// these tests.
ZORV_ON_EACH_BACKEND(ComparativoI155Casos);

} // namespace
} // namespace zorv
