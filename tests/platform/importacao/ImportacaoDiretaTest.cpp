// A migration's lines go from the resolution to the posting as entries,
// without the review datasets. The same lines posted either way must give
// the same rows (entries, splits, notes, keys) and the same refusal, and the
// migration handler must hear of every posted line with its key, codes and
// the file's texts.
#include "ImportacaoFixture.h"

#include "platform/db/Transaction.h"
#include "platform/importacao/PostagemImportacao.h"
#include "tests/support/ConferenciaSaldos.h"

#include <QSqlQuery>
#include <QSqlRecord>

using namespace zorv;
using namespace zorv::test;

namespace {

// Holds the two ways to post the same lines, through the review datasets and straight as entries,
// and a way to compare what each leaves in the tables.
class ImportacaoDireta : public ImportacaoTest {
protected:
    void TearDown() override
    {
        ConfereSaldos(conn());
        ImportacaoTest::TearDown();
    }

    // Lines with what the datasets carry: participants (one on an account
    // that takes none), splits by value and by percentage, a branch, the
    // books, reconciled sides, batch, document, note, and dates out of
    // order.
    static std::vector<RegistroImportado> linhas()
    {
        RegistroImportado a = registro(1, "10/03/2026", "12", "20", "1.000,00");
        a.participanteDebito = QStringLiteral("ALFA");
        a.historico = QStringLiteral("1");
        a.complemento = QStringLiteral("Venda à vista");
        a.documento = QStringLiteral("NF 10");
        // The spaces are deliberate: the migration handler must receive "L7".
        a.lote = QStringLiteral(" L7 ");
        a.contabilizacao = QStringLiteral("1");
        a.conciliado = QStringLiteral("D");
        a.notaExplicativa = QStringLiteral("Nota da venda");
        // The two splits, 600,00 and 400,00, add up to the entry's 1.000,00.
        a.rateios = {RateioImportado{1, QString(), QStringLiteral("1.01"), QString(), QStringLiteral("600,00")},
                     RateioImportado{1, QString(), QStringLiteral("1.02"), QString(), QStringLiteral("400,00")}};
        RegistroImportado b = registro(2, "11/03/2026", "21", "11", "50");
        b.participanteDebito = QStringLiteral("BETA");
        b.participanteCredito = QStringLiteral("ALFA");   // the cash account takes none
        // The branch moves this entry to company 2, as the expected values of the migration test
        // show; the other two stay in company 1.
        b.filial = QStringLiteral("11.111.111/0002-72");
        b.conciliado = QStringLiteral("S");
        // A split by percentage: 100 in the fourth field and no value in the fifth, the reverse of
        // the splits above.
        b.rateios = {RateioImportado{2, QString(), QStringLiteral("1.01"), QStringLiteral("100"), QString()}};
        // The last line has the earliest date. With keys given by date it must get key 1, so an
        // implementation that numbers in file order fails.
        RegistroImportado c = registro(3, "09/03/2026", "caixa", "3.1.01", "7,5");
        c.contabilizacao = QStringLiteral("2");
        return {a, b, c};
    }

    static OpcoesGravacaoImportacao opcoes()
    {
        OpcoesGravacaoImportacao o;
        o.empresa = 1;
        o.transacaoAutomatica = false;
        // Keys follow the entries' dates and not the order of the lines; the check on the first
        // posted row depends on it.
        o.chavesPorData = true;
        return o;
    }

    // Every column the posting writes but the stamp, of every row, in key order.
    QStringList linhasGravadas()
    {
        QStringList out;
        // Each query has a fixed order, since the two results are compared as lists and an
        // unordered query could differ without any difference in the data.
        const char *consultas[] = {
            "SELECT BDCODEMP, BDCHAVE, BDDATA, BDDEBITO, BDCODTERCEIROD, BDCREDITO, BDCODTERCEIROC, BDVALOR, "
            "BDCONTABILIZACAO, BDCODPLAPADRAO, BDCODHIST, BDCODTPHI, BDCOMPL, BDDCTO, BDLOTE, BDTIPOLAN, BDCONCD, "
            "BDCONCC, BDTIPOCONC, BDCODEMPREEACAOD, BDCODUNIIMOBACAOD, BDCODEMPREEACAOC, BDCODUNIIMOBACAOC "
            "FROM ZORV_EMPRESAS_TLAN ORDER BY BDCODEMP, BDCHAVE",
            "SELECT BDCODEMP, BDCHAVE, BDDEBCRE, BDCODCENTRO, BDCODTPCC, BDVALOR, BDPERCENTUAL FROM ZORV_EMPRESAS_TLCC "
            "ORDER BY BDCODEMP, BDCHAVE, BDCODTPCC",
            "SELECT BDCODEMP, BDCHAVE, BDDESCRICAO FROM ZORV_EMPRESAS_TLANNE ORDER BY BDCODEMP, BDCHAVE",
        };
        for (const char *sql : consultas) {
            QSqlQuery q = Sql::query(conn(), QString::fromLatin1(sql));
            while (q.next()) {
                QStringList campos;
                // A null is written as a mark of its own, so that a null on one side and an empty
                // text on the other count as different.
                for (int i = 0; i < q.record().count(); ++i)
                    campos << (q.value(i).isNull() ? QStringLiteral("<nulo>") : q.value(i).toString());
                // Rows from the three tables go into one list, entries first, then splits, then
                // notes, so one comparison covers them all.
                out << campos.join(QLatin1Char('|'));
            }
        }
        return out;
    }

