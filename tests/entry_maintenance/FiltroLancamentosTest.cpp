// The entry filter builder: each criterion control reaches the filter
// description and picks its entries, the control rules, the criteria kept
// per user, the messages, and the screen's own composition of the statement.

#include "tests/entry_maintenance/FiltroLancamentosFixture.h"

#include "entry_maintenance/uConsultaLancamento.h"

#include "platform/accounting/FrameworkDataModules.h"
#include "platform/db/Sql.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/ui/EditsPadrao.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TEdit_Numerico_Padrao_QZM.h"
#include "platform/ui/TSelecionaCentroCustos_QZM.h"
#include "platform/ui/TSelecionaFiliais_QZM.h"
#include "platform/accounting/TTiposLancamentos.h"
#include "platform/ui/TfrLista_Selecao_Padrao_QZM.h"

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>

#include <functional>

namespace zorv::test {
namespace {

using Tela = TfrFiltroLancamentos;

// Adds the one-shot path used by the table tests: open, fill, apply, read the keys. Tests that
// need to look at the open screen, change the user or build their own owner call abre or the
// driver directly.
class FiltroLancamentosTest : public FiltroLancamentosFixture {
protected:
    // Opens a fresh builder (no kept criteria), lets montar fill it, applies
    // it and answers the keys of the owner's list.
    QList<int> aplica(const std::function<void(Tela &)> &montar, QStringList *mensagens = nullptr)
    {
        // Criteria are kept when a builder closes, so without this each case of a table would
        // start with the fields of the case before it.
        esqueceCriterios();
        ScreenDriver d;
        Tela *t = abre(d);
        montar(*t);
        d.click(QStringLiteral("spOk"));
        // A caller that passes a list judges the messages itself. Without one, any message fails
        // the test, so a case cannot pass while the screen is complaining.
        if (mensagens)
            *mensagens = d.takeMessages();
        else
            EXPECT_EQ(d.takeMessages(), QStringList()) << "mensagens inesperadas";
        // The builder has closed by now, but its owner belongs to the fixture and still holds the
        // filtered list.
        return dono()->chaves();
    }
};

// The builder's exact text for an empty result; tests compare the whole message list with it.
const QString kNenhum = QStringLiteral("Nenhum registro encontrado de acordo com os parâmetros definidos.");

// One criterion at a time: the control as the user sets it, and the keys of
// company 1 that come back.
TEST_P(FiltroLancamentosTest, CadaCriterioEscolheSeusLancamentos)
{
    // Each row is applied alone on a fresh builder. The expected keys follow from the columns
    // SetUp fills: an entry whose column is null drops out of a range on it, but stays in the
    // negated criteria such as "nao conciliados".
    const struct {
        const char *nome;
        std::function<void(Tela &)> montar;
        QList<int> esperado;
    } casos[] = {
        {"sem criterio", [](Tela &) {}, {1, 2, 3, 4, 5}},
        {"transacao inicial", [](Tela &t) { t.edTransacaoInicial->setText(QStringLiteral("501")); }, {2}},
        {"transacoes", [](Tela &t) {
             t.edTransacaoInicial->setText(QStringLiteral("500"));
             t.edTransacaoFinal->setText(QStringLiteral("500"));
         }, {1}},
        {"chaves", [](Tela &t) {
             // Both ends are inclusive: keys 2 and 4 are themselves in the result.
             t.edChaveInicial->setText(QStringLiteral("2"));
             t.edChaveFinal->setText(QStringLiteral("4"));
         }, {2, 3, 4}},
        {"datas", [](Tela &t) {
             // Entries 2 and 4 are dated exactly on the two limits, so this also checks that both
             // days count.
             t.edDataLanInicial->SetData(QDate(2024, 3, 10));
             t.edDataLanFinal->SetData(QDate(2024, 3, 20));
         }, {2, 3, 4}},
        {"lotes sem caixa", [](Tela &t) {
             // Letter case is ignored on both sides: the range A2 to A3 takes entry 2 (A2) and
             // entry 4 (a3), while A1 and B1 fall outside. Entry 5 has no batch and drops out.
             t.edLoteInicial->setText(QStringLiteral("a2"));
             t.edLoteFinal->setText(QStringLiteral("A3"));
         }, {2, 4}},
        {"rateados", [](Tela &t) { t.rgTipoRateio->SetItemIndex(1); }, {5}},
        {"nao rateados", [](Tela &t) { t.rgTipoRateio->SetItemIndex(2); }, {1, 2, 3, 4}},
        {"conciliados", [](Tela &t) { t.rgTipoConciliacao->SetItemIndex(1); }, {1, 5}},
        {"nao conciliados", [](Tela &t) { t.rgTipoConciliacao->SetItemIndex(2); }, {1, 2, 3, 4}},
        {"conciliacao pendente", [](Tela &t) { t.rgTipoConciliacao->SetItemIndex(3); }, {3}},
        {"livro fiscal e societario", [](Tela &t) {
             // The two boxes widen each other: entry 2 is in book 1 and entry 3 in book 2, so
             // requiring both would find nothing.
             t.ckFiscal->setChecked(true);
             t.ckSocietaria->setChecked(true);
         }, {2, 3}},
        {"debito", [](Tela &t) { t.edDebito->SetCodigo(QStringLiteral("60")); }, {2, 5}},
        {"credito", [](Tela &t) { t.edCredito->SetCodigo(QStringLiteral("50")); }, {1, 3}},
        {"mesma conta nos dois lados", [](Tela &t) {
             // The same account on both sides means "on either side". Entries 1 and 4 debit
             // account 10 and entry 5 credits it; no entry has it on both.
             t.edDebito->SetCodigo(QStringLiteral("10"));
             t.edCredito->SetCodigo(QStringLiteral("10"));
         }, {1, 4, 5}},
        {"conta invertida", [](Tela &t) {
             // Inverting keeps the entries that do not touch account 10 at all: 60→11 and 20→50.
             t.edDebito->SetCodigo(QStringLiteral("10"));
             t.edCredito->SetCodigo(QStringLiteral("10"));
             t.ckInverteFiltroContas->setChecked(true);
         }, {2, 3}},
        {"debito e credito diferentes", [](Tela &t) {
             // Different accounts must both match. Entry 4 also debits 10 but credits 20, and
             // entry 3 also credits 50 but debits 20, so only entry 1 is left.
             t.edDebito->SetCodigo(QStringLiteral("10"));
             t.edCredito->SetCodigo(QStringLiteral("50"));
         }, {1}},
        {"participante a debito", [](Tela &t) { t.edPartIniDeb->SetCodigo(QStringLiteral("100")); }, {3}},
        {"participante a credito ate", [](Tela &t) { t.edPartFinCre->SetCodigo(QStringLiteral("101")); }, {4}},
        {"historico", [](Tela &t) { t.edCodTPHI->SetCodigo(QStringLiteral("2")); }, {2}},
        {"historico invertido", [](Tela &t) {
             // Entries 3, 4 and 5 have no history and must still come back. A plain "different
             // from 2" in SQL is not true for null and would leave entry 1 alone.
             t.edCodTPHI->SetCodigo(QStringLiteral("2"));
             t.ckInverteFiltroHistoricos->setChecked(true);
         }, {1, 3, 4, 5}},
        {"valor igual", [](Tela &t) { t.edValorIgual->SetValor(Currency(250)); }, {2}},
        {"valor maior e menor", [](Tela &t) {
             // The upper limit is exclusive: entry 1 is worth exactly 100 and stays out, while 80
             // and 60 are in.
             t.edValorMaior->SetValor(Currency(50));
             t.edValorMenor->SetValor(Currency(100));
         }, {3, 4}},
        {"complemento contem", [](Tela &t) { t.edComplemento->setText(QStringLiteral("VISTA")); }, {1}},
        {"tipo de lancamento", [](Tela &t) {
             // The item is found through the type's name because a type code is not a position in
             // the combo.
             t.cbTipoLanc->setCurrentIndex(t.cbTipoLanc->findText(TTiposLancamentos::getNomeTipoLancamento(9)));
         }, {3}},
        {"usuario", [](Tela &t) { t.edCodUsu->SetCodigo(QStringLiteral("8")); }, {2}},
        {"um documento", [](Tela &t) {
             // The same document at both ends picks that document alone.
             t.edDCTO->setText(QStringLiteral("NF-002"));
             t.edDCTOAte->setText(QStringLiteral("NF-002"));
         }, {2}},
        {"documentos ate", [](Tela &t) { t.edDCTOAte->setText(QStringLiteral("NF-002")); }, {1, 2}},
        {"data de digitacao", [](Tela &t) { t.edDataDigInicial->SetData(QDate(2024, 3, 11)); }, {2}},
        {"hora", [](Tela &t) {
             // Entry 1 was typed at 08:00 and entry 2 at 14:30. The others have no typing time, so
             // even a limit at the end of the day does not bring them in.
             t.edHoraInicial->setText(QStringLiteral("09:00:00"));
             t.edHoraFinal->setText(QStringLiteral("23:59:59"));
         }, {2}},
        {"extemporaneos", [](Tela &t) { t.ckApenasLancExtemporaneo->setChecked(true); }, {4}},
        {"recuperados da lixeira", [](Tela &t) { t.ckSomenteLixeira->setChecked(true); }, {4}},
        {"DLPA", [](Tela &t) { t.ckDLPA->setChecked(true); }, {3}},
        {"sem formula", [](Tela &t) { t.ckLancSemFormula->setChecked(true); }, {1, 2, 4, 5}},
        {"centro de custo", [](Tela &t) {
             // getLista is called before getCC wherever a centre is ticked. The argument of
             // setCheck is the centre's code, not its row.
             t.SCC->getLista();
             t.SCC->getCC()->setCheck(2);
         }, {5}},
        {"centro de custo sem rateio", [](Tela &t) {
             // Centre 1 exists but no entry is split to it, so this is the table's one empty
             // result.
             t.SCC->getLista();
             t.SCC->getCC()->setCheck(1);
         }, {}},
    };
    for (const auto &caso : casos) {
        // Adds the case name to a failure, which otherwise would show only two key lists.
        SCOPED_TRACE(caso.nome);
        QStringList msgs;
        EXPECT_EQ(aplica(caso.montar, &msgs), caso.esperado);
        // The message is tied to the result: exactly one when the list is empty, none when
        // something was found.
        EXPECT_EQ(msgs, caso.esperado.isEmpty() ? QStringList{kNenhum} : QStringList());
    }
}

// Criteria add up: each one narrows what the others left.
TEST_P(FiltroLancamentosTest, CriteriosCombinados)
{
    // March leaves entries 1 to 4 and debit 10 leaves 1 and 4. Both survive the last criterion,
    // since entry 1 is reconciled on the debit side only and entry 4 on neither.
    EXPECT_EQ(aplica([](Tela &t) {
                  t.edDataLanInicial->SetData(QDate(2024, 3, 1));
                  t.edDataLanFinal->SetData(QDate(2024, 3, 31));
                  t.edDebito->SetCodigo(QStringLiteral("10"));
                  t.rgTipoConciliacao->SetItemIndex(2);
              }),
              (QList<int>{1, 4}));
    // "cliente" finds entries 3 and 5, the DLPA box keeps entry 3, and its 80,00 is above the
    // limit of 10.
    EXPECT_EQ(aplica([](Tela &t) {
                  t.edComplemento->setText(QStringLiteral("cliente"));
                  t.ckDLPA->setChecked(true);
                  t.edValorMaior->SetValor(Currency(10));
              }),
              (QList<int>{3}));
}

// What the user types is searched as plain text: quotes, "%", "_" and SQL
// words neither break the statement nor widen the search.
TEST_P(FiltroLancamentosTest, TextoDigitadoEhSoTexto)
{
    // Every case has a result that would change if the text acted as a pattern. A lone "%" would
    // match any complement but must find only entry 2, which contains the character, and
    // "cliente_" would also match "clienteYx" of entry 5.
    const struct {
        const char *nome;
        std::function<void(Tela &)> montar;
        QList<int> esperado;
    } casos[] = {
        {"aspas", [](Tela &t) { t.edComplemento->setText(QStringLiteral("o'brien")); }, {2}},
        {"percentual", [](Tela &t) { t.edComplemento->setText(QStringLiteral("50%")); }, {2}},
        {"percentual sozinho", [](Tela &t) { t.edComplemento->setText(QStringLiteral("%")); }, {2}},
        {"sublinhado", [](Tela &t) { t.edComplemento->setText(QStringLiteral("cliente_")); }, {3}},
        {"comando sql", [](Tela &t) { t.edComplemento->setText(QStringLiteral("; DROP TABLE y")); }, {4}},
        {"injecao no lote", [](Tela &t) {
             // The whole string is compared as a batch, so nothing matches. Spliced into the
             // statement, the OR would hold for every entry and the list would come back full.
             t.edLoteInicial->setText(QStringLiteral("a1' OR '1'='1"));
             t.edLoteFinal->setText(QStringLiteral("a1' OR '1'='1"));
         }, {}},
        {"injecao no documento", [](Tela &t) {
             // The same check on the document range, where the trailing dashes would also comment
             // out the rest of the statement.
             t.edDCTO->setText(QStringLiteral("x' OR 1=1 --"));
             t.edDCTOAte->setText(QStringLiteral("x' OR 1=1 --"));
         }, {}},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        QStringList msgs;
        // Passing msgs keeps aplica from failing on the "nothing found" message of the empty
        // cases; its content is not checked here.
        EXPECT_EQ(aplica(caso.montar, &msgs), caso.esperado);
    }
    // Five entries of company 1 plus one each of companies 2 and 3: no case has removed or added a
    // row.
    EXPECT_EQ(Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLAN")).toInt(), 7);
}

// "Aplicar" writes the description field by field, the trash data only for
// the trash, and presses nothing of an owner that is not the entry query.
TEST_P(FiltroLancamentosTest, AplicarEscreveADescricao)
{
    // Looks at the description the builder writes into the owner's manager, rather than at the
    // entries it finds.
    ScreenDriver d;
    Tela *t = abre(d);
    t->edChaveInicial->setText(QStringLiteral("3"));
    t->edLoteInicial->setText(QStringLiteral("B1"));
    t->edHoraInicial->setText(QStringLiteral("10:00:00"));
    t->edDebito->SetCodigo(QStringLiteral("20"));
    t->ckOrdenarPor->setChecked(true);
    t->rgOrdem->SetItemIndex(TFiltroLancamentoMGR::OrdemValor);
    t->ckSomenteLixeira->setChecked(true);
    d.click(QStringLiteral("spOk"));
    // Debit 20 belongs to entry 3 and the restored mark to entry 4, so no entry meets all
    // criteria. The resulting message is taken and ignored, as only the description matters here.
    d.takeMessages();
    // The description lives in the owner's manager, so the reference stays valid after the builder
    // closes.
    const TFiltroLancamentoMGR &f = dono()->mgr->FFiltroLancamento;
    EXPECT_EQ(f.FChaveInicial, 3);
    EXPECT_EQ(f.FLoteInicial, QStringLiteral("B1"));
    EXPECT_EQ(f.FHoraInicial, QStringLiteral("10:00:00"));
    EXPECT_EQ(f.FDebito, 20);
    // The account kind is written for the side that was filled; the blank credit leaves its kind
    // at 0. This also shows that an account set from code does not fill the credit, as a typed one
    // does.
    EXPECT_EQ(f.FTipoContaContabilDeb, 1);
    EXPECT_EQ(f.FTipoContaContabilCre, 0);
    EXPECT_TRUE(f.FOrdenarPor);
    EXPECT_EQ(f.getOrdem(), TFiltroLancamentoMGR::OrdemValor);
    EXPECT_TRUE(f.FApenasLixeira);
    EXPECT_EQ(f.FTipoConsulta, tcLancamentos);
    EXPECT_EQ(f.GetEmpresas(), QList<int>{kEmpresa}) << "the builder never sets the companies";
    EXPECT_EQ(dono()->aplicados, 1);
    EXPECT_TRUE(d.screen() == nullptr) << "the screen closes after applying";
    EXPECT_TRUE(dono()->isEnabled()) << "the owner is enabled again";
}

// An empty result is told and the owner drops the filter; a grouped list is told too.
TEST_P(FiltroLancamentosTest, ResultadoVazioEAgrupamento)
{
    ScreenDriver d;
    Tela *t = abre(d);
    // Checked before applying, since applying enables the owner again.
    EXPECT_FALSE(dono()->isEnabled()) << "the owner is disabled while the builder is open";
    t->edChaveInicial->setText(QStringLiteral("99"));
    d.click(QStringLiteral("spOk"));
    EXPECT_EQ(d.takeMessages(), QStringList{kNenhum});
    EXPECT_EQ(dono()->retirados, 1);
    // Only the address is compared, so it does not matter whether the builder still exists.
    EXPECT_EQ(dono()->senderRetirar, t);

    // This brings a new owner with its counters at zero, so retirados below counts this second
    // builder alone.
    Tela *t2 = abre(d);
    // The grouping is set on the owner's description after the builder opened, and must still be
    // there when the filter is applied. Key 1 finds an entry, so the message is about grouping and
    // not about an empty list.
    dono()->mgr->FFiltroLancamento.FAgrupar = QStringLiteral("100,200");
    t2->edChaveInicial->setText(QStringLiteral("1"));
    d.click(QStringLiteral("spOk"));
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Os lançamentos filtrados estão agrupados.")});
    EXPECT_EQ(dono()->retirados, 0);
}

// The criteria come back for the same user, not for another; the cost
// centres always start unticked.
TEST_P(FiltroLancamentosTest, CriteriosGuardadosPorUsuario)
{
    {
        // Each block has its own driver and builder, so what the next block sees can only have
        // come from the stored criteria.
        ScreenDriver d;
        Tela *t = abre(d);
        t->edLoteInicial->setText(QStringLiteral("A1"));
        t->edLoteFinal->setText(QStringLiteral("A9"));
        t->edDebito->SetCodigo(QStringLiteral("10"));
        t->edComplemento->setText(QStringLiteral("vista"));
        t->ckAmbas->setChecked(true);
        t->rgTipoConciliacao->SetItemIndex(2);
        t->ckOrdenarPor->setChecked(true);
        t->rgOrdem->SetItemIndex(TFiltroLancamentoMGR::OrdemData);
        // A centre is ticked here so that the count of zero after reopening shows that ticks are
        // not kept.
        t->SCC->getLista();
        t->SCC->getCC()->setCheck(2);
        // Leaving through cancel still stores the criteria; it just does not apply them.
        d.click(QStringLiteral("spCancelar"));
        EXPECT_EQ(dono()->aplicados, 0) << "cancelling applies nothing";
    }
    // The user has to change before the builder opens, because the criteria are loaded for the
    // current user at that point.
    hostGlobals().WP_CODIGOUSUARIO = kBruno;
    {
        ScreenDriver d;
        Tela *t = abre(d);
        EXPECT_EQ(t->edLoteInicial->text(), QString());
        EXPECT_EQ(t->edDebito->text(), QString());
        EXPECT_FALSE(t->ckAmbas->isChecked());
        EXPECT_EQ(t->rgTipoConciliacao->ItemIndex(), 0);
        // Bruno leaves a different text behind; ana's "vista" further down shows that it did not
        // replace hers.
        t->edComplemento->setText(QStringLiteral("do bruno"));
        d.closeScreen();
    }
    hostGlobals().WP_CODIGOUSUARIO = kAna;
    {
        ScreenDriver d;
        Tela *t = abre(d);
        EXPECT_EQ(t->edLoteInicial->text(), QStringLiteral("A1"));
        EXPECT_EQ(t->edLoteFinal->text(), QStringLiteral("A9"));
        EXPECT_EQ(t->edDebito->text(), QStringLiteral("10"));
        // The account name is shown again too, so a restored code is looked up and not merely
        // written back.
        EXPECT_EQ(t->pnDebito->text(), QStringLiteral("Caixa Geral"));
        EXPECT_EQ(t->edComplemento->text(), QStringLiteral("vista"));
        EXPECT_TRUE(t->ckAmbas->isChecked());
        EXPECT_EQ(t->rgTipoConciliacao->ItemIndex(), 2);
        EXPECT_TRUE(t->ckOrdenarPor->isChecked());
        // The order box and the choice it controls come back together: the group is open and keeps
        // its stored item.
        EXPECT_TRUE(t->rgOrdem->isEnabled());
        EXPECT_EQ(t->rgOrdem->ItemIndex(), TFiltroLancamentoMGR::OrdemData);
        EXPECT_EQ(t->SCC->getCC()->GetCheckedCount(), 0);
        d.click(QStringLiteral("spOk"));
        // The restored criteria also work when applied. Entry 1 has batch A1, debit 10, "vista" in
        // the text, no book mark and no credit reconciliation, and no other entry contains
        // "vista".
        EXPECT_EQ(dono()->chaves(), QList<int>{1});
    }
}

// Loading the unit registers the builder and turns the keep-filter off;
// unloading only unregisters.
TEST_P(FiltroLancamentosTest, CargaDaUnidadeDesligaManterFiltro)
{
    // SetUp has already registered the builder, so the test first unloads it to start from a known
    // state.
    uFiltroLancamentos_Finalization();
    EXPECT_FALSE(ClassRegistry::instance().isRegistered(QStringLiteral("TfrFiltroLancamentos")));
    // Set to true so that the false seen after loading must come from the initialization.
    TLancamentoMGR::FSalvaFazFiltro = true;
    uFiltroLancamentos_Initialization();
    EXPECT_TRUE(ClassRegistry::instance().isRegistered(QStringLiteral("TfrFiltroLancamentos")));
    EXPECT_FALSE(TLancamentoMGR::FSalvaFazFiltro);
    // Raised again before unloading, to show that unloading leaves the flag alone.
    TLancamentoMGR::FSalvaFazFiltro = true;
    uFiltroLancamentos_Finalization();
    EXPECT_TRUE(TLancamentoMGR::FSalvaFazFiltro);
    // The flag and the registry are shared by later tests, so both are put back to the loaded
    // state.
    TLancamentoMGR::FSalvaFazFiltro = false;
    uFiltroLancamentos_Initialization();
}

// The rules of the controls as a user meets them while typing.
TEST_P(FiltroLancamentosTest, RegrasAoDigitar)
{
    // Fields are typed into and left with Tab here because the filling, opening and checking rules
    // run when the user leaves a field. Later steps rely on what earlier ones left, so their order
    // matters.
    ScreenDriver d;
    Tela *t = abre(d);
    // Participants open only for an account that takes them.
    EXPECT_FALSE(t->edPartIniDeb->isEnabled());
    EXPECT_FALSE(t->ckFiltroChavesDiferentes->isEnabled());
    // Account 20 is the one account SetUp marks as taking participants, so leaving the field opens
    // them and the focus goes there instead of to the credit.
    d.type(QStringLiteral("edDebito"), QStringLiteral("20"));
    d.tab();
    EXPECT_EQ(t->edCredito->text(), QStringLiteral("20")) << "the debit account fills the credit";
    EXPECT_TRUE(t->edPartIniDeb->isEnabled());
    EXPECT_TRUE(t->lbPartFinDeb->isEnabled());
    EXPECT_EQ(d.focusedName(), QStringLiteral("edPartIniDeb"));
    // The box needs an account on both sides, and the credit was just filled with 20.
    EXPECT_TRUE(t->ckFiltroChavesDiferentes->isEnabled());
    d.type(QStringLiteral("edPartIniDeb"), QStringLiteral("100"));
    d.tab();
    EXPECT_EQ(t->edPartFinDeb->text(), QStringLiteral("100")) << "the initial participant fills the final";
    EXPECT_EQ(t->pnPartFinDeb->text(), QStringLiteral("Comercial Alfa Ltda"));

    // Another account closes them and forgets the participants.
    d.type(QStringLiteral("edDebito"), QStringLiteral("10"));
    d.tab();
    EXPECT_FALSE(t->edPartIniDeb->isEnabled());
    EXPECT_EQ(t->edPartIniDeb->text(), QString());
    EXPECT_EQ(t->edPartFinDeb->text(), QString());
    EXPECT_EQ(d.focusedName(), QStringLiteral("edCredito"));
    // Blanks count as empty for the different-keys box.
    t->ckFiltroChavesDiferentes->setChecked(true);
    d.type(QStringLiteral("edCredito"), QString());
    d.tab();
    EXPECT_FALSE(t->ckFiltroChavesDiferentes->isEnabled());
    EXPECT_FALSE(t->ckFiltroChavesDiferentes->isChecked());

    // Initial fields fill their final field.
    d.type(QStringLiteral("edChaveInicial"), QStringLiteral("12"));
    d.tab();
    EXPECT_EQ(t->edChaveFinal->text(), QStringLiteral("12"));
    d.type(QStringLiteral("edDCTO"), QStringLiteral("NF-9"));
    d.tab();
    EXPECT_EQ(t->edDCTOAte->text(), QStringLiteral("NF-9"));

    // An initial batch needs a final one.
    d.type(QStringLiteral("edLoteInicial"), QStringLiteral("A1"));
    d.tab();
    d.type(QStringLiteral("edLoteFinal"), QString());
    d.tab();
    EXPECT_EQ(d.takeMessages(),
              QStringList{QStringLiteral("O \"Lote Final\" não poderá ser deixado em branco se o \"Lote Inicial\" for informado.")});
    EXPECT_EQ(d.focusedName(), QStringLiteral("edLoteFinal"));

    // The pending note opens only for "Pendente".
    EXPECT_FALSE(t->edObservacao->isEnabled());
    t->rgTipoConciliacao->SetItemIndex(3);
    EXPECT_TRUE(t->edObservacao->isEnabled());
    // The text is there to be lost: going back to the first option must empty the note, not just
    // disable it.
    t->edObservacao->setText(QStringLiteral("ver"));
    t->rgTipoConciliacao->SetItemIndex(0);
    EXPECT_FALSE(t->edObservacao->isEnabled());
    EXPECT_EQ(t->edObservacao->text(), QString());

    // The extemporaneous date follows its box.
    EXPECT_FALSE(t->dtDataExtemporaneo->isEnabled());
    t->ckApenasLancExtemporaneo->setChecked(true);
    EXPECT_TRUE(t->dtDataExtemporaneo->isEnabled());
    t->dtDataExtemporaneo->SetData(QDate(2024, 3, 31));
    // Unticking clears the date, so GetData answers a null QDate and a forgotten date cannot
    // filter later.
    t->ckApenasLancExtemporaneo->setChecked(false);
    EXPECT_EQ(t->dtDataExtemporaneo->GetData(), QDate());

    // MEP goes with "all types" or the manual type only.
    EXPECT_TRUE(t->ckMetodoEquiPatrimonial->isEnabled());
    // Ticked first, because moving to type 9 has to remove the tick and not only disable the box.
    t->ckMetodoEquiPatrimonial->setChecked(true);
    t->cbTipoLanc->setCurrentIndex(t->cbTipoLanc->findText(TTiposLancamentos::getNomeTipoLancamento(9)));
    EXPECT_FALSE(t->ckMetodoEquiPatrimonial->isEnabled());
    EXPECT_FALSE(t->ckMetodoEquiPatrimonial->isChecked());
    // The manual type is reached from its constant to its code, then its name, then its position
    // in the combo, so the test does not depend on the order of the items.
    t->cbTipoLanc->setCurrentIndex(t->cbTipoLanc->findText(
        TTiposLancamentos::getNomeTipoLancamento(TTiposLancamentos::getCodigoTipoLancamento(tlManual))));
    EXPECT_TRUE(t->ckMetodoEquiPatrimonial->isEnabled());
}

// The order by cost centre wants a split to look at.
TEST_P(FiltroLancamentosTest, OrdemPorCentroDeCusto)
{
    ScreenDriver d;
    Tela *t = abre(d);
    EXPECT_FALSE(t->rgOrdem->isEnabled());
    t->ckOrdenarPor->setChecked(true);
    EXPECT_TRUE(t->rgOrdem->isEnabled());
    // With all entries listed the cost-centre order is still available; the option for entries
    // without a split is what rules it out.
    EXPECT_TRUE(t->rgOrdem->Button(TFiltroLancamentoMGR::OrdemCentroCusto)->isEnabled());
    t->rgTipoRateio->SetItemIndex(2);
    EXPECT_FALSE(t->spCC->isEnabled()) << "no cost centres to choose for entries without a split";
    // The refused choice does not stay selected: the user gets the message and the order falls
    // back to the key.
    t->rgOrdem->SetItemIndex(TFiltroLancamentoMGR::OrdemCentroCusto);
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Selecione a opção de Lançamentos Rateados e/ou Seleção de Centro "
                                                           "de Custo para usar essa ordenação")});
    EXPECT_EQ(t->rgOrdem->ItemIndex(), TFiltroLancamentoMGR::OrdemChave);
    // With split entries selected, the same choice is accepted without a message.
    t->rgTipoRateio->SetItemIndex(1);
    t->rgOrdem->SetItemIndex(TFiltroLancamentoMGR::OrdemCentroCusto);
    EXPECT_EQ(d.takeMessages(), QStringList());
    // Closing the order group while it stands on the cost centre moves it to the value, so a
    // disabled group does not keep an order that depends on a split.
    t->ckOrdenarPor->setChecked(false);
    EXPECT_EQ(t->rgOrdem->ItemIndex(), TFiltroLancamentoMGR::OrdemValor) << "a disabled cost-centre order moves to the value";
}

