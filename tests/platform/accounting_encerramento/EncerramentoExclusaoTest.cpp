// Undo of year-end closings and the closing queries: an undo gives back
// exactly the entries, splits and kept balances of before the closing, in
// one transaction, or changes nothing at all.

#include "tests/platform/accounting_encerramento/EncerramentoExclusaoFixture.h"

#include "platform/accounting/ChecagemExportacaoECD.h"
#include "platform/accounting/SaldosMGR.h"
#include "platform/accounting/TArquivamentoContabil.h"
#include "platform/accounting/TBloqLanMGR.h"
#include "platform/accounting/TEXPORTACAO_ITEMSTELA_CONFIGMGR.h"
#include "platform/db/SqlProvider.h"
#include "platform/db/TLogEvent.h"
#include "platform/rtl/Excecao.h"

namespace zorv::test::encexcl {

namespace {

// Turns each difference that TSaldosContabeis::Verificar reports for the company into text, so a
// test can ask for an empty list.
QStringList diferencasSaldosEnc(Connection &c, int empresa)
{
    QStringList out;
    for (const DiferencaSaldo &d : TSaldosContabeis::Verificar(c, empresa))
        out << d.texto();
    return out;
}

} // namespace

// Adds to the shared fixture the manager whose undo and queries are tested. Closings come from
// fecha, which writes them by hand, so a fault in the closing engine cannot hide or cause a
// failure here.
class EncerramentoExclusao : public EncerramentoExclusaoTest {
protected:
    void SetUp() override
    {
        // The base goes first: it prepares the database and posts the movement of companies 1, 2
        // and 3, and conn() is used right after it.
        EncerramentoExclusaoTest::SetUp();
        enc = std::make_unique<TEncExercicioMGR>(nullptr);
        enc->SetConnection(&conn());
    }
    void TearDown() override
    {
        // The manager was given a pointer to the connection, so it goes before the base checks the
        // balances and tears the database down.
        enc.reset();
        EncerramentoExclusaoTest::TearDown();
    }

    // A closing of 2024 of one company and book; returns its key.
    qint64 fecha(int empresa, int livro) { return encerraManual(empresa, livro, ++m_proximaChave); }

    // Joins the texts of the company's deletion records for the closings table in the order of
    // their codes. No record gives an empty string.
    QString auditoria(int empresa)
    {
        QStringList textos;
        QSqlQuery q = Sql::query(conn(),
                                 QStringLiteral("SELECT BDTEXTO FROM ZORV_LOG_EVENT WHERE BDTABELA = ? AND BDACAO = ? "
                                                "AND BDCODEMP = ? ORDER BY BDCODIGO"),
                                 {TEncExercicioMGR::Tabela(), int(TAcaoLog::Exclusao), empresa});
        while (q.next())
            textos << q.value(0).toString();
        return textos.join(QStringLiteral("\n--\n"));
    }
    // Counts the records of the closings table for every company and action, wider than auditoria,
    // so an unchanged count also rules out a record under another company.
    qint64 registrosAuditoria()
    {
        return conta(QStringLiteral("ZORV_LOG_EVENT"), QStringLiteral("BDTABELA = ?"), {TEncExercicioMGR::Tabela()});
    }