    // Resolves the lines straight into entries, as a migration does.
    LancamentosImportacaoResolvidos resolveDireto(std::vector<RegistroImportado> registros)
    {
        ParametrosResolucao p;
        p.empresa = 1;
        // The resolution is built over the datasets even when its output goes elsewhere; the
        // checks below show that they stay empty.
        ClientDataSet *l = CriaLancamentosRevisao(&m_dono);
        ClientDataSet *r = CriaRateiosRevisao(&m_dono);
        TResolucaoImportacao res(conn(), p, *l, *r);
        LancamentosImportacaoResolvidos direto;
        // The direct output has to be set before Executa, which fills it.
        res.SetSaidaDireta(&direto);
        LeitorRegistrosTeste leitor(std::move(registros));
        res.Executa(leitor);
        EXPECT_EQ(l->RecordCount(), 0);
        EXPECT_EQ(r->RecordCount(), 0);
        return direto;
    }

    // What each posting leaves (undone afterwards), or its refusal.
    struct Postagem {
        QStringList linhas;
        QString recusa;
    };
    // Runs one posting inside a transaction and undoes it, so that both ways start from the same
    // tables and the same next key. Without the rollback the second posting would find the rows of
    // the first.
    template <class Grava>
    Postagem posta(Grava &&grava)
    {
        Postagem p;
        Transaction tx(conn());
        // Only an import refusal is an expected outcome and is kept as text; other exceptions
        // leave through here and fail the test.
        try {
            grava();
        } catch (const EImportacao &e) {
            p.recusa = e.message();
        }
        // Read before the rollback, while the posted rows are still visible. After a refusal this
        // shows whether part of the posting was left behind.
        p.linhas = linhasGravadas();
        tx.rollback();
        return p;
    }
};

} // namespace

TEST_P(ImportacaoDireta, AsDuasEntregasGravamAsMesmasLinhasERecusamIgual)
{
    const struct {
        const char *caso;
        std::vector<RegistroImportado> registros;
    } casos[] = {
        {"linhas resolvidas", linhas()},
        {"participante desconhecido",
         [] {
             std::vector<RegistroImportado> r = linhas();
             r[1].participanteDebito = QStringLiteral("GAMA");
             return r;
         }()},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        const Postagem pelosConjuntos = posta([&] {
            // Resolution and posting both happen inside the transaction, as in the direct way, so
            // a refusal from either step is caught alike.
            Resolvido r = resolve(c.registros);
            GravaImportacaoLancamentos(conn(), *r.lancamentos, r.rateios, nullptr, opcoes());
        });
        const Postagem direta = posta([&] {
            LancamentosImportacaoResolvidos d = resolveDireto(c.registros);
            // Unknown participants do not remove lines at this stage: all three must come out of
            // the resolution in both cases. A failure here leaves only the lambda, and the posting
            // is skipped.
            ASSERT_EQ(d.lancamentos.size(), 3u);
            GravaImportacaoLancamentos(conn(), d, opcoes());
        });
        // The two ways are compared with each other first; the branch below then fixes the result
        // itself, so that two equal but wrong outcomes do not pass.
        EXPECT_EQ(direta.recusa, pelosConjuntos.recusa);
        EXPECT_EQ(direta.linhas, pelosConjuntos.linhas);
        if (c.registros[1].participanteDebito == QLatin1String("GAMA")) {
            EXPECT_TRUE(direta.linhas.isEmpty());
            EXPECT_TRUE(direta.recusa.contains(QStringLiteral("Linha 2: participante débito \"GAMA\" não encontrado.")))
                << qPrintable(direta.recusa);
        } else {
            // Three entries, three splits, one note: keys follow the dates.
            ASSERT_EQ(direta.linhas.size(), 7);
            EXPECT_TRUE(direta.recusa.isEmpty()) << qPrintable(direta.recusa);
            // The first row is the line of 9 March, third in the file: company 1, key 1, debit
            // account 11, which "caixa" resolves to.
            EXPECT_TRUE(direta.linhas[0].startsWith(QLatin1String("1|1|2026-03-09|11|"))) << qPrintable(direta.linhas[0]);
        }
    }
}

