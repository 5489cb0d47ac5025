// The text import layouts: the entries layout with its cost-centre and
// rural-producer sub-layouts, the bank-statement layout and their query
// screens, driven as the accountant drives them.

#include "integration/uConsultaGeradorIntegracaoCentrosCustos.h"
#include "integration/uConsultaGeradorIntegracaoExtratosBancarios.h"
#include "integration/uConsultaGeradorIntegracaoLancamentosContabeis.h"
#include "integration/uGeradorIntegracaoCentrosCustos.h"
#include "integration/uGeradorIntegracaoExtratosBancarios.h"
#include "integration/uGeradorIntegracaoLancContabeis.h"
#include "integration/uGeradorIntegracaoProdRural.h"
#include "module/udmZorvantA.h"
#include "module/udmZorvantaConsulta.h"
#include "platform/accounting/FrameworkDataModules.h"
#include "platform/db/Sql.h"
#include "platform/importacao/TZORV_TCONFIG_IMP_CCMGR.h"
#include "platform/importacao/TZORV_TCONFIG_IMP_EXTMGR.h"
#include "platform/importacao/TZORV_TCONFIG_IMP_LANCMGR.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TfrStatusProcesso.h"
#include "tests/support/ScreenDriver.h"
#include "tests/support/TestDatabase.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include <memory>

namespace zorv {
namespace {

// Drives the text layout screens by simulated typing and clicks, then compares the messages, the
// focus and the stored rows with what was entered. The fixture points the default connection at
// the backend under test, builds the data modules and registers the screens, which the tests then
// open by class name. On a layout screen, leaving the code edit loads a stored layout or starts a
// new one, and spOK validates it and writes it. The cost-centre and rural-producer sub-screens
// change data held by the layout screen that opened them, which reaches the tables with that
// screen's own spOK. Tests therefore keep switching the driver between screens.
const QString kObrigatorio = QStringLiteral("Campo obrigatório não preenchido, por favor verifique.");

// Ties a screen's class name to the pair of functions that register and unregister its unit. The
// name is the key looked up in ClassRegistry, so it has to match what the unit registers.
struct GeradorTextoUnidade {
    const char *classe;
    void (*ini)();
    void (*fim)();
};

// SetUp walks this table and keeps pointers to its entries, which stay valid because the array has
// static storage. A screen that a test opens by name needs a row here unless something else has
// registered it.
const GeradorTextoUnidade kGeradorTextoUnidades[] = {
    {"TfrGeradorIntegracaoLancContabeis", &uGeradorIntegracaoLancContabeis_Initialization,
     &uGeradorIntegracaoLancContabeis_Finalization},
    {"TfrGeradorIntegracaoCentrosCustos", &uGeradorIntegracaoCentrosCustos_Initialization,
     &uGeradorIntegracaoCentrosCustos_Finalization},
    {"TfrGeradorIntegracaoProdRural", &uGeradorIntegracaoProdRural_Initialization,
     &uGeradorIntegracaoProdRural_Finalization},
    {"TfrGeradorIntegracaoExtratosBancarios", &uGeradorIntegracaoExtratosBancarios_Initialization,
     &uGeradorIntegracaoExtratosBancarios_Finalization},
    {"TfrConsultaGeradorIntegracaoLancamentosContabeis", &uConsultaGeradorIntegracaoLancamentosContabeis_Initialization,
     &uConsultaGeradorIntegracaoLancamentosContabeis_Finalization},
    {"TfrConsultaGeradorIntegracaoExtratosBancarios", &uConsultaGeradorIntegracaoExtratosBancarios_Initialization,
     &uConsultaGeradorIntegracaoExtratosBancarios_Finalization},
    {"TfrConsultaGeradorIntegracaoCentrosCustos", &uConsultaGeradorIntegracaoCentrosCustos_Initialization,
     &uConsultaGeradorIntegracaoCentrosCustos_Finalization},
};

// Runs once per backend. The helpers read through the managers or plain SQL rather than through
// the screen, so an assertion on them shows what was really stored.
class GeradorTextoTest : public DbBackendTest {
protected:
    // The base class goes first because conn() needs its database. The default connection is set
    // before the modules and screens exist, since managers made with CreateMgr are given no
    // connection of their own.
    void SetUp() override
    {
        DbBackendTest::SetUp();
        Connection::setDefaultConnection(&conn());
        // A bare QObject serves as parent of the data modules. Qt deletes children with their
        // parent, so the plain new calls below need no matching delete and one reset removes the
        // whole group.
        m_modulos = std::make_unique<QObject>();
        createFrameworkDataModules(m_modulos.get());
        new TdmZorvantA(m_modulos.get());
        new TdmZorvantaConsulta(m_modulos.get());
        TfrStatusProcesso::SetVisivel(false);
        // A unit that is already registered is skipped and not remembered, so TearDown finalizes
        // just the ones this fixture initialized and leaves registrations made elsewhere alone.
        for (const GeradorTextoUnidade &u : kGeradorTextoUnidades)
            if (!ClassRegistry::instance().isRegistered(QString::fromLatin1(u.classe))) {
                u.ini();
                m_registradas.push_back(&u);
            }
    }
    // Undoes SetUp in reverse: units first, then the modules while their connection is still the
    // default, then the default itself. Clearing it before the base class tears down keeps the
    // global pointer from outliving the database.
    void TearDown() override
    {
        for (const GeradorTextoUnidade *u : m_registradas)
            u->fim();
        m_modulos.reset();
        Connection::setDefaultConnection(nullptr);
        DbBackendTest::TearDown();
    }

    // A null or non-numeric result becomes 0 through QVariant, which suits the COUNT queries used
    // here but would hide the difference between NULL and 0 in another column.
    int conta(const QString &sql, const QVariantList &params = {})
    {
        return Sql::scalar(conn(), sql, params).toInt();
    }
    // Callers index the result directly, so they depend on the rows coming back in ascending
    // sub-layout code. A layout without sub-layouts gives an empty vector.
    std::vector<TZORV_TCONFIG_IMP_CC> centros(int layout) { return TZORV_TCONFIG_IMP_CCMGR::Lista(conn(), layout); }

    // A stored layout with every formula filled ("F_<column>").
    static TZORV_TCONFIG_IMP_LANC layoutCompleto(int codigo)
    {
        // Formulas go into DATA, VALOR, PRCODIMOVEL and PRTIPODOC; the other members,
        // COMDELIMITADOR included, keep their defaults. Nothing is stored until the caller passes
        // the value to Grava. For code 2 the name becomes "Layout 2".
        TZORV_TCONFIG_IMP_LANC l;
        l.CODIMPLANC = codigo;
        l.MODELO = QStringLiteral("Layout %1").arg(codigo);
        l.DELIMITADOR = QStringLiteral(";");
        l.DATA = QStringLiteral("CAMPO(1)");
        l.VALOR = QStringLiteral("CAMPO(4)");
        l.PRCODIMOVEL = QStringLiteral("CAMPO(20)");
        l.PRTIPODOC = QStringLiteral("CAMPO(21)");
        return l;
    }

    // The sub-screen a tool button opened, made the driver's current screen.
    template <class T>
    T *telaAberta(ScreenDriver &d, const char *classe)
    {
        // A screen of another class makes the cast yield null. EXPECT is used because gtest's
        // ASSERT macros need a void function, so the failure is recorded and the null pointer
        // still goes back to the caller.
        auto *t = qobject_cast<T *>(d.switchTo(QString::fromLatin1(classe)));
        EXPECT_NE(t, nullptr) << classe;
        return t;
    }

