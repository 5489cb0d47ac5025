// The migration handler: mapping lookups, the rows a company run leaves
// (entries posted through the import worker with their migrated-entry rows,
// unmapped lines not integrated), run numbers, the compare of a second run,
// a failed run rolled back to its status-5 row, and a run killed halfway.

#include "tests/platform/importacao/ImportacaoFixture.h"
#include "tests/support/ConferenciaSaldos.h"
#include "tests/support/ProcessoFilho.h"

#include "platform/db/Transaction.h"
#include "platform/migracao/TTrataDeParaMigracaoLancamentos.h"

#include <QCoreApplication>
#include <QProcess>
#include <QThread>

#include <cstdio>

using namespace zorv;
using namespace zorv::test;

namespace {

// Source accounts 100 ("1.01.001" -> 11 CAIXA), 101 (unlinked), 102 ("3.01"
// -> 20 RECEITA); source cost centres 50 ("01.01" -> 5), 51 (unlinked).
void trataDeParaCriaMapeamentos(Connection &c)
{
    Sql::exec(c, QStringLiteral("INSERT INTO ZORV_CONF_DE_PARA_PLANO_CONTAS (BDCODPLAPADRAO, BDCODPREP, BDCODTPLADE, "
                                "BDCTALONDE, BDNOMCTADE, BDCODTPLAPARA) VALUES (1, 1, 100, '1.01.001', 'Caixa', 11), "
                                "(1, 1, 101, '1.01.002', 'Bancos', NULL), (1, 1, 102, '3.01', 'Vendas', 20)"));
    Sql::exec(c, QStringLiteral("INSERT INTO ZORV_CONF_DE_PARA_CENTRO_CUSTO (BDCODCENTRO, BDCODPREP, BDCODTPCC_DE, "
                                "BDCTALON_DE, BDNOMCTA_DE, BDCODTPCC_PARA) VALUES (1, 2, 50, '01.01', 'Loja', 5), "
                                "(1, 2, 51, '01.02', 'Fábrica', NULL)"));
}

TParametrosTela trataDeParaParametros()
{
    TParametrosTela p;
    p.CodPlanoOnline = 7;
    p.CodPlanoContas = 1;
    p.CodMigracao = 3;
    p.Migracao = tiGerador;
    p.MigrarPartirDe = QDate(2026, 2, 1);
    p.DeParaPlanoContas = 1;
    p.UtilizarCC = true;
    p.PlanoCentro = 1;
    p.DeParaCC = 2;
    p.CodUsuario = 9;
    return p;
}

class TrataDePara : public ImportacaoTest {
protected:
    void SetUp() override
    {
        ImportacaoTest::SetUp();
        trataDeParaCriaMapeamentos(conn());
        m_lista.SetSilencioso(true);
    }
    void TearDown() override
    {
        ConfereSaldos(conn());
        ImportacaoTest::TearDown();
    }

    std::unique_ptr<TTrataDeParaMigracaoLancamentos> handler(const TParametrosTela &p, int empresa = 1)
    {
        auto h = std::make_unique<TTrataDeParaMigracaoLancamentos>();
        h->SetConexao(&conn());
        h->SetParametrosTela(p);
        h->FInconsistencia = &m_resumo;
        h->setCodEmp(empresa);
        return h;
    }

    // One company run through the worker in migration mode; answers the status.
    int migra(const TParametrosTela &p, std::vector<RegistroImportado> registros, int empresa = 1)
    {
        auto h = handler(p, empresa);
        h->IniciaMigracao();
        TImportacaoLancamentoContabilTxtMgr w(&m_dono);
        w.FIsMigracao = true;
        w.FDAOTrataMigracao = h.get();
        w.SetTypeLancamento(tlMigracaoContabilTeste);
        w.SetCodEmpValor(empresa);
        w.SetDataIniValor(p.MigrarPartirDe);
        w.SetTransacaoAutomaticaValor(false);
        w.SetInconsistencias_QZM(&m_lista);
        w.SetLeitor(std::make_unique<LeitorRegistrosTeste>(std::move(registros)));
        if (!w.Execute())
            h->Falhou(m_lista.TextoErros());
        return h->FinalizaMigracao();
    }

