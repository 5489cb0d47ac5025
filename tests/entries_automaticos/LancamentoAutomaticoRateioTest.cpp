// The apportionment of one side of an automatic entry: shares typed by
// percentage closing with the cent on the last one, the close without
// tolerance (refused short of V, or empty where the company requires a
// split), a cost centre typed twice, a share above V, the shares redone
// from their percentages after the automatic entry's value changed, a row
// brought back by a double click, no screen for a value of 0, the copy of
// the side's rows for another grid, and the rows posted with the automatic
// entry in its transaction (also through the automatic entry's own manager,
// its key from the key service) and read back.

#include "entries/TZORV_EMP_TLAN_AUTOCCMGR.h"
#include "entries/TZORV_EMP_TLAN_AUTOMGR.h"
#include "entries/uLancamentoAutomaticoRateio.h"

#include "platform/accounting/FrameworkDataModules.h"
#include "platform/db/Connection.h"
#include "platform/db/Sql.h"
#include "platform/db/TDAOFactory.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Excecao.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/ui/TDBGrid_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Numerico_Padrao_QZM.h"
#include "platform/ui/TfrStatusProcesso.h"
#include "tests/support/ScreenDriver.h"
#include "tests/support/TestDatabase.h"

#include <QAbstractItemModel>
#include <QTest>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace zorv::test {
namespace {

// Amounts are written with a point, as the database text form has them ("33.33"), whereas text
// typed into the edits uses a comma ("33,3333").
Currency lar(const char *texto) { return Currency::parseDb(QString::fromLatin1(texto)); }

// "1500.00" / "33.3333": machine form, so a table of cases reads plainly.
QString larTexto(Currency v, int casas) { return QString::number(v.toDouble(), 'f', casas); }

// Company 7 on chart 1 and cost-centre plan 1 (centres 1 Administrativo,
// 2 Comercial, 3 Industrial); account 60 Aluguéis takes no participant,
// 40 Fornecedores does. Automatic entry 5 is stored with a provision of
// 1,000.00.
class LancamentoAutomaticoRateioTest : public DbBackendTest {
protected:
    // Account 60 is the debit and 40 the credit of the stored provision; the tests of the PAR side
    // keep the same pairing. kChave is the stored entry, and tests of a new entry pass 0 in its
    // place.
    static constexpr int kEmpresa = 7;
    static constexpr qint64 kChave = 5;
    static constexpr int kAluguel = 60;
    static constexpr int kFornecedores = 40;

    void SetUp() override
    {
        // The base set-up comes first because the lines below already use conn(). The default
        // connection is then set before the data modules are created, since neither they nor the
        // managers built later are handed a connection.
        DbBackendTest::SetUp();
        Connection::setDefaultConnection(&conn());
        m_dmFramework = std::make_unique<QObject>();
        createFrameworkDataModules(m_dmFramework.get());
        TfrStatusProcesso::SetVisivel(false);
        hostGlobals().WP_CODIGOUSUARIO = 7;
        hostGlobals().WP_NOMEUSUARIO = QStringLiteral("ana");
        // The registry is one instance for the whole process while SetUp runs before each test, so
        // the screen is registered on the first run and found already there on later ones.
        if (!ClassRegistry::instance().isRegistered(QStringLiteral("TfrLancamentoAutomaticoRateio")))
            uLancamentoAutomaticoRateio_Initialization();
        // Rows go in from the general to the particular: the plans with their accounts and
        // centres, then the company that names them, then the entry that names company and
        // accounts. Accented names are bound as parameters, while plain ASCII ones stand in the
        // SQL text.
        Connection &c = conn();
        Sql::exec(c, QStringLiteral("INSERT INTO TUSUARIO (BDCODUSU, BDNOMUSU, BDNOMECOMPLETO) VALUES (7, 'ana', 'Ana Lima')"));
        Sql::exec(c, QStringLiteral("INSERT INTO TPLANO_PADRAO (BDCODPLAPADRAO, BDNOME) VALUES (1, 'Plano comercial')"));
        // BDPARTICIPANTE is 1 for account 40 and 0 for account 60. The two cases of an empty split
        // with the requirement on differ just by this: the account without participant is refused,
        // the other closes.
        Sql::exec(c, QStringLiteral("INSERT INTO PLANOS_TPLA (BDCODPLAPADRAO, BDCODTPLA, BDCTALON, BDNOMCTA, BDAPECTA, "
                                    "BDTIPCTA, BDGRUPOCTA, BDNIVEL, BDPARTICIPANTE) VALUES "
                                    "(1, 40, '2.1.01.001', 'Fornecedores', 'FORNEC', 1, 1, 4, 1), "
                                    "(1, 60, '4.1.01.001', ?, 'ALUGUEL', 1, 4, 4, 0)"),
                  {QStringLiteral("Aluguéis")});
        Sql::exec(c, QStringLiteral("INSERT INTO TCENTROS (BDCODCENTRO, BDNOME) VALUES (1, ?)"),
                  {QStringLiteral("Centros por área")});
        Sql::exec(c, QStringLiteral("INSERT INTO CENTROS_TPCC (BDCODCENTRO, BDCODTPCC, BDCTALON, BDNOMCTA, BDAPECTA, "
                                    "BDTIPCTA, BDNIVEL) VALUES (1, 1, '1', 'Administrativo', 'ADM', 1, 1), "
                                    "(1, 2, '2', 'Comercial', 'COM', 1, 1), (1, 3, '3', 'Industrial', 'IND', 1, 1)"));
        // BDABRIRRATEIO is left out here, so tests run with the column's default unless they set
        // it, as FechamentoSemTolerancia does for each of its cases.
        Sql::exec(c, QStringLiteral("INSERT INTO TEMPRESAS (BDCODEMP, BDNOMEMP, BDAPEEMP, BDCODPLAPADRAO, BDCODCENTRO, "
                                    "BDCODCENTROS) VALUES (?, ?, 'HORIZONTE', 1, 1, 1)"),
                  {kEmpresa, QStringLiteral("Comercial Horizonte Ltda")});
        // BDVALORPROV takes the raw integer of the Currency, not a decimal number; gravadas()
        // turns a stored value back with fromRaw in the same way. The PAR columns stay unset.
        Sql::exec(c, QStringLiteral("INSERT INTO ZORV_EMP_TLAN_AUTO (BDCODEMP, BDCHAVE, BDDESCRICAO, BDDATAPROV, "
                                    "BDDEBITOPROV, BDCREDITOPROV, BDVALORPROV, BDCODPLAPADRAO) "
                                    "VALUES (?, ?, ?, '2024-01-10', 60, 40, ?, 1)"),
                  {kEmpresa, kChave, QStringLiteral("Aluguel da loja"), lar("1000").raw()});
    }

