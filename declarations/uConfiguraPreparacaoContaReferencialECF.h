#pragma once
// TfrConfiguraPreparacaoContaReferencialECF: the grid that maps every account
// of a chart to a referential group and a referential account for one base
// year and one referential plan (PLANOS_TPLA_ECF), with the checks of the
// mapping, its deletion, its audit log and the copy menu.
//
// Parameters (SetListaObj): [0] chart, [1] the opener's date or year edit,
// [2] referential plan, [3] quick-filter flag (low byte; from the year-end
// closing, the account to position on), [4] the referential plan list
// (TArrayOfArrayOfString_QZM), [5] company code(s) or an account to show
// alone (TString_QZM), [6] the opener's "zeroed accounts" box, or the account
// to position on (trial balance), [7] adjustment account (auditor: company),
// [8] account to position on (ECD export; auditor: zeroed flag), [9] the
// auditor's export kind.
//
// Editing. The group cell ("Grupo referencial ECD/ECF") and the referential
// account cell ("Conta referencial ECD/ECF") are edited in place: Enter, F2
// or a double click on one of them opens its editor over the cell (a combo
// of the referential groups, a code edit of the referential accounts);
// Enter or Tab in the editor saves a changed value, Esc abandons it. The
// platform's field container has no in-grid mode, so the screen runs the
// container's three steps itself: FieldsContainerBeforeEditField (may
// refuse), FieldsContainerAfterEditField, FieldsContainerSaveAlterSearch.

#include "platform/accounting/TFiltroLancamentoMGR.h"
#include "platform/rtl/TArrayOfArrayOfString.h"
#include "platform/ui/TfrConsulta_Padrao_QZM.h"

#include <QPointer>
#include <QVariant>

#include <memory>

class QComboBox;
class QMenu;
class QAction;

namespace zorv {

class TEdit_Codigo_Search_QZM;
class TEdit_Date_Padrao_QZM;
class TInconsistencias_QZM;
class TLogEvent;
class TfrStatusProcesso;
class TPLANOS_TPLA_ECFMGR;
class TPLANOS_TPLA_ECF_PADRAOMGR;

class TfrConfiguraPreparacaoContaReferencialECF : public TfrConsulta_Padrao_QZM {
    Q_OBJECT
public:
    explicit TfrConfiguraPreparacaoContaReferencialECF(QWidget *parent = nullptr);
    ~TfrConfiguraPreparacaoContaReferencialECF() override;

    void SetListaObj(const TListaObj &lista) override;

    // Moves the grid to the account; at the end of the list when it is absent.
    Q_INVOKABLE void PosicionaNaConta(int prConta);
    // A line of the validation list chosen: the grid goes to its account.
    void Inconsistencias_QZMExecuteItem(int item);

    // --- in-place editing -----------------------------------------------------
    // Opens the editor of the current row's cell of campo (BDNOMEGRUPO or
    // BDCONTAREF); false when the cell refuses the edit.
    bool EditaCelula(const QString &campo);
    // Leaves the open editor: with Esc the value is abandoned, otherwise a
    // changed value is saved.
    void EncerraEdicaoCelula(bool escape);
    QString CampoEmEdicao() const { return FCampoEdicao; }

    // --- actions ----------------------------------------------------------------
    void spConsultaeSocialClick();
    void spCancelarClick();
    void spFiltroRapidoClick();
    void imCloseClick() override;
    void miOutroPlanoClick();
    void miOutroAnoClick();
    void miOutroTipoPlanoClick();
    void miBasePadraoQZMClick();
    // Runs the six checks with a progress window, shows the findings and marks
    // the mapping validated; true when anything was found.
    bool VerificarInconsistencias();

    int PlanoPadrao() const { return FPlanoPadrao; }
    int Ano() const { return FAno; }
    int PlanoReferencial() const { return FPlanoReferencial; }
    QString CodEmp() const { return FCodEmp; }
    bool ExportaZeradas() const { return FExportaZeradas; }
    TPLANOS_TPLA_ECFMGR *Preparacao() const { return FPLANOS_TPLA_ECF; }