// "Limpar" empties the criteria but keeps the order and the cost centres.
TEST_P(FiltroLancamentosTest, LimparMantemOrdemECentros)
{
    ScreenDriver d;
    Tela *t = abre(d);
    t->edChaveInicial->setText(QStringLiteral("3"));
    t->edDebito->SetCodigo(QStringLiteral("10"));
    // Validation fills the account name beside the field. Without it the name would be empty from
    // the start, and the check after clearing would prove nothing.
    t->edDebito->Validar();
    t->ckFiscal->setChecked(true);
    t->rgTipoConciliacao->SetItemIndex(2);
    t->cbTipoLanc->setCurrentIndex(2);
    t->ckOrdenarPor->setChecked(true);
    // Batch is used because disabling the order group moves a cost-centre order elsewhere, which
    // would hide whether clearing keeps the choice.
    t->rgOrdem->SetItemIndex(TFiltroLancamentoMGR::OrdemLote);
    t->SCC->getLista();
    t->SCC->getCC()->setCheck(1);
    // Set directly, since company 1 is not a rural producer and cannot open the property
    // selection.
    t->FFiltroImoveis = QStringLiteral("1");
    d.click(QStringLiteral("spLimpaCampos"));
    EXPECT_EQ(t->edChaveInicial->text(), QString());
    EXPECT_EQ(t->edDebito->text(), QString());
    EXPECT_EQ(t->pnDebito->text(), QString());
    EXPECT_FALSE(t->ckFiscal->isChecked());
    // The order box itself is cleared; what is kept is the item chosen in the group it controls.
    EXPECT_FALSE(t->ckOrdenarPor->isChecked());
    EXPECT_EQ(t->rgTipoConciliacao->ItemIndex(), 0);
    EXPECT_EQ(t->cbTipoLanc->currentIndex(), 0);
    EXPECT_EQ(t->rgOrdem->ItemIndex(), TFiltroLancamentoMGR::OrdemLote);
    EXPECT_EQ(t->SCC->getCC()->GetCheckedItens(), QStringLiteral("1"));
    EXPECT_EQ(t->FFiltroImoveis, QString());
}

