// The template entry screen and its managers: keys, direct cost centres
// posted with the entry, loading, validation, the value calculator, the
// formula field and the toolbar.

#include "tests/entries/LancamentoFixture.h"

#include "entries/TLancamentoCCPlanilhaMGR.h"
#include "entries/TLancamentoPlanilhaMGR.h"
#include "entries/uCadLancPlanilhas.h"

#include "platform/accounting/TParserPlanilhaZorvanta.h"
#include "platform/db/KeyService.h"
#include "platform/db/Sql.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/EditsPadrao.h"
#include "platform/ui/TEdit_Numerico_Padrao_QZM.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QToolButton>

namespace zorv::test {

// Tests the managers directly and then the screen on top of them. The helpers write entries and
// splits by plain SQL, so a test of loading does not depend on the code that stores, and the
// results are read back by SQL as well.
class CadLancPlanilhasTest : public LancamentoFixture {
protected:
    static constexpr int kPlanilha = 1;          // chart 1, histories 1, cost centres 1
    static constexpr int kPlanilhaSemCentros = 2; // no cost-centre plan

    // File storage lets the second connection opened by db().connect() read what the first one
    // committed; an in-memory SQLite database is private to its connection.
    TestDatabase::Options options() const override { return {TestDatabase::Storage::File, true}; }

    void SetUp() override
    {
        LancamentoFixture::SetUp();
        // This class has no TearDown that unregisters the screen, so it is still registered when
        // the next test starts. The check avoids registering it twice.
        if (!ClassRegistry::instance().isRegistered(QStringLiteral("TfrCadLancPlanilhas")))
            uCadLancPlanilhas_Initialization();
        // The two templates differ in the cost-centre plan: 1 has plan 1, 2 has null. Tests choose
        // between them to switch the cost-centre rules on or off.
        Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_BASE_TPLANILHAS (BDCODPLANILHA, BDAPELIDO, BDNOME, "
                                         "BDCODPLANOONLINE, BDCODPLAPADRAO, BDCODHIST, BDCODCENTROS) VALUES "
                                         "(1, 'MENSAL', 'Despesas mensais', 1, 1, 1, 1), "
                                         "(2, 'SEMCC', 'Sem centros', 1, 1, 1, NULL)"));
    }

