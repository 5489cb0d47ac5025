#pragma once
// TfrRelatorio_Contas_Zorvanta: the parent of the report screens that print
// over a company, a period and a range of accounts (the printed ledger, the
// trial balances and their relatives). It is registered but never opened on
// its own.
//
// Over the product's company report it adds, in pnColuna1:
//   gbContas " Conta "    edCODCTAINI / edCODCTAFIN (6 digits, the company's
//                         chart; pnNOMCTAINI / pnNOMCTAFIN show the names);
//                         leaving the initial one empty fills the chart's
//                         first account, the final one its last; an
//                         analytic initial account is copied to the final
//                         edit; a final account before the initial one is
//                         told ("A conta final deve ser posterior ou igual à
//                         conta inicial.");
//   gbNivelConta          " Niveis de contas " (disabled until a subclass
//                         wants it): clNivelConta "Filtrar:" ("Analíticas",
//                         "Nível 2".. all checked, per chart, cached) and
//                         cbNegritarNivel "Negrito até:";
// and on the toolbar spSelecaoContas (account selection SelectContas) and
// spPlanoSecundario (menu pmPlanoSecundario: "Nenhum" and the secondary
// charts prepared for the company), both hidden until a subclass shows them.
//
// Order of events a subclass relies on:
//   FormCreate          base report creation, then the managers
//                       FContasPlanosDAO / FContasPlanosDAOAux /
//                       FContasPlanosDAO_CC and the report functions
//                       getNegritarNivel, getPlanoSecundario,
//                       getTipoPlanoSecundario;
//   edCODEMPExit        inherited, the company's chart, the account edits
//                       cleared when they do not exist in it (first company)
//                       or when the chart changed (later companies), then
//                       SelectContas.SetControles;
//   edCODEMPAfterSearch getNiveisContas, getPlanoSecundario, inherited;
//   a menu pick         OnClickPlanoSecundario (virtual, also run at the end
//                       of getPlanoSecundario and of CarregaBotoes).
// getAutoContas() is what a subclass calls before printing.

#include "platform/report/TfrRelatorio_Padrao_Empresa_Zorvanta.h"

#include <QPointer>

class QAction;
class QComboBox;
class QListWidget;

namespace zorv {

class TContasPlanosMGR;
class TSelectContas;

// Which chart a level selection is asked for.
enum TPlanoNivelSelecao { tnsPlanoContas, tnsPlanoSecundario };

class TfrRelatorio_Contas_Zorvanta : public TfrRelatorio_Padrao_Empresa_Zorvanta {
    Q_OBJECT
public:
    explicit TfrRelatorio_Contas_Zorvanta(QWidget *parent = nullptr);
    ~TfrRelatorio_Contas_Zorvanta() override;

    // --- operations for the subclasses ------------------------------------------------
    // Completes and checks both account edits; "Informe as contas contábeis!"
    // and false when either is missing.
    bool getAutoContas();
    // The code of the checked secondary chart (0: none or "Nenhum").
    int getCodigoPlanoSecundario() const;
    // Loads the level list for the chart in use (cached per chart).
    virtual void getNiveisContas();
    // "1,2,4": the positions of the checked levels; "9999" for the main chart
    // while a secondary chart is selected.
    QString getNiveisSelecionado(TPlanoNivelSelecao plano) const;
    // Whether an account of that classification and type prints in bold.
    bool getNegritarNivel(const QString &ctaLon, int tipCta) const;
    // Rebuilds the secondary-chart menu (only while spPlanoSecundario is visible).
    void getPlanoSecundario();
    // A secondary chart was picked (or the menu rebuilt).
    virtual void OnClickPlanoSecundario(QObject *sender);
    // The reference filter of the account edits in the secondary-chart kind.
    QString OnReferenciaPlanoSecundario() const;
    int GetTipoPlanoSecundario() const { return FTipoPlanoSecundario; }
    int GetCodPlaPadrao() const { return FCodPlaPadrao; }

