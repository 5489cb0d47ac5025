// Settling the instalments of an automatic entry of the "Parcelamento" type:
// the settlement rules (a table of payments), the store that checks them
// again and refuses an instalment that does not exist, the look-ups of the
// payments, and the screen: the extra amounts that follow the paid value,
// the messages in their order, the confirmation on leaving the last edit and
// the posting button that ignores a payment not yet stored.

#include "entries/TZORV_EMP_TLAN_AUTOMGR.h"
#include "entries/TZORV_EMP_TLAN_AUTOPARPGTOMGR.h"
#include "entries/uBaixaLancamentoAutomatico.h"

#include "platform/accounting/FrameworkDataModules.h"
#include "platform/db/Connection.h"
#include "platform/db/Sql.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TEdit_Numerico_Padrao_QZM.h"
#include "platform/ui/TfrStatusProcesso.h"
#include "tests/support/ConferenciaSaldos.h"
#include "tests/support/ScreenDriver.h"
#include "tests/support/TestDatabase.h"

#include <QLineEdit>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace zorv::test {
namespace {

using Pgto = TZORV_EMP_TLAN_AUTOPARPGTOMGR;

// Reads amounts in the database's text form, such as 500 or -520. Text typed into the screen's
// edits uses a decimal comma instead, as in 520,00, and does not pass through here.
Currency baixaTeste_Moeda(const char *texto) { return Currency::parseDb(QString::fromLatin1(texto)); }

// --- the settlement rules ------------------------------------------------------

struct BaixaTeste_Regra {
    // Label shown by SCOPED_TRACE when the case fails.
    const char *caso;
    const char *pago, *juros, *multa, *desconto;
    // 0 stands for an account or history that was not filled in.
    int contaJuros, historicoJuros, contaMulta, historicoMulta, contaDesconto, historicoDesconto;
    // The message expected from the check; an empty string means the payment is accepted.
    QString esperado;
};

// A payment closes when paid = instalment + interest + fine - discount: 520 = 500 + 15 + 5 and 480
// = 500 - 20 are accepted, while 520 with interest 10 is 10 short. Cases that expect an account or
// history message must close first, or the closing message would hide the one they are after; the
// last one does so with 500 + 5 - 20 = 485.
TEST(BaixaLancamentoAutomaticoRegras, PrimeiraFalhaDeCadaPagamento)
{
    // Instalment of 500.00.
    const BaixaTeste_Regra casos[] = {
        {"pago integral", "500", "0", "0", "0", 0, 0, 0, 0, 0, 0, QString()},
        {"juros e multa completos", "520", "15", "5", "0", 40, 2, 41, 3, 0, 0, QString()},
        {"desconto completo", "480", "0", "0", "20", 0, 0, 0, 0, 30, 4, QString()},
        {"juros 10 apenas", "520", "10", "0", "0", 40, 2, 0, 0, 0, 0, Pgto::MsgNaoFecha},
        {"pago menor sem desconto", "480", "0", "0", "0", 0, 0, 0, 0, 0, 0, Pgto::MsgNaoFecha},
        // The closing comes first, even with an account missing.
        {"nao fecha e sem conta", "530", "15", "5", "0", 0, 0, 0, 0, 0, 0, Pgto::MsgNaoFecha},
        {"juros sem conta", "515", "15", "0", "0", 0, 2, 0, 0, 0, 0, Pgto::MsgContaJuros},
        {"juros sem historico", "515", "15", "0", "0", 40, 0, 0, 0, 0, 0, Pgto::MsgHistoricoJuros},
        {"desconto sem conta", "480", "0", "0", "20", 0, 0, 0, 0, 0, 4, Pgto::MsgContaDesconto},
        {"desconto sem historico", "480", "0", "0", "20", 0, 0, 0, 0, 30, 0, Pgto::MsgHistoricoDesconto},
        {"multa sem conta", "505", "0", "5", "0", 0, 0, 0, 3, 0, 0, Pgto::MsgContaMulta},
        {"multa sem historico", "505", "0", "5", "0", 0, 0, 41, 0, 0, 0, Pgto::MsgHistoricoMulta},
        // Discount is checked before fine.
        {"desconto e multa sem conta", "485", "0", "5", "20", 0, 0, 0, 0, 0, 0, Pgto::MsgContaDesconto},
    };
    for (const BaixaTeste_Regra &c : casos) {
        SCOPED_TRACE(c.caso);
        // A fresh payment for each case, so nothing carries over from the one before.
        TPagamentoParcela p;
        p.valor = baixaTeste_Moeda(c.pago);
        p.juros = baixaTeste_Moeda(c.juros);
        p.multa = baixaTeste_Moeda(c.multa);
        p.desconto = baixaTeste_Moeda(c.desconto);
        p.contaJuros = c.contaJuros;
        p.historicoJuros = c.historicoJuros;
        p.contaMulta = c.contaMulta;
        p.historicoMulta = c.historicoMulta;
        p.contaDesconto = c.contaDesconto;
        p.historicoDesconto = c.historicoDesconto;
        // The check takes only the payment and the instalment's value, so these cases need no
        // database and run once, outside the backend fixture.
        EXPECT_EQ(Pgto::ValidaPagamento(p, baixaTeste_Moeda("500")), c.esperado);
    }
}

// --- fixture -------------------------------------------------------------------

// Company 1 (chart 1, histories 1) with a loan of 1,500.00 in three
// instalments of 500.00 due on the 10th of January, February and March 2024:
// "Parcelamento", "Pagamento", debit 20 Empréstimos, credit 10 Caixa,
// history 1. Accounts for interest (40), fine (41) and discount (30).
class BaixaLancamentoAutomaticoTest : public DbBackendTest {
protected:
    static constexpr int kEmpresa = 1;
    // Key of the automatic entry. Its instalments and payments carry it too, together with the
    // company and the instalment's number.
    static constexpr qint64 kChave = 7;
    static constexpr int kCaixa = 10, kEmprestimos = 20, kDescontos = 30, kJuros = 40, kMulta = 41;

