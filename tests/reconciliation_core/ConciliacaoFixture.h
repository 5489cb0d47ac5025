#pragma once
// A small reconciliation fixture on the entry-store company (chart 10): the
// bank account with sides on both columns, an entry with both sides on the
// bank, a cost-centre split, another company, a corporate-only entry,
// entries outside the period, stored states and pending marks of this
// centre (7) and of another one (8).

#include "tests/platform/accounting_entries/EntriesFixture.h"

#include "platform/db/Dialect.h"
#include "platform/db/TSQLMGR.h"
#include "reconciliation/uParametersList.h"
#include "reconciliation/uZORV_EMPRESAS_TOBSMGR.h"

#include <QMap>
#include <QSet>

namespace zorv::test {

constexpr int kCentral = 7;
constexpr int kOutraCentral = 8;

class ConciliacaoTest : public EntriesTest {
protected:
    void SetUp() override
    {
        EntriesTest::SetUp();
        // The pending marks of the open centres: a table of the connection.
        Sql::exec(conn(), QStringLiteral("CREATE TEMPORARY TABLE IF NOT EXISTS TMP_ZORV_CENTRAL_CONCILIACAO ("
                                         "BDCENTRAL INTEGER NOT NULL, BDCODEMP INTEGER NOT NULL, BDCHAVE BIGINT NOT NULL, "
                                         "BDTIPO INTEGER NOT NULL, BDCONCILIACAO INTEGER NOT NULL, "
                                         "PRIMARY KEY (BDCENTRAL, BDCODEMP, BDCHAVE, BDTIPO))"));
        obs = new TZORV_EMPRESAS_TOBSMGR(nullptr);
        obs->SetConnection(&conn());
    }
    void TearDown() override
    {
        delete obs;
        obs = nullptr;
        if (isPostgreSQL())
            Sql::exec(conn(), QStringLiteral("DROP TABLE IF EXISTS TMP_ZORV_CENTRAL_CONCILIACAO"));
        EntriesTest::TearDown();
    }

    // Posts an entry and remembers its key under a name.
    qint64 lanca(const char *nome, Lancamento l)
    {
        const qint64 chave = mgr->Lancar(l);
        chaves[QString::fromLatin1(nome)] = chave;
        nomes[qMakePair(l.empresa, chave)] = QString::fromLatin1(nome);
        return chave;
    }
    static Lancamento com(Lancamento l, const char *documento, const char *complemento)
    {
        l.documento = QString::fromUtf8(documento);
        l.complemento = QString::fromUtf8(complemento);
        return l;
    }
    void marcaBase(const char *nome, const char *concD, const char *concC, int pendente, int empresa = 1)
    {
        Sql::exec(conn(), QStringLiteral("UPDATE ZORV_EMPRESAS_TLAN SET BDCONCD = ?, BDCONCC = ?, BDCONCILIACAOPENDENTE = ? "
                                         "WHERE BDCODEMP = ? AND BDCHAVE = ?"),
                  {concD ? QVariant(QString::fromLatin1(concD)) : QVariant(), concC ? QVariant(QString::fromLatin1(concC)) : QVariant(),
                   pendente, empresa, chaves.value(QString::fromLatin1(nome))});
    }
    void marcaPendente(int central, const char *nome, int lado, int estado, int empresa = 1)
    {
        Sql::exec(conn(), QStringLiteral("INSERT INTO TMP_ZORV_CENTRAL_CONCILIACAO (BDCENTRAL, BDCODEMP, BDCHAVE, BDTIPO, "
                                         "BDCONCILIACAO) VALUES (?, ?, ?, ?, ?)"),
                  {central, empresa, chaves.value(QString::fromLatin1(nome)), lado, estado});
    }