// What the company and the list kind switch on and off.
TEST_P(FiltroLancamentosTest, RegrasDaEmpresaEDoTipo)
{
    {
        // A company without a cost-centre plan.
        ScreenDriver d;
        // This company's row has null centre plans and is not a rural producer, which explains
        // most of the closed controls below.
        Tela *t = abre(d, kSemCentros);
        EXPECT_FALSE(t->rgTipoRateio->isEnabled());
        EXPECT_EQ(t->rgTipoRateio->ItemIndex(), 0);
        EXPECT_FALSE(t->spCC->isEnabled());
        t->ckOrdenarPor->setChecked(true);
        // The order box is ticked first, so it is the missing plan, not a closed group, that
        // disables this item.
        EXPECT_FALSE(t->rgOrdem->Button(TFiltroLancamentoMGR::OrdemCentroCusto)->isEnabled());
        EXPECT_FALSE(t->cbTipoFCont->isEnabled()) << "not in FCont";
        EXPECT_FALSE(t->spVINCBEM->isEnabled()) << "not a rural producer";
        EXPECT_TRUE(t->gbFormulas->isEnabled());
        // isHidden reports whether the widget itself was hidden, so the answer does not depend on
        // which page or parent is on screen.
        EXPECT_TRUE(t->gbExclusao->isHidden());
        EXPECT_FALSE(t->ckSomenteLixeira->isHidden());
    }
    {
        // The trash: the exclusion data, one date for both ends.
        ScreenDriver d;
        Tela *t = abre(d, kEmpresa, tcLixeiraLancamentos);
        EXPECT_FALSE(t->gbExclusao->isHidden());
        EXPECT_TRUE(t->ckSomenteLixeira->isHidden());
        // One date is entered, and the description must carry it as both start and end.
        t->edDataExclusao->SetData(QDate(2024, 5, 10));
        t->edUsuarioExclusao->SetCodigo(QStringLiteral("7"));
        // Ticked from code even though the user cannot see it, to prove that a hidden box is
        // ignored.
        t->ckSomenteLixeira->setChecked(true);
        d.click(QStringLiteral("spOk"));
        const TFiltroLancamentoMGR &f = dono()->mgr->FFiltroLancamento;
        EXPECT_EQ(f.FDataExclusaoInicial, QDate(2024, 5, 10));
        EXPECT_EQ(f.FDataExclusaoFinal, QDate(2024, 5, 10));
        EXPECT_EQ(f.FUsuarioExclusao, kAna);
        EXPECT_FALSE(f.FApenasLixeira) << "the hidden box counts as unticked";
        // Key 50 was deleted by ana on that day; key 51 was deleted by bruno in March and fails
        // both criteria.
        EXPECT_EQ(dono()->chaves(), QList<int>{50});
    }
    {
        // The template kind.
        ScreenDriver d;
        Tela *t = abre(d, kEmpresa, tcLancamentosPlanilha);
        // These fields stay closed for the template kind even with company 1, where the ordinary
        // list opens most of them. The object name tells which one failed.
        for (QWidget *w : std::initializer_list<QWidget *>{t->edTransacaoInicial, t->rgTipoConciliacao, t->cbTipoLanc,
                                                            t->edCodUsu, t->edDataDigInicial, t->edHoraInicial,
                                                            t->ckApenasLancExtemporaneo, t->ckMetodoEquiPatrimonial,
                                                            t->cbTipoFCont, t->gbFormulas, t->spVINCBEM})
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        EXPECT_TRUE(t->ckSomenteLixeira->isHidden());
        EXPECT_TRUE(t->gbExclusao->isHidden());
        d.closeScreen();
    }
}

