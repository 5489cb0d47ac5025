/*
 * Stores configurations of automatic locks in two tables, the configuration row and its companies,
 * joined by BDCHAVE. The screen hands over a company list and an audit record, which wait in the
 * manager until the row is saved. ChangesApplied then writes them with the row, and
 * ChangesCommitted writes them by itself when the row had no change of its own. The rest hands out
 * codes, reads configurations back and works out the first lock date with the text that explains
 * it. A second manager reads the company table and supplies the query of the selection window.
 */
#include "entry_maintenance/uConfigBloqueioAutomaticoMGR.h"

#include "platform/db/Connection.h"
#include "platform/db/DataModule.h"
#include "platform/db/KeyService.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "platform/rtl/ListaObj.h"
#include "platform/rtl/Periods.h"

namespace zorv {

namespace {

// Looks a value up by field name in one changed row. A field that is not in the log, or a row too
// short to hold it, gives a null value, which the callers' toInt reads as 0.
QVariant configBloqAuto_Valor(const ChangeLog &log, const std::vector<QVariant> &valores, const char *campo)
{
    const int i = log.fieldIndex(QString::fromLatin1(campo));
    if (i < 0 || std::size_t(i) >= valores.size())
        return QVariant();
    return valores[std::size_t(i)];
}

} // namespace

const QString &TZORV_CONFIG_BLOQUEIO_AUTOMGR::Tabela()
{
    static const QString t = QStringLiteral("ZORV_CONFIG_BLOQUEIO_AUTO");
    return t;
}

const QString &TZORV_CONFIG_BLOQUEIO_AUTOMGR::TabelaEmpresas()
{
    static const QString t = QStringLiteral("ZORV_CONFIG_BLOQUEIO_AUTO_EMP");
    return t;
}

TZORV_CONFIG_BLOQUEIO_AUTOMGR::TZORV_CONFIG_BLOQUEIO_AUTOMGR(QObject *owner, const QString &dataModuleName,
                                                             const QString &dataSetName)
    : TDAOFactory(owner, dataModuleName, dataSetName, Tabela())
{
}

TZORV_CONFIG_BLOQUEIO_AUTOMGR *TZORV_CONFIG_BLOQUEIO_AUTOMGR::CreateMgr(QObject *owner, bool editing)
{
    const QString dm = dataModuleFor(editing, QStringLiteral("dmZorvantA"), QStringLiteral("dmZorvantaConsulta"));
    const QString ds = QStringLiteral("tbZORV_CONFIG_BLOQUEIO_AUTO");
    return new TZORV_CONFIG_BLOQUEIO_AUTOMGR(owner, TDataModule::ComTemplate(dm, ds), ds);
}

bool TZORV_CONFIG_BLOQUEIO_AUTOMGR::SelectConsulta()
{
    CommandText(QStringLiteral("SELECT * FROM ZORV_CONFIG_BLOQUEIO_AUTO ORDER BY BDCHAVE"), eaOpen);
    First();
    return !IsEmpty();
}

int TZORV_CONFIG_BLOQUEIO_AUTOMGR::GetCodigo() { return GetCodigo(GetConnection()); }

// Raising the counter and taking the code share one transaction. If the highest stored code is 12
// and the counter is behind it, the next code is above 12. In an empty table MAX is null and
// counts as 0.
int TZORV_CONFIG_BLOQUEIO_AUTOMGR::GetCodigo(Connection &c)
{
    Transaction tx(c);
    // Codes typed or stored before the counter are never handed out again.
    KeyService::ensureAbove(c, 0, Tabela(),
                            Sql::scalar(c, QStringLiteral("SELECT MAX(BDCHAVE) FROM ZORV_CONFIG_BLOQUEIO_AUTO"))
                                .toLongLong());
    const int codigo = int(KeyService::reserve(c, 0, Tabela()));
    tx.commit();
    return codigo;
}

// An absent row gives no value at all and not a zeroed record, because code 0 can be a real
// configuration.
std::optional<TZORV_CONFIG_BLOQUEIO_AUTO> TZORV_CONFIG_BLOQUEIO_AUTOMGR::Carrega(Connection &c, int chave)
{
    QSqlQuery q = Sql::query(
        c, QStringLiteral("SELECT BDCHAVE, BDREFERENCIA, BDDIA FROM ZORV_CONFIG_BLOQUEIO_AUTO WHERE BDCHAVE = ?"),
        {chave});
    if (!q.next())
        return std::nullopt;
    return TZORV_CONFIG_BLOQUEIO_AUTO{q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt()};
}

QList<int> TZORV_CONFIG_BLOQUEIO_AUTOMGR::Empresas(Connection &c, int chave)
{
    QList<int> out;
    QSqlQuery q = Sql::query(
        c, QStringLiteral("SELECT BDCODEMP FROM ZORV_CONFIG_BLOQUEIO_AUTO_EMP WHERE BDCHAVE = ? ORDER BY BDCODEMP"),
        {chave});
    while (q.next())
        out << q.value(0).toInt();
    return out;
}

// The lock falls in the month after the reference. January 2024 with day 10 gives 10/02/2024; an
// invalid reference or a day below 1 gives an invalid date.
QDate TZORV_CONFIG_BLOQUEIO_AUTOMGR::PrimeiroBloqueio(int referencia, int dia)
{
    const QDate inicio = TDateTime_QZM::GetDataPrimeiroDia(referencia);
    if (!inicio.isValid() || dia < 1)
        return {};
    const QDate seguinte = inicio.addMonths(1);
    const int dias = seguinte.daysInMonth();
    // A day the month does not have becomes its last one: January 2024 with day 31 gives
    // 29/02/2024.
    return QDate(seguinte.year(), seguinte.month(), dia < dias ? dia : dias);
}

// For January 2024 and day 5 the text names 05 as the day, 05/02/2024 as the first lock and
// 01/01/2024 to 31/01/2024 as the period locked.
QString TZORV_CONFIG_BLOQUEIO_AUTOMGR::MensagemConfirmacao(int referencia, int dia)
{
    const QString ref = refComBarras(referencia);
    const QDate primeiro = PrimeiroBloqueio(referencia, dia);
    // The six values go in through a single arg call, which fills the places in one pass, so text
    // already inserted is not searched for further markers.
    const QString linha2 =
        QStringLiteral("Conforme a referência informada %1, dia informado %2, com essas informações, o primeiro "
                       "bloqueio será realizado de forma automática no dia %3 e será bloqueado a referência %4 (%5 a "
                       "%6), em todos os módulos. E nos próximos meses ocorrerá o bloqueio automaticamente, no dia "
                       "configurado será bloqueado o mês anterior.")
            .arg(ref, QStringLiteral("%1").arg(dia, 2, 10, QLatin1Char('0')), formatDMY(primeiro), ref,
                 QStringLiteral("01/") + ref, formatDMY(lastDayOfMonth(referencia)));
    return QStringLiteral("O bloqueio será feito automaticamente no dia informado no campo \"Dia\", será bloqueado o "
                          "mês anterior, levando como mês inicial o informado no campo \"Referência\".")
           + QLatin1Char('\n') + linha2 + QLatin1Char('\n') + QStringLiteral("Confirma o bloqueio automático?");
}

// Replaces the whole list of a configuration. The caller must make sure that m_empresas is set, as
// it is read here without a check. An empty list leaves the configuration with no companies.
void TZORV_CONFIG_BLOQUEIO_AUTOMGR::gravaEmpresas(Connection &c, int chave)
{
    // Deleting first removes the companies no longer chosen and keeps those still chosen from
    // being stored twice.
    Sql::exec(c, QStringLiteral("DELETE FROM ZORV_CONFIG_BLOQUEIO_AUTO_EMP WHERE BDCHAVE = ?"), {chave});
    Sql::Statement ins(c, QStringLiteral("INSERT INTO ZORV_CONFIG_BLOQUEIO_AUTO_EMP (BDCHAVE, BDCODEMP) VALUES (?, ?)"));
    QList<int> feitas;
    for (int empresa : *m_empresas) {
        // Codes of 0 or less and repeated ones are skipped: 3, 0, 3, 7 stores 3 and 7.
        if (empresa <= 0 || feitas.contains(empresa))
            continue;
        ins.exec({chave, empresa});
        feitas << empresa;
    }
}

// Writes on the connection it is given, so the companies and the audit record go with the row's
// own changes.
void TZORV_CONFIG_BLOQUEIO_AUTOMGR::ChangesApplied(Connection &c, const ChangeLog &log)
{
    // Tells ChangesCommitted that the companies and the record were dealt with here and must not
    // be written again.
    m_gravado = true;
    for (const Change &ch : log.changes) {
        if (ch.kind == Change::Delete) {
            // For a deleted row the code is read from the old values; the other kinds of change
            // use the new ones.
            const int chave = configBloqAuto_Valor(log, ch.oldValues, "BDCHAVE").toInt();
            Sql::exec(c, QStringLiteral("DELETE FROM ZORV_CONFIG_BLOQUEIO_AUTO_EMP WHERE BDCHAVE = ?"), {chave});
            continue;
        }
        // No list means the user chose nothing in this editing, so the stored companies stay.
        if (!m_empresas)
            continue;
        gravaEmpresas(c, configBloqAuto_Valor(log, ch.newValues, "BDCHAVE").toInt());
    }
    // The audit record stands outside the loop: one record covers the whole save, however many
    // rows changed.
    if (m_registro && m_registro->GetGravarLog())
        m_registro->Gravar(c);
}

// Finishes a save and clears what was waiting for it. The clearing happens even when nothing is
// left to write, so an old list or record does not reach the next save.
void TZORV_CONFIG_BLOQUEIO_AUTOMGR::ChangesCommitted()
{
    // Only the companies changed (the row itself did not, so nothing was
    // written with it): they go now, with their audit record, together.
    const bool pendente = !m_gravado && (m_empresas || m_registro) && Active() && !IsEmpty() && !EOF();
    std::optional<QList<int>> empresas = std::move(m_empresas);
    std::optional<TLogEvent> registro = std::move(m_registro);
    // A moved-from optional still counts as set, so the members need an explicit reset.
    m_empresas.reset();
    m_registro.reset();
    m_gravado = false;
    if (!pendente)
        return;
    Connection &c = GetConnection();
    Transaction tx(c);
    // gravaEmpresas reads the member and takes no list, so the list is put back for that call and
    // dropped after it.
    m_empresas = std::move(empresas);
    if (m_empresas)
        gravaEmpresas(c, FN("BDCHAVE").AsInteger());
    m_empresas.reset();
    // The record can be pending without a list, and is then written alone.
    if (registro && registro->GetGravarLog())
        registro->Gravar(c);
    tx.commit();
}

TZORV_CONFIG_BLOQUEIO_AUTO_EMPMGR::TZORV_CONFIG_BLOQUEIO_AUTO_EMPMGR(QObject *owner, const QString &dataModuleName,
                                                                     const QString &dataSetName)
    : TDAOFactory(owner, dataModuleName, dataSetName, TZORV_CONFIG_BLOQUEIO_AUTOMGR::TabelaEmpresas())
{
}

TZORV_CONFIG_BLOQUEIO_AUTO_EMPMGR *TZORV_CONFIG_BLOQUEIO_AUTO_EMPMGR::CreateMgr(QObject *owner, bool editing)
{
    const QString dm = dataModuleFor(editing, QStringLiteral("dmZorvantA"), QStringLiteral("dmZorvantaConsulta"));
    const QString ds = QStringLiteral("tbZORV_CONFIG_BLOQUEIO_AUTO_EMP");
    return new TZORV_CONFIG_BLOQUEIO_AUTO_EMPMGR(owner, TDataModule::ComTemplate(dm, ds), ds);
}

// The outer join keeps a company that has no row in TEMPRESAS; its name is then null. The result
// tells whether the configuration has any company.
bool TZORV_CONFIG_BLOQUEIO_AUTO_EMPMGR::SelectCodigo(int chave)
{
    CommandText(QStringLiteral("SELECT E.BDCHAVE, E.BDCODEMP, T.BDNOMEMP FROM ZORV_CONFIG_BLOQUEIO_AUTO_EMP E "
                               "LEFT JOIN TEMPRESAS T ON T.BDCODEMP = E.BDCODEMP WHERE E.BDCHAVE = ? ORDER BY E.BDCODEMP"),
                eaOpen, false, {chave});
    First();
    return !IsEmpty();
}

QString TZORV_CONFIG_BLOQUEIO_AUTO_EMPMGR::SqlSelecaoEmpresas(int chave, QVariantList &params)
{
    // Replaces whatever the caller's list held with the one value for the query's single
    // placeholder.
    params = {chave};
    // Every row of TEMPRESAS is listed, and BDSITUACAO tells which ones the configuration has. A
    // code with no stored companies gives 'FALSE' throughout.
    return QStringLiteral("SELECT T.BDCODEMP, T.BDNOMEMP, CASE WHEN EXISTS (SELECT 1 FROM ZORV_CONFIG_BLOQUEIO_AUTO_EMP E "
                          "WHERE E.BDCHAVE = ? AND E.BDCODEMP = T.BDCODEMP) THEN 'TRUE' ELSE 'FALSE' END AS BDSITUACAO "
                          "FROM TEMPRESAS T ORDER BY T.BDCODEMP");
}

} // namespace zorv
