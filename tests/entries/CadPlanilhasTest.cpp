// The entry-template register, its list and its manager: names, the
// configuration a template is bound to, the copy of another template's
// entries and the delete, on every backend.
//
// Plans: charts 10 and 20, histories plans 1 and 2, cost-centre plans 1 and
// 2. Online-plan configurations:
//   100  chart 10, histories 1, cost centres 1
//   101  chart 10, histories 1, cost centres 1   (another of the same chart)
//   102  chart 10, histories 1, no cost-centre plan
//   103  chart 20, histories 2, cost centres 2
//   104  no chart, histories 1, no cost-centre plan

#include "entries/TPlanilhasMGR.h"
#include "entries/uCadPlanilhas.h"
#include "entries/uConsultaPlanilhas.h"
#include "platform/accounting/FrameworkDataModules.h"
#include "platform/accounting/TCriaPlanosCopiaZorv.h"
#include "platform/db/KeyService.h"
#include "platform/db/Sql.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TfrStatusProcesso.h"
#include "tests/support/ScreenDriver.h"
#include "tests/support/TestDatabase.h"

#include <QLabel>
#include <QLineEdit>

#include <memory>

namespace zorv::test {
namespace {

// Gives each test the plans and configurations listed above, plus helpers that write templates by
// SQL and turn stored rows into short strings. The manager tests come first and the screen tests
// then go through the same rules by typing, so a failure in both groups points at the manager.
class CadPlanilhas : public DbBackendTest {
protected:
    void SetUp() override
    {
        DbBackendTest::SetUp();
        Connection &c = conn();
        // The default connection is set before the data modules and screens are created, as they
        // are not handed one here.
        Connection::setDefaultConnection(&c);
        // An empty QObject serves as parent of the data modules, so that resetting this one
        // pointer in TearDown destroys them together.
        m_modulos = std::make_unique<QObject>();
        createFrameworkDataModules(m_modulos.get());
        TfrStatusProcesso::SetVisivel(false);
        // Each class name is paired with the function that registers it. Names registered here are
        // noted, and TearDown runs the matching finalization for those alone, leaving classes that
        // were already present untouched.
        for (const auto &[nome, ini] : {std::pair{"TfrCadPlanilhas", &uCadPlanilhas_Initialization},
                                        std::pair{"TfrConsultaPlanilhas", &uConsultaPlanilhas_Initialization}})
            if (!ClassRegistry::instance().isRegistered(QString::fromLatin1(nome))) {
                ini();
                m_registrados << QString::fromLatin1(nome);
            }
        // The aliases are derived from the code, PC10 for chart 10 and CC1 for centres 1, which
        // lets the query test recognise which table a column came from.
        for (int p : {10, 20})
            Sql::exec(c, QStringLiteral("INSERT INTO TPLANO_PADRAO (BDCODPLAPADRAO, BDNOME, BDAPELIDO) VALUES (?, ?, ?)"),
                      {p, QStringLiteral("Plano %1").arg(p), QStringLiteral("PC%1").arg(p)});
        for (int p : {1, 2}) {
            Sql::exec(c, QStringLiteral("INSERT INTO THIST (BDCODHIST, BDNOME, BDAPELIDO) VALUES (?, ?, ?)"),
                      {p, QStringLiteral("Históricos %1").arg(p), QStringLiteral("PH%1").arg(p)});
            Sql::exec(c, QStringLiteral("INSERT INTO TCENTROS (BDCODCENTRO, BDNOME, BDAPELIDO) VALUES (?, ?, ?)"),
                      {p, QStringLiteral("Centros %1").arg(p), QStringLiteral("CC%1").arg(p)});
        }
        // QVariant() becomes a null plan. 100 and 101 are equal in all three plans on purpose:
        // with them a test can tell a rule about the configuration from a rule about its plans.
        const struct {
            int codigo;
            QVariant contas, hist, centros;
        } confs[] = {{100, 10, 1, 1}, {101, 10, 1, 1}, {102, 10, 1, QVariant()}, {103, 20, 2, 2},
                     {104, QVariant(), 1, QVariant()}};
        for (const auto &k : confs)
            Sql::exec(c,
                      QStringLiteral("INSERT INTO TPLANO_CONF_ONLINE (BDCODPLANOONLINE, BDDESCRICAO, BDCODPLAPADRAO, "
                                     "BDCODHIST, BDCODCENTRO) VALUES (?, ?, ?, ?, ?)"),
                      {k.codigo, QStringLiteral("Configuração %1").arg(k.codigo), k.contas, k.hist, k.centros});
    }
    void TearDown() override
    {
        if (m_registrados.contains(QStringLiteral("TfrCadPlanilhas")))
            uCadPlanilhas_Finalization();
        if (m_registrados.contains(QStringLiteral("TfrConsultaPlanilhas")))
            uConsultaPlanilhas_Finalization();
        // The modules are destroyed while the connection still exists; then the default is
        // cleared, and the base class closes down last.
        m_modulos.reset();
        Connection::setDefaultConnection(nullptr);
        DbBackendTest::TearDown();
    }