    // A stored template entry (key given) and its splits.
    void gravaLancamento(int planilha, qint64 chave, int debito, int credito, const QString &valor)
    {
        // An account of 0 is stored as null, which is how an entry with one side is written. The
        // value goes in as the raw integer of Currency, so reading it back needs
        // Currency::fromRaw. The key is the caller's and is written without asking the key
        // service.
        Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_PLANILHAS_TLAN (BDCODPLANILHA, BDCHAVE, BDDATA, BDDEBITO, "
                                         "BDCREDITO, BDVALOR, BDCODTPHI) VALUES (?, ?, '2024-03-05', ?, ?, ?, 1)"),
                  {planilha, chave, debito > 0 ? QVariant(debito) : QVariant(), credito > 0 ? QVariant(credito) : QVariant(),
                   QVariant::fromValue(Currency::parse(valor).raw())});
    }
    void gravaRateio(int planilha, qint64 chave, int lado, int tpcc, const QString &valor)
    {
        // lado is 0 for debit and 1 for credit. The percentage is a fixed 50 whatever the value,
        // so tests that use this helper should compare centres and values, not percentages.
        Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_PLANILHAS_TLCC (BDCODPLANILHA, BDCHAVE, BDDEBCRE, BDCODTPCC, "
                                         "BDCODCENTRO, BDVALOR, BDPERCENTUAL) VALUES (?, ?, ?, ?, 1, ?, 50)"),
                  {planilha, chave, lado, tpcc, QVariant::fromValue(Currency::parse(valor).raw())});
    }
    // "side:centre=value" of the stored splits of an entry, in order, read through c.
    static QStringList rateios(Connection &c, int planilha, qint64 chave)
    {
        // The connection is a parameter because some tests must see committed data through another
        // one, while others read on their own connection. The ORDER BY makes the list comparable
        // as a whole; side 0, centre 2 and 250,00 give "0:2=250,00".
        QStringList out;
        QSqlQuery q = Sql::query(c, QStringLiteral("SELECT BDDEBCRE, BDCODTPCC, BDVALOR FROM ZORV_PLANILHAS_TLCC WHERE "
                                                   "BDCODPLANILHA = ? AND BDCHAVE = ? ORDER BY BDDEBCRE, BDCODTPCC"),
                                 {planilha, chave});
        while (q.next())
            out << QStringLiteral("%1:%2=%3")
                       .arg(q.value(0).toInt())
                       .arg(q.value(1).toInt())
                       .arg(Currency::fromRaw(q.value(2).toLongLong()).toString());
        return out;
    }

    TfrCadLancPlanilhas *abreTela(ScreenDriver &d) { return d.open<TfrCadLancPlanilhas>(QStringLiteral("TfrCadLancPlanilhas")); }
    // Template code typed and left, then the key (loads it or starts a new one).
    void digitaPlanilhaChave(ScreenDriver &d, int planilha, const QString &chave)
    {
        // The template comes before the key because keys are counted per template. The toggle is
        // clicked just when it is down, as a click on a raised one would press it again. An empty
        // key starts a new entry.
        auto *s = qobject_cast<TfrCadLancPlanilhas *>(d.screen());
        // A typed key opens that entry (the new-record toggle raised).
        if (s && s->spNovoCodigo->isChecked())
            d.click(QStringLiteral("spNovoCodigo"));
        d.fill(QStringLiteral("edCODPLANILHA"), QString::number(planilha));
        d.fill(QStringLiteral("edCHAVE"), chave);
    }
};

// --- managers ----------------------------------------------------------------------

// A new entry gets its key in the post; a direct cost centre becomes one split
// of the whole value written with it; code 0 adds nothing; a refused post
// writes neither the entry, nor the split, nor the key.
TEST_P(CadLancPlanilhasTest, PostagemReservaChaveEGravaCentroDiretoNaMesmaTransacao)
{
    // Stores one entry up to the point before the commit. setCC100 takes the cost-centre plan, the
    // centre and the side, and comes after Post so that there is a posted entry to attach the
    // split to: (1, 2, 0) puts the whole value on centre 2 of the debit, (1, 0, 1) leaves the
    // credit without a split.
    auto novo = [&](TLancamentoPlanilhaMGR &m, int contabilizacao) {
        m.SelectVazio();
        m.Append();
        m.FN("BDCODPLANILHA").SetAsInteger(kPlanilha);
        m.FN("BDDATA").SetAsDate(QDate(2024, 3, 5));
        m.FN("BDDEBITO").SetAsInteger(kAluguel);
        m.FN("BDCREDITO").SetAsInteger(kCaixa);
        m.FN("BDVALOR").SetAsCurrency(Currency::parse(QStringLiteral("250,00")));
        m.FN("BDCONTABILIZACAO").SetAsInteger(contabilizacao);
        m.Post();
        m.setCC100(1, 2, 0);
        m.setCC100(1, 0, 1);
    };
    {
        std::unique_ptr<TLancamentoPlanilhaMGR> m(TLancamentoPlanilhaMGR::CreateMGR(nullptr, true));
        novo(*m, 0);
        m->Commit();
        // The line is read after Commit because the key is given while storing. It is 1, the first
        // key of this template in a new database.
        const TLancamentoPlanilha l = m->GetLinha();
        EXPECT_EQ(l.chave, 1);
        EXPECT_EQ(l.valor, Currency::parse(QStringLiteral("250,00")));
        EXPECT_EQ(m->getCentroCustoDebito()->GetLinha().chave, 1);   // the split took the entry's key
    }
    {
        // The book 7 breaks the table's check: everything goes back.
        std::unique_ptr<TLancamentoPlanilhaMGR> m(TLancamentoPlanilhaMGR::CreateMGR(nullptr, true));
        novo(*m, 7);
        EXPECT_ANY_THROW(m->Commit());
    }
    // The counter must still be 1. Had the refused entry reserved its key outside the transaction,
    // the rollback would have left the counter at 2 and a gap in the keys.
    EXPECT_EQ(KeyService::last(conn(), kPlanilha, TLancamentoPlanilhaMGR::TipoChave()), 1);
    // A second connection sees committed rows, so one entry and one split here prove both that the
    // first commit was complete and that the second attempt left nothing behind.
    std::unique_ptr<Connection> outra = db().connect();
    EXPECT_EQ(Sql::scalar(*outra, QStringLiteral("SELECT COUNT(*) FROM ZORV_PLANILHAS_TLAN")).toInt(), 1);
    EXPECT_EQ(rateios(*outra, kPlanilha, 1), QStringList{QStringLiteral("0:2=250,00")});
}

