// Posting a reviewed entry import: participants created and their keys in
// the entries, keys per company, splits, notes, reconciled sides, SPED
// transactions, the refusals that leave nothing, the debit/credit check of
// the review rows, and a process killed halfway.

#include "tests/platform/accounting_entries/EntriesFixture.h"
#include "tests/support/ProcessoFilho.h"

#include "platform/accounting/TBloqLanMGR.h"
#include "platform/accounting/TContasPlanosMGR.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Dialect.h"
#include "platform/db/Transaction.h"
#include "platform/importacao/PostagemImportacao.h"
#include "platform/importacao/RevisaoLancamentos.h"
#include "platform/services/Dialogs.h"

#include <QCoreApplication>
#include <QProcess>
#include <QThread>

#include <cstdio>

using namespace zorv;
using namespace zorv::test;

namespace {

// One review row as the worker leaves it (codes resolved unless told).
struct PostagemLinhaTeste {
    int seq;
    int empresa;
    QDate data;
    int debito;
    int credito;
    const char *valor;
};

class PostagemImportacao : public EntriesTest {
protected:
    void SetUp() override
    {
        EntriesTest::SetUp();
        // Participants already registered: the import's get keys after them.
        for (int cod : {1, 2, 7})
            Sql::exec(conn(), QStringLiteral("INSERT INTO TTERCEIRO (BDCODTER, BDNOMETER, BDAPELIDOTER) VALUES (?, ?, ?)"),
                      {cod, QStringLiteral("Antigo %1").arg(cod), QStringLiteral("ANT%1").arg(cod)});
        lan = CriaLancamentosRevisao(nullptr);
        rat = CriaRateiosRevisao(nullptr);
        par = CriaParticipantesRevisao(nullptr);
    }
    void TearDown() override
    {
        delete lan;
        delete rat;
        delete par;
        EntriesTest::TearDown();
    }

    void linha(const PostagemLinhaTeste &t)
    {
        lan->Append();
        lan->FN("bdCHAVE").SetAsInteger(t.seq);
        lan->FN("bdCODEMP").SetAsInteger(t.empresa);
        lan->FN("bdDATA").SetAsDate(t.data);
        if (t.debito)
            lan->FN("bdDEBITO").SetAsInteger(t.debito);
        if (t.credito)
            lan->FN("bdCREDITO").SetAsInteger(t.credito);
        lan->FN("bdVALOR").SetAsCurrency(R(t.valor));
        lan->FN("bdcodplapadrao").SetAsInteger(10);
        lan->FN("bdTIPOTERD").SetAsInteger(t.debito == kClientes ? 1 : 0);
        lan->FN("bdTIPOTERC").SetAsInteger(t.credito == kClientes ? 1 : 0);
        lan->FN("BDCONTABILIZACAO").SetAsInteger(0);
        lan->FN("BDLINHA").SetAsInteger(t.seq + 1);
        lan->FN("bdCOMPL").SetAsString(QStringLiteral("Linha %1").arg(t.seq));
        lan->Post();
    }
    void edita(int seq, const char *campo, const QVariant &valor)
    {
        ASSERT_TRUE(lan->Locate(QStringLiteral("bdCHAVE"), seq));
        lan->Edit();
        lan->FN(campo).SetValue(valor);
        lan->Post();
    }
    void participante(int seq, const char *apelido, const char *nome, const char *cnpj)
    {
        par->Append();
        par->FN("BDCODTER").SetAsInteger(seq);
        par->FN("BDAPELIDOTER").SetAsString(QString::fromUtf8(apelido));
        par->FN("BDNOMETER").SetAsString(QString::fromUtf8(nome));
        par->FN("BDCGCTER").SetAsString(QString::fromUtf8(cnpj));
        par->FN("BDDATACADTER").SetAsDate(QDate(2026, 12, 1));
        par->Post();
    }
    void rateio(int seq, int lado, int tpcc, const char *valor)
    {
        rat->AppendRecord({seq, lado, 5, tpcc, R(valor).toDbString(2), 0.0});
    }

