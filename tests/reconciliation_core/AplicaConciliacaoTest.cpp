// Applying a centre's marks: what the entries store afterwards, the audit,
// the notes and the pending marks — and that a failure anywhere leaves all of
// them as they were.

#include "reconciliation/AplicaConciliacao.h"
#include "reconciliation/uStringList_CentralConciliacao.h"
#include "reconciliation/uZORV_EMPRESAS_TOBSMGR.h"

#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/services/Dialogs.h"
#include "tests/platform/accounting_entries/EntriesFixture.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>

namespace zorv::test {
namespace {

// Applies marks through TAplicaConciliacao on a test database and checks what the entries, the
// audit log, the notes and the pending marks hold afterwards. The usual path is: lancamento stores
// an entry, marca records a mark in pendentes, linha combines the stored state and the mark into a
// row, Prepara turns rows into a plan, and Aplica writes the plan. Rows are snapshots, so a mark
// has to be set before linha is called. Aplica returns an empty string on success and an error
// text otherwise. The failure fixture compares a Fotografia taken before an apply with one taken
// after it.
const QDate kDiaConc(2024, 5, 10);

// The reconciliation columns of an entry as stored.
struct Gravado {
    // The flags are text, TRUE or FALSE, and may be NULL in the table. A NULL is read back as an
    // empty string, and QString compares null and empty as equal.
    QString concD;
    QString concC;
    // One number from 0 to 8 covers both sides and the origin of each. Kind 7 has both sides
    // reconciled; taking the credit out of it leaves 4, the debit's part alone.
    int tipo = 0;
    // A bit mask of the pending sides: 1 is the debit, 2 the credit, and 3 both.
    int pendente = 0;
    bool operator==(const Gravado &) const = default;
};

// GoogleTest uses this operator to print the two values when an EXPECT_EQ fails; without it the
// message would show only raw bytes.
std::ostream &operator<<(std::ostream &os, const Gravado &g)
{
    return os << "D=" << g.concD.toStdString() << " C=" << g.concC.toStdString() << " tipo=" << g.tipo
              << " pend=" << g.pendente;
}

// Holds one centre for each test. The number 1 given to pendentes in SetUp must agree with the one
// in linhasTrabalho and abreNotas, or the marks, the work rows and the notes would belong to
// different centres.
class AplicaConciliacaoTest : public EntriesTest {
protected:
    void SetUp() override
    {
        EntriesTest::SetUp();
        Connection::setDefaultConnection(&conn());
        // setDialogService takes ownership, so a plain pointer is kept to read the failures later.
        // It is valid only while this service is installed.
        auto d = std::make_unique<ScriptedDialogs>();
        dialogs = d.get();
        m_dialogosAnteriores = setDialogService(std::move(d));
        pendentes = std::make_unique<TStringList_CentralConciliacao>(nullptr, 1, &conn());
    }
    void TearDown() override
    {
        // Both objects were given a pointer to conn(), so they go before the base fixture is torn
        // down.
        pendentes.reset();
        notas.reset();
        // This has to come before the former service is put back: that call returns the scripted
        // one, the result is dropped, and dialogs would then point to a destroyed object.
        EXPECT_TRUE(dialogs->failures().isEmpty()) << dialogs->failures().join(QLatin1Char('\n')).toStdString();
        setDialogService(std::move(m_dialogosAnteriores));
        Connection::setDefaultConnection(nullptr);
        EntriesTest::TearDown();
    }

    // An entry of company 1 on the bank account (debit) against sales, with
    // its reconciliation columns set as given.
    qint64 lancamento(const Gravado &g, const char *valor = "100,00", int debito = kBanco, int credito = kVendas)
    {
        Lancamento l = entry(1, kDiaConc, debito, credito, valor);
        // Lancar creates the row and returns its key. Plain SQL then overwrites the reconciliation
        // columns, so a test can start from a chosen combination, NULL flags included, whatever
        // Lancar stored there.
        const qint64 chave = mgr->Lancar(l);
        Sql::exec(conn(),
                  QStringLiteral("UPDATE ZORV_EMPRESAS_TLAN SET BDCONCD = ?, BDCONCC = ?, BDTIPOCONC = ?, "
                                 "BDCONCILIACAOPENDENTE = ? WHERE BDCODEMP = 1 AND BDCHAVE = ?"),
                  {texto(g.concD), texto(g.concC), g.tipo, g.pendente, chave});
        return chave;
    }

