#pragma once
// What the two entry reviews (TfrConsultaImportaLancTXT and
// TfrConsultaImportaLancEscritaTXT) share on the screen: the columns of the
// entries and of the participants, the padlock in the cells that take no
// participant, the editing of accounts, participants and histories with
// their rules, and the legend under the entries' grid.
//
// Editing a cell of the entries (Enter, F2 or a double click on it): the
// debit, credit and history cells with a lookup whose master is the company
// edit; a participant cell only when the side's account takes participants
// (bdTIPOTERD / bdTIPOTERC above 0), its lookup returning bdCODTER. After
// the edit (CampoEditado):
//  - a debit account: its BDPARTICIPANTE flag in the chart; when it differs
//    from bdTIPOTERD it is stored there, bdALTTERD becomes 0 and the debit
//    participant (bdCODTERCEIROD, bdALTCODTERCEIROD) is emptied; the credit
//    side likewise;
//  - a participant: bdALTCODTERCEIROD / bdALTCODTERCEIROC takes the code.

#include "integration/UtilImportacao_Lanc_TXT_Treeview.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"

#include <QObject>
#include <QPointer>
#include <QVariant>

class QFrame;
class QIcon;
class QLabel;
class QWidget;

namespace zorv {

class ClientDataSet;
class TDBGrid_Padrao_QZM;

// A small padlock drawn once (the "ilock" picture of the reviews).
QIcon IconeCadeadoRevisao();

// Before a review imports: the debit/credit check over its "Lançamentos"
// group (found by its description in upper case); true when it stops the
// import (the check has told the user why).
bool DiferencaImpedeImportacao(QWidget *tela, TUtilImportacao_Padrao_Treeview *worker);

class TRevisaoLancamentosTela : public QObject {
    Q_OBJECT
public:
    // fiscal: the fiscal-books review (document column, company hidden).
    TRevisaoLancamentosTela(QWidget *tela, TDBGrid_Padrao_QZM *grade, bool fiscal);

    void SetWorker(TUtilImportacao_Lanc_TXT_Treeview *worker) { m_worker = worker; }
    // The company edit of the import screen ([2]); without one the review
    // keeps its own, set to the worker's company.
    void SetEditEmpresa(TEdit_Codigo_Search_QZM *edit);
    TEdit_Codigo_Search_QZM *EditEmpresa() const;

    void ColunasLancamentos();
    void ColunasParticipantes();

    // Whether the field of the current entry row may be edited now.
    bool PodeEditarCampo(const QString &campo) const;
    // Writes valor into the field of the current entry row and applies the
    // rules above (the row is posted). False when the field may not be edited.
    bool CampoEditado(const QString &campo, const QVariant &valor);
    // Opens the lookup edit over the current cell; false when that cell may
    // not be edited.
    bool EditarCelula();
    TEdit_Codigo_Search_QZM *EditorAberto() const { return m_editor.data(); }

    // The legend, under the grid; refreshed by AtualizaLegenda.
    QFrame *pnLegenda = nullptr;
    QLabel *lbDebito = nullptr;
    QLabel *lbCredito = nullptr;
    QLabel *lbParticipanteDebito = nullptr;
    QLabel *lbParticipanteCredito = nullptr;
    QLabel *lbEmpreendimentoDebito = nullptr;
    QLabel *lbUnidadeDebito = nullptr;
    QLabel *lbEmpreendimentoCredito = nullptr;
    QLabel *lbUnidadeCredito = nullptr;
    QLabel *lbHistorico = nullptr;
    void AtualizaLegenda();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ClientDataSet *linhas() const;
    void fechaEditor(bool salvar);

    QWidget *m_tela;
    TDBGrid_Padrao_QZM *m_grade;
    bool m_fiscal;
    QPointer<TUtilImportacao_Lanc_TXT_Treeview> m_worker;
    QPointer<TEdit_Codigo_Search_QZM> m_empresa;
    TEdit_Codigo_Search_QZM *m_empresaPropria = nullptr;
    QPointer<TEdit_Codigo_Search_QZM> m_editor;
    QString m_campoEditor;
    bool m_fechando = false;
};

} // namespace zorv
