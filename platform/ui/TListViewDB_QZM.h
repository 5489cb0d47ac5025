#pragma once
// TListViewDB_QZM: a list of rows with check boxes filled from a dataset.
// Each item carries the value of the key field (SetCampoChave, e.g.
// "Conta") and one text per column (AddColuna: caption and field). The list
// is rebuilt by Carregar(dataset); check states are the items' own.
//
//     lvLista->SetCampoChave("Conta");
//     lvLista->AddColuna("Conta", "CONTA");
//     lvLista->AddColuna("Classificação", "BDCTALON");
//     lvLista->AddColuna("Nome conta", "BDNOMCTA");
//     lvLista->Carregar(mgr->DataSet());
//
// Items a predicate marks as not checkable (SetNaoMarcavel) are drawn in
// grey, show the predicate's tip, and never stay checked: checking one
// unchecks it at once, and Repintar() unchecks any that is.
//
// Popup menu (right button): "Marcar todos", "Desmarcar todos", "Inverter
// seleção". Every item runs the list's own handler (HandlerPopup()) with the
// clicked action as sender. A screen may reroute the items (SetHandlerPopup)
// and call the kept handler itself, e.g. around a mode of its own.
//
// Hierarchy rule (SetColunaClassificacao, optional): with a classification
// column and the rule on, a change of one item by the user, the popup or
// AlterarMarcacao()
//   1. is refused when the item is unchecked while the item one level up
//      (TContasPlanosMGR::GetNivelAcimaConta of its classification) is in
//      the list and checked: the warning
//      "Não é possível remover esta conta, pois existem contas de nível
//      superior selecionadas!" is shown and the item is checked again;
//   2. otherwise carries the state to every item whose classification lies
//      under the item's (TContasPlanosMGR::ClassificacaoDentroDe: a title takes its sub-titles
//      along, "4.10" is not under "4.1").
// In show-once mode (SetExibeMsgUmaVez(true)) the warning is shown only for
// the first refused item until the mode is switched on again. Items that are
// not checkable are left alone by the rule.
//
// Signals: itemCheckChanged(item, checked) after every accepted change
// (including the carried ones), then checksChanged() once per command.

#include <QPointer>
#include <QStringList>
#include <QTreeWidget>
#include <QVariant>

#include <functional>

class QAction;
class QMenu;

namespace zorv {

class ClientDataSet;

class TListViewDB_QZM : public QTreeWidget {
    Q_OBJECT
public:
    static constexpr const char *MsgContaNivelSuperior =
        "Não é possível remover esta conta, pois existem contas de nível superior selecionadas!";

    explicit TListViewDB_QZM(QWidget *parent = nullptr);
    ~TListViewDB_QZM() override;

    // --- columns and data ------------------------------------------------------------
    void SetCampoChave(const QString &campo) { m_campoChave = campo; }
    QString CampoChave() const { return m_campoChave; }
    void AddColuna(const QString &caption, const QString &campo, int largura = -1);
    void ClearColunas();
    // Rebuilds the items from every row of the dataset (cursor left at the end).
    // Check states are lost.
    void Carregar(ClientDataSet &dados);
    // Whether Carregar would change the list: the first key or the number of
    // rows differ.
    bool PrecisaRecarregar(ClientDataSet &dados);
    void Limpar();

    int Count() const { return topLevelItemCount(); }
    QTreeWidgetItem *Item(int i) const { return topLevelItem(i); }
    QVariant Chave(const QTreeWidgetItem *item) const;
    QTreeWidgetItem *ItemDaChave(const QVariant &chave) const;
    // The item's classification (empty without a classification column).
    QString Classificacao(const QTreeWidgetItem *item) const;
    QTreeWidgetItem *ItemDaClassificacao(const QString &classificacao) const;

    // --- checks ------------------------------------------------------------------------
    static bool IsChecked(const QTreeWidgetItem *item);
    // Sets the state from code: no rule, no refusal (not-checkable items stay unchecked).
    void SetChecked(QTreeWidgetItem *item, bool checked);
    // A change as the user makes it: the hierarchy rule and the not-checkable
    // test apply. False when refused.
    bool AlterarMarcacao(QTreeWidgetItem *item, bool checked);
    void CheckAll(bool checked);
    void InverterSelecao();
    int CheckedCount() const;
    QList<QTreeWidgetItem *> ItensMarcados() const;
    // The keys of the checked items, in list order.
    QVariantList ChavesMarcadas() const;
    // "10,11,12": the checked keys separated by commas.
    QString ChavesMarcadasTexto() const;

    // --- not checkable ------------------------------------------------------------------
    using TPredicado = std::function<bool(const TListViewDB_QZM &, const QTreeWidgetItem *)>;
    void SetNaoMarcavel(TPredicado predicado, const QString &dica);
    bool NaoMarcavel(const QTreeWidgetItem *item) const;
    // Re-applies the predicate: greys the items and unchecks those that may not be checked.
    void Repintar();

    // --- hierarchy rule -----------------------------------------------------------------
    // The column holding the classification (-1: none).
    void SetColunaClassificacao(int coluna) { m_colClassificacao = coluna; }
    int ColunaClassificacao() const { return m_colClassificacao; }
    void SetRegraHierarquia(bool ligada) { m_regra = ligada; }
    bool RegraHierarquia() const { return m_regra; }
    // Show-once mode of the warning; switching it on re-arms the first showing.
    void SetExibeMsgUmaVez(bool ligado);
    bool ExibeMsgUmaVez() const { return m_umaVez; }
    bool MsgPrimeiraExibicaoPendente() const { return m_primeiraPendente; }

    // --- popup menu ---------------------------------------------------------------------
    using THandlerPopup = std::function<void(QObject *sender)>;
    QMenu *PopupMenu() const { return m_menu; }
    QAction *miMarcarTodos = nullptr;
    QAction *miDesmarcarTodos = nullptr;
    QAction *miInverter = nullptr;
    // The list's own handler: acts on the item named by sender.
    THandlerPopup HandlerPopup() const;
    // Reroutes every item of the popup menu (empty: back to the list's own).
    void SetHandlerPopup(THandlerPopup handler) { m_handlerTela = std::move(handler); }
    // Runs an item of the popup menu as a click does.
    void ClicarPopup(QAction *item);

signals:
    void itemCheckChanged(QTreeWidgetItem *item, bool checked);
    void checksChanged();

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    void onItemChanged(QTreeWidgetItem *item, int column);
    void executaPopup(QObject *sender);
    bool aplicaRegra(QTreeWidgetItem *item, bool checked);
    void setEstado(QTreeWidgetItem *item, bool checked);
    void pintaItem(QTreeWidgetItem *item);

    QString m_campoChave;
    QStringList m_campos;
    int m_colClassificacao = -1;
    bool m_regra = false;
    bool m_umaVez = false;
    bool m_primeiraPendente = false;
    bool m_atualizando = false;
    TPredicado m_naoMarcavel;
    QString m_dica;
    QMenu *m_menu = nullptr;
    THandlerPopup m_handlerTela;
};

} // namespace zorv
