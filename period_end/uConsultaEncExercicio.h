#pragma once
// TfrConsultaEncExercicio ("Consulta encerramento do exercício"): the
// closings of the company chosen on the closing screen, which opens it (its
// owner, "frEncExercicio"). It reads the owner's company edit edCODEMP (the
// company, its online plan, the branch selector's company) and writes back
// into the owner's controls by name, so any owner with those controls works.
//
// - The list: the company's closings (with the user's name); spFiliais
//   lists the ticked branches' closings too. spOnline shows the entries of
//   the current closing and is enabled while there are rows. The detail
//   under the list: the closing's accounts (TConsultaEncerramentoDados).
// - Enter or a double click returns the closing as the template of the next
//   one: counterpart account, history, complement, batch, "Lançar
//   contrapartida" and the transfer box; the transfer's accounts, history,
//   complement, batch and "Consolidar resultado na matriz" only when the
//   closing transferred its result. The focus goes to the owner's start date
//   and the query closes.
// - Deleting a row undoes the closing: the lock of the closing's period,
//   rows of another company refused, the undo checks of
//   TExclusaoEncerramento per row, the branches' closings of the same period
//   on request ("Deseja excluir zeramento das filiais no mesmo período?"),
//   then one call of TEncExercicioMGR::ExcluirEncerramentos for everything
//   accepted, in one transaction, with the audit lines.
//
// pAbreConsultaContabilizacaoSQLComp is the entries browser both this query
// and the companies overview open.

#include "period_end/ConsultaEncerramentoDados.h"

#include "platform/ui/TfrConsulta_Padrao_QZM.h"

#include <QPointer>

#include <memory>

class QLabel;

namespace zorv {

class TBloqueioLancamento_QZM;
class TEdit_Codigo_Search_QZM;
class TEncExercicioMGR;
class TSelecionaFiliais_QZM;
class TZORV_TENCEXE_CONTASMGR;

class TfrConsultaEncExercicio : public TfrConsulta_Padrao_QZM {
    Q_OBJECT
public:
    explicit TfrConsultaEncExercicio(QWidget *parent = nullptr);
    ~TfrConsultaEncExercicio() override;

    QToolButton *spFiliais = nullptr;
    QToolButton *spOnline = nullptr;
    QLabel *lbContas = nullptr;
    TDBGrid_Padrao_QZM *grContas = nullptr;
    TSelecionaFiliais_QZM *SelecionaFiliais = nullptr;
    TBloqueioLancamento_QZM *BloqueioLancamento_QZM = nullptr;

    TEncExercicioMGR *FEncExercicioDAO = nullptr;
    TZORV_TENCEXE_CONTASMGR *FContasDAO = nullptr;
    int FCodEmpresa = 0;
    int FPlanoOnline = 0;
    // The SPED answer and the authorisation kept across the rows of one
    // deletion (FverificaMsgExclusao, FUsuarioValido).
    TExclusaoEncerramento &Exclusao() { return *FExclusao; }

    virtual void spFiliaisClick();
    virtual void spOnlineClick();
    void EscolheRegistro() override;

    // The closing on the current row (empresa 0 when none).
    TEncerramentoLinha LinhaAtual() const;
    // Reloads the accounts of the current row.
    void CarregaContas();

protected:
    TDAOFactory *SetDAOFactory() override;
    void FormCreate() override;
    void FormShow() override;
    bool PodeDeletarRegistro() override;
    void grGridBeforeDeleteRecord(bool &cancelar) override;
    void grGridFimProcessoExclusaoRecord() override;
    void grGridMostraDado(const TCampoGrid &campo, bool focado, const QRect &rect, TCanvasGrid &canvas,
                          const TColunaGrid &coluna, QString &texto) override;

private:
    QWidget *telaEncerramento() const;
    TEdit_Codigo_Search_QZM *editEmpresaDono() const;
    void carregaEncerramentos(const TComandoSql &comando);
    void atualizaOnline();
    bool bloqueado(const TEncerramentoLinha &l);
    void acrescentaFiliais(const TEncerramentoLinha &l);
    void acrescenta(int empresa, qint64 chave);

    std::unique_ptr<TExclusaoEncerramento> FExclusao;
    QList<QPair<int, qint64>> m_aExcluir;
};

// The entries of a closing, read only (opened by pAbreConsultaContabilizacaoSQLComp).
class TfrConsultaLancamentosEncerramento : public TfrConsulta_Padrao_QZM {
    Q_OBJECT
public:
    TfrConsultaLancamentosEncerramento(QWidget *parent, TComandoSql comando);

protected:
    TDAOFactory *SetDAOFactory() override;
    void FormCreate() override;
    void FormShow() override;
    bool PodeDeletarRegistro() override { return false; }

private:
    TComandoSql m_comando;
};

// --- shared by the closing query and the companies overview -------------------
// The closing columns of a grid (the company's name too when comNome).
void MontaColunasEncerramento(TDBGrid_Padrao_QZM *grid, bool comNome);
// The account columns of a detail grid.
void MontaColunasContasEncerramento(TDBGrid_Padrao_QZM *grid);
// The display rules of the closing grids.
void MostraDadoEncerramento(const TCampoGrid &campo, QString &texto);
// The closing of a grid's current row.
TEncerramentoLinha LinhaEncerramento(const TDAOFactory *mgr);
// The entries browser over a statement of entries (its columns as
// TConsultaEncerramentoDados::SqlLancamentosEncerramento gives them).
TfrSimples_QZM *pAbreConsultaContabilizacaoSQLComp(QWidget *owner, const TComandoSql &comando, const QString &titulo);

void uConsultaEncExercicio_Initialization();
void uConsultaEncExercicio_Finalization();

} // namespace zorv
