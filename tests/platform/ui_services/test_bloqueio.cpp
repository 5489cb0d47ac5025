// The entry-lock component over the period locks.

#include "ServicesFixture.h"

#include "platform/accounting/TBloqLanMGR.h"
#include "platform/ui/TBloqueioLancamento_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TInconsistencias_QZM.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QWidget>

#include <gtest/gtest.h>

using namespace zorv;

namespace {

// The year comes first here, while the texts typed into the controls put the day first.
QDate d(int ano, int mes, int dia) { return QDate(ano, mes, dia); }

// The "bloqueio 1" in the text is the number of the lock, so it holds only while the March lock is
// the first one SetUp records.
const QString kMensagemMarco =
    QStringLiteral("Os lançamentos da empresa 1 estão bloqueados no período de 01/03/2024 a 31/03/2024 (bloqueio 1). "
                   "Motivo: Fechamento de março");

// The entry screen as the lock component sees it.
class Bloqueio : public ServicesTest {
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        Sql::exec(conn(),
                  QStringLiteral("INSERT INTO TEMPRESAS (BDCODEMP, BDNOMEMP) VALUES (1, 'Alfa Comércio Ltda')"));
        Sql::exec(conn(), QStringLiteral("INSERT INTO TEMPRESAS (BDCODEMP, BDNOMEMP) VALUES (2, 'Beta S.A.')"));
        // Four empty lists set no limit on screen, user, account or participant, so this lock
        // stops the whole of March for company 1.
        bloquear(1, d(2024, 3, 1), d(2024, 3, 31), {}, {}, {}, {}, QStringLiteral("Fechamento de março")); // 1
        bloquear(2, d(2024, 4, 1), d(2024, 4, 30), {}, {}, {5}, {});   // 2: account 5
        bloquear(2, d(2024, 5, 1), d(2024, 5, 31), {}, {}, {}, {7});   // 3: participant 7
        // Both limits must match for this lock to stop anything: user 11 on the same screen
        // passes, and so does user 10 on another screen.
        bloquear(1, d(2024, 6, 1), d(2024, 6, 30), {1}, {10}, {}, {}); // 4: frLancamento, user 10

        tela = std::make_unique<QWidget>();
        // The component takes the screen's name from its owner unless SetTela says otherwise, so
        // lock 4 is found only through this object name.
        tela->setObjectName(QStringLiteral("frLancamento"));
        edCODEMP = new QLineEdit(tela.get());
        dtDATA = new TEdit_Date_Padrao_QZM(tela.get());
        edDebito = new QLineEdit(tela.get());
        edCredito = new QLineEdit(tela.get());
        bloqueio = new TBloqueioLancamento_QZM(tela.get());
        bloqueio->SetEditEmpresa(edCODEMP);
        bloqueio->SetEditData(dtDATA);
        // User 5 is in no lock, so June stays open to the tests until one of them logs in as 10 or
        // passes that user itself.
        logar(5);
    }
    void TearDown() override
    {
        // The screen goes first, taking its edits and the lock component with it, while the
        // connection and the dialog service are still in place.
        tela.reset();
        ServicesTest::TearDown();
    }

    // An empty list leaves that limit out of the lock. The locks are numbered in the order of
    // these calls, and the numbers noted in SetUp depend on it.
    void bloquear(int empresa, QDate inicio, QDate fim, QList<int> recursos, QList<int> usuarios, QList<int> contas,
                  QList<int> participantes, const QString &motivo = QString())
    {
        TNovoBloqueio b;
        b.empresa = empresa;
        b.dataInicial = inicio;
        b.dataFinal = fim;
        b.recursos = recursos;
        b.usuarios = usuarios;
        b.contas = contas;
        b.participantes = participantes;
        b.motivo = motivo;
        TBloqLanMGR::Bloquear(conn(), b);
    }

    // The entry typed on the screen, its account list rebuilt as the entry screen does.
    void digitar(const char *empresa, const char *data, const char *debito = "", int partDeb = 0,
                 const char *credito = "", int partCre = 0)
    {
        edCODEMP->setText(QString::fromLatin1(empresa));
        dtDATA->setText(QString::fromLatin1(data));
        edDebito->setText(QString::fromLatin1(debito));
        edCredito->setText(QString::fromLatin1(credito));
        // Without this, the accounts of the entry typed before would stay in the list and be
        // checked along with the new ones.
        bloqueio->ClearContas();
        bloqueio->AddConta(edDebito, partDeb);
        // Both sides are added even when their edits are empty. Participant 0 means that the side
        // is known to have none, which a participant's lock lets through.
        bloqueio->AddConta(edCredito, partCre);
    }