    void SetUp() override
    {
        DbBackendTest::SetUp();
        // Set before the data modules are created and cleared in TearDown only after their owner
        // is gone, so the modules do not outlive the default connection.
        Connection::setDefaultConnection(&conn());
        m_dmFramework = std::make_unique<QObject>();
        createFrameworkDataModules(m_dmFramework.get());
        TfrStatusProcesso::SetVisivel(false);
        // The user inserted below. The entry's key is also 7, but the two are unrelated.
        hostGlobals().WP_CODIGOUSUARIO = 7;
        hostGlobals().WP_NOMEUSUARIO = QStringLiteral("ana");
        if (!ClassRegistry::instance().isRegistered(QStringLiteral("TfrBaixaLancamentoAutomatico")))
            uBaixaLancamentoAutomatico_Initialization();

        Connection &c = conn();
        Sql::exec(c, QStringLiteral("INSERT INTO TUSUARIO (BDCODUSU, BDNOMUSU, BDNOMECOMPLETO) VALUES (7, 'ana', 'Ana Lima')"));
        Sql::exec(c, QStringLiteral("INSERT INTO TPLANO_PADRAO (BDCODPLAPADRAO, BDNOME) VALUES (1, 'Plano comercial')"));
        const struct {
            int codigo;
            const char *cls, *nome;
            int grupo;
        } contas[] = {
            {kCaixa, "1.1.01.001", "Caixa Geral", 0},
            {kEmprestimos, "2.1.02.001", "Empréstimos bancários", 1},
            {kDescontos, "3.2.01.001", "Descontos obtidos", 3},
            {kJuros, "4.2.01.001", "Juros passivos", 4},
            {kMulta, "4.2.01.002", "Multas", 4},
        };
        // The short name is the first ten characters of the name in capitals: Empréstimos
        // bancários becomes EMPRÉSTIMO. The text is decoded from UTF-8 before the cut, so an
        // accented letter counts as one character and is not split.
        for (const auto &a : contas)
            Sql::exec(c, QStringLiteral("INSERT INTO PLANOS_TPLA (BDCODPLAPADRAO, BDCODTPLA, BDCTALON, BDNOMCTA, BDAPECTA, "
                                        "BDTIPCTA, BDGRUPOCTA, BDNIVEL, BDPARTICIPANTE) VALUES (1, ?, ?, ?, ?, 1, ?, 4, 0)"),
                      {a.codigo, QString::fromLatin1(a.cls), QString::fromUtf8(a.nome),
                       QString::fromUtf8(a.nome).left(10).toUpper(), a.grupo});
        Sql::exec(c, QStringLiteral("INSERT INTO THIST (BDCODHIST, BDNOME) VALUES (1, 'Históricos padrão')"));
        // The tests pass these codes as plain numbers: 2 for interest, 3 for the fine and 4 for
        // the discount.
        Sql::exec(c, QStringLiteral("INSERT INTO HIST_TPHI (BDCODHIST, BDCODTPHI, BDNOME, BDPULACOMPL) VALUES "
                                    "(1, 1, 'Pagamento de parcela', 'FALSE'), (1, 2, 'Juros pagos', 'FALSE'), "
                                    "(1, 3, 'Multa paga', 'FALSE'), (1, 4, 'Desconto obtido', 'FALSE')"));
        // Links the company to chart 1 and histories 1, the pair the stored payments are expected
        // to carry.
        Sql::exec(c, QStringLiteral("INSERT INTO TEMPRESAS (BDCODEMP, BDNOMEMP, BDAPEEMP, BDCODPLAPADRAO, BDCODHIST, "
                                    "BDDATAINIATIVEMP) VALUES (?, 'Comercial Horizonte Ltda', 'HORIZONTE', 1, 1, "
                                    "'2015-01-01')"),
                  {kEmpresa});
        // The entry holds the total, 1500, and the number of instalments, 3. The instalments
        // themselves are separate rows, inserted below with 500 each.
        Sql::exec(c, QStringLiteral("INSERT INTO ZORV_EMP_TLAN_AUTO (BDCODEMP, BDCHAVE, BDTIPO, BDOPERACAO, BDDESCRICAO, "
                                    "BDDATAPAR, BDDEBITOPAR, BDCREDITOPAR, BDCODTPHIPAR, BDCOMPLPAR, BDVALORPAR, BDQTDPAR, "
                                    "BDCODPLAPADRAO, BDCODHIST) VALUES (?, ?, 1, 0, ?, '2024-01-10', ?, ?, 1, "
                                    "'Parcela do empréstimo', ?, 3, 1, 1)"),
                  {kEmpresa, kChave, QStringLiteral("Empréstimo capital de giro"), kEmprestimos, kCaixa,
                   baixaTeste_Moeda("1500").raw()});
        const char *vencimentos[] = {"2024-01-10", "2024-02-10", "2024-03-10"};
        // Instalments are numbered from 1, so index 0 becomes instalment 1, due on 10 January.
        for (int i = 0; i < 3; ++i)
            Sql::exec(c, QStringLiteral("INSERT INTO ZORV_EMP_TLAN_AUTOPAR (BDCODEMP, BDCHAVE, BDORDEMPAR, BDDATA, BDVALOR) "
                                        "VALUES (?, ?, ?, ?, ?)"),
                      {kEmpresa, kChave, i + 1, QString::fromLatin1(vencimentos[i]), baixaTeste_Moeda("500").raw()});
    }