    // --- controls -----------------------------------------------------------------
    QFrame *pnConta = nullptr;
    QLabel *lbDescricao = nullptr;
    QLabel *lbGrupoCta = nullptr;
    QLabel *lbGrupoCtaDesc = nullptr;
    QLabel *lbDtFimValidade = nullptr;
    QLabel *lbDtFimValidadeDesc = nullptr;
    QToolButton *spCopiaPreparacaoPlano = nullptr;
    QMenu *pmCopiaPreparacao = nullptr;
    QAction *miOutroPlano = nullptr;
    QAction *miOutroAno = nullptr;
    QAction *miOutroTipoPlano = nullptr;
    QAction *miBasePadraoQZM = nullptr;
    QToolButton *spCancelar = nullptr;
    QToolButton *spConsultaeSocial = nullptr;
    TInconsistencias_QZM *Inconsistencias_QZM = nullptr;
    QComboBox *cbGrupoCta = nullptr;
    TEdit_Codigo_Search_QZM *edContaRef = nullptr;
    TEdit_Codigo_Search_QZM *edAnoMaster = nullptr;

protected:
    TDAOFactory *SetDAOFactory() override;
    void FormCreate() override;
    void FormShow() override;
    void FormCloseQuery(bool &canClose) override;
    void FormDestroy() override;
    bool PodeDeletarRegistro() override { return false; }
    bool getPermissaoExcluir() override { return false; }
    void EscolheRegistro() override;
    void grGrid_Padrao_QZMMostraDado(const TCampoGrid &campo, bool focado, const QRect &rect, TCanvasGrid &canvas,
                                     const TColunaGrid &coluna, QString &texto) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    void FieldsContainerBeforeEditField(const QString &campo, bool &aceita);
    void FieldsContainerAfterEditField(const QString &campo, bool escape);
    void FieldsContainerSaveAlterSearch(const QString &campo);
    void pFiltraContas();
    void pAtualizaLabelConta();

private:
    void montaPainelConta();
    void montaBotoes();
    void montaEditores();
    void carrega(const TComandoSql &cmd);
    void carregaPreparacaoFixa(int contaSozinha);
    void abreCopia(const QString &classe, bool comGerenciador);
    void abreCadastroContas(int conta);
    QString nomePlanoReferencial() const;
    void iniciaLog(int tipoAcao);
    bool salvaGrupo(int conta);
    bool salvaContaReferencial(int conta);
    void posicionaEditor(QWidget *editor);
    void fechaEditor();

    TPLANOS_TPLA_ECFMGR *FPLANOS_TPLA_ECF = nullptr;
    TPLANOS_TPLA_ECF_PADRAOMGR *FPLANOS_TPLA_ECF_PADRAOMGR = nullptr;
    int FTipCta = 0;
    int FPlanoPadrao = 0;
    int FAno = 0;
    int FPlanoReferencial = 0;
    QString FCodEmp;
    int FContaAjuste = 0;
    bool FExportaZeradas = true;
    int FTipoExportacao = 0;
    TComandoSql FOriginalCommandText;
    TArrayOfArrayOfString FListaContaReferencialECF;
    QVariant FUltimaContaPreparada = 0;
    QString FBeforeAssignUltCtaPrep;
    QPointer<TEdit_Date_Padrao_QZM> FEdAno;
    QPointer<QObject> FDono;
    TLogEvent *FLog = nullptr;
    // The progress window of the validation, alive while it runs.
    std::unique_ptr<TfrStatusProcesso> FProcesso;
    QString FCampoEdicao;
    int FGrupoAntes = 0;
};

void uConfiguraPreparacaoContaReferencialECF_Initialization();
void uConfiguraPreparacaoContaReferencialECF_Finalization();

} // namespace zorv