// A stored entry: the direct cost centre replaces the side's splits with
// the whole stored value; code 0 leaves the other side's two splits alone.
TEST_P(CadLancPlanilhasTest, CentroDiretoDeLancamentoGravadoSubstituiOsRateiosDoLado)
{
    // Both sides are split in two that add up to the entry: 40,00 + 60,00 on the debit and 30,00 +
    // 70,00 on the credit. That way a replacement on the wrong side, or one that merely adds a
    // row, shows in the list.
    gravaLancamento(kPlanilha, 5, kAluguel, kCaixa, QStringLiteral("100,00"));
    gravaRateio(kPlanilha, 5, 0, 1, QStringLiteral("40,00"));
    gravaRateio(kPlanilha, 5, 0, 2, QStringLiteral("60,00"));
    gravaRateio(kPlanilha, 5, 1, 1, QStringLiteral("30,00"));
    gravaRateio(kPlanilha, 5, 1, 2, QStringLiteral("70,00"));
    std::unique_ptr<TLancamentoPlanilhaMGR> m(TLancamentoPlanilhaMGR::CreateMGR(nullptr, true));
    // The manager must stand on the stored entry before setCC100, which takes the key and the
    // value from it. ASSERT stops the test here, since the calls below mean nothing without a
    // loaded entry.
    ASSERT_TRUE(m->getLancamento(kPlanilha, 5));
    m->setCC100(1, 2, 0);
    m->setCC100(1, 0, 1);
    // Centre 2 had 60,00 and now holds the full 100,00, while centre 1 is gone from the debit. The
    // credit keeps 30,00 and 70,00 because its call passed code 0.
    EXPECT_EQ(rateios(conn(), kPlanilha, 5),
              (QStringList{QStringLiteral("0:2=100,00"), QStringLiteral("1:1=30,00"), QStringLiteral("1:2=70,00")}));
    // Deleting the entry takes its splits in the same commit.
    m->Delete(true);
    m->Commit();
    EXPECT_TRUE(rateios(conn(), kPlanilha, 5).isEmpty());
}

// getRateios opens a side's split by itself only for a template with a
// cost-centre plan and an account that asks for one (flag or prepared split).
TEST_P(CadLancPlanilhasTest, RateioAutomaticoPelaContaOuPelaPreparacao)
{
    // The two ways to ask for a split are kept on different accounts: kAluguel gets the flag,
    // kReceita gets a prepared split, and kCaixa has neither. Each one can then be seen to work
    // without the other.
    Sql::exec(conn(), QStringLiteral("UPDATE PLANOS_TPLA SET BDCTARATEIO = 'TRUE' WHERE BDCODTPLA = ?"), {kAluguel});
    Sql::exec(conn(), QStringLiteral("INSERT INTO ZORV_EMPRESAS_TRAT (BDCODEMP, BDCODPLAPADRAO, BDCODTPLA, BDCODCENTRO, "
                                     "BDCODTPCC, BDPERC) VALUES (1, 1, ?, 1, 1, 100)"),
              {kReceita});
    std::unique_ptr<TLancamentoPlanilhaMGR> m(TLancamentoPlanilhaMGR::CreateMGR(nullptr, true));
    const Currency cem = Currency::parse(QStringLiteral("100,00"));
    // The calls vary one condition at a time: a flagged account, a prepared one, an account with
    // neither, a template without a cost-centre plan, and a value of zero. The last two use the
    // flagged account, so the refusal comes from the template or the value and not from the
    // account.
    EXPECT_TRUE(m->getRateios(kPlanilha, 202403, 0, kAluguel, 0, cem));
    EXPECT_TRUE(m->getRateios(kPlanilha, 202403, 0, kReceita, 1, cem));
    EXPECT_FALSE(m->getRateios(kPlanilha, 202403, 0, kCaixa, 1, cem));
    EXPECT_FALSE(m->getRateios(kPlanilhaSemCentros, 202403, 0, kAluguel, 0, cem));
    EXPECT_FALSE(m->getRateios(kPlanilha, 202403, 0, kAluguel, 0, Currency()));
}