    // Owns the data modules for the length of one test.
    std::unique_ptr<QObject> m_modulos;
    // Units this instance initialized, in table order; these are the ones TearDown finalizes.
    std::vector<const GeradorTextoUnidade *> m_registradas;
};

// Types every formula of the entries screen: the formula of each edit is
// its column's name as a constant, so a field saved into another column shows.
void digitaFormulas(ScreenDriver &d, TfrGeradorIntegracaoLancContabeis *t)
{
    // Covers the edits the screen itself lists, so a new formula edit is typed into without a
    // change here. edIDENTCC is among them and starts disabled, which is why the caller ticks its
    // box first.
    for (TEditFormulaLayout *e : t->EditsFormula()) {
        // Drops the two-letter "ed" prefix: edDATA gives DATA, then BDDATA, and the text typed is
        // "BDDATA" with its quotes.
        const QString coluna = QStringLiteral("BD") + e->objectName().mid(2);
        d.type(e, QStringLiteral("\"%1\"").arg(coluna));
    }
}

// Makes a full round trip: type, save, read the row through the manager, then load the same code
// into the cleared screen. A second save, with the identifier box unticked, checks that an
// existing row is updated and its formula emptied.
TEST_P(GeradorTextoTest, AnEntriesLayoutWithEveryFormulaIsSavedAndLoadedBack)
{
    ScreenDriver d;
    auto *t = d.open<TfrGeradorIntegracaoLancContabeis>(QStringLiteral("TfrGeradorIntegracaoLancContabeis"));
    EXPECT_EQ(t->windowTitle(), QStringLiteral("Gerador de integração de lançamentos contábeis"));
    // The count matches the fifteen rows of the esperado table further down. If an edit is added
    // to the screen this fails first, a sign that the table needs a row too.
    ASSERT_EQ(t->EditsFormula().size(), 15);
    EXPECT_FALSE(t->edIDENTCC->isEnabled()) << "no cost-centre lines until the box is ticked";

    // fill also leaves the edit, and leaving it is what makes the screen look the code up. Nothing
    // is stored under 5, so a new layout starts.
    d.fill(QStringLiteral("edCodImportacao"), QStringLiteral("5"));
    d.type(QStringLiteral("edModelo"), QStringLiteral("Cliente A"));
    d.click(QStringLiteral("ckComDelimitador"));
    d.type(QStringLiteral("edDelimitador"), QStringLiteral(";"));
    d.click(QStringLiteral("ckIdentificadoCC"));
    ASSERT_TRUE(t->edIDENTCC->isEnabled());
    // The container's last edit follows the checkbox: edIDENTCC while it is enabled, edNOTAEXP
    // once the box is unticked. Were it left on a disabled edit, the end of the form would be a
    // field that cannot take focus.
    EXPECT_EQ(t->FieldsContainer->getLastEdit(), t->edIDENTCC);
    digitaFormulas(d, t);
    d.type(QStringLiteral("edLINHA_INICIAL"), QStringLiteral("2"));
    d.type(QStringLiteral("edDESCARTAR_LINHAS"), QStringLiteral("3"));
    d.screenshot(QStringLiteral("GeradorIntegracaoLancContabeis"));
    d.click(QStringLiteral("spOK"));
    EXPECT_TRUE(d.takeMessages().isEmpty());

    // Reads the row back from the database, not from the screen's own dataset, so a value that
    // only stayed in memory would show up as a difference. The optional is empty when the code has
    // no row, hence the ASSERT before it is dereferenced.
    const std::optional<TZORV_TCONFIG_IMP_LANC> l = TZORV_TCONFIG_IMP_LANCMGR::Le(conn(), 5);
    ASSERT_TRUE(l.has_value());
    EXPECT_EQ(l->MODELO, QStringLiteral("Cliente A"));
    EXPECT_TRUE(l->COMDELIMITADOR);
    EXPECT_EQ(l->Delimitador(), QLatin1Char(';'));
    EXPECT_EQ(l->LINHA_INICIAL, 2);
    EXPECT_EQ(l->DESCARTAR_LINHAS, 3);
    const TZORV_TCONFIG_IMP_LANC &r = *l;
    // Pairs each column with the member read from it. Since the typed constant is the column's own
    // name, two swapped fields fail on both of their rows and the message names the column.
    const std::pair<const char *, QString> esperado[] = {
        {"BDDATA", r.DATA},       {"BDDEBITO", r.DEBITO},           {"BDCREDITO", r.CREDITO},
        {"BDPARTICIPANTED", r.PARTICIPANTED}, {"BDPARTICIPANTEC", r.PARTICIPANTEC}, {"BDVALOR", r.VALOR},
        {"BDCONTABILIZACAO", r.CONTABILIZACAO}, {"BDHISTORICO", r.HISTORICO}, {"BDDOCUMENTO", r.DOCUMENTO},
        {"BDCOMPLEMENTO", r.COMPLEMENTO}, {"BDLOTE", r.LOTE},        {"BDCONCILIADO", r.CONCILIADO},
        {"BDFILIAL", r.FILIAL},   {"BDNOTAEXP", r.NOTAEXP},         {"BDIDENTCC", r.IDENTCC},
    };
    for (const auto &[coluna, valor] : esperado)
        EXPECT_EQ(valor, QStringLiteral("\"%1\"").arg(QString::fromLatin1(coluna))) << coluna;

    // Saved, the screen is cleared; the code brings everything back.
    EXPECT_TRUE(t->edModelo->text().isEmpty());
    EXPECT_FALSE(t->ckIdentificadoCC->isChecked());
    d.fill(QStringLiteral("edCodImportacao"), QStringLiteral("5"));
    EXPECT_EQ(t->edModelo->text(), QStringLiteral("Cliente A"));
    EXPECT_TRUE(t->ckComDelimitador->isChecked());
    EXPECT_TRUE(t->edDelimitador->isEnabled());
    EXPECT_EQ(t->edDelimitador->text(), QStringLiteral(";"));
    EXPECT_TRUE(t->ckIdentificadoCC->isChecked());
    EXPECT_TRUE(t->edIDENTCC->isEnabled());
    for (TEditFormulaLayout *e : t->EditsFormula())
        EXPECT_EQ(e->Texto(), QStringLiteral("\"BD%1\"").arg(e->objectName().mid(2))) << e->objectName().toStdString();
    EXPECT_EQ(t->edLINHA_INICIAL->text(), QStringLiteral("2"));

    // Unticking the box clears the identifier: saved so, the layout has none.
    d.click(QStringLiteral("ckIdentificadoCC"));
    EXPECT_TRUE(t->edIDENTCC->Texto().isEmpty());
    EXPECT_FALSE(t->edIDENTCC->isEnabled());
    EXPECT_EQ(t->FieldsContainer->getLastEdit(), t->edNOTAEXP);
    // Code 5 already has a row, so this save goes over it. The identifier comes back empty because
    // unticking the box had already emptied the edit.
    d.click(QStringLiteral("spOK"));
    EXPECT_TRUE(TZORV_TCONFIG_IMP_LANCMGR::Le(conn(), 5)->IDENTCC.isEmpty());
}

TEST_P(GeradorTextoTest, ALayoutWithoutIdentifierLoadsWithTheBoxClearedAndTheEditDisabled)
{
    // Layout 1 carries an identifier so that the box starts ticked. With two layouts lacking one,
    // the later checks for a cleared box would pass without testing the change from one layout to
    // the next.
    TZORV_TCONFIG_IMP_LANC comCC = layoutCompleto(1);
    comCC.IDENTCC = QStringLiteral("CAMPO(9)");
    TZORV_TCONFIG_IMP_LANCMGR::Grava(conn(), comCC);
    TZORV_TCONFIG_IMP_LANCMGR::Grava(conn(), layoutCompleto(2));

    ScreenDriver d;
    auto *t = d.open<TfrGeradorIntegracaoLancContabeis>(QStringLiteral("TfrGeradorIntegracaoLancContabeis"));
    d.fill(QStringLiteral("edCodImportacao"), QStringLiteral("1"));
    ASSERT_TRUE(t->ckIdentificadoCC->isChecked());
    // Another layout, without identifier, replaces it on screen.
    d.fill(QStringLiteral("edCodImportacao"), QStringLiteral("2"));
    EXPECT_EQ(t->edModelo->text(), QStringLiteral("Layout 2"));
    EXPECT_FALSE(t->ckIdentificadoCC->isChecked());
    EXPECT_FALSE(t->edIDENTCC->isEnabled());
    EXPECT_FALSE(t->lbIDENTCC->isEnabled());
    EXPECT_TRUE(t->edIDENTCC->Texto().isEmpty());
    EXPECT_EQ(t->FieldsContainer->getLastEdit(), t->edNOTAEXP);
}

// A delimited layout whose delimiter is blank (or blanks) is refused before
// anything is written, on both layout screens.
TEST_P(GeradorTextoTest, ABlankDelimiterIsRefusedOnBothLayoutScreens)
{
    // Both screens are opened through their common base class, so the body can use the shared
    // edits and buttons alone. The table name travels with the class because each screen writes to
    // its own table.
    for (const auto &[classe, tabela] : {std::pair{"TfrGeradorIntegracaoLancContabeis", "ZORV_TCONFIG_IMP_LANC"},
                                         std::pair{"TfrGeradorIntegracaoExtratosBancarios", "ZORV_TCONFIG_IMP_EXT"}}) {
        SCOPED_TRACE(classe);
        ScreenDriver d;
        auto *t = d.open<TfrGeradorIntegracao_Padrao_QZM>(QString::fromLatin1(classe));
        d.fill(QStringLiteral("edCodImportacao"), QStringLiteral("9"));
        d.type(QStringLiteral("edModelo"), QStringLiteral("Sem delimitador"));
        d.click(QStringLiteral("ckComDelimitador"));
        // Tries an empty text and a single blank. The blank is a real character, so a plain check
        // for emptiness would let it through as a delimiter.
        for (const char *vazio : {"", " "}) {
            d.type(QStringLiteral("edDelimitador"), QString::fromLatin1(vazio));
            // Moves the focus away first, so that finding it on edDelimitador afterwards proves
            // the refusal put it there and not the typing just done.
            d.focus(QStringLiteral("edModelo"));
            d.click(QStringLiteral("spOK"));
            EXPECT_EQ(d.takeMessages(), QStringList{kObrigatorio});
            EXPECT_EQ(d.focusedName(), QStringLiteral("edDelimitador"));
        }
        // The table name is built into the text because SQL parameters can stand for values but
        // not for identifiers; it comes from the fixed list above.
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(tabela))), 0);
        // A fixed-width layout needs none.
        d.click(QStringLiteral("ckComDelimitador"));
        d.click(QStringLiteral("spOK"));
        EXPECT_TRUE(d.takeMessages().isEmpty());
        EXPECT_EQ(t->edModelo->text(), QString()) << "saved and cleared";
    }
    // Both screens saved code 9. The rows do not collide because they are in different tables, and
    // each is stored as fixed width.
    EXPECT_EQ(TZORV_TCONFIG_IMP_LANCMGR::Le(conn(), 9)->COMDELIMITADOR, false);
    EXPECT_EQ(TZORV_TCONFIG_IMP_EXTMGR::Le(conn(), 9)->COMDELIMITADOR, false);
}

