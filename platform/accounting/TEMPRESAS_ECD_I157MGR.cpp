/*
 * Tells whether a company has a preparation in EMPRESAS_ECD_I157 and which file belongs to it, and
 * loads a file's items into an accounts manager. Lookups match on the pair of company and
 * preparation code. The load repeats the existence check before it touches the accounts manager,
 * then notes there which preparation the items were read for, so a repeated request can be
 * answered without reading the file again.
 */
#include "platform/accounting/TEMPRESAS_ECD_I157MGR.h"

#include "platform/accounting/FrameworkDataModules.h"
#include "platform/db/Sql.h"
#include "platform/services/Dialogs.h"

namespace zorv {

TEMPRESAS_CONTAS_ECD_I157MGR::TEMPRESAS_CONTAS_ECD_I157MGR(QObject *owner, const QString &dataModuleName,
                                                           const QString &dataSetName)
    : TDAOFactory(owner, dataModuleName, dataSetName, QString())
{
}

TEMPRESAS_CONTAS_ECD_I157MGR *TEMPRESAS_CONTAS_ECD_I157MGR::CreateMgr(QObject *owner, bool)
{
    return new TEMPRESAS_CONTAS_ECD_I157MGR(owner);
}

const QString &TEMPRESAS_ECD_I157MGR::Tabela()
{
    static const QString t = QStringLiteral("EMPRESAS_ECD_I157");
    return t;
}

TEMPRESAS_ECD_I157MGR::TEMPRESAS_ECD_I157MGR(QObject *owner, const QString &dataModuleName, const QString &dataSetName)
    : TDAOFactory(owner, dataModuleName, dataSetName, Tabela())
{
}

TEMPRESAS_ECD_I157MGR *TEMPRESAS_ECD_I157MGR::CreateMgr(QObject *owner, bool) { return new TEMPRESAS_ECD_I157MGR(owner); }

bool TEMPRESAS_ECD_I157MGR::getExistePlano(int empresa, int preparacao)
{
    // The statement selects the constant 1, so a null result can only mean that no row matched.
    return !Sql::scalar(GetConnection(),
                        QStringLiteral("SELECT 1 FROM EMPRESAS_ECD_I157 WHERE BDCODEMP = ? AND BDCODPLAPADRAOI157 = ?"),
                        {empresa, preparacao})
                .isNull();
}

QString TEMPRESAS_ECD_I157MGR::getArquivo(QObject *owner, int empresa, int preparacao)
{
    // A missing row and a row with a null BDARQUIVO both come out as an empty text; use
    // getExistePlano to tell them apart.
    return Sql::scalar(ConexaoDoDono(owner),
                       QStringLiteral("SELECT BDARQUIVO FROM EMPRESAS_ECD_I157 WHERE BDCODEMP = ? "
                                      "AND BDCODPLAPADRAOI157 = ?"),
                       {empresa, preparacao})
        .toString();
}

bool TEMPRESAS_ECD_I157MGR::GetImportacaoSaldosTransferencia(const QString &formaEscrituracao, int preparacao,
                                                             const QString &filiais, int empresa,
                                                             const QString &arquivo, QObject *owner,
                                                             TEMPRESAS_CONTAS_ECD_I157MGR &contas,
                                                             int contabilizacao)
{
    Q_UNUSED(formaEscrituracao);
    Q_UNUSED(filiais);
    Q_UNUSED(contabilizacao);
    // Without an owner the accounts manager itself leads to the connection.
    const bool existe = !Sql::scalar(ConexaoDoDono(owner ? owner : &contas),
                                     QStringLiteral("SELECT 1 FROM EMPRESAS_ECD_I157 WHERE BDCODEMP = ? "
                                                    "AND BDCODPLAPADRAOI157 = ?"),
                                     {empresa, preparacao})
                             .isNull();
    // Refusing here leaves contas as it was, including items of an earlier load.
    if (!existe) {
        DlgWarOk(QStringLiteral("Nenhum plano cadastrado pra empresa informada"));
        return false;
    }
    // File and preparation must both match: the same file asked for preparation 7 after
    // preparation 5 is read again.
    if (contas.ItensCarregados() && contas.FArquivo == arquivo && contas.FCodPlaPadraoI157 == preparacao)
        return true;
    if (!contas.CarregaItensDoArquivo(arquivo))
        return false;
    // Noted only after the file was read, so a failed load never marks contas with the new
    // preparation.
    contas.FCodPlaPadraoI157 = preparacao;
    return true;
}

} // namespace zorv
