#pragma once
// TfrImportacaoLancamentoViaArquivo ("Importação de lançamentos via arquivo
// TXT"): imports the entries of one company from a text file read through a
// stored entries layout. The screen gathers the company, the period, the
// layout, the exchange plan, the file and the options, checks them and hands
// everything to the framework's import worker
// (TImportacaoLancamentoContabilTxtMgr), which reads, checks, opens the
// review and posts. The screen reads nothing back from it: the worker's
// findings go to Inconsistencias_QZM or its own dialogs.
//
// Confirming (spOK) runs the process protocol: PodeIniciarProcesso (a
// participant sequence must be chosen: "Selecione a sequência de validação
// de participante."; then the company; then fPodeExecutar: the file must
// exist: "Arquivo não encontrado ou inexistente."), then InicioProcesso,
// where the whole import runs, then FimProcesso (one use of the feature
// GetCodigoRecurso when it is above 0; none on this screen).
//
// The older routine. When a file named "importacao_antiga.contabil" lies in
// the folder of the host executable (RotinaAntiga; its content is not read)
// the screen calls the entry manager's older import
// (TLancamentoMGR::GetImportacaoLancTxt: "," between fields, no review,
// posted directly) instead of the worker. The file is looked for each time:
// at every start of the older routine the worker is created again, and when
// the file was removed while the screen stayed open, the next run creates
// the current worker in place of the entry manager (a worker of the wrong
// kind is never run). Tests point the folder elsewhere with
// SetPastaRotinaAntiga.
//
// The spreadsheet screen (uImportacaoLancamentoViaPlanilha.h) is this
// screen with a spreadsheet layout: it overrides OnBeforeExecute and
// GetCodigoRecurso.

#include "platform/ui/TfrProcesso_Padrao_QZM.h"

#include <QPointer>
#include <QString>

class QCheckBox;
class QGridLayout;
class QLabel;

namespace zorv {

class TComboBox_Padrao_QZM;
class TEdit_Codigo_Search_ZorvantA;
class TEdit_Date_Padrao_QZM;
class TEdit_Diretorio_Padrao_QZM;
class TImportacaoLancamentoContabilTxtMgr;
class TLancamentoMGR;

class TfrImportacaoLancamentoViaArquivo : public TfrProcesso_Empresa_Padrao_QZM {
    Q_OBJECT
public:
    explicit TfrImportacaoLancamentoViaArquivo(QWidget *parent = nullptr);
    ~TfrImportacaoLancamentoViaArquivo() override;

    // The marker file's name and the folder it is looked for in.
    static QString NomeArquivoRotinaAntiga() { return QStringLiteral("importacao_antiga.contabil"); }
    // The folder of the marker file: the host executable's folder unless a
    // test set another one (empty: back to the executable's folder).
    static QString PastaRotinaAntiga();
    static void SetPastaRotinaAntiga(const QString &pasta);

    // Whether the marker file exists now.
    bool RotinaAntiga() const;

    // The worker the screen holds: the import worker (current routine) or
    // the entry manager (older routine); exactly one of these is non-null.
    TImportacaoLancamentoContabilTxtMgr *ImportacaoAtual() const;
    TLancamentoMGR *ImportacaoAntiga() const;

    // --- handlers ---------------------------------------------------------------
    void spOKClick() override;
    void setHintTransacao();
    void spGerarTransacaoClick();
    void edCODEMPExit();
    // The file check of PodeIniciarProcesso.
    bool fPodeExecutar();

    // --- controls -----------------------------------------------------------------
    QLabel *lbDATINI = nullptr;
    TEdit_Date_Padrao_QZM *edDATINI = nullptr;
    QLabel *lbDATFIN = nullptr;
    TEdit_Date_Padrao_QZM *edDATFIN = nullptr;
    QLabel *lbCodImpLanc = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCodImpLanc = nullptr;
    QLabel *pnDescImpLanc = nullptr;
    QLabel *lbCODPLATROCAINT = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODPLATROCAINT = nullptr;
    QLabel *pnDescPlaTrocaInt = nullptr;
    QLabel *lbARQUIVO = nullptr;
    TEdit_Diretorio_Padrao_QZM *edARQUIVO = nullptr;
    QCheckBox *ckRateioAutomatico = nullptr;
    QCheckBox *ckAlterarComplemento = nullptr;
    QLabel *lbSeqValidPart = nullptr;
    TComboBox_Padrao_QZM *cbSeqValidPart = nullptr;
    QToolButton *spGerarTransacao = nullptr;
    // The entry-lock check the worker runs over the company and the period.
    TBloqueioLancamento_QZM *BloqueioLancamento_QZM = nullptr;

protected:
    // --- the process's steps, in slot order ---------------------------------------
    void InicioProcesso() override;
    void CreateDAO() override;
    void SelectProcesso() override;
    void ChamaProcesso() override;
    void Processo() override;
    void FimProcesso() override;
    void PosicionaFocus() override;
    bool PodeIniciarProcesso() override;
    bool GetPerguntaConfirmaProcesso() override { return false; }
    // The layout and exchange-plan codes must be known ones (an empty layout
    // is accepted on this screen).
    bool GetInconsistencia() override;

    // Last hook before the worker runs (current routine only).
    virtual void OnBeforeExecute() {}
    // The feature counted at the end of a run; -1: none.
    virtual int GetCodigoRecurso() { return -1; }

    // The grid of the options panel, for the subclass's own rows.
    QGridLayout *GradeOpcoes() const { return m_grade; }
    int ProximaLinhaOpcoes() const;

private:
    void montaPainel();
    // Frees the worker and creates the one RotinaAntiga asks for.
    void criaImportacao();
    void executaRotinaAntiga();
    void executaRotinaAtual();

    QPointer<QObject> FImportacao;
    QGridLayout *m_grade = nullptr;
};

void uImportacaoLancamentoViaArquivo_Initialization();
void uImportacaoLancamentoViaArquivo_Finalization();

} // namespace zorv
