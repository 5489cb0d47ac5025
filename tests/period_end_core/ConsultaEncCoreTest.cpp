// The closing query's rules without a window: how a closing reads, which
// accounts a closing shows, the overview's statements and the checks that
// keep a closing from being undone.
//
// Fixture: chart 10 (titles 4 and 5, analytic 41, 51, 52), online plan 7;
// companies 1 (head office), 2 (its branch) and 3 (another group).
// Closings (ZORV_EMPRESAS_TENCEXE):
//
//   company key  start       end         book  accounts  preparation
//   1       11   2024-01-01  2024-12-31  1     4, 5      -
//   1       12   2024-01-01  2024-03-31  2     -         21 (quarterly, kind 1)
//   2       13   2024-01-01  2024-12-31  1     -         -
//   3       14   2023-01-01  2023-12-31  1     -         22 (monthly, kind 5)
//   1       15   2025-01-01  2025-12-31  1     -         -

#include "period_end/ConsultaEncerramentoDados.h"
#include "period_end/ZORV_TENCEXE_CONTASDBMGR.h"

#include "platform/accounting/TFiltroConsulta.h"
#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"
#include "platform/services/Dialogs.h"
#include "tests/support/TestDatabase.h"

#include <QSqlRecord>

#include <gtest/gtest.h>