    std::unique_ptr<TEncExercicioMGR> enc;

private:
    // Incremented before use, so the first closing of a test gets key 101, the next 102. Gtest
    // builds a new fixture object per test, which starts the count again. The rows some tests
    // insert by hand use 50 and 900 to stay clear of these keys.
    qint64 m_proximaChave = 100;
};

// Both closings of company 1 zero the entries of book 0, each in its own book. The fiscal one
// posts four entries: 1000,00 and 600,00 from book 0, 250,10 and 420,00 from book 1. The corporate
// one takes the same two from book 0, plus 333,33 and 80,00 from book 2.
TEST_P(EncerramentoExclusao, UndoGivesBackEntriesSplitsAndBalancesExactlyWithoutTrash)
{
    const QString antes = retrato();
    const qint64 fiscal = fecha(1, 1);
    const qint64 societaria = fecha(1, 2);
    // Makes sure the closings really posted something; otherwise the equality after the undo would
    // hold without proving anything.
    ASSERT_GT(conta(QStringLiteral("ZORV_EMPRESAS_TLAN"), QStringLiteral("BDCHAVEZER = ?"), {fiscal}), 0);
    ASSERT_GT(conta(QStringLiteral("ZORV_EMPRESAS_TLAN"), QStringLiteral("BDCHAVEZER = ?"), {societaria}), 0);
    ASSERT_NE(retrato(), antes);

    // The fiscal closing is listed twice on purpose: a repeated pair is undone and counted once,
    // so three pairs give 2.
    EXPECT_EQ(enc->ExcluirEncerramentos({{1, fiscal}, {1, societaria}, {1, fiscal}},
                                        {QStringLiteral("Usuário liberado: ANA")}),
              2);

    // The picture compares rows, not sums, so even a kept balance row left behind with zero
    // amounts would fail here.
    EXPECT_EQ(retrato(), antes);
    EXPECT_TRUE(diferencasSaldosEnc(conn(), 1).isEmpty());
    // The picture does not cover the ZORV_LX tables, so they are checked apart: the undo must
    // leave no copy of the removed entries or splits there.
    EXPECT_EQ(conta(QStringLiteral("ZORV_LX_EMPRESAS_TLAN")), 0);
    EXPECT_EQ(conta(QStringLiteral("ZORV_LX_EMPRESAS_TLCC")), 0);

    // One record for the company: the caller's lines, then each closing.
    EXPECT_EQ(registrosAuditoria(), 1);
    const QString texto = auditoria(1);
    EXPECT_TRUE(texto.contains(QStringLiteral("Usuário liberado: ANA"))) << texto.toStdString();
    // The text gives the dates day first and the book by name, 1 as Fiscal and 2 as Societária,
    // although the closing row stores ISO dates and the book number.
    EXPECT_TRUE(texto.contains(QStringLiteral("Encerramento %1 excluído: período de 01/01/2024 a 31/12/2024, "
                                              "contabilização Fiscal")
                                   .arg(fiscal)))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Encerramento %1 excluído: período de 01/01/2024 a 31/12/2024, "
                                              "contabilização Societária")
                                   .arg(societaria)))
        << texto.toStdString();
}

// The picture is taken with two other closings in place, one of the same company in another book
// and one of another company in the same book. An undo that went by company or by book instead of
// by key would change it.
TEST_P(EncerramentoExclusao, UndoOfOneClosingLeavesTheOtherClosingsAsTheyWere)
{
    fecha(1, 2);
    fecha(3, 1);
    const QString semFiscal = retrato();
    const qint64 fiscal = fecha(1, 1);

    EXPECT_EQ(enc->ExcluirEncerramentos({{1, fiscal}}, {}), 1);

    EXPECT_EQ(retrato(), semFiscal);
    EXPECT_EQ(conta(QStringLiteral("ZORV_EMPRESAS_TENCEXE")), 2);
}

