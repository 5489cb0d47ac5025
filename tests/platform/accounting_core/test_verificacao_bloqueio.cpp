// The entry-lock check behind the screens' lock component.

#include "AccountingFixture.h"

#include "platform/accounting/VerificacaoBloqueioLancamento.h"

#include <gtest/gtest.h>

namespace zorv {
namespace {

// Stores three locks through TBloqLanMGR, puts questions to the lock check and compares its
// message and reason with what the manager says of the same lock. The fixture keeps the lock
// codes, and sentenca turns a code back into the expected sentence, so the wording of a lock is
// not fixed here. The second test passes a callback for closings and counts its calls, which shows
// when the check gets that far.
QDate diaIso(const char *iso) { return QDate::fromString(QString::fromLatin1(iso), Qt::ISODate); }

// An empty contas asks about any account: company 1 in March then meets the lock on account 5,
// while {3} on 5 March passes it by.
TFiltroBloqueio perguntaBloqueio(int empresa, const char *inicio, const char *fim, QList<int> contas = {})
{
    TFiltroBloqueio f;
    f.empresas = {empresa};
    f.dataInicial = diaIso(inicio);
    f.dataFinal = diaIso(fim);
    f.contas = std::move(contas);
    return f;
}

class VerificacaoBloqueioCore : public AccountingCore {
protected:
    void SetUp() override
    {
        AccountingCore::SetUp();
        // Company 1: March on account 5 only (first), then all of March.
        TNovoBloqueio b;
        b.empresa = 1;
        b.dataInicial = diaIso("2024-03-01");
        b.dataFinal = diaIso("2024-03-31");
        b.contas = {5};
        m_conta = TBloqLanMGR::Bloquear(conn(), b);
        // b is reused, so the list must be emptied or this lock too would hold for account 5 only.
        // The end stays 31 March and the start moves to the 10th, leaving 1 to 9 March to the
        // account lock alone.
        b.contas.clear();
        b.dataInicial = diaIso("2024-03-10");
        m_geral = TBloqLanMGR::Bloquear(conn(), b);
        // Company 2: April for participant 7 only.
        TNovoBloqueio p;
        p.empresa = 2;
        p.dataInicial = diaIso("2024-04-01");
        p.dataFinal = diaIso("2024-04-30");
        p.participantes = {7};
        m_participante = TBloqLanMGR::Bloquear(conn(), p);
    }

    // Searches all of 2024 in the company the lock was made for, 2 for the participant lock and 1
    // otherwise. A code that is not found gives an empty string.
    QString sentenca(int codigo)
    {
        for (const TBloqueioEncontrado &b : TBloqLanMGR::Bloqueios(conn(), perguntaBloqueio(codigo == m_participante ? 2 : 1,
                                                                                               "2024-01-01", "2024-12-31")))
            if (b.codigo == codigo)
                return TBloqLanMGR::MensagemBloqueio(b);
        return QString();
    }