    void TearDown() override
    {
        // The owner widget goes first: the master and the side managers are its children and have
        // to be destroyed while the data modules and the default connection still exist. From here
        // on m_mestre and m_lado point to destroyed objects.
        m_dono.reset();
        m_dmFramework.reset();
        hostGlobals().WP_CODIGOUSUARIO = 0;
        hostGlobals().WP_NOMEUSUARIO.clear();
        Connection::setDefaultConnection(nullptr);
        DbBackendTest::TearDown();
    }

    // One share as stored. Both amounts are text with a decimal point: valor becomes a Currency
    // and is saved raw, percentual becomes a double, so {1, 1, "333.33", "33.3333"} reads as
    // order, centre, value and percentage.
    struct Parte {
        int ordem;
        int tpcc;
        const char *valor;
        const char *percentual;
    };
    // Stored shares of the provision's debit side of automatic entry 5.
    void gravaPartes(std::initializer_list<Parte> partes)
    {
        // The two zeros fixed in the SQL are debit and provision, the side abreProvisaoDebito()
        // opens. An empty list inserts nothing, which is how a side without split is set up. The
        // rows have to be stored before the side is selected, because SelectRateio reads them.
        for (const Parte &p : partes)
            Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_EMP_TLAN_AUTOCC (BDCODEMP, BDCHAVE, BDDEBCRE, BDPROVPAR, "
                                             "BDORDEM, BDCODTPCC, BDVALOR, BDPERCENTUAL, BDCODCENTROS) "
                                             "VALUES (?, ?, 0, 0, ?, ?, ?, ?, 1)"),
                      {kEmpresa, kChave, p.ordem, p.tpcc, lar(p.valor).raw(), QString::fromLatin1(p.percentual).toDouble()});
    }

    // What the automatic entry screen does before opening the split of a
    // side: the master on the automatic entry (chave 0: a new one), the
    // side's in-memory manager as its aggregate, with its data filled.
    TZORV_EMP_TLAN_AUTOCCMGR *ladoDoMestre(qint64 chave, int debCre, int provPar, int conta, const char *valor,
                                           const char *valorGravado)
    {
        // The master is built once for each owner. A second call in the same test adds another
        // side to the same master, so debit and credit are committed together; the key of the
        // first call decides which entry the master holds. Resetting m_dono makes the next call
        // start afresh.
        if (!m_dono) {
            m_dono = std::make_unique<QWidget>();
            if (m_mestreReal) {
                // The automatic entry's own manager, as the screen creates it.
                auto *m = TZORV_EMP_TLAN_AUTOMGR::CreateMgrFirst0(m_dono.get(), true);
                // With key 0 nothing is selected and the master stays ready for an Append. EXPECT
                // is used rather than ASSERT because a fatal assertion can't return from a
                // function that has a return value.
                if (chave > 0) {
                    EXPECT_TRUE(m->SelectCadastro(kEmpresa, chave));
                }
                m_mestre = m;
            } else {
                // A plain factory over the table, with no key service behind it: a test that
                // appends an entry through it sets BDCHAVE itself. With key 0 the SELECT finds no
                // row.
                m_mestre = new TDAOFactory(m_dono.get(), QString(), QString(), QStringLiteral("ZORV_EMP_TLAN_AUTO"));
                m_mestre->CommandText(QStringLiteral("SELECT * FROM ZORV_EMP_TLAN_AUTO WHERE BDCODEMP = ? AND BDCHAVE = ?"),
                                      eaNone, false, {kEmpresa, chave});
            }
        }
        auto *lado = TZORV_EMP_TLAN_AUTOCCMGR::CreateMgr(m_dono.get(), true, true);
        // The side is set before the select because SelectRateio receives just company and key;
        // which of the entry's sides to read has to be known by then.
        lado->settingDados(debCre, provPar);
        lado->SelectRateio(kEmpresa, chave);
        // FValor is the value to be split now and FValorOriginal the one the stored shares were
        // made for. When they differ, opening the screen redoes the shares from their percentages,
        // so a test that wants its rows left alone passes the same amount twice.
        lado->FDados.FConta = conta;
        lado->FDados.FValor = lar(valor);
        lado->FDados.FValorOriginal = lar(valorGravado);
        // As an aggregate, the side is saved by the master's Commit, in the same transaction and
        // under the master's key. Without this line the shares would stay in memory when the entry
        // is saved.
        m_mestre->AddAggregateDAO(lado);
        return lado;
    }