    // A template row bound to a configuration, with the configuration's plans.
    void novaPlanilha(int codigo, const QString &nome, int conf)
    {
        // The plans are selected from the configuration and not passed in, so a template cannot
        // disagree with it: configuration 103 gives chart 20, histories 2 and centres 2. A
        // configuration that does not exist inserts no row.
        Sql::exec(conn(),
                  QStringLiteral("INSERT INTO ZORV_BASE_TPLANILHAS (BDCODPLANILHA, BDAPELIDO, BDNOME, BDCODPLANOONLINE, "
                                 "BDCODPLAPADRAO, BDCODHIST, BDCODCENTROS) SELECT ?, ?, ?, BDCODPLANOONLINE, "
                                 "BDCODPLAPADRAO, BDCODHIST, BDCODCENTRO FROM TPLANO_CONF_ONLINE "
                                 "WHERE BDCODPLANOONLINE = ?"),
                  {codigo, QStringLiteral("AP%1").arg(codigo), nome, conf});
    }
    // A template entry of the value with a split of it on each side.
    void novoLancamento(int planilha, int chave, qint64 valor)
    {
        // The key is the caller's and the key service is not told about it, so tests can leave
        // gaps. The value is a raw integer, stored as given.
        Sql::exec(conn(),
                  QStringLiteral("INSERT INTO ZORV_PLANILHAS_TLAN (BDCODPLANILHA, BDCHAVE, BDDEBITO, BDCREDITO, BDVALOR, "
                                 "BDCOMPL) VALUES (?, ?, 25, 28, ?, ?)"),
                  {planilha, chave, valor, QStringLiteral("Lanc %1").arg(chave)});
        // One row for each side, both on centre 7 with the whole value, so an entry always brings
        // two splits. Tests that count splits rely on this.
        for (int lado : {0, 1})
            Sql::exec(conn(),
                      QStringLiteral("INSERT INTO ZORV_PLANILHAS_TLCC (BDCODPLANILHA, BDCHAVE, BDDEBCRE, BDCODTPCC, "
                                     "BDCODCENTRO, BDVALOR, BDPERCENTUAL) VALUES (?, ?, ?, 7, 1, ?, 100)"),
                      {planilha, chave, lado, valor});
    }
    int conta(const QString &tabela, int planilha)
    {
        // Fixed table names only.
        return Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BDCODPLANILHA = ?").arg(tabela),
                           {planilha})
            .toInt();
    }
    int lancamentos(int planilha) { return conta(QStringLiteral("ZORV_PLANILHAS_TLAN"), planilha); }
    int rateios(int planilha) { return conta(QStringLiteral("ZORV_PLANILHAS_TLCC"), planilha); }
    // "conf|chart|hist|centres|name" of a stored template ("" when none).
    QString armazenada(int planilha)
    {
        QSqlQuery q = Sql::query(conn(),
                                 QStringLiteral("SELECT BDCODPLANOONLINE, BDCODPLAPADRAO, BDCODHIST, BDCODCENTROS, BDNOME "
                                                "FROM ZORV_BASE_TPLANILHAS WHERE BDCODPLANILHA = ?"),
                                 {planilha});
        // No row gives an empty string, while a null column is written as "null". A missing
        // template and one without a cost-centre plan therefore look different.
        if (!q.next())
            return QString();
        QStringList s;
        for (int i = 0; i < 5; ++i)
            s << (q.value(i).isNull() ? QStringLiteral("null") : q.value(i).toString());
        return s.join(QLatin1Char('|'));
    }
    // "key:value:compl|side:centre:value,..." of a template's entries, in key order.
    QStringList conteudo(int planilha)
    {
        QStringList out;
        QSqlQuery q = Sql::query(conn(),
                                 QStringLiteral("SELECT BDCHAVE, BDVALOR, BDCOMPL FROM ZORV_PLANILHAS_TLAN "
                                                "WHERE BDCODPLANILHA = ? ORDER BY BDCHAVE"),
                                 {planilha});
        // The entries are read to the end and kept before their splits are queried, so no two
        // result sets are open at once on the connection.
        std::vector<std::pair<QVariant, QString>> lancs;
        while (q.next())
            lancs.emplace_back(q.value(0), QStringLiteral("%1:%2:%3").arg(q.value(0).toString(), q.value(1).toString(),
                                                                          q.value(2).toString()));
        // linha is a reference, so the splits are appended to the collected text itself. An entry
        // without splits stays as its first part alone.
        for (auto &[chave, linha] : lancs) {
            QSqlQuery r = Sql::query(conn(),
                                     QStringLiteral("SELECT BDDEBCRE, BDCODTPCC, BDVALOR FROM ZORV_PLANILHAS_TLCC "
                                                    "WHERE BDCODPLANILHA = ? AND BDCHAVE = ? ORDER BY BDDEBCRE"),
                                     {planilha, chave});
            while (r.next())
                linha += QStringLiteral("|%1:%2:%3").arg(r.value(0).toString(), r.value(1).toString(),
                                                         r.value(2).toString());
            out << linha;
        }
        return out;
    }
    // Makes the next split stored with this value fail, as any database
    // error halfway through a copy would.
    void falhaRateioDeValor(qint64 valor)
    {
        // PostgreSQL needs a separate function for the trigger to call, while SQLite takes the
        // failure inside the trigger. The value is written into the text because a trigger
        // definition takes no bound parameters. The trigger stays in force until the test drops
        // it.
        if (conn().kind() == DatabaseKind::PostgreSQL) {
            Sql::exec(conn(), QStringLiteral("CREATE FUNCTION cadplan_falha() RETURNS trigger AS $$ BEGIN "
                                             "RAISE EXCEPTION 'falha simulada'; END $$ LANGUAGE plpgsql"));
            Sql::exec(conn(), QStringLiteral("CREATE TRIGGER cadplan_falha BEFORE INSERT ON ZORV_PLANILHAS_TLCC "
                                             "FOR EACH ROW WHEN (NEW.BDVALOR = %1) EXECUTE FUNCTION cadplan_falha()")
                                  .arg(valor));
        } else {
            Sql::exec(conn(), QStringLiteral("CREATE TRIGGER cadplan_falha BEFORE INSERT ON ZORV_PLANILHAS_TLCC "
                                             "WHEN NEW.BDVALOR = %1 BEGIN SELECT RAISE(ABORT, 'falha simulada'); END")
                                  .arg(valor));
        }
    }

