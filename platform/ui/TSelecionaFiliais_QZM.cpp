/*
 * Runs the choosing of branches: loads a company and its branches into a ticked list, shows them
 * in a modal dialog, and takes the ticks back only on confirmation. Every list change travels
 * through TListaFiliais::changed, whose handler in the selector updates the partial flag, the
 * button hint and selecaoAlterada, so bulk changes block that signal and emit it once at the end.
 * Nothing loads by itself when the edit changes; getLista or the argument-free setSPFiliais must
 * be called. The file also holds the replaceable function that shows a chooser, plus the tick-tree
 * and button helpers the selectors share.
 */
#include "platform/ui/TSelecionaFiliais_QZM.h"
#include "platform/rtl/ListaInteiros.h"

#include "platform/accounting/FrameworkDataModules.h"
#include "platform/accounting/ListasSelecao.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"

#include <QAbstractButton>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace zorv {

// ---- the chooser hook ---------------------------------------------------------

namespace {

// The one slot for the installed function, created on first use. An empty slot means exibePadrao
// is used.
ExibeSelecao &exibidor()
{
    static ExibeSelecao fn;
    return fn;
}

bool exibePadrao(QDialog &dialog)
{
    // Without a display nobody could answer: never wait.
    const QString plataforma = QGuiApplication::platformName();
    if (plataforma == QLatin1String("offscreen") || plataforma == QLatin1String("minimal"))
        return false;
    return dialog.exec() == QDialog::Accepted;
}

constexpr int kRoleCodigo = Qt::UserRole;
constexpr int kRoleSelecionavel = Qt::UserRole + 1;

} // namespace

// After the move the old slot holds an unspecified value, so it must be assigned straight away.
// Passing the returned function back to setExibeSelecao restores the earlier behaviour.
ExibeSelecao setExibeSelecao(ExibeSelecao fn)
{
    ExibeSelecao anterior = std::move(exibidor());
    exibidor() = std::move(fn);
    return anterior;
}

// An installed function replaces the default entirely, including its platform check, so it also
// runs under "offscreen".
bool exibeSelecao(QDialog &dialog) { return exibidor() ? exibidor()(dialog) : exibePadrao(dialog); }

// ---- the tick tree --------------------------------------------------------------

namespace selecao {

namespace {
// Sets the state on the leaves only, since a line with lines under it derives its own state from
// them. Called on a leaf, it sets just that one.
void marcaFolhas(QTreeWidgetItem *item, Qt::CheckState estado)
{
    if (item->childCount() == 0) {
        item->setCheckState(0, estado);
        return;
    }
    for (int i = 0; i < item->childCount(); ++i)
        marcaFolhas(item->child(i), estado);
}

// Hides or shows item and everything below it, and answers whether anything in that branch stays
// visible. A match keeps its whole subtree visible through ancestralCombina, and a visible child
// keeps its ancestors. The code column must match in full: "12" finds code 12 by that column, not
// 112.
bool filtraItem(QTreeWidgetItem *item, const QString &filtro, bool ancestralCombina)
{
    const bool combina = ancestralCombina || filtro.isEmpty() || item->text(0).contains(filtro, Qt::CaseInsensitive)
                         || item->text(1) == filtro;
    bool filhoVisivel = false;
    for (int i = 0; i < item->childCount(); ++i)
        filhoVisivel = filtraItem(item->child(i), filtro, combina) || filhoVisivel;
    item->setHidden(!combina && !filhoVisivel);
    return combina || filhoVisivel;
}
} // namespace

void montaArvore(QTreeWidget *tree, const std::vector<TItemArvoreSelecao> &itens)
{
    tree->clear();
    tree->setColumnCount(2);
    tree->setHeaderLabels({QStringLiteral("Classificação e nome"), QStringLiteral("Código")});
    tree->header()->setStretchLastSection(false);
    tree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    tree->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);

