#pragma once
// TfrRelCriticaLancamentos ("Relatório Crítica de Lançamentos"): the
// critique of a company's entries (or of the company and its chosen
// branches) over a period, so they can be corrected before the legal books
// are produced. Two models:
//
//   "Normal"                   the entries, in the chosen order, with day,
//                              month, year, batch or transaction subtotals,
//                              optionally only the days whose debits and
//                              credits differ, with an optional per-company
//                              summary. The rows stream from the entry
//                              manager (TLancamentoMGR::GetRelatorioCriticaLanc).
//   "Analítico de lançamento"  every entry tested against the rules
//                              (TLancamentoMGR::GetCriticaAnalitica): one row
//                              per entry and broken rule, grouped by rule.
//
// A click on an entry's key in the preview (object "mmChave", tag
// "company,key") opens that entry in the entry screen. Owned by the rural
// producer's cash-book export, the screen takes the export's company and
// period and previews the producer's book critique at once.

#include "platform/report/TfrRelatorio_Padrao_Empresa_Zorvanta.h"

#include <QDate>
#include <QList>
#include <QPointer>

#include <memory>

class QCheckBox;
class QGroupBox;
class QLineEdit;

namespace zorv {

class TCentros_TPCCMGR;
class TComboBox_Padrao_QZM;
class TContasPlanosMGR;
class TDAOFactory;
class TLancamentoMGR;
class TPlanosHistoricoMGR;
class TRadioGroup_Padrao_QZM;
class TfrLancamento;
class ReportDataSource;

class TfrRelCriticaLancamentos : public TfrRelatorio_Padrao_Empresa_Zorvanta {
    Q_OBJECT
public:
    explicit TfrRelCriticaLancamentos(QWidget *parent = nullptr);
    ~TfrRelCriticaLancamentos() override;

    // --- overrides ---------------------------------------------------------------------
    void SetListaObj(const TListaObj &lista) override;
    void spPreviaImpressaoClick(QObject *sender) override;
    ReportDefinition GetDefinicaoRelatorio() override;
    QString getTituloRelatorio() override;
    QString GetNomeArquivoPDF() override;
    QVariant UserFunction(const QString &methodName, const QVariantList &params) override;
    void frxUserDataSetGetValue(const QString &name, QVariant &value) override;
    void ReportClickObject(const ReportClick &click) override;
    void edCODEMPAfterSearch(TEdit_Codigo_Search_QZM &sender, TDAOFactory *campos) override;

    // --- handlers ----------------------------------------------------------------------
    // The control dependencies (run on show, after the company search and on
    // clicks of the model, the order and the totals).
    void setControles();
    void ckCCClick();
    void cbTransacaoChange();

    // The days with differences as the summary reads them (none: every day).
    const std::optional<QList<QDate>> &DiasComDiferenca() const { return m_dias; }
    // The summary text of the last run ("Imprime resumo").
    const QString &TextoResumo() const { return m_resumo; }
    TfrLancamento *TelaLancamento() const;

    // --- controls ----------------------------------------------------------------------
    QGroupBox *gbFiltros = nullptr;
    QLineEdit *edChaveIni = nullptr, *edChaveFim = nullptr;
    QLineEdit *edLoteIni = nullptr, *edLoteFim = nullptr;
    QLineEdit *edTransIni = nullptr, *edTransFim = nullptr;
    TComboBox_Padrao_QZM *cbContabilizacao = nullptr;
    TComboBox_Padrao_QZM *cbTransacao = nullptr;
    TComboBox_Padrao_QZM *cbTipoLanc = nullptr;
    TRadioGroup_Padrao_QZM *rgModelos = nullptr;
    TRadioGroup_Padrao_QZM *rgModelo2 = nullptr;
    TRadioGroup_Padrao_QZM *rgOrdemContas = nullptr;
    QGroupBox *gbOpcoes = nullptr;
    QCheckBox *ckDestacarFiliais = nullptr, *ckCC = nullptr, *ckImpResumo = nullptr, *ckLote = nullptr,
              *ckDatasDif = nullptr, *ckDestacarDiferencas = nullptr, *ckImprimirLancSemTrans = nullptr;
    QGroupBox *gbTotais = nullptr;
    QCheckBox *cktotdia = nullptr, *cktotmes = nullptr, *cktotano = nullptr, *cktotcta = nullptr, *ckTotTrans = nullptr;
    TRadioGroup_Padrao_QZM *rgColunaValores = nullptr;

    // --- fields ------------------------------------------------------------------------
    TLancamentoMGR *FLancamentos = nullptr;
    TContasPlanosMGR *FDAOContas = nullptr;
    TPlanosHistoricoMGR *FDAOHistorico = nullptr;
    TCentros_TPCCMGR *FDAOCentros = nullptr;
    // The summary's rows (per company, from the totals routine) and the
    // report data set that shows them, named "Resumo".
    ClientDataSet *wConsultaResumo = nullptr;
    ClientDataSet *frxDbResumo = nullptr;
    QPointer<QWidget> FTelaLancamento;   // the entry screen opened from the preview
    bool wImpressaoVideo = false;

protected:
    void FormCreate() override;
    void FormShow() override;
    void FormClose() override;

private:
    void montaPainelFiltros();
    void montaPainelModelos();
    void montaPainelOpcoes();
    bool executaModelo(const QString &filiais, const QString &empresasAnalitico, const QString &centros, int livro);
    void montaResumo(const QString &filiais, int livro);
    bool analitico() const;

    std::optional<QList<QDate>> m_dias;
    QString m_resumo;
    std::unique_ptr<ClientDataSet> m_linhasAnalitico;
};

// The templates of the two models.
ReportDefinition ModeloCriticaLancamentosNormal(bool totalDia, bool totalMes, bool totalAno, bool totalLote,
                                                bool totalTransacao, bool resumo, bool duasColunas);
ReportDefinition ModeloCriticaLancamentosAnalitico();

void uRelCriticaLancamentos_Initialization();
void uRelCriticaLancamentos_Finalization();

} // namespace zorv