    // The screen takes its objects by position: the master first, then the side. The side must
    // come from ladoDoMestre(), which also sets m_mestre and creates the owner.
    TfrLancamentoAutomaticoRateio *abre(ScreenDriver &d, TZORV_EMP_TLAN_AUTOCCMGR *lado)
    {
        TListaObj params;
        params.AddRef(m_mestre).AddRef(lado);
        return d.exibe(new TfrLancamentoAutomaticoRateio(m_dono.get()), params);
    }

    // Both defaults equal the stored provision of 1,000.00, so the screen opens without redoing
    // any share. The new value comes before the stored one.
    TfrLancamentoAutomaticoRateio *abreProvisaoDebito(ScreenDriver &d, const char *valor = "1000",
                                                      const char *valorGravado = "1000")
    {
        m_lado = ladoDoMestre(kChave, 0, 0, kAluguel, valor, valorGravado);
        return abre(d, m_lado);
    }

    // Types one share by its percentage; leaving the value saves it.
    static void digitaPorPercentual(ScreenDriver &d, int tpcc, const char *percentual)
    {
        // Once a centre is entered the screen proposes the percentage still free. The events are
        // processed before the percentage is typed, so that the proposal can't arrive late and
        // replace the typed figure.
        d.fill(QStringLiteral("edCODTPCC"), QString::number(tpcc));
        ScreenDriver::processEvents();
        d.fill(QStringLiteral("edPERCENTUAL"), QString::fromLatin1(percentual));
        d.tab();
        ScreenDriver::processEvents();
    }

    // The manager's rows: "order;cost centre;value;percentage".
    static QStringList linhas(TDAOFactory *m)
    {
        QStringList out;
        ClientDataSet cursor;
        // The rows are read through a cloned cursor because walking the manager itself would move
        // its current row, which the open screen and later checks still rely on. Percentages keep
        // four decimals, as two would show 33.3333 and 33.3334 alike.
        cursor.CloneCursor(m->DataSet(), true);
        for (cursor.First(); !cursor.EOF(); cursor.Next())
            out << QStringLiteral("%1;%2;%3;%4")
                       .arg(cursor.FN(u"BDORDEM").AsInteger())
                       .arg(cursor.FN(u"BDCODTPCC").AsInteger())
                       .arg(larTexto(cursor.FN(u"BDVALOR").AsCurrency(), 2))
                       .arg(larTexto(Currency::fromDouble(cursor.FN(u"BDPERCENTUAL").AsFloat()), 4));
        return out;
    }

    // The stored rows of a side: "order;cost centre;value;percentage;plan".
    QStringList gravadas(qint64 chave, int debCre, int provPar)
    {
        // Reads the table by plain SQL, past the managers, so a match shows what was really stored
        // and not what is still in memory. The order by BDORDEM makes the list comparable row by
        // row.
        QStringList out;
        QSqlQuery q = Sql::query(conn(),
                                 QStringLiteral("SELECT BDORDEM, BDCODTPCC, BDVALOR, BDPERCENTUAL, BDCODCENTROS FROM "
                                                "ZORV_EMP_TLAN_AUTOCC WHERE BDCODEMP = ? AND BDCHAVE = ? AND BDDEBCRE = ? "
                                                "AND BDPROVPAR = ? ORDER BY BDORDEM"),
                                 {kEmpresa, chave, debCre, provPar});
        while (q.next())
            out << QStringLiteral("%1;%2;%3;%4;%5")
                       .arg(q.value(0).toInt())
                       .arg(q.value(1).toInt())
                       .arg(larTexto(Currency::fromRaw(q.value(2).toLongLong()), 2))
                       .arg(larTexto(Currency::fromDouble(q.value(3).toDouble()), 4))
                       .arg(q.value(4).toInt());
        return out;
    }

