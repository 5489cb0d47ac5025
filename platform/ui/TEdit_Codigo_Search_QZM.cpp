/*
 * Turns a typed code into a database record and a yes or no verdict, and offers a window to choose
 * the code from. Typing only marks the last result as stale; Vale() runs lookup() when the code,
 * the master's value or the reference differs from the last one, while Validar() always asks
 * again. The found record (m_found) then feeds Valor(), Campo(), the description panel and the
 * plan and company answers. Edits chain through EditMaster(): a question this edit cannot answer
 * climbs to its master, with g_masterDepth shared by the whole chain to stop loops. Search() ends
 * in SetCodigo plus Validar, whether the chooser answers at once or the lookup window answers
 * later.
 */
#include "platform/ui/TEdit_Codigo_Search_QZM.h"

#include "platform/db/DataSetModel.h"
#include "platform/accounting/LookupService.h"
#include "platform/db/TDAOFactory.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TPackagesUtil.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

namespace zorv {

void TCamposProcurar::AdicionarCampo(const QString &column)
{
    // Names are compared trimmed and in upper case, so " nome" and "NOME" make one entry; the
    // order of the first additions is kept.
    const QString c = column.trimmed().toUpper();
    if (!c.isEmpty() && !m_campos.contains(c))
        m_campos << c;
}

namespace {

// One hook shared by the edits of the whole program. It stays empty until SetChooser() is called,
// and Search() then uses defaultChooser.
TEdit_Codigo_Search_QZM::Chooser &chooserHook()
{
    static TEdit_Codigo_Search_QZM::Chooser hook;
    return hook;
}

// Decides who answers for plans and company flags. A company kind left out of this list would pass
// plan questions on to its master and answer false to GetIncorporadoras() and the like.
bool isCompanyKind(TTipoCodigo k)
{
    return k == tcEmpresas || k == tcEmpresasMatriz || k == tcEmpresas_Filiais || k == tcEmpresasMatrizMesmoPlano
        || k == tcEmpresasMesmoPlanoContasIncorp || k == tcEmpresasMesmoPlanoContas;
}

// The lookup window of the default chooser: the kind's rows in a grid with
// an incremental filter over every column. Enter or a double click chooses:
// the code goes into the edit, which looks it up and takes the focus back.
// Escape closes without choosing. Non-modal: the screen goes on meanwhile.
class LookupWindow : public QWidget {
public:
    LookupWindow(TEdit_Codigo_Search_QZM *edit, TDAOFactory *rows)
        : QWidget(edit->window(), Qt::Window), m_edit(edit), m_rows(rows)
    {
        setAttribute(Qt::WA_DeleteOnClose);
        setObjectName(QStringLiteral("frLookup"));
        const LookupKind &k = edit->Kind();
        setWindowTitle(QStringLiteral("Consulta - ") + k.titulo);
        // The window takes ownership of the rows, so they live as long as it does. Search() looks
        // at this parent afterwards to know that it must not delete them.
        rows->setParent(this);

        auto *lay = new QVBoxLayout(this);
        auto *lb = new QLabel(QStringLiteral("Procurar:"), this);
        m_filtro = new QLineEdit(this);
        m_filtro->setObjectName(QStringLiteral("edProcurar"));
        lb->setBuddy(m_filtro);
        m_grid = new QTableView(this);
        m_grid->setObjectName(QStringLiteral("grConsulta"));
        m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
        m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_grid->verticalHeader()->hide();
        lay->addWidget(lb);
        lay->addWidget(m_filtro);
        lay->addWidget(m_grid, 1);

        ClientDataSet &ds = rows->DataSet();
        for (const auto &c : k.columns)
            if (ds.FindField(c.name))
                ds.SetDisplayLabel(c.name, c.caption);
        m_model = new DataSetModel(&ds, this);
        m_proxy = new QSortFilterProxyModel(this);
        m_proxy->setSourceModel(m_model);
        m_proxy->setFilterCaseSensitivity(Qt::CaseInsensitive);
        // Column -1 makes the proxy match over the whole row, so text in a column hidden below
        // also keeps its row in the list.
        m_proxy->setFilterKeyColumn(-1);
        m_grid->setModel(m_proxy);
        // Only the kind's columns show, at their widths.
        for (int col = 0; col < m_model->columnCount(); ++col) {
            const QString name = ds.FieldDefs()[size_t(col)].name;
            int width = -1;
            for (const auto &c : k.columns)
                if (c.name.compare(name, Qt::CaseInsensitive) == 0)
                    width = c.width;
            // A width of 0 in the kind's list shows the column at the view's default width. When
            // the kind lists no columns, nothing is hidden.
            if (width < 0 && !k.columns.isEmpty())
                m_grid->hideColumn(col);
            else if (width > 0)
                m_grid->setColumnWidth(col, width);
        }
        // Filtering can remove the current row, so the first match is selected again; typing and
        // then pressing Enter chooses it without touching the grid.
        connect(m_filtro, &QLineEdit::textChanged, this, [this](const QString &t) {
            m_proxy->setFilterFixedString(t);
            if (m_proxy->rowCount() > 0)
                m_grid->selectRow(0);
        });
        connect(m_grid, &QTableView::doubleClicked, this, [this](const QModelIndex &) { escolher(); });
        // Both widgets share one filter, so Enter and Escape work from either. Up and Down are
        // taken only from the text edit, where they move the grid's selection while the typing
        // focus stays; in the grid they keep their usual meaning.
        m_filtro->installEventFilter(this);
        m_grid->installEventFilter(this);
        if (m_proxy->rowCount() > 0)
            m_grid->selectRow(0);
        resize(640, 420);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            auto *ke = static_cast<QKeyEvent *>(event);
            switch (ke->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                escolher();
                return true;
            case Qt::Key_Escape:
                close();
                return true;
            case Qt::Key_Down:
            case Qt::Key_Up:
                if (watched == m_filtro) {
                    // With no current row the count starts at -1, so Down goes to row 0. At the
                    // last row Down stays there, and Up at row 0 stays at 0.
                    const int row = m_grid->currentIndex().isValid() ? m_grid->currentIndex().row() : -1;
                    const int next = qBound(0, row + (ke->key() == Qt::Key_Down ? 1 : -1), m_proxy->rowCount() - 1);
                    if (m_proxy->rowCount() > 0)
                        m_grid->selectRow(next);
                    return true;
                }
                break;
            default:
                break;
            }
        }
        return QWidget::eventFilter(watched, event);
    }

private:
    void escolher()
    {
        const QModelIndex cur = m_grid->currentIndex();
        if (!cur.isValid() || !m_edit) {
            close();
            return;
        }
        // The grid's row numbers are those of the filtered view. If the filter leaves only source
        // row 7, the grid shows it as row 0, and reading row 0 of the model would give another
        // record's code.
        const int sourceRow = m_proxy->mapToSource(cur).row();
        ClientDataSet &ds = m_rows->DataSet();
        const auto key = ds.FindField(m_edit->Kind().keyColumn);
        QString code;
        if (key) {
            const QModelIndex idx = m_model->index(sourceRow, key->Index());
            code = m_model->data(idx, Qt::EditRole).toString();
        }
        // The edit pointer and the code are held in locals before close(), because closing sets
        // the window up for deletion together with its rows. The edit is tested again since it may
        // be gone by then.
        QPointer<TEdit_Codigo_Search_QZM> edit = m_edit;
        close();
        if (edit && !code.isEmpty()) {
            edit->SetCodigo(code);
            edit->Validar();
            edit->setFocus(Qt::OtherFocusReason);
        }
    }

