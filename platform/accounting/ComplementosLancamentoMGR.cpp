/*
 * Loads the complement rows of a journal entry, tells whether a side has one, and serves the
 * producer's book with its checks and export query. A shared base reads by company, key and
 * optional side; the macro then stamps out one thin manager per table on top of it.
 * SelectLancamento has to run before TemLinhaLado, which looks at the rows held in memory and
 * answers false on an inactive dataset. Both work on the dataset's filter: the first clears it,
 * the second borrows it and puts it back. The producer's functions touch no dataset: one returns a
 * set of codes, the other a command with its bound values.
 */
#include "platform/accounting/ComplementosLancamentoMGR.h"

#include "platform/db/Dialect.h"
#include "platform/rtl/ListaObj.h"
#include "platform/rtl/TCNPJ_CPF_CEI_CAEPF_QZM.h"

namespace zorv {

bool complemento::SomenteLeitura(const TListaObj &params)
{
    // An empty list means editable, and the count is tested first because element 0 is read next.
    if (params.Count() == 0)
        return false;
    const auto *b = params.As<TBoolean_QZM>(0);
    return b && b->GetValor();
}

TComplementoLancamentoMGR::TComplementoLancamentoMGR(QObject *owner, const QString &tabela, TTypePost typePost)
    : TDAOFactory(owner, QString(), QString(), tabela, dtFireBird, typePost)
{
}

void TComplementoLancamentoMGR::SelectLancamento(int empresa, qint64 chave, int lado)
{
    // A filter left from the previous entry or side would hide rows of the one about to be loaded.
    DataSet().SetFiltered(false);
    DataSet().SetFilter(QString());
    // A new entry still has key 0, so there is nothing stored to look up and no query is run.
    if (empresa <= 0 || chave <= 0) {
        SelectVazio();
        return;
    }
    // The table name is the manager's own, never typed.
    QString sql = QStringLiteral("SELECT * FROM %1 WHERE BDCODEMP = ? AND BDCHAVE = ?").arg(TableName());
    QVariantList params{empresa, chave};
    // A negative side leaves the condition out. That is the way to read a table without a BDDEBCRE
    // column, and it brings both sides from the others.
    if (lado >= 0) {
        sql += QStringLiteral(" AND BDDEBCRE = ?");
        params << lado;
    }
    CommandText(sql, eaNone, false, params);
}

bool TComplementoLancamentoMGR::TemLinhaLado(int lado)
{
    if (!Active())
        return false;
    ClientDataSet &ds = DataSet();
    if (lado < 0) {
        // With no side asked, the filter is switched off but its text stays, so restoring the
        // switch is enough.
        const bool filtrado = ds.Filtered();
        ds.SetFiltered(false);
        const bool tem = !ds.IsEmpty();
        ds.SetFiltered(filtrado);
        return tem;
    }
    // The caller may be showing one side while asking about the other, so both text and switch are
    // saved. For side 1 the probe filter is " BDDEBCRE = 1".
    const QString filtro = ds.Filter();
    const bool filtrado = ds.Filtered();
    ds.SetFilter(complemento::FiltroLado(lado));
    ds.SetFiltered(true);
    const bool tem = !ds.IsEmpty();
    ds.SetFilter(filtro);
    ds.SetFiltered(filtrado);
    return tem;
}

// Tabela must be a string literal, since QStringLiteral takes it. CreateMgr returns a raw pointer
// and hands the owner on to the constructor; memory chooses tpMemory over tpTable.
#define ZORV_COMPLEMENTO_MGR(Classe, Tabela)                                                                     \
    Classe::Classe(QObject *owner, TTypePost typePost)                                                           \
        : TComplementoLancamentoMGR(owner, QStringLiteral(Tabela), typePost)                                     \
    {                                                                                                            \
    }                                                                                                            \
    Classe *Classe::CreateMgr(QObject *owner, bool memory) { return new Classe(owner, memory ? tpMemory : tpTable); }

ZORV_COMPLEMENTO_MGR(TZORV_EMPRESAS_TLAN_Y570MGR, "ZORV_EMPRESAS_TLAN_Y570")
ZORV_COMPLEMENTO_MGR(TZORV_EMPRESAS_TLSUBCTAMGR, "ZORV_EMPRESAS_TLSUBCTA")
ZORV_COMPLEMENTO_MGR(TZORV_EMPRESAS_TLINCORPMGR, "ZORV_EMPRESAS_TLINCORP")
ZORV_COMPLEMENTO_MGR(TZORV_EMPRESAS_TLDESIFMGR, "ZORV_EMPRESAS_TLDESIF")
ZORV_COMPLEMENTO_MGR(TLancamentoCarneLeaoMGR, "ZORV_EMPRESAS_TLCARNELEAO")
ZORV_COMPLEMENTO_MGR(TZORV_EMPRESAS_TLY620MGR, "ZORV_EMPRESAS_TLY620")
ZORV_COMPLEMENTO_MGR(TZORV_EMPRESAS_TLPRMGR, "ZORV_EMPRESAS_TLPR")

#undef ZORV_COMPLEMENTO_MGR

// --- checks of the producer's book (the entry critique) ---------------------------------------

std::set<int> TZORV_EMPRESAS_TLPRMGR::GetInconsistencia(int prImovel, bool prTipoDocumentoNulo,
                                                        bool prTipoLancamentoNulo, const QString &prCPF,
                                                        bool prContaBancariaNula, bool prTipoOperacaoNulo)
{
    // The tests are independent, so several codes can come back together: property 0 and a blank
    // CPF, with the rest given, yield {19, 22}. An empty set means nothing is missing.
    std::set<int> codigos;
    if (prImovel <= 0)
        codigos.insert(19);
    if (prTipoDocumentoNulo)
        codigos.insert(20);
    if (prTipoLancamentoNulo)
        codigos.insert(21);
    if (TCNPJ_CPF_CEI_CAEPF_QZM::SemPontuacao(prCPF).isEmpty())
        codigos.insert(22);
    if (prContaBancariaNula)
        codigos.insert(23);
    if (prTipoOperacaoNulo)
        codigos.insert(24);
    return codigos;
}

TComandoSql TZORV_EMPRESAS_TLPRMGR::GetSQLExportacao(const QString &prCNPJ, int prEmpresa, const QDate &prDataIni,
                                                     const QString &prTexto, const QDate &prDataFin, int prPlano,
                                                     int prLivro, bool prFlag, const TComandoSql &condicao)
{
    Q_UNUSED(prTexto);
    Q_UNUSED(prFlag);
    // The producer's cash, bank and transfer accounts of the chart.
    const QString contas = QStringLiteral(
        "SELECT pla.BDCODTPLA FROM PLANOS_TPLA pla WHERE pla.BDCODPLAPADRAO = ? AND pla.BDTIPCTA = 1 AND "
        "(UPPER(COALESCE(pla.BDCTACAIXAPR, '')) = 'TRUE' OR UPPER(COALESCE(pla.BDCTABANCOPR, '')) = 'TRUE' OR "
        "UPPER(COALESCE(pla.BDCTATRANSPR, '')) = 'TRUE')");
    TComandoSql cmd;
    // The left joins keep entries that have no producer row; these come out with BDCHAVEPR 0 and
    // null book fields. Participant type 1 takes the document from prCNPJ, type 2 the one typed by
    // hand, and other types that of the third party.
    cmd.corpo = QStringLiteral("SELECT tlan.BDCODEMP, tlan.BDCHAVE, COALESCE(pr.BDCHAVE, 0) AS BDCHAVEPR, "
                               "CASE WHEN tlan.BDDEBITO IN (%1) THEN 1 ELSE 0 END AS BDDEBITO, "
                               "CASE WHEN tlan.BDCREDITO IN (%1) THEN 1 ELSE 0 END AS BDCREDITO, "
                               "pr.BDCODIMOVRUR, pr.BDTIPDOC, pr.BDTIPLAN, "
                               "CASE WHEN pr.BDTIPOPARTICIPANTE = 1 THEN ? WHEN pr.BDTIPOPARTICIPANTE = 2 THEN "
                               "pr.BDCPFMANUAL ELSE ter.BDCGCTER END AS BDCPFPR, "
                               "pr.BDCTACOR, pr.BDTIPOPE, pr.BDTRANSCTACOR AS BDCTACORTRANS, pr.BDTRANSTIPOPE, "
                               "tlan.BDDATA "
                               "FROM ZORV_EMPRESAS_TLAN tlan "
                               "LEFT JOIN ZORV_EMPRESAS_TLPR pr ON pr.BDCODEMP = tlan.BDCODEMP AND pr.BDCHAVE = tlan.BDCHAVE "
                               "LEFT JOIN TTERCEIRO ter ON ter.BDCODTER = pr.BDCODTER "
                               "WHERE tlan.BDCODEMP = ? AND tlan.BDDATA BETWEEN ? AND ? "
                               "AND (tlan.BDDEBITO IN (%1) OR tlan.BDCREDITO IN (%1))")
                    .arg(contas);
    // The values follow the order of the question marks in the text. The accounts subquery is
    // pasted in four times, each with its own plan mark: two before the document and two after the
    // dates.
    cmd.params << prPlano << prPlano << prCNPJ << prEmpresa << Dialect::dateValue(prDataIni)
               << Dialect::dateValue(prDataFin) << prPlano << prPlano;
    // Book 1 gives IN (0, 1), so entries marked 0 count for either book. Other values of prLivro
    // apply no book condition.
    if (prLivro == 1 || prLivro == 2) {
        cmd.corpo += QStringLiteral(" AND tlan.BDCONTABILIZACAO IN (0, ?)");
        cmd.params << prLivro;
    }
    if (!condicao.isEmpty()) {
        // The parentheses keep an OR inside the extra condition from undoing the company and date
        // limits. Its values go last because its text does.
        cmd.corpo += QStringLiteral(" AND (") + condicao.corpo + QLatin1Char(')');
        cmd.params << condicao.params;
    }
    // The ordering is kept apart from the body, so conditions can still be appended to the body.
    cmd.ordem = QStringLiteral(" ORDER BY tlan.BDCODEMP, tlan.BDCHAVE");
    return cmd;
}

} // namespace zorv
