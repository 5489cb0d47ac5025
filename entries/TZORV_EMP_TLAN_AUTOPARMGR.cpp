/*
 * Loads the instalments of an automatic entry into a dataset and keeps the stored rows in line
 * with the entry's header. The select methods fill the dataset and GetLinha reads its current row.
 * RegeneraParcelas is static and works on the connection alone, so an open dataset shows its
 * changes only after another select. It reads the header back from the database, so the header has
 * to be saved first.
 */
#include "entries/TZORV_EMP_TLAN_AUTOPARMGR.h"

#include "platform/accounting/FrameworkDataModules.h"
#include "platform/accounting/TLancamentoMGR.h"
#include "platform/db/Connection.h"
#include "platform/db/Field.h"
#include "platform/db/Sql.h"
#include "platform/db/TModuloInstance.h"
#include "platform/db/Transaction.h"

#include <QSqlQuery>

#include <map>

namespace zorv {

namespace {
const QString kParcAutoTemplate = QStringLiteral("tbZORV_EMP_TLAN_AUTOPAR");

// The instalments with the automatic entry's instalment data and, when
// paid, the payment (a LEFT JOIN: unpaid instalments come with nulls).
const char *const kParcAutoSelect =
    "SELECT P.BDCODEMP, P.BDCHAVE, P.BDORDEMPAR, P.BDDATA, P.BDVALOR, "
    "A.BDTIPO, A.BDOPERACAO, A.BDDEBITOPAR, A.BDCODTERDPAR, A.BDCREDITOPAR, A.BDCODTERCPAR, "
    "A.BDCODTPHIPAR, A.BDCOMPLPAR, A.BDCONTABILIZACAOPAR, "
    "G.BDDATAPGTO, G.BDVALOR AS BDVALORPGTO, G.BDVALORJUROS, G.BDCODTPLAJUROS, G.BDCODTPHIJUROS, "
    "G.BDVALORMULTA, G.BDCODTPLAMULTA, G.BDCODTPHIMULTA, "
    "G.BDVALORDESCONTO, G.BDCODTPLADESCONTO, G.BDCODTPHIDESCONTO "
    "FROM ZORV_EMP_TLAN_AUTOPAR P "
    "JOIN ZORV_EMP_TLAN_AUTO A ON A.BDCODEMP = P.BDCODEMP AND A.BDCHAVE = P.BDCHAVE "
    "LEFT JOIN ZORV_EMP_TLAN_AUTOPARPGTO G ON G.BDCODEMP = P.BDCODEMP AND G.BDCHAVE = P.BDCHAVE "
    "AND G.BDORDEMPAR = P.BDORDEMPAR "
    "WHERE P.BDCODEMP = ? AND P.BDCHAVE = ?";
} // namespace

const QString &TZORV_EMP_TLAN_AUTOPARMGR::Tabela()
{
    static const QString t = QStringLiteral("ZORV_EMP_TLAN_AUTOPAR");
    return t;
}

TZORV_EMP_TLAN_AUTOPARMGR::TZORV_EMP_TLAN_AUTOPARMGR(QObject *owner, const QString &dataModuleName,
                                                     const QString &dataSetName, TTypePost typePost)
    : TDAOFactory(owner, dataModuleName, dataSetName, Tabela(), dtFireBird, typePost)
{
}

TZORV_EMP_TLAN_AUTOPARMGR *TZORV_EMP_TLAN_AUTOPARMGR::CreateMgr(QObject *owner, bool editing, bool memoria)
{
    const QString dm = frameworkDataModule(editing);
    // When the data module is not loaded, both names are passed empty, so the manager is created
    // without a template instead of naming a module that cannot be found.
    const bool existe = TModuloInstance::findDataModule(dm) != nullptr;
    return new TZORV_EMP_TLAN_AUTOPARMGR(owner, existe ? dm : QString(), existe ? kParcAutoTemplate : QString(),
                                         memoria ? tpMemory : tpTable);
}

TZORV_EMP_TLAN_AUTOPARMGR *TZORV_EMP_TLAN_AUTOPARMGR::CreateMgrFirst0(QObject *owner, bool editing)
{
    TZORV_EMP_TLAN_AUTOPARMGR *m = CreateMgr(owner, editing, false);
    // Selecting with key 0 leaves the dataset open with its columns, before any entry has been
    // chosen.
    m->SelectParcelas(0, 0, 0);
    return m;
}

void TZORV_EMP_TLAN_AUTOPARMGR::SelectParcelas(int empresa, qint64 chave, int ordem)
{
    // BDVALORPGTO is an alias made by the query, not a column name of either table, so its type is
    // stated before the command runs.
    SetFieldType(QStringLiteral("BDVALORPGTO"), FieldType::Currency);
    QString sql = QString::fromLatin1(kParcAutoSelect);
    QVariantList params{empresa, chave};
    // The extra condition has to be added before the ORDER BY, and its parameter last, because the
    // markers are bound by position.
    if (ordem > 0) {
        sql += QStringLiteral(" AND P.BDORDEMPAR = ?");
        params << ordem;
    }
    sql += QStringLiteral(" ORDER BY P.BDORDEMPAR");
    CommandText(sql, eaNone, false, params);
}

void TZORV_EMP_TLAN_AUTOPARMGR::SelectCadastro(int empresa, qint64 chave)
{
    CommandText(QStringLiteral("SELECT * FROM ZORV_EMP_TLAN_AUTOPAR WHERE BDCODEMP = ? AND BDCHAVE = ? ORDER BY BDORDEMPAR"),
                eaNone, false, {empresa, chave});
}

void TZORV_EMP_TLAN_AUTOPARMGR::RegeneraParcelas(Connection &c, int empresa, qint64 chave)
{
    // Both normal ways out commit, the early return included; the refusal below leaves by
    // exception without reaching a commit.
    Transaction tx(c);
    QSqlQuery cab = Sql::query(c,
                               QStringLiteral("SELECT BDVALORPROV, BDVALORPAR, BDQTDPAR, BDDATAPAR FROM ZORV_EMP_TLAN_AUTO "
                                              "WHERE BDCODEMP = ? AND BDCHAVE = ?"),
                               {empresa, chave});
    // Without a header there is no series to compare with, so the instalment rows are left as they
    // are.
    if (!cab.next()) {
        tx.commit();
        return;
    }
    const Currency total = moedaDaColuna(cab.value(0));
    const Currency valorParcela = moedaDaColuna(cab.value(1));
    const int quantidade = cab.value(2).toInt();
    const QDate inicio = cab.value(3).toDate();
    cab.finish();

    // The last instalment takes what the others leave. A total of 100.00 in 3 instalments of 30.00
    // leaves 40.00; in 4 of 40.00 it leaves -20.00 and is refused. The test comes before any
    // write, and a count of 0 skips it.
    if (quantidade >= 1 && total - valorParcela * (quantidade - 1) <= Currency())
        throw ELancamento(QString::fromUtf8(lancauto::msg::UltimaParcelaInvalida()));

    // Keyed by order, so that each expected instalment can be matched with its stored row.
    std::map<int, TParcelaAutomatica> gravadas;
    {
        QSqlQuery q = Sql::query(c,
                                 QStringLiteral("SELECT BDORDEMPAR, BDDATA, BDVALOR FROM ZORV_EMP_TLAN_AUTOPAR "
                                                "WHERE BDCODEMP = ? AND BDCHAVE = ? ORDER BY BDORDEMPAR"),
                                 {empresa, chave});
        while (q.next()) {
            TParcelaAutomatica p;
            p.ordem = q.value(0).toInt();
            p.data = q.value(1).toDate();
            p.valor = moedaDaColuna(q.value(2));
            gravadas[p.ordem] = p;
        }
    }

    // Only what differs from the series the header describes is written: a
    // save that changes nothing of it (a new description) leaves the rows
    // alone, and any change of total, instalment value, count or start date
    // — the last instalment included — brings every row in line.
    const std::vector<TParcelaAutomatica> esperadas =
        lancauto::GeraParcelas(total, valorParcela, quantidade, inicio);
    // Walks from the highest order down: with rows 1 to 5 and a count of 3 it deletes 5, then 4. A
    // count of 0 removes every row.
    for (auto it = gravadas.rbegin(); it != gravadas.rend(); ++it) {
        if (it->first > quantidade || it->first < 1)
            Sql::exec(c,
                      QStringLiteral("DELETE FROM ZORV_EMP_TLAN_AUTOPAR WHERE BDCODEMP = ? AND BDCHAVE = ? AND BDORDEMPAR = ?"),
                      {empresa, chave, it->first});
    }
    for (const TParcelaAutomatica &p : esperadas) {
        // An instalment without a valid date is stored as NULL.
        const QVariant data = p.data.isValid() ? QVariant(p.data) : QVariant();
        auto atual = gravadas.find(p.ordem);
        if (atual == gravadas.end()) {
            // The amount is bound as Currency's raw integer, the form in which ContabAuto_moeda
            // reads this column back.
            Sql::exec(c,
                      QStringLiteral("INSERT INTO ZORV_EMP_TLAN_AUTOPAR (BDCODEMP, BDCHAVE, BDORDEMPAR, BDDATA, BDVALOR) "
                                     "VALUES (?, ?, ?, ?, ?)"),
                      {empresa, chave, p.ordem, data, QVariant(p.valor.raw())});
        } else if (atual->second.data != p.data || atual->second.valor != p.valor) {
            // Reached only when date or value differs; a row equal to the expected one causes no
            // write.
            Sql::exec(c,
                      QStringLiteral("UPDATE ZORV_EMP_TLAN_AUTOPAR SET BDDATA = ?, BDVALOR = ? "
                                     "WHERE BDCODEMP = ? AND BDCHAVE = ? AND BDORDEMPAR = ?"),
                      {data, QVariant(p.valor.raw()), empresa, chave, p.ordem});
        }
    }
    tx.commit();
}

TParcelaAutomatica TZORV_EMP_TLAN_AUTOPARMGR::GetLinha() const
{
    TParcelaAutomatica p;
    // With a closed or empty dataset the caller gets a default TParcelaAutomatica, not an error.
    if (!Active() || IsEmpty())
        return p;
    p.ordem = int(FN("BDORDEMPAR").AsInteger());
    p.data = FN("BDDATA").AsDate();
    p.valor = FN("BDVALOR").AsCurrency();
    return p;
}

} // namespace zorv
