#pragma once
// TfrConsultaComparativoSaldosI155 ("Comparativo de saldos I155"): the
// result of an I155 comparison, every account and cost centre of both files
// side by side, read once from the work table's rows of its owner's session
// (the comparison screen TfrComparativoSaldosI155, whose child it is).
//
// Rows that differ are painted red (the balance differs, or the
// debit/credit indicators differ with both balances non-zero) and each is
// explained in the inconsistency list; a double click on a line there moves
// the grid to its row. Synthetic accounts are painted blue. When nothing
// differs the user is told "Não existem diferenças nos saldos das contas.".
// The filter button shows only the accounts with a balance, or only those
// without one.

#include "platform/accounting/TCOMPARATIVOSALDOSI155DBMGR.h"
#include "platform/ui/TfrConsulta_Padrao_TreeView_QZM.h"

class QAction;
class QActionGroup;
class QMenu;

namespace zorv {

class TInconsistencias_QZM;
class TSQLMGR;

class TfrConsultaComparativoSaldosI155 : public TfrConsulta_Padrao_TreeView_QZM {
    Q_OBJECT
public:
    explicit TfrConsultaComparativoSaldosI155(QWidget *parent = nullptr);
    ~TfrConsultaComparativoSaldosI155() override;

    // The rows as read, in the grid's order, and the findings of the check.
    const QList<LinhaComparativoI155> &Linhas() const { return FLinhas; }
    QStringList Inconsistencias() const;

    // The filter menu's choice (the action clicked, as a click leaves it).
    void FiltroContasClick(QAction *acao);
    // A line of the inconsistency list was chosen.
    void InconsistenciaExecuteItem(int index);

    QToolButton *spFiltroContas = nullptr;
    QMenu *pmFiltroContas = nullptr;
    QActionGroup *agFiltroContas = nullptr;
    QAction *ComSaldo = nullptr;
    QAction *SemSaldo = nullptr;
    TInconsistencias_QZM *Inconsistencias_QZM = nullptr;

protected:
    TDAOFactory *setDaoFactory() override;
    void FormCreate() override;
    void FormShow() override;
    // The rows belong to the comparison: the Delete key does nothing either.
    bool PodeDeletarRegistro() override { return false; }

private:
    void montaBotoes();
    void montaColunas();
    void verificaLinhas();
    QString sessao() const;

    TSQLMGR *FDAO = nullptr;
    QList<LinhaComparativoI155> FLinhas;
};

void uConsultaComparativoSaldosI155_Initialization();
void uConsultaComparativoSaldosI155_Finalization();

} // namespace zorv
