/*
 * Shows the prepared postings of an automatic entry and lets the user mark which to post and which
 * existing postings to delete. SetListaObj receives the entry's manager, the tree's group step
 * copies its posting rows into an in-memory dataset, and mouse, space key and menu all change
 * marks there through SetSelected. Confirming filters that dataset to the marked rows, checks the
 * locks for each and hands it back to the manager. Whether an instalment is already posted comes
 * from a cached query, which both the marking and the painting consult.
 */
#include "entries/uConsultaContabilizacaoLancamentoAutomatico.h"

#include "entries/LancamentoAutomatico.h"
#include "entries/TZORV_EMP_TLAN_AUTOMGR.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/TSQLMGR.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/rtl/ListaObj.h"
#include "platform/services/Dialogs.h"
#include "platform/ui/TBloqueioLancamento_QZM.h"
#include "platform/ui/TConsultaGrupoDAO.h"
#include "platform/ui/TDBGrid_Padrao_QZM.h"
#include "platform/ui/TfrStatusProcesso.h"

#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

namespace zorv {

namespace {

// Marks are kept as text and compared exactly. The filter in spOkClick spells the same values out,
// so a change here has to be made there as well.
const QString &uConsContabAuto_True()
{
    static const QString t = QStringLiteral("TRUE");
    return t;
}

const QString &uConsContabAuto_False()
{
    static const QString f = QStringLiteral("FALSE");
    return f;
}

// The rows' columns, in the grid's order, with their captions (empty: not shown).
struct uConsContabAuto_Coluna {
    const char *campo;
    const char *titulo;
    FieldType tipo;
    // Length of a text column, 0 for the other types. The marks need 5 to hold FALSE.
    int tamanho;
    int largura;
};

// One table drives the grid columns, the structure of the in-memory dataset and the copy of the
// rows. A column added here appears in all three, but it has data only if the source dataset has a
// field of the same name.
const uConsContabAuto_Coluna uConsContabAuto_Colunas[] = {
    {"BDCHECK", "Contabilizar", FieldType::String, 5, 80},
    {"BDEXCLUIR", "Excluir contabilização", FieldType::String, 5, 150},
    {"BDORDEMPAR", "Parcela", FieldType::Integer, 0, 70},
    {"BDDATA", "Data", FieldType::Date, 0, 80},
    {"BDDEBITO", "Débito", FieldType::Integer, 0, 70},
    {"BDCODTERD", "Participante Débito", FieldType::Integer, 0, 120},
    {"BDCREDITO", "Crédito", FieldType::Integer, 0, 70},
    {"BDCODTERC", "Participante Crédito", FieldType::Integer, 0, 120},
    {"BDCONTABILIZACAO", "Contabilização", FieldType::Integer, 0, 95},
    {"BDVALOR", "Valor", FieldType::Currency, 0, 100},
    {"BDCODTPHI", "Histórico", FieldType::Integer, 0, 70},
    {"BDCOMPL", "Complemento", FieldType::String, 200, 260},
    {"BDCODEMP", "", FieldType::Integer, 0, -1},
    {"BDCHAVE", "", FieldType::Integer, 0, -1},
};

// Draws a 14 by 14 box, with a green tick when marked. The half-pixel start at 1.5 puts the
// one-pixel pen exactly on whole pixels, which keeps the border sharp despite antialiasing.
QIcon uConsContabAuto_Icone(bool marcado)
{
    QPixmap pm(14, 14);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::darkGray, 1));
    p.drawRect(QRectF(1.5, 1.5, 11, 11));
    if (marcado) {
        p.setPen(QPen(QColor(0, 120, 0), 2));
        p.drawLine(QPointF(3.5, 7.5), QPointF(6, 10));
        p.drawLine(QPointF(6, 10), QPointF(11, 3.5));
    }
    return QIcon(pm);
}

// Tells the two mark columns from the rest, whatever the case of the name; callers convert to
// upper case before comparing further.
bool uConsContabAuto_EhMarca(const QString &campo)
{
    return campo.compare(QLatin1String("BDCHECK"), Qt::CaseInsensitive) == 0 ||
           campo.compare(QLatin1String("BDEXCLUIR"), Qt::CaseInsensitive) == 0;
}

} // namespace