    std::unique_ptr<QObject> m_dmFramework;
    std::unique_ptr<QWidget> m_dono;
    // Not owned here: it belongs to m_dono and is set anew by the first ladoDoMestre() after the
    // owner was reset.
    TDAOFactory *m_mestre = nullptr;
    // Has to be set before the first ladoDoMestre() of a test, because the kind of master is
    // chosen there once and kept.
    bool m_mestreReal = false;  // the master is TZORV_EMP_TLAN_AUTOMGR itself
    // The side under test where there is just one; the two tests that save a debit and a credit
    // side together hold theirs in local variables.
    TZORV_EMP_TLAN_AUTOCCMGR *m_lado = nullptr;
};

// Each third of 1,000.00 rounds to 333.33, the last one too (33.3334 % is 333.334), so the values
// add up to 999.99. The percentages add up to exactly 100, hence the split may close and the
// missing 0.01 goes to the last share.
TEST_P(LancamentoAutomaticoRateioTest, TercosDigitadosFechamComOCentavoNaUltimaParte)
{
    ScreenDriver d;
    TfrLancamentoAutomaticoRateio *s = abreProvisaoDebito(d);
    EXPECT_EQ(s->windowTitle(), QStringLiteral("Lançamentos de rateio"));
    EXPECT_EQ(s->edCODEMP->ValorInteger(), kEmpresa);
    EXPECT_EQ(s->edCHAVE->ValorInteger(), int(kChave));
    EXPECT_EQ(s->cbDEBCRE->currentText(), QStringLiteral("Débito"));
    EXPECT_EQ(s->cbProvPag->currentText(), QStringLiteral("Provisão"));
    EXPECT_EQ(s->edCODTPLA->ValorInteger(), kAluguel);
    EXPECT_EQ(s->edCODCENTRO->ValorInteger(), 1);

    digitaPorPercentual(d, 1, "33,3333");
    digitaPorPercentual(d, 2, "33,3333");
    // The third proposes what is still free.
    d.fill(QStringLiteral("edCODTPCC"), QStringLiteral("3"));
    ScreenDriver::processEvents();
    // What is free is 100 - 2 x 33.3333 = 33.3334, but the proposal comes with two decimals. The
    // test therefore types the four-decimal figure, which brings the sum to exactly 100.
    EXPECT_EQ(s->edPERCENTUAL->GetValor(), lar("33.33"));
    d.fill(QStringLiteral("edPERCENTUAL"), QStringLiteral("33,3334"));
    d.tab();
    ScreenDriver::processEvents();
    EXPECT_TRUE(d.messages().isEmpty()) << d.messages().join(QLatin1Char('\n')).toStdString();

    EXPECT_EQ(linhas(m_lado), (QStringList{QStringLiteral("1;1;333.33;33.3333"), QStringLiteral("2;2;333.33;33.3333"),
                                           QStringLiteral("3;3;333.33;33.3334")}));
    // The total shows V: the cent the rounding lost is the last share's.
    EXPECT_EQ(s->edTotalVlr->GetValor(), lar("1000"));
    ASSERT_EQ(s->grGridCad->model()->rowCount(), 3);
    // Rows and columns count from 0, so row 1 is the second share and its column 2 shows the name
    // of centre 2.
    EXPECT_EQ(s->grGridCad->TextoCelula(1, 2), QStringLiteral("Comercial"));
    EXPECT_EQ(s->grGridCad->TextoCelula(2, 1), QStringLiteral("3"));
    d.screenshot(QStringLiteral("LancamentoAutomaticoRateio"));

    // Closing is the step that moves the cent: the last row still held 333.33 just before it and
    // holds 333.34 after it.
    ASSERT_TRUE(d.closeScreen());
    EXPECT_TRUE(d.messages().isEmpty()) << d.messages().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(linhas(m_lado), (QStringList{QStringLiteral("1;1;333.33;33.3333"), QStringLiteral("2;2;333.33;33.3333"),
                                           QStringLiteral("3;3;333.34;33.3334")}));
}

