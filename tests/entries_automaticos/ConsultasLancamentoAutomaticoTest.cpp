// The lookups of automatic entries, their instalments and their payments,
// opened as a person opens them: F3 in the code edit whose search they are,
// the company and the automatic entry coming from the edit's masters.

#include "tests/platform/accounting/ServicosFixture.h"

#include "entries/LancamentoAutomatico.h"
#include "entries/uConsultaBaixaLancamentoAutomatico.h"
#include "entries/uConsultaLancamentoAutomatico.h"
#include "entries/uConsultaParcelasLancamentoAutomatico.h"

#include "platform/accounting/FrameworkDataModules.h"
#include "platform/db/Dialect.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TfrStatusProcesso.h"
#include "tests/support/ScreenDriver.h"

#include <QVBoxLayout>

namespace zorv::test {
namespace {

// Company 1: automatic entry 1 ("Apropriação", "Pagamento") with three
// instalments, automatic entry 2 ("Parcelamento", "Recebimento") with three
// instalments, the first and the third paid (the first with interest and a
// fine). Company 2: automatic entry 3, which no lookup of company 1 shows.
class ConsultasLancAutoTest : public ServicosTest {
protected:
    // The base fixture runs first because the inserts below need its connection. The rows go in
    // last, once the data modules exist and the status window is switched off.
    void SetUp() override
    {
        ServicosTest::SetUp();
        m_modulos = std::make_unique<QObject>();
        createFrameworkDataModules(m_modulos.get());
        TfrStatusProcesso::SetVisivel(false);
        // A class is registered here just when the registry does not know it yet, and its name is
        // then kept in m_registrados. TearDown undoes exactly those, so a class registered
        // elsewhere in the process stays registered.
        for (const auto &[nome, ini] :
             {std::pair{"TfrConsultaLancamentoAutomatico", &uConsultaLancamentoAutomatico_Initialization},
              std::pair{"TfrConsultaParcelasLancamentoAutomatico", &uConsultaParcelasLancamentoAutomatico_Initialization},
              std::pair{"TfrConsultaBaixaLancamentoAutomatico", &uConsultaBaixaLancamentoAutomatico_Initialization}})
            if (!ClassRegistry::instance().isRegistered(QString::fromLatin1(nome))) {
                ini();
                m_registrados << QString::fromLatin1(nome);
            }
        lancamentoAutomatico(1, 1, tlaApropriacao, olaPagamento);
        lancamentoAutomatico(1, 2, tlaParcelamento, olaRecebimento);
        lancamentoAutomatico(2, 3, tlaApropriacao, olaPagamento);
        // 520,00 is the 500,00 instalment plus 15,00 interest and a 5,00 fine. Instalment 3 is
        // paid at its plain value, and instalment 2 gets no row, which is what makes it the unpaid
        // one.
        pagamento(2, 1, QDate(2024, 3, 20), "520,00", "15,00", "5,00");
        pagamento(2, 3, QDate(2024, 5, 2), "500,00", "0,00", "0,00");
    }
    void TearDown() override
    {
        // The three checks mirror the loop in SetUp: a finalization runs just for a class this
        // fixture registered itself. The data modules and then the base fixture go afterwards, in
        // the reverse of the order in which they were set up.
        if (m_registrados.contains(QStringLiteral("TfrConsultaLancamentoAutomatico")))
            uConsultaLancamentoAutomatico_Finalization();
        if (m_registrados.contains(QStringLiteral("TfrConsultaParcelasLancamentoAutomatico")))
            uConsultaParcelasLancamentoAutomatico_Finalization();
        if (m_registrados.contains(QStringLiteral("TfrConsultaBaixaLancamentoAutomatico")))
            uConsultaBaixaLancamentoAutomatico_Finalization();
        m_modulos.reset();
        ServicosTest::TearDown();
    }

