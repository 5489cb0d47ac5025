/*
 * Records which periods of a company's books are archived and answers whether a given period
 * touches one. Both TemArquivamentoContabil overloads and the TSQLMGR forwarder end in
 * Arquivamentos, which checks the arguments and runs a single overlap query; the first row found
 * supplies the sentence for the user. Arquivar and Desarquivar change the table and write the log
 * record inside one Transaction. The message handler is state shared by the whole process and is
 * reached only under its mutex.
 */
#include "platform/accounting/TArquivamentoContabil.h"

#include "platform/db/TSQLMGR.h"

#include "platform/accounting/TEmpresasMGR.h"
#include "platform/db/Dialect.h"
#include "platform/db/KeyService.h"
#include "platform/db/Sql.h"
#include "platform/db/TLogEvent.h"
#include "platform/db/Transaction.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/rtl/Periods.h"

#include <QDateTime>
#include <QMutex>
#include <QStringList>

#include <stdexcept>

namespace zorv {

namespace {

// Names the table for the key service and the log only; the SQL texts below spell it out
// themselves, so a rename has to touch both.
const QString kTabela = QStringLiteral("TARQUIVAMENTO_CONTABIL");

QMutex &mutexHandler()
{
    // Built on the first call, so a host may install its handler during static initialisation
    // without depending on the order of translation units.
    static QMutex m;
    return m;
}

TArquivamentoContabil::MostraMensagem &handler()
{
    // Callers must hold mutexHandler() while they use the returned reference.
    static TArquivamentoContabil::MostraMensagem h;
    return h;
}

// toStdString encodes as UTF-8, so whoever shows what() must decode it as UTF-8 to keep the
// accents.
[[noreturn]] void recusar(const QString &texto) { throw std::invalid_argument(texto.toStdString()); }

} // namespace

void TArquivamentoContabil::SetMostraMensagem(MostraMensagem h)
{
    QMutexLocker lock(&mutexHandler());
    // Replaces the earlier handler; an empty function uninstalls it, and the test then only
    // returns its message.
    handler() = std::move(h);
}

QString TArquivamentoContabil::Mensagem(const TPeriodoArquivado &p)
{
    return QStringLiteral("A escrituração contábil da empresa %1 está arquivada no período de %2 a %3.")
        .arg(p.empresa)
        .arg(formatDMY(p.dataInicial), formatDMY(p.dataFinal));
}

std::vector<TPeriodoArquivado> TArquivamentoContabil::Arquivamentos(Connection &c, const QList<int> &empresas,
                                                                    const QDate &dataInicial, const QDate &dataFinal)
{
    // An invalid final date turns the question into the single day dataInicial.
    const QDate fim = dataFinal.isValid() ? dataFinal : dataInicial;
    if (empresas.isEmpty())
        recusar(QStringLiteral("Informe as empresas para verificar o arquivamento contábil."));
    if (!dataInicial.isValid() || fim < dataInicial)
        recusar(QStringLiteral("Informe um período válido para verificar o arquivamento contábil."));

    QStringList marcadores;
    QVariantList params;
    for (int e : empresas) {
        marcadores << QStringLiteral("?");
        params << e;
    }
    // Two periods meet when each starts no later than the other ends, so the end asked is bound
    // first and the start second. An archive of 01/01 to 31/03 is found for 31/03 to 30/04, as
    // both limits are inclusive, but not for 01/04 to 30/04.
    params << Dialect::dateValue(fim) << Dialect::dateValue(dataInicial);
    const QString sql = QStringLiteral("SELECT BDCODEMP, BDCODARQ, BDDATAINICIAL, BDDATAFINAL, BDOBSERVACAO "
                                       "FROM TARQUIVAMENTO_CONTABIL WHERE BDCODEMP IN (%1) "
                                       "AND BDDATAINICIAL <= ? AND BDDATAFINAL >= ? "
                                       "ORDER BY BDCODEMP, BDDATAINICIAL, BDCODARQ")
                            .arg(marcadores.join(QStringLiteral(", ")));
    std::vector<TPeriodoArquivado> out;
    // Generic because the two branches below read from different types, Sql::Statement and
    // QSqlQuery, through the same next() and value().
    auto le = [&out](auto &q) {
        while (q.next())
            out.push_back({q.value(0).toInt(), q.value(1).toInt(), Dialect::toDate(q.value(2)),
                           Dialect::toDate(q.value(3)), q.value(4).toString()});
    };
    // Part of the check before every posting, nearly always for one
    // company: parsed once per connection for a few companies, each count
    // being a statement of its own.
    if (empresas.size() <= 4) {
        // A reference to the statement kept with the connection, not a copy: it has to be finished
        // after reading so that the next check can execute it again.
        Sql::Statement &q = Sql::prepared(c, sql);
        q.exec(params);
        le(q);
        q.finish();
    } else {
        QSqlQuery q = Sql::query(c, sql, params);
        le(q);
    }
    return out;
}

bool TArquivamentoContabil::TemArquivamentoContabil(Connection &c, const QList<int> &empresas, const QDate &dataInicial,
                                                    const QDate &dataFinal, bool mostrar, QString *mensagem)
{
    const std::vector<TPeriodoArquivado> achados = Arquivamentos(c, empresas, dataInicial, dataFinal);
    // The query orders by company and then start, so front() is the earliest archive of the lowest
    // company code, whatever order the caller listed the companies in.
    const QString texto = achados.empty() ? QString() : Mensagem(achados.front());
    if (mensagem)
        *mensagem = texto;
    if (mostrar && !texto.isEmpty()) {
        MostraMensagem h;
        {
            // The handler is copied under the lock and called after its release. QMutex is not
            // recursive, so a handler that called SetMostraMensagem would otherwise deadlock, and
            // an open dialog would hold up other threads.
            QMutexLocker lock(&mutexHandler());
            h = handler();
        }
        if (h)
            h(texto);
    }
    return !achados.empty();
}

bool TArquivamentoContabil::TemArquivamentoContabil(Connection &c, const QString &empresas, const QDate &dataInicial,
                                                    const QDate &dataFinal, bool mostrar, QString *mensagem)
{
    // Only the parsing differs; a text that yields no company is refused by Arquivamentos like any
    // other empty list.
    return TemArquivamentoContabil(c, TEmpresasMGR::ListaEmpresas(empresas), dataInicial, dataFinal, mostrar, mensagem);
}

int TArquivamentoContabil::Arquivar(Connection &c, int empresa, const QDate &dataInicial, const QDate &dataFinal,
                                    const QString &observacao)
{
    if (empresa <= 0)
        recusar(QStringLiteral("Informe a empresa do arquivamento contábil."));
    if (!dataInicial.isValid() || !dataFinal.isValid() || dataFinal < dataInicial)
        recusar(QStringLiteral("Informe um período válido para o arquivamento contábil."));

    // Opened after the checks, so a refused call touches nothing. The key, the row and the log
    // record are all written before the commit and stand or fall together.
    Transaction tx(c);
    // Numbered within the company: two companies can both have an archive 1, so an archive is
    // identified by company and code together.
    const int codigo = int(KeyService::reserve(c, empresa, kTabela));
    const QString obs = observacao.trimmed();
    // A blank observation is stored as NULL, which Arquivamentos reads back as an empty string.
    Sql::exec(c,
              QStringLiteral("INSERT INTO TARQUIVAMENTO_CONTABIL (BDCODEMP, BDCODARQ, BDDATAINICIAL, BDDATAFINAL, "
                             "BDCODUSU, BDDATAHORA, BDOBSERVACAO) VALUES (?, ?, ?, ?, ?, ?, ?)"),
              {empresa, codigo, Dialect::dateValue(dataInicial), Dialect::dateValue(dataFinal),
               hostGlobals().WP_CODIGOUSUARIO, Dialect::timestampValue(QDateTime::currentDateTime()),
               obs.isEmpty() ? QVariant() : QVariant(obs)});
    TLogEvent log(TAcaoLog::Processo, kTabela, empresa);
    log.Add(QStringLiteral("Arquivada a escrituração contábil do período de %1 a %2 (arquivamento %3).")
                .arg(formatDMY(dataInicial), formatDMY(dataFinal))
                .arg(codigo));
    if (!obs.isEmpty())
        log.Add(QStringLiteral("Observação: %1").arg(obs));
    log.Gravar(c);
    tx.commit();
    return codigo;
}

bool TArquivamentoContabil::Desarquivar(Connection &c, int empresa, int codigo)
{
    Transaction tx(c);
    // The dates are read before the row goes because the log record below quotes them.
    QSqlQuery q = Sql::query(c,
                             QStringLiteral("SELECT BDDATAINICIAL, BDDATAFINAL FROM TARQUIVAMENTO_CONTABIL "
                                            "WHERE BDCODEMP = ? AND BDCODARQ = ?"),
                             {empresa, codigo});
    if (!q.next()) {
        tx.commit(); // nothing done; a caller's transaction goes on unharmed
        return false;
    }
    const QDate inicio = Dialect::toDate(q.value(0));
    const QDate fim = Dialect::toDate(q.value(1));
    // Releases the result set before the DELETE on the same table, as some drivers object to an
    // open cursor there.
    q.finish();
    // Only this archive is removed; another one that covers the same days would still be found.
    Sql::exec(c, QStringLiteral("DELETE FROM TARQUIVAMENTO_CONTABIL WHERE BDCODEMP = ? AND BDCODARQ = ?"), {empresa, codigo});
    TLogEvent log(TAcaoLog::Processo, kTabela, empresa);
    log.Add(QStringLiteral("Desarquivada a escrituração contábil do período de %1 a %2 (arquivamento %3).")
                .arg(formatDMY(inicio), formatDMY(fim))
                .arg(codigo));
    log.Gravar(c);
    tx.commit();
    return true;
}

// The framework's ad-hoc SQL manager answers this question through the
// archive, which lives here.
bool TSQLMGR::TemArquivamentoContabil(const QString &empresas, const QDate &dataInicial, const QDate &dataFinal,
                                      bool mostrar)
{
    Connection *c = Connection::defaultConnection();
    if (!c)
        throw EDatabase("Nenhum banco de dados está aberto.");
    // No mensagem is passed on, so through this entry the text reaches the user only when mostrar
    // is set and a handler is installed.
    return TArquivamentoContabil::TemArquivamentoContabil(*c, empresas, dataInicial, dataFinal, mostrar);
}

} // namespace zorv
