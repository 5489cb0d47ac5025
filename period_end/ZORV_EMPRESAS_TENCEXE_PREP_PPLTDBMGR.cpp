/*
 * Stores the closing preparations and keeps each one together with its account list. Loading goes
 * through this manager's own dataset, and the getters read whatever row that dataset stands on, so
 * one of the opening methods must run first. Saving, deleting and the completeness check are
 * static, work on a connection and leave the dataset alone. A save writes the preparation row and
 * then hands the accounts to the accounts manager inside the same transaction; a delete removes
 * the accounts first. The completeness check counts only preparations that have account rows.
 */
#include "period_end/ZORV_EMPRESAS_TENCEXE_PREP_PPLTDBMGR.h"

#include "period_end/ZORV_TENCEXE_PREP_CONTAS_PPLTDBMGR.h"
#include "platform/db/Connection.h"
#include "platform/db/Sql.h"
#include "platform/db/TdmQZMConnection.h"
#include "platform/db/Transaction.h"

namespace zorv {

const QString &TZORV_EMPRESAS_TENCEXE_PREP_PPLTMGR::Tabela()
{
    static const QString t = QStringLiteral("ZORV_EMPRESAS_TENCEXE_PREP_PPLT");
    return t;
}

TZORV_EMPRESAS_TENCEXE_PREP_PPLTMGR::TZORV_EMPRESAS_TENCEXE_PREP_PPLTMGR(QObject *owner, TTypePost typePost)
    : TDAOFactory(owner, QString(), QStringLiteral("tbTENCEXEPREPPPLT"), Tabela(), dtFireBird, typePost)
{
}

TZORV_EMPRESAS_TENCEXE_PREP_PPLTMGR *TZORV_EMPRESAS_TENCEXE_PREP_PPLTMGR::CreateMgr(QObject *owner, bool)
{
    return new TZORV_EMPRESAS_TENCEXE_PREP_PPLTMGR(owner);
}

// The chart is part of the filter, so a preparation saved without a chart (BDCODPLAPADRAO null) is
// not listed here; AbrePreparacao still finds it by key.
void TZORV_EMPRESAS_TENCEXE_PREP_PPLTMGR::carregaPreparacoes(int planoOnline, int plano, int tipo)
{
    CommandText(QStringLiteral("SELECT * FROM ZORV_EMPRESAS_TENCEXE_PREP_PPLT WHERE BDCODPLANOONLINE = ? "
                               "AND BDCODPLAPADRAO = ? AND BDTIPO = ? ORDER BY BDCHAVEZER"),
                eaOpen, false, {planoOnline, plano, tipo});
    First();
}

// On true the dataset stays open on the preparation, ready for the getters.
bool TZORV_EMPRESAS_TENCEXE_PREP_PPLTMGR::AbrePreparacao(int planoOnline, int tipo, int chave)
{
    CommandText(QStringLiteral("SELECT * FROM ZORV_EMPRESAS_TENCEXE_PREP_PPLT WHERE BDCODPLANOONLINE = ? "
                               "AND BDTIPO = ? AND BDCHAVEZER = ?"),
                eaOpen, false, {planoOnline, tipo, chave});
    First();
    return !IsEmpty();
}

int TZORV_EMPRESAS_TENCEXE_PREP_PPLTMGR::GetCHAVEZER() const { return int(FN("BDCHAVEZER").AsInteger()); }
int TZORV_EMPRESAS_TENCEXE_PREP_PPLTMGR::GetTIPO() const { return int(FN("BDTIPO").AsInteger()); }
int TZORV_EMPRESAS_TENCEXE_PREP_PPLTMGR::GetCODPLANOONLINE() const
{
    return int(FN("BDCODPLANOONLINE").AsInteger());
}

int TZORV_EMPRESAS_TENCEXE_PREP_PPLTMGR::ReservaChave(Connection &c)
{
    return int(TdmQZMConnection::GetChaveDoServidor(c, Tabela()));
}

bool TZORV_EMPRESAS_TENCEXE_PREP_PPLTMGR::TemPreparacaoCompleta(int planoOnline, int periodicidade)
{
    Connection *c = Connection::defaultConnection();
    // Without a default connection the answer is false, the same as for an incomplete plan.
    return c && TemPreparacaoCompleta(*c, planoOnline, periodicidade);
}

bool TZORV_EMPRESAS_TENCEXE_PREP_PPLTMGR::TemPreparacaoCompleta(Connection &c, int planoOnline, int periodicidade)
{
    QList<int> tipos = TiposDaPeriodicidade(periodicidade);
    // The screen offers no monthly kind: a monthly closing never finds a
    // political-parties preparation.
    tipos.removeAll(5);
    // The empty test must come before first() and last() below, which need at least one element.
    if (tipos.isEmpty() || planoOnline <= 0)
        return false;
    // DISTINCT counts a kind once however many preparations it has, and EXISTS leaves out
    // preparations with no accounts. BETWEEN takes only the ends of the list, so the kinds must be
    // consecutive and in ascending order. For a quarterly closing the range is 1 to 4: with
    // quarters 1, 2 and 4 prepared the count is 3 against 4 kinds, and the result is false.
    const int preparados =
        Sql::scalar(c,
                    QStringLiteral("SELECT COUNT(DISTINCT P.BDTIPO) FROM ZORV_EMPRESAS_TENCEXE_PREP_PPLT P "
                                   "WHERE P.BDCODPLANOONLINE = ? AND P.BDTIPO BETWEEN ? AND ? AND EXISTS ("
                                   "SELECT 1 FROM ZORV_TENCEXE_PREP_CONTAS_PPLT C "
                                   "WHERE C.BDCODPLANOONLINE = P.BDCODPLANOONLINE AND C.BDTIPO = P.BDTIPO "
                                   "AND C.BDCHAVEZER = P.BDCHAVEZER)"),
                    {planoOnline, tipos.first(), tipos.last()})
            .toInt();
    return preparados == tipos.size();
}

namespace {

// Codes of zero or below are stored as null, so an unfilled option never reaches the table as code
// 0.
QVariant codigoOuNulo(int v) { return v > 0 ? QVariant(v) : QVariant(); }
QVariant textoOuNulo(const QString &s) { return s.isEmpty() ? QVariant() : QVariant(s); }
QString flagPrep(bool b) { return b ? QStringLiteral("TRUE") : QStringLiteral("FALSE"); }

} // namespace

// Inserts when d.Chave is zero or negative, otherwise updates, then rewrites the account list. An
// exception at any step leaves before the commit, so row and accounts are saved together or not at
// all.
int TZORV_EMPRESAS_TENCEXE_PREP_PPLTMGR::SalvaPreparacao(Connection &c, const Dados &d, const QList<int> &contas)
{
    Transaction tx(c);
    const OpcoesPreparacaoEnc &o = d.Opcoes;
    // These 13 values follow the column order, BDCODPLAPADRAO to BDPLLOTE, of both statements
    // below; a change here must be made in both. Texts are cut to 200 and 10 characters. Without
    // Transferencia the five transfer values become null, so an update also clears what an earlier
    // save had stored there.
    const QVariantList opcoes{codigoOuNulo(d.PlanoContas),
                              codigoOuNulo(d.PlanoHistorico),
                              codigoOuNulo(o.Conta),
                              codigoOuNulo(o.Historico),
                              textoOuNulo(o.Complemento.left(200)),
                              textoOuNulo(o.Lote.left(10)),
                              flagPrep(o.Contrapartida),
                              flagPrep(o.Transferencia),
                              codigoOuNulo(o.Transferencia ? o.Lucro : 0),
                              codigoOuNulo(o.Transferencia ? o.Prejuizo : 0),
                              codigoOuNulo(o.Transferencia ? o.HistoricoTrans : 0),
                              textoOuNulo(o.Transferencia ? o.ComplementoTrans.left(200) : QString()),
                              textoOuNulo(o.Transferencia ? o.LoteTrans.left(10) : QString())};
    int chave = d.Chave;
    if (chave <= 0) {
        // The key is needed before the insert because the account rows written later carry it too.
        chave = ReservaChave(c);
        // The insert takes the three key values first and the options after them, 16 in all.
        QVariantList p{d.PlanoOnline, d.Tipo, chave};
        p += opcoes;
        Sql::exec(c,
                  QStringLiteral("INSERT INTO ZORV_EMPRESAS_TENCEXE_PREP_PPLT (BDCODPLANOONLINE, BDTIPO, BDCHAVEZER, "
                                 "BDCODPLAPADRAO, BDCODHIST, BDCODTPLA, BDCODTPHI, BDCOMPL, BDLOTE, BDCP, BDTRANSPL, "
                                 "BDPLCTALUCRO, BDPLCTAPREJUIZO, BDPLHIST, BDPLCOMPL, BDPLLOTE) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  p);
    } else {
        // Here the key values come last, because their placeholders are in the WHERE clause.
        QVariantList p = opcoes;
        p += QVariantList{d.PlanoOnline, d.Tipo, chave};
        const int n = Sql::exec(
            c,
            QStringLiteral("UPDATE ZORV_EMPRESAS_TENCEXE_PREP_PPLT SET BDCODPLAPADRAO = ?, BDCODHIST = ?, "
                           "BDCODTPLA = ?, BDCODTPHI = ?, BDCOMPL = ?, BDLOTE = ?, BDCP = ?, BDTRANSPL = ?, "
                           "BDPLCTALUCRO = ?, BDPLCTAPREJUIZO = ?, BDPLHIST = ?, BDPLCOMPL = ?, BDPLLOTE = ? "
                           "WHERE BDCODPLANOONLINE = ? AND BDTIPO = ? AND BDCHAVEZER = ?"),
            p);
        // No row matched, so the preparation no longer exists under this key. Stopping here
        // prevents account rows from being written for a missing preparation.
        if (n == 0)
            throw EDatabase(QStringLiteral("Registro alterado ou excluído por outro usuário."));
    }
    TZORV_TENCEXE_PREP_CONTAS_PPLTMGR::SalvaContas(c, d.PlanoOnline, d.Tipo, chave, d.PlanoContas, contas);
    tx.commit();
    return chave;
}

// Both deletes use the full key of plan, kind and key, so other preparations of the same kind keep
// their accounts. Deleting a preparation that does not exist raises nothing here.
void TZORV_EMPRESAS_TENCEXE_PREP_PPLTMGR::ExcluiPreparacao(Connection &c, int planoOnline, int tipo, int chave)
{
    Transaction tx(c);
    Sql::exec(c,
              QStringLiteral("DELETE FROM ZORV_TENCEXE_PREP_CONTAS_PPLT WHERE BDCODPLANOONLINE = ? AND BDTIPO = ? "
                             "AND BDCHAVEZER = ?"),
              {planoOnline, tipo, chave});
    Sql::exec(c,
              QStringLiteral("DELETE FROM ZORV_EMPRESAS_TENCEXE_PREP_PPLT WHERE BDCODPLANOONLINE = ? AND BDTIPO = ? "
                             "AND BDCHAVEZER = ?"),
              {planoOnline, tipo, chave});
    tx.commit();
}

} // namespace zorv
