// The preparation headers of the chart and cost-centre mappings: the source
// checks (the older line's table looked up in any case and with either
// separator), saving without running, running the engine on the saved
// header, a stored header's frozen source, the audit records, deletion, and
// the query screens.

#include "tests/support/ScreenDriver.h"
#include "tests/support/TestDatabase.h"

#include "integration/uPreparacaoDePara.h"
#include "platform/accounting/FrameworkDataModules.h"
#include "platform/db/Sql.h"
#include "platform/db/TLogEvent.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/services/Dialogs.h"
#include "platform/ui/EditsPadrao.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TfrStatusProcesso.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace zorv::test {
namespace {

// One audit record as the tests compare it: the action as the number of a TAcaoLog value, and the
// text cut at its line breaks so that single lines can be checked.
struct PrepDeParaLog {
    int acao = 0;
    QStringList linhas;
};

// Prepares chart 7, cost-centre plan 3 and a folder holding the older line's table of chart 7. The
// tests type into the real screens through ScreenDriver and compare what ends up in the header,
// mapping and audit tables.
class PreparacaoDePara : public DbBackendTest {
protected:
    void SetUp() override
    {
        DbBackendTest::SetUp();
        // The screens look up the plans typed in them, so chart 7 and cost-centre plan 3 have to
        // exist with their names.
        Sql::exec(conn(), QStringLiteral("INSERT INTO TPLANO_PADRAO (BDCODPLAPADRAO, BDNOME) VALUES (7, 'Plano Sete')"));
        Sql::exec(conn(), QStringLiteral("INSERT INTO TCENTROS (BDCODCENTRO, BDNOME) VALUES (3, 'Centros Três')"));
        Connection::setDefaultConnection(&conn());
        m_modulos = std::make_unique<QObject>();
        createFrameworkDataModules(m_modulos.get());
        hostGlobals().WP_CODIGOUSUARIO = 7;
        TfrStatusProcesso::SetVisivel(false);
        // The registered name is spelled like the screen's class, with a small c in Planocontas,
        // unlike the function beside it. The screen is opened by that exact string.
        registra("TfrPreparacaoDeParaPlanocontas", &uPreparacaoDeParaPlanoContas_Initialization,
                 &uPreparacaoDeParaPlanoContas_Finalization);
        registra("TfrConsultaPreparacaoDeParaPlanoContas", &uConsultaPreparacaoDeParaPlanoContas_Initialization,
                 &uConsultaPreparacaoDeParaPlanoContas_Finalization);
        registra("TfrPreparacaoDeParaCentroCusto", &uPreparacaoDeParaCentroCusto_Initialization,
                 &uPreparacaoDeParaCentroCusto_Finalization);
        registra("TfrConsultaPreparacaoDeParaCentroCusto", &uConsultaPreparacaoDeParaCentroCusto_Initialization,
                 &uConsultaPreparacaoDeParaCentroCusto_Finalization);
        // A failed assertion here ends SetUp and GoogleTest skips the test body, but TearDown
        // still runs.
        ASSERT_TRUE(m_dir.isValid());
        m_planos = m_dir.path() + QStringLiteral("/QZM/ZORV/PLANOS");
        QDir().mkpath(m_planos);
        // The name carries plan 7 padded to four digits. The validation test asks for plan 8 in
        // the same folder and must be told that it is not there.
        QFile f(m_planos + QStringLiteral("/TPLA0007.csv"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A title line and three accounts, which is where the count of 3 mapping lines expected
        // after each engine run comes from. The file is closed, and so written out, when SetUp
        // returns.
        f.write("bdCTACUR:I;bdCTALON;bdNOMCTA;bdAPELIDO;bdTIPCTA;bdRELATORIO:I;bdTPCONTAUNICAPARTI:I\n"
                "1;1;ATIVO;;T;1;\n"
                "2;1.1;CIRCULANTE;;T;2;\n"
                "3;1.1.01;Caixa;CX;A;;\n");
    }
    // The screens are removed before the data modules, and the modules before the default
    // connection is cleared, so nothing is taken down after what it works on.
    void TearDown() override
    {
        for (auto it = m_finais.rbegin(); it != m_finais.rend(); ++it)
            (*it)();
        m_finais.clear();
        m_modulos.reset();
        Connection::setDefaultConnection(nullptr);
        DbBackendTest::TearDown();
    }

    // The folder as a person types it from the other system: upper case,
    // backslashes.
    QString pastaDigitada() const
    {
        // The whole path is changed, the temporary folder's part included: /tmp/Ab/QZM becomes
        // \TMP\AB\QZM. On a file system that tells case apart, no such folder exists as typed, so
        // it can be found only by a lookup that accepts either case and separator.
        QString p = m_planos.toUpper();
        p.replace(QLatin1Char('/'), QLatin1Char('\\'));
        return p;
    }

    TfrPreparacaoDeParaPlanocontas *abrePlano(ScreenDriver &d)
    {
        auto *t = d.open<TfrPreparacaoDeParaPlanocontas>(QStringLiteral("TfrPreparacaoDeParaPlanocontas"));
        // Keeps the run from going on to the linking screen, which these tests neither register
        // nor answer.
        t->FAbreVinculo = false;
        return t;
    }

    // Ordered by the record's code, so index 0 is the oldest record and a second action is found
    // at index 1.
    std::vector<PrepDeParaLog> registros(const QString &tabela)
    {
        std::vector<PrepDeParaLog> out;
        QSqlQuery q = Sql::query(conn(), QStringLiteral("SELECT BDACAO, BDTEXTO FROM ZORV_LOG_EVENT WHERE BDTABELA = ? "
                                                        "ORDER BY BDCODIGO"),
                                 {tabela});
        while (q.next())
            out.push_back({q.value(0).toInt(), q.value(1).toString().split(QLatin1Char('\n'))});
        return out;
    }
    // "plan prep description system prismo path layout file" of every header.
    QStringList cabecalhos(const char *tabela, const char *mestre)
    {
        // The two header tables name their plan column differently, so it is passed in along with
        // the table. Both go into the text of the query because names can't be bound as
        // parameters.
        QStringList l;
        QSqlQuery q = Sql::query(conn(), QStringLiteral("SELECT %1, BDCODPREP, BDDESCRICAO, BDSISTEMA, BDCODPLAPRISMO, "
                                                        "BDCAMINHO, BDCODGERADOR, BDARQUIVOGER FROM %2 ORDER BY 1, 2")
                                             .arg(QLatin1String(mestre), QLatin1String(tabela)));
        // Prints null as a word to keep it apart from an empty text. The headers hold both: one
        // saved from the older line has a null layout but an empty file name.
        auto v = [](const QVariant &x) { return x.isNull() ? QStringLiteral("<null>") : x.toString(); };
        while (q.next())
            l << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
                     .arg(v(q.value(0)), v(q.value(1)), v(q.value(2)), v(q.value(3)), v(q.value(4)), v(q.value(5)),
                          v(q.value(6)), v(q.value(7)));
        return l;
    }
    // Counts the lines of all plans and preparations, which is enough because these tests fill at
    // most one preparation.
    int mapeamentos()
    {
        return Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM ZORV_CONF_DE_PARA_PLANO_CONTAS")).toInt();
    }
    // Builds the caption lines that the screen writes to its audit record. The older line's plan
    // follows from prismo: "Sim" gives 7 and anything else "Vazio". The line with the run question
    // is not included; a test that expects it adds or checks it itself.
    static QStringList linhasPlano(const QString &codigo, const QString &prismo, const QString &caminho,
                                   const QString &outros, const QString &gerador, const QString &arquivo)
    {
        return {QStringLiteral("Tela: frPreparacaoDeParaPlanocontas"),
                QStringLiteral("Plano de contas: 7"),
                QStringLiteral("Código: ") + codigo,
                QStringLiteral("Descrição: Plano antigo"),
                QStringLiteral("Sistemas Prismo: ") + prismo,
                QStringLiteral("Plano de contas (Prismo): ") + (prismo == u"Sim" ? QStringLiteral("7") : QStringLiteral("Vazio")),
                QStringLiteral("Caminho sistema (Prismo): ") + caminho,
                QStringLiteral("Outros sistemas: ") + outros,
                QStringLiteral("Gerador: ") + gerador,
                QStringLiteral("Arquivo: ") + arquivo};
    }

    // Types a new chart header whose source is the older line.
    void digitaPrismo(ScreenDriver &d, const QString &plano, const QString &pasta)
    {
        // The check box is clicked before the plan and the folder are typed, because their group
        // is enabled only by that choice. An empty argument leaves its field untouched, which is
        // how the missing-value cases are made.
        d.fill(QStringLiteral("edCODPLAPADRAO"), QStringLiteral("7"));
        d.fill(QStringLiteral("edDescricao"), QStringLiteral("Plano antigo"));
        d.click(QStringLiteral("ckSistemaPrismo"));
        if (!plano.isEmpty())
            d.fill(QStringLiteral("edCODPLAPRISMO"), plano);
        if (!pasta.isEmpty())
            d.type(QStringLiteral("edCAMINHO"), pasta);
    }

    // Removes the folder and the table in it when the fixture is destroyed.
    QTemporaryDir m_dir;
    QString m_planos;

private:
    // Remembers a finalizer only for a class that this call registered, so that TearDown never
    // removes a registration made elsewhere.
    void registra(const char *nome, void (*ini)(), void (*fim)())
    {
        if (!ClassRegistry::instance().isRegistered(QString::fromLatin1(nome))) {
            ini();
            m_finais.push_back(fim);
        }
    }
    std::unique_ptr<QObject> m_modulos;
    std::vector<void (*)()> m_finais;
};

TEST_P(PreparacaoDePara, TelaDoPlanoDeContas)
{
    ScreenDriver d;
    // The checks below go through the states in order: the older line chosen, nothing chosen, and
    // other systems chosen.
    auto *t = abrePlano(d);
    EXPECT_EQ(t->windowTitle(), QStringLiteral("Preparação de/para planos de contas"));
    EXPECT_EQ(t->edCODPLAPADRAO->objectName(), QStringLiteral("edCODPLAPADRAO"));
    EXPECT_EQ(t->edCODPLAPRISMO->objectName(), QStringLiteral("edCODPLAPRISMO"));
    EXPECT_EQ(t->edCAMINHO->toolTip(), QStringLiteral("Exemplo: C:\\QZM\\ZORV\\PLANOS"));
    EXPECT_EQ(t->edCODPREP->GetTypeCodeZorvantA(), tcPreparacaoPlanoContas);
    EXPECT_EQ(t->edCODGERADOR->GetTypeCodeZorvantA(), tcGeradorPlanocontas);
    d.fill(QStringLiteral("edCODPLAPADRAO"), QStringLiteral("7"));
    // The name comes from the row that SetUp inserted and shows that filling the code also
    // triggers its lookup.
    EXPECT_EQ(t->pnNomMestre->text(), QStringLiteral("Plano Sete"));
    d.fill(QStringLiteral("edDescricao"), QStringLiteral("Plano antigo"));
    // The two sources exclude each other; the last edit follows the choice.
    d.click(QStringLiteral("ckSistemaPrismo"));
    EXPECT_FALSE(t->ckOutrosSistemas->isEnabled());
    EXPECT_TRUE(t->gbSistemasPrismo->isEnabled());
    EXPECT_FALSE(t->gbOutrosSistemas->isEnabled());
    // The last edit is the folder for the older line, the file for other systems, and the second
    // check box while no source is chosen.
    EXPECT_EQ(t->FieldsContainer->getLastEdit(), t->edCAMINHO);
    // Clears the first choice. Without this click the other box would still be disabled and could
    // not be chosen.
    d.click(QStringLiteral("ckSistemaPrismo"));
    EXPECT_TRUE(t->ckOutrosSistemas->isEnabled());
    EXPECT_FALSE(t->gbSistemasPrismo->isEnabled());
    EXPECT_EQ(t->FieldsContainer->getLastEdit(), t->ckOutrosSistemas);
    d.click(QStringLiteral("ckOutrosSistemas"));
    EXPECT_FALSE(t->ckSistemaPrismo->isEnabled());
    EXPECT_TRUE(t->gbOutrosSistemas->isEnabled());
    EXPECT_EQ(t->FieldsContainer->getLastEdit(), t->edArquivo);
    d.screenshot(QStringLiteral("preparacao_depara_plano"));
}

// What refuses a save, as a table; nothing is written and nothing asked.
TEST_P(PreparacaoDePara, ValidacaoDasOrigens)
{
    // Each case gives the source, the plan typed and the folder, with the full text expected. The
    // folder is the right one, an existing one without the table, or none.
    const struct {
        int origem; // 0 none, 1 older line, 2 other systems
        const char *plano;
        bool pasta, outraPasta;
        QStringList linhas;
    } casos[] = {
        {0, "", false, false, {"Atenção: Sistema não informado."}},
        {1, "", false, false,
         {"Atenção: Plano de contas (Prismo) não informado.", "Atenção: Caminho sistema (Prismo) não informado."}},
        {1, "8", true, false,
         {"Atenção: Plano de contas (Prismo) não encontrado no Caminho sistema (Prismo) informado."}},
        {1, "7", false, true,
         {"Atenção: Plano de contas (Prismo) não encontrado no Caminho sistema (Prismo) informado."}},
        {2, "", false, false, {"Atenção: Código do gerador não informado.", "Atenção: Arquivo não informado."}},
    };
    // Each case gets a new driver and a newly opened screen, so nothing typed in one case is left
    // over in the next.
    for (const auto &c : casos) {
        ScreenDriver d;
        abrePlano(d);
        if (c.origem == 1) {
            // The right folder wins if both flags are set, and with neither the empty text makes
            // digitaPrismo skip the field.
            digitaPrismo(d, QString::fromLatin1(c.plano),
                         c.pasta ? pastaDigitada() : c.outraPasta ? m_dir.path() : QString());
        } else {
            d.fill(QStringLiteral("edCODPLAPADRAO"), QStringLiteral("7"));
            d.fill(QStringLiteral("edDescricao"), QStringLiteral("Plano antigo"));
            if (c.origem == 2)
                d.click(QStringLiteral("ckOutrosSistemas"));
        }
        // Drops what was shown while typing, so that only the answer to spOK is counted.
        d.takeMessages();
        d.click(QStringLiteral("spOK"));
        const QStringList m = d.takeMessages();
        // The problems come together in one message with a line for each, as in the second case
        // with two lines. A single message also shows that the run question was not asked.
        ASSERT_EQ(m.size(), 1) << m.join(u'|').toStdString();
        EXPECT_EQ(m[0].split(u'\n'), c.linhas) << m[0].toStdString();
        // The focus goes to the description whichever field was refused.
        EXPECT_EQ(d.focusedName(), QStringLiteral("edDescricao"));
    }
    // Checked once after the loop, so one case that wrote a header or an audit record would be
    // enough to fail it.
    EXPECT_TRUE(cabecalhos("ZORV_INT_PREPARACAO_PLANO_CONTAS", "BDCODPLAPADRAO").isEmpty());
    EXPECT_TRUE(registros(QStringLiteral("ZORV_INT_PREPARACAO_PLANO_CONTAS")).empty());
}

// No to the run question: the header (its number from the server) and its
// audit record are stored, nothing is read. Yes on the stored header then
// runs the engine on it, with a process record; the source stays frozen.
TEST_P(PreparacaoDePara, SalvaSemRodarEDepoisRodaOMotor)
{
    // Puts number 4 in use for this plan, so the header saved below must get number 5 and not 1.
    Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_INT_PREPARACAO_PLANO_CONTAS (BDCODPLAPADRAO, BDCODPREP, "
                                     "BDDESCRICAO, BDSISTEMA) VALUES (7, 4, 'Digitada antes', 1)"));
    ScreenDriver d;
    auto *t = abrePlano(d);
    digitaPrismo(d, QStringLiteral("7"), pastaDigitada());
    d.takeMessages();
    // The answer must be set before the click, since the question is asked while spOK is still
    // being handled.
    d.answer(mrNo);
    d.click(QStringLiteral("spOK"));
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Deseja realizar a preparação de/para plano de contas?")});
    // In the new header the source is 0 for the older line and the folder is stored as it was
    // typed, in capitals and with backslashes. The layout is null while the file is empty, which
    // leaves a blank at the end of the text.
    EXPECT_EQ(cabecalhos("ZORV_INT_PREPARACAO_PLANO_CONTAS", "BDCODPLAPADRAO"),
              (QStringList{QStringLiteral("7 4 Digitada antes 1 <null> <null> <null> <null>"),
                           QStringLiteral("7 5 Plano antigo 0 7 %1 <null> ").arg(pastaDigitada())}));
    EXPECT_EQ(mapeamentos(), 0);
    {
        const auto r = registros(QStringLiteral("ZORV_INT_PREPARACAO_PLANO_CONTAS"));
        // Stops the test when the record is missing, as it is read by index next.
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0].acao, int(TAcaoLog::Inclusao));
        QStringList esperado = linhasPlano(QStringLiteral("5"), QStringLiteral("Sim"), pastaDigitada(),
                                           QStringLiteral("Não"), QStringLiteral("Vazio"), QStringLiteral("Vazio"));
        esperado << QStringLiteral("Deseja realizar a preparação de/para plano de contas?: Não");
        EXPECT_EQ(r[0].linhas, esperado);
    }

