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

#include <QAction>
#include <QPointer>
#include <QToolButton>

namespace zorv {

namespace {

// A column of an account of the company's chart; null when the account or
// the column does not exist (a flag this database does not keep reads false).
QVariant complementosCampoConta(QObject *owner, int plano, int conta, const QString &coluna)
{
    if (plano <= 0 || conta <= 0)
        return QVariant();
    try {
        return TContasPlanosMGR::GetCampoConta(owner, plano, conta, coluna);
    } catch (const std::exception &) {
        return QVariant();
    }
}

} // namespace

// =====================================================================
// Entry complements: the buttons
// =====================================================================

bool TfrLancamento::UsaIncorporadoras(TEdit_Codigo_Search_QZM *conta)
{
    return conta->ValorInteger() > 0 && (conta->GetContaEmpreendimentosImob() || conta->GetContaUnidadeImob());
}

bool TfrLancamento::IsCarneLeao(TEdit_Codigo_Search_QZM *conta)
{
    return conta->ValorInteger() > 0 && edCODEMP->getCarneLeao() &&
           lancamento::verdadeiro(complementosCampoConta(this, PlanoContas(), conta->ValorInteger(), QStringLiteral("BDCARNELEAO")));
}

bool TfrLancamento::IsProdutorRural(TEdit_Codigo_Search_QZM *conta)
{
    // The rural producer's cash, bank and transfer accounts.
    const int codigo = conta->ValorInteger();
    if (codigo <= 0)
        return false;
    const int plano = PlanoContas();
    for (const char *coluna : {"BDCTACAIXAPR", "BDCTABANCOPR", "BDCTATRANSPR"})
        if (lancamento::verdadeiro(complementosCampoConta(this, plano, codigo, QLatin1String(coluna))))
            return true;
    return false;
}

bool TfrLancamento::GetProdutorRural()
{
    return edCODEMP->getProdutorRural() && (IsProdutorRural(edDebito) || IsProdutorRural(edCredito));
}

bool TfrLancamento::IsAbrirProdutorRural(TEdit_Codigo_Search_QZM *conta)
{
    return lancamento::verdadeiro(complementosCampoConta(this, PlanoContas(), conta->ValorInteger(), QStringLiteral("BDABRIRPRODUTORRURAL")));
}

bool TfrLancamento::AbrirProdutorRural()
{
    return edCODEMP->getProdutorRural() && ((IsProdutorRural(edDebito) && IsAbrirProdutorRural(edDebito)) ||
                                            (IsProdutorRural(edCredito) && IsAbrirProdutorRural(edCredito)));
}

bool TfrLancamento::getPossuiEmpreendimento()
{
    if (!edCODEMP->GetIncorporadoras())
        return false;
    const bool itens = miLancIncD->isEnabled() || miLancIncC->isEnabled();
    // The developments live in the real-estate subsystem's table.
    const bool possui = empresaPossuiEmpreendimentos(FLancamentoDAO->GetConnection(), EmpresaDigitada());
    if (!possui && itens) {
        spLanIncorporadoras->setEnabled(false);
        if (edVALOR->GetValor() > Currency()) {
            DlgWarOk(QStringLiteral("Conta é do tipo empreendimento/unidade porém não há nenhum empreendimento "
                                    "cadastrado para esta empresa."));
            if (miLancIncD->isEnabled() && lancamento::podeFocar(edDebito))
                edDebito->setFocus();
            else if (miLancIncC->isEnabled() && lancamento::podeFocar(edCredito))
                edCredito->setFocus();
        }
    }
    return possui && itens;
}

void TfrLancamento::pHabilitaComplementos()
{
    const int plano = PlanoContas();
    auto subconta = [&](TEdit_Codigo_Search_QZM *conta) {
        return conta->ValorInteger() > 0 &&
               complementosCampoConta(this, plano, conta->ValorInteger(), QStringLiteral("BDCODSUBCONTA")).toInt() > 0;
    };
    miRASD->setEnabled(subconta(edDebito));
    miRASC->setEnabled(subconta(edCredito));
    spRAS->setEnabled(miRASD->isEnabled() || miRASC->isEnabled());
    spY570->setEnabled(edCredito->ValorInteger() > 0 &&
                       lancamento::verdadeiro(complementosCampoConta(this, plano, edCredito->ValorInteger(), QStringLiteral("BDAPLIFIN"))));
    miLancIncD->setEnabled(UsaIncorporadoras(edDebito));
    miLancIncC->setEnabled(UsaIncorporadoras(edCredito));
    if (getPossuiEmpreendimento())
        spLanIncorporadoras->setEnabled(miLancIncD->isEnabled() || miLancIncC->isEnabled());
    spProdutorRural->setEnabled(GetProdutorRural());
    // DES-IF needs the COSIF preparation of the company, which this database
    // does not keep yet: its items stay off.
    miLanDESIFD->setEnabled(false);
    miLanDESIFC->setEnabled(false);
    spTarifaBanDESIF->setEnabled(false);
    miCarneLeaoD->setEnabled(IsCarneLeao(edDebito));
    miCarneLeaoC->setEnabled(IsCarneLeao(edCredito));
    spCarneLeao->setEnabled(miCarneLeaoD->isEnabled() || miCarneLeaoC->isEnabled());
}

void TfrLancamento::pDesabilitaComplementos()
{
    spProdutorRural->setEnabled(false);
    for (QAction *a : {miRASD, miRASC, miLancIncD, miLancIncC, miLanDESIFD, miLanDESIFC, miCarneLeaoD, miCarneLeaoC})
        a->setEnabled(false);
    for (QToolButton *b : {spRAS, spLanIncorporadoras, spTarifaBanDESIF, spCarneLeao, spY570})
        b->setEnabled(false);
}

namespace {
void abreComplemento(TfrLancamento &tela, const char *classe, TDAOFactory *mgr)
{
    tela.setCamposListaObj();
    if (mgr)
        TPackagesUtil::CarregaFormParamsObjListaDAO(QString::fromLatin1(classe), &tela, {mgr, tela.FLancamentoDAO},
                                                    tela.FListaObj);
    else
        TPackagesUtil::CarregaFormParamsObj(QString::fromLatin1(classe), &tela, tela.FListaObj);
}
} // namespace

void TfrLancamento::spY620Click() { abreComplemento(*this, "TfrMetodoEquivalenciaPatrimonial", nullptr); }
void TfrLancamento::spY570Click() { abreComplemento(*this, "TfrLancamentoY570", FLanY570DAO); }
void TfrLancamento::spRASdClick() { abreComplemento(*this, "TfrRazaoAuxiliarSubcontas", FRASDAODEB); }
void TfrLancamento::spRAScClick() { abreComplemento(*this, "TfrRazaoAuxiliarSubcontas", FRASDAOCRE); }
void TfrLancamento::miLancIncDClick() { abreComplemento(*this, "TfrLancamentoIncorporadoras", FLanIncorpDAO); }
void TfrLancamento::miLancIncCClick() { abreComplemento(*this, "TfrLancamentoIncorporadoras", FLanIncorpDAO); }
void TfrLancamento::miCarneLeaoDClick() { abreComplemento(*this, "TfrLancamentoCarneLeao", FCarneLeaoDAODeb); }
void TfrLancamento::miCarneLeaoCClick() { abreComplemento(*this, "TfrLancamentoCarneLeao", FCarneLeaoDAOCre); }
void TfrLancamento::miLanDESIFDClick() { abreComplemento(*this, "TfrLancamentoDESIF", FLanDESIFDAO); }
void TfrLancamento::miLanDESIFCClick() { abreComplemento(*this, "TfrLancamentoDESIF", FLanDESIFDAO); }
void TfrLancamento::spProdutorRuralClick() { abreComplemento(*this, "TfrLancamentoProdutorRuralZorvanta", nullptr); }

TfrSimples_QZM *TfrLancamento::AbreTelaComplemento(const QString &classe, const QList<TDAOFactory *> *daos,
                                                   const TListaObj &params, TPackages_Padrao_QZM *pacote)
{
    QPointer<TfrLancamento> eu(this);
    auto aoFechar = [eu](TfrSimples_QZM &tela) {
        if (eu)
            eu->ComplementoFechado(tela);
    };
    TfrSimples_QZM *tela = nullptr;
    if (pacote)
        tela = daos ? pacote->CarregaFormParamsObjListaDAO(classe, this, *daos, params, aoFechar)
                    : pacote->CarregaFormParamsObj(classe, this, params, aoFechar);
    else
        tela = daos ? TPackagesUtil::CarregaFormParamsObjListaDAO(classe, this, *daos, params, aoFechar)
                    : TPackagesUtil::CarregaFormParamsObj(classe, this, params, aoFechar);
    FTelaComplemento = tela;
    return tela;
}

void TfrLancamento::ComplementoFechado(TfrSimples_QZM &tela)
{
    if (FTelaComplemento == &tela)
        FTelaComplemento = nullptr;
    pProximaAbertura();
}

void TfrLancamento::EnfileiraAberturas(std::vector<PassoAbertura> passos)
{
    for (auto &p : passos)
        FAberturas.push_back(std::move(p));
    if (!FTelaComplemento)
        pProximaAbertura();
}

void TfrLancamento::pProximaAbertura()
{
    while (!FAberturas.empty() && !FTelaComplemento) {
        PassoAbertura passo = std::move(FAberturas.front());
        FAberturas.pop_front();
        if (passo() && FTelaComplemento)
            return;
    }
}

bool TfrLancamento::ComplementoAberto() const { return FTelaComplemento || !FAberturas.empty(); }

} // namespace zorv
