// The partner's entry dialog of a profit distribution: how it fills from the
// grid row and the partners register, the participant and history rules,
// the complement's variables, the check chain and what confirming writes
// back into the row.

#include "tests/period_end/DistribuicaoTelaFixture.h"

#include "period_end/uLancamentoDistribuicaoLucros.h"
#include "platform/rtl/Currency.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Numerico_Padrao_QZM.h"
#include "platform/ui/TEdit_String_Complemento_ZorvantA.h"
#include "platform/ui/TPackagesUtil.h"

#include <QLabel>
#include <QToolButton>

#include <functional>

namespace zorv::test {
namespace {

// The grid row the dialog edits: the partners grid's columns that matter
// to it, one row per partner.
struct LinhaSocio {
    // Partner 7 is the one whose accounts and participants the tests expect from the register;
    // another code would change most of the expected values below.
    int socio = 7;
    QString nome = QStringLiteral("Maria Souza");
    // The default amounts add up: 850 net + 50 agreement + 100 withheld = 1000 moved.
    Currency movimento = Currency(1000);
    Currency liquido = Currency(850);
    Currency convenio = Currency(50);
    Currency irrf = Currency(100);
    Currency irrfAnt;
    // Left as invalid variants, these reach the row as nulls, which the dialog takes as "no
    // override" and replaces with the distribution account, the register's account and the default
    // complement.
    QVariant debito, credito, complemento;
};

// Stands in for the grid's screen: an owner window, an in-memory partners dataset and the receipt
// date field. abre adds a row and opens the dialog on it; the tests then inspect the dialog or the
// same row.
class LancamentoDistribuicaoTela : public DistribuicaoTelaBase {
protected:
    void SetUp() override
    {
        DistribuicaoTelaBase::SetUp();
        // Registers the dialog only if nobody has done so yet, and remembers it, so that TearDown
        // undoes just its own registration.
        m_registrou = !ClassRegistry::instance().isRegistered(QStringLiteral("TfrLancamentoDistribuicaoLucros"));
        if (m_registrou)
            uLancamentoDistribuicaoLucros_Initialization();
        // Plays the screen that launches the dialog and is passed as parent to the date field and
        // the dataset. The dialog disables it while open, which the tests check.
        m_dono = std::make_unique<QWidget>();
        m_dono->setObjectName(QStringLiteral("frProcessoDistribuicaoLucros"));
        edRecibo = new TEdit_Date_Padrao_QZM(tdData, m_dono.get());
        edRecibo->setObjectName(QStringLiteral("edDataRecibo"));
        edRecibo->SetData(QDate(2025, 1, 31));
        // Created with tpMemory, so rows are added, confirmed and emptied here without touching
        // the partners table.
        socios = new TDAOFactory(m_dono.get(), QString(), QString(), QStringLiteral("EMPRESAS_TSOC"), dtFireBird,
                                 tpMemory);
        ClientDataSet &ds = socios->DataSet();
        // All the columns are defined before CreateDataSet builds the structure from them. The
        // participant, history and tax account columns are not filled by poeLinha, so they start
        // out null.
        for (const char *n : {"BDCODSOC", "BDDEBITO", "BDCREDITO", "BDCREDITOCONV", "BDTERDEB", "BDTERCRE",
                              "BDTERCRECONV", "BDHISTORICO", "bdCodIRRFCred", "bdCodIRSocAtivo"})
            ds.AddFieldDef(QString::fromLatin1(n), FieldType::Integer);
        for (const char *n : {"BDMOVIMENTO", "BDLIQUIDO", "BDCONVENIO", "BDIRRF", "BDIRRFANT"})
            ds.AddFieldDef(QString::fromLatin1(n), FieldType::Currency);
        ds.AddFieldDef(QStringLiteral("BDNOMSOC"), FieldType::String, 150);
        // The 200 characters here, and the 15 of BDDCTO, are the same limits the tests expect as
        // maximum lengths in the dialog.
        ds.AddFieldDef(QStringLiteral("BDCOMPL"), FieldType::String, 200);
        ds.AddFieldDef(QStringLiteral("BDDCTO"), FieldType::String, 15);
        ds.CreateDataSet();
    }