    // A null text binds NULL.
    static QVariant texto(const QString &s) { return s.isNull() ? QVariant() : QVariant(s); }

    Gravado gravado(qint64 chave)
    {
        QSqlQuery q = Sql::query(conn(),
                                 QStringLiteral("SELECT BDCONCD, BDCONCC, BDTIPOCONC, BDCONCILIACAOPENDENTE FROM "
                                                "ZORV_EMPRESAS_TLAN WHERE BDCODEMP = 1 AND BDCHAVE = ?"),
                                 {chave});
        // A missing entry gives a value that no expected state equals, so the comparison fails
        // with a readable text.
        if (!q.next())
            return {QStringLiteral("(excluído)"), {}, -1, -1};
        return {q.value(0).toString(), q.value(1).toString(), q.value(2).toInt(), q.value(3).toInt()};
    }

    // The grid row of a side as the centre loads it: stored state from the
    // entry, current state from the pending marks.
    TLinhaAplicacao linha(qint64 chave, int lado)
    {
        QSqlQuery q = Sql::query(conn(),
                                 QStringLiteral("SELECT BDCONCD, BDCONCC, BDTIPOCONC, BDCONCILIACAOPENDENTE, BDVALOR "
                                                "FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = 1 AND BDCHAVE = ?"),
                                 {chave});
        // An ASSERT cannot stand here, because it returns without a value and this function has to
        // return a row.
        EXPECT_TRUE(q.next());
        TLinhaAplicacao l;
        l.empresa = 1;
        l.chave = chave;
        l.debCre = lado;
        l.valor = Currency::fromRaw(q.value(4).toLongLong());
        // lado doubles as the column index: the query puts BDCONCD at 0 and BDCONCC at 1, the
        // numbers of the debit and credit sides. Changing the order of the SELECT would break
        // this.
        l.conciliadoBase = EstadoGravadoLado(q.value(lado), q.value(3).toInt(), lado);
        l.tipoConc = q.value(2).toInt();
        int v = 0;
        // Without a mark the current state equals the stored one. conciliadoBase keeps the state
        // as read even when there is a mark, so that a later change to that side can be noticed.
        l.conciliado = pendentes->TryGetValue(TChaveLadoConciliacao::Texto(1, chave, lado), v) ? v : l.conciliadoBase;
        return l;
    }

    void marca(qint64 chave, int lado, int estado)
    {
        // The key joins company, entry and side, so the two sides of an entry carry separate
        // marks.
        pendentes->SetValue(TChaveLadoConciliacao::Texto(1, chave, lado), estado);
    }

    qint64 registrosLog() { return count(QStringLiteral("ZORV_LOG_EVENT")); }
    QStringList textosLog()
    {
        QStringList r;
        // The order puts earlier records first. Tests take registrosLog() beforehand and skip that
        // many with mid().
        QSqlQuery q = Sql::query(conn(), QStringLiteral("SELECT BDTEXTO FROM ZORV_LOG_EVENT ORDER BY BDCODIGO"));
        while (q.next())
            r << q.value(0).toString();
        return r;
    }
    qint64 linhasTrabalho()
    {
        // The tests expect one row here for each mark still waiting: 5 after a failed apply of
        // five marks, 0 once they have been applied.
        return Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM TMP_ZORV_CENTRAL_CONCILIACAO WHERE BDCENTRAL = 1"))
            .toLongLong();
    }

    // The notes manager of the centre, opened on the bank account in May.
    TZORV_EMPRESAS_TOBSMGR &abreNotas()
    {
        notas = std::make_unique<TZORV_EMPRESAS_TOBSMGR>(nullptr);
        notas->SetConnection(&conn());
        TParametersList &p = notas->FParametersList;
        p.Empresa = 1;
        p.ListaFiliais = QStringLiteral("1");
        p.Conta = kBanco;
        p.DataIni = QDate(2024, 5, 1);
        p.DataFim = QDate(2024, 5, 31);
        p.ExibirLancamentos = {scConciliadoBase, scNaoConciliadoBase, scPendenteBase};
        p.Central = 1;
        // The connection and the filter must be set before this call, which loads by them. The
        // period has to include kDiaConc, the date of the entries.
        notas->CarregarObservacoes();
        return *notas;
    }