    ResultadoGravacaoImportacao grava(bool transacoes = false)
    {
        OpcoesGravacaoImportacao o;
        o.empresa = 1;
        o.transacaoAutomatica = transacoes;
        o.arquivo = QStringLiteral("/tmp/clientes/marco.txt");
        return GravaImportacaoLancamentos(conn(), *lan, rat, par, o);
    }

    // What an import may have written, as text.
    QString tudo()
    {
        QStringList out{snapshot()};
        for (const char *sql :
             {"SELECT BDCODEMP, BDCHAVE, BDDATA, BDDEBITO, BDCODTERCEIROD, BDCREDITO, BDVALOR, BDTRANSACAO FROM "
              "ZORV_EMPRESAS_TLAN ORDER BY 1, 2",
              "SELECT BDCODEMP, BDCHAVE, BDDEBCRE, BDCODTPCC, BDVALOR FROM ZORV_EMPRESAS_TLCC ORDER BY 1, 2, 3, 4",
              "SELECT BDCODEMP, BDCHAVE FROM ZORV_EMPRESAS_TLANNE ORDER BY 1, 2",
              "SELECT BDCODTER, BDNOMETER FROM TTERCEIRO ORDER BY 1", "SELECT BDCODTER, BDREFTER FROM TTERCEIRO_REF ORDER BY 1",
              "SELECT COUNT(*) FROM ZORV_EMPRESAS_TVINCTRANSACAO", "SELECT COUNT(*) FROM ZORV_LOG_EVENT"}) {
            QSqlQuery q = Sql::query(conn(), QString::fromLatin1(sql));
            while (q.next()) {
                QStringList cols;
                for (int i = 0; i < q.record().count(); ++i)
                    cols << q.value(i).toString();
                out << cols.join(QLatin1Char(';'));
            }
        }
        return out.join(QLatin1Char('\n'));
    }

    ClientDataSet *lan = nullptr;
    ClientDataSet *rat = nullptr;
    ClientDataSet *par = nullptr;
};

// The whole posting on a small import: two companies, a participant the
// file brings (used on two rows), one chosen in the review over the
// file's, splits, a note and reconciled sides.
TEST_P(PostagemImportacao, PostsParticipantsKeysSplitsNotesAndReconciledSides)
{
    // Company 1 already has entries: the import's keys follow them.
    Lancamento antes = entry(1, QDate(2026, 3, 1), kCaixa, kVendas, "5,00");
    mgr->Lancar(antes);
    mgr->Lancar(antes = entry(1, QDate(2026, 3, 1), kCaixa, kVendas, "6,00"));

    linha({1, 1, QDate(2026, 3, 2), kClientes, kVendas, "100,00"});
    linha({2, 2, QDate(2026, 3, 3), kAluguel, kBanco, "40,00"});
    linha({3, 1, QDate(2026, 3, 4), kClientes, kBanco, "30,00"});
    linha({4, 1, QDate(2026, 3, 5), kClientes, kCaixa, "20,00"});
    participante(1, "NOVO", "Cliente Novo Ltda", "11.222.333/0001-81");
    // Rows 1 and 3 take the participant the import creates; row 4 names an
    // old one the review replaced.
    edita(1, "bdCODTERCEIROD", 1);
    edita(1, "bdALTTERD", 1);
    edita(3, "bdCODTERCEIROD", 1);
    edita(3, "bdALTTERD", 1);
    edita(4, "bdCODTERCEIROD", 1);
    edita(4, "bdALTCODTERCEIROD", 7);
    edita(2, "BDNOTAEXP", QStringLiteral("Aluguel de março"));
    edita(3, "BDCONCD", QStringLiteral("TRUE"));
    edita(4, "BDCONCC", QStringLiteral("TRUE"));
    rateio(2, 0, 10, "25,00");
    rateio(2, 0, 11, "15,00");

    const ResultadoGravacaoImportacao r = grava();
    EXPECT_EQ(r.lancamentos, 4);
    EXPECT_EQ(r.rateios, 2);
    EXPECT_EQ(r.participantes, 1);
    EXPECT_EQ(r.transacoes, 0);
    EXPECT_EQ(r.primeiraChave, antes.chave + 1);

    // The participant: the first key after the registered ones, known from
    // the month of its first entry.
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT BDNOMETER FROM TTERCEIRO WHERE BDCODTER = 8")).toString(),
              QStringLiteral("Cliente Novo Ltda"));
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT BDREFTER FROM TTERCEIRO_REF WHERE BDCODTER = 8")).toInt(), 202603);