namespace {
// Keeps both kinds of news the handler gets: lines refused, with the reason, and lines posted.
class ImportacaoDiretaTrata : public QObject, public ITrataMigracaoImportacao {
public:
    bool TrataLinhaNaoImportada(const RegistroImportado &r, const QString &motivo) override
    {
        recusadas << QStringLiteral("%1: %2").arg(r.linha).arg(motivo);
        return true;
    }
    // The parameter is a reference, so a copy is stored for the checks made after the run.
    void LancamentoPostado(const LancamentoPostadoMigracao &p) override { postados.push_back(p); }
    QStringList recusadas;
    std::vector<LancamentoPostadoMigracao> postados;
};
} // namespace

TEST_P(ImportacaoDireta, AMigracaoOuveCadaLinhaPostadaComSuaChaveECodigos)
{
    std::vector<RegistroImportado> registros = linhas();
    // Added last on purpose: the refused line leaves no gap, so the i-th posted entry still
    // matches the i-th record.
    registros.push_back(registro(4, "12/03/2026", "99", "20", "1"));   // no such account: handed over
    ImportacaoDiretaTrata trata;
    auto *w = TImportacaoLancamentoContabilTxtMgr::CreateMgr(&m_dono);
    TInconsistencias_QZM lista;
    lista.SetSilencioso(true);
    w->SetConexao(&conn());
    w->SetInconsistencias_QZM(&lista);
    w->SetCodEmpValor(1);
    w->SetTransacaoAutomaticaValor(false);
    // The reader supplies the records, so no file or layout is set. It is given a copy, because
    // the dates of registros are compared at the end.
    w->SetLeitor(std::make_unique<LeitorRegistrosTeste>(registros));
    w->FIsMigracao = true;
    w->FDAOTrataMigracao = &trata;
    ASSERT_TRUE(w->Execute()) << qPrintable(lista.Texto());
    EXPECT_EQ(trata.recusadas,
              QStringList{QStringLiteral("4: Linha 4: conta débito \"99\" não encontrada no plano de contas 1.")});
    // In migration mode the lines bypass the review dataset, yet three entries are reported as
    // posted.
    EXPECT_EQ(w->Lancamentos()->RecordCount(), 0);
    EXPECT_EQ(w->UltimaGravacao().lancamentos, 3);

    const struct {
        qint64 linha;
        int empresa;
        std::optional<int> debito, credito, terceiroD, terceiroC, historico;
        const char *debitoArq, *creditoArq, *valor, *lote, *complemento;
    } esperados[] = {
        {1, 1, kImpClientes, kImpReceita, 1, std::nullopt, 1, "12", "20", "1000.00", "L7", "Venda à vista"},
        {2, 2, kImpDespesa, kImpCaixa, 2, std::nullopt, std::nullopt, "21", "11", "50.00", "", ""},
        {3, 1, kImpCaixa, kImpReceita, std::nullopt, std::nullopt, std::nullopt, "caixa", "3.1.01", "7.50", "", ""},
    };
    // Must stop here on a mismatch, since the loop indexes both lists together.
    ASSERT_EQ(trata.postados.size(), std::size(esperados));
    for (std::size_t i = 0; i < std::size(esperados); ++i) {
        const auto &e = esperados[i];
        const LancamentoPostadoMigracao &p = trata.postados[i];
        SCOPED_TRACE(e.linha);
        EXPECT_EQ(p.linha, e.linha);
        EXPECT_EQ(p.debito, e.debito);
        EXPECT_EQ(p.credito, e.credito);
        EXPECT_EQ(p.terceiroD, e.terceiroD);
        EXPECT_EQ(p.terceiroC, e.terceiroC);
        EXPECT_EQ(p.historico, e.historico);
        EXPECT_EQ(p.debitoArq, QString::fromUtf8(e.debitoArq));
        EXPECT_EQ(p.creditoArq, QString::fromUtf8(e.creditoArq));
        EXPECT_EQ(p.valor, Currency::parseDb(QString::fromLatin1(e.valor)));
        EXPECT_EQ(p.lote, QString::fromUtf8(e.lote));
        EXPECT_EQ(p.complemento, QString::fromUtf8(e.complemento));
        // The key reported is the entry posted from that line.
        EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT BDDATA FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = ? AND "
                                                     "BDCHAVE = ?"),
                              {e.empresa, p.chave})
                      .toDate(),
                  p.data);
        // Closes the circle: the date in the database equals the reported one, and that equals the
        // date text of the record it came from.
        EXPECT_EQ(p.data, TImportacaoLancamentoContabilTxtMgr::ConverteData(registros[i].data, e.linha));
    }
}

ZORV_ON_EACH_BACKEND(ImportacaoDireta);