    // Writes one automatic entry and its three instalments straight into the tables, without the
    // managers. The values are consistent with each other: a provision of 1500,00 against three
    // instalments of 500,00. Accounts, history and the number of instalments are literals in the
    // SQL, so the parameter list is shorter than the column list and must follow the order of the
    // question marks.
    void lancamentoAutomatico(int empresa, qint64 chave, int tipo, int operacao)
    {
        Sql::exec(conn(),
                  QStringLiteral("INSERT INTO ZORV_EMP_TLAN_AUTO (BDCODEMP, BDCHAVE, BDTIPO, BDOPERACAO, BDDESCRICAO, "
                                 "BDDATAPROV, BDDEBITOPROV, BDCREDITOPROV, BDVALORPROV, BDDATAPAR, BDDEBITOPAR, "
                                 "BDCREDITOPAR, BDVALORPAR, BDQTDPAR, BDGLUVOPAR, BDCODPLAPADRAO, BDCODHIST) "
                                 "VALUES (?, ?, ?, ?, ?, ?, 51, 21, ?, ?, 21, 11, ?, 3, 'TRUE', 10, 7)"),
                  {empresa, chave, tipo, operacao, QStringLiteral("Automático %1").arg(chave),
                   Dialect::dateValue(QDate(2024, 3, 1)), R("1500,00").raw(), Dialect::dateValue(QDate(2024, 3, 15)),
                   R("500,00").raw()});
        // The month is 2 + i, so the instalments fall on 15/03, 15/04 and 15/05/2024. The first
        // one matches the BDDATAPAR written above.
        for (int i = 1; i <= 3; ++i)
            Sql::exec(conn(),
                      QStringLiteral("INSERT INTO ZORV_EMP_TLAN_AUTOPAR (BDCODEMP, BDCHAVE, BDORDEMPAR, BDDATA, BDVALOR) "
                                     "VALUES (?, ?, ?, ?, ?)"),
                      {empresa, chave, i, Dialect::dateValue(QDate(2024, 2 + i, 15)), R("500,00").raw()});
    }
    // Company 1 is fixed in the SQL, so this helper cannot pay an instalment of company 2. The
    // discount columns are left out of the insert, while interest and fine get an account and a
    // history even when their value is zero.
    void pagamento(qint64 chave, int ordem, const QDate &data, const char *valor, const char *juros, const char *multa)
    {
        Sql::exec(conn(),
                  QStringLiteral("INSERT INTO ZORV_EMP_TLAN_AUTOPARPGTO (BDCODEMP, BDCHAVE, BDORDEMPAR, BDDATAPGTO, BDVALOR, "
                                 "BDVALORJUROS, BDCODTPLAJUROS, BDCODTPHIJUROS, BDVALORMULTA, BDCODTPLAMULTA, "
                                 "BDCODTPHIMULTA, BDCODPLAPADRAO, BDCODHIST) VALUES (1, ?, ?, ?, ?, ?, 52, 1, ?, 52, 1, 10, 7)"),
                  {chave, ordem, Dialect::dateValue(data), R(valor).raw(), R(juros).raw(), R(multa).raw()});
    }

    // The screen with the company, key and instalment edits (each the
    // master of the next), as the settlement screen chains them.
    struct Edicoes {
        // The three edits are built with tela as their parent, so they live as long as the screen
        // does. The pointers here are for access and own nothing.
        QWidget *tela = nullptr;
        TEdit_Codigo_Search_QZM *empresa = nullptr;
        TEdit_Codigo_Search_QZM *chave = nullptr;
        TEdit_Codigo_Search_QZM *parcela = nullptr;
    };
    // Builds the chain company, key, instalment, where each edit takes the previous one as its
    // master. The search class of the last edit is a parameter because both the instalment lookup
    // and the payment lookup are opened from it; a test that does not open it passes an empty
    // string.
    static Edicoes edicoes(ScreenDriver &d, int empresa, int chave, const QString &consultaParcela)
    {
        Edicoes e;
        e.tela = new QWidget;
        e.tela->setObjectName(QStringLiteral("frTeste"));
        auto *layout = new QVBoxLayout(e.tela);
        e.empresa = new TEdit_Codigo_Search_QZM(e.tela);
        e.empresa->setObjectName(QStringLiteral("edCODEMP"));
        e.empresa->SetTipoCodigo(tcEmpresas);
        e.chave = new TEdit_Codigo_Search_QZM(e.tela);
        e.chave->setObjectName(QStringLiteral("edCHAVE"));
        e.chave->SetEditMaster(e.empresa);
        e.chave->SetSearchClass(QStringLiteral("TfrConsultaLancamentoAutomatico"));
        e.parcela = new TEdit_Codigo_Search_QZM(e.tela);
        e.parcela->setObjectName(QStringLiteral("edORDEMPAR"));
        e.parcela->SetEditMaster(e.chave);
        e.parcela->SetSearchClass(consultaParcela);
        for (QWidget *w : {static_cast<QWidget *>(e.empresa), static_cast<QWidget *>(e.chave),
                           static_cast<QWidget *>(e.parcela)})
            layout->addWidget(w);
        // The driver gets the screen before the values are set, so that the edits can later be
        // found by their object names. Those names are the ones abre is called with.
        d.adopt(e.tela);
        e.empresa->SetValorInteger(empresa);
        e.chave->SetValorInteger(chave);
        return e;
    }