// --- screen: loading ------------------------------------------------------------------

TEST_P(CadLancPlanilhasTest, CarregaCentrosDiretosDoLancamento)
{
    // Entry 1 has one split per side that takes the whole 100,00, which the screen shows as a
    // direct centre. Entry 2 divides the debit into 40,00 and 60,00 and has no split on the
    // credit. The third belongs to the template without centres.
    gravaLancamento(kPlanilha, 1, kAluguel, kCaixa, QStringLiteral("100,00"));
    gravaRateio(kPlanilha, 1, 0, 1, QStringLiteral("100,00"));
    gravaRateio(kPlanilha, 1, 1, 2, QStringLiteral("100,00"));
    gravaLancamento(kPlanilha, 2, kAluguel, kCaixa, QStringLiteral("100,00"));
    gravaRateio(kPlanilha, 2, 0, 1, QStringLiteral("40,00"));
    gravaRateio(kPlanilha, 2, 0, 2, QStringLiteral("60,00"));
    gravaLancamento(kPlanilhaSemCentros, 1, kAluguel, kCaixa, QStringLiteral("100,00"));

    ScreenDriver d;
    auto *s = abreTela(d);
    digitaPlanilhaChave(d, kPlanilha, QStringLiteral("1"));
    EXPECT_EQ(s->edCCD->Codigo(), QStringLiteral("1"));
    EXPECT_EQ(s->edCCC->Codigo(), QStringLiteral("2"));
    EXPECT_TRUE(s->edCCD->isEnabled());
    EXPECT_TRUE(s->spCC100->isEnabled());
    EXPECT_TRUE(s->spCC100->isChecked());

    // The same screen goes from entry 1 to entry 2, so this also checks that the centres shown
    // before are cleared. A side divided between two centres has no single code to show, and the
    // button comes up.
    digitaPlanilhaChave(d, kPlanilha, QStringLiteral("2"));
    EXPECT_TRUE(s->edCCD->IsBlank());
    EXPECT_TRUE(s->edCCC->IsBlank());
    EXPECT_FALSE(s->spCC100->isChecked());

    // Without a cost-centre plan the button is disabled as well as raised, unlike entry 2, where
    // it is merely raised.
    digitaPlanilhaChave(d, kPlanilhaSemCentros, QStringLiteral("1"));
    EXPECT_FALSE(s->spCC100->isEnabled());
    EXPECT_FALSE(s->spCC100->isChecked());
    EXPECT_TRUE(d.takeMessages().isEmpty());
}