    std::unique_ptr<QWidget> tela;
    QLineEdit *edCODEMP = nullptr;
    TEdit_Date_Padrao_QZM *dtDATA = nullptr;
    QLineEdit *edDebito = nullptr;
    QLineEdit *edCredito = nullptr;
    TBloqueioLancamento_QZM *bloqueio = nullptr;
};

TEST_P(Bloqueio, TheBoundControlsAgainstEachKindOfLock)
{
    bloqueio->SetShowMessages(false);
    // verificaContas goes to Execute as its first argument and bloqueado is the answer expected.
    // The last day of a lock is still locked: 31/03/2024 is stopped and 01/04/2024 is not.
    struct Caso {
        const char *nome;
        const char *empresa;
        const char *data;
        const char *debito;
        int partDeb;
        const char *credito;
        int partCre;
        bool verificaContas;
        bool bloqueado;
    } casos[] = {
        {"locked period", "1", "15/03/2024", "3", 0, "4", 0, true, true},
        {"its last day", "1", "31/03/2024", "3", 0, "4", 0, true, true},
        {"the month after", "1", "01/04/2024", "3", 0, "4", 0, true, false},
        {"another company", "2", "15/03/2024", "3", 0, "4", 0, true, false},
        {"locked account on the credit side", "2", "10/04/2024", "3", 0, "5", 0, true, true},
        {"other accounts", "2", "10/04/2024", "3", 0, "4", 0, true, false},
        {"no account typed: any may be touched", "2", "10/04/2024", "", 0, "", 0, true, true},
        {"accounts not verified: only whole-period locks", "2", "10/04/2024", "5", 0, "", 0, false, false},
        {"accounts not verified, whole period locked", "1", "15/03/2024", "", 0, "", 0, false, true},
        {"locked participant", "2", "10/05/2024", "3", 7, "4", 0, true, true},
        {"other participant", "2", "10/05/2024", "3", 8, "4", 0, true, false},
        {"no participant on either side", "2", "10/05/2024", "3", 0, "4", 0, true, false},
        {"lock of another user", "1", "10/06/2024", "3", 0, "4", 0, true, false},
        {"no company", "", "15/03/2024", "3", 0, "4", 0, true, false},
        {"no date", "1", "", "3", 0, "4", 0, true, false},
    };
    // One component serves all the rows, so each must overwrite what the row before it left. Take
    // company 2 on 10/04/2024 with debit 3 and credit 5: the date falls in lock 2, and account 5
    // on either side is enough to stop it. With debit 5 and verificaContas false the same day is
    // open, because lock 2 covers one account and not the whole period.
    for (const Caso &c : casos) {
        digitar(c.empresa, c.data, c.debito, c.partDeb, c.credito, c.partCre);
        EXPECT_EQ(c.bloqueado, bloqueio->Execute(c.verificaContas, 1, true)) << c.nome;
        // The return value, the text and the reason have to agree: an open entry leaves an empty
        // text and mbNenhum, even right after a locked one.
        EXPECT_EQ(c.bloqueado, !bloqueio->FMensagemBloqueio.isEmpty()) << c.nome;
        EXPECT_EQ(c.bloqueado ? mbPeriodoBloqueado : mbNenhum, bloqueio->MotivoBloqueio()) << c.nome;
    }
    EXPECT_TRUE(dialogs->shown().empty());

    // The single account edit: no participant known, so a participant's lock stops it.
    digitar("2", "10/05/2024");
    auto *edConta = new QLineEdit(tela.get());
    edConta->setText(QStringLiteral("3"));
    // From here the account comes from this single edit. The table had the same day and account 3
    // with participant 0 on both sides, and that passed; here the participant is unknown, so lock
    // 3 has to stop it.
    bloqueio->SetEditConta(edConta);
    EXPECT_TRUE(bloqueio->Execute(true, 0, false));

    // The screen and user of the component: the owner screen, the logged-in user.
    logar(10);
    // Null gives up the single edit, so the debit and credit list counts again.
    bloqueio->SetEditConta(nullptr);
    digitar("1", "10/06/2024", "3", 0, "4", 0);
    // The day is in June, the owner is named frLancamento and the user is 10, so lock 4 applies.
    // The table's June row differs only in the user, 5, and is open.
    EXPECT_TRUE(bloqueio->Execute(true, 0, false));
    bloqueio->SetTela(QStringLiteral("frConsultaLancamento"));
    // SetTela overrides the owner's name, and lock 4 does not cover this screen.
    EXPECT_FALSE(bloqueio->Execute(true, 0, false));
}

