/*
 * Runs a list screen: a toolbar, a search line, a bar describing the active filters, a grid and a
 * record count, all over one data factory obtained in FormCreate. The rows come from a base
 * statement plus named SQL conditions, and named tests in memory can hide some of the rows read.
 * Typed text either moves the grid to a match or, with the filter button down, becomes one of
 * those conditions. Filter changes end in AplicaCondicoesSQL, which reads again, or
 * AplicaCondicoesMemoria, which only tests the rows again. The same screen also works as a lookup
 * that hands the code of the chosen row to an edit and closes.
 */
#include "platform/ui/TfrConsulta_Padrao_QZM.h"
#include "platform/db/Dialect.h"

#include "platform/accounting/TFiltroLancamentoMGR.h"
#include "platform/db/Sql.h"
#include "platform/db/ConsultaPorChaves.h"
#include "platform/ui/TFieldsContainer.h"
#include "platform/db/TDAOFactory.h"
#include "platform/rtl/ListaObj.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TControleUsuario.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TPackagesUtil.h"
#include "platform/ui/Toolbar.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace zorv {

namespace {

// These names are the keys of the conditions this screen manages itself. Removing the filter drops
// just these two, so a condition stored under another name stays in force.
const QString kCondFiltro = QStringLiteral("filtro");
const QString kCondPesquisa = QStringLiteral("pesquisa");

// Tells a whole query from a bare condition by its first word, after blanks and opening
// parentheses. "((SELECT a" and "with x" match, while "selecionado = 1" does not, because the word
// must end after "select".
bool isStatement(const QString &sql)
{
    static const QRegularExpression re(QStringLiteral("^\\s*(\\(\\s*)*(select|with)\\b"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(sql).hasMatch();
}

// Used to choose where a search is evaluated: text with a character above 127, such as "café", is
// compared in memory instead of by the database.
bool isAscii(const QString &text)
{
    for (const QChar ch : text)
        if (ch.unicode() > 127)
            return false;
    return true;
}

// The base statement has to accept conditions later, so its ending is removed, with the blanks in
// between: "select 1 ; ;" becomes "select 1 ;" and then "select 1".
QString semPontoEVirgula(QString sql)
{
    sql = sql.trimmed();
    while (sql.endsWith(QLatin1Char(';')))
        sql = sql.left(sql.size() - 1).trimmed();
    return sql;
}

QFrame *painel(QWidget *parent, const QString &name)
{
    auto *f = new QFrame(parent);
    f->setObjectName(name);
    return f;
}

} // namespace

// The build order matters: the toolbar needs layoutTela, the three panels need pnCliente and
// layoutCliente, and the focus proxy needs the grid. Handlers connected before the grid exists
// read the grGrid member when they run, so they find it by then.
TfrConsulta_Padrao_QZM::TfrConsulta_Padrao_QZM(QWidget *parent) : TfrSimples_QZM(parent)
{
    // A query always has a window of its own, also when its owner is a
    // control (the edit whose search it is) or another screen.
    if (parent)
        setWindowFlag(Qt::Window, true);
    // An edit given as owner is also the one that receives the chosen code in RetornaCodigo.
    // SetEditConsulta can set another one later.
    if (auto *edit = qobject_cast<QLineEdit *>(parent))
        FEditConsulta = edit;
    resize(900, 560);

    layoutTela = new QVBoxLayout(this);
    layoutTela->setContentsMargins(0, 0, 0, 0);
    layoutTela->setSpacing(0);

    montaBarraConsulta();

    pnCliente = new QWidget(this);
    pnCliente->setObjectName(QStringLiteral("pnCliente"));
    layoutCliente = new QVBoxLayout(pnCliente);
    layoutCliente->setContentsMargins(6, 6, 6, 4);
    layoutCliente->setSpacing(4);
    layoutTela->addWidget(pnCliente, 1);

    montaPainelPesquisa();
    montaPainelRegistrosFiltrados();
    montaGradeConsulta();

    // Connected to the application and not to one widget, so onFocusChanged hears about focus
    // changes in other windows too and has to discard them itself.
    connect(qApp, &QApplication::focusChanged, this, &TfrConsulta_Padrao_QZM::onFocusChanged);
    setFocusProxy(grGrid);
}

// The toolbar: editing, filter, print, navigation and close.
void TfrConsulta_Padrao_QZM::montaBarraConsulta()
{
    tbBarraConsulta = new Toolbar(this);
    tbBarraConsulta->setObjectName(QStringLiteral("tbBarraConsulta"));
    Toolbar *tb = tbBarraConsulta;
    spNovo = tb->AddButton(QStringLiteral("spNovo"), QStringLiteral("Novo"), QStringLiteral("Incluir um novo registro"),
                           QStyle::SP_FileIcon, QKeySequence(Qt::Key_Insert));
    spEditar = tb->AddButton(QStringLiteral("spEditar"), QStringLiteral("Editar"),
                             QStringLiteral("Alterar o registro selecionado"), QStyle::SP_FileDialogDetailedView,
                             QKeySequence(Qt::Key_F2));
    spExcluir = tb->AddButton(QStringLiteral("spExcluir"), QStringLiteral("Excluir"),
                              QStringLiteral("Excluir o registro selecionado (Delete na grade)"), QStyle::SP_TrashIcon);
    spExcluirTodos = tb->AddButton(QStringLiteral("spExcluirTodos"), QStringLiteral("Excluir todos"),
                                   QStringLiteral("Excluir todos os registros listados"),
                                   QStyle::SP_DialogDiscardButton);
    // Stays hidden until a screen that wants mass deletion shows it.
    spExcluirTodos->hide();
    tb->AddSeparator(QStringLiteral("spSeparadorEdicao"));
    spFiltrar = tb->AddButton(QStringLiteral("spFiltrar"), QStringLiteral("Filtrar"),
                              QStringLiteral("Filtrar a lista pelo texto da pesquisa"),
                              QStyle::SP_FileDialogContentsView, QKeySequence(Qt::Key_F12), true);
    // Ties each button to the right it needs. The rights take effect in FormShow through
    // AplicaPermissoes, and the click handlers test them again because they can also be reached
    // without the button.
    tb->SetPermissao(spNovo, pmIncluir);
    tb->SetPermissao(spEditar, pmAlterar);
    tb->SetPermissao(spExcluir, pmExcluir);
    tb->SetPermissao(spExcluirTodos, pmExcluir);
    spFiltroRapido = tb->AddButton(QStringLiteral("spFiltroRapido"), QStringLiteral("Manter filtro"),
                                   QStringLiteral("Manter o filtro ao voltar a esta consulta"),
                                   QStyle::SP_DialogApplyButton, QKeySequence(), true);
    spFiltroRapido->hide();
    spRetirarFiltro = tb->AddButton(QStringLiteral("spRetirarFiltro"), QStringLiteral("Retirar filtro"),
                                    QStringLiteral("Retirar o filtro e listar todos os registros"),
                                    QStyle::SP_DialogResetButton, QKeySequence(Qt::Key_F11));
    spAtualizar = tb->AddButton(QStringLiteral("spAtualizar"), QStringLiteral("Atualizar"),
                                QStringLiteral("Ler a lista novamente"), QStyle::SP_BrowserReload,
                                QKeySequence(Qt::Key_F5));
    tb->AddSeparator(QStringLiteral("spSeparadorImpressao"));
    spImpressora = tb->AddButton(QStringLiteral("spImpressora"), QStringLiteral("Imprimir"),
                                 QStringLiteral("Imprimir a lista"), QStyle::SP_FileDialogListView,
                                 QKeySequence(Qt::CTRL | Qt::Key_P));
    tb->SetPermissao(spImpressora, pmImprimir);
    tb->AddSeparator(QStringLiteral("spSeparadorNavegacao"));
    spPrimeiro = tb->AddButton(QStringLiteral("spPrimeiro"), QStringLiteral("Primeiro"),
                               QStringLiteral("Primeiro registro"), QStyle::SP_MediaSkipBackward);
    spAnterior = tb->AddButton(QStringLiteral("spAnterior"), QStringLiteral("Anterior"),
                               QStringLiteral("Registro anterior"), QStyle::SP_MediaSeekBackward);
    spProximo = tb->AddButton(QStringLiteral("spProximo"), QStringLiteral("Próximo"),
                              QStringLiteral("Próximo registro"), QStyle::SP_MediaSeekForward);
    spUltimo = tb->AddButton(QStringLiteral("spUltimo"), QStringLiteral("Último"), QStringLiteral("Último registro"),
                             QStyle::SP_MediaSkipForward);
    tb->AddSeparator(QStringLiteral("spSeparadorFechar"));
    spFechar = tb->AddButton(QStringLiteral("spFechar"), QStringLiteral("Fechar"), QStringLiteral("Fechar a tela (Esc)"),
                             QStyle::SP_DialogCloseButton);
    layoutTela->addWidget(tbBarraConsulta);

    // Buttons.
    connect(spNovo, &QToolButton::clicked, this, [this] { spNovoClick(); });
    connect(spEditar, &QToolButton::clicked, this, [this] { spEditarClick(); });
    connect(spExcluir, &QToolButton::clicked, this, [this] { spExcluirClick(); });
    connect(spExcluirTodos, &QToolButton::clicked, this, [this] { spExcluirTodosClick(); });
    connect(spFiltrar, &QToolButton::clicked, this, [this] { spFiltrarClick(); });
    connect(spRetirarFiltro, &QToolButton::clicked, this, [this] { spRetirarFiltroClick(spRetirarFiltro); });
    connect(spAtualizar, &QToolButton::clicked, this, [this] { spAtualizarClick(); });
    connect(spImpressora, &QToolButton::clicked, this, [this] { spImpressoraClick(); });
    connect(spFechar, &QToolButton::clicked, this, [this] { close(); });
    // 0 first, 1 prior, 2 next, 3 last.
    const auto nav = [this](int para) {
        if (TDAOFactory *m = FDAOFactory; m && m->Active()) {
            switch (para) {
            case 0: m->First(); break;
            case 1: m->Prior(); break;
            case 2: m->Next(); break;
            default: m->Last(); break;
            }
        }
        grGrid->setFocus();
    };
    // Each connection keeps its own copy of nav, so it outlives this method.
    connect(spPrimeiro, &QToolButton::clicked, this, [nav] { nav(0); });
    connect(spAnterior, &QToolButton::clicked, this, [nav] { nav(1); });
    connect(spProximo, &QToolButton::clicked, this, [nav] { nav(2); });
    connect(spUltimo, &QToolButton::clicked, this, [nav] { nav(3); });
}

// The search line and its delayed search.
void TfrConsulta_Padrao_QZM::montaPainelPesquisa()
{
    pnPesquisa = painel(pnCliente, QStringLiteral("pnPesquisa"));
    auto *hp = new QHBoxLayout(pnPesquisa);
    hp->setContentsMargins(0, 0, 0, 0);
    hp->setSpacing(6);
    lbPesquisa = new QLabel(QStringLiteral("Pesquisar:"), pnPesquisa);
    lbPesquisa->setObjectName(QStringLiteral("lbPesquisa"));
    edSearch = new QLineEdit(pnPesquisa);
    edSearch->setObjectName(QStringLiteral("edSearch"));
    edSearch->setPlaceholderText(QStringLiteral("Digite para localizar na coluna selecionada"));
    edSearch->setClearButtonEnabled(true);
    lbPesquisa->setBuddy(edSearch);
    spPesquisaInicio = new QToolButton(pnPesquisa);
    spPesquisaInicio->setObjectName(QStringLiteral("spPesquisaInicio"));
    spPesquisaInicio->setText(QStringLiteral("Início do campo"));
    spPesquisaInicio->setToolTip(QStringLiteral("Ligado: procura o texto no início da coluna; desligado: em qualquer parte"));
    spPesquisaInicio->setCheckable(true);
    spPesquisaInicio->setChecked(true);
    // Without focus of its own, the button leaves the cursor in the search line or the grid when
    // it is clicked.
    spPesquisaInicio->setFocusPolicy(Qt::NoFocus);
    spRepetePesquisa = new QToolButton(pnPesquisa);
    spRepetePesquisa->setObjectName(QStringLiteral("spRepetePesquisa"));
    spRepetePesquisa->setText(QStringLiteral("Próximo (F3)"));
    spRepetePesquisa->setToolTip(QStringLiteral("Localizar a próxima ocorrência do texto"));
    spRepetePesquisa->setFocusPolicy(Qt::NoFocus);
    hp->addWidget(lbPesquisa);
    hp->addWidget(edSearch, 1);
    hp->addWidget(spPesquisaInicio);
    hp->addWidget(spRepetePesquisa);
    layoutCliente->addWidget(pnPesquisa);

    m_timerPesquisa = new QTimer(this);
    // Each change of the text restarts the interval, so a search runs 400 ms after the last key.
    // Keys at 0, 150 and 300 ms give one search, at 700 ms.
    m_timerPesquisa->setSingleShot(true);
    m_timerPesquisa->setInterval(400);
    connect(m_timerPesquisa, &QTimer::timeout, this, [this] { TimerDelayedIncrementalSearchTimer(); });

    connect(spRepetePesquisa, &QToolButton::clicked, this, [this] { spRepetePesquisaClick(spRepetePesquisa); });
    // The button changes what counts as a match, so text already typed is searched again at once,
    // without the delay.
    connect(spPesquisaInicio, &QToolButton::toggled, this, [this] {
        if (!edSearch->text().isEmpty())
            executaPesquisa();
    });

    // Search line.
    connect(edSearch, &QLineEdit::textChanged, this, [this] {
        // Starting a timer that is already running sets it back to the full interval; this is what
        // joins fast typing into one search.
        if (FDelayedIncrementalSearch)
            m_timerPesquisa->start();
        else
            executaPesquisa();
    });
    connect(edSearch, &QLineEdit::returnPressed, this, [this] { grGrid->setFocus(); });
    // Lets eventFilter take the row movement keys before the edit handles them.
    edSearch->installEventFilter(this);
}

// The bar telling the list is filtered.
void TfrConsulta_Padrao_QZM::montaPainelRegistrosFiltrados()
{
    pnRegistrosFiltrados = painel(pnCliente, QStringLiteral("pnRegistrosFiltrados"));
    pnRegistrosFiltrados->setFrameShape(QFrame::StyledPanel);
    pnRegistrosFiltrados->setAutoFillBackground(true);
    {
        // The palette is copied, changed and set again because the one a widget returns is
        // read-only.
        QPalette pal = pnRegistrosFiltrados->palette();
        pal.setColor(QPalette::Window, QColor(0xFF, 0xF4, 0xCC));
        pal.setColor(QPalette::WindowText, QColor(0x5A, 0x44, 0x00));
        pnRegistrosFiltrados->setPalette(pal);
    }
    auto *hf = new QHBoxLayout(pnRegistrosFiltrados);
    hf->setContentsMargins(6, 2, 2, 2);
    lbRegistrosFiltrados = new QLabel(pnRegistrosFiltrados);
    lbRegistrosFiltrados->setObjectName(QStringLiteral("lbRegistrosFiltrados"));
    imClose = new QToolButton(pnRegistrosFiltrados);
    imClose->setObjectName(QStringLiteral("imClose"));
    imClose->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton, nullptr, this));
    imClose->setToolTip(QStringLiteral("Retirar o filtro (F11)"));
    imClose->setAutoRaise(true);
    imClose->setFocusPolicy(Qt::NoFocus);
    hf->addWidget(lbRegistrosFiltrados, 1);
    hf->addWidget(imClose);
    pnRegistrosFiltrados->hide();
    layoutCliente->addWidget(pnRegistrosFiltrados);