    void TearDown() override
    {
        // The owner goes first, while the dialog class is still registered and the base fixture is
        // still up. edRecibo and socios were created under it and must not be used afterwards.
        m_dono.reset();
        if (m_registrou)
            uLancamentoDistribuicaoLucros_Finalization();
        DistribuicaoTelaBase::TearDown();
    }

    void poeLinha(const LinhaSocio &l)
    {
        ClientDataSet &ds = socios->DataSet();
        // The appended row stays current after Post, and it is the one the dialog reads and
        // writes; tests read the result from the same cursor position.
        ds.Append();
        ds.FN("BDCODSOC").SetAsInteger(l.socio);
        ds.FN("BDNOMSOC").SetAsString(l.nome);
        ds.FN("BDMOVIMENTO").SetAsCurrency(l.movimento);
        ds.FN("BDLIQUIDO").SetAsCurrency(l.liquido);
        ds.FN("BDCONVENIO").SetAsCurrency(l.convenio);
        ds.FN("BDIRRF").SetAsCurrency(l.irrf);
        ds.FN("BDIRRFANT").SetAsCurrency(l.irrfAnt);
        // SetValue is used for these three because a null has to stay a null; a typed setter would
        // need a concrete number or text.
        ds.FN("BDDEBITO").SetValue(l.debito);
        ds.FN("BDCREDITO").SetValue(l.credito);
        ds.FN("BDCOMPL").SetValue(l.complemento);
        ds.Post();
    }

    TfrLancamentoDistribuicaoLucros *abre(ScreenDriver &d, const LinhaSocio &l = LinhaSocio())
    {
        // The row must be posted before the dialog is created, since the dialog fills its fields
        // from it while loading.
        poeLinha(l);
        TListaObj p;
        // The parameters are positional: the company, the dataset, the distribution account and
        // the receipt date field. The dataset and the field go by reference, so confirming changes
        // the very row the test holds.
        p.AddInteger(1).AddRef(socios).AddInteger(21).AddRef(edRecibo);
        auto *t = TPackagesUtil::CarregaFormParamsObj(QStringLiteral("TfrLancamentoDistribuicaoLucros"), m_dono.get(), p);
        // Not fatal: a null dialog is reported here, and the test then goes on with whatever adopt
        // returns.
        EXPECT_NE(t, nullptr);
        // The cast gives null if the launcher created another class, so a mismatch does not pass
        // for the right dialog.
        return qobject_cast<TfrLancamentoDistribuicaoLucros *>(d.adopt(t));
    }

    static void poe(TEdit_Codigo_Search_QZM *ed, int codigo)
    {
        // Setting the number does not stand for a typed entry by itself; Validar runs the rules
        // tied to leaving the field, such as enabling its participant. A code of 0 leaves the
        // field empty.
        ed->SetValorInteger(codigo);
        ed->Validar();
    }

