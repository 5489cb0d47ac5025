// "Aplicar": the checks of the typed values, the change the tabs describe,
// the scope as keys, the sign-off, the count asked as a question and the run
// through the entry manager's bulk path, then the end of the run.

#include "entry_maintenance/uAlteracaoCamposLancamentoNovo.h"

#include "entry_maintenance/AlteracaoProdutorRural.h"

#include "platform/accounting/TContasPlanosMGR.h"
#include "platform/accounting/TEmpresasMGR.h"
#include "platform/accounting/TLancamentoMGR.h"
#include "platform/accounting/TUsuarioMGR.h"
#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/Transaction.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/services/TInconsistencias_QZM.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EditsPadrao.h"
#include "platform/ui/TComboBoolean_QZM.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TDBGrid_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TSelecionaFiliais_QZM.h"
#include "platform/ui/TfrStatusProcesso.h"

#include <QCheckBox>
#include <QItemSelectionModel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>

namespace zorv {

// Turns what is typed on the tabs of this screen into one bulk change of accounting entries and
// runs it. pAlteraDados drives the work: it checks the fields, has trataCampos fill a CamposLote,
// takes the scope from getEscopo and hands both to the shared batch run. A rural producer exchange
// branches off to alteraProdutorRural, which has its own engine, transaction and question. Both
// branches share FInconsistencias, cleared at the start and shown at the end, and FFechaTela,
// which turns true only after a run that went through.
Connection &TfrAlteracaoCamposLancamentoNovo::conexao() const { return conexaoDono(m_dono); }

QString TfrAlteracaoCamposLancamentoNovo::getTabelaAlterar() const { return tabelaAlterar(); }

// Gives the selection as pairs of owner code and entry key, from the first source that applies:
// the current entry, the keys handed over by the owner, then the rows selected in the owner's
// grid.
std::vector<std::pair<int, qint64>> TfrAlteracaoCamposLancamentoNovo::getRegistrosSelecionados() const
{
    std::vector<std::pair<int, qint64>> out;
    const bool planilha = FTipoConsulta == tcLancamentosPlanilha;
    const int codigo = FEditMaster ? FEditMaster->ValorInteger() : 0;
    // A current entry wins over the other sources. With company 3 and key 1500 the result is the
    // single pair (3, 1500); for spreadsheet entries, or when FCodEmp_Atual is 0, the code in
    // FEditMaster takes the place of the 3.
    if (FChaveLan_Atual > 0) {
        out.emplace_back(planilha || FCodEmp_Atual <= 0 ? codigo : FCodEmp_Atual, FChaveLan_Atual);
        return out;
    }
    // The flag decides, not the size of the list: an empty list from the owner is returned as it
    // is and doesn't fall through to the grid.
    if (FTemChavesOwner)
        return FChavesOwner;
    return chavesSelecionadasGrid(m_dono, planilha, codigo);
}

// Takes a snapshot of the scope from the radio buttons. When neither "selected" nor "filtered" is
// checked, the scope is all entries. The query and the keys are filled in only for the scope that
// needs them, so the other one keeps its default.
EscopoAlteracaoCampos TfrAlteracaoCamposLancamentoNovo::getEscopo() const
{
    EscopoAlteracaoCampos e;
    e.tipo = FTipoConsulta;
    e.codigo = FEditMaster ? FEditMaster->ValorInteger() : 0;
    e.aplicarEm = rbSelecionadoLanctos->isChecked() ? aeSelecionadoLanctos
                  : rbFiltradoLanctos->isChecked()  ? aeFiltradoLanctos
                                                    : aeTodosLanctos;
    if (e.aplicarEm == aeFiltradoLanctos) {
        // A command given by the owner comes before the one of the query screen. With neither of
        // them, e.consulta keeps its default value.
        if (FTemComandoOwner)
            e.consulta = FComandoOwner;
        else if (TfrConsultaLancamento *q = consulta())
            e.consulta = q->GetComandoAtual();
    }
    if (e.aplicarEm == aeSelecionadoLanctos)
        e.selecionados = getRegistrosSelecionados();
    return e;
}

void TfrAlteracaoCamposLancamentoNovo::printMsgWarning(const QString &prCampo, const QString &prMensagem)
{
    avisoCampo(prCampo, prMensagem);
}

void TfrAlteracaoCamposLancamentoNovo::setInconsistencia(const QString &prMensagem)
{
    FInconsistencias->Add_Atencao(prMensagem);
}

// Returns true when the participant blocks the run, having already told the user. A null field or
// a code of 0 or less counts as nothing to check. The field is validated first if its record has
// not been found yet, because BDINATIVO is read from that record.
bool TfrAlteracaoCamposLancamentoNovo::VerificaParticipanteInativo(TEdit_Codigo_Search_QZM *prParticipante)
{
    if (!prParticipante || prParticipante->ValorInteger() <= 0)
        return false;
    if (!prParticipante->Encontrado())
        prParticipante->Validar();
    if (!Dialect::toBool(prParticipante->Campo(QStringLiteral("BDINATIVO"))))
        return false;
    DlgWarOk(QStringLiteral("O participante ~%1~ está inativo e não pode ser usado.").arg(prParticipante->ValorInteger()));
    FPartInativo = prParticipante;
    FPartInativoBool = true;
    return true;
}

// Lets trataCamposAbas collect what the tabs have in common, then adds the parts that exist only
// for company entries. A false result means the caller must stop, whatever campos holds by then.
bool TfrAlteracaoCamposLancamentoNovo::trataCampos(CamposLote &campos)
{
    TContextoCamposAbas ctx{conexao(), FCodEmp_Atual, FSelecaoFiliais.data()};
    // The shared code knows nothing of this form, so the inactive check goes in as a callback;
    // that way it also sets FPartInativo and FPartInativoBool here.
    ctx.participanteInativo = [this](TEdit_Codigo_Search_QZM *ed) { return VerificaParticipanteInativo(ed); };
    if (!trataCamposAbas(campos, this, ctx))
        return false;
    const bool empresa = FTipoConsulta == tcLancamentos;
    // The development and unit tab.
    if (empresa && FEditMaster && hostGlobals().WP_SISTEMAS.Contem(TTypeSistema::Incorporadora) &&
        FEditMaster->GetIncorporadoras() && edContaEmpreendimentoUnidade->ValorInteger() > 0) {
        const CamposLote::EmpreendimentoUnidade e{edContaEmpreendimentoUnidade->ValorInteger(),
                                                  edEmpreendimentoAnterior->ValorInteger(),
                                                  edUnidadeImobiliariaAnterior->ValorInteger(),
                                                  edEmpreendimentoNovo->ValorInteger(),
                                                  edUnidadeImobiliariaNovo->ValorInteger()};
        // A target development is required, and the pair must really change. From 5/10 to 5/12
        // counts, since the unit differs; from 5/10 to 5/10 doesn't, and neither does any change
        // with a target development of 0.
        const bool wAlteraEmpreendUniImob =
            e.paraEmpreendimento > 0 && (e.deEmpreendimento != e.paraEmpreendimento || e.deUnidade != e.paraUnidade);
        // Debit and credit are independent and may both receive the same change. With neither
        // ticked nothing is recorded, so campos may still be empty when pAlteraDados tests it.
        if (wAlteraEmpreendUniImob && ckDebitoEmpreendimentoUnidade->isChecked())
            campos.empreendimentoDebito = e;
        if (wAlteraEmpreendUniImob && ckCreditoEmpreendimentoUnidade->isChecked())
            campos.empreendimentoCredito = e;
    }
    // "Lançar a" (company entries).
    if (const bool wLancarA = empresa && edFILIAL->ValorInteger() > 0; wLancarA)
        campos.lancarA = CamposLote::LancarA{edFILIAL->ValorInteger(), cbTipoLancFilial->currentIndex() == 1 ? 1 : 0};
    return true;
}

// Copies the widgets into a plain structure, so that the engine works on values and not on the
// form. Blank codes become 0 here, and combos and radio groups are passed as raw indexes:
// reordering their items would change what the engine receives.
TValoresProdutorRural TfrAlteracaoCamposLancamentoNovo::valoresProdutorRural() const
{
    auto codigo = [](TEdit_Codigo_Search_QZM *ed) { return ed->IsBlank() ? 0 : ed->ValorInteger(); };
    // Bank account keys are 64-bit, so they are parsed from the text instead of going through
    // ValorInteger. Text that isn't a number gives 0, the same as a blank field.
    auto chave = [](TEdit_Codigo_Search_QZM *ed) { return ed->IsBlank() ? qint64(0) : ed->Codigo().trimmed().toLongLong(); };
    TValoresProdutorRural v;
    v.ckPermiteTrocaSimultanea = ckPermiteTrocaSimultanea->isChecked();
    v.edImovelAnt = codigo(edImovelAnt);
    v.edImovelAtu = codigo(edImovelAtu);
    v.ckDebitoImovel = ckDebitoImovel->isChecked();
    v.ckCreditoImovel = ckCreditoImovel->isChecked();
    v.cbDocumentoAnt = cbDocumentoAnt->currentIndex();
    v.cbDocumentoAtu = cbDocumentoAtu->currentIndex();
    v.rgTipoParticipanteAnt = rgTipoParticipanteAnt->ItemIndex();
    v.rgTipoParticipanteAtu = rgTipoParticipanteAtu->ItemIndex();
    v.edParticipanteAnt = codigo(edParticipanteAnt);
    v.edParticipanteAtu = codigo(edParticipanteAtu);
    // The digits decide whether a document was typed. Without any, the value is an empty string,
    // so the punctuation of the mask is not passed on as a document number.
    v.edCPFMANUALAnt = edCPFMANUALAnt->Digitos().isEmpty() ? QString() : edCPFMANUALAnt->TextoComMascara();
    v.edCPFMANUALAtu = edCPFMANUALAtu->Digitos().isEmpty() ? QString() : edCPFMANUALAtu->TextoComMascara();
    v.ckDebitoDocumento = ckDebitoDocumento->isChecked();
    v.ckCreditoDocumento = ckCreditoDocumento->isChecked();
    v.ckPartLancamentoContabil = ckPartLancamentoContabil->isChecked();
    v.cbLancamentoAnt = cbLancamentoAnt->currentIndex();
    v.cbLancamentoAtu = cbLancamentoAtu->currentIndex();
    v.ckDebitoTipoLancamento = ckDebitoTipoLancamento->isChecked();
    v.ckCreditoTipoLancamento = ckCreditoTipoLancamento->isChecked();
    v.rgContaAnt = rgContaAnt->ItemIndex();
    v.rgContaAtu = rgContaAtu->ItemIndex();
    v.edContaBancariaAnt = chave(edContaBancariaAnt);
    v.edContaBancariaAtu = chave(edContaBancariaAtu);
    v.ckDebitoBanco = ckDebitoBanco->isChecked();
    v.ckCreditoBanco = ckCreditoBanco->isChecked();
    v.rgContaAntTrans = rgContaAntTrans->ItemIndex();
    v.rgContaAtuTrans = rgContaAtuTrans->ItemIndex();
    v.edContaBancariaAntTrans = chave(edContaBancariaAntTrans);
    v.edContaBancariaAtuTrans = chave(edContaBancariaAtuTrans);
    v.rgTipoOperacaoAnt = rgTipoOperacaoAnt->ItemIndex();
    v.rgTipoOperacaoAtu = rgTipoOperacaoAtu->ItemIndex();
    v.ckDebitoOperacao = ckDebitoOperacao->isChecked();
    v.ckCreditoOperacao = ckCreditoOperacao->isChecked();
    return v;
}

// Runs the rural producer exchange from the scope to the final message. It relies on pAlteraDados
// having cleared FInconsistencias and set FFechaTela to false; each early return leaves FFechaTela
// that way.
void TfrAlteracaoCamposLancamentoNovo::alteraProdutorRural()
{
    // Only the new participant is checked; the one being replaced may be inactive.
    if (!edParticipanteAtu->IsBlank() && VerificaParticipanteInativo(edParticipanteAtu))
        return;
    const TValoresProdutorRural valores = valoresProdutorRural();
    const EscopoAlteracaoCampos escopo = getEscopo();
    // A code of 0 means that no company or spreadsheet is known, which is also what getEscopo
    // gives without FEditMaster. Stopping here keeps such a scope from being turned into keys.
    if (escopo.codigo <= 0) {
        DlgErrOk(QStringLiteral("Erro no processo de filtragem dos lançamentos. Favor entrar em contato com o suporte."));
        return;
    }
    FFiltroConsulta = escopo.consulta;
    // The sign-off is requested only for scopes that call for it, and a refusal ends the run
    // before any key is read or row written.
    if (AlteracaoCamposLancamentoDados::PedeSegurancaProcesso(escopo.aplicarEm) &&
        !TUsuarioMGR::ShowSegurancaProcesso(this, TAlteracaoProdutorRural::NomeProcesso())) {
        MessageDlgQZM(QStringLiteral("Processo não foi realizado!"), mtWarning, mbOK);
        return;
    }
    Connection &c = conexao();
    TResultadoProdutorRural r;
    try {
        // The scope becomes a fixed list of keys before the transaction starts, so the engine gets
        // a definite set of entries rather than a filter.
        const std::vector<std::pair<int, qint64>> chaves = AlteracaoCamposLancamentoDados::Chaves(c, escopo);
        auto status = TfrStatusProcesso::createStatusProcess(this, TfrStatusProcesso::kTexto);
        status->setCaption(QStringLiteral("Executando troca global, aguarde..."));
        // The rows are written and counted in one transaction, which the
        // answer to the question keeps or undoes: the count is exactly what
        // would be kept.
        Transaction tx(c);
        TAlteracaoProdutorRural motor(c, FEditMaster ? FEditMaster->ValorInteger() : 0, *FInconsistencias);
        r = motor.Executa(chaves, valores);
        status->Finalize();
        // Two outcomes end here: the exchange did not run at all, or it ran but stamped no entry.
        // They differ only in the message; the inconsistencies gathered so far are shown for both.
        if (!r.wExecutouTroca || r.lancamentosCarimbados == 0) {
            // Nothing would change: no question, nothing kept.
            tx.rollback();
            if (!r.wExecutouTroca)
                DlgInfOk(TAlteracaoProdutorRural::MensagemSemRegistros());
            else
                MessageDlgQZM(QStringLiteral("Foram encontradas inconsistências."), mtInformation, mbOK);
            if (FInconsistencias->Count() > 0)
                FInconsistencias->Execute();
            return;
        }
        // With 12 stamped entries the question names 12, and those rows are already written but
        // not committed. Any answer other than mrYes undoes them, and the list is emptied too,
        // since its lines describe work that no longer exists. The transaction stays open while
        // the dialog waits.
        if (DlgConfSimNao(QStringLiteral("%1 lançamento(s) terão os dados do produtor rural alterados. Confirma?")
                              .arg(r.lancamentosCarimbados)) != mrYes) {
            tx.rollback();
            FInconsistencias->Clear();
            return;
        }
        tx.commit();
    } catch (const ELancamento &e) {
        // An ELancamento brings its own text for the user and appears as a warning, while other
        // exceptions appear as an error with a prefix. Both return before FFechaTela is set.
        DlgWarOk(e.mensagem());
        return;
    } catch (const std::exception &e) {
        DlgErrOk(QStringLiteral("Erro ao alterar os dados do produtor rural: ") + QString::fromUtf8(e.what()));
        return;
    }
    // Reached only after the commit, so the repeated search reads the new values. If the owner is
    // gone or is not a query screen, the cast gives null and the refresh is skipped.
    FFechaTela = true;
    if (auto *q = qobject_cast<TfrConsulta_Padrao_QZM *>(m_dono.data()))
        q->spRepetePesquisaClick(this);
    MessageDlgQZM(FInconsistencias->Count() > 0 ? QStringLiteral("Processo executado com inconsistências.")
                                                : QStringLiteral("Processo realizado com sucesso."),
                  mtInformation, mbOK);
    if (FInconsistencias->Count() > 0)
        FInconsistencias->Execute();
}

// Checks first, then collects, then asks for the sign-off, then writes. Nothing is changed in the
// database before the checks have all passed, and the state left by an earlier run is reset at the
// top.
void TfrAlteracaoCamposLancamentoNovo::pAlteraDados()
{
    FPartInativoBool = false;
    FPartInativo = nullptr;
    FFechaTela = false;
    FInconsistencias->Clear();
    const bool empresa = FTipoConsulta == tcLancamentos;

    // The typed values.
    bool wInconsistencia = false;
    // A warning doesn't stop the checks: it is remembered in wInconsistencia, so the user sees all
    // the problems of one attempt. An inactive participant is the exception and returns at once.
    auto aviso = [&](const QString &campo, const QString &mensagem = QString()) {
        printMsgWarning(campo, mensagem);
        wInconsistencia = true;
    };
    // A blank field is not an error here; fields that must be filled have tests of their own.
    auto errado = [](TEdit_Codigo_Search_QZM *ed) { return !ed->IsBlank() && ed->GetInconsistencia(); };
    if (errado(edContaAnterior))
        aviso(QStringLiteral("Substituir Conta"));
    if (errado(edContaParticipante))
        aviso(QStringLiteral("Conta participante"));
    if (errado(edPeloParticipante))
        aviso(QStringLiteral("Pelo participante"));
    // This needs a blank field while the check before it needs a filled one, so "Pelo
    // participante" is reported once at most.
    if (pgAlteracao->currentWidget() == tbParticipantes && !edContaParticipante->IsBlank() && edPeloParticipante->IsBlank())
        aviso(QStringLiteral("Pelo participante"));
    if (errado(edPartSubstituir))
        aviso(QStringLiteral("Substituir participante"));
    if (errado(edContaNova))
        aviso(QStringLiteral("Pela Conta"));
    if (errado(edHistoricoNova))
        aviso(QStringLiteral("Pelo Histórico"));
    const int plano = FEditMaster ? FEditMaster->GetCodigoPlanoContas() : 0;
    if (!edContaAnterior->IsBlank() && !edContaNova->IsBlank()) {
        if (VerificaParticipanteInativo(edParticipante))
            return;
        auto part = [&](int conta) {
            return TContasPlanosMGR::GetCampoConta(this, plano, conta, QStringLiteral("BDPARTICIPANTE")).toInt();
        };
        // Asked for only when the change introduces the need: old account 0 and new account 1 with
        // a blank participant gives the warning, while 1 to 1 passes. The development checks below
        // are reached only if this one raises nothing.
        if (part(edContaAnterior->ValorInteger()) == 0 && part(edContaNova->ValorInteger()) > 0 && edParticipante->IsBlank()) {
            aviso(QString(), QStringLiteral("Campo \"Participante\" está vazio, o processo não será executado."));
        } else if (empresa && FEditMaster && hostGlobals().WP_SISTEMAS.Contem(TTypeSistema::Incorporadora) &&
                   FEditMaster->GetIncorporadoras()) {
            // A development-controlled (or unit-controlled) new account needs its development (or unit).
            auto flag = [&](const char *coluna) {
                return Dialect::toBool(
                    TContasPlanosMGR::GetCampoConta(this, plano, edContaNova->ValorInteger(), QString::fromLatin1(coluna)));
            };
            const QString vazio = QStringLiteral("Campo \"Empreendimento\" e/ou \"Unidade imobiliária\" está vazio, o "
                                                 "processo não será executado.");
            // The text covers both fields, hence the else: a new account that controls development
            // and unit, with both blank, warns once.
            if (flag("BDCTAEMPREENDIMENTOSIMOB") && edCodEmpreendimento->IsBlank())
                aviso(QString(), vazio);
            else if (flag("BDCTAUNIDADEIMOB") && edCodUnidImob->IsBlank())
                aviso(QString(), vazio);
        }
    }
    if (errado(edParticipante))
        aviso(QStringLiteral("Participante"));
    if (edDataAnterior->GetData().isValid() && !edDataNova->GetData().isValid())
        aviso(QStringLiteral("Pela data"));
    // A blank old centre is refused only for the scope of all entries; for selected or filtered
    // entries it is accepted. A filled but invalid one is refused for each scope.
    if (empresa && pgAlteracao->currentWidget() == tbCentroCusto &&
        ((edSubstituirCC->IsBlank() && rbTodosLanctos->isChecked()) || errado(edSubstituirCC)))
        aviso(QStringLiteral("Substituir centro de custo"));
    if (hostGlobals().WP_SISTEMAS.Contem(TTypeSistema::Incorporadora)) {
        if (pgAlteracao->currentWidget() == tbContas) {
            if (errado(edCodEmpreendimento))
                aviso(QStringLiteral("Empreendimento"));
            if (errado(edCodUnidImob))
                aviso(QStringLiteral("Unidade imobiliária"));
        }
        if (pgAlteracao->currentWidget() == tbEmpreendimentos) {
            if (errado(edContaEmpreendimentoUnidade))
                aviso(QStringLiteral("Conta empreendimento/unidade imobiliária"));
            const int conta = edContaEmpreendimentoUnidade->ValorInteger();
            auto controla = [&](const char *coluna) {
                return conta > 0 &&
                       Dialect::toBool(TContasPlanosMGR::GetCampoConta(this, plano, conta, QString::fromLatin1(coluna)));
            };
            // Stricter than errado: blank counts as missing too, because the chosen account
            // demands the value. Without an account, controla is false and neither field is
            // demanded.
            auto faltando = [&](TEdit_Codigo_Search_QZM *ed) { return ed->IsBlank() || ed->GetInconsistencia(); };
            if (controla("BDCTAEMPREENDIMENTOSIMOB") && faltando(edEmpreendimentoNovo))
                aviso(QStringLiteral("Empreendimento"));
            else if (controla("BDCTAUNIDADEIMOB") && faltando(edUnidadeImobiliariaNovo))
                aviso(QStringLiteral("Unidade imobiliária"));
        }
    }
    if (wInconsistencia)
        return;

    CamposLote campos;
    if (!trataCampos(campos))
        return;
    // Must come before the test for an empty batch: the rural producer values are not kept in
    // campos, so a run with only those would otherwise end there silently.
    if (FTipoTroca == tpProdutorRural) {
        alteraProdutorRural();
        return;
    }
    if (campos.vazia())
        return;

    const EscopoAlteracaoCampos escopo = getEscopo();
    if (escopo.codigo <= 0) {
        DlgErrOk(QStringLiteral("Erro no processo de filtragem dos lançamentos. Favor entrar em contato com o suporte."));
        return;
    }
    FFiltroConsulta = escopo.consulta;
    if (!autorizaProcesso(this, escopo.aplicarEm))
        return;

    // The manager lives only for this run and works on the owner's connection, which has to be set
    // before executaLote uses it.
    TLancamentoMGR mgr(nullptr);
    mgr.SetConnection(&conexao());
    // Without a result, FFechaTela stays false and terminaLote is not called.
    if (executaLote(this, mgr, escopo, campos, *FInconsistencias)) {
        FFechaTela = true;
        terminaLote(this, m_dono, *FInconsistencias);
    }
}

} // namespace zorv
