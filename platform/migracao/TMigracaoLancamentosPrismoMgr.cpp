/*
 * Brings the older line's entries and participants from its table files into the companies here.
 * Execute takes one handler through the chosen companies and then, if asked, through a separate
 * participant pass. For a company, entries are read, mapped to accounts, cost centres and
 * participants, and collected with their reasons for refusal; those without a reason are posted as
 * one batch, and each collected entry is then registered with its outcome. Impl keeps the
 * participant caches, which must be cleared at each company because a failed one undoes its
 * participants. Each pass runs between IniciaMigracao and FinalizaMigracao.
 */
#include "platform/migracao/TMigracaoLancamentosPrismoMgr.h"

#include "platform/accounting/TLancamentoMGR.h"
#include "platform/accounting/TSubstituiAsterisco.h"
#include "platform/accounting/TTiposLancamentos.h"
#include "platform/db/Connection.h"
#include "platform/db/Sql.h"
#include "platform/importacao/PostagemImportacao.h"
#include "platform/migracao/TTrataDeParaMigracaoLancamentos.h"
#include "platform/migracao/TabelaLinhaAntiga.h"
#include "platform/rtl/Excecao.h"

#include <QDir>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <map>
#include <unordered_map>

namespace zorv {

namespace {

// One entry of the older line as read from its table.
struct MigPrismo_Origem {
    int filial = 0;
    // Identifies the entry only together with the branch, which is why both go into the origin
    // key.
    qint64 chave = 0;
    QDate data;
    QString debito, credito;          // account codes as text ("" for none)
    Currency valor;
    std::optional<int> historico;
    QString complemento;
    std::optional<int> lote;
    std::optional<int> terceiroD, terceiroC;
    QString centroD, centroC;
    // Decides the status an accepted entry is registered with: 3 when set, 1 otherwise.
    bool alterado = false;
};

// A participant of the older line's participant base.
struct MigPrismo_Terceiro {
    int codigo = 0;
    QString nome, apelido, cnpjCpf;
    // The first two are matched with the import options in the participant pass. A base without
    // the active field leaves everyone active.
    bool cliente = false, fornecedor = false, ativo = true;
};

// Pads to four digits, as the folder and table names need: 7 becomes "0007". A longer number is
// not cut.
QString MigPrismo_Quatro(int n) { return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')); }

// Keeps only the digits, so that a document written with dots and dashes compares equal to the
// same one written without them: "123.456-7" gives "1234567".
QString MigPrismo_Digitos(const QString &texto)
{
    QString out;
    for (QChar ch : texto)
        if (ch.isDigit())
            out += ch;
    return out;
}

// A table without the column and a row without a value give the same nullopt, so optional columns
// need no special care in the callers.
std::optional<int> MigPrismo_Inteiro(const TTabelaLinhaAntiga &t, int r, const char *campo)
{
    if (!t.ExisteCampo(QLatin1String(campo)))
        return std::nullopt;
    const std::optional<qint64> v = t.Inteiro(r, QLatin1String(campo));
    if (!v)
        return std::nullopt;
    return int(*v);
}

QString MigPrismo_Texto(const TTabelaLinhaAntiga &t, int r, const char *campo)
{
    return t.ExisteCampo(QLatin1String(campo)) ? t.Texto(r, QLatin1String(campo)).trimmed() : QString();
}

// The default covers both a column that does not exist and a row with no value in it.
bool MigPrismo_Logico(const TTabelaLinhaAntiga &t, int r, const char *campo, bool padrao)
{
    if (!t.ExisteCampo(QLatin1String(campo)))
        return padrao;
    return t.Logico(r, QLatin1String(campo)).value_or(padrao);
}

} // namespace

struct TMigracaoLancamentosPrismoMgr::Impl {
    QPointer<QObject> owner;
    QList<int> empresas;
    TParametrosTela parametros;
    TInconsistencias_QZM *inconsistencias = nullptr;
    Connection *conexao = nullptr;

    // The participant base, read once per run; and the codes here of the
    // base's participants already resolved.
    bool baseLida = false;
    std::unordered_map<int, MigPrismo_Terceiro> base;
    std::unordered_map<int, int> terceirosAqui;
    // The participants here by their document's digits, read once per
    // company run (and kept up to date with the ones it creates).
    std::optional<QHash<QString, int>> porDocumento;

    // The connection set by the caller comes first, then the default one. Having neither is an
    // error here rather than a null reference later on.
    Connection &conn() const
    {
        Connection *c = conexao ? conexao : Connection::defaultConnection();
        if (!c)
            throw EMigracao(QStringLiteral("Nenhuma conexão com o banco de dados para a migração."));
        return *c;
    }

