// The two copy screens the entry query opens: the copy or cut of the
// selected entries into a company of the same chart, and the copy of one
// entry into a branch that opens the copy in the entry screen.

#include "ConsultaLancamentoFixture.h"

#include "entry_maintenance/uCopiaLancamentoContabil.h"
#include "entry_maintenance/uSelecionaEmpresaCopiaLanc.h"

#include "platform/accounting/TDadosLancamento.h"
#include "platform/accounting/TBloqLanMGR.h"
#include "platform/accounting/TUsuarioMGR.h"
#include "platform/ui/TDBGrid_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"

#include <QItemSelectionModel>
#include <QToolButton>

namespace zorv::test {
namespace {

// Used both to create the user and to answer the sign-off, so that the two match.
const QString kSenha = QStringLiteral("Senha-forte-123");

// Adds to the query's fixture what the copy needs: the two copy screens, a user who can sign off,
// and a company on another chart. The tests select rows in the query, open a copy screen from it,
// queue the answers to the dialogs and then count entries in the source and in the branch.
class CopiaLancamentoContabilTest : public ConsultaLancamentoFixture {
protected:
    void SetUp() override
    {
        ConsultaLancamentoFixture::SetUp();
        if (!ClassRegistry::instance().isRegistered(QStringLiteral("TfrCopiaLancamentoContabil")))
            uCopiaLancamentoContabil_Initialization();
        if (!ClassRegistry::instance().isRegistered(QStringLiteral("TfrSelecionaEmpresaCopiaLanc")))
            uSelecionaEmpresaCopiaLanc_Initialization();
        TUsuarioMGR::CriaUsuario(QStringLiteral("bia"), kSenha, false);
        // Company 8 exists only to be refused: it is a valid company, but its chart is 2 while the
        // entries belong to chart 1.
        Sql::exec(conn(), QStringLiteral("INSERT INTO TPLANO_PADRAO (BDCODPLAPADRAO, BDNOME) VALUES (2, 'Outro plano')"));
        Sql::exec(conn(), QStringLiteral("INSERT INTO TEMPRESAS (BDCODEMP, BDNOMEMP, BDCODPLAPADRAO) VALUES (8, 'Outro plano', 2)"));
    }

