// The bulk alteration of entries: one transaction that reads the stored
// rows again, leaves out what no bulk change may touch, checks the new
// images, writes the rows through one prepared statement, moves the kept
// balances folded per key and writes one audit record per company.

#include "platform/accounting/TLancamentoMGR.h"

#include "platform/accounting/Carimbo.h"
#include "platform/accounting/PermissoesUsuario.h"
#include "platform/accounting/TLancamentoMGR_Leitura.h"
#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"
#include "platform/db/TLogEvent.h"
#include "platform/db/Transaction.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/rtl/Periods.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

namespace zorv {

namespace {

// Rows written between two progress reports.
constexpr int kLinhasPorAviso = 1000;
// BDLOTE holds 20 characters.
constexpr int kTamanhoLote = 20;

// The stored entry as the bulk alteration needs it.
using LinhaLote = detail::LinhaArmazenada;

// The text for both ways an entry can have moved on since the caller chose it: its key is no
// longer stored, or a field no longer holds the old value the change names. AlterarLote throws it,
// so one such entry stops the whole run.
QString mensagemAlteradoPorOutro(int empresa, qint64 chave)
{
    return QStringLiteral("O lançamento %1 da empresa %2 foi alterado ou excluído por outro usuário; atualize a consulta e "
                          "repita a operação.")
        .arg(chave)
        .arg(empresa);
}

// The accounts of the charts the new images use, read once per account.
class ContasDoLote {
public:
    // Holds a reference to the connection of the run and keeps what it reads for as long as the
    // object lives. AlterarLote builds one per run, so a chart edited between two runs is read
    // again.
    explicit ContasDoLote(Connection &c) : m_c(c) {}

    // A result of 0 is kept like any other; AlterarLote takes it as a company without a chart and
    // refuses a change of account there.
    int planoDaEmpresa(int empresa)
    {
        auto it = m_planos.find(empresa);
        if (it == m_planos.end())
            it = m_planos.emplace(empresa, TSaldosContabeis::PlanoDaEmpresa(m_c, empresa)).first;
        return it->second;
    }

    // Empty when the account may take entries, else the reason.
    QString valida(int plano, int conta, const QString &lado, int empresa)
    {
        // The reference points into m_contas. A std::map does not move its nodes when others are
        // added, so it stays valid across later lookups.
        const Conta &ct = conta_(plano, conta);
        if (!ct.existe)
            return QStringLiteral("A conta %1 %2 não existe no plano de contas %3 da empresa %4.")
                .arg(lado)
                .arg(conta)
                .arg(plano)
                .arg(empresa);
        // A NULL BDTIPCTA is read as 0 and so counts as synthetic. The default of 1 in Conta
        // matters only for an account that does not exist, which the test above has already
        // refused.
        if (ct.tipo == 0)
            return QStringLiteral("A conta %1 %2 é sintética; lançamentos só podem ser feitos em contas analíticas.")
                .arg(lado)
                .arg(conta);
        return QString();
    }
    bool unidadeImobiliaria(int plano, int conta) { return conta_(plano, conta).unidade; }

private:
    struct Conta {
        bool existe = false;
        int tipo = 1;
        bool unidade = false;
    };
    const Conta &conta_(int plano, int conta)
    {
        const auto k = std::make_pair(plano, conta);
        auto it = m_contas.find(k);
        if (it != m_contas.end())
            return it->second;
        // An account that is not found is kept too, with existe false, so a wrong number used by
        // thousands of entries costs one query.
        Conta ct;
        QSqlQuery q = Sql::query(m_c,
                                 QStringLiteral("SELECT BDTIPCTA, BDCTAUNIDADEIMOB FROM PLANOS_TPLA WHERE BDCODPLAPADRAO = ? "
                                                "AND BDCODTPLA = ?"),
                                 {plano, conta});
        if (q.next()) {
            ct.existe = true;
            ct.tipo = q.value(0).toInt();
            ct.unidade = Dialect::toBool(q.value(1));
        }
        return m_contas.emplace(k, ct).first->second;
    }