    // The stored header, opened by its key: its source is shown and frozen.
    d.click(QStringLiteral("spNovoCodigo"));
    // The plan is filled before the number, because a preparation's number has a meaning only
    // within its plan.
    d.fill(QStringLiteral("edCODPLAPADRAO"), QStringLiteral("7"));
    d.fill(QStringLiteral("edCODPREP"), QStringLiteral("5"));
    d.takeMessages();
    EXPECT_TRUE(t->ckSistemaPrismo->isChecked());
    // On a new header the chosen box stays enabled and can be cleared. On a stored one both boxes
    // and the group are disabled, so the source can be seen but not changed.
    EXPECT_FALSE(t->ckSistemaPrismo->isEnabled());
    EXPECT_FALSE(t->ckOutrosSistemas->isEnabled());
    EXPECT_FALSE(t->gbSistemasPrismo->isEnabled());
    EXPECT_EQ(t->edCAMINHO->text(), pastaDigitada());
    d.answer(mrYes);
    d.click(QStringLiteral("spOK"));
    const QStringList m = d.takeMessages();
    ASSERT_FALSE(m.isEmpty());
    // Only the first message is compared, which leaves open what the engine itself shows after it.
    EXPECT_EQ(m[0], QStringLiteral("Deseja realizar a preparação de/para plano de contas?"));
    // The engine read the older line's chart into the header's mapping.
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM ZORV_CONF_DE_PARA_PLANO_CONTAS WHERE "
                                                 "BDCODPLAPADRAO = 7 AND BDCODPREP = 5"))
                  .toInt(),
              3);
    const auto r = registros(QStringLiteral("ZORV_INT_PREPARACAO_PLANO_CONTAS"));
    ASSERT_EQ(r.size(), 2u);
    // The record says process and not inclusion, because the header was already there and only the
    // engine ran.
    EXPECT_EQ(r[1].acao, int(TAcaoLog::Processo));
    EXPECT_EQ(r[1].linhas.last(), QStringLiteral("Deseja realizar a preparação de/para plano de contas?: Sim"));
    // Still the header inserted at the start and the one saved here: running a stored header must
    // not insert it again.
    EXPECT_EQ(cabecalhos("ZORV_INT_PREPARACAO_PLANO_CONTAS", "BDCODPLAPADRAO").size(), 2);
}

