// Copies of stored entries under new keys: one entry (copiaLancamento) and
// the copy or cut of a list of entries into another company
// (CopiarLancamentos).
//
// A copy goes in through the batch path (keys, validation, kept balances);
// what the batch does not carry (the columns of the row that say how the
// entry is shown in the statements and books, and the rows of its
// complements) is copied from the stored source inside the same
// transaction, column by column as the catalog lists them, so nothing
// passes through the program and money keeps its exact integer.

#include "platform/accounting/TLancamentoMGR.h"

#include "platform/accounting/TZORV_EMPRESAS_TVINCTRANSACAOMGR.h"
#include "platform/db/Dialect.h"
#include "platform/db/SchemaInfo.h"
#include "platform/db/Sql.h"
#include "platform/db/TLogEvent.h"
#include "platform/db/Transaction.h"
#include "platform/rtl/Guarda.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/services/Dialogs.h"
#include "platform/services/TInconsistencias_QZM.h"
#include "platform/services/VerificacaoBloqueio.h"

#include <QDateTime>
#include <QRegularExpression>

#include <map>
#include <memory>
#include <set>
#include <tuple>

namespace zorv {

namespace {

// The columns of the entry row a copy takes from its source besides those
// Lancamento carries: participant kinds, statement and book marks, the
// extemporaneous posting and the long description. Fixed names.
const QStringList &colunasCopiadas()
{
    // CopiadorSatelites walks this list once for both halves of its UPDATE, so target and source
    // columns pair up by position. A column added here is copied with no other change, provided it
    // exists in the entry table.
    static const QStringList c{
        QStringLiteral("BDTIPOLANORIG"),      QStringLiteral("BDTIPOFCONT"),   QStringLiteral("BDDLPA"),
        QStringLiteral("BDDMPL"),             QStringLiteral("BDDOAR"),        QStringLiteral("BDDFC"),
        QStringLiteral("BDDVA"),              QStringLiteral("BDBE"),          QStringLiteral("BDLALUR"),
        QStringLiteral("BDLANCAEXTEMPORANEO"), QStringLiteral("BDDATAEXTEMPORANEO"), QStringLiteral("BDTIPOTERD"),
        QStringLiteral("BDTIPOTERC"),         QStringLiteral("BDALTTERD"),     QStringLiteral("BDALTTERC"),
        QStringLiteral("BDDESCRICAO")};
    return c;
}

// The complements of an entry that are copied row by row (the splits, the
// long complement and the note travel in Lancamento).
const QStringList &complementosCopiados()
{
    // A table listed here needs both BDCODEMP and BDCHAVE among its catalog columns, because the
    // copy is made by replacing those two values and keeping the rest.
    static const QStringList t{QStringLiteral("ZORV_EMPRESAS_TLAN_Y570"),  QStringLiteral("ZORV_EMPRESAS_TLINCORP"),
                               QStringLiteral("ZORV_EMPRESAS_TLSUBCTA"),   QStringLiteral("ZORV_EMPRESAS_TLPR"),
                               QStringLiteral("ZORV_EMPRESAS_TLY620"),     QStringLiteral("ZORV_EMPRESAS_TLDESIF"),
                               QStringLiteral("ZORV_EMPRESAS_TLCARNELEAO")};
    return t;
}

// Copies, inside the caller's transaction, the carried columns and the
// complement rows of one source entry onto its copy.
class CopiadorSatelites {
public:
    // Prepares the statements once so that copia only binds values for each entry. For a table
    // with columns BDCODEMP, BDCHAVE and X, the command inserts those three columns from a SELECT
    // of two markers and X, filtered by the source company and key.
    explicit CopiadorSatelites(Connection &c)
    {
        QStringList destino, origem;
        for (const QString &col : colunasCopiadas()) {
            destino << col;
            origem << QStringLiteral("O.") + col;
        }
        m_linha = std::make_unique<Sql::Statement>(
            c, QStringLiteral("UPDATE ZORV_EMPRESAS_TLAN SET (%1) = (SELECT %2 FROM ZORV_EMPRESAS_TLAN O "
                              "WHERE O.BDCODEMP = ? AND O.BDCHAVE = ?) WHERE BDCODEMP = ? AND BDCHAVE = ?")
                   .arg(destino.join(QStringLiteral(", ")), origem.join(QStringLiteral(", "))));
        for (const QString &tabela : complementosCopiados()) {
            Tabela t;
            QStringList cols, sel;
            for (const ColumnInfo &ci : SchemaInfo::columns(c, tabela)) {
                // The name goes straight into the SQL text, so one that is not a plain identifier
                // is left out of the copy.
                if (!Dialect::isIdentifier(ci.name))
                    continue;
                cols << ci.name;
                // The new company and key take the place of the stored ones. The cast gives the
                // marker an explicit type in the select list, and ordem records which value the
                // marker at this position expects, since the catalog decides the column order.
                if (ci.name == QLatin1String("BDCODEMP")) {
                    sel << QStringLiteral("CAST(? AS INTEGER)");
                    t.ordem << 0;
                } else if (ci.name == QLatin1String("BDCHAVE")) {
                    sel << QStringLiteral("CAST(? AS INTEGER)");
                    t.ordem << 1;
                } else {
                    sel << ci.name;
                }
            }
            // Without both columns the rows could not be moved to the new entry, so the table is
            // passed over without an error.
            if (t.ordem.size() != 2)
                continue;
            t.comando = std::make_unique<Sql::Statement>(
                c, QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1 WHERE BDCODEMP = ? AND BDCHAVE = ?")
                       .arg(tabela, cols.join(QStringLiteral(", ")), sel.join(QStringLiteral(", "))));
            m_tabelas.push_back(std::move(t));
        }
    }

