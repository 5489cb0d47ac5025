// The entry screen's checks before an entry is saved: the rule list with its
// messages and focus, duplicates, the complement limit, period locks, the
// questions of the confirmation and the day's differences.

#include "LancamentoPostFixture.h"

#include "platform/accounting/TBloqLanMGR.h"
#include "platform/rtl/TextMarkers.h"

#include <QApplication>
#include <QPlainTextEdit>

#include <functional>

namespace zorv::test {
namespace {

const QString kCabecalho = QStringLiteral("Inconsistência nos dados digitados. Verifique o(s) seguinte(s) item(s):");

// Builds the text of one message box: the heading and then the rule lines, a line break between
// each. Two broken rules therefore give one message of three lines, not two messages, and the
// comparisons below depend on that because txt() would put a "----" line between separate
// messages.
QString aviso(const QStringList &linhas) { return kCabecalho + QLatin1Char('\n') + linhas.join(QLatin1Char('\n')); }

// Adds nothing to LancamentoPost. It gives these parameterised tests a suite name of their own,
// which the ZORV_ON_EACH_BACKEND line at the end of the file needs in order to run them.
class LancamentoValidacao : public LancamentoPost {};

// Every refusal of the rule list at confirmation: the lines of one warning,
// in order, the control that gets the focus, and nothing stored.
TEST_P(LancamentoValidacao, RuleListRefusesWithExactLinesAndFocus)
{
    // Stored before the loop so that transaction 77 already belongs to a generated entry when the
    // case "transação de lançamento gerado" types that number. The entry stays for the whole test,
    // which is why each case expects a count of 1 and not 0.
    lanca(QDate(2024, 3, 1), kCaixa, 0, QStringLiteral("5,00"), QStringLiteral("Zeramento"), 1, 10);
    const qint64 zeramento = ultimaChave();
    altera(zeramento, QStringLiteral("BDTRANSACAO"), 77);

    // One refusal: lanc is typed first, prepara then breaks it on the live screen, and spOK is
    // clicked. An empty prepara is allowed and skipped. The order of linhas matters, since the
    // lines are compared as one text, and foco is the object name of the control expected to hold
    // the focus.
    struct Caso {
        const char *nome;
        Digitacao lanc;
        std::function<void(ScreenDriver &, TfrLancamento *)> prepara;
        QStringList linhas;
        const char *foco;
    };
    auto lanc = [](int debito, int credito, const char *valor = "100,00") { return Digitacao::de(debito, credito, valor); };
    // The participant is typed here and cleared again by the case's prepara, so the entry is
    // complete except for that one field and its absence is met at confirmation.
    Digitacao clienteSemParticipante = lanc(kClientes, kReceita);
    clienteSemParticipante.participanteDebito = kAlfa;
    // A value of 0 is refused already when the value field is left.
    auto zeraValor = [](ScreenDriver &, TfrLancamento *s) { s->edVALOR->SetValor(Currency()); };

    // Most cases start from a valid entry and spoil one thing, so a single line is expected. "sem
    // contas e valor zero" breaks two rules on purpose: it shows that the lines add up in one
    // warning and that the focus goes to the first offence, edDebito, not to the value.
    const Caso casos[] = {
        {"sem contas", lanc(0, 0), {}, {QStringLiteral("> Contas Débito e/ou Crédito não informadas.")}, "edDebito"},
        {"sem contas e valor zero", lanc(0, 0), zeraValor,
         {QStringLiteral("> Contas Débito e/ou Crédito não informadas."),
          QStringLiteral("> Valor do lançamento igual a 0.")},
         "edDebito"},
        {"mesma conta nos dois lados", lanc(kCaixa, kCaixa), {},
         {QStringLiteral("> Contas débito/crédito e/ou participantes iguais.")}, "edDebito"},
        {"conta sintética", lanc(kCaixa, kReceita),
         [](ScreenDriver &, TfrLancamento *s) { s->edDebito->SetValorInteger(kAtivo); },
         {QStringLiteral("> Conta Débito inválida.")}, "edDebito"},
        {"valor zero", lanc(kCaixa, kReceita), zeraValor, {QStringLiteral("> Valor do lançamento igual a 0.")},
         "edVALOR"},
        {"participante exigido", clienteSemParticipante,
         [](ScreenDriver &, TfrLancamento *s) { s->edCODTERCEIROD->clear(); },
         {QStringLiteral("> Participante a débito não informado.")}, "edCODTERCEIROD"},
        {"histórico inexistente", lanc(kCaixa, kReceita),
         [](ScreenDriver &, TfrLancamento *s) {
             // The code is put in after typing and Validar is called explicitly, whereas the
             // synthetic account above is set and left for spOK to find.
             s->edCODTPHI->SetValorInteger(99);
             s->edCODTPHI->Validar();
         },
         {QStringLiteral("> Código do Histórico inválido.")}, "edCODTPHI"},
        {"filial que não é da empresa", lanc(kCaixa, kReceita),
         [](ScreenDriver &, TfrLancamento *s) {
             // Index 1 posts the entry to a branch, which brings edFILIAL into the check.
             // kOutraEmpresa is the code expected to be refused as a branch of this company.
             s->cbTipoLancFilial->setCurrentIndex(1);
             s->edFILIAL->SetValorInteger(kOutraEmpresa);
         },
         {QStringLiteral("> Código da empresa filial inválido ou não informado.")}, "edFILIAL"},
        {"transação de lançamento gerado", lanc(kCaixa, kReceita),
         [](ScreenDriver &d, TfrLancamento *s) {
             // Typed into the transaction field and confirmed from there.
             s->lbTransacaoClick();
             d.type(QStringLiteral("edTransacao"), QStringLiteral("77"));
         },
         {QStringLiteral("Esta transação Sped pertence a um lançamento do tipo 'Zeramento das contas de resultado' e "
                         "ela não pode ser utilizada.")},
         "edTransacao"},
        {"extemporâneo sem data", lanc(kCaixa, kBanco),
         [](ScreenDriver &d, TfrLancamento *) { d.click(QStringLiteral("ckLancaExtemporaneo")); },
         {QStringLiteral("> Faltou informar a data do lançamento extemporâneo.")}, "dtDataExtemporaneo"},
        {"extemporâneo na data do lançamento", lanc(kCaixa, kBanco),
         [](ScreenDriver &d, TfrLancamento *) {
             d.click(QStringLiteral("ckLancaExtemporaneo"));
             // The same day as the default Digitacao::data, which is the boundary of the rule: the
             // late date must be strictly earlier, so 15/03/2024 against 15/03/2024 is refused.
             d.fill(QStringLiteral("dtDataExtemporaneo"), QStringLiteral("15/03/2024"));
         },
         {QStringLiteral("> A data do lançamento extemporâneo deve ser menor do que a data do lançamento.")},
         "dtDataExtemporaneo"},
        {"extemporâneo com conta de resultado", lanc(kCaixa, kReceita),
         [](ScreenDriver &d, TfrLancamento *) {
             d.click(QStringLiteral("ckLancaExtemporaneo"));
             // 10/01/2024 is earlier than 15/03/2024, so the date rule is met and the revenue
             // account is the one offence left. It sits on the credit side, hence the focus on
             // edCredito. The two cases before this use kBanco to keep this rule out of their
             // result.
             d.fill(QStringLiteral("dtDataExtemporaneo"), QStringLiteral("10/01/2024"));
         },
         {QStringLiteral("> Não é permitido informar uma conta de resultado para um lançamento extemporâneo!")},
         "edCredito"},
    };

    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // A new driver and screen for each case, so that values, ticks and focus left by one
        // refusal cannot affect the next. The database is shared by the whole loop.
        ScreenDriver d;
        TfrLancamento *s = abreEmpresa(d);
        digita(d, c.lanc);
        if (c.prepara)
            c.prepara(d, s);
        // Typing and prepara may raise messages of their own. They are dropped here so that the
        // comparison sees just what spOK produced.
        d.takeMessages();
        d.click(QStringLiteral("spOK"));
        EXPECT_EQ(txt(d.takeMessages()), txt(QStringList{aviso(c.linhas)}));
        EXPECT_EQ(txt(d.focusedName()), c.foco);
        EXPECT_EQ(lancamentos(), 1) << "only the generated entry of the fixture";
        if (QString::fromUtf8(c.nome) == QStringLiteral("sem contas e valor zero"))
            d.screenshot(QStringLiteral("lancamento_recusado"));
    }
}

// The value field takes no negatives: one that comes out of a calculation
// or is pasted in is refused for what it is, when the field is left and at
// confirmation, never as a value of 0.
TEST_P(LancamentoValidacao, NegativeValueIsRefusedAsNegative)
{
    // Leaving the field with Tab gives two messages in this order: the field's own refusal, then
    // the warning of the rule list. Confirming with spOK straight after the paste gives the second
    // one alone.
    const QString negativo = aviso({QStringLiteral("> Valor do lançamento negativo.")});
    const QString recusaDoCampo = QStringLiteral("Valor negativo não permitido.");
    const struct {
        const char *nome;
        // Puts the value in without leaving the field, so the caller decides whether Tab or spOK
        // meets it first. Both ways amount to the same figure: 10 - 25 = -15, and the pasted
        // -15,00.
        std::function<void(ScreenDriver &, TfrLancamento *)> digitaValor;
    } casos[] = {
        {"cálculo", [](ScreenDriver &d, TfrLancamento *) { d.type(QStringLiteral("edVALOR"), QStringLiteral("=10-25")); }},
        // Pasted with the mouse: the text arrives whole, not key by key.
        {"colado",
         [](ScreenDriver &d, TfrLancamento *s) {
             d.focus(QStringLiteral("edVALOR"));
             s->edVALOR->selectAll();
             s->edVALOR->insert(QStringLiteral("-15,00"));
         }},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        ScreenDriver d;
        TfrLancamento *s = abreEmpresa(d);
        digita(d, Digitacao::de(kCaixa, kReceita));
        d.takeMessages();
        c.digitaValor(d, s);
        d.tab();
        EXPECT_EQ(txt(d.takeMessages()), txt(QStringList{recusaDoCampo, negativo}));
        EXPECT_EQ(txt(d.focusedName()), "edVALOR");
        EXPECT_EQ(lancamentos(), 0);
    }

    // Pasted and confirmed with the mouse: the rule list tells the reason.
    ScreenDriver d;
    TfrLancamento *s = abreEmpresa(d);
    digita(d, Digitacao::de(kCaixa, kReceita));
    d.takeMessages();
    // Index 1 is the pasted case, so the order of the array above matters here. No Tab follows:
    // the click on spOK is what takes the screen out of the value field.
    casos[1].digitaValor(d, s);
    d.click(QStringLiteral("spOK"));
    EXPECT_EQ(txt(d.takeMessages()), txt(QStringList{negativo}));
    EXPECT_EQ(txt(d.focusedName()), "edVALOR");
    EXPECT_EQ(lancamentos(), 0);
}

// Leaving the value field runs the rules of its level only: the history and
// the branch are left for later fields and for the confirmation.
TEST_P(LancamentoValidacao, LowerLevelsLeaveOutTheRulesOfLaterFields)
{
    ScreenDriver d;
    TfrLancamento *s = abreEmpresa(d);
    Digitacao l = Digitacao::de(kCaixa, kReceita);
    // With 0 digita leaves the history field empty, and the complement is cleared as well.
    // Together they break the rule that one of the two must be filled in.
    l.historico = 0;
    l.complemento.clear();
    digita(d, l);
    s->edVALOR->SetValor(Currency());
    s->cbTipoLancFilial->setCurrentIndex(1);
    s->edFILIAL->SetValorInteger(kOutraEmpresa);
    d.takeMessages();

    // The rule list is called directly in order to choose the level. Three offences are on screen:
    // value 0, no history or complement, and a foreign branch. tfvValor reports the first,
    // tfvComplemento the first two, and the branch appears at neither level.
    EXPECT_FALSE(s->fValidaDadosLancamento(s->edDebito, tfvValor));
    EXPECT_EQ(txt(d.takeMessages()), txt(QStringList{aviso({QStringLiteral("> Valor do lançamento igual a 0.")})}));
    EXPECT_FALSE(s->fValidaDadosLancamento(s->edDebito, tfvComplemento));
    EXPECT_EQ(txt(d.takeMessages()), txt(QStringList{aviso({QStringLiteral("> Valor do lançamento igual a 0."),
                                 QStringLiteral("> Lançamento sem histórico e complemento. Pelo menos um deve ser "
                                                "preenchido, pois é obrigatório para o Sped-ECD.")})}));
    // The value is the offence at the value's level: the focus stays there.
    s->edVALOR->SetValor(Currency(50));
    s->edCOMPL->setPlainText(QStringLiteral("Venda"));
    // The foreign branch is still set, yet the check passes: at this level it returns true and
    // shows nothing once the value is 50,00.
    EXPECT_TRUE(s->fValidaDadosLancamento(s->edDebito, tfvValor));
    EXPECT_TRUE(d.takeMessages().isEmpty());
}

// The limit is inclusive: 32701 characters are refused and 32700 are stored. Both attempts use the
// same screen, so the test also relies on a refusal leaving the rest of the typed entry in place.
TEST_P(LancamentoValidacao, ComplementOf32700CharactersPassesAndOneMoreIsRefused)
{
    ScreenDriver d;
    TfrLancamento *s = abreEmpresa(d);
    digita(d, Digitacao::de(kCaixa, kReceita));
    s->edCOMPL->setPlainText(QString(32701, QLatin1Char('a')));
    d.takeMessages();
    d.click(QStringLiteral("spOK"));
    EXPECT_EQ(txt(d.takeMessages()), txt(QStringList{QStringLiteral("Informe um complemento com menos de 32700 caracteres!")}));
    EXPECT_EQ(lancamentos(), 0);

    s->edCOMPL->setPlainText(QString(32700, QLatin1Char('a')));
    d.click(QStringLiteral("spOK"));
    EXPECT_EQ(txt(d.takeMessages()), txt(QStringList()));
    ASSERT_EQ(lancamentos(), 1);
    // The text is read from the separate complement table, and its length shows that nothing was
    // cut. Filtering by company alone is enough because the assertion above guarantees a single
    // entry.
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT BDCOMPL FROM ZORV_EMPRESAS_TLAN_COMPL WHERE BDCODEMP = 1"))
                  .toString()
                  .size(),
              32700);
}

