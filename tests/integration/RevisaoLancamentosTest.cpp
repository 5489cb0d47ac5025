// The two reviews of imported entries: their grids, the account and
// participant rules, the padlock, the legend, the debit/credit check, the
// import through the worker (keys, participants, transactions) and the
// rural-producer rules of the fiscal-books review.

#include "tests/platform/accounting_entries/EntriesFixture.h"
#include "tests/support/ScreenDriver.h"

#include "integration/RevisaoLancamentosTela.h"
#include "integration/UtilImportacao_LancEF_TXT_Treeview.h"
#include "integration/UtilImportacao_Lanc_TXT_Treeview.h"
#include "integration/uConsultaImportaLancEscritaTXT.h"
#include "integration/uConsultaImportaLancTXT.h"
#include "platform/db/ClientDataSet.h"
#include "platform/importacao/PostagemImportacao.h"
#include "platform/importacao/RevisaoLancamentos.h"
#include "platform/report/ReportTypes.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/ui/TDBGrid_Padrao_QZM.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>

namespace zorv::test {
namespace {

// The import that opens a review: its rows, its options, and what it was told.
class ImportacaoRevisadaTeste : public QObject, public IImportacaoRevisada {
public:
    // The tests edit these sets directly while the screen receives the same pointers through the
    // overrides below, so a change made on one side is seen on the other.
    ImportacaoRevisadaTeste()
    {
        lan = CriaLancamentosRevisao(this);
        rat = CriaRateiosRevisao(this);
        par = CriaParticipantesRevisao(this);
    }
    ClientDataSet *Lancamentos() override { return lan; }
    ClientDataSet *Rateios() override { return rat; }
    // Null unless a test turns comParticipantes on. With it on, the fiscal review shows a
    // participants group before the entries.
    ClientDataSet *Participantes() override { return comParticipantes ? par : nullptr; }
    OpcoesGravacaoImportacao OpcoesGravacao() const override
    {
        OpcoesGravacaoImportacao o;
        // The same company that linha() writes in bdCODEMP.
        o.empresa = 1;
        o.arquivo = QStringLiteral("cliente.txt");
        return o;
    }
    // Adds one item for each successful import, holding the number of entries posted. A two-row
    // import leaves {2}, and a refused one leaves the list empty.
    void AposGravar(const ResultadoGravacaoImportacao &r) override { gravados.push_back(r.lancamentos); }

    ClientDataSet *lan;
    ClientDataSet *rat;
    ClientDataSet *par;
    bool comParticipantes = false;
    std::vector<int> gravados;
};

class RevisaoLancamentos : public EntriesTest {
protected:
    void SetUp() override
    {
        EntriesTest::SetUp();
        // The screens are opened without being given a connection, so the default one is pointed
        // at this test's database. TearDown clears it before the base class closes down.
        Connection::setDefaultConnection(&conn());
        // Suppliers take participants too; participants 1, 2 and 7 exist.
        Sql::exec(conn(), QStringLiteral("UPDATE PLANOS_TPLA SET BDPARTICIPANTE = 1 WHERE BDCODTPLA = ?"), {kFornecedores});
        // This abbreviation appears in the legend, as in "13 - 1.1.02 - CLI - Clientes".
        Sql::exec(conn(), QStringLiteral("UPDATE PLANOS_TPLA SET BDAPECTA = 'CLI' WHERE BDCODTPLA = ?"), {kClientes});
        // Code 7 is the highest, so participants created by an import get 8 and 9. These three
        // rows are also the total expected in TTERCEIRO after a failed import.
        for (int cod : {1, 2, 7}) {
            Sql::exec(conn(), QStringLiteral("INSERT INTO TTERCEIRO (BDCODTER, BDNOMETER, BDAPELIDOTER) VALUES (?, ?, ?)"),
                      {cod, QStringLiteral("Antigo %1").arg(cod), QStringLiteral("ANT%1").arg(cod)});
            Sql::exec(conn(), QStringLiteral("INSERT INTO TTERCEIRO_REF (BDCODTER, BDREFTER, BDNOMETER) VALUES (?, 202001, ?)"),
                      {cod, QStringLiteral("Antigo %1").arg(cod)});
        }
        // History plan 3 is the one linha() writes in bdCODHIST. Together with history 5 it gives
        // the legend its "Venda à vista".
        Sql::exec(conn(), QStringLiteral("UPDATE TEMPRESAS SET BDCODHIST = 3 WHERE BDCODEMP IN (1, 2)"));
        Sql::exec(conn(), QStringLiteral("INSERT INTO THIST (BDCODHIST, BDNOME) VALUES (3, 'Históricos')"));
        Sql::exec(conn(), QStringLiteral("INSERT INTO HIST_TPHI (BDCODHIST, BDCODTPHI, BDNOME) VALUES (3, 5, 'Venda à vista')"));
        // The registry is shared by the whole test program. Only classes that are not there yet
        // are registered, and their names are kept so that TearDown removes just those.
        auto &reg = ClassRegistry::instance();
        for (auto [nome, ini] : {std::pair{"TfrConsultaImportaLancTXT", &uConsultaImportaLancTXT_Initialization},
                                 std::pair{"TfrConsultaImportaLancEscritaTXT", &uConsultaImportaLancEscritaTXT_Initialization}})
            if (!reg.isRegistered(QString::fromLatin1(nome))) {
                ini();
                m_registradas << QString::fromLatin1(nome);
            }
    }
    void TearDown() override
    {
        for (const QString &n : m_registradas)
            UnRegisterClass(n);
        // Cleared before the base TearDown, so that the default does not outlive the database it
        // points to.
        Connection::setDefaultConnection(nullptr);
        EntriesTest::TearDown();
    }