    connect(imClose, &QToolButton::clicked, this, [this] { imCloseClick(); });
}

// The grid and the count under it.
void TfrConsulta_Padrao_QZM::montaGradeConsulta()
{
    grGrid = new TDBGrid_Padrao_QZM(pnCliente);
    grGrid->setObjectName(QStringLiteral("grGrid"));
    // Both names point to the same grid.
    grGrid_Padrao_QZM = grGrid;
    layoutCliente->addWidget(grGrid, 1);

    lbQuantidade = new QLabel(pnCliente);
    lbQuantidade->setObjectName(QStringLiteral("lbQuantidade"));
    layoutCliente->addWidget(lbQuantidade);

    // Grid.
    connect(grGrid, &TDBGrid_Padrao_QZM::Escolher, this, [this] { EscolheRegistro(); });
    // The Delete key in the grid follows the state of the button. A hidden button means the screen
    // offers no deletion, so nothing happens. The permission is tested before the enabled state so
    // that a user without the right gets the refusal message instead of silence.
    connect(grGrid, &TDBGrid_Padrao_QZM::PedidoExclusao, this, [this] {
        if (!spExcluir->isVisible())
            return;
        if (tbBarraConsulta->Bloqueado(spExcluir))
            RecusaPermissao(pmExcluir);
        else if (spExcluir->isEnabled())
            spExcluirClick();
    });
    // Text typed over the grid is appended to the search line, and setText then triggers the same
    // search as typing there. With FSearchSpell set, the focus stays in the grid.
    connect(grGrid, &TDBGrid_Padrao_QZM::TextoPesquisa, this, [this](const QString &t) {
        if (!FSearchSpell)
            edSearch->setFocus();
        edSearch->setText(edSearch->text() + t);
    });
    connect(grGrid->selectionModel(), &QItemSelectionModel::currentColumnChanged, this,
            [this] { atualizaLabelPesquisa(); });
    // A model reset can change both the rows and the columns, so the count and the column name in
    // the search label are refreshed together.
    connect(grGrid->model(), &QAbstractItemModel::modelReset, this, [this] {
        AtualizaQuantidade();
        atualizaLabelPesquisa();
    });
    connect(grGrid->model(), &QAbstractItemModel::rowsInserted, this, [this] { AtualizaQuantidade(); });
    connect(grGrid->model(), &QAbstractItemModel::rowsRemoved, this, [this] { AtualizaQuantidade(); });
    // Two hooks run in a fixed order over the same texto reference: the second sees what the first
    // wrote and has the last word on the text shown.
    grGrid->MostraDado = [this](TDBGrid_Padrao_QZM &, const TCampoGrid &campo, bool focado, const QRect &rect,
                                TCanvasGrid &canvas, const TColunaGrid &coluna, QString &texto) {
        grGrid_Padrao_QZMMostraDado(campo, focado, rect, canvas, coluna, texto);
        grGridMostraDado(campo, focado, rect, canvas, coluna, texto);
    };
    // Same order as for the text: the second hook can replace the image index that the first one
    // set.
    grGrid->MostraDadoImagem = [this](TDBGrid_Padrao_QZM &, const TCampoGrid &campo, bool focado, const QRect &rect,
                                      TCanvasGrid &canvas, const TColunaGrid &coluna, int &indice) {
        grGrid_Padrao_QZMMostraDadoImagem(campo, focado, rect, canvas, coluna, indice);
        grGridMostraDadoImagem(campo, focado, rect, canvas, coluna, indice);
    };
    grGrid->DrawColumnCell = [this](TDBGrid_Padrao_QZM &, const TCampoGrid &campo, bool focado, const QRect &rect,
                                    TCanvasGrid &canvas, const TColunaGrid &coluna) {
        grGrid_Padrao_QZMDrawColumnCell(campo, focado, rect, canvas, coluna);
    };
}