// The viewer hands splits back through the receiving interface: the screen
// keeps its own copy, dropped when the date is entered.
TEST_P(CadLancPlanilhasTest, RateiosDevolvidosSaoCopiasDescartadasNaData)
{
    ScreenDriver d;
    auto *s = abreTela(d);
    // The call goes through the interface because that is the view the viewer has of the screen.
    IRecebeRateios *receptor = s;
    TRateio rateio;
    rateio.Adiciona(RateioCentroCusto{0, 1, 2, Currency::parse(QStringLiteral("10,00")), 100});
    receptor->setRateiosD(rateio);
    // Emptying the caller's object is what proves the copy: if the screen kept a reference to it,
    // Linhas() would now have 0 lines instead of 1.
    rateio.Clear();
    ASSERT_NE(s->GetRateiosD(), nullptr);
    EXPECT_EQ(s->GetRateiosD()->Linhas().size(), 1u);
    // Only the debit was handed over, so the credit must stay null and not become an empty split.
    EXPECT_EQ(s->GetRateiosC(), nullptr);
    d.focus(QStringLiteral("dtDATA"));
    EXPECT_EQ(s->GetRateiosD(), nullptr);
}

// --- screen: validation ------------------------------------------------------------------

TEST_P(CadLancPlanilhasTest, TabelaDeValidacao)
{
    const QString cabecalho = QStringLiteral("Inconsistência no dados digitados. Verifique o(s) item(s)\n");
    // linhas holds the expected complaints in the order the screen lists them; an empty list means
    // the entry is valid. tudo is passed on to fValidaDadosLancamento and adds the history to what
    // is checked.
    struct Caso {
        const char *nome;
        QString debito, credito, valor;
        bool cc100;
        bool tudo;
        QStringList linhas;
    };
    // Two blank accounts are also equal to each other, yet the second case expects just the
    // missing-accounts line. In the last case the credit has no account, and its centre is still
    // demanded because the button is down.
    const std::vector<Caso> casos = {
        {"so debito e valido", QStringLiteral("60"), QString(), QStringLiteral("10,00"), false, false, {}},
        {"nenhuma conta pula a regra das iguais", QString(), QString(), QStringLiteral("10,00"), false, false,
         {QStringLiteral("> Contas Débito e/ou Crédito não informadas.")}},
        {"contas iguais e valor zero", QStringLiteral("60"), QStringLiteral("60"), QString(), false, false,
         {QStringLiteral("> Contas Débito e Crédito iguais."), QStringLiteral("> Valor do lançamento igual a 0.")}},
        {"historico so na confirmacao", QStringLiteral("60"), QStringLiteral("10"), QStringLiteral("10,00"), false, true,
         {QStringLiteral("> Código do Histórico inválido.")}},
        {"centro direto com o botao abaixado, lado sem conta tambem", QStringLiteral("60"), QString(),
         QStringLiteral("10,00"), true, false,
         {QStringLiteral("> Código Centro de Custo Débito inválido."),
          QStringLiteral("> Código Centro de Custo Crédito inválido.")}},
    };
    ScreenDriver d;
    auto *s = abreTela(d);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        d.fill(QStringLiteral("edCODPLANILHA"), QString::number(kPlanilha));
        s->edDEBITO->SetCodigo(c.debito);
        s->edCREDITO->SetCodigo(c.credito);
        s->edVALOR->setText(c.valor);
        // The button keeps its state from the case before and a click inverts it, so it is clicked
        // only when it differs from what the case wants.
        if (s->spCC100->isChecked() != c.cc100)
            d.click(QStringLiteral("spCC100"));
        // Filling the template and clicking the button may raise messages of their own. They are
        // dropped here so that the comparison sees the validation's message alone.
        d.takeMessages();
        const bool ok = s->fValidaDadosLancamento(s->edCHAVE, c.tudo);
        EXPECT_EQ(ok, c.linhas.isEmpty());
        // All complaints come in a single message: the header, then one line for each. Several
        // separate boxes would make the list longer and fail the test.
        EXPECT_EQ(d.takeMessages(), c.linhas.isEmpty() ? QStringList() : QStringList{cabecalho + c.linhas.join(QLatin1Char('\n'))});
    }
}

