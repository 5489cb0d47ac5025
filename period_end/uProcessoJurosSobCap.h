#pragma once
// "Processo de juros sobre capital próprio": the interest on equity a
// company pays its partners for a period, split by their shares, with the
// IRRF withheld, recorded and (if the user wants) posted.
//
// The screen gathers the options and drives the core (TJurosSobCapital):
// loading the partners, the base value, the rate, the row computation, the
// checks and the run. When the index register has no TJLP for the final
// date, it offers to read the rate from the federal revenue service's page
// (TControlaChromiumJurosSobCap) or to open the index register.

#include "period_end/JurosSobCapital.h"
#include "platform/ui/TfrProcesso_Empresa_Grid_QZM.h"

#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;

namespace zorv {

class TComboBox_Padrao_QZM;
class TControlaChromiumJurosSobCap;
class TEdit_Codigo_Search_ZorvantA;
class TEdit_Date_Padrao_QZM;
class TEdit_Numerico_Padrao_QZM;
class TRadioGroup_Padrao_QZM;
class TSociosMGR;
class TfrStatusProcesso;

class TfrProcessoJurosSobCap : public TfrProcesso_Empresa_Grid_QZM {
    Q_OBJECT
public:
    explicit TfrProcessoJurosSobCap(QWidget *parent = nullptr);
    ~TfrProcessoJurosSobCap() override;

    // The options as they stand on screen.
    TOpcoesJurosSobCap Opcoes() const;
    TJurosSobCapital *Calculo() const { return m_calculo.get(); }

    // --- controls ------------------------------------------------------------
    TEdit_Date_Padrao_QZM *edDatIni = nullptr;
    TEdit_Date_Padrao_QZM *edDatFin = nullptr;
    TEdit_Date_Padrao_QZM *edDatRec = nullptr;
    TRadioGroup_Padrao_QZM *rgContabilizacao = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODCTAPL = nullptr;     // "Conta PL:" (F11 / Ctrl+F11)
    TEdit_Codigo_Search_ZorvantA *edCodTaxa = nullptr;      // "Taxa:"
    QCheckBox *ckIgnoraZeramento = nullptr;
    TComboBox_Padrao_QZM *cbSaldo = nullptr;
    TEdit_Numerico_Padrao_QZM *edValor = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCodCtaJCP = nullptr;    // "Conta despesa JCP:"
    TEdit_Codigo_Search_ZorvantA *edCodCtaIRRF = nullptr;   // "Conta IRRF:"
    TEdit_Codigo_Search_ZorvantA *edCodImp = nullptr;       // "Imposto:"
    QLabel *lbTotalPart = nullptr;
    QLabel *lbTotalDiv = nullptr;
    QLabel *lbTotalBruto = nullptr;
    QLabel *lbTotalIRRF = nullptr;
    QLabel *lbTotalLiq = nullptr;

    // --- the rate page -------------------------------------------------------
    // FOnSetDadosBuscado: the reader's answer (interface thread).
    void FOnSetDadosBuscado(Currency taxa, const QString &erro);
    // The reading is over (answered or failed): the progress window closes
    // and the screen is enabled again.
    void FOnFechouChromium();
    // The progress window while the page is read (null otherwise).
    TfrStatusProcesso *StatusBusca() const { return m_statusBusca.get(); }

    // --- field events ----------------------------------------------------------
    void edCODEMPExit();
    void edDatIniExit();
    void edDatFinExit();
    void edCodTaxaExit();
    void cbSaldoChange();
    void ckIgnoraZeramentoClick();
    void edValorExit();
    void spConsultaClick() override;

    // Whether "Deseja contabilizar os juros sobre capital próprio?" is asked
    // (off: the run posts without asking, as an unattended run does).
    void SetPerguntaContabilizar(bool on) { m_perguntaContabilizar = on; }
    // The last run's result.
    const TJurosSobCapital::Resultado &UltimoResultado() const { return m_resultado; }

protected:
    void SetDadosGrid() override;
    void CreateDAO() override;
    void FormShow() override;
    // The three-button question of GetProcesso replaces the base's Yes/No.
    bool PodeIniciarProcesso() override;
    bool GetPerguntaConfirmaProcesso() override { return false; }
    bool GetProcesso() override;
    void Processo() override;
    void FimProcesso() override;

    bool ColunaEditavel(const QString &campo) const override;
    QString ValidaCelula(const QString &campo, const QVariant &valor) override;
    void FieldsContainerAfterEditField(const QString &campo) override;
    void ZeraLinhas(int primeira, int ultima) override;
    void AtualizaTotalizador() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void montaPainelDatas();
    void montaPainelContas();
    void montaPainelTotais();
    void setListaSocios(int competencia);
    void setValorSaldo();
    void aplicaTaxa(Currency taxa);
    void buscaTaxaNoSite();
    void tratadaDataFinal();
    int mesDataFinal() const;

    std::unique_ptr<TJurosSobCapital> m_calculo;
    TSociosMGR *m_socios = nullptr;
    QString FSocios;
    bool FContabilizar = true;
    bool FPassouDataFinal = false;
    bool m_perguntaContabilizar = true;
    int m_ultimoTipoSaldo = tsjMovimento;   // the balance choice setValorSaldo last saw
    int m_mesTaxa = 0;                       // month (yyyymm) of the final date the rate was applied for
    std::unique_ptr<TfrStatusProcesso> m_statusBusca;
    TControlaChromiumJurosSobCap *m_leitor = nullptr;
    TJurosSobCapital::Resultado m_resultado;
};

void uProcessoJurosSobCap_Initialization();
void uProcessoJurosSobCap_Finalization();

} // namespace zorv