TfrConsulta_Padrao_QZM::~TfrConsulta_Padrao_QZM() = default;

// ---------------------------------------------------------------------------
// Creation and showing
// ---------------------------------------------------------------------------

void TfrConsulta_Padrao_QZM::FormCreate()
{
    TfrSimples_QZM::FormCreate();
    // Without a factory the grid gets no data, and the other methods test for this case and
    // return.
    FDAOFactory = SetDAOFactory();
    if (!FDAOFactory)
        return;
    // A factory that arrives open is used as it is. A closed one runs the statement given earlier
    // through SetFilterSearch or, without one, opens its table.
    if (!FDAOFactory->Active()) {
        try {
            if (!FFilterSearch.isEmpty())
                FDAOFactory->CommandText(FFilterSearch, eaNone, false, FFilterParams);
            else if (!FDAOFactory->TableName().isEmpty())
                FDAOFactory->Open();
        } catch (const std::exception &e) {
            // A list that cannot open stays empty; the screen still opens.
            qWarning("%s: %s", metaObject()->className(), e.what());
        }
    }
    // When no base was given, the command the factory ran becomes the base. Its parameter values
    // are not available here, so a command with placeholders, such as one ending in "id = ?",
    // leaves FBaseConhecida false.
    if (FFilterSearch.isEmpty() && FDAOFactory->Active()) {
        FFilterSearch = FDAOFactory->GetCommandText();
        FFilterParams.clear();
        FBaseConhecida = Sql::positionalPlaceholders(FFilterSearch) == 0 && Sql::namedPlaceholders(FFilterSearch).isEmpty();
    }
    grGrid->SetDAOFactory(FDAOFactory);
    AtualizaQuantidade();
    atualizaLabelPesquisa();
}

