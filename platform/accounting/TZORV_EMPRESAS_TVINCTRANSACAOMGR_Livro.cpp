/*
 * Answers whether the listed companies still have an entry with a null or zero BDTRANSACAO in a
 * period, narrowed on request to one book, by asking the database for at most one matching row.
 */
#include "platform/accounting/TEmpresasMGR.h"
#include "platform/accounting/TZORV_EMPRESAS_TVINCTRANSACAOMGR.h"
#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"

namespace zorv {

bool TZORV_EMPRESAS_TVINCTRANSACAOMGR::GetLancamentoSemTransacao(const QString &empresas, const QDate &dataInicial,
                                                                 const QDate &dataFinal, int contabilizacao)
{
    const QList<int> lista = TEmpresasMGR::ListaEmpresas(empresas);
    // False here means that nothing could be asked, not that every entry is grouped; an empty list
    // would also leave IN () without markers.
    if (lista.isEmpty() || !dataInicial.isValid() || !dataFinal.isValid())
        return false;
    QVariantList params;
    for (int empresa : lista)
        params << empresa;
    // Values bind by position: company codes, dates, then the book.
    params << Dialect::dateValue(dataInicial) << Dialect::dateValue(dataFinal);
    QString sql = QStringLiteral("SELECT 1 FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP IN (%1) AND BDDATA BETWEEN ? AND ? "
                                 "AND (BDTRANSACAO IS NULL OR BDTRANSACAO = 0)")
                      .arg(Sql::marcadores(lista.size()));
    // An entry kept in both books (0) belongs to the fiscal and to the corporate one.
    if (contabilizacao > 0) {
        sql += QStringLiteral(" AND BDCONTABILIZACAO IN (0, ?)");
        params << contabilizacao;
    }
    Connection &c = GetConnection();
    return !Sql::scalar(c, sql + Dialect(c.kind()).limit(1), params).isNull();
}

} // namespace zorv
