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

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <tuple>

// Posting of automatic entries: the prepared rows, the lock check, the
// posting itself (claim the link, build the entries, one batch through the
// entry manager, keys into the links), the deletion of postings and the
// audit record. Everything posted is read again from the tables inside the
// run's transaction: the prepared rows only say which provision or
// instalment to post, never with which accounts or values.

namespace zorv {

namespace {

const QString kContabAutoTrue = QStringLiteral("TRUE");
const QString kContabAutoFalse = QStringLiteral("FALSE");

// How many keys go into one IN list.
constexpr int kContabAutoLoteChaves = 400;

// The stored automatic entry, as posting needs it.
struct ContabAutoCabecalho {
    int empresa = 0;
    qint64 chave = 0;
    int tipo = tlaApropriacao;
    int operacao = olaPagamento;
    QDate dataProv;
    int debitoProv = 0, terDProv = 0, creditoProv = 0, terCProv = 0, historicoProv = 0;
    QString complProv;
    Currency valorProv;
    int contabProv = 0;
    QDate dataPar;
    int debitoPar = 0, terDPar = 0, creditoPar = 0, terCPar = 0, historicoPar = 0;
    QString complPar;
    Currency valorPar;
    int contabPar = 0;
    int plano = 0, planoHist = 0;
};

// The header columns, in the order ContabAuto_leCabecalho reads them (from
// column `inicio` on); the alias prefixes each.
QString ContabAuto_colunasCabecalho(const QString &alias)
{
    static const QStringList colunas = {
        QStringLiteral("BDCODEMP"),        QStringLiteral("BDCHAVE"),        QStringLiteral("BDTIPO"),
        QStringLiteral("BDOPERACAO"),      QStringLiteral("BDDATAPROV"),     QStringLiteral("BDDEBITOPROV"),
        QStringLiteral("BDCODTERDPROV"),   QStringLiteral("BDCREDITOPROV"),  QStringLiteral("BDCODTERCPROV"),
        QStringLiteral("BDCODTPHIPROV"),   QStringLiteral("BDCOMPLPROV"),    QStringLiteral("BDVALORPROV"),
        QStringLiteral("BDCONTABILIZACAOPROV"), QStringLiteral("BDDATAPAR"), QStringLiteral("BDDEBITOPAR"),
        QStringLiteral("BDCODTERDPAR"),    QStringLiteral("BDCREDITOPAR"),   QStringLiteral("BDCODTERCPAR"),
        QStringLiteral("BDCODTPHIPAR"),    QStringLiteral("BDCOMPLPAR"),     QStringLiteral("BDVALORPAR"),
        QStringLiteral("BDCONTABILIZACAOPAR"), QStringLiteral("BDCODPLAPADRAO"), QStringLiteral("BDCODHIST")};
    QStringList r;
    for (const QString &c : colunas)
        r << alias + QLatin1Char('.') + c;
    return r.join(QStringLiteral(", "));
}
constexpr int kContabAutoQtdColunasCabecalho = 24;

Currency ContabAuto_moeda(const QVariant &v) { return Currency::fromRaw(v.toLongLong()); }

QDate ContabAuto_data(const QVariant &v)
{
    if (v.isNull())
        return QDate();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

QString ContabAuto_isoData(const QDate &d) { return d.toString(Qt::ISODate); }

ContabAutoCabecalho ContabAuto_leCabecalho(const QSqlQuery &q, int i = 0)
{
    ContabAutoCabecalho h;
    h.empresa = q.value(i + 0).toInt();
    h.chave = q.value(i + 1).toLongLong();
    h.tipo = q.value(i + 2).toInt();
    h.operacao = q.value(i + 3).toInt();
    h.dataProv = ContabAuto_data(q.value(i + 4));
    h.debitoProv = q.value(i + 5).toInt();
    h.terDProv = q.value(i + 6).toInt();
    h.creditoProv = q.value(i + 7).toInt();
    h.terCProv = q.value(i + 8).toInt();
    h.historicoProv = q.value(i + 9).toInt();
    h.complProv = q.value(i + 10).toString();
    h.valorProv = ContabAuto_moeda(q.value(i + 11));
    h.contabProv = q.value(i + 12).toInt();
    h.dataPar = ContabAuto_data(q.value(i + 13));
    h.debitoPar = q.value(i + 14).toInt();
    h.terDPar = q.value(i + 15).toInt();
    h.creditoPar = q.value(i + 16).toInt();
    h.terCPar = q.value(i + 17).toInt();
    h.historicoPar = q.value(i + 18).toInt();
    h.complPar = q.value(i + 19).toString();
    h.valorPar = ContabAuto_moeda(q.value(i + 20));
    h.contabPar = q.value(i + 21).toInt();
    h.plano = q.value(i + 22).toInt();
    h.planoHist = q.value(i + 23).toInt();
    return h;
}

// One prepared row.
struct ContabAutoLinha {
    int empresa = 0;
    qint64 chave = 0;
    int ordem = 0;
    QDate data;
    int debito = 0, terD = 0, credito = 0, terC = 0, contab = 0, historico = 0;
    Currency valor;
    QString complemento;
    bool postado = false;
};

ContabAutoLinha ContabAuto_linhaProvisao(const ContabAutoCabecalho &h)
{
    ContabAutoLinha l;
    l.empresa = h.empresa;
    l.chave = h.chave;
    l.ordem = 0;
    l.data = h.dataProv;
    l.debito = h.debitoProv;
    l.terD = h.terDProv;
    l.credito = h.creditoProv;
    l.terC = h.terCProv;
    l.contab = h.contabProv;
    l.historico = h.historicoProv;
    l.valor = h.valorProv;
    l.complemento = h.complProv;
    return l;
}

ContabAutoLinha ContabAuto_linhaParcela(const ContabAutoCabecalho &h, int ordem, const QDate &data, Currency valor)
{
    ContabAutoLinha l;
    l.empresa = h.empresa;
    l.chave = h.chave;
    l.ordem = ordem;
    l.data = data;
    l.debito = h.debitoPar;
    l.terD = h.terDPar;
    l.credito = h.creditoPar;
    l.terC = h.terCPar;
    l.contab = h.contabPar;
    l.historico = h.historicoPar;
    l.valor = valor;
    l.complemento = h.complPar;
    return l;
}

void ContabAuto_criaColunas(ClientDataSet &ds)
{
    using T = FieldType;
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
TDAOFactory *ContabAuto_novoDataSet(QObject *owner)
{
    auto *m = new TDAOFactory(owner, QString(), QStringLiteral("cdsContabilizacao"), QString());
    ContabAuto_criaColunas(m->DataSet());
    return m;
}

void ContabAuto_acrescenta(TDAOFactory &m, const ContabAutoLinha &l)
{
    m.Append();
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

std::pair<QDate, QDate> ContabAuto_mes(int referencia)
{
    const QDate ini(referencia / 100, referencia % 100, 1);
    if (!ini.isValid())
        throw EZorvanta(QStringLiteral("Referência inválida: %1.").arg(referencia));
    return {ini, ini.addMonths(1).addDays(-1)};
}

// The key of a posting: company, automatic entry, instalment (0 provision).
using ContabAutoChave = std::tuple<int, qint64, int>;

// Whether the main link row of a posting exists, in either link table.
const QString &ContabAuto_sqlPostado()
{
    static const QString s = QStringLiteral(
        "SELECT BDORDEMPAR FROM TOL_ZORV_EMP_TLAN_AUTO WHERE BDCODEMP = ? AND BDCHAVELAN = ? AND BDSEQ = 0 "
        "UNION SELECT BDORDEMPAR FROM TOL_ZORV_EMP_TLAN_AUTOPARPGTO WHERE BDCODEMP = ? AND BDCHAVELAN = ? AND BDSEQ = 0");
    return s;
}

QSet<int> ContabAuto_ordensPostadas(Connection &c, int empresa, qint64 chave)
{
    QSet<int> r;
    QSqlQuery q = Sql::query(c, ContabAuto_sqlPostado(), {empresa, chave, empresa, chave});
    while (q.next())
        r.insert(q.value(0).toInt());
    return r;
}

// A stored payment.
struct ContabAutoPagamento {
    QDate data;
    Currency valor, juros, multa, desconto;
    int contaJuros = 0, histJuros = 0, contaMulta = 0, histMulta = 0, contaDesconto = 0, histDesconto = 0;
};

// What posting reads for a set of automatic entries of one company.
struct ContabAutoDados {
    std::map<qint64, ContabAutoCabecalho> cabecalhos;
    std::map<std::pair<qint64, int>, std::pair<QDate, Currency>> parcelas;          // (key, order)
    std::map<std::pair<qint64, int>, ContabAutoPagamento> pagamentos;               // (key, order)
    std::map<std::tuple<qint64, int, int>, std::vector<RateioCentroCusto>> rateios; // (key, side, part)
};

RateioCentroCusto ContabAuto_leRateio(const QSqlQuery &q, int i, int debCre)
{
    RateioCentroCusto r;
    r.debCre = debCre;
    r.tpcc = q.value(i).toInt();
    r.valor = ContabAuto_moeda(q.value(i + 1));
    r.percentual = q.value(i + 2).toDouble();
    r.centro = q.value(i + 3).toInt();
    return r;
}

void ContabAuto_carregaDados(Connection &c, int empresa, const std::vector<qint64> &chaves, ContabAutoDados &d)
{
    for (size_t ini = 0; ini < chaves.size(); ini += kContabAutoLoteChaves) {
        const size_t fim = std::min(chaves.size(), ini + kContabAutoLoteChaves);
        QVariantList params{empresa};
        for (size_t i = ini; i < fim; ++i)
            params << chaves[i];
        const QString in = Sql::marcadores(qsizetype(fim - ini));

        QSqlQuery q = Sql::query(c,
                                 QStringLiteral("SELECT %1 FROM ZORV_EMP_TLAN_AUTO A WHERE A.BDCODEMP = ? AND A.BDCHAVE IN (%2)")
                                     .arg(ContabAuto_colunasCabecalho(QStringLiteral("A")), in),
                                 params);
        while (q.next()) {
            ContabAutoCabecalho h = ContabAuto_leCabecalho(q);
            d.cabecalhos[h.chave] = h;
        }
        q = QSqlQuery(); // on PostgreSQL the old result must be let go before the next query runs
        q = Sql::query(c,
                       QStringLiteral("SELECT BDCHAVE, BDORDEMPAR, BDDATA, BDVALOR FROM ZORV_EMP_TLAN_AUTOPAR "
                                      "WHERE BDCODEMP = ? AND BDCHAVE IN (%1)")
                           .arg(in),
                       params);
        while (q.next())
            d.parcelas[{q.value(0).toLongLong(), q.value(1).toInt()}] = {ContabAuto_data(q.value(2)),
                                                                         ContabAuto_moeda(q.value(3))};
        q = QSqlQuery(); // on PostgreSQL the old result must be let go before the next query runs
        q = Sql::query(c,
                       QStringLiteral("SELECT BDCHAVE, BDORDEMPAR, BDDATAPGTO, BDVALOR, BDVALORJUROS, BDCODTPLAJUROS, "
                                      "BDCODTPHIJUROS, BDVALORMULTA, BDCODTPLAMULTA, BDCODTPHIMULTA, BDVALORDESCONTO, "
                                      "BDCODTPLADESCONTO, BDCODTPHIDESCONTO FROM ZORV_EMP_TLAN_AUTOPARPGTO "
                                      "WHERE BDCODEMP = ? AND BDCHAVE IN (%1)")
                           .arg(in),
                       params);
        while (q.next()) {
            ContabAutoPagamento p;
            p.data = ContabAuto_data(q.value(2));
            p.valor = ContabAuto_moeda(q.value(3));
            p.juros = ContabAuto_moeda(q.value(4));
            p.contaJuros = q.value(5).toInt();
            p.histJuros = q.value(6).toInt();
            p.multa = ContabAuto_moeda(q.value(7));
            p.contaMulta = q.value(8).toInt();
            p.histMulta = q.value(9).toInt();
            p.desconto = ContabAuto_moeda(q.value(10));
            p.contaDesconto = q.value(11).toInt();
            p.histDesconto = q.value(12).toInt();
            d.pagamentos[{q.value(0).toLongLong(), q.value(1).toInt()}] = p;
        }
        q = QSqlQuery(); // on PostgreSQL the old result must be let go before the next query runs
        q = Sql::query(c,
                       QStringLiteral("SELECT BDCHAVE, BDDEBCRE, BDPROVPAR, BDCODTPCC, BDVALOR, BDPERCENTUAL, BDCODCENTROS "
                                      "FROM ZORV_EMP_TLAN_AUTOCC WHERE BDCODEMP = ? AND BDCHAVE IN (%1) "
                                      "ORDER BY BDCHAVE, BDDEBCRE, BDPROVPAR, BDORDEM")
                           .arg(in),
                       params);
        while (q.next()) {
            const int debCre = q.value(1).toInt();
            d.rateios[{q.value(0).toLongLong(), debCre, q.value(2).toInt()}].push_back(ContabAuto_leRateio(q, 3, debCre));
        }
    }
}

// The shares of one side for an entry of `valor`. Stored shares that already
// sum to the value are posted as they are; otherwise (or when `refazer`, an
// instalment) they are redone from their percentages by the split rule. A
// share that comes out 0.00 is left out: an entry split takes no empty row.
std::vector<RateioCentroCusto> ContabAuto_rateiosLado(const std::vector<RateioCentroCusto> &guardados, Currency valor,
                                                      bool refazer)
{
    std::vector<RateioCentroCusto> r;
    if (guardados.empty())
        return r;
    Currency soma;
    for (const auto &g : guardados)
        soma += g.valor;
    std::vector<Currency> valores;
    if (!refazer && soma == valor) {
        for (const auto &g : guardados)
            valores.push_back(g.valor);
    } else {
        std::vector<Currency> percentuais;
        for (const auto &g : guardados)
            percentuais.push_back(Currency::fromDouble(g.percentual));
        valores = rateio::Divide(valor, percentuais, rateio::ToleranciaLancamento());
    }
    for (size_t i = 0; i < guardados.size() && i < valores.size(); ++i) {
        if (valores[i] <= Currency())
            continue;
        RateioCentroCusto x = guardados[i];
        x.valor = valores[i];
        r.push_back(x);
    }
    return r;
}

Lancamento ContabAuto_novoLancamento(const ContabAutoCabecalho &h, int tipo)
{
    Lancamento l;
    l.empresa = h.empresa;
    l.tipoLancamento = tipo;
    l.plano = h.plano;
    l.planoHistorico = h.planoHist;
    return l;
}

QString ContabAuto_listaChaves(const std::vector<qint64> &chaves)
{
    QStringList s;
    for (qint64 k : chaves)
        s << QString::number(k);
    return (chaves.size() == 1 ? QStringLiteral("lançamento ") : QStringLiteral("lançamentos ")) +
           s.join(QStringLiteral(", "));
}

QString ContabAuto_nomeParte(int ordem, bool exclusao)
{
    if (exclusao)
        return ordem == 0 ? QStringLiteral("Exclusão da provisão") : QStringLiteral("Exclusão da parcela %1").arg(ordem);
    return ordem == 0 ? QStringLiteral("Provisão") : QStringLiteral("Parcela %1").arg(ordem);
}

QString ContabAuto_linhaLog(qint64 chaveAuto, int ordem, bool exclusao, const std::vector<qint64> &chaves)
{
    return QStringLiteral("Lançamento automático %1 - %2: %3")
        .arg(chaveAuto)
        .arg(ContabAuto_nomeParte(ordem, exclusao), ContabAuto_listaChaves(chaves));
}

// The rows of a dataset whose field is 'TRUE', as posting keys in dataset order.
std::vector<ContabAutoChave> ContabAuto_marcadas(TDAOFactory *linhas, const char *campo)
{
    std::vector<ContabAutoChave> r;
    if (!linhas || !linhas->Active())
        return r;
    std::set<ContabAutoChave> vistas;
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
std::map<ContabAutoChave, QList<int>> ContabAuto_contasExtras(Connection &c, const std::vector<ContabAutoChave> &marcadas)
{
    std::map<ContabAutoChave, QList<int>> r;
    std::map<int, std::vector<qint64>> porEmpresa;
    for (const auto &[empresa, chave, ordem] : marcadas)
        if (ordem > 0)
            porEmpresa[empresa].push_back(chave);
    for (auto &[empresa, chaves] : porEmpresa) {
        std::sort(chaves.begin(), chaves.end());
        chaves.erase(std::unique(chaves.begin(), chaves.end()), chaves.end());
        for (size_t ini = 0; ini < chaves.size(); ini += kContabAutoLoteChaves) {
            const size_t fim = std::min(chaves.size(), ini + kContabAutoLoteChaves);
            QVariantList params{empresa};
            for (size_t i = ini; i < fim; ++i)
                params << chaves[i];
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

} // namespace

// ----------------------------------------------------------------------------------

const QStringList &TZORV_EMP_TLAN_AUTOMGR::ColunasContabilizacao()
{
    static const QStringList colunas = {
        QStringLiteral("BDCHECK"),   QStringLiteral("BDEXCLUIR"),        QStringLiteral("BDORDEMPAR"),
        QStringLiteral("BDDATA"),    QStringLiteral("BDDEBITO"),         QStringLiteral("BDCODTERD"),
        QStringLiteral("BDCREDITO"), QStringLiteral("BDCODTERC"),        QStringLiteral("BDCONTABILIZACAO"),
        QStringLiteral("BDVALOR"),   QStringLiteral("BDCODTPHI"),        QStringLiteral("BDCOMPL"),
        QStringLiteral("BDCODEMP"),  QStringLiteral("BDCHAVE")};
    return colunas;
}

void TZORV_EMP_TLAN_AUTOMGR::SelectProvisoesGLUVO()
{
    const auto [ini, fim] = ContabAuto_mes(FReferencia);
    CommandText(QStringLiteral("SELECT A.* FROM ZORV_EMP_TLAN_AUTO A WHERE A.BDCODEMP = ? AND A.BDGLUVOPROV = 'TRUE' "
                               "AND A.BDDATAPROV BETWEEN ? AND ? AND A.BDVALORPROV > 0 AND NOT EXISTS (SELECT 1 FROM "
                               "TOL_ZORV_EMP_TLAN_AUTO T WHERE T.BDCODEMP = A.BDCODEMP AND T.BDCHAVELAN = A.BDCHAVE "
                               "AND T.BDORDEMPAR = 0 AND T.BDSEQ = 0) ORDER BY A.BDCHAVE"),
                eaOpen, false, {FEmpresa, ContabAuto_isoData(ini), ContabAuto_isoData(fim)});
}

void TZORV_EMP_TLAN_AUTOMGR::PreparaContabilizacao()
{
    if (!FDAOContabilizacao)
        FDAOContabilizacao = ContabAuto_novoDataSet(this);
    ClientDataSet &ds = FDAOContabilizacao->DataSet();
    ds.EmptyDataSet();
    Connection &c = GetConnection();
    TDAOFactory &out = *FDAOContabilizacao;

    if (FIsGLUVO && FTipoContabilizacao == tcPagamento) {
        // Every due instalment ("Apropriação") and every payment dated in the
        // month ("Parcelamento") of the company's automatic entries whose
        // instalments the scheduler posts, not posted yet.
        const auto [ini, fim] = ContabAuto_mes(FReferencia);
        const QString cab = ContabAuto_colunasCabecalho(QStringLiteral("A"));
        QSqlQuery q = Sql::query(
            c,
            QStringLiteral("SELECT %1, P.BDORDEMPAR, P.BDDATA, P.BDVALOR FROM ZORV_EMP_TLAN_AUTO A "
                           "JOIN ZORV_EMP_TLAN_AUTOPAR P ON P.BDCODEMP = A.BDCODEMP AND P.BDCHAVE = A.BDCHAVE "
                           "WHERE A.BDCODEMP = ? AND A.BDTIPO = 0 AND A.BDGLUVOPAR = 'TRUE' AND P.BDDATA BETWEEN ? AND ? "
                           "AND NOT EXISTS (SELECT 1 FROM TOL_ZORV_EMP_TLAN_AUTO T WHERE T.BDCODEMP = P.BDCODEMP "
                           "AND T.BDCHAVELAN = P.BDCHAVE AND T.BDORDEMPAR = P.BDORDEMPAR AND T.BDSEQ = 0) "
                           "ORDER BY A.BDCHAVE, P.BDORDEMPAR")
                .arg(cab),
            {FEmpresa, ContabAuto_isoData(ini), ContabAuto_isoData(fim)});
        const int n = kContabAutoQtdColunasCabecalho;
        while (q.next())
            ContabAuto_acrescenta(out, ContabAuto_linhaParcela(ContabAuto_leCabecalho(q), q.value(n).toInt(),
                                                               ContabAuto_data(q.value(n + 1)),
                                                               ContabAuto_moeda(q.value(n + 2))));
        q = QSqlQuery(); // on PostgreSQL the old result must be let go before the next query runs
        q = Sql::query(
            c,
            QStringLiteral("SELECT %1, G.BDORDEMPAR, G.BDDATAPGTO, G.BDVALOR FROM ZORV_EMP_TLAN_AUTO A "
                           "JOIN ZORV_EMP_TLAN_AUTOPAR P ON P.BDCODEMP = A.BDCODEMP AND P.BDCHAVE = A.BDCHAVE "
                           "JOIN ZORV_EMP_TLAN_AUTOPARPGTO G ON G.BDCODEMP = P.BDCODEMP AND G.BDCHAVE = P.BDCHAVE "
                           "AND G.BDORDEMPAR = P.BDORDEMPAR "
                           "WHERE A.BDCODEMP = ? AND A.BDTIPO = 1 AND A.BDGLUVOPAR = 'TRUE' AND G.BDVALOR > 0 "
                           "AND G.BDDATAPGTO BETWEEN ? AND ? AND NOT EXISTS (SELECT 1 FROM TOL_ZORV_EMP_TLAN_AUTOPARPGTO T "
                           "WHERE T.BDCODEMP = G.BDCODEMP AND T.BDCHAVELAN = G.BDCHAVE AND T.BDORDEMPAR = G.BDORDEMPAR "
                           "AND T.BDSEQ = 0) ORDER BY A.BDCHAVE, G.BDORDEMPAR")
                .arg(cab),
            {FEmpresa, ContabAuto_isoData(ini), ContabAuto_isoData(fim)});
        while (q.next())
            ContabAuto_acrescenta(out, ContabAuto_linhaParcela(ContabAuto_leCabecalho(q), q.value(n).toInt(),
                                                               ContabAuto_data(q.value(n + 1)),
                                                               ContabAuto_moeda(q.value(n + 2))));
        FDAOContabilizacao->First();
        return;
    }

    // The current automatic entry of this manager, as stored.
    if (!Active() || IsEmpty())
        return;
    const int empresa = int(FN("BDCODEMP").AsInteger());
    const qint64 chave = FN("BDCHAVE").AsInteger();
    QSqlQuery q = Sql::query(c,
                             QStringLiteral("SELECT %1, A.BDGLUVOPROV FROM ZORV_EMP_TLAN_AUTO A "
                                            "WHERE A.BDCODEMP = ? AND A.BDCHAVE = ?")
                                 .arg(ContabAuto_colunasCabecalho(QStringLiteral("A"))),
                             {empresa, chave});
    if (!q.next())
        return;
    const ContabAutoCabecalho h = ContabAuto_leCabecalho(q);
    const bool gluvoProv = q.value(kContabAutoQtdColunasCabecalho).toString() == kContabAutoTrue;
    q = QSqlQuery();
    const QSet<int> postadas = ContabAuto_ordensPostadas(c, empresa, chave);

    if (FIsGLUVO) {
        // The task's provision: due in the month and not posted yet.
        const auto [ini, fim] = ContabAuto_mes(FReferencia);
        if (gluvoProv && h.valorProv > Currency() && h.dataProv >= ini && h.dataProv <= fim && !postadas.contains(0))
            ContabAuto_acrescenta(out, ContabAuto_linhaProvisao(h));
        FDAOContabilizacao->First();
        return;
    }

    // The screen: the provision and every instalment ("Parcelamento": the
    // paid ones, on their payment), posted ones unmarked.
    if (h.valorProv > Currency()) {
        ContabAutoLinha l = ContabAuto_linhaProvisao(h);
        l.postado = postadas.contains(0);
        ContabAuto_acrescenta(out, l);
    }
    const QString sqlParcelas =
        h.tipo == tlaParcelamento
            ? QStringLiteral("SELECT G.BDORDEMPAR, G.BDDATAPGTO, G.BDVALOR FROM ZORV_EMP_TLAN_AUTOPAR P "
                             "JOIN ZORV_EMP_TLAN_AUTOPARPGTO G ON G.BDCODEMP = P.BDCODEMP AND G.BDCHAVE = P.BDCHAVE "
                             "AND G.BDORDEMPAR = P.BDORDEMPAR WHERE P.BDCODEMP = ? AND P.BDCHAVE = ? "
                             "AND G.BDDATAPGTO IS NOT NULL AND G.BDVALOR > 0 ORDER BY G.BDORDEMPAR")
            : QStringLiteral("SELECT BDORDEMPAR, BDDATA, BDVALOR FROM ZORV_EMP_TLAN_AUTOPAR "
                             "WHERE BDCODEMP = ? AND BDCHAVE = ? ORDER BY BDORDEMPAR");
    q = QSqlQuery(); // on PostgreSQL the old result must be let go before the next query runs
    q = Sql::query(c, sqlParcelas, {empresa, chave});
    while (q.next()) {
        ContabAutoLinha l =
            ContabAuto_linhaParcela(h, q.value(0).toInt(), ContabAuto_data(q.value(1)), ContabAuto_moeda(q.value(2)));
        l.postado = postadas.contains(l.ordem);
        ContabAuto_acrescenta(out, l);
    }
    FDAOContabilizacao->First();
}

void TZORV_EMP_TLAN_AUTOMGR::VerificaContabilizacao(TDAOFactory *linhas)
{
    if (!linhas || !linhas->Active())
        return;
    Connection &c = GetConnection();
    // A payment also posts on its interest, fine and discount accounts: a
    // lock on one of them refuses the row here rather than the whole run in
    // the entry manager.
    const std::map<ContabAutoChave, QList<int>> extras =
        ContabAuto_contasExtras(c, ContabAuto_marcadas(linhas, "BDCHECK"));
    // Rows of one month usually share date and accounts: ask once each.
    QHash<QString, QString> respostas;
    for (linhas->First(); !linhas->EOF(); linhas->Next()) {
        if (linhas->FN("BDCHECK").AsString() != kContabAutoTrue)
            continue;
        const int empresa = int(linhas->FN("BDCODEMP").AsInteger());
        const QDate data = linhas->FN("BDDATA").AsDate();
        QList<int> contas, participantes;
        for (const char *campo : {"BDDEBITO", "BDCREDITO"})
            if (const int v = int(linhas->FN(campo).AsInteger()); v > 0)
                contas << v;
        const auto ex = extras.find({empresa, linhas->FN("BDCHAVE").AsInteger(), int(linhas->FN("BDORDEMPAR").AsInteger())});
        if (ex != extras.end())
            for (int v : ex->second)
                if (!contas.contains(v))
                    contas << v;
        for (const char *campo : {"BDCODTERD", "BDCODTERC"})
            if (const int v = int(linhas->FN(campo).AsInteger()); v > 0)
                participantes << v;
        QStringList partes{QString::number(empresa), ContabAuto_isoData(data)};
        for (int v : contas)
            partes << QString::number(v);
        partes << QStringLiteral("|");
        for (int v : participantes)
            partes << QString::number(v);
        const QString chave = partes.join(QLatin1Char(';'));
        auto it = respostas.find(chave);
        if (it == respostas.end())
            it = respostas.insert(chave, TBloqLanMGR::VerificaPeriodoLancamento(c, empresa, data, data, contas,
                                                                                participantes));
        if (it->isEmpty())
            continue;
        linhas->Edit();
        linhas->FN("BDCHECK").SetAsString(kContabAutoFalse);
        linhas->Post();
        ++FQuantidadeBloqueio;
        FMensagemBloqueio = *it;
    }
    linhas->First();
}

bool TZORV_EMP_TLAN_AUTOMGR::RealizarContabilizacao(TDAOFactory *linhas)
{
    const std::vector<ContabAutoChave> marcadas = ContabAuto_marcadas(linhas, "BDCHECK");
    if (marcadas.empty())
        return false;
    Connection &c = GetConnection();
    const int linhasLogAntes = int(m_linhasLog.size());
    try {
        Transaction tx(c);

        // What is stored now, per company, read in one go.
        std::map<int, std::vector<qint64>> chavesPorEmpresa;
        for (const auto &[empresa, chave, ordem] : marcadas) {
            Q_UNUSED(ordem);
            auto &v = chavesPorEmpresa[empresa];
            if (v.empty() || v.back() != chave)
                v.push_back(chave);
        }
        std::map<int, ContabAutoDados> dados;
        for (auto &[empresa, chaves] : chavesPorEmpresa) {
            std::sort(chaves.begin(), chaves.end());
            chaves.erase(std::unique(chaves.begin(), chaves.end()), chaves.end());
            ContabAuto_carregaDados(c, empresa, chaves, dados[empresa]);
        }

        const int tipoProvisao = TTiposLancamentos::getCodigoTipoLancamento(tlProvisaoAutomatica);
        const int tipoParcela = TTiposLancamentos::getCodigoTipoLancamento(tlPagamentoProvisaoAutomatica);
        const int usuario = hostGlobals().WP_CODIGOUSUARIO;
        const QDateTime agora = QDateTime::currentDateTime();

        // The claim: the main link row first. No row inserted means another
        // run posted it (or is posting it: PostgreSQL waits for that run).
        Sql::Statement &reservaProv = Sql::prepared(
            c, QStringLiteral("INSERT INTO TOL_ZORV_EMP_TLAN_AUTO (BDCODEMP, BDCHAVELAN, BDORDEMPAR, BDSEQ, BDCODUSU, "
                              "BDDATAHORA) VALUES (?, ?, ?, 0, ?, ?) ON CONFLICT DO NOTHING"));
        Sql::Statement &reservaPgto = Sql::prepared(
            c, QStringLiteral("INSERT INTO TOL_ZORV_EMP_TLAN_AUTOPARPGTO (BDCODEMP, BDCHAVELAN, BDORDEMPAR, BDSEQ, "
                              "BDCODUSU, BDDATAHORA) VALUES (?, ?, ?, 0, ?, ?) ON CONFLICT DO NOTHING"));

        struct Postagem {
            ContabAutoChave chave;
            bool pagamento = false;
            std::vector<std::pair<int, size_t>> lancamentos; // (seq, index into lote)
        };
        std::vector<Postagem> postagens;
        std::vector<Lancamento> lote;

        for (const ContabAutoChave &k : marcadas) {
            const auto &[empresa, chave, ordem] = k;
            const ContabAutoDados &d = dados[empresa];
            const auto hIt = d.cabecalhos.find(chave);
            if (hIt == d.cabecalhos.end())
                continue; // the automatic entry is gone
            const ContabAutoCabecalho &h = hIt->second;
            auto rateiosDe = [&](int lado, int parte) -> const std::vector<RateioCentroCusto> & {
                static const std::vector<RateioCentroCusto> vazio;
                const auto it = d.rateios.find({chave, lado, parte});
                return it == d.rateios.end() ? vazio : it->second;
            };

            Postagem p;
            p.chave = k;
            std::vector<std::pair<int, Lancamento>> novos;
            if (ordem == 0) {
                if (h.valorProv <= Currency())
                    continue;
                Lancamento l = ContabAuto_novoLancamento(h, tipoProvisao);
                l.data = h.dataProv;
                l.debito = h.debitoProv;
                l.terceiroDebito = h.terDProv;
                l.credito = h.creditoProv;
                l.terceiroCredito = h.terCProv;
                l.valor = h.valorProv;
                l.contabilizacao = h.contabProv;
                l.historico = h.historicoProv;
                l.complemento = h.complProv;
                for (int lado : {0, 1})
                    for (auto &r : ContabAuto_rateiosLado(rateiosDe(lado, 0), l.valor, false))
                        l.rateios.push_back(r);
                novos.emplace_back(lancauto::slPrincipal, std::move(l));
            } else if (h.tipo == tlaApropriacao) {
                const auto pIt = d.parcelas.find({chave, ordem});
                if (pIt == d.parcelas.end() || pIt->second.second <= Currency())
                    continue;
                Lancamento l = ContabAuto_novoLancamento(h, tipoParcela);
                l.data = pIt->second.first;
                l.debito = h.debitoPar;
                l.terceiroDebito = h.terDPar;
                l.credito = h.creditoPar;
                l.terceiroCredito = h.terCPar;
                l.valor = pIt->second.second;
                l.contabilizacao = h.contabPar;
                l.historico = h.historicoPar;
                l.complemento = h.complPar;
                for (int lado : {0, 1})
                    for (auto &r : ContabAuto_rateiosLado(rateiosDe(lado, 1), l.valor, true))
                        l.rateios.push_back(r);
                novos.emplace_back(lancauto::slPrincipal, std::move(l));
            } else {
                // "Parcelamento": its payment, unpaid instalments post nothing.
                const auto gIt = d.pagamentos.find({chave, ordem});
                if (gIt == d.pagamentos.end() || !gIt->second.data.isValid() || gIt->second.valor <= Currency() ||
                    d.parcelas.find({chave, ordem}) == d.parcelas.end())
                    continue;
                const ContabAutoPagamento &g = gIt->second;
                p.pagamento = true;
                Lancamento l = ContabAuto_novoLancamento(h, tipoParcela);
                l.data = g.data;
                l.debito = h.debitoPar;
                l.terceiroDebito = h.terDPar;
                l.credito = h.creditoPar;
                l.terceiroCredito = h.terCPar;
                l.valor = g.valor;
                l.contabilizacao = h.contabPar;
                l.historico = h.historicoPar;
                l.complemento = h.complPar;
                for (int lado : {0, 1})
                    for (auto &r : ContabAuto_rateiosLado(rateiosDe(lado, 1), l.valor, true))
                        l.rateios.push_back(r);
                novos.emplace_back(lancauto::slPrincipal, std::move(l));

                // The instalment's own account (not cash) takes interest, fine
                // and discount, so that it moves by the original value.
                const bool pagamento = h.operacao == olaPagamento;
                const int naoCaixa = pagamento ? h.debitoPar : h.creditoPar;
                const int terNaoCaixa = pagamento ? h.terDPar : h.terCPar;
                struct Extra {
                    int seq;
                    Currency valor;
                    int conta, historico;
                    bool aCreditoDoNaoCaixa; // the non-cash account on the credit side
                    const char *semConta;
                };
                const Extra extras[] = {
                    {lancauto::slJuros, g.juros, g.contaJuros, g.histJuros, pagamento,
                     "A conta de juros deve ser preenchida quando há juros!"},
                    {lancauto::slMulta, g.multa, g.contaMulta, g.histMulta, pagamento,
                     "A conta de multa deve ser preenchida quando há multa!"},
                    {lancauto::slDesconto, g.desconto, g.contaDesconto, g.histDesconto, !pagamento,
                     "A conta de desconto deve ser preenchida quando há desconto!"},
                };
                for (const Extra &e : extras) {
                    if (e.valor <= Currency())
                        continue;
                    // An amount without its account would post a one-sided entry.
                    if (e.conta <= 0)
                        throw ELancamento(QString::fromUtf8(e.semConta));
                    Lancamento x = ContabAuto_novoLancamento(h, tipoParcela);
                    x.data = g.data;
                    x.valor = e.valor;
                    x.contabilizacao = h.contabPar;
                    x.historico = e.historico;
                    x.complemento = h.complPar;
                    if (e.aCreditoDoNaoCaixa) {
                        x.debito = e.conta;
                        x.credito = naoCaixa;
                        x.terceiroCredito = terNaoCaixa;
                    } else {
                        x.debito = naoCaixa;
                        x.terceiroDebito = terNaoCaixa;
                        x.credito = e.conta;
                    }
                    novos.emplace_back(e.seq, std::move(x));
                }
            }

            Sql::Statement &reserva = p.pagamento ? reservaPgto : reservaProv;
            if (reserva.exec({empresa, chave, ordem, usuario, agora}) <= 0)
                continue; // already posted
            for (auto &[seq, l] : novos) {
                p.lancamentos.emplace_back(seq, lote.size());
                lote.push_back(std::move(l));
            }
            postagens.push_back(std::move(p));
        }

        if (lote.empty()) {
            tx.commit();
            return false;
        }

        TLancamentoMGR lancamentos(nullptr);
        lancamentos.SetConnection(&c);
        lancamentos.LancarLote(lote);

        Sql::Statement &chaveProv = Sql::prepared(
            c, QStringLiteral("UPDATE TOL_ZORV_EMP_TLAN_AUTO SET BDCHAVE = ? WHERE BDCODEMP = ? AND BDCHAVELAN = ? "
                              "AND BDORDEMPAR = ? AND BDSEQ = 0"));
        Sql::Statement &chavePgto = Sql::prepared(
            c, QStringLiteral("UPDATE TOL_ZORV_EMP_TLAN_AUTOPARPGTO SET BDCHAVE = ? WHERE BDCODEMP = ? AND BDCHAVELAN = ? "
                              "AND BDORDEMPAR = ? AND BDSEQ = 0"));
        Sql::Statement &extraPgto = Sql::prepared(
            c, QStringLiteral("INSERT INTO TOL_ZORV_EMP_TLAN_AUTOPARPGTO (BDCODEMP, BDCHAVELAN, BDORDEMPAR, BDSEQ, "
                              "BDCHAVE, BDCODUSU, BDDATAHORA) VALUES (?, ?, ?, ?, ?, ?, ?)"));
        for (const Postagem &p : postagens) {
            const auto &[empresa, chave, ordem] = p.chave;
            std::vector<qint64> chaves;
            for (const auto &[seq, i] : p.lancamentos) {
                const qint64 chaveLan = lote[i].chave;
                chaves.push_back(chaveLan);
                if (seq == lancauto::slPrincipal)
                    (p.pagamento ? chavePgto : chaveProv).exec({chaveLan, empresa, chave, ordem});
                else
                    extraPgto.exec({empresa, chave, ordem, seq, chaveLan, usuario, agora});
            }
            if (FEmpresa == 0)
                FEmpresa = empresa;
            m_linhasLog << ContabAuto_linhaLog(chave, ordem, false, chaves);
        }
        tx.commit();
        FQuantidadeContabilizada += int(lote.size());
        return true;
    } catch (...) {
        // The lines of a run that did not happen must not reach the audit.
        while (m_linhasLog.size() > linhasLogAntes)
            m_linhasLog.removeLast();
        throw;
    }
}

void TZORV_EMP_TLAN_AUTOMGR::LimparContabilizacao(TDAOFactory *linhas)
{
    const std::vector<ContabAutoChave> marcadas = ContabAuto_marcadas(linhas, "BDEXCLUIR");
    if (marcadas.empty())
        return;
    Connection &c = GetConnection();
    const int linhasLogAntes = int(m_linhasLog.size());
    try {
        Transaction tx(c);
        static const QStringList tabelas = {QStringLiteral("TOL_ZORV_EMP_TLAN_AUTO"),
                                            QStringLiteral("TOL_ZORV_EMP_TLAN_AUTOPARPGTO")};
        std::vector<std::pair<int, qint64>> excluir;
        QStringList linhasLog;
        for (const auto &[empresa, chave, ordem] : marcadas) {
            std::vector<qint64> chaves;
            for (const QString &tabela : tabelas) {
                // The table name comes from the fixed list above. Entries
                // someone already deleted by hand only lose their link.
                QSqlQuery q = Sql::query(c,
                                         QStringLiteral("SELECT T.BDCHAVE, L.BDCHAVE FROM %1 T LEFT JOIN ZORV_EMPRESAS_TLAN L "
                                                        "ON L.BDCODEMP = T.BDCODEMP AND L.BDCHAVE = T.BDCHAVE "
                                                        "WHERE T.BDCODEMP = ? AND T.BDCHAVELAN = ? AND T.BDORDEMPAR = ? "
                                                        "ORDER BY T.BDSEQ")
                                             .arg(tabela),
                                         {empresa, chave, ordem});
                while (q.next()) {
                    if (q.value(0).isNull())
                        continue;
                    chaves.push_back(q.value(0).toLongLong());
                    if (!q.value(1).isNull())
                        excluir.emplace_back(empresa, q.value(0).toLongLong());
                }
                q = QSqlQuery();
                Sql::exec(c,
                          QStringLiteral("DELETE FROM %1 WHERE BDCODEMP = ? AND BDCHAVELAN = ? AND BDORDEMPAR = ?").arg(tabela),
                          {empresa, chave, ordem});
            }
            if (FEmpresa == 0)
                FEmpresa = empresa;
            if (!chaves.empty())
                linhasLog << ContabAuto_linhaLog(chave, ordem, true, chaves);
        }
        if (!excluir.empty()) {
            TLancamentoMGR lancamentos(nullptr);
            lancamentos.SetConnection(&c);
            lancamentos.ExcluirLote(excluir);
        }
        m_linhasLog << linhasLog;
        tx.commit();
    } catch (...) {
        while (m_linhasLog.size() > linhasLogAntes)
            m_linhasLog.removeLast();
        throw;
    }
}

bool TZORV_EMP_TLAN_AUTOMGR::ConfirmarContabilizacao(TDAOFactory *linhas)
{
    Connection &c = GetConnection();
    const int linhasLogAntes = int(m_linhasLog.size());
    try {
        Transaction tx(c);
        LimparContabilizacao(linhas);
        const bool postou = RealizarContabilizacao(linhas);
        GravarLogContabilizacao(c);
        tx.commit();
        return postou;
    } catch (...) {
        while (m_linhasLog.size() > linhasLogAntes)
            m_linhasLog.removeLast();
        throw;
    }
}

bool TZORV_EMP_TLAN_AUTOMGR::ContabilizaPagamento(int empresa, qint64 chave, int ordem)
{
    Connection &c = GetConnection();
    std::unique_ptr<TDAOFactory> linhas(ContabAuto_novoDataSet(nullptr));
    ContabAutoLinha l;
    l.empresa = empresa;
    l.chave = chave;
    l.ordem = ordem;
    ContabAuto_acrescenta(*linhas, l);
    const int linhasLogAntes = int(m_linhasLog.size());
    try {
        Transaction tx(c);
        const bool postou = RealizarContabilizacao(linhas.get());
        GravarLogContabilizacao(c);
        tx.commit();
        return postou;
    } catch (...) {
        while (m_linhasLog.size() > linhasLogAntes)
            m_linhasLog.removeLast();
        throw;
    }
}

void TZORV_EMP_TLAN_AUTOMGR::GravarLogContabilizacao(Connection &c)
{
    if (m_linhasLog.isEmpty())
        return;
    TLogEvent log(TAcaoLog::Processo, QStringLiteral("ZORV_EMP_TLAN_AUTO"), FEmpresa);
    for (const QString &l : m_linhasLog)
        log.Add(l);
    log.Gravar(c);
    m_linhasLog.clear();
}

std::vector<RateioCentroCusto> TZORV_EMP_TLAN_AUTOCCMGR::LeRateio(Connection &c, int empresa, qint64 chave, int debCre,
                                                                  int provPar)
{
    std::vector<RateioCentroCusto> r;
    QSqlQuery q = Sql::query(c,
                             QStringLiteral("SELECT BDCODTPCC, BDVALOR, BDPERCENTUAL, BDCODCENTROS FROM ZORV_EMP_TLAN_AUTOCC "
                                            "WHERE BDCODEMP = ? AND BDCHAVE = ? AND BDDEBCRE = ? AND BDPROVPAR = ? "
                                            "ORDER BY BDORDEM"),
                             {empresa, chave, debCre, provPar});
    while (q.next())
        r.push_back(ContabAuto_leRateio(q, 0, debCre));
    return r;
}

} // namespace zorv