// Leaving the value validates without the history; the confirmation with it
// and nothing is stored.
TEST_P(CadLancPlanilhasTest, SaidaDoValorNaoPedeHistoricoAConfirmacaoPede)
{
    ScreenDriver d;
    abreTela(d);
    digitaPlanilhaChave(d, kPlanilha, QString());
    d.fill(QStringLiteral("dtDATA"), QStringLiteral("05/03/2024"));
    d.fill(QStringLiteral("edDEBITO"), QString::number(kAluguel));
    d.fill(QStringLiteral("edCREDITO"), QString::number(kCaixa));
    // fill also leaves the field, which is what triggers the first validation. Accounts and value
    // are complete and only the history is missing, so silence here shows that the history was not
    // asked for.
    d.fill(QStringLiteral("edVALOR"), QStringLiteral("100,00"));
    EXPECT_TRUE(d.takeMessages().isEmpty());
    d.click(QStringLiteral("spOK"));
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Inconsistência no dados digitados. Verifique o(s) item(s)\n"
                                                           "> Código do Histórico inválido.")});
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM ZORV_PLANILHAS_TLAN")).toInt(), 0);
}

// --- screen: field editing ------------------------------------------------------------

TEST_P(CadLancPlanilhasTest, CalculadoraDoValor)
{
    struct Caso {
        int tecla;
        const char *segundo;
        const char *esperado;
    };
    const std::vector<Caso> casos = {
        {Qt::Key_Plus, "50", "150,00"}, {Qt::Key_Minus, "30", "70,00"}, {Qt::Key_Asterisk, "3", "300,00"},
        {Qt::Key_Slash, "4", "25,00"},  {Qt::Key_Slash, "0", "0,00"},
    };
    ScreenDriver d;
    auto *s = abreTela(d);
    // The template without cost centres keeps automatic splits out of the way when the value is
    // left, so the calculation is tested by itself.
    d.fill(QStringLiteral("edCODPLANILHA"), QString::number(kPlanilhaSemCentros));
    s->edDEBITO->SetCodigo(QString::number(kAluguel));
    s->edCREDITO->SetCodigo(QString::number(kCaixa));
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.esperado);
        // Focus moves away first so that each case enters the value field afresh, without an
        // operation pending from the previous one.
        d.focus(QStringLiteral("edCODTPHI"));
        d.type(QStringLiteral("edVALOR"), QStringLiteral("100"));
        // The operator is sent as a keypad key between the two operands, and leaving the field
        // completes the sum: 100, keypad asterisk, 3 and Tab give 300,00.
        d.key(c.tecla, Qt::KeypadModifier);
        d.type(QStringLiteral("edVALOR"), QString::fromLatin1(c.segundo));
        d.tab();
        EXPECT_EQ(s->edVALOR->GetValor(), Currency::parse(QString::fromLatin1(c.esperado)));
        const QStringList msgs = d.takeMessages();
        // Dividing by zero leaves 0, which the value's own check reports.
        if (QString::fromLatin1(c.segundo) == QLatin1String("0"))
            EXPECT_EQ(msgs, QStringList{QStringLiteral("Inconsistência no dados digitados. Verifique o(s) item(s)\n"
                                                       "> Valor do lançamento igual a 0.")});
        else
            EXPECT_TRUE(msgs.isEmpty()) << msgs.join(QLatin1Char('|')).toStdString();
    }
}