    static RegistroImportado comCentro(RegistroImportado r, const char *centro, const char *valor)
    {
        RateioImportado ra;
        ra.linha = r.linha;
        ra.centro = QString::fromLatin1(centro);
        ra.valor = QString::fromLatin1(valor);
        r.rateios.push_back(ra);
        return r;
    }

    // "line status debit credit debitArq creditArq posted?" of the run, by BDCHAVE.
    QStringList migrados(int ordem, int empresa = 1)
    {
        QStringList l;
        QSqlQuery q = Sql::query(conn(),
                                 QStringLiteral("SELECT BDCHAVE, BDEDITCHAVE, BDSTATUS, BDDEBITO, BDCREDITO, BDDEBITOARQ, "
                                                "BDCREDITOARQ, BDCHAVELANC, BDVALOR FROM ZORV_TLAN_MIGRACAO WHERE "
                                                "BDCODEMP = ? AND BDORDEM = ? ORDER BY BDCHAVE"),
                                 {empresa, ordem});
        while (q.next())
            l << QStringLiteral("%1 L%2 s%3 %4/%5 [%6/%7] %8 %9")
                     .arg(q.value(0).toLongLong())
                     .arg(q.value(1).toString())
                     .arg(q.value(2).toInt())
                     .arg(q.value(3).isNull() ? QStringLiteral("-") : q.value(3).toString())
                     .arg(q.value(4).isNull() ? QStringLiteral("-") : q.value(4).toString())
                     .arg(q.value(5).toString(), q.value(6).toString())
                     .arg(q.value(7).isNull() ? QStringLiteral("não postado") : QStringLiteral("postado"))
                     .arg(moedaDaColuna(q.value(8)).toString());
        return l;
    }
    QStringList inconsistencias(int ordem, int empresa = 1)
    {
        QStringList l;
        QSqlQuery q = Sql::query(conn(),
                                 QStringLiteral("SELECT BDSEQ, BDCHAVE, BDINCONSISTENCIA FROM ZORV_MIGRACAO_INCONSISTENCIAS "
                                                "WHERE BDCODEMP = ? AND BDORDEM = ? ORDER BY BDSEQ"),
                                 {empresa, ordem});
        while (q.next())
            l << QStringLiteral("%1 %2").arg(q.value(1).toLongLong()).arg(q.value(2).toString());
        return l;
    }
    QStringList corridas(int empresa = 1)
    {
        QStringList l;
        QSqlQuery q = Sql::query(conn(),
                                 QStringLiteral("SELECT BDORDEM, BDCODSTATUS, BDCODUSUARIO, BDDATAEXECUTADO, BDCONFERIDO "
                                                "FROM ZORV_EMP_TCONF_TLAN_MIGRACAO WHERE BDCODPLANOONLINE = 7 AND "
                                                "BDCODIGO = 3 AND BDCODEMP = ? ORDER BY BDORDEM"),
                                 {empresa});
        while (q.next())
            l << QStringLiteral("%1:%2 u%3 %4 %5")
                     .arg(q.value(0).toInt())
                     .arg(q.value(1).toInt())
                     .arg(q.value(2).toInt())
                     .arg(q.value(3).toDate() == QDate::currentDate() ? QStringLiteral("hoje") : q.value(3).toString())
                     .arg(q.value(4).toString());
        return l;
    }
    qint64 entradas(int empresa = 1)
    {
        return Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = ?"), {empresa})
            .toLongLong();
    }