    // Goes the way of the keyboard: focus the named edit, press F3, then switch to the window of
    // the expected class. It throws instead of returning null, so callers use the pointer
    // unchecked; an ASSERT macro would not compile here, because those need a function returning
    // void.
    template <class T>
    static T *abre(ScreenDriver &d, const QString &edit, const QString &classe)
    {
        d.focus(edit);
        d.key(Qt::Key_F3);
        auto *t = qobject_cast<T *>(d.switchTo(classe));
        if (!t)
            throw ScreenDriverError(classe + QStringLiteral(" did not open"));
        return t;
    }

    // The captions of the visible columns, in order.
    static QStringList titulosVisiveis(const TDBGrid_Padrao_QZM *g)
    {
        QStringList out;
        for (int i = 0; i < g->ColunaCount(); ++i)
            if (!g->isColumnHidden(i))
                out << g->Coluna(i).Caption;
        return out;
    }
    // Returns field names, not captions, as hidden columns are identified by their field. They are
    // put in upper case so that the comparison does not depend on the case in which a backend
    // reports column names.
    static QStringList colunasOcultas(const TDBGrid_Padrao_QZM *g)
    {
        QStringList out;
        for (int i = 0; i < g->ColunaCount(); ++i)
            if (g->isColumnHidden(i))
                out << g->Coluna(i).FieldName.toUpper();
        return out;
    }
    // Walks the lookup's own dataset and leaves it past the last row. A test that goes on to
    // choose a row must therefore position the dataset or the grid again first.
    static QList<qint64> valores(TDAOFactory *m, const char *campo)
    {
        QList<qint64> out;
        for (m->First(); !m->EOF(); m->Next())
            out << m->FN(campo).AsInteger();
        return out;
    }