    QPointer<TEdit_Codigo_Search_QZM> m_edit;
    TDAOFactory *m_rows;
    QLineEdit *m_filtro;
    QTableView *m_grid;
    DataSetModel *m_model;
    QSortFilterProxyModel *m_proxy;
};

QVariant defaultChooser(TEdit_Codigo_Search_QZM &edit, TDAOFactory &rows)
{
    // Non-modal: the choice arrives later, through the window.
    auto *w = new LookupWindow(&edit, &rows);
    w->show();
    w->raise();
    w->activateWindow();
    // The null result makes Search() return false even though the window is open; a false there
    // means that no code has been set yet.
    return QVariant();
}

int g_masterDepth = 0;   // guards a chain of masters that loops back

} // namespace

// ---------------------------------------------------------------------------

TEdit_Codigo_Search_QZM::TEdit_Codigo_Search_QZM(QWidget *parent) : QLineEdit(parent)
{
    m_exit = new ControlExit(this);
    connect(m_exit, &ControlExit::entered, this, &TEdit_Codigo_Search_QZM::OnEnter);
    connect(m_exit, &ControlExit::leaving, this, &TEdit_Codigo_Search_QZM::onLeaving);
    connect(m_exit, &ControlExit::exited, this, &TEdit_Codigo_Search_QZM::OnExit);
    connect(this, &QLineEdit::textChanged, this, &TEdit_Codigo_Search_QZM::onTextChanged);
    SetTipoCodigo(tcNenhum);
}

TEdit_Codigo_Search_QZM::~TEdit_Codigo_Search_QZM() = default;

// A record of the old kind means nothing under the new one, so it is dropped and the next Vale()
// looks the code up again. The typed text stays as it is, and the digit validator is created once
// and reused.
void TEdit_Codigo_Search_QZM::SetTipoCodigo(TTipoCodigo kind)
{
    m_tipo = kind;
    const LookupKind &k = Kind();
    // Integer codes take digits only; text codes anything.
    if (!m_digitsOnly)
        m_digitsOnly = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
    setValidator(k.keyIsText ? nullptr : m_digitsOnly);
    clearFound();
    m_looked = false;
    updatePainel();
}

