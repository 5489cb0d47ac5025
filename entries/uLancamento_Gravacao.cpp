// Posting an entry of the entry screen and keeping its SPED transaction:
// what is written into the entry before it posts (key, transaction, type,
// user, times), the transaction's totals and closed state, the questions
// about manual closing and reconciled entries, what follows the entry
// (long complement, note, branch link, transfer), the automatic
// reconciliation and the transaction controls of the screen.
//
// One post is one database transaction (see FGravacao in the header): the
// reservations of key and transaction number, the entry with its
// aggregates and kept balances, its audit records and everything that
// follows it commit together or not at all.

#include "entries/uLancamento.h"
#include "entries/uLancamento_Comum.h"
#include "entries/LancamentoConsultas.h"

#include "platform/accounting/LancamentoCentroCustoMGR.h"
#include "platform/accounting/TContabilizacaoMGR.h"
#include "platform/accounting/TContasPlanosMGR.h"
#include "platform/accounting/TEmpresasMGR.h"
#include "platform/accounting/TTPARGERMGR.h"
#include "platform/accounting/TTiposLancamentos.h"
#include "platform/accounting/TTransacaoContabil.h"
#include "platform/accounting/TZORV_EMPRESAS_TLANCARAMGR.h"
#include "platform/accounting/TZORV_EMPRESAS_TLAN_COMPLMGR.h"
#include "platform/accounting/TZORV_EMPRESAS_TVINCTRANSACAOMGR.h"
#include "platform/accounting/TZORV_EMPRESA_TTRANSLANMGR.h"
#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"
#include "platform/db/TLogEvent.h"
#include "platform/db/Transaction.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EditsPadrao.h"
#include "platform/ui/TComboBox_Padrao_QZM.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TEdit_Numerico_Padrao_QZM.h"
#include "platform/ui/TLabel_Padrao_QZM.h"
#include "platform/ui/TPackagesUtil.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QToolButton>

#include <optional>