// A company in the FCont chooses its FCont type.
TEST_P(FiltroLancamentosTest, TipoFContDaEmpresaNoFCont)
{
    // SetUp gives no company a reference row, which is why the type is closed in the other tests.
    // The row has to exist before the builder opens and decides whether to enable it.
    Sql::exec(conn(), QStringLiteral("INSERT INTO TEMPRESAS_REF (BDCODEMP, BDREFEMP, BDCODPLAPADRAO, BDCODHIST, BDCODCENTROS, "
                                     "BDCODENQFED) VALUES (1, 202401, 1, 1, 1, 'TRUE')"));
    EXPECT_EQ(aplica([](Tela &t) {
                  // ASSERT leaves only this lambda: aplica still applies the filter, and the key
                  // comparison then fails too.
                  ASSERT_TRUE(t.cbTipoFCont->isEnabled());
                  t.cbTipoFCont->setCurrentIndex(TFiltroLancamentoMGR::FContExpurgo);
              }),
              QList<int>{3});
    // Entries with no FCont type at all count as not exported, so everything except entry 3 comes
    // back.
    EXPECT_EQ(aplica([](Tela &t) { t.cbTipoFCont->setCurrentIndex(TFiltroLancamentoMGR::FContNaoExporta); }),
              (QList<int>{1, 2, 4, 5}));
}