// A new header answered Yes runs the engine at once; deleting it leaves a
// deletion record.
TEST_P(PreparacaoDePara, IncluiRodandoEExclui)
{
    ScreenDriver d;
    abrePlano(d);
    // This time the folder is typed as it really is, with its own case and forward slashes.
    // Together with the test before, both spellings reach the same table.
    digitaPrismo(d, QStringLiteral("7"), m_planos);
    d.takeMessages();
    d.answer(mrYes);
    d.click(QStringLiteral("spOK"));
    d.takeMessages();
    EXPECT_EQ(mapeamentos(), 3);
    auto r = registros(QStringLiteral("ZORV_INT_PREPARACAO_PLANO_CONTAS"));
    // Saving and running in one go leaves a single record, whose last line tells that the run was
    // accepted. A stored header that is run later gets a record of its own for it.
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].linhas.last(), QStringLiteral("Deseja realizar a preparação de/para plano de contas?: Sim"));

    d.click(QStringLiteral("spNovoCodigo"));
    d.fill(QStringLiteral("edCODPLAPADRAO"), QStringLiteral("7"));
    // The table was empty before, so the header saved above is number 1 of plan 7.
    d.fill(QStringLiteral("edCODPREP"), QStringLiteral("1"));
    d.takeMessages();
    // This Yes is for the deletion's own question, which the click on spExcluir asks.
    d.answer(mrYes);
    d.click(QStringLiteral("spExcluir"));
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Confirma a exclusão do registro?")});
    EXPECT_TRUE(cabecalhos("ZORV_INT_PREPARACAO_PLANO_CONTAS", "BDCODPLAPADRAO").isEmpty());
    r = registros(QStringLiteral("ZORV_INT_PREPARACAO_PLANO_CONTAS"));
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[1].acao, int(TAcaoLog::Exclusao));
    // The deletion record lists the same fields as the inclusion but has no line for the run
    // question, since none was asked.
    EXPECT_EQ(r[1].linhas, linhasPlano(QStringLiteral("1"), QStringLiteral("Sim"), m_planos, QStringLiteral("Não"),
                                       QStringLiteral("Vazio"), QStringLiteral("Vazio")));
}

