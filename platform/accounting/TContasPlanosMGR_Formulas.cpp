// The trial balance's formula accounts: getBalanceteParser and
// getBalanceteParserTotaliza of TContasPlanosMGR (see TContasPlanosMGR.h).

#include "platform/accounting/TContasPlanosMGR.h"

#include "platform/accounting/TParserZorvanta.h"
#include "platform/db/ClientDataSet.h"
#include "platform/services/TInconsistencias_QZM.h"

#include <QHash>

#include <map>
#include <memory>

namespace zorv {

namespace contas_formulas_balancete {

// Both balance passes test this first and return false on a closed or empty dataset.
bool haLinhasBalancete(ClientDataSet &ds) { return ds.Active() && !ds.IsEmpty(); }

// Derives a row's whole set of balance columns from three figures, so opening, movement, closing
// and the D/C letters always agree. Balances are signed as debit minus credit: above zero is a
// debit balance, below zero a credit one.
void gravaFiguras(ClientDataSet &ds, Currency anterior, Currency debitos, Currency creditos)
{
    // An opening of 100 with debits of 50 and credits of 70 closes at 80.
    const Currency atual = anterior + debitos - creditos;
    ds.Edit();
    ds.FN("BDSALDO_ANTERIOR").SetAsCurrency(anterior);
    // The signed opening is split over two unsigned columns: -250 gives 0 here and 250 in the
    // credit column, and zero leaves both at zero.
    ds.FN("BDSALDO_ANT_DEB").SetAsCurrency(anterior.isPositive() ? anterior : Currency());
    ds.FN("BDSALDO_ANT_CRE").SetAsCurrency(anterior.isNegative() ? -anterior : Currency());
    ds.FN("BDSALDO_DEB").SetAsCurrency(debitos);
    ds.FN("BDSALDO_CRE").SetAsCurrency(creditos);
    ds.FN("BDMOVIMENTO").SetAsCurrency(debitos - creditos);
    ds.FN("BDSALDO_ATUAL").SetAsCurrency(atual);
    ds.FN("BDDC_ANTERIOR").SetAsString(letraDC(anterior));
    ds.FN("BDDC_ATUAL").SetAsString(letraDC(atual));
    ds.Post();
}

} // namespace contas_formulas_balancete

// Runs each formula row twice, once for the opening and once for the closing balance, and takes
// the movement as the difference. The titles above these rows are left alone here;
// getBalanceteParserTotaliza reads the figures written here and adds them to the titles, so it has
// to run afterwards.
bool TContasPlanosMGR::getBalanceteParser(QObject *owner, const QDate &dataInicial, const QDate &dataFinal,
                                          int contabilizacao, TInconsistencias_QZM *inconsistencias, bool detalharFilial)
{
    namespace cfb = contas_formulas_balancete;
    ClientDataSet &ds = DataSet();
    if (!cfb::haLinhasBalancete(ds))
        return false;
    const QString todasEmpresas = m_ultimoBalancete ? m_ultimoBalancete->empresas : QString();

    // One evaluator per (companies, cost centre): the kept balances are read
    // once for all the rows of a block.
    std::map<std::pair<QString, int>, std::unique_ptr<TParserZorvanta>> avaliadores;
    const auto avaliador = [&](const QString &empresas, int centro) -> TParserZorvanta & {
        // The lookup creates an empty slot for a new key, which the test below fills; later rows
        // with the same companies and cost centre reuse that evaluator and its balances.
        auto &p = avaliadores[{empresas, centro}];
        if (!p) {
            p = std::make_unique<TParserZorvanta>(owner, inconsistencias, &GetConnection());
            p->DREFields.bdCODEMP = empresas;
            p->DREFields.bdDATINI = dataInicial;
            p->DREFields.bdDATFIN = dataFinal;
            p->CalcParams.Contabilizacao = contabilizacao;
            p->setSaldo(nullptr, empresas, centro > 0 ? QString::number(centro) : QString(), dataInicial, dataFinal,
                        contabilizacao);
        }
        return *p;
    };

    // The loop moves the dataset's cursor, so the caller's row is kept here and restored at the
    // end.
    const ClientDataSet::Bookmark onde = ds.GetBookmark();
    ds.DisableControls();
    for (ds.First(); !ds.EOF(); ds.Next()) {
        const QString formula = ds.FN("BDFORMULA").AsString().trimmed();
        if (formula.isEmpty() || ds.FN("BDTIPOLINHA").AsInteger() != 0)
            continue;
        // By branch, the formula sees the row's own branch alone; otherwise it sees the company
        // list of the last trial balance. When that list is blank, the row's company stands in.
        QString empresas = detalharFilial ? QString::number(ds.FN("BDCODEMPFILIAL").AsInteger()) : todasEmpresas;
        if (empresas.trimmed().isEmpty())
            empresas = QString::number(ds.FN("BDCODEMP").AsInteger());
        TParserZorvanta &p = avaliador(empresas, int(ds.FN("BDCODTPCC").AsInteger()));
        const int grupo = int(ds.FN("BDGRPCTA").AsInteger());
        // Groups 1 to 3 are treated as credit accounts, whose formula results change sign before
        // they are stored.
        const bool credora = grupo >= 1 && grupo <= 3;
        p.SetSource(formula);
        Currency anterior, atual;
        try {
            // The source is set once and run under two calculation types, so both balances come
            // from the same formula text.
            p.CalcParams.Tipo_Calculo = psAnterior;
            anterior = p.Run();
            p.CalcParams.Tipo_Calculo = psAtual;
            atual = p.Run();
        } catch (const EFormula &e) {
            // With no list to report to, the error goes to the caller, and the controls are
            // enabled first because the throw skips the call after the loop. With a list, the
            // error is recorded with the account and position, and the row keeps the figures it
            // had.
            if (!inconsistencias) {
                ds.EnableControls();
                throw;
            }
            inconsistencias->Add_Erro(QStringLiteral("Conta %1 (%2): fórmula \"%3\", posição %4: %5")
                                          .arg(ds.FN("BDCTALON").AsString())
                                          .arg(ds.FN("BDCODCTA").AsInteger())
                                          .arg(formula)
                                          .arg(e.posicao())
                                          .arg(e.mensagem()));
            continue;
        }
        // Values on the account's nature -> debit minus credit.
        if (credora) {
            anterior = -anterior;
            atual = -atual;
        }
        const Currency movimento = atual - anterior;
        // Only the net movement is known, so it fills one side and the other stays zero. A credit
        // account whose formula gives 100 and then 130 becomes -100 and -130: the movement is -30,
        // stored as credits of 30.
        cfb::gravaFiguras(ds, anterior, movimento.isPositive() ? movimento : Currency(),
                          movimento.isNegative() ? -movimento : Currency());
    }
    ds.EnableControls();
    if (onde)
        ds.GotoBookmark(onde);
    else
        ds.First();
    return true;
}

// Adds the formula rows' figures to the titles above them, in two passes: the first collects sums
// and title bookmarks, the second writes. The sums go on top of what the titles already hold, so a
// second run over the same rows would add them again.
bool TContasPlanosMGR::getBalanceteParserTotaliza(QObject *owner, bool detalharFilial)
{
    Q_UNUSED(owner);
    Q_UNUSED(detalharFilial);
    namespace cfb = contas_formulas_balancete;
    ClientDataSet &ds = DataSet();
    if (!cfb::haLinhasBalancete(ds))
        return false;

    // Per block (branch, cost centre): the synthetic rows by classification,
    // and the formula rows' figures to add.
    struct Soma {
        Currency anterior, debitos, creditos;
    };
    using Bloco = std::pair<int, int>;
    std::map<Bloco, QHash<QString, ClientDataSet::Bookmark>> titulos;
    std::map<Bloco, QHash<QString, Soma>> somas;
    ds.DisableControls();
    for (ds.First(); !ds.EOF(); ds.Next()) {
        if (ds.FN("BDTIPOLINHA").AsInteger() != 0)
            continue;
        const Bloco b{int(ds.FN("BDCODEMPFILIAL").AsInteger()), int(ds.FN("BDCODTPCC").AsInteger())};
        const QString cl = ds.FN("BDCTALON").AsString();
        const int tipo = int(ds.FN("BDTIPCTA").AsInteger());
        if (tipo == 0) {
            // Should two titles of a block share a classification, the later one replaces the
            // earlier and alone receives the sums.
            titulos[b].insert(cl, ds.GetBookmark());
            continue;
        }
        if (tipo != 1 || ds.FN("BDFORMULA").AsString().trimmed().isEmpty())
            continue;
        const Currency anterior = ds.FN("BDSALDO_ANTERIOR").AsCurrency();
        const Currency deb = ds.FN("BDSALDO_DEB").AsCurrency();
        const Currency cre = ds.FN("BDSALDO_CRE").AsCurrency();
        QString pai = cl;
        // Cuts one level at a time, so a row at 1.1.02 is added to 1.1 and then to 1. The loop
        // ends when no separator is left.
        for (qsizetype p = pai.lastIndexOf(QLatin1Char('.')); p > 0; p = pai.lastIndexOf(QLatin1Char('.'))) {
            pai.truncate(p);
            Soma &s = somas[b][pai];
            s.anterior += anterior;
            s.debitos += deb;
            s.creditos += cre;
        }
    }
    for (const auto &[bloco, porClassificacao] : somas) {
        const auto tb = titulos.find(bloco);
        if (tb == titulos.end())
            continue;
        for (auto it = porClassificacao.cbegin(); it != porClassificacao.cend(); ++it) {
            const auto marca = tb->second.constFind(it.key());
            // A level without a title row is passed over; the levels above it lose nothing, as
            // each has its own full sum.
            if (marca == tb->second.constEnd() || !ds.GotoBookmark(*marca))
                continue;
            // The title's present figures are read as arguments, before gravaFiguras starts to
            // overwrite them.
            cfb::gravaFiguras(ds, ds.FN("BDSALDO_ANTERIOR").AsCurrency() + it->anterior,
                              ds.FN("BDSALDO_DEB").AsCurrency() + it->debitos,
                              ds.FN("BDSALDO_CRE").AsCurrency() + it->creditos);
        }
    }
    ds.EnableControls();
    ds.First();
    return true;
}

} // namespace zorv