    std::unique_ptr<QWidget> m_dono;
    TEdit_Date_Padrao_QZM *edRecibo = nullptr;
    TDAOFactory *socios = nullptr;
    bool m_registrou = false;
};

TEST_P(LancamentoDistribuicaoTela, FillsFromTheRowAndTheRegister)
{
    // A local driver is destroyed when the test body ends, before TearDown deletes the owner
    // window.
    ScreenDriver d;
    auto *t = abre(d);
    EXPECT_EQ(t->windowTitle(), QStringLiteral("Lançamento de distribuição de lucros"));
    EXPECT_EQ(t->edCODEMP->ValorInteger(), 1);
    EXPECT_EQ(t->edCODSOC->ValorInteger(), 7);
    EXPECT_EQ(t->dtDATA->GetData(), QDate(2025, 1, 31));
    // No override in the row: the distribution account, then the register.
    EXPECT_EQ(t->edDebito->ValorInteger(), 21);
    EXPECT_TRUE(t->edCODTERCEIROD->IsBlank());
    // The row has no credit account, so 31 and its participant 501 come from the partner's
    // register; the agreement and tax accounts below follow the same path.
    EXPECT_EQ(t->edCredito->ValorInteger(), 31);
    EXPECT_EQ(t->edCODTERCEIROC->ValorInteger(), 501);
    EXPECT_EQ(t->edCreditoConv->ValorInteger(), 32);
    EXPECT_EQ(t->edCODTERCEIROConv->ValorInteger(), 502);
    EXPECT_EQ(t->edCodIRRFCred->ValorInteger(), 33);
    EXPECT_EQ(t->edCodIRSocAtivo->ValorInteger(), 34);
    // Each amount is a copy of a row column: BDMOVIMENTO, BDLIQUIDO, BDCONVENIO and BDIRRF, in
    // this order.
    EXPECT_EQ(t->edVALOR->GetValor(), Currency(1000));
    EXPECT_EQ(t->edValorLiq->GetValor(), Currency(850));
    EXPECT_EQ(t->edValorConv->GetValor(), Currency(50));
    EXPECT_EQ(t->edValorCodIRRFCred->GetValor(), Currency(100));
    // The gross and tax amounts are shown but cannot be typed over in the dialog.
    EXPECT_FALSE(t->edVALOR->isEnabled());
    EXPECT_FALSE(t->edValorCodIRRFCred->isEnabled());
    // Account 21 takes no participant; 31 and 32 do.
    EXPECT_FALSE(t->edCODTERCEIROD->isEnabled());
    EXPECT_FALSE(t->lbCODTERCEIROD->isEnabled());
    EXPECT_TRUE(t->edCODTERCEIROC->isEnabled());
    EXPECT_TRUE(t->edCODTERCEIROConv->isEnabled());
    // With no complement stored in the row, the dialog builds this default from the partner's
    // name.
    EXPECT_EQ(t->edCOMPL->text(), QStringLiteral("Recibo de distribuição de lucros para Maria Souza"));
    EXPECT_EQ(t->edCOMPL->maxLength(), 200);
    EXPECT_EQ(t->edDCTO->maxLength(), 15);
    // The grid's screen waits for the dialog.
    EXPECT_FALSE(m_dono->isEnabled());
    EXPECT_TRUE(t->isEnabled());
    d.screenshot(QStringLiteral("lancamento_distribuicao_lucros"));
    EXPECT_TRUE(d.closeScreen());
    // Closing has to enable the owner again, or the grid's screen would stay blocked.
    EXPECT_TRUE(m_dono->isEnabled());
}

TEST_P(LancamentoDistribuicaoTela, RowOverridesAndAStoredComplementWin)
{
    ScreenDriver d;
    LinhaSocio l;
    // Takes the place of account 21, which was passed in as the distribution account.
    l.debito = 35;
    // 32 replaces the register's 31 for the net amount. The register's own agreement account is
    // also 32, but no check runs while the dialog is just being filled.
    l.credito = 32;
    l.complemento = QStringLiteral("Texto já guardado");
    auto *t = abre(d, l);
    EXPECT_EQ(t->edDebito->ValorInteger(), 35);
    EXPECT_EQ(t->edCredito->ValorInteger(), 32);
    EXPECT_EQ(t->edCOMPL->text(), QStringLiteral("Texto já guardado"));
}

TEST_P(LancamentoDistribuicaoTela, ParticipantFollowsItsAccountAndHistoryWithAsteriskFillsTheComplement)
{
    ScreenDriver d;
    auto *t = abre(d);
    // Account 35 takes no participant: the field is disabled and cleared.
    poe(t->edCredito, 35);
    // The field was enabled and held 501 after loading, so the change of account has to undo both.
    EXPECT_FALSE(t->edCODTERCEIROC->isEnabled());
    EXPECT_FALSE(t->lbCODTERCEIROC->isEnabled());
    EXPECT_TRUE(t->edCODTERCEIROC->IsBlank());
    // The opposite direction: the debit participant was disabled under account 21 and opens up as
    // soon as an account that takes one is entered.
    poe(t->edDebito, 31);
    EXPECT_TRUE(t->edCODTERCEIROD->isEnabled());

    // The text of history 6 has no asterisk, so the complement already in the field is kept.
    poe(t->edCODTPHI, 6);
    EXPECT_EQ(t->edCOMPL->text(), QStringLiteral("Recibo de distribuição de lucros para Maria Souza"));
    poe(t->edCODTPHI, 5);
    // The history's text replaces the default complement, and the asterisk itself stays in it.
    EXPECT_EQ(t->edCOMPL->text(), QStringLiteral("Distribuição de lucros * conforme ata"));
}

// Each case starts from the filled dialog (debit 21, net 31/501, agreement
// 32/502 worth 50,00, IRRF 33, IR to compensate 34, default complement),
// changes some fields and expects the findings in order with the control
// the focus goes to.
struct CasoCadeia {
    const char *nome;
    // Receives the open dialog and changes it through its fields, in the order a user would.
    std::function<void(TfrLancamentoDistribuicaoLucros &)> muda;
    QStringList linhas;
    // An empty name means that no control is handed back, which goes with an empty list of
    // findings.
    const char *foco;
};

TEST_P(LancamentoDistribuicaoTela, CheckChainStopsAtTheFirstAccountFinding)
{
    // Adds the "> " mark that begins each finding, and reads the literal as UTF-8 for its accents.
    const auto L = [](const char *s) { return QStringLiteral("> ") + QString::fromUtf8(s); };
    const QString semHistorico = L("Lançamento sem histórico e complemento. Pelo menos um deve ser preenchido, pois é "
                                   "obrigatório para o ^Sped-^ECD^.");
    // The account comparisons, the history rule and the participant rules form separate groups:
    // the first account finding hides later account findings, while the other groups still run.
    // With several findings, the focus goes to the control of the last one listed.
    const std::vector<CasoCadeia> casos = {
        {"filled as loaded", [](auto &) {}, {}, ""},
        {"debit empty", [](auto &t) { poe(t.edDebito, 0); },
         {L("Contas Débito ou Líquido(crédito) não informadas.")}, "edDebito"},
        {"net empty", [](auto &t) { poe(t.edCredito, 0); },
         {L("Contas Débito ou Líquido(crédito) não informadas.")}, "edDebito"},
        {"agreement account empty with a value", [](auto &t) { poe(t.edCreditoConv, 0); },
         {L("Conta Convênio(crédito) não informada.")}, "edCreditoConv"},
        {"agreement account empty without a value",
         [](auto &t) {
             // Account and amount are both emptied: the agreement account is required only while
             // there is an amount for it.
             poe(t.edCreditoConv, 0);
             t.edValorConv->SetValor(Currency());
         },
         {}, ""},
        {"debit = net, same participant",
         [](auto &t) {
             // The debit becomes 31/501, exactly the net side, so the entry would debit and credit
             // the same place.
             poe(t.edDebito, 31);
             poe(t.edCODTERCEIROD, 501);
         },
         {L("Contas Debito/Líquido(crédito) e participantes iguais.")}, "edDebito"},
        {"debit = net, other participant",
         [](auto &t) {
             // The same account with participant 502 against 501 is accepted: the account and
             // participant are compared as a pair, not the account alone.
             poe(t.edDebito, 31);
             poe(t.edCODTERCEIROD, 502);
         },
         {}, ""},
        {"debit = agreement, same participant",
         [](auto &t) {
             // The debit becomes 32/502, the agreement side. Here the focus goes to the agreement
             // account, not to the debit as in the comparison with the net side.
             poe(t.edDebito, 32);
             poe(t.edCODTERCEIROD, 502);
         },
         {L("Contas Débito/Convênio(crédito) e participantes iguais.")}, "edCreditoConv"},
        {"agreement = net, same participant", [](auto &t) { poe(t.edCODTERCEIROConv, 501), poe(t.edCreditoConv, 31); },
         {L("Contas Líquido(crédito)/Convênio(crédito) e participantes iguais.")}, "edCreditoConv"},
        {"IRRF = net", [](auto &t) { poe(t.edCodIRRFCred, 31); }, {L("Contas Líquido/IRRF(crédito) iguais.")},
         "edCodIRRFCred"},
        {"IRRF = agreement", [](auto &t) { poe(t.edCodIRRFCred, 32); }, {L("Contas Convênio/IRRF(crédito) iguais.")},
         "edCodIRRFCred"},
        {"IRRF = debit", [](auto &t) { poe(t.edCodIRRFCred, 21); }, {L("Contas Débito/IRRF(crédito) iguais.")},
         "edCodIRRFCred"},
        {"IRRF = IR to compensate", [](auto &t) { poe(t.edCodIRRFCred, 34); },
         {L("Contas IR a compensar do sócio(ativo)/IRRF(crédito) iguais.")}, "edCodIRRFCred"},
        {"IR to compensate = net", [](auto &t) { poe(t.edCodIRSocAtivo, 31); },
         {L("Contas IR a compensar do sócio(ativo)/Líquido(crédito) iguais.")}, "edCodIRSocAtivo"},
        {"IR to compensate = agreement", [](auto &t) { poe(t.edCodIRSocAtivo, 32); },
         {L("Contas IR a compensar do sócio(ativo)/Convênio(crédito) iguais.")}, "edCodIRSocAtivo"},
        {"IR to compensate = debit", [](auto &t) { poe(t.edCodIRSocAtivo, 21); },
         {L("Contas IR a compensar do sócio(ativo)/Débito iguais.")}, "edCodIRSocAtivo"},
        {"IRRF and IR to compensate both empty",
         [](auto &t) {
             // Both fields are empty and therefore equal, yet this is no clash; the equality rule
             // applies to accounts that are filled in.
             poe(t.edCodIRRFCred, 0);
             poe(t.edCodIRSocAtivo, 0);
         },
         {}, ""},
        {"debit is a title", [](auto &t) { poe(t.edDebito, 3); }, {L("Conta Débito inválida.")}, "edDebito"},
        {"IR to compensate is a title", [](auto &t) { poe(t.edCodIRSocAtivo, 3); },
         {L("Conta IR a compensar do sócio (ativo) inválida.")}, "edCodIRSocAtivo"},
        {"two account findings and no history nor complement",
         [](auto &t) {
             // The empty debit and the tax account equal to 34 are both account findings, but just
             // the first is listed. The history finding still follows and takes the focus.
             poe(t.edDebito, 0);
             poe(t.edCodIRRFCred, 34);
             t.edCOMPL->clear();
         },
         {L("Contas Débito ou Líquido(crédito) não informadas."), semHistorico}, "edCODTPHI"},
        {"history alone is enough",
         [](auto &t) {
             // The complement is emptied first. History 6 has no asterisk and does not fill it
             // again, so the history is really the only text left.
             t.edCOMPL->clear();
             poe(t.edCODTPHI, 6);
         },
         {}, ""},
        {"net participant missing", [](auto &t) { poe(t.edCODTERCEIROC, 0); },
         {L("Participante Líquido(crédito) não informado.")}, "edCODTERCEIROC"},
        {"net participant unknown and debit participant missing",
         [](auto &t) {
             // Account 35 takes no participant, so the debit side adds no finding. Code 999 is
             // refused as invalid and 0 as not informed: unlike the account findings, both
             // participant findings are listed.
             poe(t.edDebito, 35);
             poe(t.edCODTERCEIROC, 999);
             poe(t.edCODTERCEIROConv, 0);
         },
         {L("Participante Líquido(crédito) inválido."), L("Participante Convênio(crédito) não informado.")},
         "edCODTERCEIROConv"},
        {"account finding plus a participant finding",
         [](auto &t) {
             // The account finding does not stop the participant check: both lines appear and the
             // focus goes to the participant, the later of the two.
             poe(t.edCodIRRFCred, 31);
             poe(t.edCODTERCEIROC, 0);
         },
         {L("Contas Líquido/IRRF(crédito) iguais."), L("Participante Líquido(crédito) não informado.")},
         "edCODTERCEIROC"},
    };
    for (const CasoCadeia &caso : casos) {
        SCOPED_TRACE(caso.nome);
        ScreenDriver d;
        // Removes the previous case's row, so the one added by abre is alone in the dataset.
        socios->DataSet().EmptyDataSet();
        // A fresh dialog per case, so one case's changes do not reach the next.
        auto *t = abre(d);
        caso.muda(*t);
        // Starts as null because a case without findings is expected to leave it so; the name
        // compared below is then the empty string.
        QWidget *foco = nullptr;
        EXPECT_EQ(t->Inconsistencias(&foco), caso.linhas);
        EXPECT_EQ(foco ? foco->objectName() : QString(), QString::fromLatin1(caso.foco));
    }
}

TEST_P(LancamentoDistribuicaoTela, RefusedConfirmWarnsOnceAndKeepsTheRow)
{
    ScreenDriver d;
    auto *t = abre(d);
    // 31 is already the net account, so this produces exactly one finding.
    poe(t->edCodIRRFCred, 31);
    d.click(QStringLiteral("spConfirmar"));
    // The findings arrive together in one message under a common heading, not one dialog per
    // finding.
    EXPECT_EQ(d.takeMessages(),
              QStringList{QStringLiteral("Inconsistência nos dados digitados. Verifique o(s) seguinte(s) item(s):\n"
                                         "> Contas Líquido/IRRF(crédito) iguais.")});
    EXPECT_EQ(d.focusedName(), QStringLiteral("edCodIRRFCred"));
    EXPECT_TRUE(t->isVisible());
    // The row had no tax account before, and neither the register's 33 nor the typed 31 may have
    // been written.
    EXPECT_TRUE(socios->DataSet().FN("bdCodIRRFCred").IsNull());
}

TEST_P(LancamentoDistribuicaoTela, ConfirmWritesCodesNullsAndTheExpandedComplement)
{
    ScreenDriver d;
    auto *t = abre(d);
    // Emptied on purpose, to see a blank account stored as null rather than as zero.
    poe(t->edCodIRSocAtivo, 0);
    poe(t->edCODTPHI, 6);
    t->edDCTO->setText(QStringLiteral("REC-12"));
    // Typed after the history is chosen, so that choosing it cannot replace this text. The
    // variables stay as written in the field until confirming expands them.
    t->edCOMPL->setText(QStringLiteral("#AD# #AC# #M# #N# #T# #DC# #PC# #CNPJCPF_PC# #D#/#C#"));
    d.click(QStringLiteral("spConfirmar"));
    EXPECT_TRUE(d.takeMessages().isEmpty());
    const ClientDataSet &ds = socios->DataSet();
    EXPECT_EQ(ds.FN("BDDEBITO").AsInteger(), 21);
    EXPECT_EQ(ds.FN("BDCREDITO").AsInteger(), 31);
    EXPECT_EQ(ds.FN("BDCREDITOCONV").AsInteger(), 32);
    // Account 21 takes no participant, so the blank field is stored as null.
    EXPECT_TRUE(ds.FN("BDTERDEB").IsNull());
    EXPECT_EQ(ds.FN("BDTERCRE").AsInteger(), 501);
    EXPECT_EQ(ds.FN("BDTERCRECONV").AsInteger(), 502);
    EXPECT_EQ(ds.FN("bdCodIRRFCred").AsInteger(), 33);
    EXPECT_TRUE(ds.FN("bdCodIRSocAtivo").IsNull());
    EXPECT_EQ(ds.FN("BDHISTORICO").AsInteger(), 6);
    EXPECT_EQ(ds.FN("BDDCTO").AsString(), QStringLiteral("REC-12"));
    // Read in the order typed: #AD# gives LUCDIST, #AC# SOCPAG, #M# the receipt's month 01/2025,
    // #N# the month before it, #T# the receipt date, #DC# the document, #PC# the net participant
    // 501, #CNPJCPF_PC# that participant's registration number, and #D#/#C# the debit and net
    // accounts 21/31.
    EXPECT_EQ(ds.FN("BDCOMPL").AsString(),
              QStringLiteral("LUCDIST SOCPAG 01/2025 12/2024 31/01/2025 REC-12 501 111.222.333-44 21/31"));
}

TEST_P(LancamentoDistribuicaoTela, CancelLeavesTheRowAsItWas)
{
    ScreenDriver d;
    auto *t = abre(d);
    poe(t->edCredito, 35);
    d.click(QStringLiteral("spCancelar"));
    const ClientDataSet &ds = socios->DataSet();
    // Neither the typed 35 nor the 31 shown on opening reaches the row, which keeps its null.
    EXPECT_TRUE(ds.FN("BDCREDITO").IsNull());
    // The default complement was displayed but is not stored either, so opening and cancelling
    // leaves no trace in the row.
    EXPECT_TRUE(ds.FN("BDCOMPL").IsNull());
    EXPECT_TRUE(m_dono->isEnabled());
}

// Instantiates the parameterized suite; without it the TEST_P bodies above would be compiled but
// not run.
ZORV_ON_EACH_BACKEND(LancamentoDistribuicaoTela);

} // namespace
} // namespace zorv::test
