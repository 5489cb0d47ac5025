// Period locks and archived bookkeeping.

#include "AccountingFixture.h"

#include "platform/accounting/TArquivamentoContabil.h"
#include "platform/accounting/TBloqLanMGR.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace zorv;

namespace {

// These tests pin down the rules for locking periods against entries and for archived bookkeeping,
// against a real connection from the shared fixture. Two helpers build a query filter and a new
// lock from positional arguments, so that a case fits on one table row. Before each test the
// fixture writes the same three locks, and the tests rely on their codes being 1, 2 and 3 in that
// order. Most checks run through tables of cases, comparing the locks found or the message
// returned; the rest cover refused input, removal and the event log.
QDate d(const char *iso) { return QDate::fromString(QString::fromLatin1(iso), Qt::ISODate); }

// The defaults name nothing, and an unnamed field does not narrow the search. For the participant,
// -1 means none was named, while 0 means work without a participant, which a lock on listed
// participants lets through.
TFiltroBloqueio filtro(QList<int> empresas, QDate inicio, QDate fim = {}, QString tela = {}, int sistema = 0,
                       int usuario = 0, QList<int> contas = {}, int participante = -1)
{
    TFiltroBloqueio f;
    f.empresas = std::move(empresas);
    f.dataInicial = inicio;
    f.dataFinal = fim;
    f.tela = std::move(tela);
    f.sistema = sistema;
    f.usuario = usuario;
    f.contas = std::move(contas);
    f.participante = participante;
    return f;
}

// An empty list puts no restriction on that dimension: a lock without resources holds on every
// screen, and one without users holds for everybody. Both dates are needed, as a null end is
// refused.
TNovoBloqueio novo(int empresa, QDate inicio, QDate fim, QList<int> recursos = {}, QList<int> usuarios = {},
                   QList<int> contas = {}, QList<int> participantes = {}, QString motivo = {})
{
    TNovoBloqueio b;
    b.empresa = empresa;
    b.dataInicial = inicio;
    b.dataFinal = fim;
    b.recursos = std::move(recursos);
    b.usuarios = std::move(usuarios);
    b.contas = std::move(contas);
    b.participantes = std::move(participantes);
    b.motivo = std::move(motivo);
    return b;
}

// The three locks differ in company, month and kind of restriction, so a filter for one company
// can hit at most one of them and a wrong match shows which rule failed.
class Bloqueios : public AccountingCore {
protected:
    void SetUp() override
    {
        // The base fixture goes first, since the locks below are written through its connection.
        AccountingCore::SetUp();
        // L1: company 1, March, everything.
        m_l1 = TBloqLanMGR::Bloquear(conn(), novo(1, d("2024-03-01"), d("2024-03-31"), {}, {}, {}, {}, QStringLiteral("Fechamento de março")));
        // L2: company 2, April, account 5 and participant 7 only.
        m_l2 = TBloqLanMGR::Bloquear(conn(), novo(2, d("2024-04-01"), d("2024-04-30"), {}, {}, {5}, {7}, {}));
        // L3: company 3, May, the entry screen (resource 1, accounting) for user 10 only.
        m_l3 = TBloqLanMGR::Bloquear(conn(), novo(3, d("2024-05-01"), d("2024-05-31"), {1, 1}, {10}, {}, {}, {}));
    }
    int m_l1 = 0, m_l2 = 0, m_l3 = 0;
};

TEST_P(Bloqueios, LockTestByPeriodAccountParticipantScreenAndUser)
{
    // Lock codes count from 1 in creation order. The full message checked below contains the code,
    // so it depends on this too.
    EXPECT_EQ(QList<int>({m_l1, m_l2, m_l3}), QList<int>({1, 2, 3}));
    // Both ends of a lock count as locked: a filter ending on 1 March hits L1, one on 31 March
    // does too, and one on 1 April does not. Among listed accounts one match is enough, so {3, 5}
    // with participant 7 meets L2. A screen name that matches no resource passes L3, which lists
    // its screens, but not L1, which covers them all.
    struct Caso {
        const char *nome;
        TFiltroBloqueio filtro;
        QList<int> bloqueios; // 1, 2, 3: L1, L2, L3
    } casos[] = {
        {"inside the period", filtro({1}, d("2024-03-15"), d("2024-03-15")), {1}},
        {"overlapping its first day", filtro({1}, d("2024-02-20"), d("2024-03-01")), {1}},
        {"the day after", filtro({1}, d("2024-04-01"), {}), {}},
        {"another company", filtro({4}, d("2024-03-15"), {}), {}},
        {"one of the companies", filtro({4, 1}, d("2024-03-31"), {}), {1}},
        {"every lock of a long period", filtro({1, 2, 3}, d("2024-01-01"), d("2024-12-31")), {1, 2, 3}},
        {"unlocked account", filtro({2}, d("2024-04-10"), {}, {}, 0, 0, {3}), {}},
        {"locked account, any participant", filtro({2}, d("2024-04-10"), {}, {}, 0, 0, {5}), {2}},
        {"no account named: any may be touched", filtro({2}, d("2024-04-10"), {}), {2}},
        {"locked account, work without participant", filtro({2}, d("2024-04-10"), {}, {}, 0, 0, {5}, 0), {}},
        {"locked account and participant", filtro({2}, d("2024-04-10"), {}, {}, 0, 0, {3, 5}, 7), {2}},
        {"locked account, other participant", filtro({2}, d("2024-04-10"), {}, {}, 0, 0, {5}, 8), {}},
        {"screen and user locked", filtro({3}, d("2024-05-10"), {}, QStringLiteral("frLancamento"), 4, 10), {3}},
        {"other user passes", filtro({3}, d("2024-05-10"), {}, QStringLiteral("frLancamento"), 4, 11), {}},
        {"other screen passes", filtro({3}, d("2024-05-10"), {}, QStringLiteral("frConsultaLancamento"), 4, 10), {}},
        {"screen name in any case", filtro({3}, d("2024-05-10"), {}, QStringLiteral("FRLANCAMENTO"), 0, 0), {3}},
        {"nothing named", filtro({3}, d("2024-05-10"), {}), {3}},
        {"screen of another system", filtro({3}, d("2024-05-10"), {}, QStringLiteral("frLancamento"), 3, 10), {}},
        {"unlisted screen, lock on listed screens", filtro({3}, d("2024-05-10"), {}, QStringLiteral("frOutra")), {}},
        {"unlisted screen, lock on every screen", filtro({1}, d("2024-03-10"), {}, QStringLiteral("frOutra"), 4, 99), {1}},
    };
    // The position in this list plus one turns a database code into the lock's number. An
    // unexpected code gives -1 + 1 = 0, which no case expects, so it fails the comparison.
    const QList<int> codigos{m_l1, m_l2, m_l3};
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.nome);
        QList<int> achados;
        for (const TBloqueioEncontrado &b : TBloqLanMGR::Bloqueios(conn(), k.filtro))
            achados << codigos.indexOf(b.codigo) + 1;
        EXPECT_EQ(achados, k.bloqueios);
        // The text is filled beforehand to prove that a search without a hit clears it instead of
        // leaving an old message behind.
        QString mensagem = QStringLiteral("antes");
        // The yes-or-no answer must agree with the list from the same filter, so both queries are
        // held to the same rules.
        EXPECT_EQ(TBloqLanMGR::ExisteBloqueio(conn(), k.filtro, &mensagem), !k.bloqueios.isEmpty());
        EXPECT_EQ(mensagem.isEmpty(), k.bloqueios.isEmpty());
    }

    QString mensagem;
    ASSERT_TRUE(TBloqLanMGR::ExisteBloqueio(conn(), filtro({1}, d("2024-03-05"), {}), &mensagem));
    EXPECT_EQ(mensagem, QStringLiteral("Os lançamentos da empresa 1 estão bloqueados no período de 01/03/2024 a 31/03/2024 "
                                       "(bloqueio 1). Motivo: Fechamento de março"));
}

