// What the reconciliation centre shows: the labels of the totals and the
// balances, the cells of the grid, the selection sum, and the search and the
// sort, which both reload the grid through the view filter.

#include "reconciliation/uCentralConciliacoes.h"

#include "platform/db/ClientDataSet.h"
#include "platform/db/TDAOFactory.h"
#include "platform/report/ReportFormat.h"
#include "reconciliation/uSaldosCentralConciliacao.h"
#include "reconciliation/uZORV_EMPRESAS_TOBSMGR.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolButton>

namespace zorv {

// Maps the Sinais option to a sign style: 1 puts the minus after the amount, 2 uses parentheses,
// anything else puts it in front. The numbers are the item positions of rgSinais in the filter,
// and 0 also serves while there are no parameters.
QString TfrCentralConciliacoes::FormataValor(Currency valor) const
{
    const int sinais = m_parametros ? m_parametros->Sinais : 0;
    const NegativeStyle estilo = sinais == 1   ? NegativeStyle::TrailingMinus
                                 : sinais == 2 ? NegativeStyle::Parentheses
                                               : NegativeStyle::Minus;
    return formatAmountBr(valor, 2, true, estilo);
}

void TfrCentralConciliacoes::setValor(const QString &nome, const QString &texto)
{
    // An unknown name yields a null pointer and is ignored, so a refresh does no harm before the
    // panels exist.
    if (QLabel *l = m_valores.value(nome))
        l->setText(texto);
}

// Goes the other way from setValor: from the caption on screen to the amount beside it. Each key
// of m_valores leads to its caption label through the "lb" name given by rotulo. The text must
// match whole, colon included, and no match gives an empty string.
QString TfrCentralConciliacoes::ValorRotulo(const QString &caption) const
{
    for (auto it = m_valores.cbegin(); it != m_valores.cend(); ++it) {
        const auto *lb = findChild<QLabel *>(QStringLiteral("lb") + it.key());
        if (lb && lb->text() == caption)
            return it.value()->text();
    }
    return QString();
}

// Kept apart from AtualizaRotulos so the three balances that depend on states can be refreshed
// without reading the data set's aggregates again.
void TfrCentralConciliacoes::AtualizaRotulosEstado()
{
    setValor(QStringLiteral("SaldoAConciliar"), FormataValor(FSaldos->FSaldoAConc));
    setValor(QStringLiteral("SaldoConciliacao"), FormataValor(FSaldos->FSaldoConc));
    setValor(QStringLiteral("SaldoPendente"), FormataValor(FSaldos->FSaldoPen));
}

// Fills both panels from the data set's aggregates and from FSaldos, which must already exist.
// With debits of 500 and credits of 300 the open balance is 200; if FSaldoAtual is 150,
// DiferencaSaldo shows 50.
void TfrCentralConciliacoes::AtualizaRotulos()
{
    Currency debito, credito;
    int quantidade = 0;
    // Without an active data set the count and sums keep their initial values, so the labels do
    // not go on showing the previous load.
    if (FDAOFactory && FDAOFactory->Active()) {
        ClientDataSet &ds = FDAOFactory->DataSet();
        quantidade = ds.RecordCount();
        debito = ds.AggregateValue(QStringLiteral("BDSOMADEB")).value<Currency>();
        credito = ds.AggregateValue(QStringLiteral("BDSOMACRE")).value<Currency>();
    }
    // The sign is dropped: the label says how far apart the sides are, not which is larger.
    const Currency diferenca = (debito - credito).abs();
    setValor(QStringLiteral("Debito"), FormataValor(debito));
    setValor(QStringLiteral("Credito"), FormataValor(credito));
    setValor(QStringLiteral("DiferencaTotais"), FormataValor(diferenca));
    setValor(QStringLiteral("SaldoEmAberto"), FormataValor(diferenca));
    setValor(QStringLiteral("QuantidadeCentral"), QString::number(quantidade));
    setValor(QStringLiteral("SaldoAnterior"), FormataValor(FSaldos->FSaldoAnterior));
    setValor(QStringLiteral("SaldoAtual"), FormataValor(FSaldos->FSaldoAtual));
    setValor(QStringLiteral("DiferencaSaldo"), FormataValor((FSaldos->FSaldoAtual - diferenca).abs()));
    AtualizaRotulosEstado();
}

void TfrCentralConciliacoes::SumSelected()
{
    if (!FDAOFactory || !FDAOFactory->Active() || FDAOFactory->DataSet().VisibleCount() == 0) {
        setValor(QStringLiteral("Selecionados"), QStringLiteral("0"));
        setValor(QStringLiteral("SomaSelecionados"), FormataValor(Currency()));
        return;
    }
    const ClientDataSet &ds = FDAOFactory->DataSet();
    // Looked up once, before the loop, rather than by name for each selected row.
    const int campo = ds.FieldIndex(u"BDVALOR");
    const QList<int> linhas = grGrid->GetLinhasSelecionadas();
    Currency soma;
    for (int linha : linhas)
        soma += ds.ValueAt(linha, campo).value<Currency>();
    setValor(QStringLiteral("Selecionados"), QString::number(linhas.size()));
    setValor(QStringLiteral("SomaSelecionados"), FormataValor(soma));
}

// The inherited drawing runs first, so the colour and text set here have the last word.
void TfrCentralConciliacoes::grGridMostraDado(const TCampoGrid &campo, bool focado, const QRect &rect,
                                              TCanvasGrid &canvas, const TColunaGrid &coluna, QString &texto)
{
    TfrConsulta_Padrao_TreeView_QZM::grGridMostraDado(campo, focado, rect, canvas, coluna, texto);
    // Rows without a state field keep the inherited look; reading BDCONCILIADO from them would
    // have no meaning.
    if (!campo.Valido() || !campo.Existe(QStringLiteral("BDCONCILIADO")))
        return;
    const int estado = int(campo.FN(QStringLiteral("BDCONCILIADO")).AsInteger());
    if (m_parametros && m_parametros->DestacarConciliados && estado == scConciliadoBase)
        canvas.FontColor = QColor(0x80, 0x00, 0x80);
    else if (estado == scPendenteProcesso)
        canvas.FontColor = QColor(0xc0, 0x00, 0x00);
    if (coluna.FieldName == QLatin1String("BDSALDO")) {
        texto = FormataValor(campo.AsCurrency());
    } else if (coluna.FieldName == QLatin1String("BDCONCILIADO")) {
        // Whether a row is blocked is worked out on drawing from its company, key, state and date;
        // the state in the data set is left untouched.
        const bool bloq = bloqueada(int(campo.FN(QStringLiteral("BDCODEMP")).AsInteger()),
                                    campo.FN(QStringLiteral("BDCHAVE")).AsInteger(), estado,
                                    campo.FN(QStringLiteral("BDDATA")).AsDate());
        texto = QString::number(bloq ? int(scBloqueado) : estado);
    }
}

// Picks the picture by its position in imagensCentral; the blocked test is the same as in
// grGridMostraDado, so text and picture agree.
void TfrCentralConciliacoes::grGridMostraDadoImagem(const TCampoGrid &campo, bool focado, const QRect &rect,
                                                    TCanvasGrid &canvas, const TColunaGrid &coluna, int &indice)
{
    TfrConsulta_Padrao_TreeView_QZM::grGridMostraDadoImagem(campo, focado, rect, canvas, coluna, indice);
    if (!campo.Valido())
        return;
    if (coluna.FieldName == QLatin1String("BDDEBCRE")) {
        // Pictures 7..10: debit side then credit side, debit-natured then credit-natured.
        const int lado = campo.AsInteger() == 0 ? 0 : 2;
        // Example: the credit side of a credit-natured account gives 7 + 2 + 1 = 10, the last
        // picture.
        indice = 7 + lado + (TZORV_EMPRESAS_TOBSMGR::GrupoCredor(FGrupoConta) ? 1 : 0);
    } else if (coluna.FieldName == QLatin1String("BDCONCILIADO")) {
        const int estado = int(campo.AsInteger());
        const bool bloq = bloqueada(int(campo.FN(QStringLiteral("BDCODEMP")).AsInteger()),
                                    campo.FN(QStringLiteral("BDCHAVE")).AsInteger(), estado,
                                    campo.FN(QStringLiteral("BDDATA")).AsDate());
        indice = bloq ? int(scBloqueado) : estado;
    }
}

bool TfrCentralConciliacoes::ForcaFiltro()
{
    return true;
}

// Puts the search into the view filter and reloads the grid. The filter has to be complete before
// ReloadGroups, which comes after every assignment.
void TfrCentralConciliacoes::SearchFilter(const QString &campo, const QString &texto)
{
    QString t = texto;
    if (spPesquisaInicio->isChecked() && !t.isEmpty() && campo == QLatin1String("BDDATA") &&
        !t.contains(QLatin1Char('/'))) {
        // A date typed as ddmmyyyy is searched as dd/mm/yyyy.
        if (t.size() > 2)
            t.insert(2, QLatin1Char('/'));
        // Each length is tested after the previous slash: 05032024 becomes 05/032024, then
        // 05/03/2024. A partial 0503 becomes 05/03, five characters, and gets no trailing slash.
        if (t.size() > 5)
            t.insert(5, QLatin1Char('/'));
        // Stops setText from emitting textChanged, which could start another search from inside
        // this one.
        const QSignalBlocker quieto(edSearch);
        edSearch->setText(t);
    }
    TParametersFilter &f = FObsDAO->FParametersFilter;
    // Empty text clears the field name as well, so no column is left named without content.
    f.FilterField = t.isEmpty() ? QString() : campo;
    f.FilterContent = t;
    f.FilterStart = spPesquisaInicio->isChecked();
    f.FilterEnabled = true;
    ReloadGroups();
    SetRegistrosFiltrados(!t.isEmpty(), t.isEmpty() ? QString() : QStringLiteral("Pesquisa: ") + t);
}

void TfrCentralConciliacoes::imCloseClick()
{
    {
        // The inner block limits the silence to clear(); the one reload is the explicit one at the
        // end.
        const QSignalBlocker quieto(edSearch);
        edSearch->clear();
    }
    FObsDAO->FParametersFilter.FilterContent.clear();
    FObsDAO->FParametersFilter.FilterField.clear();
    SetRegistrosFiltrados(false);
    ReloadGroups();
}

// The first click on a column sorts ascending and each further click on it reverses the order;
// another column starts ascending again. The balance and state columns are refused.
void TfrCentralConciliacoes::grGridTitleClick(const QString &campo)
{
    if (campo.isEmpty() || campo == QLatin1String("BDSALDO") || campo == QLatin1String("BDCONCILIADO"))
        return;
    TParametersFilter &f = FObsDAO->FParametersFilter;
    if (f.OrderField == campo) {
        f.OrderIndex = !f.OrderIndex;
    } else {
        f.OrderField = campo;
        f.OrderIndex = true;
    }
    const int col = grGrid->GetColunaPorNome(campo);
    grGrid->horizontalHeader()->setSortIndicatorShown(true);
    grGrid->horizontalHeader()->setSortIndicator(col, f.OrderIndex ? Qt::AscendingOrder : Qt::DescendingOrder);
    ReloadGroups();
}

// Copies the amount of the current record, for the two amount columns only. The call passes no
// sign style, so the Sinais option does not alter what reaches the clipboard.
void TfrCentralConciliacoes::copiaValorCelula()
{
    const QString campo = grGrid->GetSelectedField();
    if (campo != QLatin1String("BDVALOR") && campo != QLatin1String("BDSALDO"))
        return;
    if (!FDAOFactory || !FDAOFactory->Active() || FDAOFactory->IsEmpty())
        return;
    const Currency v = FDAOFactory->DataSet().FN(campo).AsCurrency();
    QApplication::clipboard()->setText(formatAmountBr(v, 2, false));
}

} // namespace zorv