TEST_P(Bloqueio, ShowsItsMessageOrNot)
{
    // The same locked entry serves every step down to the open period. Each step changes one
    // switch and puts it back, so that the next one starts from the usual settings.
    digitar("1", "15/03/2024", "3", 0, "4", 0);
    EXPECT_TRUE(bloqueio->Execute(true, 1, true));
    ASSERT_EQ(1u, dialogs->shown().size());
    EXPECT_EQ(kMensagemMarco, dialogs->shown()[0].text);
    EXPECT_EQ(mtWarning, dialogs->shown()[0].tipo);
    EXPECT_EQ(kMensagemMarco, bloqueio->FMensagemBloqueio);

    // The dialogs shown add up from one Execute to the next, so the list is emptied before the
    // next count.
    dialogs->clear();
    bloqueio->SetShowEmpresa(true);
    EXPECT_TRUE(bloqueio->Execute(true, 1, true));
    ASSERT_EQ(1u, dialogs->shown().size());
    // The company line is added after the usual text, with the name taken from the row that SetUp
    // inserted.
    EXPECT_EQ(kMensagemMarco + QStringLiteral("\nEmpresa: 1 - Alfa Comércio Ltda"), dialogs->shown()[0].text);
    bloqueio->SetShowEmpresa(false);

    // Without messages: the same answer, nothing shown.
    dialogs->clear();
    bloqueio->SetShowMessages(false);
    EXPECT_TRUE(bloqueio->Execute(true, 1, true));
    EXPECT_TRUE(dialogs->shown().empty());
    bloqueio->SetShowMessages(true);

    // Not blocking the process: told, but the work goes on.
    bloqueio->SetBloqueiaProcesso(false);
    // The answer is false although the period is locked: Execute tells the caller whether to stop,
    // not whether a lock exists.
    EXPECT_FALSE(bloqueio->Execute(true, 1, true));
    // The silent run before this one added nothing, so the single text comes from this call.
    EXPECT_EQ(QStringList({kMensagemMarco}), dialogs->texts());
    bloqueio->SetBloqueiaProcesso(true);

    // Posting allowed in closed periods: nothing stops, nothing is shown.
    dialogs->clear();
    bloqueio->SetContabilizaPeriodoFechado(true);
    EXPECT_FALSE(bloqueio->Execute(true, 1, true));
    EXPECT_TRUE(dialogs->shown().empty());
    // The text is there although the answer was false. A caller must go by the return value and
    // not by whether this field is empty.
    EXPECT_EQ(kMensagemMarco, bloqueio->FMensagemBloqueio);
    bloqueio->SetContabilizaPeriodoFechado(false);

    // An open period: no message, and the last one is forgotten.
    digitar("1", "15/04/2024", "3", 0, "4", 0);
    // April is locked only for company 2, and there only for account 5, so company 1 finds no lock
    // and the field is emptied.
    EXPECT_FALSE(bloqueio->Execute(true, 1, true));
    EXPECT_TRUE(dialogs->shown().empty());
    EXPECT_TRUE(bloqueio->FMensagemBloqueio.isEmpty());
    EXPECT_TRUE(dialogs->failures().isEmpty());
}

