#pragma once
// TfrRelBalancete ("Balancete"): the trial balance of one company, its
// branches or an economic group over a period, on the account-range report
// base. The screen only gathers options and checks them: opcoesDaTela()
// takes a snapshot of every control (OpcoesBalancete), TBalanceteMontagem
// turns it into the report's data sets, TBalanceteFuncoes answers the
// templates' functions, and the report base prints.
//
// Implementation by concern: uRelBalancete.cpp (controls, option rules, the
// company-found sequence, economic groups, the checks of
// getInconsistencias), uRelBalancete_Impressao.cpp (the output run, title,
// file name, CSV post-processing, report functions and variables),
// uRelBalancete_Navegacao.cpp (clicks in the preview, the referential
// warning's double click, opening parameters).
//
// The monthly trial balance derives from this class: the members it
// overrides are virtual.

#include "ledger/uRelatorio_Contas_Zorvanta.h"
#include "platform/accounting/TZORV_BASE_TGRPECOMGR.h"
#include "platform/ui/GrupoEmpreendimentos.h"
#include "statements/OpcoesBalancete.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QTabWidget;

namespace zorv {

class ClientDataSet;
class TBalanceteFuncoes;
class TBalanceteMontagem;
class TDadosSelecaoEncerramento;
class TInconsistencias_QZM;
class TRadioGroup_Padrao_QZM;
class TfrStatusProcesso;

class TfrRelBalancete : public TfrRelatorio_Contas_Zorvanta {
    Q_OBJECT
public:
    explicit TfrRelBalancete(QWidget *parent = nullptr);
    ~TfrRelBalancete() override;

    // --- options --------------------------------------------------------------------------
    // A snapshot of every control the data assembly, the summary and the
    // report functions read. prCodEmp / prCodTPCC: the branch and cost-centre
    // lists the run computed (the ticked ones when empty).
    OpcoesBalancete opcoesDaTela(const QString &prCodEmp = QString(), const QString &prCodTPCC = QString()) const;
    // The checks and the data assembly; true when there is something to print.
    virtual bool getInconsistencias(const QString &prCodEmp, const QString &prCodTPCC);
    int getCodGrupoEconomico() const;
    // The companies to print: ticked branches, the company, or the economic
    // group's ticked companies.
    QString getCodigoEmpresas();
    void AtualizaDadosZeramento();
    void HabilitarCamposEmpreeUnidImob(bool prLimparEmpreend);
    void LoadExtenso();
    void pControlaSomaForResumo();
    void pControlaPularPaginaCC();
    void pControlaImprimirNiveisCC();
    void pControlaImpContaCC();
    // The three cost-centre rules (page skip, levels, account print).
    void RegrasCentroCusto();
    // Whether the company of the edit is restricted to its own accounts.
    bool EmpresaRestritaContas();
    // The text the stopwatch was shown with after the last run ("Tempo do balancete ...: ").
    QString UltimoTempoBalancete() const { return m_textoTempo; }

    // --- handlers ---------------------------------------------------------------------------
    void edCODEMPEnter() override;
    void edCODEMPExit() override;
    void edCODEMPAfterSearch(TEdit_Codigo_Search_QZM &sender, TDAOFactory *campos) override;
    void edDATINIEnter();
    void LoadGrupoEconomicoPopupMenu() override;
    void OnClickPopupMenu(QObject *sender) override;
    void spGEClick() override;
    void OnClickPlanoSecundario(QObject *sender) override;
    void getNiveisContas() override;
    void spSelecionaZeramentoClick();
    void ckFilialClick();
    void ckFormulasClick();
    void ckResumoClick();
    void ckIgnoraZeramentoClick();
    void ckControlaCtaObrigClick();
    void ckSomenteContasObrigatoriasClick();
    void ckTodasContasClick();
    void ckCtaSemSaldoClick();
    void ckDetalharParticipanteClick();
    void ckAgruparPorCNPJClick();
    void ckAgruparPorCPFClick();
    void ckCCClick();
    void rgModeloCCClick();
    void ckTotalizaCCClick();
    void ckConsolidaConformeFiltroClick();
    void ckDetalharCCEmpreendClick();
    void ckDetalharEmpreendimentoClick();
    void ckDetalharUnidadeImobiliariaClick();
    void edEmpreendimentoChange();
    void ckExtensoClick();
    void ckContasReferenciaisClick();