// Saving checks every formula in screen order: the first invalid one shows
// its position, takes the focus, and nothing is written.
TEST_P(GeradorTextoTest, AnInvalidFormulaIsRefusedWithItsPosition)
{
    ScreenDriver d;
    auto *t = d.open<TfrGeradorIntegracaoLancContabeis>(QStringLiteral("TfrGeradorIntegracaoLancContabeis"));
    d.fill(QStringLiteral("edCodImportacao"), QStringLiteral("6"));
    d.type(QStringLiteral("edModelo"), QStringLiteral("Largura fixa"));
    // Three formulas for two refusals. The layout starts as fixed width, so POSICAO passes and the
    // debit's CAMPO(2) is the first error. Once it is delimited, CAMPO(2) becomes valid and the
    // check reaches the value, whose TRIM lacks its closing parenthesis. POSICAO in the date is
    // accepted in both modes, as the final save shows.
    d.type(t->edDATA, QStringLiteral("POSICAO(1, 10)"));
    d.type(t->edDEBITO, QStringLiteral("CAMPO(2)"));
    d.type(t->edVALOR, QStringLiteral("TRIM(CAMPO(3)"));

    const struct {
        TEditFormulaLayout *edit;
        // A null message has two effects in the loop: it makes the layout delimited before saving,
        // and it loosens the comparison to the start of the text, so the exact position is not
        // fixed by this test.
        const char *mensagem;
    } recusas[] = {
        // Fixed width: no column by number (the debit comes before the value).
        {t->edDEBITO, "Fórmula inválida na posição 1: CAMPO não pode ser usada em leiaute sem delimitador"},
        // Delimited: the value's missing parenthesis.
        {t->edVALOR, nullptr},
    };
    for (const auto &r : recusas) {
        // The click toggles the box, so this branch may run just once. A second row with a null
        // message would turn the delimiter off again, and the row order matters for the same
        // reason.
        if (!r.mensagem) {
            d.click(QStringLiteral("ckComDelimitador"));
            d.type(QStringLiteral("edDelimitador"), QStringLiteral(";"));
        }
        SCOPED_TRACE(r.edit->objectName().toStdString());
        d.focus(QStringLiteral("edModelo"));
        d.click(QStringLiteral("spOK"));
        const QStringList m = d.takeMessages();
        ASSERT_EQ(m.size(), 1);
        if (r.mensagem)
            EXPECT_EQ(m.front(), QString::fromUtf8(r.mensagem));
        else
            EXPECT_TRUE(m.front().startsWith(QStringLiteral("Fórmula inválida na posição "))) << m.front().toStdString();
        // Compares the edit itself, not its name, after the focus was parked on edModelo. The zero
        // count that follows shows that a refusal leaves no partly written layout.
        EXPECT_EQ(d.focused(), r.edit);
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ZORV_TCONFIG_IMP_LANC")), 0);
    }
    d.type(t->edVALOR, QStringLiteral("TRIM(CAMPO(3))"));
    d.click(QStringLiteral("spOK"));
    EXPECT_TRUE(d.takeMessages().isEmpty());
    EXPECT_EQ(TZORV_TCONFIG_IMP_LANCMGR::Le(conn(), 6)->VALOR, QStringLiteral("TRIM(CAMPO(3))"));

    // The cost-centre formulas follow their layout's delimiter too.
    d.fill(QStringLiteral("edCodImportacao"), QStringLiteral("6"));
    // Layout 6 was stored as delimited, so loading it ticks the box and this click unticks it
    // without saving. The sub-screen then refuses CAMPO, which shows that it checks against the
    // state on screen rather than the stored row.
    d.click(QStringLiteral("ckComDelimitador"));
    d.click(QStringLiteral("spRateio"));
    auto *cc = telaAberta<TfrGeradorIntegracaoCentrosCustos>(d, "TfrGeradorIntegracaoCentrosCustos");
    ASSERT_NE(cc, nullptr);
    d.fill(QStringLiteral("edCODIMPCC"), QStringLiteral("1"));
    d.type(cc->edCENTRO, QStringLiteral("POSICAO(1, 5)"));
    d.type(cc->edVALOR, QStringLiteral("CAMPO(4)"));
    d.click(QStringLiteral("spOK"));
    // The centre's POSICAO(1, 5) passes, so the check moves on to the value and stops there.
    // Replacing that formula with a POSICAO is enough for the sub-layout to be accepted.
    EXPECT_EQ(d.takeMessages(),
              QStringList{QStringLiteral(
                  "Fórmula inválida na posição 1: CAMPO não pode ser usada em leiaute sem delimitador")});
    EXPECT_EQ(d.focused(), cc->edVALOR);
    d.type(cc->edVALOR, QStringLiteral("POSICAO(6, 10)"));
    d.click(QStringLiteral("spOK"));
    EXPECT_TRUE(d.takeMessages().isEmpty());
    ASSERT_TRUE(d.closeScreen());
}

