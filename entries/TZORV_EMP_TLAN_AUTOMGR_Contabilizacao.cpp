#include "entries/TZORV_EMP_TLAN_AUTOMGR_ContabilizacaoComum.h"

// Posting of automatic entries: the prepared rows, the lock check, the
// posting itself (claim the link, build the entries, one batch through the
// entry manager, keys into the links), the deletion of postings and the
// audit record. Everything posted is read again from the tables inside the
// run's transaction: the prepared rows only say which provision or
// instalment to post, never with which accounts or values.

namespace zorv {

using namespace contabauto;

// ----------------------------------------------------------------------------------

const QStringList &TZORV_EMP_TLAN_AUTOMGR::ColunasContabilizacao()
{
    static const QStringList colunas = {
        QStringLiteral("BDCHECK"),   QStringLiteral("BDEXCLUIR"),        QStringLiteral("BDORDEMPAR"),
        QStringLiteral("BDDATA"),    QStringLiteral("BDDEBITO"),         QStringLiteral("BDCODTERD"),
        QStringLiteral("BDCREDITO"), QStringLiteral("BDCODTERC"),        QStringLiteral("BDCONTABILIZACAO"),
        QStringLiteral("BDVALOR"),   QStringLiteral("BDCODTPHI"),        QStringLiteral("BDCOMPL"),
        QStringLiteral("BDCODEMP"),  QStringLiteral("BDCHAVE")};
    return colunas;
}

void TZORV_EMP_TLAN_AUTOMGR::SelectProvisoesGLUVO()
{
    const auto [ini, fim] = ContabAuto_mes(FReferencia);
    CommandText(QStringLiteral("SELECT A.* FROM ZORV_EMP_TLAN_AUTO A WHERE A.BDCODEMP = ? AND A.BDGLUVOPROV = 'TRUE' "
                               "AND A.BDDATAPROV BETWEEN ? AND ? AND A.BDVALORPROV > 0 AND NOT EXISTS (SELECT 1 FROM "
                               "TOL_ZORV_EMP_TLAN_AUTO T WHERE T.BDCODEMP = A.BDCODEMP AND T.BDCHAVELAN = A.BDCHAVE "
                               "AND T.BDORDEMPAR = 0 AND T.BDSEQ = 0) ORDER BY A.BDCHAVE"),
                eaOpen, false, {FEmpresa, ContabAuto_isoData(ini), ContabAuto_isoData(fim)});
}

void TZORV_EMP_TLAN_AUTOMGR::PreparaContabilizacao()
{
    if (!FDAOContabilizacao)
        FDAOContabilizacao = ContabAuto_novoDataSet(this);
    ClientDataSet &ds = FDAOContabilizacao->DataSet();
    ds.EmptyDataSet();
    Connection &c = GetConnection();
    TDAOFactory &out = *FDAOContabilizacao;

    if (FIsGLUVO && FTipoContabilizacao == tcPagamento) {
        // Every due instalment ("Apropriação") and every payment dated in the
        // month ("Parcelamento") of the company's automatic entries whose
        // instalments the scheduler posts, not posted yet.
        const auto [ini, fim] = ContabAuto_mes(FReferencia);
        const QString cab = ContabAuto_colunasCabecalho(QStringLiteral("A"));
        QSqlQuery q = Sql::query(
            c,
            QStringLiteral("SELECT %1, P.BDORDEMPAR, P.BDDATA, P.BDVALOR FROM ZORV_EMP_TLAN_AUTO A "
                           "JOIN ZORV_EMP_TLAN_AUTOPAR P ON P.BDCODEMP = A.BDCODEMP AND P.BDCHAVE = A.BDCHAVE "
                           "WHERE A.BDCODEMP = ? AND A.BDTIPO = 0 AND A.BDGLUVOPAR = 'TRUE' AND P.BDDATA BETWEEN ? AND ? "
                           "AND NOT EXISTS (SELECT 1 FROM TOL_ZORV_EMP_TLAN_AUTO T WHERE T.BDCODEMP = P.BDCODEMP "
                           "AND T.BDCHAVELAN = P.BDCHAVE AND T.BDORDEMPAR = P.BDORDEMPAR AND T.BDSEQ = 0) "
                           "ORDER BY A.BDCHAVE, P.BDORDEMPAR")
                .arg(cab),
            {FEmpresa, ContabAuto_isoData(ini), ContabAuto_isoData(fim)});
        const int n = kContabAutoQtdColunasCabecalho;
        while (q.next())
            ContabAuto_acrescenta(out, ContabAuto_linhaParcela(ContabAuto_leCabecalho(q), q.value(n).toInt(),
                                                               ContabAuto_data(q.value(n + 1)),
                                                               ContabAuto_moeda(q.value(n + 2))));
        q = QSqlQuery(); // on PostgreSQL the old result must be let go before the next query runs
        q = Sql::query(
            c,
            QStringLiteral("SELECT %1, G.BDORDEMPAR, G.BDDATAPGTO, G.BDVALOR FROM ZORV_EMP_TLAN_AUTO A "
                           "JOIN ZORV_EMP_TLAN_AUTOPAR P ON P.BDCODEMP = A.BDCODEMP AND P.BDCHAVE = A.BDCHAVE "
                           "JOIN ZORV_EMP_TLAN_AUTOPARPGTO G ON G.BDCODEMP = P.BDCODEMP AND G.BDCHAVE = P.BDCHAVE "
                           "AND G.BDORDEMPAR = P.BDORDEMPAR "
                           "WHERE A.BDCODEMP = ? AND A.BDTIPO = 1 AND A.BDGLUVOPAR = 'TRUE' AND G.BDVALOR > 0 "
                           "AND G.BDDATAPGTO BETWEEN ? AND ? AND NOT EXISTS (SELECT 1 FROM TOL_ZORV_EMP_TLAN_AUTOPARPGTO T "
                           "WHERE T.BDCODEMP = G.BDCODEMP AND T.BDCHAVELAN = G.BDCHAVE AND T.BDORDEMPAR = G.BDORDEMPAR "
                           "AND T.BDSEQ = 0) ORDER BY A.BDCHAVE, G.BDORDEMPAR")
                .arg(cab),
            {FEmpresa, ContabAuto_isoData(ini), ContabAuto_isoData(fim)});
        while (q.next())
            ContabAuto_acrescenta(out, ContabAuto_linhaParcela(ContabAuto_leCabecalho(q), q.value(n).toInt(),
                                                               ContabAuto_data(q.value(n + 1)),
                                                               ContabAuto_moeda(q.value(n + 2))));
        FDAOContabilizacao->First();
        return;
    }

    // The current automatic entry of this manager, as stored.
    if (!Active() || IsEmpty())
        return;
    const int empresa = int(FN("BDCODEMP").AsInteger());
    const qint64 chave = FN("BDCHAVE").AsInteger();
    // Asked once per provision by the task: parsed once per connection.
    Sql::Statement &cab = Sql::prepared(c, QStringLiteral("SELECT %1, A.BDGLUVOPROV FROM ZORV_EMP_TLAN_AUTO A "
                                                          "WHERE A.BDCODEMP = ? AND A.BDCHAVE = ?")
                                               .arg(ContabAuto_colunasCabecalho(QStringLiteral("A"))));
    cab.exec({empresa, chave});
    if (!cab.next()) {
        cab.finish();
        return;
    }
    const ContabAutoCabecalho h = ContabAuto_leCabecalho(cab.query());
    const bool gluvoProv = cab.value(kContabAutoQtdColunasCabecalho).toString() == kContabAutoTrue;
    cab.finish();
    const QSet<int> postadas = ContabAuto_ordensPostadas(c, empresa, chave);

    if (FIsGLUVO) {
        // The task's provision: due in the month and not posted yet.
        const auto [ini, fim] = ContabAuto_mes(FReferencia);
        if (gluvoProv && h.valorProv > Currency() && h.dataProv >= ini && h.dataProv <= fim && !postadas.contains(0))
            ContabAuto_acrescenta(out, ContabAuto_linhaProvisao(h));
        FDAOContabilizacao->First();
        return;
    }

    // The screen: the provision and every instalment ("Parcelamento": the
    // paid ones, on their payment), posted ones unmarked.
    if (h.valorProv > Currency()) {
        ContabAutoLinha l = ContabAuto_linhaProvisao(h);
        l.postado = postadas.contains(0);
        ContabAuto_acrescenta(out, l);
    }
    const QString sqlParcelas =
        h.tipo == tlaParcelamento
            ? QStringLiteral("SELECT G.BDORDEMPAR, G.BDDATAPGTO, G.BDVALOR FROM ZORV_EMP_TLAN_AUTOPAR P "
                             "JOIN ZORV_EMP_TLAN_AUTOPARPGTO G ON G.BDCODEMP = P.BDCODEMP AND G.BDCHAVE = P.BDCHAVE "
                             "AND G.BDORDEMPAR = P.BDORDEMPAR WHERE P.BDCODEMP = ? AND P.BDCHAVE = ? "
                             "AND G.BDDATAPGTO IS NOT NULL AND G.BDVALOR > 0 ORDER BY G.BDORDEMPAR")
            : QStringLiteral("SELECT BDORDEMPAR, BDDATA, BDVALOR FROM ZORV_EMP_TLAN_AUTOPAR "
                             "WHERE BDCODEMP = ? AND BDCHAVE = ? ORDER BY BDORDEMPAR");
    QSqlQuery q = Sql::query(c, sqlParcelas, {empresa, chave});
    while (q.next()) {
        ContabAutoLinha l =
            ContabAuto_linhaParcela(h, q.value(0).toInt(), ContabAuto_data(q.value(1)), ContabAuto_moeda(q.value(2)));
        l.postado = postadas.contains(l.ordem);
        ContabAuto_acrescenta(out, l);
    }
    FDAOContabilizacao->First();
}

void TZORV_EMP_TLAN_AUTOMGR::VerificaContabilizacao(TDAOFactory *linhas)
{
    if (!linhas || !linhas->Active())
        return;
    Connection &c = GetConnection();
    // A payment also posts on its interest, fine and discount accounts: a
    // lock on one of them refuses the row here rather than the whole run in
    // the entry manager.
    const std::map<ContabAutoChave, QList<int>> extras =
        ContabAuto_contasExtras(c, ContabAuto_marcadas(linhas, "BDCHECK"));
    // Rows of one month usually share date and accounts: ask once each.
    QHash<QString, QString> respostas;
    for (linhas->First(); !linhas->EOF(); linhas->Next()) {
        if (linhas->FN("BDCHECK").AsString() != kContabAutoTrue)
            continue;
        const int empresa = int(linhas->FN("BDCODEMP").AsInteger());
        const QDate data = linhas->FN("BDDATA").AsDate();
        QList<int> contas, participantes;
        for (const char *campo : {"BDDEBITO", "BDCREDITO"})
            if (const int v = int(linhas->FN(campo).AsInteger()); v > 0)
                contas << v;
        const auto ex = extras.find({empresa, linhas->FN("BDCHAVE").AsInteger(), int(linhas->FN("BDORDEMPAR").AsInteger())});
        if (ex != extras.end())
            for (int v : ex->second)
                if (!contas.contains(v))
                    contas << v;
        for (const char *campo : {"BDCODTERD", "BDCODTERC"})
            if (const int v = int(linhas->FN(campo).AsInteger()); v > 0)
                participantes << v;
        QStringList partes{QString::number(empresa), ContabAuto_isoData(data)};
        for (int v : contas)
            partes << QString::number(v);
        partes << QStringLiteral("|");
        for (int v : participantes)
            partes << QString::number(v);
        const QString chave = partes.join(QLatin1Char(';'));
        auto it = respostas.find(chave);
        if (it == respostas.end())
            it = respostas.insert(chave, TBloqLanMGR::VerificaPeriodoLancamento(c, empresa, data, data, contas,
                                                                                participantes));
        if (it->isEmpty())
            continue;
        linhas->Edit();
        linhas->FN("BDCHECK").SetAsString(kContabAutoFalse);
        linhas->Post();
        ++FQuantidadeBloqueio;
        FMensagemBloqueio = *it;
    }
    linhas->First();
}

std::vector<RateioCentroCusto> TZORV_EMP_TLAN_AUTOCCMGR::LeRateio(Connection &c, int empresa, qint64 chave, int debCre,
                                                                  int provPar)
{
    std::vector<RateioCentroCusto> r;
    QSqlQuery q = Sql::query(c,
                             QStringLiteral("SELECT BDCODTPCC, BDVALOR, BDPERCENTUAL, BDCODCENTROS FROM ZORV_EMP_TLAN_AUTOCC "
                                            "WHERE BDCODEMP = ? AND BDCHAVE = ? AND BDDEBCRE = ? AND BDPROVPAR = ? "
                                            "ORDER BY BDORDEM"),
                             {empresa, chave, debCre, provPar});
    while (q.next())
        r.push_back(ContabAuto_leRateio(q, 0, debCre));
    return r;
}

} // namespace zorv