    // --- output (uRelBalancete_Impressao.cpp) -----------------------------------------------
    void spPreviaImpressaoClick(QObject *sender) override;
    QString getTituloRelatorio() override;
    QString getNomeEmpresa() override;
    QString GetNomeArquivoPDF() override;
    QString ObservacaoProtocolo() override;
    bool GetExportPicture() override { return false; }
    QString fNameFormRel() override;
    ReportDefinition GetDefinicaoRelatorio() override;
    QVariant UserFunction(const QString &methodName, const QVariantList &params) override;
    void frxUserDataSetGetValue(const QString &name, QVariant &value) override;
    // True when the message was a report function called without its
    // argument; the warning was shown.
    bool TrataExceptionExtenso(const QString &mensagem);
    // A CSV export once written: the one without page breaks is split into
    // parts (DivideCSVEmPartes, less the header's lines), and "Exportar CSV com cabeçalho" puts its header on top
    // of every file.
    QStringList PosProcessaExportacao(TPrintType tipo, const QStringList &arquivos) override;
    // The referential-preparation warnings (step 8 of the run): the analytic
    // accounts of the run's rows with a balance or movement and no
    // preparation for the start year.
    void ListaContasSemReferencial();
    // The lines "Exportar CSV com cabeçalho" puts at the top of a CSV
    // export: the company, the economic group's line when one is chosen,
    // and the title with its period.
    QStringList CabecalhoCSV();
    // Puts those lines at the top of an exported CSV file.
    void AcrescentaCabecalhoCSV(const QString &arquivo, const QStringList &cabecalho);

    // --- navigation (uRelBalancete_Navegacao.cpp) -------------------------------------------
    void ReportClickObject(const ReportClick &click) override;
    // The click on a report view: name, tag, Ctrl held.
    void ClicaConta(const QString &nomeView, const QString &tag, bool ctrl);
    // The status text over a view (empty: nothing to say).
    QString TextoSobreObjeto(const QString &nomeView, const QString &tag) const;
    void ReportMouseOverObject(const QString &nomeView, const QString &tag);
    void Inconsistencias_QZMExecuteItem(int item);
    void SetListaObj(const TListaObj &lista) override;
    // The ledger the last plain click printed (owned by this screen).
    QWidget *UltimoRazao() const { return m_ultimoRazao.data(); }

    // --- controls ----------------------------------------------------------------------------
    QTabWidget *PageControl1 = nullptr;
    QWidget *tsOpcoes = nullptr, *tsOpcoesCC = nullptr, *tsOpcoes2 = nullptr;
    TRadioGroup_Padrao_QZM *rgOrdemContas = nullptr;
    QListWidget *clImpCta = nullptr;
    QCheckBox *ckFilial = nullptr, *ckCNPJFil = nullptr, *ckCtaSemSaldo = nullptr, *ckTodasContas = nullptr,
              *ckDestacaAnalitica = nullptr, *ckPulLin = nullptr, *ckPulPagGrup = nullptr, *ckQuebraLinha = nullptr,
              *ckFormulas = nullptr, *ckSomarFormulas = nullptr, *ckIgnoraZeramento = nullptr,
              *ckIgnoraSalAnt = nullptr, *ckMostraContaComp = nullptr, *ckConsolidada = nullptr,
              *ckControlaCtaObrig = nullptr, *ckSomenteContasObrigatorias = nullptr,
              *ckDetalharParticipante = nullptr, *ckAgruparPorCNPJ = nullptr, *ckAgruparPorCPF = nullptr,
              *ckCPFCNPJParticipante = nullptr, *ckContasReferenciais = nullptr, *ckResumo = nullptr,
              *ckSomaForResumo = nullptr, *ckTotBaixo = nullptr, *ckLinhasZebradas = nullptr,
              *ckContabilizacaoTitulo = nullptr, *ckDataUltLancamento = nullptr, *ckCsvCabecalho = nullptr,
              *ckBalanceteMensal = nullptr;
    QCheckBox *ckCC = nullptr, *ckLancamentoSemCC = nullptr, *ckPularPaginaCC = nullptr,
              *ckImprimirNiveisCC = nullptr, *ckTotalizaCC = nullptr, *ckConsolidaConformeFiltro = nullptr,
              *ckLancCCSemFiltro = nullptr;
    QComboBox *cbNivelTotalizacaoCC = nullptr;
    TRadioGroup_Padrao_QZM *rgModeloCC = nullptr;
    TRadioGroup_Padrao_QZM *rgImpContaCC = nullptr;
    QCheckBox *ckDetalharEmpreendimento = nullptr, *ckDetalharUnidadeImobiliaria = nullptr,
              *ckMostrarPropUnidade = nullptr, *ckDetalharCCEmpreend = nullptr;
    QLabel *imInfoCCEmpreend = nullptr;
    QLabel *lbEmpreendimento = nullptr, *lbUnidImobiliaria = nullptr;
    TEdit_Codigo_Search_ZorvantA *edEmpreendimento = nullptr;
    TEdit_Codigo_Search_ZorvantA *edUnidImobiliaria = nullptr;
    QGroupBox *gbTipoLancamento = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCodTipoLancamento = nullptr;
    QLabel *pnTipoLancamento = nullptr;
    QCheckBox *ckExtenso = nullptr;
    TEdit_Codigo_Search_ZorvantA *edExtenso = nullptr;
    QToolButton *spExtenso = nullptr;
    QLabel *pnExtenso = nullptr;
    QToolButton *spSelecionaZeramento = nullptr;
    TInconsistencias_QZM *Inconsistencias_QZM = nullptr;