    void TearDown() override
    {
        // Runs first, while the connection and the data modules are still up, and after every
        // test, including those that post nothing.
        ConfereSaldos(conn());
        // The opener's manager goes before the data modules and the default connection. The
        // screens are already gone by then, because each test's driver is local to its body.
        m_dono.reset();
        m_dmFramework.reset();
        // The host globals outlive the fixture, so the user is cleared to keep it from leaking
        // into later tests.
        hostGlobals().WP_CODIGOUSUARIO = 0;
        hostGlobals().WP_NOMEUSUARIO.clear();
        Connection::setDefaultConnection(nullptr);
        DbBackendTest::TearDown();
    }

    // A payment stored behind the screen's back (the way an earlier session left it).
    void gravaPagamento(int ordem, const char *data, const char *valor, const char *juros = "0", int contaJuros = 0,
                        int historicoJuros = 0)
    {
        // Writes straight to the table, so none of the payment rules is applied. An account or
        // history of 0 is bound as NULL, as for a payment without interest; the fine and discount
        // columns are not written at all.
        Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_EMP_TLAN_AUTOPARPGTO (BDCODEMP, BDCHAVE, BDORDEMPAR, BDDATAPGTO, "
                                         "BDVALOR, BDVALORJUROS, BDCODTPLAJUROS, BDCODTPHIJUROS, BDCODPLAPADRAO, BDCODHIST) "
                                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1, 1)"),
                  {kEmpresa, kChave, ordem, QString::fromLatin1(data), baixaTeste_Moeda(valor).raw(),
                   baixaTeste_Moeda(juros).raw(), contaJuros > 0 ? QVariant(contaJuros) : QVariant(),
                   historicoJuros > 0 ? QVariant(historicoJuros) : QVariant()});
    }

    int contaPagamentos()
    {
        // Counts the payments of all entries and instalments, so 0 means nothing was stored
        // anywhere.
        return Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM ZORV_EMP_TLAN_AUTOPARPGTO")).toInt();
    }

    // Reads one column of one instalment's payment. A column name cannot be bound as a parameter,
    // so it is placed in the SQL text. Money columns come back in raw form, which callers turn
    // into an amount with Currency::fromRaw.
    QVariant campoPagamento(int ordem, const char *coluna)
    {
        // The column names come from the tests themselves.
        return Sql::scalar(conn(),
                           QStringLiteral("SELECT %1 FROM ZORV_EMP_TLAN_AUTOPARPGTO WHERE BDCODEMP = ? AND BDCHAVE = ? "
                                          "AND BDORDEMPAR = ?")
                               .arg(QString::fromLatin1(coluna)),
                           {kEmpresa, kChave, ordem});
    }

    // The opener's manager positioned on the automatic entry.
    TDAOFactory *lancamento()
    {
        // Replaces the owner from an earlier call, so only one opener exists at a time. A test
        // that opens the screen repeatedly must let the previous screen go first, as the loop over
        // the refusal messages does with a driver per round.
        m_dono = std::make_unique<QObject>();
        // A plain factory over the table is enough for the screen to show the entry and store
        // payments. The posting test opens it with the entry's own manager instead.
        auto *m = new TDAOFactory(m_dono.get(), QString(), QString(), QStringLiteral("ZORV_EMP_TLAN_AUTO"));
        m->CommandText(QStringLiteral("SELECT * FROM ZORV_EMP_TLAN_AUTO WHERE BDCODEMP = ? AND BDCHAVE = ?"), eaNone,
                       false, {kEmpresa, kChave});
        return m;
    }