    static constexpr int tlMigracaoContabilTeste = 85;
    TInconsistencias_QZM m_lista;
    TInconsistencias_QZM m_resumo;
};

TEST_P(TrataDePara, MapeamentosPorCodigoOuClassificacao)
{
    auto h = handler(trataDeParaParametros());
    h->IniciaMigracao();
    ASSERT_FALSE(h->Falhando());
    const struct {
        const char *texto;
        std::optional<int> conta, centro;
    } casos[] = {
        {"100", 11, std::nullopt},     // source code
        {" 100 ", 11, std::nullopt},   // trimmed
        {"1.01.001", 11, std::nullopt}, // source classification
        {"101", std::nullopt, std::nullopt},      // known, unlinked
        {"1.01.002", std::nullopt, std::nullopt}, // its classification, unlinked
        {"999", std::nullopt, std::nullopt},      // unknown
        {"1.1.1", std::nullopt, std::nullopt},    // classifications match exactly, not normalised
        {"", std::nullopt, std::nullopt},
        {"50", std::nullopt, 5},
        {"01.01", std::nullopt, 5},
        {"51", std::nullopt, std::nullopt},
        {"01.02", std::nullopt, std::nullopt},
    };
    for (const auto &c : casos) {
        EXPECT_EQ(h->ContaDestino(QString::fromLatin1(c.texto)), c.conta) << c.texto;
        EXPECT_EQ(h->CentroDestino(QString::fromLatin1(c.texto)), c.centro) << c.texto;
    }
    EXPECT_EQ(h->FinalizaMigracao(), 1);
    EXPECT_EQ(corridas(), QStringList{QStringLiteral("1:1 u9 hoje FALSE")});
    EXPECT_EQ(m_resumo.Texto(), QStringLiteral("Informação: Empresa 1: migração realizada com sucesso."));

    // Without cost centres the cost-centre mapping is not read.
    TParametrosTela semCC = trataDeParaParametros();
    semCC.UtilizarCC = false;
    auto h2 = handler(semCC);
    h2->IniciaMigracao();
    EXPECT_EQ(h2->CentroDestino(QStringLiteral("50")), std::nullopt);
    EXPECT_EQ(h2->ContaDestino(QStringLiteral("102")), 20);
    EXPECT_EQ(h2->FinalizaMigracao(), 1);
    EXPECT_EQ(h2->Ordem(), 2);
}

TEST_P(TrataDePara, LancamentosPassamPelosMapeamentosELinhasSemVinculoFicamNaoIntegradas)
{
    const std::vector<RegistroImportado> registros = {
        comCentro(registro(2, "10/03/2026", "100", "102", "150,00"), "50", "150,00"),
        registro(3, "11/03/2026", "1.01.001", "3.01", "20,00"),
        registro(4, "12/03/2026", "101", "102", "5,00"),
        comCentro(registro(5, "13/03/2026", "100", "102", "7,00"), "51", "7,00"),
        registro(6, "14/03/2026", "999", "1.01.001", "8,00"),
        registro(7, "15/01/2026", "100", "102", "9,00"), // before the first migrated date
    };
    EXPECT_EQ(migra(trataDeParaParametros(), registros), 2);

    EXPECT_EQ(migrados(1), (QStringList{
                               QStringLiteral("1 L2 s1 11/20 [100/102] postado 150,00"),
                               QStringLiteral("2 L3 s1 11/20 [1.01.001/3.01] postado 20,00"),
                               QStringLiteral("3 L4 s2 -/20 [101/102] não postado 5,00"),
                               QStringLiteral("4 L5 s2 11/20 [100/102] não postado 7,00"),
                               QStringLiteral("5 L6 s2 -/11 [999/1.01.001] não postado 8,00"),
                           }));
    EXPECT_EQ(inconsistencias(1), (QStringList{
                                      QStringLiteral("3 Conta 101 sem vínculo no de/para do plano de contas."),
                                      QStringLiteral("4 Centro de custo 51 sem vínculo no de/para do plano de "
                                                     "centro de custo."),
                                      QStringLiteral("5 Conta 999 sem vínculo no de/para do plano de contas."),
                                  }));
    EXPECT_EQ(corridas(), QStringList{QStringLiteral("1:2 u9 hoje FALSE")});

    // The posted entries are the ones the rows point to, of the migration type,
    // and the split went to the mapped cost centre.
    QSqlQuery q = Sql::query(conn(), QStringLiteral("SELECT M.BDEDITCHAVE, L.BDDATA, L.BDDEBITO, L.BDCREDITO, L.BDVALOR, "
                                                    "L.BDTIPOLAN FROM ZORV_TLAN_MIGRACAO M JOIN ZORV_EMPRESAS_TLAN L ON "
                                                    "L.BDCODEMP = M.BDCODEMP AND L.BDCHAVE = M.BDCHAVELANC "
                                                    "ORDER BY M.BDCHAVE"));
    QStringList postados;
    while (q.next())
        postados << QStringLiteral("L%1 %2 %3/%4 %5 t%6")
                        .arg(q.value(0).toString(), q.value(1).toDate().toString(Qt::ISODate))
                        .arg(q.value(2).toInt())
                        .arg(q.value(3).toInt())
                        .arg(moedaDaColuna(q.value(4)).toString())
                        .arg(q.value(5).toInt());
    EXPECT_EQ(postados, (QStringList{QStringLiteral("L2 2026-03-10 11/20 150,00 t85"),
                                     QStringLiteral("L3 2026-03-11 11/20 20,00 t85")}));
    EXPECT_EQ(entradas(), 2);
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLCC T JOIN ZORV_TLAN_MIGRACAO M "
                                                 "ON M.BDCHAVELANC = T.BDCHAVE AND M.BDCODEMP = T.BDCODEMP WHERE "
                                                 "M.BDEDITCHAVE = '2' AND T.BDCODTPCC = 5 AND T.BDCODCENTRO = 1"))
                  .toInt(),
              1);
    EXPECT_EQ(m_resumo.Texto(), QStringLiteral("Atenção: Empresa 1: migração realizada com inconsistências."));
}

