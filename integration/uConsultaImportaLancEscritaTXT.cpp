/*
 * Shows imported entries for review, with the rural-producer rows of the current entry in a second
 * grid, and starts the posting. CreateUtilImportacao makes the worker that owns the rules and
 * gives it to the review helper; SetListaObj then fills both from the caller's parameters. A row
 * change in the entries grid refilters the items by the entry's key. Cell edits go through
 * ItemEditado to the worker, and FimImportacao hands the result back to the import.
 */
#include "integration/uConsultaImportaLancEscritaTXT.h"

#include "integration/RevisaoLancamentosTela.h"
#include "integration/UtilImportacao_LancEF_TXT_Treeview.h"
#include "integration/uConsultaImportaLancTXT.h"
#include "platform/accounting/TContasPlanosMGR.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "platform/importacao/RevisaoLancamentos.h"
#include "platform/report/ReportTypes.h"
#include "platform/ui/ScreenRegistry.h"
#include "platform/ui/TDBGrid_Padrao_QZM.h"
#include "platform/ui/TEditorLookupGrid.h"

#include <QComboBox>
#include <QRegularExpression>
#include <QSplitter>
#include <QToolButton>

namespace zorv {

namespace {

// The texts of the rural-producer codes.
QString escritaTextoItem(const QString &campo, qint64 v)
{
    // The stored code is the index into the table: for BDTIPMOV, 1 gives "Conta bancária" and 3
    // gives an empty string. Callers rely on the empty result, both to leave a cell's text alone
    // and to know where a list of choices ends.
    if (campo.compare(QLatin1String("BDTIPMOV"), Qt::CaseInsensitive) == 0) {
        static const char *const t[] = {"Em espécie", "Conta bancária", "Em trânsito"};
        return v >= 0 && v < 3 ? QString::fromUtf8(t[v]) : QString();
    }
    if (campo.compare(QLatin1String("BDTIPOPARTICIPANTE"), Qt::CaseInsensitive) == 0) {
        static const char *const t[] = {"Participante", "CPF produtor rural", "CPF/CNPJ manual"};
        return v >= 0 && v < 3 ? QString::fromUtf8(t[v]) : QString();
    }
    if (campo.compare(QLatin1String("BDTIPOPE"), Qt::CaseInsensitive) == 0 ||
        campo.compare(QLatin1String("BDTRANSTIPOPE"), Qt::CaseInsensitive) == 0) {
        static const char *const t[] = {"Entrada", "Saída"};
        return v >= 0 && v < 2 ? QString::fromUtf8(t[v]) : QString();
    }
    return QString();
}

} // namespace

TfrConsultaImportaLancEscritaTXT::TfrConsultaImportaLancEscritaTXT(QWidget *parent)
    : TfrImportacao_Padrao_Itens_TreeView_QZM(parent)
{
    setObjectName(QStringLiteral("frConsultaImportaLancEscritaTXT"));
    setWindowTitle(QStringLiteral("Consulta importação dos lançamentos"));
    // The helper must exist before CreateUtilImportacao runs, since that method calls SetWorker on
    // it without a test.
    m_revisao = new TRevisaoLancamentosTela(this, grGrid, true);
    // The legend between the entries and their items.
    spDivisaoItens->insertWidget(1, m_revisao->pnLegenda);
    // With the legend inserted at 1, the entries are at 0 and the items at 2. They share spare
    // room 3 to 1, and the legend gets no factor of its own.
    spDivisaoItens->setStretchFactor(0, 3);
    spDivisaoItens->setStretchFactor(2, 1);

    grItens->AddColuna(QStringLiteral("BDCHAVE")).Visible = false;
    grItens->AddColuna(QStringLiteral("BDCODEMP")).Visible = false;
    grItens->AddColuna(QStringLiteral("BDCODIMOVRUR"), QStringLiteral("Imóveis"));
    grItens->AddColuna(QStringLiteral("BDTIPDOC"), QStringLiteral("Tipo do documento"));
    grItens->AddColuna(QStringLiteral("BDTIPLAN"), QStringLiteral("Tipo de lançamento"));
    grItens->AddColuna(QStringLiteral("BDTIPMOV"), QStringLiteral("Tipo de movimento"));
    grItens->AddColuna(QStringLiteral("BDCTACOR"), QStringLiteral("Conta corrente"));
    grItens->AddColuna(QStringLiteral("BDTIPOPARTICIPANTE"), QStringLiteral("Tipo de participante"));
    grItens->AddColuna(QStringLiteral("BDCODTER"), QStringLiteral("Participante"));
    grItens->AddColuna(QStringLiteral("BDCPFMANUAL"), QStringLiteral("CPF Participante"));
    grItens->AddColuna(QStringLiteral("BDTIPOPE"), QStringLiteral("Operação"));
    grItens->AddColuna(QStringLiteral("BDTRANSTIPOPE"), QStringLiteral("Operação do trânsito"));
    grItens->SetColunaVisivel(0, false);
    grItens->SetColunaVisivel(1, false);
    grItens->SetImagens({IconeCadeadoRevisao()});
    grItens->MostraDado = [](TDBGrid_Padrao_QZM &, const TCampoGrid &campo, bool, const QRect &, TCanvasGrid &,
                             const TColunaGrid &coluna, QString &texto) {
        // A null cell keeps its text; read as an integer it could pass for code 0 and show a
        // choice nobody made.
        if (campo.IsNull())
            return;
        // Called for every column; fields without a text table return an empty string and keep the
        // text they had.
        const QString t = escritaTextoItem(coluna.FieldName, campo.AsInteger());
        if (!t.isEmpty())
            texto = t;
        // The manual CPF with its mask.
        if (coluna.FieldName.compare(QLatin1String("BDCPFMANUAL"), Qt::CaseInsensitive) == 0) {
            // Only digits count, so a value stored with or without punctuation looks the same.
            // Eleven digits, 12345678901, become 123.456.789-01; fourteen, 12345678000190, become
            // 12.345.678/0001-90. Any other length is shown as stored.
            QString d = campo.AsString();
            d.remove(QRegularExpression(QStringLiteral("[^0-9]")));
            if (d.size() == 11)
                texto = QStringLiteral("%1.%2.%3-%4").arg(d.left(3), d.mid(3, 3), d.mid(6, 3), d.mid(9, 2));
            else if (d.size() == 14)
                texto = QStringLiteral("%1.%2.%3/%4-%5").arg(d.left(2), d.mid(2, 3), d.mid(5, 3), d.mid(8, 4), d.mid(12, 2));
        }
    };
    // The padlock where a cell takes nothing for the row's kinds.
    grItens->MostraDadoImagem = [](TDBGrid_Padrao_QZM &, const TCampoGrid &campo, bool, const QRect &, TCanvasGrid &,
                                   const TColunaGrid &coluna, int &indice) {
        const QString f = coluna.FieldName;
        // Participant kind 0 opens BDCODTER and kind 2 opens BDCPFMANUAL, so kind 1 locks both;
        // BDCTACOR is open only for movement kind 1. Index 0 is the single image given to
        // SetImagens. This only draws the padlock; whether an edit is accepted is decided in
        // ItemEditado.
        const qint64 tipo = campo.FN(QStringLiteral("BDTIPOPARTICIPANTE")).AsInteger();
        if ((f.compare(QLatin1String("BDCODTER"), Qt::CaseInsensitive) == 0 && tipo != 0) ||
            (f.compare(QLatin1String("BDCPFMANUAL"), Qt::CaseInsensitive) == 0 && tipo != 2) ||
            (f.compare(QLatin1String("BDCTACOR"), Qt::CaseInsensitive) == 0 &&
             campo.FN(QStringLiteral("BDTIPMOV")).AsInteger() != 1))
            indice = 0;
    };
    m_editorItens = new TEditorLookupGrid(grItens);
    for (const char *campo : {"BDTIPMOV", "BDTIPOPARTICIPANTE", "BDTIPOPE"}) {
        QStringList itens;
        // Codes are tried from 0 up until one has no text, so an item's position in the list
        // equals its stored code. OnSalvar depends on this, and a gap in a text table would cut
        // the list short.
        for (int i = 0; !escritaTextoItem(QString::fromLatin1(campo), i).isEmpty(); ++i)
            itens << escritaTextoItem(QString::fromLatin1(campo), i);
        m_editorItens->AddColunaLookup(QString::fromLatin1(campo), itens, false);
    }
    // The editor opens on the text of the current row's code, or on an empty text when there is no
    // row.
    m_editorItens->OnEntrar = [this](const QString &campo) {
        ClientDataSet *ds = grItens->DataSet();
        return ds && !ds->IsEmpty() ? escritaTextoItem(campo, ds->FN(campo).AsInteger()) : QString();
    };
    m_editorItens->OnSalvar = [this](const QString &campo, const QString &texto) {
        // Turns the chosen text back into its code by position, for example "Saída" in BDTIPOPE
        // into 1. Going through ItemEditado keeps the worker's rules in force.
        ItemEditado(campo, int(m_editorItens->Itens(campo).indexOf(texto)));
    };
    // The filter holds a fixed key, so it has to be set again whenever the current entry changes.
    connect(grGrid, &TDBGrid_Padrao_QZM::LinhaAlterada, this, [this](int) { filtraItens(); });
    resize(1100, 650);
}

TfrConsultaImportaLancEscritaTXT::~TfrConsultaImportaLancEscritaTXT() = default;

TUtilImportacao_Padrao_Treeview *TfrConsultaImportaLancEscritaTXT::CreateUtilImportacao()
{
    auto *w = new TUtilImportacao_LancEF_TXT_Treeview(this);
    m_revisao->SetWorker(w);
    return w;
}

TUtilImportacao_LancEF_TXT_Treeview *TfrConsultaImportaLancEscritaTXT::Worker() const
{
    // The cast holds because CreateUtilImportacao creates exactly this type. A null worker stays
    // null, which is why callers test the result.
    return static_cast<TUtilImportacao_LancEF_TXT_Treeview *>(FUtilImportacao);
}

void TfrConsultaImportaLancEscritaTXT::SetListaObj(const TListaObj &lista)
{
    // The parameters reach the worker before the base handles the list, so base code that uses the
    // worker finds the company and dates already set.
    if (Worker())
        LeParametrosRevisaoLancamentos(lista, *Worker(), *m_revisao);
    TfrImportacao_Padrao_Itens_TreeView_QZM::SetListaObj(lista);
}

void TfrConsultaImportaLancEscritaTXT::AtualizaDados()
{
    TfrImportacao_Padrao_Itens_TreeView_QZM::AtualizaDados();
    const bool lancamentos = GrupoAtualNome().compare(C_GRUPO_LANCAMENTOS, Qt::CaseInsensitive) == 0;
    m_revisao->pnLegenda->setVisible(lancamentos);
    m_revisao->AtualizaLegenda();
}

void TfrConsultaImportaLancEscritaTXT::SetFieldsContainerGrid(const QString &grupo)
{
    // The base goes first and the helper then sets the columns of the two known groups. A group
    // with another name keeps what the base gave it.
    TfrImportacao_Padrao_Itens_TreeView_QZM::SetFieldsContainerGrid(grupo);
    if (grupo.compare(C_GRUPO_LANCAMENTOS, Qt::CaseInsensitive) == 0)
        m_revisao->ColunasLancamentos();
    else if (grupo.compare(C_GRUPO_PARTICIPANTES, Qt::CaseInsensitive) == 0)
        m_revisao->ColunasParticipantes();
}

ClientDataSet *TfrConsultaImportaLancEscritaTXT::ItensDoRegistro(const QString &grupo)
{
    if (!Worker() || grupo.compare(C_GRUPO_LANCAMENTOS, Qt::CaseInsensitive) != 0)
        return nullptr;
    // Whether the company is a rural producer is asked through the connection, so without one the
    // entry is treated as having no items.
    Connection *c = Connection::defaultConnection();
    if (!c || !Worker()->EmpresaProdutorRural(*c))
        return nullptr;
    return Worker()->ProdutorRural();
}

void TfrConsultaImportaLancEscritaTXT::setDaoFactoryItens(ClientDataSet *itens)
{
    Q_UNUSED(itens);
    // filtraItens takes the dataset from the grid, not from the argument.
    filtraItens();
}

void TfrConsultaImportaLancEscritaTXT::filtraItens()
{
    ClientDataSet *itens = grItens->DataSet();
    ClientDataSet *lancamentos = Worker() ? Worker()->Lancamentos() : nullptr;
    if (!itens || !lancamentos)
        return;
    // The key is copied into the filter, so the filter does not follow the entries dataset by
    // itself. With entry 7 current, only items whose BDCHAVE is 7 remain. An empty entries dataset
    // uses -1, so that the items of an earlier entry do not stay listed.
    const qint64 chave = lancamentos->IsEmpty() ? -1 : lancamentos->FN("bdCHAVE").AsInteger();
    itens->SetOnFilterRecord([chave](const ClientDataSet &ds) { return ds.FN("BDCHAVE").AsInteger() == chave; });
    itens->SetFiltered(true);
    itens->RefreshFilter();
}

bool TfrConsultaImportaLancEscritaTXT::ItemEditado(const QString &campo, const QVariant &valor)
{
    // The permission test comes before the write, so a refused edit changes nothing and returns
    // false.
    if (!Worker() || !grItens->isEnabled() || !Worker()->PodeEditarProdutorRural(campo))
        return false;
    Worker()->ProdutorRuralEditado(campo, valor);
    // The whole grid is repainted because one edit can change other cells of the row: setting
    // BDTIPMOV to 1 removes the padlock from BDCTACOR.
    grItens->viewport()->update();
    return true;
}

QList<ClientDataSet *> TfrConsultaImportaLancEscritaTXT::GetArrayOfCDS()
{
    if (!FUtilImportacao)
        return {};
    return {FUtilImportacao->PesquisaDAONodo(C_GRUPO_PARTICIPANTES), FUtilImportacao->PesquisaDAONodo(C_GRUPO_LANCAMENTOS)};
}

void TfrConsultaImportaLancEscritaTXT::setBaixaTarefa(bool baixar, int tipoImpressao)
{
    m_baixaTarefa = baixar;
    m_tipoImpressaoBaixa = tipoImpressao;
}

void TfrConsultaImportaLancEscritaTXT::spImportacaoClick()
{
    // The method is public and can be called without the button, so the button's state is tested
    // here too.
    if (!spImportar->isEnabled())
        return;
    setBaixaTarefa(false, ptNenhum);
    if (DiferencaImpedeImportacao(this, FUtilImportacao))
        return;
    TfrImportacao_Padrao_Itens_TreeView_QZM::spImportacaoClick();
}

void TfrConsultaImportaLancEscritaTXT::FimImportacao()
{
    // The import is told before the base finishes. ImportacaoRevisada is null when the import does
    // not offer that interface, and then nobody is told.
    if (TUtilImportacao_LancEF_TXT_Treeview *w = Worker())
        if (IImportacaoRevisada *r = w->ImportacaoRevisada())
            r->AposGravar(w->Resultado());
    TfrImportacao_Padrao_Itens_TreeView_QZM::FimImportacao();
}

void uConsultaImportaLancEscritaTXT_Initialization()
{
    RegisterClass<TfrConsultaImportaLancEscritaTXT>(QStringLiteral("TfrConsultaImportaLancEscritaTXT"));
}

void uConsultaImportaLancEscritaTXT_Finalization() { UnRegisterClass(QStringLiteral("TfrConsultaImportaLancEscritaTXT")); }

} // namespace zorv