    // --- handlers -----------------------------------------------------------------------
    void edCODEMPExit() override;
    void edCODEMPAfterSearch(TEdit_Codigo_Search_QZM &sender, TDAOFactory *campos) override;
    void spConfigPadraoRelClick() override;
    virtual void edCODCTAINIExit();
    virtual void edCODCTAFINExit();
    virtual void spSelecaoContasClick();
    // After the saved settings were applied to each period/account edit: with
    // the default configuration pressed, the configured components stay
    // locked. One behaviour; subclasses may override one edit's handler.
    virtual void edDatIniAfterAllConfigScreen();
    virtual void edDatFinAfterAllConfigScreen();
    virtual void edCODCTAINIAfterAllConfigScreen();
    virtual void edCODCTAFINAfterAllConfigScreen();

    // --- overrides ----------------------------------------------------------------------
    QVariant UserFunction(const QString &methodName, const QVariantList &params) override;
    TDadosAberturaTela getDadosSelecionarSequencia() override;
    QString getDescricaoExportEmail(const QString &referencia) override;
    void ScreenUserConfigAfterLoadComponent(TScreenUserConfig &config, QObject *component,
                                            const QString &value) override;
    // Before an account edit is saved for a report sequence: the whole chart
    // is kept as the empty text.
    QString ScreenUserConfigBeforeSaveComponent(QObject *component, const QString &value);
    // The base's versions of these are not virtual: these hide them and call them.
    void SetDadosEmpresaQZMReport(const TDadosRelatorioQZMReport &prDados);
    int GetRefRelatorio();
    void ResetFirstLoad();
    void CarregaBotoes();
    void replicarBotoes(const QString &empresas);
    void salvaBotoes();

    // --- controls -----------------------------------------------------------------------
    QFrame *pnColuna1 = nullptr;
    QGroupBox *gbContas = nullptr;
    QLabel *lbCTAINI = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODCTAINI = nullptr;
    QLabel *pnNOMCTAINI = nullptr;
    QToolButton *spConsulta_ContaInicial = nullptr;
    QLabel *lbCTAFIN = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODCTAFIN = nullptr;
    QLabel *pnNOMCTAFIN = nullptr;
    QToolButton *spConsulta_ContaFinal = nullptr;
    QGroupBox *gbNivelConta = nullptr;
    QLabel *lbNiveis = nullptr;
    QListWidget *clNivelConta = nullptr;
    QLabel *lbNegritarNivel = nullptr;
    QComboBox *cbNegritarNivel = nullptr;
    QToolButton *spSelecaoContas = nullptr;
    QToolButton *spPlanoSecundario = nullptr;
    QMenu *pmPlanoSecundario = nullptr;
    QActionGroup *agPlanoSecundario = nullptr;
    TSelectContas *SelectContas = nullptr;

    // --- managers -----------------------------------------------------------------------
    TContasPlanosMGR *FContasPlanosDAO = nullptr;
    TContasPlanosMGR *FContasPlanosDAOAux = nullptr;
    QPointer<TContasPlanosMGR> FContasPlanosDAO_CC;

protected:
    void FormCreate() override;
    void FormShow() override;
    void FormClose() override;
    void FormDestroy() override;

    // The chart of the company in the edit (the cached one when the edit has none).
    int PlanoEmpresa();
    // The kind of the account edits: chart, secondary chart or formulas.
    bool EditsPlanoSecundario() const;
    bool EditsFormula() const;
    // Adds a secondary-chart item (tag = code).
    QAction *AdicionaItemPlanoSecundario(int codigo, const QString &caption);
    // Fills an edit with a code and looks it up, as a person choosing it would.
    static void PreencheConta(TEdit_Codigo_Search_QZM *edit, int codigo);

    int FCodPlaPadrao = 0;
    QString FCacheNivelContas = QStringLiteral("-1");
    int FTipoPlanoSecundario = 0;

private:
    void travaComponentesConfigPadrao();
    // One builder per panel, called in this order by the constructor.
    void montaPainelContas();
    void montaPainelNivelConta();
    void montaBotoesContas();
    bool m_selecaoCarregada = false;
    // Set while the final edit is left backwards, by the mouse or with
    // Escape: the person is going to correct the range, so its order is not
    // told then (the print checks it again through getAutoContas).
    bool m_semAvisoOrdem = false;
};

void uRelatorio_Contas_Zorvanta_Initialization();
void uRelatorio_Contas_Zorvanta_Finalization();

} // namespace zorv