namespace zorv::test {
namespace {

using D = TConsultaEncerramentoDados;

// The book codes 1 and 2 have their own text and anything else, null and 3 included, reads
// "Ambas". A flag is yes only for a boolean true or the text TRUE, so null and empty text read as
// no.
TEST(ConsultaEncRegras, DisplayOfBookAndFlags)
{
    // The code may arrive as a number or as text: "2" has to read the same as 2.
    const struct {
        QVariant valor;
        const char *livro;
    } livros[] = {{1, "Fiscal"}, {2, "Societária"}, {0, "Ambas"}, {3, "Ambas"}, {QVariant(), "Ambas"}, {QStringLiteral("2"), "Societária"}};
    for (const auto &c : livros)
        EXPECT_EQ(D::TextoContabilizacao(c.valor), QString::fromUtf8(c.livro)) << c.valor.toString().toStdString();

    // The text is compared without regard to case or trailing blanks, as "true " shows.
    const struct {
        QVariant valor;
        const char *texto;
    } flags[] = {{QStringLiteral("TRUE"), "Sim"}, {QStringLiteral("true "), "Sim"}, {QStringLiteral("FALSE"), "Não"},
                 {QVariant(), "Não"}, {QString(), "Não"}, {true, "Sim"}, {false, "Não"}};
    for (const auto &c : flags)
        EXPECT_EQ(D::TextoSimNao(c.valor), QString::fromUtf8(c.texto)) << c.valor.toString().toStdString();

    // The column name is matched in any case. BDCONTABILIZACAO stays out because it holds a book
    // code, which the yes/no text would misreport.
    for (const char *col : {"BDCP", "bdtranspl", "BDCONSMATRIZ"})
        EXPECT_TRUE(D::ColunaSimNao(QString::fromLatin1(col))) << col;
    EXPECT_FALSE(D::ColunaSimNao(QStringLiteral("BDCONTABILIZACAO")));
}

// A span that starts in the first quarter and ends in the fourth is kind 0; any other takes the
// quarter of its end date. January to September therefore gives 3, and April to December gives 4.
// The dates of these cases never give kind 5, which matters when a monthly preparation is looked
// up.
TEST(ConsultaEncRegras, KindOfPeriodFromTheDates)
{
    const struct {
        QDate ini, fim;
        int tipo;
    } casos[] = {
        {QDate(2024, 1, 1), QDate(2024, 12, 31), 0},  // a year
        {QDate(2024, 3, 1), QDate(2024, 10, 31), 0},  // first to fourth quarter
        {QDate(2024, 1, 1), QDate(2024, 3, 31), 1},   // a quarter
        {QDate(2024, 4, 1), QDate(2024, 6, 30), 2},
        {QDate(2024, 4, 1), QDate(2024, 12, 31), 4},  // starts after the first quarter
        {QDate(2024, 8, 1), QDate(2024, 8, 31), 3},   // a month: its quarter
        {QDate(2024, 1, 1), QDate(2024, 9, 30), 3},
    };
    for (const auto &c : casos)
        EXPECT_EQ(TZORV_TENCEXE_CONTASMGR::TipoPeriodo(c.ini, c.fim), c.tipo) << c.ini.toString().toStdString() << " " << c.fim.toString().toStdString();
}

class ConsultaEncDados : public DbBackendTest {
protected:
    // Seeds the rows in the order chart, companies, user, closings, accounts. Every test starts
    // from this same data, so a changed row here can alter the expected lists of several tests.
    void SetUp() override
    {
        DbBackendTest::SetUp();
        Connection &c = conn();
        Sql::exec(c, QStringLiteral("INSERT INTO TPLANO_PADRAO (BDCODPLAPADRAO, BDNOME) VALUES (10, 'Plano')"));
        const struct {
            int code;
            const char *cl, *name;
            int kind, group;
        } contas[] = {{4, "4", "Receitas", 0, 3}, {41, "4.1", "Vendas", 1, 3}, {5, "5", "Despesas", 0, 4},
                      {51, "5.1", "Aluguel", 1, 4}, {52, "5.2", "Salários", 1, 4}};
        // The level is the number of dots in the classification plus one: "4" is level 1 and "4.1"
        // is level 2.
        for (const auto &a : contas)
            Sql::exec(c,
                      QStringLiteral("INSERT INTO PLANOS_TPLA (BDCODPLAPADRAO, BDCODTPLA, BDCTALON, BDNOMCTA, BDTIPCTA, "
                                     "BDGRUPOCTA, BDNIVEL) VALUES (10, ?, ?, ?, ?, ?, ?)"),
                      {a.code, QString::fromUtf8(a.cl), QString::fromUtf8(a.name), a.kind, a.group,
                       int(QString::fromUtf8(a.cl).count(QLatin1Char('.'))) + 1});
        // A head office stores null as its own head office, not 0; only company 2 points to
        // another company.
        for (const auto &[emp, matriz] : {std::pair{1, 0}, std::pair{2, 1}, std::pair{3, 0}})
            Sql::exec(c,
                      QStringLiteral("INSERT INTO TEMPRESAS (BDCODEMP, BDNOMEMP, BDCODPLAPADRAO, BDCODMATRIZ, "
                                     "BDCODPLANOONLINE) VALUES (?, ?, 10, ?, 7)"),
                      {emp, QStringLiteral("Empresa %1").arg(emp), matriz > 0 ? QVariant(matriz) : QVariant()});
        Sql::exec(c, QStringLiteral("INSERT INTO TUSUARIO (BDCODUSU, BDNOMUSU) VALUES (5, 'Ana')"));
        const struct {
            int emp, chave;
            const char *ini, *fim;
            int livro, prep;
        } encs[] = {{1, 11, "2024-01-01", "2024-12-31", 1, 0}, {1, 12, "2024-01-01", "2024-03-31", 2, 21},
                    {2, 13, "2024-01-01", "2024-12-31", 1, 0}, {3, 14, "2023-01-01", "2023-12-31", 1, 22},
                    {1, 15, "2025-01-01", "2025-12-31", 1, 0}};
        // The posting date repeats the end date, and a closing without a preparation stores 0, not
        // null. Dates pass through Dialect::dateValue because the same insert runs on each
        // backend.
        for (const auto &e : encs)
            Sql::exec(c,
                      QStringLiteral("INSERT INTO ZORV_EMPRESAS_TENCEXE (BDCODEMP, BDCHAVEZER, BDDATAINIZER, "
                                     "BDDATAFIMZER, BDCONTABILIZACAO, BDDATALANCZER, BDCODUSU, BDCODPLANOS, "
                                     "BDCHAVEPREP) VALUES (?, ?, ?, ?, ?, ?, 5, 10, ?)"),
                      {e.emp, e.chave, Dialect::dateValue(dia(e.ini)), Dialect::dateValue(dia(e.fim)), e.livro,
                       Dialect::dateValue(dia(e.fim)), e.prep});
        // Account 5 goes in before 4, so the expected order 4, 5 cannot come from the order of
        // insertion.
        for (int cta : {5, 4})
            Sql::exec(c,
                      QStringLiteral("INSERT INTO ZORV_TENCEXE_CONTAS (BDCODEMP, BDCHAVEZER, BDCODPLAPADRAO, BDCTAENC, "
                                     "BDTIPO) VALUES (1, 11, 10, ?, 0)"),
                      {cta});
        // Preparation 21 has accounts of the first quarter (kind 1) and, to
        // show that the kind matters, of the annual kind; 22 is monthly.
        const struct {
            int chave, tipo, conta;
        } prep[] = {{21, 1, 51}, {21, 1, 41}, {21, 0, 52}, {22, 5, 52}};
        // Here too 51 is inserted before 41, while the expected list starts with 41.
        for (const auto &p : prep)
            Sql::exec(c,
                      QStringLiteral("INSERT INTO ZORV_TENCEXE_PREP_CONTAS_PPLT (BDCODPLANOONLINE, BDCHAVEZER, BDTIPO, "
                                     "BDCODPLAPADRAO, BDCTAENC) VALUES (7, ?, ?, 10, ?)"),
                      {p.chave, p.tipo, p.conta});
    }

