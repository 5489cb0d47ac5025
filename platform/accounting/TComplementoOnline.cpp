/*
 * Turns the key of an online run into the text a grouped row shows. GetChaveOnLineDesagupar splits
 * and validates the key, and getChaveOnLineComplementoFast builds the text from its parts. The
 * row's own complement is added only when complementoComum finds it on the whole run. Those
 * answers are kept in the object per key, so one expander can serve many rows with one query per
 * run.
 */
#include "platform/accounting/TComplementoOnline.h"

#include "platform/accounting/FrameworkDataModules.h"
#include "platform/accounting/TZORV_EMPRESAS_TLAN_COMPLMGR.h"
#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"
#include "platform/rtl/ListaInteiros.h"

#include <QSqlQuery>
#include <QStringList>

namespace zorv {

namespace {

bool onlineTagValida(const QString &tag)
{
    // Letters and digits of other alphabets pass isLetterOrNumber, so the limit of 127 is what
    // keeps the tag to plain ASCII.
    if (tag.isEmpty())
        return false;
    for (QChar c : tag)
        if (!c.isLetterOrNumber() || c.unicode() > 127)
            return false;
    return true;
}

// A positive number written with digits only; -1 otherwise.
int onlineNumero(const QString &texto)
{
    if (texto.isEmpty())
        return -1;
    for (QChar c : texto)
        if (!c.isDigit() || c.unicode() > 127)
            return -1;
    // A number too large for an int, such as 99999999999, fails here and gives -1. Zero does pass,
    // so each caller decides whether to accept it.
    bool ok = false;
    const int n = texto.toInt(&ok);
    return ok ? n : -1;
}

} // namespace

TChaveOnLine GetChaveOnLineDesagupar(const QString &prValor)
{
    // Valida is set last: every early return leaves only the trimmed key filled in and the other
    // parts at their defaults.
    TChaveOnLine r;
    r.Chave = prValor.trimmed();
    const QStringList partes = r.Chave.split(QLatin1Char('-'));
    // "FOLHA-202405-1-3" gives four parts and "FOLHA--1" three, the month being empty. A further
    // hyphen makes a fifth part and the key is refused.
    if (partes.size() < 3 || partes.size() > 4)
        return r;
    const QString origem = partes[0].trimmed().toUpper();
    if (!onlineTagValida(origem))
        return r;
    // The month: empty or "0" for the entry's own, else a real yyyymm.
    const QString ref = partes[1].trimmed();
    int referencia = 0;
    if (!ref.isEmpty() && ref != QLatin1String("0")) {
        // 202405 splits into year 2024 and month 5. Text that is not a number gives -1, whose year
        // of 0 fails the range check; the length check refuses extra leading zeros, as in
        // "0202405".
        referencia = onlineNumero(ref);
        const int ano = referencia / 100, mes = referencia % 100;
        if (ref.size() != 6 || ano < 1900 || mes < 1 || mes > 12)
            return r;
    }
    const int calculo = onlineNumero(partes[2].trimmed());
    if (calculo <= 0)
        return r;
    int lote = 0;
    if (partes.size() == 4) {
        // Run number 0 is accepted and means none, but a trailing hyphen with nothing after it
        // makes the whole key invalid.
        lote = onlineNumero(partes[3].trimmed());
        if (lote < 0)
            return r;
    }
    r.Origem = origem;
    r.Referencia = referencia;
    r.Calculo = calculo;
    r.Lote = lote;
    r.Valida = true;
    return r;
}

TComplementoOnline::TComplementoOnline(QObject *owner, int prCodEmp, const QString &prEmpresas, bool prMostrarLote)
    : QObject(owner), m_codEmp(prCodEmp), m_empresasTexto(prEmpresas.trimmed()), m_mostrarLote(prMostrarLote)
{
    // Only codes reach the statement; a text that is not a list counts as
    // the screen's company alone.
    const ListaInteiros lista = lerListaInteiros(m_empresasTexto, QStringLiteral("empresas"));
    if (lista.erro.isEmpty())
        m_empresas = lista.valores;
    // Also covers an empty text. With no positive company code either, the list stays empty and
    // complementoComum runs no query.
    if (m_empresas.isEmpty() && prCodEmp > 0)
        m_empresas << prCodEmp;
}

Connection &TComplementoOnline::conexao() const { return m_conn ? *m_conn : ConexaoDoDono(parent()); }

QString TComplementoOnline::NomeCalculo(int calculo)
{
    switch (calculo) {
    case 1: return QStringLiteral("Mensal");
    case 2: return QStringLiteral("Adiantamento");
    case 3: return QStringLiteral("Férias");
    case 4: return QStringLiteral("Rescisão");
    case 5: return QStringLiteral("13º salário - 1ª parcela");
    case 6: return QStringLiteral("13º salário - 2ª parcela");
    case 7: return QStringLiteral("Pró-labore");
    case 8: return QStringLiteral("Provisão de férias");
    case 9: return QStringLiteral("Provisão de 13º salário");
    default: return QStringLiteral("Cálculo %1").arg(calculo);
    }
}

QString TComplementoOnline::NomeOrigem(const QString &origem)
{
    const QString o = origem.trimmed().toUpper();
    if (o == QLatin1String("FOLHA"))
        return QStringLiteral("Folha de pagamento");
    if (o == QLatin1String("FISCAL"))
        return QStringLiteral("Escrita fiscal");
    if (o == QLatin1String("FINANCEIRO"))
        return QStringLiteral("Financeiro");
    return origem.trimmed();
}

QString TComplementoOnline::complementoComum(const QString &chave)
{
    // Empty answers are kept as well, so a run whose complements differ is not queried again.
    auto it = m_comuns.constFind(chave);
    if (it != m_comuns.constEnd())
        return *it;
    QString comum;
    if (!m_empresas.isEmpty()) {
        // MIN equals MAX only when all the complements are the same. Aggregates skip NULL, so
        // without COALESCE an entry lacking a complement would go unnoticed: NULL and "Salário"
        // now compare as "" and "Salário" and count as different. The companies are bound first
        // and the key last, in placeholder order.
        QSqlQuery q = Sql::query(conexao(),
                                 QStringLiteral("SELECT MIN(COALESCE(BDCOMPL, '')), MAX(COALESCE(BDCOMPL, '')), COUNT(*) "
                                                "FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP IN (") +
                                     Sql::marcadores(m_empresas.size()) + QStringLiteral(") AND BDCHAVEONLINE = ?"),
                                 valores(m_empresas) << chave);
        if (q.next() && q.value(2).toLongLong() > 0 && q.value(0).toString() == q.value(1).toString())
            comum = q.value(0).toString().trimmed();
    }
    m_comuns.insert(chave, comum);
    return comum;
}

QString TComplementoOnline::getChaveOnLineComplementoFast(const TChaveOnLine &prChave, const QString &prComplemento,
                                                         const QDate &prData)
{
    if (!prChave.Valida)
        return prComplemento;
    QString competencia;
    // The key's month wins over the row's date: 202405 becomes "05/2024". With neither, the text
    // has no month.
    if (prChave.Referencia > 0)
        competencia = QStringLiteral("%1/%2").arg(prChave.Referencia % 100, 2, 10, QLatin1Char('0')).arg(prChave.Referencia / 100);
    else if (prData.isValid())
        competencia = prData.toString(QStringLiteral("MM/yyyy"));
    QString texto = NomeOrigem(prChave.Origem) + QStringLiteral(" - ") + NomeCalculo(prChave.Calculo);
    if (!competencia.isEmpty())
        texto += QStringLiteral(" - competência ") + competencia;
    if (m_mostrarLote && prChave.Lote > 0)
        texto += QStringLiteral(" - lote ") + QString::number(prChave.Lote);
    const QString complemento = prComplemento.trimmed();
    // Both sides are trimmed before they are compared. Testing for an empty complement first
    // spares the query for rows that have none.
    if (!complemento.isEmpty() && complementoComum(prChave.Chave) == complemento)
        texto += QStringLiteral(" - ") + complemento;
    return texto;
}

QString TComplementoOnline::GetChaveOnLineComplemento(QObject *owner, int prEmpresa, const TChaveOnLine &prChave,
                                                      qint64 prChaveLancamento, const QDate &prData)
{
    // The empty company list makes the constructor fall back to prEmpresa, so the run is compared
    // within that company alone, and the run number is left out by default.
    TComplementoOnline c(owner, prEmpresa, QString());
    const QString complemento =
        TZORV_EMPRESAS_TLAN_COMPLMGR::ComplementoCompleto(c.conexao(), prEmpresa, prChaveLancamento);
    return c.getChaveOnLineComplementoFast(prChave, complemento, prData);
}

} // namespace zorv