// The export: its period, no participants, and the statement handed over.
TEST_P(FiltroLancamentosTest, ExportacaoRecebeOComando)
{
    ScreenDriver d;
    esqueceCriterios();
    // Built by hand because abre creates the owner and the builder in one go, while the fixed
    // period has to be in the owner before the builder asks for it.
    auto *dono = new DonoFiltroTeste(kEmpresa, tcExportacaoLancViaArquivo);
    dono->periodoIni = QStringLiteral("01/03/2024");
    dono->periodoFim = QStringLiteral("31/03/2024");
    auto *t = d.exibe(new Tela(dono, dono->edCODEMP, nullptr, tcExportacaoLancViaArquivo));
    EXPECT_EQ(t->edDataLanInicial->text(), QStringLiteral("01/03/2024"));
    // The owner dictates the period, so the user sees the dates but cannot change them.
    EXPECT_FALSE(t->edDataLanInicial->isEnabled());
    EXPECT_FALSE(t->edDataLanFinal->isEnabled());
    // Account 20 does take participants, so it is the export kind that keeps them closed.
    d.type(QStringLiteral("edDebito"), QStringLiteral("20"));
    d.tab();
    EXPECT_FALSE(t->edPartIniDeb->isEnabled()) << "participants stay closed for the export";
    // Typing the debit filled the credit with 20 as well. Left like that, the criterion would mean
    // "account 20 on either side" and would add entry 4, which credits it within the period.
    t->edCredito->clear();
    d.click(QStringLiteral("spOk"));
    EXPECT_EQ(d.takeMessages(), QStringList());
    ASSERT_EQ(dono->aplicados, 1);
    EXPECT_EQ(dono->mgr->FFiltroLancamento.FDataLanInicial, QDate(2024, 3, 1));
    // The export owner only stored the statement, so the test runs it here to see the entries:
    // entry 3 is the one that debits 20 in March.
    dono->mgr->CommandText(dono->ultimo);
    EXPECT_EQ(dono->chaves(), QList<int>{3});
    // This owner is not in the fixture's list, so the test deletes it while the connection is
    // still there.
    delete dono;
}

