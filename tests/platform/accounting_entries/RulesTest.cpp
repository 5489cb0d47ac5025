// What the entry screen refuses, every writer of entries refuses: dates the
// date edits do not accept, one account with one participant on both sides,
// complements over the limit; and a complement longer than the entry row
// holds goes whole to its own table on every path.

#include "EntriesFixture.h"

#include "platform/accounting/TZORV_EMPRESAS_TLAN_COMPLMGR.h"
#include "platform/accounting/TContabilizacaoMGR.h"

#include <functional>

using namespace zorv;
using namespace zorv::test;

namespace {

class Rules : public EntriesTest {
protected:
    // A new entry through the manager's Commit, as a screen posts it.
    void commitNew(const Lancamento &l, int ladoFilial = 0)
    {
        TLancamentoMGR m(nullptr);
        m.SetConnection(&conn());
        m.SelectVazio();
        m.Append();
        m.FN("BDCODEMP").SetAsInteger(l.empresa);
        m.FN("BDCHAVE").SetAsInteger(l.chave ? l.chave : TContabilizacaoMGR::GetChaveLancamento(conn(), l.empresa, 1, true));
        m.FN("BDDATA").SetAsDate(l.data);
        m.FN("BDDEBITO").SetAsInteger(l.debito);
        m.FN("BDCODTERCEIROD").SetValue(l.terceiroDebito ? QVariant(l.terceiroDebito) : QVariant());
        m.FN("BDCREDITO").SetAsInteger(l.credito);
        m.FN("BDCODTERCEIROC").SetValue(l.terceiroCredito ? QVariant(l.terceiroCredito) : QVariant());
        m.FN("BDVALOR").SetAsCurrency(l.valor);
        m.FN("BDCONTABILIZACAO").SetAsInteger(l.contabilizacao);
        m.SetCOMPL(l.complemento);
        if (ladoFilial) {
            m.FN("BDTIPOLANCFILIAL").SetAsInteger(ladoFilial);
            m.FN("BDFILIAL").SetAsInteger(2);
        }
        m.Post();
        m.Commit();
    }
    // An alteration of a stored entry through the manager's Commit.
    void commitChange(qint64 key, const std::function<void(TLancamentoMGR &)> &change)
    {
        TLancamentoMGR m(nullptr);
        m.SetConnection(&conn());
        m.CommandText(QStringLiteral("SELECT * FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = 1 AND BDCHAVE = ?"), eaNone, false, {key});
        m.Edit();
        change(m);
        m.Post();
        m.Commit();
    }
    static QString refusal(const std::function<void()> &f)
    {
        try {
            f();
        } catch (const ELancamento &e) {
            return e.mensagem();
        }
        return QStringLiteral("(aceito)");
    }
    // Where the complement of an entry lives: the row's BDCOMPL (null as
    // empty) and the long row (none as "-").
    std::pair<QString, QString> stored(qint64 key)
    {
        const QString row = Sql::scalar(conn(), QStringLiteral("SELECT BDCOMPL FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = 1 AND BDCHAVE = ?"),
                                        {key})
                                .toString();
        const QVariant longRow = Sql::scalar(
            conn(), QStringLiteral("SELECT BDCOMPL FROM ZORV_EMPRESAS_TLAN_COMPL WHERE BDCODEMP = 1 AND BDCHAVE = ?"), {key});
        return {row, longRow.isValid() ? longRow.toString() : QStringLiteral("-")};
    }
};

TEST_P(Rules, WhatTheScreenRefusesEveryPathRefuses)
{
    const QString sameAccount = QStringLiteral("A conta a débito e a conta a crédito são a mesma (%1), com o mesmo participante; "
                                               "informe contas ou participantes diferentes.");
    const QString dateRange = QStringLiteral("A data do lançamento deve estar entre 01/01/0001 e 31/12/9999.");
    const struct {
        const char *name;
        std::function<void(Lancamento &)> change;
        QString message;
        bool throughCommit; // also through the manager's Commit (a date the database cannot hold is left out)
    } cases[] = {
        {"year 10000", [](Lancamento &l) { l.data = QDate(10000, 1, 1); }, dateRange, false},
        {"year before 1", [](Lancamento &l) { l.data = QDate(-1, 12, 31); }, dateRange, false},
        {"one account, no participant", [](Lancamento &l) { l.credito = l.debito; }, sameAccount.arg(kCaixa), true},
        {"one account, one participant",
         [](Lancamento &l) {
             l.debito = l.credito = kClientes;
             l.terceiroDebito = l.terceiroCredito = 2;
         },
         sameAccount.arg(kClientes), true},
        {"complement over the limit", [](Lancamento &l) { l.complemento = QString(32701, QLatin1Char('x')); },
         QStringLiteral("O complemento do lançamento tem 32701 caracteres; o limite é de 32700 caracteres."), true},
    };
    Lancamento first = entry(1, QDate(2024, 1, 5), kCaixa, kVendas, "10,00");
    const qint64 existing = mgr->Lancar(first);
    const QString before = snapshot();
    const qint64 entries = count(QStringLiteral("ZORV_EMPRESAS_TLAN"));
    for (const auto &tc : cases) {
        SCOPED_TRACE(tc.name);
        Lancamento l = entry(1, QDate(2024, 2, 1), kCaixa, kVendas, "100,00");
        tc.change(l);
        EXPECT_EQ(mgr->Valida(l), tc.message);
        EXPECT_EQ(refusal([&] { mgr->Lancar(l); }), tc.message);
        std::vector<Lancamento> batch{entry(1, QDate(2024, 2, 1), kCaixa, kVendas, "1,00"), l};
        EXPECT_EQ(refusal([&] { mgr->LancarLote(batch); }), QStringLiteral("Lançamento 2 do lote: ") + tc.message);
        Lancamento alt = l;
        alt.chave = existing;
        EXPECT_EQ(refusal([&] { mgr->Alterar(alt); }), tc.message);
        if (tc.throughCommit) {
            EXPECT_EQ(refusal([&] { commitNew(l); }), tc.message);
            EXPECT_EQ(refusal([&] {
                          commitChange(existing, [&](TLancamentoMGR &m) {
                              m.FN("BDDEBITO").SetAsInteger(l.debito);
                              m.FN("BDCREDITO").SetAsInteger(l.credito);
                              m.FN("BDCODTERCEIROD").SetValue(l.terceiroDebito ? QVariant(l.terceiroDebito) : QVariant());
                              m.FN("BDCODTERCEIROC").SetValue(l.terceiroCredito ? QVariant(l.terceiroCredito) : QVariant());
                              m.SetCOMPL(l.complemento);
                          });
                      }),
                      tc.message);
        }
        EXPECT_EQ(snapshot(), before);
        EXPECT_EQ(count(QStringLiteral("ZORV_EMPRESAS_TLAN")), entries);
        EXPECT_EQ(count(QStringLiteral("ZORV_EMPRESAS_TLAN_COMPL")), 0);
    }
}

TEST_P(Rules, OneAccountOnBothSidesWhereTheScreenAllowsIt)
{
    Sql::exec(conn(), QStringLiteral("UPDATE PLANOS_TPLA SET BDCTAUNIDADEIMOB = 'TRUE' WHERE BDCODPLAPADRAO = 10 AND BDCODTPLA = ?"),
              {kBanco});
    // Two participants of one account.
    Lancamento participants = entry(1, QDate(2024, 2, 1), kClientes, kClientes, "10,00");
    participants.terceiroDebito = 1;
    participants.terceiroCredito = 2;
    EXPECT_EQ(refusal([&] { mgr->Lancar(participants); }), QStringLiteral("(aceito)"));
    // A real-estate unit account: the unit rows tell the sides apart.
    Lancamento units = entry(1, QDate(2024, 2, 1), kBanco, kBanco, "10,00");
    EXPECT_EQ(refusal([&] { mgr->Lancar(units); }), QStringLiteral("(aceito)"));
    // A side posted again in a branch, also when it comes back from the trash.
    Lancamento branch = entry(1, QDate(2024, 2, 1), kCaixa, kCaixa, "10,00");
    branch.chave = 500;
    EXPECT_EQ(refusal([&] { commitNew(branch, 1); }), QStringLiteral("(aceito)"));
    mgr->Excluir(1, 500);
    EXPECT_EQ(refusal([&] { mgr->RecuperarLixeira(TLancamentoMGR::ChavesLixeira(conn(), 1, 500).value(0)); }),
              QStringLiteral("(aceito)"));
    // The first and last days the date edits take.
    Lancamento first = entry(1, QDate(1, 1, 1), kCaixa, kVendas, "1,00");
    EXPECT_EQ(refusal([&] { mgr->Lancar(first); }), QStringLiteral("(aceito)"));
    Lancamento last = entry(1, QDate(9999, 12, 31), kCaixa, kVendas, "1,00");
    EXPECT_EQ(refusal([&] { mgr->Lancar(last); }), QStringLiteral("(aceito)"));
    EXPECT_EQ(count(QStringLiteral("ZORV_EMPRESAS_TLAN")), 5);
}

TEST_P(Rules, ALongComplementGoesWholeToItsTableOnEveryPath)
{
    const QString fits(C_TAMANHO_COMPL_LANCAMENTO, QLatin1Char('a'));
    const QString longText = QStringLiteral("Pagamento referente ") + QString(300, QLatin1Char('b')) + QStringLiteral(" fim");
    const QString longer = QString(5000, QLatin1Char('c'));
    const auto inRow = [](const QString &t) { return std::make_pair(t, QStringLiteral("-")); };
    const auto inTable = [](const QString &t) { return std::make_pair(QString(), t); };

    // Direct calls: post, alter to short, alter to long again.
    Lancamento l = entry(1, QDate(2024, 3, 1), kCaixa, kVendas, "10,00");
    l.complemento = longText;
    const qint64 key = mgr->Lancar(l);
    EXPECT_EQ(stored(key), inTable(longText));
    EXPECT_EQ(mgr->Ler(1, key)->complemento, longText);
    l.complemento = fits;
    mgr->Alterar(l);
    EXPECT_EQ(stored(key), inRow(fits)) << "exactly the row's size stays in the row";
    l.complemento = longer;
    mgr->Alterar(l);
    EXPECT_EQ(stored(key), inTable(longer));
    EXPECT_EQ(mgr->Ler(1, key)->complemento, longer);

    // A batch, past the size the batch writes in one statement.
    std::vector<Lancamento> batch;
    for (int i = 0; i < 70; ++i) {
        Lancamento b = entry(1, QDate(2024, 4, 1 + i % 28), kCaixa, kVendas, "1,00");
        b.complemento = i % 7 == 3 ? longText + QString::number(i) : QStringLiteral("curto %1").arg(i);
        batch.push_back(b);
    }
    mgr->LancarLote(batch);
    for (const Lancamento &b : batch) {
        SCOPED_TRACE(b.complemento.left(20).toStdString());
        EXPECT_EQ(stored(b.chave), b.complemento.size() > C_TAMANHO_COMPL_LANCAMENTO ? inTable(b.complemento) : inRow(b.complemento));
    }

    // The manager's Commit: a new entry, then altered to short and to long
    // (SetCOMPL, as the screens give the complement).
    Lancamento viaCommit = entry(1, QDate(2024, 5, 1), kCaixa, kVendas, "10,00");
    viaCommit.chave = 9000;
    viaCommit.complemento = longText;
    commitNew(viaCommit);
    EXPECT_EQ(stored(9000), inTable(longText));
    commitChange(9000, [](TLancamentoMGR &m) { m.SetCOMPL(QStringLiteral("agora curto")); });
    EXPECT_EQ(stored(9000), inRow(QStringLiteral("agora curto")));
    commitChange(9000, [&](TLancamentoMGR &m) { m.SetCOMPL(longer); });
    EXPECT_EQ(stored(9000), inTable(longer));
    // Other columns changed later leave the long complement where it is.
    commitChange(9000, [](TLancamentoMGR &m) { m.FN("BDDCTO").SetAsString(QStringLiteral("NF 12")); });
    EXPECT_EQ(stored(9000), inTable(longer));
    EXPECT_EQ(TZORV_EMPRESAS_TLAN_COMPLMGR::ComplementoCompleto(conn(), 1, 9000), longer);
}

TEST_P(Rules, AFailedCommitKeepsTheLongComplementForTheRetry)
{
    const QString longText(400, QLatin1Char('z'));
    TLancamentoMGR m(nullptr);
    m.SetConnection(&conn());
    m.SelectVazio();
    m.Append();
    m.FN("BDCODEMP").SetAsInteger(1);
    m.FN("BDCHAVE").SetAsInteger(77);
    m.FN("BDDATA").SetAsDate(QDate(2024, 6, 1));
    m.FN("BDDEBITO").SetAsInteger(kCaixaBancos); // synthetic: refused
    m.FN("BDCREDITO").SetAsInteger(kVendas);
    m.FN("BDVALOR").SetAsCurrency(R("5,00"));
    m.SetCOMPL(longText);
    EXPECT_TRUE(m.FN("BDCOMPL").IsNull()) << "the row keeps none of it";
    m.Post();
    EXPECT_THROW(m.Commit(), ELancamento);
    EXPECT_EQ(count(QStringLiteral("ZORV_EMPRESAS_TLAN_COMPL")), 0);
    // The user corrects the account and confirms again.
    m.Edit();
    m.FN("BDDEBITO").SetAsInteger(kCaixa);
    m.Post();
    m.Commit();
    EXPECT_EQ(stored(77), std::make_pair(QString(), longText));
}

} // namespace

ZORV_ON_EACH_BACKEND(Rules);
