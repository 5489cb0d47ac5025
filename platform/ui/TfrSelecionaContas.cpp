/*
 * Shows a chart's accounts as a tree of check boxes and reads the ticks back. The constructor lays
 * out an empty tree; FormCreate then queries the accounts and hangs them under ancestors already
 * read. A node's text is the only place its classification is kept: ClassificacoesMarcadas and
 * item cut it out again at the first blank, so the text's layout and those two must change
 * together.
 */
#include "platform/ui/TfrSelecionaContas.h"

#include "platform/db/Connection.h"
#include "platform/db/Sql.h"

#include <QFrame>
#include <QHash>
#include <QHeaderView>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace zorv {

TfrSelecionaContas::TfrSelecionaContas(QWidget *owner, int codigo, int planoContas)
    : TfrDadosComplementaresPadrao(owner), FCodigo(codigo), FPlanoContas(planoContas)
{
    setObjectName(QStringLiteral("frSelecionaContas"));
    setWindowTitle(QStringLiteral("Seleciona contas"));
    resize(560, 520);
    auto *layout = new QVBoxLayout(pnCadastro_Padrao);
    layout->setContentsMargins(8, 8, 8, 8);
    ckClass = new QTreeWidget(pnCadastro_Padrao);
    ckClass->setObjectName(QStringLiteral("ckClass"));
    ckClass->setHeaderHidden(true);
    ckClass->setColumnCount(1);
    layout->addWidget(ckClass);
}

void TfrSelecionaContas::FormCreate()
{
    TfrDadosComplementaresPadrao::FormCreate();
    preencheArvore();
}

void TfrSelecionaContas::preencheArvore()
{
    ckClass->clear();
    Connection *c = Connection::defaultConnection();
    // Without a connection, or with a chart code of zero or less, the tree stays empty and no
    // message is shown.
    if (!c || FPlanoContas <= 0)
        return;
    // The order matters: a prefix sorts before the longer text, so an account is already in the
    // hash when those below it look for it.
    QSqlQuery q = Sql::query(*c,
                             QStringLiteral("SELECT BDCTALON, BDNOMCTA FROM PLANOS_TPLA WHERE BDCODPLAPADRAO = ? "
                                            "ORDER BY BDCTALON"),
                             {FPlanoContas});
    QHash<QString, QTreeWidgetItem *> porClassificacao;
    while (q.next()) {
        const QString cla = q.value(0).toString().trimmed();
        // The nearest account above: the longest prefix ending at a point.
        QTreeWidgetItem *pai = nullptr;
        // For "1.2.03" this tries "1.2", then "1"; if neither was read, the node goes to the top
        // level. Stopping at i > 0 also keeps a leading point from giving an empty prefix.
        for (int i = int(cla.lastIndexOf(QLatin1Char('.'))); i > 0 && !pai;
             i = int(cla.left(i).lastIndexOf(QLatin1Char('.'))))
            pai = porClassificacao.value(cla.left(i), nullptr);
        auto *it = pai ? new QTreeWidgetItem(pai) : new QTreeWidgetItem(ckClass);
        it->setText(0, cla + QLatin1Char(' ') + q.value(1).toString());
        // Auto-tristate is not set, so ticking an account leaves the ones under it as they are.
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(0, Qt::Checked);
        porClassificacao.insert(cla, it);
    }
    ckClass->expandAll();
}

QStringList TfrSelecionaContas::ClassificacoesMarcadas() const
{
    QStringList out;
    for (QTreeWidgetItemIterator it(ckClass); *it; ++it)
        if ((*it)->checkState(0) == Qt::Checked)
            out << (*it)->text(0).section(QLatin1Char(' '), 0, 0);
    return out;
}

void TfrSelecionaContas::MarcaTodos(bool marcado)
{
    for (QTreeWidgetItemIterator it(ckClass); *it; ++it)
        (*it)->setCheckState(0, marcado ? Qt::Checked : Qt::Unchecked);
}

QTreeWidgetItem *TfrSelecionaContas::item(const QString &classificacao) const
{
    for (QTreeWidgetItemIterator it(ckClass); *it; ++it)
        if ((*it)->text(0).section(QLatin1Char(' '), 0, 0) == classificacao.trimmed())
            return *it;
    return nullptr;
}

bool TfrSelecionaContas::Marca(const QString &classificacao, bool marcado)
{
    QTreeWidgetItem *it = item(classificacao);
    if (!it)
        return false;
    it->setCheckState(0, marcado ? Qt::Checked : Qt::Unchecked);
    return true;
}

} // namespace zorv