    // One review row as the import worker leaves it.
    static void linha(ClientDataSet *lan, int seq, const QDate &data, int debito, int credito, const char *valor,
                      int terceiroD = 0)
    {
        lan->Append();
        // A provisional key. A successful import replaces it with the key given by the server,
        // both here and in the splits that refer to it.
        lan->FN("bdCHAVE").SetAsInteger(seq);
        lan->FN("bdCODEMP").SetAsInteger(1);
        lan->FN("bdDATA").SetAsDate(data);
        // Zero means that this side has no account, and the field stays null. The participant
        // further down follows the same rule.
        if (debito)
            lan->FN("bdDEBITO").SetAsInteger(debito);
        if (credito)
            lan->FN("bdCREDITO").SetAsInteger(credito);
        if (terceiroD)
            lan->FN("bdCODTERCEIROD").SetAsInteger(terceiroD);
        lan->FN("bdVALOR").SetAsCurrency(R(valor));
        lan->FN("bdcodplapadrao").SetAsInteger(10);
        lan->FN("bdCODHIST").SetAsInteger(3);
        // The participant flag depends on the account alone: 1 for kClientes and kFornecedores,
        // the two that take participants here, and 0 for the rest. A kClientes to kVendas row
        // therefore has 1 on the debit side and 0 on the credit side.
        lan->FN("bdTIPOTERD").SetAsInteger(debito == kClientes || debito == kFornecedores ? 1 : 0);
        lan->FN("bdTIPOTERC").SetAsInteger(credito == kClientes || credito == kFornecedores ? 1 : 0);
        // This number is how the refusal messages name the row, as in "Linha 2".
        lan->FN("BDLINHA").SetAsInteger(seq);
        lan->FN("bdCOMPL").SetAsString(QStringLiteral("Linha %1").arg(seq));
        lan->Post();
    }

    // The screen reads these by position, so their order matters: the import, three empty places,
    // the transactions flag, and the start and end of the period. That makes seven; extras adds
    // empty ones after them, and an eighth is enough to show the save-as button.
    static TListaObj parametros(ImportacaoRevisadaTeste &imp, bool transacoes, int extras = 0)
    {
        TListaObj p;
        // The list refers to the test's own object, so each test declares imp before its driver
        // and the screen is gone before imp is destroyed.
        p.AddRef(&imp);
        p.AddNil();
        p.AddNil();
        p.AddNil();
        p.AddNew<TBoolean_QZM>(transacoes);
        p.AddNew<TDateTime_QZM>(QDate(2026, 3, 1));
        p.AddNew<TDateTime_QZM>(QDate(2026, 3, 31));
        for (int i = 0; i < extras; ++i)
            p.AddNil();
        return p;
    }