TfrConsultaContabilizacaoLancamentoAutomatico::TfrConsultaContabilizacaoLancamentoAutomatico(QWidget *parent)
    : TfrConsulta_Padrao_TreeView_QZM(parent)
{
    setObjectName(QStringLiteral("frConsultaContabilizacaoLancamentoAutomatico"));
    setWindowTitle(QStringLiteral("Lançamentos automáticos"));
    resize(1100, 500);

    for (const auto &c : uConsContabAuto_Colunas) {
        // Columns without a caption, company and key, exist only in the dataset, where the posting
        // query needs them.
        if (!*c.titulo)
            continue;
        TColunaGrid &col = grGrid->AddColuna(QString::fromLatin1(c.campo), QString::fromUtf8(c.titulo), c.largura);
        if (c.tipo == FieldType::Currency)
            col.Formato = QStringLiteral("#,##0.00");
    }

    spOk = AddBotao(QStringLiteral("spOk"), QStringLiteral("Confirmar"), QStringLiteral("Confirmar contabilização"));
    connect(spOk, &QToolButton::clicked, this, [this] { spOkClick(); });

    pmSelecao = new QMenu(this);
    pmSelecao->setObjectName(QStringLiteral("pmSelecao"));
    // The position in this list is the command number SetSelecao receives, so the order here and
    // the tests there must change together.
    const char *itens[] = {"» Selecionar todos",          "» Tirar seleção de todos",
                           "» Inverter seleção",          "» Selecionar todos acima",
                           "» Tirar seleção de todos acima", "» Selecionar todos abaixo",
                           "» Tirar seleção de todos abaixo"};
    for (int i = 0; i < 7; ++i) {
        QAction *a = pmSelecao->addAction(QString::fromUtf8(itens[i]));
        connect(a, &QAction::triggered, this, [this, i] { SetSelecao(i); });
    }
    grGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { pmSelecao->popup(grGrid->viewport()->mapToGlobal(p)); });

    // The signal brings only the column; the toggle works on the dataset's current record.
    connect(grGrid, &TDBGrid_Padrao_QZM::CellClick, this, [this](int coluna) {
        if (coluna < 0 || coluna >= grGrid->ColunaCount())
            return;
        const QString campo = grGrid->Coluna(coluna).FieldName;
        if (uConsContabAuto_EhMarca(campo))
            AlternaSelecao(campo.toUpper());
    });
    // Space in a mark column toggles it; it must not reach the grid's
    // search, which would take it as text to look for.
    grGrid->installEventFilter(this);

    // The query result is reduced to a bool and cached, because painting asks for it again and
    // again. spOkClick empties the cache after posting.
    FContabilizacoes = TCachedSQLMGR<bool>::Create(this, &OnSelectContabilizacao);

    BloqueioLancamento_QZM = new TBloqueioLancamento_QZM(this);
    // The locks are those of the entry screen, and spOkClick passes the same name when it checks
    // them.
    BloqueioLancamento_QZM->SetTela(QStringLiteral("frLancamento"));
    BloqueioLancamento_QZM->SetBloqueiaProcesso(true);
    BloqueioLancamento_QZM->SetTipoMensagem(tmbMensagem);
}

TfrConsultaContabilizacaoLancamentoAutomatico::~TfrConsultaContabilizacaoLancamentoAutomatico() = default;

void TfrConsultaContabilizacaoLancamentoAutomatico::FormCreate()
{
    TfrConsulta_Padrao_TreeView_QZM::FormCreate();
    // Typing in the grid must not jump between rows: space toggles a mark.
    SetConsultaSoletrada(false);
}

void TfrConsultaContabilizacaoLancamentoAutomatico::FormShow()
{
    TfrConsulta_Padrao_TreeView_QZM::FormShow();
    spNovo->hide();
    spEditar->hide();
    spExcluir->hide();
    spExcluirTodos->hide();
    // iChecked and iUnChecked are positions in this list, so marked has to come first and unmarked
    // second.
    QList<QIcon> icones;
    icones << uConsContabAuto_Icone(true) << uConsContabAuto_Icone(false);
    iChecked = 0;
    iUnChecked = 1;
    grGrid->SetImagens(icones);
}