// Duplicates are looked for in the company, in the branch the entry is
// posted to and, for a branch, among its head office's entries; a long
// complement and a history stored as 0 match as well.
TEST_P(LancamentoValidacao, DuplicatesAreAskedAboutAndNoKeepsNothing)
{
    // The outer %1 takes the finished list of matches, one "Empresa / Chave" line for each. The
    // inner text has its own key filled in first and is then inserted here.
    const QString pergunta = QStringLiteral("Existe um lançamento com a mesma data, valor, histórico, documento e "
                                            "complemento na base: \n%1\nDeseja confirmar este lançamento?");
    {
        ScreenDriver d;
        abreEmpresa(d);
        digita(d, Digitacao::de(kCaixa, kReceita));
        d.click(QStringLiteral("spOK"));
        ASSERT_EQ(lancamentos(), 1);
        const qint64 primeiro = ultimaChave();

        digita(d, Digitacao::de(kCaixa, kReceita));
        d.takeMessages();
        // The answer is set before the click because the question comes up while the click is
        // being handled. After "Não" the typed entry remains on screen, so the second click below
        // can ask again and store it on "Sim".
        d.answer(mrNo);
        d.click(QStringLiteral("spOK"));
        EXPECT_EQ(txt(d.takeMessages()), txt(QStringList{pergunta.arg(QStringLiteral("  Empresa: 1  Chave: %1").arg(primeiro))}));
        EXPECT_EQ(lancamentos(), 1);

        d.answer(mrYes);
        d.click(QStringLiteral("spOK"));
        EXPECT_EQ(lancamentos(), 2);
    }
    {
        // A long complement lives outside the entry row; a history kept as 0.
        const QString longo = QStringLiteral("Pagamento parcelado conforme contrato ").repeated(8);
        const qint64 semHistorico =
            lanca(QDate(2024, 3, 16), kAluguel, kBanco, QStringLiteral("80,00"), QStringLiteral("Aluguel"));
        // Changes the stored row directly to hold history 0. The last search of this block, typed
        // with the history field empty, has to find it.
        altera(semHistorico, QStringLiteral("BDCODTPHI"), 0);
        ScreenDriver d;
        abreEmpresa(d);
        Digitacao l = Digitacao::de(kAluguel, kBanco, "80,00");
        l.data = QStringLiteral("16/03/2024");
        l.complemento = longo;
        digita(d, l);
        d.click(QStringLiteral("spOK"));
        const qint64 comLongo = ultimaChave();
        // The text typed is 38 characters repeated 8 times, 304 in all, and the entry row keeps
        // none of it. This confirms the premise of the next step: a search that compared the row's
        // BDCOMPL alone would miss this duplicate.
        ASSERT_EQ(texto(comLongo, "BDCOMPL"), QString());
        d.takeMessages();

        digita(d, l);
        d.takeMessages();
        d.answer(mrNo);
        d.click(QStringLiteral("spOK"));
        EXPECT_EQ(txt(d.takeMessages()), txt(QStringList{pergunta.arg(QStringLiteral("  Empresa: 1  Chave: %1").arg(comLongo))}));

        // Same date, accounts and value as the long entry, but no history and the short
        // complement, so the question must now name semHistorico and leave comLongo out.
        l.historico = 0;
        l.complemento = QStringLiteral("Aluguel");
        digita(d, l);
        d.takeMessages();
        d.answer(mrNo);
        d.click(QStringLiteral("spOK"));
        EXPECT_EQ(txt(d.takeMessages()), txt(QStringList{pergunta.arg(QStringLiteral("  Empresa: 1  Chave: %1").arg(semHistorico))}));
    }
    {
        // Posted to the branch: the company keeps the credit, the branch the
        // debit; a whole entry of the company is reported with them.
        const QDate data(2024, 3, 18);
        // Three stored entries for one search: a whole entry in the company, the credit half in
        // the company and the debit half in the branch. The question is expected to list them in
        // that order, the company's before the branch's.
        const qint64 inteiro = lanca(data, kCaixa, kReceita, QStringLiteral("70,00"), QStringLiteral("Filial"), 1);
        altera(inteiro, QStringLiteral("BDTIPOLANCFILIAL"), 1);
        const qint64 credito = lanca(data, 0, kReceita, QStringLiteral("70,00"), QStringLiteral("Filial"), 1);
        const qint64 debitoFilial =
            lanca(data, kCaixa, 0, QStringLiteral("70,00"), QStringLiteral("Filial"), 1, 1, kFilial);
        ScreenDriver d;
        TfrLancamento *s = abreEmpresa(d);
        Digitacao l = Digitacao::de(kCaixa, kReceita, "70,00");
        l.data = QStringLiteral("18/03/2024");
        l.complemento = QStringLiteral("Filial");
        digita(d, l);
        s->cbTipoLancFilial->setCurrentIndex(1);
        s->edFILIAL->SetValorInteger(kFilial);
        d.takeMessages();
        d.answer(mrNo);
        d.click(QStringLiteral("spOK"));
        EXPECT_EQ(txt(d.takeMessages()), txt(QStringList{pergunta.arg(QStringLiteral("  Empresa: 1  Chave: %1\n"
                                                                            "  Empresa: 1  Chave: %2\n"
                                                                            "  Empresa: 2  Chave: %3")
                                                                 .arg(inteiro)
                                                                 .arg(credito)
                                                                 .arg(debitoFilial))}));
        // The one entry in the branch is debitoFilial from above, so "Não" added nothing there
        // either.
        EXPECT_EQ(lancamentos(kFilial), 1);
    }
}

