// The run both bulk alteration screens share: the keys of the scope, the
// count asked as a question, the change as one transaction through the entry
// manager's bulk path, and the end of the run.

#include "entry_maintenance/AbasAlteracaoCampos.h"

#include "platform/accounting/TContasPlanosMGR.h"
#include "platform/accounting/TEmpresasMGR.h"
#include "platform/accounting/TUsuarioMGR.h"
#include "entry_maintenance/uConsultaLancamento.h"
#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/services/TInconsistencias_QZM.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TComboBoolean_QZM.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TDBGrid_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/EditsPadrao.h"
#include "platform/ui/TSelecionaFiliais_QZM.h"
#include "platform/ui/TfrConsulta_Padrao_QZM.h"
#include "platform/ui/TfrStatusProcesso.h"

#include <QCheckBox>
#include <QItemSelectionModel>
#include <QPlainTextEdit>

namespace zorv {

namespace {

// A value of zero or less becomes nullopt, so the bulk change sees a missing code and not the
// number 0.
std::optional<int> codigoOpcional(const TEdit_Codigo_Search_QZM *ed)
{
    const int v = ed->ValorInteger();
    return v > 0 ? std::optional<int>(v) : std::nullopt;
}

} // namespace

// Fills campos block by block from the tabs; a block whose fields are blank, or whose old and new
// choices are equal, leaves its part of campos as it came in. False means the whole run must stop,
// and campos may then be half filled, so the caller should drop it. A refused account question is
// milder: it leaves out the account change alone and the later blocks still run.
bool TAbasAlteracaoCampos::trataCamposAbas(CamposLote &campos, QWidget *tela, const TContextoCamposAbas &ctx)
{
    const bool empresa = !abasPlanilha();
    TEdit_Codigo_Search_QZM *mestre = abasMestre();
    // Without a master field both the company (or template) code and the plan are 0, and the
    // account lookups below run with plan 0.
    const int codigo = mestre ? mestre->ValorInteger() : 0;
    const int plano = mestre ? mestre->GetCodigoPlanoContas() : 0;
    // The test on the code comes first, so a missing account is answered without a lookup in the
    // chart of accounts.
    auto participanteDaConta = [&](int conta) {
        return conta > 0 &&
               TContasPlanosMGR::GetCampoConta(tela, plano, conta, QStringLiteral("BDPARTICIPANTE")).toInt() > 0;
    };

    // Accounts.
    if (!edContaAnterior->IsBlank() || !edContaNova->IsBlank()) {
        // Starts true and is turned off by a refused question. The later questions test it first,
        // so after one refusal the user is not asked about the accounts again.
        bool wAlteraContas = true;
        const std::optional<int> de = codigoOpcional(edContaAnterior), para = codigoOpcional(edContaNova);
        if (empresa && mestre && mestre->getProdutorRural()) {
            // A missing account counts as not rural. Removing a rural account without naming a new
            // one therefore asks the same question as replacing it with an ordinary account.
            auto rural = [&](const std::optional<int> &c) {
                return c && (Dialect::toBool(TContasPlanosMGR::GetCampoConta(tela, plano, *c, QStringLiteral("BDCTACAIXAPR"))) ||
                             Dialect::toBool(TContasPlanosMGR::GetCampoConta(tela, plano, *c, QStringLiteral("BDCTABANCOPR"))));
            };
            if (rural(de) && !rural(para) &&
                DlgConfSimNao(QStringLiteral("Para lançamentos de produtor rural os vínculos serão removidos. Deseja "
                                             "continuar com a troca de contas?")) != mrYes)
                wAlteraContas = false;
        }
        // The participant of the side is cleared when the old account takes
        // participants and the new one does not.
        bool wParticipanteD = false;
        // The inner negation covers two cases: no new account at all, and a new account that takes
        // no participants. The question below has a wording for each.
        if (wAlteraContas && de && participanteDaConta(*de) && !(para && participanteDaConta(*para))) {
            wParticipanteD = true;
            const QString pergunta =
                para ? QStringLiteral("A conta anterior é do tipo participante e você está alterando para uma conta que não "
                                      "é de participante. Ao efetuar a troca desta conta o participante do(s) "
                                      "lançamento(s) será apagado. Deseja realmente efetuar a troca da conta?")
                     : QStringLiteral("A conta anterior é do tipo participante. Ao efetuar a troca desta conta o "
                                      "participante do(s) lançamento(s) será apagado. Deseja realmente efetuar a troca "
                                      "da conta?");
            if (MessageDlgQZM(pergunta, mtInformation, mbYesNo) != mrYes)
                wAlteraContas = false;
        }
        // The development and unit of the sides follow the account.
        const bool incorporadora = empresa && mestre &&
                                   hostGlobals().WP_SISTEMAS.Contem(TTypeSistema::Incorporadora) &&
                                   mestre->GetIncorporadoras();
        // Two ways lead here: a development typed by the user, or an old account flagged
        // BDCTAEMPREENDIMENTOSIMOB. In the second way the development field may be blank, which is
        // the case the next question warns about.
        const bool wAlteraEmpreendimento =
            wAlteraContas && incorporadora &&
            (!edCodEmpreendimento->IsBlank() ||
             (de && Dialect::toBool(TContasPlanosMGR::GetCampoConta(tela, plano, *de,
                                                                    QStringLiteral("BDCTAEMPREENDIMENTOSIMOB")))));
        // A unit is changed only together with its development, so a unit typed while the
        // development is left alone has no effect.
        const bool wAlteraUnidImob = wAlteraEmpreendimento && !edCodUnidImob->IsBlank();
        // Asked when the entries would lose their development without the user having typed
        // anything in its place. A typed development or unit shows intent and skips the question.
        if (wAlteraEmpreendimento && edCodEmpreendimento->IsBlank() && !wAlteraUnidImob &&
            MessageDlgQZM(QStringLiteral("A conta anterior é do tipo empreendimento imobiliário. Ao efetuar a troca desta "
                                         "conta o empreendimento e/ou unidade imobiliária do(s) lançamento(s) será apagado. "
                                         "Deseja realmente efetuar a troca da conta?"),
                          mtInformation, mbYesNo) != mrYes)
            wAlteraContas = false;
        if (wAlteraContas) {
            // One description serves both sides. It is built after the last question, so
            // wParticipanteD and the development flags reach campos only when the user agreed to
            // all that was asked.
            CamposLote::Conta c{de,
                                para,
                                codigoOpcional(edParticipante),
                                wParticipanteD,
                                wAlteraEmpreendimento,
                                edCodEmpreendimento->ValorInteger(),
                                wAlteraUnidImob ? edCodUnidImob->ValorInteger() : 0};
            // Each ticked side gets its own copy. With both boxes ticked the old account is
            // replaced wherever it stands, on debit or on credit.
            if (ckDebito->isChecked())
                campos.contaDebito = c;
            if (ckCredito->isChecked())
                campos.contaCredito = c;
        }
    }
    // Participants.
    if (const bool wAlteraParti = !edContaParticipante->IsBlank(); wAlteraParti) {
        // The check is a callback the screen may leave out. When it reports the new participant as
        // inactive, the whole run stops, not just this tab.
        if (!edPeloParticipante->IsBlank() && ctx.participanteInativo && ctx.participanteInativo(edPeloParticipante))
            return false;
        // The account is what triggers this block: participants typed without an account are
        // ignored. The old and the new participant may each be missing and then travel as nullopt.
        CamposLote::Participante p{edContaParticipante->ValorInteger(), codigoOpcional(edPartSubstituir),
                                   codigoOpcional(edPeloParticipante)};
        if (ckDebitoPart->isChecked())
            campos.participanteDebito = p;
        if (ckCreditoParticipante->isChecked())
            campos.participanteCredito = p;
    }
    // Dates.
    if (const bool wAlteraDatas = edDataNova->GetData().isValid(); wAlteraDatas)
        campos.data = TrocaLote<QDate>{edDataAnterior->GetData().isValid() ? std::optional<QDate>(edDataAnterior->GetData())
                                                                           : std::nullopt,
                                       edDataNova->GetData()};
    // Batches, complements, documents.
    if (const bool wAlteraLotes = !edLoteAnterior->text().isEmpty() || !edLoteNova->text().isEmpty(); wAlteraLotes)
        campos.lote = CamposLote::Texto{edLoteAnterior->text(), edLoteNova->text()};
    // Either text is enough: an old one alone asks for removal, a new one alone has no old text to
    // match. The box for replacing in the middle of the text may be absent from the screen, hence
    // the null test before it is read.
    if (const bool wAlteraCompl = !textoComplemento(edCOMPLAnterior).isEmpty() || !textoComplemento(edCOMPLNovo).isEmpty();
        wAlteraCompl)
        campos.complemento = CamposLote::Texto{textoComplemento(edCOMPLAnterior), textoComplemento(edCOMPLNovo),
                                               ckTrocaMeioCompl && ckTrocaMeioCompl->isChecked()};
    if (const bool wAlteraDoc = !edSubstituirDoc->text().isEmpty() || !edPeloDoc->text().isEmpty(); wAlteraDoc)
        campos.documento = CamposLote::Texto{edSubstituirDoc->text(), edPeloDoc->text(), ckTrocarMeioDoc && ckTrocarMeioDoc->isChecked()};
    // Histories; a history with "*" or one that skips the complement fills the complement again.
    if (const bool wAlteraHistoricos = !edHistoricoAnterior->IsBlank() || !edHistoricoNova->IsBlank(); wAlteraHistoricos) {
        // The old history is optional, while the new one goes as a plain number. The flags and the
        // text below are filled just for a positive new code.
        campos.historico = TrocaLote<int>{codigoOpcional(edHistoricoAnterior), edHistoricoNova->ValorInteger()};
        if (edHistoricoNova->ValorInteger() > 0) {
            // Campo reads from the record the field has looked up, so a code that was typed but
            // not yet found is validated before its name and flags are read.
            if (!edHistoricoNova->Encontrado())
                edHistoricoNova->Validar();
            const QString nome = edHistoricoNova->Campo(QStringLiteral("BDNOME")).toString();
            campos.historicoPulaComplemento = Dialect::toBool(edHistoricoNova->Campo(QStringLiteral("BDPULACOMPL")));
            // The two flags exclude each other. A name such as "Compra *" sets
            // historicoRefazComplemento while BDPULACOMPL is off; with BDPULACOMPL on, the same
            // name leaves it false and only historicoPulaComplemento is true.
            campos.historicoRefazComplemento = !campos.historicoPulaComplemento && nome.contains(QLatin1Char('*'));
            campos.historicoTexto = nome;
        }
    }
    // Cost centres (company entries).
    if (const bool wAlteraCC = empresa && (ctx.centroComAmbos ? !edSubstituirCC->IsBlank() && !edPeloCC->IsBlank()
                                                              : !edSubstituirCC->IsBlank() || !edPeloCC->IsBlank());
        wAlteraCC) {
        bool wNaoPermiteRateio = false;
        try {
            // The flag is read from the head company when there is one. With codEmpAtual 0 and
            // codigo 7, a head company 3 means the flag of 3 is read; an answer of 0 means that of
            // 7.
            const int matriz = TEmpresasMGR::GetCodigoMatriz(tela, ctx.codEmpAtual > 0 ? ctx.codEmpAtual : codigo);
            wNaoPermiteRateio = Dialect::toBool(
                TEmpresasMGR::GetRetornaCampoEmpresaRef(tela, matriz > 0 ? matriz : codigo,
                                                        QStringLiteral("BDNAOPERMITERATEIOGRUPO")));
        } catch (const std::exception &) {
            wNaoPermiteRateio = false;   // unreadable: no restriction, as the flag defaults
        }
        // Cost centres go as plain numbers, unlike the accounts and participants above, so a side
        // left blank is not turned into nullopt here.
        const int wCentroCustoAnt = edSubstituirCC->ValorInteger(), wCentroCustoNovo = edPeloCC->ValorInteger();
        CamposLote::CentroCusto cc{mestre ? mestre->GetCodigoPlanoCentroCustos() : 0, wCentroCustoAnt,
                                   wCentroCustoNovo, wNaoPermiteRateio};
        if (ckDebitoCC->isChecked())
            campos.centroDebito = cc;
        if (ckCreditoCC->isChecked())
            campos.centroCredito = cc;
    }
    // FCont, book, report formulas.
    if (const bool wAlteraTipoFCont = empresa && cbSubstituirTipoFCont->currentIndex() != cbPeloTipoFCont->currentIndex();
        wAlteraTipoFCont) {
        // Tested after the fields above were already put into campos. The false return makes the
        // caller give up all of them, in line with the message that the process will not run.
        if (!AlteracaoCamposLancamentoDados::EmpresaExportaFCont(ctx.conexao, codigo)) {
            DlgWarOk(QStringLiteral("A empresa não está habilitada para exportar FCont, processo não será executado."));
            return false;
        }
        campos.tipoFCont = TrocaLote<int>{cbSubstituirTipoFCont->currentIndex(), cbPeloTipoFCont->currentIndex()};
    }
    // Equal positions mean no change. Position 3 of the old list is handed on as -1, while the new
    // position goes unchanged: old 3 and new 1 become the pair (-1, 1).
    if (const bool wAlteraContabilizacao = cbSubstituirContabilizacao->currentIndex() != cbPeloContabilizacao->currentIndex();
        wAlteraContabilizacao)
        campos.contabilizacao =
            TrocaLote<int>{cbSubstituirContabilizacao->currentIndex() == 3 ? -1 : cbSubstituirContabilizacao->currentIndex(),
                           cbPeloContabilizacao->currentIndex()};
    // The pair of boxes and the column name are matched by index alone, so parFormula and
    // ColunasFormula must keep the same order and both cover positions 0 to 6. Positions decide
    // whether there is a change, but the values of the boxes are what is passed on.
    for (int i = 0; i < 7; ++i)
        if (const auto [de, para] = parFormula(i); de->currentIndex() != para->currentIndex())
            campos.formulas.push_back({CamposLote::ColunasFormula().at(i), de->Valor(), para->Valor()});
    // The companies a transaction spans.
    if (ctx.filiais) {
        // Blanks and empty items are tolerated, and text that is not a number converts to 0 and is
        // dropped: "3, 5,,x" yields 3 and 5.
        for (const QString &s : ctx.filiais->getCheckedItens().split(QLatin1Char(','), Qt::SkipEmptyParts))
            if (const int e = s.trimmed().toInt(); e > 0)
                campos.empresasTransacao << e;
    }
    // With no branch ticked the company itself is the whole list. A template has no company, so
    // its code must not be put here.
    if (campos.empresasTransacao.isEmpty() && codigo > 0 && empresa)
        campos.empresasTransacao << codigo;
    // True says that nothing stopped the run, not that a change was chosen: with all tabs blank
    // campos comes back as it was given.
    return true;
}

// Runs the bulk path twice over the same keys, first to count and then, after the user agrees, to
// write. An empty result means no change was made: a read or write failed, no entry qualified, or
// the user declined. The user has by then seen the message, so the caller has none to add; a
// returned result still needs terminaLote to close the run.
std::optional<ResultadoAlteracaoLote> TAbasAlteracaoCampos::executaLote(QWidget *tela, TLancamentoMGR &mgr,
                                                                        const EscopoAlteracaoCampos &escopo,
                                                                        const CamposLote &campos,
                                                                        TInconsistencias_QZM &inconsistencias)
{
    // Keys, count and change all use the manager's own connection, so they see the same data and
    // any transaction open on it.
    Connection &c = mgr.GetConnection();
    zorv::AlteracaoLote alteracao;
    alteracao.campos = campos;
    OpcoesAlteracaoLote opcoes;
    opcoes.planilha = escopo.tipo == tcLancamentosPlanilha;
    opcoes.processo = nomeProcesso();
    // Kept outside the try because both passes use it. The scope is not read again after the
    // question, so an entry created while the user is thinking does not slip into the run.
    std::vector<std::pair<int, qint64>> chaves;
    ResultadoAlteracaoLote contagem;
    try {
        chaves = AlteracaoCamposLancamentoDados::Chaves(c, escopo);
        // The count works on a copy of the options; setting somenteContar on opcoes itself would
        // turn the later write into another count.
        OpcoesAlteracaoLote conta = opcoes;
        conta.somenteContar = true;
        contagem = mgr.AlterarLote(chaves, alteracao, conta);
    } catch (const ELancamento &e) {
        // An ELancamento carries a text meant for the user and is shown as it is, as a warning.
        // Other exceptions get a sentence of context and the error dialog.
        DlgWarOk(e.mensagem());
        return std::nullopt;
    } catch (const std::exception &e) {
        DlgErrOk(QStringLiteral("Erro ao ler os lançamentos a alterar: ") + QString::fromUtf8(e.what()));
        return std::nullopt;
    }
    // The count returns the keys that would change. None left means that the scope was empty or
    // that the manager left out all of it, and the lines added below tell which.
    const bool wExecutouTroca = !contagem.chaves.empty();
    if (!wExecutouTroca) {
        for (const QString &l : AlteracaoCamposLancamentoDados::Deixados(contagem))
            inconsistencias.Add_Atencao(l);
        inconsistencias.Add_Atencao(QStringLiteral("Não existem registros que satisfaçam as condições para alteração."));
        MessageDlgQZM(QStringLiteral("Foram encontradas inconsistências."), mtInformation, mbOK);
        inconsistencias.Execute();
        return std::nullopt;
    }
    // Any answer other than yes ends the run before a row is written.
    if (DlgConfSimNao(AlteracaoCamposLancamentoDados::Pergunta(contagem)) != mrYes)
        return std::nullopt;
    ResultadoAlteracaoLote r;
    try {
        auto status = TfrStatusProcesso::createStatusProcess(tela, TfrStatusProcesso::kTexto);
        status->setCaption(QStringLiteral("Executando troca global, aguarde..."));
        // Passes on the keys the user was asked about, so that the writing pass can be held to
        // that same set.
        opcoes.esperadas = contagem.chaves;
        r = mgr.AlterarLote(chaves, alteracao, opcoes);
        status->Finalize();
    } catch (const ELancamento &e) {
        DlgWarOk(e.mensagem());
        return std::nullopt;
    } catch (const std::exception &e) {
        DlgErrOk(QStringLiteral("Erro ao alterar os lançamentos: ") + QString::fromUtf8(e.what()));
        return std::nullopt;
    }
    // The lines come from the writing pass alone. Those of the count are not added on this path,
    // which would list the same entries twice.
    for (const QString &l : AlteracaoCamposLancamentoDados::Deixados(r))
        inconsistencias.Add_Atencao(l);
    return r;
}

// The same text names the process in the sign-off and in the options of the bulk path, so a change
// here affects both. The string is static, which keeps the returned reference valid.
const QString &TAbasAlteracaoCampos::nomeProcesso()
{
    static const QString n = QStringLiteral("Alteração de vários registros");
    return n;
}

bool TAbasAlteracaoCampos::autorizaProcesso(QWidget *tela, int aplicarEm)
{
    // The order matters: for selected rows the first test already settles the answer and the
    // sign-off window is never opened.
    if (!AlteracaoCamposLancamentoDados::PedeSegurancaProcesso(aplicarEm) ||
        TUsuarioMGR::ShowSegurancaProcesso(tela, nomeProcesso()))
        return true;
    MessageDlgQZM(QStringLiteral("Processo não foi realizado!"), mtWarning, mbOK);
    return false;
}

// Closes a run: repeats the owner's query, tells the outcome and then opens the list of
// inconsistencies if it has lines.
void TAbasAlteracaoCampos::terminaLote(QWidget *tela, QWidget *dono, TInconsistencias_QZM &inconsistencias)
{
    // The query is repeated before the message, so the grid behind the dialog already shows the
    // new values. An owner of another class is simply not refreshed.
    if (auto *q = qobject_cast<TfrConsulta_Padrao_QZM *>(dono))
        q->spRepetePesquisaClick(tela);
    MessageDlgQZM(inconsistencias.Count() > 0 ? QStringLiteral("Processo executado com inconsistências.")
                                                : QStringLiteral("Processo realizado com sucesso."),
                  mtInformation, mbOK);
    if (inconsistencias.Count() > 0)
        inconsistencias.Execute();
}


// Prefers the connection of the owner's query, so the run works where the rows on screen came
// from. The caller gets a reference and does not own it; the fallback requires that a default
// connection exists.
Connection &TAbasAlteracaoCampos::conexaoDono(QWidget *dono)
{
    if (auto *q = qobject_cast<TfrConsultaLancamento *>(dono); q && q->FLancamentoDAO)
        return q->FLancamentoDAO->GetConnection();
    return *Connection::defaultConnection();
}

void TAbasAlteracaoCampos::escopoSemSelecao(QWidget *dono, const TComandoSql *comandoDono)
{
    auto *q = qobject_cast<TfrConsulta_Padrao_QZM *>(dono);
    // isHidden tells whether the panel itself was hidden. isVisible would also be false while a
    // parent window is not shown yet, and a filter would go unnoticed when the screen is being
    // prepared.
    const bool filtrada = (q && q->pnRegistrosFiltrados && !q->pnRegistrosFiltrados->isHidden()) ||
                          (comandoDono && !comandoDono->isEmpty());
    // Enabling comes first because a disabled button cannot take the focus set below.
    rbFiltradoLanctos->setEnabled(filtrada);
    if (filtrada) {
        rbFiltradoLanctos->setChecked(true);
        rbFiltradoLanctos->setFocus();
    } else {
        rbTodosLanctos->setChecked(true);
    }
}

QString TAbasAlteracaoCampos::tabelaAlterar() const
{
    return abasPlanilha() ? QStringLiteral("ZORV_PLANILHAS_TLAN") : QStringLiteral("ZORV_EMPRESAS_TLAN");
}

// A message given by the caller replaces the standard sentence entirely, and prCampo then does not
// appear.
void TAbasAlteracaoCampos::avisoCampo(const QString &prCampo, const QString &prMensagem)
{
    MessageDlgQZM(prMensagem.isEmpty() ? QStringLiteral("Campo \"") + prCampo +
                                             QStringLiteral("\" está incorreto ou não existe, o processo não será executado.")
                                       : prMensagem,
                  mtWarning, mbOK);
}

// Gives 0 or a number from 2 upwards, never 1. A missing grid or selection model also counts as no
// selection.
int TAbasAlteracaoCampos::linhasSelecionadasGrid(QWidget *dono)
{
    auto *q = qobject_cast<TfrConsulta_Padrao_QZM *>(dono);
    if (!q || !q->grGrid || !q->grGrid->selectionModel())
        return 0;
    // The grid always holds its current row as selected: rows count as
    // chosen by the user from two on (a single entry is opened by F4).
    const int n = int(q->grGrid->selectionModel()->selectedRows().size());
    return n > 1 ? n : 0;
}

// Reads the keys of the chosen rows in the order of the selection. The result is empty under the
// same rule as linhasSelecionadasGrid, so a single current row does not become a scope by
// accident.
std::vector<std::pair<int, qint64>> TAbasAlteracaoCampos::chavesSelecionadasGrid(QWidget *dono, bool planilha, int codigo)
{
    std::vector<std::pair<int, qint64>> out;
    auto *q = qobject_cast<TfrConsulta_Padrao_QZM *>(dono);
    if (!q || !q->grGrid || !q->grGrid->DataSet() || !q->grGrid->selectionModel() || linhasSelecionadasGrid(dono) == 0)
        return out;
    ClientDataSet &ds = *q->grGrid->DataSet();
    // Without the key column no entry can be identified and the result is empty. The company or
    // template column may be missing, and codigo then stands in for it.
    const int iChave = ds.FieldIndex(u"BDCHAVE");
    const int iEmpresa = ds.FieldIndex(planilha ? u"BDCODPLANILHA" : u"BDCODEMP");
    if (iChave < 0)
        return out;
    // The row number of the selection is used directly as the row of the data set, so both must
    // keep the same order; a sorting layer between them would pick the wrong entries.
    for (const QModelIndex &ix : q->grGrid->selectionModel()->selectedRows()) {
        const QVariant chave = ds.ValueAt(ix.row(), iChave);
        if (chave.isNull())
            continue;   // a group row
        out.emplace_back(iEmpresa >= 0 ? ds.ValueAt(ix.row(), iEmpresa).toInt() : codigo, chave.toLongLong());
    }
    return out;
}

} // namespace zorv