// Zero or a negative number lifts the limit by going back to 32767, the default length of a
// QLineEdit.
void TEdit_Codigo_Search_QZM::SetDigitos(int digits)
{
    m_digitos = qMax(0, digits);
    setMaxLength(m_digitos > 0 ? m_digitos : 32767);
}

// An edit given as its own master is left with none. Longer loops, such as two edits that name
// each other, are accepted here and stopped by g_masterDepth when a value is asked for.
void TEdit_Codigo_Search_QZM::SetEditMaster(TEdit_Codigo_Search_QZM *master)
{
    if (master == this)
        master = nullptr;
    m_master = master;
    m_looked = false;
}

void TEdit_Codigo_Search_QZM::SetPainelDescricao(QLabel *painel)
{
    m_painel = painel;
    updatePainel();
}

void TEdit_Codigo_Search_QZM::SetBotaoSearch(QAbstractButton *button)
{
    // The former button must lose its connection, or its click would go on starting this edit's
    // search.
    if (m_botao)
        disconnect(m_botao, nullptr, this, nullptr);
    m_botao = button;
    if (button) {
        // Without focus of its own, a click on the button leaves the focus in the edit, so the
        // search starts before the edit is left.
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QAbstractButton::clicked, this, [this] { Search(); });
    }
}

void TEdit_Codigo_Search_QZM::SetAceitaRetornoNulo(bool on)
{
    m_aceitaNulo = on;
    // The verdict kept in m_inconsistente was reached under the old setting, so it has to be
    // worked out again; the setters next to this one do the same for the same reason.
    m_looked = false;
}

void TEdit_Codigo_Search_QZM::SetAceitaNaoCadastrado(bool on)
{
    m_aceitaNaoCadastrado = on;
    m_looked = false;
}

void TEdit_Codigo_Search_QZM::AceitaEmpresaMaster(bool on)
{
    m_aceitaEmpresaMaster = on;
    m_looked = false;
}

QString TEdit_Codigo_Search_QZM::CampoRetorno() const
{
    return m_campoRetorno.isEmpty() ? Kind().keyColumn : m_campoRetorno;
}

QString TEdit_Codigo_Search_QZM::Codigo() const
{
    return text().trimmed();
}

void TEdit_Codigo_Search_QZM::SetCodigo(const QString &code)
{
    setText(code.trimmed());
}

// Reads the typed text alone, with no lookup. Blank, non-numeric and overflowing text give 0, and
// SetValorInteger(0) blanks the edit, so 0 stands for no code both ways.
int TEdit_Codigo_Search_QZM::ValorInteger() const
{
    bool ok = false;
    const int v = Codigo().toInt(&ok);
    return ok ? v : 0;
}

void TEdit_Codigo_Search_QZM::SetValorInteger(int value)
{
    SetCodigo(value == 0 ? QString() : QString::number(value));
}

// Null covers a blank edit, a refused code and a code accepted although it is not registered,
// which passes Vale() but has no record to read. A plain code edit returns a number when the text
// is one, so "0012" gives 12 and "A12" gives the text.
QVariant TEdit_Codigo_Search_QZM::Valor()
{
    if (IsBlank() || !Vale())
        return QVariant();
    if (m_tipo == tcNenhum) {
        // A plain code edit: the code itself.
        bool ok = false;
        const qlonglong n = Codigo().toLongLong(&ok);
        return ok ? QVariant(n) : QVariant(Codigo());
    }
    if (!m_found)
        return QVariant();
    return Campo(CampoRetorno());
}

// The edit's own connection wins over the default one. With neither, it throws instead of
// returning, so callers need no null test.
Connection &TEdit_Codigo_Search_QZM::GetConnection() const
{
    if (m_connection)
        return *m_connection;
    Connection *c = Connection::defaultConnection();
    if (!c)
        throw EDatabase("Nenhuma conexão com o banco de dados foi aberta.");
    return *c;
}

TDAOFactory *TEdit_Codigo_Search_QZM::Registro() const
{
    return m_found;
}

// Reads the record already found and does not look anything up; a caller that needs a current
// answer calls Vale() first. A missing record and a missing column both give null.
QVariant TEdit_Codigo_Search_QZM::Campo(const QString &column) const
{
    if (!m_found)
        return QVariant();
    const auto f = m_found->DataSet().FindField(column);
    return f ? f->AsVariant() : QVariant();
}

QString TEdit_Codigo_Search_QZM::Descricao() const
{
    const QString d = Kind().descColumn;
    return d.isEmpty() ? QString() : Campo(d).toString();
}

void TEdit_Codigo_Search_QZM::SetOnGetReferencia(TGetReferencia handler)
{
    m_getReferencia = std::move(handler);
    m_looked = false;
}

// Vale() calls the handler again even when nothing was typed, to compare its answer with the last
// one, so the handler should be cheap and give the same text while nothing has changed.
QString TEdit_Codigo_Search_QZM::GetReferencia()
{
    return m_getReferencia ? m_getReferencia(*this).trimmed() : QString();
}