    // The bank fixture (see the file's comment), company 1 unless noted:
    //   antes  28/02 D banco 500,00            (before the period)
    //   e1     05/03 D banco 100,00 doc 000123 "Venda à vista"   debit reconciled
    //   e2     05/03 C banco  30,00 doc 55     "Aluguel março"   credit pending
    //   e3     10/03 D banco C banco 20,00     debit reconciled, credit not
//                                         (participants 901 / 902)
    //   e4     12/03 D banco  40,00 split on cost centre 10
    //   e7     07/03 D banco  60,00 company 2
    //   e8     15/03 D banco   9,00 corporate book only
    //   e9     20/03 caixa (another account)
    //   depois 01/04 D banco 7,00              (after the period)
    // Pending: centre 7 marks e2 credit 3 and e4 debit 5; centre 8 marks
    // e1 debit 4.
    void montaBanco()
    {
        lanca("antes", entry(1, QDate(2024, 2, 28), kBanco, kVendas, "500,00"));
        lanca("e1", com(entry(1, QDate(2024, 3, 5), kBanco, kVendas, "100,00"), "000123", "Venda à vista"));
        lanca("e2", com(entry(1, QDate(2024, 3, 5), kAluguel, kBanco, "30,00"), "55", "Aluguel março"));
        // Both sides on the bank: a transfer between two of its participants.
        Sql::exec(conn(), QStringLiteral("UPDATE PLANOS_TPLA SET BDPARTICIPANTE = 1 WHERE BDCODTPLA = ?"), {int(kBanco)});
        for (int p : {901, 902})
            Sql::exec(conn(), QStringLiteral("INSERT INTO TTERCEIRO (BDCODTER, BDNOMETER) VALUES (?, 'Agência')"), {p});
        Lancamento e3 = entry(1, QDate(2024, 3, 10), kBanco, kBanco, "20,00");
        e3.terceiroDebito = 901;
        e3.terceiroCredito = 902;
        lanca("e3", e3);
        Lancamento e4 = entry(1, QDate(2024, 3, 12), kBanco, kVendas, "40,00");
        e4.rateios = {{0, 0, 10, R("40,00"), 100}};
        lanca("e4", e4);
        lanca("e7", entry(2, QDate(2024, 3, 7), kBanco, kVendas, "60,00"));
        lanca("e8", entry(1, QDate(2024, 3, 15), kBanco, kVendas, "9,00", 2));
        lanca("e9", entry(1, QDate(2024, 3, 20), kCaixa, kVendas, "11,00"));
        lanca("depois", entry(1, QDate(2024, 4, 1), kBanco, kVendas, "7,00"));
        marcaBase("e1", "TRUE", "FALSE", 0);
        marcaBase("e2", nullptr, "FALSE", 2);
        marcaBase("e3", "TRUE", "F", 0);
        marcaPendente(kCentral, "e2", 1, scConciliadoProcesso);
        marcaPendente(kCentral, "e4", 0, scPendenteProcesso);
        marcaPendente(kOutraCentral, "e1", 0, scNaoConciliadoProcesso);
    }

    // The centre's parameters on the bank for March 2024, company 1, fiscal.
    static TParametersList parametrosBanco()
    {
        TParametersList p;
        p.Empresa = 1;
        p.ListaFiliais = QStringLiteral("1");
        p.PlanoContas = 10;
        p.Conta = kBanco;
        p.DataIni = QDate(2024, 3, 1);
        p.DataFim = QDate(2024, 3, 31);
        p.ExibirLancamentos = TSetStatusConciliacao::FromExibir(true, true, true);
        p.Central = kCentral;
        return p;
    }

    // Opens a select and gives its rows.
    std::unique_ptr<TSQLMGR> abre(const TSelectConciliacao &s)
    {
        std::unique_ptr<TSQLMGR> m(TSQLMGR::CreateMgr(nullptr));
        m->SetConnection(&conn());
        TZORV_EMPRESAS_TOBSMGR::AbrirSelect(*m, s);
        return m;
    }

    // The rows of a grid or balance select as "name:side", in row order.
    QStringList lados(TSQLMGR &m)
    {
        QStringList out;
        ClientDataSet &ds = m.DataSet();
        for (ds.First(); !ds.EOF(); ds.Next())
            out << QStringLiteral("%1:%2")
                       .arg(nomes.value(qMakePair(int(ds.FN("BDCODEMP").AsInteger()), ds.FN("BDCHAVE").AsInteger())))
                       .arg(ds.FN("BDDEBCRE").AsInteger());
        return out;
    }

    TZORV_EMPRESAS_TOBSMGR *obs = nullptr;
    QMap<QString, qint64> chaves;
    QMap<QPair<int, qint64>, QString> nomes;
};

} // namespace zorv::test