    QStringList m_registradas;
};

TEST_P(RevisaoLancamentos, TextReviewShowsColumnsPadlocksAndTheLegendOfTheRowsOwnChart)
{
    ImportacaoRevisadaTeste imp;
    // Row 1 covers both situations at once: its debit account takes a participant and has one,
    // while its credit account takes none.
    linha(imp.lan, 1, QDate(2026, 3, 2), kClientes, kVendas, "1.234,50", 2);
    imp.lan->Edit();
    imp.lan->FN("bdCODTPHI").SetAsInteger(5);
    imp.lan->FN("BDCODEMPREEACAOD").SetAsInteger(4);
    imp.lan->Post();
    // The file's credit account of row 2 is not in the chart.
    linha(imp.lan, 2, QDate(2026, 3, 3), kAluguel, 0, "10,00");
    imp.lan->Edit();
    // bdCREDITO is still null and only the file's text is filled in. This pair is what the screen
    // treats as an account that was not found.
    imp.lan->FN("BDCREDITOARQ").SetAsString(QStringLiteral("BANCO X"));
    imp.lan->Post();
    ScreenDriver d;
    auto *tela = d.open<TfrConsultaImportaLancTXT>(QStringLiteral("TfrConsultaImportaLancTXT"), parametros(imp, false));
    EXPECT_EQ(tela->windowTitle(), QStringLiteral("Consulta importação dos lançamentos"));
    EXPECT_EQ(tela->GetTipoImportacao(), 4);
    ASSERT_EQ(tela->tvGrupos->topLevelItemCount(), 1);
    // Without participants there is a single group, the entries.
    EXPECT_EQ(tela->tvGrupos->topLevelItem(0)->text(0), QStringLiteral("Lançamentos"));
    EXPECT_FALSE(tela->btSalvarComo->isVisible()) << "seven parameters";

    TDBGrid_Padrao_QZM *g = tela->grGrid;
    QStringList titulos;
    for (int i = 0; i < g->ColunaCount(); ++i)
        titulos << g->Coluna(i).Caption;
    // The captions are compared in order because the exported file below uses the same sequence.
    EXPECT_EQ(titulos, (QStringList{"Sequencia", "Data", "Débito", "Participante débito", "Crédito", "Participante crédito",
                                    "Valor", "Histórico", "Lote", "Complemento", "Empresa"}));
    const int valor = g->GetColunaPorNome(QStringLiteral("bdvalor"));
    EXPECT_GE(g->Coluna(valor).Width, 150);
    // TextoCelula returns the text and writes alignment and colour into the canvas. The red cell
    // is read with a canvas of its own, so no setting from this cell can reach it.
    TCanvasGrid canvas;
    EXPECT_EQ(g->TextoCelula(0, valor, &canvas), QStringLiteral("1.234,50"));
    EXPECT_TRUE(canvas.Alignment & Qt::AlignRight);
    // Padlocks where the side's account takes no participant.
    const int partD = g->GetColunaPorNome(QStringLiteral("bdcodterceirod"));
    const int partC = g->GetColunaPorNome(QStringLiteral("bdcodterceiroc"));
    // Image 0 is the padlock and -1 means no image. In row 1 only the credit side is locked; in
    // row 2 the debit account kAluguel takes no participant, so that side is locked too.
    EXPECT_EQ(g->ImagemCelula(0, partD), -1);
    EXPECT_EQ(g->ImagemCelula(0, partC), 0);
    EXPECT_EQ(g->ImagemCelula(1, partD), 0);
    // The unresolved account shows the file's text, in red.
    TCanvasGrid vermelho;
    EXPECT_EQ(g->TextoCelula(1, g->GetColunaPorNome(QStringLiteral("bdcredito")), &vermelho), QStringLiteral("BANCO X"));
    EXPECT_EQ(vermelho.FontColor, QColor(200, 0, 0));

    // The legend describes the current record of the data set, so the test moves the record and
    // then asks for a refresh.
    imp.lan->First();
    tela->Revisao()->AtualizaLegenda();
    EXPECT_EQ(tela->Revisao()->lbDebito->text(), QStringLiteral("Débito: 13 - 1.1.02 - CLI - Clientes"));
    // An account without an abbreviation keeps both separators, which leaves two spaces between
    // the dashes.
    EXPECT_EQ(tela->Revisao()->lbCredito->text(), QStringLiteral("Crédito: 41 - 4.1 -  - Vendas"));
    EXPECT_EQ(tela->Revisao()->lbParticipanteDebito->text(), QStringLiteral("Participante: 2 - Antigo 2"));
    EXPECT_EQ(tela->Revisao()->lbParticipanteCredito->text(), QString());
    EXPECT_EQ(tela->Revisao()->lbEmpreendimentoDebito->text(), QStringLiteral("Empreendimento: 4"));
    EXPECT_EQ(tela->Revisao()->lbHistorico->text(), QStringLiteral("Histórico: 5 - Venda à vista"));
    // The legend reads each row's own chart: a row of another chart names
    // its accounts there.
    Sql::exec(conn(), QStringLiteral("INSERT INTO TPLANO_PADRAO (BDCODPLAPADRAO, BDNOME) VALUES (20, 'Filial')"));
    Sql::exec(conn(), QStringLiteral("INSERT INTO PLANOS_TPLA (BDCODPLAPADRAO, BDCODTPLA, BDCTALON, BDNOMCTA, BDTIPCTA) "
                                     "VALUES (20, 51, '3.9', 'Despesa da filial', 1)"));
    // Moves to row 2, whose debit code 51 now exists in two charts. With bdcodplapadrao changed to
    // 20, the name must be the one just inserted, "Despesa da filial".
    imp.lan->Next();
    imp.lan->Edit();
    imp.lan->FN("bdcodplapadrao").SetAsInteger(20);
    imp.lan->Post();
    tela->Revisao()->AtualizaLegenda();
    EXPECT_EQ(tela->Revisao()->lbDebito->text(), QStringLiteral("Débito: 51 - 3.9 -  - Despesa da filial"));
    // With no account code to look up, the legend quotes the text that came from the file.
    EXPECT_EQ(tela->Revisao()->lbCredito->text(), QStringLiteral("Crédito: \"BANCO X\" não encontrada"));
    d.screenshot(QStringLiteral("revisao_lancamentos_txt"));

    ScreenDriver d2;
    // One extra parameter makes eight, the smallest number that shows the button.
    auto *oito = d2.open<TfrConsultaImportaLancTXT>(QStringLiteral("TfrConsultaImportaLancTXT"), parametros(imp, false, 1));
    EXPECT_TRUE(oito->btSalvarComo->isVisible()) << "more than seven parameters";
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("revisao.csv"));
    // The file name is supplied before the click, because the click itself opens the dialog.
    d2.dialogs().answerFile(arquivo);
    d2.click(QStringLiteral("btSalvarComo"));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Empty parts are dropped so that a line break at the end of the file does not count as a row.
    const QStringList linhas = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // One header line and the two review rows.
    ASSERT_EQ(linhas.size(), 3);
    EXPECT_TRUE(linhas[0].startsWith(QStringLiteral("Sequencia;Data;Débito;")));
    // Values follow the column order: sequence 1, date, debit 13, participant 2, credit 41, no
    // credit participant, value, history 5, no batch, complement and company 1. Missing values
    // stay as empty places, which is where the double semicolons come from.
    EXPECT_TRUE(linhas[1].startsWith(QStringLiteral("1;02/03/2026;13;2;41;;1.234,50;5;;Linha 1;1")));
}

// The account rule after a debit or credit account is changed, and which
// participant cells may be edited.
TEST_P(RevisaoLancamentos, ChangingAnAccountKeepsOrClearsTheParticipantByItsFlag)
{
    // Each case changes one side to a new account. tipoEsperado is that side's participant flag
    // afterwards, and mantemParticipante tells whether both of its participant codes survive.
    const struct {
        const char *campo;
        int novaConta;
        int tipoEsperado;
        bool mantemParticipante;
    } casos[] = {
        {"bdDEBITO", kFornecedores, 1, true},
        {"bdDEBITO", kCaixa, 0, false},
        {"bdCREDITO", kClientes, 1, true},
        {"bdCREDITO", kBanco, 0, false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.campo) + " " + std::to_string(c.novaConta));
        ImportacaoRevisadaTeste imp;
        // Both sides start on accounts that take participants and have all their participant
        // fields filled, so whatever a change clears, or wrongly touches on the other side,
        // becomes visible.
        linha(imp.lan, 1, QDate(2026, 3, 2), kClientes, kFornecedores, "10,00", 2);
        imp.lan->Edit();
        imp.lan->FN("bdCODTERCEIROC").SetAsInteger(1);
        imp.lan->FN("bdALTTERD").SetAsInteger(1);
        imp.lan->FN("bdALTTERC").SetAsInteger(1);
        imp.lan->FN("bdALTCODTERCEIROD").SetAsInteger(7);
        imp.lan->FN("bdALTCODTERCEIROC").SetAsInteger(7);
        imp.lan->Post();
        ScreenDriver d;
        auto *tela = d.open<TfrConsultaImportaLancTXT>(QStringLiteral("TfrConsultaImportaLancTXT"), parametros(imp, false));
        // CampoEditado works on the current row and returns whether it accepted the change. It is
        // called directly here, without opening a cell editor.
        ASSERT_TRUE(tela->Revisao()->CampoEditado(QString::fromLatin1(c.campo), c.novaConta));
        const bool debito = QString::fromLatin1(c.campo) == QLatin1String("bdDEBITO");
        ClientDataSet &ds = *imp.lan;
        EXPECT_EQ(ds.FN(c.campo).AsInteger(), c.novaConta);
        EXPECT_EQ(ds.FN(debito ? "bdTIPOTERD" : "bdTIPOTERC").AsInteger(), c.tipoEsperado);
        EXPECT_EQ(!ds.FN(debito ? "bdCODTERCEIROD" : "bdCODTERCEIROC").IsNull(), c.mantemParticipante);
        // The participant chosen in the review follows the same rule as the one from the file.
        // Moving the debit to kCaixa clears both 2 and 7; moving it to kFornecedores keeps both.
        EXPECT_EQ(!ds.FN(debito ? "bdALTCODTERCEIROD" : "bdALTCODTERCEIROC").IsNull(), c.mantemParticipante);
        EXPECT_EQ(ds.FN(debito ? "bdALTTERD" : "bdALTTERC").AsInteger(), c.mantemParticipante ? 1 : 0);
        // The other side is untouched.
        EXPECT_EQ(ds.FN(debito ? "bdCODTERCEIROC" : "bdCODTERCEIROD").AsInteger(), debito ? 1 : 2);
        // A participant cell only on a side that takes participants.
        EXPECT_EQ(tela->Revisao()->PodeEditarCampo(debito ? QStringLiteral("bdCODTERCEIROD") : QStringLiteral("bdCODTERCEIROC")),
                  c.tipoEsperado > 0);
    }