    TfrBaixaLancamentoAutomatico *abre(ScreenDriver &d)
    {
        TListaObj params;
        params.AddRef(lancamento());
        return d.open<TfrBaixaLancamentoAutomatico>(QStringLiteral("TfrBaixaLancamentoAutomatico"), params);
    }

    // The same, with the automatic-entry manager itself, as its screen hands it over.
    TfrBaixaLancamentoAutomatico *abreComGerenciador(ScreenDriver &d)
    {
        m_dono = std::make_unique<QObject>();
        auto *m = TZORV_EMP_TLAN_AUTOMGR::CreateMgr(m_dono.get(), true);
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and is allowed
        // only in void functions.
        EXPECT_TRUE(m->SelectCadastro(kEmpresa, kChave));
        TListaObj params;
        params.AddRef(m);
        return d.open<TfrBaixaLancamentoAutomatico>(QStringLiteral("TfrBaixaLancamentoAutomatico"), params);
    }

    // Debits minus credits of an account over every entry.
    Currency movimento(int conta)
    {
        // COALESCE turns the sum over no rows into 0, so an account without entries gives a zero
        // movement and not NULL.
        const qint64 d = Sql::scalar(conn(), QStringLiteral("SELECT COALESCE(SUM(BDVALOR), 0) FROM ZORV_EMPRESAS_TLAN "
                                                            "WHERE BDCODEMP = ? AND BDDEBITO = ?"),
                                     {kEmpresa, conta})
                             .toLongLong();
        const qint64 c = Sql::scalar(conn(), QStringLiteral("SELECT COALESCE(SUM(BDVALOR), 0) FROM ZORV_EMPRESAS_TLAN "
                                                            "WHERE BDCODEMP = ? AND BDCREDITO = ?"),
                                     {kEmpresa, conta})
                             .toLongLong();
        // The subtraction is done on raw integers, so it is exact. An account that is only
        // credited comes out negative, as cash does with -520.
        return Currency::fromRaw(d - c);
    }

    // Types the instalment and leaves it: the payment, new or stored, is on screen.
    static void escolheParcela(ScreenDriver &d, int ordem) { d.fill(QStringLiteral("edORDEMPAR"), QString::number(ordem)); }

    // The result of the search is used at once, so the name must belong to a control of the open
    // screen.
    static bool habilitado(ScreenDriver &d, const char *nome) { return d.find(QString::fromLatin1(nome))->isEnabled(); }

    std::unique_ptr<QObject> m_dmFramework;
    // Owner of the manager a screen was opened with. It has to live as long as that screen.
    std::unique_ptr<QObject> m_dono;
};

// --- the store -----------------------------------------------------------------

TEST_P(BaixaLancamentoAutomaticoTest, ArmazenamentoReleRegrasERecusaParcelaInexistente)
{
    auto *mgr = Pgto::CreateMgr(nullptr, true);
    std::unique_ptr<Pgto> dono(mgr);
    // Prepares one payment without committing it. The interest account and history are always
    // filled in, so a refusal in this test cannot come from them. The result of SelectCadastro is
    // ignored, as no payment is expected yet.
    auto acrescenta = [&](int ordem, const char *valor, const char *juros) {
        mgr->SelectCadastro(kEmpresa, kChave, ordem);
        mgr->Append();
        mgr->FN("BDCODEMP").SetValue(kEmpresa);
        mgr->FN("BDCHAVE").SetValue(kChave);
        mgr->FN("BDORDEMPAR").SetValue(ordem);
        mgr->FN("BDDATAPGTO").SetValue(QDate(2024, 1, 12));
        mgr->FN("BDVALOR").SetAsCurrency(baixaTeste_Moeda(valor));
        mgr->FN("BDVALORJUROS").SetAsCurrency(baixaTeste_Moeda(juros));
        mgr->FN("BDCODTPLAJUROS").SetValue(kJuros);
        mgr->FN("BDCODTPHIJUROS").SetValue(2);
        // Called once the fields are filled and before Post. The chart and history codes are not
        // set by hand here, yet the test reads both back as 1.
        mgr->PreparaGravacao(kEmpresa);
        mgr->Post();
    };
    // Expects the refusal at Commit, not at Post: acrescenta runs outside the try, so an exception
    // from it would fail the test.
    auto recusa = [&](int ordem, const char *valor, const char *juros, const QString &mensagem) {
        acrescenta(ordem, valor, juros);
        try {
            mgr->Commit();
            // Reached only when Commit raised nothing, that is, when the payment was wrongly
            // accepted.
            ADD_FAILURE() << "gravou a parcela " << ordem;
        } catch (const EPagamentoParcelaRecusado &e) {
            EXPECT_EQ(e.message(), mensagem);
        }
        // Drops the refused row, which would otherwise still be pending when the next payment is
        // prepared and committed.
        mgr->RollBack();
        EXPECT_EQ(contaPagamentos(), 0);
    };
    // Only instalments 1 to 3 exist. The amounts are those of a full payment, so the number is the
    // only thing to refuse.
    recusa(9, "500", "0", Pgto::MsgParcelaInexistente);
    // What the screen would have refused is refused again by the store.
    recusa(1, "520", "10", Pgto::MsgNaoFecha);

    // 515 = 500 + 15, so this one closes and is stored.
    acrescenta(2, "515", "15");
    mgr->Commit();
    ASSERT_TRUE(mgr->SelectCadastro(kEmpresa, kChave, 2));
    const TPagamentoParcela p = mgr->GetLinha();
    EXPECT_EQ(p.ordem, 2);
    EXPECT_EQ(p.data, QDate(2024, 1, 12));
    EXPECT_EQ(p.valor, baixaTeste_Moeda("515"));
    EXPECT_EQ(p.juros, baixaTeste_Moeda("15"));
    EXPECT_EQ(p.contaJuros, kJuros);
    EXPECT_EQ(p.historicoJuros, 2);
    // The fine was never filled in and reads back as zero.
    EXPECT_TRUE(p.multa.isZero());
    EXPECT_EQ(campoPagamento(2, "BDCODPLAPADRAO").toInt(), 1);
    EXPECT_EQ(campoPagamento(2, "BDCODHIST").toInt(), 1);
    // Instalment 1 has no payment, so the search goes by instalment and not just by entry.
    EXPECT_FALSE(mgr->SelectCadastro(kEmpresa, kChave, 1));
}