void TfrConsulta_Padrao_QZM::FormShow()
{
    TfrSimples_QZM::FormShow();
    // Keeps the title of the first showing; later ones find it filled and leave it alone.
    if (FCaptionOriginal.isEmpty())
        FCaptionOriginal = windowTitle();
    grGrid->SetOrdenaTitulo(FAbreConsultaOrdenadaTitle);
    // With a registration screen and no lookup, both buttons show. Without a registration screen,
    // Editar shows in a lookup only, where it means choosing. Novo never shows in a lookup.
    const bool cadastro = !GetTelaCadastro().isEmpty();
    spNovo->setVisible(cadastro && !IsConsultaRetorno());
    spEditar->setVisible(cadastro || IsConsultaRetorno());
    if (IsConsultaRetorno()) {
        spEditar->setText(QStringLiteral("Escolher"));
        tbBarraConsulta->SetHint(spEditar, QStringLiteral("Devolver o registro selecionado"));
    }
    // Choosing a row for a lookup changes nothing.
    tbBarraConsulta->SetPermissao(spEditar, IsConsultaRetorno() ? 0 : int(pmAlterar));
    // Must follow the SetPermissao above, so that a lookup is judged by its new requirement and
    // not by the right to alter.
    tbBarraConsulta->AplicaPermissoes(Permissoes());
    atualizaBarraFiltro();
    atualizaLabelPesquisa();
    grGrid->setFocus();
}

// The base class sees the key first, then the toolbar shortcuts, and only then the keys of this
// screen. Escape is withheld from the toolbar because here it works in two steps.
void TfrConsulta_Padrao_QZM::FormKeyDown(QKeyEvent *event)
{
    TfrSimples_QZM::FormKeyDown(event);
    if (event->key() != Qt::Key_Escape && tbBarraConsulta->HandleKey(event))
        return;
    switch (event->key()) {
    case Qt::Key_F3:
        spRepetePesquisaClick(spRepetePesquisa);
        event->accept();
        break;
    case Qt::Key_F6:
        edSearch->setFocus();
        edSearch->selectAll();
        event->accept();
        break;
    case Qt::Key_Backspace:
        // Pressed outside the search line, Backspace shortens the text by its last character,
        // "mar" to "ma", and searches again through textChanged. With the focus in the line, the
        // edit handles the key by itself.
        if (!edSearch->text().isEmpty() && !edSearch->hasFocus()) {
            QString t = edSearch->text();
            t.chop(1);
            edSearch->setText(t);
            event->accept();
        }
        break;
    case Qt::Key_Escape:
        // The first Escape clears the search and goes back to the grid; with nothing typed, Escape
        // closes the screen.
        if (!edSearch->text().isEmpty()) {
            edSearch->clear();
            grGrid->setFocus();
        } else {
            close();
        }
        event->accept();
        break;
    default:
        break;
    }
}

QToolButton *TfrConsulta_Padrao_QZM::AddBotao(const QString &name, const QString &caption, const QString &hint,
                                              const QIcon &icon)
{
    return tbBarraConsulta->AddButton(name, caption, hint, icon);
}

// ---------------------------------------------------------------------------
// Base query, conditions and filters
// ---------------------------------------------------------------------------

void TfrConsulta_Padrao_QZM::SetFilterSearch(const QString &sql, const QVariantList &params, const QString &descricao)
{
    // Three kinds of input arrive here. A whole statement replaces the base and its parameters but
    // is only stored, so the list does not change yet. Blank text removes the "filtro" condition,
    // and anything else is stored as that condition; both of these read the list again at once.
    if (isStatement(sql)) {
        FFilterSearch = semPontoEVirgula(sql);
        FFilterParams = params;
        FBaseConhecida = true;
        return;
    }
    if (sql.trimmed().isEmpty()) {
        SetCondicaoSQL(kCondFiltro, QString());
        AplicaCondicoesSQL();
        SetRegistrosFiltrados(false);
        return;
    }
    SetCondicaoSQL(kCondFiltro, sql, params);
    AplicaCondicoesSQL();
    // The bar is marked only after the list was read, so an exception from the line above leaves
    // its text as it was.
    SetRegistrosFiltrados(true, descricao);
}

// Stores, replaces or, with blank text, removes the condition under this name. Nothing is read
// here: several conditions can be set first and then applied by one call of AplicaCondicoesSQL.
void TfrConsulta_Padrao_QZM::SetCondicaoSQL(const QString &nome, const QString &condicao, const QVariantList &params)
{
    if (condicao.trimmed().isEmpty())
        m_condSQL.remove(nome);
    else
        m_condSQL.insert(nome, {condicao, params});
}

// An empty function removes the test of that name. The dataset keeps using the earlier set of
// tests until AplicaCondicoesMemoria runs.
void TfrConsulta_Padrao_QZM::SetCondicaoMemoria(const QString &nome, std::function<bool(const ClientDataSet &)> teste)
{
    if (teste)
        m_condMemoria.insert(nome, std::move(teste));
    else
        m_condMemoria.remove(nome);
}

// Looks in both maps, because a condition such as "pesquisa" can be held in either, depending on
// how the search was evaluated.
bool TfrConsulta_Padrao_QZM::TemCondicao(const QString &nome) const
{
    return m_condSQL.contains(nome) || m_condMemoria.contains(nome);
}

// Builds the command again from the untouched base each time, so a removed condition leaves no
// trace in it. The position is saved before the new command replaces the rows and restored after
// the memory tests, when the visible rows are settled.
void TfrConsulta_Padrao_QZM::AplicaCondicoesSQL()
{
    if (!FDAOFactory)
        return;
    // Thrown before anything is read, so the current list stays on the screen. Callers that can
    // meet an unknown base test BaseSQLConhecida first or catch the exception.
    if (!BaseSQLConhecida())
        throw EDataSet(QStringLiteral("A consulta %1 não tem uma instrução base para filtrar.").arg(windowTitle()));
    const TConsultaMontada consulta = ConsultaPorChaves::Filtrada(FFilterSearch, FFilterParams, m_condSQL.values());
    const Posicao p = guardaPosicao();
    FDAOFactory->CommandText(consulta.sql, eaNone, false, consulta.params);
    AplicaCondicoesMemoria();
    restauraPosicao(p);
    AtualizaQuantidade();
}

// Hands the named tests to the dataset as one filter, without reading from the database. An
// EDataSet raised on the way is logged and goes no further, so a failing filter does not stop the
// caller.
void TfrConsulta_Padrao_QZM::AplicaCondicoesMemoria()
{
    if (!FDAOFactory)
        return;
    ClientDataSet &ds = FDAOFactory->DataSet();
    try {
        if (!m_condMemoria.isEmpty()) {
            // The filter holds its own copy of the tests. Later changes to the map therefore
            // cannot disturb a filter in use, but they need another call here to take effect.
            const auto testes = m_condMemoria.values();
            ds.SetOnFilterRecord([testes](const ClientDataSet &d) {
                // A row is shown only if it passes all the tests; the first failure ends the
                // check.
                for (const auto &t : testes)
                    if (!t(d))
                        return false;
                return true;
            });
            // A dataset already filtered has to be told to test its rows again, since the filter
            // is on and only the function behind it changed.
            if (ds.Filtered())
                ds.RefreshFilter();
            else
                ds.SetFiltered(true);
        } else {
            // With no tests left, filtering is switched off only if the dataset has no filter
            // expression of its own; otherwise that expression stays active and is evaluated
            // again.
            ds.SetOnFilterRecord(nullptr);
            if (ds.Filter().isEmpty())
                ds.SetFiltered(false);
            else if (ds.Active())
                ds.RefreshFilter();
        }
    } catch (const EDataSet &e) {
        qWarning("%s", e.what());
    }
    AtualizaQuantidade();
}