    ScriptedDialogs *dialogs = nullptr;
    std::unique_ptr<TStringList_CentralConciliacao> pendentes;
    std::unique_ptr<TZORV_EMPRESAS_TOBSMGR> notas;

private:
    std::unique_ptr<DialogService> m_dialogosAnteriores;
};

const QString kSim = QStringLiteral("TRUE");
const QString kNao = QStringLiteral("FALSE");

// Stored flags consistent with a kind: a side is reconciled when the kind
// says so.
Gravado doTipo(int tipo)
{
    // Both tables are indexed by kind, so only 0 to 8 may be passed. Kind 5 gives debit FALSE and
    // credit TRUE; kind 6 gives TRUE for both.
    static const bool deb[9] = {false, true, false, true, true, false, true, true, true};
    static const bool cre[9] = {false, false, true, true, false, true, true, true, true};
    return {deb[tipo] ? kSim : kNao, cre[tipo] ? kSim : kNao, tipo, 0};
}

TEST_P(AplicaConciliacaoTest, GravaLadosTipoEPendentesDeCadaMarca)
{
    struct Marca {
        int lado;
        int estado;
    };
    struct Caso {
        QString nome;
        Gravado antes;
        std::vector<Marca> marcas;
        Gravado depois;
    };
    std::vector<Caso> casos;
    // Every kind, each side marked reconciled (3) and not reconciled (4): the
    // marked side becomes "by other means" or none, the other keeps its origin.
    //                          D3 D4 C3 C4
    const int esperado[9][4] = {{1, 0, 2, 0}, {1, 0, 3, 1}, {3, 2, 2, 0}, {3, 2, 3, 1}, {1, 0, 7, 4},
                                {8, 5, 2, 0}, {8, 5, 7, 4}, {3, 2, 7, 4}, {8, 5, 3, 1}};
    // Nine kinds with four marks each make 36 cases. With the nine written out below, 45 entries
    // go through a single apply.
    for (int tipo = 0; tipo <= 8; ++tipo) {
        const Marca marcas[4] = {{0, 3}, {0, 4}, {1, 3}, {1, 4}};
        for (int m = 0; m < 4; ++m) {
            // Starting from the old state carries over the flag of the unmarked side, which the
            // apply must not touch.
            Gravado depois = doTipo(tipo);
            (marcas[m].lado == 0 ? depois.concD : depois.concC) = marcas[m].estado == 3 ? kSim : kNao;
            // For kind 6, marking the debit reconciled gives 8: the debit changes its origin and
            // the credit keeps its own. Marking it not reconciled gives 5, the credit's part
            // alone.
            depois.tipo = esperado[tipo][m];
            casos.push_back({QStringLiteral("tipo %1 lado %2 -> %3").arg(tipo).arg(marcas[m].lado).arg(marcas[m].estado),
                             doTipo(tipo), {marcas[m]}, depois});
        }
    }
    // Pending sides move BDCONCILIACAOPENDENTE by the side's bit.
    casos.push_back({"crédito pendente conciliado", {kNao, kNao, 0, 2}, {{1, 3}}, {kNao, kSim, 2, 0}});
    casos.push_back({"débito marcado pendente", {kNao, kSim, 2, 0}, {{0, 5}}, {kNao, kSim, 2, 1}});
    // A side is either reconciled or pending: the debit flag falls to FALSE and kind 1 to 0, while
    // bit 1 is set.
    casos.push_back({"débito conciliado marcado pendente", {kSim, kNao, 1, 0}, {{0, 5}}, {kNao, kNao, 0, 1}});
    // The mask goes from 3 to 2, since only the debit's bit is taken out.
    casos.push_back({"ambos pendentes, débito desconciliado", {kNao, kNao, 0, 3}, {{0, 4}}, {kNao, kNao, 0, 2}});
    casos.push_back({"crédito pendente com débito pendente", {kNao, kNao, 0, 1}, {{1, 5}}, {kNao, kNao, 0, 3}});
    // Both sides of one entry in one apply.
    casos.push_back({"os dois lados conciliados", {kNao, kNao, 0, 0}, {{0, 3}, {1, 3}}, {kSim, kSim, 3, 0}});
    // Two marks on one entry must not overwrite each other: the debit gives the flag and kind 1,
    // the credit puts bit 2 in the mask.
    casos.push_back({"débito conciliado, crédito pendente", {kNao, kNao, 0, 0}, {{0, 3}, {1, 5}}, {kSim, kNao, 1, 2}});
    // Kind 4 becomes 7 and not 3, because 3 would lose the debit's automatic origin. The credit's
    // bit 2 is cleared.
    casos.push_back({"automático do débito mantido", {kSim, kNao, 4, 2}, {{1, 3}}, {kSim, kSim, 7, 0}});
    // NULL flags count as not reconciled; the entry's flags are written as text.
    casos.push_back({"flags nulas", {QString(), QString(), 0, 0}, {{0, 3}}, {kSim, kNao, 1, 0}});

    std::vector<qint64> chaves;
    std::vector<TLinhaAplicacao> linhas;
    // chaves[i] belongs to casos[i], which the loops below rely on. The marks are all in place
    // before the first row is built.
    for (const Caso &c : casos) {
        const qint64 k = lancamento(c.antes);
        chaves.push_back(k);
        for (const Marca &m : c.marcas)
            marca(k, m.lado, m.estado);
    }
    for (size_t i = 0; i < casos.size(); ++i)
        for (int lado : {0, 1})
            linhas.push_back(linha(chaves[i], lado));

    TAplicaConciliacao aplica(conn(), *pendentes);
    const TPlanoAplicacao plano = aplica.Prepara(linhas);
    ASSERT_EQ(aplica.Aplica(plano), QString());
    for (size_t i = 0; i < casos.size(); ++i) {
        SCOPED_TRACE(casos[i].nome.toStdString());
        EXPECT_EQ(gravado(chaves[i]), casos[i].depois);
    }
    EXPECT_EQ(pendentes->Count(), 0);
    EXPECT_EQ(linhasTrabalho(), 0);
}

TEST_P(AplicaConciliacaoTest, RegistrosDeAuditoriaPorTipoDeAlteracao)
{
    const qint64 a = lancamento({kSim, kNao, 1, 0}), b = lancamento({kNao, kNao, 0, 0}), c = lancamento({kNao, kNao, 0, 0}),
                 d = lancamento({kNao, kNao, 0, 2});
    marca(a, 0, 3); // written again: "Conciliado" to "Conciliado"
    marca(b, 0, 3);
    marca(c, 0, 3);
    marca(d, 1, 4);
    // Counted after the entries exist, so anything logged while creating them is left out.
    const qint64 antes = registrosLog();
    TAplicaConciliacao aplica(conn(), *pendentes);
    const TPlanoAplicacao plano =
        aplica.Prepara({linha(a, 0), linha(b, 0), linha(c, 0), linha(d, 1), linha(d, 0)});
    // Five rows go in, but the debit of d has no mark, so four changes remain. Entry a counts
    // although its state stays the same, because it was marked.
    ASSERT_EQ(plano.alteracoes.size(), 4u);
    ASSERT_EQ(aplica.Aplica(plano), QString());
    EXPECT_EQ(gravado(a), (Gravado{kSim, kNao, 1, 0}));
    const QStringList textos = textosLog().mid(int(antes));
    // Four changes make three records: b and c share company and transition, so their keys are
    // gathered under one line.
    ASSERT_EQ(textos.size(), 3);
    EXPECT_TRUE(textos[0].contains(QStringLiteral(
        "Lançamento alterado > Empresa: 1 Conciliado: [DE: Conciliado] <-> [PARA: Conciliado]\nChaves.: %1").arg(a)))
        << textos[0].toStdString();
    EXPECT_TRUE(textos[1].contains(QStringLiteral(
        "Lançamento alterado > Empresa: 1 Conciliado: [DE: Não conciliado] <-> [PARA: Conciliado]\nChaves.: %1, %2")
                                       .arg(b)
                                       .arg(c)))
        << textos[1].toStdString();
    EXPECT_TRUE(textos[2].contains(QStringLiteral(
        "Lançamento alterado > Empresa: 1 Conciliado: [DE: Pendente] <-> [PARA: Não conciliado]\nChaves.: %1").arg(d)))
        << textos[2].toStdString();
}

// The search for a comma starts at the index given by the size. In "11, 22, 33, 44" the commas
// stand at 2, 6 and 10, so sizes 5 and 6 both cut at 6, while 7 runs on to 10. The comma is
// dropped, but the blank after it opens the next piece. A piece can therefore exceed the size, and
// a key is never split.
TEST(CortaChavesLog, PedacosTerminamAntesDeUmaVirgula)
{
    struct Caso {
        const char *chaves;
        int tamanho;
        QStringList pedacos;
    } casos[] = {
        {"1, 2, 3", 50000, {"1, 2, 3"}},             // short: whole
        {"", 5, {}},
        {"11, 22, 33, 44", 5, {"11, 22", " 33, 44"}}, // at least 5, then to the comma
        {"11, 22, 33, 44", 6, {"11, 22", " 33, 44"}}, // a comma right at the limit ends it
        {"11, 22, 33, 44", 7, {"11, 22, 33", " 44"}},
        {"1234567890, 1", 3, {"1234567890", " 1"}},    // a key longer than the limit stays whole
        {"11, 22, 33", 20, {"11, 22, 33"}},           // no comma after the limit: to the end
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.chaves);
        EXPECT_EQ(CortaChavesLog(QString::fromLatin1(c.chaves), c.tamanho), c.pedacos);
    }
}

TEST_P(AplicaConciliacaoTest, ChavesLongasViramVariosRegistros)
{
    TListaLogConciliacao lista;
    const QString linhaLog = LinhaLogConciliacao(1, scNaoConciliadoBase, scConciliadoProcesso);
    QStringList todas;
    for (int k = 1000000; k < 1007000; ++k) { // 7,000 keys of 7 digits: 62,998 characters
        lista.Adiciona(1, linhaLog, QString::number(k));
        todas << QString::number(k);
    }
    lista.Adiciona(2, LinhaLogConciliacao(2, scPendenteBase, scConciliadoProcesso), QStringLiteral("5"));
    const qint64 antes = registrosLog();
    TLogEvent log(TAcaoLog::Alteracao, QStringLiteral("ZORV_EMPRESAS_TLAN"), 0);
    // GravaLog takes a list built by hand, so this test needs no entries and no plan.
    TAplicaConciliacao::GravaLog(conn(), lista, log);
    const QStringList textos = textosLog().mid(int(antes));
    ASSERT_EQ(textos.size(), 3);
    QStringList juntas;
    for (int i = 0; i < 2; ++i) {
        const QStringList linhas = textos[i].split(QLatin1Char('\n'));
        ASSERT_EQ(linhas.size(), 2) << "the line, then its keys";
        EXPECT_EQ(linhas[0], linhaLog);
        ASSERT_TRUE(linhas[1].startsWith(QLatin1String("Chaves.: ")));
        // Nine is the length of the prefix "Chaves.: ", its blank included.
        const QString chaves = linhas[1].mid(9);
        EXPECT_FALSE(chaves.startsWith(u' ') || chaves.endsWith(u',')) << "trimmed, cut before a comma";
        juntas << chaves;
    }
    EXPECT_GE(juntas[0].size(), C_TAM_LOG);
    // Each key with its comma and blank takes 9 characters, so the next comma is at most 8 beyond
    // the limit.
    EXPECT_LT(juntas[0].size(), C_TAM_LOG + 9);
    EXPECT_EQ(juntas.join(QStringLiteral(", ")), todas.join(QStringLiteral(", "))) << "no key lost or cut";
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM ZORV_LOG_EVENT WHERE BDCODEMP = 2")).toInt(), 1);
    EXPECT_TRUE(textos[2].endsWith(QLatin1String("Chaves.: 5")));
}

TEST_P(AplicaConciliacaoTest, SomasDoProcessoEPerguntaDaDiferenca)
{
    const qint64 a = lancamento({kNao, kNao, 0, 0}, "100,00");
    // The accounts are swapped so that the bank is on the credit side; marking side 1 then adds to
    // somaCredito and balances a.
    const qint64 b = lancamento({kNao, kNao, 0, 0}, "100,00", kCaixa, kBanco);
    const qint64 c = lancamento({kNao, kNao, 0, 0}, "30,00");
    marca(a, 0, 3);
    marca(b, 1, 3);
    TAplicaConciliacao aplica(conn(), *pendentes);
    // c is among the rows without a mark, so its 30,00 enters neither sum.
    TPlanoAplicacao plano = aplica.Prepara({linha(a, 0), linha(b, 1), linha(c, 0)});
    EXPECT_EQ(plano.somaDebito, R("100,00"));
    EXPECT_EQ(plano.somaCredito, R("100,00"));
    EXPECT_FALSE(TAplicaConciliacao::PerguntarDiferenca(plano)) << "equal sums apply without a question";

    marca(c, 0, 3);
    // Each plan sums afresh: 130,00 is the 100,00 of a plus the 30,00 of c. Against a credit of
    // 100,00 the question is due.
    plano = aplica.Prepara({linha(a, 0), linha(b, 1), linha(c, 0)});
    EXPECT_EQ(plano.somaDebito, R("130,00"));
    EXPECT_TRUE(TAplicaConciliacao::PerguntarDiferenca(plano));

    // A row already stored reconciled counts only when marked again (3),
    // not in its stored state (0).
    pendentes->Delete(TChaveLadoConciliacao::Texto(1, c, 0));
    ASSERT_EQ(aplica.Aplica(aplica.Prepara({linha(a, 0), linha(b, 1), linha(c, 0)})), QString());
    plano = aplica.Prepara({linha(a, 0), linha(b, 1), linha(c, 0)});
    // The marks of a and b went with the apply, so their rows now show the stored state and add
    // nothing.
    EXPECT_EQ(plano.somaDebito, Currency());
    EXPECT_TRUE(plano.alteracoes.empty());
}

TEST_P(AplicaConciliacaoTest, MarcaDeLadoNaoCarregadoContinuaPendente)
{
    const qint64 a = lancamento({kNao, kNao, 0, 0}), b = lancamento({kNao, kNao, 0, 0});
    marca(a, 0, 3);
    marca(b, 0, 3);
    TAplicaConciliacao aplica(conn(), *pendentes);
    // Only the row of a is passed. Aplica must remove the marks it wrote and no others; emptying
    // the whole list would lose the mark of b.
    ASSERT_EQ(aplica.Aplica(aplica.Prepara({linha(a, 0)})), QString());
    EXPECT_EQ(gravado(a).concD, kSim);
    EXPECT_EQ(gravado(b).concD, kNao);
    EXPECT_TRUE(pendentes->ContainsKey(TChaveLadoConciliacao::Texto(1, b, 0)));
    EXPECT_FALSE(pendentes->ContainsKey(TChaveLadoConciliacao::Texto(1, a, 0)));
    EXPECT_EQ(linhasTrabalho(), 1);
}

TEST_P(AplicaConciliacaoTest, NotasGravadasComAsMarcas)
{
    const qint64 a = lancamento({kNao, kNao, 0, 0});
    marca(a, 0, 5);
    TZORV_EMPRESAS_TOBSMGR &obs = abreNotas();
    obs.SetObservacao(1, int(a), 0, QStringLiteral("Aguardando extrato"));
    // With the manager handed over, the note is saved by the same call as the marks.
    TAplicaConciliacao aplica(conn(), *pendentes, &obs);
    const TPlanoAplicacao plano = aplica.Prepara({linha(a, 0)});
    EXPECT_TRUE(plano.notasAlteradas);
    ASSERT_EQ(aplica.Aplica(plano), QString());
    // Pending shows only in the mask, as bit 1 for the debit; the flags and the kind stay as for a
    // side not reconciled.
    EXPECT_EQ(gravado(a), (Gravado{kNao, kNao, 0, 1}));
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT BDOBSERVACAO FROM ZORV_EMPRESAS_TOBS WHERE BDCODEMP = 1 AND "
                                                 "BDCHAVE = ? AND BDDEBCRE = 0"),
                          {a})
                  .toString(),
              QStringLiteral("Aguardando extrato"));
    EXPECT_FALSE(obs.HasChanges());
    EXPECT_TRUE(obs.FGravaLog) << "the notes' own logging is switched back on";

    // Only a note changed, sums unequal: no question, the note is saved.
    obs.SetObservacao(1, int(a), 0, QStringLiteral("Extrato chegou"));
    const qint64 b = lancamento({kNao, kNao, 0, 0});
    const TPlanoAplicacao soNotas = aplica.Prepara({linha(a, 0), linha(b, 0)});
    EXPECT_FALSE(TAplicaConciliacao::PerguntarDiferenca(soNotas));
    ASSERT_EQ(aplica.Aplica(soNotas), QString());
    EXPECT_EQ(count(QStringLiteral("ZORV_EMPRESAS_TOBS"), QStringLiteral("BDOBSERVACAO = ?"), {QStringLiteral("Extrato chegou")}), 1);
}