TEST_P(BaixaLancamentoAutomaticoTest, ConsultasDeParcelasEPagamentos)
{
    gravaPagamento(2, "2024-02-15", "515", "15", kJuros, 2);
    std::unique_ptr<Pgto> mgr(Pgto::CreateMgr(nullptr, false));

    // Every instalment, the paid one with its payment.
    mgr->SelectConsulta(kEmpresa, kChave);
    // The two unpaid instalments must appear as well, with the payment columns NULL.
    ASSERT_EQ(mgr->RecordCount(), 3);
    mgr->First();
    EXPECT_EQ(mgr->FN("BDORDEMPAR").AsInteger(), 1);
    EXPECT_TRUE(mgr->FN("BDDATAPGTO").IsNull());
    EXPECT_EQ(mgr->FN("BDVALOR").AsCurrency(), baixaTeste_Moeda("500"));
    mgr->Next();
    EXPECT_EQ(mgr->FN("BDDATA").AsDate(), QDate(2024, 2, 10));
    EXPECT_EQ(mgr->FN("BDDATAPGTO").AsDate(), QDate(2024, 2, 15));
    // Here BDVALOR is the instalment's value and BDVALORPGTO the paid one. In the payments table
    // itself BDVALOR is the paid value.
    EXPECT_EQ(mgr->FN("BDVALOR").AsCurrency(), baixaTeste_Moeda("500"));
    EXPECT_EQ(mgr->FN("BDVALORPGTO").AsCurrency(), baixaTeste_Moeda("515"));
    EXPECT_EQ(mgr->FN("BDVALORJUROS").AsCurrency(), baixaTeste_Moeda("15"));
    EXPECT_EQ(mgr->FN("BDCODTPLAJUROS").AsInteger(), kJuros);

    // Only the payments.
    mgr->SelectParcelas(kEmpresa, kChave);
    ASSERT_EQ(mgr->RecordCount(), 1);
    EXPECT_EQ(mgr->GetLinha().ordem, 2);
    // Key 8 belongs to no entry, so the list must come back empty and not keep the previous rows.
    mgr->SelectParcelas(kEmpresa, kChave + 1);
    EXPECT_TRUE(mgr->IsEmpty());
}

// --- the screen ----------------------------------------------------------------

TEST_P(BaixaLancamentoAutomaticoTest, MostraOLancamentoEAParcelaEscolhida)
{
    ScreenDriver d;
    auto *s = abre(d);
    EXPECT_EQ(s->windowTitle(), QStringLiteral("Baixa de lançamentos automáticos"));
    EXPECT_EQ(s->edCODEMP->text(), QStringLiteral("1"));
    EXPECT_EQ(s->edCHAVE->text(), QStringLiteral("7"));
    EXPECT_EQ(s->edDescricao->text(), QStringLiteral("Empréstimo capital de giro"));
    EXPECT_EQ(s->edDEBITO->ValorInteger(), kEmprestimos);
    EXPECT_EQ(s->edCREDITO->ValorInteger(), kCaixa);
    EXPECT_EQ(s->edCODTPHI->ValorInteger(), 1);
    EXPECT_EQ(s->pnDEBITO->text(), QStringLiteral("Empréstimos bancários"));
    // These edits only describe the entry and stay disabled, so the focus starts on the
    // instalment's number.
    for (const char *nome : {"edCODEMP", "edCHAVE", "edDescricao", "edValorOriginal", "edDEBITO", "edCREDITO", "edCODTPHI"})
        EXPECT_FALSE(habilitado(d, nome)) << nome;
    EXPECT_EQ(s->edCODTPHIJUROS->toolTip(),
              QStringLiteral("[Ctrl+F9] - Consulta históricos configurados por conta|Movimenta entre as contas [Ctrl + <- ->]"));

    EXPECT_EQ(d.focusedName(), QStringLiteral("edORDEMPAR"));
    EXPECT_FALSE(s->spOnline->isEnabled());
    escolheParcela(d, 2);
    EXPECT_TRUE(s->spOnline->isEnabled());
    // The value of the chosen instalment, 500, and not the entry's total of 1500.
    EXPECT_EQ(s->edValorOriginal->GetValor(), baixaTeste_Moeda("500"));
    // A new payment is proposed on the due date.
    EXPECT_EQ(s->edDATAPGTO->GetData(), QDate(2024, 2, 10));
    d.screenshot(QStringLiteral("baixa_lancamento_automatico"));
    EXPECT_TRUE(d.takeMessages().isEmpty());
}

