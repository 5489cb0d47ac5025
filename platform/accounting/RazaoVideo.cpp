// The on-screen ledger's data: statements, pages, balances and totals.
// See RazaoVideo.h.

#include "platform/accounting/RazaoVideo.h"

#include "platform/accounting/SaldosMGR.h"
#include "platform/accounting/TContasPlanosMGR.h"
#include "platform/accounting/TLancamentoMGR.h"
#include "platform/accounting/TTransacaoContabil.h"
#include "platform/accounting/TZORV_EMPRESA_TTRANSLANMGR.h"
#include "platform/db/SqlProvider.h"
#include "platform/db/Transaction.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"

#include <QSqlQuery>

#include <algorithm>
#include <limits>
#include <memory>
#include <set>
#include <tuple>

namespace zorv {

// Must agree with the ORDER BY 3, 2, 1, 4 of sqlLinhas (date, key, company, side). Paging, the
// sums before a row and the stop test of MarcasDaSelecao all compare keys in this order, so a
// change here without one there would skip or repeat rows.
bool operator<(const RazaoVideoChave &a, const RazaoVideoChave &b)
{
    return std::tie(a.data, a.chave, a.empresa, a.lado) < std::tie(b.data, b.chave, b.empresa, b.lado);
}

RazaoVideoSomas &RazaoVideoSomas::operator+=(const RazaoVideoSomas &o)
{
    debitos += o.debitos;
    creditos += o.creditos;
    quantidade += o.quantidade;
    debitosConc += o.debitosConc;
    creditosConc += o.creditosConc;
    quantidadeConc += o.quantidadeConc;
    return *this;
}

// condicao pastes a column name into its statement, and takes it from this list rather than from
// the caller's text. A new quick-filter column therefore has to be a column of ZORV_EMPRESAS_TLAN,
// which condicao reads under the alias L.
const QStringList &RazaoVideoParametros::ColunasFiltroRapido()
{
    static const QStringList c{QStringLiteral("BDCOMPL"), QStringLiteral("BDDCTO"), QStringLiteral("BDLOTE")};
    return c;
}

// A negative code means that the detail does not apply, while 0 is a real value and is printed.
// Account 120 with development 5 and no unit gives "120-5 - name", and with unit 12 it gives
// "120-5-12 - name". When a development is present the participant is left out of the text.
QString RazaoVideoNodo::Texto() const
{
    if (empreendimento >= 0)
        return unidade >= 0 ? QStringLiteral("%1-%2-%3 - %4").arg(conta).arg(empreendimento).arg(unidade).arg(nome)
                            : QStringLiteral("%1-%2 - %3").arg(conta).arg(empreendimento).arg(nome);
    if (participante >= 0)
        return QStringLiteral("%1-%2 - %3").arg(conta).arg(participante).arg(nome);
    return QStringLiteral("%1 - %2").arg(conta).arg(nome);
}

// Named, not anonymous: this unit is batched with others in unity builds.
namespace razao_video_detalhe {

// One stored entry holds a debit and a credit account, so the ledger reads the table once per
// side. This record names the columns that change with the side: own account, counterpart,
// participant and reconciliation flag. lado is the value that BDDEBCRE has in the split,
// real-estate and observation tables.
struct Lado {
    const char *conta, *contra, *terceiro, *conc;
    int lado;
};
const Lado kLados[] = {{"BDDEBITO", "BDCREDITO", "BDCODTERCEIROD", "BDCONCD", 0},
                       {"BDCREDITO", "BDDEBITO", "BDCODTERCEIROC", "BDCONCC", 1}};

// An empty list means that the books are not restricted; callers then leave the condition out,
// because an IN with no values would not be valid SQL.
QList<int> livros(int contabilizacao)
{
    if (contabilizacao == 1)
        return {0, 1};
    if (contabilizacao == 2)
        return {0, 2};
    return {};
}

QString in(int n) { return Sql::marcadores(n); }

// Values are bound by position, so this has to be called in the same order in which the
// placeholders enter the statement text.
void vincula(QVariantList &params, const QList<int> &v)
{
    for (int x : v)
        params << x;
}

// The conditions of a node's rows on one side, after "WHERE": company,
// account and dates first (the index range), then what narrows it.
// periodo: the filters that act on the period's rows only.
QString condicao(const RazaoVideoParametros &p, const RazaoVideoNodo &n, const Lado &l, int empresa, const QDate &de,
                 const QDate &ate, bool periodo, QVariantList &params)
{
    // nodosImobiliarios depends on this beginning: it replaces the text of the account comparison
    // and drops the second bound value. Company must stay the first parameter and account the
    // second, and the comparison must keep its exact wording.
    QString w = QStringLiteral("L.BDCODEMP = ? AND L.%1 = ? AND L.BDDATA BETWEEN ? AND ?").arg(QLatin1String(l.conta));
    params << empresa << n.conta << Dialect::dateValue(de) << Dialect::dateValue(ate);
    const QList<int> ls = livros(p.contabilizacao);
    if (!ls.isEmpty()) {
        w += QStringLiteral(" AND L.BDCONTABILIZACAO IN (%1)").arg(in(int(ls.size())));
        vincula(params, ls);
    }
    const QString terc = QStringLiteral("COALESCE(L.%1, 0)").arg(QLatin1String(l.terceiro));
    // A node's own participant replaces the range. Participant 0 stands for the sides without one,
    // since null is read as 0. In the range a bound of 0 is open: from 10 on, the sides without
    // participant fall out, while with only an upper bound of 50 they stay in.
    if (n.participante >= 0) {
        w += QStringLiteral(" AND ") + terc + QStringLiteral(" = ?");
        params << n.participante;
    } else {
        if (p.participanteInicial > 0) {
            w += QStringLiteral(" AND ") + terc + QStringLiteral(" >= ?");
            params << p.participanteInicial;
        }
        if (p.participanteFinal > 0) {
            w += QStringLiteral(" AND ") + terc + QStringLiteral(" <= ?");
            params << p.participanteFinal;
        }
    }
    // Development and unit of the side, by the real-estate row of the side.
    const QString imob = QStringLiteral("COALESCE((SELECT I.%1 FROM ZORV_EMPRESAS_TLINCORP I WHERE I.BDCODEMP = L.BDCODEMP "
                                        "AND I.BDCHAVE = L.BDCHAVE AND I.BDDEBCRE = %2), 0) = ?");
    // A side without a real-estate row counts as development 0 and unit 0, so a node with code 0
    // gathers just those sides. nodosImobiliarios reads missing rows as 0 too, which keeps its
    // nodes and these rows in step.
    if (n.empreendimento >= 0) {
        w += QStringLiteral(" AND ") + imob.arg(QStringLiteral("BDCODEMPREENDIMENTO")).arg(l.lado);
        params << n.empreendimento;
    }
    if (n.unidade >= 0) {
        w += QStringLiteral(" AND ") + imob.arg(QStringLiteral("BDCODIGOUNIIMOB")).arg(l.lado);
        params << n.unidade;
    }
    // abertura stops here: the opening balance is narrowed by account, books, participant and
    // development, but not by entry type, cost centre, reconciliation or quick filter.
    if (!periodo)
        return w;
    if (!p.tiposLancamento.isEmpty()) {
        w += QStringLiteral(" AND L.BDTIPOLAN IN (%1)").arg(in(int(p.tiposLancamento.size())));
        vincula(params, p.tiposLancamento);
    }
    if (!p.centrosCusto.isEmpty()) {
        // The first arg fills in the side and leaves one placeholder open. It is then filled
        // either with the list of centres, for a split in one of them, or with nothing, for any
        // split at all. With semCentroCusto a side passes if it has a split in a listed centre or
        // no split whatever.
        const QString rateio = QStringLiteral("EXISTS (SELECT 1 FROM ZORV_EMPRESAS_TLCC C WHERE C.BDCODEMP = L.BDCODEMP "
                                              "AND C.BDCHAVE = L.BDCHAVE AND C.BDDEBCRE = %1%2)")
                                   .arg(l.lado);
        w += QStringLiteral(" AND (") + rateio.arg(QStringLiteral(" AND C.BDCODTPCC IN (%1)").arg(in(int(p.centrosCusto.size()))));
        vincula(params, p.centrosCusto);
        if (p.semCentroCusto)
            w += QStringLiteral(" OR NOT ") + rateio.arg(QString());
        w += QLatin1Char(')');
    }
    // The pending code is 1 for the debit side, 2 for the credit side and 3 for both, so a debit
    // row is pending with 1 or 3. Not reconciled means neither reconciled nor pending. filtra() is
    // true only when at least one of the three kinds is in the set, so the OR list cannot be
    // empty.
    if (p.tipoConciliacao.filtra()) {
        const QString conc = QStringLiteral("UPPER(COALESCE(L.%1, 'FALSE')) = 'TRUE'").arg(QLatin1String(l.conc));
        const QString pend = QStringLiteral("COALESCE(L.BDCONCILIACAOPENDENTE, 0) IN (3, %1)").arg(l.lado == 0 ? 1 : 2);
        QStringList ou;
        if (p.tipoConciliacao.contains(trConciliados))
            ou << conc;
        if (p.tipoConciliacao.contains(trPendentes))
            ou << pend;
        if (p.tipoConciliacao.contains(trNaoConciliados))
            ou << QStringLiteral("(NOT (%1) AND NOT (%2))").arg(conc, pend);
        w += QStringLiteral(" AND (") + ou.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    }
    if (!p.filtroTexto.trimmed().isEmpty()) {
        const int i = RazaoVideoParametros::ColunasFiltroRapido().indexOf(p.filtroColuna.trimmed().toUpper());
        if (i < 0)
            throw ERazao(QStringLiteral("Coluna de filtro inválida: %1").arg(p.filtroColuna));
        QString texto = p.filtroTexto.trimmed().toUpper();
        // The backslash has to be doubled before the other two replacements, or the escapes they
        // add would be doubled as well. The text 50%_a becomes 50\%\_A and is searched for
        // literally, anywhere in the column.
        texto.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
        texto.replace(QLatin1Char('%'), QStringLiteral("\\%"));
        texto.replace(QLatin1Char('_'), QStringLiteral("\\_"));
        w += QStringLiteral(" AND UPPER(COALESCE(L.%1, '')) LIKE ? ESCAPE '\\'")
                 .arg(RazaoVideoParametros::ColunasFiltroRapido().at(i));
        params << (QLatin1Char('%') + texto + QLatin1Char('%'));
    }
    return w;
}

// With no company there would be no arm to join and the statement would be empty, hence the
// exception. The constructor calls this for the check alone.
QList<int> empresasDe(const RazaoVideoParametros &p)
{
    if (p.empresas.isEmpty())
        throw ERazao(QStringLiteral("Informe a empresa do razão."));
    return p.empresas;
}

// The date of a column as the databases give it.
QDate data(const QVariant &v) { return Dialect::toDate(v); }

} // namespace razao_video_detalhe

using namespace razao_video_detalhe;

namespace razao_video {

// Builds one page of rows by key instead of by offset. Each company and side is an arm with its
// own order and limit, and the union is ordered and limited once more. The limit per arm loses
// nothing, because the first rows of the union can only come from the first rows of its arms.
// Going back, the rows come out in descending order and ler turns them round.
ComandoRazaoVideo sqlLinhas(const RazaoVideoParametros &p, const RazaoVideoNodo &n,
                            const std::optional<RazaoVideoChave> &de, bool avancar, int linhas, bool completo)
{
    ComandoRazaoVideo cmd;
    QStringList arms;
    int i = 0;
    for (int empresa : empresasDe(p)) {
        for (const Lado &l : kLados) {
            // The short form serves callers that need keys, value and flags without the joins. The
            // nulls hold the places of the missing columns, so that BDCONCD and BDCONCC are at
            // positions 9 and 10 in both forms, where MarcasDaSelecao reads them.
            QString s = completo ? QString() : QStringLiteral(
                "SELECT * FROM (SELECT L.BDCODEMP, L.BDCHAVE, L.BDDATA, %1 AS BDDEBCRE, L.BDVALOR, NULL AS BDCONTRA, "
                "NULL AS BDTERCEIRO, NULL AS BDTIPOLAN, NULL AS BDTRANSACAO, L.BDCONCD, L.BDCONCC "
                "FROM ZORV_EMPRESAS_TLAN L WHERE ").arg(l.lado);
            // The side number is used twice, as the output column and to pick the observation of
            // that side. An empty complement on the entry gives way to the one in
            // ZORV_EMPRESAS_TLAN_COMPL. ler reads these columns by position, so a new one belongs
            // at the end.
            if (completo)
                s = QStringLiteral(
                            "SELECT * FROM (SELECT L.BDCODEMP, L.BDCHAVE, L.BDDATA, %1 AS BDDEBCRE, L.BDVALOR, "
                            "L.%2 AS BDCONTRA, L.%3 AS BDTERCEIRO, L.BDTIPOLAN, L.BDTRANSACAO, L.BDCONCD, L.BDCONCC, "
                            "L.BDCONCILIACAOPENDENTE, L.BDTIPOCONC, L.BDCODHIST, L.BDCODTPHI, "
                            "COALESCE(NULLIF(L.BDCOMPL, ''), X.BDCOMPL) AS BDCOMPL, L.BDDCTO, L.BDLOTE, "
                            "H.BDNOME AS BDHISTORICO, O.BDOBSERVACAO "
                            "FROM ZORV_EMPRESAS_TLAN L "
                            "LEFT JOIN ZORV_EMPRESAS_TLAN_COMPL X ON X.BDCODEMP = L.BDCODEMP AND X.BDCHAVE = L.BDCHAVE "
                            "LEFT JOIN HIST_TPHI H ON H.BDCODHIST = L.BDCODHIST AND H.BDCODTPHI = L.BDCODTPHI "
                            "LEFT JOIN ZORV_EMPRESAS_TOBS O ON O.BDCODEMP = L.BDCODEMP AND O.BDCHAVE = L.BDCHAVE "
                            "AND O.BDDEBCRE = %1 WHERE ")
                            .arg(l.lado)
                            .arg(QLatin1String(l.contra), QLatin1String(l.terceiro));
            // The key's date bounds the range itself: an index range that
            // starts at the key, not at the node's first date.
            QDate ini = n.de, fim = n.ate;
            if (de && avancar)
                ini = std::max(ini, de->data);
            else if (de)
                fim = std::min(fim, de->data);
            s += condicao(p, n, l, empresa, ini, fim, true, cmd.params);
            if (de) {
                // This arm's (company, side) against the key's decides
                // whether rows of the key's own date and key still follow.
                const bool depois = std::tie(empresa, l.lado) > std::tie(de->empresa, de->lado);
                // Example with entry 7, company 2, debit side as the key, going forward: the arm
                // of company 2 credit uses >=, because the credit side of entry 7 is still to
                // come, while company 1 and the debit arm of company 2 use >. Going back, the arms
                // of company 1 use <= and the others <. With one operator for all arms, a page
                // ending between the two sides of an entry would lose or repeat a row.
                const bool inclui = avancar ? depois : !depois && std::tie(empresa, l.lado) != std::tie(de->empresa, de->lado);
                const QString op = avancar ? (inclui ? QStringLiteral(">=") : QStringLiteral(">"))
                                           : (inclui ? QStringLiteral("<=") : QStringLiteral("<"));
                s += QStringLiteral(" AND (L.BDDATA, L.BDCHAVE) %1 (?, ?)").arg(op);
                cmd.params << Dialect::dateValue(de->data) << de->chave;
            }
            // Date and key are enough to order an arm, since company and side are constant in it.
            // The outer ORDER BY adds these two as tie-breakers.
            s += QStringLiteral(" ORDER BY L.") + (avancar ? QStringLiteral("BDDATA, L.BDCHAVE") : QStringLiteral("BDDATA DESC, L.BDCHAVE DESC"))
               + QStringLiteral(" LIMIT %1) T%2").arg(linhas).arg(i++);
            arms << s;
        }
    }
    const QString dir = avancar ? QString() : QStringLiteral(" DESC");
    cmd.sql = arms.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY 3%1, 2%1, 1%1, 4%1 LIMIT %2").arg(dir).arg(linhas);
    return cmd;
}

namespace {
// Four columns in a fixed order: count, sum, reconciled sum, reconciled count. sqlGrupos puts side
// and date in front of them and sqlSomaAntes just the side, so their readers use positions 2 to 5
// and 1 to 4. A missing flag counts as not reconciled.
QString somasLado(const Lado &l)
{
    return QStringLiteral("COUNT(*), SUM(L.BDVALOR), "
                          "SUM(CASE WHEN UPPER(COALESCE(L.%1, 'FALSE')) = 'TRUE' THEN L.BDVALOR ELSE 0 END), "
                          "SUM(CASE WHEN UPPER(COALESCE(L.%1, 'FALSE')) = 'TRUE' THEN 1 ELSE 0 END)")
        .arg(QLatin1String(l.conc));
}
} // namespace

// Gives one row per company, side and day with movement. The same day can come back several times,
// and cache adds those rows together.
ComandoRazaoVideo sqlGrupos(const RazaoVideoParametros &p, const RazaoVideoNodo &n)
{
    ComandoRazaoVideo cmd;
    QStringList arms;
    for (int empresa : empresasDe(p))
        for (const Lado &l : kLados)
            arms << QStringLiteral("SELECT %1 AS BDDEBCRE, L.BDDATA, ").arg(l.lado) + somasLado(l)
                        + QStringLiteral(" FROM ZORV_EMPRESAS_TLAN L WHERE ")
                        + condicao(p, n, l, empresa, n.de, n.ate, true, cmd.params) + QStringLiteral(" GROUP BY L.BDDATA");
    cmd.sql = arms.join(QStringLiteral(" UNION ALL "));
    return cmd;
}

// Sums the rows of the key's own date that stand before the key; earlier days are left to
// somaDias, which has them in the cache. Without GROUP BY each arm answers one row even when
// nothing matches, with null sums that the readers take as 0.
ComandoRazaoVideo sqlSomaAntes(const RazaoVideoParametros &p, const RazaoVideoNodo &n, const RazaoVideoChave &ate)
{
    ComandoRazaoVideo cmd;
    QStringList arms;
    for (int empresa : empresasDe(p))
        for (const Lado &l : kLados) {
            QString s = QStringLiteral("SELECT %1 AS BDDEBCRE, ").arg(l.lado) + somasLado(l)
                      + QStringLiteral(" FROM ZORV_EMPRESAS_TLAN L WHERE ")
                      + condicao(p, n, l, empresa, ate.data, ate.data, true, cmd.params);
            // The key's row itself must stay out. For entry 7, company 1, credit side, the debit
            // arm of company 1 uses <=, because the debit side of entry 7 comes first, and the
            // credit arm uses <.
            const bool antes = std::tie(empresa, l.lado) < std::tie(ate.empresa, ate.lado);
            s += QStringLiteral(" AND L.BDCHAVE %1 ?").arg(antes ? QStringLiteral("<=") : QStringLiteral("<"));
            cmd.params << ate.chave;
            arms << s;
        }
    cmd.sql = arms.join(QStringLiteral(" UNION ALL "));
    return cmd;
}

} // namespace razao_video

// ---------------------------------------------------------------------------

bool TRazaoVideoFonte::Linha::conciliadoLado() const
{
    // Each side of an entry has its own flag, so the same entry can be reconciled in one account's
    // ledger and open in the other's.
    return (k.lado == 0 ? concD : concC).trimmed().compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0;
}

// Refuses missing companies and invalid or reversed dates before any query runs. Without a company
// of its own the query takes the first of the list, and that company's chart supplies the accounts
// for all companies listed.
TRazaoVideoFonte::TRazaoVideoFonte(Connection &c, ClientDataSet &linhas, RazaoVideoParametros p)
    : m_c(c), m_ds(linhas), m_p(std::move(p))
{
    empresasDe(m_p);
    if (!m_p.dataInicial.isValid() || !m_p.dataFinal.isValid())
        throw ERazao(QStringLiteral("Informe as datas inicial e final do razão."));
    if (m_p.dataFinal < m_p.dataInicial)
        throw ERazao(QStringLiteral("A data final deve ser posterior ou igual à data inicial."));
    if (m_p.empresa <= 0)
        m_p.empresa = m_p.empresas.first();
    m_plano = TSaldosContabeis::PlanoDaEmpresa(m_c, m_p.empresa);
    m_ds.Close();
    // The dataset gets no provider: its rows come from preenche, which replaces them whenever the
    // kept pages change.
    m_ds.SetProvider(std::shared_ptr<DataSetProvider>());
    m_ds.ClearFieldDefs();
    const QStringList campos = Campos();
    for (const QString &f : campos) {
        // A field not named below becomes an integer, so a new text, date or money field in Campos
        // also needs its case here. The prefixes BDSALDO and BDVLR cover the running balances and
        // the two reconciliation balances.
        FieldType t = FieldType::Integer;
        if (f == QLatin1String("BDDATA"))
            t = FieldType::Date;
        else if (f == QLatin1String("BDDEBITO") || f == QLatin1String("BDCREDITO") || f.startsWith(QLatin1String("BDSALDO"))
                 || f.startsWith(QLatin1String("BDVLR")))
            t = FieldType::Currency;
        else if (f == QLatin1String("BDNOME_CONTA") || f == QLatin1String("BDCONCILIADO") || f == QLatin1String("BDCONCD")
                 || f == QLatin1String("BDCONCC") || f == QLatin1String("BDDCTO") || f == QLatin1String("BDLOTE")
                 || f == QLatin1String("BDHISTORICO"))
            t = FieldType::String;
        else if (f == QLatin1String("BDCOMPL") || f == QLatin1String("BDHISTCOMPL") || f == QLatin1String("BDOBSERVACAO"))
            t = FieldType::Memo;
        m_ds.AddFieldDef(f, t);
    }
    m_ds.CreateDataSet();
    // Loading pages is not editing, so the rows that preenche adds must not build up a change log.
    m_ds.SetLogChanges(false);
}

// The order is binding: preenche appends plain values in exactly this sequence, without field
// names. A field added, removed or moved here needs the same change there.
QStringList TRazaoVideoFonte::Campos()
{
    return {QStringLiteral("BDCONTA"),         QStringLiteral("BDNOME_CONTA"),   QStringLiteral("BDGRUPOCONTA"),
            QStringLiteral("BDCODEMP"),        QStringLiteral("BDEMPRESA"),      QStringLiteral("BDCHAVE"),
            QStringLiteral("BDDATA"),          QStringLiteral("BDREF"),          QStringLiteral("BDDEBCRE"),
            QStringLiteral("BDTRANSACAO"),     QStringLiteral("BDDEBITO"),       QStringLiteral("BDCREDITO"),
            QStringLiteral("BDSALDOANTERIOR"), QStringLiteral("BDSALDO"),        QStringLiteral("BDVLRACONCILIAR"),
            QStringLiteral("BDVLRCONCILIADO"), QStringLiteral("BDCONCILIADO"),   QStringLiteral("BDCONCD"),
            QStringLiteral("BDCONCC"),         QStringLiteral("BDCONCILIACAOPENDENTE"), QStringLiteral("BDTIPOCONC"),
            QStringLiteral("BDOBSERVACAO"),    QStringLiteral("BDCONTRA"),       QStringLiteral("BDCOD_TERCEIRO_CONTA"),
            QStringLiteral("BDTIPOLAN"),       QStringLiteral("BDCODHIST"),      QStringLiteral("BDHISTORICO"),
            QStringLiteral("BDCOMPL"),         QStringLiteral("BDHISTCOMPL"),    QStringLiteral("BDDCTO"),
            QStringLiteral("BDLOTE")};
}

void TRazaoVideoFonte::carregaContas()
{
    if (m_contasCarregadas)
        return;
    // Set before the work, so the accounts are read once. If a given first or last account has no
    // classification in the chart, the list stays empty and Nodos returns no nodes.
    m_contasCarregadas = true;
    auto classificacao = [&](int conta) {
        return Sql::scalar(m_c, QStringLiteral("SELECT BDCTALON FROM PLANOS_TPLA WHERE BDCODPLAPADRAO = ? AND BDCODTPLA = ?"),
                           {m_plano, conta})
            .toString();
    };
    const QString clIni = m_p.contaInicial > 0 ? classificacao(m_p.contaInicial) : QString();
    const QString clFin = m_p.contaFinal > 0 ? classificacao(m_p.contaFinal) : QString();
    if ((m_p.contaInicial > 0 && clIni.isEmpty()) || (m_p.contaFinal > 0 && clFin.isEmpty()))
        return;
    QSqlQuery s = Sql::query(m_c,
                             QStringLiteral("SELECT BDCODTPLA, BDCTALON, BDNOMCTA, COALESCE(BDGRUPOCTA, 0) FROM PLANOS_TPLA "
                                            "WHERE BDCODPLAPADRAO = ? AND BDTIPCTA <> 0"),
                             {m_plano});
    const QString raizFin = clFin + QLatin1Char('.');
    while (s.next()) {
        Conta c{s.value(0).toInt(), s.value(1).toString(), s.value(2).toString(), s.value(3).toInt()};
        if (!clIni.isEmpty() && c.classificacao < clIni)
            continue;
        // Accounts below the final one belong to the range although they sort after it. With a
        // final classification of 1.1, the account 1.1.05 is kept because it starts with "1.1.",
        // while 1.10 is left out. The point in raizFin makes that difference.
        if (!clFin.isEmpty() && c.classificacao > clFin && !c.classificacao.startsWith(raizFin))
            continue;
        m_contas.push_back(std::move(c));
    }
    // Classifications order as texts compared character by character.
    std::sort(m_contas.begin(), m_contas.end(), [&](const Conta &a, const Conta &b) {
        // Order 1 is by name without regard to case, and equal names fall back to the
        // classification. Nodos walks this list, so the order set here is the order of the nodes.
        if (m_p.ordemImpressao == 1) {
            const int cmp = QString::compare(a.nome, b.nome, Qt::CaseInsensitive);
            if (cmp != 0)
                return cmp < 0;
        }
        return a.classificacao < b.classificacao;
    });
}

// Lists the ledgers that have something to show. The kept balances give cheap candidates, and the
// entries are probed only where the balances cannot settle the question. Real-estate detail takes
// another path, because it has to read the entries themselves.
std::vector<RazaoVideoNodo> TRazaoVideoFonte::Nodos()
{
    carregaContas();
    std::vector<RazaoVideoNodo> out;
    if (m_contas.empty())
        return out;
    if (m_p.detalharEmpreendimento || m_p.detalharUnidadeImobiliaria)
        return nodosImobiliarios();
    // Candidates from the kept balances of the months the period touches
    // (one row per account, participant and month with movement); a
    // candidate is certain when a month wholly inside the period moved and
    // no filter of the period applies, else one probe of its rows decides.
    QVariantList params;
    vincula(params, m_p.empresas);
    QList<int> codigos;
    for (const Conta &c : m_contas)
        codigos << c.codigo;
    const int mesIni = m_p.dataInicial.year() * 100 + m_p.dataInicial.month();
    const int mesFin = m_p.dataFinal.year() * 100 + m_p.dataFinal.month();
    QString sql = QStringLiteral("SELECT BDCODTPLA, %1, BDANOMES FROM ZORV_SALDOS WHERE BDCODEMP IN (%2) "
                                 "AND BDANOMES BETWEEN ? AND ? AND (BDVLRDEB <> 0 OR BDVLRCRE <> 0)")
                      .arg(m_p.detalharParticipante ? QStringLiteral("BDCODTERCEIRO") : QStringLiteral("0"),
                           in(int(m_p.empresas.size())));
    params << mesIni << mesFin;
    const QList<int> ls = livros(m_p.contabilizacao);
    if (!ls.isEmpty()) {
        sql += QStringLiteral(" AND BDCONTABILIZACAO IN (%1)").arg(in(int(ls.size())));
        vincula(params, ls);
    }
    if (m_p.participanteInicial > 0) {
        sql += QStringLiteral(" AND BDCODTERCEIRO >= ?");
        params << m_p.participanteInicial;
    }
    if (m_p.participanteFinal > 0) {
        sql += QStringLiteral(" AND BDCODTERCEIRO <= ?");
        params << m_p.participanteFinal;
    }
    // (account, participant) → whether a whole month of the period moved.
    std::map<std::pair<int, int>, bool> candidatos;
    QSqlQuery q = Sql::query(m_c, sql, params);
    // Finds the months that lie wholly inside the period. From 15/01/2024 to 10/03/2024 that is
    // just 202402: January starts late and March ends early, so a candidate that moved in those
    // two alone still has to be probed. From 15/01 to 31/01 the first whole month falls after the
    // last, and no candidate is certain.
    const QDate primeiroInteiro = m_p.dataInicial.day() == 1 ? m_p.dataInicial : m_p.dataInicial.addMonths(1);
    const int mesInteiroIni = primeiroInteiro.year() * 100 + primeiroInteiro.month();
    const int mesInteiroFin = m_p.dataFinal.addDays(1).day() == 1 ? mesFin : (m_p.dataFinal.addMonths(-1).year() * 100
                                                                               + m_p.dataFinal.addMonths(-1).month());
    while (q.next()) {
        const int mes = q.value(2).toInt();
        // An account can come back for several companies, books and months. One whole month with
        // movement is enough, and later rows must not reset it.
        bool &certo = candidatos[{q.value(0).toInt(), q.value(1).toInt()}];
        certo = certo || (mes >= mesInteiroIni && mes <= mesInteiroFin);
    }
    // The statement on the kept balances does not apply these filters, so once one of them is set
    // a moved month no longer proves that a row is left. Books and participants are missing here
    // because that statement already restricts them.
    const bool filtros = m_p.tipoConciliacao.filtra() || !m_p.tiposLancamento.isEmpty() || !m_p.filtroTexto.trimmed().isEmpty()
                         || !m_p.centrosCusto.isEmpty();
    for (const Conta &c : m_contas) {
        // The smallest int as participant finds the account's first candidate; the loop ends when
        // the account changes. Participants thus come in code order within each account.
        for (auto it = candidatos.lower_bound({c.codigo, std::numeric_limits<int>::min()});
             it != candidatos.end() && it->first.first == c.codigo; ++it) {
            RazaoVideoNodo n;
            n.conta = c.codigo;
            n.classificacao = c.classificacao;
            n.nome = c.nome;
            n.grupo = c.grupo;
            n.participante = m_p.detalharParticipante ? it->first.second : -1;
            n.de = m_p.dataInicial;
            n.ate = m_p.dataFinal;
            // The probe asks for a single row in the short form, under the same conditions that
            // ler will use, so a node that passes has at least one row to show.
            if (!it->second || filtros) {
                ComandoRazaoVideo cmd = razao_video::sqlLinhas(m_p, n, std::nullopt, true, 1, false);
                if (!Sql::query(m_c, cmd.sql, cmd.params).next())
                    continue;
            }
            out.push_back(std::move(n));
        }
    }
    return out;
}

// With real-estate detail the nodes come from the period's sides grouped by
// account, (participant,) development and unit: these are not kept.
std::vector<RazaoVideoNodo> TRazaoVideoFonte::nodosImobiliarios()
{
    std::vector<RazaoVideoNodo> out;
    std::map<int, const Conta *> porCodigo;
    for (const Conta &c : m_contas)
        porCodigo[c.codigo] = &c;
    QList<int> codigos;
    for (const Conta &c : m_contas)
        codigos << c.codigo;
    // The set merges what the two sides and the different companies have in common, and its order
    // gives the order of the nodes within an account: participant, development, unit.
    std::set<std::tuple<int, int, int, int>> vistos;
    for (int empresa : m_p.empresas) {
        for (const Lado &l : kLados) {
            QVariantList params;
            RazaoVideoNodo todos;
            todos.de = m_p.dataInicial;
            todos.ate = m_p.dataFinal;
            QString w = condicao(m_p, todos, l, empresa, m_p.dataInicial, m_p.dataFinal, true, params);
            // The account of the arm is any of the range's, not one.
            w.replace(QStringLiteral("L.%1 = ?").arg(QLatin1String(l.conta)),
                      QStringLiteral("L.%1 IN (%2)").arg(QLatin1String(l.conta), in(int(codigos.size()))));
            // Rebuilds the values to match the changed text: the company first, then the whole
            // list of accounts in place of the single one at position 1, then the rest from
            // position 2 in their old order.
            QVariantList ps;
            ps << params.at(0);
            vincula(ps, codigos);
            for (qsizetype i = 2; i < params.size(); ++i)
                ps << params.at(i);
            const QString sql = QStringLiteral("SELECT L.%1, %2, COALESCE(I.BDCODEMPREENDIMENTO, 0), COALESCE(I.BDCODIGOUNIIMOB, 0) "
                                               "FROM ZORV_EMPRESAS_TLAN L LEFT JOIN ZORV_EMPRESAS_TLINCORP I ON I.BDCODEMP = "
                                               "L.BDCODEMP AND I.BDCHAVE = L.BDCHAVE AND I.BDDEBCRE = %3 WHERE ")
                                    .arg(QLatin1String(l.conta),
                                         m_p.detalharParticipante ? QStringLiteral("COALESCE(L.%1, 0)").arg(QLatin1String(l.terceiro))
                                                                  : QStringLiteral("-1"))
                                    .arg(l.lado)
                              + w + QStringLiteral(" GROUP BY 1, 2, 3, 4");
            QSqlQuery q = Sql::query(m_c, sql, ps);
            // The statement still groups by unit when units are not detailed. Writing -1 for the
            // unit makes those rows equal, so the set keeps one node per development.
            while (q.next())
                vistos.insert({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(),
                               m_p.detalharUnidadeImobiliaria ? q.value(3).toInt() : -1});
        }
    }
    for (const Conta &c : m_contas) {
        for (auto it = vistos.lower_bound({c.codigo, std::numeric_limits<int>::min(), std::numeric_limits<int>::min(),
                                           std::numeric_limits<int>::min()});
             it != vistos.end() && std::get<0>(*it) == c.codigo; ++it) {
            RazaoVideoNodo n;
            n.conta = c.codigo;
            n.classificacao = c.classificacao;
            n.nome = c.nome;
            n.grupo = c.grupo;
            n.participante = std::get<1>(*it);
            n.empreendimento = std::get<2>(*it);
            n.unidade = std::get<3>(*it);
            n.de = m_p.dataInicial;
            n.ate = m_p.dataFinal;
            out.push_back(std::move(n));
        }
    }
    return out;
}

// Loads the sums of a node once and reuses them for groups, balances and totals. The whole period
// is read even when the node covers a month or a day, because the balances also need the days
// before it. The sums depend on the filters and the reconciliation flags, so SetFiltroRapido
// clears the cache and Recarrega erases the node's entry. Don't hold the returned reference across
// either.
TRazaoVideoFonte::Cache &TRazaoVideoFonte::cache(const RazaoVideoNodo &nodo)
{
    const auto chave = chaveCache(nodo);
    auto it = m_cache.find(chave);
    if (it != m_cache.end())
        return it->second;
    Cache c;
    RazaoVideoNodo todo = nodo;
    todo.de = m_p.dataInicial;
    todo.ate = m_p.dataFinal;
    ComandoRazaoVideo cmd = razao_video::sqlGrupos(m_p, todo);
    QSqlQuery q = Sql::query(m_c, cmd.sql, cmd.params);
    while (q.next()) {
        // The first of the pair holds the debit side and the second the credit side. Values are
        // added, not assigned, since each company brings its own row for the same day.
        auto &par = c.dias[data(q.value(1))];
        RazaoVideoSomas &s = q.value(0).toInt() == 0 ? par.first : par.second;
        const Currency v = Currency::fromRaw(q.value(3).toLongLong());
        const Currency vc = Currency::fromRaw(q.value(4).toLongLong());
        s.quantidade += q.value(2).toInt();
        s.quantidadeConc += q.value(5).toInt();
        if (q.value(0).toInt() == 0) {
            s.debitos += v;
            s.debitosConc += vc;
        } else {
            s.creditos += v;
            s.creditosConc += vc;
        }
    }
    c.abertura = abertura(todo);
    return m_cache.emplace(chave, std::move(c)).first->second;
}

// The opening balance (debit minus credit) at the first date of the period:
// kept balances of the months before plus that month's entries before it.
// The period filters do not apply.
Currency TRazaoVideoFonte::abertura(const RazaoVideoNodo &nodo)
{
    // For a period from 15/03/2024 the kept balances count up to 202402 and the entries from 01/03
    // to 14/03. A period starting on the first of a month needs the kept balances alone. The
    // result is debit minus credit; callers multiply it by sinal() where they show it.
    const int mes = m_p.dataInicial.year() * 100 + m_p.dataInicial.month();
    QVariantList params;
    vincula(params, m_p.empresas);
    QString sql = QStringLiteral("SELECT SUM(BDVLRDEB), SUM(BDVLRCRE) FROM ZORV_SALDOS WHERE BDCODEMP IN (%1) "
                                 "AND BDCODTPLA = ? AND BDANOMES < ?")
                      .arg(in(int(m_p.empresas.size())));
    params << nodo.conta << mes;
    const QList<int> ls = livros(m_p.contabilizacao);
    if (!ls.isEmpty()) {
        sql += QStringLiteral(" AND BDCONTABILIZACAO IN (%1)").arg(in(int(ls.size())));
        vincula(params, ls);
    }
    if (nodo.participante >= 0) {
        sql += QStringLiteral(" AND BDCODTERCEIRO = ?");
        params << nodo.participante;
    } else {
        if (m_p.participanteInicial > 0) {
            sql += QStringLiteral(" AND BDCODTERCEIRO >= ?");
            params << m_p.participanteInicial;
        }
        if (m_p.participanteFinal > 0) {
            sql += QStringLiteral(" AND BDCODTERCEIRO <= ?");
            params << m_p.participanteFinal;
        }
    }
    Currency saldo;
    // The kept balances are not divided by development or unit, so for such a node they are
    // skipped and the entries are summed from 1900 up to the day before the period.
    const bool imobiliario = nodo.empreendimento >= 0 || nodo.unidade >= 0;
    if (!imobiliario) {
        QSqlQuery q = Sql::query(m_c, sql, params);
        if (q.next())
            saldo = Currency::fromRaw(q.value(0).toLongLong()) - Currency::fromRaw(q.value(1).toLongLong());
    }
    const QDate inicioMes = imobiliario ? QDate(1900, 1, 1) : QDate(m_p.dataInicial.year(), m_p.dataInicial.month(), 1);
    if (inicioMes < m_p.dataInicial) {
        QVariantList pp;
        QStringList arms;
        for (int empresa : m_p.empresas)
            for (const Lado &l : kLados)
                arms << QStringLiteral("SELECT %1, SUM(L.BDVALOR) FROM ZORV_EMPRESAS_TLAN L WHERE ").arg(l.lado)
                            + condicao(m_p, nodo, l, empresa, inicioMes, m_p.dataInicial.addDays(-1), false, pp);
        QSqlQuery m = Sql::query(m_c, arms.join(QStringLiteral(" UNION ALL ")), pp);
        while (m.next()) {
            const Currency v = Currency::fromRaw(m.value(1).toLongLong());
            saldo += m.value(0).toInt() == 0 ? v : -v;
        }
    }
    return saldo;
}

// Folds the cached days into months. A new group starts when the month differs from that of the
// last one, which relies on the days coming in date order. The group's dates are the full calendar
// month, and Seleciona later cuts them to the period.
std::vector<RazaoVideoGrupo> TRazaoVideoFonte::Meses(const RazaoVideoNodo &nodo)
{
    std::vector<RazaoVideoGrupo> out;
    for (const auto &[dia, par] : cache(nodo).dias) {
        const QDate ini(dia.year(), dia.month(), 1);
        if (out.empty() || out.back().de != ini) {
            RazaoVideoGrupo g;
            g.de = ini;
            g.ate = ini.addMonths(1).addDays(-1);
            g.texto = ini.toString(QStringLiteral("MM/yyyy"));
            out.push_back(g);
        }
        out.back().somas += par.first;
        out.back().somas += par.second;
    }
    return out;
}

// Any date of the month will do as mes. Days without movement have no group, since they have no
// entry in the cache.
std::vector<RazaoVideoGrupo> TRazaoVideoFonte::Dias(const RazaoVideoNodo &nodo, const QDate &mes)
{
    std::vector<RazaoVideoGrupo> out;
    const QDate ini(mes.year(), mes.month(), 1);
    const QDate fim = ini.addMonths(1).addDays(-1);
    for (const auto &[dia, par] : cache(nodo).dias) {
        if (dia < ini || dia > fim || dia < m_p.dataInicial || dia > m_p.dataFinal)
            continue;
        RazaoVideoGrupo g;
        g.de = g.ate = dia;
        g.texto = dia.toString(QStringLiteral("dd/MM/yyyy"));
        g.somas += par.first;
        g.somas += par.second;
        out.push_back(g);
    }
    return out;
}

// With antes it sums the days before de and ignores ate; otherwise it sums from de to ate, both
// included. The opening balance is not part of the result.
RazaoVideoSomas TRazaoVideoFonte::somaDias(const RazaoVideoNodo &nodo, const QDate &de, const QDate &ate, bool antes)
{
    RazaoVideoSomas s;
    for (const auto &[dia, par] : cache(nodo).dias) {
        if (antes ? dia >= de : (dia < de || dia > ate))
            continue;
        s += par.first;
        s += par.second;
    }
    return s;
}

void TRazaoVideoFonte::SetFiltroRapido(const QString &coluna, const QString &texto)
{
    // The column is checked before anything changes, so a refused one leaves the former filter in
    // force. With an empty text it is not checked, because condicao then ignores it.
    if (!texto.trimmed().isEmpty() && !RazaoVideoParametros::ColunasFiltroRapido().contains(coluna.trimmed().toUpper()))
        throw ERazao(QStringLiteral("Coluna de filtro inválida: %1").arg(coluna));
    m_p.filtroColuna = coluna;
    m_p.filtroTexto = texto;
    // The cached day sums were made under the old filter; kept, they would give balances that
    // disagree with the rows shown.
    m_cache.clear();
    if (m_nodo)
        Primeira();
}

// Leaves the window empty with both ends reached. The cached sums stay, so selecting the same node
// again need not read them anew.
void TRazaoVideoFonte::Limpa()
{
    m_nodo.reset();
    m_paginas.clear();
    m_noInicio = m_noFim = true;
    m_ds.EmptyDataSet();
}

void TRazaoVideoFonte::Seleciona(const RazaoVideoNodo &nodo)
{
    m_nodo = nodo;
    // Cuts the node's dates to the period. A month group of 01/03 to 31/03 in a period of 10/03 to
    // 20/03 becomes 10/03 to 20/03. Missing dates take those of the period.
    if (!m_nodo->de.isValid() || m_nodo->de < m_p.dataInicial)
        m_nodo->de = m_p.dataInicial;
    if (!m_nodo->ate.isValid() || m_nodo->ate > m_p.dataFinal)
        m_nodo->ate = m_p.dataFinal;
    cache(*m_nodo);
    Primeira();
}

// Adds three parts: the opening balance, the whole days before the key's date, and that day's rows
// before the key. The row of the key is not included, so the result is what saldos expects as its
// start. A node must be selected, since m_nodo is dereferenced.
Currency TRazaoVideoFonte::SaldoAntes(const RazaoVideoChave &k)
{
    const RazaoVideoNodo &n = *m_nodo;
    const Cache &c = cache(n);
    Currency s = c.abertura + (somaDias(n, k.data, k.data, true).debitos - somaDias(n, k.data, k.data, true).creditos);
    ComandoRazaoVideo cmd = razao_video::sqlSomaAntes(m_p, n, k);
    QSqlQuery q = Sql::query(m_c, cmd.sql, cmd.params);
    while (q.next()) {
        const Currency v = Currency::fromRaw(q.value(2).toLongLong());
        s += q.value(0).toInt() == 0 ? v : -v;
    }
    return s * sinal();
}

// Returns a page in ascending order in either direction. A backward read starts with the rows
// nearest the key, so that the limit keeps the right ones, and is then reversed for saldos and the
// grid.
std::vector<TRazaoVideoFonte::Linha> TRazaoVideoFonte::ler(const std::optional<RazaoVideoChave> &de, bool avancar)
{
    std::vector<Linha> out;
    ComandoRazaoVideo cmd = razao_video::sqlLinhas(m_p, *m_nodo, de, avancar, m_tamanhoPagina);
    QSqlQuery q = Sql::query(m_c, cmd.sql, cmd.params);
    while (q.next()) {
        Linha l;
        l.k.empresa = q.value(0).toInt();
        l.k.chave = q.value(1).toLongLong();
        l.k.data = data(q.value(2));
        l.k.lado = q.value(3).toInt();
        l.valor = Currency::fromRaw(q.value(4).toLongLong());
        l.contra = q.value(5).toInt();
        l.terceiro = q.value(6).toInt();
        l.tipoLan = q.value(7).toInt();
        l.transacao = q.value(8).toLongLong();
        l.concD = q.value(9).toString();
        l.concC = q.value(10).toString();
        l.pendente = q.value(11).toInt();
        l.tipoConc = q.value(12).toInt();
        l.codHist = q.value(13).toInt();
        l.codTphi = q.value(14).toInt();
        l.complemento = q.value(15).toString();
        l.dcto = q.value(16).toString();
        l.lote = q.value(17).toString();
        l.historico = q.value(18).toString();
        l.observacao = q.value(19).toString();
        out.push_back(std::move(l));
    }
    if (!avancar)
        std::reverse(out.begin(), out.end());
    if (m_p.dcDoisLancamentos)
        contrapartidas(out);
    return out;
}

// Expects the balances as they stand before the first row. Say sinal() is 1 and the start is 1000,
// 0, 0: an open debit of 200 gives balance 1200 and 200 to reconcile, then a reconciled credit of
// 50 gives 1150 and -50 reconciled. Each movement goes to one of the two, so together they equal
// the movement since the period began, without the opening balance.
void TRazaoVideoFonte::saldos(std::vector<Linha> &ls, Currency saldo, Currency conc, Currency aConc) const
{
    for (Linha &l : ls) {
        const Currency mov = (l.k.lado == 0 ? l.valor : -l.valor) * sinal();
        l.saldoAnterior = saldo;
        saldo += mov;
        l.saldo = saldo;
        (l.conciliadoLado() ? conc : aConc) += mov;
        l.conciliado = conc;
        l.aConciliar = aConc;
    }
}

bool TRazaoVideoFonte::Primeira()
{
    if (!m_nodo)
        return false;
    std::vector<Linha> ls = ler(std::nullopt, true);
    const Cache &c = cache(*m_nodo);
    RazaoVideoSomas antes = somaDias(*m_nodo, m_nodo->de, m_nodo->ate, true);
    // The node may start after the period does, so the days in between are added to the opening
    // balance and to both reconciliation balances.
    saldos(ls, c.abertura * sinal() + assinado(antes), assinadoConc(antes), assinado(antes) - assinadoConc(antes));
    m_paginas.clear();
    m_noInicio = true;
    // A page that is exactly full leaves the end open. The next Proxima then reads nothing, sets
    // the flag and returns false.
    m_noFim = int(ls.size()) < m_tamanhoPagina;
    m_paginas.push_back({std::move(ls)});
    preenche();
    m_ds.First();
    return true;
}

bool TRazaoVideoFonte::Ultima()
{
    if (!m_nodo)
        return false;
    // With no key and going back, this reads the last page directly. Its starting balances are
    // computed from the sums before its first row, so the pages in between need not be read.
    std::vector<Linha> ls = ler(std::nullopt, false);
    m_paginas.clear();
    m_noFim = true;
    m_noInicio = int(ls.size()) < m_tamanhoPagina;
    if (!ls.empty()) {
        const RazaoVideoChave k = ls.front().k;
        // Reconciled running sums from the period start: the days before
        // plus the day's rows before the page (its reconciled part).
        const RazaoVideoSomas dias = somaDias(*m_nodo, k.data, k.data, true);
        RazaoVideoSomas dia;
        ComandoRazaoVideo cmd = razao_video::sqlSomaAntes(m_p, *m_nodo, k);
        QSqlQuery q = Sql::query(m_c, cmd.sql, cmd.params);
        while (q.next()) {
            const Currency v = Currency::fromRaw(q.value(2).toLongLong());
            const Currency vc = Currency::fromRaw(q.value(3).toLongLong());
            (q.value(0).toInt() == 0 ? dia.debitos : dia.creditos) += v;
            (q.value(0).toInt() == 0 ? dia.debitosConc : dia.creditosConc) += vc;
        }
        RazaoVideoSomas total = dias;
        total += dia;
        const Currency saldo = cache(*m_nodo).abertura * sinal() + assinado(total);
        saldos(ls, saldo, assinadoConc(total), assinado(total) - assinadoConc(total));
    }
    // The page is kept even when it has no rows, which is why Proxima and Anterior also test the
    // page for being empty.
    m_paginas.push_back({std::move(ls)});
    preenche();
    m_ds.Last();
    return true;
}

bool TRazaoVideoFonte::Proxima()
{
    if (!m_nodo || m_paginas.empty() || m_noFim || m_paginas.back().linhas.empty())
        return false;
    const Linha &ult = m_paginas.back().linhas.back();
    std::vector<Linha> ls = ler(ult.k, true);
    if (ls.empty()) {
        m_noFim = true;
        return false;
    }
    // The new page carries on from the balances of the last kept row, without another sum query.
    // ult points into the window, so it is used before any page is dropped.
    saldos(ls, ult.saldo, ult.conciliado, ult.aConciliar);
    m_noFim = int(ls.size()) < m_tamanhoPagina;
    m_paginas.push_back({std::move(ls)});
    // Only m_paginasMantidas pages stay in memory. Dropping the first one means that there are
    // rows before the window again, so m_noInicio is withdrawn for Anterior to work.
    while (int(m_paginas.size()) > m_paginasMantidas) {
        m_paginas.pop_front();
        m_noInicio = false;
    }
    preenche();
    return true;
}

bool TRazaoVideoFonte::Anterior()
{
    if (!m_nodo || m_paginas.empty() || m_noInicio || m_paginas.front().linhas.empty())
        return false;
    const Linha &pri = m_paginas.front().linhas.front();
    std::vector<Linha> ls = ler(pri.k, false);
    if (ls.empty()) {
        m_noInicio = true;
        return false;
    }
    // Continuous with the kept window: back from its first balance.
    Currency saldo = pri.saldoAnterior, conc = pri.conciliado, aConc = pri.aConciliar;
    {
        // saldoAnterior stands before the first kept row, but its reconciliation balances already
        // include that row. Its movement is taken out of the matching one so that all three refer
        // to the same point.
        const Currency mov = (pri.k.lado == 0 ? pri.valor : -pri.valor) * sinal();
        (pri.conciliadoLado() ? conc : aConc) -= mov;
    }
    // Walks the new page back to its start, then lets saldos run forward. If the window begins at
    // 500 and the new rows move +100 and -30, the page starts at 430 and ends at 500, so the two
    // pages join without a gap.
    for (const Linha &l : ls) {
        const Currency mov = (l.k.lado == 0 ? l.valor : -l.valor) * sinal();
        saldo -= mov;
        (l.conciliadoLado() ? conc : aConc) -= mov;
    }
    saldos(ls, saldo, conc, aConc);
    m_noInicio = int(ls.size()) < m_tamanhoPagina;
    m_paginas.push_front({std::move(ls)});
    while (int(m_paginas.size()) > m_paginasMantidas) {
        m_paginas.pop_back();
        m_noFim = false;
    }
    preenche();
    return true;
}

// Rebuilds the dataset from the kept pages. The cursor returns to the same record number, not to
// the same entry; Primeira and Ultima move it again afterwards.
void TRazaoVideoFonte::preenche()
{
    const RazaoVideoNodo &n = *m_nodo;
    const int nc = int(Campos().size());
    std::vector<QVariant> v;
    size_t total = 0;
    for (const Pagina &p : m_paginas)
        total += p.linhas.size();
    v.reserve(total * size_t(nc));
    auto moeda = [](Currency c) { return QVariant::fromValue(c); };
    for (const Pagina &p : m_paginas)
        for (const Linha &l : p.linhas) {
            QString hist = l.historico;
            if (!l.complemento.isEmpty())
                hist = hist.isEmpty() ? l.complemento : hist + QLatin1Char(' ') + l.complemento;
            // The values must follow Campos one for one. The amount goes to the debit or the
            // credit column and the other stays null, which PendenteLinhaAtual uses to tell the
            // sides apart. The month reference is year times 100 plus month, such as 202403.
            v.insert(v.end(),
                     {qlonglong(n.conta), n.nome, qlonglong(n.grupo), qlonglong(l.k.empresa), qlonglong(l.k.empresa),
                      qlonglong(l.k.chave), l.k.data, qlonglong(l.k.data.year() * 100 + l.k.data.month()),
                      qlonglong(l.k.lado), qlonglong(l.transacao), l.k.lado == 0 ? moeda(l.valor) : QVariant(),
                      l.k.lado == 1 ? moeda(l.valor) : QVariant(), moeda(l.saldoAnterior), moeda(l.saldo),
                      moeda(l.aConciliar), moeda(l.conciliado),
                      l.conciliadoLado() ? QStringLiteral("TRUE") : QStringLiteral("FALSE"), l.concD, l.concC,
                      qlonglong(l.pendente), qlonglong(l.tipoConc), l.observacao, qlonglong(l.contra),
                      qlonglong(l.terceiro), qlonglong(l.tipoLan), qlonglong(l.codHist), l.historico, l.complemento, hist,
                      l.dcto, l.lote});
        }
    const int recNo = m_ds.Active() && !m_ds.IsEmpty() ? m_ds.GetRecNo() : 0;
    m_ds.EmptyDataSet();
    if (!v.empty())
        m_ds.AppendRows(std::move(v));
    if (recNo > 0 && !m_ds.IsEmpty())
        m_ds.SetRecNo(recNo);
}

// Totals cover the node's dates, not the pages loaded, and come from the cached day sums. With an
// opening of 1000, +300 before the node's first day and +50 within it, the initial balance is 1300
// and the current one 1350 for an account with sinal() 1.
RazaoVideoTotais TRazaoVideoFonte::Totais()
{
    RazaoVideoTotais t;
    if (!m_nodo)
        return t;
    const RazaoVideoNodo &n = *m_nodo;
    const Cache &c = cache(n);
    t.somas = somaDias(n, n.de, n.ate, false);
    const RazaoVideoSomas antes = somaDias(n, n.de, n.ate, true);
    t.saldoInicial = c.abertura * sinal() + assinado(antes);
    t.saldoAtual = t.saldoInicial + assinado(t.somas);
    RazaoVideoSomas ate = antes;
    ate += t.somas;
    // Counted from the start of the period up to the node's last day. The opening balance is not
    // in it, in line with the last row's balances set by saldos.
    t.saldoConciliado = assinadoConc(ate);
    t.saldoAConciliar = assinado(ate) - t.saldoConciliado;
    t.diferenca = n.credora() ? t.somas.creditos - t.somas.debitos : t.somas.debitos - t.somas.creditos;
    t.diferencaConc = t.somas.debitosConc - t.somas.creditosConc;
    return t;
}

// Reads the node again after its entries changed, trying to keep the window and the cursor where
// they were. The first key and the number of pages are noted first, because the reload below
// replaces the pages.
void TRazaoVideoFonte::Recarrega()
{
    if (!m_nodo)
        return;
    const int recNo = m_ds.Active() && !m_ds.IsEmpty() ? m_ds.GetRecNo() : 0;
    const size_t paginas = std::max<size_t>(1, m_paginas.size());
    std::optional<RazaoVideoChave> primeira;
    if (!m_paginas.empty() && !m_paginas.front().linhas.empty())
        primeira = m_paginas.front().linhas.front().k;
    m_cache.erase(chaveCache(*m_nodo));
    if (m_noInicio || !primeira) {
        Primeira();
    } else {
        // From the first kept row on (the key just before it, so that the
        // row itself comes again), its balance from the kept balances and
        // the sums before it.
        RazaoVideoChave antes = *primeira;
        // sqlLinhas reads strictly after its key. A first row with side 1 gives side 0, so the
        // debit row stays out and the credit row returns; side 0 gives -1, which sorts before both
        // sides of that entry.
        antes.lado -= 1;
        std::vector<Linha> ls = ler(antes, true);
        m_paginas.clear();
        if (!ls.empty()) {
            // The key is taken from the rows just read, because the former first row may no longer
            // be there. Balances must start at the row that now comes first.
            const RazaoVideoChave k = ls.front().k;
            const Currency saldo = SaldoAntes(k);
            RazaoVideoSomas dias = somaDias(*m_nodo, k.data, k.data, true);
            RazaoVideoSomas dia;
            ComandoRazaoVideo cmd = razao_video::sqlSomaAntes(m_p, *m_nodo, k);
            QSqlQuery q = Sql::query(m_c, cmd.sql, cmd.params);
            while (q.next()) {
                (q.value(0).toInt() == 0 ? dia.debitos : dia.creditos) += Currency::fromRaw(q.value(2).toLongLong());
                (q.value(0).toInt() == 0 ? dia.debitosConc : dia.creditosConc) += Currency::fromRaw(q.value(3).toLongLong());
            }
            dias += dia;
            saldos(ls, saldo, assinadoConc(dias), assinado(dias) - assinadoConc(dias));
        }
        m_noInicio = false;
        m_noFim = int(ls.size()) < m_tamanhoPagina;
        m_paginas.push_back({std::move(ls)});
        preenche();
    }
    // As many pages as were kept.
    while (m_paginas.size() < paginas && Proxima()) {
    }
    // The list may have become shorter, so the record number is limited to the last record.
    if (recNo > 0 && !m_ds.IsEmpty())
        m_ds.SetRecNo(std::min(recNo, m_ds.RecordCount()));
}

// No key when the dataset is closed, empty or past its end. The result compares with operator<, so
// MarcasDaSelecao can use it both as a limit and as a starting key.
std::optional<RazaoVideoChave> TRazaoVideoFonte::ChaveAtual() const
{
    if (!m_ds.Active() || m_ds.IsEmpty() || m_ds.EOF())
        return std::nullopt;
    RazaoVideoChave k;
    k.data = m_ds.FN("BDDATA").AsDate();
    k.chave = m_ds.FN("BDCHAVE").AsInteger();
    k.empresa = int(m_ds.FN("BDEMPRESA").AsInteger());
    k.lado = int(m_ds.FN("BDDEBCRE").AsInteger());
    return k;
}

bool TRazaoVideoFonte::PendenteLinhaAtual() const
{
    if (!ChaveAtual())
        return false;
    const int pendente = int(m_ds.FN("BDCONCILIACAOPENDENTE").AsInteger());
    const bool semCredito = m_ds.FN("BDCREDITO").AsVariant().isNull();
    const bool semDebito = m_ds.FN("BDDEBITO").AsVariant().isNull();
    // Same rule as the pending condition in condicao: 3 holds for both sides, 1 for a debit row,
    // whose credit is null, and 2 for a credit row, whose debit is null.
    return pendente == 3 || (pendente == 1 && semCredito) || (pendente == 2 && semDebito);
}

std::optional<MarcaConciliacao> TRazaoVideoFonte::MarcaDaLinhaAtual(std::optional<bool> novo) const
{
    const std::optional<RazaoVideoChave> k = ChaveAtual();
    if (!k)
        return std::nullopt;
    auto verdade = [&](const char *campo) {
        return m_ds.FN(campo).AsString().trimmed().compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0;
    };
    const QVariant credito = m_ds.FN("BDCREDITO").AsVariant();
    MarcaConciliacao m;
    m.empresa = k->empresa;
    m.chave = k->chave;
    m.lado = !credito.isNull() && !m_ds.FN("BDCREDITO").AsCurrency().isZero() ? 1 : 0;
    m.conciliadoAntes = verdade(m.lado == 0 ? "BDCONCD" : "BDCONCC");
    // Without a given value the mark is the opposite of what the row shows, as when a box is
    // ticked or cleared. conciliadoAntes comes from the flag of the entry's own side, so that the
    // state before the change goes along with the new one.
    m.conciliado = novo ? *novo : !verdade("BDCONCILIADO");
    return m;
}

// Works on all rows of the node, not just on the loaded pages. It returns only the marks that
// change: with rows marked, open, open, choosing all gives two marks. Nothing is written here;
// Marca hands the list to the service.
std::vector<MarcaConciliacao> TRazaoVideoFonte::MarcasDaSelecao(TSelecaoRazao item)
{
    std::vector<MarcaConciliacao> out;
    if (!m_nodo)
        return out;
    const std::optional<RazaoVideoChave> atual = ChaveAtual();
    const bool acima = item == TSelecaoRazao::TodosAcima || item == TSelecaoRazao::TirarTodosAcima;
    const bool abaixo = item == TSelecaoRazao::TodosAbaixo || item == TSelecaoRazao::TirarTodosAbaixo;
    if ((acima || abaixo) && !atual)
        return out;
    const bool marca = item == TSelecaoRazao::Todos || item == TSelecaoRazao::TodosAcima || item == TSelecaoRazao::TodosAbaixo;
    // The node's rows by key in large pages: only keys and flags are kept.
    const int pagina = std::max(m_tamanhoPagina, 5000);
    std::optional<RazaoVideoChave> de;
    if (abaixo) {
        // From the current row on: the key just before it is not known,
        // so the current row is taken first and the rest after it.
        de = atual;
    }
    bool primeira = true;
    for (;;) {
        ComandoRazaoVideo cmd = razao_video::sqlLinhas(m_p, *m_nodo, de, true, pagina, false);
        QSqlQuery q = Sql::query(m_c, cmd.sql, cmd.params);
        int n = 0;
        RazaoVideoChave ultima;
        auto considera = [&](const RazaoVideoChave &k, bool conciliado) {
            // The rows come in key order, so the first one beyond the current row ends the search.
            // The current row itself still counts as above.
            if (acima && *atual < k)
                return false;
            const bool novo = item == TSelecaoRazao::Inverter ? !conciliado : marca;
            if (novo != conciliado)
                out.push_back({k.empresa, k.chave, k.lado, conciliado, novo});
            return true;
        };
        // The statement starts after the current row, which is therefore taken from the dataset,
        // once, before the first page is gone through.
        if (primeira && abaixo) {
            primeira = false;
            considera(*atual, m_ds.FN("BDCONCILIADO").AsString().compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0);
        }
        bool parar = false;
        while (q.next()) {
            ++n;
            RazaoVideoChave k;
            k.empresa = q.value(0).toInt();
            k.chave = q.value(1).toLongLong();
            k.data = data(q.value(2));
            k.lado = q.value(3).toInt();
            const QString flag = (k.lado == 0 ? q.value(9) : q.value(10)).toString().trimmed();
            if (!considera(k, flag.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0)) {
                parar = true;
                break;
            }
            ultima = k;
        }
        // A page that is not full was the last. Otherwise the next one starts after the last key
        // handled.
        if (parar || n < pagina)
            break;
        de = ultima;
    }
    return out;
}

TMarcasConciliacao::Resultado TRazaoVideoFonte::Marca(TMarcasConciliacao &servico, const std::vector<MarcaConciliacao> &marcas)
{
    // A mark changes the reconciled sums per day and, under a reconciliation filter, which rows
    // appear. Both are read again, but only if the service wrote something.
    TMarcasConciliacao::Resultado r = servico.Aplica(marcas);
    if (r.gravado && m_nodo) {
        m_cache.erase(chaveCache(*m_nodo));
        Recarrega();
    }
    return r;
}

// Copies the few fields needed into plain records and takes the counterpart back by index, which
// holds because ControlaContraRazao neither reorders nor removes records.
void TRazaoVideoFonte::contrapartidas(std::vector<Linha> &ls)
{
    std::vector<ContraRazaoVideo> v;
    v.reserve(ls.size());
    for (const Linha &l : ls)
        v.push_back({l.k.empresa, l.transacao, l.k.lado, l.contra});
    ControlaContraRazao(m_c, v);
    for (size_t i = 0; i < ls.size(); ++i)
        ls[i].contra = v[i].contra;
}

// Finds the counterpart of entries that have an account on one side only, through the other
// entries of their transaction. Lines that already have a counterpart, or have no transaction,
// stay as they are. Transactions are gathered per company without repeats, so many lines of one
// transaction cost a single lookup.
void ControlaContraRazao(Connection &c, std::vector<ContraRazaoVideo> &linhas)
{
    std::map<std::pair<int, qint64>, std::vector<std::pair<int, int>>> porTransacao;
    std::map<int, QList<qint64>> transacoes;
    for (const ContraRazaoVideo &l : linhas)
        if (l.contra == 0 && l.transacao > 0 && !transacoes[l.empresa].contains(l.transacao))
            transacoes[l.empresa] << l.transacao;
    for (const auto &[empresa, lista] : transacoes) {
        // Blocks keep the number of bound values limited: 1200 transactions make three statements,
        // of 500, 500 and 200, each with the company in front.
        for (qsizetype i = 0; i < lista.size(); i += 500) {
            const QList<qint64> bloco = lista.mid(i, 500);
            QVariantList params{empresa};
            for (qint64 t : bloco)
                params << t;
            QSqlQuery q = Sql::query(c,
                                     QStringLiteral("SELECT BDTRANSACAO, COALESCE(BDDEBITO, 0), COALESCE(BDCREDITO, 0) FROM "
                                                    "ZORV_EMPRESAS_TLAN WHERE BDCODEMP = ? AND BDTRANSACAO IN (%1)")
                                         .arg(in(int(bloco.size()))),
                                     params);
            while (q.next())
                porTransacao[{empresa, q.value(0).toLongLong()}].push_back({q.value(1).toInt(), q.value(2).toInt()});
        }
    }
    for (ContraRazaoVideo &l : linhas) {
        if (l.contra != 0 || l.transacao <= 0)
            continue;
        // All entries of the transaction, read as pairs of debit and credit account, are handed
        // over with the line's side. A transaction that returned no rows leaves the counterpart at
        // 0.
        auto it = porTransacao.find({l.empresa, l.transacao});
        if (it != porTransacao.end())
            l.contra = TContasPlanosMGR::ContraPartidaDaTransacao(it->second, l.lado);
    }
}

// Checks first and writes last. A refusal comes back with a message; a user who declines the
// confirmation gets neither message nor deletion, so callers have to look at excluido and not just
// at an empty mensagem.
ResultadoExclusaoRazao ExcluiLancamentoRazaoVideo(Connection &c, QObject *owner, int empresa, qint64 chave, int empresaEdit,
                                                  const std::function<bool()> &confirma)
{
    ResultadoExclusaoRazao r;
    QSqlQuery q = Sql::query(c,
                             QStringLiteral("SELECT COALESCE(BDTIPOLAN, 0), COALESCE(BDTRANSACAO, 0) FROM ZORV_EMPRESAS_TLAN "
                                            "WHERE BDCODEMP = ? AND BDCHAVE = ?"),
                             {empresa, chave});
    if (!q.next()) {
        // The entry was on screen but is no longer in the table, so the user gets the message for
        // data changed by somebody else.
        r.mensagem = SqlProvider::changedByAnotherUser();
        return r;
    }
    const int tipo = q.value(0).toInt();
    const qint64 transacao = q.value(1).toLongLong();
    q.finish();
    TLancamentoMGR mgr(owner);
    mgr.SetConnection(&c);
    r.mensagem = mgr.GetInconsistenciaExclusaoTipo(owner, tipo, empresa, chave, empresaEdit,
                                                   QStringLiteral("consulta razão em vídeo"));
    if (!r.mensagem.isEmpty())
        return r;
    // These two types are refused even when the check above had no objection. The test comes
    // before the confirmation, so the user is not asked about something that cannot be done.
    if (tipo == 100 || tipo == 200) {
        r.mensagem = QStringLiteral("Este lançamento é de integração, e não pode ser excluído.");
        return r;
    }
    if (confirma && !confirma())
        return r;
    // The transfer record, the entry and the transaction's bookkeeping go into one transaction,
    // and the commit is reached only if all steps succeeded. An EZorvanta becomes the message;
    // other exceptions pass on to the caller.
    try {
        Transaction tx(c);
        std::unique_ptr<TZORV_EMPRESA_TTRANSLANMGR> transferidos(TZORV_EMPRESA_TTRANSLANMGR::CreateMgr(nullptr));
        transferidos->SetConnection(&c);
        transferidos->DeleteTransferido(empresa, chave, false);
        mgr.ExcluirLote({{empresa, chave}});
        // Entries outside a transaction have nothing to update here. transacao was read at the
        // start, since the entry no longer exists at this point.
        if (transacao > 0) {
            TTransacaoContabil transacoes;
            transacoes.SetConnection(&c);
            transacoes.AddTransacoesExcluidas(empresa, transacao);
            transacoes.UpdateTransacoesLancExcluidos();
        }
        tx.commit();
    } catch (const EZorvanta &e) {
        r.mensagem = e.message();
        return r;
    }
    r.excluido = true;
    return r;
}

ComandoRazaoVideo TContasPlanosMGR::getRazaoVideo(const RazaoVideoParametros &p, const RazaoVideoNodo &nodo,
                                                  const std::optional<RazaoVideoChave> &de, bool avancar, int linhas)
{
    return razao_video::sqlLinhas(p, nodo, de, avancar, linhas);
}

ComandoRazaoVideo TContasPlanosMGR::getRazaoVideoGrupos(const RazaoVideoParametros &p, const RazaoVideoNodo &nodo)
{
    return razao_video::sqlGrupos(p, nodo);
}

void TContasPlanosMGR::ControlaContraRazao(Connection &c, std::vector<ContraRazaoVideo> &linhas)
{
    // The qualifier is needed: inside the member the plain name would find the member itself and
    // call it without end.
    zorv::ControlaContraRazao(c, linhas);
}

QString fFormataValorRazao(Currency valor, int apresentacaoSinais, int grupoConta)
{
    const QString absoluto = valor.abs().toString();
    // The sign is decided on the value rounded to two places, so -0.004 is not treated as negative
    // and gets no minus, parentheses or letter.
    const bool negativo = valor.rounded(2).isNegative();
    switch (apresentacaoSinais) {
    case 0: return negativo ? QLatin1Char('-') + absoluto : absoluto;
    case 1: return negativo ? absoluto + QLatin1Char('-') : absoluto;
    case 2: return negativo ? QLatin1Char('(') + absoluto + QLatin1Char(')') : absoluto;
    case 3: {
        if (valor.rounded(2).isZero())
            return absoluto;
        // The value is taken in the sense of its account's nature, so a negative one turns the
        // letter round: in group 1, 10 ends in C and -10 in D. Groups outside the two lists, such
        // as 2, get the number without a letter.
        const bool devedora = grupoConta == 0 || grupoConta == 4 || grupoConta == 6;
        const bool credora = grupoConta == 1 || grupoConta == 3 || grupoConta == 5;
        if (!devedora && !credora)
            return absoluto;
        const bool d = devedora ? !negativo : negativo;
        return absoluto + (d ? QLatin1Char('D') : QLatin1Char('C'));
    }
    default: return QString();
    }
}

} // namespace zorv
