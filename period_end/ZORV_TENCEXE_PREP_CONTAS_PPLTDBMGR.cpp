/*
 * Keeps the account list of each political-parties preparation and answers whether an item of the
 * account list is already taken. The opening methods fill a dataset for display or editing, while
 * ContasPreparadasDoTipo returns plain rows for a whole kind. Those rows are the input of the two
 * free functions at the end, which touch no database and share one matching rule. SalvaContas
 * replaces a list as a whole, so callers must pass every account that should remain.
 */
#include "period_end/ZORV_TENCEXE_PREP_CONTAS_PPLTDBMGR.h"
#include "platform/accounting/TContasPlanosMGR.h"

#include "period_end/PreparacaoEncerramentoRegras.h"
#include "platform/db/Connection.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"

namespace zorv {

const QString &TZORV_TENCEXE_PREP_CONTAS_PPLTMGR::Tabela()
{
    static const QString t = QStringLiteral("ZORV_TENCEXE_PREP_CONTAS_PPLT");
    return t;
}

TZORV_TENCEXE_PREP_CONTAS_PPLTMGR::TZORV_TENCEXE_PREP_CONTAS_PPLTMGR(QObject *owner, TTypePost typePost)
    : TDAOFactory(owner, QString(), QStringLiteral("tbTENCEXEPREPCONTASPPLT"), Tabela(), dtFireBird, typePost)
{
}

TZORV_TENCEXE_PREP_CONTAS_PPLTMGR *TZORV_TENCEXE_PREP_CONTAS_PPLTMGR::CreateMgr(QObject *owner, bool)
{
    return new TZORV_TENCEXE_PREP_CONTAS_PPLTMGR(owner);
}

// Rows saved without a chart have BDCODPLAPADRAO null and do not match this filter;
// AbreContasDaPreparacao reads them.
void TZORV_TENCEXE_PREP_CONTAS_PPLTMGR::carregaContasPreparadas(int planoOnline, int plano, int tipo, int chave)
{
    CommandText(QStringLiteral("SELECT * FROM ZORV_TENCEXE_PREP_CONTAS_PPLT WHERE BDCODPLANOONLINE = ? "
                               "AND BDCODPLAPADRAO = ? AND BDTIPO = ? AND BDCHAVEZER = ? ORDER BY BDCTAENC"),
                eaOpen, false, {planoOnline, plano, tipo, chave});
    First();
}

void TZORV_TENCEXE_PREP_CONTAS_PPLTMGR::AbreContasDaPreparacao(int planoOnline, int tipo, int chave)
{
    CommandText(QStringLiteral("SELECT * FROM ZORV_TENCEXE_PREP_CONTAS_PPLT WHERE BDCODPLANOONLINE = ? "
                               "AND BDTIPO = ? AND BDCHAVEZER = ? ORDER BY BDCTAENC"),
                eaOpen, false, {planoOnline, tipo, chave});
    First();
}

void TZORV_TENCEXE_PREP_CONTAS_PPLTMGR::AbreContasTitulosResultado(TDAOFactory &dao, int plano)
{
    // The result opens on the caller's dao, not on this manager. The type of CONTA, an alias that
    // exists only in this query, is set before the query opens.
    dao.SetFieldType(QStringLiteral("CONTA"), FieldType::Integer);
    dao.CommandText(QStringLiteral("SELECT BDCODTPLA AS CONTA, BDCTALON, BDNOMCTA FROM PLANOS_TPLA "
                                   "WHERE BDCODPLAPADRAO = ? AND BDTIPCTA = 0 AND BDGRUPOCTA IN (3, 4, 5) "
                                   "ORDER BY BDCTALON"),
                    eaOpen, false, {plano});
    dao.First();
}

QList<ContaPreparadaPartido> TZORV_TENCEXE_PREP_CONTAS_PPLTMGR::ContasPreparadasDoTipo(Connection &c, int planoOnline,
                                                                                      int tipo)
{
    // An account held by two preparations gives two rows, one per key, which ContaPreparadaEmOutra
    // needs to tell the owners apart. An account no longer in the chart is kept, with an empty
    // classification.
    QList<ContaPreparadaPartido> r;
    QSqlQuery q = Sql::query(c,
                             QStringLiteral("SELECT C.BDCHAVEZER, C.BDCTAENC, P.BDCTALON "
                                            "FROM ZORV_TENCEXE_PREP_CONTAS_PPLT C "
                                            "LEFT JOIN PLANOS_TPLA P ON P.BDCODPLAPADRAO = C.BDCODPLAPADRAO "
                                            "AND P.BDCODTPLA = C.BDCTAENC "
                                            "WHERE C.BDCODPLANOONLINE = ? AND C.BDTIPO = ? "
                                            "ORDER BY C.BDCTAENC, C.BDCHAVEZER"),
                             {planoOnline, tipo});
    while (q.next())
        r.append({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString()});
    return r;
}

void TZORV_TENCEXE_PREP_CONTAS_PPLTMGR::SalvaContas(Connection &c, int planoOnline, int tipo, int chave, int plano,
                                                    const QList<int> &contas)
{
    // The delete and the inserts share this transaction, so a failed insert does not leave the
    // preparation with half a list. An empty contas just removes the old rows.
    Transaction tx(c);
    Sql::exec(c,
              QStringLiteral("DELETE FROM ZORV_TENCEXE_PREP_CONTAS_PPLT WHERE BDCODPLANOONLINE = ? AND BDTIPO = ? "
                             "AND BDCHAVEZER = ?"),
              {planoOnline, tipo, chave});
    Sql::Statement ins(c, QStringLiteral("INSERT INTO ZORV_TENCEXE_PREP_CONTAS_PPLT (BDCODPLANOONLINE, BDCHAVEZER, "
                                         "BDTIPO, BDCODPLAPADRAO, BDCTAENC) VALUES (?, ?, ?, ?, ?)"));
    QList<int> feitas;
    for (int conta : contas) {
        // The first occurrence of a code wins; repeats and codes of zero or below write nothing.
        if (conta <= 0 || feitas.contains(conta))
            continue;
        feitas.append(conta);
        // A chart of zero or below is stored as null, as SalvaPreparacao does for the preparation
        // row itself.
        ins.exec({planoOnline, chave, tipo, plano > 0 ? QVariant(plano) : QVariant(), conta});
    }
    tx.commit();
}

namespace {

// The rows that make an item prepared: its own code, or an account whose
// classification begins with the item's.
template <typename F>
void paraCadaLinhaQuePrepara(const QList<ContaPreparadaPartido> &preparadas, int conta, const QString &classificacao,
                             F &&f)
{
    for (const ContaPreparadaPartido &p : preparadas) {
        // The match runs upwards only: a row classified 3101 prepares item 31, but a row
        // classified 31 does not prepare item 3101. Comparing the code as well covers rows that
        // came without a classification.
        if (p.conta == conta || TContasPlanosMGR::ClassificacaoDentroDe(p.classificacao, classificacao))
            f(p);
    }
}

} // namespace

bool ContaJaPreparada(const QList<ContaPreparadaPartido> &preparadas, int conta, const QString &classificacao)
{
    bool achou = false;
    paraCadaLinhaQuePrepara(preparadas, conta, classificacao, [&](const ContaPreparadaPartido &) { achou = true; });
    return achou;
}

// Takes the same rows as ContaJaPreparada but ignores those of the edited preparation. If keys 7
// and 9 both hold the account, editing 7 gives true because of 9; if only 7 holds it, the result
// is false.
bool ContaPreparadaEmOutra(const QList<ContaPreparadaPartido> &preparadas, int conta, const QString &classificacao,
                           int chaveEditada)
{
    bool outra = false;
    paraCadaLinhaQuePrepara(preparadas, conta, classificacao, [&](const ContaPreparadaPartido &p) {
        // With no preparation being edited, every matching row counts as another one's.
        if (chaveEditada <= 0 || p.chave != chaveEditada)
            outra = true;
    });
    return outra;
}

} // namespace zorv