TEST_P(BaixaLancamentoAutomaticoTest, PagoIntegralSemAdicionaisConfirmaAoSairDoValor)
{
    ScreenDriver d;
    auto *s = abre(d);
    escolheParcela(d, 1);
    d.tab(); // the proposed date stays
    // type leaves the focus in the edit, so the checks that follow see the screen before the tab
    // that confirms the payment.
    d.type(QStringLiteral("edValor"), QStringLiteral("500,00"));
    for (const char *nome : {"edVALORJUROS", "edCODTPLAJUROS", "edCODTPHIJUROS", "edVALORMULTA", "edCODTPLAMULTA",
                             "edCODTPHIMULTA", "edVALORDESCONTO", "edCODTPLADESCONTO", "edCODTPHIDESCONTO"})
        EXPECT_FALSE(habilitado(d, nome)) << nome;
    // Leaving the last enabled edit confirms the payment. With 500 paid on 500 there is no
    // difference to explain, the extra edits stay disabled and the paid value is the last one.
    EXPECT_EQ(s->FieldsContainer->getLastEdit(), s->edValor);
    d.tab();
    EXPECT_TRUE(d.takeMessages().isEmpty());
    ASSERT_EQ(contaPagamentos(), 1);
    // Only the first ten characters, the date, are compared, so a time part in the returned value
    // makes no difference.
    EXPECT_EQ(campoPagamento(1, "BDDATAPGTO").toString().left(10), QStringLiteral("2024-01-10"));
    EXPECT_EQ(Currency::fromRaw(campoPagamento(1, "BDVALOR").toLongLong()), baixaTeste_Moeda("500"));
    // Holds for a stored 0 and for NULL alike, since both convert to 0.
    EXPECT_EQ(campoPagamento(1, "BDVALORJUROS").toLongLong(), 0);
    EXPECT_EQ(campoPagamento(1, "BDCODPLAPADRAO").toInt(), 1);
    EXPECT_EQ(campoPagamento(1, "BDCODHIST").toInt(), 1);
}

TEST_P(BaixaLancamentoAutomaticoTest, JurosEMultaQueFechamSaoAceitos)
{
    ScreenDriver d;
    auto *s = abre(d);
    escolheParcela(d, 1);
    d.fill(QStringLiteral("edDATAPGTO"), QStringLiteral("15/01/2024"));
    // Paying 20 more than the instalment enables interest and fine but not the discount. The last
    // edit becomes the fine's history, so leaving the paid value no longer confirms.
    d.fill(QStringLiteral("edValor"), QStringLiteral("520,00"));
    EXPECT_EQ(contaPagamentos(), 0) << "confirmou antes dos acréscimos";
    EXPECT_FALSE(habilitado(d, "edVALORDESCONTO"));
    EXPECT_EQ(s->FieldsContainer->getLastEdit(), s->edCODTPHIMULTA);
    d.fill(QStringLiteral("edVALORJUROS"), QStringLiteral("15,00"));
    d.fill(QStringLiteral("edCODTPLAJUROS"), QString::number(kJuros));
    d.fill(QStringLiteral("edCODTPHIJUROS"), QStringLiteral("2"));
    d.fill(QStringLiteral("edVALORMULTA"), QStringLiteral("5,00"));
    d.fill(QStringLiteral("edCODTPLAMULTA"), QString::number(kMulta));
    // Leaving this edit stores the payment, with no click on spOK. Interest 15 and fine 5 add up
    // to the 20 paid in excess, so no message appears.
    d.fill(QStringLiteral("edCODTPHIMULTA"), QStringLiteral("3"));
    EXPECT_TRUE(d.takeMessages().isEmpty());
    ASSERT_EQ(contaPagamentos(), 1);
    EXPECT_EQ(Currency::fromRaw(campoPagamento(1, "BDVALOR").toLongLong()), baixaTeste_Moeda("520"));
    EXPECT_EQ(Currency::fromRaw(campoPagamento(1, "BDVALORJUROS").toLongLong()), baixaTeste_Moeda("15"));
    EXPECT_EQ(Currency::fromRaw(campoPagamento(1, "BDVALORMULTA").toLongLong()), baixaTeste_Moeda("5"));
    EXPECT_EQ(campoPagamento(1, "BDCODTPLAMULTA").toInt(), kMulta);
    EXPECT_EQ(campoPagamento(1, "BDCODTPHIMULTA").toInt(), 3);
    EXPECT_EQ(campoPagamento(1, "BDVALORDESCONTO").toLongLong(), 0);
}