TEST_P(LancamentoValidacao, LockedPeriodRefusesAndReservesNothing)
{
    ScreenDriver d;
    abreEmpresa(d);
    digita(d, Digitacao::de(kCaixa, kReceita));
    // The lock is created after the entry has been typed, so the fields were filled while the
    // period was open and the refusal has to come from the confirmation. The entry's date,
    // 15/03/2024, falls inside 01/03 to 31/03.
    TNovoBloqueio bloqueio;
    bloqueio.empresa = kEmpresa;
    bloqueio.dataInicial = QDate(2024, 3, 1);
    bloqueio.dataFinal = QDate(2024, 3, 31);
    bloqueio.motivo = QStringLiteral("Balancete de março entregue");
    TBloqLanMGR::Bloquear(conn(), bloqueio);
    // Read before the click and compared afterwards: a refused entry must not advance the
    // company's key counter, or a key would be used up with no entry behind it.
    const qint64 reservada = ultimaChaveReservada();
    d.takeMessages();
    d.click(QStringLiteral("spOK"));
    const QStringList mensagens = d.takeMessages();
    ASSERT_EQ(mensagens.size(), 1);
    // Checks the stem alone, ignoring case, so that wordings such as "bloqueado" or "Bloqueio"
    // both pass.
    EXPECT_TRUE(mensagens.first().contains(QStringLiteral("bloque"), Qt::CaseInsensitive)) << mensagens.first().toStdString();
    EXPECT_EQ(lancamentos(), 0);
    EXPECT_EQ(ultimaChaveReservada(), reservada);
}