bool TfrConsultaContabilizacaoLancamentoAutomatico::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == grGrid && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        const QString campo = grGrid->GetSelectedField();
        // The keypad flag is masked out, so space counts as long as no real modifier is held.
        // Returning true consumes the key; in other columns it goes on to the base.
        if (k->key() == Qt::Key_Space && (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
            uConsContabAuto_EhMarca(campo)) {
            AlternaSelecao(campo.toUpper());
            return true;
        }
    }
    return TfrConsulta_Padrao_TreeView_QZM::eventFilter(watched, event);
}

void TfrConsultaContabilizacaoLancamentoAutomatico::SetListaObj(const TListaObj &lista)
{
    // Kept before the inherited call: building the tree copies its rows.
    FLancamentoDAO = lista.As<TZORV_EMP_TLAN_AUTOMGR>(0);
    TfrConsulta_Padrao_TreeView_QZM::SetListaObj(lista);
}

TDAOFactory *TfrConsultaContabilizacaoLancamentoAutomatico::setDaoFactory()
{
    // Only the manager's dataset is used: an in-memory copy of the prepared
    // rows, with a structure of its own so the copy does not depend on how
    // the posting dataset was opened.
    FDAOFactory = TConsultaGrupoDAO::CreateMgr(this, true);
    // The structure can be replaced only while the dataset is closed; CreateDataSet opens it empty
    // with the new fields.
    ClientDataSet &ds = FDAOFactory->DataSet();
    ds.Close();
    ds.ClearFieldDefs();
    for (const auto &c : uConsContabAuto_Colunas)
        ds.AddFieldDef(QString::fromLatin1(c.campo), c.tipo, c.tamanho);
    ds.CreateDataSet();
    return FDAOFactory;
}

// The tree needs a group level, so a constant select supplies a single node under which all rows
// appear.
void TfrConsultaContabilizacaoLancamentoAutomatico::setGroups(TGroups &groups, QString &groupSQL)
{
    groups.Clear();
    groups.Add(QStringLiteral("BDNOME"), QString(), FieldType::String);
    groupSQL = QStringLiteral("SELECT 'Lançamentos' AS BDNOME");
}

// No query is built for the rows. This step of building the tree fills the in-memory dataset
// instead, which is why FLancamentoDAO must be set before it runs.
void TfrConsultaContabilizacaoLancamentoAutomatico::setGroupSQL(TGroups &groups)
{
    Q_UNUSED(groups);
    CopiaDadosClient();
}

// Rebuilds the rows from the manager's posting dataset, discarding earlier marks. Without a
// manager or with a closed source the result is simply empty.
void TfrConsultaContabilizacaoLancamentoAutomatico::CopiaDadosClient()
{
    ClientDataSet &dst = FDAOFactory->DataSet();
    dst.DisableControls();
    // The index is dropped while rows are appended and set again at the end, so they are sorted
    // once.
    dst.SetIndexFieldNames(QString());
    dst.EmptyDataSet();
    TDAOFactory *origem = FLancamentoDAO ? FLancamentoDAO->FDAOContabilizacao : nullptr;
    if (origem && origem->Active()) {
        ClientDataSet &src = origem->DataSet();
        // The source belongs to the manager, so its position is remembered and restored after the
        // loop.
        const int recno = src.GetRecNo();
        for (src.First(); !src.EOF(); src.Next()) {
            dst.Append();
            for (const auto &c : uConsContabAuto_Colunas) {
                const QString nome = QString::fromLatin1(c.campo);
                const auto f = src.FindField(nome);
                // A field the source lacks, or a null, leaves the cell null.
                if (!f || f->IsNull())
                    continue;
                // Participant 0 is "no participant": the cell stays empty.
                if ((nome == QLatin1String("BDCODTERD") || nome == QLatin1String("BDCODTERC")) && f->AsInteger() == 0)
                    continue;
                Field d = dst.FN(nome);
                switch (c.tipo) {
                case FieldType::Integer: d.SetAsInteger(f->AsInteger()); break;
                case FieldType::Date: d.SetAsDate(f->AsDate()); break;
                case FieldType::Currency: d.SetAsCurrency(f->AsCurrency()); break;
                default: d.SetAsString(f->AsString()); break;
                }
            }
            // A mark left empty reads as not marked.
            for (const char *marca : {"BDCHECK", "BDEXCLUIR"})
                if (dst.FN(marca).AsString().isEmpty())
                    dst.FN(marca).SetAsString(uConsContabAuto_False());
            dst.Post();
        }
        if (recno > 0)
            src.SetRecNo(recno);
    }
    // Makes the copied rows the starting state, so they do not count as pending changes.
    dst.MergeChangeLog();
    // Ordered by instalment, which puts the provision, number 0, at the top.
    dst.SetIndexFieldNames(QStringLiteral("BDORDEMPAR"));
    dst.First();
    dst.EnableControls();
}

