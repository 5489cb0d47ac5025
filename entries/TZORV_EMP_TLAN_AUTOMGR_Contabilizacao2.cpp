/*
 * Turns marked rows into entries and takes them back again. Posting reads the stored headers,
 * instalments, payments and shares, claims each posting by inserting its link row, gathers the
 * entries into one batch and then writes the resulting entry keys into the links. Deletion follows
 * the links back to the entries and removes both. The two add lines to m_linhasLog, which the
 * audit step writes out and empties, so the audit has to run after them on the same object.
 * Posting, deletion and the two methods that wrap them each open a Transaction and, on an
 * exception, cut the log back to its earlier length before rethrowing.
 */
#include "entries/TZORV_EMP_TLAN_AUTOMGR_ContabilizacaoComum.h"

// Posting proper: the claim of each posting, the batch through the entry
// manager, the keys into the links; deleting postings; the audit record.

namespace zorv {

using namespace contabauto;

// Works in three passes: load the stored data per company, build and claim each marked row into
// lote, then send the batch and complete the links. A row that cannot be posted (header gone,
// value of zero or less, unpaid, already claimed) is skipped without stopping the others, while an
// exception ends the whole run. The result is true only when at least one entry went into the
// batch.
bool TZORV_EMP_TLAN_AUTOMGR::RealizarContabilizacao(TDAOFactory *linhas)
{
    const std::vector<ContabAutoChave> marcadas = ContabAuto_marcadas(linhas, "BDCHECK");
    if (marcadas.empty())
        return false;
    Connection &c = GetConnection();
    // Lines already waiting from an earlier step must survive a failure here: with 3 lines before
    // and 2 added by this run, the catch block trims back to 3.
    const int linhasLogAntes = int(m_linhasLog.size());
    try {
        Transaction tx(c);

        // What is stored now, per company, read in one go.
        std::map<int, std::vector<qint64>> chavesPorEmpresa;
        for (const auto &[empresa, chave, ordem] : marcadas) {
            Q_UNUSED(ordem);
            auto &v = chavesPorEmpresa[empresa];
            // Skips only neighbouring repeats, the usual case of several instalments of one key in
            // a row: orders 0, 1 and 2 of key 7 add 7 once. Repeats further apart go in the sort
            // and unique below.
            if (v.empty() || v.back() != chave)
                v.push_back(chave);
        }
        std::map<int, ContabAutoDados> dados;
        for (auto &[empresa, chaves] : chavesPorEmpresa) {
            std::sort(chaves.begin(), chaves.end());
            chaves.erase(std::unique(chaves.begin(), chaves.end()), chaves.end());
            ContabAuto_carregaDados(c, empresa, chaves, dados[empresa]);
        }

        // Provisions carry the first type; instalments, payments and their interest, fine and
        // discount entries all carry the second.
        const int tipoProvisao = TTiposLancamentos::getCodigoTipoLancamento(tlProvisaoAutomatica);
        const int tipoParcela = TTiposLancamentos::getCodigoTipoLancamento(tlPagamentoProvisaoAutomatica);
        const int usuario = hostGlobals().WP_CODIGOUSUARIO;
        // Taken once, so all the link rows of a run bear the same user and time.
        const QDateTime agora = QDateTime::currentDateTime();

        // The claim: the main link row first. No row inserted means another
        // run posted it (or is posting it: PostgreSQL waits for that run).
        Sql::Statement &reservaProv = Sql::prepared(
            c, QStringLiteral("INSERT INTO TOL_ZORV_EMP_TLAN_AUTO (BDCODEMP, BDCHAVELAN, BDORDEMPAR, BDSEQ, BDCODUSU, "
                              "BDDATAHORA) VALUES (?, ?, ?, 0, ?, ?) ON CONFLICT DO NOTHING"));
        // Payments of a "Parcelamento" are claimed in their own link table; provisions and
        // "Apropriação" instalments share the other one.
        Sql::Statement &reservaPgto = Sql::prepared(
            c, QStringLiteral("INSERT INTO TOL_ZORV_EMP_TLAN_AUTOPARPGTO (BDCODEMP, BDCHAVELAN, BDORDEMPAR, BDSEQ, "
                              "BDCODUSU, BDDATAHORA) VALUES (?, ?, ?, 0, ?, ?) ON CONFLICT DO NOTHING"));

        // One claimed row and the entries made for it. It holds indexes because lote keeps growing
        // while postings are collected, and growth would invalidate pointers into it.
        struct Postagem {
            ContabAutoChave chave;
            bool pagamento = false;
            std::vector<std::pair<int, size_t>> lancamentos; // (seq, index into lote)
        };
        std::vector<Postagem> postagens;
        std::vector<Lancamento> lote;

        for (const ContabAutoChave &k : marcadas) {
            const auto &[empresa, chave, ordem] = k;
            // The entry for this company exists already: dados was filled from the same marked
            // keys.
            const ContabAutoDados &d = dados[empresa];
            const auto hIt = d.cabecalhos.find(chave);
            if (hIt == d.cabecalhos.end())
                continue; // the automatic entry is gone
            const ContabAutoCabecalho &h = hIt->second;
            auto rateiosDe = [&](int lado, int parte) -> const std::vector<RateioCentroCusto> & {
                // The lambda returns a reference, so the empty case needs an object that outlives
                // the call.
                static const std::vector<RateioCentroCusto> vazio;
                const auto it = d.rateios.find({chave, lado, parte});
                return it == d.rateios.end() ? vazio : it->second;
            };
            // The entry of an instalment on the instalment accounts: an
            // "Apropriação" on its due date and value, a "Parcelamento" on its
            // payment; the part-1 shares redone for that value.
            auto lancamentoParcela = [&](const QDate &data, Currency valor) {
                Lancamento l = ContabAuto_novoLancamento(h, tipoParcela);
                l.data = data;
                l.debito = h.debitoPar;
                l.terceiroDebito = h.terceiroDebitoPar;
                l.credito = h.creditoPar;
                l.terceiroCredito = h.terceiroCreditoPar;
                l.valor = valor;
                l.contabilizacao = h.contabilizacaoPar;
                l.historico = h.historicoPar;
                l.complemento = h.complementoPar;
                // Side 0 and side 1 are looked up separately, here under part 1 (instalment); the
                // provision below uses part 0 and passes false as the last argument.
                for (int lado : {0, 1})
                    for (auto &r : ContabAuto_rateiosLado(rateiosDe(lado, 1), l.valor, true))
                        l.rateios.push_back(r);
                return l;
            };

            Postagem p;
            p.chave = k;
            // Entries wait here until the claim succeeds. Putting them straight into lote would
            // post them even when another run already holds the link.
            std::vector<std::pair<int, Lancamento>> novos;
            if (ordem == 0) {
                // This and the similar checks below leave before the claim, so a row with nothing
                // to post leaves no link behind that would block a later posting.
                if (h.valorProv <= Currency())
                    continue;
                Lancamento l = ContabAuto_novoLancamento(h, tipoProvisao);
                l.data = h.dataProv;
                l.debito = h.debitoProv;
                l.terceiroDebito = h.terceiroDebitoProv;
                l.credito = h.creditoProv;
                l.terceiroCredito = h.terceiroCreditoProv;
                l.valor = h.valorProv;
                l.contabilizacao = h.contabilizacaoProv;
                l.historico = h.historicoProv;
                l.complemento = h.complementoProv;
                for (int lado : {0, 1})
                    for (auto &r : ContabAuto_rateiosLado(rateiosDe(lado, 0), l.valor, false))
                        l.rateios.push_back(r);
                novos.emplace_back(lancauto::slPrincipal, std::move(l));
            } else if (h.tipo == tlaApropriacao) {
                const auto pIt = d.parcelas.find({chave, ordem});
                if (pIt == d.parcelas.end() || pIt->second.second <= Currency())
                    continue;
                novos.emplace_back(lancauto::slPrincipal, lancamentoParcela(pIt->second.first, pIt->second.second));
            } else {
                // "Parcelamento": its payment, unpaid instalments post nothing.
                const auto gIt = d.pagamentos.find({chave, ordem});
                // A payment counts only with a valid date, a value above zero and an instalment
                // that still exists under the same order.
                if (gIt == d.pagamentos.end() || !gIt->second.data.isValid() || gIt->second.valor <= Currency() ||
                    d.parcelas.find({chave, ordem}) == d.parcelas.end())
                    continue;
                const ContabAutoPagamento &g = gIt->second;
                p.pagamento = true;
                novos.emplace_back(lancauto::slPrincipal, lancamentoParcela(g.data, g.valor));

                // The instalment's own account (not cash) takes interest, fine
                // and discount, so that it moves by the original value.
                const bool pagamento = h.operacao == olaPagamento;
                const int naoCaixa = pagamento ? h.debitoPar : h.creditoPar;
                const int terNaoCaixa = pagamento ? h.terceiroDebitoPar : h.terceiroCreditoPar;
                struct Extra {
                    int seq;
                    Currency valor;
                    int conta, historico;
                    bool aCreditoDoNaoCaixa; // the non-cash account on the credit side
                    const char *semConta;
                };
                // Example for a payment of an instalment of 100 with interest 5 and fine 2, paid
                // as 107: the main entry debits the non-cash account 107, the two extras credit it
                // 5 and 2, and it moves by 100. With a discount of 5, paid as 95, the extra debits
                // it 5 more and it again moves by 100. When the operation is not a payment, all
                // sides are swapped.
                const Extra extras[] = {
                    {lancauto::slJuros, g.juros, g.contaJuros, g.histJuros, pagamento,
                     "A conta de juros deve ser preenchida quando há juros!"},
                    {lancauto::slMulta, g.multa, g.contaMulta, g.histMulta, pagamento,
                     "A conta de multa deve ser preenchida quando há multa!"},
                    {lancauto::slDesconto, g.desconto, g.contaDesconto, g.histDesconto, !pagamento,
                     "A conta de desconto deve ser preenchida quando há desconto!"},
                };
                for (const Extra &e : extras) {
                    if (e.valor <= Currency())
                        continue;
                    // An amount without its account would post a one-sided entry.
                    if (e.conta <= 0)
                        throw ELancamento(QString::fromUtf8(e.semConta));
                    Lancamento x = ContabAuto_novoLancamento(h, tipoParcela);
                    x.data = g.data;
                    x.valor = e.valor;
                    x.contabilizacao = h.contabilizacaoPar;
                    x.historico = e.historico;
                    x.complemento = h.complementoPar;
                    // The third party follows the non-cash account to whichever side it takes; the
                    // interest, fine or discount account gets none here.
                    if (e.aCreditoDoNaoCaixa) {
                        x.debito = e.conta;
                        x.credito = naoCaixa;
                        x.terceiroCredito = terNaoCaixa;
                    } else {
                        x.debito = naoCaixa;
                        x.terceiroDebito = terNaoCaixa;
                        x.credito = e.conta;
                    }
                    novos.emplace_back(e.seq, std::move(x));
                }
            }

            Sql::Statement &reserva = p.pagamento ? reservaPgto : reservaProv;
            // The count of inserted rows decides. The claim comes after all the checks and before
            // the entries join lote, so the two stay in step: every claimed row has at least its
            // main entry in the batch.
            if (reserva.exec({empresa, chave, ordem, usuario, agora}) <= 0)
                continue; // already posted
            for (auto &[seq, l] : novos) {
                // The index is read before the push, so it is the position the entry is about to
                // take.
                p.lancamentos.emplace_back(seq, lote.size());
                lote.push_back(std::move(l));
            }
            postagens.push_back(std::move(p));
        }

        // An empty batch also means no claim was made, so this commit has no link rows to keep.
        if (lote.empty()) {
            tx.commit();
            return false;
        }

        TLancamentoMGR lancamentos(nullptr);
        // The batch must run on this connection to share the transaction with the claims;
        // otherwise entries and links could be kept or lost separately.
        lancamentos.SetConnection(&c);
        lancamentos.LancarLote(lote);

        Sql::Statement &chaveProv = Sql::prepared(
            c, QStringLiteral("UPDATE TOL_ZORV_EMP_TLAN_AUTO SET BDCHAVE = ? WHERE BDCODEMP = ? AND BDCHAVELAN = ? "
                              "AND BDORDEMPAR = ? AND BDSEQ = 0"));
        Sql::Statement &chavePgto = Sql::prepared(
            c, QStringLiteral("UPDATE TOL_ZORV_EMP_TLAN_AUTOPARPGTO SET BDCHAVE = ? WHERE BDCODEMP = ? AND BDCHAVELAN = ? "
                              "AND BDORDEMPAR = ? AND BDSEQ = 0"));
        Sql::Statement &extraPgto = Sql::prepared(
            c, QStringLiteral("INSERT INTO TOL_ZORV_EMP_TLAN_AUTOPARPGTO (BDCODEMP, BDCHAVELAN, BDORDEMPAR, BDSEQ, "
                              "BDCHAVE, BDCODUSU, BDDATAHORA) VALUES (?, ?, ?, ?, ?, ?, ?)"));
        for (const Postagem &p : postagens) {
            const auto &[empresa, chave, ordem] = p.chave;
            std::vector<qint64> chaves;
            for (const auto &[seq, i] : p.lancamentos) {
                // The key is read from the batch element itself after LancarLote, through the
                // index stored when the entry was added.
                const qint64 chaveLan = lote[i].chave;
                chaves.push_back(chaveLan);
                // The main entry completes the row claimed with BDSEQ 0, while an extra gets a row
                // of its own under its seq. Only payments produce extras, hence the single insert
                // statement on the payment table.
                if (seq == lancauto::slPrincipal)
                    (p.pagamento ? chavePgto : chaveProv).exec({chaveLan, empresa, chave, ordem});
                else
                    extraPgto.exec({empresa, chave, ordem, seq, chaveLan, usuario, agora});
            }
            // The audit record is filed under FEmpresa, so a caller that left it at 0 gets the
            // company of the first posting.
            if (FEmpresa == 0)
                FEmpresa = empresa;
            m_linhasLog << ContabAuto_linhaLog(chave, ordem, false, chaves);
        }
        tx.commit();
        // Counts entries, not rows: a payment with interest and a fine adds 3.
        FQuantidadeContabilizada += int(lote.size());
        return true;
    } catch (...) {
        // The lines of a run that did not happen must not reach the audit.
        while (m_linhasLog.size() > linhasLogAntes)
            m_linhasLog.removeLast();
        throw;
    }
}

// Collects the entry keys from the links, deletes the links, then deletes the entries in one
// batch. Rows without links pass through quietly and leave no log line.
void TZORV_EMP_TLAN_AUTOMGR::LimparContabilizacao(TDAOFactory *linhas)
{
    const std::vector<ContabAutoChave> marcadas = ContabAuto_marcadas(linhas, "BDEXCLUIR");
    if (marcadas.empty())
        return;
    Connection &c = GetConnection();
    const int linhasLogAntes = int(m_linhasLog.size());
    try {
        Transaction tx(c);
        // A marked row holds only company, key and order, which do not tell which table has its
        // link, so both are searched.
        static const QStringList tabelas = {QStringLiteral("TOL_ZORV_EMP_TLAN_AUTO"),
                                            QStringLiteral("TOL_ZORV_EMP_TLAN_AUTOPARPGTO")};
        std::vector<std::pair<int, qint64>> excluir;
        QStringList linhasLog;
        for (const auto &[empresa, chave, ordem] : marcadas) {
            std::vector<qint64> chaves;
            for (const QString &tabela : tabelas) {
                // The table name comes from the fixed list above. Entries
                // someone already deleted by hand only lose their link.
                QSqlQuery q = Sql::query(c,
                                         QStringLiteral("SELECT T.BDCHAVE, L.BDCHAVE FROM %1 T LEFT JOIN ZORV_EMPRESAS_TLAN L "
                                                        "ON L.BDCODEMP = T.BDCODEMP AND L.BDCHAVE = T.BDCHAVE "
                                                        "WHERE T.BDCODEMP = ? AND T.BDCHAVELAN = ? AND T.BDORDEMPAR = ? "
                                                        "ORDER BY T.BDSEQ")
                                             .arg(tabela),
                                         {empresa, chave, ordem});
                while (q.next()) {
                    // A link without a key has no entry to delete or log, but the DELETE below
                    // still removes it.
                    if (q.value(0).isNull())
                        continue;
                    chaves.push_back(q.value(0).toLongLong());
                    if (!q.value(1).isNull())
                        excluir.emplace_back(empresa, q.value(0).toLongLong());
                }
                // Lets go of the result before the DELETE runs on the same connection.
                q = QSqlQuery();
                Sql::exec(c,
                          QStringLiteral("DELETE FROM %1 WHERE BDCODEMP = ? AND BDCHAVELAN = ? AND BDORDEMPAR = ?").arg(tabela),
                          {empresa, chave, ordem});
            }
            if (FEmpresa == 0)
                FEmpresa = empresa;
            if (!chaves.empty())
                linhasLog << ContabAuto_linhaLog(chave, ordem, true, chaves);
        }
        if (!excluir.empty()) {
            TLancamentoMGR lancamentos(nullptr);
            lancamentos.SetConnection(&c);
            lancamentos.ExcluirLote(excluir);
        }
        // Added only once the entries are gone; the catch block still trims them if the commit
        // fails.
        m_linhasLog << linhasLog;
        tx.commit();
    } catch (...) {
        while (m_linhasLog.size() > linhasLogAntes)
            m_linhasLog.removeLast();
        throw;
    }
}

// Deletion has to come first: a row marked both BDEXCLUIR and BDCHECK loses its old link and can
// then be claimed and posted afresh. In the other order the claim would find the old link, skip
// the row, and the deletion would then remove the posting.
bool TZORV_EMP_TLAN_AUTOMGR::ConfirmarContabilizacao(TDAOFactory *linhas)
{
    Connection &c = GetConnection();
    // Covers the lines of both inner steps: if posting throws, it trims only its own, and those
    // left by the deletion that is now undone are removed here.
    const int linhasLogAntes = int(m_linhasLog.size());
    try {
        Transaction tx(c);
        LimparContabilizacao(linhas);
        const bool postou = RealizarContabilizacao(linhas);
        GravarLogContabilizacao(c);
        tx.commit();
        return postou;
    } catch (...) {
        while (m_linhasLog.size() > linhasLogAntes)
            m_linhasLog.removeLast();
        throw;
    }
}

// Builds a one-row list and sends it through the normal posting. The row needs only its key,
// because accounts, date and value are read from the tables; false means nothing was posted, for
// example when the link already exists or the instalment is unpaid.
bool TZORV_EMP_TLAN_AUTOMGR::ContabilizaPagamento(int empresa, qint64 chave, int ordem)
{
    Connection &c = GetConnection();
    // Created without an owner, so the unique_ptr alone frees it.
    std::unique_ptr<TDAOFactory> linhas(ContabAuto_novoDataSet(nullptr));
    ContabAutoLinha l;
    l.empresa = empresa;
    l.chave = chave;
    l.ordem = ordem;
    ContabAuto_acrescenta(*linhas, l);
    const int linhasLogAntes = int(m_linhasLog.size());
    try {
        Transaction tx(c);
        const bool postou = RealizarContabilizacao(linhas.get());
        GravarLogContabilizacao(c);
        tx.commit();
        return postou;
    } catch (...) {
        while (m_linhasLog.size() > linhasLogAntes)
            m_linhasLog.removeLast();
        throw;
    }
}

void TZORV_EMP_TLAN_AUTOMGR::GravarLogContabilizacao(Connection &c)
{
    if (m_linhasLog.isEmpty())
        return;
    TLogEvent log(TAcaoLog::Processo, QStringLiteral("ZORV_EMP_TLAN_AUTO"), FEmpresa);
    for (const QString &l : m_linhasLog)
        log.Add(l);
    log.Gravar(c);
    m_linhasLog.clear();
}

} // namespace zorv
