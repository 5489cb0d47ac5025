/*
 * Gathers errors, warnings and notices in the order they are added and presents the ones marked
 * for display, as text lines or in a non-modal window. Execute hands the list to the dialog
 * service when there is something to show, and its result depends on the error count alone.
 * MostraJanela builds the window when there is none and otherwise refills it. Each row carries the
 * index of its item and the window keeps its own control pointers, so choosing a row can still
 * focus the field after the list object is gone; the ExecuteItem signal needs that object alive.
 */
#include "platform/ui/TInconsistencias_QZM.h"

#include "platform/rtl/TextMarkers.h"
#include "platform/ui/Dialogs.h"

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

namespace zorv {

namespace {

QString prefixo(TTipoInconsistencia tipo)
{
    switch (tipo) {
    case tiErro: return QStringLiteral("Erro: ");
    case tiAtencao: return QStringLiteral("Atenção: ");
    case tiInformativo: return QStringLiteral("Informação: ");
    }
    // A value not handled above gets no prefix, so its line is the bare text.
    return QString();
}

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
    // Zero counts add no part: 0, 1 and 1 give "1 atenção e 1 informação".
    QStringList partes;
    if (erros)
        partes << (erros == 1 ? QStringLiteral("1 erro") : QStringLiteral("%1 erros").arg(erros));
    if (atencao)
        partes << (atencao == 1 ? QStringLiteral("1 atenção") : QStringLiteral("%1 atenções").arg(atencao));
    if (informativos)
        partes << (informativos == 1 ? QStringLiteral("1 informação")
                                     : QStringLiteral("%1 informações").arg(informativos));
    // Returning here for no parts also protects takeLast below, which needs a non-empty list.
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
    // Shared by Enter and the double click. The double-click connection calls it without testing
    // it, so it must be assigned before the list is used.
    std::function<void(QListWidgetItem *)> aoEscolher;
    // The control of each row, kept by the window itself: the window may
    // outlive the list that opened it (a list local to a function).
    std::vector<QPointer<QWidget>> controles;

protected:
    void keyPressEvent(QKeyEvent *e) override
    {
        // Return is the main key and Enter the keypad one. The key is consumed once a row is
        // current; without a current row the base class handles it.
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
    // With a parent it is a tool window belonging to that parent; without one it is an ordinary
    // top-level window.
    JanelaInconsistencias(QWidget *parent) : QWidget(parent, parent ? Qt::Tool : Qt::Window)
    {
        setObjectName(QStringLiteral("frInconsistencias"));
        // Closing destroys the window together with its child widgets, so nothing may keep a plain
        // pointer to them past close().
        setAttribute(Qt::WA_DeleteOnClose);
        setWindowTitle(QStringLiteral("Inconsistências"));
        resize(620, 340);
    }

protected:
    void keyPressEvent(QKeyEvent *e) override
    {
        // A plain QWidget window does not close on Escape as a QDialog does. The key arrives here
        // when the focused child leaves it unhandled.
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
    if (!controle)
        return false;
    std::vector<std::pair<QStackedWidget *, QWidget *>> paginas; // (container, page), innermost first
    // filho is always the direct child of pai, so when pai is a stack, filho is the page to select
    // in it.
    for (QWidget *filho = controle, *pai = controle->parentWidget(); pai; filho = pai, pai = pai->parentWidget()) {
        if (auto *pilha = qobject_cast<QStackedWidget *>(pai))
            paginas.emplace_back(pilha, filho);
    }
    // Goes from the outermost container inwards. For a control on tab B inside page 2 of a stack,
    // page 2 is selected first and then B.
    for (auto it = paginas.rbegin(); it != paginas.rend(); ++it) {
        // A QTabWidget keeps its pages in an internal stack. Switching goes through the tab
        // widget, because changing that stack directly would leave the tab bar on the old tab.
        if (auto *abas = qobject_cast<QTabWidget *>(it->first->parentWidget()))
            abas->setCurrentWidget(it->second);
        else
            it->first->setCurrentWidget(it->second);
    }
    // Tested only after the pages were switched, since a control on a hidden page does not count
    // as visible. On false the pages stay switched.
    if (!controle->isEnabled() || !controle->isVisibleTo(controle->window()))
        return false;
    controle->window()->raise();
    controle->window()->activateWindow();
    controle->setFocus(Qt::OtherFocusReason);
    return true;
}

} // namespace

TInconsistencias_QZM::TInconsistencias_QZM(QObject *owner) : QObject(owner) {}

// The window stays: the person may still be reading it.
TInconsistencias_QZM::~TInconsistencias_QZM() = default;

// An open window keeps its rows until MostraJanela fills it again.
void TInconsistencias_QZM::Clear() { m_itens.clear(); }

// The other Add functions all end here. Nothing is merged or checked, so a repeated text gives a
// second item, and the position in m_itens is the index that FocaItem and ExecuteItem use.
void TInconsistencias_QZM::Add(TTipoInconsistencia tipo, const QString &texto, bool exibir, QWidget *controle,
                               int categoria, const QJsonObject &detalhes)
{
    TItemInconsistencia item;
    item.tipo = tipo;
    item.texto = texto;
    item.exibir = exibir;
    item.controle = controle;
    item.categoria = categoria;
    item.detalhes = detalhes;
    m_itens.push_back(std::move(item));
}

void TInconsistencias_QZM::Add_Erro(const QString &texto, bool exibir, QWidget *controle, int categoria,
                                    const QJsonObject &detalhes)
{
    Add(tiErro, texto, exibir, controle, categoria, detalhes);
}

void TInconsistencias_QZM::Add_Atencao(const QString &texto, bool exibir, QWidget *controle, int categoria,
                                       const QJsonObject &detalhes)
{
    Add(tiAtencao, texto, exibir, controle, categoria, detalhes);
}

void TInconsistencias_QZM::Add_Informativo(const QString &texto, bool exibir, QWidget *controle, int categoria,
                                           const QJsonObject &detalhes)
{
    Add(tiInformativo, texto, exibir, controle, categoria, detalhes);
}

// The short forms always display the item and use category 0.
void TInconsistencias_QZM::Add_Erro(const QString &texto, QWidget *controle, const QJsonObject &detalhes)
{
    Add(tiErro, texto, true, controle, 0, detalhes);
}

void TInconsistencias_QZM::Add_Atencao(const QString &texto, QWidget *controle, const QJsonObject &detalhes)
{
    Add(tiAtencao, texto, true, controle, 0, detalhes);
}

void TInconsistencias_QZM::Add_Informativo(const QString &texto, QWidget *controle, const QJsonObject &detalhes)
{
    Add(tiInformativo, texto, true, controle, 0, detalhes);
}

// Hidden items count too, unlike in the totals of the window's title label.
int TInconsistencias_QZM::countTipo(TTipoInconsistencia tipo) const
{
    int n = 0;
    for (const TItemInconsistencia &item : m_itens)
        n += item.tipo == tipo ? 1 : 0;
    return n;
}

QString TInconsistencias_QZM::Linha(const TItemInconsistencia &item)
{
    // Markers are interpreted each time a line is produced; the item keeps the text as it was
    // given.
    return prefixo(item.tipo) + interpretMarkers(item.texto);
}

QStringList TInconsistencias_QZM::Linhas() const
{
    QStringList out;
    for (const TItemInconsistencia &item : m_itens)
        if (item.exibir)
            out << Linha(item);
    return out;
}

QString TInconsistencias_QZM::Texto() const { return Linhas().join(u'\n'); }

bool TInconsistencias_QZM::Execute()
{
    bool algumaVisivel = false;
    for (const TItemInconsistencia &item : m_itens)
        algumaVisivel = algumaVisivel || item.exibir;
    // Silent mode or a list of only hidden items skips the display but leaves the result
    // unchanged.
    if (algumaVisivel && !m_silencioso)
        dialogService().showInconsistencies(*this);
    return CountErros() == 0;
}

bool TInconsistencias_QZM::FocaItem(int index)
{
    // Checked before the conversion to size_t, which would turn a negative index into a huge one.
    if (index < 0 || index >= Count())
        return false;
    return focaControle(m_itens[size_t(index)].controle);
}

void TInconsistencias_QZM::escolhido(int index)
{
    if (index < 0 || index >= Count())
        return; // the list changed since the window was filled
    emit ExecuteItem(index);
}

void TInconsistencias_QZM::MostraJanela()
{
    if (!m_janela) {
        // An owner that is not a widget cannot be the window's parent, so the active window is
        // used, which may be null.
        QWidget *pai = qobject_cast<QWidget *>(parent());
        if (!pai)
            pai = QApplication::activeWindow();
        auto *janela = new JanelaInconsistencias(pai);
        auto *titulo = new QLabel(janela);
        titulo->setObjectName(QStringLiteral("lbResumo"));
        auto *lista = new ListaLinhas(janela);
        lista->setObjectName(QStringLiteral("lvInconsistencias"));
        lista->setWordWrap(true);
        lista->setAlternatingRowColors(true);
        lista->setSelectionMode(QAbstractItemView::SingleSelection);
        // The window can outlive this object, so the handler holds a guarded pointer and tests it
        // before use. Capturing lista plainly is fine because the handler is stored in lista
        // itself.
        QPointer<TInconsistencias_QZM> dono(this);
        lista->aoEscolher = [dono, lista](QListWidgetItem *linha) {
            // The row number finds the control, while the item index comes from the row's UserRole
            // data; the two differ once a hidden item was skipped.
            const int row = lista->row(linha);
            if (row >= 0 && size_t(row) < lista->controles.size())
                focaControle(lista->controles[size_t(row)]);
            if (dono)
                dono->escolhido(linha->data(Qt::UserRole).toInt());
        };
        connect(lista, &QListWidget::itemDoubleClicked, janela,
                [lista](QListWidgetItem *linha) { lista->aoEscolher(linha); });
        auto *copiar = new QPushButton(QStringLiteral("&Copiar"), janela);
        copiar->setObjectName(QStringLiteral("spCopiar"));
        copiar->setToolTip(QStringLiteral("Copia as linhas para a área de transferência"));
        // Copies every row, whatever is selected, reading the texts from the widget so that it
        // does not depend on this object.
        connect(copiar, &QPushButton::clicked, janela, [lista] {
            QStringList linhas;
            for (int i = 0; i < lista->count(); ++i)
                linhas << lista->item(i)->text();
            QApplication::clipboard()->setText(linhas.join(u'\n'));
        });
        auto *fechar = new QPushButton(QStringLiteral("&Fechar"), janela);
        fechar->setObjectName(QStringLiteral("spFechar"));
        connect(fechar, &QPushButton::clicked, janela, &QWidget::close);
        auto *botoes = new QHBoxLayout;
        botoes->addStretch();
        botoes->addWidget(copiar);
        botoes->addWidget(fechar);
        auto *tudo = new QVBoxLayout(janela);
        tudo->addWidget(titulo);
        tudo->addWidget(lista, 1);
        tudo->addLayout(botoes);
        m_janela = janela;
    }
    // ListaLinhas has no Q_OBJECT, so it is searched for as a QListWidget. The cast relies on this
    // object name belonging to the ListaLinhas created above.
    auto *lista = static_cast<ListaLinhas *>(m_janela->findChild<QListWidget *>(QStringLiteral("lvInconsistencias")));
    auto *titulo = m_janela->findChild<QLabel *>(QStringLiteral("lbResumo"));
    // Both are emptied together because a row number indexes the two of them.
    lista->clear();
    lista->controles.clear();
    int erros = 0, atencao = 0, informativos = 0;
    for (int i = 0; i < Count(); ++i) {
        const TItemInconsistencia &item = m_itens[size_t(i)];
        if (!item.exibir)
            continue;
        auto *linha = new QListWidgetItem(m_janela->style()->standardIcon(icone(item.tipo)), Linha(item), lista);
        // Stores the position in m_itens, not the row: with item 1 of three hidden, rows 0 and 1
        // carry 0 and 2.
        linha->setData(Qt::UserRole, i);
        // Added even when the item has no control, which keeps controles in step with the rows.
        lista->controles.push_back(item.controle);
        linha->setToolTip(item.controle ? QStringLiteral("Clique duas vezes para ir ao campo.") : QString());
        erros += item.tipo == tiErro;
        atencao += item.tipo == tiAtencao;
        informativos += item.tipo == tiInformativo;
    }
    titulo->setText(QStringLiteral("Inconsistências: %1.").arg(resumo(erros, atencao, informativos)));
    // A current row lets Enter work at once, without a prior click.
    if (lista->count() > 0)
        lista->setCurrentRow(0);
    m_janela->show();
    m_janela->raise();
    m_janela->activateWindow();
    lista->setFocus();
}

// Does nothing when no window is open; the items stay in the list.
void TInconsistencias_QZM::Fecha()
{
    if (m_janela)
        m_janela->close(); // deletes itself
}

} // namespace zorv
