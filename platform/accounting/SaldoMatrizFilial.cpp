#include "platform/accounting/SaldoMatrizFilial.h"

#include "platform/accounting/SaldosMGR.h"
#include "platform/accounting/TTiposLancamentos.h"
#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"
#include "platform/db/StoredProcedures.h"
#include "platform/rtl/ListaInteiros.h"
#include "platform/rtl/Periods.h"

#include <QSqlQuery>

#include <algorithm>

namespace zorv {

namespace {

struct SaldoMFDebCre {
    Currency debitos, creditos;
};

int saldoMFMesAnterior(int yyyymm) { return yyyymm % 100 == 1 ? (yyyymm / 100 - 1) * 100 + 12 : yyyymm - 1; }

QDate saldoMFUltimoDia(const QDate &d) { return QDate(d.year(), d.month(), d.daysInMonth()); }

// " AND <alias>BDCONTABILIZACAO IN (0, ?)" for the fiscal or corporate book;
// every book otherwise.
QString saldoMFCondicaoLivro(int livro, const QString &alias, QVariantList &params)
{
    if (livro != 1 && livro != 2)
        return QString();
    params << livro;
    return QStringLiteral(" AND %1BDCONTABILIZACAO IN (0, ?)").arg(alias);
}

// The analytic accounts that stand for the accounts asked: an analytic one
// itself, a synthetic or consolidated one those under its classification.
QList<int> saldoMFContasAnaliticas(Connection &c, int plano, const QList<int> &pedidas)
{
    struct ContaPlano {
        int codigo;
        QString classificacao;
        int tipo;
    };
    QVariantList params{plano};
    params += valores(pedidas);
    QSqlQuery q = Sql::query(c,
                             QStringLiteral("SELECT BDCODTPLA, BDCTALON, BDTIPCTA FROM PLANOS_TPLA "
                                            "WHERE BDCODPLAPADRAO = ? AND BDCODTPLA IN (%1)")
                                 .arg(Sql::marcadores(pedidas.size())),
                             params);
    QList<ContaPlano> achadas;
    while (q.next())
        achadas << ContaPlano{q.value(0).toInt(), q.value(1).toString().trimmed(), q.value(2).toInt()};
    for (int conta : pedidas) {
        const bool existe = std::any_of(achadas.cbegin(), achadas.cend(), [conta](const ContaPlano &a) { return a.codigo == conta; });
        if (!existe)
            throw ESaldoMatrizFilial(
                QStringLiteral("A conta %1 não existe no plano de contas %2.").arg(conta).arg(plano));
    }

    QList<int> analiticas;
    QStringList raizes;
    for (const ContaPlano &a : achadas) {
        if (a.tipo == 1) {
            if (!analiticas.contains(a.codigo))
                analiticas << a.codigo;
        } else if (!a.classificacao.isEmpty()) {
            raizes << a.classificacao + QLatin1Char('.');
        }
    }
    if (!raizes.isEmpty()) {
        // A chart has a few thousand accounts at most: reading its analytic
        // ones once is cheaper than one statement per synthetic account.
        QSqlQuery t = Sql::query(c,
                                 QStringLiteral("SELECT BDCODTPLA, BDCTALON FROM PLANOS_TPLA "
                                                "WHERE BDCODPLAPADRAO = ? AND BDTIPCTA = 1"),
                                 {plano});
        while (t.next()) {
            const QString cl = t.value(1).toString().trimmed();
            const int codigo = t.value(0).toInt();
            for (const QString &raiz : raizes) {
                if (cl.startsWith(raiz)) {
                    if (!analiticas.contains(codigo))
                        analiticas << codigo;
                    break;
                }
            }
        }
    }
    return analiticas;
}

// Debits and credits of the entries dated from de to ate on the accounts,
// each side by its own account index; somenteZeramentos keeps only the
// year-end closings.
SaldoMFDebCre saldoMFLancamentos(Connection &c, const QList<int> &empresas, const QList<int> &contas, int livro,
                                 const QDate &de, const QDate &ate, bool somenteZeramentos)
{
    SaldoMFDebCre r;
    if (de > ate)
        return r;
    static const char *const lados[] = {"BDDEBITO", "BDCREDITO"};
    QStringList partes;
    QVariantList params;
    for (int lado = 0; lado < 2; ++lado) {
        QString s = QStringLiteral("SELECT %1 AS BDLADO, CAST(COALESCE(SUM(L.BDVALOR), 0) AS BIGINT) AS BDSOMA "
                                   "FROM ZORV_EMPRESAS_TLAN L WHERE L.BDCODEMP IN (%2) AND L.%3 IN (%4) "
                                   "AND L.BDDATA BETWEEN ? AND ?")
                        .arg(lado)
                        .arg(Sql::marcadores(empresas.size()), QLatin1String(lados[lado]), Sql::marcadores(contas.size()));
        params += valores(empresas);
        params += valores(contas);
        params << Dialect::dateValue(de) << Dialect::dateValue(ate);
        s += saldoMFCondicaoLivro(livro, QStringLiteral("L."), params);
        if (somenteZeramentos) {
            s += QStringLiteral(" AND L.BDTIPOLAN = ?");
            params << TTiposLancamentos::getCodigoTipoLancamento(tlZeramento);
        }
        partes << s;
    }
    QSqlQuery q = Sql::query(c, partes.join(QStringLiteral(" UNION ALL ")), params);
    while (q.next()) {
        const Currency v = Currency::fromRaw(q.value(1).toLongLong());
        (q.value(0).toInt() == 0 ? r.debitos : r.creditos) += v;
    }
    return r;
}

// The kept balances of the accounts: the previous balance (debit minus
// credit) of the months before mesIni — the yearly sums for the years
// before mesIni's year, the monthly ones of its earlier months — and the
// debits and credits of the months movDe to movAte.
struct SaldoMFMantido {
    Currency anterior, debitos, creditos;
};

SaldoMFMantido saldoMFMantidos(Connection &c, const QList<int> &empresas, const QList<int> &contas, int livro,
                               int mesIni, int movDe, int movAte)
{
    const int ano = mesIni / 100;
    const int primeiroMes = ano * 100 + 1;
    const int mesAnterior = saldoMFMesAnterior(mesIni);
    QVariantList params;
    params += valores(empresas);
    params += valores(contas);
    params << ano;
    QString anos = QStringLiteral("SELECT BDVLRDEB - BDVLRCRE AS BDANT, 0 AS BDDEB, 0 AS BDCRE FROM ZORV_SALDOS_ANO "
                                  "WHERE BDCODEMP IN (%1) AND BDCODTPLA IN (%2) AND BDANO < ?")
                       .arg(Sql::marcadores(empresas.size()), Sql::marcadores(contas.size()));
    anos += saldoMFCondicaoLivro(livro, QString(), params);
    params << primeiroMes << mesAnterior << movDe << movAte << movDe << movAte;
    params += valores(empresas);
    params += valores(contas);
    params << std::min(primeiroMes, movDe) << std::max(mesAnterior, movAte);
    QString meses = QStringLiteral("SELECT CASE WHEN BDANOMES BETWEEN ? AND ? THEN BDVLRDEB - BDVLRCRE ELSE 0 END, "
                                   "CASE WHEN BDANOMES BETWEEN ? AND ? THEN BDVLRDEB ELSE 0 END, "
                                   "CASE WHEN BDANOMES BETWEEN ? AND ? THEN BDVLRCRE ELSE 0 END "
                                   "FROM ZORV_SALDOS WHERE BDCODEMP IN (%1) AND BDCODTPLA IN (%2) "
                                   "AND BDANOMES BETWEEN ? AND ?")
                        .arg(Sql::marcadores(empresas.size()), Sql::marcadores(contas.size()));
    meses += saldoMFCondicaoLivro(livro, QString(), params);
    const QString sql = QStringLiteral("SELECT CAST(COALESCE(SUM(BDANT), 0) AS BIGINT), CAST(COALESCE(SUM(BDDEB), 0) AS BIGINT), "
                                       "CAST(COALESCE(SUM(BDCRE), 0) AS BIGINT) FROM (") +
                        anos + QStringLiteral(" UNION ALL ") + meses + QStringLiteral(") X");
    QSqlQuery q = Sql::query(c, sql, params);
    SaldoMFMantido r;
    if (q.next()) {
        r.anterior = Currency::fromRaw(q.value(0).toLongLong());
        r.debitos = Currency::fromRaw(q.value(1).toLongLong());
        r.creditos = Currency::fromRaw(q.value(2).toLongLong());
    }
    return r;
}

QDate saldoMFData(const QVariant &v, const char *qual)
{
    QDate d;
    if (v.metaType().id() == QMetaType::QDate)
        d = v.toDate();
    else if (v.metaType().id() == QMetaType::QDateTime)
        d = v.toDateTime().date();
    else {
        QString texto = v.toString().trimmed();
        if (texto.size() >= 2 && texto.startsWith(QLatin1Char('\'')) && texto.endsWith(QLatin1Char('\'')))
            texto = texto.mid(1, texto.size() - 2);
        d = QDate::fromString(texto, Qt::ISODate);
        if (!d.isValid())
            d = QDate::fromString(texto, QStringLiteral("MM/dd/yyyy"));
    }
    if (!d.isValid())
        throw EDatabase(QStringLiteral("%1: data %2 inválida.").arg(SaldoMatrizFilial::Nome(), QString::fromLatin1(qual)));
    return d;
}

// SP_RETORNA_SALDO_MATRIZFILIAL_X: see SaldoMatrizFilial.h for the arguments.
ResultRows saldoMFProcedimento(Connection &c, const QVariantList &args)
{
    if (args.size() != 12)
        throw EDatabase(QStringLiteral("%1 espera 12 parâmetros, recebeu %2.").arg(SaldoMatrizFilial::Nome()).arg(args.size()));
    ParametrosSaldoMatrizFilial p;
    p.empresa = args.at(0).toInt();
    QString empresas = args.at(1).toString().trimmed();
    if (empresas.size() >= 2 && empresas.startsWith(QLatin1Char('\'')) && empresas.endsWith(QLatin1Char('\'')))
        empresas = empresas.mid(1, empresas.size() - 2);
    const ListaInteiros lista = lerListaInteiros(empresas, QStringLiteral("empresas"));
    if (!lista.erro.isEmpty())
        throw EDatabase(lista.erro);
    p.empresas = lista.valores;
    p.contas = {args.at(2).toInt()};
    p.dataInicial = saldoMFData(args.at(3), "inicial");
    p.dataFinal = saldoMFData(args.at(4), "final");
    p.ignoraZeramento = args.at(5).toInt() != 0;
    p.livro = args.at(10).isNull() ? 1 : args.at(10).toInt();
    const ResultadoSaldoMatrizFilial s = SaldoMatrizFilial::Calcula(c, p);
    ResultRows r;
    r.columns = QStringList{QStringLiteral("SALDO_DEB"), QStringLiteral("SALDO_CRE"), QStringLiteral("SALDO_ATUAL"),
                            QStringLiteral("SALDO_ANTERIOR"), QStringLiteral("MOVIMENTO")};
    r.rows << QVariantList{QVariant::fromValue(s.debitos), QVariant::fromValue(s.creditos), QVariant::fromValue(s.atual),
                           QVariant::fromValue(s.anterior), QVariant::fromValue(s.movimento())};
    return r;
}

} // namespace

const QString &SaldoMatrizFilial::Nome()
{
    static const QString n = QStringLiteral("SP_RETORNA_SALDO_MATRIZFILIAL_X");
    return n;
}

void SaldoMatrizFilial::Registra()
{
    if (StoredProcedures::isRegistered(Nome()))
        return;
    try {
        StoredProcedures::registerProcedure(Nome(), saldoMFProcedimento);
    } catch (const EDatabase &) {
        // Registered meanwhile by another thread: the same routine.
        if (!StoredProcedures::isRegistered(Nome()))
            throw;
    }
}

void SaldoMatrizFilial::Remove() { StoredProcedures::unregisterProcedure(Nome()); }

ResultadoSaldoMatrizFilial SaldoMatrizFilial::Calcula(Connection &c, const ParametrosSaldoMatrizFilial &p)
{
    if (p.empresa <= 0)
        throw ESaldoMatrizFilial(QStringLiteral("Informe a empresa do saldo."));
    if (p.contas.isEmpty())
        throw ESaldoMatrizFilial(QStringLiteral("Informe a conta do saldo."));
    if (!p.dataInicial.isValid() || !p.dataFinal.isValid())
        throw ESaldoMatrizFilial(QStringLiteral("Informe as datas inicial e final do saldo."));
    if (p.dataFinal < p.dataInicial)
        throw ESaldoMatrizFilial(QStringLiteral("A data final deve ser posterior ou igual à data inicial."));
    const int plano = TSaldosContabeis::PlanoDaEmpresa(c, p.empresa);
    if (plano <= 0)
        throw ESaldoMatrizFilial(QStringLiteral("A empresa %1 não tem plano de contas.").arg(p.empresa));

    QList<int> empresas;
    for (int e : p.empresas)
        if (e > 0 && !empresas.contains(e))
            empresas << e;
    if (empresas.isEmpty())
        empresas << p.empresa;

    ResultadoSaldoMatrizFilial r;
    const QList<int> contas = saldoMFContasAnaliticas(c, plano, p.contas);
    if (contas.isEmpty())
        return r; // a synthetic account with nothing under it

    // With K(m) the kept sums of month m and E[a, b] those of the entries
    // dated a to b: the previous balance is K(months before the first) +
    // E[first day of its month, day before it], and the movement
    // K(first month .. last month) - E[first day of the first month, day
    // before the initial date] - E[day after the final date, end of its
    // month]. A partial last month is read from its smaller part.
    const QDate ini = p.dataInicial, fim = p.dataFinal;
    const int mesIni = anoMes(ini), mesFim = anoMes(fim);
    int movAte = mesFim;
    SaldoMFDebCre antesDoInicio, depoisDoFim, parteDoFim;
    if (ini.day() != 1)
        antesDoInicio = saldoMFLancamentos(c, empresas, contas, p.livro, QDate(ini.year(), ini.month(), 1), ini.addDays(-1), false);
    const bool fimInteiro = fim.day() == fim.daysInMonth();
    bool somaParteDoFim = false;
    if (!fimInteiro) {
        if (fim.day() * 2 > fim.daysInMonth() || mesIni == mesFim) {
            depoisDoFim = saldoMFLancamentos(c, empresas, contas, p.livro, fim.addDays(1), saldoMFUltimoDia(fim), false);
        } else {
            // The last month's first days are fewer than its last ones: its
            // kept sums stay out and its entries up to the final date come in.
            movAte = saldoMFMesAnterior(mesFim);
            somaParteDoFim = true;
            parteDoFim = saldoMFLancamentos(c, empresas, contas, p.livro, QDate(fim.year(), fim.month(), 1), fim, false);
        }
    }
    const SaldoMFMantido k = saldoMFMantidos(c, empresas, contas, p.livro, mesIni, mesIni, movAte);

    r.anterior = k.anterior + antesDoInicio.debitos - antesDoInicio.creditos;
    r.debitos = k.debitos - antesDoInicio.debitos - depoisDoFim.debitos;
    r.creditos = k.creditos - antesDoInicio.creditos - depoisDoFim.creditos;
    if (somaParteDoFim) {
        r.debitos += parteDoFim.debitos;
        r.creditos += parteDoFim.creditos;
    }
    if (p.ignoraZeramento) {
        const SaldoMFDebCre z = saldoMFLancamentos(c, empresas, contas, p.livro, ini, fim, true);
        r.debitos -= z.debitos;
        r.creditos -= z.creditos;
    }
    r.atual = r.anterior + r.debitos - r.creditos;
    return r;
}

} // namespace zorv
