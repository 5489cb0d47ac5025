#pragma once
// TfrAlteracaoCamposLancamento: the earlier "Alteração de vários registros".
// The form of entry fields only (no developments, "Lançar a" or rural page)
// with its own tab locking and messages; its scope and its run are those of
// the current screen: the scope is a list of keys (the company's or the
// template's entries, the rows of the owner's current statement, or the
// selected rows), the sign-off is asked for the first two scopes, the count
// is asked as a Yes/No question and the change runs as one transaction
// through the entry manager's bulk path. Nothing inside the module opens
// it: ShowAlterarF4 and the parameterised constructor are its entry points,
// with the entry query or the template-entry query as owner.

#include "entry_maintenance/AbasAlteracaoCampos.h"
#include "entry_maintenance/AlteracaoCamposLancamentoDados.h"
#include "platform/ui/TfrSimples_QZM.h"

#include <QPointer>

#include <memory>

class QTabWidget;

namespace zorv {

class TDAOFactory;
class TDBGrid_Padrao_QZM;
class TInconsistencias_QZM;
class TSelecionaFiliais_QZM;

class TfrAlteracaoCamposLancamento : public TfrSimples_QZM, public TAbasAlteracaoCampos {
    Q_OBJECT
public:
    // As the class registry creates it: no field, no key.
    explicit TfrAlteracaoCamposLancamento(QWidget *AOwner = nullptr);
    TfrAlteracaoCamposLancamento(QWidget *AOwner, TEdit_Codigo_Search_QZM *EditMaster, TTypeConsultas TipoConsulta,
                                 TWControles prTWControles, qint64 prChaveLan_Atual, const QString &prValorCampoF4,
                                 int prCodEmp_Atual, TSelecionaFiliais_QZM *prSelecaoFiliais,
                                 const QString &prSegundoValorCampoF4);
    ~TfrAlteracaoCamposLancamento() override;

    // Opens the screen for the field under the grid's current column
    // (nothing when the column is none of the mapped ones). Returns it.
    static TfrAlteracaoCamposLancamento *ShowAlterarF4(QWidget *AOwner, TEdit_Codigo_Search_QZM *prCodigoMaster,
                                                       TTypeConsultas prTipoConsulta, TDBGrid_Padrao_QZM *prGrid,
                                                       TSelecionaFiliais_QZM *prSelecaoFiliais);
    // Shows a screen made with the constructor (the framework's opening).
    static TfrAlteracaoCamposLancamento *Exibe(TfrAlteracaoCamposLancamento *tela);

    // For an owner that is not the entry query (the template-entry query):
    // its current statement and the keys of its selected rows.
    void SetComandoConsulta(const TComandoSql &comando) { FComandoOwner = comando; FTemComandoOwner = true; }
    void SetChavesSelecionadas(const std::vector<std::pair<int, qint64>> &chaves) { FChavesOwner = chaves; FTemChavesOwner = true; }

    // --- the process ------------------------------------------------------------------
    void pAlteraDados();
    bool trataCampos(CamposLote &campos);
    QString getTabelaAlterar() const;
    // The scope as the process uses it: the kind, the company or plan and
    // the statement of "Todos lançamentos desta consulta".
    EscopoAlteracaoCampos getFiltroPadrao() const;
    std::vector<std::pair<int, qint64>> getRegistrosSelecionados() const;
    void printMsgWarning(const QString &prCampo, const QString &prMensagem = QString());
    void setInconsistencia(const QString &prMensagem);
    // Each field enables its own tab and disables the tabs of its row of the
    // table in the .cpp; the tabs not named keep their state.
    void ControlarControlesF4(TWControles prTWControle);

    // --- handlers ---------------------------------------------------------------------
    void spOkClick();
    void spLimpaCamposClick();
    void spCancelarClick();

    // --- state ------------------------------------------------------------------------
    std::unique_ptr<TDAOFactory> FLancamentoDAO;    // the manager of a run (none between runs)
    QPointer<TEdit_Codigo_Search_QZM> FEditMaster;
    TTypeConsultas FTipoConsulta = tcLancamentos;
    bool FFechaTela = false;
    TComandoSql wFiltroConsulta;   // the owner's current statement, taken when the screen is shown
    EscopoAlteracaoCampos wFiltroPadrao;   // the scope of the last run
    int wCodEmp_Atual = 0;
    qint64 wChaveLan_Atual = 0;
    QString wSegundoVCampoF4;
    QString wValorCampoF4;
    QPointer<TSelecionaFiliais_QZM> FSelecaoFiliais;
    TInconsistencias_QZM *FInconsistencias = nullptr;
    QTabWidget *pgDadosGerais = nullptr;   // on the form, without pages

protected:
    void FormShow() override;
    void FormClose() override;
    void FormKeyDown(QKeyEvent *event) override;

private:
    bool abasPlanilha() const override { return FTipoConsulta == tcLancamentosPlanilha; }
    TEdit_Codigo_Search_QZM *abasMestre() const override { return FEditMaster.data(); }
    void ajustaEscopo();
    void ligaMestre();
    Connection &conexao() const;

    QPointer<QWidget> m_dono;
    TComandoSql FComandoOwner;
    bool FTemComandoOwner = false;
    std::vector<std::pair<int, qint64>> FChavesOwner;
    bool FTemChavesOwner = false;
};

void uAlteracaoCamposLancamento_Initialization();
void uAlteracaoCamposLancamento_Finalization();

} // namespace zorv