// The state of everything an apply touches, to compare before and after.
struct Fotografia {
    std::vector<Gravado> lancamentos;
    // For the log, the notes and the work table a row count is kept, which shows rows added or
    // removed.
    qint64 log;
    qint64 notas;
    QStringList pendentes;
    qint64 trabalho;
    bool operator==(const Fotografia &) const = default;
};

class AplicaConciliacaoFalhaTest : public AplicaConciliacaoTest {
protected:
    Fotografia fotografia(const std::vector<qint64> &chaves)
    {
        Fotografia f;
        for (qint64 k : chaves)
            f.lancamentos.push_back(gravado(k));
        f.log = registrosLog();
        f.notas = count(QStringLiteral("ZORV_EMPRESAS_TOBS"));
        for (auto it = pendentes->Valores().cbegin(); it != pendentes->Valores().cend(); ++it)
            f.pendentes << QStringLiteral("%1=%2").arg(it.key()).arg(it.value());
        // Sorted so that the comparison does not depend on the order in which the container is
        // walked.
        f.pendentes.sort();
        f.trabalho = linhasTrabalho();
        return f;
    }

    // Makes the update of one entry fail inside the database.
    void falhaAoAlterar(qint64 chave)
    {
        // lancamento updates the entry itself, so it must be done with this key before the trigger
        // exists. PostgreSQL triggers run a function, which is created first; SQLite takes the
        // RAISE in the trigger's body.
        if (isPostgreSQL()) {
            Sql::exec(conn(), QStringLiteral("CREATE FUNCTION teste_falha_conciliacao() RETURNS trigger AS $$ BEGIN "
                                             "RAISE EXCEPTION 'falha provocada no lançamento'; END $$ LANGUAGE plpgsql"));
            Sql::exec(conn(), QStringLiteral("CREATE TRIGGER TG_TESTE_FALHA BEFORE UPDATE ON ZORV_EMPRESAS_TLAN FOR EACH "
                                             "ROW WHEN (NEW.BDCHAVE = %1) EXECUTE FUNCTION teste_falha_conciliacao()")
                                  .arg(chave));
        } else {
            // In SQLite, ABORT undoes just the failing statement and keeps the transaction open.
            // Entries updated before it are restored only if Aplica rolls back.
            Sql::exec(conn(), QStringLiteral("CREATE TRIGGER TG_TESTE_FALHA BEFORE UPDATE ON ZORV_EMPRESAS_TLAN WHEN "
                                             "NEW.BDCHAVE = %1 BEGIN SELECT RAISE(ABORT, 'falha provocada no lançamento'); END")
                                  .arg(chave));
        }
    }
};