TEST_P(TrataDePara, ComparacaoNaoPostaDuasVezesOQueJaFoiIntegrado)
{
    const std::vector<RegistroImportado> registros = {
        registro(2, "10/03/2026", "100", "102", "10,00"),
        registro(3, "10/03/2026", "100", "102", "10,00"), // identical: a second entry, not a repeat
        registro(4, "12/03/2026", "101", "102", "5,00"),
    };
    TParametrosTela p = trataDeParaParametros();
    p.CompararLancamentos = true;
    EXPECT_EQ(migra(p, registros), 2);
    EXPECT_EQ(entradas(), 2);

    // Again, and with one more line: only the new one is posted; the line
    // never integrated is tried again.
    std::vector<RegistroImportado> mais = registros;
    mais.push_back(registro(5, "13/03/2026", "100", "102", "10,00"));
    mais.push_back(registro(6, "10/03/2026", "100", "102", "10,00")); // a third identical one
    EXPECT_EQ(migra(p, mais), 2);
    EXPECT_EQ(entradas(), 4);
    EXPECT_EQ(migrados(2), (QStringList{QStringLiteral("1 L4 s2 -/20 [101/102] não postado 5,00"),
                                        QStringLiteral("2 L5 s1 11/20 [100/102] postado 10,00"),
                                        QStringLiteral("3 L6 s1 11/20 [100/102] postado 10,00")}));
    EXPECT_EQ(inconsistencias(2), (QStringList{QStringLiteral("1 Conta 101 sem vínculo no de/para do plano de contas."),
                                               QStringLiteral("0 2 lançamento(s) já importado(s) foram ignorados.")}));

    // Without the compare the same file is posted again.
    p.CompararLancamentos = false;
    migra(p, registros);
    EXPECT_EQ(entradas(), 6);
    EXPECT_EQ(corridas(), (QStringList{QStringLiteral("1:2 u9 hoje FALSE"), QStringLiteral("2:2 u9 hoje FALSE"),
                                       QStringLiteral("3:2 u9 hoje FALSE")}));
}