// --- looking up ------------------------------------------------------------------

void TEdit_Codigo_Search_QZM::onTextChanged()
{
    m_looked = false;
    // The record goes as soon as the trimmed code differs from the one looked up, so the panel
    // does not describe another code. Adding a space at the end keeps it. No query is made while
    // typing.
    if (m_found && Codigo() != m_lookedCode) {
        clearFound();
        updatePainel();
    }
    emit OnChange();
}

// The manager is deleted at once, so a pointer taken from Registro() or handed to AfterSearch is
// good only until the next lookup, a change of kind or a changed code.
void TEdit_Codigo_Search_QZM::clearFound()
{
    delete m_found;
    m_found = nullptr;
}

// False means that the kind depends on a master that cannot answer yet. A kind without a master
// returns true with a null value, so callers must test the result and not the value.
bool TEdit_Codigo_Search_QZM::masterValue(QVariant *value)
{
    *value = QVariant();
    const LookupKind &k = Kind();
    switch (k.master) {
    case TMasterLookup::None:
        return true;
    case TMasterLookup::CodigoMaster: {
        TEdit_Codigo_Search_QZM *m = EditMaster();
        // The depth test ends a loop of masters. If A and B name each other, each question adds
        // one to the counter, and past 8 the innermost call gives up and reports a missing master.
        if (!m || m->IsBlank() || g_masterDepth > 8)
            return false;
        ++g_masterDepth;
        const QVariant v = m->Valor();
        --g_masterDepth;
        if (v.isNull())
            return false;
        *value = v;
        return true;
    }
    // This kind needs two keys, the master's value and then that of the master's own master, in
    // that order in the list; one missing value refuses both.
    case TMasterLookup::CodigoMasterEMestre: {
        TEdit_Codigo_Search_QZM *m = EditMaster();
        TEdit_Codigo_Search_QZM *mm = m ? m->EditMaster() : nullptr;
        if (!m || !mm || m->IsBlank() || mm->IsBlank() || g_masterDepth > 8)
            return false;
        ++g_masterDepth;
        const QVariant v = m->Valor(), vm = mm->Valor();
        --g_masterDepth;
        if (v.isNull() || vm.isNull())
            return false;
        *value = QVariantList{v, vm};
        return true;
    }
    case TMasterLookup::PlanoContas:
    case TMasterLookup::PlanoCentroCustos:
    case TMasterLookup::PlanoHistoricos: {
        // A plan of 0 means that the company or master has none, so it counts as a missing master
        // and lookup() shows the message for that plan.
        const int plano = planoDoMaster(k.master);
        if (plano <= 0)
            return false;
        *value = plano;
        return true;
    }
    }
    return false;
}

int TEdit_Codigo_Search_QZM::planoDoMaster(TMasterLookup which)
{
    const TTipoCodigo planKind = which == TMasterLookup::PlanoContas      ? tcPlanoContas
                                 : which == TMasterLookup::PlanoCentroCustos ? tcPlanoCentroCustos
                                                                            : tcPlanoHistorico;
    // An explicit plan given to this edit wins over its master.
    const int own = which == TMasterLookup::PlanoContas      ? m_planoContas
                    : which == TMasterLookup::PlanoCentroCustos ? m_planoCentros
                                                               : m_planoHistoricos;
    // Only a negative number means that no plan was set here. An explicit 0 also wins over the
    // master, and masterValue() then reports that there is no plan.
    if (own >= 0)
        return own;
    TEdit_Codigo_Search_QZM *m = EditMaster();
    if (!m || g_masterDepth > 8)
        return 0;
    ++g_masterDepth;
    const int plano = m->GetCodPlanoEmpresa(planKind);
    --g_masterDepth;
    return plano;
}

QString TEdit_Codigo_Search_QZM::mensagemNaoCadastrado() const
{
    return QStringLiteral("Código %1 não cadastrado.").arg(Codigo());
}