    // A participant chosen in the review goes to bdALTCODTERCEIRO*; a locked
    // cell opens no editor.
    ImportacaoRevisadaTeste imp;
    // kClientes takes a participant and kVendas does not, so this one row has an open participant
    // cell and a locked one.
    linha(imp.lan, 1, QDate(2026, 3, 2), kClientes, kVendas, "10,00");
    ScreenDriver d;
    auto *tela = d.open<TfrConsultaImportaLancTXT>(QStringLiteral("TfrConsultaImportaLancTXT"), parametros(imp, false));
    EXPECT_TRUE(tela->Revisao()->CampoEditado(QStringLiteral("bdCODTERCEIROD"), 7));
    EXPECT_EQ(imp.lan->FN("bdALTCODTERCEIROD").AsInteger(), 7);
    EXPECT_FALSE(tela->Revisao()->CampoEditado(QStringLiteral("bdCODTERCEIROC"), 7));
    // The value is refused as well, even though the row itself can be edited.
    EXPECT_FALSE(tela->Revisao()->CampoEditado(QStringLiteral("bdVALOR"), 7));
    // EditarCelula acts on the grid's current cell, so the cell has to be selected before each
    // call.
    tela->grGrid->setCurrentIndex(tela->grGrid->model()->index(0, tela->grGrid->GetColunaPorNome(QStringLiteral("bdcodterceiroc"))));
    EXPECT_FALSE(tela->Revisao()->EditarCelula());
    tela->grGrid->setCurrentIndex(tela->grGrid->model()->index(0, tela->grGrid->GetColunaPorNome(QStringLiteral("bddebito"))));
    EXPECT_TRUE(tela->Revisao()->EditarCelula());
    // The key event below is sent to this pointer, so the test stops if no editor was opened.
    ASSERT_NE(tela->Revisao()->EditorAberto(), nullptr);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // sendEvent delivers the key before it returns, so the editor must already be closed when the
    // next check runs.
    QCoreApplication::sendEvent(tela->Revisao()->EditorAberto(), &esc);
    EXPECT_EQ(tela->Revisao()->EditorAberto(), nullptr);
    EXPECT_EQ(imp.lan->FN("bdDEBITO").AsInteger(), kClientes) << "Escape saves nothing";
}