// Changes only what the bar says, not the rows. The flag also makes removing the filter read the
// list again, which covers a screen that narrowed it by some other means.
void TfrConsulta_Padrao_QZM::SetRegistrosFiltrados(bool filtrado, const QString &texto)
{
    FRegistrosFiltrados = filtrado;
    m_textoFiltroPadrao = texto;
    atualizaBarraFiltro();
}

QString TfrConsulta_Padrao_QZM::textoFiltroRapido() const
{
    if (m_filtroRapidoCampo.isEmpty())
        return QString();
    QString caption = m_filtroRapidoCampo;
    // Uses the column title if the grid has the column, and the field name otherwise.
    const int c = grGrid->GetColunaPorNome(m_filtroRapidoCampo);
    if (c >= 0)
        caption = grGrid->Coluna(c).Caption;
    // For a column titled Nome and the text mar this gives: Nome começa com "mar". The three
    // values go in through one arg call, so a %1 typed by the user is not taken for a placeholder.
    return QStringLiteral("%1 %2 \"%3\"")
        .arg(caption, spPesquisaInicio->isChecked() ? QStringLiteral("começa com") : QStringLiteral("contém"),
             m_filtroRapidoTexto);
}

// Joins up to two parts, the filter set by the screen and the quick filter typed by the user. With
// neither, the bar disappears.
void TfrConsulta_Padrao_QZM::atualizaBarraFiltro()
{
    QStringList partes;
    if (FRegistrosFiltrados)
        partes << (m_textoFiltroPadrao.isEmpty() ? QStringLiteral("Registros filtrados")
                                                 : QStringLiteral("Registros filtrados: ") + m_textoFiltroPadrao);
    if (!m_filtroRapidoCampo.isEmpty())
        partes << QStringLiteral("Filtro rápido: ") + textoFiltroRapido();
    lbRegistrosFiltrados->setText(partes.join(QStringLiteral("   •   ")));
    pnRegistrosFiltrados->setVisible(!partes.isEmpty());
}

void TfrConsulta_Padrao_QZM::spRetirarFiltroClick(QObject *sender)
{
    Q_UNUSED(sender);
    // What was in force has to be noted before the removals below, because it decides whether the
    // list must be read again or only tested again.
    const bool tinhaSQL = m_condSQL.contains(kCondFiltro) || m_condSQL.contains(kCondPesquisa);
    const bool tinhaMemoria = m_condMemoria.contains(kCondPesquisa);
    m_condSQL.remove(kCondFiltro);
    m_condSQL.remove(kCondPesquisa);
    m_condMemoria.remove(kCondPesquisa);
    m_filtroRapidoCampo.clear();
    m_filtroRapidoTexto.clear();
    const bool reler = tinhaSQL || FRegistrosFiltrados;
    {
        // Clearing the line would otherwise start one more search through textChanged.
        const QSignalBlocker block(edSearch);
        edSearch->clear();
    }
    spFiltrar->setChecked(false);
    FRegistrosFiltrados = false;
    m_textoFiltroPadrao.clear();
    try {
        // Rows left out by the database can come back only by reading again, and
        // AplicaCondicoesSQL applies the memory tests as well. If only a memory test was removed,
        // the rows are already here and testing them again is enough.
        if (reler && BaseSQLConhecida())
            AplicaCondicoesSQL();
        else if (tinhaMemoria)
            AplicaCondicoesMemoria();
    } catch (const std::exception &e) {
        DlgErrOk(QStringLiteral("Não foi possível listar os registros novamente: ") + QString::fromUtf8(e.what()));
    }
    atualizaBarraFiltro();
    AtualizaQuantidade();
}

void TfrConsulta_Padrao_QZM::imCloseClick()
{
    spRetirarFiltroClick(imClose);
}

// The click arrives after the button has changed, so isChecked gives the new state. With text in
// the line, executaPesquisa handles both directions. With an empty line, releasing the button
// removes a quick filter still in force, and pressing it waits for text.
void TfrConsulta_Padrao_QZM::spFiltrarClick()
{
    // The button is a toggle: down, the search text filters the list.
    if (!edSearch->text().isEmpty())
        executaPesquisa();
    else if (!spFiltrar->isChecked() && !m_filtroRapidoCampo.isEmpty())
        SearchFilter(m_filtroRapidoCampo, QString());
    edSearch->setFocus();
}

// ---------------------------------------------------------------------------
// Searching
// ---------------------------------------------------------------------------

QString TfrConsulta_Padrao_QZM::GetCampoAtual()
{
    return grGrid->GetSelectedField();
}

// This one answer decides between narrowing the list and moving to a match.
bool TfrConsulta_Padrao_QZM::ForcaFiltro()
{
    return spFiltrar->isChecked();
}

// Searches without touching the search line and tells whether something was found. In filter mode
// that means at least one visible row; otherwise it means that the grid moved to a match. Empty
// text counts as found when not filtering. Exceptions reach the caller.
bool TfrConsulta_Padrao_QZM::Pesquisar(const QString &texto)
{
    if (ForcaFiltro()) {
        SearchFilter(GetCampoAtual(), texto);
        return FDAOFactory && FDAOFactory->Active() && FDAOFactory->DataSet().VisibleCount() > 0;
    }
    if (texto.isEmpty())
        return true;
    return grGrid->Localizar(GetCampoAtual(), texto, spPesquisaInicio->isChecked());
}

// With the button down, the text filters the current column. With it up, a quick filter left over
// is removed first, by passing empty text for its own field, and then the grid locates the text
// among the full rows. Only a locate that fails sets achou to false.
void TfrConsulta_Padrao_QZM::executaPesquisa()
{
    const QString texto = edSearch->text();
    bool achou = true;
    try {
        if (ForcaFiltro() || !m_filtroRapidoCampo.isEmpty())
            SearchFilter(ForcaFiltro() || m_filtroRapidoCampo.isEmpty() ? GetCampoAtual() : m_filtroRapidoCampo,
                         ForcaFiltro() ? texto : QString());
        if (!ForcaFiltro() && !texto.isEmpty())
            achou = grGrid->Localizar(GetCampoAtual(), texto, spPesquisaInicio->isChecked());
    } catch (const std::exception &e) {
        DlgErrOk(QStringLiteral("Não foi possível pesquisar: ") + QString::fromUtf8(e.what()));
    }
    // A search that finds nothing turns the search line red.
    QPalette pal = edSearch->palette();
    pal.setColor(QPalette::Base, achou ? palette().color(QPalette::Base) : QColor(0xFF, 0xE0, 0xE0));
    edSearch->setPalette(pal);
}

void TfrConsulta_Padrao_QZM::TimerDelayedIncrementalSearchTimer()
{
    m_timerPesquisa->stop();
    executaPesquisa();
}

