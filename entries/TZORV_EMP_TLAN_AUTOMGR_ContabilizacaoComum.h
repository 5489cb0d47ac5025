/*
 * Turns stored automatic entries into the rows, keys and shares that a posting works on.
 * ContabAuto_carregaDados reads headers, instalments, payments and cost-centre shares of one
 * company into the maps of ContabAutoDados. Headers become ContabAutoLinha rows, which
 * ContabAuto_acrescenta writes to a dataset with text marks, and ContabAuto_marcadas turns the
 * marked rows back into posting keys. Order 0 means the provision and orders from 1 the
 * instalments. Result columns are read by position, so each select list and its reader have to
 * change together.
 */
#pragma once
// Shared by the two files of the automatic-entry posting (not a public
// interface): the prepared rows, the stored data posting reads, and the
// small helpers both halves use.

#include "entries/TZORV_EMP_TLAN_AUTOMGR.h"

#include "entries/TZORV_EMP_TLAN_AUTOCCMGR.h"
#include "platform/accounting/RegraRateio.h"
#include "platform/accounting/TBloqLanMGR.h"
#include "platform/accounting/TLancamentoMGR.h"
#include "platform/accounting/TTiposLancamentos.h"
#include "platform/db/Sql.h"
#include "platform/db/TLogEvent.h"
#include "platform/db/Transaction.h"
#include "platform/rtl/Excecao.h"
#include "platform/rtl/HostGlobals.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <tuple>

