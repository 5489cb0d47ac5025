/*
 * Completes the sample database with what an ECD export needs: accountant, responsible partner,
 * registry numbers, statement formulas, year-end closings and entry links, plus a file for the
 * year before the sample. One transaction spans all the database work. Closings are computed from
 * the posted entries by summing each result account per cost centre and posting the opposite
 * amounts in one batch. They must come before the linking step, which has to cover them too, and
 * the registers must be in place before the file is generated.
 */
#include "platform/accounting/DemoExportacaoECD.h"

#include "platform/accounting/DemoDatabase.h"
#include "platform/accounting/TLancamentoMGR.h"
#include "platform/accounting/TPlanoFormulaMGR.h"
#include "platform/accounting/TTiposLancamentos.h"
#include "platform/accounting/TZORV_EMPRESAS_TVINCTRANSACAOMGR.h"
#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "platform/legal/TExportacaoSpedZorvDBMGR.h"
#include "platform/rtl/Documentos.h"
#include "platform/rtl/Periods.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QStandardPaths>
#include <QList>
#include <QMap>
#include <QSet>

#include <algorithm>

namespace zorv::demoExportacaoECD {

namespace {

// The head offices' NIRE at the registry office, by company.
const struct {
    // Code of the head office; its branches are reached through BDCODMATRIZ, so they need no row
    // here.
    int empresa;
    const char *nire;
} kNiresDemoECD[] = {{1, "35212345678"}, {4, "31298765432"}};

// Three steps in a fixed order: the accountant, the missing dated rows, then the accountant's code
// on all dated rows. Setting the code last lets one update serve both the rows that existed and
// those just added.
void criaContador(Connection &c)
{
    Sql::exec(c,
              QStringLiteral("INSERT INTO TCONTADOR_PADRAO (BDCODCONT, BDNOMECONT, BDCPFCONT, BDQUALIFICACAOSOC, BDCRCCONT, "
                             "BDUFCRC, BDINDCRC, BDDDDCONT, BDFONECONT, BDEMAILCONT, BDDATAVALIDACONT) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {kContador, QStringLiteral("Marina Duarte Figueiredo"), formataCpf(completaCpf(QStringLiteral("285147369"))),
               // "Contador": the qualification the ECD exports as 900.
               Sql::scalar(c, QStringLiteral("SELECT BDQUALIFICACAOSOC FROM TQUALIFICACAOSOC WHERE BDEXPQUALISOC = 900"))
                   .toInt(),
               QStringLiteral("1SP245871O8"), QStringLiteral("SP"), QStringLiteral("SP/2011/245871"), QStringLiteral("11"),
               QStringLiteral("3251-4870"), QStringLiteral("marina.figueiredo@horizontecontabil.com.br"),
               Dialect::dateValue(QDate(2030, 12, 31))});

    // Every company's dated data names the accountant; a company without
    // a dated row gets one valid from its start of activities.
    QSqlQuery q = Sql::query(c, QStringLiteral("SELECT E.BDCODEMP, E.BDNOMEMP, E.BDCODPLAPADRAO, E.BDCODHIST, "
                                               "E.BDCODCENTROS, E.BDDATAINIATIVEMP, E.BDCODPLANOONLINE FROM TEMPRESAS E "
                                               "WHERE NOT EXISTS (SELECT 1 FROM TEMPRESAS_REF R WHERE R.BDCODEMP = E.BDCODEMP) "
                                               "ORDER BY E.BDCODEMP"));
    // Holds a company's values as read, so that the query can be finished before the inserts go
    // into TEMPRESAS_REF, the table its NOT EXISTS condition looks at.
    struct Nova {
        QVariant empresa, nome, plano, historico, centros;
        int ref;
        QVariant planoOnline;
    };
    QList<Nova> novas;
    while (q.next()) {
        const QDate inicio = q.value(5).toDate();
        // The reference is a yyyymm number: a start on 15 March 2012 gives 2012 * 100 + 3 =
        // 201203. A company with no valid start date gets 200001.
        novas.append({q.value(0), q.value(1), q.value(2), q.value(3), q.value(4),
                      inicio.isValid() ? inicio.year() * 100 + inicio.month() : 200001, q.value(6)});
    }
    q.finish();
    for (const Nova &n : std::as_const(novas))
        Sql::exec(c,
                  QStringLiteral("INSERT INTO TEMPRESAS_REF (BDCODEMP, BDREFEMP, BDNOMEMP, BDNOMFANEMP, BDCODPLAPADRAO, "
                                 "BDCODHIST, BDCODCENTROS, BDCODPLANOONLINE) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                  {n.empresa, n.ref, n.nome, n.nome, n.plano, n.historico, n.centros, n.planoOnline});
    // No WHERE clause, so the dated rows that existed before are covered along with the new ones.
    Sql::exec(c, QStringLiteral("UPDATE TEMPRESAS_REF SET BDCODCONT = ?"), {kContador});
}

// Each partner needs two rows, a fixed one with the document number and a dated one with the name,
// the qualification and the mark of responsible. Both use the code kSocioResponsavel within the
// company.
void criaSocioResponsavel(Connection &c)
{
    const struct {
        int empresa;
        const char *nome, *cpfBase;
    } socios[] = {{1, "Ricardo Almeida Torres", "418273956"}, {4, "Helena Castro Vidal", "507318264"}};
    // "Diretor", the partner's qualification in the SPED files.
    const int diretor =
        Sql::scalar(c, QStringLiteral("SELECT BDQUALIFICACAOSOC FROM TQUALIFICACAOSOC WHERE BDEXPQUALISOC = 203")).toInt();
    for (const auto &s : socios) {
        // A listed company that is not in the database is passed over, so no partner is left
        // without a company.
        if (Sql::scalar(c, QStringLiteral("SELECT COUNT(*) FROM TEMPRESAS WHERE BDCODEMP = ?"), {s.empresa}).toInt() == 0)
            continue;
        Sql::exec(c, QStringLiteral("INSERT INTO EMPRESAS_TSOC (BDCODEMP, BDCODSOC, BDCGCCEISOC, BDEXTERIORSOC) "
                                    "VALUES (?, ?, ?, 'FALSE')"),
                  {s.empresa, kSocioResponsavel, formataCpf(completaCpf(QString::fromLatin1(s.cpfBase)))});
        Sql::exec(c, QStringLiteral("INSERT INTO EMPRESAS_TSOC_REF (BDCODEMP, BDCODSOC, BDREFSOC, BDNOMSOC, "
                                    "BDQUALIFICACAOSOC, BDQUALISPEDSOC, BDRESPONSAVELSOC) VALUES (?, ?, ?, ?, ?, ?, 'TRUE')"),
                  {s.empresa, kSocioResponsavel, 201501, QString::fromUtf8(s.nome), diretor, diretor});
    }
}

// One update per head office writes the same number to its own row and to the rows that name it as
// BDCODMATRIZ; companies outside both groups stay as they are.
void criaRegistroJunta(Connection &c)
{
    // The branches are registered under the head office's NIRE.
    for (const auto &n : kNiresDemoECD)
        Sql::exec(c,
                  QStringLiteral("UPDATE TEMPRESAS SET BDORGAOEMP = 'JUNTA', BDDESCCARTEMP = ? "
                                 "WHERE BDCODEMP = ? OR BDCODMATRIZ = ?"),
                  {QString::fromLatin1(n.nire), n.empresa, n.empresa});
}

// The balance of every analytic account in the period, debit positive, in
// total and by cost centre.
struct SaldoContaDemo {
    // Includes amounts posted without a cost centre, so it can differ from the sum of porCentro;
    // the closing posts that difference separately.
    Currency total;
    QMap<int, Currency> porCentro;
};

// Reads the entries twice: first by debit and credit account for the totals, then through the
// cost-centre splits. Both dates are inclusive. Accounts without entries in the period are absent
// from the map, and balances brought forward from before inicio are not counted.
QMap<int, SaldoContaDemo> saldosDoPeriodo(Connection &c, int empresa, const QDate &inicio, const QDate &fim)
{
    QMap<int, SaldoContaDemo> saldos;
    const QVariantList params{empresa, Dialect::dateValue(inicio), Dialect::dateValue(fim)};
    // Debits add and credits subtract: an account debited 500 and credited 200 in the period ends
    // with a total of 300. The condition on the column being above 0 leaves out the empty side of
    // one-sided entries.
    for (const auto &[coluna, sinal] : {std::pair{QStringLiteral("BDDEBITO"), 1}, std::pair{QStringLiteral("BDCREDITO"), -1}}) {
        // coluna comes from the two names above.
        QSqlQuery q = Sql::query(c,
                                 QStringLiteral("SELECT %1, SUM(BDVALOR) FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = ? "
                                                "AND BDDATA BETWEEN ? AND ? AND %1 > 0 GROUP BY %1")
                                     .arg(coluna),
                                 params);
        while (q.next())
            saldos[q.value(0).toInt()].total += Currency::fromRaw(q.value(1).toLongLong() * sinal);
    }
    // A split holds only its side, so the account comes from the joined entry: the debit account
    // when BDDEBCRE is 0, otherwise the credit account. The same expression is repeated in GROUP
    // BY to sum per account, centre and side.
    QSqlQuery q = Sql::query(c,
                             QStringLiteral("SELECT CASE WHEN C.BDDEBCRE = 0 THEN L.BDDEBITO ELSE L.BDCREDITO END, "
                                            "C.BDCODTPCC, C.BDDEBCRE, SUM(C.BDVALOR) FROM ZORV_EMPRESAS_TLCC C "
                                            "JOIN ZORV_EMPRESAS_TLAN L ON L.BDCODEMP = C.BDCODEMP AND L.BDCHAVE = C.BDCHAVE "
                                            "WHERE L.BDCODEMP = ? AND L.BDDATA BETWEEN ? AND ? "
                                            "GROUP BY CASE WHEN C.BDDEBCRE = 0 THEN L.BDDEBITO ELSE L.BDCREDITO END, "
                                            "C.BDCODTPCC, C.BDDEBCRE"),
                             params);
    while (q.next()) {
        const Currency v = Currency::fromRaw(q.value(3).toLongLong());
        // Adds up because a centre may come back in two rows for the same account, one per side;
        // the credit row is subtracted to keep debit positive.
        saldos[q.value(0).toInt()].porCentro[q.value(1).toInt()] += q.value(2).toInt() == 0 ? v : -v;
    }
    return saldos;
}

// The formula plans of the statements the ECD carries as attachments (J800):
// a cash flow and a value-added statement of the sample chart, small enough
// to read in the file. Lines name accounts by their code (CONTA(n)).
void criaPlanosDemonstracoes(Connection &c)
{
    // Indexes the chart by classification so that formulas can be written with account codes. The
    // classifications used below must exist in the chart, since the lookup gives 0 for an unknown
    // one.
    QHash<QString, int> codigo;
    for (const DemoAccount &a : DemoDatabase::chart())
        codigo.insert(a.classification, a.code);
    const auto conta = [&](const char *classificacao) {
        return QStringLiteral("CONTA(%1)").arg(codigo.value(QString::fromLatin1(classificacao)));
    };
    // Every plan has exactly three lines, the size of the array; a plan with more needs the array
    // enlarged, and one with fewer would still insert the blank ones.
    const struct {
        int tipo;
        const char *apelido, *nome;
        struct {
            const char *classificacao, *nome;
            QString formula;
        } linhas[3];
    } planos[] = {
        {tpfDFC, "DFC", "Demonstração dos Fluxos de Caixa",
         {{"1", "Disponibilidades no fim do período", conta("1.1.1")},
          {"2", "Clientes a receber", conta("1.1.2")},
          {"3", "Caixa e equivalentes", conta("1.1.1") + QStringLiteral("+") + conta("1.1.2")}}},
        {tpfDVA, "DVA", "Demonstração do Valor Adicionado",
         {{"1", "Receitas", conta("3.1")},
          {"2", "Insumos adquiridos de terceiros", conta("4")},
          {"3", "Ativo disponível", conta("1.1.1")}}},
    };
    for (const auto &p : planos) {
        // Asked inside the loop, after the previous plan has been inserted, so that its code is
        // already taken into account.
        const int plano = TPlanoFormulaMGR::ProximoCodigo(c);
        Sql::exec(c,
                  QStringLiteral("INSERT INTO ZORV_BASE_TFORMULA (BDCODPFOR, BDAPEPFOR, BDNOMPFOR, BDCODPLAPADRAO, BDTIPFOR, "
                                 "BDDESCONSNATTITULO) VALUES (?, ?, ?, ?, ?, 'FALSE')"),
                  {plano, QString::fromLatin1(p.apelido), QString::fromUtf8(p.nome), DemoDatabase::kChart, p.tipo});
        int linha = 0;
        for (const auto &l : p.linhas)
            Sql::exec(c,
                      QStringLiteral("INSERT INTO ZORV_BASE_TFORMULA_TPFO (BDCODPFOR, BDCODFOR, BDCLAFOR, BDTIPFOR, BDNOMFOR, "
                                     "BDDESCFOR, BDGRUPOFOR, BDCTALUCROPREJ, BDTERCEIRO, BDCODPLAPADRAO, BDNIVELFOR) "
                                     "VALUES (?, ?, ?, 1, ?, ?, 0, 'FALSE', 'FALSE', ?, 1)"),
                      {plano, ++linha, QString::fromLatin1(l.classificacao), QString::fromUtf8(l.nome), l.formula,
                       DemoDatabase::kChart});
    }
}

} // namespace

// The account that takes the other side of every closing entry; it must stay an analytic account
// of the chart, because entries are posted to it directly.
QString contaResultadoExercicio() { return QStringLiteral("2.3.4.01.003"); }

// Works from the entries dated within inicio..fim and posts entries dated fim, so what it posts
// falls inside the same period. Returns how many entries were posted, 0 when no result account had
// a balance. Moving the result on to accumulated profit or loss is not part of it.
int criaEncerramento(Connection &c, int empresa, const QDate &inicio, const QDate &fim)
{
    QSet<int> contasResultado;
    int resultado = 0;
    for (const DemoAccount &a : DemoDatabase::chart()) {
        // Only analytic accounts of group 3 and above are closed; synthetic ones are totals and
        // take no entries.
        if (a.kind == 1 && a.group >= 3)
            contasResultado.insert(a.code);
        if (a.classification == contaResultadoExercicio())
            resultado = a.code;
    }
    const int tipo = TTiposLancamentos::getCodigoTipoLancamento(tlZeramento);
    const QString complemento = QStringLiteral("Encerramento do exercício de %1").arg(fim.year());

    std::vector<Lancamento> lote;
    // One entry moves an amount of the account to the result: a debit
    // balance is credited to the account, a credit balance debited.
    const auto zera = [&](int conta, const Currency &saldo, std::vector<RateioCentroCusto> rateios) {
        // The three calls per account are made unconditionally, so an empty side or remainder is
        // dropped here rather than posted as an entry of zero.
        if (saldo.isZero())
            return;
        Lancamento l;
        l.empresa = empresa;
        l.data = fim;
        l.tipoLancamento = tipo;
        l.complemento = complemento;
        l.documento = QStringLiteral("ENC%1").arg(fim.year());
        // A balance of 300 debits the result account and credits the account by 300; a balance of
        // -800 debits the account and credits the result by 800. The posted amount is thus
        // positive in both cases.
        const bool devedor = saldo.isPositive();
        l.debito = devedor ? resultado : conta;
        l.credito = devedor ? conta : resultado;
        l.valor = devedor ? saldo : -saldo;
        // The splits belong to the account being closed, not to the result account, so their side
        // follows the account's: 1 for credit when a debit balance is closed, 0 for debit
        // otherwise.
        for (RateioCentroCusto &r : rateios)
            r.debCre = devedor ? 1 : 0;
        l.rateios = std::move(rateios);
        lote.push_back(std::move(l));
    };

    const QMap<int, SaldoContaDemo> saldos = saldosDoPeriodo(c, empresa, inicio, fim);
    for (auto it = saldos.cbegin(); it != saldos.cend(); ++it) {
        if (!contasResultado.contains(it.key()) || it->total.isZero())
            continue;
        // The cost centres of each side in one entry each, the amount
        // posted without a centre in another.
        std::vector<RateioCentroCusto> devedores, credores;
        Currency somaDevedores, somaCredores;
        for (auto cc = it->porCentro.cbegin(); cc != it->porCentro.cend(); ++cc) {
            if (cc->isZero())
                continue;
            // Centres with debit and credit balances are kept apart because all splits of one
            // entry lie on the same side. Both lists and both sums hold positive amounts.
            const bool devedor = cc->isPositive();
            (devedor ? devedores : credores).push_back({0, 0, cc.key(), devedor ? *cc : -*cc, 0.0});
            (devedor ? somaDevedores : somaCredores) += devedor ? *cc : -*cc;
        }
        for (auto *grupo : {&devedores, &credores}) {
            const Currency soma = grupo == &devedores ? somaDevedores : somaCredores;
            // Percentages are relative to their own side's sum: debit centres of 300 and 100 get
            // 75 and 25, whatever the credit centres hold.
            for (RateioCentroCusto &r : *grupo)
                r.percentual = soma.isZero() ? 0.0 : 100.0 * r.valor.toDouble() / soma.toDouble();
        }
        zera(it.key(), somaDevedores, std::move(devedores));
        zera(it.key(), -somaCredores, std::move(credores));
        // What the centres do not explain. With a total of 1000, centre 10 at 700 and centre 20 at
        // -100, the entries are 700, -100 and 1000 - 700 + 100 = 400, which together clear the
        // 1000.
        zera(it.key(), it->total - somaDevedores + somaCredores, {});
    }
    // Returns before the entry manager is set up when there is nothing to close.
    if (lote.empty())
        return 0;
    // All accounts go to the manager in one batch, on the caller's connection and so within its
    // transaction.
    TLancamentoMGR mgr(nullptr);
    mgr.SetConnection(&c);
    mgr.LancarLote(lote);
    return int(lote.size());
}

// Only builds the path, falling back to the temporary folder when the platform gives no data
// location; the folder is made when the file is written.
QString pasta()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (base.isEmpty())
        base = QDir::tempPath();
    return QDir(base).filePath(QStringLiteral("ecd"));
}

// Writes the ledger file of the calendar year before the one in which the sample starts. For
// lastMonth 202506 the sample starts in 202407, so the file covers 2023. Returns an empty string,
// writing nothing, when that year is before 2020.
QString escreveEcdAnoAnterior(Connection &c, int lastMonth, const QString &pastaArquivos)
{
    const int ano = firstDayOfMonth(incMonth(lastMonth, -11)).year() - 1;
    if (ano < 2020)
        return QString();
    OpcoesExportacaoECD op;
    op.empresa = 1;
    op.dataIni = QDate(ano, 1, 1);
    op.dataFim = QDate(ano, 12, 31);
    op.pasta = pastaArquivos;
    // The file is issued for company 1 and names it together with companies 2 and 3, so the head
    // office and its branches share one book.
    op.matrizFiliais = QStringLiteral("1,2,3");
    op.numeroLivroDiario = 1;
    op.exportaZeradas = true;
    op.exportarCentroCusto = true;
    op.dataReferenciaI157 = op.dataIni;
    op.contadores = QString::number(kContador);
    op.temEncerramento = true;
    // The folder has to exist before the writer creates the file in it; mkpath also succeeds when
    // it is already there.
    QDir().mkpath(pastaArquivos);
    TExportacaoSpedZorvDBMGR escritor;
    escritor.SetConnection(&c);
    escritor.SetOpcoes(op);
    const QString arquivo = escritor.Gerar();
    // The delivery program appends its signature after the closing record.
    QFile f(arquivo);
    // Append mode keeps the records just generated, and without text mode the line ending is
    // written exactly as given on every platform.
    if (!f.open(QIODevice::Append))
        throw EDatabase(QStringLiteral("Não foi possível assinar o arquivo da ECD de demonstração: %1").arg(arquivo));
    f.write("SBRCAAEPDR0lEQU1PU1RSQS1FQ0QtQU5URVJJT1I=\r\n");
    return arquivo;
}

// Expects the registers and the sample entries to be in the database already. The transaction is
// committed only at the end, but the file goes to disk outside it and is not undone with it.
void cria(Connection &c, int lastMonth, const QString &pastaArquivos)
{
    Transaction tx(c);
    criaContador(c);
    criaSocioResponsavel(c);
    criaRegistroJunta(c);
    criaPlanosDemonstracoes(c);
    // The memorandum accounts mapped to the compensation group carry the
    // chart's own mark, as the export expects of them.
    Sql::exec(c,
              QStringLiteral("UPDATE PLANOS_TPLA SET BDCTACOMP = 'TRUE' WHERE BDCODPLAPADRAO = ? AND BDCODTPLA IN "
                             "(SELECT BDCODTPLA FROM PLANOS_TPLA_ECF WHERE BDCODPLAPADRAO = ? AND BDCODGRUPOCTA = 5)"),
              {DemoDatabase::kChart, DemoDatabase::kChart});

    // The sample spans twelve months ending in lastMonth: 202506 gives 1 July 2024 to 30 June
    // 2025.
    const QDate inicioAmostra = firstDayOfMonth(incMonth(lastMonth, -11));
    const QDate fimAmostra = lastDayOfMonth(lastMonth);
    QList<int> empresas;
    {
        // Read into a list inside its own block so that the query is gone before the closings
        // write through the same connection.
        QSqlQuery q = Sql::query(c, QStringLiteral("SELECT BDCODEMP FROM TEMPRESAS ORDER BY BDCODEMP"));
        while (q.next())
            empresas << q.value(0).toInt();
    }
    // Closes only calendar years whose 31 December lies in the sample. For 202506 that is 2024,
    // from 1 July because the sample starts there, while 2025 ends the loop. For 202412 it is the
    // whole of 2024.
    for (int ano = inicioAmostra.year(); ano <= fimAmostra.year(); ++ano) {
        const QDate fim(ano, 12, 31);
        if (fim > fimAmostra)
            break;
        for (int empresa : std::as_const(empresas))
            criaEncerramento(c, empresa, std::max(QDate(ano, 1, 1), inicioAmostra), fim);
    }

    // Every entry of the sample, the closings included, in a SPED transaction.
    TZORV_EMPRESAS_TVINCTRANSACAOMGR vinculos(nullptr, QString(), QString());
    vinculos.SetConnection(&c);
    for (int empresa : std::as_const(empresas))
        vinculos.GerarTransacoes(nullptr, empresa, inicioAmostra, fimAmostra, 0, false, true, false);

    // Only an export error is tolerated; an exception of another type leaves the function before
    // the commit.
    try {
        // An empty folder argument selects the default one.
        escreveEcdAnoAnterior(c, lastMonth, pastaArquivos.isEmpty() ? pasta() : pastaArquivos);
    } catch (const ErroExportacaoECD &e) {
        // The books are complete without the file; only the comparison
        // misses its previous year.
        qWarning("Arquivo da ECD anterior da demonstração: %s", qUtf8Printable(e.message()));
    }
    tx.commit();
}

} // namespace zorv::demoExportacaoECD