TEST_P(CadLancPlanilhasTest, FormulaCalculaRecusaComPosicaoEZeroNaoMudaOValor)
{
    ScreenDriver d;
    auto *s = abreTela(d);
    d.fill(QStringLiteral("edCODPLANILHA"), QString::number(kPlanilha));
    // A value is set beforehand so that a formula that changes nothing can be told from one that
    // writes zero.
    s->edVALOR->SetValor(Currency::parse(QStringLiteral("80,00")));

    // The result is 0, so the value stays at 80,00. The value field is disabled all the same,
    // because a filled formula takes control of it whatever the result.
    d.fill(QStringLiteral("edFormula"), QStringLiteral("10 - 10"));
    EXPECT_EQ(s->edVALOR->GetValor(), Currency::parse(QStringLiteral("80,00")));
    EXPECT_FALSE(s->edVALOR->isEnabled());

    // 100 * 2.5 is 250, and a third of it is 83,333..., kept as 83,33. The formula uses a decimal
    // point, while values are written with a comma.
    d.fill(QStringLiteral("edFormula"), QStringLiteral("100 * 2.5 / 3"));
    EXPECT_EQ(s->edVALOR->GetValor(), Currency::parse(QStringLiteral("83,33")));

    const QString ruim = QStringLiteral("10 +* 2");
    d.fill(QStringLiteral("edFormula"), ruim);
    // The expected message is built from the parser's own answer, so this test fixes that the
    // screen shows it unchanged, and the parser may reword its reasons. A position above 0 is
    // required first, otherwise there would be no place in the text to report.
    const TErroFormula erro = TParserPlanilhaZorvanta::Valida(ruim);
    ASSERT_GT(erro.posicao, 0);
    EXPECT_EQ(d.takeMessages(), QStringList{TParserPlanilhaZorvanta::TextoErro(erro)});
    EXPECT_TRUE(TParserPlanilhaZorvanta::TextoErro(erro).startsWith(QStringLiteral("Fórmula inválida na posição %1: ").arg(erro.posicao)));
    // The refused formula keeps the focus, so it can be corrected before going on.
    EXPECT_EQ(d.focusedName(), QStringLiteral("edFormula"));

    s->edFormula->clear();
    EXPECT_TRUE(s->edVALOR->isEnabled());
}

TEST_P(CadLancPlanilhasTest, MesmoCentroNosDoisLadosERecusado)
{
    ScreenDriver d;
    auto *s = abreTela(d);
    digitaPlanilhaChave(d, kPlanilha, QString());
    // The direct centres are switched on before the debit is filled, as the debit centre must
    // become available once its account is entered.
    d.click(QStringLiteral("spCC100"));
    d.fill(QStringLiteral("edDEBITO"), QString::number(kAluguel));
    EXPECT_TRUE(s->edCCD->isEnabled());
    d.fill(QStringLiteral("edCREDITO"), QString::number(kCaixa));
    d.fill(QStringLiteral("edCCD"), QStringLiteral("1"));
    // Leaving the debit with the credit's centre equal to the debit's.
    s->edCCC->SetCodigo(QStringLiteral("1"));
    d.focus(QStringLiteral("edDEBITO"));
    d.tab();
    // The message names the side that already uses the centre, here the credit, while the focus
    // goes to the side being entered, the debit centre.
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Centro de custo já utilizado para rateio Crédito")});
    EXPECT_EQ(d.focusedName(), QStringLiteral("edCCD"));
    // The debit moves to centre 2, which frees it from the credit's 1. Typing 2 on the credit then
    // causes the opposite conflict, reported for the debit, and going back to 1 is accepted in
    // silence.
    d.type(QStringLiteral("edCCD"), QStringLiteral("2"));
    d.focus(QStringLiteral("edCCC"));
    d.type(QStringLiteral("edCCC"), QStringLiteral("2"));
    d.tab();
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Centro de custo já utilizado para rateio Débito")});
    EXPECT_EQ(d.focusedName(), QStringLiteral("edCCC"));
    d.type(QStringLiteral("edCCC"), QStringLiteral("1"));
    d.tab();
    EXPECT_TRUE(d.takeMessages().isEmpty());
}

TEST_P(CadLancPlanilhasTest, BotoesDeRateioSoComOFocoNoValor)
{
    ScreenDriver d;
    auto *s = abreTela(d);
    digitaPlanilhaChave(d, kPlanilha, QString());
    d.fill(QStringLiteral("edDEBITO"), QString::number(kAluguel));
    d.fill(QStringLiteral("edCREDITO"), QString::number(kCaixa));
    // type leaves the focus in the field, unlike fill. The buttons have to be checked while the
    // value still has it, and again after Tab takes it away.
    d.type(QStringLiteral("edVALOR"), QStringLiteral("100"));
    EXPECT_TRUE(s->spRateioDebito->isEnabled());
    EXPECT_TRUE(s->spRateioCredito->isEnabled());
    d.tab();
    EXPECT_FALSE(s->spRateioDebito->isEnabled());
    EXPECT_FALSE(s->spRateioCredito->isEnabled());
    // What leaving the value may report is outside this test, so the messages are dropped.
    d.takeMessages();
}