    // The register with a new template typed up to the configuration.
    TfrCadPlanilhas *nova(ScreenDriver &d, const QString &nome, int conf)
    {
        // Leaving the code empty starts a new template. The configuration comes last because
        // leaving it brings in its plans. Nothing is stored yet: the caller still confirms, or
        // goes on to the copy field.
        auto *t = d.open<TfrCadPlanilhas>(QStringLiteral("TfrCadPlanilhas"));
        d.fill(QStringLiteral("edCodPlanilha"), QString());
        d.fill(QStringLiteral("edAPELIDO"), QStringLiteral("Apelido"));
        d.fill(QStringLiteral("edNOME"), nome);
        d.fill(QStringLiteral("edCODPLANOONLINE"), QString::number(conf));
        return t;
    }
    TfrCadPlanilhas *abre(ScreenDriver &d, int planilha)
    {
        // Leaving a typed code loads that template, so what the caller fills afterwards changes a
        // stored row.
        auto *t = d.open<TfrCadPlanilhas>(QStringLiteral("TfrCadPlanilhas"));
        d.fill(QStringLiteral("edCodPlanilha"), QString::number(planilha));
        return t;
    }

    std::unique_ptr<QObject> m_modulos;
    QStringList m_registrados;
};

// The manager throws this text and the screen shows it, so both tests compare with the same
// constant.
const QString kMsgCopia = QStringLiteral("O plano de contabilização informado difere do plano de contabilização a ser "
                                         "copiado. Não se esqueça de verificar a planilha selecionada.");

// --- manager -----------------------------------------------------------------------------

TEST_P(CadPlanilhas, NamesAreComparedTrimmedAndUpperCasedLeavingTheOwnTemplateOut)
{
    // The second name has an accented capital because the upper() built into SQLite converts ASCII
    // letters only; matching "ÁGUA E LUZ" needs a conversion that knows the others.
    novaPlanilha(1, QStringLiteral("Gastos Fixos"), 100);
    novaPlanilha(2, QStringLiteral("Água e luz"), 100);
    const struct {
        const char *nome;
        int exceto;
        bool existe;
    } casos[] = {
        {"Gastos Fixos", 0, true},    {"  gastos fixos ", 0, true}, {"GASTOS FIXOS", 2, true},
        {"Gastos Fixos", 1, false},   {"Gastos Fixos 2", 0, false}, {"ÁGUA E LUZ", 0, true},
        {"", 0, false},
    };
    // The exception is a template code. "Gastos Fixos" belongs to template 1, so it exists when 2
    // is left out and does not when 1 is. An empty name is never taken.
    for (const auto &k : casos)
        EXPECT_EQ(TPlanilhasMGR::ExisteNome(conn(), QString::fromUtf8(k.nome), k.exceto), k.existe)
            << k.nome << " except " << k.exceto;
}

TEST_P(CadPlanilhas, TheStoreNumbersNewTemplatesFromTheKeyServiceAndRechecksWhatTheScreenChecked)
{
    novaPlanilha(5, QStringLiteral("Antiga"), 100);
    novoLancamento(5, 1, 10000);
    // Stores a template as the screen does: a proposed code goes into the row, and SetGerarCodigo
    // tells Commit to replace it. CodigoGravado gives the code really used, which can be read only
    // after the commit.
    auto grava = [&](const QString &nome, int conf) {
        std::unique_ptr<TPlanilhasMGR> m(TPlanilhasMGR::CreateMgr(nullptr, true));
        m->SelectVazio();
        m->Append();
        m->FN("BDCODPLANILHA").SetValue(1); // what the screen proposed
        m->FN("BDAPELIDO").SetValue(QStringLiteral("AP"));
        m->FN("BDNOME").SetValue(nome);
        m->FN("BDCODPLANOONLINE").SetValue(conf);
        m->SetGerarCodigo(true);
        m->Commit();
        return m->CodigoGravado();
    };
    // Templates stored before the counter are passed over.
    EXPECT_EQ(grava(QStringLiteral("Nova"), 100), 6);
    // With the counter raised to 9 the next code is 10, although the highest stored template is 6.
    // The counter decides when it is ahead of the table.
    KeyService::ensureAbove(conn(), 0, TPlanilhasMGR::TipoChave(), 9);
    EXPECT_EQ(grava(QStringLiteral("Outra"), 100), 10);

    // Another user stored the name meanwhile: refused inside the store.
    EXPECT_THROW(grava(QStringLiteral(" nova "), 100), EPlanilhaRecusada);
    EXPECT_EQ(armazenada(11), QString());

    // A template with entries keeps its configuration, whatever a screen loaded.
    std::unique_ptr<TPlanilhasMGR> m(TPlanilhasMGR::CreateMgr(nullptr, true));
    m->CommandText(QStringLiteral("SELECT * FROM ZORV_BASE_TPLANILHAS WHERE BDCODPLANILHA = 5"), eaOpen);
    m->Edit();
    // 101 has the same three plans as 100, so a check that compared only the plans would let this
    // change through.
    m->FN("BDCODPLANOONLINE").SetValue(101);
    // The message is compared as well as the type, because EPlanilhaRecusada is also thrown for a
    // repeated name.
    try {
        m->Commit();
        ADD_FAILURE() << "the change was stored";
    } catch (const EPlanilhaRecusada &e) {
        EXPECT_EQ(e.message(), TPlanilhasMGR::MsgPlanoEmUso);
    }
    // The refused edit is undone before the row is read, so the check sees the stored state and
    // not a pending one.
    m->RollBack();
    EXPECT_EQ(armazenada(5), QStringLiteral("100|10|1|1|Antiga"));
}

TEST_P(CadPlanilhas, CopyingATemplateCopiesEntriesAndSplitsUnderNewKeysAndOnlyBetweenEqualPlans)
{
    // Source and destination have different configurations, 100 and 101, with equal plans; the
    // copy looks at the plans and accepts them. The source keys 4 and 9 leave gaps, which shows
    // whether the copy numbers its entries anew.
    novaPlanilha(1, QStringLiteral("Origem"), 100);
    novoLancamento(1, 4, 15000);
    novoLancamento(1, 9, 2500);
    novaPlanilha(2, QStringLiteral("Destino"), 101);
    novaPlanilha(3, QStringLiteral("Outro plano"), 103);
    novaPlanilha(4, QStringLiteral("Sem centros"), 102);

    TCriaPlanosCopiaZorv copia(nullptr, tpPlanilha);
    copia.SetCodigoCopiar(1);
    copia.SetCodigoNovoPlano(2);
    EXPECT_TRUE(copia.CriarCopia(conn()));
    EXPECT_EQ(copia.LinhasCopiadas(), 2);
    // Entries are taken in key order, so 4 becomes 1 and 9 becomes 2. The complement still says
    // "Lanc 4" and "Lanc 9", which is how the origin of each can be seen.
    EXPECT_EQ(conteudo(2), (QStringList{QStringLiteral("1:15000:Lanc 4|0:7:15000|1:7:15000"),
                                        QStringLiteral("2:2500:Lanc 9|0:7:2500|1:7:2500")}));
    EXPECT_EQ(lancamentos(1), 2);
    // The counter of template 2 must follow the copied entries; left at 0, the next entry typed
    // there would be given key 1 again.
    EXPECT_EQ(KeyService::last(conn(), 2, QStringLiteral("ZORV_PLANILHAS_TLAN")), 2);

    // Any of the three plans differing refuses the copy, copying nothing.
    for (int destino : {3, 4}) {
        copia.SetCodigoNovoPlano(destino);
        try {
            copia.CriarCopia(conn());
            ADD_FAILURE() << "copied into " << destino;
        } catch (const EDatabase &e) {
            EXPECT_EQ(e.message(), kMsgCopia);
        }
        EXPECT_EQ(lancamentos(destino), 0);
    }
    // No source, or the template itself: nothing to do.
    copia.SetCodigoCopiar(0);
    EXPECT_FALSE(copia.CriarCopia(conn()));
    // Copying template 2 onto itself must leave its two entries as they are; without this check
    // they would be doubled to four.
    copia.SetCodigoCopiar(2);
    copia.SetCodigoNovoPlano(2);
    EXPECT_FALSE(copia.CriarCopia(conn()));
    EXPECT_EQ(lancamentos(2), 2);
}

TEST_P(CadPlanilhas, DeletingATemplateDeletesItsEntriesAndSplitsOnly)
{
    // Both templates have an entry with key 1, so a delete that forgot the template code in its
    // condition would also take the one of template 2.
    novaPlanilha(1, QStringLiteral("Vai"), 100);
    novoLancamento(1, 1, 100);
    novoLancamento(1, 2, 200);
    novaPlanilha(2, QStringLiteral("Fica"), 100);
    novoLancamento(2, 1, 300);
    std::unique_ptr<TPlanilhasMGR> m(TPlanilhasMGR::CreateMgr(nullptr, true));
    m->CommandText(QStringLiteral("SELECT * FROM ZORV_BASE_TPLANILHAS WHERE BDCODPLANILHA = 1"), eaOpen);
    // Delete works on the row the query just loaded, and the stored rows are checked after Commit.
    m->Delete();
    m->Commit();
    EXPECT_EQ(armazenada(1), QString());
    // Counts cannot be negative, so a sum of 0 means that both tables are empty for this template.
    EXPECT_EQ(lancamentos(1) + rateios(1), 0);
    EXPECT_EQ(lancamentos(2), 1);
    EXPECT_EQ(rateios(2), 2);
}

// --- register screen --------------------------------------------------------------------------

TEST_P(CadPlanilhas, ANewTemplateStoresTheConfigurationsPlans)
{
    ScreenDriver d;
    auto *t = nova(d, QStringLiteral("Mensal"), 100);
    // The plans appear as soon as the configuration is left. They are derived from it, which is
    // why the chart and histories edits are disabled. The copy field is open because the template
    // is new.
    EXPECT_EQ(t->edCODPLAPADRAO->Codigo(), QStringLiteral("10"));
    EXPECT_EQ(t->edCODHIST->Codigo(), QStringLiteral("1"));
    EXPECT_EQ(t->edCODCENTROS->Codigo(), QStringLiteral("1"));
    EXPECT_EQ(t->pnNomPlaPadrao->text(), QStringLiteral("Plano 10"));
    EXPECT_FALSE(t->edCODPLAPADRAO->isEnabled());
    EXPECT_FALSE(t->edCODHIST->isEnabled());
    EXPECT_TRUE(t->edCopiaPlanilha->isEnabled());
    d.screenshot(QStringLiteral("cadastro_planilhas"));
    d.click(QStringLiteral("spOK"));
    EXPECT_EQ(d.takeMessages(), QStringList());
    EXPECT_EQ(armazenada(1), QStringLiteral("100|10|1|1|Mensal"));

    // A configuration without a cost-centre plan stores none, whatever the
    // edit showed before.
    nova(d, QStringLiteral("Sem centro"), 100);
    d.fill(QStringLiteral("edCODPLANOONLINE"), QStringLiteral("102"));
    d.click(QStringLiteral("spOK"));
    EXPECT_EQ(d.takeMessages(), QStringList());
    EXPECT_EQ(armazenada(2), QStringLiteral("102|10|1|null|Sem centro"));
}

TEST_P(CadPlanilhas, ANameUsedByAnotherTemplateIsRefusedOnLeavingButATemplateKeepsItsOwn)
{
    novaPlanilha(1, QStringLiteral("Gastos Fixos"), 100);
    ScreenDriver d;
    auto *t = d.open<TfrCadPlanilhas>(QStringLiteral("TfrCadPlanilhas"));
    d.fill(QStringLiteral("edCodPlanilha"), QString());
    d.fill(QStringLiteral("edAPELIDO"), QStringLiteral("GF"));
    // Differs from the stored name in spaces and case, and still counts as the same. The edit is
    // emptied and keeps the focus, so the user cannot go on with the repeated name.
    d.fill(QStringLiteral("edNOME"), QStringLiteral("  gastos FIXOS "));
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Nome já cadastrado em outra planilha.")});
    EXPECT_EQ(t->edNOME->text(), QString());
    EXPECT_EQ(d.focusedName(), QStringLiteral("edNOME"));

    // Changing just the case of a template's own name must pass, because its own code is left out
    // of the search. The new spelling is then stored.
    abre(d, 1);
    d.fill(QStringLiteral("edAPELIDO"), QStringLiteral("GF2"));
    d.fill(QStringLiteral("edNOME"), QStringLiteral("GASTOS FIXOS"));
    d.click(QStringLiteral("spOK"));
    EXPECT_EQ(d.takeMessages(), QStringList());
    EXPECT_EQ(armazenada(1), QStringLiteral("100|10|1|1|GASTOS FIXOS"));
}

TEST_P(CadPlanilhas, TheConfigurationOfATemplateWithEntriesCannotChangeEvenToTheSameChart)
{
    novaPlanilha(1, QStringLiteral("Vazia"), 100);
    novaPlanilha(2, QStringLiteral("Com lançamentos"), 100);
    novoLancamento(2, 1, 100);
    ScreenDriver d;
    auto *t = abre(d, 1);
    // A stored template cannot take a copy, so the field is closed here, while it is open for a
    // new one.
    EXPECT_FALSE(t->edCopiaPlanilha->isEnabled());
    // Template 1 has no entries and may move even to another chart, which replaces all three plans
    // with those of 103.
    d.fill(QStringLiteral("edCODPLANOONLINE"), QStringLiteral("103"));
    // Another chart: the three plans follow on screen.
    EXPECT_EQ(t->edCODPLAPADRAO->Codigo(), QStringLiteral("20"));
    EXPECT_EQ(t->edCODCENTROS->Codigo(), QStringLiteral("2"));
    d.click(QStringLiteral("spOK"));
    EXPECT_EQ(d.takeMessages(), QStringList());
    EXPECT_EQ(armazenada(1), QStringLiteral("103|20|2|2|Vazia"));

    abre(d, 2);
    // The same plans under another configuration are still refused, since template 2 has an entry.
    // The stored row must keep 100.
    d.fill(QStringLiteral("edCODPLANOONLINE"), QStringLiteral("101"));
    d.click(QStringLiteral("spOK"));
    EXPECT_EQ(d.takeMessages(), QStringList{TPlanilhasMGR::MsgPlanoEmUso});
    EXPECT_EQ(armazenada(2), QStringLiteral("100|10|1|1|Com lançamentos"));
}

TEST_P(CadPlanilhas, ANewTemplateTakesTheCopyOfAnotherWithItsHeaderOrNotAtAll)
{
    novaPlanilha(1, QStringLiteral("Origem"), 100);
    novoLancamento(1, 1, 15000);
    novoLancamento(1, 2, 777);
    novaPlanilha(2, QStringLiteral("Outro plano"), 103);
    ScreenDriver d;

    // A source of other plans: warned, nothing stored.
    nova(d, QStringLiteral("Cópia errada"), 100);
    // Leaving the copy field is what stores a new template in this test; spOK is not clicked.
    // Template 2 has other plans, so the store is refused and the focus stays for another source.
    d.fill(QStringLiteral("edCopiaPlanilha"), QStringLiteral("2"));
    EXPECT_EQ(d.takeMessages(), QStringList{kMsgCopia});
    EXPECT_EQ(armazenada(3), QString());
    EXPECT_EQ(d.focusedName(), QStringLiteral("edCopiaPlanilha"));

    // The store fails halfway through the copy: neither header nor entries.
    falhaRateioDeValor(777);
    // The focus is already in the field after the warning, so the new code is typed over the old
    // one and Tab leaves it.
    d.type(QStringLiteral("edCopiaPlanilha"), QStringLiteral("1"));
    d.tab();
    // Only the number of messages is checked, as the text comes from the database and differs
    // between backends.
    EXPECT_EQ(d.takeMessages().size(), 1);
    EXPECT_EQ(armazenada(3), QString());
    EXPECT_EQ(lancamentos(3), 0);
    // PostgreSQL requires the table in DROP TRIGGER, and SQLite does not accept it there.
    Sql::exec(conn(), QStringLiteral("DROP TRIGGER cadplan_falha%1")
                          .arg(conn().kind() == DatabaseKind::PostgreSQL ? QStringLiteral(" ON ZORV_PLANILHAS_TLCC")
                                                                         : QString()));

    // Now it stores, with the entries and their splits.
    d.fill(QStringLiteral("edNOME"), QStringLiteral("Cópia"));
    d.fill(QStringLiteral("edCODPLANOONLINE"), QStringLiteral("100"));
    d.fill(QStringLiteral("edCODCENTROS"), QStringLiteral("1"));
    d.fill(QStringLiteral("edCopiaPlanilha"), QStringLiteral("1"));
    EXPECT_EQ(d.takeMessages(), QStringList());
    // The code is read back instead of assumed, so the test does not depend on whether the failed
    // attempts used up numbers.
    const int nova_ = Sql::scalar(conn(), QStringLiteral("SELECT MAX(BDCODPLANILHA) FROM ZORV_BASE_TPLANILHAS")).toInt();
    EXPECT_EQ(armazenada(nova_), QStringLiteral("100|10|1|1|Cópia"));
    EXPECT_EQ(conteudo(nova_), (QStringList{QStringLiteral("1:15000:Lanc 1|0:7:15000|1:7:15000"),
                                            QStringLiteral("2:777:Lanc 2|0:7:777|1:7:777")}));

    // An empty copy field copies nothing.
    nova(d, QStringLiteral("Sem cópia"), 100);
    // The empty field is left in the same way and still stores the template, this time with no
    // entries.
    d.fill(QStringLiteral("edCopiaPlanilha"), QString());
    EXPECT_EQ(d.takeMessages(), QStringList());
    const int vazia = Sql::scalar(conn(), QStringLiteral("SELECT MAX(BDCODPLANILHA) FROM ZORV_BASE_TPLANILHAS")).toInt();
    EXPECT_EQ(armazenada(vazia), QStringLiteral("100|10|1|1|Sem cópia"));
    EXPECT_EQ(lancamentos(vazia), 0);
}

TEST_P(CadPlanilhas, DeletingOnTheRegisterTakesTheEntriesAlong)
{
    novaPlanilha(1, QStringLiteral("Vai"), 100);
    novoLancamento(1, 1, 100);
    ScreenDriver d;
    abre(d, 1);
    // The answer is given before the click, because the question comes up while the click is being
    // handled.
    d.answer(mrYes);
    d.click(QStringLiteral("spExcluir"));
    d.takeMessages();
    EXPECT_EQ(armazenada(1), QString());
    EXPECT_EQ(lancamentos(1) + rateios(1), 0);
}

// --- query ---------------------------------------------------------------------------------------

TEST_P(CadPlanilhas, TheQueryFromTheCopyFieldListsOnlyTemplatesOfTheConfigurationsPlans)
{
    // The five templates cover plans that are equal, plans that differ and plans that are missing,
    // so each configuration below has some to list and some to leave out.
    novaPlanilha(1, QStringLiteral("Do plano 10"), 100);
    novaPlanilha(2, QStringLiteral("Sem centros"), 102);
    novaPlanilha(3, QStringLiteral("Do plano 20"), 103);
    novaPlanilha(4, QStringLiteral("Sem plano"), 104);
    novaPlanilha(5, QStringLiteral("Também sem plano"), 104);
    const struct {
        int conf;
        // Configuration 100 leaves template 2 out because its cost-centre plan is null.
        // Configuration 102 has no centres itself and sets no condition on them, so 1 and 2 both
        // appear. A missing chart works differently: 104 lists 4 and 5, which have none, and not 1
        // and 2, although they share histories plan 1.
        QList<int> listadas;
    } casos[] = {{100, {1}}, {102, {1, 2}}, {103, {3}}, {104, {4, 5}}};
    for (const auto &k : casos) {
        // Each case has its own driver, so the screens of one configuration do not reach the next.
        ScreenDriver d;
        nova(d, QStringLiteral("Nova"), k.conf);
        d.focus(QStringLiteral("edCopiaPlanilha"));
        // F3 opens the list for the field that has the focus, so focusing the copy field first is
        // what applies the condition on the plans.
        d.key(Qt::Key_F3);
        auto *lista = qobject_cast<TfrConsultaPlanilhas *>(d.switchTo(QStringLiteral("TfrConsultaPlanilhas")));
        ASSERT_NE(lista, nullptr);
        QList<int> codigos;
        TDAOFactory *m = lista->GetDAOFactory();
        // The rows are read from the list's own manager in the order it presents them, and the
        // comparison includes that order.
        for (m->First(); !m->EOF(); m->Next())
            codigos << int(m->FN("BDCODPLANILHA").AsInteger());
        EXPECT_EQ(codigos, k.listadas) << "configuration " << k.conf;
        if (k.conf == 102) {
            // The loop left the manager at the end, so it goes back to template 1. The numbered
            // aliases come from different tables: PC10 is the chart's and CC1 the cost-centre
            // plan's. The description is that of configuration 100, to which the template is
            // bound, not of the 102 being typed.
            m->First();
            EXPECT_EQ(m->FN("bdAPELIDO_1").AsString(), QStringLiteral("PC10"));
            EXPECT_EQ(m->FN("bdAPELIDO_3").AsString(), QStringLiteral("CC1"));
            EXPECT_EQ(m->FN("bddescricao").AsString(), QStringLiteral("Configuração 100"));
            d.screenshot(QStringLiteral("consulta_planilhas"));
        }
        lista->close();
    }
}

ZORV_ON_EACH_BACKEND(CadPlanilhas);

} // namespace
} // namespace zorv::test
