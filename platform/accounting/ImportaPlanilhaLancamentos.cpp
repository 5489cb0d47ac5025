/*
 * Posts the entries of spreadsheet templates as real entries of one company, and supplies the
 * queries that list templates and their entries. Importa works in two passes within one
 * transaction: it first reads each chosen template entry, settles its date, checks locks, finds
 * its value, complement and cost-centre splits, and collects errors without stopping; only then
 * does it post the accepted entries as a batch. A single error refuses the whole import, while
 * locked entries are set aside unless all-or-nothing is on. Flags and generated transactions
 * follow the batch because they need its keys and dates.
 */
#include "platform/accounting/ImportaPlanilhaLancamentos.h"

#include "platform/accounting/FrameworkDataModules.h"
#include "platform/accounting/RegraRateio.h"
#include "platform/accounting/TLancamentoMGR.h"
#include "platform/accounting/TParserPlanilhaZorvanta.h"
#include "platform/accounting/TSubstituiAsterisco.h"
#include "platform/accounting/TZORV_EMPRESAS_TVINCTRANSACAOMGR.h"
#include "platform/accounting/VerificacaoBloqueioLancamento.h"
#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "platform/rtl/Excecao.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/services/TInconsistencias_QZM.h"
#include "platform/services/VerificacaoBloqueio.h"


#include <QRegularExpression>
#include <QSqlQuery>

#include <array>
#include <map>
#include <optional>
#include <memory>
#include <tuple>