// --- screen: posting -----------------------------------------------------------------

// Typed with both direct cost centres: the entry gets key 1 and one split of
// the whole value per side, read back in another connection.
TEST_P(CadLancPlanilhasTest, LancamentoDigitadoComCentrosDiretosRelidoEmOutraConexao)
{
    ScreenDriver d;
    auto *s = abreTela(d);
    digitaPlanilhaChave(d, kPlanilha, QString());
    d.fill(QStringLiteral("dtDATA"), QStringLiteral("05/03/2024"));
    // The button goes down before the accounts are typed because edCCD and edCCC are filled along
    // the way, each after its own account.
    d.click(QStringLiteral("spCC100"));
    d.click(QStringLiteral("spLote"));
    d.click(QStringLiteral("spFormulasRelatorio"));
    d.click(QStringLiteral("spNe"));
    d.fill(QStringLiteral("edDEBITO"), QString::number(kAluguel));
    d.fill(QStringLiteral("edCCD"), QStringLiteral("1"));
    d.fill(QStringLiteral("edCREDITO"), QString::number(kCaixa));
    d.fill(QStringLiteral("edCCC"), QStringLiteral("2"));
    d.fill(QStringLiteral("edVALOR"), QStringLiteral("1.234,56"));
    d.fill(QStringLiteral("edCODTPHI"), QStringLiteral("1"));
    d.type(QStringLiteral("edLOTE"), QStringLiteral("L7"));
    s->ckDLPA->setChecked(true);
    s->edDESCRICAO->setPlainText(QStringLiteral("Aluguel da sede"));
    d.screenshot(QStringLiteral("cad_lanc_planilhas_toggles"));
    d.click(QStringLiteral("spOK"));
    // No message may appear between typing and confirming. A complaint from a field on the way
    // would be found here, before the stored row is examined.
    EXPECT_TRUE(d.takeMessages().isEmpty());

    // Reading through another connection shows that the confirmation committed the entry, and not
    // just posted it on the screen's own connection.
    std::unique_ptr<Connection> outra = db().connect();
    QSqlQuery q = Sql::query(*outra, QStringLiteral("SELECT BDCHAVE, BDDEBITO, BDCREDITO, BDVALOR, BDCODPLAPADRAO, BDCODHIST, "
                                                    "BDLOTE, BDDLPA, BDDESCRICAO FROM ZORV_PLANILHAS_TLAN"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_EQ(q.value(1).toInt(), kAluguel);
    EXPECT_EQ(q.value(2).toInt(), kCaixa);
    EXPECT_EQ(Currency::fromRaw(q.value(3).toLongLong()), Currency::parse(QStringLiteral("1.234,56")));
    // The chart and the histories plan were not typed; they are those of template 1, and both are
    // 1 there.
    EXPECT_EQ(q.value(4).toInt(), 1);
    EXPECT_EQ(q.value(5).toInt(), 1);
    EXPECT_EQ(q.value(6).toString(), QStringLiteral("L7"));
    EXPECT_EQ(q.value(7).toString(), QStringLiteral("TRUE"));
    EXPECT_EQ(q.value(8).toString(), QStringLiteral("Aluguel da sede"));
    // A second row would mean that the entry was stored twice.
    EXPECT_FALSE(q.next());
    EXPECT_EQ(rateios(*outra, kPlanilha, 1), (QStringList{QStringLiteral("0:1=1.234,56"), QStringLiteral("1:2=1.234,56")}));
}

// TEST_P only defines the tests; they run once the suite is instantiated with its backends, so
// this line must stay after the class and name it exactly.
ZORV_ON_EACH_BACKEND(CadLancPlanilhasTest);

} // namespace zorv::test