TEST_P(BaixaLancamentoAutomaticoTest, MensagensRecusamOPagamento)
{
    struct Caso {
        const char *caso;
        const char *pago;
        // Pairs of edit name and text, filled in the order given.
        std::vector<std::pair<const char *, const char *>> campos;
        QString mensagem;
    };
    // In the first case 500 + 10 is short of 520. In the second 500 - 20 matches 480, so the check
    // gets past the closing and stops at the discount's history.
    const std::vector<Caso> casos = {
        {"juros 10 apenas",
         "520,00",
         {{"edVALORJUROS", "10,00"}, {"edCODTPLAJUROS", "40"}, {"edCODTPHIJUROS", "2"}},
         Pgto::MsgNaoFecha},
        {"desconto sem historico", "480,00", {{"edVALORDESCONTO", "20,00"}, {"edCODTPLADESCONTO", "30"}},
         Pgto::MsgHistoricoDesconto},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.caso);
        ScreenDriver d;
        abre(d);
        escolheParcela(d, 3);
        d.tab();
        d.fill(QStringLiteral("edValor"), QString::fromLatin1(c.pago));
        for (const auto &[nome, valor] : c.campos)
            d.fill(QString::fromLatin1(nome), QString::fromLatin1(valor));
        // Neither case reaches the last enabled edit, so nothing has been confirmed yet and the
        // button brings up the one message expected.
        d.click(QStringLiteral("spOK"));
        EXPECT_EQ(d.takeMessages(), QStringList{c.mensagem});
        EXPECT_EQ(contaPagamentos(), 0);
    }
}

TEST_P(BaixaLancamentoAutomaticoTest, BaixarOValorPagoLimpaJurosEMulta)
{
    ScreenDriver d;
    auto *s = abre(d);
    escolheParcela(d, 1);
    d.tab();
    d.fill(QStringLiteral("edValor"), QStringLiteral("520,00"));
    d.fill(QStringLiteral("edVALORJUROS"), QStringLiteral("15,00"));
    d.fill(QStringLiteral("edCODTPLAJUROS"), QString::number(kJuros));
    d.fill(QStringLiteral("edCODTPHIJUROS"), QStringLiteral("2"));
    // The fine's account and history are left empty. Filling the history would leave the last edit
    // and confirm the payment before its value is changed.
    d.fill(QStringLiteral("edVALORMULTA"), QStringLiteral("5,00"));
    EXPECT_EQ(s->pnCODTPLAJUROS->text(), QStringLiteral("Juros passivos"));

    // The value drops from above the instalment to below it. Interest and fine must be cleared at
    // once, before the edit is left; values kept in disabled edits could still be stored with the
    // payment.
    d.type(QStringLiteral("edValor"), QStringLiteral("480,00"));
    for (const char *nome : {"edVALORJUROS", "edCODTPLAJUROS", "edCODTPHIJUROS", "edVALORMULTA"}) {
        EXPECT_FALSE(habilitado(d, nome)) << nome;
        EXPECT_TRUE(qobject_cast<QLineEdit *>(d.find(QString::fromLatin1(nome)))->text().isEmpty()) << nome;
    }
    EXPECT_TRUE(s->pnCODTPLAJUROS->text().isEmpty());
    EXPECT_TRUE(habilitado(d, "edVALORDESCONTO"));
    EXPECT_EQ(s->FieldsContainer->getLastEdit(), s->edCODTPHIDESCONTO);
    // Does not confirm, because the discount's history is now the last edit.
    d.tab();
    d.fill(QStringLiteral("edVALORDESCONTO"), QStringLiteral("20,00"));
    d.fill(QStringLiteral("edCODTPLADESCONTO"), QString::number(kDescontos));
    d.fill(QStringLiteral("edCODTPHIDESCONTO"), QStringLiteral("4"));
    EXPECT_TRUE(d.takeMessages().isEmpty());
    ASSERT_EQ(contaPagamentos(), 1);
    EXPECT_EQ(campoPagamento(1, "BDVALORJUROS").toLongLong(), 0);
    // The cleared account is stored as NULL and not as 0, which is no account of the chart.
    EXPECT_TRUE(campoPagamento(1, "BDCODTPLAJUROS").isNull());
    EXPECT_EQ(Currency::fromRaw(campoPagamento(1, "BDVALORDESCONTO").toLongLong()), baixaTeste_Moeda("20"));
}