    // Items first, nesting afterwards, so the order of the input never
    // matters for who is whose parent.
    QHash<QString, QTreeWidgetItem *> porClassificacao;
    // Runs parallel to itens: criados[i] is the line built from itens[i], which the later loops
    // rely on.
    std::vector<QTreeWidgetItem *> criados;
    criados.reserve(itens.size());
    for (const TItemArvoreSelecao &it : itens) {
        auto *item = new QTreeWidgetItem;
        item->setText(0, it.classificacao.isEmpty() ? it.nome : it.classificacao + QStringLiteral("  ") + it.nome);
        item->setText(1, QString::number(it.codigo));
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        item->setData(0, kRoleCodigo, it.codigo);
        item->setData(0, kRoleSelecionavel, it.selecionavel);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        if (!it.selecionavel)
            item->setForeground(0, tree->palette().brush(QPalette::Disabled, QPalette::Text));
        if (!it.classificacao.isEmpty())
            porClassificacao.insert(it.classificacao, item);
        criados.push_back(item);
    }
    QList<QTreeWidgetItem *> raizes;
    for (std::size_t i = 0; i < itens.size(); ++i) {
        QTreeWidgetItem *pai = nullptr;
        QString cl = itens[i].classificacao;
        // Cuts the classification at its last dot until a known line is found: "1.1.02" tries
        // "1.1", then "1". Each candidate is shorter than the one before, so a line can never
        // become its own ancestor. With no match the line goes to the top level, and so does a
        // line without classification.
        for (int ponto = cl.lastIndexOf(QLatin1Char('.')); ponto > 0 && !pai; ponto = cl.lastIndexOf(QLatin1Char('.'))) {
            cl = cl.left(ponto);
            pai = porClassificacao.value(cl);
        }
        if (pai)
            pai->addChild(criados[i]);
        else
            raizes << criados[i];
    }
    tree->addTopLevelItems(raizes);
    // A line with lines under it takes its tick from them; only the leaves
    // hold a tick of their own.
    for (std::size_t i = 0; i < itens.size(); ++i) {
        QTreeWidgetItem *item = criados[i];
        // Can be decided only now, because childCount() is final only after the nesting loop.
        if (item->childCount() > 0)
            item->setFlags(item->flags() | Qt::ItemIsAutoTristate);
        else
            item->setCheckState(0, itens[i].marcado ? Qt::Checked : Qt::Unchecked);
    }
    // A title ticked on its own (added by code, with nothing under it
    // ticked) stands for everything under it. When some line under it has
    // a tick, the lines decide.
    for (std::size_t i = 0; i < itens.size(); ++i)
        if (itens[i].marcado && criados[i]->childCount() > 0 && criados[i]->checkState(0) == Qt::Unchecked)
            marcaFolhas(criados[i], Qt::Checked);
    tree->expandAll();
}

// Lines hidden by filtraArvore are visited too, so filtering never drops a tick from the result. A
// partly ticked line is not reported itself, only its fully ticked selectable descendants are.
QList<int> codigosMarcados(const QTreeWidget *tree)
{
    QList<int> out;
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget *>(tree)); *it; ++it)
        if ((*it)->data(0, kRoleSelecionavel).toBool() && (*it)->checkState(0) == Qt::Checked)
            out << (*it)->data(0, kRoleCodigo).toInt();
    return out;
}

// Touches only the leaves; the lines above them follow through their automatic tristate. Hidden
// lines are changed as well.
void marcaTodos(QTreeWidget *tree, bool marcado)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->childCount() == 0)
            (*it)->setCheckState(0, marcado ? Qt::Checked : Qt::Unchecked);
}


// Starts from an entirely unticked tree, so earlier ticks do not survive. A code belonging to a
// line with lines under it ticks all the leaves below it, and codes not in the tree are ignored.
void marcaCodigos(QTreeWidget *tree, const QList<int> &codigos)
{
    const QSet<int> set(codigos.begin(), codigos.end());
    marcaTodos(tree, false);
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->data(0, kRoleSelecionavel).toBool() && set.contains((*it)->data(0, kRoleCodigo).toInt()))
            marcaFolhas(*it, Qt::Checked);
}

void filtraArvore(QTreeWidget *tree, const QString &filtro)
{
    const QString f = filtro.trimmed();
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        filtraItem(tree->topLevelItem(i), f, false);
}