// Follows pending sub-layout rows through each way a layout can end: refused, saved, changed
// again, abandoned, kept after a "no" and deleted. Layout 8 stands by with a sub-layout of code 1,
// so an operation that matched on the sub-layout code alone would damage it.
TEST_P(GeradorTextoTest, CostCentreSubLayoutsAreSavedOnlyWithTheirLayout)
{
    // Another layout with a sub-layout of the same code: it must stay untouched.
    TZORV_TCONFIG_IMP_LANCMGR::Grava(conn(), layoutCompleto(8));
    // The values in order are the layout code, the sub-layout code, the name, then the centre,
    // apportionment and value formulas. The first two together identify a row, which is why code 1
    // may exist under both 7 and 8.
    TZORV_TCONFIG_IMP_CCMGR::Grava(conn(), {8, 1, QStringLiteral("Outro"), QStringLiteral("CAMPO(2)"), QString(),
                                            QStringLiteral("CAMPO(3)")});

    ScreenDriver d;
    auto *t = d.open<TfrGeradorIntegracaoLancContabeis>(QStringLiteral("TfrGeradorIntegracaoLancContabeis"));
    d.fill(QStringLiteral("edCodImportacao"), QStringLiteral("7"));
    d.type(QStringLiteral("edModelo"), QStringLiteral("Com rateio"));
    // Ticked without typing a delimiter, on purpose: the first save further down has to be
    // refused, to prove that the pending rows survive it.
    d.click(QStringLiteral("ckComDelimitador"));

    d.click(QStringLiteral("spRateio"));
    auto *cc = telaAberta<TfrGeradorIntegracaoCentrosCustos>(d, "TfrGeradorIntegracaoCentrosCustos");
    ASSERT_NE(cc, nullptr);
    EXPECT_EQ(cc->windowTitle(), QStringLiteral("Gerador de integração de centros de custos"));
    EXPECT_EQ(cc->edCODIMPLANC->text(), QStringLiteral("7")) << "Gerador: the opener's layout";
    EXPECT_EQ(cc->pnNomGerador->text(), QStringLiteral("Com rateio")) << "not saved yet: named as typed";
    EXPECT_FALSE(t->isEnabled()) << "the layout waits for its sub-layouts";
    EXPECT_TRUE(cc->isEnabled());
    // The centre formula is shifted by one so the two rows can be told apart: code 1 gets CAMPO(2)
    // and code 2 gets CAMPO(3). The checks after saving rely on those numbers.
    for (int codigo : {1, 2}) {
        d.fill(QStringLiteral("edCODIMPCC"), QString::number(codigo));
        d.type(QStringLiteral("edMODELO"), QStringLiteral("Centro %1").arg(codigo));
        d.type(cc->edCENTRO, QStringLiteral("CAMPO(%1)").arg(codigo + 1));
        d.type(cc->edRATEIO, QStringLiteral("CAMPO(5)"));
        d.type(cc->edVALOR, QStringLiteral("CAMPO(6)"));
        d.click(QStringLiteral("spOK"));
        EXPECT_TRUE(d.takeMessages().isEmpty());
    }
    EXPECT_TRUE(centros(7).empty()) << "in memory until the layout is saved";
    // A row typed earlier comes back from memory by its code.
    d.fill(QStringLiteral("edCODIMPCC"), QStringLiteral("1"));
    EXPECT_EQ(cc->edMODELO->text(), QStringLiteral("Centro 1"));
    EXPECT_EQ(cc->edCENTRO->Texto(), QStringLiteral("CAMPO(2)"));
    ASSERT_TRUE(d.closeScreen());
    EXPECT_TRUE(t->isEnabled());

    // The layout is refused (blank delimiter): the typed rows survive.
    d.switchTo(QStringLiteral("TfrGeradorIntegracaoLancContabeis"));
    d.click(QStringLiteral("spOK"));
    EXPECT_EQ(d.takeMessages(), QStringList{kObrigatorio});
    EXPECT_TRUE(centros(7).empty());
    d.type(QStringLiteral("edDelimitador"), QStringLiteral(","));
    d.click(QStringLiteral("spOK"));
    EXPECT_TRUE(d.takeMessages().isEmpty());
    // One save of the layout writes both pending rows. They are read in code order, so index 0 is
    // "Centro 1" and index 1 holds CAMPO(3).
    std::vector<TZORV_TCONFIG_IMP_CC> salvos = centros(7);
    ASSERT_EQ(salvos.size(), 2u);
    EXPECT_EQ(salvos[0].CODIMPCC, 1);
    EXPECT_EQ(salvos[0].MODELO, QStringLiteral("Centro 1"));
    EXPECT_EQ(salvos[1].CENTRO, QStringLiteral("CAMPO(3)"));
    EXPECT_EQ(salvos[1].RATEIO, QStringLiteral("CAMPO(5)"));
    EXPECT_EQ(salvos[1].VALOR, QStringLiteral("CAMPO(6)"));

    // Changing sub-layout 1 of layout 7 leaves sub-layout 1 of layout 8 alone.
    d.fill(QStringLiteral("edCodImportacao"), QStringLiteral("7"));
    d.click(QStringLiteral("spRateio"));
    // The pointer is taken again because the earlier one belongs to the screen that was closed.
    cc = telaAberta<TfrGeradorIntegracaoCentrosCustos>(d, "TfrGeradorIntegracaoCentrosCustos");
    d.fill(QStringLiteral("edCODIMPCC"), QStringLiteral("1"));
    EXPECT_EQ(cc->edMODELO->text(), QStringLiteral("Centro 1")) << "the stored row, loaded with the layout";
    d.type(QStringLiteral("edMODELO"), QStringLiteral("Centro um"));
    d.click(QStringLiteral("spOK"));
    ASSERT_TRUE(d.closeScreen());
    // The layout screen is made current again before the click. Both screens have a button named
    // spOK, and the one on the sub-screen just keeps the rows in memory.
    d.switchTo(QStringLiteral("TfrGeradorIntegracaoLancContabeis"));
    d.click(QStringLiteral("spOK"));
    EXPECT_EQ(centros(7)[0].MODELO, QStringLiteral("Centro um"));
    ASSERT_EQ(centros(8).size(), 1u);
    EXPECT_EQ(centros(8)[0].MODELO, QStringLiteral("Outro"));

    // Rows typed for a layout that is then abandoned never reach the table.
    d.fill(QStringLiteral("edCodImportacao"), QStringLiteral("11"));
    d.type(QStringLiteral("edModelo"), QStringLiteral("Abandonado"));
    d.click(QStringLiteral("spRateio"));
    cc = telaAberta<TfrGeradorIntegracaoCentrosCustos>(d, "TfrGeradorIntegracaoCentrosCustos");
    d.fill(QStringLiteral("edCODIMPCC"), QStringLiteral("1"));
    d.type(QStringLiteral("edMODELO"), QStringLiteral("Perdido"));
    d.click(QStringLiteral("spOK"));
    ASSERT_TRUE(d.closeScreen());
    d.switchTo(QStringLiteral("TfrGeradorIntegracaoLancContabeis"));
    // The answer has to be queued before the action that raises the question, since fill does not
    // return until the dialog is dealt with. The text of the question is read afterwards from the
    // collected messages.
    d.answer(mrYes); // abandon the unsaved layout
    d.fill(QStringLiteral("edCodImportacao"), QStringLiteral("7"));
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Existem alterações não gravadas. Deseja abandoná-las?")});
    EXPECT_EQ(t->edModelo->text(), QStringLiteral("Com rateio"));
    // Saving layout 7 straight after abandoning 11 is the real test. If the typed row were still
    // pending, this save could write it, either under 11 or as a third sub-layout of 7; both
    // counts rule that out.
    d.click(QStringLiteral("spOK"));
    EXPECT_TRUE(centros(11).empty());
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ZORV_TCONFIG_IMP_LANC WHERE BDCODIMPLANC = 11")), 0);
    EXPECT_EQ(centros(7).size(), 2u);

    // Sub-layouts changed but not saved are not dropped without a question.
    d.fill(QStringLiteral("edCodImportacao"), QStringLiteral("7"));
    d.click(QStringLiteral("spRateio"));
    telaAberta<TfrGeradorIntegracaoCentrosCustos>(d, "TfrGeradorIntegracaoCentrosCustos");
    d.fill(QStringLiteral("edCODIMPCC"), QStringLiteral("3"));
    d.type(QStringLiteral("edMODELO"), QStringLiteral("Centro 3"));
    d.click(QStringLiteral("spOK"));
    ASSERT_TRUE(d.closeScreen());
    d.switchTo(QStringLiteral("TfrGeradorIntegracaoLancContabeis"));
    // No field of the layout itself was changed, so the question comes from the pending sub-layout
    // alone. Answering "no" puts 7 back in the code edit. The second attempt answers "yes", loads
    // 8 and drops "Centro 3", which leaves layout 7 with its two stored rows.
    d.answer(mrNo);
    d.fill(QStringLiteral("edCodImportacao"), QStringLiteral("8"));
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Existem alterações não gravadas. Deseja abandoná-las?")});
    EXPECT_EQ(t->edCodImportacao->text(), QStringLiteral("7")) << "kept on screen";
    EXPECT_EQ(t->edModelo->text(), QStringLiteral("Com rateio"));
    d.answer(mrYes);
    d.fill(QStringLiteral("edCodImportacao"), QStringLiteral("8"));
    EXPECT_EQ(t->edModelo->text(), QStringLiteral("Layout 8"));
    EXPECT_EQ(centros(7).size(), 2u);

    // Deleting a layout takes its sub-layouts, and only its own.
    d.fill(QStringLiteral("edCodImportacao"), QStringLiteral("7"));
    // Deleting asks for confirmation too, so the reply is queued before the button is clicked.
    d.answer(mrYes);
    d.click(QStringLiteral("spExcluir"));
    EXPECT_TRUE(centros(7).empty());
    EXPECT_EQ(centros(8).size(), 1u);
}