// Gathers the code, the master's value and the reference, reaches a verdict and stores all of it
// for Vale() to compare later. The tests run from cheap to costly: blank, plain edit, kind not
// available, missing master, not a number, and only then the query. A blank code is therefore
// judged by m_aceitaNulo alone, whatever the master says.
void TEdit_Codigo_Search_QZM::lookup()
{
    // The BeforeSearch, AfterSearch and reference handlers receive this edit and may call Vale()
    // or Validar(); this keeps them from starting a second lookup inside the first.
    if (m_inLookup)
        return;
    m_inLookup = true;
    clearFound();
    m_mensagem.clear();
    const QString code = Codigo();
    const LookupKind &k = Kind();

    TCamposProcurar campos;
    if (BeforeSearch)
        BeforeSearch(*this, campos);

    QVariant master;
    const bool temMaster = masterValue(&master);
    const QString referencia = GetReferencia();
    bool inconsistente = false;

    if (code.isEmpty()) {
        inconsistente = !m_aceitaNulo;
        if (inconsistente)
            m_mensagem = QStringLiteral("O código deve ser informado.");
    } else if (m_tipo == tcNenhum) {
        // A plain code edit: any code goes.
    } else if (!k.available()) {
        inconsistente = true;
        m_mensagem = QStringLiteral("A consulta de %1 ainda não está disponível.").arg(k.titulo.toLower());
    } else if (!temMaster) {
        inconsistente = true;
        switch (k.master) {
        case TMasterLookup::PlanoContas:
            m_mensagem = QStringLiteral("Informe antes uma empresa com plano de contas.");
            break;
        case TMasterLookup::PlanoCentroCustos:
            m_mensagem = QStringLiteral("Informe antes uma empresa com plano de centros de custos.");
            break;
        case TMasterLookup::PlanoHistoricos:
            m_mensagem = QStringLiteral("Informe antes uma empresa com plano de históricos.");
            break;
        default:
            m_mensagem = QStringLiteral("Informe antes o código de que este depende.");
            break;
        }
    } else {
        QVariant value;
        // Integer keys are looked up as numbers, so "0012" finds code 12. Text that is not a
        // number, or is too large for 64 bits, is reported as not registered without a query.
        if (k.keyIsText) {
            value = code;
        } else {
            bool ok = false;
            const qlonglong n = code.toLongLong(&ok);
            if (ok)
                value = n;
        }
        if (!value.isValid()) {
            inconsistente = true;
            m_mensagem = mensagemNaoCadastrado();
        } else {
            try {
                PedidoLookup pedido;
                pedido.master = master;
                pedido.codigo = value;
                pedido.referencia = referencia;
                pedido.conexao = m_connection;
                pedido.nome = QStringLiteral("Registro_") + objectName();
                TDAOFactory *mgr = abreLookup(this, k, pedido);
                if (mgr->IsEmpty()) {
                    delete mgr;
                    // When unregistered codes are accepted, the code passes but m_found stays
                    // null, so the description and the fields read as empty.
                    inconsistente = !m_aceitaNaoCadastrado;
                    if (inconsistente)
                        m_mensagem = mensagemNaoCadastrado();
                } else {
                    m_found = mgr;
                }
            } catch (const std::exception &e) {
                // A database failure becomes a refusal with a message, so leaving the edit does
                // not throw and the code is not accepted unchecked.
                inconsistente = true;
                m_mensagem = QStringLiteral("Não foi possível consultar o código %1: %2")
                                 .arg(code, QString::fromUtf8(e.what()));
            }
        }
    }

    // For a branch edit the master is the head company, and the query may return that company
    // itself. Unless AceitaEmpresaMaster allows it, typing 5 under master 5 is refused and the
    // record dropped.
    if (m_found && !m_aceitaEmpresaMaster && m_tipo == tcEmpresas_Filiais && master.isValid() &&
        master.toLongLong() == code.toLongLong()) {
        clearFound();
        inconsistente = true;
        m_mensagem = QStringLiteral("A empresa %1 é a própria empresa matriz; informe uma filial.").arg(code);
    }
    // The snapshot that Vale() compares with. It is stored for refused codes too, so a wrong code
    // is not queried again until something changes.
    m_lookedCode = code;
    m_lookedMaster = master;
    m_lookedReferencia = referencia;
    m_looked = true;
    updatePainel();
    // The hook can only add a refusal: setting marcar marks the code as inconsistent, while
    // leaving it false does not clear an earlier one. The record stays loaded and m_mensagem stays
    // as it was.
    if (m_found && AfterSearch) {
        bool marcar = false;
        AfterSearch(*this, m_found, marcar);
        if (marcar)
            inconsistente = true;
    }
    m_inconsistente = inconsistente;
    m_inLookup = false;
}

bool TEdit_Codigo_Search_QZM::Vale()
{
    bool stale = !m_looked || Codigo() != m_lookedCode;
    if (!stale && !m_inLookup) {
        // The master or the reference may have changed since.
        QVariant master;
        masterValue(&master);
        // The text may be the same while its meaning changed. If the company in the master goes
        // from plan 1 to plan 2, account 100 has to be found again under plan 2.
        stale = master != m_lookedMaster || GetReferencia() != m_lookedReferencia;
    }
    // During a lookup the stored verdict is returned as it stands, since a new lookup would return
    // at once anyway.
    if (stale && !m_inLookup)
        lookup();
    return !m_inconsistente;
}

// Forces a new query even for an unchanged code, so a record altered in the database since the
// last lookup is read again.
bool TEdit_Codigo_Search_QZM::Validar()
{
    m_looked = false;
    lookup();
    const bool ok = !m_inconsistente;
    emit validated(ok);
    return ok;
}