// Rural properties: the choice of a rural producer, kept until the next choice.
TEST_P(FiltroLancamentosTest, ImoveisRurais)
{
    ScreenDriver d;
    Tela *t = abre(d, kProdutor);
    // Of the four companies, only this one is registered as a rural producer.
    ASSERT_TRUE(t->spVINCBEM->isEnabled());
    d.click(QStringLiteral("spVINCBEM"));
    auto *lista = t->findChild<TfrLista_Selecao_Padrao_QZM *>(QStringLiteral("frSelecaoImoveis"));
    ASSERT_NE(lista, nullptr);
    EXPECT_EQ(lista->windowTitle(), QStringLiteral("Seleção de imóveis"));
    ASSERT_EQ(lista->Count(), 2);
    EXPECT_EQ(lista->Texto(1, 1), QStringLiteral("Fazenda Rio Claro"));
    // The form is locked while the list is open, so the criteria cannot change under it.
    EXPECT_FALSE(t->pnCadastro_Padrao_Filho->isEnabled());
    // Row 1 is the second property, because rows count from zero. Its code is 2, and the code is
    // what ends up in the filter.
    lista->SetMarcado(1, true);
    lista->spOKClick();
    // Lets pending events run before the result is read, so that the closing of the list has taken
    // effect.
    d.processEvents();
    EXPECT_EQ(t->FFiltroImoveis, QStringLiteral("2"));
    EXPECT_TRUE(t->pnCadastro_Padrao_Filho->isEnabled());

    // Cancelling keeps the previous list.
    d.click(QStringLiteral("spVINCBEM"));
    // Looked up again because the first list was closed; its old pointer must not be used.
    lista = t->findChild<TfrLista_Selecao_Padrao_QZM *>(QStringLiteral("frSelecaoImoveis"));
    ASSERT_NE(lista, nullptr);
    // Reopening shows the earlier choice already ticked.
    EXPECT_TRUE(lista->Marcado(1));
    // Ticking another row and cancelling must leave "2"; accepting would have added property 1.
    lista->SetMarcado(0, true);
    lista->spCancelarClick();
    d.processEvents();
    EXPECT_EQ(t->FFiltroImoveis, QStringLiteral("2"));
    d.click(QStringLiteral("spOk"));
    // The producer has no entries, so the "nothing found" message is expected and taken; the
    // description is what counts.
    d.takeMessages();
    EXPECT_EQ(dono()->mgr->FFiltroLancamento.FImoveisRurais, QStringLiteral("2"));
}

// The screen's own composition of the statement: the same criteria, every
// value bound.
TEST_P(FiltroLancamentosTest, ComposicaoDireta)
{
    // These cases run through MontaFiltroDireto and pMontaFiltro instead of the apply button.
    // Several repeat rows of the first table, so both roads are held to the same results.
    const struct {
        const char *nome;
        std::function<void(Tela &)> montar;
        QList<int> esperado;
    } casos[] = {
        {"sem criterio", [](Tela &) {}, {1, 2, 3, 4, 5}},
        {"mesma conta", [](Tela &t) {
             t.edDebito->SetCodigo(QStringLiteral("10"));
             t.edCredito->SetCodigo(QStringLiteral("10"));
         }, {1, 4, 5}},
        {"mesma conta invertida", [](Tela &t) {
             t.edDebito->SetCodigo(QStringLiteral("10"));
             t.edCredito->SetCodigo(QStringLiteral("10"));
             t.ckInverteFiltroContas->setChecked(true);
         }, {2, 3}},
        {"aspas no complemento", [](Tela &t) { t.edComplemento->setText(QStringLiteral("O'BRIEN")); }, {2}},
        {"percentual no complemento", [](Tela &t) { t.edComplemento->setText(QStringLiteral("50%")); }, {2}},
        {"so documento ate", [](Tela &t) { t.edDCTOAte->setText(QStringLiteral("NF-002")); }, {1, 2}},
        {"participantes dos dois lados", [](Tela &t) {
             // The two sides widen each other: entry 3 has a participant only on the debit and
             // entry 4 only on the credit, so requiring both would find nothing. The debit range
             // has just its start.
             t.edPartIniDeb->SetCodigo(QStringLiteral("100"));
             t.edPartIniCre->SetCodigo(QStringLiteral("101"));
             t.edPartFinCre->SetCodigo(QStringLiteral("101"));
         }, {3, 4}},
        {"sem formula sozinho", [](Tela &t) { t.ckLancSemFormula->setChecked(true); }, {1, 2, 4, 5}},
        {"DLPA ou sem formula", [](Tela &t) {
             // Either condition is enough: entry 3 is the DLPA one and the other four have no
             // formula, so together they cover the whole list.
             t.ckDLPA->setChecked(true);
             t.ckLancSemFormula->setChecked(true);
         }, {1, 2, 3, 4, 5}},
        {"centro de custo", [](Tela &t) {
             // The centre is ticked before the order is chosen, because ordering by cost centre
             // needs a split or a chosen centre.
             t.SCC->getLista();
             t.SCC->getCC()->setCheck(2);
             t.ckOrdenarPor->setChecked(true);
             t.rgOrdem->SetItemIndex(TFiltroLancamentoMGR::OrdemCentroCusto);
         }, {5}},
        {"conciliados", [](Tela &t) { t.rgTipoConciliacao->SetItemIndex(1); }, {1, 5}},
        {"livros", [](Tela &t) { t.ckAmbas->setChecked(true); }, {1, 4, 5}},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        esqueceCriterios();
        ScreenDriver d;
        Tela *t = abre(d);
        caso.montar(*t);
        // Nothing the user typed is in the statement's text.
        const TComandoSql cmd = t->MontaFiltroDireto();
        // Checked for every case, though it matters for those that type these words: the values
        // must travel as parameters.
        EXPECT_FALSE(cmd.sql().contains(QStringLiteral("BRIEN"), Qt::CaseInsensitive));
        EXPECT_FALSE(cmd.sql().contains(QStringLiteral("NF-002")));
        // Composes and hands the statement to the owner, which runs it; the call above only built
        // it for inspection.
        t->pMontaFiltro();
        EXPECT_EQ(dono()->chaves(), caso.esperado);
        EXPECT_FALSE(d.screen() == nullptr) << "the direct composition leaves the screen open";
        // Drained so that a message from one case is not left over; the messages are not part of
        // what this test checks.
        d.takeMessages();
    }
}