// Keys follow the order of the calls: 101 for the branch, 102 for the head office, 103 for company
// 3, which is nobody's branch and must not turn up among the branches of company 1.
TEST_P(EncerramentoExclusao, BranchClosingsOfThePeriodAreFoundByQueryAndUndoneTogether)
{
    const QString antes = retrato();
    // The branch closes before its head office: the head office's closing is
    // not the first row of the table.
    const qint64 filial = fecha(2, 1);
    const qint64 matriz = fecha(1, 1);
    const qint64 outra = fecha(3, 1);
    // A branch closing of another period, with no entries.
    Sql::exec(conn(),
              QStringLiteral("INSERT INTO ZORV_EMPRESAS_TENCEXE (BDCODEMP, BDCHAVEZER, BDDATAINIZER, BDDATAFIMZER, "
                             "BDCONTABILIZACAO) VALUES (2, 900, '2025-01-01', '2025-03-31', 1)"));

    using Lista = QList<QPair<int, qint64>>;
    const QDate ini(2024, 1, 1), fim(2024, 12, 31);
    EXPECT_EQ(enc->EncerramentosFiliaisNoPeriodo(1, ini, fim), (Lista{{2, filial}}));
    // Widening the range to the end of 2025 brings in closing 900, which runs from January to
    // March 2025. The head office's own closing is never in the answer.
    EXPECT_EQ(enc->EncerramentosFiliaisNoPeriodo(1, ini, QDate(2025, 12, 31)), (Lista{{2, filial}, {2, 900}}));
    EXPECT_TRUE(enc->EncerramentosFiliaisNoPeriodo(1, QDate(2024, 7, 1), fim).isEmpty());   // starts before
    EXPECT_TRUE(enc->EncerramentosFiliaisNoPeriodo(2, ini, fim).isEmpty());                 // no branches
    EXPECT_TRUE(enc->EncerramentosFiliaisNoPeriodo(3, ini, fim).isEmpty());
    // This row was not in the first picture and would also keep company 2 from ending without
    // closings, so it goes before the undo.
    Sql::exec(conn(), QStringLiteral("DELETE FROM ZORV_EMPRESAS_TENCEXE WHERE BDCHAVEZER = 900"));

    // The query returns branches without the head office, so the head office's pair is put in
    // first and the branches are appended. One call then undoes both, hence the 2.
    Lista lista{{1, matriz}};
    lista += enc->EncerramentosFiliaisNoPeriodo(1, ini, fim);
    EXPECT_EQ(enc->ExcluirEncerramentos(lista, {}), 2);

    EXPECT_EQ(encerramentos(1), Lista{});
    EXPECT_EQ(encerramentos(2), Lista{});
    EXPECT_EQ(encerramentos(3), (Lista{{3, outra}}));
    EXPECT_EQ(conta(QStringLiteral("ZORV_EMPRESAS_TLAN"), QStringLiteral("BDCODEMP IN (1, 2) AND BDCHAVEZER IS NOT NULL")), 0);
    // Undoing company 3's too gives back the picture before any closing.
    enc->ExcluirEncerramentos({{3, outra}}, {});
    EXPECT_EQ(retrato(), antes);
    EXPECT_FALSE(auditoria(1).isEmpty());
    EXPECT_TRUE(auditoria(2).contains(QStringLiteral("Encerramento %1 excluído").arg(filial)));
}

// Company 3 is open in both cases, yet its closing must survive too: one refused closing stops the
// whole call.
TEST_P(EncerramentoExclusao, LockedOrArchivedPeriodRefusesTheUndoAndLeavesEverything)
{
    const struct {
        const char *caso;
        std::function<void(Connection &)> fecha;
    } casos[] = {
        {"December locked",
         [](Connection &c) {
             // The lock covers December alone while the closing covers all of 2024. That is
             // enough, because the closing entries are dated 31/12/2024.
             TNovoBloqueio b;
             b.empresa = 1;
             b.dataInicial = QDate(2024, 12, 1);
             b.dataFinal = QDate(2024, 12, 31);
             b.motivo = QStringLiteral("Balanço entregue");
             TBloqLanMGR::Bloquear(c, b);
         }},
        {"2024 archived", [](Connection &c) { TArquivamentoContabil::Arquivar(c, 1, QDate(2024, 1, 1), QDate(2024, 12, 31)); }},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        // The lock or archive of the previous case has to go first, since fecha posts entries
        // dated inside the period it closed. The closings of that case stay, as their undo was
        // refused, so the second case adds a new pair with keys 103 and 104.
        Sql::exec(conn(), QStringLiteral("DELETE FROM TBLOQLAN_EMPRESA"));
        Sql::exec(conn(), QStringLiteral("DELETE FROM TARQUIVAMENTO_CONTABIL"));
        const qint64 chave = fecha(1, 1);
        const qint64 outra = fecha(3, 1);   // unlocked company in the same call
        caso.fecha(conn());
        // Taken after the period is closed, so the comparison below measures the refused undo
        // alone.
        const QString depois = retrato();
        const qint64 auditoriaAntes = registrosAuditoria();

        QString mensagem;
        try {
            enc->ExcluirEncerramentos({{1, chave}, {3, outra}}, {});
            ADD_FAILURE() << "the undo went through a closed period";
        } catch (const EZorvanta &e) {
            mensagem = e.message();
        }
        EXPECT_FALSE(mensagem.isEmpty());
        // The refusal must give its own reason and not pass for a conflict with another user.
        EXPECT_NE(mensagem, SqlProvider::changedByAnotherUser());
        EXPECT_EQ(retrato(), depois);
        EXPECT_EQ(registrosAuditoria(), auditoriaAntes);
        EXPECT_EQ(conta(QStringLiteral("ZORV_LX_EMPRESAS_TLAN")), 0);
    }
}