TEST_P(Bloqueios, ManagerOpensTheLocksAndLocksComeAndGoWhole)
{
    TBloqLanMGR *mgr = TBloqLanMGR::CreateMgr(owner());
    // L1 and L2 name no screen or user, so they match this filter as well as L3. The companies are
    // given in reverse, yet the rows are expected from 1 to 3.
    ASSERT_TRUE(mgr->getBloqueio(filtro({3, 2, 1}, d("2024-01-01"), d("2024-12-31"), QStringLiteral("frLancamento"), 4, 10)));
    QStringList linhas;
    for (mgr->First(); !mgr->EOF(); mgr->Next())
        linhas << QStringLiteral("%1 %2..%3")
                      .arg(mgr->FN("BDCODEMP").AsInteger())
                      .arg(mgr->FN("BDDATAINICIAL").AsDate().toString(Qt::ISODate),
                           mgr->FN("BDDATAFINAL").AsDate().toString(Qt::ISODate));
    EXPECT_EQ(linhas, (QStringList{QStringLiteral("1 2024-03-01..2024-03-31"), QStringLiteral("2 2024-04-01..2024-04-30"),
                                   QStringLiteral("3 2024-05-01..2024-05-31")}));
    // The query selects a column rather than a count, so 5 is the code of the logged-in user
    // recorded on the lock.
    EXPECT_EQ(count(QStringLiteral("SELECT BDCODUSU FROM TBLOQLAN_EMPRESA WHERE BDCODBLE = ?"), {m_l1}), 5);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TBLOQLAN_EMPRESA_RECURSO WHERE BDCODBLE = ?"), {m_l3}), 1);
    // One event per lock is expected under the main table, which makes three after the setup.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ZORV_LOG_EVENT WHERE BDTABELA = 'TBLOQLAN_EMPRESA'")), 3);

    // Refused locks leave nothing.
    EXPECT_THROW(TBloqLanMGR::Bloquear(conn(), novo(1, d("2024-06-30"), d("2024-06-01"))), std::invalid_argument);
    EXPECT_THROW(TBloqLanMGR::Bloquear(conn(), novo(0, d("2024-06-01"), d("2024-06-30"))), std::invalid_argument);
    // A new lock must have an end date, although a filter may leave it null.
    EXPECT_THROW(TBloqLanMGR::Bloquear(conn(), novo(1, d("2024-06-01"), {})), std::invalid_argument);
    EXPECT_THROW(TBloqLanMGR::Bloqueios(conn(), filtro({}, d("2024-06-01"), {})), std::invalid_argument);
    EXPECT_THROW(TBloqLanMGR::Bloqueios(conn(), filtro({1}, d("2024-06-30"), d("2024-06-01"))), std::invalid_argument);
    // Still the three from the setup, so none of the refused calls stored a row.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TBLOQLAN_EMPRESA")), 3);

    // A lock removed takes its lists with it; the next code is never a reused one.
    ASSERT_TRUE(TBloqLanMGR::Desbloquear(conn(), m_l2));
    // Removing a lock that is already gone reports false and does not throw.
    EXPECT_FALSE(TBloqLanMGR::Desbloquear(conn(), m_l2));
    EXPECT_FALSE(TBloqLanMGR::ExisteBloqueio(conn(), filtro({2}, d("2024-04-10"), {})));
    // L2 was the only lock with accounts or participants, so both list tables must now be empty.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TBLOQLAN_EMPRESA_CONTA")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TBLOQLAN_EMPRESA_TERCEIRO")), 0);
    // Codes 1 and 3 remain, and the new lock gets 4 rather than filling the gap at 2.
    EXPECT_EQ(TBloqLanMGR::Bloquear(conn(), novo(2, d("2024-04-01"), d("2024-04-30"))), 4);
}