TEST_P(AplicaConciliacaoFalhaTest, ErroNoMeioDesfazTudoEMantemAsMarcas)
{
    std::vector<qint64> chaves;
    for (int i = 0; i < 5; ++i)
        chaves.push_back(lancamento({kNao, kNao, 0, i == 4 ? 2 : 0}));
    // Entries 0 and 2 are marked reconciled, 1 and 3 pending. The trigger is set on entry 2, so
    // the failure comes with other entries on both sides of it.
    for (int i = 0; i < 4; ++i)
        marca(chaves[size_t(i)], 0, i % 2 ? 5 : 3);
    marca(chaves[4], 1, 3);
    TZORV_EMPRESAS_TOBSMGR &obs = abreNotas();
    obs.SetObservacao(1, int(chaves[1]), 0, QStringLiteral("Nota"));
    falhaAoAlterar(chaves[2]);

    std::vector<TLinhaAplicacao> linhas;
    for (int i = 0; i < 5; ++i)
        linhas.push_back(linha(chaves[size_t(i)], i == 4 ? 1 : 0));
    // Taken once the marks and the note are set, since these have to survive the failure.
    const Fotografia antes = fotografia(chaves);
    TAplicaConciliacao aplica(conn(), *pendentes, &obs);
    const TPlanoAplicacao plano = aplica.Prepara(linhas);
    const QString erro = aplica.Aplica(plano);
    EXPECT_TRUE(erro.contains(QStringLiteral("falha provocada no lançamento"))) << erro.toStdString();
    EXPECT_EQ(fotografia(chaves), antes);
    EXPECT_TRUE(obs.HasChanges()) << "the note is still to be saved";
    EXPECT_EQ(linhasTrabalho(), 5);

    // Once the cause is gone the same marks apply.
    Sql::exec(conn(), QStringLiteral("DROP TRIGGER TG_TESTE_FALHA") + (isPostgreSQL() ? QStringLiteral(" ON ZORV_EMPRESAS_TLAN") : QString()));
    // The rows read before the failure serve again, because the stored states they were read from
    // have been restored.
    ASSERT_EQ(aplica.Aplica(aplica.Prepara(linhas)), QString());
    EXPECT_EQ(gravado(chaves[2]), (Gravado{kSim, kNao, 1, 0}));
    EXPECT_EQ(gravado(chaves[4]), (Gravado{kNao, kSim, 2, 0}));
    EXPECT_EQ(count(QStringLiteral("ZORV_EMPRESAS_TOBS")), 1);
    EXPECT_EQ(pendentes->Count(), 0);
}

