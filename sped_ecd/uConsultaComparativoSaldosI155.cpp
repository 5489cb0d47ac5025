/*
 * Shows the rows of one finished balance comparison in a read-only grid and lists the differences
 * found in them. The session obtained from the parent screen selects the rows, which are read
 * twice: by the query behind the grid and into FLinhas, which feeds the check. The check fills the
 * inconsistency list, and choosing a line there leads back to the grid through the row code taken
 * from its text. The balance filter acts only on the grid's rows in memory, so the findings stay
 * the same whatever is filtered. The base form's creation step has to run first, because the
 * second read borrows the connection of the grid's DAO.
 */
#include "sped_ecd/uConsultaComparativoSaldosI155.h"

#include "sped_ecd/FiltroContasSaldo.h"

#include "platform/db/TSQLMGR.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TDBGrid_Padrao_QZM.h"
#include "platform/ui/TInconsistencias_QZM.h"
#include "platform/ui/Toolbar.h"
#include "sped_ecd/uComparativoSaldosI155.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>

namespace zorv {

namespace {

// One key serves every choice of the filter menu, so a new choice addresses the same condition
// instead of adding another beside it.
const QString kCondicaoFiltroContasI155 = QStringLiteral("FiltroContas");

// The row of the grid being painted, as the comparison sees it.
LinhaComparativoI155 linhaDoCampoI155(const TCampoGrid &campo)
{
    // Only these five fields are filled and the rest of the structure keeps its defaults, so a
    // painting rule that needs another field must have it copied here too. The difference is the
    // stored one, not recomputed.
    LinhaComparativoI155 l;
    l.BDSALDO_ANT = campo.FN(QStringLiteral("BDSALDO_ANT")).AsCurrency();
    l.BDSALDO_ATU = campo.FN(QStringLiteral("BDSALDO_ATU")).AsCurrency();
    l.BDDIFERENCA = campo.FN(QStringLiteral("BDDIFERENCA")).AsCurrency();
    l.BDDEB_CRED_ANT = campo.FN(QStringLiteral("BDDEB_CRED_ANT")).AsString();
    l.BDDEB_CRED_ATU = campo.FN(QStringLiteral("BDDEB_CRED_ATU")).AsString();
    return l;
}

} // namespace

TfrConsultaComparativoSaldosI155::TfrConsultaComparativoSaldosI155(QWidget *parent)
    : TfrConsulta_Padrao_TreeView_QZM(parent)
{
    setObjectName(QStringLiteral("frConsultaComparativoSaldosI155"));
    setWindowTitle(QStringLiteral("Comparativo de saldos I155"));
    resize(1280, 640);
    // No grouping levels: the grid takes the whole screen.
    pnGrupo->setVisible(false);
    // The list is owned by the form through Qt parenting, and it must exist before its signal is
    // connected.
    Inconsistencias_QZM = new TInconsistencias_QZM(this);
    Inconsistencias_QZM->setObjectName(QStringLiteral("Inconsistencias_QZM"));
    connect(Inconsistencias_QZM, &TInconsistencias_QZM::ExecuteItem, this,
            [this](int index) { InconsistenciaExecuteItem(index); });
    montaBotoes();
    montaColunas();
}

TfrConsultaComparativoSaldosI155::~TfrConsultaComparativoSaldosI155() = default;

void TfrConsultaComparativoSaldosI155::montaBotoes()
{
    spFiltroContas = AddBotao(QStringLiteral("spFiltroContas"), QStringLiteral("Filtro"),
                              QStringLiteral("Filtro contas com saldo e sem saldo"),
                              style()->standardIcon(QStyle::SP_FileDialogContentsView));
    const MenuFiltroContasSaldo filtro = MontaMenuFiltroContasSaldo(this, spFiltroContas);
    pmFiltroContas = filtro.menu;
    agFiltroContas = filtro.grupo;
    ComSaldo = filtro.comSaldo;
    SemSaldo = filtro.semSaldo;
    tbBarraConsulta->MoveBefore(spFiltroContas, spFechar);
    // QActionGroup emits triggered when the user activates an action, not on setChecked, so code
    // that checks an action itself must call FiltroContasClick afterwards.
    connect(agFiltroContas, &QActionGroup::triggered, this, [this](QAction *a) { FiltroContasClick(a); });
}

void TfrConsultaComparativoSaldosI155::montaColunas()
{
    // The order here is the order of the columns. Each D/C indicator stands right after the
    // balance it belongs to, which is what tells the two identical titles apart.
    const struct {
        const char *campo, *titulo;
        int largura;
    } colunas[] = {
        {"BDCODIGO", "Código", 60},
        {"BDCLASSIFICACAO_ANT", "Classificação ECD anterior", 120},
        {"BDCC_ANT", "Centro de custo ECD anterior", 100},
        {"BDGRUPO_ANT", "Grupo ECD anterior", 90},
        {"BDTIPO_ANT", "Tipo ECD anterior", 60},
        {"BDNOME_ANT", "Nome ECD anterior", 170},
        {"BDCLASSIFICACAO_ATU", "Classificação ECD atual", 120},
        {"BDCC_ATU", "Centro de custo ECD atual", 100},
        {"BDGRUPO_ATU", "Grupo ECD atual", 90},
        {"BDTIPO_ATU", "Tipo ECD atual", 60},
        {"BDNOME_ATU", "Nome ECD atual", 170},
        {"BDSALDO_ANT", "Saldo da conta ECD anterior", 160},
        {"BDDEB_CRED_ANT", "D/C", 35},
        {"BDSALDO_ATU", "Saldo da conta ECD atual", 150},
        {"BDDEB_CRED_ATU", "D/C", 35},
        {"BDDIFERENCA", "Diferença", 120},
    };
    for (const auto &c : colunas) {
        TColunaGrid &col = grGrid->AddColuna(QString::fromLatin1(c.campo), QString::fromUtf8(c.titulo), c.largura);
        // The money format is chosen by field name, so a renamed or added amount column has to be
        // changed here as well as in the table above.
        if (col.FieldName == QLatin1String("BDSALDO_ANT") || col.FieldName == QLatin1String("BDSALDO_ATU")
            || col.FieldName == QLatin1String("BDDIFERENCA"))
            col.Formato = QStringLiteral("#,##0.00");
    }
    grGrid->MostraDado = [](TDBGrid_Padrao_QZM &, const TCampoGrid &campo, bool, const QRect &, TCanvasGrid &,
                            const TColunaGrid &coluna, QString &texto) {
        // Blanks a zero code in the displayed text only; the dataset keeps the 0.
        if (coluna.FieldName == QLatin1String("BDCODIGO") && texto == QLatin1String("0"))
            texto.clear();
        Q_UNUSED(campo);
    };
    grGrid->DrawColumnCell = [](TDBGrid_Padrao_QZM &, const TCampoGrid &campo, bool, const QRect &,
                                TCanvasGrid &canvas, const TColunaGrid &) {
        // A title row in either file is enough for blue. The divergence test comes second on
        // purpose: a "T" row that also differs ends up red.
        if (campo.FN(QStringLiteral("BDTIPO_ANT")).AsString() == QLatin1String("T")
            || campo.FN(QStringLiteral("BDTIPO_ATU")).AsString() == QLatin1String("T"))
            canvas.FontColor = QColor(Qt::blue);
        if (TCOMPARATIVOSALDOSI155DBMGR::LinhaDivergente(linhaDoCampoI155(campo)))
            canvas.FontColor = QColor(Qt::red);
    };
}

// The session comes from the parent at the moment of the call, and an empty string results when
// the parent is not a comparison screen. It is asked for once by the grid query and again in
// FormCreate, so the parent must not change in between.
QString TfrConsultaComparativoSaldosI155::sessao() const
{
    auto *comparativo = qobject_cast<TfrComparativoSaldosI155 *>(parent());
    return comparativo ? comparativo->Sessao() : QString();
}

// The sort uses the previous file's classification and falls back to the current one when that is
// blank. An account found only in the current file as 1.1.02 therefore lands between 1.1.01 and
// 1.1.03 instead of being grouped with the blanks. Cost centres follow the same rule, and BDCODIGO
// settles ties.
TDAOFactory *TfrConsultaComparativoSaldosI155::setDaoFactory()
{
    FDAO = TSQLMGR::CreateMgr(this);
    FDAO->setObjectName(QStringLiteral("FDAOFactory"));
    // The rows of the owner's comparison only; a screen opened without one lists nothing.
    SetFilterSearch(
        QStringLiteral("SELECT BDCODIGO, BDCLASSIFICACAO_ANT, BDCLASSIFICACAO_ATU, BDCC_ANT, BDCC_ATU, BDGRUPO_ANT, "
                       "BDGRUPO_ATU, BDTIPO_ANT, BDTIPO_ATU, BDNOME_ANT, BDNOME_ATU, BDSALDO_ANT, BDSALDO_ATU, "
                       "BDDEB_CRED_ANT, BDDEB_CRED_ATU, BDDIFERENCA FROM TMP_ZORV_TCOMPARATIVO_I155 "
                       "WHERE BDSESSAO = ? "
                       "ORDER BY CASE WHEN TRIM(BDCLASSIFICACAO_ANT) = '' THEN BDCLASSIFICACAO_ATU "
                       "ELSE TRIM(BDCLASSIFICACAO_ANT) END, "
                       "CASE WHEN TRIM(BDCC_ANT) = '' THEN BDCC_ATU ELSE TRIM(BDCC_ANT) END, BDCODIGO"),
        {sessao()});
    // The filter menu works on the rows read, keeping their order.
    FForcaFiltroEmMemoria = true;
    return FDAO;
}

void TfrConsultaComparativoSaldosI155::FormCreate()
{
    TfrConsulta_Padrao_TreeView_QZM::FormCreate();
    // FDAO is null until setDaoFactory has run, hence the inherited call first.
    FLinhas = TCOMPARATIVOSALDOSI155DBMGR::ConsultarComparativo(FDAO->GetConnection(), sessao());
    verificaLinhas();
}

void TfrConsultaComparativoSaldosI155::verificaLinhas()
{
    // Clearing first keeps a repeated check from listing the same findings twice.
    Inconsistencias_QZM->Clear();
    const QStringList achados = TCOMPARATIVOSALDOSI155DBMGR::Verificar(FLinhas);
    for (const QString &texto : achados)
        Inconsistencias_QZM->Add_Atencao(texto);
    if (achados.isEmpty())
        DlgInfOk(TCOMPARATIVOSALDOSI155DBMGR::SemDiferencas());
    // Runs in both cases, also with an empty list after the message that nothing differs.
    Inconsistencias_QZM->Execute();
}

QStringList TfrConsultaComparativoSaldosI155::Inconsistencias() const
{
    // Reads the texts back from the list itself, so the result is what the last check put there.
    QStringList r;
    for (const TItemInconsistencia &i : Inconsistencias_QZM->Itens())
        r << i.texto;
    return r;
}

void TfrConsultaComparativoSaldosI155::FormShow()
{
    // The inherited step goes first so that the hiding below has the last word on these buttons.
    TfrConsulta_Padrao_TreeView_QZM::FormShow();
    // The rows are the comparison's own: nothing to add, edit or delete.
    for (QToolButton *b : {spNovo, spEditar, spExcluir, spExcluirTodos})
        b->setVisible(false);
    if (FDAO->Active())
        FDAO->First();
}

void TfrConsultaComparativoSaldosI155::InconsistenciaExecuteItem(int index)
{
    if (index < 0 || index >= Inconsistencias_QZM->Count())
        return;
    // The finding's text is the only link to its row, so its wording must remain something
    // CodigoDaInconsistencia can read. A code of 0 or less counts as no row, and if Locate finds
    // nothing the focus stays where it was.
    const int codigo = TCOMPARATIVOSALDOSI155DBMGR::CodigoDaInconsistencia(Inconsistencias_QZM->Item(index).texto);
    if (codigo <= 0 || !FDAO->Active())
        return;
    if (FDAO->DataSet().Locate(QStringLiteral("BDCODIGO"), codigo))
        grGrid->setFocus(Qt::OtherFocusReason);
}

void TfrConsultaComparativoSaldosI155::FiltroContasClick(QAction *acao)
{
    // The checked states decide, not the action passed in, so a click that leaves both unchecked
    // reaches the last branch.
    Q_UNUSED(acao);
    if (ComSaldo->isChecked())
        SetCondicaoMemoria(kCondicaoFiltroContasI155, [](const ClientDataSet &d) {
            // One positive balance is enough here, while the other choice needs both to be zero: a
            // row with 0.00 before and 150.00 now passes this test and fails that one.
            return d.FN("BDSALDO_ANT").AsCurrency().isPositive() || d.FN("BDSALDO_ATU").AsCurrency().isPositive();
        });
    else if (SemSaldo->isChecked())
        SetCondicaoMemoria(kCondicaoFiltroContasI155, [](const ClientDataSet &d) {
            return d.FN("BDSALDO_ANT").AsCurrency().isZero() && d.FN("BDSALDO_ATU").AsCurrency().isZero();
        });
    else
        SetCondicaoMemoria(kCondicaoFiltroContasI155, nullptr);
    // The branches above only set the condition; this applies it, and the count is refreshed
    // afterwards so that it reflects the filtered rows.
    AplicaCondicoesMemoria();
    AtualizaQuantidade();
}

void uConsultaComparativoSaldosI155_Initialization()
{
    // The name registered here must be the same string that the finalization unregisters.
    RegisterClass<TfrConsultaComparativoSaldosI155>(QStringLiteral("TfrConsultaComparativoSaldosI155"));
}

void uConsultaComparativoSaldosI155_Finalization() { UnRegisterClass(QStringLiteral("TfrConsultaComparativoSaldosI155")); }

} // namespace zorv