// Opens the rural-producer screen in two ways: directly on a manager that is merely positioned on
// a row, where confirming must change nothing, and from the layout screen, where confirmed
// formulas wait for that layout's save.
TEST_P(GeradorTextoTest, RuralProducerFormulasAreWrittenOnlyWhileTheLayoutIsEdited)
{
    TZORV_TCONFIG_IMP_LANCMGR::Grava(conn(), layoutCompleto(4));

    // Browsing: the screen shows the formulas and changes nothing.
    {
        ScreenDriver d;
        // Created without a parent, so the unique_ptr is the sole owner. Localiza puts it on
        // layout 4 and leaves it browsing, the state that makes the sub-screen read-only in
        // effect.
        std::unique_ptr<TZORV_TCONFIG_IMP_LANCMGR> mgr(TZORV_TCONFIG_IMP_LANCMGR::CreateMgr(nullptr, true));
        ASSERT_TRUE(mgr->Localiza(4));
        QLineEdit codigo(QStringLiteral("4"));
        // Passes what a layout screen would hand over: the manager holding the row, and a
        // reference to an edit from which the sub-screen takes the layout code.
        auto *pr = d.open<TfrGeradorIntegracaoProdRural>(QStringLiteral("TfrGeradorIntegracaoProdRural"),
                                                         {mgr.get()}, TListaObj().AddRef(&codigo));
        EXPECT_EQ(pr->windowTitle(), QStringLiteral("Gerador de integração do produtor rural"));
        EXPECT_EQ(pr->edCODIMPLANC->text(), QStringLiteral("4"));
        EXPECT_EQ(pr->pnNomGerador->text(), QStringLiteral("Layout 4")) << "the stored layout, looked up";
        EXPECT_EQ(pr->edPRCODIMOVEL->Texto(), QStringLiteral("CAMPO(20)"));
        EXPECT_EQ(pr->edPRTIPODOC->Texto(), QStringLiteral("CAMPO(21)"));
        d.type(pr->edPRCODIMOVEL, QStringLiteral("CAMPO(30)"));
        d.click(QStringLiteral("spConfirmar"));
        // The typed CAMPO(30) is discarded on confirming. The field keeps its old formula and the
        // manager has no pending change, so a later save could not write it by accident.
        EXPECT_EQ(mgr->FN("BDPRCODIMOVEL").AsString(), QStringLiteral("CAMPO(20)"));
        EXPECT_FALSE(mgr->UpdatesPending());
    }

    // Through the layout screen: confirmed formulas are saved with the layout.
    ScreenDriver d;
    auto *t = d.open<TfrGeradorIntegracaoLancContabeis>(QStringLiteral("TfrGeradorIntegracaoLancContabeis"));
    // Sub-layouts need their layout on screen first.
    for (const char *botao : {"spProdutorRural", "spRateio"}) {
        // With no code typed there is no layout to attach a sub-layout to, so both buttons give
        // the required-field message and send the focus to the code edit.
        d.click(QString::fromLatin1(botao));
        EXPECT_EQ(d.takeMessages(), QStringList{kObrigatorio}) << botao;
        EXPECT_EQ(d.focusedName(), QStringLiteral("edCodImportacao"));
    }
    d.fill(QStringLiteral("edCodImportacao"), QStringLiteral("4"));
    // The development sub-layout's screen belongs to another part of the
    // product: the launcher says it is not there, and nothing changes.
    d.click(QStringLiteral("spProtocoloSaidaEmpresa"));
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("A tela TfrGeradorIntegracaoIncorp não está disponível: o "
                                                           "módulo que a registra não está carregado.")});
    // A launch that fails must not leave the layout in edit mode; otherwise, moving to another
    // code would ask about changes the user did not make.
    EXPECT_EQ(t->LayoutDAO()->GetState(), sdBrowserDAO);
    d.click(QStringLiteral("spProdutorRural"));
    auto *pr = telaAberta<TfrGeradorIntegracaoProdRural>(d, "TfrGeradorIntegracaoProdRural");
    ASSERT_NE(pr, nullptr);
    EXPECT_FALSE(t->isEnabled());
    d.type(pr->edPRCODIMOVEL, QStringLiteral("CAMPO(30)"));
    d.type(pr->edPRCPF, QStringLiteral("TRIM(CAMPO(31))"));
    d.click(QStringLiteral("spConfirmar"));
    // Confirming also ends the sub-screen, with no closeScreen call. Events are processed so that
    // this finishes before the opener is checked for being enabled again.
    ScreenDriver::processEvents();
    EXPECT_TRUE(t->isEnabled());
    EXPECT_EQ(TZORV_TCONFIG_IMP_LANCMGR::Le(conn(), 4)->PRCODIMOVEL, QStringLiteral("CAMPO(20)"))
        << "not before the layout is saved";
    d.switchTo(QStringLiteral("TfrGeradorIntegracaoLancContabeis"));
    d.click(QStringLiteral("spOK"));
    // PRTIPODOC was not touched on the sub-screen and still holds CAMPO(21), so confirming writes
    // back the formulas it loaded as well as the two that were typed.
    TZORV_TCONFIG_IMP_LANC l = *TZORV_TCONFIG_IMP_LANCMGR::Le(conn(), 4);
    EXPECT_EQ(l.PRCODIMOVEL, QStringLiteral("CAMPO(30)"));
    EXPECT_EQ(l.PRCPF, QStringLiteral("TRIM(CAMPO(31))"));
    EXPECT_EQ(l.PRTIPODOC, QStringLiteral("CAMPO(21)"));
    EXPECT_EQ(l.DATA, QStringLiteral("CAMPO(1)")) << "the entry formulas stay";

    // "Excluir" empties the twelve formulas of the layout being edited.
    d.fill(QStringLiteral("edCodImportacao"), QStringLiteral("4"));
    d.click(QStringLiteral("spProdutorRural"));
    pr = telaAberta<TfrGeradorIntegracaoProdRural>(d, "TfrGeradorIntegracaoProdRural");
    // Makes sure there is something to erase; on an empty screen the loop after spExcluir would
    // pass without proving anything.
    ASSERT_EQ(pr->edPRCPF->Texto(), QStringLiteral("TRIM(CAMPO(31))"));
    d.click(QStringLiteral("spExcluir"));
    for (TEditFormulaLayout *e : pr->EditsFormula())
        EXPECT_TRUE(e->Texto().isEmpty()) << e->objectName().toStdString();
    // Cancelling leaves the screen but does not bring the erased formulas back: the emptying was
    // already applied to the layout being edited, and the save that follows stores it.
    d.click(QStringLiteral("spCancelar"));
    ScreenDriver::processEvents();
    d.switchTo(QStringLiteral("TfrGeradorIntegracaoLancContabeis"));
    d.click(QStringLiteral("spOK"));
    l = *TZORV_TCONFIG_IMP_LANCMGR::Le(conn(), 4);
    // Three of these four formulas held text before, so finding them empty shows a real deletion.
    // VALOR is checked as well because the erasure must stop at the rural-producer columns.
    for (const QString &f : {l.PRCODIMOVEL, l.PRTIPODOC, l.PRCPF, l.PRTIPOPERTRANS})
        EXPECT_TRUE(f.isEmpty()) << f.toStdString();
    EXPECT_EQ(l.VALOR, QStringLiteral("CAMPO(4)"));
}

