#pragma once
// TfrMigracaoLancamentosContabeis ("Migração contábil para o" + the system's
// name): defines the migration of whole books into this product for a set
// of companies of a chart-configuration plan, and starts it.
//
// A definition is of one of two kinds, chosen once by the two kind boxes
// (each on its own tab): the older product line (its company folders,
// participant base and opening balances) or other systems (a spreadsheet
// read through a spreadsheet layout). Both use a chart mapping and,
// optionally, a cost-centre mapping. The kind, the first date, the mappings
// and the source are written only when the definition is inserted; a stored
// definition shows them fixed (its tabs disabled) and can only be confirmed
// again.
//
// Confirming checks the definition (the list of what is missing, with the
// companies chosen in "Seleção de empresas"), then asks "Confirma a
// realização do processo para as empresas selecionadas?": "&Sim" saves and
// runs the migration (the older line's manager or the other systems'
// runner), then opens the conference filter; "&Não" and, for a new
// definition, "&Apenas salvar os dados" only save; cancelling saves nothing.
// A new definition takes its code from the key service inside the
// transaction that inserts it, together with its audit record.

#include "integration/TZORV_TMIGRACAO_EMPRESASMGR.h"
#include "integration/TZORV_TMIGRACAO_LANCAMENTOSMGR.h"
#include "platform/migracao/MigracaoTipos.h"
#include "platform/db/TLogEvent.h"
#include "platform/services/TInconsistencias_QZM.h"
#include "platform/ui/ControlExit.h"
#include "platform/ui/TfrCadastro_Padrao_QZM.h"

#include <QList>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QTabWidget;
class QWidget;

namespace zorv {

class TEdit_Codigo_Search_ZorvantA;
class TEdit_Date_Padrao_QZM;
class TEdit_Diretorio_Padrao_QZM;
class TEdit_Memo_Complemento_QZM;
class TEdit_String_Padrao;
class Transaction;

class TfrMigracaoLancamentosContabeis : public TfrDigitacao_Padrao_QZM {
    Q_OBJECT
public:
    explicit TfrMigracaoLancamentosContabeis(QWidget *parent = nullptr);
    ~TfrMigracaoLancamentosContabeis() override;

    // Answers of the confirmation besides Yes (mrYes), No (mrNo) and Cancel.
    static constexpr int mrApenasSalvar = 100;

    // Runs a confirmed migration: the older line's manager or the other
    // systems' runner, by the kind of the parameters. Tests replace it; an
    // empty function restores the real runners.
    using TExecutor = std::function<void(TfrMigracaoLancamentosContabeis &tela, const TParametrosTela &parametros,
                                         const QList<TEdit_Codigo_Search_ZorvantA *> &empresas)>;
    static void SetExecutor(TExecutor executor);

    // --- handlers (public so that tests can name them) ---------------------------
    void ckMigrarPrismoClick();
    void ckMigrarOutrosClick();
    // The shared click of the four group boxes' check boxes.
    void CheckGrupoClick(QCheckBox *caixa);
    void edCODPLANOONLINEExit(TExitKind como);
    void edCODIGOExit(TExitKind como);
    void edDescricaoEnter(TExitKind como);
    void edPlanoCentroExit(TExitKind como);
    void edPlanoCentro_OutrosExit(TExitKind como);
    void edCODGERADORExit(TExitKind como);
    void edARQUIVOExit(TExitKind como);
    void edCOMPLExit(TExitKind como);
    void ckIMPLANTAR_SALDO_ANTERIORExit(TExitKind como);
    void spEmpresaClick();
    // The company selection; true when confirmed.
    bool ConsultaMultiEmpresas();
    void FieldsContainerBeforeLoadFields(TFieldsContainer &sender);
    void FieldsContainerAfterLoadFields(TFieldsContainer &sender);
    void FieldsContainerClearFields();
    void FieldsContainerOnValidateOK(TFieldsContainer &sender, bool &inconsistente);
    void FieldsContainerBeforePost(TFieldsContainer &sender, bool &abortar);
    void FieldsContainerAfterApplyUpdates(TFieldsContainer &sender);
    void FieldsContainerAfterPostClick(TFieldsContainer &sender);
    void FieldsContainerBeforeDelete(TFieldsContainer &sender, bool &recusar);
    void FieldsContainerAfterDelete(TFieldsContainer &sender);
    // Saves the companies and, on Yes, runs the migration and opens the
    // conference filter.
    void IniciaImportacao();
    // The audit record of the definition on screen: insert (with the
    // answer) or deletion; handed to the manager, which writes it with the change.
    void GravarLog(TAcaoLog acao);
    // The run's options as the controls give them.
    void PreencheParametros();

    // --- state ------------------------------------------------------------------
    int FCodMigracao = 0;
    QList<int> FListaEmpresas;
    bool FSelcEmpJaAbriu = false;
    QList<TEdit_Codigo_Search_ZorvantA *> FListaEditsEmps;
    int FConfirmacao = 0;
    TParametrosTela FParametrosTela;
    TLogEvent FLogEvent;
    TZORV_TMIGRACAO_LANCAMENTOSMGR *FDAO = nullptr;
    TZORV_TMIGRACAO_EMPRESASMGR *FDAOEmp = nullptr;
    TInconsistencias_QZM *Inconsistencias_QZM = nullptr;

    // --- controls ------------------------------------------------------------------
    QLabel *lbCODPLANOONLINE = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODPLANOONLINE = nullptr;
    QLabel *pnNomPlanoOnline = nullptr;
    QLabel *lbCODIGO = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODIGO = nullptr;
    QLabel *lbDescricao = nullptr;
    TEdit_String_Padrao *edDescricao = nullptr;
    QToolButton *spEmpresa = nullptr;

