/*
 * Answers small questions about companies and accounts with one-value queries on the caller's
 * connection, and builds one statement that is left for the caller to run. Nothing is kept between
 * calls.
 */
#include "platform/accounting/TFiltroLancamentoDireto.h"

#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"

namespace zorv {

bool planoCentroCustosFiltro(Connection &c, TTypeConsultas tipo, int codigo, int &plano)
{
    // Cleared first, so every false return leaves 0 in the caller's variable.
    plano = 0;
    if (codigo <= 0)
        return false;
    QVariant v;
    if (tipo == tcLancamentosPlanilha) {
        // The template headers come with the template screens; until they
        // exist a template has no plan.
        if (!tableExists(c, QStringLiteral("ZORV_BASE_TPLANILHAS")))
            return false;
        v = Sql::scalar(c, QStringLiteral("SELECT BDCODCENTROS FROM ZORV_BASE_TPLANILHAS WHERE BDCODPLANILHA = ?"), {codigo});
    } else {
        v = Sql::scalar(c, QStringLiteral("SELECT BDCODCENTROS FROM VW_EMPRESAS_REF_ATUAL WHERE BDCODEMP = ?"), {codigo});
    }
    // Null means no plan; a stored 0 still returns true, with plano 0.
    if (v.isNull())
        return false;
    plano = v.toInt();
    return true;
}

bool empresaFContFiltro(Connection &c, int empresa)
{
    if (empresa <= 0)
        return false;
    const QVariant v = Sql::scalar(c, QStringLiteral("SELECT BDCODENQFED FROM VW_TEMP_SPED_FCONT_REF WHERE BDCODEMP = ?"), {empresa});
    // The flag is compared as text: " true" counts, while null becomes an empty string and gives
    // false.
    return v.toString().trimmed().toUpper() == QLatin1String("TRUE");
}

// Takes conta before plano, the reverse of participanteContaFiltro; both are int, so swapped
// arguments still compile.
int tipoContaFiltro(Connection &c, int conta, int plano)
{
    if (conta <= 0)
        return 0;
    const QVariant v =
        Sql::scalar(c, QStringLiteral("SELECT BDTIPCTA FROM PLANOS_TPLA WHERE BDCODTPLA = ? AND BDCODPLAPADRAO = ?"), {conta, plano});
    return v.isNull() ? 0 : v.toInt();
}

int participanteContaFiltro(Connection &c, int plano, int conta)
{
    const QVariant v = Sql::scalar(c, QStringLiteral("SELECT BDPARTICIPANTE FROM PLANOS_TPLA WHERE BDCODPLAPADRAO = ? AND BDCODTPLA = ?"),
                                   {plano, conta});
    // Tests isValid, not isNull: only an invalid value gives -1, and a valid one other than 1
    // gives 0.
    if (!v.isValid())
        return -1;
    return v.toInt() == 1 ? 1 : 0;
}

TComandoSql imoveisRuraisFiltro(int empresa)
{
    TComandoSql cmd;
    cmd.corpo = QStringLiteral("SELECT BDCODIMOVRUR AS \"Código\", BDNOMIMOVRUR AS \"Nome\" FROM EMPRESAS_TIMOVRUR WHERE BDCODEMP = ?");
    cmd.ordem = QStringLiteral(" ORDER BY BDCODIMOVRUR");
    cmd.params << empresa;
    return cmd;
}

} // namespace zorv