    // Expects yyyy-MM-dd; other text gives an invalid QDate without any error.
    static QDate dia(const char *iso) { return QDate::fromString(QString::fromLatin1(iso), Qt::ISODate); }

    // The rows of a statement as "a|b|c".
    QStringList linhas(const TComandoSql &cmd)
    {
        QStringList out;
        QSqlQuery q = Sql::query(conn(), cmd.sql(), cmd.params);
        while (q.next()) {
            QStringList cols;
            // Takes every column by position, so adding or moving a column in a statement changes
            // the expected strings. A null shows as empty text.
            for (int i = 0; i < q.record().count(); ++i)
                cols << q.value(i).toString();
            out << cols.join(QLatin1Char('|'));
        }
        return out;
    }

    // Builds the row in memory without reading the table, so a case may differ from what is
    // stored: closing 13 is stored with preparation 0 but is also tried with 99.
    TEncerramentoLinha linha(int emp, qint64 chave, const char *ini, const char *fim, qint64 prep)
    {
        TEncerramentoLinha l;
        l.empresa = emp;
        l.chave = chave;
        l.dataInicial = dia(ini);
        l.dataFinal = dia(fim);
        l.dataLancamento = l.dataFinal;
        l.plano = 10;
        l.chavePreparacao = prep;
        return l;
    }
};

// A closing with no accounts of its own lists those of its preparation, picked by the kind its
// dates give, or by kind 5 when that kind has none. For closing 12, January to March gives kind 1,
// so 41 and 51 are listed and 52, stored under kind 0, is not.
TEST_P(ConsultaEncDados, AccountsOfAClosingFallBackToItsPreparation)
{
    const struct {
        const char *nome;
        TEncerramentoLinha l;
        QStringList contas;
    } casos[] = {
        // Its own accounts, in classification order.
        {"own", linha(1, 11, "2024-01-01", "2024-12-31", 0), {"4|4|Receitas", "5|5|Despesas"}},
        // None of its own: the quarterly preparation's accounts of kind 1 only.
        {"preparation", linha(1, 12, "2024-01-01", "2024-03-31", 21), {"41|4.1|Vendas", "51|5.1|Aluguel"}},
        // A monthly preparation: the dates give kind 0, its accounts are kind 5.
        {"monthly", linha(3, 14, "2023-01-01", "2023-12-31", 22), {"52|5.2|Salários"}},
        // No accounts and no preparation.
        {"none", linha(2, 13, "2024-01-01", "2024-12-31", 0), {}},
        // A preparation that no longer has accounts.
        {"gone", linha(2, 13, "2024-01-01", "2024-12-31", 99), {}},
    };
    // The last argument is the online plan, which is part of the preparation's key together with
    // its number.
    for (const auto &c : casos)
        EXPECT_EQ(linhas(D::ContasDoEncerramento(conn(), c.l, 7)), c.contas) << c.nome;
    // Another online plan has no preparation 21.
    EXPECT_TRUE(linhas(D::ContasDoEncerramento(conn(), linha(1, 12, "2024-01-01", "2024-03-31", 21), 8)).isEmpty());
}

// A closing is listed when its company is in the filter, its book matches and both its dates lie
// inside the period. The second argument of SqlEncerramentosFiltro narrows the list to one
// company, with 0 meaning all of the filter's.
TEST_P(ConsultaEncDados, OverviewStatementsFollowTheFilter)
{
    TFiltroConsulta f;
    f.Empresas = {1, 2, 3};
    f.DatIni = QDate(2024, 1, 1);
    f.DatFin = QDate(2024, 12, 31);
    // Reads the two keys by column name, so these checks don't depend on the other columns of the
    // statement.
    const auto chaves = [&](const TComandoSql &cmd) {
        QStringList out;
        QSqlQuery q = Sql::query(conn(), cmd.sql(), cmd.params);
        while (q.next())
            out << QStringLiteral("%1/%2").arg(q.value(QStringLiteral("BDCODEMP")).toInt()).arg(q.value(QStringLiteral("BDCHAVEZER")).toInt());
        return out;
    };

    // Company 3 is in the filter but missing here, because its only closing is in 2023. Closing 15
    // of company 1 falls out in the same way, being in 2025.
    EXPECT_EQ(linhas(D::SqlEmpresasComEncerramento(f)), (QStringList{"Todas|1|Empresa 1", "Todas|2|Empresa 2"}));
    EXPECT_EQ(chaves(D::SqlEncerramentosFiltro(f, 0)), (QStringList{"1/11", "1/12", "2/13"}));
    EXPECT_EQ(chaves(D::SqlEncerramentosFiltro(f, 1)), (QStringList{"1/11", "1/12"}));
    // A company outside the filter lists nothing.
    f.Empresas = {2, 3};
    // The company argument cannot widen the filter: company 1 has closings 11 and 12 in the
    // period, yet neither is listed.
    EXPECT_TRUE(chaves(D::SqlEncerramentosFiltro(f, 1)).isEmpty());

    // The corporate book only.
    f.Empresas = {1, 2, 3};
    // Only closing 12 has book 2, so company 2 also disappears from the company list. Setting 0
    // further down lifts this condition again.
    f.Contabilizacao = 2;
    EXPECT_EQ(linhas(D::SqlEmpresasComEncerramento(f)), (QStringList{"Todas|1|Empresa 1"}));
    EXPECT_EQ(chaves(D::SqlEncerramentosFiltro(f, 0)), (QStringList{"1/12"}));

    // A period that holds no whole closing.
    f.Contabilizacao = 0;
    // Closings 11 and 13 overlap February to December but start on 1 January, so overlapping the
    // period is not enough.
    f.DatIni = QDate(2024, 2, 1);
    EXPECT_TRUE(linhas(D::SqlEmpresasComEncerramento(f)).isEmpty());
    f.Empresas.clear();
    EXPECT_TRUE(linhas(D::SqlEncerramentosFiltro(f, 0)).isEmpty());
}

// A chart change counts when its reference month is the closing's last month or later, and it
// belongs to the company or to its head office. The month is written as year times 100 plus month:
// for an end date of 2024-12-31, 202412 and 202503 count and 202411 does not.
TEST_P(ConsultaEncDados, ChartChangeOfTheCompanyOrItsHeadOffice)
{
    const struct {
        const char *nome;
        int empresaBackup, ref;
        int empresa;
        QDate fim;
        bool troca;
    } casos[] = {
        {"same month", 2, 202412, 2, QDate(2024, 12, 31), true},
        {"later", 2, 202503, 2, QDate(2024, 12, 31), true},
        {"earlier", 2, 202411, 2, QDate(2024, 12, 31), false},
        {"head office", 1, 202412, 2, QDate(2024, 12, 31), true},
        {"branch does not reach head office", 2, 202412, 1, QDate(2024, 12, 31), false},
        {"another group", 3, 202412, 2, QDate(2024, 12, 31), false},
    };
    for (const auto &c : casos) {
        // Leaves one backup row per case; otherwise the row of "same month" would still be there
        // and make "earlier" true.
        Sql::exec(conn(), QStringLiteral("DELETE FROM TEMPRESAS_BACKUP_ONLINE"));
        Sql::exec(conn(), QStringLiteral("INSERT INTO TEMPRESAS_BACKUP_ONLINE (BDCODEMP, BDREFPROCESSO) VALUES (?, ?)"),
                  {c.empresaBackup, c.ref});
        EXPECT_EQ(D::HouveTrocaPlano(conn(), c.empresa, c.fim), c.troca) << c.nome;
    }
}

// ---------------------------------------------------------------------------
// The undo checks
// ---------------------------------------------------------------------------

class ConsultaEncExclusao : public ConsultaEncDados {
protected:
    void SetUp() override
    {
        ConsultaEncDados::SetUp();
        auto s = std::make_unique<ScriptedDialogs>();
        // The raw pointer is taken before ownership moves to the dialog service, and it stays
        // usable until TearDown puts the previous service back.
        dlg = s.get();
        m_anterior = setDialogService(std::move(s));
    }
    void TearDown() override
    {
        // The script is checked before the service is replaced, since dlg must not be used
        // afterwards. An answer left over fails the test too, which catches a question that was
        // expected but never asked.
        EXPECT_TRUE(dlg->failures().isEmpty()) << dlg->failures().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(dlg->pendingAnswers(), 0);
        setDialogService(std::move(m_anterior));
        ConsultaEncDados::TearDown();
    }