TEST_P(Bloqueios, WriteCheckOfTheEntryManager)
{
    // Company 4 has no lock, so a refusal in its case can come only from the archive.
    TArquivamentoContabil::Arquivar(conn(), 4, d("2023-01-01"), d("2023-12-31"));
    const QString frLancamento = QStringLiteral("frLancamento");
    struct Caso {
        const char *nome;
        int empresa;
        QDate inicio, fim;
        // Here an empty participant list stands for entries without a participant, so L2 lets them
        // pass, unlike a filter that names none. With several values one locked pair is enough:
        // accounts {3, 5} with participants {8, 7} are stopped by 5 and 7.
        QList<int> contas, participantes;
        QString tela;
        int usuario; // 0: the logged-in user, 5
        // Only the start of the message is compared; an empty text means that the write is
        // allowed.
        const char *inicioDaMensagem;
    } casos[] = {
        {"locked period", 1, d("2024-03-10"), d("2024-03-10"), {3}, {}, frLancamento, 0, "Os lançamentos da empresa 1"},
        {"free period", 1, d("2024-04-01"), d("2024-04-30"), {3}, {}, frLancamento, 0, ""},
        {"locked account, entries without participant", 2, d("2024-04-10"), d("2024-04-10"), {5}, {}, frLancamento, 0, ""},
        {"locked account and participant", 2, d("2024-04-10"), d("2024-04-10"), {5}, {7}, frLancamento, 0,
         "Os lançamentos da empresa 2"},
        {"a batch touching them", 2, d("2024-04-01"), d("2024-04-30"), {3, 5}, {8, 7}, frLancamento, 0,
         "Os lançamentos da empresa 2"},
        {"participant of a free account", 2, d("2024-04-10"), d("2024-04-10"), {3}, {7}, frLancamento, 0, ""},
        {"user held back", 3, d("2024-05-10"), d("2024-05-10"), {3}, {}, frLancamento, 10, "Os lançamentos da empresa 3"},
        {"the logged-in user passes", 3, d("2024-05-10"), d("2024-05-10"), {3}, {}, frLancamento, 0, ""},
        {"another screen passes", 3, d("2024-05-10"), d("2024-05-10"), {3}, {}, QStringLiteral("frConsultaLancamento"), 10, ""},
        {"archived period", 4, d("2023-06-01"), d("2023-06-30"), {3}, {}, frLancamento, 0, "A escrituração contábil da empresa 4"},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.nome);
        // The check returns the reason for refusing, from either a lock or an archive, and an
        // empty string when the period is free.
        const QString motivo = TBloqLanMGR::VerificaPeriodoLancamento(conn(), k.empresa, k.inicio, k.fim, k.contas,
                                                                     k.participantes, k.tela, k.usuario);
        const QString esperado = QString::fromUtf8(k.inicioDaMensagem);
        EXPECT_EQ(motivo.left(esperado.size()).toStdString(), esperado.toStdString());
        // With an empty expected text the prefix comparison above passes for any message, so this
        // line is what proves that a free case gives none.
        EXPECT_EQ(motivo.isEmpty(), esperado.isEmpty()) << motivo.toStdString();
    }
}