// Covers the fixed-width case from end to end, since the delimiter box is left alone until the
// last step, which turns the stored layout into a delimited one.
TEST_P(GeradorTextoTest, AStatementLayoutIsSavedAndLoadedBack)
{
    ScreenDriver d;
    auto *t = d.open<TfrGeradorIntegracaoExtratosBancarios>(QStringLiteral("TfrGeradorIntegracaoExtratosBancarios"));
    EXPECT_EQ(t->windowTitle(), QStringLiteral("Gerador de integração de extrato bancário"));
    d.fill(QStringLiteral("edCodImportacao"), QStringLiteral("3"));
    d.type(QStringLiteral("edModelo"), QStringLiteral("Banco largura fixa"));
    d.type(QStringLiteral("edLINHA_INICIAL"), QStringLiteral("4"));
    d.type(QStringLiteral("edDESCARTAR_LINHAS"), QStringLiteral("1"));
    d.click(QStringLiteral("ckNAOIMPORT_DIF_DC"));
    // Typed in lower case to show the conversion to capitals. Read as start and length, the five
    // ranges lie end to end: 1+10=11, 11+15=26, 26+40=66, 66+8=74, with one character for the
    // last.
    d.type(t->edDATA_HIST, QStringLiteral("posicao(1, 10)"));
    d.type(t->edVALOR_HIST, QStringLiteral("TRIM(POSICAO(11, 15))"));
    d.type(t->edHISTORICO_HIST, QStringLiteral("POSICAO(26, 40)"));
    d.type(t->edNDOC_HIST, QStringLiteral("POSICAO(66, 8)"));
    d.type(t->edDC_HIST, QStringLiteral("POSICAO(74, 1)"));
    d.screenshot(QStringLiteral("GeradorIntegracaoExtratosBancarios"));
    d.click(QStringLiteral("spOK"));
    EXPECT_TRUE(d.takeMessages().isEmpty());

    const TZORV_TCONFIG_IMP_EXT e = *TZORV_TCONFIG_IMP_EXTMGR::Le(conn(), 3);
    EXPECT_EQ(e.MODELO, QStringLiteral("Banco largura fixa"));
    EXPECT_FALSE(e.COMDELIMITADOR);
    // A fixed-width layout gives a null character instead of a delimiter, so code that splits
    // lines has to test for it first.
    EXPECT_EQ(e.Delimitador(), QChar());
    EXPECT_EQ(e.LINHA_INICIAL, 4);
    EXPECT_EQ(e.DESCARTAR_LINHAS, 1);
    EXPECT_TRUE(e.NAOIMPORT_DIF_DC);
    EXPECT_EQ(e.DATA_HIST, QStringLiteral("POSICAO(1, 10)")) << "formulas are upper case";
    EXPECT_EQ(e.VALOR_HIST, QStringLiteral("TRIM(POSICAO(11, 15))"));
    EXPECT_EQ(e.HISTORICO_HIST, QStringLiteral("POSICAO(26, 40)"));
    EXPECT_EQ(e.NDOC_HIST, QStringLiteral("POSICAO(66, 8)"));
    EXPECT_EQ(e.DC_HIST, QStringLiteral("POSICAO(74, 1)"));

    d.fill(QStringLiteral("edCodImportacao"), QStringLiteral("3"));
    EXPECT_EQ(t->edModelo->text(), QStringLiteral("Banco largura fixa"));
    EXPECT_FALSE(t->ckComDelimitador->isChecked());
    EXPECT_FALSE(t->edDelimitador->isEnabled());
    EXPECT_TRUE(t->ckNAOIMPORT_DIF_DC->isChecked());
    EXPECT_EQ(t->edDC_HIST->Texto(), QStringLiteral("POSICAO(74, 1)"));
    // Made delimited, it keeps its delimiter.
    d.click(QStringLiteral("ckComDelimitador"));
    // The formulas still use POSICAO, and the save goes through, because having a delimiter does
    // not forbid reading by position.
    d.type(QStringLiteral("edDelimitador"), QStringLiteral("|"));
    d.click(QStringLiteral("spOK"));
    EXPECT_EQ(TZORV_TCONFIG_IMP_EXTMGR::Le(conn(), 3)->Delimitador(), QLatin1Char('|'));
}