// Looks for the instalment among the provision links and the payment links. One hit in either is
// enough, and UNION merges equal rows, so at most one row comes back.
QString TfrConsultaContabilizacaoLancamentoAutomatico::TemContabilizacaoSQL()
{
    return QStringLiteral("SELECT 1 FROM %1 TOL WHERE TOL.BDCODEMP = ? AND TOL.BDCHAVELAN = ? AND TOL.BDORDEMPAR = ? "
                          "UNION SELECT 1 FROM %2 TOL WHERE TOL.BDCODEMP = ? AND TOL.BDCHAVELAN = ? AND "
                          "TOL.BDORDEMPAR = ?")
        .arg(lancauto::TabelaLinkProvisao(), lancauto::TabelaLinkPagamento());
}

// The placeholders are positional and each half of the union needs its own three: company 1, key
// 250, instalment 2 gives 1, 250, 2, 1, 250, 2.
QVariantList TfrConsultaContabilizacaoLancamentoAutomatico::TemContabilizacaoParams(int empresa, qint64 chave,
                                                                                      int ordem)
{
    return {empresa, chave, ordem, empresa, chave, ordem};
}

bool TfrConsultaContabilizacaoLancamentoAutomatico::OnSelectContabilizacao(TSQLMGR &sql)
{
    return sql.Active() && !sql.IsEmpty();
}

bool TfrConsultaContabilizacaoLancamentoAutomatico::postado(int empresa, qint64 chave, int ordem)
{
    return FContabilizacoes->CommandText(TemContabilizacaoSQL(), TemContabilizacaoParams(empresa, chave, ordem));
}

// Answers for the current record, so the caller has to position the dataset first.
bool TfrConsultaContabilizacaoLancamentoAutomatico::TemContabilizacao()
{
    ClientDataSet &ds = FDAOFactory->DataSet();
    if (ds.IsEmpty())
        return false;
    return postado(int(ds.FN("BDCODEMP").AsInteger()), ds.FN("BDCHAVE").AsInteger(),
                   int(ds.FN("BDORDEMPAR").AsInteger()));
}

// Every change of a mark ends here, on the current record. Marking one column clears the other: a
// row with BDCHECK at TRUE that gets BDEXCLUIR marked ends with BDCHECK at FALSE. Removing a mark
// leaves the other column alone. Requests for other columns, or for deleting a posting that does
// not exist, are ignored without a message.
void TfrConsultaContabilizacaoLancamentoAutomatico::SetSelected(bool prChecked, const QString &prField)
{
    ClientDataSet &ds = FDAOFactory->DataSet();
    if (ds.IsEmpty() || !uConsContabAuto_EhMarca(prField))
        return;
    const QString campo = prField.toUpper();
    const bool excluir = campo == QLatin1String("BDEXCLUIR");
    // Only a posting that exists can be deleted.
    if (excluir && !TemContabilizacao())
        return;
    ds.Edit();
    ds.FN(campo).SetAsString(prChecked ? uConsContabAuto_True() : uConsContabAuto_False());
    // A row is either posted or has its posting deleted, never both.
    if (prChecked)
        ds.FN(excluir ? "BDCHECK" : "BDEXCLUIR").SetAsString(uConsContabAuto_False());
    ds.Post();
    grGrid->viewport()->update();
}

