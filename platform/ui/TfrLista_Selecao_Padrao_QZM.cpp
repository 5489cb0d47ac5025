/*
 * Shows a tick list backed by a ClientDataSet whose first field is the tick and whose remaining
 * fields are the text columns. The columns are rebuilt through recria, which empties the list, so
 * columns come first, then rows, then ticks. Rows are addressed from zero, and bulk tick changes
 * go through paraCadaLinha, which counts once at the end instead of once a row. Executa stores a
 * callback and shows the window; the OK and cancel handlers only record a result and close, and
 * FormClose delivers that result.
 */
#include "platform/ui/TfrLista_Selecao_Padrao_QZM.h"

#include "platform/db/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/Sql.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TDBGrid_Padrao_QZM.h"
#include "platform/ui/Toolbar.h"

#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QSet>
#include <QSqlRecord>
#include <QTextStream>
#include <QToolButton>
#include <QVBoxLayout>

namespace zorv {

namespace {

// recria defines the tick field first, so it is dataset field 0 and grid column 0. This is why
// text column n is reached as n + 1 throughout the class.
const QString kMarcado = QStringLiteral("BDMARCADO");

// Fields get generated names because a caption may repeat or hold spaces and accents. Column 0
// becomes COL0, which is dataset field 1.
QString nomeColuna(int i)
{
    return QStringLiteral("COL%1").arg(i);
}

// Turns a query value into the text the list stores: null becomes empty and 5 March 2024 becomes
// 05/03/2024. Other values are trimmed, which matters for codes, since MarcaCodigos compares them
// with trimmed text.
QString textoValor(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    switch (v.metaType().id()) {
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    default:
        return v.toString().trimmed();
    }
}

const QString kFiltroArquivos = QStringLiteral("Arquivos texto (*.txt);;Todos os arquivos (*)");

} // namespace

TfrLista_Selecao_Padrao_QZM::TfrLista_Selecao_Padrao_QZM(QWidget *owner) : TfrSimples_QZM(owner)
{
    // A widget with a parent is normally embedded in it. The flag makes this one a window of its
    // own while the owner still destroys it.
    if (owner)
        setWindowFlag(Qt::Window, true);
    setObjectName(QStringLiteral("frLista_Selecao_Padrao_QZM"));
    setWindowTitle(QStringLiteral("Seleção"));
    resize(560, 480);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    tbBarra = new Toolbar(this);
    tbBarra->setObjectName(QStringLiteral("tbBarra"));
    spSelecionarTodos = tbBarra->AddButton(QStringLiteral("spSelecionarTodos"), QStringLiteral("Marcar todos"),
                                           QStringLiteral("Marcar todos os itens"), QStyle::SP_DialogYesButton,
                                           QKeySequence(Qt::CTRL | Qt::Key_A));
    spTirarSelecao = tbBarra->AddButton(QStringLiteral("spTirarSelecao"), QStringLiteral("Desmarcar todos"),
                                        QStringLiteral("Desmarcar todos os itens"), QStyle::SP_DialogNoButton,
                                        QKeySequence(Qt::CTRL | Qt::Key_D));
    spInverterSelecao = tbBarra->AddButton(QStringLiteral("spInverterSelecao"), QStringLiteral("Inverter"),
                                           QStringLiteral("Inverter a seleção"), QStyle::SP_BrowserReload,
                                           QKeySequence(Qt::CTRL | Qt::Key_I));
    tbBarra->AddSeparator(QStringLiteral("spSeparadorGravar"));
    spGravar = tbBarra->AddButton(QStringLiteral("spGravar"), QStringLiteral("Gravar"),
                                  QStringLiteral("Gravar a seleção em um arquivo"), QStyle::SP_DialogSaveButton);
    spCarregar = tbBarra->AddButton(QStringLiteral("spCarregar"), QStringLiteral("Carregar"),
                                    QStringLiteral("Carregar uma seleção gravada"), QStyle::SP_DialogOpenButton);
    // Hidden until a caller asks for them. The call must follow the three additions above, because
    // it uses both button pointers and looks the separator up by name.
    ControlaVisibleGravarCarregar(false);
    layout->addWidget(tbBarra);

    auto *corpo = new QWidget(this);
    auto *lc = new QVBoxLayout(corpo);
    lc->setContentsMargins(6, 6, 6, 4);
    lc->setSpacing(4);
    grLista = new TDBGrid_Padrao_QZM(corpo);
    grLista->setObjectName(QStringLiteral("grLista"));
    lbMarcados = new QLabel(corpo);
    lbMarcados->setObjectName(QStringLiteral("lbMarcados"));
    lc->addWidget(grLista, 1);
    lc->addWidget(lbMarcados);
    layout->addWidget(corpo, 1);

    tbBotoes = new Toolbar(this, Qt::AlignRight);
    tbBotoes->setObjectName(QStringLiteral("tbBotoes"));
    spOK = tbBotoes->AddButton(QStringLiteral("spOK"), QStringLiteral("OK"), QStringLiteral("Confirmar a seleção"),
                               QStyle::SP_DialogOkButton, QKeySequence(Qt::CTRL | Qt::Key_Return));
    spCancelar = tbBotoes->AddButton(QStringLiteral("spCancelar"), QStringLiteral("Cancelar"),
                                     QStringLiteral("Fechar sem alterar a seleção"), QStyle::SP_DialogCancelButton,
                                     QKeySequence(Qt::Key_Escape));
    layout->addWidget(tbBotoes);

    FLista = new ClientDataSet(this);
    FLista->setObjectName(QStringLiteral("FLista"));
    grLista->SetDataSet(FLista);
    // Needs the dataset, the grid and the count label to exist already, since it rebuilds the
    // first two and ends by writing the third.
    recria();

    connect(spSelecionarTodos, &QToolButton::clicked, this, [this] { SelecionarTodos(); });
    connect(spTirarSelecao, &QToolButton::clicked, this, [this] { TirarSelecao(); });
    connect(spInverterSelecao, &QToolButton::clicked, this, [this] { InverterSelecao(); });
    connect(spOK, &QToolButton::clicked, this, [this] { spOKClick(); });
    connect(spCancelar, &QToolButton::clicked, this, [this] { spCancelarClick(); });
    connect(spGravar, &QToolButton::clicked, this, [this] {
        const QString arquivo =
            SalvarArquivoDlg(QStringLiteral("Gravar seleção"), QStringLiteral("selecao.txt"), kFiltroArquivos);
        // An empty name means no file was chosen, so nothing is written and no message appears.
        if (!arquivo.isEmpty() && !GravarSelecao(arquivo))
            DlgErrOk(QStringLiteral("Não foi possível gravar o arquivo ~%1~.").arg(arquivo));
    });
    connect(spCarregar, &QToolButton::clicked, this, [this] {
        const QString arquivo = AbrirArquivoDlg(QStringLiteral("Carregar seleção"), kFiltroArquivos);
        QString erro;
        if (!arquivo.isEmpty() && !CarregarSelecao(arquivo, &erro))
            DlgErrOk(erro);
    });
    // SetMarcado refreshes the count itself; this connection covers the tick changes the grid
    // announces.
    connect(grLista, &TDBGrid_Padrao_QZM::CheckAlterado, this, [this] { atualizaContagem(); });
    connect(grLista, &TDBGrid_Padrao_QZM::Escolher, this, [this] { spOKClick(); });
    setFocusProxy(grLista);
}

TfrLista_Selecao_Padrao_QZM::~TfrLista_Selecao_Padrao_QZM() = default;

void TfrLista_Selecao_Padrao_QZM::SetTitulo(const QString &titulo)
{
    setWindowTitle(titulo);
}

// Rebuilds the dataset and the grid columns from m_captions, dropping all rows. Captions Código
// and Nome give the fields BDMARCADO, COL0 and COL1. The field definitions must be complete before
// CreateDataSet, which builds the dataset from them.
void TfrLista_Selecao_Padrao_QZM::recria()
{
    FLista->Close();
    FLista->ClearFieldDefs();
    FLista->AddFieldDef(FieldDef(kMarcado, FieldType::Boolean));
    for (int i = 0; i < m_captions.size(); ++i)
        FLista->AddFieldDef(FieldDef(nomeColuna(i), FieldType::String, 0, false, false, i == 0, m_captions.at(i)));
    FLista->CreateDataSet();
    // The rows are only a working list, with no changes to send back to a database, so no change
    // log is kept.
    FLista->SetLogChanges(false);
    grLista->ClearColunas();
    grLista->AddColuna(kMarcado, QStringLiteral(" "), 34, Qt::AlignCenter);
    for (int i = 0; i < m_captions.size(); ++i)
        grLista->AddColuna(nomeColuna(i), m_captions.at(i), m_larguras.value(i, -1));
    grLista->SetCampoCheck(kMarcado, true, false);
    atualizaContagem();
}

void TfrLista_Selecao_Padrao_QZM::LimpaColunas()
{
    m_captions.clear();
    m_larguras.clear();
    recria();
}

// Widths are remembered by position, so those of the old columns are forgotten. A caller sets
// widths after this call, not before.
void TfrLista_Selecao_Padrao_QZM::SetColunas(const QStringList &captions)
{
    m_captions = captions;
    m_larguras.clear();
    recria();
}

// Runs the statement on the given connection, or on the default one when c is null, and throws
// EDatabase if neither exists. The captions come from the result's record before any row is read,
// so an empty result still shows its headings.
void TfrLista_Selecao_Padrao_QZM::CarregaSQL(const QString &sql, const QVariantList &params, Connection *c)
{
    Connection *conn = c ? c : Connection::defaultConnection();
    if (!conn)
        throw EDatabase("Nenhum banco de dados está aberto.");
    QSqlQuery q = Sql::query(*conn, sql, params);
    const QSqlRecord rec = q.record();
    QStringList captions;
    for (int i = 0; i < rec.count(); ++i)
        captions << rec.fieldName(i);
    m_captions = captions;
    m_larguras.clear();
    recria();
    // With the controls disabled AddItem skips its recount. Counting after each row would rescan
    // the whole list every time, so the single count is left to the end.
    FLista->DisableControls();
    while (q.next()) {
        QStringList valores;
        for (int i = 0; i < rec.count(); ++i)
            valores << textoValor(q.value(i));
        AddItem(valores);
    }
    FLista->EnableControls();
    FLista->First();
    atualizaContagem();
}

// With no columns declared, the first row decides them: three values give Código, Nome and Coluna
// 3. Later rows are fitted to the declared columns, with missing values stored as empty text and
// extra ones ignored.
void TfrLista_Selecao_Padrao_QZM::AddItem(const QStringList &valores, bool marcado)
{
    if (m_captions.isEmpty()) {
        QStringList captions;
        for (int i = 0; i < valores.size(); ++i)
            captions << (i == 0 ? QStringLiteral("Código") : i == 1 ? QStringLiteral("Nome") : QStringLiteral("Coluna %1").arg(i + 1));
        SetColunas(captions);
    }
    FLista->Append();
    FLista->FN(kMarcado).SetAsBoolean(marcado);
    for (int i = 0; i < m_captions.size(); ++i)
        FLista->Fields(i + 1).SetAsString(valores.value(i));
    FLista->Post();
    // During a bulk load the caller holds the controls disabled and counts once itself.
    if (!FLista->ControlsDisabled())
        atualizaContagem();
}

// Pads the list with -1, the value for an unset width, up to the wanted position: setting column 2
// on an empty list gives -1, -1, largura. The column must be zero or more, and the grid index is
// one higher because of the tick column.
void TfrLista_Selecao_Padrao_QZM::SetLarguraColuna(int coluna, int largura)
{
    while (m_larguras.size() <= coluna)
        m_larguras << -1;
    m_larguras[coluna] = largura;
    grLista->SetColunaLargura(coluna + 1, largura);
}

int TfrLista_Selecao_Padrao_QZM::LarguraColuna(int coluna) const
{
    return grLista->columnWidth(coluna + 1);
}

// The upper bound for every row index in this class; a closed dataset counts as zero rows.
int TfrLista_Selecao_Padrao_QZM::Count() const
{
    return FLista->Active() ? FLista->VisibleCount() : 0;
}

QString TfrLista_Selecao_Padrao_QZM::Codigo(int linha) const
{
    return Texto(linha, 0);
}

// Row and column both start at zero, the column not counting the tick. Anything out of range gives
// an empty string.
QString TfrLista_Selecao_Padrao_QZM::Texto(int linha, int coluna) const
{
    if (linha < 0 || linha >= Count() || coluna < 0 || coluna >= m_captions.size())
        return QString();
    return FLista->ValueAt(linha, coluna + 1).toString();
}

void TfrLista_Selecao_Padrao_QZM::SetListaHabilitada(bool on)
{
    grLista->setEnabled(on);
    tbBarra->setEnabled(on);
}

bool TfrLista_Selecao_Padrao_QZM::Marcado(int linha) const
{
    if (linha < 0 || linha >= Count())
        return false;
    return FLista->ValueAt(linha, 0).toBool();
}

// Does nothing when the row is out of range or already in the wanted state, which spares an edit
// and a post. Otherwise it moves the current record to that row and leaves it there; paraCadaLinha
// is what puts the position back.
void TfrLista_Selecao_Padrao_QZM::SetMarcado(int linha, bool marcado)
{
    if (linha < 0 || linha >= Count() || Marcado(linha) == marcado)
        return;
    // Record numbers start at one, so row 0 is record 1.
    FLista->SetRecNo(linha + 1);
    FLista->Edit();
    FLista->FN(kMarcado).SetAsBoolean(marcado);
    FLista->Post();
    if (!FLista->ControlsDisabled())
        atualizaContagem();
}

// Runs f over the rows with the controls disabled, then restores the current record, repaints and
// counts once. Count is read again on each pass, so f should change ticks and not add or remove
// rows.
void TfrLista_Selecao_Padrao_QZM::paraCadaLinha(const std::function<void(int)> &f)
{
    const int recNo = FLista->Active() ? FLista->GetRecNo() : 0;
    FLista->DisableControls();
    for (int i = 0; i < Count(); ++i)
        f(i);
    // Zero means there was no current record to return to.
    if (recNo > 0)
        FLista->SetRecNo(recNo);
    FLista->EnableControls();
    grLista->viewport()->update();
    atualizaContagem();
}

// Codes match as exact text, so 01 does not tick a row whose code is 1. Blank entries are left out
// of the set, so a row with an empty code is never ticked here. An empty list unticks every row.
void TfrLista_Selecao_Padrao_QZM::MarcaCodigos(const QStringList &codigos)
{
    QSet<QString> set;
    for (const QString &c : codigos)
        if (!c.trimmed().isEmpty())
            set.insert(c.trimmed());
    paraCadaLinha([&](int i) { SetMarcado(i, set.contains(Codigo(i))); });
}

// For " 1, 5,,7" the split drops the empty part and the list overload trims the spaces, leaving 1,
// 5 and 7.
void TfrLista_Selecao_Padrao_QZM::MarcaCodigos(const QString &codigosSeparadosPorVirgula)
{
    MarcaCodigos(codigosSeparadosPorVirgula.split(QLatin1Char(','), Qt::SkipEmptyParts));
}

// The codes come out in the order of the rows, not in the order they were ticked.
QStringList TfrLista_Selecao_Padrao_QZM::GetCodigosMarcados() const
{
    QStringList out;
    for (int i = 0; i < Count(); ++i)
        if (Marcado(i))
            out << Codigo(i);
    return out;
}

void TfrLista_Selecao_Padrao_QZM::SelecionarTodos()
{
    paraCadaLinha([this](int i) { SetMarcado(i, true); });
}

void TfrLista_Selecao_Padrao_QZM::TirarSelecao()
{
    paraCadaLinha([this](int i) { SetMarcado(i, false); });
}

void TfrLista_Selecao_Padrao_QZM::InverterSelecao()
{
    paraCadaLinha([this](int i) { SetMarcado(i, !Marcado(i)); });
}

// Rescans every row, which is why bulk operations postpone it.
void TfrLista_Selecao_Padrao_QZM::atualizaContagem()
{
    const int n = Count();
    int marcados = 0;
    for (int i = 0; i < n; ++i)
        marcados += Marcado(i) ? 1 : 0;
    lbMarcados->setText(QStringLiteral("%1 de %2 marcado(s)").arg(marcados).arg(n));
}

void TfrLista_Selecao_Padrao_QZM::ControlaVisibleGravarCarregar(bool visivel)
{
    spGravar->setVisible(visivel);
    spCarregar->setVisible(visivel);
    // The separator is not kept in a member, so this name must stay equal to the one given in the
    // constructor.
    if (QWidget *sep = tbBarra->findChild<QWidget *>(QStringLiteral("spSeparadorGravar")))
        sep->setVisible(visivel);
}

// Replaces any existing content. With nothing ticked it writes an empty file and still succeeds.
// Text mode may write platform line ends, which CarregarSelecao accepts.
bool TfrLista_Selecao_Padrao_QZM::GravarSelecao(const QString &arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return false;
    QTextStream out(&f);
    for (const QString &c : GetCodigosMarcados())
        out << c << '\n';
    // The stream buffers its output, so a full disk may only show up on flushing; the status is
    // checked after it.
    out.flush();
    return out.status() == QTextStream::Ok && f.error() == QFileDevice::NoError;
}

// Reads and checks the whole file before touching any tick, so each refusal leaves the selection
// as it was. erro may be null when the caller does not need the reason.
bool TfrLista_Selecao_Padrao_QZM::CarregarSelecao(const QString &arquivo, QString *erro)
{
    const auto falha = [&](const QString &texto) {
        if (erro)
            *erro = texto;
        return false;
    };
    const QString naoLido = QStringLiteral("Não foi possível ler o arquivo ~%1~.").arg(arquivo);
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return falha(naoLido);
    // Never more than the limit and one byte in memory, whatever the file
    // is (a device or a pipe has no size to ask).
    QByteArray dados;
    while (dados.size() <= TamanhoMaximoArquivo) {
        // Asks only for what is left up to one byte over the limit. A file of exactly 1,048,576
        // bytes is accepted; one more byte makes the size exceed the limit, which ends the loop
        // and triggers the refusal below.
        const QByteArray parte = f.read(TamanhoMaximoArquivo + 1 - dados.size());
        if (parte.isEmpty())
            break;
        dados += parte;
    }
    // An empty read ends the loop both at the end of the file and on a failure; only the error
    // state tells them apart.
    if (f.error() != QFileDevice::NoError)
        return falha(naoLido);
    if (dados.size() > TamanhoMaximoArquivo)
        return falha(QStringLiteral("O arquivo ~%1~ é grande demais para uma seleção gravada (mais de 1 MB).").arg(arquivo));
    // A file saved by an editor may start with the UTF-8 mark.
    if (dados.startsWith("\xEF\xBB\xBF"))
        dados.remove(0, 3);
    QStringList codigos;
    int numero = 0;
    for (const QByteArray &bruta : dados.split('\n')) {
        ++numero;
        // The file is opened without text mode, so the carriage return of a Windows line end is
        // removed here. The length is tested before trimming, so surrounding spaces count towards
        // it.
        const QString linha = QString::fromUtf8(bruta.endsWith('\r') ? bruta.chopped(1) : bruta);
        if (linha.size() > TamanhoMaximoLinha)
            return falha(QStringLiteral("O arquivo ~%1~ não é uma seleção gravada: a linha %2 tem mais de %3 caracteres.")
                             .arg(arquivo)
                             .arg(numero)
                             .arg(TamanhoMaximoLinha));
        codigos << linha.trimmed();
    }
    // Blank lines, including the one after the last line end, are dropped by MarcaCodigos. Codes
    // with no row in the list are ignored, and an empty file unticks everything.
    MarcaCodigos(codigos);
    return true;
}

// Returns as soon as the window is shown. The result is reset first, so a window used before does
// not carry its old mrOk into this showing.
void TfrLista_Selecao_Padrao_QZM::Executa(TAoFechar aoFechar)
{
    m_aoFechar = std::move(aoFechar);
    m_resultado = mrNone;
    m_ativo = true;
    Inicializar();
    show();
    raise();
    activateWindow();
    grLista->setFocus();
}

void TfrLista_Selecao_Padrao_QZM::spOKClick()
{
    // Must be set before close, because FormClose turns any result other than mrOk into mrCancel.
    m_resultado = mrOk;
    close();
}

void TfrLista_Selecao_Padrao_QZM::spCancelarClick()
{
    m_resultado = mrCancel;
    close();
}

void TfrLista_Selecao_Padrao_QZM::FormKeyDown(QKeyEvent *event)
{
    TfrSimples_QZM::FormKeyDown(event);
    // The second toolbar is offered the key only when the first did not handle it.
    tbBarra->HandleKey(event) || tbBotoes->HandleKey(event);
}

void TfrLista_Selecao_Padrao_QZM::FormClose()
{
    TfrSimples_QZM::FormClose();
    if (m_resultado != mrOk)
        m_resultado = mrCancel;
    // The state is cleared before the callback runs, so the callback sees Ativo() as false. The
    // copy remembers whether Executa had opened the window; without that, Concluido is not
    // emitted.
    const bool eraAtivo = m_ativo;
    m_ativo = false;
    auto callback = std::move(m_aoFechar);
    // A moved-from std::function has no guaranteed content. Clearing it makes sure a later close
    // cannot run the same callback again.
    m_aoFechar = nullptr;
    if (callback)
        callback(*this);
    if (eraAtivo)
        emit Concluido(m_resultado == mrOk);
}

} // namespace zorv