namespace zorv {

// The length of the trimmed text decides what is replaced: ten characters the whole date, seven
// the month and year, four the year, none nothing. An invalid date is the answer to text that fits
// no form, and Importa reports it as an entry without a date.
QDate NovaDataPlanilha(const QDate &data, const QString &alteracao)
{
    const QString t = alteracao.trimmed();
    if (t.isEmpty())
        return data;
    // Tested before the template date is checked, because a full date takes nothing from it and so
    // also works for an entry stored without one.
    if (t.size() == 10)
        return QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    // The shorter forms borrow the day, and the year form also the month, so they need a valid
    // date to start from.
    if (!data.isValid())
        return {};
    if (t.size() == 7) {
        const QDate mes = QDate::fromString(QStringLiteral("01/") + t, QStringLiteral("dd/MM/yyyy"));
        if (!mes.isValid())
            return {};
        // The day is cut to the length of the new month: 31/01/2015 with 02/2015 becomes
        // 28/02/2015 instead of an invalid date.
        return QDate(mes.year(), mes.month(), std::min(data.day(), mes.daysInMonth()));
    }
    if (t.size() == 4) {
        bool ok = false;
        const int ano = t.toInt(&ok);
        if (!ok || ano < 1)
            return {};
        const QDate mes(ano, data.month(), 1);
        // The same limit matters here for 29 February: 29/02/2016 with 2015 becomes 28/02/2015.
        return QDate(ano, data.month(), std::min(data.day(), mes.daysInMonth()));
    }
    return {};
}

namespace {

// A template entry as read, with its splits.
struct ImportaPlanilhaLinha {
    int planilha = 0;
    qint64 chave = 0;
    int plano = 0;
    int debito = 0, credito = 0, terceiroD = 0, terceiroC = 0;
    int planoHist = 0, historico = 0;
    QDate data;
    Currency valor;
    QString complemento, lote, formula, descricao, dcto;
    int contabilizacao = 0;
    // Kept in the order of the SELECT, from BDDLPA to BDLALUR. The UPDATE in Importa binds them by
    // position, so the three orders must agree.
    std::array<QString, 7> flags;
    struct Rateio {
        // A centro of 0 means the template's own centre plan; debCre is 0 or 1 for the side the
        // split belongs to.
        int centro = 0, tpcc = 0, debCre = 0;
        Currency valor;
        // Absent is not the same as zero: an absent percentage is worked out from the stored
        // values, a zero is used as it stands.
        std::optional<Currency> percentual;
    };
    std::vector<Rateio> rateios;
};

// Anything but TRUE in any letter case, NULL and blanks included, becomes FALSE, so later
// comparisons can be exact.
QString importaPlanilhaFlag(const QVariant &v)
{
    return v.toString().trimmed().compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0 ? QStringLiteral("TRUE")
                                                                                            : QStringLiteral("FALSE");
}

// Reads one entry with its splits through the statement the caller prepared once. The join repeats
// the entry on each split's row, and an empty result means that the entry no longer exists.
std::optional<ImportaPlanilhaLinha> importaPlanilhaLe(Sql::Statement &st, int planilha, qint64 chave)
{
    st.exec({planilha, chave});
    Sql::Statement &q = st;
    std::optional<ImportaPlanilhaLinha> out;
    while (q.next()) {
        // The entry's own columns are equal on all its rows, so they are taken from the first one
        // only.
        if (!out) {
            ImportaPlanilhaLinha r;
            r.planilha = planilha;
            r.chave = chave;
            r.plano = q.value(0).toInt();
            r.debito = q.value(1).toInt();
            r.credito = q.value(2).toInt();
            r.planoHist = q.value(3).toInt();
            r.historico = q.value(4).toInt();
            r.data = Dialect::toDate(q.value(5));
            r.valor = Currency::fromRaw(q.value(6).toLongLong());
            r.complemento = q.value(7).toString();
            r.lote = q.value(8).toString().trimmed();
            r.terceiroD = q.value(9).toInt();
            r.terceiroC = q.value(10).toInt();
            r.formula = q.value(11).toString().trimmed();
            r.contabilizacao = q.value(12).toInt();
            r.descricao = q.value(13).toString();
            r.dcto = q.value(14).toString().trimmed();
            // The seven flags are columns 15 to 21; the split columns start at 22.
            for (int i = 0; i < 7; ++i)
                r.flags[size_t(i)] = importaPlanilhaFlag(q.value(15 + i));
            out = std::move(r);
        }
        // An entry without splits still yields one row from the left join, with the split columns
        // NULL.
        if (q.value(23).isNull())
            continue; // no split (left join)
        ImportaPlanilhaLinha::Rateio rt;
        rt.centro = q.value(22).toInt();
        rt.tpcc = q.value(23).toInt();
        rt.debCre = q.value(24).toInt();
        rt.valor = Currency::fromRaw(q.value(25).toLongLong());
        // Percentages are parsed from their database text, whereas the values above are already
        // raw scaled integers.
        if (!q.value(26).isNull())
            rt.percentual = Currency::parseDb(q.value(26).toString());
        out->rateios.push_back(rt);
    }
    return out;
}

// importaPlanilhaLe reads these columns by position, so a column added in the middle shifts every
// index after it. The ORDER BY gives the splits a fixed order by side and cost centre.
const QString &importaPlanilhaSqlLinha()
{
    static const QString sql = QStringLiteral(
        "SELECT T.BDCODPLAPADRAO, T.BDDEBITO, T.BDCREDITO, T.BDCODHIST, T.BDCODTPHI, T.BDDATA, T.BDVALOR, T.BDCOMPL, "
        "T.BDLOTE, T.BDCODTERCEIROD, T.BDCODTERCEIROC, T.BDFORMULA, T.BDCONTABILIZACAO, T.BDDESCRICAO, T.BDDCTO, "
        "T.BDDLPA, T.BDDMPL, T.BDDOAR, T.BDDFC, T.BDDVA, T.BDBE, T.BDLALUR, "
        "C.BDCODCENTRO, C.BDCODTPCC, C.BDDEBCRE, C.BDVALOR, C.BDPERCENTUAL "
        "FROM ZORV_PLANILHAS_TLAN T LEFT JOIN ZORV_PLANILHAS_TLCC C "
        "ON C.BDCODPLANILHA = T.BDCODPLANILHA AND C.BDCHAVE = T.BDCHAVE "
        "WHERE T.BDCODPLANILHA = ? AND T.BDCHAVE = ? ORDER BY C.BDDEBCRE, C.BDCODTPCC");
    return sql;
}

// The splits of one side for the entry value. A value that came from the
// formula is divided again by the split's percentages (a split without a
// percentage keeps the share its stored value had of the stored value); a
// stored value keeps the stored split values.
void importaPlanilhaRateios(const ImportaPlanilhaLinha &r, int centroPlanilha, bool porFormula, Currency valor,
                            std::vector<RateioCentroCusto> &out)
{
    // Each side is divided over the full entry value by itself, so debit splits take nothing from
    // the credit ones.
    for (int lado : {0, 1}) {
        std::vector<const ImportaPlanilhaLinha::Rateio *> doLado;
        for (const auto &rt : r.rateios)
            if (rt.debCre == lado)
                doLado.push_back(&rt);
        if (doLado.empty())
            continue;
        std::vector<Currency> percentuais;
        // With a stored entry value of 200 and a stored split of 50, a split without a percentage
        // counts as 25 %.
        for (const auto *rt : doLado)
            percentuais.push_back(rt->percentual ? *rt->percentual : rateio::Percentual(r.valor, rt->valor));
        std::vector<Currency> valores;
        // Percentages and values follow the order of doLado, which lets the loop below join them
        // by index.
        if (porFormula)
            valores = rateio::Divide(valor, percentuais, rateio::ToleranciaPlanilha());
        else
            for (const auto *rt : doLado)
                valores.push_back(rt->valor);
        for (size_t i = 0; i < doLado.size(); ++i) {
            RateioCentroCusto rc;
            rc.debCre = lado;
            // A split that names no centre plan takes the template's.
            rc.centro = doLado[i]->centro > 0 ? doLado[i]->centro : centroPlanilha;
            rc.tpcc = doLado[i]->tpcc;
            rc.valor = valores[i];
            rc.percentual = percentuais[i].toDouble();
            out.push_back(rc);
        }
    }
}

} // namespace

// inconsistencias may be null: errors then show only in the result, and the import is refused all
// the same.
TImportaPlanilhaLancamentos::TImportaPlanilhaLancamentos(QObject *owner, int empresa,
                                                         TInconsistencias_QZM *inconsistencias)
    : m_owner(owner), m_empresa(empresa), m_inconsistencias(inconsistencias)
{
}

TImportaPlanilhaLancamentos::~TImportaPlanilhaLancamentos() = default;

// A connection set explicitly wins; otherwise the owner's is looked up at each call, which throws
// when no database is open.
Connection &TImportaPlanilhaLancamentos::conexao() const { return m_conn ? *m_conn : ConexaoDoDono(m_owner); }

std::vector<TPlanilhaDaEmpresa> TImportaPlanilhaLancamentos::PlanilhasDaEmpresa(Connection &c, int empresa,
                                                                                int referencia)
{
    // Without a positive reference month the current one from GetRefMicro is used.
    const int ref = referencia > 0 ? referencia : GetRefMicro();
    std::vector<TPlanilhaDaEmpresa> out;
    // The company is bound twice, once for the join and once for the subquery that finds its
    // latest register.
    QSqlQuery q = Sql::query(c, SqlPlanilhasDaEmpresa(),
        {empresa, empresa, ref});
    while (q.next())
        out.push_back({q.value(0).toInt(), q.value(1).toString()});
    return out;
}

// Left joins keep entries that lack a debit, a credit or a history. BDCHECK is a constant 0 that
// gives the list a selection column, and the template code is the one parameter.
QString TImportaPlanilhaLancamentos::SqlLancamentosPlanilha()
{
    return QStringLiteral(
        "SELECT 0 AS BDCHECK, T.BDCHAVE, T.BDDATA, T.BDLOTE, T.BDDEBITO, D.BDCTALON AS BDCTALOND, D.BDNOMCTA AS BDNOMCTAD, "
        "T.BDCREDITO, C.BDCTALON AS BDCTALONC, C.BDNOMCTA AS BDNOMCTAC, T.BDVALOR, T.BDCODTPHI, H.BDNOME AS BDNOMEHIST, "
        "T.BDCOMPL, T.BDFORMULA, T.BDCONTABILIZACAO, T.BDCODTERCEIROD, T.BDCODTERCEIROC, T.BDCODHIST, "
        "T.BDCODPLANILHA, T.BDCODPLAPADRAO, T.BDDESCRICAO "
        "FROM ZORV_PLANILHAS_TLAN T "
        "LEFT JOIN PLANOS_TPLA D ON D.BDCODPLAPADRAO = T.BDCODPLAPADRAO AND D.BDCODTPLA = T.BDDEBITO "
        "LEFT JOIN PLANOS_TPLA C ON C.BDCODPLAPADRAO = T.BDCODPLAPADRAO AND C.BDCODTPLA = T.BDCREDITO "
        "LEFT JOIN HIST_TPHI H ON H.BDCODHIST = T.BDCODHIST AND H.BDCODTPHI = T.BDCODTPHI "
        "WHERE T.BDCODPLANILHA = ?");
}

// The company's register is the latest one not after the reference: with registers 201501 and
// 201601, reference 201512 uses the first. Chart and history plan must match, NULL counting as 0;
// a template without a centre plan fits any company, otherwise that must match too.
QString TImportaPlanilhaLancamentos::SqlPlanilhasDaEmpresa()
{
    return QStringLiteral(
        "SELECT P.BDCODPLANILHA, P.BDNOME FROM ZORV_BASE_TPLANILHAS P "
        "JOIN TEMPRESAS_REF R ON R.BDCODEMP = ? AND R.BDREFEMP = "
        "(SELECT MAX(R2.BDREFEMP) FROM TEMPRESAS_REF R2 WHERE R2.BDCODEMP = ? AND R2.BDREFEMP <= ?) "
        "WHERE COALESCE(P.BDCODPLAPADRAO, 0) = COALESCE(R.BDCODPLAPADRAO, 0) "
        "AND COALESCE(P.BDCODHIST, 0) = COALESCE(R.BDCODHIST, 0) "
        "AND (COALESCE(P.BDCODCENTROS, 0) = 0 OR P.BDCODCENTROS = R.BDCODCENTROS) "
        "ORDER BY P.BDCODPLANILHA");
}

QString TImportaPlanilhaLancamentos::LinhaBloqueio(qint64 chavePlanilha, const QDate &data)
{
    return QStringLiteral("Lançamento com a chave ") + QString::number(chavePlanilha) + QStringLiteral(" na data \"") +
           data.toString(QStringLiteral("dd/MM/yyyy")) +
           QStringLiteral("\", não pode ser importado pois o mesmo está bloqueado.");
}

// Bad dates, failed formulas and a batch the entry manager rejects come back in the result and the
// inconsistency list. Other exceptions leave the method and undo the transaction.
TResultadoImportacaoPlanilha TImportaPlanilhaLancamentos::Importa(const std::vector<TLinhaImportacaoPlanilha> &linhas)
{
    TResultadoImportacaoPlanilha res;
    Connection &c = conexao();
    // Sets the flag even without a list to write to, because the flag is what refuses the import
    // later.
    auto erro = [&](const QString &texto) {
        res.inconsistente = true;
        if (m_inconsistencias)
            m_inconsistencias->Add_Erro(texto);
    };

    TAvaliaFormulaPlanilha avalia = m_avalia;
    std::unique_ptr<TParserPlanilhaZorvanta> parser;
    // Without an evaluator set by the caller, formulas go to a parser created at the first one, so
    // an import of plain values never builds it.
    if (!avalia) {
        avalia = [&](int planilha, const QString &formula, int empresa, const QDate &data) {
            if (!parser)
                parser = std::make_unique<TParserPlanilhaZorvanta>(m_owner.data(), &c);
            // The parser is shared by the entries, so company and date are set again before each
            // formula.
            parser->setEmpresa(empresa);
            parser->setData(data);
            return parser->execute(planilha, formula, true);
        };
    }

    // A lock answer per (date, accounts, participant): a template of many
    // entries asks the same few questions again and again.
    std::map<std::tuple<QDate, int, int, int>, bool> bloqueios;
    // Messages are switched off during the loop, so a locked entry goes to the result list rather
    // than interrupting the user; the former setting is kept for the end.
    const bool mostrava = m_verificador && m_verificador->ShowMessages();
    if (m_verificador)
        m_verificador->SetShowMessages(false);
    // The company is left out of the key because it is the same for the whole import.
    auto bloqueado = [&](const QDate &d, int debito, int credito, int participante) {
        const auto k = std::make_tuple(d, debito, credito, participante);
        if (auto it = bloqueios.find(k); it != bloqueios.end())
            return it->second;
        QList<int> contas;
        // An entry with one side only asks about that account; code 0 is not an account.
        for (int conta : {debito, credito})
            if (conta > 0)
                contas << conta;
        bool b;
        if (m_verificador) {
            TVerificacaoBloqueio p;
            p.empresa = m_empresa;
            p.dataInicial = d;
            p.dataFinal = d;
            p.tela = QStringLiteral("frLancamento");
            p.usuario = hostGlobals().WP_CODIGOUSUARIO;
            p.sistema = tsZorvanta;
            p.contas = contas;
            p.participante = participante;
            b = m_verificador->Verificar(p);
        } else {
            TFiltroBloqueio f;
            f.empresas = {m_empresa};
            f.dataInicial = d;
            f.dataFinal = d;
            f.tela = QStringLiteral("frLancamento");
            f.sistema = tsZorvanta;
            f.usuario = hostGlobals().WP_CODIGOUSUARIO;
            f.contas = contas;
            f.participante = participante;
            // This path has no yes-or-no answer: a non-empty message means locked.
            b = !VerificacaoBloqueioLancamento::Verifica(c, f, false, false).mensagem.isEmpty();
        }
        bloqueios.emplace(k, b);
        return b;
    };
    // Puts the message setting back on every way out, refusals and exceptions included.
    struct Restaura {
        TVerificadorBloqueio *v;
        bool mostrava;
        ~Restaura()
        {
            if (v)
                v->SetShowMessages(mostrava);
        }
    } restaura{m_verificador, mostrava};

    // Opened before the reading starts, so templates, formulas, posting and the later updates
    // share one transaction; leaving without the commit undoes it.
    Transaction tx(c);
    Sql::Statement leLinha(c, importaPlanilhaSqlLinha());
    std::map<int, int> centrosPlanilha;
    // Looks up a template's centre plan once and remembers it, also when the answer is NULL and
    // therefore 0.
    auto centroDaPlanilha = [&](int planilha) {
        auto it = centrosPlanilha.find(planilha);
        if (it == centrosPlanilha.end())
            it = centrosPlanilha
                     .emplace(planilha, Sql::scalar(c,
                                                    QStringLiteral("SELECT BDCODCENTROS FROM ZORV_BASE_TPLANILHAS "
                                                                   "WHERE BDCODPLANILHA = ?"),
                                                    {planilha})
                                            .toInt())
                     .first;
        return it->second;
    };

    TSubstituiAsterisco asterisco(m_owner.data());
    asterisco.SetConnection(&c);

    // These three lists grow together at the end of the loop, so one index names the same entry in
    // each.
    std::vector<Lancamento> lancamentos;
    std::vector<std::array<QString, 7>> flags;
    std::vector<std::pair<int, qint64>> origens; // template code and key of each entry
    for (const TLinhaImportacaoPlanilha &linha : linhas) {
        std::optional<ImportaPlanilhaLinha> r = importaPlanilhaLe(leLinha, linha.planilha, linha.chave);
        if (!r)
            continue; // the template entry is gone
        // A valid date given on the line wins, and the general date change is then ignored for
        // that entry.
        const QDate data = linha.data.isValid() ? linha.data : NovaDataPlanilha(r->data, m_alteracao);
        if (!data.isValid()) {
            erro(QStringLiteral("Planilha %1, chave %2: lançamento sem data.").arg(r->planilha).arg(r->chave));
            continue;
        }
        // A lock question carries one participant, so the entry is asked about twice. With equal
        // participants the second answer comes from the map.
        if (bloqueado(data, r->debito, r->credito, r->terceiroD) || bloqueado(data, r->debito, r->credito, r->terceiroC)) {
            // A lock is not an error: the entry is left out and the others go on, unless the
            // all-or-nothing test below refuses them.
            res.bloqueados << LinhaBloqueio(r->chave, data);
            continue;
        }

        Lancamento l;
        l.empresa = m_empresa;
        l.data = data;
        l.debito = r->debito;
        // A participant is kept only on a side that has an account.
        l.terceiroDebito = r->debito > 0 ? r->terceiroD : 0;
        l.credito = r->credito;
        l.terceiroCredito = r->credito > 0 ? r->terceiroC : 0;
        l.planoHistorico = r->planoHist;
        l.historico = r->historico;
        l.loteTexto = r->lote;
        l.contabilizacao = r->contabilizacao;
        l.documento = r->dcto;
        l.tipoLancamento = C_TIPOLAN_PLANILHA;
        const bool porFormula = !r->formula.isEmpty();
        if (porFormula) {
            if (!avalia) {
                erro(QStringLiteral("Planilha %1, chave %2: não há avaliador de fórmulas.").arg(r->planilha).arg(r->chave));
                continue;
            }
            try {
                // Rounded to cents before the complement and the splits use it, so both work from
                // the value that is posted.
                l.valor = avalia(r->planilha, r->formula, m_empresa, data).rounded(2);
            } catch (const EZorvanta &e) {
                // The loop goes on after a failed formula, so one run reports the problems of all
                // the chosen entries.
                erro(QStringLiteral("Planilha %1, chave %2: %3").arg(r->planilha).arg(r->chave).arg(e.message()));
                continue;
            }
        } else {
            l.valor = r->valor;
        }
        // The complement's variables name this entry: its date and value,
        // not the template row's.
        asterisco.InicializaVariaveis(false);
        asterisco.SetHistorico(r->planoHist, r->historico);
        asterisco.SetPlanoContas(r->plano);
        asterisco.SetData(data);
        asterisco.SetDebito(r->debito);
        asterisco.SetCredito(r->credito);
        asterisco.SetParticipanteDebito(r->terceiroD);
        asterisco.SetParticipanteCredito(r->terceiroC);
        asterisco.SetDocumento(r->dcto);
        asterisco.SetComplemento(r->complemento);
        asterisco.SetLote(r->lote);
        asterisco.SetValor(l.valor);
        asterisco.FCodPlanilha = r->planilha;
        asterisco.SetPulaComplemento(true);
        asterisco.SetSubstituiComplemento(true);
        // Comes after the setters and after the value is known, since the text is built from what
        // they stored.
        l.complemento = asterisco.GetComplementoAsterisco(m_empresa, QString(), 0);
        // A description made only of blanks counts as none; any other is kept untrimmed.
        l.notaExplicativa = r->descricao.trimmed().isEmpty() ? QString() : r->descricao;
        importaPlanilhaRateios(*r, centroDaPlanilha(r->planilha), porFormula, l.valor, l.rateios);

        lancamentos.push_back(std::move(l));
        flags.push_back(r->flags);
        origens.emplace_back(r->planilha, r->chave);
    }

    // Refuses the import: counts, keys and dates are cleared, while the locked lines and the error
    // flag stay for the caller.
    auto falha = [&]() {
        // Lock lines go with the refusal so the user sees every reason.
        if (m_inconsistencias)
            for (const QString &b : res.bloqueados)
                m_inconsistencias->Add_Atencao(b);
        res.importados = 0;
        res.chaves.clear();
        res.dataInicial = res.dataFinal = QDate();
        return res; // tx rolls back
    };
    // Nothing has been posted at this point, so the refusal costs only the reading.
    if (res.inconsistente || (m_tudoOuNada && !res.bloqueados.isEmpty()))
        return falha();

    if (!lancamentos.empty()) {
        TLancamentoMGR mgr(m_owner.data());
        // The batch must run on this connection to belong to the transaction opened above.
        mgr.SetConnection(&c);
        try {
            mgr.LancarLote(lancamentos);
        } catch (const ELancamento &e) {
            // "Lançamento n do lote: …": name the template entry instead.
            static const QRegularExpression re(QStringLiteral("^Lançamento (\\d+) do lote: "));
            const QRegularExpressionMatch m = re.match(e.mensagem());
            QString texto = e.mensagem();
            if (m.hasMatch()) {
                // The message counts from 1 and the list from 0, so entry 3 is origens[2]. A
                // number of 0 wraps to a huge index and fails the bounds test, leaving the message
                // as it was.
                const size_t i = size_t(m.captured(1).toInt() - 1);
                if (i < origens.size())
                    texto = QStringLiteral("Planilha %1, chave %2: ").arg(origens[i].first).arg(origens[i].second) +
                            texto.mid(m.capturedLength());
            }
            erro(texto);
            return falha();
        }
        // The flags are not part of the entries handed to the batch, so they are written
        // afterwards by company and key.
        Sql::Statement marca(c, QStringLiteral("UPDATE ZORV_EMPRESAS_TLAN SET BDDLPA = ?, BDDMPL = ?, BDDOAR = ?, "
                                               "BDDFC = ?, BDDVA = ?, BDBE = ?, BDLALUR = ? "
                                               "WHERE BDCODEMP = ? AND BDCHAVE = ?"));
        for (size_t i = 0; i < lancamentos.size(); ++i) {
            const Lancamento &l = lancamentos[i];
            // The keys exist only after the batch has been posted, which fills them into the same
            // list.
            res.chaves.push_back(l.chave);
            // Widens the range to the earliest and latest dates, because the entries come in the
            // order of the lines and not by date.
            if (!res.dataInicial.isValid() || l.data < res.dataInicial)
                res.dataInicial = l.data;
            if (!res.dataFinal.isValid() || l.data > res.dataFinal)
                res.dataFinal = l.data;
            bool algum = false;
            QVariantList p;
            for (const QString &f : flags[i]) {
                p << f;
                algum = algum || f == QLatin1String("TRUE");
            }
            if (!algum)
                continue; // the columns' default already says FALSE
            p << l.empresa << l.chave;
            marca.exec(p);
        }
        res.importados = int(lancamentos.size());
        if (m_gerarTransacao) {
            std::unique_ptr<TZORV_EMPRESAS_TVINCTRANSACAOMGR> tr(TZORV_EMPRESAS_TVINCTRANSACAOMGR::CreateMgr(m_owner.data(), true));
            // On the same connection the generator sees the entries not yet committed, and a
            // failure in it undoes them as well.
            tr->SetConnection(&c);
            tr->GerarTransacoes(m_owner.data(), m_empresa, res.dataInicial, res.dataFinal, 0, false, true, false,
                                nullptr, 0);
        }
    }
    // Also reached when no entry was left to post, for example with all of them locked and
    // all-or-nothing off; the result then has importados at 0 and the locked lines.
    tx.commit();
    return res;
}

} // namespace zorv
