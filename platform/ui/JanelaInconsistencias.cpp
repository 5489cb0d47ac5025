/*
 * Shows an inconsistency list in a desktop window and takes the user from a line to the control it
 * concerns. VisaoDesktop::mostra builds the window, or refills the one it is given, and returns it
 * so that the caller can pass it back next time. A double click and Enter both run aoEscolher,
 * which focuses the control through focaControle and then reports the item to the list's owner.
 * The window deletes itself on closing, so a pointer kept to it must be one that notices the
 * deletion.
 */
#include "platform/ui/TInconsistencias_QZM.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

#include <functional>

// The desktop window of the inconsistency list: the lines with an icon per
// kind; a double click (or Enter) on a line focuses its control.

namespace zorv {

namespace {

// The return after the switch serves a value outside the three enumerators; leaving out a default
// lets the compiler warn when a new kind has no icon.
QStyle::StandardPixmap icone(TTipoInconsistencia tipo)
{
    switch (tipo) {
    case tiErro: return QStyle::SP_MessageBoxCritical;
    case tiAtencao: return QStyle::SP_MessageBoxWarning;
    case tiInformativo: return QStyle::SP_MessageBoxInformation;
    }
    return QStyle::SP_MessageBoxInformation;
}

// "2 erros, 1 atenção e 3 informações"
QString resumo(int erros, int atencao, int informativos)
{
    QStringList partes;
    if (erros)
        partes << (erros == 1 ? QStringLiteral("1 erro") : QStringLiteral("%1 erros").arg(erros));
    if (atencao)
        partes << (atencao == 1 ? QStringLiteral("1 atenção") : QStringLiteral("%1 atenções").arg(atencao));
    if (informativos)
        partes << (informativos == 1 ? QStringLiteral("1 informação")
                                     : QStringLiteral("%1 informações").arg(informativos));
    // With no parts the result is an empty string, and this return also keeps takeLast from
    // running on an empty list. From two parts on, the last is joined with " e ": 1 error and 2
    // warnings give "1 erro e 2 atenções".
    if (partes.size() <= 1)
        return partes.join(QString());
    const QString ultima = partes.takeLast();
    return partes.join(QStringLiteral(", ")) + QStringLiteral(" e ") + ultima;
}

// The list of the window. A line is chosen by a double click or by Enter
// (not by "activation", which some desktops give to a single click).
class ListaLinhas : public QListWidget {
public:
    using QListWidget::QListWidget;
    // Set by mostra once the list exists. Enter checks that it is set, as an empty std::function
    // throws when called.
    std::function<void(QListWidgetItem *)> aoEscolher;
    // The control of each row, kept by the window itself: the window may
    // outlive the list that opened it (a list local to a function).
    std::vector<QPointer<QWidget>> controles;

protected:
    // Enter on a current line is consumed here and not passed to the base class, so one key press
    // makes one choice. Other keys keep the usual list navigation.
    void keyPressEvent(QKeyEvent *e) override
    {
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && currentItem()) {
            if (aoEscolher)
                aoEscolher(currentItem());
            return;
        }
        QListWidget::keyPressEvent(e);
    }
};

// The window itself; Escape closes it.
class JanelaInconsistencias : public QWidget {
public:
    // With a parent the window is a tool window that stays with it and is destroyed along with it;
    // without one it is an independent window.
    JanelaInconsistencias(QWidget *parent) : QWidget(parent, parent ? Qt::Tool : Qt::Window)
    {
        setObjectName(QStringLiteral("frInconsistencias"));
        setAttribute(Qt::WA_DeleteOnClose);
        setWindowTitle(QStringLiteral("Inconsistências"));
        resize(620, 340);
    }

protected:
    // Qt passes a key the focused child leaves unhandled up to its parent, which is how Escape
    // typed in the list arrives here.
    void keyPressEvent(QKeyEvent *e) override
    {
        if (e->key() == Qt::Key_Escape) {
            close();
            return;
        }
        QWidget::keyPressEvent(e);
    }
};

// Brings forward every tab or stacked page that holds the control, then its
// window, and gives it the focus.
bool focaControle(QWidget *controle)
{
    // Null when the control was destroyed in the meantime or was not a widget.
    if (!controle)
        return false;
    std::vector<std::pair<QStackedWidget *, QWidget *>> paginas; // (container, page), innermost first
    // filho trails one step behind pai, so when pai is a stack, filho is the page that holds the
    // control. Tab widgets are found as well, because a QTabWidget keeps its pages in an inner
    // QStackedWidget.
    for (QWidget *filho = controle, *pai = controle->parentWidget(); pai; filho = pai, pai = pai->parentWidget()) {
        if (auto *pilha = qobject_cast<QStackedWidget *>(pai))
            paginas.emplace_back(pilha, filho);
    }
    // Goes from the outermost container inwards, the reverse of the order in which they were
    // collected.
    for (auto it = paginas.rbegin(); it != paginas.rend(); ++it) {
        // For tabs the change goes through the QTabWidget, so that the tab bar and the page move
        // together.
        if (auto *abas = qobject_cast<QTabWidget *>(it->first->parentWidget()))
            abas->setCurrentWidget(it->second);
        else
            it->first->setCurrentWidget(it->second);
    }
    // Tested after the pages are switched, since a control on a hidden page would fail it.
    // isVisibleTo disregards whether the window itself is shown. On false the pages stay switched.
    if (!controle->isEnabled() || !controle->isVisibleTo(controle->window()))
        return false;
    controle->window()->raise();
    controle->window()->activateWindow();
    controle->setFocus(Qt::OtherFocusReason);
    return true;
}



class VisaoDesktop : public TVisaoInconsistencias {
public:
    QObject *mostra(TInconsistencias_QZM &dono, QObject *janela) override
    {
        QWidget *atual = qobject_cast<QWidget *>(janela);
        // No earlier window, or an object that is not a widget, means building a new one. A reused
        // window skips to the refill below and keeps its size and position.
        if (!atual) {
            QWidget *pai = qobject_cast<QWidget *>(dono.parent());
            if (!pai)
                pai = QApplication::activeWindow();
            auto *nova = new JanelaInconsistencias(pai);
            auto *titulo = new QLabel(nova);
            titulo->setObjectName(QStringLiteral("lbResumo"));
            auto *lista = new ListaLinhas(nova);
            lista->setObjectName(QStringLiteral("lvInconsistencias"));
            lista->setWordWrap(true);
            lista->setAlternatingRowColors(true);
            lista->setSelectionMode(QAbstractItemView::SingleSelection);
            // The list object may be gone while the window is still open. The pointer then turns
            // null and a choice still focuses the control but reports to nobody.
            QPointer<TInconsistencias_QZM> ref(&dono);
            lista->aoEscolher = [ref, lista](QListWidgetItem *linha) {
                const int row = lista->row(linha);
                if (row >= 0 && size_t(row) < lista->controles.size())
                    focaControle(lista->controles[size_t(row)]);
                if (ref)
                    escolhido(*ref, linha->data(Qt::UserRole).toInt());
            };
            // nova is the context object, so the connection ends with the window.
            QObject::connect(lista, &QListWidget::itemDoubleClicked, nova,
                    [lista](QListWidgetItem *linha) { lista->aoEscolher(linha); });
            auto *copiar = new QPushButton(QStringLiteral("&Copiar"), nova);
            copiar->setObjectName(QStringLiteral("spCopiar"));
            copiar->setToolTip(QStringLiteral("Copia as linhas para a área de transferência"));
            QObject::connect(copiar, &QPushButton::clicked, nova, [lista] {
                QStringList linhas;
                for (int i = 0; i < lista->count(); ++i)
                    linhas << lista->item(i)->text();
                QApplication::clipboard()->setText(linhas.join(u'\n'));
            });
            auto *fechar = new QPushButton(QStringLiteral("&Fechar"), nova);
            fechar->setObjectName(QStringLiteral("spFechar"));
            QObject::connect(fechar, &QPushButton::clicked, nova, &QWidget::close);
            auto *botoes = new QHBoxLayout;
            botoes->addStretch();
            botoes->addWidget(copiar);
            botoes->addWidget(fechar);
            auto *tudo = new QVBoxLayout(nova);
            tudo->addWidget(titulo);
            tudo->addWidget(lista, 1);
            tudo->addLayout(botoes);
            atual = nova;
        }
        // The cast holds because mostra creates the object of this name as a ListaLinhas; that
        // class has no Q_OBJECT, so findChild looks for its Qt base. janela must therefore be a
        // window made here.
        auto *lista = static_cast<ListaLinhas *>(atual->findChild<QListWidget *>(QStringLiteral("lvInconsistencias")));
        auto *titulo = atual->findChild<QLabel *>(QStringLiteral("lbResumo"));
        // Rows and controls are cleared together, as controles is indexed by row.
        lista->clear();
        lista->controles.clear();
        int erros = 0, atencao = 0, informativos = 0;
        for (int i = 0; i < dono.Count(); ++i) {
            const TItemInconsistencia &item = dono.Item(i);
            if (!item.exibir)
                continue;
            auto *linha = new QListWidgetItem(atual->style()->standardIcon(icone(item.tipo)), TInconsistencias_QZM::Linha(item), lista);
            // Stores the index in the owner's list, which differs from the row once an item is not
            // shown: with items 0, 1 and 2 and item 1 hidden, row 1 carries 2.
            linha->setData(Qt::UserRole, i);
            // A null is stored too when the item has no widget, to keep the later rows aligned.
            lista->controles.push_back(qobject_cast<QWidget *>(item.controle.data()));
            linha->setToolTip(item.controle ? QStringLiteral("Clique duas vezes para ir ao campo.") : QString());
            erros += item.tipo == tiErro;
            atencao += item.tipo == tiAtencao;
            informativos += item.tipo == tiInformativo;
        }
        titulo->setText(QStringLiteral("Inconsistências: %1.").arg(resumo(erros, atencao, informativos)));
        // Gives Enter a current line to act on as soon as the window opens.
        if (lista->count() > 0)
            lista->setCurrentRow(0);
        atual->show();
        atual->raise();
        atual->activateWindow();
        lista->setFocus();
        return atual;
    }

    bool foca(QObject *controle) override { return focaControle(qobject_cast<QWidget *>(controle)); }

    void fecha(QObject *janela) override
    {
        if (auto *w = qobject_cast<QWidget *>(janela))
            w->close(); // deletes itself
    }
};

} // namespace

TVisaoInconsistencias &visaoInconsistenciasDesktop()
{
    // One instance serves every list; it has no fields, as the state lives in the window and in
    // the list's owner.
    static VisaoDesktop visao;
    return visao;
}

} // namespace zorv
