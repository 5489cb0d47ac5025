#pragma once
// TfrProcessoDistribuicaoLucros ("Processo de distribuição de lucros"): a
// company's profit of a period divided among its partners, with the IRRF
// withheld, the agreements and health-plan entries deducted and the IRRF
// carried from earlier payments compensated; then recorded and, if the user
// wants, posted.
//
// The screen gathers the options and drives the distribution core
// (TDistribuicaoLucros), which owns every computation, check and write; the
// grid is the partners manager's dataset. Field events:
//   - leaving the company (unless into the grid) reloads the partners with
//     shares 0 and recomputes; none: "A empresa não possui sócios com cotas
//     cadastrados, portando não é possível gerar os recibos.";
//   - leaving the initial date reloads them with the period's quotas;
//   - leaving the final date (or entering the grid first) reloads them with
//     the quotas of the final date's month, recomputes and reads the value
//     again; none: "Não foram encontradas cotas cadastradas para a data final
//     informada no relatório. ";
//   - the account found, the base account found (not when left with
//     Shift+Tab, Esc or the up arrow), "Saldo:" and "Ignorar zeramento"
//     changed: the value is read again and every row recomputed;
//   - leaving the value recomputes every row.
// "Ignorar zeramento" and "Saldo:" are enabled with an account; the value
// only with a company and either no account or "Valor informado".
//
// Confirming: the core's checks, then "Deseja contabilizar a distribuição
// de lucros?" (Sim / Não / Cancelar: Não records without posting, Cancelar
// does nothing), then the core's run in one transaction with its audit
// record.

#include "period_end/DistribuicaoLucros.h"
#include "platform/ui/TfrProcesso_Empresa_Grid_QZM.h"

#include <memory>

class QCheckBox;
class QLabel;
class QMenu;

namespace zorv {

class TComboBox_Padrao_QZM;
class TContasPlanosMGR;
class TEdit_Codigo_Search_ZorvantA;
class TEdit_Date_Padrao_QZM;
class TEdit_Numerico_Padrao_QZM;
class TRadioGroup_Padrao_QZM;
class TSociosMGR;

class TfrProcessoDistribuicaoLucros : public TfrProcesso_Empresa_Grid_QZM {
    Q_OBJECT
public:
    explicit TfrProcessoDistribuicaoLucros(QWidget *parent = nullptr);
    ~TfrProcessoDistribuicaoLucros() override;

    // The options as they stand on screen.
    TOpcoesDistribuicao Opcoes() const;
    TDistribuicaoLucros *Calculo() const { return m_calculo.get(); }
    TSociosMGR *Socios() const { return m_socios; }
    const TDistribuicaoLucros::Resultado &Resultado() const { return m_resultado; }

    // --- controls ------------------------------------------------------------
    TEdit_Date_Padrao_QZM *edDataIni = nullptr;
    TEdit_Date_Padrao_QZM *edDataFim = nullptr;
    TEdit_Date_Padrao_QZM *edDataRecibo = nullptr;
    TRadioGroup_Padrao_QZM *rgContabilizacao = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODCTA = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCodCtaBase = nullptr;
    QCheckBox *ckIgnoraZeramento = nullptr;
    TComboBox_Padrao_QZM *cbSaldo = nullptr;
    TEdit_Numerico_Padrao_QZM *edValor = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODREC = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCodRecConvenio = nullptr;
    TEdit_Date_Padrao_QZM *dtCOMPENVIO = nullptr;
    QToolButton *spEditar = nullptr;
    QToolButton *spImprimir = nullptr;
    QToolButton *spPlanilha = nullptr;
    QMenu *pmPlanilha = nullptr;
    QAction *miGerador = nullptr;
    QAction *miImportacao = nullptr;
    QLabel *lbTotalRateio = nullptr;
    QLabel *lbTotalValorDivisao = nullptr;
    QLabel *lbTotalConvenio = nullptr;
    QLabel *lbTotalLancSaude = nullptr;
    QLabel *lbTotalValorLiquido = nullptr;
    QLabel *lbTotalIRRF = nullptr;
    QLabel *lbTotalIRRFAnt = nullptr;

    // --- state ----------------------------------------------------------------
    QString FSocios;
    bool FPassouDataFinal = false;
    bool FImportacaoOK = false;
    bool FContabilizar = true;
    // An unattended run (automated tests of the host, a scheduler): nobody
    // is asked about posting, and the distribution is posted.
    bool FBaseAutoTestes = false;

    // --- field events and buttons ----------------------------------------------
    void edCODEMPExit();
    void edDataIniExit();
    void edDataFimExit();
    void edCODCTAFound(TExitKind how);
    void edCodCtaBaseFound(TExitKind how);
    void cbSaldoChange();
    void ckIgnoraZeramentoClick();
    void edValorExit();
    void dtCOMPENVIOExit();
    void spConsultaClick() override;
    void spEditarClick();
    void spImprimirClick();
    void miGeradorClick();
    void miImportacaoClick();
    void HabilitaCampos();

    // setListaSocios / setValorSaldo / setDataSetFilter of the screen.
    void setListaSocios(bool inicial, bool primeira);
    void setValorSaldo();
    void setDataSetFilter();
    // The health-plan amount deducted for an entry of a partner.
    Currency fGetValorLancamentosPlanoSaude(int empresa, int chave, int socio) const;
    void AtualizaTotalizador() override;

protected:
    void SetDadosGrid() override;
    void FormCreate() override;
    void FormDestroy() override;
    void OnActivate() override;
    void FormKeyDown(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    bool ColunaEditavel(const QString &campo) const override;
    void FieldsContainerBeforeEditField(const QString &campo, bool &aceita) override;
    QString ValidaCelula(const QString &campo, const QVariant &valor) override;
    void FieldsContainerAfterEditField(const QString &campo) override;
    void ZeraLinhas(int primeira, int ultima) override;

    bool PodeIniciarProcesso() override;
    // The posting question is GetProcesso's (Sim / Não / Cancelar), not the
    // base's Yes/No.
    bool GetPerguntaConfirmaProcesso() override { return false; }
    QString GetMsgConfirmacaoProcesso() override;
    bool GetProcesso() override;
    void Processo() override;
    void FimProcesso() override;

private:
    void montaPainel();
    void montaGrid();
    void montaBotoes();
    void passaDataFinal();
    bool gridHabilitado() const;
    void adicionaAgregados();

    std::unique_ptr<TDistribuicaoLucros> m_calculo;
    TSociosMGR *m_socios = nullptr;
    TContasPlanosMGR *m_contas = nullptr;
    TDistribuicaoLucros::Resultado m_resultado;
};

void uProcessoDistribuicaoLucros_Initialization();
void uProcessoDistribuicaoLucros_Finalization();

} // namespace zorv