    // A check whose SPED exports and authorisations are counted.
    std::unique_ptr<TExclusaoEncerramento> verificador(bool exportado, std::vector<TAutorizacaoExclusao> quem)
    {
        // The list and the counters belong to the fixture, not to the check: a second call
        // replaces the authorisers of the first, and the counts add up over both. The callbacks
        // hold this, so a check must not outlive its fixture.
        m_quem = std::move(quem);
        return std::make_unique<TExclusaoEncerramento>(
            [this, exportado](int, const QDate &, const QDate &) {
                ++exportacoes;
                return exportado;
            },
            [this]() -> std::optional<TAutorizacaoExclusao> {
                // Counted before the list is looked at, so a cancelled identification also counts
                // as one request. An empty list stands for that cancellation.
                ++autorizacoes;
                if (m_quem.empty())
                    return std::nullopt;
                TAutorizacaoExclusao a = m_quem.front();
                m_quem.erase(m_quem.begin());
                return a;
            });
    }

    int perguntas() const
    {
        int n = 0;
        // Only dialogs with custom buttons are questions; plain messages are left out of the
        // count.
        for (const auto &s : dlg->shown())
            n += s.botoes == mbPersonalizados ? 1 : 0;
        return n;
    }

    ScriptedDialogs *dlg = nullptr;
    int exportacoes = 0;
    int autorizacoes = 0;

private:
    std::unique_ptr<DialogService> m_anterior;
    std::vector<TAutorizacaoExclusao> m_quem;
};

// One check object serves all rows of a deletion and remembers the "to all" answers with the
// outcome of their authorisation. With yes, yes, no there are three questions but two
// authorisations, since a no needs none. A refused or cancelled authorisation after "yes to all"
// refuses the remaining rows without asking again.
TEST_P(ConsultaEncExclusao, SpedAnswersAcrossTheRowsOfOneDeletion)
{
    const TAutorizacaoExclusao admin{QStringLiteral("Ana"), true};
    const TAutorizacaoExclusao comum{QStringLiteral("Bia"), false};
    const struct {
        const char *nome;
        std::vector<int> respostas;           // answers to the questions, in order
        std::vector<TAutorizacaoExclusao> quem; // who identifies, in order
        std::vector<bool> excluidas;          // per row of three
        int perguntas, autorizacoes;
    } casos[] = {
        {"yes to all: one question, one authorisation", {mrYesToAll}, {admin}, {true, true, true}, 1, 1},
        {"yes per row", {mrYes, mrYes, mrNo}, {admin, admin}, {true, true, false}, 3, 2},
        {"no to all: nothing more", {mrNoToAll}, {}, {false, false, false}, 1, 0},
        {"not an administrator", {mrYes, mrYes, mrYes}, {comum, admin, admin}, {false, true, true}, 3, 3},
        {"yes to all with a refused authorisation", {mrYesToAll}, {comum}, {false, false, false}, 1, 1},
        {"cancelled authorisation", {mrYesToAll}, {}, {false, false, false}, 1, 1},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        // Empties the record of shown dialogs, which perguntas() counts from the start for each
        // case.
        dlg->clear();
        autorizacoes = 0;
        for (int r : c.respostas)
            dlg->answer(r);
        // A new check per case keeps a remembered answer from reaching the next case, while the
        // three rows below share it.
        auto v = verificador(true, c.quem);
        std::vector<bool> excluidas;
        for (int i = 0; i < 3; ++i)
            excluidas.push_back(v->PodeExcluir(conn(), linha(1, 11 + i, "2024-01-01", "2024-12-31", 0), QStringLiteral("Ana")));
        EXPECT_EQ(excluidas, c.excluidas);
        EXPECT_EQ(perguntas(), c.perguntas);
        EXPECT_EQ(autorizacoes, c.autorizacoes);
    }
}

TEST_P(ConsultaEncExclusao, QuestionTextAuditLinesAndTheNextDeletionAsksAgain)
{
    // Two authorisers are supplied: the first serves both rows before the restart, the second the
    // row after it.
    auto v = verificador(true, {{QStringLiteral("Carlos"), true}, {QStringLiteral("Carlos"), true}});
    dlg->answer(mrYesToAll);
    EXPECT_TRUE(v->PodeExcluir(conn(), linha(1, 11, "2024-01-01", "2024-12-31", 0), QStringLiteral("ana")));
    EXPECT_TRUE(v->PodeExcluir(conn(), linha(1, 12, "2024-01-01", "2024-03-31", 0), QStringLiteral("ana")));
    // Stops the test here when nothing was shown, because front() on an empty list is undefined.
    ASSERT_EQ(dlg->shown().size(), 1u);
    const auto &p = dlg->shown().front();
    // Compared exactly, line breaks included. The user name is passed as "ana" and appears in
    // capitals. The same text followed by the chosen caption is the first audit line.
    const QString texto = QStringLiteral(
        "ANA, você está realizando a exclusão do encerramento do exercício - zeramento em um período que já possui "
        "exportação do Sped ECD e ECF.\r\nA exclusão do processo poderá acarretar na alteração de saldos contábeis e "
        "impactar no Sped ECD/ECF atual e posteriores.\r\n\rVocê confirma a exclusão do processo?");
    EXPECT_EQ(p.text, texto);
    EXPECT_EQ(p.captions, (QStringList{"Sim", "Sim para todos", "Não", "Não para todos"}));
    // The second row adds no lines, as the remembered answer covers it.
    EXPECT_EQ(v->LinhasLog, (QStringList{texto + QStringLiteral("Sim"), QStringLiteral("Usuário liberado: Carlos")}));
    EXPECT_EQ(v->FverificaMsgExclusao, int(mrYesToAll));

    // The next deletion starts over: asked and authorised again.
    v->Reinicia();
    EXPECT_EQ(v->FverificaMsgExclusao, 0);
    EXPECT_TRUE(v->LinhasLog.isEmpty());
    dlg->answer(mrYes);
    EXPECT_TRUE(v->PodeExcluir(conn(), linha(1, 11, "2024-01-01", "2024-12-31", 0), QStringLiteral("ana")));
    // The record was not cleared in between, so the two are one question from before the restart
    // and one from after.
    EXPECT_EQ(dlg->shown().size(), 2u);
    EXPECT_EQ(autorizacoes, 2);
}

// The refusals come in a fixed order, chart change and then archive, both ahead of the export
// lookup and the question.
TEST_P(ConsultaEncExclusao, ChartChangeAndArchiveRefuseBeforeAnyQuestion)
{
    // Without SPED exports nothing is asked and the row goes.
    auto semSped = verificador(false, {});
    // The authoriser list is empty, so a request for authorisation would have refused the row.
    EXPECT_TRUE(semSped->PodeExcluir(conn(), linha(2, 13, "2024-01-01", "2024-12-31", 0), QStringLiteral("Ana")));
    EXPECT_TRUE(dlg->shown().empty());

    // Archived period: no question, no message, the row stays.
    Sql::exec(conn(), QStringLiteral("INSERT INTO TARQUIVAMENTO_CONTABIL (BDCODEMP, BDCODARQ, BDDATAINICIAL, "
                                     "BDDATAFINAL) VALUES (2, 1, ?, ?)"),
              {Dialect::dateValue(QDate(2024, 6, 1)), Dialect::dateValue(QDate(2024, 6, 30))});
    auto v = verificador(true, {});
    // The archive covers only June 2024, and that is enough to keep a closing of the whole year.
    EXPECT_FALSE(v->PodeExcluir(conn(), linha(2, 13, "2024-01-01", "2024-12-31", 0), QStringLiteral("Ana")));
    EXPECT_TRUE(dlg->shown().empty());
    EXPECT_EQ(exportacoes, 1); // only the first check asked about exports

    // Chart change of the head office: the information, the row stays.
    Sql::exec(conn(), QStringLiteral("INSERT INTO TEMPRESAS_BACKUP_ONLINE (BDCODEMP, BDREFPROCESSO) VALUES (1, 202412)"));
    // The archived period is still in place, yet the chart change message appears, so that check
    // has to come before the silent archive refusal.
    EXPECT_FALSE(v->PodeExcluir(conn(), linha(2, 13, "2024-01-01", "2024-12-31", 0), QStringLiteral("Ana")));
    ASSERT_EQ(dlg->shown().size(), 1u);
    EXPECT_EQ(dlg->shown().front().tipo, mtInformation);
    // This message uses the name as passed, "Ana", unlike the question, which puts it in capitals.
    EXPECT_EQ(dlg->shown().front().text, QStringLiteral("Ana, não é possível excluir este zeramento pois houve troca de "
                                                         "plano de contabilização nesse período."));
    EXPECT_EQ(autorizacoes, 0);
}

ZORV_ON_EACH_BACKEND(ConsultaEncDados);
// The derived fixture is a suite of its own, so instantiating ConsultaEncDados does not run its
// tests. The plain TEST cases need no backend and no such line.
ZORV_ON_EACH_BACKEND(ConsultaEncExclusao);

} // namespace
} // namespace zorv::test
