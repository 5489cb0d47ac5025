// "Aplicar" of the earlier screen: the sign-off, its checks of the typed
// values, the change the tabs describe and the run shared with the current
// screen (keys, count question, one transaction), then the lines of the
// cost-centre conflicts and the end of the run.

#include "entry_maintenance/uAlteracaoCamposLancamento.h"

#include "entry_maintenance/uConsultaLancamento.h"
#include "platform/accounting/TContasPlanosMGR.h"
#include "platform/accounting/TLancamentoMGR.h"
#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/services/TInconsistencias_QZM.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TSelecionaFiliais_QZM.h"

#include <QRadioButton>
#include <QTabWidget>

namespace zorv {

// Applies a bulk change of entry fields from the earlier form, using the same tab reading, batch
// run and closing step as the newer one. pAlteraDados fixes the scope through getFiltroPadrao,
// asks for the sign-off, checks the fields, gets the change from trataCampos and passes everything
// to executaLote. Messages for the user gather in FInconsistencias, which terminaLote receives
// last, so lines must be added before that call.
Connection &TfrAlteracaoCamposLancamento::conexao() const { return conexaoDono(m_dono); }

QString TfrAlteracaoCamposLancamento::getTabelaAlterar() const { return tabelaAlterar(); }

// The current entry counts only while "selected" is checked and its key is above 0. Otherwise the
// owner's keys are used, even if that list is empty, and the owner's grid is the last resort.
std::vector<std::pair<int, qint64>> TfrAlteracaoCamposLancamento::getRegistrosSelecionados() const
{
    const bool planilha = FTipoConsulta == tcLancamentosPlanilha;
    const int codigo = FEditMaster ? FEditMaster->ValorInteger() : 0;
    if (rbSelecionadoLanctos->isChecked() && wChaveLan_Atual > 0)
        return {{planilha || wCodEmp_Atual <= 0 ? codigo : wCodEmp_Atual, wChaveLan_Atual}};
    if (FTemChavesOwner)
        return FChavesOwner;
    return chavesSelecionadasGrid(m_dono, planilha, codigo);
}

// Reads the radio buttons once and falls back to all entries when neither of the first two is
// checked. The query of the filtered scope is the one stored in wFiltroConsulta, not one fetched
// from the query screen at this moment.
EscopoAlteracaoCampos TfrAlteracaoCamposLancamento::getFiltroPadrao() const
{
    EscopoAlteracaoCampos e;
    e.tipo = FTipoConsulta;
    e.codigo = FEditMaster ? FEditMaster->ValorInteger() : 0;
    e.aplicarEm = rbSelecionadoLanctos->isChecked() ? aeSelecionadoLanctos
                  : rbFiltradoLanctos->isChecked()  ? aeFiltradoLanctos
                                                    : aeTodosLanctos;
    if (e.aplicarEm == aeFiltradoLanctos)
        e.consulta = wFiltroConsulta;
    if (e.aplicarEm == aeSelecionadoLanctos)
        e.selecionados = getRegistrosSelecionados();
    return e;
}

void TfrAlteracaoCamposLancamento::printMsgWarning(const QString &prCampo, const QString &prMensagem)
{
    avisoCampo(prCampo, prMensagem);
}

void TfrAlteracaoCamposLancamento::setInconsistencia(const QString &prMensagem) { FInconsistencias->Add_Atencao(prMensagem); }

// What trataCamposAbas collects is the whole change on this form; no development, unit or "Lançar
// a" part is added afterwards.
bool TfrAlteracaoCamposLancamento::trataCampos(CamposLote &campos)
{
    // No inactive-participant check here, and a cost-centre change needs both centres.
    TContextoCamposAbas ctx{conexao(), wCodEmp_Atual, FSelecaoFiliais.data()};
    ctx.centroComAmbos = true;
    return trataCamposAbas(campos, this, ctx);
}

// Returns early at each obstacle with FFechaTela still false. Field warnings are gathered and
// shown together, but only after the sign-off has been given.
void TfrAlteracaoCamposLancamento::pAlteraDados()
{
    FFechaTela = false;
    FInconsistencias->Clear();
    // Kept in a member and used for both the sign-off and the run, so the scope that was
    // authorised is the one executed, even if the radio buttons are read differently later.
    wFiltroPadrao = getFiltroPadrao();
    if (wFiltroPadrao.codigo <= 0) {
        DlgErrOk(QStringLiteral("Erro no processo de filtragem dos lançamentos. Favor entrar em contato com o suporte."));
        return;
    }
    // The sign-off comes before anything else, for the company's and the
    // query's entries whatever their filter.
    if (!autorizaProcesso(this, wFiltroPadrao.aplicarEm))
        return;

    bool wInconsistencia = false;
    auto aviso = [&](const QString &campo, const QString &mensagem = QString()) {
        printMsgWarning(campo, mensagem);
        wInconsistencia = true;
    };
    auto errado = [](TEdit_Codigo_Search_QZM *ed) { return !ed->IsBlank() && ed->GetInconsistencia(); };
    // The fields are split into two tables because the check for a blank "Pelo participante" sits
    // between them; this keeps the warnings in a fixed order.
    const std::pair<TEdit_Codigo_Search_QZM *, const char *> codigos[] = {
        {edContaAnterior, "Substituir Conta"}, {edContaParticipante, "Conta participante"},
        {edPeloParticipante, "Pelo participante"}};
    for (const auto &[ed, nome] : codigos)
        if (errado(ed))
            aviso(QString::fromUtf8(nome));
    if (pgAlteracao->currentWidget() == tbParticipantes && !edContaParticipante->IsBlank() && edPeloParticipante->IsBlank())
        aviso(QStringLiteral("Pelo participante"));
    const std::pair<TEdit_Codigo_Search_QZM *, const char *> novos[] = {
        {edPartSubstituir, "Substituir participante"}, {edContaNova, "Pela Conta"}, {edHistoricoNova, "Pelo Histórico"}};
    // The labels hold accented letters, so they are converted as UTF-8; the column names further
    // down are plain ASCII and go through fromLatin1.
    for (const auto &[ed, nome] : novos)
        if (errado(ed))
            aviso(QString::fromUtf8(nome));
    if (!edContaAnterior->IsBlank() && !edContaNova->IsBlank()) {
        const int plano = FEditMaster ? FEditMaster->GetCodigoPlanoContas() : 0;
        auto campoConta = [&](int conta, const char *coluna) {
            return TContasPlanosMGR::GetCampoConta(this, plano, conta, QString::fromLatin1(coluna));
        };
        const int de = edContaAnterior->ValorInteger(), para = edContaNova->ValorInteger();
        // Only a need that the old account did not have is checked: 0 to 1 with a blank
        // participant warns, 1 to 1 doesn't.
        if (campoConta(de, "BDPARTICIPANTE").toInt() == 0 && campoConta(para, "BDPARTICIPANTE").toInt() > 0 &&
            edParticipante->IsBlank()) {
            aviso(QString(), QStringLiteral("Campo \"Participante\" está vazio, o processo não será executado."));
        } else if (FTipoConsulta == tcLancamentos && FEditMaster && abas_alteracao::sistemaIncorporadora() &&
                   FEditMaster->GetIncorporadoras()) {
            auto flag = [&](int conta, const char *coluna) { return Dialect::toBool(campoConta(conta, coluna)); };
            const QString vazio = QStringLiteral("Campo \"Empreendimento\" e/ou \"Unidade imobiliária\" está vazio, o "
                                                 "processo não será executado.");
            // Both accounts are compared, so a control that the old account already had raises no
            // warning. If the old one has neither control and the new one has both, uniDe and
            // uniPara differ, and the decision falls to the unit branch, which warns when
            // edCodUnidImob is blank.
            const bool empDe = flag(de, "BDCTAEMPREENDIMENTOSIMOB"), empPara = flag(para, "BDCTAEMPREENDIMENTOSIMOB");
            const bool uniDe = flag(de, "BDCTAUNIDADEIMOB"), uniPara = flag(para, "BDCTAUNIDADEIMOB");
            // A development newly required (both accounts alike on units), else a unit newly required.
            if (!empDe && empPara && edCodEmpreendimento->IsBlank() && uniDe == uniPara)
                aviso(QString(), vazio);
            else if (!uniDe && uniPara && edCodUnidImob->IsBlank())
                aviso(QString(), vazio);
        }
    }
    if (errado(edParticipante))
        aviso(QStringLiteral("Participante"));
    // An old date needs a valid new one; a new date alone raises no warning here.
    if (edDataAnterior->GetData().isValid() && !edDataNova->GetData().isValid())
        aviso(QStringLiteral("Pela data"));
    // Both centres must be filled and valid whatever the scope, in line with centroComAmbos in
    // trataCampos.
    if (FTipoConsulta == tcLancamentos && pgAlteracao->currentWidget() == tbCentroCusto) {
        if (edSubstituirCC->IsBlank() || errado(edSubstituirCC))
            aviso(QStringLiteral("Substituir centro de custo"));
        if (edPeloCC->IsBlank() || errado(edPeloCC))
            aviso(QStringLiteral("Pelo centro de custo"));
    }
    if (abas_alteracao::sistemaIncorporadora() && pgAlteracao->currentWidget() == tbContas) {
        if (errado(edCodEmpreendimento))
            aviso(QStringLiteral("Empreendimento"));
        if (errado(edCodUnidImob))
            aviso(QStringLiteral("Unidade imobiliária"));
    }
    if (wInconsistencia)
        return;

    CamposLote campos;
    // The order matters: campos is tested for emptiness only after trataCampos has filled it. An
    // empty change ends without a message.
    if (!trataCampos(campos) || campos.vazia())
        return;
    auto mgr = std::make_unique<TLancamentoMGR>(nullptr);
    mgr->SetConnection(&conexao());
    // The reference is taken before the pointer is moved. Moving a unique_ptr doesn't move the
    // object, so the reference stays valid until FLancamentoDAO is reset; it must not be used
    // after that.
    TLancamentoMGR &lancamentos = *mgr;
    FLancamentoDAO = std::move(mgr);
    const std::optional<ResultadoAlteracaoLote> r =
        executaLote(this, lancamentos, wFiltroPadrao, campos, *FInconsistencias);
    FLancamentoDAO.reset();
    // No result means the batch was not carried out, so there are no conflicts to report and the
    // form's state stays as it was.
    if (!r)
        return;
    // Entries that already held the new centre on that side kept the old one.
    const std::pair<const std::optional<CamposLote::CentroCusto> *, const char *> lados[] = {
        {&campos.centroDebito, " débito "}, {&campos.centroCredito, " crédito "}};
    // The position in lados is also the index in conflitosCentro: 0 for debit, 1 for credit. The
    // optional is tested first, because de and para exist only for a side that was changed. Three
    // debit conflicts from 10 to 20 give "Ocorreu 3 conflito(s) de troca do centro de custo à
    // débito 10 para o 20."
    for (int lado = 0; lado < 2; ++lado)
        if (*lados[lado].first && r->conflitosCentro[lado] > 0)
            setInconsistencia(QStringLiteral("Ocorreu ") + QString::number(r->conflitosCentro[lado]) +
                              QStringLiteral(" conflito(s) de troca do centro de custo à") +
                              QString::fromUtf8(lados[lado].second) + QString::number((*lados[lado].first)->de) +
                              QStringLiteral(" para o ") + QString::number((*lados[lado].first)->para) +
                              QStringLiteral("."));
    FFechaTela = true;
    terminaLote(this, m_dono, *FInconsistencias);
}

} // namespace zorv
