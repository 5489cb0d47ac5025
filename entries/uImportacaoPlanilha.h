#pragma once
// TfrImportacaoPlanilha ("Importação de planilha"): turns entries of entry
// templates into journal entries of one company. The tree lists the
// templates whose plans fit the company this month; the grid lists the
// chosen template's entries, which the user checks (across templates) and
// imports in template-code and key order, all in one transaction
// (TImportaPlanilhaLancamentos). Locked entries are skipped and listed; any
// refusal stores nothing. The date dialog re-dates the listed rows (only
// what is shown: the stored template rows never change); the import
// computes each date from the stored one by the same rule.
//
// Opened by the journal-entry screen by class name: position 1 of its
// parameter array is that screen's company code edit.

#include "platform/ui/TfrConsulta_Padrao_TreeView_QZM.h"

#include <QPointer>

#include <set>
#include <utility>

class QLineEdit;
class QMenu;
class QPlainTextEdit;

namespace zorv {

class TBloqueioLancamento_QZM;
class TConsultaGrupoDAO;
class TInconsistencias_QZM;

class TfrImportacaoPlanilha : public TfrConsulta_Padrao_TreeView_Sem_Grid_QZM {
    Q_OBJECT
public:
    explicit TfrImportacaoPlanilha(QWidget *parent = nullptr);
    ~TfrImportacaoPlanilha() override;

    void SetListaObj(const TListaObj &lista) override;

    // The grid rows get the date the change chosen gives them (reloaded
    // first, so every row starts from its stored date).
    void AtualizaDatas();
    // The new date text ("dd/mm/yyyy") of a row date under wDataAlteracao;
    // empty when the change has no valid form.
    QString fRetornaDataAlteracao(const QString &data) const;

    void spOkClick();
    void spCalendarioClick();
    void spGerarTransacaoClick();
    void spEditarClick() override;
    // The selection menu: 0 all, 1 none, 2 invert, 3 all above, 4 none
    // above, 5 all below, 6 none below.
    void setSelecao(int tipo);
    // Toggles the grid's current row.
    void AlternaLinhaAtual();
    bool Marcado(int planilha, qint64 chave) const { return FCheckedLan.count({planilha, chave}) > 0; }
    // Refreshes the note memo from the current row.
    void AtualizaNota();

    QPointer<QLineEdit> FCodEmp;
    TConsultaGrupoDAO *FLancDAO = nullptr;
    // The checked template entries, kept in template-code and key order.
    std::set<std::pair<int, qint64>> FCheckedLan;
    QString wDataAlteracao;
    bool FCanReload = false;
    bool wNaoMostraDados = true;
    TInconsistencias_QZM *obInconsistencia = nullptr;
    TBloqueioLancamento_QZM *BloqueioLancamento_QZM = nullptr;

    QToolButton *spOk = nullptr;
    QToolButton *spCalendario = nullptr;
    QToolButton *spGerarTransacao = nullptr;
    QMenu *pmSelecao = nullptr;
    QPlainTextEdit *edDESCRICAO = nullptr;

protected:
    TDAOFactory *setDaoFactory() override;
    void setGroups(TGroups &groups, QString &groupSQL) override;
    void setGroupSQL(TGroups &groups) override;

private:
    int empresa() const;
    void atualizaOk();
    bool marcadoLinha(int row) const;
};

void uImportacaoPlanilha_Initialization();
void uImportacaoPlanilha_Finalization();

} // namespace zorv