    Connection &m_c;
    std::map<int, int> m_planos;
    std::map<std::pair<int, int>, Conta> m_contas;
};

// The period check of the run: once per company and month, with the
// accounts and participants the images use there.
class Periodos {
public:
    // Widens the date range of the image's month and collects its accounts and participants.
    // Entries of company 7 dated 05/03/2024 and 20/03/2024 share the key (7, 202403) and end as
    // one check from 05/03 to 20/03.
    void add(const ImagemLancamento &l)
    {
        const auto k = std::make_pair(l.empresa, anoMes(l.data));
        Mes &m = m_meses[k];
        // An invalid QDate means that no image has come in yet, so the first one sets both ends of
        // the range.
        if (!m.inicio.isValid() || l.data < m.inicio)
            m.inicio = l.data;
        if (!m.fim.isValid() || l.data > m.fim)
            m.fim = l.data;
        // Zero stands for a side without an account, or below without a participant, and must not
        // reach the check as if it were a code.
        for (int conta : {l.debito, l.credito})
            if (conta)
                m.contas.insert(conta);
        for (int t : {l.terceiroDebito, l.terceiroCredito})
            if (t)
                m.participantes.insert(t);
    }
    // Hands each month to the caller's check, by company and then by month, and throws on the
    // first non-empty answer. It has to run after the last add, or a month would be checked with
    // only part of its dates and accounts.
    template <class F>
    void verifica(F &&verificar) const
    {
        for (const auto &[k, m] : m_meses) {
            VerificacaoPeriodo v;
            v.empresa = k.first;
            v.dataInicial = m.inicio;
            v.dataFinal = m.fim;
            for (int conta : m.contas)
                v.contas << conta;
            for (int t : m.participantes)
                v.participantes << t;
            const QString erro = verificar(v);
            if (!erro.isEmpty())
                throw ELancamento(erro);
        }
    }

private:
    struct Mes {
        QDate inicio, fim;
        std::set<int> contas, participantes;
    };
    std::map<std::pair<int, int>, Mes> m_meses;
};

// Zero becomes an empty text, so the audit line shows a missing account or history as blank
// instead of 0.
QString textoConta(int conta) { return conta ? QString::number(conta) : QString(); }

// The audit lines of the fields a run changes.
QStringList linhasCampos(const AlteracaoLote &a)
{
    // A field without an old value in the request gets an empty one here. The entries may have
    // held different values before, and the record does not list them.
    QStringList out;
    if (a.data)
        out << TLogEvent::LinhaAlteracao(QStringLiteral("Data"), a.data->de ? formatDMY(*a.data->de) : QString(),
                                         formatDMY(a.data->para));
    // An exchange on either side carries the same old account in both members, so one line tells
    // it; two lines would read as two separate changes.
    if (a.contaEmQualquerLado && a.debito && a.credito) {
        out << TLogEvent::LinhaAlteracao(QStringLiteral("Conta a débito e a crédito"),
                                         a.debito->de ? textoConta(*a.debito->de) : QString(), textoConta(a.debito->para));
    } else {
        if (a.debito)
            out << TLogEvent::LinhaAlteracao(QStringLiteral("Débito"), a.debito->de ? textoConta(*a.debito->de) : QString(),
                                             textoConta(a.debito->para));
        if (a.credito)
            out << TLogEvent::LinhaAlteracao(QStringLiteral("Crédito"),
                                             a.credito->de ? textoConta(*a.credito->de) : QString(),
                                             textoConta(a.credito->para));
    }
    if (a.historico)
        out << TLogEvent::LinhaAlteracao(QStringLiteral("Histórico"),
                                         a.historico->de ? textoConta(*a.historico->de) : QString(),
                                         textoConta(a.historico->para));
    if (a.lote)
        out << TLogEvent::LinhaAlteracao(QStringLiteral("Lote"), a.lote->de ? *a.lote->de : QString(), a.lote->para);
    return out;
}

} // namespace

const QString &TLancamentoMGR::TelaPermissaoLote()
{
    static const QString t = QStringLiteral("TfrLancamento");
    return t;
}

// Tells why a bulk change leaves an entry alone; both alterations ask it. The tests run in a fixed
// order and the first that holds wins, so an extemporaneous entry of a generated type is counted
// once, as Extemporaneo.
ForaDoLote TLancamentoMGR::MotivoForaDoLote(int tipoLancamento, const QDate &dataExtemporaneo, int ladoFilial)
{
    if (dataExtemporaneo.isValid())
        return ForaDoLote::Extemporaneo;
    if (EhTipoOnline(tipoLancamento))
        return ForaDoLote::TipoGerado;
    if (ladoFilial != 0)
        return ForaDoLote::Filial;
    return ForaDoLote::Nenhum;
}

ResultadoAlteracaoLote TLancamentoMGR::AlterarLote(const std::vector<std::pair<int, qint64>> &chaves,
                                                   const AlteracaoLote &alt, const OpcoesAlteracaoLote &opcoes)
{
    // What is asked is checked before anything is read.
    if (alt.vazia())
        throw ELancamento(QStringLiteral("Nenhuma alteração foi informada."));
    // With campos set, the other members of the request are not looked at: the field alteration
    // has its own checks, transaction and audit record.
    if (alt.campos)
        return alterarCamposLote(chaves, *alt.campos, opcoes);
    // The year limits keep the new date within four digits, from 01/01/0001 to 31/12/9999.
    if (alt.data && (!alt.data->para.isValid() || alt.data->para < QDate(1, 1, 1) || alt.data->para > QDate(9999, 12, 31)))
        throw ELancamento(QStringLiteral("A nova data dos lançamentos não é válida."));
    if (alt.debito && alt.debito->para <= 0)
        throw ELancamento(QStringLiteral("Informe a nova conta a débito dos lançamentos."));
    if (alt.credito && alt.credito->para <= 0)
        throw ELancamento(QStringLiteral("Informe a nova conta a crédito dos lançamentos."));
    // Zero is allowed for the history, unlike for the accounts above: it takes the history off the
    // entry and is written as NULL.
    if (alt.historico && alt.historico->para < 0)
        throw ELancamento(QStringLiteral("O novo histórico dos lançamentos não é válido."));
    if (alt.lote && alt.lote->para.size() > kTamanhoLote)
        throw ELancamento(QStringLiteral("O lote pode ter no máximo %1 caracteres.").arg(kTamanhoLote));
    // Either-side mode needs both members. With only one of them the flag has no effect and the
    // change is tested and applied per side.
    const bool qualquerLado = alt.contaEmQualquerLado && alt.debito && alt.credito;
    if (qualquerLado && alt.debito->de != alt.credito->de)
        throw ELancamento(QStringLiteral("A conta a substituir deve ser a mesma a débito e a crédito."));

    ResultadoAlteracaoLote res;
    // No keys is not an error: the result goes back with its counters untouched, before the
    // connection or the permission is asked for.
    if (chaves.empty())
        return res;
    Connection &c = GetConnection();
    if (!(PermissoesUsuario::Permissoes(c, TelaPermissaoLote(), hostGlobals().WP_CODIGOUSUARIO) & pmAlterar))
        throw ELancamento(QStringLiteral("Você não tem permissão para alterar lançamentos."));

    // Groups the keys by company, then sorts them and drops repeats. From (3,10), (3,8), (3,10)
    // comes 3: 8, 10. A key left twice would move its value in the balances twice.
    std::map<int, std::vector<qint64>> porEmpresa;
    for (const auto &[empresa, chave] : chaves)
        porEmpresa[empresa].push_back(chave);
    for (auto &[empresa, lista] : porEmpresa) {
        std::sort(lista.begin(), lista.end());
        lista.erase(std::unique(lista.begin(), lista.end()), lista.end());
    }

    // Opened before the rows are read, so that reading, checking and writing belong together. A
    // refusal below leaves by exception before the commit at the end.
    Transaction tx(c);
    ContasDoLote contas(c);
    Periodos periodos;
    DeltaSaldos delta;
    // One entry of the run as stored and as it will be. The period check, the split postings and
    // the UPDATE all work from these pairs, so nothing is read a second time.
    struct Mudanca {
        LinhaLote antes;
        LinhaLote depois;
        bool moveSaldo = false;
    };
    // A company gets its list even when all its entries are left out, which is why the audit loop
    // has to skip empty lists.
    std::map<int, std::vector<Mudanca>> mudancas;
    int total = 0;
    for (const auto &[empresa, lista] : porEmpresa) {
        const std::map<qint64, LinhaLote> lidas = detail::lerLinhasPorChaves(c, empresa, lista);
        std::vector<Mudanca> &daEmpresa = mudancas[empresa];
        daEmpresa.reserve(lidas.size());
        for (qint64 chave : lista) {
            const auto it = lidas.find(chave);
            if (it == lidas.end())
                throw ELancamento(mensagemAlteradoPorOutro(empresa, chave));
            const LinhaLote &l = it->second;
            // The continue in these cases goes on with the next key, not just out of the switch.
            // An entry left out is counted and never reaches the checks or the balances.
            switch (MotivoForaDoLote(l.tipo, l.extemporaneo, l.ladoFilial)) {
            case ForaDoLote::Extemporaneo: ++res.extemporaneos; continue;
            case ForaDoLote::TipoGerado: ++res.tiposGerados; continue;
            case ForaDoLote::Filial: ++res.filiais; continue;
            case ForaDoLote::Nenhum: break;
            }
            // The entry must still hold what the change was chosen by.
            bool confere = true;
            if (alt.data && alt.data->de && l.img.data != *alt.data->de)
                confere = false;
            if (qualquerLado) {
                // In either-side mode it is enough that one side still holds the old account; the
                // sides are then exchanged one by one.
                if (alt.debito->de && l.img.debito != *alt.debito->de && l.img.credito != *alt.debito->de)
                    confere = false;
            } else {
                if (alt.debito && alt.debito->de && l.img.debito != *alt.debito->de)
                    confere = false;
                if (alt.credito && alt.credito->de && l.img.credito != *alt.credito->de)
                    confere = false;
            }
            if (alt.historico && alt.historico->de && l.historico != *alt.historico->de)
                confere = false;
            if (alt.lote && alt.lote->de && l.lote != *alt.lote->de)
                confere = false;
            if (!confere)
                throw ELancamento(mensagemAlteradoPorOutro(empresa, chave));

            // Both images start as the stored row and only depois is changed, so participants,
            // value and key pass over unaltered.
            Mudanca m{l, l, false};
            ImagemLancamento &n = m.depois.img;
            if (alt.data)
                n.data = alt.data->para;
            if (qualquerLado) {
                // Each side is compared by itself. With 100 to be replaced by 200, an entry of
                // debit 100 and credit 300 becomes debit 200 and credit 300. Without an old
                // account both sides take the new one.
                const int de = alt.debito->de.value_or(0);
                if (!alt.debito->de || n.debito == de)
                    n.debito = alt.debito->para;
                if (!alt.debito->de || n.credito == de)
                    n.credito = alt.debito->para;
            } else {
                if (alt.debito)
                    n.debito = alt.debito->para;
                if (alt.credito)
                    n.credito = alt.credito->para;
            }
            if (alt.historico)
                m.depois.historico = alt.historico->para;
            if (alt.lote)
                m.depois.lote = alt.lote->para;

            // The new image as the entry rules want it.
            const int plano = l.plano ? l.plano : contas.planoDaEmpresa(empresa);
            // Puts the entry and company in front of a rule's message and throws; an empty text
            // means that the rule is met.
            auto recusa = [&](const QString &erro) {
                if (!erro.isEmpty())
                    throw ELancamento(QStringLiteral("Lançamento %1 da empresa %2: %3").arg(chave).arg(empresa).arg(erro));
            };
            // Accounts are checked only where they change. A new date or lot must not fail because
            // an account stored long ago has since become synthetic.
            if (n.debito != l.img.debito || n.credito != l.img.credito) {
                if (plano == 0)
                    recusa(QStringLiteral("A empresa %1 não tem plano de contas.").arg(empresa));
                if (n.debito != l.img.debito)
                    recusa(contas.valida(plano, n.debito, QStringLiteral("a débito"), empresa));
                if (n.credito != l.img.credito)
                    recusa(contas.valida(plano, n.credito, QStringLiteral("a crédito"), empresa));
                // Equal accounts on both sides with the same participant are refused, except on an
                // account flagged for real-estate units. Only the image after both exchanges can
                // show this.
                if (n.debito != 0 && n.debito == n.credito && n.terceiroDebito == n.terceiroCredito &&
                    !contas.unidadeImobiliaria(plano, n.debito))
                    recusa(QStringLiteral("A conta a débito e a conta a crédito são a mesma (%1), com o mesmo participante; "
                                          "informe contas ou participantes diferentes.")
                               .arg(n.debito));
            }
            // Participants and value do not change in this run, so date and accounts alone decide
            // whether the balances move.
            m.moveSaldo = n.data != l.img.data || n.debito != l.img.debito || n.credito != l.img.credito;
            if (m.moveSaldo) {
                // Both images go to the period check: the month an entry leaves must be open as
                // well as the one it enters.
                periodos.add(l.img);
                periodos.add(n);
                // The old image is taken out and the new one put in. Where both fall on the same
                // balance key, the two postings cancel out there.
                delta.addLancamento(l.img, -1);
                delta.addLancamento(n, +1);
            } else {
                // Neither the balances nor the books of the month move, but
                // a closed period is closed to every change of its entries.
                periodos.add(l.img);
            }
            daEmpresa.push_back(std::move(m));
            ++total;
        }
    }
    // Runs once all images are gathered and before the first UPDATE, so a closed month is refused
    // with no row written.
    periodos.verifica([&](const VerificacaoPeriodo &v) { return verificaPeriodo(c, v); });

    // The splits follow the sides they belong to.
    for (const auto &[empresa, lista] : mudancas) {
        // Only entries whose balances move need their splits read. The pointers in porChave stay
        // valid because the lists no longer grow.
        std::vector<qint64> moveis;
        std::map<qint64, const Mudanca *> porChave;
        for (const Mudanca &m : lista)
            if (m.moveSaldo) {
                moveis.push_back(m.antes.img.chave);
                porChave.emplace(m.antes.img.chave, &m);
            }
        for (const auto &[chave, r] : detail::lerRateiosPorChaves(c, empresa, moveis)) {
            const Mudanca *m = porChave.at(chave);
            delta.addRateio(m->antes.img, r, -1);
            delta.addRateio(m->depois.img, r, +1);
        }
    }

    // One statement for every row: the columns the change names, then the stamp.
    QStringList sets;
    // The order of these columns must match the order in which the values are added in the row
    // loop below. A column put in at one place only would shift every later value.
    if (alt.data)
        sets << QStringLiteral("BDDATA = ?");
    if (alt.debito)
        sets << QStringLiteral("BDDEBITO = ?");
    if (alt.credito || qualquerLado)
        sets << QStringLiteral("BDCREDITO = ?");
    if (alt.historico)
        sets << QStringLiteral("BDCODTPHI = ?");
    if (alt.lote)
        sets << QStringLiteral("BDLOTE = ?");
    if (opcoes.tipoLancamento > 0)
        sets << QStringLiteral("BDTIPOLAN = ?");
    sets << QStringLiteral("BDCODUSUALTERACAO = ?") << QStringLiteral("BDDATALANALT = ?") << QStringLiteral("BDHORALANALT = ?");
    Sql::Statement update(c, QStringLiteral("UPDATE ZORV_EMPRESAS_TLAN SET ") + sets.join(QStringLiteral(", ")) +
                                 QStringLiteral(" WHERE BDCODEMP = ? AND BDCHAVE = ?"));
    // Taken once, so all rows of the run carry the same user, date and time.
    const Carimbo ca = Carimbo::agora();
    const QVariant usuario = ca.usuario > 0 ? QVariant(ca.usuario) : QVariant();
    int feitos = 0;
    QVariantList v;
    for (const auto &[empresa, lista] : mudancas) {
        for (const Mudanca &m : lista) {
            v.clear();
            const ImagemLancamento &n = m.depois.img;
            if (alt.data)
                v << Dialect::dateValue(n.data);
            if (alt.debito)
                v << n.debito;
            if (alt.credito || qualquerLado)
                v << n.credito;
            // Zero and empty text go back as NULL, so taking the history or lot off an entry
            // leaves no 0 or empty string in the column.
            if (alt.historico)
                v << (m.depois.historico ? QVariant(m.depois.historico) : QVariant());
            if (alt.lote)
                v << (m.depois.lote.isEmpty() ? QVariant() : QVariant(m.depois.lote));
            if (opcoes.tipoLancamento > 0)
                v << opcoes.tipoLancamento;
            v << usuario << ca.data << ca.hora << empresa << n.chave;
            update.exec(v);
            ++res.alterados;
            // With 2500 rows the reports come at 1000 and 2000 here and at 2500 after the loop.
            // With exactly 2000 the last one comes from here and the test after the loop keeps it
            // from being sent twice.
            if (++feitos % kLinhasPorAviso == 0 && opcoes.progresso)
                opcoes.progresso(feitos, total);
        }
    }
    if (opcoes.progresso && feitos % kLinhasPorAviso != 0)
        opcoes.progresso(feitos, total);
    // Applied once for the whole run, after the rows, since delta holds the sum of all
    // differences.
    res.linhasSaldo = delta.aplicar(c);

    if (opcoes.registrarLog) {
        const QStringList campos = linhasCampos(alt);
        for (const auto &[empresa, lista] : mudancas) {
            if (lista.empty())
                continue;
            QStringList linhas;
            if (!opcoes.processo.isEmpty())
                linhas << QStringLiteral("Processo: %1").arg(opcoes.processo);
            linhas << QStringLiteral("Lançamentos alterados: %1").arg(lista.size());
            linhas << campos;
            // Only the lowest and highest changed keys are recorded. Keys between them may belong
            // to entries that were left out or not asked for.
            qint64 menor = lista.front().antes.img.chave, maior = menor;
            for (const Mudanca &m : lista) {
                menor = std::min(menor, m.antes.img.chave);
                maior = std::max(maior, m.antes.img.chave);
            }
            linhas << QStringLiteral("Chaves: %1 a %2").arg(menor).arg(maior);
            Logger(c).log(TAcaoLog::Alteracao, Tabela(), empresa, linhas);
        }
    }
    // The audit records are written before this point, so rows, balances and audit become visible
    // together.
    tx.commit();
    return res;
}

} // namespace zorv