// Whatever is not TRUE counts as unmarked, so the first toggle marks it.
void TfrConsultaContabilizacaoLancamentoAutomatico::AlternaSelecao(const QString &prField)
{
    ClientDataSet &ds = FDAOFactory->DataSet();
    if (ds.IsEmpty() || !uConsContabAuto_EhMarca(prField))
        return;
    SetSelected(ds.FN(prField.toUpper()).AsString() != uConsContabAuto_True(), prField);
}

// The menu works on the mark column the user is in; from any other column it works on BDCHECK.
QString TfrConsultaContabilizacaoLancamentoAutomatico::campoSelecao() const
{
    const QString campo = grGrid->GetSelectedField();
    return uConsContabAuto_EhMarca(campo) ? campo.toUpper() : QStringLiteral("BDCHECK");
}

// Runs a menu command over a range of rows that includes the current one. With 10 rows and the
// cursor on row 4, item 3 marks rows 1 to 4 and item 5 marks rows 4 to 10; items 0 to 2 cover all
// rows.
void TfrConsultaContabilizacaoLancamentoAutomatico::SetSelecao(int item)
{
    ClientDataSet &ds = FDAOFactory->DataSet();
    if (ds.IsEmpty() || item < 0 || item > 6)
        return;
    const QString campo = campoSelecao();
    const int atual = ds.GetRecNo();
    const int total = ds.RecordCount();
    int de = 1, ate = total;
    if (item == 3 || item == 4)
        ate = atual;
    else if (item == 5 || item == 6)
        de = atual;
    ds.DisableControls();
    try {
        for (int r = de; r <= ate; ++r) {
            // SetSelected writes to the current record, so each row is made current first. The
            // marks are not part of the index, so writing them does not renumber the rows during
            // the loop.
            ds.SetRecNo(r);
            // Items 1, 4 and 6 keep this false and so remove marks; item 2 decides row by row.
            bool marcar = item == 0 || item == 3 || item == 5;
            if (item == 2)
                marcar = ds.FN(campo).AsString() != uConsContabAuto_True();
            SetSelected(marcar, campo);
        }
    } catch (...) {
        // The controls must be enabled again before the error goes on, or the grid would stay
        // frozen.
        ds.EnableControls();
        throw;
    }
    const int agora = ds.RecordCount();
    // Returns to the row the user was on, limited to the last one should there be fewer rows now.
    ds.SetRecNo(atual <= agora ? atual : agora);
    ds.EnableControls();
    grGrid->viewport()->update();
}

// Adjusts the displayed text only; the dataset keeps its values. Mark columns show no text because
// the icon stands for them. Instalment 0 reads as Provisão, and the posting kind reads 1 as
// Fiscal, 2 as Societária and anything else as Ambas.
void TfrConsultaContabilizacaoLancamentoAutomatico::grGridMostraDado(const TCampoGrid &campo, bool focado,
                                                                     const QRect &rect, TCanvasGrid &canvas,
                                                                     const TColunaGrid &coluna, QString &texto)
{
    TfrConsulta_Padrao_TreeView_QZM::grGridMostraDado(campo, focado, rect, canvas, coluna, texto);
    if (!campo.Valido())
        return;
    const QString nome = coluna.FieldName.toUpper();
    if (uConsContabAuto_EhMarca(nome))
        texto.clear();
    else if (nome == QLatin1String("BDORDEMPAR") && campo.AsInteger() == 0)
        texto = QStringLiteral("Provisão");
    else if (nome == QLatin1String("BDCONTABILIZACAO"))
        texto = campo.AsInteger() == 1   ? QStringLiteral("Fiscal")
                : campo.AsInteger() == 2 ? QStringLiteral("Societária")
                                         : QStringLiteral("Ambas");
}

