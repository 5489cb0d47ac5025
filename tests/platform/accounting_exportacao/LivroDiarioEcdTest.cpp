// The diary-book number of a definitive ECD: the next number from the book
// of the month before the start, a number that belongs to one month only,
// the record after an export, and two sessions that never get one number.

#include "tests/support/TestDatabase.h"

#include "platform/accounting/TControleLivroECD.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"

#include <gtest/gtest.h>

#include <QThread>

#include <thread>

namespace zorv::test {
namespace {

class LivroDiarioEcdTest : public DbBackendTest {
protected:
    // Two sessions need a database file on SQLite.
    TestDatabase::Options options() const override { return {TestDatabase::Storage::File, true}; }

    void livro(int empresa, int referencia, int numero, int tipo = TControleLivroMGR::kLivroDiarioECD)
    {
        Sql::exec(conn(),
                  QStringLiteral("INSERT INTO TLIVRO (BDCODEMP, BDCODREL, BDCODLIVRO, BDREFERENCIA) VALUES (?, ?, ?, ?)"),
                  {empresa, tipo, numero, referencia});
    }
    QStringList livros(int empresa)
    {
        QStringList out;
        QSqlQuery q = Sql::query(conn(),
                                 QStringLiteral("SELECT BDCODLIVRO, BDREFERENCIA FROM TLIVRO WHERE BDCODEMP = ? AND "
                                                "BDCODREL = 9 ORDER BY BDREFERENCIA"),
                                 {empresa});
        while (q.next())
            out << QStringLiteral("%1@%2").arg(q.value(0).toInt()).arg(q.value(1).toInt());
        return out;
    }
};

TEST_P(LivroDiarioEcdTest, NextNumberComesFromTheBookOfTheMonthBeforeTheStart)
{
    Connection &c = conn();
    livro(1, 202212, 12);
    livro(1, 202112, 11);
    livro(1, 202212, 30, TControleLivroMGR::kLivroRazao); // another kind of book
    livro(2, 202212, 40);                                 // another company
    struct Caso {
        QDate inicio;
        int anterior;
        int proximo;
    };
    const Caso casos[] = {
        {QDate(2023, 1, 1), 12, 13},
        {QDate(2022, 1, 1), 11, 12},
        {QDate(2023, 2, 1), 0, 1}, // a mid-year start looks at January, which has none
        {QDate(2021, 1, 1), 0, 1},
    };
    for (const Caso &k : casos) {
        EXPECT_EQ(TControleLivroECD::LivroAnterior(c, 1, k.inicio), k.anterior) << k.inicio.toString().toStdString();
        EXPECT_EQ(TControleLivroECD::ProximoNumeroLivro(c, 1, k.inicio), k.proximo) << k.inicio.toString().toStdString();
    }
    EXPECT_EQ(TControleLivroECD::LivroAnterior(c, 0, QDate(2023, 1, 1)), 0);
    EXPECT_EQ(TControleLivroECD::ReferenciaAnterior(QDate(2023, 1, 15)), 202212);
}

TEST_P(LivroDiarioEcdTest, ANumberRecordedForAnotherMonthIsNamedWithThatMonth)
{
    Connection &c = conn();
    livro(1, 202112, 13);
    EXPECT_EQ(TControleLivroECD::ReferenciaDoLivro(c, 1, 13, QDate(2023, 12, 31)), 202112);
    EXPECT_EQ(TControleLivroECD::MensagemLivroCadastrado(202112),
              QStringLiteral("Para esta empresa este número de livro já está cadastrado na referência 12/2021, por este "
                             "motivo o cadastro não será realizado. Favor verificar."));
    // The export's own end month is no other month; other numbers are free.
    EXPECT_EQ(TControleLivroECD::ReferenciaDoLivro(c, 1, 13, QDate(2021, 12, 31)), 0);
    EXPECT_EQ(TControleLivroECD::ReferenciaDoLivro(c, 1, 14, QDate(2023, 12, 31)), 0);
    EXPECT_EQ(TControleLivroECD::ReferenciaDoLivro(c, 2, 13, QDate(2023, 12, 31)), 0);
}

TEST_P(LivroDiarioEcdTest, AnExportRecordsItsBookOnlyWhenTheMonthBeforeHasNone)
{
    Connection &c = conn();
    // Book 1, no earlier book: the end month gets it.
    EXPECT_TRUE(TControleLivroECD::RegistraLivroExportado(c, 1, QDate(2023, 1, 1), QDate(2023, 12, 31), 1));
    EXPECT_EQ(livros(1), QStringList{"1@202312"});
    // The same export again writes nothing and raises nothing.
    EXPECT_FALSE(TControleLivroECD::RegistraLivroExportado(c, 1, QDate(2023, 1, 1), QDate(2023, 12, 31), 1));
    // The next year has its book for December before: nothing is written.
    EXPECT_FALSE(TControleLivroECD::RegistraLivroExportado(c, 1, QDate(2024, 1, 1), QDate(2024, 12, 31), 2));
    // No number, or no company: nothing.
    EXPECT_FALSE(TControleLivroECD::RegistraLivroExportado(c, 2, QDate(2023, 1, 1), QDate(2023, 12, 31), 0));
    EXPECT_FALSE(TControleLivroECD::RegistraLivroExportado(c, 0, QDate(2023, 1, 1), QDate(2023, 12, 31), 1));
    EXPECT_EQ(livros(1), QStringList{"1@202312"});
    EXPECT_TRUE(livros(2).isEmpty());
}

TEST_P(LivroDiarioEcdTest, ANumberOfAnotherMonthOrASecondBookForTheMonthIsRefusedAndWritesNothing)
{
    Connection &c = conn();
    livro(1, 202112, 13);
    try {
        TControleLivroECD::RegistraLivroExportado(c, 1, QDate(2023, 1, 1), QDate(2023, 12, 31), 13);
        ADD_FAILURE() << "book 13 is December 2021's";
    } catch (const ELivroJaRegistrado &e) {
        EXPECT_EQ(e.message(), TControleLivroECD::MensagemLivroCadastrado(202112));
    }
    livro(1, 202312, 5);
    EXPECT_THROW(TControleLivroECD::RegistraLivroExportado(c, 1, QDate(2023, 1, 1), QDate(2023, 12, 31), 6),
                 ELivroJaRegistrado);
    EXPECT_EQ(livros(1), (QStringList{"13@202112", "5@202312"}));

    // Inside a caller's transaction a refusal leaves the caller's work to it.
    Transaction tx(c);
    Sql::exec(c, QStringLiteral("INSERT INTO TLIVRO (BDCODEMP, BDCODREL, BDCODLIVRO, BDREFERENCIA) VALUES (3, 9, 7, 202212)"));
    EXPECT_FALSE(TControleLivroECD::RegistraLivroExportado(c, 3, QDate(2023, 1, 1), QDate(2023, 12, 31), 8));
    tx.commit();
    EXPECT_EQ(livros(3), QStringList{"7@202212"});
}

TEST_P(LivroDiarioEcdTest, AReservationTakesTheNextFreeNumberAndKeepsTheMonthsBook)
{
    Connection &c = conn();
    livro(1, 202212, 12);
    EXPECT_EQ(TControleLivroECD::ReservaNumeroLivro(c, 1, QDate(2023, 1, 1), QDate(2023, 12, 31)), 13);
    EXPECT_EQ(TControleLivroECD::ReservaNumeroLivro(c, 1, QDate(2023, 1, 1), QDate(2023, 12, 31)), 13);
    // December 2021 after book 11 of November wants 12, which is December
    // 2022's: it goes past the highest book instead.
    livro(1, 202111, 11);
    EXPECT_EQ(TControleLivroECD::ReservaNumeroLivro(c, 1, QDate(2021, 12, 1), QDate(2021, 12, 31)), 14);
    EXPECT_EQ(livros(1), (QStringList{"11@202111", "14@202112", "12@202212", "13@202312"}));
    EXPECT_THROW(TControleLivroECD::ReservaNumeroLivro(c, 0, QDate(2023, 1, 1), QDate(2023, 12, 31)), ELivroJaRegistrado);
}

TEST_P(LivroDiarioEcdTest, TwoSessionsAskingAtOnceGetDifferentNumbers)
{
    int primeiro = 0;
    int segundo = 0;
    {
        Transaction tx(conn());
        primeiro = TControleLivroECD::ReservaNumeroLivro(conn(), 1, QDate(2023, 1, 1), QDate(2023, 12, 31));
        std::thread outra([&] {
            std::unique_ptr<Connection> c2 = db().connect();
            segundo = TControleLivroECD::ReservaNumeroLivro(*c2, 1, QDate(2024, 1, 1), QDate(2024, 12, 31));
        });
        // The other session waits for this one's book register.
        QThread::msleep(300);
        EXPECT_EQ(segundo, 0);
        tx.commit();
        outra.join();
    }
    EXPECT_EQ(primeiro, 1);
    EXPECT_EQ(segundo, 2);
    EXPECT_EQ(livros(1), (QStringList{"1@202312", "2@202412"}));
}

} // namespace

ZORV_ON_EACH_BACKEND(LivroDiarioEcdTest);

} // namespace zorv::test