// The branches of the selector, and the conditions alone for the export.
TEST_P(FiltroLancamentosTest, ComposicaoDiretaFiliaisEExportacao)
{
    ScreenDriver d;
    esqueceCriterios();
    auto *dono = new DonoFiltroTeste(kEmpresa, tcLancamentos);
    // The manager is widened to both companies; the owner's constructor had limited it to company
    // 1.
    dono->mgr->FFiltroLancamento.SetEmpresas(QStringLiteral("1,2"));
    auto *filiais = new TSelecionaFiliais_QZM(dono);
    // The selector needs the company edit before it loads the branches, since they depend on that
    // company.
    filiais->SetEditEmpresa(dono->edCODEMP);
    filiais->getLista(false);
    auto *t = d.exibe(new Tela(dono, dono->edCODEMP, filiais, tcLancamentos));
    // With an end date alone, entry 5 of April drops out, while the March entry of company 2
    // stays.
    t->edDataLanFinal->SetData(QDate(2024, 3, 31));
    t->pMontaFiltro();
    QStringList linhas;
    // Lines carry company and key, because key 1 exists in both companies and would look like a
    // duplicate.
    for (dono->mgr->First(); !dono->mgr->EOF(); dono->mgr->Next())
        linhas << QStringLiteral("%1:%2").arg(dono->mgr->FN("BDCODEMP").AsInteger()).arg(dono->mgr->FN("BDCHAVE").AsInteger());
    std::sort(linhas.begin(), linhas.end());
    EXPECT_EQ(linhas, (QStringList{QStringLiteral("1:1"), QStringLiteral("1:2"), QStringLiteral("1:3"), QStringLiteral("1:4"),
                                   QStringLiteral("2:1")}));

    // No branch ticked: nothing but entries posted to branch "0".
    filiais->getFiliais()->CheckTodos(false);
    t->pMontaFiltro();
    EXPECT_EQ(d.takeMessages(), QStringList{kNenhum});
    d.closeScreen();
    // Deleted before the second half opens its own owner; the selector was created with this owner
    // as its parent.
    delete dono;

    auto *exp = new DonoFiltroTeste(kEmpresa, tcExportacaoLancViaArquivo);
    auto *te = d.exibe(new Tela(exp, exp->edCODEMP, nullptr, tcExportacaoLancViaArquivo));
    te->edComplemento->setText(QStringLiteral("x'"));
    te->pMontaFiltro();
    // The export receives the conditions without a SELECT, with the order held apart in ordem.
    EXPECT_FALSE(exp->ultimo.corpo.startsWith(QStringLiteral("SELECT"))) << exp->ultimo.corpo.toStdString();
    EXPECT_TRUE(exp->ultimo.corpo.contains(QStringLiteral("LAN.BDCOMPL")));
    EXPECT_EQ(exp->ultimo.ordem, QStringLiteral(" ORDER BY LAN.BDCHAVE DESC, LAN.BDCODEMP"));
    // The complement is searched as "Aplicar" searches it: in the entry and in its long complement.
    EXPECT_EQ(exp->ultimo.params, (QVariantList{QStringLiteral("%x'%"), QStringLiteral("%x'%")}));
    d.closeScreen();
    delete exp;
}

// The direct road asks the entry manager for its statement: for the same
// options it lists the same entries, in the same order, as "Aplicar", and
// its conditions are the manager's text with the same bound values.
TEST_P(FiltroLancamentosTest, ComposicaoDiretaIgualAoManager)
{
    // Expected keys are in list order. Without a chosen order the highest key comes first, so "sem
    // criterio" gives 5 down to 1.
    const struct {
        const char *nome;
        std::function<void(Tela &)> montar;
        QList<int> esperado;   // in the list's order
    } casos[] = {
        {"sem criterio", [](Tela &) {}, {5, 4, 3, 2, 1}},
        {"transacoes", [](Tela &t) { t.edTransacaoInicial->setText(QStringLiteral("501")); }, {2}},
        {"lotes com espacos", [](Tela &t) {
             // The stray blanks must be trimmed and the case ignored, so the range is A2 to A3 as
             // in the first table.
             t.edLoteInicial->setText(QStringLiteral(" a2"));
             t.edLoteFinal->setText(QStringLiteral("A3 "));
         }, {4, 2}},
        // Entries with no reconciliation mark on a side count as not reconciled.
        {"nao conciliados", [](Tela &t) { t.rgTipoConciliacao->SetItemIndex(2); }, {4, 3, 2, 1}},
        {"conciliacao pendente", [](Tela &t) { t.rgTipoConciliacao->SetItemIndex(3); }, {3}},
        {"conta invertida", [](Tela &t) {
             t.edDebito->SetCodigo(QStringLiteral("10"));
             t.edCredito->SetCodigo(QStringLiteral("10"));
             t.ckInverteFiltroContas->setChecked(true);
         }, {3, 2}},
        {"historico invertido", [](Tela &t) {
             t.edCodTPHI->SetCodigo(QStringLiteral("2"));
             t.ckInverteFiltroHistoricos->setChecked(true);
         }, {5, 4, 3, 1}},
        {"complemento com curinga", [](Tela &t) { t.edComplemento->setText(QStringLiteral("e_x")); }, {3}},
        {"complemento minusculo", [](Tela &t) { t.edComplemento->setText(QStringLiteral("venda")); }, {1}},
        {"tipo de lancamento", [](Tela &t) {
             t.cbTipoLanc->setCurrentIndex(t.cbTipoLanc->findText(TTiposLancamentos::getNomeTipoLancamento(9)));
         }, {3}},
        {"usuario e hora", [](Tela &t) {
             // Bruno typed only entry 2, at 14:30, which is after the 09:00 start; the end is left
             // open.
             t.edCodUsu->SetCodigo(QStringLiteral("8"));
             t.edHoraInicial->setText(QStringLiteral("09:00:00"));
         }, {2}},
        {"documentos", [](Tela &t) {
             // Documents compare as text: NF-010 sits on the upper limit and is included, NF-001
             // is below the lower one, and entries without a document drop out.
             t.edDCTO->setText(QStringLiteral("NF-002"));
             t.edDCTOAte->setText(QStringLiteral("NF-010"));
         }, {3, 2}},
        {"DLPA ou sem formula", [](Tela &t) {
             t.ckDLPA->setChecked(true);
             t.ckLancSemFormula->setChecked(true);
         }, {5, 4, 3, 2, 1}},
        {"rateados", [](Tela &t) { t.rgTipoRateio->SetItemIndex(1); }, {5}},
        {"nao rateados", [](Tela &t) { t.rgTipoRateio->SetItemIndex(2); }, {4, 3, 2, 1}},
        {"centro de custo", [](Tela &t) {
             t.SCC->getLista();
             t.SCC->getCC()->setCheck(2);
         }, {5}},
        {"ordem por valor", [](Tela &t) {
             // Largest value first: 250, 100, 80, 60, 40.
             t.ckOrdenarPor->setChecked(true);
             t.rgOrdem->SetItemIndex(TFiltroLancamentoMGR::OrdemValor);
         }, {2, 1, 3, 4, 5}},
        {"ordem por historico", [](Tela &t) {
             // Entries with a history lead, and the three without one follow with the highest key
             // first.
             t.ckOrdenarPor->setChecked(true);
             t.rgOrdem->SetItemIndex(TFiltroLancamentoMGR::OrdemHistorico);
         }, {2, 1, 5, 4, 3}},
    };
    // Unlike chaves, this keeps the order in which the manager returns the rows, because the order
    // is part of what is compared.
    auto lista = [this] {
        QList<int> out;
        for (dono()->mgr->First(); !dono()->mgr->EOF(); dono()->mgr->Next())
            out << dono()->mgr->FN("BDCHAVE").AsInteger();
        return out;
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        esqueceCriterios();
        ScreenDriver d;
        Tela *t = abre(d);
        caso.montar(*t);
        const TComandoSql direto = t->MontaFiltroDireto();
        // The direct road runs first because it leaves the screen open. The second call then
        // writes the description that the manager's own statement below is built from.
        t->pMontaFiltro();
        const QList<int> direta = lista();
        t->pMontaFiltro_X();
        const QList<int> peloManager = lista();
        EXPECT_EQ(d.takeMessages(), QStringList());
        EXPECT_EQ(direta, caso.esperado);
        EXPECT_EQ(peloManager, caso.esperado);

        // The manager's own statement over the description "Aplicar" wrote:
        // the same scope and conditions, the same values.
        const TComandoSql manager = dono()->mgr->getFiltroLancamentoFast(false, true, false, false);
        // Only the text from WHERE onwards is compared, so the two statements may differ in what
        // they select.
        const QString condicoes = manager.corpo.mid(manager.corpo.indexOf(QStringLiteral(" WHERE ")));
        EXPECT_TRUE(direto.corpo.endsWith(condicoes)) << direto.corpo.toStdString() << "\n" << condicoes.toStdString();
        // Same values in the same order; a difference would bind a value to the wrong condition
        // even where the text agrees.
        EXPECT_EQ(direto.params, manager.params);
    }
}

