/*
 * Lists the instalments of one automatic entry and marks those without a payment date. The entry
 * is found by climbing from the edit that opened the form through its master edits, which
 * ChaveDaCadeiaDeMestres does before the rows are selected. FormCreate puts the instalment columns
 * first and lets AdicionaColunasEncargos append the charges. While cells are shown,
 * grGridMostraDado looks at the whole row, not just the current cell, to choose the font colour.
 */
#include "entries/uConsultaParcelasLancamentoAutomatico.h"

#include "entries/TZORV_EMP_TLAN_AUTOPARPGTOMGR.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"

#include <QItemSelectionModel>

namespace zorv {

namespace lancauto {

// Climbs one master at a time. With key 57 in the key edit and company 3 in its master, the result
// is company 3, key 57. If the key edit has no master the result is company 0, key 57. If the key
// edit itself is missing both stay 0, since the company can only be reached through it.
TChaveConsultaParcela ChaveDaCadeiaDeMestres(QObject *editParcela)
{
    TChaveConsultaParcela r;
    // A null argument or an object of another class becomes null here, so callers may pass their
    // parent unchecked.
    auto *parcela = qobject_cast<TEdit_Codigo_Search_QZM *>(editParcela);
    TEdit_Codigo_Search_QZM *chave = parcela ? parcela->EditMaster() : nullptr;
    if (!chave)
        return r;
    r.chave = chave->ValorInteger();
    if (TEdit_Codigo_Search_QZM *empresa = chave->EditMaster())
        r.empresa = empresa->ValorInteger();
    return r;
}

// Appends to whatever columns the grid already has, so the caller adds its own first. The grid
// must not be null.
void AdicionaColunasEncargos(TDBGrid_Padrao_QZM *grid)
{
    const QString moeda = QStringLiteral("#,##0.00");
    const struct {
        const char *campo;
        const char *titulo;
        bool moeda;
    } colunas[] = {
        {"BDVALORJUROS", "Valor juros", true},       {"BDCODTPLAJUROS", "Conta juros", false},
        {"BDCODTPHIJUROS", "Histórico juros", false}, {"BDVALORMULTA", "Valor multa", true},
        {"BDCODTPLAMULTA", "Conta multa", false},     {"BDCODTPHIMULTA", "Histórico multa", false},
        {"BDVALORDESCONTO", "Valor desconto", true},  {"BDCODTPLADESCONTO", "Conta desconto", false},
        {"BDCODTPHIDESCONTO", "Histórico desconto", false},
    };
    for (const auto &c : colunas) {
        grid->AddColuna(QString::fromLatin1(c.campo), QString::fromUtf8(c.titulo), -1);
        // Must directly follow AddColuna, because the format is applied to the last column.
        if (c.moeda)
            grid->SetColunaFormato(grid->ColunaCount() - 1, moeda);
    }
}

} // namespace lancauto

TfrConsultaParcelasLancamentoAutomatico::TfrConsultaParcelasLancamentoAutomatico(QWidget *parent)
    : TfrConsulta_Padrao_QZM(parent)
{
    setObjectName(QStringLiteral("frConsultaParcelasLancamentoAutomatico"));
    setWindowTitle(QStringLiteral("Consulta de parcelas do lancamento automático"));
    resize(1000, 420);
}

TfrConsultaParcelasLancamentoAutomatico::~TfrConsultaParcelasLancamentoAutomatico() = default;

TDAOFactory *TfrConsultaParcelasLancamentoAutomatico::SetDAOFactory()
{
    auto *mgr = TZORV_EMP_TLAN_AUTOPARPGTOMGR::CreateMgr(this, false);
    const lancauto::TChaveConsultaParcela k = lancauto::ChaveDaCadeiaDeMestres(parent());
    FEmpresa = k.empresa;
    // Both values are kept in the form's public fields, so the selection can be known after the
    // list is open.
    FChave = k.chave;
    // Selected before the base would open the whole table.
    mgr->SelectConsulta(FEmpresa, FChave);
    // The instalment number is only meaningful within one entry; the company and key that complete
    // it are already in the master edits.
    SetCampoRetorno(QStringLiteral("BDORDEMPAR"));
    return mgr;
}

void TfrConsultaParcelasLancamentoAutomatico::FormCreate()
{
    TfrConsulta_Padrao_QZM::FormCreate();
    const QString moeda = QStringLiteral("#,##0.00");
    grGrid->AddColuna(QStringLiteral("BDCODEMP"), QStringLiteral("Empresa"), 60);
    // ColunaCount() - 1 is the column just added, so each of these calls must stay right after its
    // AddColuna; a column slipped in between would be hidden or formatted instead. Company and key
    // are hidden because the user has already chosen them, yet they remain columns of the grid.
    grGrid->SetColunaVisivel(grGrid->ColunaCount() - 1, false);
    grGrid->AddColuna(QStringLiteral("BDCHAVE"), QStringLiteral("Chave"), 60);
    grGrid->SetColunaVisivel(grGrid->ColunaCount() - 1, false);
    grGrid->AddColuna(QStringLiteral("BDORDEMPAR"), QStringLiteral("Parcela"), -1);
    grGrid->AddColuna(QStringLiteral("BDDATA"), QStringLiteral("Data de vencimento"), -1);
    grGrid->AddColuna(QStringLiteral("BDDATAPGTO"), QStringLiteral("Data de pagamento"), -1);
    grGrid->AddColuna(QStringLiteral("BDVALOR"), QStringLiteral("Valor original da parcela"), -1);
    grGrid->SetColunaFormato(grGrid->ColunaCount() - 1, moeda);
    grGrid->AddColuna(QStringLiteral("BDVALORPGTO"), QStringLiteral("Valor pago"), -1);
    grGrid->SetColunaFormato(grGrid->ColunaCount() - 1, moeda);
    lancauto::AdicionaColunasEncargos(grGrid);
}

void TfrConsultaParcelasLancamentoAutomatico::grGridMostraDado(const TCampoGrid &campo, bool focado, const QRect &rect,
                                                               TCanvasGrid &canvas, const TColunaGrid &coluna,
                                                               QString &texto)
{
    TfrConsulta_Padrao_QZM::grGridMostraDado(campo, focado, rect, canvas, coluna, texto);
    // The payment date is read from the row whichever column is being shown, so the field must
    // exist in the row before FN asks for it.
    if (!campo.Valido() || !campo.Existe(QStringLiteral("BDDATAPGTO")))
        return;
    // isRowSelected is true only when the entire row is selected; a row with just some cells
    // selected still counts as not selected. The model pointer is tested first because a view may
    // have none.
    const bool selecionada =
        grGrid->selectionModel() && grGrid->selectionModel()->isRowSelected(campo.Row(), QModelIndex());
    // A row with a null BDDATAPGTO turns red in each of its columns, since this runs for every
    // cell shown. A row with a payment date keeps the colour the base chose.
    if (!selecionada && campo.FN(QStringLiteral("BDDATAPGTO")).IsNull())
        canvas.FontColor = QColor(Qt::red);
}

void TfrConsultaParcelasLancamentoAutomatico::FormShow()
{
    TfrConsulta_Padrao_QZM::FormShow();
    spExcluir->hide();
    spExcluirTodos->hide();
}

void uConsultaParcelasLancamentoAutomatico_Initialization()
{
    RegisterClass<TfrConsultaParcelasLancamentoAutomatico>(QStringLiteral("TfrConsultaParcelasLancamentoAutomatico"));
}

void uConsultaParcelasLancamentoAutomatico_Finalization()
{
    UnRegisterClass(QStringLiteral("TfrConsultaParcelasLancamentoAutomatico"));
}

} // namespace zorv
