/*
 * Reads which accounts and history each extra value of a spreadsheet line is booked with, per
 * online plan. Select_Consulta fills the manager's own dataset for listing, while Carrega and
 * PlanosDoPlanoOnline are static and query the connection they are given. Carrega builds its
 * column list from PrefixoColunas in enum order and reads the result back by position, so the
 * enum, the prefixes and the table's columns must change together.
 */
#include "platform/importacao/TZORV_PREPARACAO_IMP_PLANILHAMGR.h"

#include "platform/db/Connection.h"
#include "platform/db/DataModule.h"
#include "platform/db/Sql.h"

namespace zorv {

const QString &TZORV_PREPARACAO_IMP_PLANILHAMGR::Tabela()
{
    static const QString t = QStringLiteral("ZORV_PREPARACAO_IMP_PLANILHA");
    return t;
}

QString TZORV_PREPARACAO_IMP_PLANILHAMGR::PrefixoColunas(TValorAdicionalPlanilha valor)
{
    switch (valor) {
    case vaMulta:
        return QStringLiteral("BDMULTA");
    case vaJuros:
        return QStringLiteral("BDJUROS");
    case vaDesconto:
        return QStringLiteral("BDDESC");
    default:
        break;
    }
    // vaValor1 is 3, so vaValor3, which is 5, gives 5 - 3 + 1 = 3 and "BDV3". vaQuantidade is a
    // count, not a value, and must not be passed: it would give "BDV6".
    return QStringLiteral("BDV") + QString::number(int(valor) - int(vaValor1) + 1);
}

TZORV_PREPARACAO_IMP_PLANILHAMGR::TZORV_PREPARACAO_IMP_PLANILHAMGR(QObject *owner, const QString &dataModuleName,
                                                                   const QString &dataSetName)
    : TDAOFactory(owner, dataModuleName, dataSetName, Tabela())
{
}

TZORV_PREPARACAO_IMP_PLANILHAMGR *TZORV_PREPARACAO_IMP_PLANILHAMGR::CreateMgr(QObject *owner, bool editing)
{
    const QString dm = dataModuleFor(editing, QStringLiteral("dmZorvantA"), QStringLiteral("dmZorvantaConsulta"));
    const QString ds = QStringLiteral("tbZORV_PREPARACAO_IMP_PLANILHA");
    return new TZORV_PREPARACAO_IMP_PLANILHAMGR(owner, TDataModule::ComTemplate(dm, ds), ds);
}

bool TZORV_PREPARACAO_IMP_PLANILHAMGR::Select_Consulta()
{
    // This column comes from the join and not from the manager's own table, so its type is
    // declared here, before the query opens.
    SetFieldType(QStringLiteral("BDDESCRICAO_PLANO"), FieldType::String);
    // The left join keeps a preparation in the list even when its online plan has no row; its
    // description is then null.
    CommandText(QStringLiteral("SELECT P.*, O.BDDESCRICAO AS BDDESCRICAO_PLANO FROM ZORV_PREPARACAO_IMP_PLANILHA P "
                               "LEFT JOIN TPLANO_CONF_ONLINE O ON O.BDCODPLANOONLINE = P.BDCODPLANOONLINE "
                               "ORDER BY P.BDCODPLANOONLINE"),
                eaOpen);
    First();
    return !IsEmpty();
}

bool TZORV_PREPARACAO_IMP_PLANILHAMGR::Carrega(Connection &c, int planoOnline, PreparacaoImpPlanilha &out)
{
    // Clearing first keeps values of an earlier call from surviving in a reused object. The plan
    // code is set even when the result is false.
    out = PreparacaoImpPlanilha();
    out.planoOnline = planoOnline;
    QString colunas;
    // Each value adds three columns, debit, credit and history, so the list starts BDMULTADEB,
    // BDMULTACRED, BDMULTAHIST, BDJUROSDEB and has 24 in all.
    for (int v = 0; v < vaQuantidade; ++v) {
        const QString p = PrefixoColunas(TValorAdicionalPlanilha(v));
        colunas += (v ? QStringLiteral(", ") : QString()) + p + QStringLiteral("DEB, ") + p + QStringLiteral("CRED, ")
                   + p + QStringLiteral("HIST");
    }
    auto q = Sql::query(c, QStringLiteral("SELECT ") + colunas
                               + QStringLiteral(" FROM ZORV_PREPARACAO_IMP_PLANILHA WHERE BDCODPLANOONLINE = ?"),
                        {planoOnline});
    if (!q.next())
        return false;
    for (int v = 0; v < vaQuantidade; ++v) {
        // Value v starts at position v * 3, as in the list built above: vaJuros, which is 1, takes
        // positions 3, 4 and 5. A null column reads as 0.
        ContasValorAdicional &a = out.valores[size_t(v)];
        a.debito = q.value(v * 3).toInt();
        a.credito = q.value(v * 3 + 1).toInt();
        a.historico = q.value(v * 3 + 2).toInt();
    }
    return true;
}

// Either output pointer may be null. Those given are written on every normal return, with 0 when
// the plan is not found.
bool TZORV_PREPARACAO_IMP_PLANILHAMGR::PlanosDoPlanoOnline(Connection &c, int planoOnline, int *planoContas,
                                                           int *planoHistorico)
{
    int plano = 0, historico = 0;
    bool existe = false;
    if (planoOnline > 0) {
        QSqlQuery q = Sql::query(c, QStringLiteral("SELECT BDCODPLAPADRAO FROM TPLANO_CONF_ONLINE WHERE BDCODPLANOONLINE = ?"),
                                 {planoOnline});
        if (q.next()) {
            existe = true;
            plano = q.value(0).toInt();
            // Companies without a history plan are passed over, so the code comes from the lowest
            // company code that has one, not simply from the lowest.
            historico = Sql::scalar(c,
                                    QStringLiteral("SELECT BDCODHIST FROM TEMPRESAS WHERE BDCODPLANOONLINE = ? "
                                                   "AND COALESCE(BDCODHIST, 0) > 0 ORDER BY BDCODEMP LIMIT 1"),
                                    {planoOnline})
                            .toInt();
        }
    }
    if (planoContas)
        *planoContas = plano;
    if (planoHistorico)
        *planoHistorico = historico;
    return existe;
}

} // namespace zorv