    // Codes returned by Bloquear in SetUp. The case table uses 0 for no lock, so a real code must
    // differ from 0.
    int m_conta = 0, m_geral = 0, m_participante = 0;
};

TEST_P(VerificacaoBloqueioCore, FirstApplyingLockNarrowedLocksPassedOverForGeneralChecks)
{
    EXPECT_TRUE(VerificacaoBloqueioLancamento::TemListas(conn(), m_conta));
    EXPECT_FALSE(VerificacaoBloqueioLancamento::TemListas(conn(), m_geral));
    EXPECT_TRUE(VerificacaoBloqueioLancamento::TemListas(conn(), m_participante));
    EXPECT_FALSE(VerificacaoBloqueioLancamento::TemListas(conn(), 999));

    struct Caso {
        const char *porque;
        TFiltroBloqueio pergunta;
        bool somenteGerais;
        int bloqueio; // 0: none
    } casos[] = {
        {"any account: the account lock comes first", perguntaBloqueio(1, "2024-03-01", "2024-03-31"), false, m_conta},
        {"general check skips the account lock", perguntaBloqueio(1, "2024-03-01", "2024-03-31"), true, m_geral},
        {"general check, before the general lock starts", perguntaBloqueio(1, "2024-03-01", "2024-03-09"), true, 0},
        {"another account, before the general lock", perguntaBloqueio(1, "2024-03-05", "2024-03-05", {3}), false, 0},
        {"the locked account", perguntaBloqueio(1, "2024-03-05", "2024-03-05", {5}), false, m_conta},
        {"participant lock, any participant", perguntaBloqueio(2, "2024-04-15", "2024-04-15"), false, m_participante},
        {"participant lock, general check", perguntaBloqueio(2, "2024-04-15", "2024-04-15"), true, 0},
        {"outside every lock", perguntaBloqueio(1, "2024-05-01", "2024-05-31"), false, 0},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.porque);
        // The last argument leaves out the company line, so the message can be compared whole with
        // the bare sentence.
        const TBloqueioVerificado r = VerificacaoBloqueioLancamento::Verifica(conn(), k.pergunta, k.somenteGerais, false);
        EXPECT_EQ(r.mensagem, k.bloqueio ? sentenca(k.bloqueio) : QString());
        EXPECT_EQ(r.motivo, k.bloqueio ? int(mbPeriodoBloqueado) : int(mbNenhum));
    }
}

TEST_P(VerificacaoBloqueioCore, ClosingsAskedOnlyWithoutALockAndTheCompanyLine)
{
    int perguntas = 0;
    QDate inicio, fim;
    // Captures by reference, so the count and the last dates asked about carry over from one
    // Verifica call to the next. Only company 4 gets a sentence.
    const TZeramentoPeriodo zeramento = [&](Connection &, int empresa, const QDate &de, const QDate &ate) {
        ++perguntas;
        inicio = de;
        fim = ate;
        return empresa == 4 ? QStringLiteral("Período zerado em 31/12/2023.") : QString();
    };

    // A lock found: the closing is not asked about.
    TBloqueioVerificado r = VerificacaoBloqueioLancamento::Verifica(conn(), perguntaBloqueio(1, "2024-03-15", "2024-03-15"),
                                                                    false, true, zeramento);
    EXPECT_EQ(perguntas, 0);
    EXPECT_EQ(r.motivo, int(mbPeriodoBloqueado));
    EXPECT_TRUE(r.mensagem.endsWith(QStringLiteral("\nEmpresa: 1 - Matriz Ltda"))) << r.mensagem.toStdString();

    // No lock, a closing: its sentence, reason 4, with the company line.
    r = VerificacaoBloqueioLancamento::Verifica(conn(), perguntaBloqueio(4, "2023-12-01", "2023-12-31"), false, true,
                                                zeramento);
    // The count runs on from the first call, which added nothing, so 1 means this call asked
    // exactly once.
    EXPECT_EQ(perguntas, 1);
    EXPECT_EQ(inicio, diaIso("2023-12-01"));
    EXPECT_EQ(fim, diaIso("2023-12-31"));
    EXPECT_EQ(r.motivo, int(mbZeramento));
    EXPECT_EQ(r.mensagem, QStringLiteral("Período zerado em 31/12/2023.\nEmpresa: 4 - Outra S.A."));

    // Nothing at all: no company line on an empty sentence.
    r = VerificacaoBloqueioLancamento::Verifica(conn(), perguntaBloqueio(2, "2024-01-01", "2024-01-31"), false, true,
                                                zeramento);
    // The lock of company 2 covers April only, and the callback has no sentence for it, so January
    // finds neither.
    EXPECT_EQ(r.motivo, int(mbNenhum));
    EXPECT_TRUE(r.mensagem.isEmpty());

    // A company without a name, or none at all: the code alone.
    Sql::exec(conn(), QStringLiteral("UPDATE TEMPRESAS SET BDNOMEMP = '  ' WHERE BDCODEMP = 3"));
    // A name of blanks counts as no name, and the " - " separator goes with it.
    EXPECT_EQ(VerificacaoBloqueioLancamento::LinhaEmpresa(conn(), 3), QStringLiteral("\nEmpresa: 3"));
    EXPECT_EQ(VerificacaoBloqueioLancamento::LinhaEmpresa(conn(), 77), QStringLiteral("\nEmpresa: 77"));
}

// TEST_P bodies run only for the parameters their suite is instantiated with.
ZORV_ON_EACH_BACKEND(VerificacaoBloqueioCore);

} // namespace
} // namespace zorv
