/*
 * Writes the source side of the cost-centre mapping rows and answers whether a preparation already
 * has rows. A row passes through Append, the setters and Post, and CommitRetanning or pLimparDao
 * ends the batch. Append opens an empty dataset when none is active, so no separate opening call
 * is needed. m_pendentes follows the batch: Post raises it, and a commit or a clean-up sets it
 * back to 0.
 */
#include "integration/TZORV_CONF_DE_PARA_CENTRO_CUSTOMGR.h"

#include "platform/db/DataModule.h"
#include "platform/db/Sql.h"
#include "platform/migracao/ClassificacaoSemZeros.h"

namespace zorv {

namespace {

// An empty text is a value here (the alias of a cost centre without one):
// a null QString would reach the database as NULL.
QString deParaCentroCustoTexto(const QString &t) { return t.isNull() ? QStringLiteral("") : t; }

// A code typed in an edit: nothing when the text is not one.
std::optional<int> deParaCentroCustoCodigo(const QString &texto)
{
    // The whole trimmed text must be a number: " 12 " gives 12, while "12a" and an empty text give
    // nothing.
    bool ok = false;
    const int v = texto.trimmed().toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

} // namespace

const QString &TZORV_CONF_DE_PARA_CENTRO_CUSTOMGR::Tabela()
{
    // Built on the first call and kept, so the returned reference stays valid. Being static, it
    // can be used in the constructor's initialiser list.
    static const QString t = QStringLiteral("ZORV_CONF_DE_PARA_CENTRO_CUSTO");
    return t;
}

TZORV_CONF_DE_PARA_CENTRO_CUSTOMGR::TZORV_CONF_DE_PARA_CENTRO_CUSTOMGR(QObject *owner,
                                                                       const QString &dataModuleName,
                                                                       const QString &dataSetName)
    : TDAOFactory(owner, dataModuleName, dataSetName, Tabela())
{
    // The matching and whatever calls the key by name find it registered.
    RegistraSpClassificacaoSemZeros();
}

TZORV_CONF_DE_PARA_CENTRO_CUSTOMGR *TZORV_CONF_DE_PARA_CENTRO_CUSTOMGR::CreateMgr(QObject *owner, bool edicao)
{
    // edicao chooses between the two data modules; the dataset name is the same for both and must
    // reach ComTemplate and the constructor alike.
    const QString dm = dataModuleFor(edicao, QStringLiteral("dmZorvantA"), QStringLiteral("dmZorvantaConsulta"));
    const QString ds = QStringLiteral("tbZORV_CONF_DE_PARA_CENTRO_CUSTO");
    return new TZORV_CONF_DE_PARA_CENTRO_CUSTOMGR(owner, TDataModule::ComTemplate(dm, ds), ds);
}

bool TZORV_CONF_DE_PARA_CENTRO_CUSTOMGR::ExistePreparacao(const QString &plano, const QString &preparacao)
{
    const auto p = deParaCentroCustoCodigo(plano);
    const auto prep = deParaCentroCustoCodigo(preparacao);
    // Leaves without a query when either code cannot be read.
    if (!p || !prep)
        return false;
    QSqlQuery q = Sql::query(GetConnection(),
                             QStringLiteral("SELECT 1 FROM ZORV_CONF_DE_PARA_CENTRO_CUSTO "
                                            "WHERE BDCODCENTRO = ? AND BDCODPREP = ? LIMIT 1"),
                             {*p, *prep});
    return q.next();
}

void TZORV_CONF_DE_PARA_CENTRO_CUSTOMGR::garanteAberto()
{
    // An active dataset is left alone, so rows already posted to it are not replaced by a fresh
    // empty selection.
    if (!Active())
        SelectVazio();
}

void TZORV_CONF_DE_PARA_CENTRO_CUSTOMGR::Append()
{
    garanteAberto();
    TDAOFactory::Append();
}

void TZORV_CONF_DE_PARA_CENTRO_CUSTOMGR::setCodCentro(int plano) { FN("BDCODCENTRO").SetAsInteger(plano); }
void TZORV_CONF_DE_PARA_CENTRO_CUSTOMGR::setCodPrep(int preparacao) { FN("BDCODPREP").SetAsInteger(preparacao); }
void TZORV_CONF_DE_PARA_CENTRO_CUSTOMGR::setCodTpccDe(int conta) { FN("BDCODTPCC_DE").SetAsInteger(conta); }

void TZORV_CONF_DE_PARA_CENTRO_CUSTOMGR::setCtaLonDe(const QString &classificacao)
{
    FN("BDCTALON_DE").SetAsString(deParaCentroCustoTexto(classificacao));
    // Derived from the same argument as BDCTALON_DE; setting either column elsewhere would let the
    // two drift apart.
    FN("BDCTALONNIVEL1").SetAsString(ClassificacaoSemZeros(classificacao));
}

void TZORV_CONF_DE_PARA_CENTRO_CUSTOMGR::setNomCtaDe(const QString &nome)
{
    FN("BDNOMCTA_DE").SetAsString(deParaCentroCustoTexto(nome));
}

void TZORV_CONF_DE_PARA_CENTRO_CUSTOMGR::setApeCtaDe(const QString &apelido)
{
    FN("BDAPECTA_DE").SetAsString(deParaCentroCustoTexto(apelido));
}

void TZORV_CONF_DE_PARA_CENTRO_CUSTOMGR::setTipCtaDe(int tipo) { FN("BDTIPCTA_DE").SetAsInteger(tipo); }
void TZORV_CONF_DE_PARA_CENTRO_CUSTOMGR::setTipCcDe(int tipoCC) { FN("BDTIPCC_DE").SetAsInteger(tipoCC); }

void TZORV_CONF_DE_PARA_CENTRO_CUSTOMGR::Post()
{
    TDAOFactory::Post();
    // Counted only after the inherited Post returns, so a row whose Post throws is not included.
    ++m_pendentes;
}

void TZORV_CONF_DE_PARA_CENTRO_CUSTOMGR::CommitRetanning()
{
    if (!Active())
        return;
    TDAOFactory::CommitRetanning();
    // Reached only when the inherited commit returns; if it throws, the count still shows the rows
    // as pending.
    m_pendentes = 0;
}

void TZORV_CONF_DE_PARA_CENTRO_CUSTOMGR::pLimparDao()
{
    // The rollback comes before Close, while the dataset is still active. The counter is reset
    // even when nothing was open.
    if (Active()) {
        RollBack();
        Close();
    }
    m_pendentes = 0;
}

} // namespace zorv