TEST_P(BaixaLancamentoAutomaticoTest, PagamentoGravadoRecarregaSemPerderAcrescimos)
{
    // A stored payment above the instalment's value comes back with its
    // interest: loading it must not clear what the extra amounts hold.
    gravaPagamento(2, "2024-02-12", "515", "15", kJuros, 2);
    ScreenDriver d;
    auto *s = abre(d);
    escolheParcela(d, 2);
    EXPECT_EQ(s->edValor->GetValor(), baixaTeste_Moeda("515"));
    EXPECT_EQ(s->edVALORJUROS->GetValor(), baixaTeste_Moeda("15"));
    EXPECT_EQ(s->edCODTPLAJUROS->ValorInteger(), kJuros);
    // Enabled because the stored 515 is above the instalment's 500, just as if it had been typed.
    EXPECT_TRUE(habilitado(d, "edVALORJUROS"));
    // The stored date wins over the due date, 10 February, which is proposed only for a new
    // payment.
    EXPECT_EQ(s->edDATAPGTO->GetData(), QDate(2024, 2, 12));
    EXPECT_TRUE(d.takeMessages().isEmpty());
}

TEST_P(BaixaLancamentoAutomaticoTest, ContabilizarNadaFazDuranteAInclusao)
{
    ScreenDriver d;
    abre(d);
    escolheParcela(d, 1);
    d.tab();
    // Typed but not left with a tab, so the payment is complete on screen and still not stored
    // when the posting button is clicked.
    d.type(QStringLiteral("edValor"), QStringLiteral("500,00"));
    d.click(QStringLiteral("spImportarGrid"));
    EXPECT_TRUE(d.takeMessages().isEmpty());
    EXPECT_EQ(contaPagamentos(), 0);
    // Nothing may be left in any of the three tables: no payment, no link from a payment to its
    // postings and no entry.
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM TOL_ZORV_EMP_TLAN_AUTOPARPGTO")).toInt(), 0);
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLAN")).toInt(), 0);
}

TEST_P(BaixaLancamentoAutomaticoTest, ContabilizarPagamentoGravadoUmaVez)
{
    // 520.00 = 500.00 + interest 15.00 + fine 5.00, paid on 15/01/2024.
    Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_EMP_TLAN_AUTOPARPGTO (BDCODEMP, BDCHAVE, BDORDEMPAR, BDDATAPGTO, "
                                     "BDVALOR, BDVALORJUROS, BDCODTPLAJUROS, BDCODTPHIJUROS, BDVALORMULTA, BDCODTPLAMULTA, "
                                     "BDCODTPHIMULTA, BDCODPLAPADRAO, BDCODHIST) VALUES (?, ?, 1, '2024-01-15', ?, ?, ?, 2, "
                                     "?, ?, 3, 1, 1)"),
              {kEmpresa, kChave, baixaTeste_Moeda("520").raw(), baixaTeste_Moeda("15").raw(), kJuros,
               baixaTeste_Moeda("5").raw(), kMulta});
    ScreenDriver d;
    abreComGerenciador(d);
    escolheParcela(d, 1);
    d.click(QStringLiteral("spImportarGrid"));
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Contabilização realizada com sucesso!")});

    // Cash moves by the paid value, the loan by the instalment's value.
    EXPECT_EQ(movimento(kCaixa), baixaTeste_Moeda("-520"));
    // The three debits, 500 + 15 + 5, add up to the 520 credited to cash.
    EXPECT_EQ(movimento(kEmprestimos), baixaTeste_Moeda("500"));
    EXPECT_EQ(movimento(kJuros), baixaTeste_Moeda("15"));
    EXPECT_EQ(movimento(kMulta), baixaTeste_Moeda("5"));
    // One entry each for the loan, the interest and the fine, all dated on the payment day, 15
    // January, and not on the due date, 10 January.
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLAN WHERE BDDATA = '2024-01-15'")).toInt(),
              3);
    // One link row for each of the three entries posted. BDCHAVELAN holds the automatic entry's
    // key.
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM TOL_ZORV_EMP_TLAN_AUTOPARPGTO WHERE BDCODEMP = ? AND "
                                                 "BDCHAVELAN = ? AND BDORDEMPAR = 1 AND BDCHAVE IS NOT NULL"),
                          {kEmpresa, kChave})
                  .toInt(),
              3);

    // A second click finds the posting done and posts nothing.
    d.click(QStringLiteral("spImportarGrid"));
    // The first takeMessages emptied the list, so an empty result here means the second click
    // itself showed nothing.
    EXPECT_TRUE(d.takeMessages().isEmpty());
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLAN")).toInt(), 3);
}

// Runs each TEST_P of this fixture once per database backend; the rules table above is a plain
// TEST and stays out of it.
ZORV_ON_EACH_BACKEND(BaixaLancamentoAutomaticoTest);

} // namespace
} // namespace zorv::test