    QTabWidget *pgCadastro_Padrao_Filho = nullptr;
    QWidget *tsDadosGerais = nullptr;
    QWidget *tsOutros = nullptr;
    QWidget *tsConfGerais = nullptr;

    // The older line.
    QCheckBox *ckMigrarPrismo = nullptr;
    QLabel *lbDataPartirDe = nullptr;
    TEdit_Date_Padrao_QZM *edDataPartirDe = nullptr;
    QLabel *lbDeParaPlanContas = nullptr;
    TEdit_Codigo_Search_ZorvantA *edDeParaPlanContas = nullptr;
    QCheckBox *ckCentroCusto = nullptr;
    QGroupBox *pnCentroCusto = nullptr;
    QLabel *lbPlanoCentro = nullptr;
    TEdit_Codigo_Search_ZorvantA *edPlanoCentro = nullptr;
    QLabel *lbDeParaCentro = nullptr;
    TEdit_Codigo_Search_ZorvantA *edDeParaCentro = nullptr;
    QLabel *lbDIR_EMP_ZORVANTA = nullptr;
    TEdit_Diretorio_Padrao_QZM *edDIR_EMP_ZORVANTA = nullptr;
    QCheckBox *ckLancComParticipantes = nullptr;
    QGroupBox *pnLancComParticipantes = nullptr;
    QCheckBox *ckIMP_CLIENTE_TOLVENA = nullptr;
    QCheckBox *ckIMP_FORNECEDOR_TOLVENA = nullptr;
    QLabel *lbBASE_TOLVENA = nullptr;
    TEdit_Diretorio_Padrao_QZM *edBASE_TOLVENA = nullptr;
    QCheckBox *ckSOMENTE_PART_ATIVOS = nullptr;
    QCheckBox *ckCONTABILIZAR_FILAL_MATRIZ = nullptr;
    QCheckBox *ckIMPLANTAR_SALDO_ANTERIOR = nullptr;
    QGroupBox *pnIMPLANTAR_SALDO_ANTERIOR = nullptr;
    QLabel *lbCODHIST = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODHIST = nullptr;
    QLabel *lbCOMPL = nullptr;
    TEdit_Memo_Complemento_QZM *edCOMPL = nullptr;

    // Other systems.
    QCheckBox *ckMigrarOutros = nullptr;
    QLabel *lbCODGERADOR = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODGERADOR = nullptr;
    QLabel *lbMigrarPartirDeOutros = nullptr;
    TEdit_Date_Padrao_QZM *edMigrarPartirDeOutros = nullptr;
    QLabel *lbDeParaPlanContas_Outros = nullptr;
    TEdit_Codigo_Search_ZorvantA *edDeParaPlanContas_Outros = nullptr;
    QCheckBox *ckCentroCusto_Outros = nullptr;
    QGroupBox *pnCentroCusto_Outros = nullptr;
    QLabel *lbPlanoCentro_Outros = nullptr;
    TEdit_Codigo_Search_ZorvantA *edPlanoCentro_Outros = nullptr;
    QLabel *lbDeParaCentro_Outros = nullptr;
    TEdit_Codigo_Search_ZorvantA *edDeParaCentro_Outros = nullptr;
    QLabel *lbARQUIVO = nullptr;
    TEdit_Diretorio_Padrao_QZM *edARQUIVO = nullptr;

    // General settings.
    QCheckBox *ckIMPDIFERENCA = nullptr;
    QCheckBox *ckCOMPRARLANC = nullptr;
    QCheckBox *ckLANC_SEM_CC_NEXIL = nullptr;

protected:
    TDAOFactory *SetDAOFactory() override;
    void FormCreate() override;
    void FormShow() override;

private:
    void montaPainelDefinicao();
    void montaAbas();
    void montaAbaPrismo();
    void montaAbaOutros();
    void montaAbaConfGerais();
    QGridLayout *grade(QWidget *aba);
    TEdit_Codigo_Search_ZorvantA *codigo(QWidget *pai, QGridLayout *g, int &linha, const char *nome,
                                         const QString &caption, TTipoCodigo kind, QLabel **rotulo, int digitos = 6);

    // Every control of a tab (or group) cleared; enabled or disabled as told
    // (the kind boxes are left alone).
    void limpaControles(QWidget *raiz, bool habilitar);
    // A group's controls: enabled while its box is ticked and the record is
    // new; otherwise cleared and disabled.
    void aplicaGrupo(QCheckBox *caixa);
    QWidget *grupoDe(QCheckBox *caixa) const;
    void aplicaEstadoAbas();
    void vaiParaConfGerais();
    // The chart and history plan of the online plan go to the edits that need them.
    void ajustaPlanos();
    bool inserindo() const;
    void encerraTransacaoInsercao(bool gravar);
    void executaMigracao();
    static void executorPadrao(TfrMigracaoLancamentosContabeis &tela, const TParametrosTela &parametros,
                               const QList<TEdit_Codigo_Search_ZorvantA *> &empresas);

    bool m_grupoLigado = false;
    int m_planoCentroAnterior = 0;
    int m_planoCentroOutrosAnterior = 0;
    std::unique_ptr<Transaction> m_txInsercao;
    TFieldsContainer::TErrorEvent m_onErroBase;
};

void uMigracaoLancamentosContabeis_Initialization();
void uMigracaoLancamentosContabeis_Finalization();

} // namespace zorv