TEST_P(LancamentoAutomaticoRateioTest, FechamentoSemTolerancia)
{
    // A split closes here when its values add up to V or its percentages to 100. 600.00 + 399.99
    // with 60 + 39.999 % meets neither and is refused, though a single cent short; three times
    // 333.33 meets the second and is completed. The initializer_list arrays live as long as casos
    // because they are initialised in place; cases copied out to something longer-lived would
    // dangle.
    const struct {
        const char *caso;
        std::initializer_list<Parte> partes;
        bool exigeRateio;
        int conta;
        bool fecha;
        QStringList depois;
    } casos[] = {
        {"600 + 300 de 1.000 (90 %)", {{1, 1, "600", "60"}, {2, 2, "300", "30"}}, false, kAluguel, false,
         {QStringLiteral("1;1;600.00;60.0000"), QStringLiteral("2;2;300.00;30.0000")}},
        {"um centavo a menos não fecha", {{1, 1, "600", "60"}, {2, 2, "399.99", "39.999"}}, false, kAluguel, false,
         {QStringLiteral("1;1;600.00;60.0000"), QStringLiteral("2;2;399.99;39.9990")}},
        {"600 + 400 fecha como está", {{1, 1, "600", "60"}, {2, 2, "400", "40"}}, false, kAluguel, true,
         {QStringLiteral("1;1;600.00;60.0000"), QStringLiteral("2;2;400.00;40.0000")}},
        {"percentuais em 100 levam a diferença ao último",
         {{1, 1, "333.33", "33.3333"}, {2, 2, "333.33", "33.3333"}, {3, 3, "333.33", "33.3334"}}, false, kAluguel, true,
         {QStringLiteral("1;1;333.33;33.3333"), QStringLiteral("2;2;333.33;33.3333"),
          QStringLiteral("3;3;333.34;33.3334")}},
        {"vazio sem exigência fecha", {}, false, kAluguel, true, {}},
        {"vazio com exigência e conta sem participante não fecha", {}, true, kAluguel, false, {}},
        {"vazio com exigência e conta de participante fecha", {}, true, kFornecedores, true, {}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        Sql::exec(conn(), QStringLiteral("DELETE FROM ZORV_EMP_TLAN_AUTOCC"));
        Sql::exec(conn(), QStringLiteral("UPDATE TEMPRESAS SET BDABRIRRATEIO = ?"),
                  {c.exigeRateio ? QStringLiteral("TRUE") : QStringLiteral("FALSE")});
        gravaPartes(c.partes);
        // Drops the master and side of the previous case, so that ladoDoMestre() builds new ones
        // and reads the rows just stored. The driver is new in each round as well, which starts it
        // with an empty message list.
        m_dono.reset();
        ScreenDriver d;
        m_lado = ladoDoMestre(kChave, 0, 0, c.conta, "1000", "1000");
        TfrLancamentoAutomaticoRateio *s = abre(d, m_lado);
        EXPECT_EQ(d.closeScreen(), c.fecha);
        if (c.fecha) {
            EXPECT_TRUE(d.messages().isEmpty()) << d.messages().join(QLatin1Char('\n')).toStdString();
        } else {
            // A refused close gives this one message, keeps the screen open and puts the focus on
            // the cost centre, where the next share would be typed.
            EXPECT_EQ(d.messages(), QStringList{QStringLiteral("O rateio não fechou com o valor contábil")});
            EXPECT_TRUE(s->isVisible());
            EXPECT_EQ(d.focusedName(), QStringLiteral("edCODTPCC"));
        }
        // A refused close must leave the rows as they were stored: 600.00 + 399.99 isn't silently
        // completed to 1,000.00.
        EXPECT_EQ(linhas(m_lado), c.depois);
    }
}

TEST_P(LancamentoAutomaticoRateioTest, CentroRepetidoEParteAcimaDoValorSaoRecusados)
{
    gravaPartes({{1, 1, "400", "40"}});
    ScreenDriver d;
    TfrLancamentoAutomaticoRateio *s = abreProvisaoDebito(d);
    // The screen opens on the first row.
    EXPECT_EQ(s->edORDEMCC->GetValor(), Currency(1));
    EXPECT_EQ(s->edCODTPCC->ValorInteger(), 1);
    EXPECT_EQ(s->edPERCENTUAL->GetValor(), lar("40"));
    // An order no row has starts a new row, numbered when it is saved.
    d.fill(QStringLiteral("edORDEMCC"), QStringLiteral("9"));
    // The 9 is cleared rather than kept as the order: the container is on a new row, and the row
    // saved further down gets order 2.
    EXPECT_TRUE(s->edORDEMCC->IsBlank());
    EXPECT_TRUE(s->FieldsContainer->IsNovo());

    // The cost centre of row 1 again, on the new row.
    d.fill(QStringLiteral("edCODTPCC"), QStringLiteral("1"));
    ScreenDriver::processEvents();
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Centro de custo já informado")});
    EXPECT_EQ(d.focusedName(), QStringLiteral("edCODTPCC"));

    // Another centre with 1,200.00 against 1,000.00.
    d.fill(QStringLiteral("edCODTPCC"), QStringLiteral("2"));
    ScreenDriver::processEvents();
    d.tab();
    d.type(QStringLiteral("edVALOR"), QStringLiteral("1200"));
    d.click(QStringLiteral("spOK"));
    ScreenDriver::processEvents();
    EXPECT_EQ(d.takeMessages(),
              QStringList{QStringLiteral("O valor informado é maior que o valor do lançamento contábil.")});
    // The refused share stayed in the edits and didn't reach the manager, so correcting the value
    // to 600 and pressing spOK again is enough.
    EXPECT_EQ(linhas(m_lado), QStringList{QStringLiteral("1;1;400.00;40.0000")});

    // 600.00 is accepted, as row 2 with its percentage.
    d.type(QStringLiteral("edVALOR"), QStringLiteral("600"));
    d.click(QStringLiteral("spOK"));
    ScreenDriver::processEvents();
    EXPECT_TRUE(d.takeMessages().isEmpty());
    // The percentage is worked out from the value: 600.00 of 1,000.00 is 60. The shares now add up
    // to V, which lets the screen close at the end of the test.
    EXPECT_EQ(linhas(m_lado), (QStringList{QStringLiteral("1;1;400.00;40.0000"), QStringLiteral("2;2;600.00;60.0000")}));

    // A double click on a row brings it back into the edits by its order.
    const QRect r = s->grGridCad->visualRect(s->grGridCad->model()->index(1, 0));
    // Index 1 is the second row, the share of 600.00 with order 2.
    QTest::mouseClick(s->grGridCad->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    QTest::mouseDClick(s->grGridCad->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    ScreenDriver::processEvents();
    EXPECT_EQ(d.focusedName(), QStringLiteral("edORDEMCC"));
    EXPECT_EQ(s->edORDEMCC->GetValor(), Currency(2));
    // The double click itself is checked just for the order and the focus; centre and value are
    // compared after the order edit has been left, the step that looks a row up by its order.
    d.tab();
    ScreenDriver::processEvents();
    EXPECT_EQ(s->edCODTPCC->ValorInteger(), 2);
    EXPECT_EQ(s->edVALOR->GetValor(), lar("600"));
    EXPECT_TRUE(d.takeMessages().isEmpty());
    EXPECT_TRUE(d.closeScreen());
}

// Uses the PAR credit side with both values at 0.
TEST_P(LancamentoAutomaticoRateioTest, SemValorNaoHaOQueRatearEATelaNaoAbre)
{
    m_lado = ladoDoMestre(kChave, 1, 1, kFornecedores, "0", "0");
    TListaObj params;
    params.AddRef(m_mestre).AddRef(m_lado);
    // The screen is built by hand and given its list directly, not through abre(), so that the
    // exception reaches EXPECT_THROW. The test deletes it itself; Qt then takes it off its parent,
    // so the owner won't delete it a second time.
    auto *s = new TfrLancamentoAutomaticoRateio(m_dono.get());
    EXPECT_THROW(s->SetListaObj(params), EZorvanta);
    EXPECT_EQ(m_lado->GetFieldsContainer(), nullptr) << "nothing was bound";
    delete s;
}

TEST_P(LancamentoAutomaticoRateioTest, CopiaDasPartesEmMemoriaParaOutraGrade)
{
    // Order and centre run in opposite directions here (order 1 is centre 2), so a copy that mixed
    // up the two or sorted by centre would show.
    gravaPartes({{1, 2, "700", "70"}, {2, 1, "300", "30"}});
    m_lado = ladoDoMestre(kChave, 0, 0, kAluguel, "1000", "1000");
    // A share typed and not yet saved is copied too.
    m_lado->Append();
    m_lado->FN("BDCODEMP").SetAsInteger(kEmpresa);
    m_lado->FN("BDDEBCRE").SetAsInteger(0);
    m_lado->FN("BDPROVPAR").SetAsInteger(0);
    m_lado->FN("BDORDEM").SetAsInteger(3);
    m_lado->FN("BDCODTPCC").SetAsInteger(3);
    m_lado->FN("BDVALOR").SetAsCurrency(lar("0.5"));
    m_lado->Post();
    // Append left the cursor on the third row. It is moved to the first so that the check of
    // GetLinha() at the end can tell whether the copy moved it.
    m_lado->First();
    // Created without an owner, so the unique_ptr has to destroy it; the sides made by
    // ladoDoMestre() belong to m_dono instead.
    std::unique_ptr<TZORV_EMP_TLAN_AUTOCCMGR> grade(TZORV_EMP_TLAN_AUTOCCMGR::CreateMgr(nullptr, false, true));
    m_lado->SetDaoFactoryGridCadMemory(grade.get());
    EXPECT_EQ(linhas(grade.get()), linhas(m_lado));
    EXPECT_EQ(linhas(grade.get()).size(), 3);
    EXPECT_EQ(m_lado->GetLinha().ordem, 1) << "the side's cursor did not move";
}

TEST_P(LancamentoAutomaticoRateioTest, PartesRefeitasPelosPercentuaisQuandoOValorMudou)
{
    // 25 % of 2,000.00 is 500.00 and 75 % is 1,500.00. In the thirds each share of 1,000.00 rounds
    // to 333.33 and the last takes the missing cent, becoming 333.34.
    const struct {
        const char *caso;
        std::initializer_list<Parte> partes;
        const char *gravado;
        const char *novo;
        QStringList depois;
    } casos[] = {
        {"25/75 de 1.000 para 2.000", {{1, 1, "250", "25"}, {2, 2, "750", "75"}}, "1000", "2000",
         {QStringLiteral("1;1;500.00;25.0000"), QStringLiteral("2;2;1500.00;75.0000")}},
        {"terços de 3 para 1.000", {{1, 1, "1", "33.3333"}, {2, 2, "1", "33.3333"}, {3, 3, "1", "33.3334"}}, "3", "1000",
         {QStringLiteral("1;1;333.33;33.3333"), QStringLiteral("2;2;333.33;33.3333"),
          QStringLiteral("3;3;333.34;33.3334")}},
        {"valor igual ao gravado não mexe", {{1, 1, "250", "25"}, {2, 2, "750", "75"}}, "1000", "1000",
         {QStringLiteral("1;1;250.00;25.0000"), QStringLiteral("2;2;750.00;75.0000")}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        Sql::exec(conn(), QStringLiteral("DELETE FROM ZORV_EMP_TLAN_AUTOCC"));
        gravaPartes(c.partes);
        m_dono.reset();
        ScreenDriver d;
        // The new value goes first and the stored one second, the reverse of their order in the
        // table of cases.
        TfrLancamentoAutomaticoRateio *s = abreProvisaoDebito(d, c.novo, c.gravado);
        // Checked before closing: redoing the shares on opening already gives the cent to the last
        // one, unlike typed shares, which get it at the close.
        EXPECT_EQ(linhas(m_lado), c.depois);
        EXPECT_EQ(s->edTotalVlr->GetValor(), lar(c.novo));
        EXPECT_EQ(s->edTotalPerc->GetValor(), lar("100"));
        // The first row is on screen with its stored percentage; passing
        // through the percentage leaves its value alone.
        const QStringList primeira = c.depois.first().split(QLatin1Char(';'));
        EXPECT_EQ(s->edPERCENTUAL->GetValor(), Currency::parseDb(primeira.at(3)));
        d.focus(QStringLiteral("edPERCENTUAL"));
        ScreenDriver::processEvents();
        d.tab();
        EXPECT_EQ(s->edVALOR->GetValor(), Currency::parseDb(primeira.at(2)));
        EXPECT_TRUE(d.closeScreen());
        EXPECT_TRUE(d.messages().isEmpty()) << d.messages().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(linhas(m_lado), c.depois);
    }
}

TEST_P(LancamentoAutomaticoRateioTest, PartesGravadasComOLancamentoAutomaticoNumaTransacao)
{
    // A new automatic entry: its shares wait in memory without a key.
    const qint64 nova = 42;
    // Both sides hang on one master, built by the first call with key 0. The stored value 0
    // differs from 300.00, but there are no rows yet to be redone.
    TZORV_EMP_TLAN_AUTOCCMGR *debito = ladoDoMestre(0, 0, 1, kAluguel, "300", "0");
    TZORV_EMP_TLAN_AUTOCCMGR *credito = ladoDoMestre(0, 1, 1, kFornecedores, "300", "0");
    {
        ScreenDriver d;
        abre(d, debito);
        // Centre 2 is typed before centre 1 on purpose of the later checks: order 1 must come back
        // as centre 2 and order 2 as centre 1, each with 50 % of 300.00, that is 150.00.
        digitaPorPercentual(d, 2, "50");
        digitaPorPercentual(d, 1, "50");
        ASSERT_TRUE(d.closeScreen());
        EXPECT_TRUE(d.messages().isEmpty()) << d.messages().join(QLatin1Char('\n')).toStdString();
    }
    {
        ScreenDriver d;
        abre(d, credito);
        digitaPorPercentual(d, 3, "100");
        ASSERT_TRUE(d.closeScreen());
    }
    // Closing the screens writes nothing to the table; the shares reach it with the master's
    // Commit.
    ASSERT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM ZORV_EMP_TLAN_AUTOCC WHERE BDCHAVE = ?"), {nova})
                  .toInt(),
              0);

    // The automatic entry is saved with its shares in one transaction: a
    // share the table refuses (the credit centre twice, slipped past the
    // screen) leaves neither the automatic entry nor any share behind.
    m_mestre->Append();
    m_mestre->FN("BDCODEMP").SetAsInteger(kEmpresa);
    m_mestre->FN("BDCHAVE").SetAsInteger(nova);
    m_mestre->FN("BDVALORPAR").SetAsCurrency(lar("300"));
    m_mestre->Post();
    // Appended straight to the manager, past the screen that would have answered that the centre
    // is already there. Centre 3 is thus twice on the credit side, and the table is what refuses
    // it at the Commit.
    credito->Append();
    credito->FN("BDCODEMP").SetAsInteger(kEmpresa);
    credito->FN("BDDEBCRE").SetAsInteger(1);
    credito->FN("BDPROVPAR").SetAsInteger(1);
    credito->FN("BDORDEM").SetAsInteger(2);
    credito->FN("BDCODTPCC").SetAsInteger(3);
    credito->FN("BDVALOR").SetAsCurrency(lar("1"));
    credito->Post();
    // After the failure the entry and both sides are still in memory, so the test can take out the
    // one bad row and commit the same objects again without typing anything twice.
    EXPECT_ANY_THROW(m_mestre->Commit());
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM ZORV_EMP_TLAN_AUTO WHERE BDCHAVE = ?"), {nova})
                  .toInt(),
              0);
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM ZORV_EMP_TLAN_AUTOCC")).toInt(), 0);

    // Without the bad row it goes through.
    ASSERT_TRUE(credito->SearchKey(QStringLiteral("BDORDEM"), {2}));
    credito->Delete();
    m_mestre->Commit();
    EXPECT_EQ(gravadas(nova, 0, 1), (QStringList{QStringLiteral("1;2;150.00;50.0000;1"),
                                                 QStringLiteral("2;1;150.00;50.0000;1")}));
    EXPECT_EQ(gravadas(nova, 1, 1), QStringList{QStringLiteral("1;3;300.00;100.0000;1")});
    // The provision side of the same entry stays empty: shares are stored under the side they were
    // typed for.
    EXPECT_TRUE(gravadas(nova, 0, 0).isEmpty());

    // Read back into a fresh manager of the side, they are what was typed.
    std::unique_ptr<TZORV_EMP_TLAN_AUTOCCMGR> relido(TZORV_EMP_TLAN_AUTOCCMGR::CreateMgr(nullptr, false, false));
    relido->settingDados(0, 1);
    relido->SelectRateio(kEmpresa, nova);
    EXPECT_EQ(linhas(relido.get()), (QStringList{QStringLiteral("1;2;150.00;50.0000"), QStringLiteral("2;1;150.00;50.0000")}));

    // Emptying the account drops the side: deleted at the master's next post.
    debito->LimparDadosMemoria();
    m_mestre->Edit();
    m_mestre->FN("BDDESCRICAO").SetAsString(QStringLiteral("Sem rateio a débito"));
    m_mestre->Post();
    m_mestre->Commit();
    EXPECT_TRUE(gravadas(nova, 0, 1).isEmpty());
    EXPECT_EQ(gravadas(nova, 1, 1).size(), 1);
}

// The same through the automatic entry's own manager: the key comes from
// the key service at the save and the shares typed before it are stored
// under that key, all in the master's transaction.
TEST_P(LancamentoAutomaticoRateioTest, PartesGravadasComOGerenciadorDoLancamentoAutomaticoNaChaveDoServico)
{
    // Set before the first ladoDoMestre(), which then creates the entry's own manager as the
    // master of both sides.
    m_mestreReal = true;
    TZORV_EMP_TLAN_AUTOCCMGR *debito = ladoDoMestre(0, 0, 1, kAluguel, "300", "0");
    TZORV_EMP_TLAN_AUTOCCMGR *credito = ladoDoMestre(0, 1, 1, kFornecedores, "300", "0");
    {
        ScreenDriver d;
        abre(d, debito);
        digitaPorPercentual(d, 2, "50");
        digitaPorPercentual(d, 1, "50");
        ASSERT_TRUE(d.closeScreen());
        EXPECT_TRUE(d.messages().isEmpty()) << d.messages().join(QLatin1Char('\n')).toStdString();
    }
    {
        ScreenDriver d;
        abre(d, credito);
        digitaPorPercentual(d, 3, "100");
        ASSERT_TRUE(d.closeScreen());
    }
    ASSERT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM ZORV_EMP_TLAN_AUTOCC")).toInt(), 0);

    // A share the table refuses (the credit centre twice) rolls back the
    // automatic entry too.
    m_mestre->Append();
    m_mestre->FN("BDCODEMP").SetAsInteger(kEmpresa);
    m_mestre->FN("BDVALORPAR").SetAsCurrency(lar("300"));
    m_mestre->Post();
    credito->Append();
    credito->FN("BDCODEMP").SetAsInteger(kEmpresa);
    credito->FN("BDDEBCRE").SetAsInteger(1);
    credito->FN("BDPROVPAR").SetAsInteger(1);
    credito->FN("BDORDEM").SetAsInteger(2);
    credito->FN("BDCODTPCC").SetAsInteger(3);
    credito->FN("BDVALOR").SetAsCurrency(lar("1"));
    credito->Post();
    EXPECT_ANY_THROW(m_mestre->Commit());
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM ZORV_EMP_TLAN_AUTO")).toInt(), 1) << "only entry 5";
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM ZORV_EMP_TLAN_AUTOCC")).toInt(), 0);

    ASSERT_TRUE(credito->SearchKey(QStringLiteral("BDORDEM"), {2}));
    credito->Delete();
    m_mestre->Commit();
    // The key is read from the master after the Commit that went through. The test fixes no number
    // for it, just that it is positive and isn't the 5 of the stored entry; the shares are then
    // looked up under it.
    const qint64 nova = m_mestre->FN("BDCHAVE").AsInteger();
    EXPECT_GT(nova, 0);
    EXPECT_NE(nova, kChave);
    EXPECT_EQ(gravadas(nova, 0, 1), (QStringList{QStringLiteral("1;2;150.00;50.0000;1"),
                                                 QStringLiteral("2;1;150.00;50.0000;1")}));
    EXPECT_EQ(gravadas(nova, 1, 1), QStringList{QStringLiteral("1;3;300.00;100.0000;1")});
    EXPECT_TRUE(gravadas(nova, 0, 0).isEmpty());
}

// TEST_P bodies don't run until their suite is instantiated with parameters, which this line does
// for the fixture; it has to stay after the fixture's definition.
ZORV_ON_EACH_BACKEND(LancamentoAutomaticoRateioTest);

} // namespace
} // namespace zorv::test