// Only builds and places the buttons; the caller connects their clicks. The suffix goes into both
// caption and object name, so feminino true gives "Marcar todas" and btMarcarTodas.
BotoesSelecao adicionaBotoes(QDialog &dlg, QBoxLayout *layout, bool feminino)
{
    const QString sufixo = feminino ? QStringLiteral("as") : QStringLiteral("os");
    auto botao = [&dlg](const QString &texto, const QString &nome) {
        auto *b = new QPushButton(texto, &dlg);
        b->setObjectName(nome);
        return b;
    };
    BotoesSelecao bt;
    bt.todos = botao(QStringLiteral("Marcar tod") + sufixo, QStringLiteral("btMarcarTod") + sufixo);
    bt.nenhum = botao(QStringLiteral("Desmarcar tod") + sufixo, QStringLiteral("btDesmarcarTod") + sufixo);
    bt.ok = botao(QStringLiteral("Confirmar"), QStringLiteral("btOk"));
    bt.cancelar = botao(QStringLiteral("Cancelar"), QStringLiteral("btCancelar"));
    bt.ok->setDefault(true);
    // Without this, a focused tick button would become the dialog's default and Enter would press
    // it instead of "Confirmar".
    bt.todos->setAutoDefault(false);
    bt.nenhum->setAutoDefault(false);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(bt.todos);
    botoes->addWidget(bt.nenhum);
    botoes->addStretch();
    botoes->addWidget(bt.ok);
    botoes->addWidget(bt.cancelar);
    layout->addLayout(botoes);
    return bt;
}

} // namespace selecao

// ---- TListaFiliais ------------------------------------------------------------------

TListaFiliais::TListaFiliais(QObject *parent) : QObject(parent) {}

int TListaFiliais::IndexOf(int codigo) const
{
    for (std::size_t i = 0; i < m_itens.size(); ++i)
        if (m_itens[i].codigo == codigo)
            return int(i);
    return -1;
}

void TListaFiliais::Clear()
{
    if (m_itens.empty())
        return;
    m_itens.clear();
    emit changed();
}

// Keeps codes unique: an existing code gets the new name and tick in its old position. changed()
// is emitted on every call, even when the values are the same.
void TListaFiliais::Add(int codigo, const QString &nome, bool marcada)
{
    const int i = IndexOf(codigo);
    if (i >= 0) {
        m_itens[std::size_t(i)].nome = nome;
        m_itens[std::size_t(i)].marcada = marcada;
    } else {
        m_itens.push_back(TItemFilial{codigo, nome, marcada});
    }
    emit changed();
}

QList<int> TListaFiliais::getCheckedCodigos() const
{
    QList<int> out;
    for (const TItemFilial &it : m_itens)
        if (it.marcada)
            out << it.codigo;
    return out;
}

QString TListaFiliais::getCheckedItens() const { return juntar(getCheckedCodigos()); }

int TListaFiliais::getCountChecked() const { return int(getCheckedCodigos().size()); }

bool TListaFiliais::getChecked(int codigo) const
{
    const int i = IndexOf(codigo);
    return i >= 0 && m_itens[std::size_t(i)].marcada;
}

// The result tells whether the company is in the list, not whether its tick changed; changed() is
// emitted only for a real change.
bool TListaFiliais::setCheck(int codigo, bool marcada)
{
    const int i = IndexOf(codigo);
    if (i < 0)
        return false;
    if (m_itens[std::size_t(i)].marcada != marcada) {
        m_itens[std::size_t(i)].marcada = marcada;
        emit changed();
    }
    return true;
}

void TListaFiliais::CheckTodos(bool marcada)
{
    // Collects the differences first so that the whole pass emits at most one changed(), and none
    // when every tick already had the wanted value.
    bool mudou = false;
    for (TItemFilial &it : m_itens) {
        mudou = mudou || it.marcada != marcada;
        it.marcada = marcada;
    }
    if (mudou)
        emit changed();
}

// Differs from the selector's partial flag when nothing is ticked: with 0 of 3 ticked this answers
// false, while m_parcial becomes true.
bool TListaFiliais::ParcialmenteMarcada() const
{
    const int n = getCountChecked();
    return n > 0 && n < Count();
}

// ---- TSelecionaFiliais_QZM -------------------------------------------------------------

TSelecionaFiliais_QZM::TSelecionaFiliais_QZM(QObject *owner) : QObject(owner), m_lista(new TListaFiliais(this))
{
    m_lista->setObjectName(QStringLiteral("ListaFiliais"));
    connect(m_lista, &TListaFiliais::changed, this, [this] {
        // Recomputed on each changed(), so a value given through setSelecaoParcial lasts only
        // until the next change of the list. An empty list counts as not partial.
        m_parcial = m_lista->getCountChecked() < m_lista->Count();
        atualizaHint();
        emit selecaoAlterada();
    });
}