// Importing from the text review: an unresolved account stops it with the
// rows named; fixed, the rows are posted under consecutive keys, the import
// is told, and transactions come only with the flag.
TEST_P(RevisaoLancamentos, ImportPostsTheReviewedRowsAndTransactionsOnlyWithTheFlag)
{
    // An earlier entry takes a key first, which proves that the import continues after the
    // existing keys instead of reusing the review's own 1 and 2.
    Lancamento antes = entry(1, QDate(2026, 2, 1), kCaixa, kVendas, "1,00");
    mgr->Lancar(antes);
    // Both passes use the same database, so the second one starts with the two entries posted by
    // the first.
    for (bool transacoes : {false, true}) {
        SCOPED_TRACE(transacoes);
        ImportacaoRevisadaTeste imp;
        linha(imp.lan, 1, QDate(2026, 3, transacoes ? 10 : 2), kCaixa, kVendas, "10,00");
        linha(imp.lan, 2, QDate(2026, 3, transacoes ? 10 : 2), kAluguel, kBanco, "5,00");
        // This split belongs to review key 2, the second row, and has to follow that row to its
        // server key.
        imp.rat->AppendRecord({2, 0, 5, 10, QStringLiteral("5.00"), 0.0});
        // The second row becomes current and loses its debit account but keeps the file's text,
        // which is what makes the first import attempt stop.
        imp.lan->Last();
        imp.lan->Edit();
        imp.lan->FN("bdDEBITO").Clear();
        imp.lan->FN("BDDEBITOARQ").SetAsString(QStringLiteral("ALUGUEIS"));
        imp.lan->Post();
        // Taken before the refused attempt, to show that it posts nothing, not even row 1, which
        // has both accounts.
        const qint64 lancamentosAntes = count(QStringLiteral("ZORV_EMPRESAS_TLAN"));

        ScreenDriver d;
        auto *tela = d.open<TfrConsultaImportaLancTXT>(QStringLiteral("TfrConsultaImportaLancTXT"), parametros(imp, transacoes));
        d.click(QStringLiteral("spImportar"));
        const QStringList msgs = d.takeMessages();
        ASSERT_EQ(msgs.size(), 1);
        EXPECT_TRUE(msgs[0].contains(QStringLiteral("Linha 2: conta débito \"ALUGUEIS\" não encontrada."))) << msgs[0].toStdString();
        EXPECT_EQ(count(QStringLiteral("ZORV_EMPRESAS_TLAN")), lancamentosAntes);

        // CampoEditado changes the current row, so the second row is selected again after the
        // import attempt.
        imp.lan->Last();
        ASSERT_TRUE(tela->Revisao()->CampoEditado(QStringLiteral("bdDEBITO"), kAluguel));
        d.click(QStringLiteral("spImportar"));
        EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Importação realizada com sucesso.")});
        // Only the successful attempt reached AposGravar, with two entries.
        EXPECT_EQ(imp.gravados, std::vector<int>{2});
        // The first pass posts right after the earlier entry and the second pass after two more.
        // If the earlier key were 1, the passes would use 2 and 3, then 4 and 5.
        const qint64 primeira = antes.chave + (transacoes ? 3 : 1);
        EXPECT_EQ(count(QStringLiteral("ZORV_EMPRESAS_TLAN"), QStringLiteral("BDCODEMP = 1 AND BDCHAVE IN (?, ?)"),
                        {primeira, primeira + 1}),
                  2);
        // The single split was stored under the second entry's key.
        EXPECT_EQ(count(QStringLiteral("ZORV_EMPRESAS_TLCC"), QStringLiteral("BDCODEMP = 1 AND BDCHAVE = ?"), {primeira + 1}), 1);
        // The review's rows and splits took the server keys.
        imp.lan->First();
        EXPECT_EQ(imp.lan->FN("bdCHAVE").AsInteger(), primeira);
        imp.rat->First();
        EXPECT_EQ(imp.rat->FN("bdCHAVE").AsInteger(), primeira + 1);
        // Starting at primeira leaves out the entries of the previous pass, so the count is 2 with
        // the flag and 0 without it.
        EXPECT_EQ(count(QStringLiteral("ZORV_EMPRESAS_TLAN"), QStringLiteral("BDCHAVE >= ? AND BDTRANSACAO IS NOT NULL"),
                        {primeira}),
                  transacoes ? 2 : 0);
    }
    // Runs after both passes, so the balances have to account for the earlier entry and the four
    // imported ones together.
    expectBalancesMatchEntries(1);
}