// The round trip with the entry query: its "Filtrar" opens the builder over
// it, "Aplicar" filters its list; a filter that finds nothing gives the full
// list back.
TEST_P(FiltroLancamentosTest, FiltraAConsultaDeLancamentos)
{
    // The query works on March 2024 here; TearDown sets the reference back to 0.
    hostGlobals().WP_REFERENCIA = 202403;
    // SetUp registers only the builder, and the driver opens the query through its registered
    // name.
    if (!ClassRegistry::instance().isRegistered(QStringLiteral("TfrConsultaLancamento")))
        uConsultaLancamento_Initialization();
    // The host's data modules, which the query's account descriptions use.
    QObject host;
    createFrameworkDataModules(&host);
    ScreenDriver d;
    auto *q = d.open<TfrConsultaLancamento>(QStringLiteral("TfrConsultaLancamento"));
    ASSERT_NE(q, nullptr);
    d.click(QStringLiteral("spFiltrar"));
    EXPECT_FALSE(q->isEnabled()) << "the query waits for the builder";
    // The driver acts on one screen at a time, so it has to be pointed at the builder before its
    // fields and buttons are used.
    auto *t = qobject_cast<Tela *>(d.switchTo(QStringLiteral("frFiltroLancamentos")));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Dono(), q);
    EXPECT_EQ(t->GetTipoConsulta(), tcLancamentos);
    t->edChaveInicial->setText(QStringLiteral("2"));
    t->edChaveFinal->setText(QStringLiteral("3"));
    d.click(QStringLiteral("spOk"));
    EXPECT_EQ(d.takeMessages(), QStringList());
    EXPECT_TRUE(q->isEnabled());
    // Either state counts, as the button may show the active filter as checked or as held down.
    EXPECT_TRUE(q->spFiltrar->isChecked() || q->spFiltrar->isDown());
    EXPECT_TRUE(q->GetRegistrosFiltrados());
    QStringList linhas;
    for (q->FLancamentoDAO->First(); !q->FLancamentoDAO->EOF(); q->FLancamentoDAO->Next())
        linhas << QStringLiteral("%1:%2").arg(q->FLancamentoDAO->FN("BDCODEMP").AsInteger()).arg(q->FLancamentoDAO->FN("BDCHAVE").AsInteger());
    std::sort(linhas.begin(), linhas.end());
    EXPECT_EQ(linhas, (QStringList{QStringLiteral("1:2"), QStringLiteral("1:3")}));

    // The builder has closed, so the driver is sent back to the query before its button is clicked
    // again.
    d.switchTo(q->objectName());
    d.click(QStringLiteral("spFiltrar"));
    t = qobject_cast<Tela *>(d.switchTo(QStringLiteral("frFiltroLancamentos")));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->edChaveInicial->text(), QStringLiteral("2")) << "the last criteria come back";
    // Both ends are replaced, because the stored criteria brought back 2 and 3.
    t->edChaveInicial->setText(QStringLiteral("99"));
    t->edChaveFinal->setText(QStringLiteral("99"));
    d.click(QStringLiteral("spOk"));
    EXPECT_EQ(d.takeMessages(), QStringList{kNenhum});
    EXPECT_FALSE(q->GetRegistrosFiltrados());
    // More rows than the two filtered before, so the query dropped the filter instead of keeping
    // the old result or an empty one.
    EXPECT_GT(q->FLancamentoDAO->RecordCount(), 2) << "the full list is back";
    EXPECT_TRUE(q->isEnabled());
}

// The window as the user sees it.
TEST_P(FiltroLancamentosTest, AparenciaDaTela)
{
    ScreenDriver d;
    // The trash kind is opened because it also shows the exclusion group.
    Tela *t = abre(d, kEmpresa, tcLixeiraLancamentos);
    EXPECT_EQ(t->windowTitle(), QStringLiteral("Filtro de lançamentos"));
    EXPECT_EQ(t->spOk->text(), QStringLiteral("Aplicar"));
    EXPECT_EQ(t->ckAmbas->text(), QStringLiteral("Ambas:"));
    // The order of these texts matters: tests and screen use the constants of TFiltroLancamentoMGR
    // as positions in this group.
    EXPECT_EQ(t->rgOrdem->Items(), (QStringList{QStringLiteral("Chave"), QStringLiteral("Data"), QStringLiteral("Histórico"),
                                               QStringLiteral("Lote"), QStringLiteral("Valor"),
                                               QStringLiteral("Centro de custo")}));
    // Account 20 opens the participant fields, so the picture shows them enabled and filled in
    // beside the account.
    d.type(QStringLiteral("edDebito"), QStringLiteral("20"));
    d.tab();
    // Sized to its own hint so that the picture does not depend on the window the platform
    // happened to give.
    t->resize(t->sizeHint());
    d.screenshot(QStringLiteral("filtro_lancamentos"));
    // Page Down applies.
    d.key(Qt::Key_PageDown);
    EXPECT_TRUE(d.screen() == nullptr);
}

// TEST_P cases do not run until they are instantiated; this line does so for the database
// backends.
ZORV_ON_EACH_BACKEND(FiltroLancamentosTest);

} // namespace
} // namespace zorv::test