    // Keys in the rows' order, per company; participants as posted.
    const struct {
        int empresa;
        qint64 chave;
        int terceiroD;
        bool concD, concC;
        const char *nota;
    } esperado[] = {
        {1, antes.chave + 1, 8, false, false, ""},
        {2, 1, 0, false, false, "Aluguel de março"},
        {1, antes.chave + 2, 8, true, false, ""},
        {1, antes.chave + 3, 7, false, true, ""},
    };
    lan->First();
    for (const auto &e : esperado) {
        SCOPED_TRACE(e.chave);
        ASSERT_FALSE(lan->EOF());
        EXPECT_EQ(lan->FN("bdCHAVE").AsInteger(), e.chave);
        const std::optional<Lancamento> l = mgr->Ler(e.empresa, e.chave);
        ASSERT_TRUE(l.has_value());
        EXPECT_EQ(l->valor, lan->FN("bdVALOR").AsCurrency());
        EXPECT_EQ(l->terceiroDebito, e.terceiroD);
        EXPECT_EQ(l->tipoLancamento, 8);
        EXPECT_EQ(l->conciliadoDebito, e.concD);
        EXPECT_EQ(l->conciliadoCredito, e.concC);
        EXPECT_EQ(l->notaExplicativa, QString::fromUtf8(e.nota));
        lan->Next();
    }
    // The review rows of the created participant now hold its key.
    ASSERT_TRUE(lan->Locate(QStringLiteral("bdCOMPL"), QStringLiteral("Linha 3")));
    EXPECT_EQ(lan->FN("bdCODTERCEIROD").AsInteger(), 8);
    par->First();
    EXPECT_EQ(par->FN("BDCODTER").AsInteger(), 8);
    // The splits went with their entry and its new key.
    EXPECT_EQ(count(QStringLiteral("ZORV_EMPRESAS_TLCC"), QStringLiteral("BDCODEMP = 2 AND BDCHAVE = 1")), 2);
    rat->First();
    EXPECT_EQ(rat->FN("bdCHAVE").AsInteger(), 1);
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT BDTIPOCONC FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = 1 AND BDCHAVE = ?"),
                          {antes.chave + 2})
                  .toInt(),
              1);
    // One audit record of the process, naming the file.
    EXPECT_EQ(count(QStringLiteral("ZORV_LOG_EVENT"), QStringLiteral("BDTABELA = 'ZORV_EMPRESAS_TLAN' AND BDACAO = 4")), 1);
    EXPECT_TRUE(Sql::scalar(conn(), QStringLiteral("SELECT BDTEXTO FROM ZORV_LOG_EVENT WHERE BDACAO = 4"))
                    .toString()
                    .contains(QStringLiteral("marco.txt")));
    expectBalancesMatchEntries(1);
    expectBalancesMatchEntries(2);
}