// The description of the current record comes first; the list of chosen codes shows only when
// there is no description.
void TEdit_Codigo_Search_QZM::updatePainel()
{
    if (!m_painel)
        return;
    QString texto = Descricao();
    if (texto.isEmpty() && !m_multiList.isEmpty()) {
        QStringList nums;
        for (int v : m_multiList)
            nums << QString::number(v);
        texto = QStringLiteral("Selecionados: ") + nums.join(QStringLiteral(", "));
    }
    m_painel->setText(texto);
}

// The code is checked on any exit, but only a forward one shows the message and brings the focus
// back, so a person can step back out of a wrong code. OnValidar is asked only about a code that
// passed Vale(). A refusal with an empty message returns the focus without a dialog. The signal
// goes out in both directions.
void TEdit_Codigo_Search_QZM::onLeaving(TExitKind kind)
{
    bool ok = Vale();
    if (isForwardExit(kind)) {
        if (!ok) {
            if (!m_mensagem.isEmpty())
                DlgWarOk(m_mensagem);
        } else if (OnValidar) {
            bool valido = true;
            OnValidar(*this, valido);
            ok = valido;
        }
        if (!ok) {
            // Back to the edit once the focus change is over.
            QPointer<TEdit_Codigo_Search_QZM> self(this);
            // Setting the focus at once would compete with the change still in progress. By the
            // time the timer fires the edit may be hidden or disabled, hence the tests.
            QTimer::singleShot(0, this, [self] {
                if (self && self->isVisible() && self->isEnabled()) {
                    self->setFocus(Qt::OtherFocusReason);
                    self->selectAll();
                }
            });
        }
    }
    emit validated(ok);
}

// --- searching -------------------------------------------------------------------

TDAOFactory *TEdit_Codigo_Search_QZM::AbrirConsulta(QObject *owner)
{
    const LookupKind &k = Kind();
    if (!k.available())
        return nullptr;
    // No code goes into the request, which is what sets it apart from the one in lookup(). A
    // missing master is not refused here: its value stays null, and Search() tests for it
    // beforehand. Errors on opening pass to the caller.
    PedidoLookup pedido;
    masterValue(&pedido.master);
    pedido.referencia = GetReferencia();
    pedido.conexao = m_connection;
    pedido.nome = QStringLiteral("Consulta_") + k.name;
    return abreLookup(owner, k, pedido);
}

void TEdit_Codigo_Search_QZM::SetChooser(Chooser chooser)
{
    chooserHook() = std::move(chooser);
}

void TEdit_Codigo_Search_QZM::SetSearchManager(TDAOFactory *mgr)
{
    m_searchMgr = mgr;
}

// Tries a search screen first, by the class set on this edit or else the one named by the search
// manager, and falls back to the chooser over the kind's rows. True means that a code was chosen
// and set, not that it passed validation; false also covers screens and windows that deliver the
// code later.
bool TEdit_Codigo_Search_QZM::Search()
{
    QString screen = m_searchClass;
    if (screen.isEmpty() && m_searchMgr)
        screen = m_searchMgr->GetSearch();
    if (!screen.isEmpty()) {
        // The search screen hands the code back itself (SetCodigo + Validar).
        TPackagesUtil::CarregaFormParamsObj(screen, this, TListaObj());
        return false;
    }
    const LookupKind &k = Kind();
    if (!k.available()) {
        DlgWarOk(QStringLiteral("A consulta de %1 ainda não está disponível.").arg(k.titulo.toLower()));
        return false;
    }
    QVariant master;
    if (!masterValue(&master)) {
        lookup();   // for the message about the missing master
        DlgWarOk(m_mensagem.isEmpty() ? QStringLiteral("Informe antes o código de que este depende.") : m_mensagem);
        return false;
    }
    TCamposProcurar campos;
    if (BeforeSearch)
        BeforeSearch(*this, campos);
    TDAOFactory *rows = nullptr;
    try {
        rows = AbrirConsulta(nullptr);
    } catch (const std::exception &e) {
        DlgErrOk(QStringLiteral("Não foi possível abrir a consulta: %1").arg(QString::fromUtf8(e.what())));
        return false;
    }
    // The chooser may delete the rows itself, and the guard then turns null. Rows that survive
    // without a parent belong to nobody and are deleted here.
    QPointer<TDAOFactory> guard(rows);
    const Chooser &hook = chooserHook();
    const QVariant chosen = hook ? hook(*this, *rows) : defaultChooser(*this, *rows);
    // A chooser that kept the rows (the lookup window) owns them now.
    if (guard && !guard->parent())
        delete rows;
    if (!chosen.isValid() || chosen.isNull())
        return false;
    SetCodigo(chosen.toString());
    Validar();
    return true;
}

// --- multi-selection ---------------------------------------------------------------