    void migraEmpresa(TTrataDeParaMigracaoLancamentos &h, int empresa);
    void migraLancamentos(TTrataDeParaMigracaoLancamentos &h, int empresa);
    void migraParticipantes(TTrataDeParaMigracaoLancamentos &h);
    std::vector<MigPrismo_Origem> leLancamentos(const QString &pasta, int contabil, int filial);
    void leBase();
    // The participant here of a base participant, created when the base has
    // it and no participant here has its CNPJ/CPF; nullopt when the base
    // does not have it.
    std::optional<int> terceiroAqui(int codigoBase);
    int criaOuAchaTerceiro(const MigPrismo_Terceiro &t);
};

TMigracaoLancamentosPrismoMgr::TMigracaoLancamentosPrismoMgr(QObject *owner) : QObject(owner), d(new Impl) {}

TMigracaoLancamentosPrismoMgr::~TMigracaoLancamentosPrismoMgr() { delete d; }

TMigracaoLancamentosPrismoMgr *TMigracaoLancamentosPrismoMgr::CreateMgr(QObject *owner)
{
    // With an owner, Qt's parent-child rule deletes the manager; with a null owner the caller has
    // to.
    return new TMigracaoLancamentosPrismoMgr(owner);
}

void TMigracaoLancamentosPrismoMgr::SetOwner(QObject *owner) { d->owner = owner; }

void TMigracaoLancamentosPrismoMgr::SetEmpresas(const QList<int> &empresas) { d->empresas = empresas; }

void TMigracaoLancamentosPrismoMgr::SetEmpresas(const QList<QObject *> &edits)
{
    // The list replaces the earlier one. Null edits and texts that are not a positive whole number
    // are left out without an error, so an empty search field simply adds no company.
    d->empresas.clear();
    for (QObject *e : edits) {
        if (!e)
            continue;
        // A code-search edit shows its code as text.
        bool ok = false;
        const int codigo = e->property("text").toString().trimmed().toInt(&ok);
        if (ok && codigo > 0)
            d->empresas.append(codigo);
    }
}

void TMigracaoLancamentosPrismoMgr::SetParametrosTela(const TParametrosTela &parametros) { d->parametros = parametros; }

void TMigracaoLancamentosPrismoMgr::SetInconsistencias_QZM(TInconsistencias_QZM *inconsistencias)
{
    d->inconsistencias = inconsistencias;
}

void TMigracaoLancamentosPrismoMgr::SetConexao(Connection *conexao) { d->conexao = conexao; }

void TMigracaoLancamentosPrismoMgr::Execute()
{
    Connection &c = d->conn();
    // A second run on the same object must read the participant folder again, since the parameters
    // may have changed.
    d->baseLida = false;
    d->base.clear();
    d->terceirosAqui.clear();
    TTrataDeParaMigracaoLancamentos h(this);
    h.SetConexao(&c);
    h.SetParametrosTela(d->parametros);
    h.FInconsistencia = d->inconsistencias;
    for (int empresa : std::as_const(d->empresas)) {
        // This loop looks at the flag between companies, so a request to stop takes effect here
        // before the next company begins.
        if (h.FBreakMigracao)
            break;
        d->migraEmpresa(h, empresa);
    }
    // The participant pass runs once, after the companies, when at least one of the two import
    // options is on.
    if ((d->parametros.ImpClientesTolvena || d->parametros.ImpFornecedorTolvena) && !h.FBreakMigracao)
        d->migraParticipantes(h);
}

void TMigracaoLancamentosPrismoMgr::Impl::migraEmpresa(TTrataDeParaMigracaoLancamentos &h, int empresa)
{
    // Participants created for one company are rolled back with it when it
    // fails: nothing resolved before may be trusted afterwards.
    terceirosAqui.clear();
    porDocumento.reset();
    h.setCodEmp(empresa);
    // IniciaMigracao can already leave the handler in failure; the entries are then skipped, but
    // the run is still closed below.
    h.IniciaMigracao();
    if (!h.Falhando()) {
        // Exceptions end here as a failure of this company only, which lets Execute go on to the
        // next one.
        try {
            migraLancamentos(h, empresa);
        } catch (const EZorvanta &e) {
            h.Falhou(e.message());
        } catch (const std::exception &e) {
            h.Falhou(QString::fromUtf8(e.what()));
        }
    }
    if (h.Falhando()) {
        terceirosAqui.clear();
        porDocumento.reset();
    }
    // Reached after success and after a caught failure alike, so that each started run is
    // finished.
    h.FinalizaMigracao();
}

std::vector<MigPrismo_Origem> TMigracaoLancamentosPrismoMgr::Impl::leLancamentos(const QString &pasta, int contabil,
                                                                                 int filial)
{
    Q_UNUSED(contabil);
    // Branch 3 is read from the table TLAN0003 in the company's folder.
    std::unique_ptr<TTabelaLinhaAntiga> t = TTabelaLinhaAntiga::Abre(pasta, QStringLiteral("TLAN") + MigPrismo_Quatro(filial));
    // These five columns are required and checked before any row is read. The others go through
    // the helpers that accept a missing column.
    for (const char *campo : {"bdCHAVE", "bdDATA", "bdDEBITO", "bdCREDITO", "bdVALOR"})
        if (!t->ExisteCampo(QLatin1String(campo)))
            throw EMigracao(QStringLiteral("O campo %1 não existe em %2.").arg(QLatin1String(campo), t->Arquivo()));
    std::vector<MigPrismo_Origem> out;
    out.reserve(size_t(t->RecordCount()));
    for (int r = 0; r < t->RecordCount(); ++r) {
        MigPrismo_Origem o;
        o.filial = filial;
        // The key is what later marks the entry as migrated. A row without it could not be
        // recognised in another run, so the whole table is refused.
        const std::optional<qint64> chave = t->Inteiro(r, QStringLiteral("bdCHAVE"));
        if (!chave)
            throw EMigracao(QStringLiteral("Lançamento sem chave no registro %1 de %2.").arg(r + 1).arg(t->Arquivo()));
        o.chave = *chave;
        o.data = t->Data(r, QStringLiteral("bdDATA"));
        o.debito = MigPrismo_Texto(*t, r, "bdDEBITO");
        o.credito = MigPrismo_Texto(*t, r, "bdCREDITO");
        // A missing value becomes zero here and is refused later, with its reason, by the check
        // for zero or negative values.
        o.valor = Currency::fromDouble(t->Numero(r, QStringLiteral("bdVALOR")).value_or(0.0));
        o.historico = MigPrismo_Inteiro(*t, r, "bdCODHIS");
        o.complemento = MigPrismo_Texto(*t, r, "bdCOMPL");
        o.lote = MigPrismo_Inteiro(*t, r, "bdLOTE");
        o.terceiroD = MigPrismo_Inteiro(*t, r, "bdCODTERD");
        o.terceiroC = MigPrismo_Inteiro(*t, r, "bdCODTERC");
        o.centroD = MigPrismo_Texto(*t, r, "bdCCDEBITO");
        o.centroC = MigPrismo_Texto(*t, r, "bdCCCREDITO");
        o.alterado = MigPrismo_Logico(*t, r, "bdALTERADO", false);
        out.push_back(std::move(o));
    }
    return out;
}

// Works in steps: find the source folder, read and sort the entries, build the opening balances,
// map each entry, check the batches, post what is accepted and register the outcome. Refusals of
// single entries are collected as reasons and do not stop the others; an unmet condition of the
// company itself returns early with an inconsistency.
void TMigracaoLancamentosPrismoMgr::Impl::migraLancamentos(TTrataDeParaMigracaoLancamentos &h, int empresa)
{
    Connection &c = conn();
    const TParametrosTela &p = parametros;

    QSqlQuery q = Sql::query(c,
                             QStringLiteral("SELECT BDCODCONTABIL, BDCODFILIAL FROM ZORV_TPREP_DEPARA_EMPRESAS "
                                            "WHERE BDCODEMP = ?"),
                             {empresa});
    if (!q.next()) {
        h.SetInconsistenciasMigracao(
            QStringLiteral("Empresa %1 sem de/para de empresas da linha Prismo.").arg(empresa), false);
        return;
    }
    // The accounting code names the folder, and the branch names the entry table inside it.
    const int contabil = q.value(0).toInt();
    const int filialPropria = q.value(1).toInt();
    q.finish();

    if (p.UtilizarCC) {
        // Cost centre links lead to codes of the plan chosen for the migration, so a company on
        // another plan would get codes that belong elsewhere. A company with no plan counts as
        // different.
        const QVariant plano =
            Sql::scalar(c, QStringLiteral("SELECT BDCODCENTROS FROM VW_TEMPRESAS_REF WHERE BDCODEMP = ?"), {empresa});
        if (plano.isNull() || plano.toInt() != p.PlanoCentro) {
            h.SetInconsistenciasMigracao(
                QStringLiteral("Empresa %1 utiliza plano de centro de custo diferente do plano %2 informado na migração.")
                    .arg(empresa)
                    .arg(p.PlanoCentro),
                false);
            return;
        }
    }

    // The company's folder and its entry tables: its own branch's, and with
    // ContabilizarFilalMatriz every other branch's of the same folder too.
    const QString pasta = p.DirEmpZorvanta + QLatin1Char('/') + MigPrismo_Quatro(contabil);
    // The company's own branch is always read, whether or not the folder listing below shows its
    // table.
    QList<int> filiais{filialPropria};
    if (p.ContabilizarFilalMatriz) {
        static const QRegularExpression nomeTabela(QStringLiteral("^TLAN(\\d{4})\\.(DB|CSV)$"),
                                                   QRegularExpression::CaseInsensitiveOption);
        const QDir dir(TTabelaLinhaAntiga::ResolvePasta(pasta));
        QList<int> outras;
        for (const QString &arquivo : dir.entryList(QDir::Files, QDir::Name)) {
            const QRegularExpressionMatch m = nomeTabela.match(arquivo);
            // The same branch may be there both as .DB and as .CSV; the second test adds it only
            // once. The company's own branch is already in the list.
            if (m.hasMatch() && !filiais.contains(m.captured(1).toInt()) && !outras.contains(m.captured(1).toInt()))
                outras.append(m.captured(1).toInt());
        }
        std::sort(outras.begin(), outras.end());
        filiais += outras;
    }
    std::vector<MigPrismo_Origem> origem;
    for (int filial : std::as_const(filiais)) {
        std::vector<MigPrismo_Origem> lidos = leLancamentos(pasta, contabil, filial);
        origem.insert(origem.end(), std::make_move_iterator(lidos.begin()), std::make_move_iterator(lidos.end()));
    }
    // Date, then branch, then key gives the same order in every run, however the tables were read.
    // Posting and registration follow this order.
    std::stable_sort(origem.begin(), origem.end(), [](const MigPrismo_Origem &a, const MigPrismo_Origem &b) {
        if (a.data != b.data)
            return a.data < b.data;
        if (a.filial != b.filial)
            return a.filial < b.filial;
        return a.chave < b.chave;
    });

    // Holds an entry in its two forms, the record of the migration and the entry to post, until
    // all checks are done. An empty motivos means it is accepted.
    struct Pendente {
        LancamentoMigrado migrado;
        Lancamento lancamento;
        QStringList motivos;
        QString grupoLote;   // entries of one batch are checked together
    };
    std::vector<Pendente> pendentes;

    // Folder 12, branch 3 and key 45 give "12/3/45". JaMigrado is asked about this text to skip
    // what an earlier run brought in, so changing its format would make old entries look new.
    auto chaveOrigem = [&](int filial, const QString &resto) {
        return QStringLiteral("%1/%2/%3").arg(contabil).arg(filial).arg(resto);
    };
    // An empty account is not an error here, since an entry may have only one side. An account
    // without a link leaves destino empty and adds a reason.
    auto mapeiaConta = [&](const QString &texto, std::optional<int> &destino, QStringList &motivos) {
        if (texto.isEmpty())
            return;
        destino = h.ContaDestino(texto);
        if (!destino)
            motivos << QStringLiteral("Conta %1 sem vínculo no de/para do plano de contas.").arg(texto);
    };

    // Opening balances: one single-sided entry per source account with a
    // balance the day before the first migrated date.
    const bool temInicio = p.MigrarPartirDe.isValid();
    if (p.ImplantarSaldoAnterior && temInicio) {
        // Debits add and credits subtract: an account debited 300 and credited 120 ends with 180,
        // a debit balance. The sums use the source account codes, before any mapping, and take in
        // the branches read above.
        std::map<QString, Currency> saldos;   // by source account, in account order
        for (const MigPrismo_Origem &o : origem) {
            if (!o.data.isValid() || o.data >= p.MigrarPartirDe)
                continue;
            if (!o.debito.isEmpty())
                saldos[o.debito] += o.valor;
            if (!o.credito.isEmpty())
                saldos[o.credito] -= o.valor;
        }
        // A start on the first of January dates the balances the thirty-first of December.
        const QDate dataSaldo = p.MigrarPartirDe.addDays(-1);
        TSubstituiAsterisco substitui;
        substitui.SetConnection(&c);
        for (const auto &[conta, saldo] : saldos) {
            // An account whose debits and credits cancel out needs no opening entry.
            if (saldo.isZero())
                continue;
            const QString origemSaldo =
                chaveOrigem(filialPropria, QStringLiteral("SALDO/%1/%2").arg(conta, dataSaldo.toString(Qt::ISODate)));
            // The key is made of the account and the balance date, so repeating the run does not
            // add the same balance twice.
            if (h.JaMigrado(origemSaldo))
                continue;
            Pendente pend;
            LancamentoMigrado &m = pend.migrado;
            m.editChave = QStringLiteral("Saldo %1").arg(conta);
            m.data = dataSaldo;
            // The value is stored without its sign; the sign only chooses the side, debit when
            // positive and credit when negative.
            m.valor = saldo.abs();
            m.impSaldo = true;
            m.chaveOrigem = origemSaldo;
            std::optional<int> destino;
            mapeiaConta(conta, destino, pend.motivos);
            (saldo > Currency() ? m.debitoArq : m.creditoArq) = conta;
            if (p.CodHistorico > 0)
                m.historico = p.CodHistorico;
            Lancamento &l = pend.lancamento;
            l.empresa = empresa;
            l.data = dataSaldo;
            l.valor = m.valor;
            l.tipoLancamento = tlMigracaoContabil;
            l.historico = p.CodHistorico;
            // The complement is built only for a linked account, because its placeholders are
            // filled from the accounts, date and value set here. An unlinked one already has a
            // reason and will not be posted.
            if (destino) {
                (saldo > Currency() ? l.debito : l.credito) = *destino;
                (saldo > Currency() ? m.debito : m.credito) = *destino;
                // The same object serves all the accounts, so it is reset before each one to keep
                // the previous account's data out.
                substitui.InicializaVariaveis(false);
                substitui.SetData(dataSaldo);
                substitui.SetDebito(l.debito);
                substitui.SetCredito(l.credito);
                substitui.SetValor(l.valor);
                l.complemento = substitui.GetComplementoAsterisco(empresa, p.Complemento, 0);
            }
            m.complemento = l.complemento;
            pendentes.push_back(std::move(pend));
        }
    }

    for (const MigPrismo_Origem &o : origem) {
        // With a start date, earlier and undated entries are skipped without a record. Without
        // one, every entry comes through, and an undated one is refused further down with its
        // reason.
        if (temInicio && (!o.data.isValid() || o.data < p.MigrarPartirDe))
            continue;
        const QString origemLanc = chaveOrigem(o.filial, QString::number(o.chave));
        if (h.JaMigrado(origemLanc))
            continue;
        Pendente pend;
        LancamentoMigrado &m = pend.migrado;
        // An entry of the company's own branch shows just its key, "45"; one from branch 3 shows
        // "0003/45", since keys may repeat between branches.
        m.editChave = o.filial == filialPropria ? QString::number(o.chave)
                                                : QStringLiteral("%1/%2").arg(MigPrismo_Quatro(o.filial)).arg(o.chave);
        m.data = o.data;
        // The account texts of the source are kept even when they have no link, both for the
        // record and for the batch totals below.
        m.debitoArq = o.debito;
        m.creditoArq = o.credito;
        m.historico = o.historico;
        if (o.historico)
            m.historicoArq = QString::number(*o.historico);
        m.complemento = o.complemento;
        m.valor = o.valor;
        m.lote = o.lote;
        m.chaveOrigem = origemLanc;
        // The branch is part of the group because two branches may use the same batch number.
        if (o.lote)
            pend.grupoLote = QStringLiteral("%1/%2").arg(o.filial).arg(*o.lote);

        std::optional<int> debito, credito;
        // The checks from here on do not stop at the first problem. Each adds its own reason, so
        // that the user sees all of them at once.
        mapeiaConta(o.debito, debito, pend.motivos);
        mapeiaConta(o.credito, credito, pend.motivos);
        if (o.debito.isEmpty() && o.credito.isEmpty())
            pend.motivos << QStringLiteral("Lançamento sem conta de débito e de crédito.");
        if (!o.data.isValid())
            pend.motivos << QStringLiteral("Lançamento sem data.");
        if (o.valor <= Currency())
            pend.motivos << QStringLiteral("Lançamento com valor zerado ou negativo.");

        Lancamento &l = pend.lancamento;
        l.empresa = empresa;
        l.data = o.data;
        l.valor = o.valor;
        l.tipoLancamento = tlMigracaoContabil;
        l.historico = o.historico.value_or(0);
        l.complemento = o.complemento;
        l.lote = o.lote.value_or(0);
        // Zero stands for a side without an account. An unlinked account also gives zero, but its
        // reason keeps the entry from being posted.
        l.debito = debito.value_or(0);
        l.credito = credito.value_or(0);

        // Cost centres.
        if (!o.centroD.isEmpty() || !o.centroC.isEmpty()) {
            // Without cost centres in use, an entry that has one is refused, unless LancSemCCNexil
            // allows it in with the centre dropped.
            if (p.UtilizarCC) {
                const std::pair<const QString *, int> lados[] = {{&o.centroD, 0}, {&o.centroC, 1}};
                for (const auto &[centro, lado] : lados) {
                    if (centro->isEmpty())
                        continue;
                    const std::optional<int> destino = h.CentroDestino(*centro);
                    if (!destino) {
                        pend.motivos << QStringLiteral("Centro de custo %1 sem vínculo no de/para do plano de centro de custo.")
                                            .arg(*centro);
                        continue;
                    }
                    // The centre's link is checked first, so a missing one is still reported, but
                    // a side without an account gets no apportionment.
                    if ((lado == 0 ? l.debito : l.credito) == 0)
                        continue;
                    // The source gives one centre for each side, so the whole value goes to it at
                    // 100 percent.
                    RateioCentroCusto r;
                    r.debCre = lado;
                    r.centro = p.PlanoCentro;
                    r.tpcc = *destino;
                    r.valor = o.valor;
                    r.percentual = 100;
                    l.rateios.push_back(r);
                }
            } else if (!p.LancSemCCNexil) {
                pend.motivos << QStringLiteral("Lançamento com centro de custo não importado: a migração não utiliza centro de custo.");
            }
        }

        // Participants.
        if (p.LancComParticipanes) {
            const std::pair<std::optional<int>, bool> lados[] = {{o.terceiroD, true}, {o.terceiroC, false}};
            for (const auto &[codigo, ehDebito] : lados) {
                // A missing, zero or negative code means that this side has no participant, which
                // is not a reason for refusal.
                if (!codigo || *codigo <= 0)
                    continue;
                const std::optional<int> aqui = terceiroAqui(*codigo);
                if (!aqui) {
                    pend.motivos << QStringLiteral("Participante %1 não encontrado na base do Prismo Tolvena.").arg(*codigo);
                    continue;
                }
                (ehDebito ? l.terceiroDebito : l.terceiroCredito) = *aqui;
                (ehDebito ? m.terceiroD : m.terceiroC) = *aqui;
            }
        }
        m.debito = debito;
        m.credito = credito;
        // This status holds while the entry has no reasons; the registration loop below changes it
        // to 2 for a refused one.
        m.status = o.alterado ? 3 : 1;
        pendentes.push_back(std::move(pend));
    }

    // A batch whose debits and credits differ goes in only when allowed.
    if (!p.ImportarComDiferenca) {
        // The first pass adds up each batch and the second marks its entries, since the difference
        // is known only after the last one. A debit of 100 against credits of 60 and 40 balances;
        // against 60 and 30, all three entries are refused. The source texts choose the side, so
        // entries already refused for another reason still count in the totals.
        std::map<QString, std::pair<Currency, Currency>> lotes;
        for (const Pendente &pend : pendentes) {
            if (pend.grupoLote.isEmpty())
                continue;
            auto &[deb, cred] = lotes[pend.grupoLote];
            if (!pend.migrado.debitoArq.isEmpty())
                deb += pend.migrado.valor;
            if (!pend.migrado.creditoArq.isEmpty())
                cred += pend.migrado.valor;
        }
        for (Pendente &pend : pendentes) {
            // Entries without a batch, the opening balances among them, are exempt from this
            // check.
            if (pend.grupoLote.isEmpty())
                continue;
            // A group name is only set when the entry has a batch number, so reading lote in the
            // message below is valid.
            const auto &[deb, cred] = lotes[pend.grupoLote];
            if (deb != cred)
                pend.motivos << QStringLiteral("Lote %1 com diferença entre débito e crédito.").arg(*pend.migrado.lote);
        }
    }

    std::vector<Lancamento> lancamentos;
    // Remembers which pending entry each posted one came from, as refused entries leave gaps
    // between the two lists.
    std::vector<size_t> indices;
    for (size_t i = 0; i < pendentes.size(); ++i) {
        if (pendentes[i].motivos.isEmpty()) {
            lancamentos.push_back(pendentes[i].lancamento);
            indices.push_back(i);
        }
    }
    if (!lancamentos.empty()) {
        TLancamentoMGR mgr(nullptr);
        mgr.SetConnection(&c);
        mgr.LancarLote(lancamentos);
        // The keys are read back from the vector given to LancarLote, by position, so its order
        // must stay the same as that of indices.
        for (size_t k = 0; k < indices.size(); ++k)
            pendentes[indices[k]].migrado.chaveLancamento = lancamentos[k].chave;
    }
    for (Pendente &pend : pendentes) {
        LancamentoMigrado &m = pend.migrado;
        // A refused entry is registered too, with status 2. The codes found here are cleared and
        // only the texts of the source remain.
        if (!pend.motivos.isEmpty()) {
            m.status = 2;
            m.debito.reset();
            m.credito.reset();
            m.terceiroD.reset();
            m.terceiroC.reset();
            m.chaveLancamento.reset();
        }
        // The entry is registered first because its reasons are attached to the key this call
        // returns.
        const qint64 chave = h.RegistraLancamento(m);
        for (const QString &motivo : std::as_const(pend.motivos))
            h.RegistraInconsistencia(chave, motivo);
    }
}

void TMigracaoLancamentosPrismoMgr::Impl::leBase()
{
    if (baseLida)
        return;
    // Set before the reading, so that a folder without the table is not looked for again at every
    // participant. The base then stays empty and no code is found in it.
    baseLida = true;
    base.clear();
    if (parametros.DirBaseTolvena.trimmed().isEmpty()
        || !TTabelaLinhaAntiga::ExisteTabela(parametros.DirBaseTolvena, QStringLiteral("TTERCEIRO")))
        return;
    std::unique_ptr<TTabelaLinhaAntiga> t = TTabelaLinhaAntiga::Abre(parametros.DirBaseTolvena, QStringLiteral("TTERCEIRO"));
    if (!t->ExisteCampo(QStringLiteral("bdCODTER")))
        throw EMigracao(QStringLiteral("O campo bdCODTER não existe em %1.").arg(t->Arquivo()));
    for (int r = 0; r < t->RecordCount(); ++r) {
        const std::optional<int> codigo = MigPrismo_Inteiro(*t, r, "bdCODTER");
        if (!codigo)
            continue;
        MigPrismo_Terceiro p;
        p.codigo = *codigo;
        p.nome = MigPrismo_Texto(*t, r, "bdNOME");
        p.apelido = MigPrismo_Texto(*t, r, "bdAPELIDO");
        p.cnpjCpf = MigPrismo_Texto(*t, r, "bdCNPJCPF");
        p.cliente = MigPrismo_Logico(*t, r, "bdCLIENTE", false);
        p.fornecedor = MigPrismo_Logico(*t, r, "bdFORNECEDOR", false);
        p.ativo = MigPrismo_Logico(*t, r, "bdATIVO", true);
        // When a code appears twice in the table, emplace keeps the first row.
        base.emplace(p.codigo, std::move(p));
    }
}

// Returns the code here of a base participant, matched by the digits of the document; without a
// match it creates one. Names are not compared, so a participant without a document always gets a
// new record.
int TMigracaoLancamentosPrismoMgr::Impl::criaOuAchaTerceiro(const MigPrismo_Terceiro &t)
{
    Connection &c = conn();
    const QString digitos = MigPrismo_Digitos(t.cnpjCpf);
    // The documents are loaded at the first need and reused until the cache is reset.
    if (!porDocumento) {
        porDocumento.emplace();
        QSqlQuery q = Sql::query(c, QStringLiteral("SELECT BDCODTER, BDCGCTER FROM TTERCEIRO WHERE BDCGCTER IS NOT NULL "
                                                   "ORDER BY BDCODTER DESC"));
        // Descending, so that the lowest code wins a shared document.
        while (q.next()) {
            const QString d = MigPrismo_Digitos(q.value(1).toString());
            // Each insert replaces the earlier code of the same document: if 9 and 4 share one, 9
            // is stored first and 4 takes its place.
            if (!d.isEmpty())
                porDocumento->insert(d, q.value(0).toInt());
        }
    }
    if (!digitos.isEmpty())
        if (const auto it = porDocumento->constFind(digitos); it != porDocumento->constEnd())
            return it.value();
    const int codigo = int(ReservaChavesParticipantes(c, 1));
    const QString nome = t.nome.left(150);
    // The name stands in for a missing alias. Both are cut to a fixed length before the insert, so
    // a long name is shortened and not refused.
    const QString apelido = (t.apelido.isEmpty() ? t.nome : t.apelido).left(60);
    Sql::exec(c,
              QStringLiteral("INSERT INTO TTERCEIRO (BDCODTER, BDNOMETER, BDAPELIDOTER, BDCGCTER, BDCODPAIS) "
                             "VALUES (?, ?, ?, ?, 30)"),
              {codigo, nome, apelido, digitos.isEmpty() ? QVariant() : QVariant(digitos)});
    const QDate hoje = QDate::currentDate();
    Sql::exec(c,
              QStringLiteral("INSERT INTO TTERCEIRO_REF (BDCODTER, BDREFTER, BDNOMETER, BDAPELIDOTER) VALUES (?, ?, ?, ?)"),
              {codigo, hoje.year() * 100 + hoje.month(), nome, apelido});
    // Adds the new document to the cache, so that another base participant with the same one finds
    // this record instead of creating a second.
    if (!digitos.isEmpty())
        porDocumento->insert(digitos, codigo);
    return codigo;
}

// Looks in the codes already resolved, then in the base, and only then in the database. A
// participant without a name counts as not found, so that no nameless record is created here.
std::optional<int> TMigracaoLancamentosPrismoMgr::Impl::terceiroAqui(int codigoBase)
{
    if (const auto it = terceirosAqui.find(codigoBase); it != terceirosAqui.end())
        return it->second;
    leBase();
    const auto b = base.find(codigoBase);
    if (b == base.end() || b->second.nome.isEmpty())
        return std::nullopt;
    const int codigo = criaOuAchaTerceiro(b->second);
    terceirosAqui.emplace(codigoBase, codigo);
    return codigo;
}

void TMigracaoLancamentosPrismoMgr::Impl::migraParticipantes(TTrataDeParaMigracaoLancamentos &h)
{
    // Codes resolved during the companies are dropped, as some may belong to a company that was
    // undone; the participants here are read again from the database.
    terceirosAqui.clear();
    porDocumento.reset();
    // The participant pass belongs to no single company and runs under code 0, with the same
    // opening, failure handling and closing as a company.
    h.setCodEmp(0);
    h.IniciaMigracao();
    if (!h.Falhando()) {
        try {
            if (!TTabelaLinhaAntiga::ExisteTabela(parametros.DirBaseTolvena, QStringLiteral("TTERCEIRO"))) {
                h.SetInconsistenciasMigracao(
                    QStringLiteral("Base de participantes do Prismo Tolvena não encontrada no caminho informado."), false);
            } else {
                // Forces a new reading of the base, even if a company already loaded it.
                baseLida = false;
                leBase();
                // The hash map has no useful order, so pointers to its values are sorted by code
                // and new codes here are given in that order. They stay valid because the base
                // does not change during the loop.
                std::vector<const MigPrismo_Terceiro *> ordem;
                for (const auto &[codigo, t] : base)
                    ordem.push_back(&t);
                std::sort(ordem.begin(), ordem.end(),
                          [](const MigPrismo_Terceiro *a, const MigPrismo_Terceiro *b) { return a->codigo < b->codigo; });
                for (const MigPrismo_Terceiro *t : ordem) {
                    // Someone who is both client and supplier comes in when either option is on;
                    // someone who is neither is left out.
                    const bool quer = (t->cliente && parametros.ImpClientesTolvena)
                                      || (t->fornecedor && parametros.ImpFornecedorTolvena);
                    if (!quer || (parametros.SomentePartAtivos && !t->ativo))
                        continue;
                    TerceiroMigrado m;
                    m.codigo = t->codigo;
                    m.nome = t->nome.left(150);
                    m.apelido = t->apelido.left(60);
                    m.cgc = t->cnpjCpf.left(20);
                    QStringList motivos;
                    if (t->nome.isEmpty())
                        motivos << QStringLiteral("Participante sem nome.");
                    const QString digitos = MigPrismo_Digitos(t->cnpjCpf);
                    // A CPF has 11 digits and a CNPJ 14. Only the length is checked, and a
                    // participant without a document is accepted.
                    if (!digitos.isEmpty() && digitos.size() != 11 && digitos.size() != 14)
                        motivos << QStringLiteral("CNPJ/CPF inválido: %1.").arg(t->cnpjCpf);
                    if (motivos.isEmpty()) {
                        terceirosAqui[t->codigo] = criaOuAchaTerceiro(*t);
                        // The numbering differs from that of the entries: here 0 is accepted and 1
                        // refused.
                        m.status = 0;
                    } else {
                        m.status = 1;
                    }
                    // Registered whether accepted or refused, and before its reasons, which refer
                    // to it by the base code.
                    h.RegistraTerceiro(m);
                    for (const QString &motivo : std::as_const(motivos))
                        h.RegistraInconsistenciaTerceiro(t->codigo, motivo);
                }
            }
        } catch (const EZorvanta &e) {
            h.Falhou(e.message());
        } catch (const std::exception &e) {
            h.Falhou(QString::fromUtf8(e.what()));
        }
    }
    h.FinalizaMigracao();
}

} // namespace zorv