// The result names each row's key in the rows' order. A caller that reads
// the keys from there may leave the datasets as they are, unless a row
// refers to a participant the import created: its code must reach the row.
TEST_P(PostagemImportacao, ResultKeysFollowTheRowsAndDatasetsStayOnlyWithoutCreatedParticipants)
{
    // Keys of company 1 as offsets from its first key, per row: in the
    // rows' order, or in date order (rows of a date in the rows' order).
    const struct {
        bool comParticipante;
        bool porData;
        qint64 chaves[3]; // rows 1, 3 and 4 (company 1)
    } casos[] = {{false, false, {0, 1, 2}}, {true, false, {0, 1, 2}}, {false, true, {2, 0, 1}}, {true, true, {2, 0, 1}}};
    for (const auto &caso : casos) {
        SCOPED_TRACE(testing::Message() << "participante " << caso.comParticipante << ", por data " << caso.porData);
        lan->EmptyDataSet();
        par->EmptyDataSet();
        // Rows out of date order and of two companies.
        linha({1, 1, QDate(2026, 6, 9), kCaixa, kVendas, "11,00"});
        linha({2, 2, QDate(2026, 6, 1), kAluguel, kBanco, "12,00"});
        linha({3, 1, QDate(2026, 6, 2), kClientes, kBanco, "13,00"});
        linha({4, 1, QDate(2026, 6, 2), kCaixa, kBanco, "14,00"});
        if (caso.comParticipante) {
            participante(1, "OUTRO", "Cliente Outro Ltda", "11.222.333/0001-81");
            edita(3, "bdCODTERCEIROD", 1);
            edita(3, "bdALTTERD", 1);
        }
        OpcoesGravacaoImportacao o;
        o.empresa = 1;
        o.transacaoAutomatica = false;
        o.renumerarConjuntos = false;
        o.chavesPorData = caso.porData;
        const ResultadoGravacaoImportacao r = GravaImportacaoLancamentos(conn(), *lan, rat, par, o);
        ASSERT_EQ(r.chaves.size(), std::size_t(4));
        EXPECT_EQ(r.chaves[0], r.primeiraChave + caso.chaves[0]);
        EXPECT_EQ(r.chaves[2], r.primeiraChave + caso.chaves[1]);
        EXPECT_EQ(r.chaves[3], r.primeiraChave + caso.chaves[2]);
        const struct {
            int empresa;
            const char *valor;
        } linhas[] = {{1, "11,00"}, {2, "12,00"}, {1, "13,00"}, {1, "14,00"}};
        lan->First();
        for (std::size_t i = 0; i < 4; ++i, lan->Next()) {
            const std::optional<Lancamento> l = mgr->Ler(linhas[i].empresa, r.chaves[i]);
            ASSERT_TRUE(l.has_value()) << i;
            EXPECT_EQ(l->valor, R(linhas[i].valor)) << i;
            // Renumbered only when a created participant had to reach a row.
            EXPECT_EQ(lan->FN("bdCHAVE").AsInteger(), caso.comParticipante ? r.chaves[i] : qint64(i + 1)) << i;
        }
        if (caso.comParticipante) {
            ASSERT_TRUE(lan->Locate(QStringLiteral("bdCOMPL"), QStringLiteral("Linha 3")));
            const int codigo = int(lan->FN("bdCODTERCEIROD").AsInteger());
            EXPECT_GT(codigo, 7);
            EXPECT_EQ(mgr->Ler(1, r.chaves[2])->terceiroDebito, codigo);
        }
    }
    expectBalancesMatchEntries(1);
    expectBalancesMatchEntries(2);
}

// SPED transactions only with the flag: a two-sided entry is one of its
// own, the one-sided entries of a date that balance form one.
TEST_P(PostagemImportacao, FormsSpedTransactionsOnlyWithTheFlag)
{
    const struct {
        bool flag;
        int mes;
        int transacoes;
        int semTransacao;
    } casos[] = {{false, 4, 0, 3}, {true, 5, 2, 0}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.flag);
        lan->EmptyDataSet();
        linha({1, 1, QDate(2026, c.mes, 2), kCaixa, kVendas, "10,00"});
        linha({2, 1, QDate(2026, c.mes, 3), kAluguel, 0, "7,00"});
        linha({3, 1, QDate(2026, c.mes, 3), 0, kBanco, "7,00"});
        EXPECT_EQ(grava(c.flag).transacoes, c.transacoes);
        EXPECT_EQ(count(QStringLiteral("ZORV_EMPRESAS_TLAN"), QStringLiteral("BDDATA >= ? AND BDTRANSACAO IS NULL"),
                        {Dialect::dateValue(QDate(2026, c.mes, 1))}),
                  c.semTransacao);
    }
}