// The cost-centre twin: its own captions and checks; an inserted header is
// also logged by its manager.
TEST_P(PreparacaoDePara, CentroDeCustoDeOutrosSistemas)
{
    // The layout brings a file name with it, which the screen is expected to copy into its file
    // field further down.
    Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_GERADOR_CENTRO_CUSTO (BDCODGERADOR, BDMODELO, BDARQUIVO) "
                                     "VALUES (2, 'Modelo CC', 'centros.xlsx')"));
    ScreenDriver d;
    auto *t = d.open<TfrPreparacaoDeParaCentroCusto>(QStringLiteral("TfrPreparacaoDeParaCentroCusto"));
    t->FAbreVinculo = false;
    EXPECT_EQ(t->windowTitle(), QStringLiteral("Preparação de/para centro de custo"));
    EXPECT_EQ(t->edCODCENTRO->objectName(), QStringLiteral("edCODCENTRO"));
    EXPECT_EQ(t->edCODCCPRISMO->objectName(), QStringLiteral("edCODCCPRISMO"));
    EXPECT_EQ(t->edCAMINHO->toolTip(), QStringLiteral("Exemplo: C:\\QZM\\ZORV\\CENTROS"));
    d.fill(QStringLiteral("edCODCENTRO"), QStringLiteral("3"));
    d.fill(QStringLiteral("edDescricao"), QStringLiteral("Centros antigos"));
    d.click(QStringLiteral("ckSistemaPrismo"));
    // The folder holds a table for plan 7, but it is the chart's. The refusal shows that the
    // cost-centre screen does not accept the chart's file as its own.
    d.fill(QStringLiteral("edCODCCPRISMO"), QStringLiteral("7"));
    d.type(QStringLiteral("edCAMINHO"), pastaDigitada());
    d.takeMessages();
    d.click(QStringLiteral("spOK"));
    EXPECT_EQ(d.takeMessages(),
              QStringList{QStringLiteral("Atenção: Plano de cc (Prismo) não encontrado no Caminho sistema (Prismo) informado.")});
    // Another source: the layout's sample file comes with it.
    d.click(QStringLiteral("ckSistemaPrismo"));
    // Works only because the click before it cleared the older line and so enabled this box again.
    d.click(QStringLiteral("ckOutrosSistemas"));
    // Clearing the older line also emptied the plan typed for it, so that value can't be saved
    // together with the new source.
    EXPECT_TRUE(t->edCODCCPRISMO->text().isEmpty());
    d.fill(QStringLiteral("edCODGERADOR"), QStringLiteral("2"));
    EXPECT_EQ(t->edArquivo->text(), QStringLiteral("centros.xlsx"));
    d.takeMessages();
    d.answer(mrNo);
    d.click(QStringLiteral("spOK"));
    d.takeMessages();
    // The two blanks in a row are the empty folder, which is stored as an empty text, while the
    // older line's plan is null.
    EXPECT_EQ(cabecalhos("ZORV_INT_PREPARACAO_CENTRO_CUSTO", "BDCODCENTRO"),
              QStringList{QStringLiteral("3 1 Centros antigos 1 <null>  2 centros.xlsx")});
    const auto r = registros(QStringLiteral("ZORV_INT_PREPARACAO_CENTRO_CUSTO"));
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].acao, int(TAcaoLog::Inclusao));
    // The manager's record names the table's columns, while the screen's record, compared below,
    // uses the captions. That tells the two inclusions apart.
    EXPECT_TRUE(r[0].linhas.contains(QStringLiteral("BDCODPREP: 1"))) << r[0].linhas.join(u'|').toStdString();
    EXPECT_EQ(r[1].acao, int(TAcaoLog::Inclusao));
    EXPECT_EQ(r[1].linhas,
              (QStringList{"Tela: frPreparacaoDeParaCentroCusto", "Plano de centro de custo: 3", "Código: 1",
                           "Descrição: Centros antigos", "Sistemas Prismo: Não", "Plano de cc (Prismo): Vazio",
                           "Caminho sistema (Prismo): Vazio", "Outros sistemas: Sim", "Gerador: 2",
                           "Arquivo: centros.xlsx", "Deseja realizar a preparação de/para plano de contas?: Não"}));
}