TEST_P(TrataDePara, ChaveDeOrigemDependeDosTextosEDaOcorrencia)
{
    const RegistroImportado a = registro(2, "10/03/2026", "100", "102", "10,00");
    RegistroImportado espacos = registro(9, " 10/03/2026 ", "100 ", " 102", "10,00");
    RegistroImportado outroValor = registro(2, "10/03/2026", "100", "102", "10,01");
    RegistroImportado outroCentro = comCentro(a, "50", "10,00");
    const QString ka = TTrataDeParaMigracaoLancamentos::ChaveOrigemPlanilha(a, 1);
    EXPECT_EQ(ka.size(), 42);
    EXPECT_TRUE(ka.endsWith(QStringLiteral("#1")));
    // The form the keys kept by earlier runs have: lower-case hex of the
    // summary, "#", the occurrence.
    const QString hex = QString::fromLatin1(TTrataDeParaMigracaoLancamentos::ResumoRegistro(a).toHex());
    EXPECT_EQ(ka, hex + QStringLiteral("#1"));
    EXPECT_EQ(TTrataDeParaMigracaoLancamentos::ChaveOrigemPlanilha(a, 12), hex + QStringLiteral("#12"));
    EXPECT_EQ(TTrataDeParaMigracaoLancamentos::ChaveOrigemPlanilha(espacos, 1), ka); // line and blanks do not count
    EXPECT_NE(TTrataDeParaMigracaoLancamentos::ChaveOrigemPlanilha(a, 2), ka);
    EXPECT_NE(TTrataDeParaMigracaoLancamentos::ChaveOrigemPlanilha(outroValor, 1), ka);
    EXPECT_NE(TTrataDeParaMigracaoLancamentos::ChaveOrigemPlanilha(outroCentro, 1), ka);
    // Texts that run together differently are different entries.
    EXPECT_NE(TTrataDeParaMigracaoLancamentos::ChaveOrigemPlanilha(registro(2, "1", "12", "3", "1"), 1),
              TTrataDeParaMigracaoLancamentos::ChaveOrigemPlanilha(registro(2, "1", "1", "23", "1"), 1));
}

TEST_P(TrataDePara, SemCentroDeCustoORateioECaidoEOLancamentoPostadoInteiro)
{
    TParametrosTela p = trataDeParaParametros();
    p.UtilizarCC = false;
    EXPECT_EQ(migra(p, {comCentro(registro(2, "10/03/2026", "100", "102", "150,00"), "51", "150,00")}), 1);
    EXPECT_EQ(migrados(1), QStringList{QStringLiteral("1 L2 s1 11/20 [100/102] postado 150,00")});
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLCC")).toInt(), 0);
}