TEST_P(EncerramentoExclusao, ClosingUndoneMeanwhileStopsTheWholeUndo)
{
    const qint64 primeira = fecha(1, 1);
    const qint64 segunda = fecha(3, 1);
    // Another session undid the first one after this one listed it.
    {
        // A second manager on the same connection plays the other session; enc has no part in its
        // undo and still holds the old list.
        TEncExercicioMGR outraSessao(nullptr);
        outraSessao.SetConnection(&conn());
        ASSERT_EQ(outraSessao.ExcluirEncerramentos({{1, primeira}}, {}), 1);
    }
    const QString depois = retrato();
    const qint64 auditoriaAntes = registrosAuditoria();

    try {
        // The closing that still exists is listed first, so work done on it before the missing one
        // is met would have to be rolled back for the picture to match.
        enc->ExcluirEncerramentos({{3, segunda}, {1, primeira}}, {});
        ADD_FAILURE() << "an undone closing was undone again";
    } catch (const EZorvanta &e) {
        EXPECT_EQ(e.message(), SqlProvider::changedByAnotherUser());
    }
    EXPECT_EQ(retrato(), depois);
    EXPECT_EQ(registrosAuditoria(), auditoriaAntes);
}

// Company 3 closes first and gets the lowest key, 101, yet must come last: the expected order is
// by company, then by key.
TEST_P(EncerramentoExclusao, QueryListsTheCompaniesClosingsWithTheUserName)
{
    const qint64 a = fecha(3, 2);
    const qint64 b = fecha(1, 1);
    const qint64 c = fecha(1, 2);
    // User 99 is not in TUSUARIO. The closing must still be listed, with a null name, which an
    // inner join would drop.
    Sql::exec(conn(),
              QStringLiteral("INSERT INTO ZORV_EMPRESAS_TENCEXE (BDCODEMP, BDCHAVEZER, BDDATAINIZER, BDDATAFIMZER, "
                             "BDCONTABILIZACAO, BDCODUSU) VALUES (2, 50, '2024-01-01', '2024-12-31', 1, 99)"));

    const auto linhas = [&](const QList<int> &empresas) {
        const TComandoSql cmd = enc->GetConsultaZeramento(empresas);
        QSqlQuery q = Sql::query(conn(), cmd.sql(), cmd.params);
        QStringList out;
        // A missing column gives index -1. The check comes before any row is read, so it also
        // holds for an empty result.
        EXPECT_GE(q.record().indexOf(QStringLiteral("BDNOMUSU")), 0);
        EXPECT_GE(q.record().indexOf(QStringLiteral("BDCODTPLA")), 0);
        EXPECT_GE(q.record().indexOf(QStringLiteral("BDCHAVEPREP")), 0);
        while (q.next())
            out << QStringLiteral("%1/%2/%3")
                       .arg(q.value(QStringLiteral("BDCODEMP")).toInt())
                       .arg(q.value(QStringLiteral("BDCHAVEZER")).toLongLong())
                       .arg(q.value(QStringLiteral("BDNOMUSU")).isNull() ? QStringLiteral("<null>")
                                                                          : q.value(QStringLiteral("BDNOMUSU")).toString());
        return out;
    };
    // Company 1 is repeated and 0 does not exist; neither may add or repeat a row.
    EXPECT_EQ(linhas({3, 1, 1, 0}), (QStringList{QStringLiteral("1/%1/ANA").arg(b), QStringLiteral("1/%1/ANA").arg(c),
                                                 QStringLiteral("3/%1/ANA").arg(a)}));
    EXPECT_EQ(linhas({2}), QStringList{QStringLiteral("2/50/<null>")});
    // No companies means no closings, not all of them.
    EXPECT_TRUE(linhas({}).isEmpty());
    Sql::exec(conn(), QStringLiteral("DELETE FROM ZORV_EMPRESAS_TENCEXE WHERE BDCHAVEZER = 50"));
}

