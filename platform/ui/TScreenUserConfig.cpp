/*
 * Keeps the state of a screen's controls as text rows in the database and puts it back later.
 * Controls are registered by object name in m_componentes; saving turns each one into rows with
 * linhasDe, and loading reads the rows and hands them to aplicar, which sets the control and calls
 * the handlers. Which stored set is meant depends on the scope built from the type, screen, user,
 * company and sequence held in this object, so set those before loading or saving. Database errors
 * end in falhou, which fills m_lastError, and the public call reports failure through its result.
 */
#include "platform/ui/TScreenUserConfig.h"

#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/rtl/Periods.h"
#include "platform/ui/TResourceCountQZM.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QDebug>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextEdit>
#include <QTimeEdit>
#include <QWidget>

#include <exception>
#include <optional>

namespace zorv {

namespace {

// Suffix of the rows that hold the check marks of a list. For a list named "lista", the current
// row is stored under "lista" and the marks under "lista_Itens", one row per item index.
const QString kItens = QStringLiteral("_Itens");

QString boolText(bool on) { return on ? QStringLiteral("True") : QStringLiteral("False"); }

// Unreadable text gives nullopt and not false, so that a damaged value leaves the control as it is
// instead of unchecking it.
std::optional<bool> parseBool(const QString &text)
{
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("true") || t == QLatin1String("1"))
        return true;
    if (t == QLatin1String("false") || t == QLatin1String("0"))
        return false;
    return std::nullopt;
}

std::optional<int> parseInt(const QString &text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

// A radio group of the framework (or any control) that offers an item index.
QMetaProperty itemIndexProperty(const QObject *o)
{
    const QMetaObject *mo = o->metaObject();
    // Both spellings are tried, and a property that cannot be written is passed over, since a
    // value that could be saved but not restored would be useless.
    for (const char *name : {"ItemIndex", "itemIndex"}) {
        const int i = mo->indexOfProperty(name);
        if (i >= 0 && mo->property(i).isWritable())
            return mo->property(i);
    }
    return QMetaProperty();
}

// The property must be readable for saving and writable for loading; otherwise an invalid one is
// returned and the component counts as unsupported.
QMetaProperty userProperty(const QObject *o)
{
    const QMetaProperty p = o->metaObject()->userProperty();
    return p.isValid() && p.isReadable() && p.isWritable() ? p : QMetaProperty();
}

// The kept text of a component; nullopt when its value cannot be kept.
std::optional<QString> valorDe(const QObject *o)
{
    // The order of the tests matters, because a cast also succeeds for derived classes: the
    // specific types come before their bases. AplicarValor goes through the types in the same
    // order, so a value is read back by the branch that wrote it. Change both together.
    if (!o)
        return std::nullopt;
    if (auto *a = qobject_cast<const QAction *>(o))
        return a->isCheckable() ? std::optional<QString>(boolText(a->isChecked())) : std::nullopt;
    // The value is the position of the checked button in the group, or -1 when none is checked, so
    // it depends on the buttons being added in the same order each time.
    if (auto *g = qobject_cast<const QButtonGroup *>(o))
        return QString::number(g->buttons().indexOf(g->checkedButton()));
    if (auto *l = qobject_cast<const QListWidget *>(o))
        return QString::number(l->currentRow());
    if (auto *c = qobject_cast<const QComboBox *>(o))
        return QString::number(c->currentIndex());
    // QTimeEdit and QDateEdit both derive from QDateTimeEdit, so they are tested first; otherwise
    // they would be kept as a date with time.
    if (auto *t = qobject_cast<const QTimeEdit *>(o))
        return t->time().toString(QStringLiteral("HH:mm:ss"));
    if (auto *d = qobject_cast<const QDateEdit *>(o))
        return formatDMY(d->date());
    if (auto *dt = qobject_cast<const QDateTimeEdit *>(o))
        return formatDMY(dt->date()) + dt->time().toString(QStringLiteral(" HH:mm:ss"));
    if (auto *s = qobject_cast<const QSpinBox *>(o))
        return QString::number(s->value());
    if (auto *s = qobject_cast<const QDoubleSpinBox *>(o))
        return QString::number(s->value(), 'f', s->decimals());
    if (auto *e = qobject_cast<const QLineEdit *>(o))
        return e->text();
    if (auto *m = qobject_cast<const QPlainTextEdit *>(o))
        return m->toPlainText();
    if (auto *m = qobject_cast<const QTextEdit *>(o))
        return m->toPlainText();
    if (auto *b = qobject_cast<const QAbstractButton *>(o))
        return b->isCheckable() ? std::optional<QString>(boolText(b->isChecked())) : std::nullopt;
    // Tested before QGroupBox so that a radio group built on a group box keeps its chosen index
    // and not its check state.
    if (const QMetaProperty p = itemIndexProperty(o); p.isValid())
        return QString::number(p.read(o).toInt());
    if (auto *g = qobject_cast<const QGroupBox *>(o))
        return g->isCheckable() ? std::optional<QString>(boolText(g->isChecked())) : std::nullopt;
    if (auto *s = qobject_cast<const QAbstractSlider *>(o))
        return QString::number(s->value());
    // Last resort for other controls: the property that Qt marks as the user's value. Dates and
    // booleans are written in the same text forms as above, so the same parsers can read them.
    if (const QMetaProperty p = userProperty(o); p.isValid()) {
        const QVariant v = p.read(o);
        if (v.typeId() == QMetaType::QDate)
            return formatDMY(v.toDate());
        if (v.typeId() == QMetaType::Bool)
            return boolText(v.toBool());
        if (v.canConvert<QString>())
            return v.toString();
    }
    return std::nullopt;
}

} // namespace

// ---------------------------------------------------------------------------
// Values
// ---------------------------------------------------------------------------

QString TScreenUserConfig::ValorComponente(const QObject *component) { return valorDe(component).value_or(QString()); }

// An empty text is still a value: a blank line edit is supported, whereas a button that cannot be
// checked is not.
bool TScreenUserConfig::Suporta(const QObject *component) { return valorDe(component).has_value(); }

// Returns false and leaves the control alone when the text does not parse or an index is out of
// range. A number beyond the limits of a spin box or slider is not refused: Qt brings it into
// range and the result is still true.
bool TScreenUserConfig::AplicarValor(QObject *o, const QString &value)
{
    if (!o)
        return false;
    if (auto *a = qobject_cast<QAction *>(o)) {
        const auto b = parseBool(value);
        if (!b || !a->isCheckable())
            return false;
        a->setChecked(*b);
        return true;
    }
    if (auto *g = qobject_cast<QButtonGroup *>(o)) {
        const auto i = parseInt(value);
        const QList<QAbstractButton *> botoes = g->buttons();
        if (!i || *i < -1 || *i >= botoes.size())
            return false;
        if (*i >= 0) {
            botoes.at(*i)->setChecked(true);
        } else if (QAbstractButton *marcado = g->checkedButton()) {
            // An exclusive group does not let its checked button be unchecked, so exclusivity is
            // switched off for a moment to restore the state with none checked, and then put back
            // as it was.
            const bool exclusivo = g->exclusive();
            g->setExclusive(false);
            marcado->setChecked(false);
            g->setExclusive(exclusivo);
        }
        return true;
    }
    if (auto *l = qobject_cast<QListWidget *>(o)) {
        const auto i = parseInt(value);
        // An index of -1 is valid and means no current row. With 3 items, -1 to 2 are accepted and
        // 3 is refused, which happens when the list is now shorter than when it was saved.
        if (!i || *i < -1 || *i >= l->count())
            return false;
        l->setCurrentRow(*i);
        return true;
    }
    if (auto *c = qobject_cast<QComboBox *>(o)) {
        const auto i = parseInt(value);
        if (!i || *i < -1 || *i >= c->count())
            return false;
        c->setCurrentIndex(*i);
        return true;
    }
    if (auto *t = qobject_cast<QTimeEdit *>(o)) {
        const QTime h = QTime::fromString(value.trimmed(), QStringLiteral("HH:mm:ss"));
        if (!h.isValid())
            return false;
        t->setTime(h);
        return true;
    }
    if (auto *d = qobject_cast<QDateEdit *>(o)) {
        const auto data = parseDMY(value);
        if (!data)
            return false;
        d->setDate(*data);
        return true;
    }
    if (auto *dt = qobject_cast<QDateTimeEdit *>(o)) {
        const QString t = value.trimmed();
        // Characters 0 to 9 are the date, character 10 is the separator and the time starts at 11.
        // A value of 10 characters or fewer has no time and gets midnight.
        const auto data = parseDMY(t.left(10));
        const QTime h = t.size() > 10 ? QTime::fromString(t.mid(11), QStringLiteral("HH:mm:ss")) : QTime(0, 0);
        if (!data || !h.isValid())
            return false;
        dt->setDateTime(QDateTime(*data, h));
        return true;
    }
    if (auto *s = qobject_cast<QSpinBox *>(o)) {
        const auto v = parseInt(value);
        if (!v)
            return false;
        s->setValue(*v);
        return true;
    }
    if (auto *s = qobject_cast<QDoubleSpinBox *>(o)) {
        bool ok = false;
        const double v = value.trimmed().toDouble(&ok);
        if (!ok)
            return false;
        s->setValue(v);
        return true;
    }
    if (auto *e = qobject_cast<QLineEdit *>(o)) {
        e->setText(value);
        return true;
    }
    if (auto *m = qobject_cast<QPlainTextEdit *>(o)) {
        m->setPlainText(value);
        return true;
    }
    if (auto *m = qobject_cast<QTextEdit *>(o)) {
        m->setPlainText(value);
        return true;
    }
    if (auto *b = qobject_cast<QAbstractButton *>(o)) {
        const auto on = parseBool(value);
        if (!on || !b->isCheckable())
            return false;
        b->setChecked(*on);
        return true;
    }
    if (const QMetaProperty p = itemIndexProperty(o); p.isValid()) {
        const auto i = parseInt(value);
        return i && p.write(o, *i);
    }
    if (auto *g = qobject_cast<QGroupBox *>(o)) {
        const auto on = parseBool(value);
        if (!on || !g->isCheckable())
            return false;
        g->setChecked(*on);
        return true;
    }
    if (auto *s = qobject_cast<QAbstractSlider *>(o)) {
        const auto v = parseInt(value);
        if (!v)
            return false;
        s->setValue(*v);
        return true;
    }
    if (const QMetaProperty p = userProperty(o); p.isValid()) {
        // Text is converted to the type of the property. Dates and booleans go through the parsers
        // that match valorDe, because the general conversion does not know these text forms.
        QVariant v(value);
        if (p.metaType().id() == QMetaType::QDate) {
            const auto data = parseDMY(value);
            if (!data)
                return false;
            v = *data;
        } else if (p.metaType().id() == QMetaType::Bool) {
            const auto on = parseBool(value);
            if (!on)
                return false;
            v = *on;
        } else if (!v.convert(p.metaType())) {
            return false;
        }
        return p.write(o, v);
    }
    return false;
}

// The first row is always the main value, which saveComponentsValue relies on when it shows
// front() to its handler. A list with row 1 current and items 0 and 2 checkable, only 2 checked,
// gives (nome, 0, "1"), (nome_Itens, 0, "False") and (nome_Itens, 2, "True").
std::vector<TScreenUserConfig::Linha> TScreenUserConfig::linhasDe(const QObject *component, const QString &nome)
{
    std::vector<Linha> out;
    const std::optional<QString> valor = valorDe(component);
    if (!valor)
        return out;
    out.push_back({nome, 0, *valor});
    if (auto *l = qobject_cast<const QListWidget *>(component)) {
        for (int i = 0; i < l->count(); ++i) {
            const QListWidgetItem *item = l->item(i);
            // Marks are kept by position and not by the item's text, so the list has to be filled
            // in the same order before they are loaded.
            if (item->flags() & Qt::ItemIsUserCheckable)
                out.push_back({nome + kItens, i, boolText(item->checkState() == Qt::Checked)});
        }
    }
    return out;
}

// Goes on after a bad row, so one unreadable mark does not keep the others from being restored;
// the result is false if any row was refused.
bool TScreenUserConfig::aplicarLinhas(QObject *component, const QString &nome, const std::vector<Linha> &linhas)
{
    bool ok = true;
    auto *lista = qobject_cast<QListWidget *>(component);
    // The items first, so the current row is set on the final list.
    if (lista) {
        for (const Linha &l : linhas) {
            if (l.nome != nome + kItens)
                continue;
            const auto on = parseBool(l.valor);
            if (l.indice < 0 || l.indice >= lista->count() || !on) {
                ok = false;
                continue;
            }
            lista->item(l.indice)->setCheckState(*on ? Qt::Checked : Qt::Unchecked);
        }
    }
    // AplicarValor stands before the "&& ok" so that it still runs when an item above has failed.
    for (const Linha &l : linhas)
        if (l.nome == nome && l.indice == 0)
            ok = AplicarValor(component, l.valor) && ok;
    return ok;
}

// ---------------------------------------------------------------------------
// Components
// ---------------------------------------------------------------------------

TScreenUserConfig::TScreenUserConfig(QObject *owner, const QString &tela, Connection *connection)
    : QObject(owner), m_tela(tela), m_connection(connection)
{
}

TScreenUserConfig::~TScreenUserConfig() = default;

// A name given to the constructor wins. Otherwise the name is worked out from the parent on each
// call, so changing the parent's objectName points this object at other stored rows.
QString TScreenUserConfig::Tela() const
{
    // Never null: it is a key column.
    return m_tela.isEmpty() ? TResourceCountQZM::NomeTela(parent()) : m_tela;
}

// The pointer goes into the vector, so it is valid only until a component is added or removed. Do
// not keep it across a call to a handler, which may do either.
TScreenUserConfig::Registro *TScreenUserConfig::registro(const QString &name)
{
    for (Registro &r : m_componentes)
        if (r.nome == name)
            return &r;
    return nullptr;
}

bool TScreenUserConfig::AddComponent(QObject *component)
{
    if (!component || component->objectName().isEmpty() || !Suporta(component))
        return false;
    const QString nome = component->objectName();
    // A name is registered once. Adding it again swaps the object and keeps the entry's place and
    // its afterAll handler, which suits a control that was created anew.
    if (Registro *r = registro(nome)) {
        r->objeto = component;
        return true;
    }
    m_componentes.push_back({nome, component, {}});
    return true;
}

void TScreenUserConfig::AddComponents(const QList<QObject *> &components)
{
    for (QObject *o : components)
        AddComponent(o);
}

void TScreenUserConfig::AddAllComponents()
{
    if (!parent())
        return;
    const QList<QObject *> filhos = parent()->findChildren<QObject *>();
    for (QObject *o : filhos) {
        const QString nome = o->objectName();
        // Names starting with "qt_" belong to Qt's own inner widgets, and this object is itself a
        // child of the screen, so both are left out.
        if (nome.isEmpty() || nome.startsWith(QLatin1String("qt_")) || o == this)
            continue;
        // The line edit inside a combo box or a spin box belongs to it.
        if (qobject_cast<QLineEdit *>(o)
            && (qobject_cast<QComboBox *>(o->parent()) || qobject_cast<QAbstractSpinBox *>(o->parent())))
            continue;
        AddComponent(o);
    }
}

// Only the registration goes: the name stays in the lists of names not to save and of controlled
// names.
void TScreenUserConfig::RemoveComponent(const QString &name)
{
    std::erase_if(m_componentes, [&](const Registro &r) { return r.nome == name; });
}

QObject *TScreenUserConfig::Component(const QString &name) const
{
    for (const Registro &r : m_componentes)
        if (r.nome == name)
            return r.objeto.data();
    return nullptr;
}

QStringList TScreenUserConfig::Components() const
{
    QStringList out;
    for (const Registro &r : m_componentes)
        out << r.nome;
    return out;
}

// The list holds names and not objects, so a name can be excluded before its component is
// registered. LoadAll skips these names as well as Save.
void TScreenUserConfig::AddNaoSalvar(const QString &name)
{
    if (!name.isEmpty() && !m_naoSalvar.contains(name))
        m_naoSalvar << name;
}

void TScreenUserConfig::AddNaoSalvar(QObject *component)
{
    if (component)
        AddNaoSalvar(component->objectName());
}

bool TScreenUserConfig::NaoSalva(const QString &name) const { return m_naoSalvar.contains(name); }

void TScreenUserConfig::AddControlado(const QString &name)
{
    if (!name.isEmpty() && !m_controlados.contains(name))
        m_controlados << name;
}

void TScreenUserConfig::AddControlado(QObject *component)
{
    if (component)
        AddControlado(component->objectName());
}

// A registered component only receives the handler. Any other gets an entry of its own without the
// tests of AddComponent, so entries may exist whose object has no value to keep.
void TScreenUserConfig::SetOnAfterAllConfigScreen(QObject *component, std::function<void(QObject *)> handler)
{
    if (!component)
        return;
    if (Registro *r = registro(component->objectName())) {
        r->afterAll = std::move(handler);
        return;
    }
    // A control kept by nobody may still want to hear that the screen was set up.
    m_componentes.push_back({component->objectName(), component, std::move(handler)});
}

// A type outside the range from tscUser to tscConfigPadrao falls back to tscUser.
void TScreenUserConfig::setScreenConfig(int tipo)
{
    if (tipo < tscUser || tipo > tscConfigPadrao)
        tipo = tscUser;
    m_tipo = tipo;
}

// ---------------------------------------------------------------------------
// Storage
// ---------------------------------------------------------------------------

Connection &TScreenUserConfig::conexao() const
{
    // The connection given to the constructor comes first, then the default one. The exception is
    // meant to be caught by the public methods, so conexao has to be called inside their try
    // blocks.
    Connection *c = m_connection ? m_connection : Connection::defaultConnection();
    if (!c)
        throw EDatabase("Não há conexão com o banco de dados para as configurações da tela.");
    return *c;
}

TScreenUserConfig::Escopo TScreenUserConfig::escopo(Connection &c, bool paraGravar)
{
    // Built anew for each operation, so a change of user, company or type takes effect at the next
    // load or save.
    TPedidoEscopoConfigTela p;
    p.tipo = m_tipo;
    p.tela = Tela();
    p.usuario = hostGlobals().WP_CODIGOUSUARIO;
    p.empresa = m_empresa;
    p.sequencia = m_sequencia;
    p.padraoExportacao = m_padraoExportacao;
    return ConfigTelaDados::Escopo(c, p, paraGravar, &m_sequencia);
}

std::vector<TScreenUserConfig::Linha> TScreenUserConfig::lerLinhas(const QString &nome)
{
    Connection &c = conexao();
    const Escopo e = escopo(c, false);
    // An empty name asks with an empty list of names, which is how LoadAll gets the rows of the
    // whole screen. A given name asks for its main row and its item rows.
    return ConfigTelaDados::Ler(c, e, nome.isEmpty() ? QStringList() : QStringList{nome, nome + kItens});
}

void TScreenUserConfig::falhou(const QString &acao, const std::exception &e)
{
    m_lastError = QStringLiteral("Não foi possível %1 as configurações da tela %2: %3")
                      .arg(acao, Tela(), QString::fromUtf8(e.what()));
    qWarning().noquote() << m_lastError;
}

// ---------------------------------------------------------------------------
// Loading and saving
// ---------------------------------------------------------------------------

void TScreenUserConfig::aplicar(Registro &r, const std::vector<Linha> &linhas)
{
    QObject *o = r.objeto.data();
    if (!o)
        return;
    // The result is not used: a component whose value was refused still counts as loaded and still
    // has its handler called.
    aplicarLinhas(o, r.nome, linhas);
    if (!m_carregados.contains(r.nome))
        m_carregados << r.nome;
    // Stays empty when only item rows were stored, so the handler may receive an empty text for a
    // list.
    QString principal;
    for (const Linha &l : linhas)
        if (l.nome == r.nome && l.indice == 0)
            principal = l.valor;
    if (OnAfterLoadComponent)
        OnAfterLoadComponent(*this, o, principal);
}

bool TScreenUserConfig::LoadAll()
{
    m_lastError.clear();
    m_carregados.clear();
    std::vector<Linha> linhas;
    try {
        // All rows are read before any control is touched, so a failed read leaves the screen as
        // it was and calls none of the handlers.
        linhas = lerLinhas();
    } catch (const std::exception &e) {
        falhou(QStringLiteral("carregar"), e);
        return false;
    }
    // The size is tested on each turn, so components that a handler adds during the loop are
    // loaded too.
    for (std::size_t i = 0; i < m_componentes.size(); ++i) {
        const QString nome = m_componentes[i].nome;
        if (NaoSalva(nome) || !m_componentes[i].objeto)
            continue;
        std::vector<Linha> minhas;
        for (const Linha &l : linhas)
            if ((l.nome == nome && l.indice == 0) || l.nome == nome + kItens)
                minhas.push_back(l);
        // A handler may register more components: index, never a reference.
        if (!minhas.empty()) {
            // A copy, because the handler called by aplicar may grow the vector and move its
            // entries.
            Registro r = m_componentes[i];
            aplicar(r, minhas);
        }
    }
    // The second pass starts once every value is in place, so a handler that depends on several
    // controls sees them all restored. It also runs for components that had no stored rows or are
    // not saved. The copy keeps the loop valid if a handler registers more.
    const std::vector<Registro> registros = m_componentes;
    for (const Registro &r : registros)
        if (r.afterAll && r.objeto)
            r.afterAll(r.objeto.data());
    if (OnAfterAllConfigScreen)
        OnAfterAllConfigScreen(*this);
    return true;
}

bool TScreenUserConfig::Save() { return saveComponentsValue(false); }

bool TScreenUserConfig::saveComponentsValue(bool incluirNaoSalvos)
{
    m_lastError.clear();
    // With saving switched off nothing is written, and that counts as success.
    if (m_notSave)
        return true;
    try {
        Connection &c = conexao();
        Transaction tx(c);
        const Escopo e = escopo(c, true);
        std::vector<Linha> todas;
        QStringList listas;
        // A copy again, since OnBeforeSaveComponent may change the registrations while the loop
        // runs.
        const std::vector<Registro> registros = m_componentes;
        for (const Registro &r : registros) {
            QObject *o = r.objeto.data();
            if (!o || (!incluirNaoSalvos && NaoSalva(r.nome)))
                continue;
            std::vector<Linha> linhas = linhasDe(o, r.nome);
            if (linhas.empty())
                continue;
            // A handler that sets this to false keeps the component out of the save altogether:
            // its stored rows, marks included, are neither deleted nor replaced.
            bool salvar = true;
            if (OnBeforeSaveComponent)
                OnBeforeSaveComponent(*this, o, linhas.front().valor, salvar);
            if (!salvar)
                continue;
            // A list with no checkable items has a single row, but is noted as well, so that marks
            // stored earlier are removed. If 5 marks were stored and the list now has 3 items,
            // indexes 3 and 4 would otherwise remain.
            if (linhas.size() > 1 || qobject_cast<QListWidget *>(o))
                listas << r.nome + kItens;
            todas.insert(todas.end(), linhas.begin(), linhas.end());
        }
        // A list keeps exactly the items it has now.
        for (const QString &lista : listas)
            ConfigTelaDados::Apagar(c, e, lista);
        // Must come after the deletions, which would otherwise remove the marks just written. Both
        // share one transaction, committed only when every step has succeeded.
        ConfigTelaDados::Gravar(c, e, todas);
        tx.commit();
    } catch (const std::exception &e) {
        falhou(QStringLiteral("gravar"), e);
        return false;
    }
    return true;
}

// The found flag tells a stored empty text from a missing row, as both return an empty string.
// After a failed read it is false and m_lastError says why.
QString TScreenUserConfig::Load(const QString &name, bool &found, bool aplicarNoComponente)
{
    found = false;
    m_lastError.clear();
    std::vector<Linha> linhas;
    try {
        linhas = lerLinhas(name);
    } catch (const std::exception &e) {
        falhou(QStringLiteral("carregar"), e);
        return QString();
    }
    QString valor;
    for (const Linha &l : linhas) {
        if (l.nome == name && l.indice == 0) {
            found = true;
            valor = l.valor;
        }
    }
    // A component marked as not saved is never set from here, though its stored value is still
    // returned.
    if (aplicarNoComponente && !linhas.empty() && !NaoSalva(name)) {
        if (Registro *r = registro(name)) {
            Registro copia = *r;
            aplicar(copia, linhas);
        }
    }
    return valor;
}

QString TScreenUserConfig::Load(const QString &name)
{
    bool found = false;
    return Load(name, found, false);
}

bool TScreenUserConfig::Save(const QString &name, const QString &value)
{
    m_lastError.clear();
    // An empty name is an error and returns false; with saving switched off a valid name returns
    // true without writing. The list of names not to save is not consulted here, so an explicit
    // save by name goes through.
    if (m_notSave || name.isEmpty())
        return !name.isEmpty();
    try {
        Connection &c = conexao();
        Transaction tx(c);
        ConfigTelaDados::Gravar(c, escopo(c, true), {{name, 0, value}});
        tx.commit();
    } catch (const std::exception &e) {
        falhou(QStringLiteral("gravar"), e);
        return false;
    }
    return true;
}

// False means either that nothing is stored or that the read failed; in the second case
// m_lastError is not empty.
bool TScreenUserConfig::ExisteConfiguracao()
{
    m_lastError.clear();
    try {
        return !lerLinhas().empty();
    } catch (const std::exception &e) {
        falhou(QStringLiteral("consultar"), e);
        return false;
    }
}

bool TScreenUserConfig::ExisteConfigPadrao()
{
    const int tipo = m_tipo;
    const bool exportacao = m_padraoExportacao;
    // The type is switched only for the query and then put back, so the caller's scope is
    // unchanged afterwards.
    m_tipo = tscConfigPadrao;
    const bool existe = ExisteConfiguracao();
    m_tipo = tipo;
    m_padraoExportacao = exportacao;
    return existe;
}

bool TScreenUserConfig::ExistConfigExport()
{
    // Saved here as well, because ExisteConfigPadrao restores the value it found, which is the
    // true set on the next line.
    const bool exportacao = m_padraoExportacao;
    m_padraoExportacao = true;
    const bool existe = ExisteConfigPadrao();
    m_padraoExportacao = exportacao;
    return existe;
}

void TScreenUserConfig::controlComponentsScreen(bool habilitar)
{
    if (!m_canControl)
        return;
    // Joins the controlled names with those loaded so far, each once. LoadAll starts the loaded
    // list afresh, so before any load only the controlled names are affected.
    QStringList nomes = m_controlados;
    for (const QString &n : m_carregados)
        if (!nomes.contains(n))
            nomes << n;
    for (const QString &n : nomes) {
        QObject *o = Component(n);
        // A controlled name need not be registered, so it is also searched for among all the
        // children of the screen.
        if (!o && parent())
            o = parent()->findChild<QObject *>(n);
        // A button group is not a widget and has no enabled state of its own, so its buttons are
        // switched one by one.
        if (auto *w = qobject_cast<QWidget *>(o))
            w->setEnabled(habilitar);
        else if (auto *a = qobject_cast<QAction *>(o))
            a->setEnabled(habilitar);
        else if (auto *g = qobject_cast<QButtonGroup *>(o))
            for (QAbstractButton *b : g->buttons())
                b->setEnabled(habilitar);
    }
}

// ---------------------------------------------------------------------------

bool TDadosAdicionais::Load(QObject *owner, int empresa, int sequencia)
{
    Q_UNUSED(owner);
    if (!ScreenUserConfig)
        return false;
    TScreenUserConfig &cfg = *ScreenUserConfig;
    // The configuration object is borrowed: its type, company and sequence are noted here,
    // replaced for the export load and put back afterwards.
    const int tipo = cfg.getScreenConfig();
    const int empresaAntes = cfg.getEmpresa();
    const int sequenciaAntes = cfg.getSequencia();
    Empresa = empresa;
    cfg.setScreenConfig(tscExportacao);
    cfg.setEmpresa(empresa);
    cfg.setSequencia(sequencia);
    const bool ok = cfg.LoadAll();
    // Restored before AfterLoad runs, so that handler already finds the usual scope, while
    // handlers called within LoadAll see the export one. Empresa keeps the new company even when
    // the load fails.
    cfg.setScreenConfig(tipo);
    cfg.setEmpresa(empresaAntes);
    cfg.setSequencia(sequenciaAntes);
    if (ok && AfterLoad)
        AfterLoad();
    return ok;
}

} // namespace zorv
