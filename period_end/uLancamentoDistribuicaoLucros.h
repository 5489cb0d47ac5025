#pragma once
// TfrLancamentoDistribuicaoLucros ("Lançamento de distribuição de lucros"):
// the accounts, participants, history, document and complement one partner
// row of the distribution grid will be posted with. It writes nothing to the
// database: confirming stores the choices in the grid row (codes of 0 as
// null), and the posting of the distribution uses them.
//
// Parameters by position: 0 the company (integer), 1 the partners manager
// positioned on the row, 2 the distribution account (integer), 3 the
// receipt-date edit of the distribution screen.
//
// Each field starts from the row's override, else from the partners
// register (EMPRESAS_TSOC); the values shown (division, net, agreement,
// IRRF, carried IRRF) are the row's and cannot be changed. A participant
// field is enabled only while its account asks for a participant
// (BDPARTICIPANTE); one that becomes disabled is cleared. A history whose
// description holds "*" puts the description into the complement. The
// complement takes the variables #D#, #C#, #M#, #N#, #F#, #T#, #AD#, #AC#,
// #DC#, #PD#, #PC#, #CNPJCPF_PD#, #CNPJCPF_PC#, replaced when the field is
// left forwards and when confirming; leaving it forwards also confirms.
//
// While the dialog is open its owner is disabled.

#include "platform/ui/EditsPadrao.h"
#include "platform/ui/TfrDadosComplementaresPadrao.h"

#include <QPointer>

class QLabel;

namespace zorv {

class TDAOFactory;
class TEdit_Codigo_Search_QZM;
class TEdit_Codigo_Search_ZorvantA;
class TEdit_Date_Padrao_QZM;
class TEdit_Numerico_Padrao_QZM;
class TEdit_String_Complemento_ZorvantA;

class TfrLancamentoDistribuicaoLucros : public TfrDadosComplementaresPadrao {
    Q_OBJECT
public:
    explicit TfrLancamentoDistribuicaoLucros(QWidget *parent = nullptr);
    ~TfrLancamentoDistribuicaoLucros() override;

    void SetListaObj(const TListaObj &lista) override;

    // The warning's header; the lines follow it, one per finding.
    static QString CabecalhoInconsistencia();
    // The findings of the validation ("> ..." lines) and the control of
    // the last one; no message shown. Used by ExecutarProcesso.
    QStringList Inconsistencias(QWidget **foco = nullptr);
    // The complement with its variables replaced.
    QString ComplementoSubstituido() const;

    // --- controls ------------------------------------------------------------
    TEdit_Codigo_Search_ZorvantA *edCODEMP = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODSOC = nullptr;
    TEdit_Date_Padrao_QZM *dtDATA = nullptr;
    TEdit_Codigo_Search_ZorvantA *edDebito = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODTERCEIROD = nullptr;
    TEdit_Numerico_Padrao_QZM *edVALOR = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCodIRRFCred = nullptr;
    TEdit_Numerico_Padrao_QZM *edValorCodIRRFCred = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCodIRSocAtivo = nullptr;
    TEdit_Numerico_Padrao_QZM *edValorCodIRSocAtivo = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCreditoConv = nullptr;
    TEdit_Numerico_Padrao_QZM *edValorConv = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODTERCEIROConv = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCredito = nullptr;
    TEdit_Numerico_Padrao_QZM *edValorLiq = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODTERCEIROC = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODTPHI = nullptr;
    TEdit_String_Padrao *edDCTO = nullptr;
    TEdit_String_Complemento_ZorvantA *edCOMPL = nullptr;
    QLabel *lbCODTERCEIROD = nullptr;
    QLabel *lbCODTERCEIROC = nullptr;
    QLabel *lbCODTERCEIROConv = nullptr;

    // --- handlers --------------------------------------------------------------
    // An account of a pair changed: its participant follows (see above).
    void AtualizaParticipante(TEdit_Codigo_Search_ZorvantA *conta, bool limpa);
    void edCODTPHIAfterSearch();
    void edCOMPLExit(TExitKind how);

protected:
    void FormShow() override;
    void FormClose() override;
    bool ExecutarProcesso() override;
    void ProcessoConfirma() override;

private:
    TEdit_Codigo_Search_ZorvantA *participanteDe(TEdit_Codigo_Search_ZorvantA *conta) const;
    QLabel *rotuloParticipanteDe(TEdit_Codigo_Search_ZorvantA *conta) const;
    int planoContas();
    QString abreviatura(const TEdit_Codigo_Search_QZM *conta);

    QPointer<TDAOFactory> FSocios;
    QPointer<QWidget> FDono;
    TEditsComplemento FVariaveis;
    bool FExecuteProcesso = false;
};

void uLancamentoDistribuicaoLucros_Initialization();
void uLancamentoDistribuicaoLucros_Finalization();

} // namespace zorv