    // The nine charge captions shared by the instalment and the payment lookups. Tests append them
    // to the lookup's own captions and compare whole lists, so the order here is part of what is
    // checked.
    static QStringList encargos()
    {
        return {QStringLiteral("Valor juros"),  QStringLiteral("Conta juros"),    QStringLiteral("Histórico juros"),
                QStringLiteral("Valor multa"),  QStringLiteral("Conta multa"),    QStringLiteral("Histórico multa"),
                QStringLiteral("Valor desconto"), QStringLiteral("Conta desconto"), QStringLiteral("Histórico desconto")};
    }

private:
    // Parent object of the framework data modules; resetting it in TearDown destroys them while
    // the base fixture is still up.
    std::unique_ptr<QObject> m_modulos;
    QStringList m_registrados;
};

// The key edit starts at 0 and the instalment edit has no search class, since just the key edit is
// opened here. The company reaches the lookup through the master of the key edit.
TEST_P(ConsultasLancAutoTest, TheAutomaticEntryLookupListsTheCompanyOfTheMasterWithKindAndOperationInWords)
{
    ScreenDriver d;
    Edicoes e = edicoes(d, 1, 0, QString());
    auto *t = abre<TfrConsultaLancamentoAutomatico>(d, QStringLiteral("edCHAVE"),
                                                    QStringLiteral("TfrConsultaLancamentoAutomatico"));
    EXPECT_EQ(t->windowTitle(), QStringLiteral("Consulta de lançamentos automáticos"));
    EXPECT_FALSE(t->spExcluir->isVisible()) << "a lookup chooses, it does not delete";
    EXPECT_EQ(titulosVisiveis(t->grGrid),
              (QStringList{"Empresa", "Chave", "Tipo", "Operação", "Descrição", "Data provisão", "Débito provisão",
                           "Participante Débito Provisão", "Crédito Provisão", "Participante Crédito Provisão",
                           "Histórico provisão", "Complemento provisão", "Valor provisão", "Contabilização provisão",
                           "Gluvo Provisão", "Débito Parcela", "Participante Débito Parcela", "Crédito Parcela",
                           "Participante Crédito Parcela", "Histórico Parcela", "Complemento Parcela",
                           "Contabilização Parcela", "Data Parcela", "Quantidade de Parcelas", "Valor da Parcela",
                           "Gluvo Parcela"}));
    // The order counts as well as the content: rows 0 and 1 in the cell checks below are automatic
    // entries 1 and 2.
    EXPECT_EQ(valores(t->GetDAOFactory(), "BDCHAVE"), (QList<qint64>{1, 2})) << "company 2's entry stays out";

    // The columns are found by field name, so the cell checks hold if the columns are rearranged.
    // The table stores numeric codes for kind and operation; the words come from the grid's cell
    // text.
    const int tipo = t->grGrid->GetColunaPorNome(QStringLiteral("BDTIPO"));
    const int operacao = t->grGrid->GetColunaPorNome(QStringLiteral("BDOPERACAO"));
    EXPECT_EQ(t->grGrid->TextoCelula(0, tipo), QStringLiteral("Apropriação"));
    EXPECT_EQ(t->grGrid->TextoCelula(1, tipo), QStringLiteral("Parcelamento"));
    EXPECT_EQ(t->grGrid->TextoCelula(0, operacao), QStringLiteral("Pagamento"));
    EXPECT_EQ(t->grGrid->TextoCelula(1, operacao), QStringLiteral("Recebimento"));
    EXPECT_EQ(t->grGrid->TextoCelula(0, t->grGrid->GetColunaPorNome(QStringLiteral("BDVALORPROV"))),
              QStringLiteral("1.500,00"));
    d.screenshot(QStringLiteral("consulta_lancamentos_automaticos"));

    // Choosing the second row hands its key back to the edit.
    t->GetDAOFactory()->Last();
    // Return confirms the current row. The Last() before it matters: it makes the choice entry 2,
    // so the edit cannot pass by simply receiving the first row.
    d.key(Qt::Key_Return);
    EXPECT_EQ(e.chave->Codigo(), QStringLiteral("2"));
}

// The instalment edit knows its key master directly and the company one step further up. FEmpresa
// and FChave below show that both values arrived through that chain.
TEST_P(ConsultasLancAutoTest, TheInstalmentLookupShowsEachInstalmentWithItsPaymentAndTheUnpaidInRed)
{
    ScreenDriver d;
    Edicoes e = edicoes(d, 1, 2, QStringLiteral("TfrConsultaParcelasLancamentoAutomatico"));
    auto *t = abre<TfrConsultaParcelasLancamentoAutomatico>(d, QStringLiteral("edORDEMPAR"),
                                                            QStringLiteral("TfrConsultaParcelasLancamentoAutomatico"));
    EXPECT_EQ(t->windowTitle(), QStringLiteral("Consulta de parcelas do lancamento automático"));
    EXPECT_EQ(titulosVisiveis(t->grGrid), (QStringList{"Parcela", "Data de vencimento", "Data de pagamento",
                                                       "Valor original da parcela", "Valor pago"} +
                                           encargos()));
    EXPECT_EQ(colunasOcultas(t->grGrid), (QStringList{"BDCODEMP", "BDCHAVE"}));
    EXPECT_EQ(t->FEmpresa, 1);
    EXPECT_EQ(t->FChave, 2);
    TDBGrid_Padrao_QZM *g = t->grGrid;
    // Instalment 2 has no payment row but must still be listed, so the payment is optional to a
    // row of this lookup.
    EXPECT_EQ(valores(t->GetDAOFactory(), "BDORDEMPAR"), (QList<qint64>{1, 2, 3}));
    // Row 0 keeps the two values apart: 500,00 is the original instalment, 520,00 what was paid
    // with 15,00 interest and the 5,00 fine included.
    const int pago = g->GetColunaPorNome(QStringLiteral("BDVALORPGTO"));
    EXPECT_EQ(g->TextoCelula(0, pago), QStringLiteral("520,00"));
    EXPECT_EQ(g->TextoCelula(0, g->GetColunaPorNome(QStringLiteral("BDVALOR"))), QStringLiteral("500,00"));
    EXPECT_EQ(g->TextoCelula(0, g->GetColunaPorNome(QStringLiteral("BDVALORJUROS"))), QStringLiteral("15,00"));

    // Instalment 2 is not paid: red in every column, unless selected.
    const auto cor = [g](int linha, int coluna) {
        // Given a canvas, TextoCelula also sets the colours for the cell. A new canvas per call
        // keeps the colour of one cell from carrying over to the next.
        TCanvasGrid canvas;
        g->TextoCelula(linha, coluna, &canvas);
        return canvas.FontColor;
    };
    // Both the selection and the current index are cleared, because a selected row takes the
    // selection's colours and would hide the red being checked.
    g->clearSelection();
    g->setCurrentIndex(QModelIndex());
    // One column of the instalment and one of the payment are sampled, to show that the colour
    // belongs to the row and not to the empty payment cells alone.
    for (int coluna : {g->GetColunaPorNome(QStringLiteral("BDORDEMPAR")), pago}) {
        EXPECT_EQ(cor(1, coluna), QColor(Qt::red)) << coluna;
        EXPECT_NE(cor(0, coluna), QColor(Qt::red)) << coluna;
        EXPECT_NE(cor(2, coluna), QColor(Qt::red)) << coluna;
    }
    d.screenshot(QStringLiteral("consulta_parcelas_lancamento_automatico"));
    // This selection serves twice: it checks the colour of a selected unpaid row, and it is the
    // row that Return hands back below.
    g->selectRow(1);
    EXPECT_NE(cor(1, pago), QColor(Qt::red)) << "the selection's colours win";

    // Choosing returns the instalment number.
    d.key(Qt::Key_Return);
    EXPECT_EQ(e.parcela->Codigo(), QStringLiteral("2"));
}

// Uses the same chain as the instalment lookup with another search class on the last edit. No row
// is chosen here, so the edits returned by the helper are not kept.
TEST_P(ConsultasLancAutoTest, ThePaymentLookupListsThePaymentsOfTheAutomaticEntry)
{
    ScreenDriver d;
    edicoes(d, 1, 2, QStringLiteral("TfrConsultaBaixaLancamentoAutomatico"));
    auto *t = abre<TfrConsultaBaixaLancamentoAutomatico>(d, QStringLiteral("edORDEMPAR"),
                                                         QStringLiteral("TfrConsultaBaixaLancamentoAutomatico"));
    EXPECT_EQ(t->windowTitle(), QStringLiteral("Consulta de baixas do lançamento automático"));
    EXPECT_EQ(titulosVisiveis(t->grGrid), (QStringList{"Parcela", "Valor"} + encargos()));
    EXPECT_EQ(colunasOcultas(t->grGrid), (QStringList{"BDCODEMP", "BDCHAVE"}));
    EXPECT_EQ(valores(t->GetDAOFactory(), "BDORDEMPAR"), (QList<qint64>{1, 3})) << "unpaid instalment 2 is no payment";
    // Row 0 is the payment of instalment 1, the one SetUp stored with a fine of 5,00.
    EXPECT_EQ(t->grGrid->TextoCelula(0, t->grGrid->GetColunaPorNome(QStringLiteral("BDVALORMULTA"))),
              QStringLiteral("5,00"));
    d.screenshot(QStringLiteral("consulta_baixas_lancamento_automatico"));
}

TEST_P(ConsultasLancAutoTest, WithoutAMasterChainTheLookupsListNothing)
{
    // A key edit with no company master (and an instalment edit without a
    // key master): nothing to list, rather than every company's rows.
    ScreenDriver d;
    // Built by hand because the edicoes helper links the masters, and this test needs an edit that
    // has none.
    auto *tela = new QWidget;
    auto *chave = new TEdit_Codigo_Search_QZM(tela);
    chave->setObjectName(QStringLiteral("edCHAVE"));
    chave->SetSearchClass(QStringLiteral("TfrConsultaLancamentoAutomatico"));
    auto *layout = new QVBoxLayout(tela);
    layout->addWidget(chave);
    d.adopt(tela);
    auto *t = abre<TfrConsultaLancamentoAutomatico>(d, QStringLiteral("edCHAVE"),
                                                    QStringLiteral("TfrConsultaLancamentoAutomatico"));
    // SetUp stored three automatic entries, so an empty result comes from the missing company and
    // not from an empty table.
    EXPECT_TRUE(t->GetDAOFactory()->IsEmpty());
}

// Instantiates the parameterised tests above; without it no TEST_P of this fixture would run.
ZORV_ON_EACH_BACKEND(ConsultasLancAutoTest);

} // namespace
} // namespace zorv::test