// A code the file named and the review did not resolve: nothing posted,
// the rows named (the first ten) and counted.
TEST_P(PostagemImportacao, RefusesWhileACodeIsUnresolvedAndWritesNothing)
{
    const struct {
        const char *campo;
        const char *arquivo;
        const char *mensagem;
    } casos[] = {
        {"bdDEBITO", "BDDEBITOARQ", "Linha 2: conta débito \"9.9.9\" não encontrada."},
        {"bdCREDITO", "BDCREDITOARQ", "Linha 2: conta crédito \"9.9.9\" não encontrada."},
        {"bdCODTPHI", "BDHISTORICOARQ", "Linha 2: histórico \"9.9.9\" não encontrado."},
        {"bdCODTERCEIROD", "BDTERCEIRODARQ", "Linha 2: participante débito \"9.9.9\" não encontrado."},
    };
    const QString antes = tudo();
    for (const auto &c : casos) {
        SCOPED_TRACE(c.campo);
        lan->EmptyDataSet();
        par->EmptyDataSet();
        linha({1, 1, QDate(2026, 3, 2), kClientes, kVendas, "100,00"});
        participante(1, "NOVO", "Cliente Novo", "");
        edita(1, c.campo, QVariant());
        edita(1, c.arquivo, QStringLiteral("9.9.9"));
        try {
            grava(true);
            ADD_FAILURE() << "posted";
        } catch (const EImportacao &e) {
            EXPECT_EQ(e.message(),
                      QStringLiteral("Há 1 linha(s) com códigos não encontrados; corrija-as antes de gravar a importação:\n") +
                          QString::fromUtf8(c.mensagem));
        }
        EXPECT_EQ(tudo(), antes);
    }

    // A participant on an account that takes none is not asked for; one
    // chosen in the review resolves the file's.
    lan->EmptyDataSet();
    linha({1, 1, QDate(2026, 3, 2), kCaixa, kVendas, "1,00"});
    edita(1, "BDTERCEIRODARQ", QStringLiteral("X"));
    linha({2, 1, QDate(2026, 3, 2), kClientes, kVendas, "1,00"});
    edita(2, "BDTERCEIRODARQ", QStringLiteral("Y"));
    edita(2, "bdALTCODTERCEIROD", 2);
    EXPECT_TRUE(PendenciasImportacao(*lan).isEmpty());

    // Twelve rows: ten named, the count says all.
    lan->EmptyDataSet();
    for (int i = 1; i <= 12; ++i) {
        linha({i, 1, QDate(2026, 3, 2), kCaixa, kVendas, "1,00"});
        edita(i, "bdDEBITO", QVariant());
        edita(i, "BDDEBITOARQ", QStringLiteral("C%1").arg(i));
    }
    try {
        grava();
        ADD_FAILURE() << "posted";
    } catch (const EImportacao &e) {
        const QStringList linhas = e.message().split(QLatin1Char('\n'));
        ASSERT_EQ(linhas.size(), 12);
        EXPECT_TRUE(linhas.first().startsWith(QStringLiteral("Há 12 linha(s)")));
        EXPECT_EQ(linhas[10], QStringLiteral("Linha 11: conta débito \"C10\" não encontrada."));
        EXPECT_EQ(linhas[11], QStringLiteral("… e mais 2 linha(s)."));
    }
    EXPECT_EQ(tudo(), antes);
}

// Refusals found while posting (a lock, an entry the store refuses, a
// split of no entry) leave no participant, key, entry or record behind.
TEST_P(PostagemImportacao, ARefusalMidwayLeavesNothing)
{
    TNovoBloqueio b;
    b.empresa = 2;
    b.dataInicial = QDate(2026, 3, 1);
    b.dataFinal = QDate(2026, 3, 31);
    b.motivo = QStringLiteral("Fechamento");
    const int bloqueio = TBloqLanMGR::Bloquear(conn(), b);

    const QString antes = tudo();
    const struct {
        const char *nome;
        std::function<void()> prepara;
    } casos[] = {
        {"período bloqueado", [&] { linha({2, 2, QDate(2026, 3, 9), kAluguel, kBanco, "40,00"}); }},
        {"conta sintética", [&] { linha({2, 1, QDate(2026, 4, 9), kCaixaBancos, kBanco, "40,00"}); }},
        {"rateio sem lançamento", [&] { rateio(99, 0, 10, "1,00"); }},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        lan->EmptyDataSet();
        rat->EmptyDataSet();
        par->EmptyDataSet();
        linha({1, 1, QDate(2026, 4, 2), kClientes, kVendas, "100,00"});
        edita(1, "bdCODTERCEIROD", 1);
        edita(1, "bdALTTERD", 1);
        participante(1, "NOVO", "Cliente Novo", "");
        c.prepara();
        EXPECT_ANY_THROW(grava(true));
        EXPECT_EQ(tudo(), antes);
        lan->First();
        EXPECT_EQ(lan->FN("bdCHAVE").AsInteger(), 1) << "the review keeps its own keys";
    }
    TBloqLanMGR::Desbloquear(conn(), bloqueio);
    // The keys refused were never given out.
    lan->EmptyDataSet();
    rat->EmptyDataSet();
    linha({1, 1, QDate(2026, 4, 2), kClientes, kVendas, "100,00"});
    edita(1, "bdCODTERCEIROD", 1);
    edita(1, "bdALTTERD", 1);
    EXPECT_EQ(grava().primeiraChave, 1);
    EXPECT_EQ(count(QStringLiteral("TTERCEIRO"), QStringLiteral("BDCODTER = 8")), 1);
}