// Chooses the icon of the mark columns. BDCHECK gets one in each valid row, while BDEXCLUIR gets
// one only where a posting exists, so a missing box tells the user there is nothing to delete.
// Company, key and instalment are read through campo, which belongs to the row being painted, not
// through the dataset's current record.
void TfrConsultaContabilizacaoLancamentoAutomatico::grGridMostraDadoImagem(const TCampoGrid &campo, bool focado,
                                                                           const QRect &rect, TCanvasGrid &canvas,
                                                                           const TColunaGrid &coluna, int &indice)
{
    TfrConsulta_Padrao_TreeView_QZM::grGridMostraDadoImagem(campo, focado, rect, canvas, coluna, indice);
    if (!campo.Valido() || iChecked < 0)
        return;
    const QString nome = coluna.FieldName.toUpper();
    const bool marcado = campo.AsString() == uConsContabAuto_True();
    if (nome == QLatin1String("BDCHECK"))
        indice = marcado ? iChecked : iUnChecked;
    else if (nome == QLatin1String("BDEXCLUIR") &&
             postado(int(campo.FN(QStringLiteral("BDCODEMP")).AsInteger()), campo.FN(QStringLiteral("BDCHAVE")).AsInteger(),
                     int(campo.FN(QStringLiteral("BDORDEMPAR")).AsInteger())))
        indice = marcado ? iChecked : iUnChecked;
}

// Checks the locks of all marked rows, then has the manager delete and post in one call. Any lock
// ends it before anything is written, and the screen stays open with its marks.
void TfrConsultaContabilizacaoLancamentoAutomatico::spOkClick()
{
    ClientDataSet &ds = FDAOFactory->DataSet();
    ds.DisableControls();
    FProcesso = TfrStatusProcesso::createStatusProcess(this, TfrStatusProcesso::kBarra);
    TfrStatusProcesso *processo = FProcesso.get();
    // Undone on every way out, an error included (the framework shows it
    // after this).
    struct Limpeza {
        ClientDataSet &ds;
        TfrStatusProcesso &processo;
        // The guard exists before the filter is set, so a failure while setting it is undone too.
        // The controls come back only after the filter is gone, so the grid redraws with all rows.
        ~Limpeza()
        {
            ds.SetFiltered(false);
            ds.SetFilter(QString());
            ds.EnableControls();
            processo.Finalize();
        }
    } limpeza{ds, *processo};

    processo->setPrimaryMaxProgress(ds.RecordCount());
    processo->setPrimaryStatusLabel(QStringLiteral("Validando bloqueios..."));
    // The filter stays on until the method ends, so the manager also receives the dataset narrowed
    // to the marked rows.
    ds.SetFilter(QStringLiteral("BDCHECK = 'TRUE' or BDEXCLUIR = 'TRUE'"));
    ds.SetFiltered(true);

    const int usuario = hostGlobals().WP_CODIGOUSUARIO;
    // This loop is completed before the posting begins, so a lock on the last row stops the first
    // one as well.
    for (ds.First(); !ds.EOF(); ds.Next()) {
        processo->incPrimaryStatusProgress();
        const QDate data = ds.FN("BDDATA").AsDate();
        // The lock component tells the user which lock it is.
        if (BloqueioLancamento_QZM->Execute(int(ds.FN("BDCODEMP").AsInteger()), usuario,
                                            QStringLiteral("frLancamento"), data, data))
            return;
    }

    bool contabilizou = false;
    processo->setPrimaryStatusLabel(QStringLiteral("Excluindo contabilização..."));
    processo->setPrimaryStatusLabel(QStringLiteral("Realizando contabilização..."));
    if (FLancamentoDAO) {
        // Deletion, posting and the audit record are one transaction.
        contabilizou = FLancamentoDAO->ConfirmarContabilizacao(FDAOFactory);
        // Postings may have been created or removed, so the cached answers are dropped whatever
        // the result.
        FContabilizacoes->Limpa();
    }
    // The message depends on success, but the screen closes either way once the manager has been
    // called.
    if (contabilizou)
        DlgInfOk(QString::fromUtf8(lancauto::msg::SucessoContabilizacao()));
    close();
}

void uConsultaContabilizacaoLancamentoAutomatico_Initialization()
{
    // Unlike the other two screens, this one is registered with an explicit kind.
    RegisterClass<TfrConsultaContabilizacaoLancamentoAutomatico>(
        QStringLiteral("TfrConsultaContabilizacaoLancamentoAutomatico"), ClassKind::Other);
}

void uConsultaContabilizacaoLancamentoAutomatico_Finalization()
{
    UnRegisterClass(QStringLiteral("TfrConsultaContabilizacaoLancamentoAutomatico"));
}

} // namespace zorv