namespace zorv {

// The post in progress: the SPED transaction record as it was before the
// post changed it, and the database transaction, opened once the questions
// are answered (no lock is held while the user reads a question).
struct TGravacaoLancamento {
    TRecordTransacao transacaoAntes;
    std::optional<Transaction> tx;
};

namespace {

// The type an entry takes when it is changed on this screen; 0 when its type
// has no altered form.
int tipoAlterado(int tipo)
{
    switch (tipo) {
    case 2:
    case 4:
    case 5:
    case 13:
    case 21:
    case 22:
    case 1000:
        return 1000;
    case 9:
        return 24;
    case 11:
        return 25;
    case 27:
        return 28;
    case 29:
        return 30;
    case 40:
        return 41;
    case 43:
        return 44;
    case 45:
        return 46;
    default:
        break;
    }
    const std::pair<TTypeLancamentos, TTypeLancamentos> copias[] = {
        {tlCopiaLanOnlineNexil_Fiscal, tlCopiaLanOnlineNexil_FiscalAlterado},
        {tlCopiaLanOnlineNexil_Folha, tlCopiaLanOnlineNexil_FolhaAlterado},
        {tlCopiaLanOnlineNexil_Financeiro, tlCopiaLanOnlineNexil_FinanceiroAlterado},
    };
    for (const auto &[original, alterado] : copias)
        if (tipo == TTiposLancamentos::getCodigoTipoLancamento(original))
            return TTiposLancamentos::getCodigoTipoLancamento(alterado);
    return 0;
}

// Removes, in memory, the rows of a satellite that match; they leave the
// table with the entry's commit.
template <class Pred>
void apagaLinhas(TDAOFactory *m, Pred apaga)
{
    if (!m || !m->Active() || m->IsEmpty())
        return;
    m->First();
    while (!m->IsEmpty() && !m->EOF()) {
        if (apaga(*m))
            m->Delete(false, true);
        else
            m->Next();
    }
}

} // namespace

// =====================================================================
// The post's database transaction
// =====================================================================

void TfrLancamento::AbreGravacao()
{
    DescartaGravacao();
    auto g = std::make_shared<TGravacaoLancamento>();
    g->transacaoAntes = FTransacao->FRecordTransacao;
    FGravacao = g;
    if (!FOnErroEncadeado) {
        // A post that fails after this point (a refused commit, a database
        // error) must leave nothing behind: the container reports it here.
        auto anterior = FieldsContainer->OnErro;
        FieldsContainer->OnErro = [this, anterior](TFieldsContainer &s, const QString &mensagem) {
            DescartaGravacao();
            if (anterior)
                anterior(s, mensagem);
        };
        FOnErroEncadeado = true;
    }
}

void TfrLancamento::DescartaGravacao() noexcept
{
    if (!FGravacao)
        return;
    std::shared_ptr<TGravacaoLancamento> g = std::move(FGravacao);
    FGravacao.reset();
    if (g->tx && g->tx->isActive())
        g->tx->rollback();
    if (FTransacao)
        FTransacao->FRecordTransacao = g->transacaoAntes;
}

bool TfrLancamento::ConcluiGravacao()
{
    FGravacaoDesfeita = false;
    if (!FGravacao)
        return true;
    const int empresa = int(FLancamentoDAO->GetCODEMP());
    const qint64 chave = FLancamentoDAO->GetCHAVE();
    TRecordTransacao &rt = FTransacao->FRecordTransacao;
    try {
        // The SPED transaction: closed mark, date, extemporaneous date and
        // book of its other entries.
        if (rt.Transacao > 0 &&
            (rt.TranFechadaAtu != rt.TranFechadaAnt || rt.DataLancAtu != rt.DataLancAnt ||
             rt.DataExtemporaneoAtu != rt.DataExtemporaneoAnt || rt.ContabilizacaoAtu != rt.ContabilizacaoAnt)) {
            const bool fecha = rt.VlrDebito == rt.VlrCredito && rt.PodeFechar;
            FTransacao->UpdateTransacao(QString::number(empresa), QString::number(rt.Transacao), fecha, rt.DataLancAtu,
                                        rt.DataLancAnt, rt.DataExtemporaneoAtu, rt.ContabilizacaoAtu);
        }
        // The side posted to a branch, made again from the entry as posted.
        FZORV_EMPRESAS_TLANCARADAO->DeleteLancamentoEntreEmpresas(empresa, chave);
        setLancarA();
        // The copy in the receiving company, made again likewise.
        if (FZORV_EMPRESA_TTRANSLANDAO->getTransferido(empresa, chave))
            FZORV_EMPRESA_TTRANSLANDAO->DeleteTransferido(empresa, chave, true);
        setTranferenciaLancamento();
        if (CopiarProdutorRural) {
            if (ValorCopiarProdutorRural.isZero())
                ValorCopiarProdutorRural = FLancamentoDAO->GetVALOR();
            FLancamentoDAO->copiaLancamentoProdutorRural(this, empresa, chave, ValorCopiarProdutorRural);
        }
        FGravacao->tx->commit();
        FGravacao.reset();
        return true;
    } catch (const std::exception &e) {
        const QString erro = QString::fromUtf8(e.what());
        DescartaGravacao();
        FGravacaoDesfeita = true;
        // The rows in memory believe they were saved: start over from the
        // database, where nothing of this post is left.
        try {
            FLancamentoDAO->SelectVazio();
            for (TDAOFactory *m : FLancamentoDAO->Aggregates())
                m->SelectVazio();
            FieldsContainer->ClearFields(true);
        } catch (...) {
            // The rollback is what matters; the screen is cleared as far as it goes.
        }
        DlgErrOk(QStringLiteral("O lançamento não foi gravado e nada foi alterado no banco de dados.") +
                 QLatin1Char('\n') + erro);
        return false;
    }
}

// =====================================================================
// Before the post
// =====================================================================

void TfrLancamento::FieldsContainerBeforeConfirmation(TFieldsContainer &) {}

void TfrLancamento::FieldsContainerBeforePost(TFieldsContainer &, bool &abort)
{
    FGravacaoDesfeita = false;
    ClientDataSet &ds = FLancamentoDAO->DataSet();
    FTipoAux = int(ds.State());
    const bool novo = ds.State() == dsInsert;
    const int empresa = int(FLancamentoDAO->GetCODEMP());
    Connection &conn = FLancamentoDAO->GetConnection();
    const int usuario = hostGlobals().WP_CODIGOUSUARIO;
    AbreGravacao();
    TRecordTransacao &rt = FTransacao->FRecordTransacao;

    const Currency valor = FLancamentoDAO->GetVALOR();
    const bool temDebito = FLancamentoDAO->GetDEBITO() > 0;
    const bool temCredito = FLancamentoDAO->GetCREDITO() > 0;
    const bool manual = TEmpresasMGR::GetTransacaoManual(this, empresa);
    const QString complemento = edCOMPL->toPlainText();
    const bool transferido = spTransLan->isEnabled() && spTransLan->isChecked() && edCODEMPTRANS->ValorInteger() > 0;

    // Whether an existing entry changed: its columns, its complement (kept
    // outside the row when long) or its satellites.
    if (!novo) {
        bool alterado = FLancamentoDAO->getAlter();
        if (!alterado)
            alterado = complemento != TZORV_EMPRESAS_TLAN_COMPLMGR::ComplementoCompleto(conn, empresa,
                                                                                       FLancamentoDAO->GetCHAVE());
        for (TDAOFactory *m : FLancamentoDAO->Aggregates())
            alterado = alterado || (m->Active() && m->UpdatesPending());
        wGetAlter = alterado;
    }
    // An extemporaneous date counts only with its box ticked.
    if (!ckLancaExtemporaneo->isChecked())
        FLancamentoDAO->FN(QStringLiteral("BDDATAEXTEMPORANEO")).Clear();

    // --- the transaction in memory and the questions: nothing is written yet ---
    auto estadoFechado = [&] {
        bool fechada = rt.VlrCredito == rt.VlrDebito;
        if (!novo && rt.Transacao <= 0)
            fechada = false;
        rt.PodeFechar = true;
        if (manual && fechada &&
            MessageDlgQZM(QStringLiteral("O valor a débito fecha com o a crédito. Deseja fechar a transação?"),
                          mtConfirmation, mbYesNo) != mrYes) {
            fechada = false;
            rt.PodeFechar = false;
        }
        return fechada;
    };
    const bool transacaoDigitada = edTransacao->ValorInteger() > 0;
    bool acompanhaTransacao = true;   // the record follows the entry's transaction
    bool fechada = false;
    bool desconciliar = false;
    QStringList linhasConciliacao;
    if (novo) {
        if (!temDebito || !temCredito || transacaoDigitada || manual) {
            rt.VlrDebitoAnt = Currency();
            rt.VlrCreditoAnt = Currency();
            if (temDebito)
                rt.VlrDebito += valor;
            if (temCredito)
                rt.VlrCredito += valor;
            fechada = estadoFechado();
        } else {
            // Debit and credit in one entry: a transaction of its own, closed.
            FTransacao->LimpaRecordTransacao();
            acompanhaTransacao = false;
            fechada = true;
        }
    } else {
        // The entry's value moves in the transaction's totals by what changed.
        rt.VlrDebito += (temDebito ? valor : Currency()) - rt.VlrDebitoAnt;
        rt.VlrCredito += (temCredito ? valor : Currency()) - rt.VlrCreditoAnt;
        fechada = estadoFechado();

        const bool concD = FLancamentoDAO->GetCONCD();
        const bool concC = FLancamentoDAO->GetCONCC();
        if ((concD || concC) && TTPARGERMGR::GetLancConciliadoMens(FLancamentoDAO)) {
            const QString lados = concD && concC ? QStringLiteral("a débito e a crédito.")
                                  : concC        ? QStringLiteral("a crédito.")
                                                 : QStringLiteral("a débito.");
            const QString texto = hostGlobals().WP_NOMEUSUARIO +
                                  QStringLiteral(", você está alterando um lançamento que está conciliado ") + lados +
                                  QStringLiteral("\n\nDeseja desconciliar o lançamento?");
            desconciliar = MessageDlgQZMBotoes(texto, mtInformation,
                                               {{QStringLiteral("Sim"), mrYes}, {QStringLiteral("Não"), mrNo}},
                                               mrNo) == mrYes;
            // The accounts the entry had when it was reconciled: those it was loaded with.
            const qint64 debitoAntes = FLancamentoDAO->FN(QStringLiteral("BDDEBITO")).OldValue().toLongLong();
            const qint64 creditoAntes = FLancamentoDAO->FN(QStringLiteral("BDCREDITO")).OldValue().toLongLong();
            linhasConciliacao << QStringLiteral("Lançamento: %1").arg(FLancamentoDAO->GetCHAVE());
            if (desconciliar) {
                linhasConciliacao << QStringLiteral("Opção escolhida para desconciliação: [Sim]");
                if (concD && concC)
                    linhasConciliacao << QStringLiteral("Contas a débito [%1] e a crédito [%2] desconciliadas.")
                                             .arg(debitoAntes)
                                             .arg(creditoAntes);
                else if (concC)
                    linhasConciliacao << QStringLiteral("Conta a crédito [%1] desconciliada.").arg(creditoAntes);
                else
                    linhasConciliacao << QStringLiteral("Conta a débito [%1] desconciliada.").arg(debitoAntes);
            } else {
                linhasConciliacao << QStringLiteral("Opção escolhida para desconciliação: [Não]");
            }
        }
    }

    // --- from here on, one database transaction ---
    FGravacao->tx.emplace(conn);
    FLancamentoDAO->SetEmpresaLog(empresa);

    qint64 chave = FLancamentoDAO->GetCHAVE();
    if (novo) {
        if (!transacaoDigitada) {
            // Branches share their head office's numbering.
            const int matriz = TEmpresasMGR::GetCodigoMatriz(this, empresa);
            FLancamentoDAO->SetTRANSACAO(FLancamentoDAO->GetTransacaoContabil(matriz > 0 ? matriz : empresa, 1));
        }
        if (acompanhaTransacao && rt.Transacao <= 0)
            rt.Transacao = FLancamentoDAO->GetTRANSACAO();
        chave = FChaveInformada > 0 ? FChaveInformada : TContabilizacaoMGR::GetChaveLancamento(conn, empresa, 1, true);
        if (chave < 1) {
            DescartaGravacao();
            abort = true;
            return;
        }
        FLancamentoDAO->SetCHAVE(chave);
        edCHAVE->SetValorInteger(int(chave));
        FLancamentoDAO->SetCODPLAPADRAO(PlanoContas());
        FLancamentoDAO->SetCODHIST(PlanoHistoricos());
        FLancamentoDAO->SetTIPOLAN(transferido ? 11 : 1);
        FLancamentoDAO->SetCODUSU(usuario);
        const QDateTime inicio = FDataHoraLanInicial.isValid() ? FDataHoraLanInicial : QDateTime::currentDateTime();
        FLancamentoDAO->SetDATALANINICIAL(inicio.date());
        FLancamentoDAO->SetHORALANINICIAL(inicio.time());
        // The satellites typed before the key existed belong to this entry.
        for (TDAOFactory *m : FLancamentoDAO->Aggregates()) {
            if (!m->Active() || m->IsEmpty() || !m->DataSet().FindField(QStringLiteral("BDCHAVE")))
                continue;
            for (m->First(); !m->EOF(); m->Next()) {
                if (m->DataSet().GetUpdateStatus() != usInserted ||
                    (m->FN(QStringLiteral("BDCHAVE")).AsInteger() == chave &&
                     m->FN(QStringLiteral("BDCODEMP")).AsInteger() == empresa))
                    continue;
                m->Edit();
                m->FN(QStringLiteral("BDCODEMP")).SetAsInteger(empresa);
                m->FN(QStringLiteral("BDCHAVE")).SetAsInteger(chave);
                m->Post();
            }
        }
    } else {
        if (wGetAlter) {
            const QDateTime agora = QDateTime::currentDateTime();
            FLancamentoDAO->SetCODUSUALTERACAO(usuario);
            FLancamentoDAO->SetDATALANALT(agora.date());
            FLancamentoDAO->SetHORALANALT(agora.time());
        }
        const int tipoAntes = FLancamentoDAO->GetTIPOLAN();
        if (const int alterado = tipoAlterado(tipoAntes); alterado != 0)
            FLancamentoDAO->SetTIPOLAN(alterado);
        else if (transferido)
            FLancamentoDAO->SetTIPOLAN(11);
        if (tipoAntes == 38 && cbTipoLancFilial->currentIndex() == 0)
            FLancamentoDAO->SetTIPOLAN(1);
        if (desconciliar) {
            FLancamentoDAO->SetCONCD(false);
            FLancamentoDAO->SetCONCC(false);
            FLancamentoDAO->SetTIPOCONC(0);
        }
    }
    // No branch side: no branch either.
    if (FLancamentoDAO->FN(QStringLiteral("BDTIPOLANCFILIAL")).AsInteger() == 0 &&
        FLancamentoDAO->FN(QStringLiteral("BDFILIAL")).AsInteger() == 0)
        FLancamentoDAO->SetFILIAL(0);

    FLancamentoDAO->SetTRANFECHADA(fechada);
    if (acompanhaTransacao) {
        rt.TranFechadaAtu = fechada;
        rt.DataLancAtu = FLancamentoDAO->GetDATA();
        rt.DataExtemporaneoAtu = FLancamentoDAO->FN(QStringLiteral("BDDATAEXTEMPORANEO")).AsDate();
        rt.ContabilizacaoAtu = int(FLancamentoDAO->FN(QStringLiteral("BDCONTABILIZACAO")).AsInteger());
    }

    // Direct cost centres, now that the key is known.
    pLancamentoCC();

    // Rural-producer rows of an entry that no longer calls for them.
    if (!GetProdutorRural())
        apagaLinhas(FZORV_EMPRESAS_TLPR, [](TDAOFactory &) { return true; });

    // Y570: the withheld tax follows the entry's value.
    if (FLanY570DAO->Active() && FLanY570DAO->RecordCount() == 1) {
        FLanY570DAO->First();
        if (FLanY570DAO->FN(QStringLiteral("BDDEBCRE")).AsInteger() == 1 &&
            FLanY570DAO->FN(QStringLiteral("BDVLRIR")).AsCurrency() != valor) {
            FLanY570DAO->Edit();
            FLanY570DAO->FN(QStringLiteral("BDVLRIR")).SetAsCurrency(valor);
            FLanY570DAO->Post();
        }
    }

    // Real-estate rows of a side whose account (in the company's chart) is
    // no longer a development account.
    const int plano = PlanoContas();
    const int contas[2] = {FLancamentoDAO->GetDEBITO(), FLancamentoDAO->GetCREDITO()};
    for (int lado = 0; lado < 2; ++lado) {
        const int conta = contas[lado];
        if (conta <= 0 ||
            lancamento::verdadeiro(TContasPlanosMGR::GetCampoConta(this, plano, conta, QStringLiteral("BDCTAEMPREENDIMENTOSIMOB"))))
            continue;
        apagaLinhas(FLanIncorpDAO, [lado](TDAOFactory &m) {
            return m.FN(QStringLiteral("BDDEBCRE")).AsInteger() == lado &&
                   m.FN(QStringLiteral("BDCODEMPREENDIMENTO")).AsInteger() != 0;
        });
    }

    // The complement: in the row, or whole in its own table when long.
    if (complemento.size() > C_TAMANHO_COMPL_LANCAMENTO) {
        FLancamentoDAO->SetCOMPL(QString());
        FZORV_EMPRESAS_COMPLMGRDAO->CriarRegistro(FLancamentoDAO, empresa, chave, complemento);
    } else {
        if (!novo)
            FZORV_EMPRESAS_COMPLMGRDAO->DeleteRegistro(FLancamentoDAO, empresa, chave);
        FLancamentoDAO->SetCOMPL(complemento);
    }

    // The explanatory note, while its field is open.
    if (edDESCRICAO->isEnabled() && (FTipoAux == dsInsert || FTipoAux == dsEdit)) {
        const QString nota = edDESCRICAO->toPlainText();
        // An emptied note is gone, not shown again at the next load.
        if (!nota.trimmed().isEmpty() || !novo)
            gravaNotaExplicativaLancamento(conn, empresa, chave, nota);
    }

    // The user's answer about a reconciled entry.
    if (!linhasConciliacao.isEmpty()) {
        TLogEvent log(TAcaoLog::Alteracao, TLancamentoMGR::Tabela(), empresa);
        for (const QString &l : linhasConciliacao)
            log.Add(l);
        log.Gravar(conn);
    }
}

// =====================================================================
// After the post
// =====================================================================

void TfrLancamento::FieldsContainerAfterApplyUpdates(TFieldsContainer &)
{
    if (!ConcluiGravacao())
        return;
    FCongelarExtemporaneo = false;
    TRecordTransacao &rt = FTransacao->FRecordTransacao;
    if (rt.Transacao > 0) {
        if (rt.TranFechadaAtu) {
            // Closed: the next entry starts a transaction of its own. A saved
            // entry that stays on screen keeps its own key and transaction.
            FieldsContainer->SetCongelado(edTransacao, false);
            if (FieldsContainer->GetNovoCodigoAposConfirmar() || FieldsContainer->GetLimparAposConfirmar()) {
                edTransacao->clear();
                edCHAVE->clear();
            }
            edTransacao->setEnabled(false);
            FTransacao->LimpaRecordTransacao();
            SetEnableComponentes(true);
            lbTipoLan->clear();
            if (FPodeDescongelarData && lbDATA->Congelado())
                lbDATA->Congelar(false);
        } else {
            // Still open: kept for the next entry, with its date frozen.
            edTransacao->SetValorInteger(int(rt.Transacao));
            edTransacao->setEnabled(false);
            FieldsContainer->SetCongelado(edTransacao, true);
            if (rt.DataLancAtu.isValid()) {
                dtDATA->SetData(rt.DataLancAtu);
                if (!lbDATA->Congelado())
                    lbDATA->Congelar(true);
            }
            if (rt.DataExtemporaneoAtu.isValid()) {
                ckLancaExtemporaneo->setChecked(true);
                dtDataExtemporaneo->SetData(rt.DataExtemporaneoAtu);
            }
            if (rt.ContabilizacaoAtu >= 0)
                cbCONTABILIZACAO->setCurrentIndex(rt.ContabilizacaoAtu);
            FCongelarExtemporaneo = true;
            rt.TranFechadaAnt = rt.TranFechadaAtu;
            rt.DataLancAnt = rt.DataLancAtu;
            rt.DataExtemporaneoAnt = rt.DataExtemporaneoAtu;
            rt.ContabilizacaoAnt = rt.ContabilizacaoAtu;
            // The entry as it now stands in the totals.
            const Currency valor = FLancamentoDAO->GetVALOR();
            rt.VlrDebitoAnt = FLancamentoDAO->GetDEBITO() > 0 ? valor : Currency();
            rt.VlrCreditoAnt = FLancamentoDAO->GetCREDITO() > 0 ? valor : Currency();
        }
    } else {
        FieldsContainer->SetCongelado(edTransacao, false);
    }
    GetSelectConsultaLancamento();
    pHabilitaExtemporaneo();
}

void TfrLancamento::FieldsContainerAfterConfirmationAggregates(TFieldsContainer &)
{
    // The long complement, the branch link, the transfer and the satellites
    // were written with the entry, in its transaction.
}

void TfrLancamento::FieldsContainerAfterConfirmation(TFieldsContainer &)
{
    if (FGravacaoDesfeita)
        return;
    InicializaSaldoDebito(false);
    InicializaSaldoCredito(false);
    if (lancamento::podeFocar(edCHAVE))
        edCHAVE->setFocus();
}

void TfrLancamento::FieldsContainerAfterPostClick(TFieldsContainer &)
{
    if (FGravacaoDesfeita || !spConciliacaoAut->isChecked())
        return;
    const QString documento = edDCTO->text().trimmed();
    if (documento.isEmpty())
        return;
    const int plano = PlanoContas();
    auto concilia = [&](int conta) {
        return conta > 0 &&
               lancamento::verdadeiro(TContasPlanosMGR::GetCampoConta(this, plano, conta, QStringLiteral("BDCONCILIAAUTOMATICA")));
    };
    int conta = 0;
    int participante = 0;
    if (concilia(edDebito->ValorInteger())) {
        conta = edDebito->ValorInteger();
        if (edCODTERCEIROD->isEnabled() && edCODTERCEIROD->ValorInteger() > 0)
            participante = edCODTERCEIROD->ValorInteger();
    } else if (concilia(edCredito->ValorInteger())) {
        conta = edCredito->ValorInteger();
        if (edCODTERCEIROC->isEnabled() && edCODTERCEIROC->ValorInteger() > 0)
            participante = edCODTERCEIROC->ValorInteger();
    }
    if (conta <= 0)
        return;
    QScopedValueRollback<bool> conciliando(Conciliacao, true);
    FLancamentoDAO->getConciliacaoAutomatica(this, edCODEMP->ValorInteger(), conta, participante, documento, 1, true);
}

// =====================================================================
// Transaction controls
// =====================================================================

void TfrLancamento::edTransacaoExit()
{
    if (edTransacao->GetExitEscape() || edTransacao->TeclouSetaParaCima() || FieldsContainer->GetPageDownVisto())
        return;
    const int empresa = EmpresaDigitada();
    const bool manual = empresa > 0 && TEmpresasMGR::GetTransacaoManual(this, empresa);
    const qint64 numero = edTransacao->ValorInteger();
    if (numero <= 0 && !manual) {
        if (empresa > 0) {
            PegaTransacaoAbertaUsuario(empresa);
        }
    } else if (numero > 0) {
        Connection &c = FLancamentoDAO->GetConnection();
        if (const int tipo = TipoOnlineTransacao(c, empresa, numero); tipo != 0) {
            DlgWarOk(QStringLiteral("Esta transação Sped pertence a um lançamento do tipo '%1' e ela não pode ser "
                                    "utilizada.")
                         .arg(TTiposLancamentos::getNomeTipoLancamento(tipo)));
            edTransacao->setFocus();
            edTransacao->selectAll();
            return;
        }
        FTransacao->SetTransacao(QString::number(empresa), numero, 0, QDate(), QDate(), -1, false);
        if (const auto ultima = ultimaChaveDaTransacao(c, empresa, numero))
            edCHAVE->SetValorInteger(*ultima);
    } else {
        FTransacao->LimpaRecordTransacao();
    }
    edTransacao->setEnabled(false);
    if (lancamento::podeFocar(edCHAVE))
        edCHAVE->setFocus();
}

void TfrLancamento::lbTransacaoClick()
{
    edTransacao->setEnabled(!edTransacao->isEnabled());
    if (edTransacao->isEnabled())
        edTransacao->setFocus();
    else if (lancamento::podeFocar(edCHAVE))
        edCHAVE->setFocus();
}

void TfrLancamento::pMostraTransacaoDC()
{
    // The totals show while the grid lists the transaction's entries; the
    // grid takes the panel's room otherwise.
    const bool porTransacao = spConsultaTransacao && spConsultaTransacao->isChecked();
    for (QLabel *l : {lbTransDeb, lbTransDebVal, lbTransCred, lbTransCredVal})
        if (l)
            l->setVisible(porTransacao);
    if (pnTransacao)
        pnTransacao->setVisible(porTransacao);
}

void TfrLancamento::spConsultaTransacaoClick()
{
    pMostraTransacaoDC();
    pConsultaDiferencas();
    GetSelectConsultaLancamento();
}

void TfrLancamento::spTransacaoAbertaClick() { TPackagesUtil::CarregaForm(this, QStringLiteral("TfrConsultaTransacoes")); }

void TfrLancamento::spGerarTransacaoClick()
{
    if (!FDAOTran)
        FDAOTran = TZORV_EMPRESAS_TVINCTRANSACAOMGR::CreateMgr(this, false);
    const int mes = MesReferencia();
    const int ano = AnoReferencia();
    QDate inicio;
    QDate fim;
    if (ano > 0 && mes >= 1 && mes <= 12) {
        inicio = QDate(ano, mes, 1);
        fim = inicio.addMonths(1).addDays(-1);
    } else if (ano > 0) {
        inicio = QDate(ano, 1, 1);
        fim = QDate(ano, 12, 31);
    } else {
        const int referencia = TEmpresasMGR::ReferenciaAtual();
        inicio = QDate(referencia / 100, referencia % 100, 1);
        fim = inicio.addMonths(1).addDays(-1);
    }
    try {
        FDAOTran->GerarTransacoes(this, edCODEMP->ValorInteger(), inicio, fim, 1, false, false, false, nullptr, 0);
    } catch (const ELancamento &e) {
        DlgWarOk(e.mensagem());
    }
}

void TfrLancamento::spTransLanClick()
{
    SetControlesTransferenciaLancamento();
    SetEnabledTipoLancFilial();
}

} // namespace zorv