// The query screens list the preparations of the plan their opener names,
// with the source as a word.
TEST_P(PreparacaoDePara, ConsultasListamAsPreparacoesDoPlano)
{
    // A second chart with a preparation of its own, which must not appear when plan 7 is queried.
    Sql::exec(conn(), QStringLiteral("INSERT INTO TPLANO_PADRAO (BDCODPLAPADRAO, BDNOME) VALUES (8, 'Plano Oito')"));
    Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_INT_PREPARACAO_PLANO_CONTAS (BDCODPLAPADRAO, BDCODPREP, BDDESCRICAO, "
                                     "BDSISTEMA, BDCODPLAPRISMO, BDCAMINHO, BDCODGERADOR, BDARQUIVOGER) VALUES "
                                     "(7, 1, 'Antigo', 0, 7, 'C:\\QZM\\ZORV\\PLANOS', NULL, NULL), "
                                     "(7, 2, 'Planilha', 1, NULL, NULL, 3, 'plano.xlsx'), (8, 1, 'Outro plano', 0, 1, 'x', NULL, NULL)"));
    ScreenDriver d;
    auto *t = abrePlano(d);
    d.fill(QStringLiteral("edCODPLAPADRAO"), QStringLiteral("7"));
    // The query button acts for the field being typed in, so the preparation's field needs the
    // focus before the click.
    d.focus(QStringLiteral("edCODPREP"));
    d.click(QStringLiteral("spConsulta_Digitacao"));
    auto *q = qobject_cast<TfrConsultaPreparacaoDeParaPlanoContas *>(
        d.switchTo(QStringLiteral("TfrConsultaPreparacaoDeParaPlanoContas")));
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->windowTitle(), QStringLiteral("Consulta preparação de/para plano de conta 7 - Plano Sete"));
    // Two of the three rows inserted belong to plan 7.
    ASSERT_EQ(q->grGrid->model()->rowCount(), 2);
    ASSERT_EQ(q->grGrid->ColunaCount(), 8);
    const char *const titulos[] = {"Plano de contas", "Código", "Descrição", "Sistema", "Plano de contas (Prismo)",
                                   "Caminho sistema (Prismo)", "Gerador", "Arquivo"};
    // The captions hold accented letters in plain character strings, hence the conversion from
    // UTF-8.
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(q->grGrid->Coluna(c).Caption, QString::fromUtf8(titulos[c]));
    // The stored 0 is shown as "Prismo" and the stored 1 as "Outros".
    EXPECT_EQ(q->grGrid->TextoCelula(0, 3), QStringLiteral("Prismo"));
    EXPECT_EQ(q->grGrid->TextoCelula(1, 3), QStringLiteral("Outros"));
    EXPECT_EQ(q->grGrid->TextoCelula(1, 7), QStringLiteral("plano.xlsx"));
    d.screenshot(QStringLiteral("preparacao_depara_consulta"));
    // Moves to the last record, preparation 2, and chooses it. The number must then arrive in the
    // field of the screen that opened the query, once the pending events have been processed.
    q->GetDAOFactory()->Last();
    q->EscolheRegistro();
    ScreenDriver::processEvents();
    EXPECT_EQ(t->edCODPREP->text(), QStringLiteral("2"));

    // The cost-centre query, opened alone, has no plan.
    ScreenDriver d2;
    auto *qc = d2.open<TfrConsultaPreparacaoDeParaCentroCusto>(QStringLiteral("TfrConsultaPreparacaoDeParaCentroCusto"));
    // With no opener to name a plan, the title shows code 0 and an empty name, and the grid has no
    // rows.
    EXPECT_EQ(qc->windowTitle(), QStringLiteral("Consulta preparação de/para centro de custo 0 - "));
    EXPECT_EQ(qc->grGrid->model()->rowCount(), 0);
}

// Runs the tests of this fixture once for each backend.
ZORV_ON_EACH_BACKEND(PreparacaoDePara);

} // namespace
} // namespace zorv::test
