// The journal-entry screen's complements: which complement buttons the
// accounts switch on, the screens they open, and opening complement and
// split screens without waiting for them, one at a time.
#include "entries/uLancamento.h"
#include "entries/uLancamento_Comum.h"
#include "entries/LancamentoConsultas.h"

#include "platform/accounting/TContasPlanosMGR.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EditsPadrao.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Numerico_Padrao_QZM.h"

#include "platform/ui/TPackagesUtil.h"
#include "platform/ui/TPackages_Padrao_QZM.h"
#include "platform/ui/TfrSimples_QZM.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/services/Dialogs.h"
#include "platform/db/ClientDataSet.h"

#include <memory>
#include <utility>

#include <QAction>
#include <QPointer>
#include <QToolButton>

namespace zorv {

namespace {

// The focus change is queued on the widget's own event loop instead of made at once, so it lands
// after the handler that asked for it has returned. podeFocar is tested at that later moment,
// because the widget may have been disabled or hidden meanwhile; the QPointer covers its deletion.
void complementosFocaDepois(QWidget *w)
{
    QPointer<QWidget> alvo(w);
    QMetaObject::invokeMethod(
        w,
        [alvo] {
            if (alvo && lancamento::podeFocar(alvo))
                alvo->setFocus(Qt::TabFocusReason);
        },
        Qt::QueuedConnection);
}

// The development and unit (null when none) of the side's real-estate row.
std::pair<int, QVariant> uLancamentoComplementosLinhaIncorp(TZORV_EMPRESAS_TLINCORPMGR &m, int lado)
{
    // The data set belongs to the manager, so its filter is only borrowed here: text and flag are
    // saved, replaced by the side's filter and put back before returning. The current row is not
    // saved, so callers can't count on the cursor staying where it was.
    ClientDataSet &ds = m.DataSet();
    const QString filtro = ds.Filter();
    const bool filtrado = ds.Filtered();
    ds.SetFilter(complemento::FiltroLado(lado));
    ds.SetFiltered(true);
    ds.First();
    // Without a row for the side the result stays development 0 and a null unit; the credit step
    // of pAbreComplementosAutomaticos takes 0 as nothing to compare.
    std::pair<int, QVariant> r{0, QVariant()};
    if (!ds.IsEmpty()) {
        r.first = int(ds.FN(QStringLiteral("BDCODEMPREENDIMENTO")).AsInteger());
        // A null unit is kept as a null QVariant rather than turned into 0, so the caller can tell
        // a row for the whole development from one for a given unit.
        const Field unid = ds.FN(QStringLiteral("BDCODIGOUNIIMOB"));
        if (!unid.IsNull())
            r.second = unid.AsInteger();
    }
    ds.SetFilter(filtro);
    ds.SetFiltered(filtrado);
    return r;
}

} // namespace

// =====================================================================
// Entry complements: the buttons
// =====================================================================

bool TfrLancamento::UsaIncorporadoras(TEdit_Codigo_Search_QZM *conta)
{
    // A code of zero or less means no account is entered, which rules the side out before the
    // flags of the edit are looked at.
    return conta->ValorInteger() > 0 && (conta->GetContaEmpreendimentosImob() || conta->GetContaUnidadeImob());
}

// The tests run from cheap to costly: the lookup through the connection happens only for an
// entered account of a company flagged as Carnê-Leão.
bool TfrLancamento::IsCarneLeao(TEdit_Codigo_Search_QZM *conta)
{
    return conta->ValorInteger() > 0 && edCODEMP->getCarneLeao() &&
           contaCarneLeao(FLancamentoDAO->GetConnection(), PlanoContas(), conta->ValorInteger());
}

bool TfrLancamento::IsProdutorRural(TEdit_Codigo_Search_QZM *conta)
{
    // The rural producer's cash, bank and transfer accounts.
    const int codigo = conta->ValorInteger();
    if (codigo <= 0)
        return false;
    const int plano = PlanoContas();
    // One marked column is enough, and the loop stops at the first one found, so an account marked
    // in BDCTACAIXAPR costs a single lookup.
    for (const char *coluna : {"BDCTACAIXAPR", "BDCTABANCOPR", "BDCTATRANSPR"})
        if (lancamento::verdadeiro(lancamento::campoConta(this, plano, codigo, QLatin1String(coluna))))
            return true;
    return false;
}

// Either side is enough, but the company's own flag comes first: without it no account is looked
// up.
bool TfrLancamento::GetProdutorRural()
{
    return edCODEMP->getProdutorRural() && (IsProdutorRural(edDebito) || IsProdutorRural(edCredito));
}

// The account code is not checked here. AbrirProdutorRural calls this only after IsProdutorRural
// has accepted the same account, which already excludes codes of zero or less.
bool TfrLancamento::IsAbrirProdutorRural(TEdit_Codigo_Search_QZM *conta)
{
    return lancamento::verdadeiro(lancamento::campoConta(this, PlanoContas(), conta->ValorInteger(), QStringLiteral("BDABRIRPRODUTORRURAL")));
}

// Both conditions must hold on the same side. A debit account that is rural but not marked to
// open, with a credit account marked to open but not rural, gives false.
bool TfrLancamento::AbrirProdutorRural()
{
    return edCODEMP->getProdutorRural() && ((IsProdutorRural(edDebito) && IsAbrirProdutorRural(edDebito)) ||
                                            (IsProdutorRural(edCredito) && IsAbrirProdutorRural(edCredito)));
}

// The answer depends on miLancIncD and miLancIncC, so those must be set for the current accounts
// before the call. It is more than a query: with an item on and no development registered it
// disables the button, and may show a warning and move the focus.
bool TfrLancamento::getPossuiEmpreendimento()
{
    if (!edCODEMP->GetIncorporadoras())
        return false;
    const bool itens = miLancIncD->isEnabled() || miLancIncC->isEnabled();
    // The developments live in the real-estate subsystem's table.
    if (!FQJF_EMP_TCADEMPREENDIMENTO)
        FQJF_EMP_TCADEMPREENDIMENTO = TQJF_EMP_TCADEMPREENDIMENTOMGR::CreateMgr(this, false, false);
    // The manager is created once and reused, but the query is repeated at each call because the
    // company typed in the entry can change.
    FQJF_EMP_TCADEMPREENDIMENTO->GetConsultaEmpreendimentos(EmpresaDigitada());
    const bool possui = !FQJF_EMP_TCADEMPREENDIMENTO->IsEmpty();
    if (!possui && itens) {
        spLanIncorporadoras->setEnabled(false);
        // While the value is still zero the button is just disabled; the warning waits for a
        // positive value, so it does not interrupt someone who is only choosing accounts.
        if (edVALOR->GetValor() > Currency()) {
            DlgWarOk(QStringLiteral("Conta é do tipo empreendimento/unidade porém não há nenhum empreendimento "
                                    "cadastrado para esta empresa."));
            // Once the focus change under way is over: this runs from enter
            // and exit handlers, and the account entered now would ask again.
            if (miLancIncD->isEnabled() && lancamento::podeFocar(edDebito))
                complementosFocaDepois(edDebito);
            else if (miLancIncC->isEnabled() && lancamento::podeFocar(edCredito))
                complementosFocaDepois(edCredito);
        }
    }
    // Both parts are needed: a company with developments still gets false when neither account is
    // of the real-estate kind.
    return possui && itens;
}

// Each group sets its debit and credit items first and then derives the button from them, so the
// button is on when at least one side has something to open. With a subaccount only on the credit,
// miRASC and spRAS are on and miRASD is off.
void TfrLancamento::pHabilitaComplementos()
{
    const int plano = PlanoContas();
    // An account takes part in the subaccount complement when its BDCODSUBCONTA is a positive
    // number; an empty or zero column reads as 0 and leaves the item off.
    auto subconta = [&](TEdit_Codigo_Search_QZM *conta) {
        return conta->ValorInteger() > 0 &&
               lancamento::campoConta(this, plano, conta->ValorInteger(), QStringLiteral("BDCODSUBCONTA")).toInt() > 0;
    };
    miRASD->setEnabled(subconta(edDebito));
    miRASC->setEnabled(subconta(edCredito));
    spRAS->setEnabled(miRASD->isEnabled() || miRASC->isEnabled());
    // Only the credit account is examined, matching spY570Click, which opens the screen for the
    // credit side alone.
    spY570->setEnabled(edCredito->ValorInteger() > 0 &&
                       lancamento::verdadeiro(lancamento::campoConta(this, plano, edCredito->ValorInteger(), QStringLiteral("BDAPLIFIN"))));
    // These two items must be set before getPossuiEmpreendimento is called below, since it reads
    // their enabled state to decide its answer.
    miLancIncD->setEnabled(UsaIncorporadoras(edDebito));
    miLancIncC->setEnabled(UsaIncorporadoras(edCredito));
    if (getPossuiEmpreendimento())
        spLanIncorporadoras->setEnabled(miLancIncD->isEnabled() || miLancIncC->isEnabled());
    spProdutorRural->setEnabled(GetProdutorRural());
    miLanDESIFD->setEnabled(ContaCOSIFGrpSete(edDebito));
    miLanDESIFC->setEnabled(ContaCOSIFGrpSete(edCredito));
    spTarifaBanDESIF->setEnabled(miLanDESIFD->isEnabled() || miLanDESIFC->isEnabled());
    miCarneLeaoD->setEnabled(IsCarneLeao(edDebito));
    miCarneLeaoC->setEnabled(IsCarneLeao(edCredito));
    spCarneLeao->setEnabled(miCarneLeaoD->isEnabled() || miCarneLeaoC->isEnabled());
}

// The menu items go off together with the buttons, so their state no longer tells what the
// accounts switched on. Code that needs that, such as pAbreComplementosAutomaticos, has to read
// the items before this runs.
void TfrLancamento::pDesabilitaComplementos()
{
    spProdutorRural->setEnabled(false);
    for (QAction *a : {miRASD, miRASC, miLancIncD, miLancIncC, miLanDESIFD, miLanDESIFC, miCarneLeaoD, miCarneLeaoC})
        a->setEnabled(false);
    for (QToolButton *b : {spRAS, spLanIncorporadoras, spTarifaBanDESIF, spCarneLeao, spY570})
        b->setEnabled(false);
}

bool TfrLancamento::ContaCOSIFGrpSete(TEdit_Codigo_Search_QZM *conta)
{
    const int codigo = conta->ValorInteger();
    if (codigo <= 0)
        return false;
    // The account group is looked up for the year of the entry date; while the date is not valid,
    // 0 is passed in place of a year.
    return contaSecundariaGrupoSete(FLancamentoDAO->GetConnection(), EmpresaDigitada(), codigo,
                                    dtDATA->GetData().isValid() ? dtDATA->GetData().year() : 0);
}

void TfrLancamento::spY620Click()
{
    // The parameter list is refreshed from the entry before it is handed over. No managers are
    // passed, so AbreTelaComplemento takes the variant that receives only parameters.
    setCamposListaObj();
    AbreTelaComplemento(QStringLiteral("TfrMetodoEquivalenciaPatrimonial"), nullptr, FListaObj);
}

void TfrLancamento::spProdutorRuralClick()
{
    setCamposListaObj();
    AbreTelaComplemento(QStringLiteral("TfrLancamentoProdutorRuralZorvanta"), nullptr, FListaObj);
}

void TfrLancamento::spY570Click()
{
    // The values are written straight into the manager by reference and must be complete before
    // the screen opens, because the screen receives them through the manager in the list. FDebCre
    // is fixed at 1, the credit side.
    TY570Values &v = FLanY570DAO->Y570Values;
    v.FDebCre = 1;
    v.FCodEmp = EmpresaDigitada();
    v.FChave = ChaveDigitada();
    v.FConta = edCredito->ValorInteger();
    v.FValor = edVALOR->GetValor();
    const QList<TDAOFactory *> daos{FLanY570DAO, FLancamentoDAO};
    AbreTelaComplemento(QStringLiteral("TfrLancamentoY570"), &daos, FListaObj);
}

namespace {
// Shared by both sides: lado is 0 for debit and 1 for credit, and must match the manager and the
// account edit passed with it, since each side has its own manager.
void uLancamentoComplementosAbreRAS(TfrLancamento &tela, TZORV_EMPRESAS_TLSUBCTAMGR *mgr, int lado,
                                    TEdit_Codigo_Search_QZM *conta)
{
    TRASValues &v = mgr->RASValues;
    const int plano = tela.PlanoContas();
    v.FDebCre = lado;
    v.FCodEmp = tela.EmpresaDigitada();
    v.FChave = tela.ChaveDigitada();
    v.FSubconta = conta->ValorInteger();
    // The linked subaccount and its nature come from the chart of accounts, not from the screen; a
    // missing value becomes 0.
    v.FCorrelata = lancamento::campoConta(&tela, plano, v.FSubconta, QStringLiteral("BDCODSUBCONTA")).toInt();
    v.FNatureza = lancamento::campoConta(&tela, plano, v.FSubconta, QStringLiteral("BDCODNATSUBCONTA")).toInt();
    v.FData = tela.dtDATA->GetData();
    v.FValor = tela.edVALOR->GetValor();
    // An entry posted from an inter-company counterpart keeps its subaccount
    // movement under the counterpart's company and key.
    if (tela.FEmpresaCP > 0 && tela.FChaveCP > 0) {
        // Both counterpart fields must be positive for the switch. With FEmpresaCP 12 and FChaveCP
        // 0, the typed company and key stay in use.
        v.FCodEmp = tela.FEmpresaCP;
        v.FChave = tela.FChaveCP;
    }
    const QList<TDAOFactory *> daos{mgr, tela.FLancamentoDAO};
    tela.AbreTelaComplemento(QStringLiteral("TfrRazaoAuxiliarSubcontas"), &daos, tela.FListaObj);
}
} // namespace

void TfrLancamento::spRASdClick() { uLancamentoComplementosAbreRAS(*this, FRASDAODEB, 0, edDebito); }
void TfrLancamento::spRAScClick() { uLancamentoComplementosAbreRAS(*this, FRASDAOCRE, 1, edCredito); }

void TfrLancamento::ChamaLancamentosIncorp(int lado, TEdit_Codigo_Search_QZM *conta)
{
    // Debit and credit share this one manager, so each opening overwrites the values of the
    // previous one. FDebCre records the side, and pSetaDadosEmpreendimento reads it back when the
    // screen closes.
    TIncorpValues &v = FLanIncorpDAO->IncorpValues;
    v.FDebCre = lado;
    v.FCodEmp = EmpresaDigitada();
    v.FChave = ChaveDigitada();
    v.FConta = conta->ValorInteger();
    v.FEmpreendimento = conta->GetContaEmpreendimentosImob();
    // This flag is used again after closing: only when it is set are the unit's description,
    // acquirer and contract looked up and filled.
    v.FUnidImob = conta->GetContaUnidadeImob();
    const QList<TDAOFactory *> daos{FLanIncorpDAO, FLancamentoDAO};
    // The side's texts are filled when the screen closes (ComplementoFechado),
    // from what it wrote back.
    AbreTelaComplemento(QStringLiteral("TfrLancamentoIncorporadoras"), &daos, FListaObj);
}

void TfrLancamento::miLancIncDClick() { ChamaLancamentosIncorp(0, edDebito); }
void TfrLancamento::miLancIncCClick() { ChamaLancamentosIncorp(1, edCredito); }

void TfrLancamento::ChamaLancamentosCarneLeao(TLancamentoCarneLeaoMGR *mgr, int lado,
                                              TEdit_Codigo_Search_QZM *participante, TEdit_Codigo_Search_QZM *conta)
{
    // Each side has its own manager here, and the participant must come from the same side as the
    // account; the two click handlers below pair them.
    TValuesAgregados &v = mgr->Values;
    v.Empresa = EmpresaDigitada();
    v.Chave = ChaveDigitada();
    v.DebCre = lado;
    v.Conta = conta->ValorInteger();
    v.Participante = participante->ValorInteger();
    const QList<TDAOFactory *> daos{mgr, FLancamentoDAO};
    AbreTelaComplemento(QStringLiteral("TfrLancamentoCarneLeao"), &daos, FListaObj);
}

void TfrLancamento::miCarneLeaoDClick() { ChamaLancamentosCarneLeao(FCarneLeaoDAODeb, 0, edCODTERCEIROD, edDebito); }
void TfrLancamento::miCarneLeaoCClick() { ChamaLancamentosCarneLeao(FCarneLeaoDAOCre, 1, edCODTERCEIROC, edCredito); }

void TfrLancamento::ChamaLancamentosDESIF(int lado, TEdit_Codigo_Search_QZM *conta)
{
    // As with real estate, one manager serves both sides, so FDebCre is what tells the screen's
    // debit rows from its credit rows.
    TDESIFValues &v = FLanDESIFDAO->DESIFValues;
    v.FDebCre = lado;
    v.FCodEmp = EmpresaDigitada();
    v.FChave = ChaveDigitada();
    v.FConta = conta->ValorInteger();
    const QList<TDAOFactory *> daos{FLanDESIFDAO, FLancamentoDAO};
    AbreTelaComplemento(QStringLiteral("TfrLancamentoDESIF"), &daos, FListaObj);
}

void TfrLancamento::miLanDESIFDClick() { ChamaLancamentosDESIF(0, edDebito); }
void TfrLancamento::miLanDESIFCClick() { ChamaLancamentosDESIF(1, edCredito); }

void TfrLancamento::pSetaDadosEmpreendimento(int empreendimento, int unidade)
{
    // The side, the company and the unit flag are those set by ChamaLancamentosIncorp at opening,
    // so this must run before another real-estate screen is opened.
    const TIncorpValues &v = FLanIncorpDAO->IncorpValues;
    Connection &c = FLancamentoDAO->GetConnection();
    // A development that is not found gives an empty name, which replaces the side's previous
    // text.
    const QString nome = nomeEmpreendimento(c, v.FCodEmp, empreendimento).value_or(QString());
    // Stays empty when the account does not work with units or the unit is not found; in both
    // cases the side's unit, acquirer and contract texts are left as they are.
    std::optional<QString> unidadeDescr;
    if (v.FUnidImob)
        unidadeDescr = descricaoUnidadeImobiliaria(c, v.FCodEmp, empreendimento, unidade);
    const bool credito = v.FDebCre == 1;
    (credito ? FEmpreendimentoC : FEmpreendimentoD) = nome;
    if (unidadeDescr) {
        (credito ? FUnidImobiliariaC : FUnidImobiliariaD) = *unidadeDescr;
        (credito ? FAdquirenteC : FAdquirenteD) = FAdquirente;
        (credito ? FNrContratoC : FNrContratoD) = FNrContrato;
    }
}

// ---------------------------------------------------------------------
// The automatic openings on leaving the value
// ---------------------------------------------------------------------
//
// One queue, each step run when the screen the previous one opened has
// closed, so each reads the entry as it is then (rows a screen wrote count).
// The complement buttons are disabled as soon as the value is left, before
// most steps run: which items the accounts switched on is therefore taken
// here, once, and the steps call the handlers directly instead of clicking
// the (disabled) buttons.

void TfrLancamento::pAbreComplementosAutomaticos()
{
    struct Itens {
        bool rasD, rasC, incD, incC, desifD, desifC, clD, clC;
        bool incorporadora;   // developer with developments and an item on
        bool carneLeao;       // the company is a Carnê-Leão company
        int empreendD = 0;    // the debit row's development and unit, when it had one
        QVariant unidD;
    };
    // Held by shared pointer because the steps outlive this method: they run later, as screens
    // close. It also carries data between steps, since the debit real-estate step stores its row
    // here for the credit one.
    auto it = std::make_shared<Itens>();
    it->rasD = miRASD->isEnabled();
    it->rasC = miRASC->isEnabled();
    it->incD = miLancIncD->isEnabled();
    it->incC = miLancIncC->isEnabled();
    it->desifD = miLanDESIFD->isEnabled();
    it->desifC = miLanDESIFC->isEnabled();
    it->clD = miCarneLeaoD->isEnabled();
    it->clC = miCarneLeaoC->isEnabled();
    // Evaluated once for the whole queue; its warning about missing developments, if due, appears
    // here before any step runs.
    it->incorporadora = getPossuiEmpreendimento();
    it->carneLeao = edCODEMP->getCarneLeao();

    QPointer<TfrLancamento> eu(this);
    // Read through the screen when a step runs, not copied now, so a value changed by then is the
    // one tested.
    auto valorPositivo = [eu] { return eu->edVALOR->GetValor() > Currency(); };
    auto contaMEP = [eu](TEdit_Codigo_Search_QZM *conta) {
        return conta->ValorInteger() > 0 &&
               lancamento::verdadeiro(lancamento::campoConta(eu, eu->PlanoContas(), conta->ValorInteger(),
                                                             QStringLiteral("BDCONTAMEP")));
    };
    // A data set that was never opened counts as having no Y620 data, and the order of the test
    // avoids asking a closed one for its rows.
    auto semY620 = [eu] {
        return !eu->FZORV_EMPRESAS_TLY620DAO->Active() || eu->FZORV_EMPRESAS_TLY620DAO->IsEmpty();
    };
    auto temLinha = [](TComplementoLancamentoMGR *m, int lado) { return m->TemLinhaLado(lado); };

    std::vector<PassoAbertura> passos;
    // Equity method: whatever the value.
    passos.push_back([=] {
        if (!(semY620() && contaMEP(eu->edDebito)))
            return false;
        eu->spY620Click();
        return true;
    });
    // The Y620 data is not split by side. With equity-method accounts on both sides, the debit
    // step opens the screen; if that leaves rows in the data set, this step finds them and is
    // skipped, otherwise the screen opens again for the credit.
    passos.push_back([=] {
        if (!(semY620() && contaMEP(eu->edCredito)))
            return false;
        eu->spY620Click();
        return true;
    });
    // Y570: a credit to a financial-investment account without Y570 data.
    passos.push_back([=] {
        const int credito = eu->edCredito->ValorInteger();
        if (credito <= 0 || temLinha(eu->FLanY570DAO, 1) ||
            !lancamento::verdadeiro(
                lancamento::campoConta(eu, eu->PlanoContas(), credito, QStringLiteral("BDAPLIFIN"))))
            return false;
        const QChar cr(QLatin1Char('\r'));
        const QString pergunta =
            hostGlobals().WP_NOMEUSUARIO +
            QStringLiteral(", você está efetuando um lançamento à crédito para uma conta de aplicação financeira. ") + cr +
            QStringLiteral("^Caso este lançamento seja de ^Imposto de ^Renda ^Retido na ^Fonte e esta empresa realize a "
                           "entrega do ^Sped ^ECF, ") +
            cr +
            QStringLiteral("esta informação deve ser enviada ao registro ^Y570 - ^Demonstrativo do ^Imposto de ^Renda e "
                           "^CSLL ^Retidos na ^Fonte. ") +
            cr + QStringLiteral("^Deseja preencher as informações para serem enviadas ao registro ^Y570?");
        // Answering no returns false, which lets the queue go straight on to the next step.
        if (DlgConfSimNao(pergunta) != mrYes)
            return false;
        eu->spY570Click();
        return true;
    });
    // Subaccounts, each side missing its row.
    passos.push_back([=] {
        // Three moments meet here: the row is looked for now, the item is the one noted when the
        // queue was built, and the value is the current one.
        if (temLinha(eu->FRASDAODEB, 0) || !it->rasD || !valorPositivo())
            return false;
        eu->spRASdClick();
        return true;
    });
    passos.push_back([=] {
        if (temLinha(eu->FRASDAOCRE, 1) || !it->rasC || !valorPositivo())
            return false;
        eu->spRAScClick();
        return true;
    });
    // Real estate.
    if (it->incorporadora) {
        passos.push_back([=] {
            if (!temLinha(eu->FLanIncorpDAO, 0)) {
                if (!it->incD || !valorPositivo())
                    return false;
                eu->miLancIncDClick();
                return true;
            }
            // An existing debit row opens nothing; its development and unit are only kept for the
            // credit step. If the screen was opened instead, empreendD stays 0 and that step makes
            // no comparison.
            const auto linha = uLancamentoComplementosLinhaIncorp(*eu->FLanIncorpDAO, 0);
            it->empreendD = linha.first;
            it->unidD = linha.second;
            return false;
        });
        passos.push_back([=] {
            if (!temLinha(eu->FLanIncorpDAO, 1)) {
                if (!it->incC || !valorPositivo())
                    return false;
                eu->miLancIncCClick();
                return true;
            }
            // The same account may be debited and credited only for different
            // developments or units: the same one on both sides opens both again.
            if (eu->edDebito->ValorInteger() != eu->edCredito->ValorInteger() || it->empreendD == 0)
                return false;
            const auto linha = uLancamentoComplementosLinhaIncorp(*eu->FLanIncorpDAO, 1);
            const int unidD = it->unidD.isNull() ? 0 : it->unidD.toInt();
            // With development 5 and unit 12 on the debit, a credit of development 5 counts as the
            // same for unit 12 or for no unit, and as different for unit 13. If the debit has no
            // unit, unidD is 0 and a credit with unit 12 is different.
            const bool mesmo = linha.first == it->empreendD &&
                               (linha.second.isNull() || (unidD != 0 && linha.second.toInt() == unidD));
            if (!mesmo)
                return false;
            // Put at the front so the credit screen follows directly when the debit one closes,
            // ahead of the DES-IF and Carnê-Leão steps already waiting. It is queued before the
            // debit screen opens, so the closing finds it in place.
            eu->FAberturas.push_front([eu] {
                eu->miLancIncCClick();
                return true;
            });
            eu->miLancIncDClick();
            return true;
        });
    }
    // DES-IF: every time the value is left.
    passos.push_back([=] {
        if (!it->desifD || !valorPositivo())
            return false;
        eu->miLanDESIFDClick();
        return true;
    });
    passos.push_back([=] {
        if (!it->desifC || !valorPositivo())
            return false;
        eu->miLanDESIFCClick();
        return true;
    });
    // Carnê-Leão.
    if (it->carneLeao) {
        passos.push_back([=] {
            if (temLinha(eu->FCarneLeaoDAODeb, 0) || !it->clD || !valorPositivo())
                return false;
            eu->miCarneLeaoDClick();
            return true;
        });
        passos.push_back([=] {
            if (temLinha(eu->FCarneLeaoDAOCre, 1) || !it->clC || !valorPositivo())
                return false;
            eu->miCarneLeaoCClick();
            return true;
        });
    }
    // Order of insertion is order of opening. If no complement is open, the first steps run inside
    // this call.
    EnfileiraAberturas(std::move(passos));
}

TfrSimples_QZM *TfrLancamento::AbreTelaComplemento(const QString &classe, const QList<TDAOFactory *> *daos,
                                                   const TListaObj &params, TPackages_Padrao_QZM *pacote)
{
    QPointer<TfrLancamento> eu(this);
    // A complement freed with this screen (closing the entry screen) calls
    // nothing back into it.
    auto aoFechar = [eu](TfrSimples_QZM &tela) {
        if (eu && !eu->m_destruindo)
            eu->ComplementoFechado(tela);
    };
    TfrSimples_QZM *tela = nullptr;
    if (pacote)
        tela = daos ? pacote->CarregaFormParamsObjListaDAO(classe, this, *daos, params, aoFechar)
                    : pacote->CarregaFormParamsObj(classe, this, params, aoFechar);
    else
        tela = daos ? TPackagesUtil::CarregaFormParamsObjListaDAO(classe, this, *daos, params, aoFechar)
                    : TPackagesUtil::CarregaFormParamsObj(classe, this, params, aoFechar);
    // Assigned even when the load failed and tela is null: a null here is how pProximaAbertura
    // learns that a step opened nothing and that it may go on.
    FTelaComplemento = tela;
    if (tela) {
        // The class name is kept because the closing needs it to know which follow-up applies. The
        // controls are locked only when a screen did open, since the release comes with its
        // closing.
        FClasseComplemento = classe;
        pBloqueiaConteudo(true);
    }
    return tela;
}

// The entry screen's own controls, not the screen itself (see
// TBloqueioConteudo).
void TfrLancamento::pBloqueiaConteudo(bool bloqueia)
{
    if (bloqueia)
        FBloqueioConteudo.Bloqueia(this);
    else
        FBloqueioConteudo.Libera();
}

void TfrLancamento::ComplementoFechado(TfrSimples_QZM &tela)
{
    // Copied first, because the member is cleared below and the name is still needed to choose the
    // follow-up.
    const QString classe = FClasseComplemento;
    // The tracked screen is forgotten only if it is the one closing or none is tracked, so closing
    // some other screen does not drop the current one.
    if (FTelaComplemento == &tela || !FTelaComplemento) {
        FTelaComplemento = nullptr;
        FClasseComplemento.clear();
    }
    // Released before the queue advances, as the next screen to open locks the controls again.
    pBloqueiaConteudo(false);
    // The real-estate screen wrote its development and unit back: the side's
    // texts follow them.
    if (classe == QLatin1String("TfrLancamentoIncorporadoras"))
        pSetaDadosEmpreendimento(FCodEmpreend, FCodUnidImob);
    // Comes last on purpose. If the debit real-estate screen has closed and the credit one is
    // next, opening it sets FDebCre to 1 in the shared manager; the debit texts filled after that
    // would land on the credit side.
    pProximaAbertura();
}

// Unlike ComplementoFechado, this neither clears the tracked screen nor moves the queue on; it
// only unlocks the controls and reapplies the field rules.
void TfrLancamento::ComplementoProdutorRuralFechado()
{
    pBloqueiaConteudo(false);
    FieldsContainerAfterPermissions();
}

void TfrLancamento::spOKClick()
{
    // The entry is posted with its complements: never while one is being
    // edited or still waits to open.
    if (ComplementoAberto())
        return;
    TfrDigitacao_Padrao_QZM::spOKClick();
}

void TfrLancamento::EnfileiraAberturas(std::vector<PassoAbertura> passos)
{
    // New steps go behind those already waiting. While a complement is open nothing starts here,
    // and ComplementoFechado resumes the queue later.
    for (auto &p : passos)
        FAberturas.push_back(std::move(p));
    if (!FTelaComplemento)
        pProximaAbertura();
}

void TfrLancamento::pProximaAbertura()
{
    // A step that returns false is passed over and the next one is tried in the same loop. One
    // that returns true stops the loop only if a screen is really open, so a failed opening does
    // not leave the remaining steps stuck.
    while (!FAberturas.empty() && !FTelaComplemento) {
        // The step is taken out of the queue before it runs, because it may itself push another
        // step to the front, as the real-estate credit step does.
        PassoAbertura passo = std::move(FAberturas.front());
        FAberturas.pop_front();
        if (passo() && FTelaComplemento)
            return;
    }
}

// Waiting steps count as open, so spOKClick also refuses to post in the gap between one screen
// closing and the next one opening.
bool TfrLancamento::ComplementoAberto() const { return FTelaComplemento || !FAberturas.empty(); }

} // namespace zorv