TEST_P(Bloqueios, ArchivedBookkeeping)
{
    ASSERT_EQ(TArquivamentoContabil::Arquivar(conn(), 1, d("2023-01-01"), d("2023-12-31"), QStringLiteral("Livro registrado")), 1);
    struct Caso {
        // The companies arrive as text separated by commas, with spaces accepted, and one archived
        // company in the list is enough.
        const char *empresas;
        // A null end means the single first day, not an open period: 31 December 2022 alone is
        // free although the archive starts the next day. Sharing one day is enough, as with 31
        // December 2023 to 5 January 2024.
        QDate inicio, fim;
        bool arquivado;
    } casos[] = {
        {"1", d("2023-06-01"), d("2023-06-30"), true},  {"1", d("2024-01-01"), d("2024-01-31"), false},
        {"2, 1", d("2023-12-31"), d("2024-01-05"), true}, {"2", d("2023-06-01"), d("2023-06-30"), false},
        {"1", d("2022-12-31"), {}, false},              {"1", d("2023-01-01"), {}, true},
        {"1", d("2022-01-01"), d("2024-12-31"), true},
    };
    QStringList mostradas;
    // The callback is set on the class, not on an object, and captures a local list by reference.
    // It must be reset before this test returns; the checks in between are EXPECT, which carry on
    // after a failure, so the reset is still reached.
    TArquivamentoContabil::SetMostraMensagem([&](const QString &texto) { mostradas << texto; });
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.empresas);
        QString mensagem;
        EXPECT_EQ(TArquivamentoContabil::TemArquivamentoContabil(conn(), QString::fromLatin1(k.empresas), k.inicio, k.fim,
                                                                 false, &mensagem),
                  k.arquivado);
        EXPECT_EQ(mensagem.isEmpty(), !k.arquivado);
    }
    EXPECT_TRUE(mostradas.isEmpty()); // not asked to show

    QString mensagem;
    EXPECT_TRUE(TArquivamentoContabil::TemArquivamentoContabil(conn(), QStringLiteral("1"), d("2023-03-01"), d("2023-03-31"),
                                                               true, &mensagem));
    // A free period shows nothing even when asked to, and the message pointer may be left out.
    EXPECT_FALSE(TArquivamentoContabil::TemArquivamentoContabil(conn(), QStringLiteral("1"), d("2024-03-01"),
                                                                d("2024-03-31"), true));
    TArquivamentoContabil::SetMostraMensagem(nullptr);
    // Exactly one text was shown, from the archived period, and it equals the one handed back to
    // the caller.
    EXPECT_EQ(mostradas, QStringList{mensagem});
    EXPECT_EQ(mensagem,
              QStringLiteral("A escrituração contábil da empresa 1 está arquivada no período de 01/01/2023 a 31/12/2023."));

    // Anything but a list of valid company numbers throws, so malformed text cannot be taken for
    // "not archived". Zero is refused as well.
    for (const char *ruim : {"", "1;2", "1 OR 1=1", "0"})
        EXPECT_THROW(TArquivamentoContabil::TemArquivamentoContabil(conn(), QString::fromLatin1(ruim), d("2023-03-01"),
                                                                    d("2023-03-31"), false),
                     std::invalid_argument)
            << ruim;
    EXPECT_THROW(TArquivamentoContabil::Arquivar(conn(), 1, d("2025-02-01"), d("2025-01-01")), std::invalid_argument);

    ASSERT_TRUE(TArquivamentoContabil::Desarquivar(conn(), 1, 1));
    // As with locks, a second removal reports false.
    EXPECT_FALSE(TArquivamentoContabil::Desarquivar(conn(), 1, 1));
    EXPECT_FALSE(TArquivamentoContabil::TemArquivamentoContabil(conn(), QStringLiteral("1"), d("2023-06-01"), {}, false));
    // One event for archiving and one for removing; the refused archive and the repeated removal
    // add none.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ZORV_LOG_EVENT WHERE BDTABELA = 'TARQUIVAMENTO_CONTABIL'")), 2);
}

// TEST_P only registers the test bodies; googletest runs them once the suite is instantiated with
// parameters.
ZORV_ON_EACH_BACKEND(Bloqueios);

} // namespace
