/*
 * Loads the accounts of a preparation with their balances, splits or sums balance items by cost
 * centre, and checks transferred balances against the books. Balances travel in two forms: an
 * amount with a side (D or C), and one signed value where credit is negative, which is the form
 * used for adding and comparing. For the check, a caller creates a sum list, feeds it account rows
 * one at a time, then passes it on to be compared with a trial balance; the result is one text
 * line per difference.
 */
#include "platform/accounting/TPLANOS_TPLA_ECD_I157MGR.h"

#include "platform/accounting/BalanceteParametros.h"
#include "platform/accounting/FrameworkDataModules.h"
#include "platform/accounting/TContasPlanosMGR.h"
#include "platform/accounting/TEmpresasMGR.h"
#include "platform/accounting/TPLANOS_TPLA_I157MGR.h"
#include "platform/db/ClientDataSet.h"

namespace zorv {

// Splits a signed value into a non-negative amount and its side: -150 becomes 150 C. Zero counts
// as debit, giving 0 D.
TSaldoDC TSaldoDC::deAssinado(Currency assinado)
{
    if (assinado.isNegative())
        return {Currency() - assinado, QStringLiteral("C")};
    return {assinado, QStringLiteral("D")};
}

void TItensSaldoI157::LiberaItensSaldo()
{
    FItensSaldo.clear();
    FArquivo.clear();
}

// Matches the classification exactly, so items of child accounts are not included; they come back
// in their stored order.
QList<TItemSaldoI157> TItensSaldoI157::ItensDaConta(const QString &classificacao) const
{
    QList<TItemSaldoI157> out;
    for (const TItemSaldoI157 &i : FItensSaldo)
        if (i.BDCTALON == classificacao)
            out << i;
    return out;
}

// Keeps one total per account and participant, so repeated calls accumulate: 100 then -30 for the
// same pair leaves 70. A pair whose total returns to zero stays in the list and is still compared.
void TListaSomaSaldosI157::adiciona(int conta, int participante, Currency assinado)
{
    if (conta <= 0)
        return;
    // Zero or a negative participant means none, and all such calls must land on the same key.
    const int p = participante > 0 ? participante : 0;
    for (TSomaSaldoI157 &s : m_itens)
        if (s.conta == conta && s.participante == p) {
            s.assinado += assinado;
            return;
        }
    m_itens.push_back({conta, p, assinado});
}

const QString &TPLANOS_TPLA_ECD_I157MGR::Tabela()
{
    static const QString t = QStringLiteral("PLANOS_TPLA_ECD_I157");
    return t;
}

TPLANOS_TPLA_ECD_I157MGR::TPLANOS_TPLA_ECD_I157MGR(QObject *owner, const QString &dataModuleName,
                                                   const QString &dataSetName)
    : TDAOFactory(owner, dataModuleName, dataSetName, Tabela())
{
}

TPLANOS_TPLA_ECD_I157MGR *TPLANOS_TPLA_ECD_I157MGR::CreateMgr(QObject *owner, bool)
{
    return new TPLANOS_TPLA_ECD_I157MGR(owner);
}

bool TPLANOS_TPLA_ECD_I157MGR::SelectPreparacao(int plano, int preparacao)
{
    const TConsultaI157 base = TPLANOS_TPLA_I157MGR::GetSQLContas(plano, preparacao);
    Connection &c = GetConnection();
    // The "C" collation makes PostgreSQL sort classifications by byte value instead of by the
    // database's locale, which could order punctuation differently.
    const QString ordem = c.kind() == DatabaseKind::PostgreSQL ? QStringLiteral(" ORDER BY X.BDCTALONI157 COLLATE \"C\"")
                                                               : QStringLiteral(" ORDER BY X.BDCTALONI157");
    // A missing original balance becomes 0 D. The constant columns are cast so that they have a
    // definite type although they start out blank or null.
    const QString sql =
        QStringLiteral("SELECT X.*, COALESCE(X.BDVALOR_ORIGINAL, 0) AS BDSALDO, "
                       "COALESCE(X.BDDEBCRE_ORIGINAL, 'D') AS BDDEBCRE, CAST('' AS VARCHAR(100)) AS BDCC_ANT, "
                       "CAST(NULL AS INTEGER) AS BDCC_ATU, (SELECT H.BDCODCENTRO FROM TPLANO_PADRAO_ECD_I157 H "
                       "WHERE H.BDCODPLAPADRAO = ? AND H.BDCODPLAPADRAOI157 = ?) AS BDCODCENTRO FROM (%1) X")
            .arg(base.sql) +
        ordem;
    static const std::pair<const char *, FieldType> tipos[] = {
        {"BDCODTPLAI157", FieldType::Integer}, {"BDCTALONI157", FieldType::String}, {"BDNOMCTAI157", FieldType::String},
        {"BDNOMETER", FieldType::String},      {"BDCODTER", FieldType::Integer},    {"BDSALDO", FieldType::Currency},
        {"BDDEBCRE", FieldType::String},       {"BDCC_ANT", FieldType::String},     {"BDCC_ATU", FieldType::Integer},
        {"BDCODCENTRO", FieldType::Integer},
    };
    // The types are declared before the query opens, since several columns are computed
    // expressions.
    for (const auto &[nome, tipo] : tipos)
        SetFieldType(QString::fromLatin1(nome), tipo);
    // Parameters are positional: the two placeholders of the BDCODCENTRO subquery come before the
    // inner query in the text, so plano and preparacao must precede base.params.
    CommandText(sql, eaOpen, false, QVariantList{plano, preparacao} + base.params);
    First();
    return !IsEmpty();
}

// Nets the items into one amount and side, starting from the first item's side. With D 100, C 150
// and D 20, the running result is 100 D, 50 C, then 30 C. An empty list gives 0 D.
TSaldoDC TPLANOS_TPLA_ECD_I157MGR::SomaItensSemCentroCusto(const QList<TItemSaldoI157> &itens)
{
    if (itens.isEmpty())
        return {Currency(), QStringLiteral("D")};
    TSaldoDC r{Currency(), itens.first().BDDEBCRE == QLatin1String("C") ? QStringLiteral("C") : QStringLiteral("D")};
    for (const TItemSaldoI157 &i : itens) {
        if (i.BDDEBCRE == r.debCre)
            r.saldo += i.BDSALDO;
        else
            r.saldo -= i.BDSALDO;
        // The side flips as soon as the amount goes below zero, so the next item is compared with
        // the current side and the amount stays non-negative. An exact zero keeps the side it had.
        if (r.saldo.isNegative()) {
            r.saldo = Currency() - r.saldo;
            r.debCre = r.debCre == QLatin1String("C") ? QStringLiteral("D") : QStringLiteral("C");
        }
    }
    return r;
}

// Gives one line per item, without merging items of the same centre. manterLinhaConta tells the
// caller whether the account's own line is still needed: true with no items or when at least one
// has no centre, false when every item names one.
QList<TLinhaCentroCustoI157> TPLANOS_TPLA_ECD_I157MGR::LinhasPorCentroCusto(const QList<TItemSaldoI157> &itens,
                                                                            bool &manterLinhaConta)
{
    QList<TLinhaCentroCustoI157> linhas;
    bool algumSemCentro = false;
    for (const TItemSaldoI157 &i : itens) {
        algumSemCentro = algumSemCentro || i.BDCC.isEmpty();
        linhas << TLinhaCentroCustoI157{i.BDCC, i.BDDEBCRE, i.BDSALDO};
    }
    manterLinhaConta = itens.isEmpty() || algumSemCentro;
    return linhas;
}

std::unique_ptr<TListaSomaSaldosI157> TPLANOS_TPLA_ECD_I157MGR::criaListaSomaSaldos()
{
    return std::make_unique<TListaSomaSaldosI157>();
}

// Reads the current row only; moving through the accounts is left to the caller. Rows without a
// linked account are skipped, and the amount and side are joined into a signed value so that
// debits and credits offset each other.
void TPLANOS_TPLA_ECD_I157MGR::adicionaAoSaldo(TListaSomaSaldosI157 &soma, TDAOFactory &contas)
{
    const int conta = int(contas.FN("BDCODTPLA").AsInteger());
    if (conta <= 0)
        return;
    const TSaldoDC s{contas.FN("BDSALDO").AsCurrency(), contas.FN("BDDEBCRE").AsString()};
    soma.adiciona(conta, int(contas.FN("BDCODTER").AsInteger()), s.assinado());
}

QStringList TPLANOS_TPLA_ECD_I157MGR::geraInconsistenciaSaldo(QObject *owner, const TListaSomaSaldosI157 &soma,
                                                              TPLANOS_TPLA_ECD_I157MGR &contas,
                                                              const QString &empresas, int contabilizacao, int plano,
                                                              bool &temInconsistencia, int planoCentroCusto)
{
    Q_UNUSED(planoCentroCusto);
    temInconsistencia = false;
    QStringList linhas;
    // Nothing transferred means nothing to compare, so this returns before the start date is
    // required.
    if (soma.isEmpty())
        return linhas;
    if (!contas.FDataInicial.isValid())
        throw EZorvanta(QStringLiteral("Informe o período da exportação para verificar os saldos transferidos."));
    // The books on the day before the export's start, closings included:
    // the balances the transfer must reproduce.
    const QDate dia = contas.FDataInicial.addDays(-1);
    // The range runs from the first of that day's month up to the day itself: an export starting
    // on 01/01/2024 uses 01/12/2023 to 31/12/2023.
    BalanceteParametros p;
    p.empresas = empresas;
    p.dataInicial = QDate(dia.year(), dia.month(), 1);
    p.dataFinal = dia;
    p.niveis = QStringLiteral("9999");
    p.consolidaFiliais = true;
    p.consideraZeramento = true;
    // The sums are kept per participant, so the trial balance must be broken down the same way for
    // the keys to match.
    p.detalharParticipante = 1;
    p.contabilizacao = contabilizacao;
    p.plano = plano;
    const QList<int> lista = TEmpresasMGR::ListaEmpresas(empresas);
    p.empresa = lista.isEmpty() ? 0 : lista.first();
    QObject *dono = owner ? owner : &contas;
    TContasPlanosMGR livros(nullptr, QString(), QString());
    // This manager has no owner to take a connection from, so it is given the one of dono before
    // the query runs.
    livros.SetConnection(&ConexaoDoDono(dono));
    livros.getBalancete(dono, p);
    ClientDataSet &ds = livros.DataSet();
    // FindKey below searches by this index; its field order must match the account and participant
    // values passed there.
    ds.SetIndexFieldNames(QStringLiteral("BDCODCTA;BDCODTER"));

    auto lado = [](Currency assinado) {
        const TSaldoDC s = TSaldoDC::deAssinado(assinado);
        // Zero is shown without a side, since neither D nor C would mean anything.
        return assinado.isZero() ? s.saldo.toString() : s.saldo.toString() + QLatin1Char(' ') + s.debCre;
    };
    for (const TSomaSaldoI157 &s : soma.itens()) {
        // Stays zero when the books have no such row, so a transferred balance is then reported in
        // full, while a zero total passes as equal.
        Currency contabil;
        QString nomeParticipante; // a participant row is named after the participant
        if (ds.FindKey({s.conta, s.participante})) {
            contabil = ds.FN("BDSALDO_ATUAL").AsCurrency();
            if (s.participante > 0)
                nomeParticipante = ds.FN("BDNOMCTA").AsString();
        }
        if (contabil == s.assinado)
            continue;
        const QString classificacao =
            TContasPlanosMGR::GetCampoConta(dono, plano, s.conta, QStringLiteral("BDCTALON")).toString();
        const QString nome = TContasPlanosMGR::GetCampoConta(dono, plano, s.conta, QStringLiteral("BDNOMCTA")).toString();
        QString conta = QStringLiteral("Conta %1 - %2").arg(classificacao, nome);
        if (s.participante > 0)
            conta += QStringLiteral(", participante %1%2")
                         .arg(s.participante)
                         .arg(nomeParticipante.isEmpty() ? QString() : QStringLiteral(" - ") + nomeParticipante);
        // The subtraction is on signed values, so opposite sides add up: 100 D transferred against
        // 30 C in the books gives 100 - (-30) = 130. The line shows the size of the difference
        // without its sign.
        const Currency dif = s.assinado - contabil;
        linhas << QStringLiteral("%1: saldo transferido %2, saldo contábil em %3 %4, diferença de %5.")
                      .arg(conta, lado(s.assinado), dia.toString(QStringLiteral("dd/MM/yyyy")), lado(contabil),
                           (dif.isNegative() ? Currency() - dif : dif).toString());
    }
    temInconsistencia = !linhas.isEmpty();
    return linhas;
}

} // namespace zorv
