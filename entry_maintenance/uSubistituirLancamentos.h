#pragma once
// TfrSubistituirLancamentos: "Substituir dados". Replaces old values by new
// ones in the entries of the entry query's company: the date, the debit
// and/or credit account, the history and the batch. Opened by class name
// with the entry query (TfrConsultaLancamento) as owner and no parameters;
// the owner gives the company (FCodEmpresa), the entry manager
// (FLancamentoDAO), the statement of its list and its selected rows. The
// owner is disabled while the screen is open.
//
// "Alterar" (BitBtn3Click): pMontaUpdate checks the tabs (a date, account
// or history without its new value, no tab filled, or an account without a
// side is refused before anything runs), finds the entries in the chosen
// scope (" Aplicar sobre ": the company's entries, those of the query, or
// the selected rows — the default when more than one row is selected), asks
// how many entries will change, runs the entry manager's bulk alteration
// and refreshes the query; then the screen closes. The core is
// SubstituirLancamentosDados.

#include "entry_maintenance/SubstituirLancamentosDados.h"
#include "platform/ui/TfrSimples_QZM.h"

#include <QPointer>

class QLabel;
class QPushButton;
class QTabWidget;

namespace zorv {

class TEdit_Codigo_Search_QZM;
class TEdit_Date_Padrao_QZM;
class TEdit_String_Padrao;
class TRadioGroup_Padrao_QZM;
class TfrConsultaLancamento;

class TfrSubistituirLancamentos : public TfrSimples_QZM {
    Q_OBJECT
public:
    explicit TfrSubistituirLancamentos(QWidget *owner = nullptr);
    ~TfrSubistituirLancamentos() override;

    void BitBtn3Click();
    void BitBtn4Click();
    // Gathers the tabs and runs the substitution; true when it ran.
    bool pMontaUpdate();
    // Each side of the accounts tab into the change being built.
    void pMontaUpdateContaDebito(DadosSubstituicao &dados);
    void pMontaUpdateContaCredito(DadosSubstituicao &dados);

    // What the screen would run, as the tabs and the owner stand.
    DadosSubstituicao Dados();

    QTabWidget *pcDadosFiltro = nullptr;
    QWidget *tsDatas = nullptr;
    QWidget *tsContas = nullptr;
    QWidget *tsHistorico = nullptr;
    QWidget *tsLote = nullptr;
    TEdit_Date_Padrao_QZM *edData = nullptr;
    TEdit_Date_Padrao_QZM *edDataPor = nullptr;
    TEdit_Codigo_Search_QZM *edConta = nullptr;
    TEdit_Codigo_Search_QZM *edContaPor = nullptr;
    TRadioGroup_Padrao_QZM *rgTipoConta = nullptr;
    TEdit_Codigo_Search_QZM *edCODTPHI = nullptr;
    TEdit_Codigo_Search_QZM *edCODTPHIPor = nullptr;
    TEdit_String_Padrao *edLote = nullptr;
    TEdit_String_Padrao *edLotePor = nullptr;
    TRadioGroup_Padrao_QZM *rgLacamentos = nullptr;
    QPushButton *BitBtn3 = nullptr;
    QPushButton *BitBtn4 = nullptr;

protected:
    void FormShow() override;
    void FormClose() override;

private:
    void montaAbaDatas();
    void montaAbaContas();
    void montaAbaHistorico();
    void montaAbaLote();
    void montaRodape();
    TfrConsultaLancamento *consulta() const;
    std::vector<qint64> chavesSelecionadas() const;
    int linhasSelecionadas() const;

    QPointer<QWidget> m_dono;
};

void uSubistituirLancamentos_Initialization();
void uSubistituirLancamentos_Finalization();

} // namespace zorv