    // Rows are given by position, so the whole result is fetched first; a row not loaded yet has
    // no valid index to select. Select adds to what is there, hence the clearing, and it leaves
    // the current row where it was.
    static void seleciona(TfrConsultaLancamento *q, const QList<int> &linhas)
    {
        q->FLancamentoDAO->DataSet().FetchAll();
        QItemSelectionModel *sel = q->grGrid->selectionModel();
        sel->clearSelection();
        for (int l : linhas)
            sel->select(q->grGrid->model()->index(l, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    // Besides returning the screen, this moves the driver to it, so that the later typing and
    // clicks land on the copy and not on the query.
    static TfrCopiaLancamentoContabil *telaCopia(ScreenDriver &d)
    {
        return qobject_cast<TfrCopiaLancamentoContabil *>(d.switchTo(QStringLiteral("TfrCopiaLancamentoContabil")));
    }

    qint64 entradas(int empresa)
    {
        return conta(QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = ?"), {empresa});
    }

    void bloqueia(int empresa, QDate ini, QDate fim)
    {
        TNovoBloqueio b;
        b.empresa = empresa;
        b.dataInicial = ini;
        b.dataFinal = fim;
        b.motivo = QStringLiteral("Período entregue");
        TBloqLanMGR::Bloquear(conn(), b);
    }
};

TEST_P(CopiaLancamentoContabilTest, CopiesTheSelectedEntriesIntoTheCompanyTyped)
{
    // Three entries on three days with different texts, so that the ones copied can be told apart
    // later. The second, with its cost centre share, is the one left unselected.
    const qint64 a = lanca(QDate(2024, 3, 4), kCaixa, kReceita, QStringLiteral("10,00"), QStringLiteral("um"));
    const qint64 b = lanca(QDate(2024, 3, 5), kBanco, kReceita, QStringLiteral("20,00"), QStringLiteral("dois"), kEmpresa, 1,
                           {RateioCentroCusto{0, 0, 2, Currency::parse(QStringLiteral("20,00")), 100.0}});
    const qint64 c = lanca(QDate(2024, 3, 6), kAluguel, kCaixa, QStringLiteral("30,00"), QStringLiteral("três"));
    ScreenDriver d;
    TfrConsultaLancamento *q = abre(d);
    // The keys are taken in the order the query shows, since the test selects rows by position and
    // must know which entry each one is.
    const QList<qint64> ordem = chaves(q);
    ASSERT_EQ(ordem.size(), 3);
    // Rows 0 and 2 selected, the cursor on row 1: the current row counts only when selected.
    posiciona(q, ordem[1]);
    // Comes after the positioning, so any selection left by moving the cursor is cleared and only
    // rows 0 and 2 remain.
    seleciona(q, {0, 2});
    q->pAbrirCopia(0);
    TfrCopiaLancamentoContabil *s = telaCopia(d);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->windowTitle(), QStringLiteral("Copiar/Recortar lançamentos para outra empresa"));
    // One condition per selected row, compared as exact text, spacing included. The key of row 1
    // must be absent although the cursor is on it.
    EXPECT_EQ(s->FStringList, (QStringList{QStringLiteral("(BDCODEMP = 1) and(BDCHAVE = %1)").arg(ordem[0]),
                                           QStringLiteral("(BDCODEMP = 1) and(BDCHAVE = %1)").arg(ordem[2])}));
    // False is a copy, from pAbrirCopia(0); the cut opened with 1 sets it to true.
    EXPECT_FALSE(s->FTipoLancamento);
    EXPECT_FALSE(q->isEnabled()) << "the query waits while the copy is open";
    EXPECT_TRUE(s->isEnabled());
    EXPECT_FALSE(s->spConsulta->isVisible());
    EXPECT_EQ(s->spGerarTransacao->toolTip(), QStringLiteral("Transação automática"));
    EXPECT_EQ(s->spConsulta_Digitacao->text(), QStringLiteral("Consultar"));

    // No company, or 0: the warning, whatever else would pass.
    d.click(QStringLiteral("spOK"));
    d.type(QStringLiteral("edCODEMP"), QStringLiteral("0"));
    d.click(QStringLiteral("spOK"));
    EXPECT_EQ(d.takeMessages(), (QStringList{QStringLiteral("Informe a empresa para copia."),
                                             QStringLiteral("Informe a empresa para copia.")}));
    // Company 8 keeps another chart, so it is not among the companies of chart 1.
    d.type(QStringLiteral("edCODEMP"), QStringLiteral("8"));
    d.click(QStringLiteral("spOK"));
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Código 8 não cadastrado.")});
    EXPECT_EQ(entradas(kFilial), 0);

    // A refused sign-off stops silently.
    d.type(QStringLiteral("edCODEMP"), QStringLiteral("2"));
    // Dialog answers are queued before the click because the dialogs open and close inside it.
    d.dialogs().cancelCredentials();
    d.click(QStringLiteral("spOK"));
    EXPECT_TRUE(d.takeMessages().isEmpty());
    EXPECT_EQ(entradas(kFilial), 0);

    // Sign-off first, then the confirmation. The question itself is recorded as a message, so a
    // list with only the question means that no error followed.
    d.dialogs().answerCredentials(QStringLiteral("bia"), kSenha);
    d.answer(mrYes);
    d.click(QStringLiteral("spOK"));
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Confirma a execução do processo?")});
    EXPECT_EQ(entradas(kFilial), 2);
    // Still three in the source, which is what sets a copy apart from a cut.
    EXPECT_EQ(entradas(kEmpresa), 3);
    // "um" and "três" belong to the first and the last day, so they are rows 0 and 2 whichever way
    // the dates are sorted; finding both proves that "dois" stayed behind.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = 2 AND BDCOMPL IN ('um', 'três')")), 2);
    EXPECT_EQ(chaves(q), ordem) << "the query shows its old rows until refreshed";
    Q_UNUSED(a);
    Q_UNUSED(b);
    Q_UNUSED(c);

    EXPECT_TRUE(d.closeScreen());
    EXPECT_TRUE(q->isEnabled());
}

TEST_P(CopiaLancamentoContabilTest, ALockedDestinationCutsNothingAndListsTheEntry)
{
    // The first entry falls in March, outside the lock on the branch, and the second on 8 April,
    // inside it. Alone, the first could be cut.
    const qint64 a = lanca(QDate(2024, 3, 4), kCaixa, kReceita, QStringLiteral("10,00"));
    const qint64 b = lanca(QDate(2024, 4, 8), kCaixa, kReceita, QStringLiteral("15,00"));
    bloqueia(kFilial, QDate(2024, 4, 1), QDate(2024, 4, 30));
    ScreenDriver d;
    TfrConsultaLancamento *q = abre(d);
    seleciona(q, {0, 1});
    q->pAbrirCopia(1);
    TfrCopiaLancamentoContabil *s = telaCopia(d);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->FTipoLancamento);
    d.type(QStringLiteral("edCODEMP"), QStringLiteral("2"));
    d.dialogs().answerCredentials(QStringLiteral("bia"), kSenha);
    d.answer(mrYes);
    d.click(QStringLiteral("spOK"));
    const QStringList m = d.takeMessages();
    ASSERT_EQ(m.size(), 2);
    // The first message is the confirmation, the second the error. It must name the April entry
    // only.
    EXPECT_TRUE(m[1].startsWith(QStringLiteral("Erro: O lançamento %1 da empresa 1 não pode ser recortado").arg(b)))
        << m[1].toStdString();
    // The space after the key keeps a short key from matching the start of a longer one, as 1
    // would match in 10.
    EXPECT_FALSE(m[1].contains(QStringLiteral("lançamento %1 ").arg(a)));
    // One refused entry stops the whole cut: the March entry stays in company 1 too, and nothing
    // arrives in the branch.
    EXPECT_EQ(existe(a), 1);
    EXPECT_EQ(existe(b), 1);
    EXPECT_EQ(entradas(kFilial), 0);
    EXPECT_EQ(lixeira(a) + lixeira(b), 0);
}

// The query opens the copy with at most 300 rows selected.
TEST_P(CopiaLancamentoContabilTest, ThreeHundredSelectedRowsReachTheCopyAndThreeHundredAndOneDoNot)
{
    // One batch of 301 serves both rounds. The first round copies and does not cut, so the source
    // still has 301 rows to select in the second.
    std::vector<Lancamento> lote(301);
    for (int i = 0; i < 301; ++i) {
        Lancamento &l = lote[std::size_t(i)];
        l.empresa = kEmpresa;
        // Days run from 1 to 28 and start over: i = 27 gives the 28th, i = 28 the 1st again. All
        // 301 dates are therefore valid days of March.
        l.data = QDate(2024, 3, 1 + i % 28);
        l.debito = kCaixa;
        l.credito = kReceita;
        l.valor = Currency::fromRaw(10000 + i);
    }
    TLancamentoMGR mgr(nullptr);
    mgr.SetConnection(&conn());
    mgr.LancarLote(lote);
    for (const int n : {300, 301}) {
        SCOPED_TRACE(n);
        ScreenDriver d;
        TfrConsultaLancamento *q = abre(d);
        QList<int> linhas;
        for (int i = 0; i < n; ++i)
            linhas << i;
        seleciona(q, linhas);
        q->pAbrirCopia(0);
        ScreenDriver::processEvents();
        // The copy screen is a child of the query, so searching there shows whether it was created
        // at all, without switching the driver to a screen that may not exist.
        const QList<TfrCopiaLancamentoContabil *> abertas = q->findChildren<TfrCopiaLancamentoContabil *>();
        if (n == 300) {
            ASSERT_EQ(abertas.size(), 1);
            EXPECT_EQ(abertas[0]->FStringList.size(), 300);
            EXPECT_TRUE(d.takeMessages().isEmpty());
            TfrCopiaLancamentoContabil *s = telaCopia(d);
            d.type(QStringLiteral("edCODEMP"), QStringLiteral("2"));
            d.dialogs().answerCredentials(QStringLiteral("bia"), kSenha);
            d.answer(mrYes);
            d.click(QStringLiteral("spOK"));
            // Empties the list of the confirmation question; the count on the next line is what
            // tells whether the copy went through.
            d.takeMessages();
            EXPECT_EQ(entradas(kFilial), 300);
            s->close();
        } else {
            // The limit is checked before the screen is created, so at 301 there is only the
            // message.
            EXPECT_TRUE(abertas.isEmpty());
            EXPECT_EQ(d.takeMessages(),
                      QStringList{QStringLiteral("Limite máximo para copiar/recortar atingido. Nesta situação "
                                                 "recomendamos exportar os lançamentos e depois importar.")});
        }
    }
}

// F4 on the key of an integration entry of a company with branches: the
// branch is chosen, the entry copied there and the copy opened for correction.
TEST_P(CopiaLancamentoContabilTest, TheCopyToABranchOpensTheEntryScreenOnTheCopy)
{
    const qint64 k = lanca(QDate(2024, 3, 5), kCaixa, kReceita, QStringLiteral("75,00"), QStringLiteral("Folha"));
    altera(k, QStringLiteral("BDTIPOLAN"), 200);
    // Today (20/03) is locked in the branch, the entry's own day is not.
    bloqueia(kFilial, QDate(2024, 3, 20), QDate(2024, 3, 20));
    ScreenDriver d;
    TfrConsultaLancamento *q = abre(d);
    posiciona(q, k);
    // The question about copying depends on the current column, so the cursor is put on the key
    // before the command is called.
    coluna(q, QStringLiteral("BDCHAVE"));
    d.answer(mrYes);
    q->AlterarOuCopiarLancamento();
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Deseja efetuar a cópia do lançamento para outra empresa?")});
    auto *s = qobject_cast<TfrSelecionaEmpresaCopiaLanc *>(d.switchTo(QStringLiteral("TfrSelecionaEmpresaCopiaLanc")));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->windowTitle(), QStringLiteral("Seleciona a empresa destino para cópia de lançamento"));
    ASSERT_NE(s->FDadosLan, nullptr);
    // The date travels with the entry's data from the query.
    EXPECT_EQ(s->FDadosLan->FData, QDate(2024, 3, 5));
    EXPECT_TRUE(s->edCODEMP->IsBlank());

    // Company 3 is no branch of company 1.
    d.type(QStringLiteral("edCODEMP"), QStringLiteral("3"));
    d.click(QStringLiteral("spOK"));
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Empresas ou filial inválida.")});

    // Counted just before the accepted attempt, so that exactly one new entry can be required.
    const qint64 antes = entradas(kFilial);
    d.type(QStringLiteral("edCODEMP"), QStringLiteral("2"));
    d.answer(mrYes);
    d.click(QStringLiteral("spOK"));
    EXPECT_EQ(d.takeMessages(),
              QStringList{QStringLiteral("Deseja efetuar a cópia do lançamento da empresa 1 para a empresa 2?")});
    ASSERT_EQ(entradas(kFilial), antes + 1);
    const qint64 nova = conta(QStringLiteral("SELECT MAX(BDCHAVE) FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = ?"), {kFilial});
    // The screen's new key, the newest key stored in the branch and the entry data must agree.
    // FDadosLan now describes the copy and no longer the source, which is what the entry screen
    // has to open on.
    EXPECT_EQ(s->FChaveNova, nova);
    EXPECT_EQ(s->FDadosLan->FCodEmp, kFilial);
    EXPECT_EQ(s->FDadosLan->FChave, nova);
    EXPECT_EQ(campo(nova, QStringLiteral("BDCOMPL"), kFilial).toString(), QStringLiteral("Folha"));

    // Pending events run first, so an entry screen whose opening was left to the event loop is
    // there to be found.
    ScreenDriver::processEvents();
    const QList<TfrLancamento *> telas = s->findChildren<TfrLancamento *>();
    ASSERT_EQ(telas.size(), 1);
    TfrLancamento *l = telas[0];
    EXPECT_EQ(l->edCHAVE->text().toLongLong(), nova);
    EXPECT_EQ(l->edCODEMP->ValorInteger(), kFilial);
    EXPECT_FALSE(s->isEnabled()) << "the choice waits while the copy is corrected";
    EXPECT_TRUE(l->isEnabled());

    // Closing the entry screen may delete the choice screen, which would leave s dangling. The
    // QPointer turns null in that case, so both a deleted and a merely hidden screen are accepted.
    QPointer<TfrSelecionaEmpresaCopiaLanc> vivo(s);
    l->close();
    ScreenDriver::processEvents();
    EXPECT_TRUE(vivo.isNull() || !vivo->isVisible()) << "closing the entry screen closes the choice";
    d.takeMessages();
}

TEST_P(CopiaLancamentoContabilTest, ALockAtTheEntrysDateInTheBranchStopsTheCopy)
{
    const qint64 k = lanca(QDate(2024, 3, 5), kCaixa, kReceita, QStringLiteral("75,00"));
    bloqueia(kFilial, QDate(2024, 3, 1), QDate(2024, 3, 10));
    ScreenDriver d;
    TfrConsultaLancamento *q = abre(d);
    TListaObj p;
    // The list owns the entry data but only refers to the query's company edit, which still
    // belongs to q. The screen is opened straight from these parameters, without the query's
    // question.
    p.AddOwned(new TDadosLancamento(kEmpresa, int(k), QDate(2024, 3, 5))).AddRef(q->GetEditEmp());
    auto *s = d.open<TfrSelecionaEmpresaCopiaLanc>(QStringLiteral("TfrSelecionaEmpresaCopiaLanc"), p);
    d.type(QStringLiteral("edCODEMP"), QStringLiteral("2"));
    // No answer is queued: the lock has to stop the copy before the confirmation is asked, and the
    // check below rejects a message that starts with that question.
    d.click(QStringLiteral("spOK"));
    const QStringList m = d.takeMessages();
    ASSERT_EQ(m.size(), 1);
    EXPECT_FALSE(m[0].startsWith(QStringLiteral("Deseja"))) << m[0].toStdString();
    EXPECT_EQ(entradas(kFilial), 0);
    // 0 means that no copy was made.
    EXPECT_EQ(s->FChaveNova, 0);
    EXPECT_TRUE(s->isEnabled());
}

// The branch edit takes the query's company itself unless told otherwise.
TEST_P(CopiaLancamentoContabilTest, TheBranchEditTakesTheMasterCompanyOnlyWhenAllowed)
{
    // Declared before the branch edit, which keeps a pointer to it; locals are destroyed in
    // reverse order, so the master outlives the edit that refers to it.
    TEdit_Codigo_Search_QZM matriz;
    matriz.SetTipoCodigo(tcEmpresas);
    matriz.SetCodigo(QStringLiteral("1"));
    TEdit_Codigo_Search_QZM filial;
    filial.SetTipoCodigo(tcEmpresas_Filiais);
    filial.SetEditMaster(&matriz);
    // Company 1 is the master itself, 2 its branch and 3 unrelated. Only code 1 changes its result
    // with the flag: accepted when true, refused when false. Company 2 passes either way.
    const struct {
        bool aceita;
        const char *codigo;
        bool valido;
    } casos[] = {{true, "1", true}, {true, "2", true}, {false, "1", false}, {false, "2", true}, {false, "3", false}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.codigo);
        filial.AceitaEmpresaMaster(c.aceita);
        filial.SetCodigo(QString::fromLatin1(c.codigo));
        EXPECT_EQ(filial.Validar(), c.valido);
    }
}

} // namespace

// Instantiates the tests above for each backend; TEST_P alone would leave them without a parameter
// to run with.
ZORV_ON_EACH_BACKEND(CopiaLancamentoContabilTest);

} // namespace zorv::test