// A failure of any kind rolls the company back whole and leaves the run
// row alone with status 5 and the reason.
TEST_P(TrataDePara, FalhaDesfazAEmpresaEDeixaSoACorridaComStatus5)
{
    const std::vector<RegistroImportado> registros = {registro(2, "10/03/2026", "100", "102", "10,00"),
                                                      registro(3, "12/03/2026", "101", "102", "5,00")};
    EXPECT_EQ(migra(trataDeParaParametros(), registros), 2);
    const qint64 antes = entradas();

    // Falhou after the entries were posted.
    {
        auto h = handler(trataDeParaParametros());
        h->IniciaMigracao();
        TImportacaoLancamentoContabilTxtMgr w(&m_dono);
        w.FIsMigracao = true;
        w.FDAOTrataMigracao = h.get();
        w.SetCodEmpValor(1);
        w.SetTransacaoAutomaticaValor(false);
        w.SetInconsistencias_QZM(&m_lista);
        w.SetLeitor(std::make_unique<LeitorRegistrosTeste>(registros));
        ASSERT_TRUE(w.Execute());
        EXPECT_EQ(entradas(), antes + 1); // inside the open transaction
        h->Falhou(QStringLiteral("Cancelado."));
        EXPECT_EQ(h->FinalizaMigracao(), 5);
        EXPECT_EQ(h->Ordem(), 2);
    }
    // A statement refused inside the company's transaction (a BDCHAVE used
    // twice) fails the transaction: the same outcome, with the database's reason.
    {
        auto h = handler(trataDeParaParametros());
        h->IniciaMigracao();
        LancamentoMigrado l;
        l.chave = 7;
        h->RegistraLancamento(l);
        h->RegistraLancamento(l);
        EXPECT_EQ(h->FinalizaMigracao(), 5);
    }
    EXPECT_EQ(entradas(), antes);
    EXPECT_EQ(corridas(), (QStringList{QStringLiteral("1:2 u9 hoje FALSE"), QStringLiteral("2:5 u9 hoje FALSE"),
                                       QStringLiteral("3:5 u9 hoje FALSE")}));
    EXPECT_TRUE(migrados(2).isEmpty());
    EXPECT_TRUE(migrados(3).isEmpty());
    EXPECT_EQ(inconsistencias(2), QStringList{QStringLiteral("0 Cancelado.")});
    const QStringList reason = inconsistencias(3);
    ASSERT_EQ(reason.size(), 1);
    EXPECT_TRUE(reason[0].startsWith(QStringLiteral("0 "))) << reason[0].toStdString();
    EXPECT_GT(reason[0].size(), 4);
    EXPECT_TRUE(m_resumo.Texto().contains(QStringLiteral("Empresa 1: processo não realizado. Cancelado.")))
        << m_resumo.Texto().toStdString();

    // A company the runner says is not performed: status 5 with that text.
    auto h = handler(trataDeParaParametros(), 4);
    h->IniciaMigracao();
    h->SetInconsistenciasMigracao(QStringLiteral("Outro plano."), false);
    EXPECT_EQ(h->FinalizaMigracao(), 5);
    EXPECT_EQ(corridas(4), QStringList{QStringLiteral("1:5 u9 hoje FALSE")});
    EXPECT_EQ(inconsistencias(1, 4), QStringList{QStringLiteral("0 Outro plano.")});
}

TEST_P(TrataDePara, CorridaDeParticipantesGuardaParticipantesESuasInconsistencias)
{
    auto h = handler(trataDeParaParametros(), 0);
    h->IniciaMigracao();
    h->RegistraTerceiro({31, QStringLiteral("Alfa Ltda"), QStringLiteral("ALFA"), QStringLiteral("11.222.333/0001-81"), 0});
    h->RegistraTerceiro({32, QStringLiteral("Beta"), QString(), QString(), 1});
    h->RegistraInconsistenciaTerceiro(32, QStringLiteral("CNPJ/CPF inválido."));
    EXPECT_EQ(h->FinalizaMigracao(), 2);
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM ZORV_TERCEIRO_MIGRACAO WHERE BDCODEMP = 0 AND "
                                                 "BDORDEM = 1")).toInt(),
              2);
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT BDINCONSISTENCIA FROM ZORV_TERCEIRO_INCON_MIGRACAO WHERE "
                                                 "BDCODTER = 32 AND BDSEQ = 1")).toString(),
              QStringLiteral("CNPJ/CPF inválido."));
}

// --- a migration killed halfway -------------------------------------------------------

const char *const kTrataDeParaEnvUrl = "ZORV_TRATADEPARA_URL";
const char *const kTrataDeParaPronto = "ZORV-TRATADEPARA-PRONTO";

// Stops the second company's run once its entries are posted (its rows
// being written, nothing committed) and waits to be killed.
class TrataDeParaParaNoMeio : public TTrataDeParaMigracaoLancamentos {
public:
    void LancamentoPostado(const LancamentoPostadoMigracao &l) override
    {
        TTrataDeParaMigracaoLancamentos::LancamentoPostado(l);
        if (Empresa() == 4 && l.linha == 3) {
            std::fputs(kTrataDeParaPronto, stdout);
            std::fputs("\n", stdout);
            std::fflush(stdout);
            QThread::sleep(120);
        }
    }
};

