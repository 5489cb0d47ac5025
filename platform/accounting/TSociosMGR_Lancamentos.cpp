// The posting services of the partners manager: what a profit distribution
// and an interest-on-equity run leave in the books and in the partners'
// quota registers (the layout is described in TSociosMGR.h).

#include "platform/accounting/TSociosMGR.h"

#include "platform/accounting/TLancamentoMGR.h"
#include "platform/accounting/TTiposLancamentos.h"
#include "platform/accounting/TTransacaoContabil.h"
#include "platform/accounting/TEmpresasMGR.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"

#include <QSqlQuery>

#include <algorithm>
#include <optional>
#include <vector>

namespace zorv {

namespace {

// Reading a row of the caller's grid: a column the caller's dataset lacks
// reads as null, like a column left empty.
int sociosLancInteiro(const ClientDataSet &ds, const char *nome)
{
    // A column that is missing and one that is null both come back as 0, so callers cannot tell
    // them apart, and an account or participant code of 0 therefore means "not given" throughout
    // these services.
    const std::optional<Field> f = ds.FindField(QString::fromLatin1(nome));
    return f && !f->IsNull() ? int(f->AsInteger()) : 0;
}

Currency sociosLancValor(const ClientDataSet &ds, const char *nome)
{
    const std::optional<Field> f = ds.FindField(QString::fromLatin1(nome));
    return f && !f->IsNull() ? f->AsCurrency() : Currency();
}

QString sociosLancTexto(const ClientDataSet &ds, const char *nome)
{
    const std::optional<Field> f = ds.FindField(QString::fromLatin1(nome));
    return f && !f->IsNull() ? f->AsString() : QString();
}

// The row's own choice, else the register's.
int sociosLancPrimeiro(const ClientDataSet &ds, const char *linha, const char *cadastro)
{
    // Zero on the row falls through to the register's column, so a grid row can replace a
    // registered account but cannot clear it. With BDCREDITO 0 and BDCODCTA 310 the result is 310;
    // with BDCREDITO 415 it is 415.
    const int v = sociosLancInteiro(ds, linha);
    return v != 0 ? v : sociosLancInteiro(ds, cadastro);
}

// Keeps 0, the in-memory sign for "no code", out of the code columns of the quota row, which hold
// null instead.
QVariant sociosLancNuloSeZero(int v) { return v == 0 ? QVariant() : QVariant(v); }

// "Sócio 2 - Maria: " — every refusal names the partner it is about.
[[noreturn]] void sociosLancRecusa(int socio, const QString &nome, const QString &motivo)
{
    // The name and the reason go in through one two-argument arg() call, which replaces both
    // placeholders in a single pass. Chained calls would let a "%3" inside a partner's name be
    // taken for the placeholder of the reason.
    throw ESociosLancamento(QStringLiteral("Sócio %1 - %2: %3").arg(socio).arg(nome.trimmed(), motivo));
}

QString sociosLancNome(Connection &c, int empresa, int socio, const QString &daLinha)
{
    // The grid's own name wins, and the database is read only when the row has none. The greatest
    // BDREFSOC comes first, so the fallback is the partner's latest name, not the one in force on
    // the receipt date.
    if (!daLinha.trimmed().isEmpty())
        return daLinha.trimmed();
    return Sql::scalar(c,
                       QStringLiteral("SELECT R.BDNOMSOC FROM EMPRESAS_TSOC_REF R WHERE R.BDCODEMP = ? AND R.BDCODSOC = ? "
                                      "ORDER BY R.BDREFSOC DESC ") +
                           Dialect(c.kind()).limit(1),
                       {empresa, socio})
        .toString();
}

// The quota row of the partner's month, created from the quota in force
// when the month has none yet.
void sociosLancGaranteCota(Connection &c, int empresa, int socio, int mes)
{
    // Callers run this before their UPDATE of the month: that UPDATE matches on company, partner
    // and month, and without the row it would change nothing and raise no error. An existing row
    // is left untouched, so a second distribution in the same month keeps the totals of the first.
    const QVariant existe = Sql::scalar(c,
                                        QStringLiteral("SELECT 1 FROM EMPRESAS_TSOCCOTAS WHERE BDCODEMP = ? AND BDCODSOC = ? "
                                                       "AND BDREFCOTA = ?"),
                                        {empresa, socio, mes});
    if (existe.isValid())
        return;
    // These stay at zero when the partner has no quota row at all; the month's row is still
    // created, with a quota of 0. The percentage and value are copied as the raw integers stored,
    // with no conversion on the way.
    qint64 perc = 0, valor = 0;
    QVariant qtd;
    // Months up to the wanted one sort first, newest to oldest through the minus sign; later
    // months follow, oldest first. For 202405 with quotas of 202401, 202403 and 202407 the first
    // row is 202403; with only 202407 and 202409 it is 202407.
    QSqlQuery q = Sql::query(c,
                             QStringLiteral("SELECT BDPERCCOTA, BDQTDCOTA, BDVALORCOTA FROM EMPRESAS_TSOCCOTAS "
                                            "WHERE BDCODEMP = ? AND BDCODSOC = ? "
                                            "ORDER BY CASE WHEN BDREFCOTA <= ? THEN 0 ELSE 1 END, "
                                            "CASE WHEN BDREFCOTA <= ? THEN -BDREFCOTA ELSE BDREFCOTA END ") +
                                 Dialect(c.kind()).limit(1),
                             {empresa, socio, mes, mes});
    if (q.next()) {
        perc = q.value(0).toLongLong();
        qtd = q.value(1);
        valor = q.value(2).toLongLong();
    }
    // Releases the cursor before the INSERT below writes to the same table on the same connection.
    q.finish();
    Sql::exec(c,
              QStringLiteral("INSERT INTO EMPRESAS_TSOCCOTAS (BDCODEMP, BDCODSOC, BDREFCOTA, BDPERCCOTA, BDQTDCOTA, BDVALORCOTA) "
                             "VALUES (?, ?, ?, ?, ?, ?)"),
              {empresa, socio, mes, perc, qtd.isNull() ? QVariant(0) : QVariant(qtd.toInt()), valor});
}

// One entry of a partner, as it is posted and linked.
struct SociosLancEntrada {
    Lancamento lancamento;
    bool divisao = false; // the division-value entry, which carries the partner's figures
};

Lancamento sociosLancBase(int empresa, const QDate &recibo, int livro, int tipo, const QString &chaveOnline,
                          int historico, const QString &complemento, const QString &documento)
{
    // Fills only what a partner's entries have in common. Accounts, participants, value and
    // transaction number are left for the caller to set on each copy.
    Lancamento l;
    l.empresa = empresa;
    l.data = recibo;
    l.contabilizacao = livro;
    l.tipoLancamento = tipo;
    l.chaveOnline = chaveOnline;
    l.historico = historico;
    l.complemento = complemento;
    l.documento = documento;
    return l;
}

// Posts one partner's entries as one batch; a refusal names the partner.
void sociosLancPosta(TLancamentoMGR &lan, std::vector<Lancamento> &lote, int socio, const QString &nome)
{
    // The batch is passed on by reference because the callers read each entry's key from it
    // afterwards to write the link rows. Only ELancamento is turned into a refusal that names the
    // partner; other exceptions pass through as they are.
    try {
        lan.LancarLote(lote);
    } catch (const ELancamento &e) {
        sociosLancRecusa(socio, nome, e.mensagem());
    }
}

int sociosLancMatriz(QObject *dono, int empresa)
{
    // A company for which no positive head office code is found stands as its own, so the
    // transaction number always has a company to be drawn for.
    const int matriz = TEmpresasMGR::GetCodigoMatriz(dono, empresa);
    return matriz > 0 ? matriz : empresa;
}

// Walks the visible rows of the caller's grid and puts the cursor back.
template <typename F>
void sociosLancParaCadaLinha(ClientDataSet &linhas, F &&f)
{
    // A closed dataset counts as an empty one: no row is handled and the service ends normally
    // with zero counts.
    if (!linhas.Active())
        return;
    // An edit still open in the grid is posted before the cursor moves, so that the walk reads the
    // values the user has just typed.
    if (linhas.State() == dsEdit || linhas.State() == dsInsert)
        linhas.Post();
    const ClientDataSet::Bookmark marca = linhas.GetBookmark();
    try {
        // The callback takes no row argument: it reads whatever row the cursor stands on. It must
        // not move the cursor itself, or rows would be skipped or handled twice.
        for (linhas.First(); !linhas.EOF(); linhas.Next())
            f();
    } catch (...) {
        // The cursor goes back on failure too, and only then does the exception continue, so the
        // caller's grid stays on its row while the refusal is shown. The bookmark is checked first
        // because the row it marks may no longer be reachable.
        if (marca != 0 && linhas.BookmarkValid(marca))
            linhas.GotoBookmark(marca);
        throw;
    }
    if (marca != 0 && linhas.BookmarkValid(marca))
        linhas.GotoBookmark(marca);
}

} // namespace

// --- profit distribution -------------------------------------------------------------------

TSociosMGR::ResultadoLancamentoSocios TSociosMGR::SetLancamentoDistribuicaoLucros(
    int empresa, const QDate &ini, const QDate &fim, const QDate &recibo, int conta, const QString &socios, int livro,
    ClientDataSet &linhas, bool reservado, qint64 chave, int codRec, int codRecConvenio, int compEnvio, bool contabilizar)
{
    Q_UNUSED(ini);
    Q_UNUSED(fim);
    Q_UNUSED(socios);
    Q_UNUSED(reservado);
    Connection &c = GetConnection();
    // The commit stands after the whole walk. A refusal on the third partner leaves this scope by
    // exception with the first two partners' rows still uncommitted.
    Transaction tx(c);
    ResultadoLancamentoSocios res;
    // Year and month as one sortable number, the format of BDREFCOTA: a receipt of 15 March 2024
    // gives 202403. Both the quota row and the reach of the compensation follow the receipt date,
    // not ini or fim.
    const int mes = recibo.year() * 100 + recibo.month();
    const QString chaveTexto = QString::number(chave);
    const int tipo = TTiposLancamentos::getCodigoTipoLancamento(tlDistribuicaoLucros);

    TLancamentoMGR lan(nullptr);
    // The entries have to go through this same connection; on another one they would fall outside
    // the transaction opened above and survive a rollback.
    lan.SetConnection(&c);
    lan.SetEmpresaLog(GetEmpresaLog());
    // Zero means not looked up yet. The head office is resolved when the first partner is posted
    // and reused for the others, so a run that posts nothing never asks for it.
    int matriz = 0;

    sociosLancParaCadaLinha(linhas, [&] {
        // The return leaves only the callback, so the walk goes on with the next row. Rows of zero
        // or below are not counted in res.socios either.
        const Currency movimento = sociosLancValor(linhas, "BDMOVIMENTO");
        if (movimento <= Currency())
            return;
        const int socio = sociosLancInteiro(linhas, "BDCODSOC");
        const Currency persoc = sociosLancValor(linhas, "BDPERSOC");
        ++res.socios;

        // Recording without posting ends here for the row: the balance and account checks, the
        // quota register, the compensation and the payment row below belong to posting alone.
        if (!contabilizar) {
            Sql::exec(c,
                      QStringLiteral("INSERT INTO PAR_ZORV_TDIST_LUCRO (BDCODEMP, BDDISTLUCRO, BDCODSOC, BDVALOR, BDPERVLR) "
                                     "VALUES (?, ?, ?, ?, ?)"),
                      {empresa, chave, socio, movimento.raw(), persoc.raw()});
            return;
        }

        const QString nome = sociosLancNome(c, empresa, socio, sociosLancTexto(linhas, "BDNOMSOC"));
        const Currency liquido = sociosLancValor(linhas, "BDLIQUIDO");
        const Currency convenio = sociosLancValor(linhas, "BDCONVENIO");
        const Currency planoSaude = sociosLancValor(linhas, "BDVAL_TOTAL_LANC");
        const Currency irrf = sociosLancValor(linhas, "BDIRRF");
        const Currency irrfAnt = sociosLancValor(linhas, "BDIRRFANT");
        const Currency base = sociosLancValor(linhas, "BDBASECALC");
        const Currency deducoes = convenio + planoSaude;

        // The sum check alone would let a negative part through, because creditoSo later drops it.
        // With a division value of 1000, net 1100 and agreement -100 the sum is right, yet the
        // entries would be 1000 of debit against 1100 of credit. The net is not in this list, as a
        // negative net is a valid case with an entry of its own.
        for (const auto &[valor, rotulo] : {std::pair{convenio, "convênio"}, std::pair{planoSaude, "plano de saúde"},
                                            std::pair{irrf, "IRRF"}, std::pair{irrfAnt, "IRRF anterior compensado"}})
            if (valor < Currency())
                sociosLancRecusa(socio, nome, QStringLiteral("o valor de %1 não pode ser negativo.").arg(QString::fromUtf8(rotulo)));
        // What the partner receives and what is kept from it must make up
        // the division value; posting anything else would unbalance the books.
        if (liquido + deducoes + irrf + irrfAnt != movimento)
            sociosLancRecusa(socio, nome,
                             QStringLiteral("os valores não fecham: valor da divisão %1, líquido %2, convênios e plano de "
                                            "saúde %3, IRRF %4, compensação do IRRF anterior %5.")
                                 .arg(movimento.toString(), liquido.toString(), deducoes.toString(), irrf.toString(),
                                      irrfAnt.toString()));

        const int debito = sociosLancInteiro(linhas, "BDDEBITO") != 0 ? sociosLancInteiro(linhas, "BDDEBITO") : conta;
        const int terDebito = sociosLancInteiro(linhas, "BDTERDEB");
        const int contaLiquido = sociosLancPrimeiro(linhas, "BDCREDITO", "BDCODCTA");
        const int terLiquido = sociosLancPrimeiro(linhas, "BDTERCRE", "BDCODTER");
        const int contaConvenio = sociosLancPrimeiro(linhas, "BDCREDITOCONV", "BDCODCTACONV");
        const int terConvenio = sociosLancPrimeiro(linhas, "BDTERCRECONV", "BDCODTERCONV");
        const int contaIrrf = sociosLancPrimeiro(linhas, "bdCodIRRFCred", "BDIRRETIDO");
        const int contaCompensar = sociosLancPrimeiro(linhas, "bdCodIRSocAtivo", "BDIRACOMPENSAR");
        // Example: division value 1000, agreement 800 and IRRF 275 leave a net of -75, so devido
        // is 75. The debits are 1000 + 75 and the credits 800 + 275, both 1075.
        const Currency devido = liquido < Currency() ? -liquido : Currency();

        // All account checks come before this partner's first write, and each asks for an account
        // only when an entry will use it. A partner without agreement or health plan needs no
        // agreement account.
        if (debito == 0)
            sociosLancRecusa(socio, nome, QStringLiteral("não há conta de débito para a distribuição."));
        if (liquido > Currency() && contaLiquido == 0)
            sociosLancRecusa(socio, nome, QStringLiteral("não há conta para o valor líquido."));
        if (deducoes > Currency() && contaConvenio == 0)
            sociosLancRecusa(socio, nome, QStringLiteral("não há conta de convênio para os convênios e o plano de saúde."));
        if (irrf > Currency() && contaIrrf == 0)
            sociosLancRecusa(socio, nome, QStringLiteral("não há conta de IR retido na fonte."));
        if ((irrfAnt > Currency() || devido > Currency()) && contaCompensar == 0)
            sociosLancRecusa(socio, nome, QStringLiteral("não há conta de IR a compensar do sócio (ativo)."));

        QString complemento = sociosLancTexto(linhas, "BDCOMPL");
        const int historico = sociosLancInteiro(linhas, "BDHISTORICO");
        if (historico == 0 && complemento.trimmed().isEmpty())
            complemento = QStringLiteral("Recibo de distribuição de lucros para ") + nome;
        const Lancamento base0 = sociosLancBase(empresa, recibo, livro, tipo, chaveTexto, historico, complemento,
                                                sociosLancTexto(linhas, "BDDCTO"));

        std::vector<Lancamento> lote;
        // Unlike creditoSo this has no guard on the value, so its callers must pass one above
        // zero: movimento was checked on entry and devido is tested just before the call.
        auto debitoSo = [&](int contaD, int ter, Currency v) {
            Lancamento l = base0;
            l.debito = contaD;
            l.terceiroDebito = ter;
            l.valor = v;
            lote.push_back(l);
        };
        // Dropping values of zero or below lets the calls that follow list every possible credit
        // without conditions. It is also what keeps a negative net from becoming a credit entry.
        auto creditoSo = [&](int contaC, int ter, Currency v) {
            if (v <= Currency())
                return;
            Lancamento l = base0;
            l.credito = contaC;
            l.terceiroCredito = ter;
            l.valor = v;
            lote.push_back(l);
        };
        // It must stay at the front of the batch: the link rows recognise it by index 0, and
        // primeiraChave is taken from the first element.
        debitoSo(debito, terDebito, movimento);        // first: the division-value entry
        if (devido > Currency())
            debitoSo(contaCompensar, 0, devido);
        creditoSo(contaLiquido, terLiquido, liquido);
        // Agreement and health plan are posted as one credit on one account. Their separate
        // amounts survive only in BDVALORCONV and BDVALORPLANSAU of the link row.
        creditoSo(contaConvenio, terConvenio, deducoes);
        creditoSo(contaIrrf, 0, irrf);
        creditoSo(contaCompensar, 0, irrfAnt);

        if (matriz == 0)
            matriz = sociosLancMatriz(this, empresa);
        // Drawn once per partner, after the checks, and stamped on every entry before posting, so
        // that the partner's debits and credits form one balanced transaction.
        const qint64 transacao = TLancamentoMGR::GetTransacaoContabil(c, matriz, 1);
        for (Lancamento &l : lote)
            l.transacao = transacao;
        sociosLancPosta(lan, lote, socio, nome);
        TTransacaoContabil::RecalculaMarcas(c, empresa, transacao);
        // Set by the first partner posted and kept from then on; later partners only add to the
        // entry count.
        if (res.primeiraChave == 0 && !lote.empty())
            res.primeiraChave = lote.front().chave;
        res.lancamentos += int(lote.size());

        Sql::Statement tol(c, QStringLiteral("INSERT INTO TOL_ZORV_TDIST_LUCRO (BDCODEMP, BDDISTLUCRO, BDCHAVE, BDCODSOC, "
                                             "BDCODEMPSOC, BDVALOR, BDVALORBASE, BDVALORIRRF, BDVALORCONV, BDVALORPLANSAU, "
                                             "BDVALORIRRFANT, BDVALORLIQ) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        for (std::size_t i = 0; i < lote.size(); ++i) {
            // Position alone decides which link row carries the partner's figures. Inserting
            // another entry ahead of the division value would attach them to the wrong key.
            const bool divisao = i == 0;
            const auto fig = [divisao](Currency v) { return divisao ? v.raw() : qint64(0); };
            tol.exec({empresa, chave, lote[i].chave, socio, empresa, lote[i].valor.raw(), fig(base), fig(irrf),
                      fig(convenio), fig(planoSaude), fig(irrfAnt), fig(liquido)});
        }

        // The partner's month in the quota register.
        sociosLancGaranteCota(c, empresa, socio, mes);
        // The amounts build up over all distributions of the month, while the three codes are
        // overwritten, so the row keeps those of the latest call, including null when that call
        // passes 0.
        Sql::exec(c,
                  QStringLiteral("UPDATE EMPRESAS_TSOCCOTAS SET BDVALORDISTRIBLUCRO = BDVALORDISTRIBLUCRO + ?, "
                                 "BDVALORIRRETIDO = BDVALORIRRETIDO + ?, BDBASECALCULOIRRF = BDBASECALCULOIRRF + ?, "
                                 "BDVALORCONVENIO = BDVALORCONVENIO + ?, BDCODREC = ?, BDCODRECCONVENIO = ?, BDCOMPENVIO = ? "
                                 "WHERE BDCODEMP = ? AND BDCODSOC = ? AND BDREFCOTA = ?"),
                  {movimento.raw(), irrf.raw(), base.raw(), convenio.raw(), sociosLancNuloSeZero(codRec),
                   sociosLancNuloSeZero(codRecConvenio), sociosLancNuloSeZero(compEnvio), empresa, socio, mes});

        // The carried IRRF compensated now comes off the earlier payments
        // that still had some, oldest first.
        if (irrfAnt > Currency()) {
            struct Pendente {
                int ref, ordem;
                Currency resta;
            };
            std::vector<Pendente> pendentes;
            // Each compensation row stores what its payment had left after it, so the least of
            // them is the present remainder. A payment left with 100 and compensated by 40 and
            // then 25 has rows of 60 and 35, and 35 still counts. A null minimum means nothing was
            // taken yet and the original amount stands.
            QSqlQuery q = Sql::query(c,
                                     QStringLiteral("SELECT P.BDREFCOTA, P.BDORDEM, P.BDVALORIRSEGUINTE, "
                                                    "(SELECT MIN(I.BDVALACOMPENSAR) FROM EMPRESAS_TSOCCOTAS_PGTO_IR I "
                                                    "  WHERE I.BDCODEMP = P.BDCODEMP AND I.BDCODSOC = P.BDCODSOC "
                                                    "    AND I.BDREFCOTA = P.BDREFCOTA AND I.BDORDEM = P.BDORDEM) "
                                                    "FROM EMPRESAS_TSOCCOTAS_PGTO P "
                                                    "WHERE P.BDCODEMP = ? AND P.BDCODSOC = ? AND P.BDREFCOTA <= ? "
                                                    "AND P.BDVALORIRSEGUINTE > 0 AND P.BDVALOR <> P.BDVALORIRRETIDO "
                                                    "ORDER BY P.BDREFCOTA, P.BDORDEM"),
                                     {empresa, socio, mes});
            while (q.next()) {
                const Currency resta = q.value(3).isNull() ? Currency::fromRaw(q.value(2).toLongLong())
                                                           : Currency::fromRaw(q.value(3).toLongLong());
                // Payments already used up are left out here, so the loop below never writes a
                // compensation of zero.
                if (resta > Currency())
                    pendentes.push_back({q.value(0).toInt(), q.value(1).toInt(), resta});
            }
            // The list is complete in memory before the first INSERT, so the new compensation rows
            // cannot affect the query that reads the same table.
            q.finish();
            Currency falta = irrfAnt;
            for (const Pendente &p : pendentes) {
                if (falta <= Currency())
                    break;
                // Takes the smaller of what is wanted and what the payment has. To compensate 60
                // from remainders of 30 and 50, the first gives 30 and keeps 0, and the second
                // gives 30 and keeps 20.
                const Currency toma = std::min(falta, p.resta);
                const int seq = Sql::scalar(c,
                                            QStringLiteral("SELECT COALESCE(MAX(BDSEQ), 0) + 1 FROM EMPRESAS_TSOCCOTAS_PGTO_IR "
                                                           "WHERE BDCODEMP = ? AND BDCODSOC = ? AND BDREFCOTA = ? AND BDORDEM = ?"),
                                            {empresa, socio, p.ref, p.ordem})
                                    .toInt();
                Sql::exec(c,
                          QStringLiteral("INSERT INTO EMPRESAS_TSOCCOTAS_PGTO_IR (BDCODEMP, BDCODSOC, BDREFCOTA, BDORDEM, BDSEQ, "
                                         "BDVALCOMPENSADO, BDVALACOMPENSAR, BDDISTLUCRO) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                          {empresa, socio, p.ref, p.ordem, seq, toma.raw(), (p.resta - toma).raw(), chave});
                falta -= toma;
            }
            // What is left here found no earlier payment to come from. Asking for 100 against
            // remainders totalling 80 leaves 20 and is refused, with 80 as the amount available.
            // The entries and compensation rows are already written by then, so the refusal relies
            // on the rollback.
            if (falta > Currency())
                sociosLancRecusa(socio, nome,
                                 QStringLiteral("a compensação do IRRF anterior (%1) é maior que o IRRF a compensar "
                                                "dos pagamentos anteriores (%2).")
                                     .arg(irrfAnt.toString(), (irrfAnt - falta).toString()));
        }

        // This payment, after the compensation so that it never pays itself.
        const int ordem = Sql::scalar(c,
                                      QStringLiteral("SELECT COALESCE(MAX(BDORDEM), 0) + 1 FROM EMPRESAS_TSOCCOTAS_PGTO "
                                                     "WHERE BDCODEMP = ? AND BDCODSOC = ? AND BDREFCOTA = ?"),
                                      {empresa, socio, mes})
                              .toInt();
        // The devido stored as BDVALORIRSEGUINTE is what the compensation query above reads as a
        // payment's starting remainder, so a net of -75 today can be compensated by a later
        // distribution, even one in the same month.
        Sql::exec(c,
                  QStringLiteral("INSERT INTO EMPRESAS_TSOCCOTAS_PGTO (BDCODEMP, BDCODSOC, BDREFCOTA, BDORDEM, BDDATAPGTO, "
                                 "BDVALOR, BDVALORIRRETIDO, BDVALORIRSEGUINTE, BDDISTLUCRO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {empresa, socio, mes, ordem, Dialect::dateValue(recibo), movimento.raw(), irrf.raw(), devido.raw(),
                   chave});
    });

    tx.commit();
    return res;
}

// --- interest on equity ---------------------------------------------------------------------

TSociosMGR::ResultadoLancamentoSocios TSociosMGR::SetLancamentoJurosSobCap(
    int empresa, const QDate &ini, const QDate &fim, const QDate &recibo, int contaDespesa, const QString &socios,
    int livro, ClientDataSet &linhas, bool reservado, qint64 chave, bool contabilizar, int contaIRRF)
{
    Q_UNUSED(ini);
    Q_UNUSED(fim);
    Q_UNUSED(socios);
    Q_UNUSED(reservado);
    Connection &c = GetConnection();
    Transaction tx(c);
    ResultadoLancamentoSocios res;
    const int mes = recibo.year() * 100 + recibo.month();
    const QString chaveTexto = QString::number(chave);
    const int tipo = TTiposLancamentos::getCodigoTipoLancamento(tlJurosSobCap);

    TLancamentoMGR lan(nullptr);
    lan.SetConnection(&c);
    lan.SetEmpresaLog(GetEmpresaLog());
    int matriz = 0;

    sociosLancParaCadaLinha(linhas, [&] {
        const Currency bruto = sociosLancValor(linhas, "BDBRUTO");
        if (bruto <= Currency())
            return;
        const int socio = sociosLancInteiro(linhas, "BDCODSOC");
        const Currency irrf = sociosLancValor(linhas, "BDIRRF");
        ++res.socios;
        // Written before the checks below because this row is due in both modes. When posting is
        // refused afterwards, the exception keeps it from being committed.
        Sql::exec(c,
                  QStringLiteral("INSERT INTO PAR_ZORV_TJUROS_SOB_CAP (BDCODEMP, BDJUROSSOBCAP, BDCODSOC, BDVALOR, BDPERVLR, "
                                 "BDIRRF) VALUES (?, ?, ?, ?, ?, ?)"),
                  {empresa, chave, socio, bruto.raw(), sociosLancValor(linhas, "BDPERSOC").raw(), irrf.raw()});
        if (!contabilizar)
            return;

        const QString nome = sociosLancNome(c, empresa, socio, sociosLancTexto(linhas, "BDNOMSOC"));
        // Checked only when posting. An IRRF equal to the gross value is accepted and brings the
        // partner's account to zero; anything above would leave it in debit.
        if (irrf < Currency() || irrf > bruto)
            sociosLancRecusa(socio, nome,
                             QStringLiteral("o IRRF (%1) não cabe no valor bruto (%2).").arg(irrf.toString(), bruto.toString()));
        const int debito = sociosLancInteiro(linhas, "BDDEBITO") != 0 ? sociosLancInteiro(linhas, "BDDEBITO") : contaDespesa;
        const int terDebito = sociosLancInteiro(linhas, "BDTERDEB");
        // This account and its participant are used twice, credited with the gross value and
        // debited with the tax, so both have to be resolved once and shared by the two entries.
        const int contaSocio = sociosLancPrimeiro(linhas, "BDCREDITO", "BDJUROSSOBCAP");
        const int terSocio = sociosLancPrimeiro(linhas, "BDTERCRE", "BDTERJUROSSOBCAP");
        if (debito == 0)
            sociosLancRecusa(socio, nome, QStringLiteral("não há conta de despesa de juros sobre capital próprio."));
        if (contaSocio == 0)
            sociosLancRecusa(socio, nome, QStringLiteral("não há conta cadastrada para o juros sobre capital próprio."));
        if (irrf > Currency() && contaIRRF == 0)
            sociosLancRecusa(socio, nome, QStringLiteral("não há conta de IRRF."));

        QString complemento = sociosLancTexto(linhas, "BDCOMPL");
        const int historico = sociosLancInteiro(linhas, "BDHISTORICO");
        if (historico == 0 && complemento.trimmed().isEmpty())
            complemento = QStringLiteral("Juros sobre capital próprio de ") + nome;
        const Lancamento base0 = sociosLancBase(empresa, recibo, livro, tipo, chaveTexto, historico, complemento,
                                                sociosLancTexto(linhas, "BDDCTO"));
        std::vector<Lancamento> lote;
        {
            // Here one entry holds both sides, so it balances by itself, unlike the one-sided
            // entries of a distribution.
            Lancamento l = base0;
            l.debito = debito;
            l.terceiroDebito = terDebito;
            l.credito = contaSocio;
            l.terceiroCredito = terSocio;
            l.valor = bruto;
            lote.push_back(l);
        }
        // Example: gross 1000 and IRRF 150 credit the partner with 1000 and then debit 150,
        // leaving 850 to pay. The grid's BDLIQUIDO is not read; the net is simply the balance of
        // the two entries.
        if (irrf > Currency()) {
            Lancamento l = base0;
            l.debito = contaSocio;
            l.terceiroDebito = terSocio;
            l.credito = contaIRRF;
            l.valor = irrf;
            lote.push_back(l);
        }
        if (matriz == 0)
            matriz = sociosLancMatriz(this, empresa);
        const qint64 transacao = TLancamentoMGR::GetTransacaoContabil(c, matriz, 1);
        for (Lancamento &l : lote)
            l.transacao = transacao;
        sociosLancPosta(lan, lote, socio, nome);
        TTransacaoContabil::RecalculaMarcas(c, empresa, transacao);
        // No test for an empty batch is needed, since the gross entry is always in it.
        if (res.primeiraChave == 0)
            res.primeiraChave = lote.front().chave;
        res.lancamentos += int(lote.size());
        for (const Lancamento &l : lote)
            Sql::exec(c,
                      QStringLiteral("INSERT INTO TOL_ZORV_TJUROS_SOB_CAP (BDCODEMP, BDJUROSSOBCAP, BDCODSOC, BDCHAVE) "
                                     "VALUES (?, ?, ?, ?)"),
                      {empresa, chave, socio, l.chave});

        sociosLancGaranteCota(c, empresa, socio, mes);
        // Adds to the month's totals, so several runs in one month accumulate. Like the
        // distribution's update, it counts on the quota row ensured just before.
        Sql::exec(c,
                  QStringLiteral("UPDATE EMPRESAS_TSOCCOTAS SET BDVALORJUROSSOBCAP = BDVALORJUROSSOBCAP + ?, "
                                 "BDVALORIRJUROSSOBCAP = BDVALORIRJUROSSOBCAP + ? "
                                 "WHERE BDCODEMP = ? AND BDCODSOC = ? AND BDREFCOTA = ?"),
                  {bruto.raw(), irrf.raw(), empresa, socio, mes});
    });

    tx.commit();
    return res;
}

} // namespace zorv
