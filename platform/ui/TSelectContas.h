#pragma once
// TSelectContas: the account selection of the report and query screens. The
// user ticks accounts of the company's chart in a tree (titles over their
// accounts); the ticked set then stands for the account range of the screen.
//
// Bindings (none owned): the company edit (EditEmpresa), whose company gives
// the chart; the range edits (EditContaInicial, EditContaFinal); the toggle
// button that opens the selection (ButtonSelecionaContas, shown pressed
// while accounts are selected); the "Detalhar por participante" box
// (DetalharParticipante) for the participant kinds.
//
// The kind of filter (TipoFiltro):
//   tfNenhum        every account can be ticked; the range edits are left
//                   alone (the screen reads the selection in their place);
//   tfConta         every account; while accounts are selected the range
//                   edits show the first and the last of them and are
//                   disabled (the selection replaces the range); when the
//                   selection is emptied they get their texts back;
//   tfParticipante  only accounts that take participants (BDPARTICIPANTE 1)
//                   can be ticked, and the selection is in force only while
//                   DetalharParticipante is ticked (the button is disabled
//                   otherwise); the range edits are left alone;
//   tfAmbos         as tfConta, and while DetalharParticipante is ticked only
//                   participant accounts can be ticked and only they are in
//                   force.
// A selection that is not in force answers no accounts; nor does one loaded
// for another company than the edit names now (until the next Load).
//
// Saving. SaveItems keeps the selection per user, screen (NomeTela: the
// class name of the screen that owns the selector, unless set) and company in
// ZORV_SELECAO_CONTAS; with the default configuration on (setConfigPadrao)
// it is the screen's shared default (user 0) that is read and written.
// replicaChecked(company) saves the same selection for another company,
// account by account through the classification when its chart differs.
//
// Loading. Load(0) makes the selection the one of the company in the edit:
// for another company (or chart), and on the first load after
// setFirstLoad(true) or setConfigPadrao, the saved selection is read; for
// the same company the ticks in memory stay. Execute(show) loads and, with
// show, opens the tree; the ticks change only when the user confirms.
//
// Order on Execute(true): Load(0), the chooser, then SetControles.

#include "platform/accounting/ListasSelecao.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <vector>

class QAbstractButton;
class QLineEdit;

namespace zorv {

class Connection;
class TEdit_Codigo_Search_QZM;

enum TTipoFiltroSelectContas { tfNenhum, tfConta, tfParticipante, tfAmbos };


class TSelectContas : public QObject {
    Q_OBJECT
public:
    explicit TSelectContas(QObject *owner = nullptr);
    ~TSelectContas() override;

    // --- bindings ------------------------------------------------------------------
    TEdit_Codigo_Search_QZM *EditEmpresa() const { return m_empresa.data(); }
    void SetEditEmpresa(TEdit_Codigo_Search_QZM *edit) { m_empresa = edit; }
    TEdit_Codigo_Search_QZM *EditContaInicial() const { return m_inicial.data(); }
    void SetEditContaInicial(TEdit_Codigo_Search_QZM *edit) { m_inicial = edit; }
    TEdit_Codigo_Search_QZM *EditContaFinal() const { return m_final.data(); }
    void SetEditContaFinal(TEdit_Codigo_Search_QZM *edit) { m_final = edit; }
    QAbstractButton *ButtonSelecionaContas() const { return m_botao.data(); }
    void SetButtonSelecionaContas(QAbstractButton *button);
    QAbstractButton *DetalharParticipante() const { return m_participante.data(); }
    void SetDetalharParticipante(QAbstractButton *box);
    TTipoFiltroSelectContas TipoFiltro() const { return m_tipo; }
    void SetTipoFiltro(TTipoFiltroSelectContas tipo) { m_tipo = tipo; }
    // A company given without an edit (an edit, when bound, wins).
    void SetEmpresa(int codigo) { m_empresaFixa = codigo; }
    int Empresa() const;
    // The chart of the company (valid at the host's reference month).
    int PlanoEmpresa() const;

    // The screen the selection is saved for.
    QString NomeTela() const;
    void SetNomeTela(const QString &nome) { m_nomeTela = nome; }

    // --- the selection ----------------------------------------------------------------
    // Loads the selection (see the header comment); returns how many
    // accounts are in force. kind 0 is the only kind.
    int Load(int tipo = 0);
    // Loads and, with mostrar, opens the tree. True when loaded without
    // showing, or when the user confirmed the tree.
    bool Execute(bool mostrar);
    // Button and edits as the kind and the selection say (see above).
    void SetControles();
    // Empties the selection (what is saved stays until SaveItems).
    void ClearAll();
    void setConfigPadrao(bool padrao);
    bool ConfigPadrao() const { return m_configPadrao; }
    void setFirstLoad(bool first) { m_firstLoad = first; }
    // Saves the selection for the company of the edit.
    void SaveItems();
    // Saves the selection for another company (see above).
    void replicaChecked(int empresa);

    // Whether the selection is in force (see the kinds).
    bool EmVigor() const;
    // The accounts in force, in classification order.
    QList<TContaSelecionada> ContasSelecionadas() const;
    int Count() const { return int(ContasSelecionadas().size()); }
    // "cl1,cl2,…": classifications of the accounts in force of that chart,
    // in classification order; empty when none (or another chart).
    QString GetClassificacaoSelecionada(int plano) const;
    // The codes "10,11" of the same.
    QString GetContasSelecionadas(int plano) const;
    // Adds an account of the chart the selection is of (the first one
    // added to an empty selection sets the chart); false when the account
    // does not exist in the chart.
    bool AdicionaConta(int plano, int conta);
    void RemoveConta(int plano, int conta);
    // The chart the selection in memory belongs to (0: none yet).
    int PlanoSelecao() const { return m_plano; }

signals:
    void selecaoAlterada();

private:
    Connection &conexao() const;
    int usuarioGravacao() const;
    bool filtraParticipante() const;
    void lerGravada(int empresa, int plano);
    void gravaPara(int empresa, int plano, const QList<int> &contas);
    bool mostraArvore(int plano);
    void aplicaEdits();

    QPointer<TEdit_Codigo_Search_QZM> m_empresa;
    QPointer<TEdit_Codigo_Search_QZM> m_inicial;
    QPointer<TEdit_Codigo_Search_QZM> m_final;
    QPointer<QAbstractButton> m_botao;
    QPointer<QAbstractButton> m_participante;
    TTipoFiltroSelectContas m_tipo = tfNenhum;
    int m_empresaFixa = 0;
    QString m_nomeTela;

    int m_empresaCarregada = 0;
    int m_plano = 0;
    std::vector<TContaSelecionada> m_contas; // classification order
    bool m_firstLoad = true;
    bool m_configPadrao = false;

    // The range edits' texts before the selection took them over.
    bool m_editsTomados = false;
    QString m_textoInicial;
    QString m_textoFinal;
};

} // namespace zorv