TEST_P(EncerramentoExclusao, SpedExportOfThePeriodIsFoundForTheCompanyAndItsBranches)
{
    Connection &c = conn();
    const QString tela = QStringLiteral("frExportacaoSpedZorv");
    // Registers an export whose description carries the period, as the query under test reads it
    // when no dates were saved with the export.
    const auto exporta = [&](int empresa, int seq, const QString &telaExp, const QDate &ini, const QDate &fim) {
        TRegistroExportacaoECD::GetItemExportacao(
            c, empresa, seq, false, telaExp,
            TRegistroExportacaoECD::Descricao(QStringLiteral("G - Diário Geral"), ini, fim, QStringLiteral("Anual"), false));
    };
    exporta(1, 1, tela, QDate(2024, 1, 1), QDate(2024, 12, 31));
    exporta(3, 1, QStringLiteral("frOutraExportacao"), QDate(2024, 1, 1), QDate(2024, 12, 31));
    // The branch's own export of 2023, its description wrong: the saved
    // values of the export win.
    exporta(2, 4, tela, QDate(2021, 1, 1), QDate(2021, 12, 31));
    // The description of this export says 2021 and its saved dates say 2023. The cases below
    // expect a hit in June 2023 and none in 2021.
    TEXPORTACAO_ITEMSTELA_CONFIGMGR::AddValor(c, 2, tela, 4, QStringLiteral("edDataIni"), QStringLiteral("01/01/2023"));
    TEXPORTACAO_ITEMSTELA_CONFIGMGR::AddValor(c, 2, tela, 4, QStringLiteral("edDataFim"), QStringLiteral("31/12/2023"));

    // One shared day is enough for a hit: December 2023 up to 01/01/2024 meets the 2024 export on
    // its first day. The search goes from a branch to its head office but not the other way.
    const struct {
        const char *caso;
        int empresa;
        QDate ini, fim;
        bool existe;
    } casos[] = {
        {"inside the exported year", 1, QDate(2024, 12, 1), QDate(2024, 12, 31), true},
        {"ends on its first day", 1, QDate(2023, 12, 1), QDate(2024, 1, 1), true},
        {"starts on its last day", 1, QDate(2024, 12, 31), QDate(2025, 3, 31), true},
        {"after it", 1, QDate(2025, 1, 1), QDate(2025, 12, 31), false},
        {"branch: its head office's export", 2, QDate(2024, 1, 1), QDate(2024, 12, 31), true},
        {"branch: its own saved period", 2, QDate(2023, 6, 1), QDate(2023, 6, 30), true},
        {"branch: not the description's period", 2, QDate(2021, 1, 1), QDate(2021, 12, 31), false},
        {"head office: a branch's export does not count", 1, QDate(2023, 1, 1), QDate(2023, 12, 31), false},
        {"another screen's export", 3, QDate(2024, 1, 1), QDate(2024, 12, 31), false},
        {"unknown company", 0, QDate(2024, 1, 1), QDate(2024, 12, 31), false},
    };
    for (const auto &caso : casos)
        EXPECT_EQ(enc->ExisteExportacaoSped(nullptr, caso.empresa, caso.ini, caso.fim), caso.existe) << caso.caso;
}

// Parameterised tests need an instantiation to run; this one supplies the backends.
ZORV_ON_EACH_BACKEND(EncerramentoExclusao);

} // namespace zorv::test::encexcl