// Applies the quick filter to one field, or removes it when the text is empty. The "pesquisa"
// condition lives either in SQL or in memory, never in both, so each branch removes the other form
// before setting its own.
void TfrConsulta_Padrao_QZM::SearchFilter(const QString &campo, const QString &texto)
{
    if (!FDAOFactory || !FDAOFactory->Active())
        return;
    ClientDataSet &ds = FDAOFactory->DataSet();
    if (texto.isEmpty()) {
        const bool tinhaSQL = m_condSQL.contains(kCondPesquisa);
        m_condSQL.remove(kCondPesquisa);
        m_condMemoria.remove(kCondPesquisa);
        // Some callers pass this very member as campo, by reference, so campo is empty from here
        // on and must not be read in the rest of this branch.
        m_filtroRapidoCampo.clear();
        m_filtroRapidoTexto.clear();
        // A condition that was in the command needs a new read to bring its rows back; a memory
        // test only needs the filter evaluated again.
        if (tinhaSQL)
            AplicaCondicoesSQL();
        else
            AplicaCondicoesMemoria();
        atualizaBarraFiltro();
        return;
    }
    const int f = ds.FieldIndex(campo);
    // An unknown field leaves the current filter as it is.
    if (f < 0)
        return;
    // A copy, so that the name and type stay valid when a new command runs on the dataset further
    // down.
    const FieldDef def = ds.FieldDefs().at(size_t(f));
    const bool inicio = spPesquisaInicio->isChecked();
    // The database does the search only for a text column with a plain identifier as name, ASCII
    // text, a known base and no order to stay in memory. So "mar" on a String field goes to SQL,
    // while "café", or any search on a date column, is tested in memory.
    const bool emSQL = !FForcaFiltroEmMemoria && BaseSQLConhecida() && Dialect::isIdentifier(def.name.toUpper()) && isAscii(texto)
        && (def.type == FieldType::String || def.type == FieldType::Memo);
    const bool tinhaSQL = m_condSQL.contains(kCondPesquisa);
    m_filtroRapidoCampo = def.name;
    m_filtroRapidoTexto = texto;
    if (emSQL) {
        // The typed text travels as a parameter in upper case, matching the UPPER on the column:
        // "mar" becomes "MAR%" for the start of the field and "%MAR%" for any part of it.
        m_condMemoria.remove(kCondPesquisa);
        // What the user typed is text: a % or _ in it is itself, not a wildcard.
        SetCondicaoSQL(kCondPesquisa, QStringLiteral("UPPER(%1) LIKE ? ESCAPE '\\'").arg(def.name),
                       {(inicio ? QString() : QStringLiteral("%")) + likeEscapado(texto.toUpper()) + QStringLiteral("%")});
        AplicaCondicoesSQL();
    } else {
        m_condSQL.remove(kCondPesquisa);
        // The rows in hand may have been narrowed by the previous SQL search, so they are read
        // again before the new test goes over them.
        if (tinhaSQL)
            AplicaCondicoesSQL();
        const int c = grGrid->GetColunaPorNome(def.name);
        // The column format is needed because the test compares the text as displayed: the user
        // types what the cell shows, not the stored value.
        const QString formato = c >= 0 ? grGrid->Coluna(c).Formato : QString();
        const QString alvo = TDBGrid_Padrao_QZM::NormalizaPesquisa(texto);
        const QString nome = def.name;
        // The test outlives this call, inside the map and the dataset filter, so it captures
        // copies and no references to local variables. Text and cell pass through the same
        // normalization before they are compared.
        m_condMemoria.insert(kCondPesquisa, [nome, formato, alvo, inicio](const ClientDataSet &d) {
            const Field fld = d.FN(nome);
            const QString t = TDBGrid_Padrao_QZM::NormalizaPesquisa(
                TDBGrid_Padrao_QZM::pMostraDadosPadraoMemoria_QZM(fld.AsVariant(), fld.DataType(), formato));
            return inicio ? t.startsWith(alvo) : t.contains(alvo);
        });
        // Every row must be here for the filter to see them all.
        ds.FetchAll();
        // Comes after FetchAll, since rows not yet fetched would be missing from the filtered list
        // and from its count.
        AplicaCondicoesMemoria();
    }
    atualizaBarraFiltro();
}

// Does nothing while filtering, when the list already holds just the matches. Otherwise it looks
// for a further match and, if there is none, searches once more with the last argument false.
void TfrConsulta_Padrao_QZM::spRepetePesquisaClick(QObject *sender)
{
    Q_UNUSED(sender);
    const QString texto = edSearch->text();
    if (texto.isEmpty() || ForcaFiltro())
        return;
    if (!grGrid->Localizar(GetCampoAtual(), texto, spPesquisaInicio->isChecked(), true))
        grGrid->Localizar(GetCampoAtual(), texto, spPesquisaInicio->isChecked(), false);
}

void TfrConsulta_Padrao_QZM::atualizaLabelPesquisa()
{
    // A negative index means no column is selected; the label then falls back to the plain text,
    // as it does for a column with a blank title.
    const int c = grGrid->GetSelectedIndex();
    const QString caption = c >= 0 ? grGrid->Coluna(c).Caption.trimmed() : QString();
    lbPesquisa->setText(caption.isEmpty() ? QStringLiteral("Pesquisar:")
                                          : QStringLiteral("Pesquisar por %1:").arg(caption));
}

// With FRetirarFiltroExitGrid set, drops the quick filter when the focus leaves the search line
// and grid for another control of this screen. A null widget, or one in another window, changes
// nothing, so a dialog or a switch of application keeps the filter.
void TfrConsulta_Padrao_QZM::onFocusChanged(QWidget *old, QWidget *now)
{
    if (!FRetirarFiltroExitGrid || m_filtroRapidoCampo.isEmpty() || !now || !old || !isAncestorOf(now))
        return;
    // The grid and the search panel count as one area, including the widgets inside them, so
    // moving between the two keeps the filter.
    auto naPesquisa = [this](QWidget *w) {
        return w == grGrid || w == edSearch || grGrid->isAncestorOf(w) || pnPesquisa->isAncestorOf(w);
    };
    if (naPesquisa(old) && !naPesquisa(now)) {
        spFiltrar->setChecked(false);
        {
            // The filter is removed explicitly below; a signal from clear would search a second
            // time.
            const QSignalBlocker block(edSearch);
            edSearch->clear();
        }
        SearchFilter(m_filtroRapidoCampo, QString());
    }
}

// Sends the row movement keys to the grid, so the user can walk through the rows while the cursor
// stays in the search line. Returning true keeps the edit from handling the same key.
bool TfrConsulta_Padrao_QZM::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edSearch && event->type() == QEvent::KeyPress) {
        auto *ke = static_cast<QKeyEvent *>(event);
        switch (ke->key()) {
        case Qt::Key_Down:
        case Qt::Key_Up:
        case Qt::Key_PageDown:
        case Qt::Key_PageUp:
            QApplication::sendEvent(grGrid, event);
            return true;
        default:
            break;
        }
    }
    return TfrSimples_QZM::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// Lists, positions, count
// ---------------------------------------------------------------------------

TfrConsulta_Padrao_QZM::Posicao TfrConsulta_Padrao_QZM::guardaPosicao() const
{
    Posicao p;
    if (!FDAOFactory || !FDAOFactory->Active())
        return p;
    ClientDataSet &ds = FDAOFactory->DataSet();
    p.recNo = ds.GetRecNo();
    // No current record means there is no position to keep, and restauraPosicao ignores a number
    // of zero or less.
    if (p.recNo <= 0)
        return p;
    // The key values identify the record even if its row number changes after the next read; the
    // number is kept as a second choice.
    for (const FieldDef &d : ds.FieldDefs())
        if (d.key) {
            p.campos << d.name;
            p.valores << ds.FN(d.name).AsVariant();
        }
    return p;
}

