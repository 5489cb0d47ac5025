/*
 * Records which accounts each closing closed and reads them back. The two writing methods go
 * straight to the connection in a transaction and do not refresh the dataset. The two loading
 * methods put their result in this manager's single dataset, each replacing the previous one, and
 * Codigos extracts the account codes from whichever was loaded last.
 */
#include "period_end/ZORV_TENCEXE_CONTASDBMGR.h"

#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"

#include <QSet>

namespace zorv {

TZORV_TENCEXE_CONTASMGR::TZORV_TENCEXE_CONTASMGR(QObject *owner, bool /*editing*/)
    : TDAOFactory(owner, QString(), QStringLiteral("tbTENCEXE_CONTAS"), QStringLiteral("ZORV_TENCEXE_CONTAS"))
{
}

// Only the months count, not the years. May gives (5 - 1) / 3 + 1 = 2; January to December gives
// 0, and April to September gives 3, the quarter of the end date. An invalid QDate has month 0,
// which integer division turns into quarter 1.
int TZORV_TENCEXE_CONTASMGR::TipoPeriodo(const QDate &ini, const QDate &fim)
{
    const int trimestreIni = (ini.month() - 1) / 3 + 1;
    const int trimestreFim = (fim.month() - 1) / 3 + 1;
    return trimestreIni == 1 && trimestreFim == 4 ? 0 : trimestreFim;
}

void TZORV_TENCEXE_CONTASMGR::GravaContas(int empresa, qint64 chave, int plano, const QList<int> &contas, int tipo)
{
    Connection &c = GetConnection();
    Transaction tx(c);
    // The delete goes by closing key alone, without the company, and runs even when contas is
    // empty, which leaves the closing with no accounts.
    Sql::exec(c, QStringLiteral("DELETE FROM ZORV_TENCEXE_CONTAS WHERE BDCHAVEZER = ?"), {chave});
    Sql::Statement ins(c, QStringLiteral("INSERT INTO ZORV_TENCEXE_CONTAS "
                                         "(BDCODEMP, BDCHAVEZER, BDCODPLAPADRAO, BDCTAENC, BDTIPO) VALUES (?, ?, ?, ?, ?)"));
    QSet<int> feitas;
    for (int conta : contas) {
        // Codes of zero or below and repeated codes are skipped: 12, 0, 12, 7 writes rows for 12
        // and 7.
        if (conta <= 0 || feitas.contains(conta))
            continue;
        feitas.insert(conta);
        ins.exec({empresa, chave, plano, conta, tipo});
    }
    tx.commit();
}

int TZORV_TENCEXE_CONTASMGR::ExcluiPorChave(const QList<qint64> &chaves)
{
    if (chaves.isEmpty())
        return 0;
    Connection &c = GetConnection();
    Transaction tx(c);
    int total = 0;
    // qMax keeps a negative row count from lowering the total.
    for (qint64 chave : chaves)
        total += qMax(0, Sql::exec(c, QStringLiteral("DELETE FROM ZORV_TENCEXE_CONTAS WHERE BDCHAVEZER = ?"), {chave}));
    tx.commit();
    return total;
}

void TZORV_TENCEXE_CONTASMGR::CarregaContasEncerradas(int empresa, int plano, const QDate &ini, const QDate &fim)
{
    // The inner join drops rows whose closing does not exist for the same company. The left join
    // keeps accounts that are missing from the chart, with BDCTALON null.
    const QString base = QStringLiteral(
        "SELECT C.BDCHAVEZER, C.BDCTAENC, P.BDCTALON FROM ZORV_TENCEXE_CONTAS C "
        "JOIN ZORV_EMPRESAS_TENCEXE E ON E.BDCODEMP = C.BDCODEMP AND E.BDCHAVEZER = C.BDCHAVEZER "
        "LEFT JOIN PLANOS_TPLA P ON P.BDCODPLAPADRAO = C.BDCODPLAPADRAO AND P.BDCODTPLA = C.BDCTAENC "
        "WHERE C.BDCODEMP = ? AND C.BDCODPLAPADRAO = ? ");
    // Two periods overlap when each ends on or after the start of the other. For April to June, a
    // closing of January to December of that year matches, while one of January to March does not.
    // A single invalid date is enough to fall back to the kind comparison.
    if (ini.isValid() && fim.isValid())
        CommandText(base + QStringLiteral("AND E.BDDATAFIMZER >= ? AND E.BDDATAINIZER <= ? ORDER BY C.BDCTAENC"),
                    eaOpen, false, {empresa, plano, ini.toString(Qt::ISODate), fim.toString(Qt::ISODate)});
    else
        CommandText(base + QStringLiteral("AND C.BDTIPO = ? ORDER BY C.BDCTAENC"), eaOpen, false,
                    {empresa, plano, TipoPeriodo(ini, fim)});
}

void TZORV_TENCEXE_CONTASMGR::CarregaContasDoEncerramento(int empresa, qint64 chave)
{
    CommandText(QStringLiteral("SELECT C.BDCTAENC, P.BDCTALON, P.BDNOMCTA FROM ZORV_TENCEXE_CONTAS C "
                               "LEFT JOIN PLANOS_TPLA P ON P.BDCODPLAPADRAO = C.BDCODPLAPADRAO AND P.BDCODTPLA = C.BDCTAENC "
                               "WHERE C.BDCODEMP = ? AND C.BDCHAVEZER = ? ORDER BY P.BDCTALON, C.BDCTAENC"),
                eaOpen, false, {empresa, chave});
}

// Although const, this moves the dataset's cursor and leaves it past the last row; a caller that
// needs a current row must position it again. A dataset that is not open gives an empty list.
QList<int> TZORV_TENCEXE_CONTASMGR::Codigos() const
{
    QList<int> out;
    ClientDataSet &ds = DataSet();
    if (!ds.Active())
        return out;
    for (ds.First(); !ds.EOF(); ds.Next())
        out << ds.FN("BDCTAENC").AsInteger();
    return out;
}

} // namespace zorv