TEST_P(Bloqueio, ReportsIntoTheInconsistencyList)
{
    TInconsistencias_QZM lista;
    // This sends the message to the list set on the next line in place of a dialog. The answer of
    // Execute stays the same.
    bloqueio->SetTipoMensagem(tmbInconsistencia);
    bloqueio->SetInconsistencias(&lista);
    digitar("1", "15/03/2024", "3", 0, "4", 0);
    EXPECT_TRUE(bloqueio->Execute(true, 1, true));
    EXPECT_TRUE(dialogs->shown().empty());
    ASSERT_EQ(1, lista.Count());
    EXPECT_EQ(1, lista.CountErros());
    EXPECT_EQ(kMensagemMarco, lista.Item(0).texto);

    bloqueio->SetBloqueiaProcesso(false);
    EXPECT_FALSE(bloqueio->Execute(true, 1, true));
    // The kind of item follows SetBloqueiaProcesso: the run that stopped the work was counted as
    // an error, and this one, which lets it go on, as a point of attention.
    EXPECT_EQ(1, lista.CountAtencao());
}

TEST_P(Bloqueio, EveryArgumentListLandsOnTheSameCheck)
{
    bloqueio->SetShowMessages(false);
    const QDate abr10 = d(2024, 4, 10);
    // (company, first, last, accounts, type, flag)
    EXPECT_TRUE(bloqueio->Execute(1, d(2024, 3, 15), d(2024, 3, 15), QList<int>(), 0, false));
    // One locked account among those given is enough: 5 is caught by lock 2, while 3 and 4 on the
    // next line pass.
    EXPECT_TRUE(bloqueio->Execute(2, abr10, abr10, QList<int>{3, 5}, 0, false));
    EXPECT_FALSE(bloqueio->Execute(2, abr10, abr10, QList<int>{3, 4}, 0, false));
    // (company, first, last, debit, credit, type, flag)
    EXPECT_TRUE(bloqueio->Execute(2, abr10, abr10, 5, 0, 9, false));
    EXPECT_FALSE(bloqueio->Execute(2, abr10, abr10, 3, 4, 9, false));
    // A period given backwards, and one that overlaps a lock.
    EXPECT_TRUE(bloqueio->Execute(1, d(2024, 3, 31), d(2024, 2, 1), QList<int>()));
    // The two periods share only 01/03/2024, the first day of lock 1, and one shared day is
    // enough. The call above gives 31/03 as the start and 01/02 as the end and still meets the
    // March lock.
    EXPECT_TRUE(bloqueio->Execute(1, d(2024, 2, 1), d(2024, 3, 1), QList<int>()));
    // The long form: screen, user and system of the question.
    const QDate jun5 = d(2024, 6, 5);
    const QString lanc = QStringLiteral("frLancamento");
    // User 5 is logged in, so it is the user 10 given here that meets lock 4; the arguments take
    // the place of the component's own screen and user.
    EXPECT_TRUE(bloqueio->Execute(tela.get(), 1, jun5, jun5, lanc, 10, tsZorvanta, false, {}, 0, false, QString(),
                                  false, -1, false));
    EXPECT_FALSE(bloqueio->Execute(tela.get(), 1, jun5, jun5, lanc, 11, tsZorvanta, false, {}, 0, false, QString(),
                                   false, -1, false));
    EXPECT_FALSE(bloqueio->Execute(tela.get(), 1, jun5, jun5, QStringLiteral("frConsultaLancamento"), 10, tsZorvanta));
    // Same company, day, screen and user as the first long call, but asked for another system,
    // where the lock does not count.
    EXPECT_FALSE(bloqueio->Execute(tela.get(), 1, jun5, jun5, lanc, 10, tsFiscal));
    // The 7 near the end is the participant, which meets lock 3. The next call differs only in
    // passing 0 there, and is let through.
    EXPECT_TRUE(bloqueio->Execute(tela.get(), 2, d(2024, 5, 2), d(2024, 5, 2), lanc, 10, tsZorvanta, false, {3}, 0,
                                  false, QString(), false, 7, false));
    EXPECT_FALSE(bloqueio->Execute(tela.get(), 2, d(2024, 5, 2), d(2024, 5, 2), lanc, 10, tsZorvanta, false, {3}, 0,
                                   false, QString(), false, 0, false));
    // (company, user, screen, first, last)
    EXPECT_TRUE(bloqueio->Execute(1, 10, lanc, jun5, jun5));
    // Lock 4 again, in the order company, user, screen: 10 was stopped just above and 11 passes.
    EXPECT_FALSE(bloqueio->Execute(1, 11, lanc, jun5, jun5));
}