// Looks for the same record by its key and otherwise goes to the same row number. For keys A and B
// the locate uses "A;B" with both values. By number alone, row 7 stays row 7, though it may now
// hold another record.
void TfrConsulta_Padrao_QZM::restauraPosicao(const Posicao &p)
{
    if (!FExecutarPosicionamentoRegistroConsulta || !FDAOFactory || !FDAOFactory->Active() || p.recNo <= 0)
        return;
    ClientDataSet &ds = FDAOFactory->DataSet();
    if (ds.IsEmpty())
        return;
    try {
        bool ok = true;
        // All key fields must exist in the new result, since a changed command may bring other
        // columns; if one is missing, the locate is not tried.
        for (const QString &c : p.campos)
            ok = ok && ds.FieldIndex(c) >= 0;
        if (!p.campos.isEmpty() && ok && ds.Locate(p.campos.join(QLatin1Char(';')), p.valores))
            return;
        // An EDataSet from the locate or from this line is swallowed below: losing the position is
        // not a reason to interrupt the user.
        ds.SetRecNo(p.recNo);
    } catch (const EDataSet &) {
    }
}

// Counts the rows that pass the filter. One gives "1 registro" and none "0 registros". While the
// dataset still has packets to fetch, the text says that the number covers only what was read so
// far.
void TfrConsulta_Padrao_QZM::AtualizaQuantidade()
{
    if (!FDAOFactory || !FDAOFactory->Active()) {
        lbQuantidade->setText(QString());
        return;
    }
    const ClientDataSet &ds = FDAOFactory->DataSet();
    const int n = ds.VisibleCount();
    QString t = n == 1 ? QStringLiteral("1 registro") : QStringLiteral("%1 registros").arg(n);
    if (ds.HasMorePackets())
        t += QStringLiteral(" lidos até aqui (há mais)");
    lbQuantidade->setText(t);
}

// Reads the rows again in the way that fits the state: a reload if the list is open, else the base
// statement, else the table. The memory tests are applied afterwards, and errors go to the caller.
void TfrConsulta_Padrao_QZM::Select_Consulta()
{
    if (!FDAOFactory)
        return;
    if (FDAOFactory->Active())
        FDAOFactory->Reload();
    else if (BaseSQLConhecida())
        FDAOFactory->CommandText(FFilterSearch, eaNone, false, FFilterParams);
    else if (!FDAOFactory->TableName().isEmpty())
        FDAOFactory->Open();
    AplicaCondicoesMemoria();
}

void TfrConsulta_Padrao_QZM::spAtualizarClick()
{
    // Taken before the read replaces the rows. If the read fails, the message is shown and the
    // position is not touched.
    const Posicao p = guardaPosicao();
    try {
        Select_Consulta();
    } catch (const std::exception &e) {
        DlgErrOk(QStringLiteral("Não foi possível atualizar a lista: ") + QString::fromUtf8(e.what()));
        return;
    }
    restauraPosicao(p);
    AtualizaQuantidade();
}

// ---------------------------------------------------------------------------
// Deleting
// ---------------------------------------------------------------------------

void TfrConsulta_Padrao_QZM::spExcluirClick()
{
    // The checks go from silent to spoken: no rows, then the user's right, then the rule of this
    // screen, then PodeDeletarRegistro. The question comes last, so nobody confirms a deletion
    // that would be refused.
    if (!FDAOFactory || !FDAOFactory->Active() || FDAOFactory->IsEmpty())
        return;
    if (!TemPermissao(pmExcluir)) {
        RecusaPermissao(pmExcluir);
        return;
    }
    if (!getPermissaoExcluir()) {
        DlgWarOk(QStringLiteral("Você não tem permissão para excluir registros nesta tela."));
        return;
    }
    if (!PodeDeletarRegistro())
        return;
    const QList<int> linhas = grGrid->GetLinhasSelecionadas();
    if (linhas.isEmpty())
        return;
    const QString pergunta = linhas.size() == 1
        ? QStringLiteral("Confirma a exclusão do registro selecionado?")
        : QStringLiteral("Confirma a exclusão dos ~%1~ registros selecionados?").arg(linhas.size());
    if (DlgConfSimNao(pergunta) != mrYes)
        return;
    excluiLinhas(linhas);
}

// Passes the same checks as the deletion of selected rows, then gives excluiLinhas the zero-based
// numbers of all the records counted. With 3 records the list is 0, 1, 2.
void TfrConsulta_Padrao_QZM::spExcluirTodosClick()
{
    if (!FDAOFactory || !FDAOFactory->Active() || FDAOFactory->IsEmpty())
        return;
    if (!TemPermissao(pmExcluir)) {
        RecusaPermissao(pmExcluir);
        return;
    }
    if (!getPermissaoExcluir()) {
        DlgWarOk(QStringLiteral("Você não tem permissão para excluir registros nesta tela."));
        return;
    }
    if (!PodeDeletarRegistro())
        return;
    const int n = FDAOFactory->RecordCount();
    if (DlgConfSimNao(QStringLiteral("Confirma a exclusão de todos os ~%1~ registros listados?").arg(n)) != mrYes)
        return;
    QList<int> linhas;
    for (int i = 0; i < n; ++i)
        linhas << i;
    excluiLinhas(linhas);
}

// Deletes the rows as one unit: a commit at the end if anything was deleted, or a rollback of
// everything on the first exception. The callers have already tested the permission, asked the
// user and made sure that the factory is open.
void TfrConsulta_Padrao_QZM::excluiLinhas(const QList<int> &linhas)
{
    ClientDataSet &ds = FDAOFactory->DataSet();
    int excluidos = 0;
    try {
        // The bookmarks are collected before the first deletion because deleting shifts the record
        // numbers. For rows 2 and 5 the records are 3 and 6, but once 3 is gone the old 6 is
        // number 5.
        std::vector<ClientDataSet::Bookmark> marcas;
        ds.DisableControls();
        for (int r : linhas) {
            // Grid rows count from 0 and records from 1.
            ds.SetRecNo(r + 1);
            marcas.push_back(ds.GetBookmark());
        }
        for (ClientDataSet::Bookmark b : marcas) {
            // A record that can no longer be found is skipped and not counted.
            if (!ds.GotoBookmark(b))
                continue;
            bool cancelar = false;
            // The hook can veto one record; the others are still processed.
            grGridBeforeDeleteRecord(cancelar);
            if (cancelar)
                continue;
            FDAOFactory->Delete(true, true);
            ++excluidos;
        }
        ds.EnableControls();
        if (excluidos > 0)
            FDAOFactory->Commit(false);
    } catch (const std::exception &e) {
        // The exception may come from the commit, after the controls were enabled again. The test
        // keeps the disable and enable calls in pairs.
        if (ds.ControlsDisabled())
            ds.EnableControls();
        // A failure of the rollback is swallowed so that the message shows the error that started
        // it.
        try {
            FDAOFactory->RollBack();
        } catch (const std::exception &) {
        }
        // Nothing remained deleted, so the signal below must not be sent.
        excluidos = 0;
        DlgErrOk(QStringLiteral("Não foi possível excluir: ") + QString::fromUtf8(e.what()));
    }
    grGridFimProcessoExclusaoRecord();
    AtualizaQuantidade();
    if (excluidos > 0)
        emit registrosExcluidos(excluidos);
}

// ---------------------------------------------------------------------------
// Editing, printing, choosing
// ---------------------------------------------------------------------------