TSelecionaFiliais_QZM::~TSelecionaFiliais_QZM() = default;

// Only stores the edit; the list stays as it was until the next getLista or setSPFiliais.
void TSelecionaFiliais_QZM::SetEditEmpresa(TEdit_Codigo_Search_QZM *edit) { m_edit = edit; }

// A bound edit decides even when its value is 0. m_edit is a QPointer, so once the edit is
// destroyed the fixed company applies.
int TSelecionaFiliais_QZM::Empresa() const
{
    if (m_edit)
        return m_edit->ValorInteger();
    return m_empresaFixa;
}

Connection &TSelecionaFiliais_QZM::conexao() const { return ConexaoDoDono(parent()); }

// Rebuilds the list from the database, carrying ticks over by code when the company is unchanged.
// If company 1 is loaded with branch 2 unticked and branch 3 has since been added, 2 stays
// unticked and 3 takes m_marcarTodas. A company of 0 or less empties the list.
void TSelecionaFiliais_QZM::carregar(int empresa)
{
    QHash<int, bool> anteriores;
    if (empresa == m_empresaCarregada)
        for (int i = 0; i < m_lista->Count(); ++i)
            anteriores.insert(m_lista->Item(i).codigo, m_lista->Item(i).marcada);

    std::vector<TItemFilial> itens;
    if (empresa > 0) {
        // The company first, then its branches; names as valid at the
        // competence month when the company keeps dated data.
        for (const TFilialSelecao &f : selecaoFiliais::EmpresaEFiliais(conexao(), empresa))
            itens.push_back(TItemFilial{f.codigo, f.nome, anteriores.value(f.codigo, m_marcarTodas)});
    }
    // Set before the early return and before changed(), so listeners already see the right
    // company. A company with no rows counts as not loaded, which makes setSPFiliais query it
    // again next time.
    m_empresaCarregada = itens.empty() ? 0 : empresa;

    // An identical reload ends here without a signal, so hovering or reopening does not announce a
    // selection change. The size comparison comes first because Item() throws on an index out of
    // range.
    bool igual = int(itens.size()) == m_lista->Count();
    for (std::size_t i = 0; igual && i < itens.size(); ++i) {
        const TItemFilial &a = m_lista->Item(int(i));
        igual = a.codigo == itens[i].codigo && a.nome == itens[i].nome && a.marcada == itens[i].marcada;
    }
    if (igual)
        return;
    {
        // Clear and each Add would otherwise emit changed() with a half-filled list. The block
        // scope ends the blocking before the single emit below.
        const QSignalBlocker bloqueio(m_lista);
        m_lista->Clear();
        for (const TItemFilial &it : itens)
            m_lista->Add(it.codigo, it.nome, it.marcada);
    }
    emit m_lista->changed();
}