// The questions of the confirmation: "Não" goes back to the date and saves
// nothing; "Sim" saves.
TEST_P(LancamentoValidacao, DateBeforeTheActivityStartIsAskedAbout)
{
    ScreenDriver d;
    abreEmpresa(d);
    Digitacao l = Digitacao::de(kCaixa, kReceita);
    l.data = QStringLiteral("10/01/2014");
    digita(d, l);
    d.takeMessages();
    const QString pergunta = QStringLiteral("Data informada inferior à de início das atividades que se encontra no "
                                            "cadastro da empresa. Deseja continuar?");
    d.answer(mrNo);
    d.click(QStringLiteral("spOK"));
    EXPECT_EQ(txt(d.takeMessages()), txt(QStringList{pergunta}));
    EXPECT_EQ(txt(d.focusedName()), "dtDATA");
    EXPECT_EQ(lancamentos(), 0);

    // The same entry is confirmed again without retyping. The question is expected a second time,
    // so the earlier answer is not remembered.
    d.answer(mrYes);
    d.click(QStringLiteral("spOK"));
    EXPECT_EQ(txt(d.takeMessages()), txt(QStringList{pergunta}));
    EXPECT_EQ(lancamentos(), 1);
}

// The difference of the day and of the open transaction, with the side
// that is larger.
TEST_P(LancamentoValidacao, DayAndTransactionDifferencesShowTheLargerSide)
{
    ScreenDriver d;
    TfrLancamento *s = abreEmpresa(d);
    // A credit of 0 leaves that field empty, so just the debit half is posted and the transaction
    // stays open by 123,45.
    digita(d, Digitacao::de(kCaixa, 0, "123,45"));
    d.click(QStringLiteral("spOK"));
    ASSERT_EQ(lancamentos(), 1);
    // The open transaction stays on screen with its date for the next entry.
    ASSERT_TRUE(s->lbDATA->Congelado());
    d.fill(QStringLiteral("edCODEMP"), QString::number(kEmpresa));
    s->pConsultaDiferencas();
    // The figure is the larger side minus the smaller, followed by D or C for the larger: 123,45 -
    // 0,00 gives "123,45D" for both the day and the transaction.
    EXPECT_EQ(txt(s->lbDiferencaDt->text()), "123,45D");
    EXPECT_EQ(txt(s->lbDiferencaTran->text()), "123,45D");
    EXPECT_EQ(txt(s->lbTransDebVal->text()), "123,45");
    EXPECT_EQ(txt(s->lbTransCredVal->text()), "0,00");

    // Written past the screen, on the same date as the typed entry, so the labels change only
    // after pConsultaDiferencas runs again. The day now has 200,00 credited against 123,45
    // debited: 200,00 - 123,45 = 76,55, and the letter turns to C.
    lanca(QDate(2024, 3, 15), 0, kReceita, QStringLiteral("200,00"), QStringLiteral("Outro"), 1);
    s->pConsultaDiferencas();
    EXPECT_EQ(txt(s->lbDiferencaDt->text()), "76,55C");
}

ZORV_ON_EACH_BACKEND(LancamentoValidacao);

} // namespace
} // namespace zorv::test
