#pragma once
// TfrSelecionaContas: the dialog that lets the user tick accounts of a chart
// in a tree (ckClass). Each node reads the account's classification, a
// blank and its name, and sits under the node of the nearest account above
// it; every node starts ticked. The dialog keeps the two codes it was
// created with (the code of what the accounts are chosen for, and the
// chart); a subclass does the work with the ticked classifications when
// the user confirms (ProcessoConfirma).

#include "platform/ui/TfrDadosComplementaresPadrao.h"

#include <QStringList>

class QTreeWidget;
class QTreeWidgetItem;

namespace zorv {

class TfrSelecionaContas : public TfrDadosComplementaresPadrao {
    Q_OBJECT
public:
    TfrSelecionaContas(QWidget *owner, int codigo, int planoContas);

    int Codigo() const { return FCodigo; }
    int PlanoContas() const { return FPlanoContas; }

    // The classifications of the ticked nodes (the text before the first
    // blank), in tree order.
    QStringList ClassificacoesMarcadas() const;
    // Ticks or unticks every node.
    void MarcaTodos(bool marcado);
    // Ticks or unticks the node of a classification; false when there is none.
    bool Marca(const QString &classificacao, bool marcado);

    QTreeWidget *ckClass = nullptr;

protected:
    void FormCreate() override;

    int FCodigo = 0;
    int FPlanoContas = 0;

private:
    void preencheArvore();
    QTreeWidgetItem *item(const QString &classificacao) const;
};

} // namespace zorv