// The review's debit/credit check: per company and date, with the file's
// unresolved accounts counted on their side.
TEST_P(PostagemImportacao, DebitCreditDifferenceIsListedPerDate)
{
    auto s = std::make_unique<ScriptedDialogs>();
    ScriptedDialogs *roteiro = s.get();
    std::unique_ptr<DialogService> anterior = setDialogService(std::move(s));

    linha({1, 1, QDate(2026, 3, 2), kCaixa, kVendas, "100,00"});
    linha({2, 1, QDate(2026, 3, 3), kAluguel, 0, "1.250,00"});
    linha({3, 1, QDate(2026, 3, 3), 0, kBanco, "1.000,00"});
    linha({4, 1, QDate(2026, 3, 4), kAluguel, 0, "50,00"});
    linha({5, 1, QDate(2026, 3, 4), 0, 0, "50,00"});
    edita(5, "BDCREDITOARQ", QStringLiteral("9.9"));
    EXPECT_TRUE(TContasPlanosMGR::getDiferencaDebitoCredito(nullptr, *lan, 1, 0, 0, 0, 0));
    EXPECT_EQ(roteiro->texts(),
              QStringList{QStringLiteral("Os débitos e os créditos da importação não conferem nas datas abaixo; a "
                                         "importação não será realizada.\n\n03/03/2026 - Débito: 1.250,00 - Crédito: "
                                         "1.000,00 - Diferença: 250,00")});

    roteiro->clear();
    edita(3, "bdVALOR", R("1.250,00").toDbString(2));
    EXPECT_FALSE(TContasPlanosMGR::getDiferencaDebitoCredito(nullptr, *lan, 1, 0, 0, 0, 0));
    EXPECT_TRUE(roteiro->texts().isEmpty());
    setDialogService(std::move(anterior));
}

// --- a posting killed halfway ----------------------------------------------------------

const char *const kPostagemEnvUrl = "ZORV_POSTAGEM_URL";
const char *const kPostagemPronto = "ZORV-POSTAGEM-PRONTO";