// Every member of the layout values goes to its own column and comes back
// from it, by the stored-layout reading and by the manager's current row.
TEST_P(GeradorTextoTest, LayoutValuesKeepEachFormulaInItsOwnColumn)
{
    using L = TZORV_TCONFIG_IMP_LANC;
    // Uses pointers to members so that one table serves for filling the layout and for checking
    // it. It has 31 rows: 15 entry formulas, 4 EMPREE and UNIDADE ones, and 12 for the rural
    // producer.
    const std::pair<const char *, QString L::*> colunas[] = {
        {"BDDATA", &L::DATA},           {"BDDEBITO", &L::DEBITO},         {"BDCREDITO", &L::CREDITO},
        {"BDPARTICIPANTED", &L::PARTICIPANTED}, {"BDPARTICIPANTEC", &L::PARTICIPANTEC}, {"BDVALOR", &L::VALOR},
        {"BDCONTABILIZACAO", &L::CONTABILIZACAO}, {"BDHISTORICO", &L::HISTORICO}, {"BDDOCUMENTO", &L::DOCUMENTO},
        {"BDCOMPLEMENTO", &L::COMPLEMENTO}, {"BDLOTE", &L::LOTE},         {"BDCONCILIADO", &L::CONCILIADO},
        {"BDFILIAL", &L::FILIAL},       {"BDNOTAEXP", &L::NOTAEXP},       {"BDIDENTCC", &L::IDENTCC},
        {"BDEMPREEDEB", &L::EMPREEDEB}, {"BDUNIDADEDEB", &L::UNIDADEDEB}, {"BDEMPREECRE", &L::EMPREECRE},
        {"BDUNIDADECRE", &L::UNIDADECRE}, {"BDPRCODIMOVEL", &L::PRCODIMOVEL}, {"BDPRTIPODOC", &L::PRTIPODOC},
        {"BDPRTIPOLAN", &L::PRTIPOLAN}, {"BDPRTIPOCTA", &L::PRTIPOCTA},   {"BDPRCODBANC", &L::PRCODBANC},
        {"BDPRTIPOPART", &L::PRTIPOPART}, {"BDPRPART", &L::PRPART},       {"BDPRCPF", &L::PRCPF},
        {"BDPRTIPOPER", &L::PRTIPOPER}, {"BDPRTIPOCTATRANS", &L::PRTIPOCTATRANS},
        {"BDPRCODBANCTRANS", &L::PRCODBANCTRANS}, {"BDPRTIPOPERTRANS", &L::PRTIPOPERTRANS},
    };
    // Ties the table to the manager's own column list. A column added there fails here until it
    // gets a row, so it cannot go untested.
    ASSERT_EQ(TZORV_TCONFIG_IMP_LANCMGR::ColunasFormula().size(), qsizetype(std::size(colunas)));
    L l;
    l.CODIMPLANC = 21;
    l.MODELO = QStringLiteral("Todas");
    l.COMDELIMITADOR = false;
    l.LINHA_INICIAL = 3;
    l.DESCARTAR_LINHAS = 2;
    // Stores the names in lower case and expects capitals later: "bddata" comes back as "BDDATA".
    // The conversion applies even to text inside quotes.
    for (const auto &[coluna, membro] : colunas)
        l.*membro = QStringLiteral("\"%1\"").arg(QString::fromLatin1(coluna)).toLower();
    TZORV_TCONFIG_IMP_LANCMGR::Grava(conn(), l);

    std::unique_ptr<TZORV_TCONFIG_IMP_LANCMGR> mgr(TZORV_TCONFIG_IMP_LANCMGR::CreateMgr(nullptr, false));
    ASSERT_TRUE(mgr->Localiza(21));
    const L lido = *TZORV_TCONFIG_IMP_LANCMGR::Le(conn(), 21);
    // The same row is read by two separate routes, Le and the manager's current row. Each has its
    // own chance to mix up columns, so the loops below check both.
    const L linha = mgr->GetRegistro();
    for (const L &r : {lido, linha}) {
        EXPECT_EQ(r.MODELO, QStringLiteral("Todas"));
        EXPECT_FALSE(r.COMDELIMITADOR);
        EXPECT_EQ(r.LINHA_INICIAL, 3);
        EXPECT_EQ(r.DESCARTAR_LINHAS, 2);
    }
    for (const auto &[coluna, membro] : colunas) {
        const QString esperado = QStringLiteral("\"%1\"").arg(QString::fromLatin1(coluna));
        // Reads the column directly, so that a writer and a reader that swap the same two columns
        // cannot cancel each other out. Layout 21 is the one row this test stores in the table,
        // hence no WHERE.
        EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT %1 FROM ZORV_TCONFIG_IMP_LANC").arg(QString::fromLatin1(coluna)))
                      .toString(),
                  esperado)
            << "stored upper case in its own column: " << coluna;
        EXPECT_EQ(lido.*membro, esperado) << coluna;
        EXPECT_EQ(linha.*membro, esperado) << coluna;
    }
    EXPECT_EQ(TZORV_TCONFIG_IMP_LANCMGR::ColunasProdutorRural().size(), 12);

    // The statement layout and the sub-layouts, the same way.
    TZORV_TCONFIG_IMP_EXT e;
    e.CODEXTBANC = 2;
    e.MODELO = QStringLiteral("Extrato");
    e.DELIMITADOR = QStringLiteral(";");
    e.LINHA_INICIAL = 5;
    e.DESCARTAR_LINHAS = 1;
    e.NAOIMPORT_DIF_DC = true;
    e.DATA_HIST = QStringLiteral("campo(1)");
    e.VALOR_HIST = QStringLiteral("CAMPO(2)");
    e.HISTORICO_HIST = QStringLiteral("CAMPO(3)");
    e.NDOC_HIST = QStringLiteral("CAMPO(4)");
    e.DC_HIST = QStringLiteral("CAMPO(5)");
    TZORV_TCONFIG_IMP_EXTMGR::Grava(conn(), e);
    std::unique_ptr<TZORV_TCONFIG_IMP_EXTMGR> ext(TZORV_TCONFIG_IMP_EXTMGR::CreateMgr(nullptr, false));
    ASSERT_TRUE(ext->Localiza(2));
    for (const TZORV_TCONFIG_IMP_EXT &r : {*TZORV_TCONFIG_IMP_EXTMGR::Le(conn(), 2), ext->GetRegistro()}) {
        EXPECT_EQ(r.Delimitador(), QLatin1Char(';'));
        EXPECT_EQ(r.LINHA_INICIAL, 5);
        EXPECT_EQ(r.DESCARTAR_LINHAS, 1);
        EXPECT_TRUE(r.NAOIMPORT_DIF_DC);
        EXPECT_EQ(QStringList({r.DATA_HIST, r.VALOR_HIST, r.HISTORICO_HIST, r.NDOC_HIST, r.DC_HIST}),
                  QStringList({QStringLiteral("CAMPO(1)"), QStringLiteral("CAMPO(2)"), QStringLiteral("CAMPO(3)"),
                               QStringLiteral("CAMPO(4)"), QStringLiteral("CAMPO(5)")}));
    }
    EXPECT_FALSE(TZORV_TCONFIG_IMP_EXTMGR::Le(conn(), 99).has_value());
    // The manager stood on layout 2 before this failed search. The empty value that follows shows
    // that it does not keep offering the previous row; code 0 marks the absence of one.
    EXPECT_FALSE(ext->Localiza(99));
    EXPECT_EQ(ext->GetRegistro().CODEXTBANC, 0) << "no row, an empty value";

    // Grava capitalizes the three formulas but leaves the name alone: c, r and v come back as C, R
    // and V, while "Quatro" keeps its small letters.
    TZORV_TCONFIG_IMP_CCMGR::Grava(conn(), {21, 4, QStringLiteral("Quatro"), QStringLiteral("c"), QStringLiteral("r"),
                                            QStringLiteral("v")});
    std::unique_ptr<TZORV_TCONFIG_IMP_CCMGR> cc(TZORV_TCONFIG_IMP_CCMGR::CreateMgr(nullptr, false));
    cc->Consulta(21);
    ASSERT_EQ(cc->RecordCount(), 1);
    const TZORV_TCONFIG_IMP_CC sub = cc->GetRegistro();
    EXPECT_EQ(QStringList({QString::number(sub.CODIMPLANC), QString::number(sub.CODIMPCC), sub.MODELO, sub.CENTRO,
                           sub.RATEIO, sub.VALOR}),
              QStringList({QStringLiteral("21"), QStringLiteral("4"), QStringLiteral("Quatro"), QStringLiteral("C"),
                           QStringLiteral("R"), QStringLiteral("V")}));
    // Asking for layout 0 replaces the earlier result, so the row of layout 21 must be gone.
    cc->Consulta(0);
    EXPECT_TRUE(cc->IsEmpty()) << "no layout, no sub-layouts";
}