    // --- state ---------------------------------------------------------------------------------
    TDadosSelecaoEncerramento *FDadosZeramentos = nullptr;
    // The companies of the chosen group with the user's ticks (empty until
    // first needed; dropped when the company or the group changes).
    TListaDadosEmpresas FListaDadosEmpresas;
    // Enabled states saved by the referential-accounts switch (25 + 2).
    QList<bool> FContasReferenciaisEnabled;
    // Enabled states saved by the secondary-chart switch (15).
    QList<bool> FPlanoSecundarioEnabled;
    TBalanceteMontagem *FMontagem = nullptr;
    TBalanceteFuncoes *FFuncoes = nullptr;

protected:
    void FormCreate() override;
    void FormShow() override;
    void FormClose() override;
    void FormDestroy() override;
    void AfterAddButtons() override;

    // The controls of the referential switch, in their order (25).
    QList<QObject *> ControlesReferenciais() const;
    // The controls of the secondary-chart switch, in their order (15, the
    // last one ticked instead of cleared).
    QList<QObject *> ControlesPlanoSecundario() const;
    // The run after the checks: the data assembly and its result.
    virtual bool MontaDados(const OpcoesBalancete &opcoes);
    // The company has cost centres (the cost-centre options can be used).
    bool ckCCPossivel() const;
    // "Controlar contas obrigatórias" needs the company's register of
    // mandatory accounts, which this system does not keep yet: refused
    // (message shown, true) while it is ticked.
    // "Imprimir contas referenciais" needs the preparation of the chart
    // against the referential chart: refused (message shown, true) while it
    // is ticked and that register does not exist.
    bool RecusaContasReferenciais();
    // No toolbar caption is cut short (each button at least as wide as its caption).
    void CaptionsInteiros();

private:
    // One builder per panel, in the order the controls are created (that
    // order is the tab order).
    void montaTela();
    void montaPainelAbas();
    void montaPainelOrdemEImpressao();
    void montaPainelOpcoes();
    void montaPainelCentroCusto();
    void montaPainelIncorporadoras();
    void montaPainelTipoLancamento();
    void montaBotoes();
    void ligaHandlers();
    GrupoEmpreendimentos FGrupoEmpreendimentos;
    void fechaExecucao(bool temDados);
    // The referential switch's disable-and-clear of one control.
    static void desabilitaLimpa(QObject *o, bool marcar);
    bool executaSaida(QObject *sender);

    QPointer<QWidget> m_ultimoRazao;
    QPointer<QObject> FDono;
    QString m_textoTempo;
    QElapsedTimer m_cronometro;
    std::unique_ptr<TfrStatusProcesso> m_status;
    bool m_secundarioRespondido = false;
    // FMontagem holds the data of the run in progress (not of an earlier one).
    bool m_montagemDaExecucao = false;
    bool m_possuiCC = false;
    bool m_posProcessarCSV = false;   // this run is the CSV without page breaks
};

void uRelBalancete_Initialization();
void uRelBalancete_Finalization();

} // namespace zorv