bool TEdit_Codigo_Search_QZM::AdicionarMultiSelecao()
{
    // Stores the return column as an integer, so a code whose value is not a number is refused and
    // stays in the edit. A code already in the list is not repeated, yet the edit is cleared and
    // the signal sent as for a new one.
    if (IsBlank() || !Vale())
        return false;
    bool ok = false;
    const int v = Valor().toInt(&ok);
    if (!ok)
        return false;
    if (!m_multiList.contains(v))
        m_multiList << v;
    // The edit is free for the next code; the panel lists the chosen ones.
    clear();
    // Has to follow clear(), which drops the found record; before that the panel would still show
    // its description instead of the list.
    updatePainel();
    emit multiSelecaoChanged();
    return true;
}

void TEdit_Codigo_Search_QZM::LimparMultiSelecao()
{
    if (m_multiList.isEmpty())
        return;
    m_multiList.clear();
    updatePainel();
    emit multiSelecaoChanged();
}

// Adds the code still in the edit to the stored ones, without changing the list, so a person who
// typed a single code need not press F11. The cast is there because Vale() may run a lookup.
QList<int> TEdit_Codigo_Search_QZM::codigosSelecionados() const
{
    QList<int> out = m_multiList;
    auto *self = const_cast<TEdit_Codigo_Search_QZM *>(this);
    if (!IsBlank() && self->Vale()) {
        bool ok = false;
        const int v = self->Valor().toInt(&ok);
        if (ok && !out.contains(v))
            out << v;
    }
    return out;
}

// Codes 3 and 7 give 3,7. With nothing selected the text is empty, which a caller has to test
// before placing it in an IN list.
QString TEdit_Codigo_Search_QZM::GetSQLMultiSelectInteger() const
{
    QStringList parts;
    for (int v : codigosSelecionados())
        parts << QString::number(v);
    return parts.join(QLatin1Char(','));
}

// The same codes between quotes, '3','7', for columns that keep the number as text.
QString TEdit_Codigo_Search_QZM::GetSQLMultiSelectString() const
{
    QStringList parts;
    for (int v : codigosSelecionados())
        parts << QLatin1Char('\'') + QString::number(v) + QLatin1Char('\'');
    return parts.join(QLatin1Char(','));
}

// --- company answers ------------------------------------------------------------------

int TEdit_Codigo_Search_QZM::companyInt(const char *column)
{
    // Vale() comes before the test of m_found, because it is what loads the record. A null,
    // missing or non-numeric column gives 0, the same as no plan.
    if (IsBlank() || !Vale() || !m_found)
        return 0;
    return Campo(QString::fromLatin1(column)).toInt();
}

bool TEdit_Codigo_Search_QZM::companyFlag(const char *column)
{
    if (IsBlank() || !Vale() || !m_found)
        return false;
    // Only the text TRUE counts, in any case; a column that is missing or null gives false.
    return Campo(QString::fromLatin1(column)).toString().compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0;
}

// Answers from the nearest source: the plan set on this edit, then its own record if it is a
// company, then its own code if it is a plan of that kind, then a configuration or template
// record, and at last the master. An account edit under a company whose BDCODPLAPADRAO is 12 gets
// 12 from that company. A company answers even with 0 and does not ask its master.
int TEdit_Codigo_Search_QZM::GetCodPlanoEmpresa(TTipoCodigo planKind)
{
    const int own = planKind == tcPlanoContas         ? m_planoContas
                    : planKind == tcPlanoCentroCustos ? m_planoCentros
                    : planKind == tcPlanoHistorico    ? m_planoHistoricos
                                                      : -1;
    if (own >= 0)
        return own;
    if (isCompanyKind(m_tipo)) {
        switch (planKind) {
        case tcPlanoContas: return companyInt("BDCODPLAPADRAO");
        case tcPlanoCentroCustos: return companyInt("BDCODCENTROS");
        case tcPlanoHistorico: return companyInt("BDCODHIST");
        case tcConfOnline: return companyInt("BDCODPLANOONLINE");
        default: return 0;
        }
    }
    // A plan edit gives its own code for its plan kind.
    if (m_tipo == planKind)
        return (IsBlank() || !Vale()) ? 0 : ValorInteger();
    // An online-plan configuration and an entry template name the three
    // plans they use together.
    if (m_tipo == tcConfOnline || m_tipo == tcPlanilhas) {
        switch (planKind) {
        case tcPlanoContas: return companyInt("BDCODPLAPADRAO");
        case tcPlanoHistorico: return companyInt("BDCODHIST");
        // The cost centre column has a different name in each of the two tables, so the kind has
        // to be tested.
        case tcPlanoCentroCustos: return companyInt(m_tipo == tcPlanilhas ? "BDCODCENTROS" : "BDCODCENTRO");
        // Only the template reaches this with a value; a configuration edit has already answered
        // with its own code above.
        case tcConfOnline: if (m_tipo == tcPlanilhas) return companyInt("BDCODPLANOONLINE"); break;
        default: break;
        }
    }
    TEdit_Codigo_Search_QZM *m = EditMaster();
    if (!m || g_masterDepth > 8)
        return 0;
    ++g_masterDepth;
    const int plano = m->GetCodPlanoEmpresa(planKind);
    --g_masterDepth;
    return plano;
}