std::vector<RegistroImportado> trataDeParaRegistrosFilho()
{
    std::vector<RegistroImportado> r;
    for (int i = 2; i <= 401; ++i) {
        RegistroImportado g;
        g.linha = i;
        g.data = QStringLiteral("%1/03/2026").arg(1 + i % 28, 2, 10, QLatin1Char('0'));
        g.debito = QStringLiteral("100");
        g.credito = QStringLiteral("102");
        g.valor = QStringLiteral("%1,00").arg(i);
        r.push_back(g);
    }
    return r;
}

TEST(TrataDeParaFilho, DISABLED_MigraDuasEmpresasEParaNaSegunda)
{
    const QString url = qEnvironmentVariable(kTrataDeParaEnvUrl);
    ASSERT_FALSE(url.isEmpty());
    Connection c(url);
    QObject dono;
    for (int empresa : {1, 4}) {
        TrataDeParaParaNoMeio h;
        h.SetConexao(&c);
        h.SetParametrosTela(trataDeParaParametros());
        h.setCodEmp(empresa);
        h.IniciaMigracao();
        TImportacaoLancamentoContabilTxtMgr w(&dono);
        TInconsistencias_QZM lista;
        w.FIsMigracao = true;
        w.FDAOTrataMigracao = &h;
        w.SetCodEmpValor(empresa);
        w.SetTransacaoAutomaticaValor(false);
        w.SetInconsistencias_QZM(&lista);
        w.SetLeitor(std::make_unique<LeitorRegistrosTeste>(trataDeParaRegistrosFilho()));
        ASSERT_TRUE(w.Execute()) << lista.Texto().toStdString();
        ASSERT_EQ(h.FinalizaMigracao(), 1);
    }
    ADD_FAILURE() << "not killed";
}

class TrataDeParaInterrompida : public TrataDePara {
protected:
    TestDatabase::Options options() const override { return {TestDatabase::Storage::File, true}; }
};

TEST_P(TrataDeParaInterrompida, EmpresaInterrompidaNaoDeixaNadaEAAnteriorFicaInteira)
{
    QProcess filho;
    QProcessEnvironment env = ambienteProcessoFilho();
    env.insert(QString::fromLatin1(kTrataDeParaEnvUrl), db().url());
    filho.setProcessEnvironment(env);
    filho.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    filho.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=TrataDeParaFilho.DISABLED_MigraDuasEmpresasEParaNaSegunda"),
                 QStringLiteral("--gtest_also_run_disabled_tests")});
    ASSERT_TRUE(filho.waitForStarted(30000));
    QByteArray saida;
    while (!saida.contains(kTrataDeParaPronto)) {
        if (!filho.waitForReadyRead(120000)) {
            ADD_FAILURE() << "the child did not get to its line:\n" << saida.toStdString();
            break;
        }
        saida += filho.readAllStandardOutput();
    }
    filho.kill();
    ASSERT_TRUE(filho.waitForFinished(30000));
    EXPECT_EQ(filho.exitStatus(), QProcess::CrashExit);

    EXPECT_EQ(entradas(1), 400);
    EXPECT_EQ(migrados(1, 1).size(), 400);
    EXPECT_EQ(corridas(1), QStringList{QStringLiteral("1:1 u9 hoje FALSE")});
    EXPECT_EQ(entradas(4), 0);
    EXPECT_TRUE(migrados(1, 4).isEmpty());
    EXPECT_TRUE(corridas(4).isEmpty());
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM ZORV_MIGRACAO_INCONSISTENCIAS")).toInt(), 0);
    // The balances are checked against a rebuild in TearDown.
}

} // namespace

ZORV_ON_EACH_BACKEND(TrataDePara);
ZORV_ON_EACH_BACKEND(TrataDeParaInterrompida);