// The child: a large import posted inside a transaction that is never
// committed; it says so and waits to be killed.
TEST(PostagemImportacaoFilho, DISABLED_PostsAndWaitsToBeKilled)
{
    const QString url = qEnvironmentVariable(kPostagemEnvUrl);
    ASSERT_FALSE(url.isEmpty());
    Connection c(url);
    std::unique_ptr<ClientDataSet> lan(CriaLancamentosRevisao(nullptr));
    std::unique_ptr<ClientDataSet> rat(CriaRateiosRevisao(nullptr));
    std::unique_ptr<ClientDataSet> par(CriaParticipantesRevisao(nullptr));
    std::vector<QVariant> valores;
    const int campos = lan->FieldCount();
    for (int i = 1; i <= 3000; ++i) {
        std::vector<QVariant> linha(static_cast<std::size_t>(campos));
        linha[std::size_t(lan->FieldIndex(u"bdCHAVE"))] = qint64(i);
        linha[std::size_t(lan->FieldIndex(u"bdCODEMP"))] = qint64(1 + i % 2);
        linha[std::size_t(lan->FieldIndex(u"bdDATA"))] = QDate(2026, 1 + i % 12, 1 + i % 28);
        linha[std::size_t(lan->FieldIndex(u"bdDEBITO"))] = qint64(i % 3 ? kAluguel : kClientes);
        linha[std::size_t(lan->FieldIndex(u"bdTIPOTERD"))] = qint64(i % 3 ? 0 : 1);
        if (i % 3 == 0) {
            linha[std::size_t(lan->FieldIndex(u"bdCODTERCEIROD"))] = qint64(1 + i % 2);
            linha[std::size_t(lan->FieldIndex(u"bdALTTERD"))] = qint64(1);
        }
        linha[std::size_t(lan->FieldIndex(u"bdCREDITO"))] = qint64(kBanco);
        linha[std::size_t(lan->FieldIndex(u"bdVALOR"))] = QVariant::fromValue(Currency::fromCents(1000 + i));
        linha[std::size_t(lan->FieldIndex(u"bdCOMPL"))] = QStringLiteral("importação interrompida");
        for (QVariant &v : linha)
            valores.push_back(std::move(v));
        if (i % 4 == 0)
            rat->AppendRecord({i, 0, 5, 10, QStringLiteral("5.00"), 0.0});
    }
    lan->AppendRows(std::move(valores));
    for (int i = 1; i <= 2; ++i)
        par->AppendRecord({i, QStringLiteral("P%1").arg(i), QStringLiteral("Participante %1").arg(i)});
    Transaction tx(c);
    OpcoesGravacaoImportacao o;
    o.empresa = 1;
    o.arquivo = QStringLiteral("grande.txt");
    const ResultadoGravacaoImportacao r = GravaImportacaoLancamentos(c, *lan, rat.get(), par.get(), o);
    ASSERT_EQ(r.lancamentos, 3000);
    std::fputs(kPostagemPronto, stdout);
    std::fputs("\n", stdout);
    std::fflush(stdout);
    QThread::sleep(120);
    ADD_FAILURE() << "not killed";
}

class PostagemImportacaoInterrompida : public PostagemImportacao {
protected:
    TestDatabase::Options options() const override { return {TestDatabase::Storage::File, true}; }
};

TEST_P(PostagemImportacaoInterrompida, AKilledPostingLeavesNoEntryParticipantOrTransaction)
{
    Lancamento l = entry(1, QDate(2026, 2, 2), kCaixa, kVendas, "10,00");
    mgr->Lancar(l);
    const QString antes = tudo();

    QProcess filho;
    QProcessEnvironment env = ambienteProcessoFilho();
    env.insert(QString::fromLatin1(kPostagemEnvUrl), db().url());
    filho.setProcessEnvironment(env);
    filho.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    filho.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=PostagemImportacaoFilho.DISABLED_PostsAndWaitsToBeKilled"),
                 QStringLiteral("--gtest_also_run_disabled_tests")});
    ASSERT_TRUE(filho.waitForStarted(30000));
    QByteArray saida;
    while (!saida.contains(kPostagemPronto)) {
        if (!filho.waitForReadyRead(120000)) {
            ADD_FAILURE() << "the child did not get to its line:\n" << saida.toStdString();
            break;
        }
        saida += filho.readAllStandardOutput();
    }
    filho.kill();
    ASSERT_TRUE(filho.waitForFinished(30000));
    EXPECT_EQ(filho.exitStatus(), QProcess::CrashExit);

    EXPECT_EQ(tudo(), antes);
    EXPECT_TRUE(DiferencasSaldos(conn()).isEmpty()) << DiferencasSaldos(conn()).join(QLatin1Char('\n')).toStdString();
    // The keys the child reserved were never given out.
    Lancamento proximo = entry(1, QDate(2026, 2, 3), kCaixa, kVendas, "1,00");
    EXPECT_EQ(mgr->Lancar(proximo), l.chave + 1);
}

} // namespace

ZORV_ON_EACH_BACKEND(PostagemImportacao);
ZORV_ON_EACH_BACKEND(PostagemImportacaoInterrompida);