namespace zorv::contabauto {

// The marks are text, not booleans, and ContabAuto_marcadas compares them exactly, so other
// spellings such as 'True' count as unmarked.
inline const QString kContabAutoTrue = QStringLiteral("TRUE");
inline const QString kContabAutoFalse = QStringLiteral("FALSE");

// How many keys go into one IN list.
constexpr int kContabAutoLoteChaves = 400;

// The stored automatic entry, as posting reads it.
using ContabAutoCabecalho = TLancAutomatico;

// The header columns, in the order ContabAuto_leCabecalho reads them (from
// column `inicio` on); the alias prefixes each.
inline QString ContabAuto_colunasCabecalho(const QString &alias)
{
    // The place in this list is the contract with ContabAuto_leCabecalho: the name at index n is
    // read at i + n. Inserting or moving a column means changing the reader and
    // kContabAutoQtdColunasCabecalho as well.
    static const QStringList colunas = {
        QStringLiteral("BDCODEMP"),        QStringLiteral("BDCHAVE"),        QStringLiteral("BDTIPO"),
        QStringLiteral("BDOPERACAO"),      QStringLiteral("BDDATAPROV"),     QStringLiteral("BDDEBITOPROV"),
        QStringLiteral("BDCODTERDPROV"),   QStringLiteral("BDCREDITOPROV"),  QStringLiteral("BDCODTERCPROV"),
        QStringLiteral("BDCODTPHIPROV"),   QStringLiteral("BDCOMPLPROV"),    QStringLiteral("BDVALORPROV"),
        QStringLiteral("BDCONTABILIZACAOPROV"), QStringLiteral("BDDATAPAR"), QStringLiteral("BDDEBITOPAR"),
        QStringLiteral("BDCODTERDPAR"),    QStringLiteral("BDCREDITOPAR"),   QStringLiteral("BDCODTERCPAR"),
        QStringLiteral("BDCODTPHIPAR"),    QStringLiteral("BDCOMPLPAR"),     QStringLiteral("BDVALORPAR"),
        QStringLiteral("BDCONTABILIZACAOPAR"), QStringLiteral("BDCODPLAPADRAO"), QStringLiteral("BDCODHIST")};
    // With alias "A" the result begins "A.BDCODEMP, A.BDCHAVE" and has no trailing comma, so a
    // query that selects more columns has to add its own.
    QStringList r;
    for (const QString &c : colunas)
        r << alias + QLatin1Char('.') + c;
    return r.join(QStringLiteral(", "));
}
// Must equal the length of the list above. With the header read from column 0 it fills columns 0
// to 23, so further columns of the same query start at 24.
constexpr int kContabAutoQtdColunasCabecalho = 24;

// Money columns hold the raw scaled integer of Currency, so no decimal conversion or rounding
// takes place. A NULL column reads as zero.
inline Currency ContabAuto_moeda(const QVariant &v) { return Currency::fromRaw(v.toLongLong()); }

inline QDate ContabAuto_data(const QVariant &v)
{
    // An invalid QDate stands for "no date"; test it with isValid.
    if (v.isNull())
        return QDate();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    // For a value that arrives as text only the date part counts: "2024-03-15 00:00:00" is cut to
    // "2024-03-15". Text that is not an ISO date gives an invalid date.
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

// Gives yyyy-MM-dd, whose text order is also date order; an invalid date gives an empty string.
inline QString ContabAuto_isoData(const QDate &d) { return d.toString(Qt::ISODate); }

// The query must already stand on a row; this neither advances nor finishes it. i is the column
// where the header starts, for queries that select other columns before it. NULL numbers come back
// as 0, so an unset account cannot be told from account 0.
inline ContabAutoCabecalho ContabAuto_leCabecalho(const QSqlQuery &q, int i = 0)
{
    ContabAutoCabecalho h;
    h.empresa = q.value(i + 0).toInt();
    h.chave = q.value(i + 1).toLongLong();
    h.tipo = q.value(i + 2).toInt();
    h.operacao = q.value(i + 3).toInt();
    h.dataProv = ContabAuto_data(q.value(i + 4));
    h.debitoProv = q.value(i + 5).toInt();
    h.terceiroDebitoProv = q.value(i + 6).toInt();
    h.creditoProv = q.value(i + 7).toInt();
    h.terceiroCreditoProv = q.value(i + 8).toInt();
    h.historicoProv = q.value(i + 9).toInt();
    h.complementoProv = q.value(i + 10).toString();
    h.valorProv = ContabAuto_moeda(q.value(i + 11));
    h.contabilizacaoProv = q.value(i + 12).toInt();
    h.dataPar = ContabAuto_data(q.value(i + 13));
    h.debitoPar = q.value(i + 14).toInt();
    h.terceiroDebitoPar = q.value(i + 15).toInt();
    h.creditoPar = q.value(i + 16).toInt();
    h.terceiroCreditoPar = q.value(i + 17).toInt();
    h.historicoPar = q.value(i + 18).toInt();
    h.complementoPar = q.value(i + 19).toString();
    h.valorPar = ContabAuto_moeda(q.value(i + 20));
    h.contabilizacaoPar = q.value(i + 21).toInt();
    h.planoContas = q.value(i + 22).toInt();
    h.planoHistoricos = q.value(i + 23).toInt();
    return h;
}

// One prepared row.
struct ContabAutoLinha {
    // empresa, chave and ordem together are the ContabAutoChave of the row; ContabAuto_marcadas
    // rebuilds that key from the dataset columns they are written to.
    int empresa = 0;
    qint64 chave = 0;
    int ordem = 0;
    QDate data;
    int debito = 0, terD = 0, credito = 0, terC = 0, contab = 0, historico = 0;
    Currency valor;
    QString complemento;
    // The two builders below leave this false. Whoever prepares the rows has to set it, for
    // example from ContabAuto_ordensPostadas, before ContabAuto_acrescenta, which derives the
    // initial mark from it.
    bool postado = false;
};

// Takes the provision half of the header only; the order stays 0, which the posting keys reserve
// for the provision.
inline ContabAutoLinha ContabAuto_linhaProvisao(const ContabAutoCabecalho &h)
{
    ContabAutoLinha l;
    l.empresa = h.empresa;
    l.chave = h.chave;
    l.ordem = 0;
    l.data = h.dataProv;
    l.debito = h.debitoProv;
    l.terD = h.terceiroDebitoProv;
    l.credito = h.creditoProv;
    l.terC = h.terceiroCreditoProv;
    l.contab = h.contabilizacaoProv;
    l.historico = h.historicoProv;
    l.valor = h.valorProv;
    l.complemento = h.complementoProv;
    return l;
}

// Accounts, third parties, history and complement come from the instalment half of the header and
// are the same for each instalment. Date and value are passed in because they belong to the single
// instalment, not to the header.
inline ContabAutoLinha ContabAuto_linhaParcela(const ContabAutoCabecalho &h, int ordem, const QDate &data, Currency valor)
{
    ContabAutoLinha l;
    l.empresa = h.empresa;
    l.chave = h.chave;
    l.ordem = ordem;
    l.data = data;
    l.debito = h.debitoPar;
    l.terD = h.terceiroDebitoPar;
    l.credito = h.creditoPar;
    l.terC = h.terceiroCreditoPar;
    l.contab = h.contabilizacaoPar;
    l.historico = h.historicoPar;
    l.valor = valor;
    l.complemento = h.complementoPar;
    return l;
}

// These names are used as plain text by ContabAuto_acrescenta and ContabAuto_marcadas, so a
// renamed column has to be renamed there too. The definitions come before CreateDataSet, which
// builds the dataset from them.
inline void ContabAuto_criaColunas(ClientDataSet &ds)
{
    using T = FieldType;
    // BDCHECK and BDEXCLUIR are two independent marks on the same row; ContabAuto_marcadas is told
    // by name which one to read.
    ds.AddFieldDef(QStringLiteral("BDCHECK"), T::String, 5);
    ds.AddFieldDef(QStringLiteral("BDEXCLUIR"), T::String, 5);
    ds.AddFieldDef(QStringLiteral("BDORDEMPAR"), T::Integer);
    ds.AddFieldDef(QStringLiteral("BDDATA"), T::Date);
    ds.AddFieldDef(QStringLiteral("BDDEBITO"), T::Integer);
    ds.AddFieldDef(QStringLiteral("BDCODTERD"), T::Integer);
    ds.AddFieldDef(QStringLiteral("BDCREDITO"), T::Integer);
    ds.AddFieldDef(QStringLiteral("BDCODTERC"), T::Integer);
    ds.AddFieldDef(QStringLiteral("BDCONTABILIZACAO"), T::Integer);
    ds.AddFieldDef(QStringLiteral("BDVALOR"), T::Currency);
    ds.AddFieldDef(QStringLiteral("BDCODTPHI"), T::Integer);
    ds.AddFieldDef(QStringLiteral("BDCOMPL"), T::String);
    ds.AddFieldDef(QStringLiteral("BDCODEMP"), T::Integer);
    ds.AddFieldDef(QStringLiteral("BDCHAVE"), T::Integer);
    ds.CreateDataSet();
}

// An empty posting dataset (no table, no template) owned by owner.
inline TDAOFactory *ContabAuto_novoDataSet(QObject *owner)
{
    // With no table or template to supply columns, they are created here, before the pointer is
    // handed out, so the caller can append at once.
    auto *m = new TDAOFactory(owner, QString(), QStringLiteral("cdsContabilizacao"), QString());
    ContabAuto_criaColunas(m->DataSet());
    return m;
}

// Expects a dataset that has been through ContabAuto_criaColunas. The new row becomes the current
// one.
inline void ContabAuto_acrescenta(TDAOFactory &m, const ContabAutoLinha &l)
{
    m.Append();
    // A row that is already posted starts unmarked and one still to be posted starts marked, so
    // collecting BDCHECK right after filling gives just the postings that are pending.
    m.FN("BDCHECK").SetAsString(l.postado ? kContabAutoFalse : kContabAutoTrue);
    m.FN("BDEXCLUIR").SetAsString(kContabAutoFalse);
    m.FN("BDORDEMPAR").SetAsInteger(l.ordem);
    m.FN("BDDATA").SetAsDate(l.data);
    m.FN("BDDEBITO").SetAsInteger(l.debito);
    m.FN("BDCODTERD").SetAsInteger(l.terD);
    m.FN("BDCREDITO").SetAsInteger(l.credito);
    m.FN("BDCODTERC").SetAsInteger(l.terC);
    m.FN("BDCONTABILIZACAO").SetAsInteger(l.contab);
    m.FN("BDVALOR").SetAsCurrency(l.valor);
    m.FN("BDCODTPHI").SetAsInteger(l.historico);
    m.FN("BDCOMPL").SetAsString(l.complemento);
    m.FN("BDCODEMP").SetAsInteger(l.empresa);
    m.FN("BDCHAVE").SetAsInteger(l.chave);
    m.Post();
}

// Returns the first and last day of the month given as year * 100 + month: 202402 splits into 2024
// and 2 and gives 2024-02-01 to 2024-02-29.
inline std::pair<QDate, QDate> ContabAuto_mes(int referencia)
{
    const QDate ini(referencia / 100, referencia % 100, 1);
    // A month part outside 1 to 12, as in 202413 or 202400, makes the date invalid and is refused
    // here, before the last day is worked out from it.
    if (!ini.isValid())
        throw EZorvanta(QStringLiteral("Referência inválida: %1.").arg(referencia));
    // Going to the first of the next month and back one day gives the right length for each month,
    // leap years included.
    return {ini, ini.addMonths(1).addDays(-1)};
}

// The key of a posting: company, automatic entry, instalment (0 provision).
using ContabAutoChave = std::tuple<int, qint64, int>;

// Whether the main link row of a posting exists, in either link table.
inline const QString &ContabAuto_sqlPostado()
{
    // Takes company and key twice, once for each half. UNION also removes duplicates, so an order
    // found in both tables comes back once. BDSEQ = 0 keeps any further link rows of the same
    // posting out.
    static const QString s = QStringLiteral(
        "SELECT BDORDEMPAR FROM TOL_ZORV_EMP_TLAN_AUTO WHERE BDCODEMP = ? AND BDCHAVELAN = ? AND BDSEQ = 0 "
        "UNION SELECT BDORDEMPAR FROM TOL_ZORV_EMP_TLAN_AUTOPARPGTO WHERE BDCODEMP = ? AND BDCHAVELAN = ? AND BDSEQ = 0");
    return s;
}

// One query answers for the provision and all instalments of an entry: the set holds 0 when the
// provision is posted and n when instalment n is. It is empty when nothing is posted.
inline QSet<int> ContabAuto_ordensPostadas(Connection &c, int empresa, qint64 chave)
{
    QSet<int> r;
    Sql::Statement &q = Sql::prepared(c, ContabAuto_sqlPostado());
    q.exec({empresa, chave, empresa, chave});
    while (q.next())
        r.insert(q.value(0).toInt());
    // The prepared statement outlives this call, so its result is released before returning.
    q.finish();
    return r;
}

// A stored payment.
struct ContabAutoPagamento {
    QDate data;
    Currency valor, juros, multa, desconto;
    // Each extra amount has its own account and history. NULL columns were read as 0, so 0 here
    // means that none is set.
    int contaJuros = 0, histJuros = 0, contaMulta = 0, histMulta = 0, contaDesconto = 0, histDesconto = 0;
};

// What posting reads for a set of automatic entries of one company.
struct ContabAutoDados {
    // A key without stored rows has no element in these maps. Look up with find, since operator[]
    // would add an empty header or payment that looks like a stored one.
    std::map<qint64, ContabAutoCabecalho> cabecalhos;
    std::map<std::pair<qint64, int>, std::pair<QDate, Currency>> parcelas;          // (key, order)
    std::map<std::pair<qint64, int>, ContabAutoPagamento> pagamentos;               // (key, order)
    std::map<std::tuple<qint64, int, int>, std::vector<RateioCentroCusto>> rateios; // (key, side, part)
};

// Reads four adjacent columns from i on: BDCODTPCC, BDVALOR, BDPERCENTUAL and BDCODCENTROS. The
// side is passed in because the caller has already read it for the map key.
inline RateioCentroCusto ContabAuto_leRateio(const QSqlQuery &q, int i, int debCre)
{
    RateioCentroCusto r;
    r.debCre = debCre;
    r.tpcc = q.value(i).toInt();
    r.valor = ContabAuto_moeda(q.value(i + 1));
    r.percentual = q.value(i + 2).toDouble();
    r.centro = q.value(i + 3).toInt();
    return r;
}

// Adds to d without clearing it. Headers, instalments and payments replace an element with the
// same key, but shares are appended, so a key loaded twice into the same d, or repeated across two
// batches, would have its shares doubled. An empty key list reads nothing.
inline void ContabAuto_carregaDados(Connection &c, int empresa, const std::vector<qint64> &chaves, ContabAutoDados &d)
{
    // 900 keys are read as three batches: 0 to 399, 400 to 799 and 800 to 899.
    for (size_t ini = 0; ini < chaves.size(); ini += kContabAutoLoteChaves) {
        const size_t fim = std::min(chaves.size(), ini + kContabAutoLoteChaves);
        // The company goes first because all four statements test BDCODEMP before the IN list;
        // that lets one parameter list serve them all.
        QVariantList params{empresa};
        for (size_t i = ini; i < fim; ++i)
            params << chaves[i];
        // The list is padded with its last key to one of a few lengths, so
        // that a connection keeps a handful of these statements, not one per
        // length.
        qsizetype n = 1;
        // Lengths double from 1 and stop at 400: 5 keys are padded to 8, and 300 go from 256 to
        // 400 instead of 512. A batch never exceeds the cap, so the loop ends.
        while (n < qsizetype(fim - ini))
            n = std::min<qsizetype>(n * 2, kContabAutoLoteChaves);
        // A value repeated inside an IN list does not return its rows twice, so the padding leaves
        // the results unchanged. A batch has at least one key, so fim - 1 is a valid index.
        for (qsizetype i = qsizetype(fim - ini); i < n; ++i)
            params << chaves[fim - 1];
        const QString in = Sql::marcadores(n);

        // The task posts its provisions one by one, with the same statements
        // each time: they are parsed once per connection. Each result is let
        // go before the next statement runs (PostgreSQL wants that).
        Sql::Statement *q = &Sql::prepared(
            c, QStringLiteral("SELECT %1 FROM ZORV_EMP_TLAN_AUTO A WHERE A.BDCODEMP = ? AND A.BDCHAVE IN (%2)")
                   .arg(ContabAuto_colunasCabecalho(QStringLiteral("A")), in));
        q->exec(params);
        while (q->next()) {
            ContabAutoCabecalho h = ContabAuto_leCabecalho(q->query());
            d.cabecalhos[h.chave] = h;
        }
        q->finish();
        q = &Sql::prepared(c,
                       QStringLiteral("SELECT BDCHAVE, BDORDEMPAR, BDDATA, BDVALOR FROM ZORV_EMP_TLAN_AUTOPAR "
                                      "WHERE BDCODEMP = ? AND BDCHAVE IN (%1)")
                           .arg(in));
        q->exec(params);
        while (q->next())
            d.parcelas[{q->value(0).toLongLong(), q->value(1).toInt()}] = {ContabAuto_data(q->value(2)),
                                                                         ContabAuto_moeda(q->value(3))};
        q->finish();
        q = &Sql::prepared(c,
                       QStringLiteral("SELECT BDCHAVE, BDORDEMPAR, BDDATAPGTO, BDVALOR, BDVALORJUROS, BDCODTPLAJUROS, "
                                      "BDCODTPHIJUROS, BDVALORMULTA, BDCODTPLAMULTA, BDCODTPHIMULTA, BDVALORDESCONTO, "
                                      "BDCODTPLADESCONTO, BDCODTPHIDESCONTO FROM ZORV_EMP_TLAN_AUTOPARPGTO "
                                      "WHERE BDCODEMP = ? AND BDCHAVE IN (%1)")
                           .arg(in));
        q->exec(params);
        while (q->next()) {
            ContabAutoPagamento p;
            p.data = ContabAuto_data(q->value(2));
            p.valor = ContabAuto_moeda(q->value(3));
            p.juros = ContabAuto_moeda(q->value(4));
            p.contaJuros = q->value(5).toInt();
            p.histJuros = q->value(6).toInt();
            p.multa = ContabAuto_moeda(q->value(7));
            p.contaMulta = q->value(8).toInt();
            p.histMulta = q->value(9).toInt();
            p.desconto = ContabAuto_moeda(q->value(10));
            p.contaDesconto = q->value(11).toInt();
            p.histDesconto = q->value(12).toInt();
            d.pagamentos[{q->value(0).toLongLong(), q->value(1).toInt()}] = p;
        }
        q->finish();
        // The ORDER BY matters here, unlike in the reads above whose maps sort by key: shares are
        // appended as they arrive, so each vector ends up in BDORDEM order.
        q = &Sql::prepared(c,
                       QStringLiteral("SELECT BDCHAVE, BDDEBCRE, BDPROVPAR, BDCODTPCC, BDVALOR, BDPERCENTUAL, BDCODCENTROS "
                                      "FROM ZORV_EMP_TLAN_AUTOCC WHERE BDCODEMP = ? AND BDCHAVE IN (%1) "
                                      "ORDER BY BDCHAVE, BDDEBCRE, BDPROVPAR, BDORDEM")
                           .arg(in));
        q->exec(params);
        while (q->next()) {
            const int debCre = q->value(1).toInt();
            d.rateios[{q->value(0).toLongLong(), debCre, q->value(2).toInt()}].push_back(
                ContabAuto_leRateio(q->query(), 3, debCre));
        }
        q->finish();
    }
}

// The shares of one side for an entry of `valor`. Stored shares that already
// sum to the value are posted as they are; otherwise (or when `refazer`, an
// instalment) they are redone from their percentages by the split rule. A
// share that comes out 0.00 is left out: an entry split takes no empty row.
inline std::vector<RateioCentroCusto> ContabAuto_rateiosLado(const std::vector<RateioCentroCusto> &guardados, Currency valor,
                                                      bool refazer)
{
    std::vector<RateioCentroCusto> r;
    // No stored shares means no cost-centre split, so the value is not looked at.
    if (guardados.empty())
        return r;
    Currency soma;
    for (const auto &g : guardados)
        soma += g.valor;
    std::vector<Currency> valores;
    // Shares of 60.00 and 40.00 are used as stored for a value of 100.00. For 50.00 their sum no
    // longer matches, and the value is divided again by the stored percentages. The comparison is
    // exact, so a difference of one cent also leads to a new division.
    if (!refazer && soma == valor) {
        for (const auto &g : guardados)
            valores.push_back(g.valor);
    } else {
        std::vector<Currency> percentuais;
        for (const auto &g : guardados)
            percentuais.push_back(Currency::fromDouble(g.percentual));
        valores = rateio::Divide(valor, percentuais, rateio::ToleranciaLancamento());
    }
    // The results are paired with the stored shares by position; the double bound keeps the loop
    // inside both vectors.
    for (size_t i = 0; i < guardados.size() && i < valores.size(); ++i) {
        // Negative shares are dropped too, not only zero ones.
        if (valores[i] <= Currency())
            continue;
        // The copy keeps side, centre and percentage of the stored share; only the value is
        // replaced.
        RateioCentroCusto x = guardados[i];
        x.valor = valores[i];
        r.push_back(x);
    }
    return r;
}

// Fills only what comes straight from the header whichever part is posted. Date, accounts and
// values are left for the caller to set.
inline Lancamento ContabAuto_novoLancamento(const ContabAutoCabecalho &h, int tipo)
{
    Lancamento l;
    l.empresa = h.empresa;
    l.tipoLancamento = tipo;
    l.plano = h.planoContas;
    l.planoHistorico = h.planoHistoricos;
    return l;
}

// One key gives "lançamento 12", two give "lançamentos 12, 13". An empty list takes the plural
// form with no number after it.
inline QString ContabAuto_listaChaves(const std::vector<qint64> &chaves)
{
    QStringList s;
    for (qint64 k : chaves)
        s << QString::number(k);
    return (chaves.size() == 1 ? QStringLiteral("lançamento ") : QStringLiteral("lançamentos ")) +
           s.join(QStringLiteral(", "));
}

inline QString ContabAuto_nomeParte(int ordem, bool exclusao)
{
    if (exclusao)
        return ordem == 0 ? QStringLiteral("Exclusão da provisão") : QStringLiteral("Exclusão da parcela %1").arg(ordem);
    return ordem == 0 ? QStringLiteral("Provisão") : QStringLiteral("Parcela %1").arg(ordem);
}

inline QString ContabAuto_linhaLog(qint64 chaveAuto, int ordem, bool exclusao, const std::vector<qint64> &chaves)
{
    // Entry 7, instalment 2 and keys 31 and 32 give "Lançamento automático 7 - Parcela 2:
    // lançamentos 31, 32".
    return QStringLiteral("Lançamento automático %1 - %2: %3")
        .arg(chaveAuto)
        .arg(ContabAuto_nomeParte(ordem, exclusao), ContabAuto_listaChaves(chaves));
}

// The rows of a dataset whose field is 'TRUE', as posting keys in dataset order.
inline std::vector<ContabAutoChave> ContabAuto_marcadas(TDAOFactory *linhas, const char *campo)
{
    std::vector<ContabAutoChave> r;
    if (!linhas || !linhas->Active())
        return r;
    // The set only detects repeated keys; the vector is what keeps the dataset order, which the
    // set would lose.
    std::set<ContabAutoChave> vistas;
    // The loop moves the dataset's cursor, so the current record is remembered and put back at the
    // end. 0 stands for an empty dataset, where there is nothing to restore.
    const int pos = linhas->IsEmpty() ? 0 : linhas->GetRecNo();
    for (linhas->First(); !linhas->EOF(); linhas->Next()) {
        if (linhas->FN(campo).AsString() != kContabAutoTrue)
            continue;
        ContabAutoChave k{int(linhas->FN("BDCODEMP").AsInteger()), linhas->FN("BDCHAVE").AsInteger(),
                          int(linhas->FN("BDORDEMPAR").AsInteger())};
        if (vistas.insert(k).second)
            r.push_back(k);
    }
    if (pos > 0 && pos <= linhas->RecordCount())
        linhas->SetRecNo(pos);
    return r;
}

// The interest, fine and discount accounts each marked payment posts on, by
// posting key; rows of the provision or of an "Apropriação" have none.
inline std::map<ContabAutoChave, QList<int>> ContabAuto_contasExtras(Connection &c, const std::vector<ContabAutoChave> &marcadas)
{
    // Holds an element only where at least one account applies, so a missing key means no extra
    // accounts. The query selects whole entries, so other paid instalments of a marked entry can
    // appear as well; look up by the marked key instead of walking the map.
    std::map<ContabAutoChave, QList<int>> r;
    // Entry keys are matched together with their company and each query binds a single company,
    // hence the grouping.
    std::map<int, std::vector<qint64>> porEmpresa;
    for (const auto &[empresa, chave, ordem] : marcadas)
        if (ordem > 0)
            porEmpresa[empresa].push_back(chave);
    for (auto &[empresa, chaves] : porEmpresa) {
        // Marking several instalments of one entry repeats its key. unique removes only
        // neighbours, so the sort has to come first: 7, 3, 7 becomes 3, 7.
        std::sort(chaves.begin(), chaves.end());
        chaves.erase(std::unique(chaves.begin(), chaves.end()), chaves.end());
        for (size_t ini = 0; ini < chaves.size(); ini += kContabAutoLoteChaves) {
            const size_t fim = std::min(chaves.size(), ini + kContabAutoLoteChaves);
            QVariantList params{empresa};
            for (size_t i = ini; i < fim; ++i)
                params << chaves[i];
            // The join is there for BDTIPO, which is stored on the header and not on the payment.
            QSqlQuery q = Sql::query(
                c,
                QStringLiteral("SELECT G.BDCHAVE, G.BDORDEMPAR, G.BDVALORJUROS, G.BDCODTPLAJUROS, G.BDVALORMULTA, "
                               "G.BDCODTPLAMULTA, G.BDVALORDESCONTO, G.BDCODTPLADESCONTO FROM ZORV_EMP_TLAN_AUTOPARPGTO G "
                               "JOIN ZORV_EMP_TLAN_AUTO A ON A.BDCODEMP = G.BDCODEMP AND A.BDCHAVE = G.BDCHAVE "
                               "WHERE A.BDTIPO = 1 AND G.BDCODEMP = ? AND G.BDCHAVE IN (%1)")
                    .arg(Sql::marcadores(qsizetype(fim - ini))),
                params);
            while (q.next()) {
                QList<int> contas;
                // Columns 2, 4 and 6 are the amounts, each followed by its account. Both must be
                // positive: interest of 5.00 on account 310, no fine, and a discount with account
                // 0 give just 310. An account used for two amounts is listed twice.
                for (int i : {2, 4, 6})
                    if (q.value(i).toLongLong() > 0 && q.value(i + 1).toInt() > 0)
                        contas << q.value(i + 1).toInt();
                if (!contas.isEmpty())
                    r[{empresa, q.value(0).toLongLong(), q.value(1).toInt()}] = contas;
            }
        }
    }
    return r;
}


} // namespace zorv::contabauto