TEST_P(RevisaoLancamentos, ADebitCreditDifferenceStopsTheImport)
{
    ImportacaoRevisadaTeste imp;
    // Each row has only one side, so the day's total debits 10,00 and credits 9,99. The 0,01 left
    // over is enough to refuse the whole import.
    linha(imp.lan, 1, QDate(2026, 3, 2), kAluguel, 0, "10,00");
    linha(imp.lan, 2, QDate(2026, 3, 2), 0, kBanco, "9,99");
    ScreenDriver d;
    d.open<TfrConsultaImportaLancTXT>(QStringLiteral("TfrConsultaImportaLancTXT"), parametros(imp, true));
    d.click(QStringLiteral("spImportar"));
    // The full text is compared, including the date, both totals and the difference.
    EXPECT_EQ(d.takeMessages(),
              QStringList{QStringLiteral("Os débitos e os créditos da importação não conferem nas datas abaixo; a importação "
                                         "não será realizada.\n\n02/03/2026 - Débito: 10,00 - Crédito: 9,99 - Diferença: 0,01")});
    EXPECT_EQ(count(QStringLiteral("ZORV_EMPRESAS_TLAN")), 0);
    // A refused import does not call AposGravar.
    EXPECT_TRUE(imp.gravados.empty());
}

// The fiscal-books review: participants first, the created participant's
// code put into the entries, and the task write-off.
TEST_P(RevisaoLancamentos, FiscalReviewGivesCreatedParticipantsTheirServerKeys)
{
    ImportacaoRevisadaTeste imp;
    imp.comParticipantes = true;
    // The codes 1 and 2 are provisional and repeat those of participants already registered, so a
    // row needs more than the number to tell which one it means.
    imp.par->AppendRecord({1, QStringLiteral("NOVO"), QStringLiteral("Cliente Novo Ltda"), QStringLiteral("11.222.333/0001-81")});
    imp.par->AppendRecord({2, QStringLiteral("OUTRO"), QStringLiteral("Outro Cliente")});
    linha(imp.lan, 1, QDate(2026, 3, 2), kClientes, kVendas, "10,00", 1);
    imp.lan->Edit();
    // This flag marks the row's participant as one from the list to be created. Row 1 goes from 1
    // to 8 and row 2 from 2 to 9, while row 3 has no flag and keeps the registered 7.
    imp.lan->FN("bdALTTERD").SetAsInteger(1);
    imp.lan->Post();
    linha(imp.lan, 2, QDate(2026, 3, 3), kVendas, kFornecedores, "4,00");
    imp.lan->Edit();
    imp.lan->FN("bdCODTERCEIROC").SetAsInteger(2);
    imp.lan->FN("bdALTTERC").SetAsInteger(1);
    imp.lan->Post();
    linha(imp.lan, 3, QDate(2026, 3, 3), kClientes, kCaixa, "4,00", 7);

    ScreenDriver d;
    auto *tela = d.open<TfrConsultaImportaLancEscritaTXT>(QStringLiteral("TfrConsultaImportaLancEscritaTXT"),
                                                          parametros(imp, false));
    EXPECT_EQ(tela->GetTipoImportacao(), 3);
    EXPECT_TRUE(tela->ExecutaBaixaTarefa());
    ASSERT_EQ(tela->tvGrupos->topLevelItemCount(), 2);
    EXPECT_EQ(tela->tvGrupos->topLevelItem(0)->text(0), QStringLiteral("Participantes"));
    const QList<ClientDataSet *> cds = tela->GetArrayOfCDS();
    // Same order as the groups in the tree: participants first, since their final codes are needed
    // by the entries.
    EXPECT_EQ(cds, (QList<ClientDataSet *>{imp.par, imp.lan}));
    // The legend explains entries, so it is hidden while the participants group is selected, as it
    // is when the screen opens.
    EXPECT_FALSE(tela->Revisao()->pnLegenda->isVisible()) << "participants chosen";
    EXPECT_EQ(tela->grGrid->Coluna(2).Caption, QStringLiteral("Nome"));
    // Selecting the second group changes the grid to the entries, and the columns checked below
    // are theirs.
    tela->tvGrupos->setCurrentItem(tela->tvGrupos->topLevelItem(1));
    EXPECT_TRUE(tela->Revisao()->pnLegenda->isVisible());
    const int empresa = tela->grGrid->GetColunaPorNome(QStringLiteral("bdcodemp"));
    // The company column is still found by its name in this review but is not shown.
    EXPECT_TRUE(tela->grGrid->isColumnHidden(empresa));
    EXPECT_GE(tela->grGrid->GetColunaPorNome(QStringLiteral("bddcto")), 0);

    // A QPointer becomes null when its object is destroyed. A successful import closes this
    // screen, so tela must not be used after the click.
    QPointer<TfrConsultaImportaLancEscritaTXT> aberta(tela);
    d.click(QStringLiteral("spImportar"));
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Importação realizada com sucesso.")});
    EXPECT_TRUE(aberta.isNull()) << "closed once imported";
    // Codes after the registered ones (7), in the participants' order.
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT BDNOMETER FROM TTERCEIRO WHERE BDCODTER = 8")).toString(),
              QStringLiteral("Cliente Novo Ltda"));
    // No entries existed before, so the three rows were posted under keys 1, 2 and 3 in their
    // review order.
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT BDCODTERCEIROD FROM ZORV_EMPRESAS_TLAN WHERE BDCHAVE = 1")).toInt(), 8);
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT BDCODTERCEIROC FROM ZORV_EMPRESAS_TLAN WHERE BDCHAVE = 2")).toInt(), 9);
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT BDCODTERCEIROD FROM ZORV_EMPRESAS_TLAN WHERE BDCHAVE = 3")).toInt(), 7);
    // The import object outlives the closed screen, so its sets can still be read. They hold the
    // server's codes as well, not only the database.
    imp.lan->First();
    EXPECT_EQ(imp.lan->FN("bdCODTERCEIROD").AsInteger(), 8);
    imp.par->First();
    EXPECT_EQ(imp.par->FN("BDCODTER").AsInteger(), 8);
    EXPECT_EQ(count(QStringLiteral("ZORV_EMPRESAS_TVINCTRANSACAO")), 0) << "the button was released";
}