TEST_P(GeradorTextoTest, QueryScreensListWhatWasSaved)
{
    // Stored as 12 and then 3, so that the expected order, 3 before 12, proves a numeric sort by
    // code. Both insertion order and text order would put 12 first.
    for (int codigo : {12, 3}) {
        TZORV_TCONFIG_IMP_LANC l = layoutCompleto(codigo);
        // Set for layout 3 and not for 12, which is why the delimiter column is expected to read
        // "Sim" and then "Não".
        l.COMDELIMITADOR = codigo == 3;
        TZORV_TCONFIG_IMP_LANCMGR::Grava(conn(), l);
        TZORV_TCONFIG_IMP_EXT e;
        e.CODEXTBANC = codigo;
        e.MODELO = QStringLiteral("Extrato %1").arg(codigo);
        e.DELIMITADOR = QStringLiteral(",");
        TZORV_TCONFIG_IMP_EXTMGR::Grava(conn(), e);
    }
    // Sub-layout 2 is stored before 1 to test the ordering, and the row of layout 12 is there to
    // be left out of the list for layout 3.
    TZORV_TCONFIG_IMP_CCMGR::Grava(conn(), {3, 2, QStringLiteral("CC dois"), QString(), QString(), QString()});
    TZORV_TCONFIG_IMP_CCMGR::Grava(conn(), {3, 1, QStringLiteral("CC um"), QString(), QString(), QString()});
    TZORV_TCONFIG_IMP_CCMGR::Grava(conn(), {12, 5, QStringLiteral("De outro"), QString(), QString(), QString()});

    // The first class appears twice with different fields: once for the names and their order,
    // once to check that a boolean column is shown as words.
    const struct {
        const char *classe;
        const char *titulo;
        const char *campo;
        QStringList esperado;
    } casos[] = {
        {"TfrConsultaGeradorIntegracaoLancamentosContabeis", "Consulta gerador de integração de lançamentos contábeis",
         "BDMODELO", {QStringLiteral("Layout 3"), QStringLiteral("Layout 12")}},
        {"TfrConsultaGeradorIntegracaoExtratosBancarios", "Consulta gerador de integração de extratos bancários",
         "BDMODELO", {QStringLiteral("Extrato 3"), QStringLiteral("Extrato 12")}},
        {"TfrConsultaGeradorIntegracaoLancamentosContabeis", "Consulta gerador de integração de lançamentos contábeis",
         "BDCOMDELIMITADOR", {QStringLiteral("Sim"), QStringLiteral("Não")}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.classe);
        ScreenDriver d;
        auto *q = d.open<TfrConsulta_Padrao_QZM>(QString::fromLatin1(c.classe));
        EXPECT_EQ(q->windowTitle(), QString::fromUtf8(c.titulo));
        const int coluna = q->grGrid->GetColunaPorNome(QString::fromLatin1(c.campo));
        QStringList linhas;
        for (int i = 0; i < q->grGrid->model()->rowCount(); ++i)
            linhas << q->grGrid->TextoCelula(i, coluna);
        EXPECT_EQ(linhas, c.esperado);
    }

    // The sub-layouts listed are those of the layout on the sub-layout
    // screen, by code; a choice returns the sub-layout's code.
    ScreenDriver d;
    d.open<TfrGeradorIntegracaoLancContabeis>(QStringLiteral("TfrGeradorIntegracaoLancContabeis"));
    d.fill(QStringLiteral("edCodImportacao"), QStringLiteral("3"));
    d.click(QStringLiteral("spRateio"));
    auto *cc = telaAberta<TfrGeradorIntegracaoCentrosCustos>(d, "TfrGeradorIntegracaoCentrosCustos");
    ASSERT_NE(cc, nullptr);
    // The focus is put on the code edit before the query is opened; this is also the edit that
    // receives the chosen code at the end.
    d.focus(QStringLiteral("edCODIMPCC"));
    d.click(QStringLiteral("spConsulta_Digitacao"));
    auto *q = qobject_cast<TfrConsultaGeradorIntegracaoCentrosCustos *>(
        d.switchTo(QStringLiteral("TfrConsultaGeradorIntegracaoCentrosCustos")));
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->windowTitle(), QStringLiteral("Consulta gerador de integração de centros de custos"));
    // The code has travelled from the layout screen through the sub-screen to the query, which
    // uses it to limit the list to two rows.
    EXPECT_EQ(q->CodigoLayout(), 3);
    ASSERT_EQ(q->grGrid->model()->rowCount(), 2);
    const int modelo = q->grGrid->GetColunaPorNome(QStringLiteral("BDMODELO"));
    EXPECT_EQ(q->grGrid->TextoCelula(0, modelo), QStringLiteral("CC um"));
    EXPECT_EQ(q->grGrid->TextoCelula(1, modelo), QStringLiteral("CC dois"));
    // Chooses the last row, "CC dois", because its code 2 differs from that of the first row,
    // where a query might stand by default. The events processed next let the choice reach the
    // sub-screen's edit.
    q->GetDAOFactory()->Last();
    q->EscolheRegistro();
    ScreenDriver::processEvents();
    EXPECT_EQ(cc->edCODIMPCC->text(), QStringLiteral("2"));
}

// TEST_P bodies run once their suite is instantiated, so this line is what makes the tests above
// execute, once for each backend.
ZORV_ON_EACH_BACKEND(GeradorTextoTest);

} // namespace
} // namespace zorv