QString TfrConsulta_Padrao_QZM::GetTelaCadastro() const
{
    // A screen set explicitly wins; after it come the two names known to the factory, the master
    // one first.
    if (!FTelaCadastro.isEmpty())
        return FTelaCadastro;
    if (!FDAOFactory)
        return QString();
    QString own = QString::fromLatin1(metaObject()->className());
    // Drops the namespace, "zorv::TfrX" to "TfrX", so that the name can be compared with the
    // factory's. A name without a colon stays whole, because the search then gives -1 and mid
    // starts at 0.
    own = own.mid(own.lastIndexOf(QLatin1Char(':')) + 1);
    // The name of this very screen is skipped, otherwise editing would open the query itself
    // again.
    for (const QString &c : {FDAOFactory->GetSearchMaster(), FDAOFactory->GetSearch()})
        if (!c.isEmpty() && c.compare(own, Qt::CaseInsensitive) != 0)
            return c;
    return QString();
}

// Opens the registration screen with two parameters in a fixed order: the factory and the key of
// the record as text. A new record gets an empty key; editing with no current list or rows opens
// nothing.
void TfrConsulta_Padrao_QZM::abreCadastro(bool novo)
{
    const QString classe = GetTelaCadastro();
    if (classe.isEmpty() || !FDAOFactory)
        return;
    QString chave;
    if (!novo) {
        if (!FDAOFactory->Active() || FDAOFactory->IsEmpty())
            return;
        QStringList valores;
        const ClientDataSet &ds = FDAOFactory->DataSet();
        // A key of several fields is joined with semicolons, so the values 1 and 25 travel as
        // "1;25". Without key fields, the first column takes their place.
        for (const FieldDef &d : ds.FieldDefs())
            if (d.key)
                valores << ds.FN(d.name).AsString();
        if (valores.isEmpty() && ds.FieldCount() > 0)
            valores << ds.Fields(0).AsString();
        chave = valores.join(QLatin1Char(';'));
    }
    TListaObj params;
    params.AddRef(FDAOFactory);
    params.AddNew<TString_Padrao_QZM>(chave);
    // The callback may run after this query was closed and destroyed. The guarded pointer is then
    // null and the refresh is skipped.
    QPointer<TfrConsulta_Padrao_QZM> self(this);
    TPackagesUtil::CarregaFormParamsObj(classe, this, params, [self](TfrSimples_QZM &) {
        if (self)
            self->spAtualizarClick();
    });
}

void TfrConsulta_Padrao_QZM::spNovoClick()
{
    if (!TemPermissao(pmIncluir)) {
        RecusaPermissao(pmIncluir);
        return;
    }
    abreCadastro(true);
}

void TfrConsulta_Padrao_QZM::spEditarClick()
{
    // In a lookup this button chooses the row and needs no right to alter. There is no endless
    // loop with EscolheRegistro, which calls back here only outside a lookup.
    if (IsConsultaRetorno()) {
        EscolheRegistro();
        return;
    }
    if (!TemPermissao(pmAlterar)) {
        RecusaPermissao(pmAlterar);
        return;
    }
    abreCadastro(false);
}

void TfrConsulta_Padrao_QZM::spImpressoraClick()
{
    if (!TemPermissao(pmImprimir)) {
        RecusaPermissao(pmImprimir);
        return;
    }
    TListaObj params;
    params.AddRef(grGrid);
    // The report receives its parameters by position: grid, factory, fields container. A missing
    // one is filled with a nil entry so that the next keeps its place.
    if (FDAOFactory)
        params.AddRef(FDAOFactory);
    else
        params.AddNil();
    if (FieldsContainer)
        params.AddRef(FieldsContainer);
    else
        params.AddNil();
    TPackagesUtil::CarregaFormParamsObj(QStringLiteral("TfrRelatorio_Consulta_Padrao_QZM"), this, params);
}

void TfrConsulta_Padrao_QZM::SetEditConsulta(QLineEdit *edit)
{
    FEditConsulta = edit;
}

// Looks for the field to return in order: the one set on this screen, the one the edit asks for if
// the list has it, the first key field, the first column. The result is empty when there is no
// factory or no column.
QString TfrConsulta_Padrao_QZM::GetCampoRetorno() const
{
    if (!FCampoRetorno.isEmpty())
        return FCampoRetorno;
    if (!FDAOFactory)
        return QString();
    const ClientDataSet &ds = FDAOFactory->DataSet();
    if (auto *ed = qobject_cast<TEdit_Codigo_Search_QZM *>(FEditConsulta.data())) {
        const QString c = ed->CampoRetorno();
        if (!c.isEmpty() && ds.FieldIndex(c) >= 0)
            return c;
    }
    for (const FieldDef &d : ds.FieldDefs())
        if (d.key)
            return d.name;
    return ds.FieldCount() > 0 ? ds.FieldDefs().front().name : QString();
}

// Sends the signal first, so listeners get the code even without an edit. The edit is read
// afterwards, which lets a listener change it.
void TfrConsulta_Padrao_QZM::RetornaCodigo(const QString &codigo)
{
    emit codigoEscolhido(codigo);
    QLineEdit *edit = FEditConsulta.data();
    if (!edit)
        return;
    // A code edit takes the code through its own setter and validates it at once; a plain edit
    // just receives the text.
    if (auto *ed = qobject_cast<TEdit_Codigo_Search_QZM *>(edit)) {
        ed->SetCodigo(codigo);
        ed->Validar();
    } else {
        edit->setText(codigo);
    }
    edit->setFocus();
}

void TfrConsulta_Padrao_QZM::EscolheRegistro()
{
    if (!FDAOFactory || !FDAOFactory->Active() || FDAOFactory->IsEmpty())
        return;
    // The code is copied from the current record before anything else runs, then delivered, and
    // the screen closes last. With no field to return, it stays open.
    if (IsConsultaRetorno()) {
        const QString campo = GetCampoRetorno();
        if (campo.isEmpty())
            return;
        const QString codigo = FDAOFactory->FN(campo).AsString();
        RetornaCodigo(codigo);
        close();
        return;
    }
    // Outside a lookup, choosing a row means editing it, provided there is a registration screen
    // and the button is enabled.
    if (!GetTelaCadastro().isEmpty() && spEditar->isEnabled())
        spEditarClick();
}

// ---------------------------------------------------------------------------
// Painter hooks (empty in the base)
// ---------------------------------------------------------------------------

void TfrConsulta_Padrao_QZM::grGrid_Padrao_QZMMostraDado(const TCampoGrid &, bool, const QRect &, TCanvasGrid &,
                                                         const TColunaGrid &, QString &)
{
}

void TfrConsulta_Padrao_QZM::grGridMostraDado(const TCampoGrid &, bool, const QRect &, TCanvasGrid &,
                                              const TColunaGrid &, QString &)
{
}

void TfrConsulta_Padrao_QZM::grGrid_Padrao_QZMMostraDadoImagem(const TCampoGrid &, bool, const QRect &, TCanvasGrid &,
                                                               const TColunaGrid &, int &)
{
}

void TfrConsulta_Padrao_QZM::grGridMostraDadoImagem(const TCampoGrid &, bool, const QRect &, TCanvasGrid &,
                                                    const TColunaGrid &, int &)
{
}

void TfrConsulta_Padrao_QZM::grGrid_Padrao_QZMDrawColumnCell(const TCampoGrid &, bool, const QRect &, TCanvasGrid &,
                                                             const TColunaGrid &)
{
}

} // namespace zorv