// The list is reloaded on every call, with or without the chooser. The warnings appear only when
// the chooser was asked for; a silent call just answers false for an empty list.
bool TSelecionaFiliais_QZM::getLista(bool mostrar)
{
    const int empresa = Empresa();
    carregar(empresa);
    if (!mostrar)
        return m_lista->Count() > 0;
    if (empresa <= 0) {
        DlgWarOk(QStringLiteral("Informe a empresa antes de selecionar as filiais."));
        return false;
    }
    if (m_lista->Count() == 0) {
        DlgWarOk(QStringLiteral("Empresa ~%1~ não cadastrada.").arg(empresa));
        return false;
    }

    QWidget *janela = m_edit ? m_edit->window() : nullptr;
    QDialog dlg(janela);
    dlg.setObjectName(QStringLiteral("dlgSelecaoFiliais"));
    dlg.setWindowTitle(QStringLiteral("Seleção de filiais"));
    auto *layout = new QVBoxLayout(&dlg);
    auto *rotulo = new QLabel(QStringLiteral("Marque as empresas que entram: a empresa %1 e as suas filiais.").arg(empresa), &dlg);
    rotulo->setObjectName(QStringLiteral("lbInstrucao"));
    layout->addWidget(rotulo);
    auto *lista = new QListWidget(&dlg);
    lista->setObjectName(QStringLiteral("lbFiliais"));
    for (int i = 0; i < m_lista->Count(); ++i) {
        const TItemFilial &f = m_lista->Item(i);
        auto *item = new QListWidgetItem(QStringLiteral("%1 - %2").arg(f.codigo).arg(f.nome), lista);
        // The code is kept as data so that the ticks can be read back without parsing the caption.
        item->setData(Qt::UserRole, f.codigo);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(f.marcada ? Qt::Checked : Qt::Unchecked);
    }
    lista->setCurrentRow(0);
    layout->addWidget(lista);

    const selecao::BotoesSelecao bt = selecao::adicionaBotoes(dlg, layout, true);
    QPushButton *btTodas = bt.todos;
    QPushButton *btNenhuma = bt.nenhum;
    QPushButton *btOk = bt.ok;
    QPushButton *btCancelar = bt.cancelar;

    auto marcar = [lista](bool m) {
        for (int i = 0; i < lista->count(); ++i)
            lista->item(i)->setCheckState(m ? Qt::Checked : Qt::Unchecked);
    };
    connect(btTodas, &QPushButton::clicked, &dlg, [marcar] { marcar(true); });
    connect(btNenhuma, &QPushButton::clicked, &dlg, [marcar] { marcar(false); });
    connect(btCancelar, &QPushButton::clicked, &dlg, &QDialog::reject);
    // Refuses to close with nothing ticked; the dialog stays open for another try.
    connect(btOk, &QPushButton::clicked, &dlg, [&dlg, lista] {
        for (int i = 0; i < lista->count(); ++i)
            if (lista->item(i)->checkState() == Qt::Checked) {
                dlg.accept();
                return;
            }
        DlgWarOk(QStringLiteral("Marque ao menos uma empresa."));
    });
    lista->setFocus();

    if (!exibeSelecao(dlg))
        return false;
    {
        const QSignalBlocker bloqueio(m_lista);
        // Written back by code, not by row, so a code no longer in the list is simply skipped by
        // setCheck.
        for (int i = 0; i < lista->count(); ++i)
            m_lista->setCheck(lista->item(i)->data(Qt::UserRole).toInt(), lista->item(i)->checkState() == Qt::Checked);
    }
    // Emitted on every confirmation, even when the user left the ticks as they were.
    emit m_lista->changed();
    return true;
}

bool TSelecionaFiliais_QZM::getPossuiFiliais()
{
    const int empresa = Empresa();
    if (empresa <= 0)
        return false;
    return selecaoFiliais::PossuiFiliais(conexao(), empresa);
}

void TSelecionaFiliais_QZM::setSPFiliais(QAbstractButton *button)
{
    // The original hint is saved only when the button really changes. Saving it again for the same
    // button would pick up the count line added by atualizaHint, and the hint would grow with each
    // call.
    if (m_botao != button) {
        if (m_botao)
            m_botao->removeEventFilter(this);
        m_botao = button;
        if (button) {
            m_hintBotao = button->toolTip();
            button->installEventFilter(this);
        }
    }
    setSPFiliais();
}

void TSelecionaFiliais_QZM::setSPFiliais()
{
    // The company may have changed since the list was loaded.
    if (Empresa() != m_empresaCarregada)
        carregar(Empresa());
    atualizaHint();
}

QString TSelecionaFiliais_QZM::TextoHint() const
{
    if (m_lista->Count() == 0)
        return QStringLiteral("Nenhuma empresa informada.");
    if (m_lista->Count() == 1)
        return QStringLiteral("A empresa não possui filiais.");
    // With three companies and two ticked this reads "Empresas selecionadas: 2 de 3."; the company
    // itself is counted in both numbers.
    return QStringLiteral("Empresas selecionadas: %1 de %2.").arg(m_lista->getCountChecked()).arg(m_lista->Count());
}

void TSelecionaFiliais_QZM::atualizaHint()
{
    if (!m_botao)
        return;
    const QString linha = TextoHint();
    // Always composed from the saved hint, never from the current tooltip, so the old count line
    // is replaced.
    m_botao->setToolTip(m_hintBotao.isEmpty() ? linha : m_hintBotao + QLatin1Char('\n') + linha);
}

bool TSelecionaFiliais_QZM::eventFilter(QObject *watched, QEvent *event)
{
    // The Enter event comes before the tooltip is shown, so the count is current by then. The
    // event is not consumed and the button still handles it.
    if (watched == m_botao && event->type() == QEvent::Enter)
        setSPFiliais();
    return QObject::eventFilter(watched, event);
}

} // namespace zorv
