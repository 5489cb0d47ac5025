/*
 * Lets the user tick closings of the chosen companies and hands the choice back through the shared
 * holder FDados. SetListaObj takes the holder, opens a transaction on its list of company and
 * closing pairs, and reloads the grid with the SQL of montaSQL, in which the database works out
 * each tick. A click in the tick column or a command of its pop-up menu ends in SetSelected, which
 * changes the holder's list and the row in memory together. Confirming commits the list before
 * closing; FormClose then rolls back whatever was not committed and frees the owner again.
 */
#include "statements/uConsultaSelecaoEncExercicio.h"

#include "platform/accounting/TEncExercicioMGR.h"
#include "platform/db/TDAOFactory.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Guarda.h"
#include "platform/rtl/ListaObj.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

namespace zorv {

namespace {

// A column computed by the query, not one of the table: it holds the text 'TRUE' or 'FALSE', and
// the grid column, the click handlers and the picture choice all find it by this name.
const QString kCheck = QStringLiteral("BDCHECK");

// The two pictures of the tick column: 0 unticked, 1 ticked.
QIcon iconeCheck(bool marcado)
{
    QPixmap pm(16, 16);
    // A new pixmap has undefined contents, so it is cleared before anything is drawn on it.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(Qt::white);
    // The half-pixel offset lets the one-pixel pen cover whole pixels (an edge at 1.5 fills 1 to
    // 2), which keeps the box sharp under antialiasing.
    p.drawRect(QRectF(1.5, 1.5, 12, 12));
    if (marcado) {
        p.setPen(QPen(QColor(0, 120, 0), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const QPointF tick[] = {{4.0, 8.0}, {6.8, 11.0}, {12.0, 4.5}};
        p.drawPolyline(tick, 3);
    }
    return QIcon(pm);
}

} // namespace

TfrConsultaSelecaoEncExercicio::TfrConsultaSelecaoEncExercicio(QWidget *parent) : TfrConsulta_Padrao_QZM(parent)
{
    setObjectName(QStringLiteral("frConsultaSelecaoEncExercicio"));
    setWindowTitle(QStringLiteral("Seleção de zeramentos"));

    spOk = AddBotao(QStringLiteral("spOk"), QStringLiteral("Confirmar"), QStringLiteral("Confirmar"));
    spCancelar = AddBotao(QStringLiteral("spCancelar"), QStringLiteral("Cancelar"), QStringLiteral("Cancelar"));
    connect(spOk, &QToolButton::clicked, this, [this] { spOkClick(); });
    connect(spCancelar, &QToolButton::clicked, this, [this] { spCancelarClick(); });

    pmSelecao = new QMenu(this);
    pmSelecao->setObjectName(QStringLiteral("pmSelecao"));
    // Reads pmSelecao when called, so the menu must exist before the first item is made.
    const auto item = [this](const char *nome, const QString &caption) {
        QAction *a = pmSelecao->addAction(caption);
        a->setObjectName(QString::fromLatin1(nome));
        return a;
    };
    miSelecinarTodos = item("miSelecinarTodos", QStringLiteral("Selecionar todos"));
    miTirarSelecaoTodos = item("miTirarSelecaoTodos", QStringLiteral("Tirar seleção de todos"));
    miInverterSelecao = item("miInverterSelecao", QStringLiteral("Inverter seleção"));
    pmSelecao->addSeparator();
    miSelecionarTodosAcima = item("miSelecionarTodosAcima", QStringLiteral("Selecionar todos acima"));
    miTirarSelecaoTodosAcima = item("miTirarSelecaoTodosAcima", QStringLiteral("Tirar seleção de todos acima"));
    pmSelecao->addSeparator();
    miSelecionarTodosAbaixo = item("miSelecionarTodosAbaixo", QStringLiteral("Selecionar todos abaixo"));
    miTirarSelecaoTodosAbaixo = item("miTirarSelecaoTodosAbaixo", QStringLiteral("Tirar seleção de todos abaixo"));
    // One handler serves all the commands and tells them apart by comparing the action pointer
    // with the members set above.
    connect(pmSelecao, &QMenu::triggered, this, [this](QAction *a) { miSelecaoClick(a); });

    // The pop-up belongs to the tick column: on another column it does not open.
    grGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grGrid, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        const QModelIndex at = grGrid->indexAt(pos);
        if (!at.isValid() || at.column() != grGrid->GetColunaPorNome(kCheck))
            return;
        // The clicked row becomes the current one before the menu opens, because the "above" and
        // "below" commands count from the current row. The position arrives in viewport
        // coordinates, hence the mapping through the viewport.
        grGrid->setCurrentIndex(at);
        pmSelecao->popup(grGrid->viewport()->mapToGlobal(pos));
    });
    connect(grGrid, &TDBGrid_Padrao_QZM::CellClick, this, [this](int coluna) { grGridCellClick(coluna); });
}

TfrConsultaSelecaoEncExercicio::~TfrConsultaSelecaoEncExercicio() = default;

// ---------------------------------------------------------------------------
// Creation, parameters, showing, closing
// ---------------------------------------------------------------------------

TDAOFactory *TfrConsultaSelecaoEncExercicio::SetDAOFactory()
{
    // The closings of the companies, read only here; the tick column is a text.
    auto *mgr = new TEncExercicioMGR(this);
    mgr->SetFieldType(kCheck, FieldType::String);
    FDAOEncerramento = mgr;
    // While FDados is null, montaSQL gives the empty list with the grid's columns; SetListaObj
    // later reloads it with the real choice.
    QVariantList params;
    const QString sql = montaSQL(params);
    SetFilterSearch(sql, params);
    return FDAOEncerramento;
}

void TfrConsultaSelecaoEncExercicio::FormCreate()
{
    TfrConsulta_Padrao_QZM::FormCreate();
    // The order matters: grGridMostraDadoImagem answers 0 for the unticked picture and 1 for the
    // ticked one.
    grGrid->SetImagens({iconeCheck(false), iconeCheck(true)});
    grGrid->AddColuna(kCheck, QStringLiteral("  "), 28, Qt::AlignCenter);
    grGrid->AddColuna(QStringLiteral("BDCODEMP"), QStringLiteral("Empresa"), 80);
    grGrid->AddColuna(QStringLiteral("BDCHAVEZER"), QStringLiteral("Zeramento"), 90);
    grGrid->AddColuna(QStringLiteral("BDDATAINIZER"), QStringLiteral("Data inicial"), 100);
    grGrid->AddColuna(QStringLiteral("BDDATAFIMZER"), QStringLiteral("Data final"), 100);
    // Sorting by a title would reorder the rows under the "above/below" commands.
    FAbreConsultaOrdenadaTitle = false;

    // The opener cannot be used while the choice is made. A screen drawn
    // inside its owner (its Qt child) would be disabled with it, so then
    // the owner's window is blocked by modality instead.
    if (auto *dono = qobject_cast<QWidget *>(parent())) {
        if (dono->isAncestorOf(this)) {
            setWindowModality(Qt::WindowModal);
        } else if (dono->isEnabled()) {
            // Qt does not pass the disabled state on to a child that is a window of its own, so
            // this screen stays usable. Only an owner found enabled is disabled and remembered;
            // one already disabled by someone else is left so on closing.
            dono->setEnabled(false);
            m_donoDesabilitado = dono;
        }
    }
}

void TfrConsultaSelecaoEncExercicio::SetListaObj(const TListaObj &lista)
{
    TfrConsulta_Padrao_QZM::SetListaObj(lista);
    // Set before carregaLista, since montaSQL reads the companies, the period and the present
    // choice from it. The transaction starts before any tick can change the list, so a rollback
    // returns to exactly what was received.
    FDados = lista.Count() > 0 ? lista.As<TDadosSelecaoEncerramento>(0) : nullptr;
    if (FDados)
        FDados->ListaEmpresaCodigo().StartTransacao();
    carregaLista();
}

void TfrConsultaSelecaoEncExercicio::FormShow()
{
    TfrConsulta_Padrao_QZM::FormShow();
    // The list deletes nothing.
    for (QToolButton *b : {spExcluir, spExcluirTodos})
        if (b) {
            b->setVisible(false);
            b->setEnabled(false);
        }
    resize(629, 710);
}

void TfrConsultaSelecaoEncExercicio::FormClose()
{
    TfrConsulta_Padrao_QZM::FormClose();
    // After "Confirmar" the transaction is already committed and this keeps
    // the choice; any other way out returns to the choice the screen got.
    if (FDados)
        FDados->ListaEmpresaCodigo().RollbackTransacao();
    // Null when the owner was blocked by modality or was already disabled; then there is nothing
    // to give back.
    if (m_donoDesabilitado)
        m_donoDesabilitado->setEnabled(true);
    m_donoDesabilitado.clear();
}

void TfrConsultaSelecaoEncExercicio::spOkClick()
{
    // The commit must come before close(), because FormClose rolls back whatever is still pending.
    if (FDados)
        FDados->ListaEmpresaCodigo().CommitTransacao();
    close();
}

// No rollback here: FormClose does it, so this button and any other way of closing behave alike.
void TfrConsultaSelecaoEncExercicio::spCancelarClick() { close(); }

// ---------------------------------------------------------------------------
// The list
// ---------------------------------------------------------------------------

QString TfrConsultaSelecaoEncExercicio::montaSQL(QVariantList &params) const
{
    const QString cauda = QStringLiteral("ENC.* from ZORV_EMPRESAS_TENCEXE ENC ");
    const QString ordem = QStringLiteral(" order by ENC.BDCODEMP, ENC.BDDATAINIZER, ENC.BDCHAVEZER");
    // No holder, or no company chosen: an empty list that still has the
    // grid's columns. (Listing every company's closings would offer closings
    // the trial balance never reads.)
    if (!FDados || FDados->DadosTela().Empresas.isEmpty())
        return QStringLiteral("select 'FALSE' as BDCHECK, ") + cauda + QStringLiteral("where 1 = 0") + ordem;

    const TListaEmpresaCodigo &lista = FDados->ListaEmpresaCodigo();
    QString sql;
    // With pairs already chosen, the case expression ticks the rows that match them; with none,
    // each row starts as 'FALSE'.
    if (lista.CountEmpresas() == 0)
        sql = QStringLiteral("select 'FALSE' as BDCHECK, ");
    else
        sql = QStringLiteral("select case when ") + lista.getSQL(params, QStringLiteral("ENC.")) +
              QStringLiteral(" then 'TRUE' else 'FALSE' end as BDCHECK, ");
    sql += cauda;

    const TFiltroConsulta &f = FDados->DadosTela();
    QStringList marcas;
    // The markers are positional, so params must grow in the order of the text: first the values
    // getSQL adds for the case expression, then companies, dates and Contabilizacao. Companies 1
    // and 3 give "in (?, ?)"; the list cannot be empty here because of the early return above.
    for (int empresa : f.Empresas) {
        marcas << QStringLiteral("?");
        params << empresa;
    }
    sql += QStringLiteral("where ENC.BDCODEMP in (%1)").arg(marcas.join(QStringLiteral(", ")));
    // A closing is listed when it begins in any year of the trial balance,
    // whatever its end.
    if (f.DatIni.isValid()) {
        sql += QStringLiteral(" and ENC.BDDATAINIZER >= ?");
        // The period is widened to whole years: from 10/05/2023 to 29/02/2024 the limits become
        // 01/01/2023 and 31/12/2024. An invalid date leaves its side open.
        params << QDate(f.DatIni.year(), 1, 1);
    }
    if (f.DatFin.isValid()) {
        sql += QStringLiteral(" and ENC.BDDATAINIZER <= ?");
        params << QDate(f.DatFin.year(), 12, 31);
    }
    // Zero or a negative value means no filter on this column.
    if (f.Contabilizacao > 0) {
        sql += QStringLiteral(" and ENC.BDCONTABILIZACAO = ?");
        params << f.Contabilizacao;
    }
    return sql + ordem;
}

void TfrConsultaSelecaoEncExercicio::carregaLista()
{
    if (!FDAOEncerramento)
        return;
    QVariantList params;
    const QString sql = montaSQL(params);
    FDAOEncerramento->CommandText(sql, eaNone, false, params);
    SetFilterSearch(FDAOEncerramento->GetCommandText(), params);
    grGrid->SetDAOFactory(FDAOEncerramento);
    AtualizaQuantidade();
}

// Works on the current row, so callers move the cursor first. A closing is identified by company
// and key together. Without a holder only the tick on screen changes.
void TfrConsultaSelecaoEncExercicio::SetSelected(bool selecionado)
{
    if (!FDAOEncerramento || !FDAOEncerramento->Active() || FDAOEncerramento->IsEmpty())
        return;
    const int empresa = int(FDAOEncerramento->FN("BDCODEMP").AsInteger());
    const qint64 chave = FDAOEncerramento->FN("BDCHAVEZER").AsInteger();
    if (FDados) {
        if (selecionado)
            FDados->ListaEmpresaCodigo().AddValue(empresa, chave);
        else
            FDados->ListaEmpresaCodigo().RemoveValue(empresa, chave);
    }
    // BDCHECK lives only in the result: the change is accepted in memory
    // and never written anywhere.
    ClientDataSet &ds = FDAOEncerramento->DataSet();
    ds.Edit();
    ds.FN(kCheck).SetAsString(TBoolean_QZM::BoolToStrBD(selecionado));
    ds.Post();
    ds.MergeChangeLog();
}

void TfrConsultaSelecaoEncExercicio::grGridCellClick(int coluna)
{
    // A negative column is refused on its own, so it cannot pass by equalling a failed lookup of
    // the tick column.
    if (coluna < 0 || coluna != grGrid->GetColunaPorNome(kCheck))
        return;
    if (!FDAOEncerramento || !FDAOEncerramento->Active() || FDAOEncerramento->IsEmpty())
        return;
    SetSelected(!TBoolean_QZM::StrBDToBool(FDAOEncerramento->FN(kCheck).AsString()));
}

void TfrConsultaSelecaoEncExercicio::grGridMostraDadoImagem(const TCampoGrid &campo, bool focado, const QRect &rect,
                                                            TCanvasGrid &canvas, const TColunaGrid &coluna,
                                                            int &indice)
{
    TfrConsulta_Padrao_QZM::grGridMostraDadoImagem(campo, focado, rect, canvas, coluna, indice);
    // Runs after the base so that this index prevails for the tick column; the other columns keep
    // what the base chose.
    if (coluna.FieldName.compare(kCheck, Qt::CaseInsensitive) == 0)
        indice = TBoolean_QZM::StrBDToBool(campo.AsString()) ? 1 : 0;
}

void TfrConsultaSelecaoEncExercicio::miSelecaoClick(QAction *item)
{
    if (!item || !FDAOEncerramento || !FDAOEncerramento->Active() || FDAOEncerramento->IsEmpty())
        return;
    ClientDataSet &ds = FDAOEncerramento->DataSet();
    // Kept before the walk, which moves the cursor; it is both the starting point of the partial
    // commands and the row to return to.
    const int recNo = ds.GetRecNo();
    ds.DisableControls();
    auto habilita = aoSair([&] { ds.EnableControls(); });
    {
        if (item == miSelecinarTodos || item == miTirarSelecaoTodos || item == miInverterSelecao) {
            ds.Last();   // every packet fetched before walking
            for (ds.First(); !ds.EOF(); ds.Next()) {
                if (item == miInverterSelecao)
                    SetSelected(!TBoolean_QZM::StrBDToBool(ds.FN(kCheck).AsString()));
                else
                    SetSelected(item == miSelecinarTodos);
            }
        } else if (item == miSelecionarTodosAcima || item == miTirarSelecaoTodosAcima) {
            const bool marca = item == miSelecionarTodosAcima;
            // The starting row is included: from row 4 the rows 4, 3, 2 and 1 change. Walking by
            // number is steady because the ticks do not take part in the query's order.
            for (int n = recNo; n >= 1; --n) {
                ds.SetRecNo(n);
                SetSelected(marca);
            }
        } else if (item == miSelecionarTodosAbaixo || item == miTirarSelecaoTodosAbaixo) {
            const bool marca = item == miSelecionarTodosAbaixo;
            // Also includes the starting row, so "above" and "below" overlap on it.
            for (ds.SetRecNo(recNo); !ds.EOF(); ds.Next())
                SetSelected(marca);
        }
    }
    // Back to the row the command started on, fetching up to it if needed.
    while (ds.RecordCount() < recNo && ds.HasMorePackets())
        ds.Last();
    // When the row is the last one, Last() reaches the same place: row 7 of 7 fails the test and
    // still ends on row 7.
    if (recNo < ds.RecordCount())
        ds.SetRecNo(recNo);
    else
        ds.Last();
}

// ---------------------------------------------------------------------------
// Registration
// ---------------------------------------------------------------------------

void uConsultaSelecaoEncExercicio_Initialization()
{
    // The name must be the same one the finalization passes to UnRegisterClass.
    RegisterClass<TfrConsultaSelecaoEncExercicio>(QStringLiteral("TfrConsultaSelecaoEncExercicio"));
}

void uConsultaSelecaoEncExercicio_Finalization() { UnRegisterClass(QStringLiteral("TfrConsultaSelecaoEncExercicio")); }

} // namespace zorv
