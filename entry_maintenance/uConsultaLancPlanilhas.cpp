/*
 * Lists the entries of one template and hands the chosen key back to the edit that opened the
 * search. The base class runs SetDAOFactory, which finds the template and sets the first
 * statement, and FormCreate then fits the controls and the grid to it. Later loads go through
 * carregaLancamentos, for the whole template, or FiltroAplicar, for a statement of the filter
 * builder. Both also replace the base query of the search line, so that the list and the search
 * stay on the same rows. FPintaLCC decides whether the statement joins the cost-centre rows, and
 * the painting reads the key that this join adds.
 */
#include "entry_maintenance/uConsultaLancPlanilhas.h"

#include "entries/TLancamentoPlanilhaMGR.h"
#include "entries/uRateioLan.h"
#include "entry_maintenance/uConsultaLancamento.h"
#include "platform/accounting/TRateio.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/ListaObj.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TPackagesUtil.h"
#include "platform/ui/TUtilForms_QZM.h"
#include "platform/ui/Toolbar.h"

#include <QAction>
#include <QMenu>
#include <QMetaObject>
#include <QStyle>
#include <QToolButton>

namespace zorv {

namespace {

const QString kLancPlaClasse = QStringLiteral("TfrConsultaLancPlanilhas");
const QString kLancPlaClasseAlteracao = QStringLiteral("TfrAlteracaoCamposLancamentoNovo");
// The apportionment join names the key of the cost-centre rows so: the
// highlight and the hidden grid column look for it by this name.
const QString kLancPlaChaveRateio = QStringLiteral("BDCHAVE_1");
// The template listed when the query was not opened by a template's key edit.
constexpr int kLancPlaPlanilhaPadrao = 1;

// Whether o is of a class registered under one of these names (its own
// class or a base): the bulk alteration screens are known here only by name.
bool lancPlaEhDaClasse(const QObject *o, std::initializer_list<QLatin1String> nomes)
{
    // A null object belongs to no class, so handlers can pass their sender straight in, even when
    // they were called without one.
    if (!o)
        return false;
    for (const QMetaObject *m = o->metaObject(); m; m = m->superClass()) {
        // The meta-object gives the name with its namespace. "zorv::TfrX" is cut after the last
        // colon to "TfrX"; a name without a colon stays whole, because lastIndexOf gives -1 and
        // the cut starts at 0.
        QString nome = QString::fromLatin1(m->className());
        nome = nome.mid(nome.lastIndexOf(QLatin1Char(':')) + 1);
        for (QLatin1String n : nomes)
            if (nome == n)
                return true;
    }
    return false;
}

bool lancPlaEhAlteracao(const QObject *o)
{
    return lancPlaEhDaClasse(o, {QLatin1String("TfrAlteracaoCamposLancamento"), QLatin1String("TfrAlteracaoCamposLancamentoNovo")});
}

} // namespace

TfrConsultaLancPlanilhas::TfrConsultaLancPlanilhas(QWidget *parent) : TfrConsulta_Padrao_QZM(parent)
{
    setObjectName(QStringLiteral("frConsultaLancPlanilhas"));
    setWindowTitle(QStringLiteral("Lançamentos de planilha"));
    resize(1000, 520);
    montaBotoes();
}

TfrConsultaLancPlanilhas::~TfrConsultaLancPlanilhas() = default;

// The base's filter button, the apportionment viewer, the highlight menu and
// the bulk alteration.
void TfrConsultaLancPlanilhas::montaBotoes()
{
    spFiltrar->setText(QStringLiteral("Filtrar"));
    tbBarraConsulta->SetHint(spFiltrar, QStringLiteral("Filtrar ( F12 )"));
    spRetirarFiltro->setText(QStringLiteral("Retirar"));
    tbBarraConsulta->SetHint(spRetirarFiltro, QStringLiteral("Retirar filtro ( F11 )"));
    // Template entries are removed in the template-entry screen, which
    // deletes an entry together with its cost-centre rows.
    spExcluir->hide();
    spExcluirTodos->hide();

    tbBarraConsulta->AddSeparator(QStringLiteral("spSeparadorPlanilha"));
    spRateio = AddBotao(QStringLiteral("spRateio"), QStringLiteral("Rateios"),
                        QStringLiteral("Mostra tela para visualizar rateios do lançamento"),
                        style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    // The button stays hidden until FormCreate has read whether the template has a cost-centre
    // plan; the highlight item below starts disabled for the same reason.
    spRateio->hide();
    spDestacar = AddBotao(QStringLiteral("spDestacar"), QStringLiteral("Destacar"), QStringLiteral("Destacar Lançamentos"),
                          style()->standardIcon(QStyle::SP_DesktopIcon));
    pmDestacaLanc = new QMenu(this);
    pmDestacaLanc->setObjectName(QStringLiteral("pmDestacaLanc"));
    mmLancRateios = pmDestacaLanc->addAction(QStringLiteral("Lançamentos com Rateio"));
    mmLancRateios->setObjectName(QStringLiteral("mmLancRateios"));
    mmLancRateios->setCheckable(true);
    mmLancRateios->setEnabled(false);
    spDestacar->setMenu(pmDestacaLanc);
    spDestacar->setPopupMode(QToolButton::InstantPopup);
    spTrocaGlobalFiltro = AddBotao(QStringLiteral("spTrocaGlobalFiltro"), QStringLiteral("Alterar"),
                                   QStringLiteral("Alteração por filtro"), style()->standardIcon(QStyle::SP_BrowserReload));

    connect(spRateio, &QToolButton::clicked, this, [this] { spRateioClick(); });
    connect(mmLancRateios, &QAction::triggered, this, [this] { mmLancRateiosClick(); });
    connect(spTrocaGlobalFiltro, &QToolButton::clicked, this, [this] { spTrocaGlobalFiltroClick(); });
    connect(grGrid, &TDBGrid_Padrao_QZM::KeyUp, this,
            [this](int key, Qt::KeyboardModifiers mods) { grGrid_Padrao_QZMKeyUp(key, mods); });
}

void TfrConsultaLancPlanilhas::montaGrade()
{
    TDBGrid_Padrao_QZM *g = grGrid;
    // The columns are rebuilt from nothing, so those the grid already holds do not appear beside
    // these.
    g->ClearColunas();
    g->AddColuna(QStringLiteral("BDCODPLANILHA"), QStringLiteral("Cód. planilha"), 80);
    g->AddColuna(QStringLiteral("BDCHAVE"), QStringLiteral("Chave"), 70);
    g->AddColuna(QStringLiteral("BDLOTE"), QStringLiteral("Lote"), 70);
    g->AddColuna(QStringLiteral("BDDATA"), QStringLiteral("Data"), 80);
    g->AddColuna(QStringLiteral("BDDEBITO"), QStringLiteral("Débito"), 70);
    g->AddColuna(QStringLiteral("BDCREDITO"), QStringLiteral("Crédito"), 70);
    g->AddColuna(QStringLiteral("BDVALOR"), QStringLiteral("Valor"), 100).Formato = QStringLiteral("#,##0.00");
    g->AddColuna(QStringLiteral("BDCODTPHI"), QStringLiteral("Histórico"), 70);
    g->AddColuna(QStringLiteral("BDCOMPL"), QStringLiteral("Complemento"), 260);
    g->AddColuna(kLancPlaChaveRateio, QStringLiteral("Chave LCC"), 70);
    g->AddColuna(QStringLiteral("BDDCTO"), QStringLiteral("Documento"), 90);
    // The book is shown as a word.
    g->AddColuna(QStringLiteral("BDCONTABILIZACAO"), QStringLiteral("Contabilização"), 90, Qt::AlignLeft | Qt::AlignVCenter);
    g->SetColunaVisivel(g->GetColunaPorNome(QStringLiteral("BDCODPLANILHA")), false);
    escondeChaveRateio();
    // Typing searches the key, not the hidden template code.
    g->SetSelectedIndex(g->GetColunaPorNome(QStringLiteral("BDCHAVE")));
}

void TfrConsultaLancPlanilhas::escondeChaveRateio()
{
    // The column is looked up by name each time, and a result of -1 means the grid has none.
    // carregaLancamentos calls this after each load, so the join's key does not become visible.
    const int c = grGrid->GetColunaPorNome(kLancPlaChaveRateio);
    if (c != -1)
        grGrid->SetColunaVisivel(c, false);
}

// ---------------------------------------------------------------------------
// Creation
// ---------------------------------------------------------------------------

TDAOFactory *TfrConsultaLancPlanilhas::SetDAOFactory()
{
    FConsLancDAO = TLancamentoPlanilhaMGR::CreateMGR(this, false);
    FConsLancDAO->setObjectName(QStringLiteral("FConsLancDAO"));

    // The template: the master of the key edit that opened the search.
    auto *dono = qobject_cast<TEdit_Codigo_Search_QZM *>(parent());
    if (dono && dono->EditMaster()) {
        // The pointer to the opener's edit clears itself if that edit is destroyed. The template
        // code is copied now, so the list keeps its template even then.
        m_editPlanilha = dono->EditMaster();
        FCodPlanilha = m_editPlanilha->ValorInteger();
    } else {
        FCodPlanilha = kLancPlaPlanilhaPadrao;
        m_editProprio = new TEdit_Codigo_Search_QZM(this);
        m_editProprio->setObjectName(QStringLiteral("edCODPLANILHAConsulta"));
        m_editProprio->SetTipoCodigo(tcPlanilhas);
        // The hidden edit carries the same code as FCodPlanilha; the windows that are handed this
        // edit would otherwise work on another template than the list.
        m_editProprio->SetValorInteger(FCodPlanilha);
        m_editProprio->hide();
    }
    // The base opens the list with this statement.
    const TComandoSql cmd = getSelectLancamentos(false);
    SetFilterSearch(cmd.sql(), cmd.params);
    return FConsLancDAO;
}

void TfrConsultaLancPlanilhas::FormCreate()
{
    TfrConsulta_Padrao_QZM::FormCreate();
    // The choice goes back to the key edit as the entry's key.
    SetCampoRetorno(QStringLiteral("BDCHAVE"));
    try {
        // A plan number above zero means the template apportions by cost centre. FUsaCC then opens
        // the viewer button, the highlight item and the painting.
        FUsaCC = TLancamentoPlanilhaMGR::PlanosPlanilha(FConsLancDAO->GetConnection(), FCodPlanilha).planoCentros > 0;
    } catch (const std::exception &e) {
        // A failed lookup does not stop the screen: it opens without the cost-centre functions,
        // and the reason goes to the log.
        FUsaCC = false;
        qWarning("TfrConsultaLancPlanilhas: %s", e.what());
    }
    FPintaLCC = false;
    mmLancRateios->setChecked(false);
    mmLancRateios->setEnabled(FUsaCC);
    spRateio->setVisible(FUsaCC);
    montaGrade();

    QString nome;
    // The template's name is read from the first entry, since the statement joins it to each row.
    // With an empty list the caption ends after the code and the dash, as in "1 - ".
    if (FConsLancDAO->Active() && !FConsLancDAO->IsEmpty() && FConsLancDAO->DataSet().FieldIndex(QStringLiteral("BDNOME")) >= 0) {
        FConsLancDAO->First();
        nome = FConsLancDAO->FN("BDNOME").AsString();
    }
    setWindowTitle(windowTitle() + QStringLiteral(" ") + QString::number(FCodPlanilha) + QStringLiteral(" - ") + nome);
}

TEdit_Codigo_Search_QZM *TfrConsultaLancPlanilhas::EditPlanilha() const
{
    // The hidden edit exists only when the opener gave none. The result is therefore null once the
    // opener's edit has been destroyed.
    return m_editPlanilha ? m_editPlanilha.data() : m_editProprio;
}

QObject *TfrConsultaLancPlanilhas::GetConsLancDAOObj() const { return FConsLancDAO; }

// ---------------------------------------------------------------------------
// The list
// ---------------------------------------------------------------------------

TComandoSql TfrConsultaLancPlanilhas::getSelectLancamentos(bool comRateio) const
{
    TComandoSql c;
    c.corpo = QStringLiteral(" SELECT ");
    // The join gives one row per cost-centre row. An entry split over three centres comes three
    // times, but the joined key equals the entry's own key in all three, so DISTINCT folds them
    // into one.
    c.corpo += comRateio ? QStringLiteral("DISTINCT LAN.BDCHAVE, ") : QStringLiteral("LAN.BDCHAVE, ");
    c.corpo += QStringLiteral("LAN.BDCODPLANILHA, LAN.BDLOTE, LAN.BDDATA, LAN.BDDEBITO, LAN.BDCREDITO, LAN.BDVALOR, "
                              "LAN.BDCODTPHI, LAN.BDDCTO, LAN.BDCOMPL, LAN.BDCONTABILIZACAO, TPLA.BDNOME");
    if (comRateio)
        c.corpo += QStringLiteral(", LCC.BDCHAVE AS ") + kLancPlaChaveRateio;
    c.corpo += QStringLiteral(" FROM ZORV_PLANILHAS_TLAN LAN");
    // A left join keeps the entries without cost-centre rows. Their joined key is null, which the
    // painting reads as "not apportioned".
    if (comRateio)
        c.corpo += QStringLiteral(" LEFT JOIN ZORV_PLANILHAS_TLCC LCC ON ((LCC.BDCODPLANILHA = LAN.BDCODPLANILHA) AND "
                                  "(LCC.BDCHAVE = LAN.BDCHAVE))");
    c.corpo += QStringLiteral(" INNER JOIN ZORV_BASE_TPLANILHAS TPLA ON (TPLA.BDCODPLANILHA = LAN.BDCODPLANILHA)"
                              " WHERE LAN.BDCODPLANILHA = ?");
    // The statement has one placeholder, and this is its value. A further condition must add its
    // value in the order of the placeholders.
    c.params << FCodPlanilha;
    // The order is kept apart from the body, so the statement can take more conditions before the
    // ORDER BY.
    c.ordem = QStringLiteral(" ORDER BY LAN.BDCHAVE DESC");
    return c;
}

void TfrConsultaLancPlanilhas::carregaLancamentos(bool comRateio)
{
    const TComandoSql cmd = getSelectLancamentos(comRateio);
    SetFilterSearch(cmd.sql(), cmd.params);
    // A failure here goes to the caller; the handlers that reload the list catch it and write it
    // to the log.
    FConsLancDAO->CommandText(cmd.sql(), eaNone, false, cmd.params);
    escondeChaveRateio();
    AtualizaQuantidade();
}

bool TfrConsultaLancPlanilhas::FiltroAplicar(const TComandoSql &comando)
{
    // The filtered statement becomes the list's base, so the search line
    // narrows the filtered list and not the whole template.
    SetFilterSearch(comando.sql(), comando.params);
    FConsLancDAO->CommandText(comando.sql(), eaNone, false, comando.params);
    SetRegistrosFiltrados(true, QString());
    AtualizaQuantidade();
    // The answer tells the filter builder whether the filter found anything. An empty result still
    // replaces the list.
    return FConsLancDAO->Active() && !FConsLancDAO->IsEmpty();
}

// ---------------------------------------------------------------------------
// Filter, refresh, bulk alteration, apportionment
// ---------------------------------------------------------------------------

void TfrConsultaLancPlanilhas::spFiltrarClick()
{
    TfrConsulta_Padrao_QZM::spFiltrarClick();
    TfrFiltroLancamentos::Abrir(this, EditPlanilha(), nullptr, tcLancamentosPlanilha);
}

void TfrConsultaLancPlanilhas::pDestroyFormsChild(const QString &nome)
{
    // Names are compared in capitals on both sides, so the case of the name passed in does not
    // matter.
    const QString alvo = nome.toUpper();
    for (TfrSimples_QZM *f : TUtilForms_QZM::ChildrenForms()) {
        if (f->objectName().toUpper() != alvo)
            continue;
        // Only the windows this query opened: another query's filter stays.
        auto *filtro = qobject_cast<TfrFiltroLancamentos *>(f);
        if (filtro ? filtro->Dono() == this : (f->parent() == this))
            f->close();
    }
}

void TfrConsultaLancPlanilhas::spRetirarFiltroClick(QObject *sender)
{
    // When the filter window itself asks for the removal it is left open here, because its own
    // handler is still running.
    if (!qobject_cast<TfrFiltroLancamentos *>(sender))
        pDestroyFormsChild(QStringLiteral("frFiltroLancamentos"));
    // The reload runs after a bulk alteration or when the list is marked as filtered. Otherwise
    // the whole template is already listed and nothing is read.
    if (lancPlaEhAlteracao(sender) || !pnRegistrosFiltrados->isHidden() || GetRegistrosFiltrados()) {
        TfrConsulta_Padrao_QZM::spRetirarFiltroClick(sender);
        try {
            // The highlight stays as the menu shows it.
            carregaLancamentos(FPintaLCC);
        } catch (const std::exception &e) {
            qWarning("TfrConsultaLancPlanilhas: %s", e.what());
        }
    }
}

void TfrConsultaLancPlanilhas::spRepetePesquisaClick(QObject *sender)
{
    if (sender == spRepetePesquisa) {
        TfrConsulta_Padrao_QZM::spRepetePesquisaClick(sender);
        return;
    }
    if (!FConsLancDAO->Active())
        return;
    // The position is taken before the reload, which reads the rows again. With the cursor on row
    // 12 it goes back to row 12 if at least 12 rows remain, and is left where the reload put it if
    // there are fewer.
    const int recNo = FConsLancDAO->GetRecNo();
    FConsLancDAO->Reload();
    // The conditions held in memory are applied again after the reload and before the rows are
    // counted, so the count compared below is that of the narrowed list.
    AplicaCondicoesMemoria();
    if (recNo > 0 && FConsLancDAO->RecordCount() >= recNo)
        FConsLancDAO->SetRecNo(recNo);
    AtualizaQuantidade();
}

void TfrConsultaLancPlanilhas::spTrocaGlobalFiltroClick()
{
    TParametrosAlteracaoLancamento p;
    p.EditMaster = EditPlanilha();
    p.TipoConsulta = tcLancamentosPlanilha;
    p.prSelecaoFiliais = nullptr;
    p.prTipoTroca = tpLancamento;
    TPackagesUtil::CarregaFormParamsObj(kLancPlaClasseAlteracao, this, p.Lista());
}

void TfrConsultaLancPlanilhas::grGrid_Padrao_QZMKeyUp(int key, Qt::KeyboardModifiers modifiers)
{
    // F4 with Shift, Ctrl or Alt is left alone.
    if (key != Qt::Key_F4 || modifiers != Qt::NoModifier)
        return;
    if (!FConsLancDAO->Active() || FConsLancDAO->IsEmpty())
        return;
    // The bulk alteration of the column under the cursor (templates have no company).
    TListaObj params;
    // The receiver reads these by position: edit, kind of query, grid, no branch selector, kind of
    // change, column name, zero, entry key. A slot without a value must still be filled, or the
    // later ones shift. The list owns the text added with AddOwned; the edit and the grid stay
    // with this screen.
    params.AddRef(EditPlanilha())
        .AddInteger(tcLancamentosPlanilha)
        .AddRef(grGrid)
        .AddNil()
        .AddInteger(tpLancamento)
        .AddOwned(new TString_QZM(grGrid->GetSelectedField().toUpper()))
        .AddInteger(0)
        .AddInteger(FConsLancDAO->FN("BDCHAVE").AsInteger());
    TPackagesUtil::CarregaFormParamsObj(kLancPlaClasseAlteracao, this, params);
}

void TfrConsultaLancPlanilhas::spRateioClick()
{
    if (!FUsaCC || !FConsLancDAO->Active() || FConsLancDAO->IsEmpty())
        return;
    // A null account counts as 0, which means that this side of the entry is not filled.
    auto conta = [this](const char *campo) {
        const Field f = FConsLancDAO->FN(campo);
        return f.IsNull() ? 0 : int(f.AsInteger());
    };
    const int debito = conta("BDDEBITO");
    const int credito = conta("BDCREDITO");
    // With debit 10 and credit 20 both sides are shown; with debit 10 and credit 0 only the debit.
    // The credit side is also the answer when both are 0.
    const TTypeRateio lado = debito != 0 && credito != 0 ? trAmbos : (debito != 0 ? trDebito : trCredito);
    TfrRateioLan::Abre(this, EditPlanilha(), debito, credito, 0, FConsLancDAO->FN("BDCHAVE").AsInteger(), lado,
                       tcPlanilha);
}

void TfrConsultaLancPlanilhas::mmLancRateiosClick()
{
    // The menu item has already changed its tick when this runs, so the new state is read and not
    // inverted.
    FPintaLCC = mmLancRateios->isChecked();
    try {
        carregaLancamentos(FPintaLCC);
    } catch (const std::exception &e) {
        qWarning("TfrConsultaLancPlanilhas: %s", e.what());
    }
    // The whole template is listed again: a filter the list had is gone.
    if (GetRegistrosFiltrados())
        SetRegistrosFiltrados(false);
    grGrid->viewport()->update();
}

// ---------------------------------------------------------------------------
// Painting
// ---------------------------------------------------------------------------

void TfrConsultaLancPlanilhas::grGrid_Padrao_QZMMostraDado(const TCampoGrid &campo, bool focado, const QRect &rect,
                                                           TCanvasGrid &canvas, const TColunaGrid &coluna, QString &texto)
{
    // The base sets the text first. For the book column it is then replaced by a word, and the
    // other columns keep what the base gave.
    TfrConsulta_Padrao_QZM::grGrid_Padrao_QZMMostraDado(campo, focado, rect, canvas, coluna, texto);
    if (coluna.FieldName.compare(QLatin1String("BDCONTABILIZACAO"), Qt::CaseInsensitive) != 0)
        return;
    // A null book is read as 0 and falls to the default with the codes other than 1 and 2, so it
    // shows as "Ambas".
    switch (campo.IsNull() ? 0 : campo.AsInteger()) {
    case 1: texto = QStringLiteral("Fiscal"); break;
    case 2: texto = QStringLiteral("Societária"); break;
    default: texto = QStringLiteral("Ambas"); break;
    }
}

void TfrConsultaLancPlanilhas::grGrid_Padrao_QZMDrawColumnCell(const TCampoGrid &campo, bool focado, const QRect &rect,
                                                               TCanvasGrid &canvas, const TColunaGrid &coluna)
{
    TfrConsulta_Padrao_QZM::grGrid_Padrao_QZMDrawColumnCell(campo, focado, rect, canvas, coluna);
    // The focused cell keeps the base's colours. The field test matters because a statement
    // without the join, such as a filtered one, may not carry the key.
    if (!FUsaCC || !FPintaLCC || focado || !campo.Existe(kLancPlaChaveRateio))
        return;
    const TCampoGrid chave = campo.FN(kLancPlaChaveRateio);
    canvas.FontColor = chave.IsNull() || chave.AsInteger() == 0 ? QColor(Qt::black) : QColor(Qt::blue);
}

// ---------------------------------------------------------------------------
// Unit
// ---------------------------------------------------------------------------

void uConsultaLancPlanilhas_Initialization() { RegisterClass<TfrConsultaLancPlanilhas>(kLancPlaClasse); }

void uConsultaLancPlanilhas_Finalization() { UnRegisterClass(kLancPlaClasse); }

} // namespace zorv