// A failure after the participants' codes were put into the entries leaves
// the review as it was, ready to be tried again.
TEST_P(RevisaoLancamentos, FiscalReviewPutsTheRowsBackWhenThePostingFails)
{
    ImportacaoRevisadaTeste imp;
    imp.comParticipantes = true;
    imp.par->AppendRecord({1, QStringLiteral("NOVO"), QStringLiteral("Cliente Novo Ltda")});
    linha(imp.lan, 1, QDate(2026, 3, 2), kClientes, kVendas, "10,00", 1);
    imp.lan->Edit();
    // With the flag set, participant 1 is one to be created, so its code in this row is replaced
    // before the entries are posted and has to be put back afterwards.
    imp.lan->FN("bdALTTERD").SetAsInteger(1);
    imp.lan->Post();
    // Each row has equal debit and credit, 26,00 in total on either side, so the difference check
    // passes and the failure comes later, in the posting. kCaixaBancos is the one account here
    // that no successful import in these tests uses.
    linha(imp.lan, 2, QDate(2026, 3, 2), kCaixaBancos, kVendas, "3,00");
    linha(imp.lan, 3, QDate(2026, 3, 2), kVendas, kCaixa, "13,00");
    ScreenDriver d;
    auto *tela = d.open<TfrConsultaImportaLancEscritaTXT>(QStringLiteral("TfrConsultaImportaLancEscritaTXT"),
                                                          parametros(imp, false));
    d.click(QStringLiteral("spImportar"));
    const QStringList msgs = d.takeMessages();
    ASSERT_EQ(msgs.size(), 1);
    // Only the beginning is compared, because the cause of the failure follows it.
    EXPECT_TRUE(msgs[0].startsWith(QStringLiteral("Não foi possível importar os dados."))) << msgs[0].toStdString();
    // After a failure the screen stays open, so tela can still be used here.
    EXPECT_FALSE(tela->Importou());
    // The host's task write-off was told first: not done, nothing to print.
    EXPECT_FALSE(tela->BaixaTarefa());
    EXPECT_EQ(tela->TipoImpressaoBaixa(), int(ptNenhum));
    imp.lan->First();
    // The key, the participant code and the flag all have their values from before the attempt. If
    // the code had stayed at its new value, a second try would point to a participant that was not
    // kept.
    EXPECT_EQ(imp.lan->FN("bdCHAVE").AsInteger(), 1);
    EXPECT_EQ(imp.lan->FN("bdCODTERCEIROD").AsInteger(), 1);
    EXPECT_EQ(imp.lan->FN("bdALTTERD").AsInteger(), 1);
    imp.par->First();
    EXPECT_EQ(imp.par->FN("BDCODTER").AsInteger(), 1);
    // Still the three participants from SetUp: the new one was undone together with the entries.
    EXPECT_EQ(count(QStringLiteral("TTERCEIRO")), 3);
    EXPECT_EQ(count(QStringLiteral("ZORV_EMPRESAS_TLAN")), 0);
}