int TEdit_Codigo_Search_QZM::GetCodigoPlanoContas() { return GetCodPlanoEmpresa(tcPlanoContas); }
int TEdit_Codigo_Search_QZM::GetCodigoPlanoCentroCustos() { return GetCodPlanoEmpresa(tcPlanoCentroCustos); }
int TEdit_Codigo_Search_QZM::GetCodigoPlanoHistoricos() { return GetCodPlanoEmpresa(tcPlanoHistorico); }
int TEdit_Codigo_Search_QZM::GetCodigoPlanoOnline() { return GetCodPlanoEmpresa(tcConfOnline); }

// Companies answer from their record, even with 0; any other kind passes the question up the chain
// of masters.
int TEdit_Codigo_Search_QZM::GetCodigoContaReferencial()
{
    if (isCompanyKind(m_tipo))
        return companyInt("BDCODPLAPADRAOREF");
    TEdit_Codigo_Search_QZM *m = EditMaster();
    if (!m || g_masterDepth > 8)
        return 0;
    ++g_masterDepth;
    const int plano = m->GetCodigoContaReferencial();
    --g_masterDepth;
    return plano;
}

bool TEdit_Codigo_Search_QZM::GetIncorporadoras() { return isCompanyKind(m_tipo) && companyFlag("BDINCORPORADORAS"); }
bool TEdit_Codigo_Search_QZM::getProdutorRural() { return isCompanyKind(m_tipo) && companyFlag("BDPRODUTORRURAL"); }
bool TEdit_Codigo_Search_QZM::getCarneLeao() { return isCompanyKind(m_tipo) && companyFlag("BDCARNELEAO"); }
// These two do not ask for a company kind, so any record that has the column can answer; one
// without it gives false.
bool TEdit_Codigo_Search_QZM::GetContaEmpreendimentosImob() { return companyFlag("BDCTAEMPREENDIMENTOSIMOB"); }
bool TEdit_Codigo_Search_QZM::GetContaUnidadeImob() { return companyFlag("BDCTAUNIDADEIMOB"); }

QString TEdit_Codigo_Search_QZM::GetClassificacao()
{
    if (IsBlank() || !Vale() || !m_found)
        return QString();
    return Campo(QStringLiteral("BDCTALON")).toString();
}

// --- keys ------------------------------------------------------------------------------

void TEdit_Codigo_Search_QZM::keyPressEvent(QKeyEvent *event)
{
    // The keypad flag is taken out so that it does not count as a modifier in the F3 test.
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_F3 && mods == Qt::NoModifier) {
        Search();
        event->accept();
        return;
    }
    // F11 is taken only while multi-selection is on: alone it adds the current code, with Ctrl it
    // empties the list. Otherwise it goes on to the line edit.
    if (event->key() == Qt::Key_F11 && m_multi) {
        if (mods & Qt::ControlModifier)
            LimparMultiSelecao();
        else
            AdicionarMultiSelecao();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

// ---------------------------------------------------------------------------

TEdit_Codigo_Search_ZorvantA::TEdit_Codigo_Search_ZorvantA(QWidget *parent) : TEdit_Codigo_Search_QZM(parent) {}

// Maps a formula plan kind to the class name of its report screen, so tcPlanoFormulaDRE gives
// TfrRelDRE. Other kinds give an empty string, which the caller must test before opening a screen.
QString TEdit_Codigo_Search_ZorvantA::GetChamaRelatorio(TTipoCodigo tipoPlano)
{
    switch (tipoPlano) {
    case tcPlanoFormulaDID: return QStringLiteral("TfrRelDID");
    case tcPlanoFormulaDRE: return QStringLiteral("TfrRelDRE");
    case tcPlanoFormulaDLPA: return QStringLiteral("TfrRelDLPA");
    case tcPlanoFormulaDMPL: return QStringLiteral("TfrRelDMPL");
    case tcPlanoFormulaDMPL_CPC26: return QStringLiteral("TfrRelDMPLCPC26");
    case tcPlanoFormulaDOAR: return QStringLiteral("TfrRelDOAR");
    case tcPlanoFormulaDFC: return QStringLiteral("TfrRelDFC");
    case tcPlanoFormulaDVA: return QStringLiteral("TfrRelDVA");
    case tcPlanoFormulaResEconomico: return QStringLiteral("TfrRelBalancoResultadoEconomico");
    case tcPlanoFormulaDRA: return QStringLiteral("TfrRelDRA");
    case tcPlanoFormulaDemonstracaoMensal: return QStringLiteral("TfrRelDMP");
    case tcPlanoFormulaBalancoPatrimonial: return QStringLiteral("TfrRelBalancoPatrimonial");
    default: return QString();
    }
}

} // namespace zorv