TEST_P(AplicaConciliacaoFalhaTest, LadoAlteradoPorOutraSessaoRecusaOAplicar)
{
    const qint64 a = lancamento({kNao, kNao, 0, 0}), b = lancamento({kNao, kNao, 0, 0}), c = lancamento({kNao, kNao, 0, 0});
    for (qint64 k : {a, b, c})
        marca(k, 0, 3);
    TAplicaConciliacao aplica(conn(), *pendentes);
    // This one plan is applied three times. It carries the state b had when its row was read, and
    // Aplica compares that with the table.
    const TPlanoAplicacao plano = aplica.Prepara({linha(a, 0), linha(b, 0), linha(c, 0)});

    struct Caso {
        const char *nome;
        const char *sql;
    } casos[] = {
        {"conciliado por outro", "UPDATE ZORV_EMPRESAS_TLAN SET BDCONCD = 'TRUE', BDTIPOCONC = 4 WHERE BDCODEMP = 1 AND BDCHAVE = ?"},
        {"marcado pendente por outro", "UPDATE ZORV_EMPRESAS_TLAN SET BDCONCILIACAOPENDENTE = 1 WHERE BDCODEMP = 1 AND BDCHAVE = ?"},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        Sql::exec(conn(), QString::fromLatin1(caso.sql), {b});
        const Fotografia antes = fotografia({a, b, c});
        const QString erro = aplica.Aplica(plano);
        EXPECT_TRUE(erro.contains(QStringLiteral("alterado ou excluído por outro usuário"))) << erro.toStdString();
        // No other session touched a or c, yet they stay unwritten too: one changed side refuses
        // the whole plan.
        EXPECT_EQ(fotografia({a, b, c}), antes);
        Sql::exec(conn(), QStringLiteral("UPDATE ZORV_EMPRESAS_TLAN SET BDCONCD = 'FALSE', BDTIPOCONC = 0, "
                                         "BDCONCILIACAOPENDENTE = 0 WHERE BDCODEMP = 1 AND BDCHAVE = ?"),
                  {b});
    }
    // A change elsewhere in the entry (its other side) is no conflict: the
    // kind is derived from what is stored now.
    Sql::exec(conn(), QStringLiteral("UPDATE ZORV_EMPRESAS_TLAN SET BDCONCC = 'TRUE', BDTIPOCONC = 5 WHERE BDCODEMP = 1 AND BDCHAVE = ?"), {b});
    ASSERT_EQ(aplica.Aplica(plano), QString());
    // Kind 8 is the stored 5 with the debit added. Derived from the 0 seen when the plan was made,
    // it would be 1 and the credit's origin would be lost.
    EXPECT_EQ(gravado(b), (Gravado{kSim, kSim, 8, 0}));
}

// Each fixture needs its own line, since a TEST_P body runs only for a suite that has been given
// parameters.
ZORV_ON_EACH_BACKEND(AplicaConciliacaoTest);
ZORV_ON_EACH_BACKEND(AplicaConciliacaoFalhaTest);

} // namespace
} // namespace zorv::test