// The rural-producer rows: enabled only for a rural producer, their
// padlocks and the rules of their kinds.
TEST_P(RevisaoLancamentos, RuralProducerRowsFollowTheirKinds)
{
    ImportacaoRevisadaTeste imp;
    linha(imp.lan, 1, QDate(2026, 3, 2), kCaixa, kVendas, "10,00");
    {
        // This screen is closed before the company is changed, so the ones opened later start with
        // the new setting.
        ScreenDriver d;
        auto *tela = d.open<TfrConsultaImportaLancEscritaTXT>(QStringLiteral("TfrConsultaImportaLancEscritaTXT"),
                                                              parametros(imp, false));
        EXPECT_FALSE(tela->grItens->isEnabled()) << "not a rural producer";
    }
    Sql::exec(conn(), QStringLiteral("UPDATE TEMPRESAS SET BDPRODUTORRURAL = 'TRUE' WHERE BDCODEMP = 1"));

    // terceiro, cpf and conta tell whether the participant, the manual CPF and the current account
    // still have a value after the edit; transito is the expected BDTRANSTIPOPE.
    const struct {
        const char *campo;
        int valor;
        bool terceiro, cpf, conta;
        int transito;
    } casos[] = {
        {"BDTIPOPARTICIPANTE", 1, false, false, true, 1},  // CPF produtor rural: clears both
        {"BDTIPOPARTICIPANTE", 0, true, false, true, 1},   // Participante: clears the manual CPF only
        {"BDTIPOPARTICIPANTE", 2, false, true, true, 1},   // manual CPF: clears the participant
        {"BDTIPMOV", 0, true, true, false, 1},             // not a bank account: no current account
        {"BDTIPMOV", 1, true, true, true, 1},
        {"BDTIPOPE", 1, true, true, true, 0},              // the transit takes the other operation
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.campo) + "=" + std::to_string(c.valor));
        // Each case opens its own screen, so no edit carries over to the next one.
        ScreenDriver d;
        auto *tela = d.open<TfrConsultaImportaLancEscritaTXT>(QStringLiteral("TfrConsultaImportaLancEscritaTXT"),
                                                              parametros(imp, false));
        ClientDataSet *pr = tela->Worker()->ProdutorRural();
        // Removes whatever the worker already holds, so that the count below depends only on the
        // two rows added here.
        pr->EmptyDataSet();
        // The row starts with participant, manual CPF and current account all filled, so each
        // field that an edit clears can be seen.
        pr->AppendRecord({1, 1, 3, 1, 1, 1, 44, 0, 2, QStringLiteral("123.456.789-09"), 0, 1});
        // Key 99 matches no entry of the review, so this item must disappear from view.
        pr->AppendRecord({99, 1, 3, 1, 1, 1, 45, 0, 2, QString(), 0, 1});
        // AtualizaDados has to run after the rows change: it enables the grid and limits the set
        // to the items of the current entry, leaving one record of the two.
        tela->AtualizaDados();
        EXPECT_TRUE(tela->grItens->isEnabled());
        EXPECT_EQ(pr->RecordCount(), 1) << "only the items of the current entry";
        pr->First();
        // ItemEditado writes to the current item, which is why First() comes before it.
        ASSERT_TRUE(tela->ItemEditado(QString::fromLatin1(c.campo), c.valor));
        EXPECT_EQ(!pr->FN("BDCODTER").IsNull(), c.terceiro);
        EXPECT_EQ(!pr->FN("BDCPFMANUAL").IsNull(), c.cpf);
        EXPECT_EQ(!pr->FN("BDCTACOR").IsNull(), c.conta);
        // Only the BDTIPOPE case changes this: operation 1 gives transit operation 0. The other
        // edits leave it at 1.
        EXPECT_EQ(pr->FN("BDTRANSTIPOPE").AsInteger(), c.transito);
    }

    // Padlocks and texts of the items grid; cells of other kinds are not edited.
    ScreenDriver d;
    auto *tela = d.open<TfrConsultaImportaLancEscritaTXT>(QStringLiteral("TfrConsultaImportaLancEscritaTXT"),
                                                          parametros(imp, false));
    ClientDataSet *pr = tela->Worker()->ProdutorRural();
    // An item in transit whose participant is the rural producer's own CPF. These kinds take no
    // participant, manual CPF or current account, so all three cells show the padlock.
    pr->AppendRecord({1, 1, 3, 1, 1, 2, QVariant(), 1, QVariant(), QVariant(), 0, 1});
    tela->AtualizaDados();
    TDBGrid_Padrao_QZM *g = tela->grItens;
    EXPECT_EQ(g->ImagemCelula(0, g->GetColunaPorNome(QStringLiteral("BDCODTER"))), 0);
    EXPECT_EQ(g->ImagemCelula(0, g->GetColunaPorNome(QStringLiteral("BDCPFMANUAL"))), 0);
    EXPECT_EQ(g->ImagemCelula(0, g->GetColunaPorNome(QStringLiteral("BDCTACOR"))), 0);
    EXPECT_EQ(g->TextoCelula(0, g->GetColunaPorNome(QStringLiteral("BDTIPMOV"))), QStringLiteral("Em trânsito"));
    EXPECT_EQ(g->TextoCelula(0, g->GetColunaPorNome(QStringLiteral("BDTIPOPARTICIPANTE"))),
              QStringLiteral("CPF produtor rural"));
    // ItemEditado applies the same rule as the padlocks, so a locked cell refuses a value even
    // when it is called directly.
    EXPECT_FALSE(tela->ItemEditado(QStringLiteral("BDCODTER"), 2));
    EXPECT_FALSE(tela->ItemEditado(QStringLiteral("BDCTACOR"), 2));
}

} // namespace
} // namespace zorv::test

using zorv::test::RevisaoLancamentos;
// This stands outside the namespaces, so it depends on the using declaration above to find the
// fixture. Without it none of the TEST_P cases above would run.
ZORV_ON_EACH_BACKEND(RevisaoLancamentos);
