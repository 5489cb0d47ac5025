/*
 * Links a ledger entry back to the screen that produced it, and finds the entry again after that
 * screen has replaced it. SelectLinkOnlineReverso and CarregarLinkOnlineReverso both remember the
 * entry through lembra, including its BDCHAVEONLINE. RecarregarChaveAtual depends on that memory,
 * so one of them must have run before it on the same object. SetLink maintains the table that maps
 * an entry type to a screen name.
 */
#include "platform/accounting/TZORV_BASE_LINK_CONT_ONLINEMGR.h"

#include "platform/accounting/TDadosLancamento.h"
#include "platform/db/DataModule.h"
#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"
#include "platform/db/TModuloInstance.h"
#include "platform/rtl/ListaObj.h"
#include "platform/services/LancadorTelas.h"

namespace zorv {

const QString &TZORV_BASE_LINK_CONT_ONLINEMGR::Tabela()
{
    // A local static is built at first use, so the name is ready even when the constructor passes
    // it to the base class during start-up.
    static const QString t = QStringLiteral("ZORV_BASE_LINK_CONT_ONLINE");
    return t;
}

TZORV_BASE_LINK_CONT_ONLINEMGR::TZORV_BASE_LINK_CONT_ONLINEMGR(QObject *owner, const QString &dataModuleName,
                                                               const QString &dataSetName)
    : TDAOFactory(owner, dataModuleName, dataSetName, Tabela())
{
}

TZORV_BASE_LINK_CONT_ONLINEMGR *TZORV_BASE_LINK_CONT_ONLINEMGR::CreateMgr(QObject *owner, bool editing)
{
    const QString dm = dataModuleFor(editing, QStringLiteral("dmZorvantA"), QStringLiteral("dmZorvantaConsulta"));
    const QString ds = QStringLiteral("tbZORV_BASE_LINK_CONT_ONLINE");
    // The same data set name goes to ComTemplate and to the constructor; the two must agree.
    return new TZORV_BASE_LINK_CONT_ONLINEMGR(owner, TDataModule::ComTemplate(dm, ds), ds);
}

TZORV_BASE_LINK_CONT_ONLINEMGR *TZORV_BASE_LINK_CONT_ONLINEMGR::CreateMgrFirst0(QObject *owner, bool editing)
{
    TZORV_BASE_LINK_CONT_ONLINEMGR *mgr = CreateMgr(owner, editing);
    mgr->SelectVazio();
    return mgr;
}

void TZORV_BASE_LINK_CONT_ONLINEMGR::lembra(int empresa, qint64 chave, int tipo)
{
    m_empresa = empresa;
    m_chave = chave;
    m_tipo = tipo;
    // Cleared first, so that an entry without an online key does not inherit that of the previous
    // one. The key is read now because it can no longer be looked up once the entry is deleted.
    m_chaveOnline.clear();
    if (empresa > 0 && chave > 0)
        m_chaveOnline = Sql::scalar(GetConnection(),
                                    QStringLiteral("SELECT BDCHAVEONLINE FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = ? AND BDCHAVE = ?"),
                                    {empresa, chave})
                            .toString()
                            .trimmed();
}

QString TZORV_BASE_LINK_CONT_ONLINEMGR::SelectLinkOnlineReverso(int empresa, qint64 chave, int tipo)
{
    lembra(empresa, chave, tipo);
    // The test comes after lembra on purpose of state: a key below 1 also replaces the remembered
    // entry, and RecarregarChaveAtual then answers 0.
    if (chave < 1)
        return QString();
    return Sql::scalar(GetConnection(), QStringLiteral("SELECT BDTELA FROM ZORV_BASE_LINK_CONT_ONLINE WHERE BDTIPOLAN = ?"), {tipo})
        .toString()
        .trimmed();
}

// Answers the key under which the remembered entry exists now, or 0. If 120 was remembered with
// online key "A1" and has since been deleted, while 135 and 142 carry "A1" with the same company
// and type, the answer is 142.
qint64 TZORV_BASE_LINK_CONT_ONLINEMGR::RecarregarChaveAtual()
{
    if (m_empresa <= 0 || m_chave <= 0)
        return 0;
    Connection &c = GetConnection();
    // The remembered key is kept while its row exists, even if later entries share the online key.
    if (!Sql::scalar(c, QStringLiteral("SELECT 1 FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = ? AND BDCHAVE = ?"), {m_empresa, m_chave})
             .isNull())
        return m_chave;
    if (m_chaveOnline.isEmpty())
        return 0;
    // Posted again by its routine: the latest entry of the same run.
    const qint64 atual = Sql::scalar(c,
                                     QStringLiteral("SELECT MAX(BDCHAVE) FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = ? AND BDTIPOLAN = ? "
                                                    "AND BDCHAVEONLINE = ?"),
                                     {m_empresa, m_tipo, m_chaveOnline})
                             .toLongLong();
    // The new key is remembered, so the next call starts from it. When nothing matches, MAX gives
    // NULL, read as 0, and the old key stays so that a later call can look again.
    if (atual > 0)
        m_chave = atual;
    return atual;
}

bool TZORV_BASE_LINK_CONT_ONLINEMGR::CarregarLinkOnlineReverso(QObject *owner, const QString &tela, qint64 chave,
                                                               int empresa, const QDate &data, AoFechar aoFechar)
{
    if (tela.trimmed().isEmpty())
        return false;
    // The type comes from the entry itself; if the entry is not found it becomes 0.
    const QVariant tipo =
        Sql::scalar(GetConnection(), QStringLiteral("SELECT BDTIPOLAN FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = ? AND BDCHAVE = ?"),
                    {empresa, chave});
    // Must precede opening the screen: the screen may delete or repost the entry, and its online
    // key has to be read before that.
    lembra(empresa, chave, tipo.toInt());
    TListaObj params;
    params.AddNew<TDadosLancamento>(empresa, int(chave), data);
    return AbreTelaPorNome(tela.trimmed(), owner, params, std::move(aoFechar)) != nullptr;
}

void TZORV_BASE_LINK_CONT_ONLINEMGR::SetLink(int tipo, const QString &tela, const QString &descricao)
{
    // BDTIPOLAN is the key of the upsert, so a type has one screen and a second call replaces it.
    // An empty description is stored as NULL.
    Sql::exec(GetConnection(),
              Dialect::upsert(Tabela(), {QStringLiteral("BDTIPOLAN"), QStringLiteral("BDTELA"), QStringLiteral("BDDESCRICAO")},
                              {QStringLiteral("BDTIPOLAN")}),
              {tipo, tela.trimmed(), descricao.isEmpty() ? QVariant() : QVariant(descricao)});
}

} // namespace zorv