TEST_P(Bloqueio, ClosingsReportedByThePeriodEndSubsystem)
{
    TBloqueioLancamento_QZM::TVerificacaoZeramento zeramento;
    // This stands in for the period-end check. A text means that the period has a closing, and an
    // empty one that it has none; here only company 2 with a period starting in 2023 has one.
    zeramento.periodo = [](Connection &, int empresa, const QDate &inicio, const QDate &) {
        return empresa == 2 && inicio.year() == 2023 ? QStringLiteral("A empresa 2 possui zeramento em 31/12/2023.")
                                                     : QString();
    };
    zeramento.bloqueado = [](Connection &, int empresa, qint64 chave) { return empresa == 2 && chave == 40; };
    // The checks are set on the class and not on one component, so they would stay in force for
    // later tests. The empty set further down takes them out again.
    TBloqueioLancamento_QZM::SetVerificacaoZeramento(zeramento);

    bloqueio->SetShowMessages(false);
    EXPECT_TRUE(bloqueio->Execute(2, d(2023, 12, 31), d(2023, 12, 31), QList<int>()));
    EXPECT_EQ(mbZeramento, bloqueio->MotivoBloqueio());
    // No lock covers 2023, so the stop comes from the closing alone, and the text of the check is
    // passed on unchanged.
    EXPECT_EQ(QStringLiteral("A empresa 2 possui zeramento em 31/12/2023."), bloqueio->FMensagemBloqueio);
    // A period lock is told first.
    EXPECT_TRUE(bloqueio->Execute(1, d(2024, 3, 1), d(2024, 3, 1), QList<int>()));
    EXPECT_EQ(mbPeriodoBloqueado, bloqueio->MotivoBloqueio());
    // This question goes to the second check, with the company and the key: 40 is locked and 41 is
    // not.
    EXPECT_TRUE(bloqueio->getZeramentoBloqueado(tela.get(), 2, 40));
    EXPECT_FALSE(bloqueio->getZeramentoBloqueado(tela.get(), 2, 41));

    // With no checks set, both questions must answer false, the same as when there is no closing.
    TBloqueioLancamento_QZM::SetVerificacaoZeramento({});
    EXPECT_FALSE(bloqueio->Execute(2, d(2023, 12, 31), d(2023, 12, 31), QList<int>()));
    EXPECT_FALSE(bloqueio->getZeramentoBloqueado(tela.get(), 2, 40));
}

ZORV_ON_EACH_BACKEND(Bloqueio);

// DataDe is static and needs only a control, so this test does without the fixture, the database
// and the backends.
TEST(BloqueioDatas, TheDateEachKindOfControlStandsFor)
{
    QWidget w;
    auto *texto = new QLineEdit(&w);
    auto *mes = new TEdit_Date_Padrao_QZM(tdReferencia, &w);
    auto *edit = new QDateEdit(QDate(2024, 7, 9), &w);
    struct Caso {
        QWidget *controle;
        const char *texto;
        // final matters only where the text gives just a month: 03/2024 becomes 01/03 or 31/03,
        // and 02/2024 ends on the 29th because 2024 is a leap year. A full date is returned as it
        // stands, and 31/02/2024 gives a null date instead of rolling over into March.
        bool final;
        QDate data;
    } casos[] = {
        {texto, "15/03/2024", false, QDate(2024, 3, 15)},
        {texto, "03/2024", false, QDate(2024, 3, 1)},
        {texto, "03/2024", true, QDate(2024, 3, 31)},
        {texto, "31/02/2024", false, QDate()},
        {texto, "", false, QDate()},
        {mes, "02/2024", false, QDate(2024, 2, 1)},
        {mes, "02/2024", true, QDate(2024, 2, 29)},
        {edit, nullptr, true, QDate(2024, 7, 9)},
    };
    for (const Caso &c : casos) {
        // The date edit already holds its date and has no text in the table; it fails this cast
        // and so is left alone.
        if (auto *e = qobject_cast<QLineEdit *>(c.controle))
            e->setText(QString::fromLatin1(c.texto));
        EXPECT_EQ(c.data, TBloqueioLancamento_QZM::DataDe(c.controle, c.final)) << (c.texto ? c.texto : "date edit");
    }
    // No control at all counts as no date, the same answer as for an empty text.
    EXPECT_EQ(QDate(), TBloqueioLancamento_QZM::DataDe(nullptr));
}

} // namespace