    // The new entry must already be stored under empresaDestino and chaveNova, because the first
    // statement updates that row rather than creating it. Complement tables with no rows for the
    // source simply insert nothing.
    void copia(int empresaOrigem, qint64 chaveOrigem, int empresaDestino, qint64 chaveNova)
    {
        m_linha->exec({empresaOrigem, chaveOrigem, empresaDestino, chaveNova});
        for (Tabela &t : m_tabelas) {
            QVariantList p;
            // If a table lists BDCHAVE before BDCODEMP, ordem is 1, 0 and the values bound are the
            // new key, the destination company, the source company and the source key.
            for (int o : t.ordem)
                p << (o == 0 ? QVariant(empresaDestino) : QVariant(chaveNova));
            p << empresaOrigem << chaveOrigem;
            t.comando->exec(p);
        }
    }

private:
    struct Tabela {
        std::unique_ptr<Sql::Statement> comando;
        QList<int> ordem; // the order of the company (0) and key (1) markers
    };
    std::unique_ptr<Sql::Statement> m_linha;
    std::vector<Tabela> m_tabelas;
};

// The entry read from its source made into the copy for the destination:
// a new key; no SPED transaction, reconciliation marks or bond to the run
// of another routine, which belong to the original; the destination's
// plans when it is another company.
Lancamento preparaCopia(const Lancamento &origem, int empresaDestino, int planoCentros)
{
    Lancamento l = origem;
    l.empresa = empresaDestino;
    l.chave = 0;
    l.transacao = 0;
    l.conciliadoDebito = false;
    l.conciliadoCredito = false;
    l.chaveOnline.clear();
    if (empresaDestino != origem.empresa) {
        // Plan and centre codes belong to the source company, so they are zeroed instead of being
        // carried to another one.
        l.plano = 0;
        l.planoHistorico = 0;
        for (RateioCentroCusto &r : l.rateios)
            r.centro = 0;
    }
    // Runs after the reset above, so a value given by the caller wins, and it also applies when
    // the copy stays in the same company. Zero leaves the splits as they are at this point.
    if (planoCentros > 0)
        for (RateioCentroCusto &r : l.rateios)
            r.centro = planoCentros;
    return l;
}

QString descricao(int empresa, qint64 chave)
{
    return QStringLiteral("O lançamento %1 da empresa %2").arg(chave).arg(empresa);
}

} // namespace

// Reads one list item back into numbers, so its text never reaches a query. "(BDCODEMP = 3) AND
// (BDCHAVE = 120)" gives company 3 and key 120; extra text before or after, or a zero in either
// place, gives no value. The limits of 9 and 18 digits keep both numbers within int and qint64.
std::optional<std::pair<int, qint64>> TLancamentoMGR::ChaveItemCopia(const QString &item)
{
    static const QRegularExpression re(
        QStringLiteral("^\\s*\\(\\s*BDCODEMP\\s*=\\s*(\\d{1,9})\\s*\\)\\s*AND\\s*\\(\\s*BDCHAVE\\s*=\\s*(\\d{1,18})\\s*\\)\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(item);
    if (!m.hasMatch())
        return std::nullopt;
    const int empresa = m.captured(1).toInt();
    const qint64 chave = m.captured(2).toLongLong();
    if (empresa <= 0 || chave <= 0)
        return std::nullopt;
    return std::make_pair(empresa, chave);
}

// Returns the new key, or 0 when an argument is not positive or the source does not exist. An
// ELancamento is shown and turned into 0 when prMostrarMensagem is set, and otherwise goes on to
// the caller; other exceptions pass through in both cases.
qint64 TLancamentoMGR::copiaLancamento(QObject *owner, int prEmpresaOrigem, int prEmpresaDestino, qint64 prChave,
                                       bool prMostrarMensagem)
{
    Q_UNUSED(owner);
    if (prEmpresaOrigem <= 0 || prEmpresaDestino <= 0 || prChave <= 0)
        return 0;
    std::optional<Lancamento> l = Ler(prEmpresaOrigem, prChave);
    if (!l)
        return 0;
    Lancamento copia = preparaCopia(*l, prEmpresaDestino, 0);
    try {
        Connection &c = GetConnection();
        Transaction tx(c);
        // Lancar comes first because the satellite copy needs the stored row and its new key. Both
        // work inside this transaction, so a failure in the second step leaves before the commit.
        const qint64 nova = Lancar(copia);
        CopiadorSatelites(c).copia(prEmpresaOrigem, prChave, prEmpresaDestino, nova);
        tx.commit();
        return nova;
    } catch (const ELancamento &e) {
        if (!prMostrarMensagem)
            throw;
        DlgWarOk(e.mensagem());
        return 0;
    }
}

// Works in two phases: every item is parsed, read and checked with the refusals collected, and
// only a list without refusals is written. The result follows the list's order without repeats,
// pairing each source with its new key, and is empty for an empty list. Refusals end in one
// ECopiaLancamentos carrying their texts.
std::vector<TLancamentoMGR::TCopiaLancamento>
TLancamentoMGR::CopiarLancamentos(bool prRecortar, bool prGerarTransacao, const QStringList &prLancamentos,
                                  int prEmpresaDestino, TVerificadorBloqueio *prBloqueio, int prPlanoCentrosDestino,
                                  TInconsistencias_QZM *prInconsistencias)
{
    QStringList erros;
    // Collecting instead of throwing lets one run report the problems of the whole list, also to
    // the caller's inconsistency list when there is one.
    auto recusa = [&](const QString &texto) {
        erros << texto;
        if (prInconsistencias)
            prInconsistencias->Add_Erro(texto);
    };
    // The message shows at most 30 refusals: with 34 of them it has 30 lines and a last one saying
    // 4 more.
    auto recusaTudo = [&]() {
        QStringList linhas = erros.mid(0, 30);
        if (erros.size() > 30)
            linhas << QStringLiteral("... e mais %1.").arg(erros.size() - 30);
        throw ECopiaLancamentos(QStringLiteral("Nenhum lançamento foi %1:\n")
                                    .arg(prRecortar ? QStringLiteral("recortado") : QStringLiteral("copiado")) +
                                linhas.join(QLatin1Char('\n')));
    };

    if (prEmpresaDestino <= 0)
        throw ECopiaLancamentos(QStringLiteral("Informe a empresa para copia."));

    // The entries named, in the list's order, each once.
    std::vector<std::pair<int, qint64>> origens;
    {
        std::set<std::pair<int, qint64>> vistas;
        for (const QString &item : prLancamentos) {
            const std::optional<std::pair<int, qint64>> k = ChaveItemCopia(item);
            if (!k) {
                recusa(QStringLiteral("O item \"%1\" da lista de lançamentos não é válido.").arg(item));
                continue;
            }
            if (vistas.insert(*k).second)
                origens.push_back(*k);
        }
    }
    if (!erros.isEmpty())
        recusaTudo();
    if (origens.empty())
        return {};

    Connection &c = GetConnection();
    const bool postgres = c.kind() == DatabaseKind::PostgreSQL;
    // Opened before the sources are read, so that the row locks taken below last until the commit.
    Transaction tx(c);

    // The sources as they are now, held against other writers until the end.
    std::map<int, std::vector<qint64>> porEmpresa;
    for (const auto &[empresa, chave] : origens)
        porEmpresa[empresa].push_back(chave);
    std::set<std::pair<int, qint64>> existentes;
    for (const auto &[empresa, chaves] : porEmpresa) {
        // Reads in blocks of 500 to bound the markers in one command: 1200 keys of a company go as
        // 500, 500 and 200. Only PostgreSQL gets the FOR UPDATE clause. A key that does not come
        // back is refused later, when its entry is checked.
        for (std::size_t i = 0; i < chaves.size(); i += 500) {
            const std::size_t n = std::min<std::size_t>(500, chaves.size() - i);
            QVariantList p{empresa};
            for (std::size_t k = 0; k < n; ++k)
                p << chaves[i + k];
            QSqlQuery q = Sql::query(c,
                                     QStringLiteral("SELECT BDCHAVE FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = ? AND BDCHAVE IN (%1)")
                                             .arg(Sql::marcadores(qsizetype(n))) +
                                         (postgres ? QStringLiteral(" FOR UPDATE") : QString()),
                                     p);
            while (q.next())
                existentes.insert({empresa, q.value(0).toLongLong()});
        }
    }

    // Every entry checked before anything is written.
    std::vector<Lancamento> copias;
    copias.reserve(origens.size());
    // The checker belongs to the caller, so its message setting is remembered, switched off while
    // the refusals are collected here, and put back by the guard when the block is left, also by
    // an exception.
    const bool mostrava = prBloqueio ? prBloqueio->ShowMessages() : false;
    if (prBloqueio)
        prBloqueio->SetShowMessages(false);
    {
        auto restaura = aoSair([&] {
            if (prBloqueio)
                prBloqueio->SetShowMessages(mostrava);
        });
        // Returns the reason for a block, or an empty text when there is none or no checker was
        // given. A participant is passed only for a side that has an account.
        auto bloqueado = [&](const Lancamento &l) -> QString {
            if (!prBloqueio)
                return QString();
            TVerificacaoBloqueio v;
            v.empresa = l.empresa;
            v.dataInicial = l.data;
            v.dataFinal = l.data;
            for (int conta : {l.debito, l.credito})
                if (conta != 0)
                    v.contas << conta;
            if (l.debito != 0)
                v.participantes << l.terceiroDebito;
            if (l.credito != 0)
                v.participantes << l.terceiroCredito;
            return prBloqueio->Verificar(v) ? prBloqueio->MensagemBloqueio() : QString();
        };
        for (const auto &[empresa, chave] : origens) {
            const QString quem = descricao(empresa, chave);
            if (!existentes.count({empresa, chave})) {
                recusa(quem + QStringLiteral(" não existe (foi excluído por outro usuário?)."));
                continue;
            }
            // The cut stores the copy and then deletes the source, so within one company it would
            // only change the key.
            if (prRecortar && empresa == prEmpresaDestino) {
                recusa(quem + QStringLiteral(" já está na empresa de destino; recortá-lo para ela não o levaria a "
                                             "lugar algum."));
                continue;
            }
            const std::optional<Lancamento> lido = Ler(empresa, chave);
            if (!lido) {
                recusa(quem + QStringLiteral(" não existe (foi excluído por outro usuário?)."));
                continue;
            }
            Lancamento copia = preparaCopia(*lido, prEmpresaDestino, prPlanoCentrosDestino);
            // The copy is checked as an entry of the destination company. The source checks of a
            // cut run only if this finds nothing, so each entry is refused with its first reason.
            QString motivo = Valida(copia);
            if (motivo.isEmpty())
                motivo = bloqueado(copia);
            if (motivo.isEmpty() && prRecortar) {
                // Taking it out of its company is a deletion there.
                VerificacaoPeriodo v;
                v.empresa = lido->empresa;
                v.dataInicial = lido->data;
                v.dataFinal = lido->data;
                for (int conta : {lido->debito, lido->credito})
                    if (conta != 0)
                        v.contas << conta;
                if (lido->debito != 0)
                    v.participantes << lido->terceiroDebito;
                if (lido->credito != 0)
                    v.participantes << lido->terceiroCredito;
                const QString naOrigem = verificaPeriodo(c, v);
                // Uses the entry as read, not the prepared copy, because here the company,
                // accounts and period that matter are those of the source.
                const QString periodo = naOrigem.isEmpty() ? bloqueado(*lido) : naOrigem;
                if (!periodo.isEmpty())
                    motivo = QStringLiteral("na empresa de origem: ") + periodo;
            }
            if (!motivo.isEmpty()) {
                recusa(quem + QStringLiteral(" não pode ser %1: ")
                                  .arg(prRecortar ? QStringLiteral("recortado") : QStringLiteral("copiado")) +
                       motivo);
                continue;
            }
            // Each origin either adds one copy here or leaves a refusal, and a single refusal
            // stops everything below. When writing starts, copias and origens therefore have the
            // same length and order, and the loop that copies the satellites depends on that to
            // pair them by index.
            copias.push_back(std::move(copia));
        }
    }
    if (!erros.isEmpty())
        recusaTudo();

    std::vector<TCopiaLancamento> resultado;
    try {
        OpcoesLote opcoes;
        // The batch's own log is turned off because one record for the whole operation, listing
        // each source and its new key, is written at the end.
        opcoes.registrarLog = false;
        LancarLote(copias, opcoes);
        // Created after the batch has stored the copies, whose keys are then read from copias.
        CopiadorSatelites copiador(c);
        resultado.reserve(copias.size());
        for (std::size_t i = 0; i < copias.size(); ++i) {
            copiador.copia(origens[i].first, origens[i].second, prEmpresaDestino, copias[i].chave);
            resultado.push_back({origens[i].first, origens[i].second, copias[i].chave});
        }

        int transacoes = 0;
        if (prGerarTransacao)
            transacoes = agrupaTransacoesCopias(c, prEmpresaDestino, copias);

        // The deletion has to come after the satellite copy, which still reads the source rows and
        // their complements.
        if (prRecortar) {
            OpcoesExclusaoLote exclusao;
            exclusao.registrarLog = false;
            ExcluirLote(origens, exclusao);
        }

        QStringList linhas{QStringLiteral("%1 de lançamentos para a empresa %2")
                               .arg(prRecortar ? QStringLiteral("Recorte") : QStringLiteral("Cópia"))
                               .arg(prEmpresaDestino)};
        for (const TCopiaLancamento &r : resultado)
            linhas << QStringLiteral("Empresa %1, lançamento %2: nova chave %3")
                          .arg(r.empresaOrigem)
                          .arg(r.chaveOrigem)
                          .arg(r.chaveNova);
        if (prGerarTransacao)
            linhas << QStringLiteral("Transações Sped geradas: %1").arg(transacoes);
        Logger(c).log(TAcaoLog::Processo, Tabela(), prEmpresaDestino, linhas);
        tx.commit();
    } catch (const ECopiaLancamentos &) {
        throw;
    } catch (const ELancamento &e) {
        // A check that failed only now (another user locked a period meanwhile).
        recusa(e.mensagem());
        recusaTudo();
    }
    return resultado;
}

// Gives the copies new transaction numbers and returns how many were used. It must run after the
// keys are assigned and the carried columns are copied, since it reads the extemporaneous date
// from the stored copy.
int TLancamentoMGR::agrupaTransacoesCopias(Connection &c, int empresa, const std::vector<Lancamento> &copias)
{
    if (copias.empty())
        return 0;
    struct Grupo {
        std::vector<qint64> chaves;
        Currency debito, credito;
    };
    std::vector<Grupo> grupos;
    // Holds positions in grupos rather than pointers, because the vector may move its elements as
    // it grows.
    std::map<std::tuple<QDate, int, QDate>, std::size_t> porChave;
    QDate inicio, fim;
    Sql::Statement extemporaneo(c, QStringLiteral("SELECT BDDATAEXTEMPORANEO FROM ZORV_EMPRESAS_TLAN "
                                                  "WHERE BDCODEMP = ? AND BDCHAVE = ?"));
    for (const Lancamento &l : copias) {
        if (!inicio.isValid() || l.data < inicio)
            inicio = l.data;
        if (!fim.isValid() || l.data > fim)
            fim = l.data;
        const bool deb = l.debito > 0;
        const bool cre = l.credito > 0;
        // An entry with both accounts balances by itself, so it forms its own transaction and
        // never joins a group.
        if (deb && cre) {
            Grupo g;
            g.chaves.push_back(l.chave);
            g.debito = g.credito = l.valor;
            grupos.push_back(std::move(g));
            continue;
        }
        extemporaneo.exec({empresa, l.chave});
        const QDate dataExt = extemporaneo.next() ? Dialect::toDate(extemporaneo.value(0)) : QDate();
        extemporaneo.finish();
        // One-sided entries meet when date, contabilizacao and extemporaneous date all agree. A
        // debit of 100 and credits of 60 and 40 with equal values there form one group, with 100
        // on both sides. Entries without an extemporaneous date share the null date as that part
        // of the key.
        const auto chave = std::make_tuple(l.data, l.contabilizacao, dataExt);
        auto it = porChave.find(chave);
        if (it == porChave.end()) {
            it = porChave.emplace(chave, grupos.size()).first;
            grupos.emplace_back();
        }
        Grupo &g = grupos[it->second];
        g.chaves.push_back(l.chave);
        if (deb)
            g.debito += l.valor;
        if (cre)
            g.credito += l.valor;
    }

    // The head office numbers the transactions of its whole group.
    const int matriz = Sql::scalar(c,
                                   QStringLiteral("SELECT COALESCE(NULLIF(BDCODMATRIZ, 0), BDCODEMP) FROM TEMPRESAS "
                                                  "WHERE BDCODEMP = ?"),
                                   {empresa})
                           .toInt();
    const int n = int(grupos.size());
    std::unique_ptr<TZORV_EMPRESAS_TVINCTRANSACAOMGR> execucoes(TZORV_EMPRESAS_TVINCTRANSACAOMGR::CreateMgr(nullptr, true));
    execucoes->SetConnection(&c);
    const qint64 vinculo = execucoes->GetNovaChaveVinc(1);
    // Asks for n numbers at once and hands them out by position: if the first is 50 and there are
    // 3 groups, they get 50, 51 and 52. If no head office is found, the company itself is used.
    const qint64 primeira = GetTransacaoContabil(c, matriz > 0 ? matriz : empresa, n);
    const QDateTime agora = QDateTime::currentDateTime();
    const int usuario = hostGlobals().WP_CODIGOUSUARIO;
    // Records this run, with the earliest and latest dates of the copies as its period. The
    // entries marked below carry the same vinculo, which ties them to it.
    Sql::exec(c,
              QStringLiteral("INSERT INTO ZORV_EMPRESAS_TVINCTRANSACAO (BDCHAVEVINC, BDCODEMP, BDCODUSU, BDDATAINI, "
                             "BDDATAFIM, BDDATAVINC, DBHORAVINC, BDTIPOVINC) VALUES (?, ?, ?, ?, ?, ?, ?, 0)"),
              {vinculo, empresa, usuario > 0 ? QVariant(usuario) : QVariant(), Dialect::dateValue(inicio),
               Dialect::dateValue(fim), Dialect::dateValue(agora.date()),
               agora.time().toString(QStringLiteral("HH:mm:ss"))});
    Sql::Statement marca(c, QStringLiteral("UPDATE ZORV_EMPRESAS_TLAN SET BDTRANSACAO = ?, BDTRANFECHADA = ?, "
                                           "BDCHAVEVINC = ? WHERE BDCODEMP = ? AND BDCHAVE = ?"));
    for (int i = 0; i < n; ++i) {
        const Grupo &g = grupos[std::size_t(i)];
        // A group counts as closed only when its debits equal its credits exactly. One with 100
        // against 60 still gets a number, but is marked as open.
        const QString fechada = Dialect::boolText(g.debito == g.credito);
        for (qint64 chave : g.chaves)
            marca.exec({primeira + i, fechada, vinculo, empresa, chave});
    }
    return n;
}

} // namespace zorv
