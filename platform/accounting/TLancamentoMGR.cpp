#include "platform/accounting/TLancamentoMGR.h"

#include "platform/accounting/Carimbo.h"

#include "platform/accounting/TBloqLanMGR.h"

#include "platform/accounting/LancamentoCentroCustoMGR.h"
#include "platform/accounting/TContabilizacaoMGR.h"
#include "platform/accounting/TEmpresasMGR.h"
#include "platform/accounting/TLancamentoMGR_Leitura.h"
#include "platform/accounting/TTiposLancamentos.h"
#include "platform/accounting/TTransacaoContabil.h"
#include "platform/accounting/TZORV_EMPRESAS_TLAN_COMPLMGR.h"
#include "platform/db/KeyService.h"
#include "platform/services/Dialogs.h"
#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"
#include "platform/db/SqliteDireto.h"
#include "platform/db/TLogEvent.h"
#include "platform/db/TModuloInstance.h"
#include "platform/db/Transaction.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/rtl/Periods.h"

#include <QDateTime>
#include <QTime>

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>

namespace zorv {


namespace {

VerificaPeriodo &verificaPeriodoPadrao()
{
    static VerificaPeriodo f;
    return f;
}

QVariant nuloSeZero(qint64 v) { return v == 0 ? QVariant() : QVariant(v); }
QVariant nuloSeVazio(const QString &s) { return s.isEmpty() ? QVariant() : QVariant(s); }

QString nomeLivro(int livro)
{
    switch (livro) {
    case 0: return QStringLiteral("Ambas");
    case 1: return QStringLiteral("Fiscal");
    case 2: return QStringLiteral("Societária");
    default: return QStringLiteral("Nenhum");
    }
}

QString lado(int debCre) { return debCre == 0 ? QStringLiteral("a débito") : QStringLiteral("a crédito"); }

// The dates an entry may carry: what the date edits accept (four-digit
// years from 1), and what the kept balances can put in a month.
const QDate kPrimeiraData(1, 1, 1);
const QDate kUltimaData(9999, 12, 31);

// The longest complement an entry takes (the entry screen's limit).
constexpr int kLimiteComplemento = 32700;

// What BDCOMPL stores of a complement: the complement itself, or nothing
// when it is too long for the column and goes whole to its own table.
QString complementoDaLinha(const QString &complemento)
{
    return complemento.size() > C_TAMANHO_COMPL_LANCAMENTO ? QString() : complemento;
}

// Stores where the full complement of an entry lives after its row was
// written with complementoDaLinha: a long one in its table; a short one
// replaces a long one the entry had (when the entry may have had one).
void gravaComplemento(Connection &c, int empresa, qint64 chave, const QString &complemento, bool podiaTerLongo)
{
    if (complemento.size() > C_TAMANHO_COMPL_LANCAMENTO)
        TZORV_EMPRESAS_TLAN_COMPLMGR::GravaComplemento(c, empresa, chave, complemento);
    else if (podiaTerLongo)
        TZORV_EMPRESAS_TLAN_COMPLMGR::ApagaComplemento(c, empresa, chave);
}

// The reconciled marks of a new entry: the column's texts, and the kind
// (BDTIPOCONC) of sides reconciled before the entry came in.
QString textoConciliado(bool conciliado) { return conciliado ? QStringLiteral("TRUE") : QStringLiteral("FALSE"); }
int tipoConciliacaoEntrada(const Lancamento &l)
{
    return (l.conciliadoDebito ? 1 : 0) + (l.conciliadoCredito ? 2 : 0);
}

// The statement of a new entry row: the same in the direct and batch paths.
const QString &sqlInsereLancamento()
{
    static const QString sql = QStringLiteral(
        "INSERT INTO ZORV_EMPRESAS_TLAN (BDCODEMP, BDCHAVE, BDTRANSACAO, BDLOTE, BDDATA, BDCODPLAPADRAO, BDDEBITO, "
        "BDCODTERCEIROD, BDCREDITO, BDCODTERCEIROC, BDVALOR, BDCONTABILIZACAO, BDCODHIST, BDCODTPHI, BDCOMPL, BDDCTO, "
        "BDTIPOLAN, BDCODUSU, BDDATALAN, BDHORALAN, BDCHAVEZER, BDCHAVEPROCEVOLUCOBRA, BDCHAVEPROCEDISTRATO, BDCONCD, "
        "BDCONCC, BDTIPOCONC, BDCODEMPREEACAOD, BDCODUNIIMOBACAOD, BDCODEMPREEACAOC, BDCODUNIIMOBACAOC, BDCHAVEONLINE) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    return sql;
}

const QString &sqlInsereRateio()
{
    static const QString sql = QStringLiteral("INSERT INTO ZORV_EMPRESAS_TLCC (BDCODEMP, BDCODCENTRO, BDCHAVE, BDDEBCRE, "
                                              "BDCODTPCC, BDVALOR, BDPERCENTUAL) VALUES (?, ?, ?, ?, ?, ?, ?)");
    return sql;
}

QVariantList valoresInsercao(const Lancamento &l, const Carimbo &ca)
{
    return QVariantList{l.empresa,
                        l.chave,
                        nuloSeZero(l.transacao),
                        l.loteTexto.isEmpty() ? nuloSeZero(l.lote) : QVariant(l.loteTexto),
                        Dialect::dateValue(l.data),
                        nuloSeZero(l.plano),
                        nuloSeZero(l.debito),
                        nuloSeZero(l.terceiroDebito),
                        nuloSeZero(l.credito),
                        nuloSeZero(l.terceiroCredito),
                        l.valor.raw(),
                        l.contabilizacao,
                        nuloSeZero(l.planoHistorico),
                        nuloSeZero(l.historico),
                        nuloSeVazio(complementoDaLinha(l.complemento)),
                        nuloSeVazio(l.documento),
                        l.tipoLancamento,
                        nuloSeZero(ca.usuario),
                        ca.data,
                        ca.hora,
                        nuloSeZero(l.chaveZer),
                        nuloSeZero(l.chaveProcEvolucObra),
                        nuloSeZero(l.chaveProcDistrato),
                        textoConciliado(l.conciliadoDebito),
                        textoConciliado(l.conciliadoCredito),
                        nuloSeZero(tipoConciliacaoEntrada(l)),
                        nuloSeZero(l.empreendimentoDebito),
                        nuloSeZero(l.unidadeDebito),
                        nuloSeZero(l.empreendimentoCredito),
                        nuloSeZero(l.unidadeCredito),
                        nuloSeVazio(l.chaveOnline)};
}

// The explanatory note of a new entry, in its table (none when empty).
const QString &sqlInsereNota()
{
    static const QString sql =
        QStringLiteral("INSERT INTO ZORV_EMPRESAS_TLANNE (BDCODEMP, BDCHAVE, BDDESCRICAO) VALUES (?, ?, ?)");
    return sql;
}

ImagemLancamento imagemDe(const Lancamento &l)
{
    ImagemLancamento i;
    i.empresa = l.empresa;
    i.chave = l.chave;
    i.data = l.data;
    i.debito = l.debito;
    i.terceiroDebito = l.debito ? l.terceiroDebito : 0;
    i.credito = l.credito;
    i.terceiroCredito = l.credito ? l.terceiroCredito : 0;
    i.valor = l.valor;
    i.contabilizacao = l.contabilizacao;
    return i;
}

bool mesmoEfeito(const ImagemLancamento &a, const ImagemLancamento &b)
{
    return a.empresa == b.empresa && a.chave == b.chave && a.data == b.data && a.debito == b.debito &&
           a.terceiroDebito == b.terceiroDebito && a.credito == b.credito && a.terceiroCredito == b.terceiroCredito &&
           a.valor == b.valor && a.contabilizacao == b.contabilizacao;
}

QStringList linhasLancamento(const ImagemLancamento &l)
{
    return {QStringLiteral("Lançamento: %1").arg(l.chave),
            QStringLiteral("Data: %1").arg(formatDMY(l.data)),
            QStringLiteral("Débito: %1").arg(l.debito ? QString::number(l.debito) : QString()),
            QStringLiteral("Crédito: %1").arg(l.credito ? QString::number(l.credito) : QString()),
            QStringLiteral("Valor: %1").arg(l.valor.toString()),
            QStringLiteral("Contabilização: %1").arg(nomeLivro(l.contabilizacao))};
}

void grava(Connection &c, TAcaoLog acao, int empresa, const QStringList &linhas)
{
    Logger(c).log(acao, TLancamentoMGR::Tabela(), empresa, linhas);
}

// --- validation ---------------------------------------------------------------------------

struct Empresa {
    bool existe = false;
    int plano = 0;
    int planoCentros = 0;
    int planoHistorico = 0;
};

// Checks entries against the registers. In batch mode the charts and
// cost-centre plans are read once into memory; otherwise each account is
// looked up on its own (two indexed reads per entry).
class Validador {
public:
    Validador(Connection &c, bool emLote) : m_c(c), m_lote(emLote) {}

    const Empresa &empresa(int codigo)
    {
        auto it = m_empresas.find(codigo);
        if (it != m_empresas.end())
            return it->second;
        Empresa e;
        Sql::Statement &s = Sql::prepared(
            m_c, QStringLiteral("SELECT BDCODPLAPADRAO, BDCODCENTRO, BDCODHIST FROM TEMPRESAS WHERE BDCODEMP = ?"));
        s.exec({codigo});
        if (s.next()) {
            e.existe = true;
            e.plano = s.value(0).toInt();
            e.planoCentros = s.value(1).toInt();
            e.planoHistorico = s.value(2).toInt();
        }
        s.finish();
        return m_empresas.emplace(codigo, e).first->second;
    }

    // Fills the chart, history plan and cost-centre plans left at 0 from the
    // company (an unknown company is left for valida to refuse).
    void completa(Lancamento &l)
    {
        const Empresa &e = empresa(l.empresa);
        if (!e.existe)
            return;
        if (l.plano == 0)
            l.plano = e.plano;
        if (l.planoHistorico == 0)
            l.planoHistorico = e.planoHistorico;
        for (RateioCentroCusto &r : l.rateios)
            if (r.centro == 0)
                r.centro = e.planoCentros;
    }

    // The entry's own checks (not the period's). l must be completa'd.
    QString valida(const Lancamento &l, int ladoFilial = 0)
    {
        const QString erro = validaImagem(imagemDe(l), l.plano, ladoFilial);
        if (!erro.isEmpty())
            return erro;
        if (l.complemento.size() > kLimiteComplemento)
            return QStringLiteral("O complemento do lançamento tem %1 caracteres; o limite é de %2 caracteres.")
                .arg(l.complemento.size())
                .arg(kLimiteComplemento);
        Currency porLado[2];
        for (std::size_t i = 0; i < l.rateios.size(); ++i) {
            const RateioCentroCusto &r = l.rateios[i];
            if (r.debCre != 0 && r.debCre != 1)
                return QStringLiteral("O lado de um rateio de centro de custo deve ser 0 (débito) ou 1 (crédito).");
            if ((r.debCre == 0 ? l.debito : l.credito) == 0)
                return QStringLiteral("Há rateio de centro de custo %1, mas o lançamento não tem conta %1.").arg(lado(r.debCre));
            // A share of 0.00 is legitimate: splitting 0.01 over three
            // centres leaves two of them at zero, and the user typed them.
            if (r.valor.isNegative())
                return QStringLiteral("O valor do rateio %1 no centro de custo %2 não pode ser negativo.")
                    .arg(lado(r.debCre))
                    .arg(r.tpcc);
            if (r.centro == 0)
                return QStringLiteral("A empresa %1 não tem plano de centros de custo para o rateio.").arg(l.empresa);
            const std::optional<int> tipo = tipoCentro(r.centro, r.tpcc);
            if (!tipo)
                return QStringLiteral("O centro de custo %1 não existe no plano de centros de custo %2.").arg(r.tpcc).arg(r.centro);
            if (*tipo == 0)
                return QStringLiteral("O centro de custo %1 é sintético; o rateio só pode usar centros de custo analíticos.")
                    .arg(r.tpcc);
            for (std::size_t j = 0; j < i; ++j)
                if (l.rateios[j].debCre == r.debCre && l.rateios[j].centro == r.centro && l.rateios[j].tpcc == r.tpcc)
                    return QStringLiteral("O centro de custo %1 aparece duas vezes no rateio %2.").arg(r.tpcc).arg(lado(r.debCre));
            porLado[r.debCre] += r.valor;
        }
        for (int s = 0; s < 2; ++s)
            if (porLado[s] > l.valor)
                return QStringLiteral("O rateio %1 (%2) ultrapassa o valor do lançamento (%3).")
                    .arg(lado(s), porLado[s].toString(), l.valor.toString());
        return QString();
    }

    // Date, sides, value, book and accounts; plano 0: the company's chart.
    // ladoFilial: BDTIPOLANCFILIAL, the side posted again in a branch.
    QString validaImagem(const ImagemLancamento &l, int plano, int ladoFilial = 0)
    {
        if (!l.data.isValid())
            return QStringLiteral("A data do lançamento não foi informada.");
        if (l.data < kPrimeiraData || l.data > kUltimaData)
            return QStringLiteral("A data do lançamento deve estar entre 01/01/0001 e 31/12/9999.");
        if (l.debito == 0 && l.credito == 0)
            return QStringLiteral("Informe a conta a débito ou a conta a crédito do lançamento.");
        if (!l.valor.isPositive())
            return QStringLiteral("O valor do lançamento deve ser maior que zero.");
        if (l.contabilizacao < 0 || l.contabilizacao > 2)
            return QStringLiteral("A contabilização do lançamento deve ser 0 (ambas), 1 (fiscal) ou 2 (societária).");
        const Empresa &e = empresa(l.empresa);
        if (!e.existe)
            return QStringLiteral("A empresa %1 não está cadastrada.").arg(l.empresa);
        if (plano == 0)
            plano = e.plano;
        if (plano == 0)
            return QStringLiteral("A empresa %1 não tem plano de contas.").arg(l.empresa);
        bool unidadeImobiliaria = false;
        for (int s = 0; s < 2; ++s) {
            const int conta = s == 0 ? l.debito : l.credito;
            if (conta == 0)
                continue;
            const std::optional<ContaPlano> ct = contaPlano(plano, conta);
            if (!ct)
                return QStringLiteral("A conta %1 %2 não existe no plano de contas %3 da empresa %4.")
                    .arg(lado(s))
                    .arg(conta)
                    .arg(plano)
                    .arg(l.empresa);
            if (ct->tipo == 0)
                return QStringLiteral("A conta %1 %2 é sintética; lançamentos só podem ser feitos em contas analíticas.")
                    .arg(lado(s))
                    .arg(conta);
            unidadeImobiliaria = ct->unidadeImobiliaria;
        }
        // One account and one participant on both sides moves nothing, unless
        // a side goes to a branch or real-estate units tell the sides apart.
        if (l.debito != 0 && l.debito == l.credito && l.terceiroDebito == l.terceiroCredito && ladoFilial != 1 &&
            ladoFilial != 2 && !unidadeImobiliaria)
            return QStringLiteral("A conta a débito e a conta a crédito são a mesma (%1), com o mesmo participante; "
                                  "informe contas ou participantes diferentes.")
                .arg(l.debito);
        return QString();
    }

private:
    struct ContaPlano {
        int tipo = 1;                    // BDTIPCTA: 0 synthetic
        bool unidadeImobiliaria = false; // BDCTAUNIDADEIMOB
    };

    std::optional<ContaPlano> contaPlano(int plano, int conta)
    {
        auto ler = [](const QSqlQuery &q, int primeira) {
            return ContaPlano{q.value(primeira).toInt(), Dialect::toBool(q.value(primeira + 1))};
        };
        if (m_lote) {
            auto it = m_planos.find(plano);
            if (it == m_planos.end()) {
                std::unordered_map<int, ContaPlano> contas;
                QSqlQuery q = Sql::query(m_c,
                                         QStringLiteral("SELECT BDCODTPLA, BDTIPCTA, BDCTAUNIDADEIMOB FROM PLANOS_TPLA "
                                                        "WHERE BDCODPLAPADRAO = ?"),
                                         {plano});
                while (q.next())
                    contas.emplace(q.value(0).toInt(), ler(q, 1));
                it = m_planos.emplace(plano, std::move(contas)).first;
            }
            const auto c = it->second.find(conta);
            return c == it->second.end() ? std::nullopt : std::optional<ContaPlano>(c->second);
        }
        Sql::Statement &s = Sql::prepared(m_c, QStringLiteral("SELECT BDTIPCTA, BDCTAUNIDADEIMOB FROM PLANOS_TPLA "
                                                              "WHERE BDCODPLAPADRAO = ? AND BDCODTPLA = ?"));
        s.exec({plano, conta});
        std::optional<ContaPlano> out;
        if (s.next())
            out = ler(s.query(), 0);
        s.finish();
        return out;
    }

    std::optional<int> tipoCentro(int plano, int tpcc)
    {
        const auto k = std::make_pair(plano, tpcc);
        const auto it = m_centros.find(k);
        if (it != m_centros.end())
            return it->second;
        Sql::Statement &s = Sql::prepared(
            m_c, QStringLiteral("SELECT COALESCE(BDTIPCTA, 1) FROM CENTROS_TPCC WHERE BDCODCENTRO = ? AND BDCODTPCC = ?"));
        s.exec({plano, tpcc});
        std::optional<int> out;
        if (s.next())
            out = s.value(0).toInt();
        s.finish();
        if (m_lote)
            m_centros.emplace(k, out);
        return out;
    }

    Connection &m_c;
    bool m_lote;
    std::map<int, Empresa> m_empresas;
    std::unordered_map<int, std::unordered_map<int, ContaPlano>> m_planos;
    std::map<std::pair<int, int>, std::optional<int>> m_centros;
};

struct Linha {
    ImagemLancamento img;
    int plano = 0;
    qint64 transacao = 0;  // BDTRANSACAO, 0 for none
    int ladoFilial = 0;    // BDTIPOLANCFILIAL
};

// The entry as the table holds it. travar: inside a writing transaction,
// the row stays locked against other writers until the transaction ends
// (PostgreSQL; on SQLite the writing transaction holds the database).
std::optional<Linha> lerLinha(Connection &c, int empresa, qint64 chave, bool travar = false)
{
    static const QString sql = QStringLiteral(
        "SELECT BDDATA, BDDEBITO, BDCODTERCEIROD, BDCREDITO, BDCODTERCEIROC, BDVALOR, BDCONTABILIZACAO, BDCODPLAPADRAO, "
        "BDTRANSACAO, BDTIPOLANCFILIAL FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = ? AND BDCHAVE = ?");
    static const QString sqlTravado = sql + QStringLiteral(" FOR UPDATE");
    Sql::Statement &s = Sql::prepared(c, travar && c.kind() == DatabaseKind::PostgreSQL ? sqlTravado : sql);
    s.exec({empresa, chave});
    std::optional<Linha> out;
    if (s.next()) {
        Linha l;
        l.img.empresa = empresa;
        l.img.chave = chave;
        l.img.data = Dialect::toDate(s.value(0));
        l.img.debito = s.value(1).toInt();
        l.img.terceiroDebito = s.value(2).toInt();
        l.img.credito = s.value(3).toInt();
        l.img.terceiroCredito = s.value(4).toInt();
        l.img.valor = Currency::fromRaw(s.value(5).toLongLong());
        l.img.contabilizacao = livroSaldo(s.value(6));
        l.plano = s.value(7).toInt();
        l.transacao = s.value(8).toLongLong();
        l.ladoFilial = s.value(9).toInt();
        out = l;
    }
    s.finish();
    return out;
}

QString mensagemExcluidoPorOutro(int empresa, qint64 chave)
{
    return QStringLiteral("O lançamento %1 da empresa %2 foi excluído por outro usuário; atualize a consulta e repita a "
                          "operação.")
        .arg(chave)
        .arg(empresa);
}

// Takes the splits of deleted entries out of the kept balances before the
// Commit removes them by link: an aggregate of every entry manager that
// loads nothing and writes nothing of its own.
class GuardaRateiosSaldos : public TDAOFactory {
public:
    explicit GuardaRateiosSaldos(QObject *owner)
        : TDAOFactory(owner, QString(), QStringLiteral("tbTLCCSaldos"), TLancamentoCentroCustoMGR::Tabela())
    {
        DataSet().AddFieldDef(QStringLiteral("BDCODEMP"), FieldType::Integer);
        DataSet().AddFieldDef(QStringLiteral("BDCHAVE"), FieldType::Integer);
    }

protected:
    void DeletingByLink(Connection &c, const std::vector<std::pair<QString, QVariant>> &link) override
    {
        // The entry and everything of it are still there: into the trash first.
        QVariant empresa, chave;
        for (const auto &[nome, valor] : link) {
            if (nome.compare(QLatin1String("BDCODEMP"), Qt::CaseInsensitive) == 0)
                empresa = valor;
            else if (nome.compare(QLatin1String("BDCHAVE"), Qt::CaseInsensitive) == 0)
                chave = valor;
        }
        if (!empresa.isNull() && !chave.isNull()) {
            // Held from here to the end of the Commit: the splits taken out
            // below are those of the entry as it is, and nobody changes it
            // before it goes.
            lerLinha(c, empresa.toInt(), chave.toLongLong(), true);
            TLancamentoMGR::GravaLixeira(c, empresa.toInt(), chave.toLongLong());
        }
        TLancamentoCentroCustoMGR::RetiraSaldosPorVinculo(c, link);
    }
};

// Positions of the columns the balances depend on in a change log.
struct Indices {
    int emp, chave, data, deb, terd, cred, terc, valor, livro, plano;
    explicit Indices(const ChangeLog &log)
        : emp(log.fieldIndex(u"BDCODEMP")), chave(log.fieldIndex(u"BDCHAVE")), data(log.fieldIndex(u"BDDATA")),
          deb(log.fieldIndex(u"BDDEBITO")), terd(log.fieldIndex(u"BDCODTERCEIROD")), cred(log.fieldIndex(u"BDCREDITO")),
          terc(log.fieldIndex(u"BDCODTERCEIROC")), valor(log.fieldIndex(u"BDVALOR")),
          livro(log.fieldIndex(u"BDCONTABILIZACAO")), plano(log.fieldIndex(u"BDCODPLAPADRAO"))
    {
    }
    bool completo() const
    {
        return emp >= 0 && chave >= 0 && data >= 0 && deb >= 0 && terd >= 0 && cred >= 0 && terc >= 0 && valor >= 0 &&
               livro >= 0;
    }
};

// The entry as the values of a change give it; columns the log lacks come
// from base (the row as it stands in the table).
Linha linhaDe(const Indices &ix, const std::vector<QVariant> &v, const Linha *base)
{
    Linha out = base ? *base : Linha{};
    auto at = [&](int i) -> const QVariant & { return v[std::size_t(i)]; };
    if (ix.emp >= 0)
        out.img.empresa = at(ix.emp).toInt();
    if (ix.chave >= 0)
        out.img.chave = at(ix.chave).toLongLong();
    if (ix.data >= 0)
        out.img.data = Dialect::toDate(at(ix.data));
    if (ix.deb >= 0)
        out.img.debito = at(ix.deb).toInt();
    if (ix.terd >= 0)
        out.img.terceiroDebito = at(ix.terd).toInt();
    if (ix.cred >= 0)
        out.img.credito = at(ix.cred).toInt();
    if (ix.terc >= 0)
        out.img.terceiroCredito = at(ix.terc).toInt();
    if (ix.valor >= 0)
        out.img.valor = moedaDaColuna(at(ix.valor));
    if (ix.livro >= 0)
        out.img.contabilizacao = livroSaldo(at(ix.livro));
    if (ix.plano >= 0)
        out.plano = at(ix.plano).toInt();
    return out;
}


// --- the batch's writer ------------------------------------------------------------------------

// Writes the rows of a batch with statements prepared once: the hot path of
// imports. On PostgreSQL the rows go through Sql::Statement one by one. On
// SQLite the values go straight to SQLite's own interface (no QVariant per
// value), kLinhas entries per INSERT, which opens the cursors of the table
// and of its indexes once for all of them. The multi-row INSERT says OR
// ROLLBACK: an INSERT that may abort halfway must keep a journal of every
// page it touches, which costs more than the rows; with OR ROLLBACK a
// failure ends the whole transaction instead, which a batch wants anyway.
// Since the guards of the callers still count on an open transaction, a
// new one is begun at once and their rollback undoes it.
// A statement of the batch and what each of its parameters holds: what a
// row leaves there for the next one (the company, the book, the nulls, the
// day of rows in date order, the stamp) is not bound again, and texts are
// bound from buffers of the parameter's own, which SQLite reads in place.
class Comando {
public:
    Comando() = default;
    ~Comando() { sqlite3_finalize(m_s); }
    Comando(const Comando &) = delete;
    Comando &operator=(const Comando &) = delete;

    void abre(sqlite3_stmt *s)
    {
        sqlite3_finalize(m_s);
        m_s = s;
        const auto n = std::size_t(sqlite3_bind_parameter_count(s)) + 1;
        m_params.assign(n, Param{});
        m_textos.assign(n, std::string());
    }
    explicit operator bool() const { return m_s != nullptr; }
    sqlite3_stmt *stmt() const { return m_s; }

    void inteiro(int i, qint64 v)
    {
        Param &p = m_params[std::size_t(i)];
        if (p.tipo == Tipo::Inteiro && p.v == v)
            return;
        sqlite3_bind_int64(m_s, i, v);
        p = Param{Tipo::Inteiro, v, nullptr};
    }
    void nulo(int i)
    {
        Param &p = m_params[std::size_t(i)];
        if (p.tipo == Tipo::Nulo)
            return;
        sqlite3_bind_null(m_s, i);
        p = Param{Tipo::Nulo, 0, nullptr};
    }
    void inteiroOuNulo(int i, qint64 v)
    {
        if (v == 0)
            nulo(i);
        else
            inteiro(i, v);
    }
    void real(int i, double v)
    {
        Param &p = m_params[std::size_t(i)];
        const auto bits = std::bit_cast<qint64>(v);
        if (p.tipo == Tipo::Real && p.v == bits)
            return;
        sqlite3_bind_double(m_s, i, v);
        p = Param{Tipo::Real, bits, nullptr};
    }
    // Text that stays where it is while the statement lives (n bytes).
    void literal(int i, const char *t, int n)
    {
        Param &p = m_params[std::size_t(i)];
        if (p.tipo == Tipo::Literal && p.p == t && p.v == n)
            return;
        sqlite3_bind_text(m_s, i, t, n, SQLITE_STATIC);
        p = Param{Tipo::Literal, n, t};
    }
    // UTF-8 text, copied into the parameter's buffer unless it holds it already.
    void texto(int i, const std::string &utf8)
    {
        Param &p = m_params[std::size_t(i)];
        std::string &b = m_textos[std::size_t(i)];
        if (p.tipo == Tipo::Texto && b == utf8)
            return;
        b = utf8;
        sqlite3_bind_text(m_s, i, b.data(), int(b.size()), SQLITE_STATIC);
        p = Param{Tipo::Texto, 0, nullptr};
    }

private:
    enum class Tipo : unsigned char { Nenhum, Inteiro, Nulo, Real, Literal, Texto };
    struct Param {
        Tipo tipo = Tipo::Nenhum;
        qint64 v = 0;
        const char *p = nullptr;
    };
    sqlite3_stmt *m_s = nullptr;
    std::vector<Param> m_params;
    std::vector<std::string> m_textos;
};

class EscritorLote {
public:
    static constexpr int kLinhas = 64;
    static constexpr int kColunas = 31; // of sqlInsereLancamento
    static constexpr int kRateiosPorComando = 64;
    static constexpr int kColunasRateio = 7; // of sqlInsereRateio

    // grande: a batch large enough to index its complements itself (below).
    EscritorLote(Connection &c, const Carimbo &ca, bool grande) : m_c(c), m_ca(ca)
    {
        if (c.kind() != DatabaseKind::SQLite) {
            m_lan = std::make_unique<Sql::Statement>(c, sqlInsereLancamento());
            return;
        }
        m_h = c.sqliteHandle();
        if (!m_h)
            throw EDatabase("A conexão não é um banco SQLite.");
        m_dataCarimbo = ca.data.toString().toUtf8();
        m_horaCarimbo = ca.hora.toUtf8();
        m_pendentes.reserve(kLinhas);
        if (grande)
            suspendeGatilhosTexto();
    }
    ~EscritorLote()
    {
    }
    EscritorLote(const EscritorLote &) = delete;
    EscritorLote &operator=(const EscritorLote &) = delete;

    // l (and the splits given next) must stay alive until termina().
    void lancamento(const Lancamento &l)
    {
        if (!m_h) {
            m_lan->exec(valoresInsercao(l, m_ca));
            return;
        }
        m_pendentes.push_back(&l);
        if (int(m_pendentes.size()) < kLinhas)
            return;
        if (!m_sVarios)
            m_sVarios.abre(prepara(sqlVarios(kLinhas)));
        for (int r = 0; r < kLinhas; ++r)
            vincula(m_sVarios, r * kColunas, *m_pendentes[std::size_t(r)]);
        executa(m_sVarios.stmt(), sqlInsereLancamento());
        m_pendentes.clear();
        escreveRateios(false);
    }

    void rateio(const Lancamento &l, const RateioCentroCusto &r)
    {
        if (!m_h) {
            if (!m_rat)
                m_rat = std::make_unique<Sql::Statement>(m_c, sqlInsereRateio());
            m_rat->exec({l.empresa, r.centro, l.chave, r.debCre, r.tpcc, r.valor.raw(), r.percentual});
            return;
        }
        // Written after their entries.
        m_rateios.emplace_back(&l, &r);
    }

    // Writes what still waits.
    void termina()
    {
        if (!m_h)
            return;
        if (!m_pendentes.empty()) {
            if (!m_sLan)
                m_sLan.abre(prepara(sqlVarios(1)));
            for (const Lancamento *l : m_pendentes) {
                vincula(m_sLan, 0, *l);
                executa(m_sLan.stmt(), sqlInsereLancamento());
            }
            m_pendentes.clear();
        }
        escreveRateios(true);
        if (!m_gatilhosTexto.isEmpty()) {
            // The batch's complements into the index, then the triggers
            // back, all inside the batch's transaction. The texts waited in
            // memory (nothing written and read back) and go in through one
            // statement stepped once per text: outside a trigger no
            // statement journal is kept, so the index keeps gathering its
            // pending postings across the steps.
            // In key order: the index appends to its pending postings only
            // while keys rise, and writes them out as a segment of their own
            // at each key lower than the last, so rows in date order of a
            // batch typed out of order would leave it thousands of segments
            // to merge. A batch whose keys rose with its rows (a migration)
            // gathered them in key order already.
            std::vector<std::size_t> ordem(m_textos.size());
            for (std::size_t i = 0; i < ordem.size(); ++i)
                ordem[i] = i;
            if (!m_textoEmOrdem)
                std::stable_sort(ordem.begin(), ordem.end(),
                                 [&](std::size_t a, std::size_t b) { return m_textos[a].chave < m_textos[b].chave; });
            const std::optional<HashIndiceTexto> hash = ampliaHashTexto();
            sqlite3_stmt *s = prepara(QStringLiteral("INSERT INTO ZORV_TLAN_TEXTO (rowid, BDCOMPL) VALUES (?, ?)"));
            try {
                for (const std::size_t i : ordem) {
                    const TextoPendente &t = m_textos[i];
                    sqlite3_bind_int64(s, 1, t.chave);
                    sqlite3_bind_text(s, 2, m_textosUtf8.data() + t.inicio, int(t.tamanho), SQLITE_STATIC);
                    executa(s, QStringLiteral("INSERT INTO ZORV_TLAN_TEXTO"));
                }
            } catch (...) {
                sqlite3_finalize(s);
                throw;
            }
            sqlite3_finalize(s);
            if (hash)
                restauraHashTexto(*hash);
            m_textos = {};
            m_textosUtf8 = {};
            const QStringList gatilhos = std::exchange(m_gatilhosTexto, {});
            for (const QString &sql : gatilhos)
                Sql::exec(m_c, sql);
        }
    }

private:
    // The complement index of SQLite (ZORV_TLAN_TEXTO) is kept by triggers
    // on the entries. A trigger that writes into it makes every INSERT of
    // the batch keep a statement journal and makes the index write a
    // segment of its own per statement: several times the cost of the rows.
    // A large batch therefore takes the triggers out inside its transaction
    // (no other writer can come in meanwhile), gathers its complements and
    // writes them into the index in one statement at the end, and puts the
    // triggers back as they were before the transaction ends; a rollback
    // undoes all of it together.
    void suspendeGatilhosTexto()
    {
        QSqlQuery q = Sql::query(m_c, QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'trigger' AND "
                                                     "tbl_name = 'ZORV_EMPRESAS_TLAN' AND name GLOB 'TG_TLAN_TEXTO_*' "
                                                     "ORDER BY name"));
        QStringList nomes, textos;
        while (q.next()) {
            nomes << q.value(0).toString();
            textos << q.value(1).toString();
        }
        q.finish();
        if (nomes.isEmpty())
            return;
        for (const QString &nome : nomes) {
            // The names come from the catalogue and match the pattern above.
            Sql::exec(m_c, QStringLiteral("DROP TRIGGER \"%1\"").arg(nome));
        }
        m_gatilhosTexto = textos;
    }
    // The index gathers the postings of the texts given in memory and
    // writes them out as a segment whenever they pass its 'hashsize' (1 MiB
    // unless set), to be merged again later; a large batch lets them pass
    // far more before that, for fewer and larger segments (no worse for the
    // searches than what automerge makes of the small ones). The option
    // lives in the index's config table: set inside the batch's
    // transaction and put back right after the texts went in (restauraHashTexto),
    // so neither a commit nor a rollback leaves it changed.
    struct HashIndiceTexto {
        std::optional<qint64> anterior; // the config row there was; none: the default
    };
    static constexpr qint64 kHashPadrao = 1048576;
    static constexpr qint64 kHashLote = 64 * 1048576;
    static constexpr std::size_t kTextoParaHash = 64 * 1024; // bytes of text whose postings near the default

    std::optional<HashIndiceTexto> ampliaHashTexto()
    {
        if (m_textosUtf8.size() < kTextoParaHash)
            return std::nullopt;
        HashIndiceTexto h;
        QSqlQuery q = Sql::query(m_c, QStringLiteral("SELECT v FROM ZORV_TLAN_TEXTO_config WHERE k = 'hashsize'"));
        if (q.next())
            h.anterior = q.value(0).toLongLong();
        q.finish();
        if (h.anterior && *h.anterior >= kHashLote)
            return std::nullopt;
        defineHashTexto(kHashLote);
        return h;
    }
    void restauraHashTexto(const HashIndiceTexto &h)
    {
        defineHashTexto(h.anterior.value_or(kHashPadrao));
        // The option through the index (which reloads it), then no row where
        // there was none: the table as it was before the batch.
        if (!h.anterior)
            Sql::exec(m_c, QStringLiteral("DELETE FROM ZORV_TLAN_TEXTO_config WHERE k = 'hashsize'"));
    }
    void defineHashTexto(qint64 bytes)
    {
        Sql::exec(m_c, QStringLiteral("INSERT INTO ZORV_TLAN_TEXTO (ZORV_TLAN_TEXTO, rank) VALUES ('hashsize', ?)"),
                  {bytes});
    }

    // What the insert trigger would index: the row's BDCOMPL (utf8) when not empty.
    void guardaTexto(const Lancamento &l, const std::string &utf8)
    {
        if (utf8.empty())
            return;
        const qint64 chaveTexto = qint64(l.empresa) * 4294967296LL + l.chave;
        if (chaveTexto <= m_ultimaChaveTexto)
            m_textoEmOrdem = false;
        m_ultimaChaveTexto = chaveTexto;
        m_textos.push_back(TextoPendente{chaveTexto, m_textosUtf8.size(), utf8.size()});
        m_textosUtf8.append(utf8);
    }
    static QString sqlVarios(int linhas) { return variasLinhas(sqlInsereLancamento(), linhas); }
    static QString sqlVariosRateios(int linhas) { return variasLinhas(sqlInsereRateio(), linhas); }
    // The INSERT of one row as an INSERT OR ROLLBACK of so many rows.
    static QString variasLinhas(const QString &sqlUm, int linhas)
    {
        QString um = sqlUm;
        um.replace(QLatin1String("INSERT INTO"), QLatin1String("INSERT OR ROLLBACK INTO"));
        const qsizetype v = um.indexOf(QLatin1String("VALUES "));
        const QString tupla = um.mid(v + 7);
        QString sql = um.left(v + 7);
        for (int r = 0; r < linhas; ++r)
            sql += (r ? QStringLiteral(", ") : QString()) + tupla;
        return sql;
    }

    // The splits of the entries written so far, kRateiosPorComando to an
    // INSERT as the entries go (and for the same reasons); tudo: the rest
    // too, one by one. Always after their entries, in the order given.
    void escreveRateios(bool tudo)
    {
        const std::size_t n = m_rateios.size();
        std::size_t i = 0;
        if (n >= std::size_t(kRateiosPorComando) && !m_sRatVarios)
            m_sRatVarios.abre(prepara(sqlVariosRateios(kRateiosPorComando)));
        for (; n - i >= std::size_t(kRateiosPorComando); i += kRateiosPorComando) {
            for (int r = 0; r < kRateiosPorComando; ++r)
                vinculaRateio(m_sRatVarios, r * kColunasRateio, m_rateios[i + std::size_t(r)]);
            executa(m_sRatVarios.stmt(), sqlInsereRateio());
        }
        if (tudo && i < n) {
            if (!m_sRat)
                m_sRat.abre(prepara(sqlVariosRateios(1)));
            for (; i < n; ++i) {
                vinculaRateio(m_sRat, 0, m_rateios[i]);
                executa(m_sRat.stmt(), sqlInsereRateio());
            }
        }
        m_rateios.erase(m_rateios.begin(), m_rateios.begin() + std::ptrdiff_t(i));
    }
    static void vinculaRateio(Comando &s, int base, const std::pair<const Lancamento *, const RateioCentroCusto *> &lr)
    {
        const Lancamento &l = *lr.first;
        const RateioCentroCusto &r = *lr.second;
        s.inteiro(base + 1, l.empresa);
        s.inteiro(base + 2, r.centro);
        s.inteiro(base + 3, l.chave);
        s.inteiro(base + 4, r.debCre);
        s.inteiro(base + 5, r.tpcc);
        s.inteiro(base + 6, r.valor.raw());
        s.real(base + 7, r.percentual);
    }

    // Binds the entry's row; the complement indexed by the batch is
    // gathered here too, from the same bytes, in the order of the rows.
    void vincula(Comando &s, int base, const Lancamento &l)
    {
        int i = base;
        s.inteiro(++i, l.empresa);
        s.inteiro(++i, l.chave);
        s.inteiroOuNulo(++i, l.transacao);
        if (l.loteTexto.isEmpty())
            s.inteiroOuNulo(++i, l.lote);
        else
            texto(s, ++i, l.loteTexto);
        data(s, ++i, l.data);
        s.inteiroOuNulo(++i, l.plano);
        s.inteiroOuNulo(++i, l.debito);
        s.inteiroOuNulo(++i, l.terceiroDebito);
        s.inteiroOuNulo(++i, l.credito);
        s.inteiroOuNulo(++i, l.terceiroCredito);
        s.inteiro(++i, l.valor.raw());
        s.inteiro(++i, l.contabilizacao);
        s.inteiroOuNulo(++i, l.planoHistorico);
        s.inteiroOuNulo(++i, l.historico);
        // BDCOMPL as complementoDaLinha gives it.
        texto(s, ++i, l.complemento.size() > C_TAMANHO_COMPL_LANCAMENTO ? QStringView() : QStringView(l.complemento));
        if (!m_gatilhosTexto.isEmpty())
            guardaTexto(l, m_utf8);
        texto(s, ++i, l.documento);
        s.inteiro(++i, l.tipoLancamento);
        s.inteiroOuNulo(++i, m_ca.usuario);
        s.literal(++i, m_dataCarimbo.constData(), int(m_dataCarimbo.size()));
        s.literal(++i, m_horaCarimbo.constData(), int(m_horaCarimbo.size()));
        s.inteiroOuNulo(++i, l.chaveZer);
        s.inteiroOuNulo(++i, l.chaveProcEvolucObra);
        s.inteiroOuNulo(++i, l.chaveProcDistrato);
        conciliado(s, ++i, l.conciliadoDebito);
        conciliado(s, ++i, l.conciliadoCredito);
        s.inteiroOuNulo(++i, tipoConciliacaoEntrada(l));
        s.inteiroOuNulo(++i, l.empreendimentoDebito);
        s.inteiroOuNulo(++i, l.unidadeDebito);
        s.inteiroOuNulo(++i, l.empreendimentoCredito);
        s.inteiroOuNulo(++i, l.unidadeCredito);
        texto(s, ++i, l.chaveOnline);
    }
    static void conciliado(Comando &s, int i, bool sim)
    {
        static const char kSim[] = "TRUE";
        static const char kNao[] = "FALSE";
        if (sim)
            s.literal(i, kSim, 4);
        else
            s.literal(i, kNao, 5);
    }
    // The text as UTF-8 (m_utf8 keeps it for the caller), null when empty.
    void texto(Comando &s, int i, QStringView t)
    {
        paraUtf8(t, m_utf8);
        if (m_utf8.empty())
            s.nulo(i);
        else
            s.texto(i, m_utf8);
    }
    // BDDATA as yyyy-MM-dd; rows in date order mostly repeat the day before.
    void data(Comando &s, int i, const QDate &d)
    {
        const qint64 dia = d.toJulianDay();
        if (!m_temDia || dia != m_dia) {
            int y = 0, m = 0, dd = 0;
            d.getDate(&y, &m, &dd);
            char buf[32];
            const int n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, dd);
            m_diaTexto.assign(buf, std::size_t(n));
            m_dia = dia;
            m_temDia = true;
        }
        s.texto(i, m_diaTexto);
    }
    // As QString::toUtf8 writes it, without a buffer of its own per text.
    static void paraUtf8(QStringView t, std::string &out)
    {
        out.resize(std::size_t(t.size()) * 3);
        char *o = out.data();
        for (const QChar qc : t) {
            const char16_t u = qc.unicode();
            if (u < 0x80) {
                *o++ = char(u);
            } else if (u < 0x800) {
                *o++ = char(0xC0 | (u >> 6));
                *o++ = char(0x80 | (u & 0x3F));
            } else if (u >= 0xD800 && u <= 0xDFFF) {
                // Surrogates (paired or not): Qt's own conversion.
                const QByteArray b = t.toUtf8();
                out.assign(b.constData(), std::size_t(b.size()));
                return;
            } else {
                *o++ = char(0xE0 | (u >> 12));
                *o++ = char(0x80 | ((u >> 6) & 0x3F));
                *o++ = char(0x80 | (u & 0x3F));
            }
        }
        out.resize(std::size_t(o - out.data()));
    }

    sqlite3_stmt *prepara(const QString &sql) { return SqliteDireto::prepara(m_c, m_h, sql); }
    // A failed INSERT OR ROLLBACK ends the transaction: SqliteDireto opens
    // another for the guards to undo.
    void executa(sqlite3_stmt *s, const QString &sql) { SqliteDireto::executa(m_c, m_h, s, sql); }

    Connection &m_c;
    const Carimbo m_ca;
    sqlite3 *m_h = nullptr;
    Comando m_sVarios;
    Comando m_sLan;
    Comando m_sRat;
    Comando m_sRatVarios;
    std::string m_utf8;     // the last text bound
    qint64 m_dia = 0;       // the last day bound, and its text
    bool m_temDia = false;
    std::string m_diaTexto;
    std::unique_ptr<Sql::Statement> m_lan;
    std::unique_ptr<Sql::Statement> m_rat;
    QByteArray m_dataCarimbo;
    QByteArray m_horaCarimbo;
    std::vector<const Lancamento *> m_pendentes;
    std::vector<std::pair<const Lancamento *, const RateioCentroCusto *>> m_rateios;
    QStringList m_gatilhosTexto; // the suspended triggers' statements
    // The complements the suspended triggers would have indexed, by their key in the index.
    struct TextoPendente {
        qint64 chave;
        std::size_t inicio, tamanho; // in m_textosUtf8
    };
    std::vector<TextoPendente> m_textos;
    std::string m_textosUtf8;
    qint64 m_ultimaChaveTexto = std::numeric_limits<qint64>::min();
    bool m_textoEmOrdem = true; // the gathered complements' keys rose row by row
};

// A larger page cache for the duration of a large batch on SQLite: the rows
// of a batch touch every index of the entries, and a cache that holds them
// saves writing pages out and reading them back before the commit.
class CacheLote {
public:
    CacheLote(Connection &c, std::size_t lancamentos) : m_c(c)
    {
        if (c.kind() != DatabaseKind::SQLite || lancamentos < 10000)
            return;
        const qint64 atual = Sql::scalar(c, QStringLiteral("PRAGMA cache_size")).toLongLong();
        // Negative sizes are KiB, positive ones pages (of the file's size).
        const qint64 pagina = Sql::scalar(c, QStringLiteral("PRAGMA page_size")).toLongLong();
        const qint64 kib = atual < 0 ? -atual : atual * std::max<qint64>(pagina, 512) / 1024;
        if (kib >= kKiB)
            return;
        m_anterior = atual;
        m_mudou = true;
        Sql::exec(c, QStringLiteral("PRAGMA cache_size = -%1").arg(kKiB));
    }
    ~CacheLote()
    {
        if (m_mudou) {
            try {
                Sql::exec(m_c, QStringLiteral("PRAGMA cache_size = %1").arg(m_anterior));
            } catch (...) {
            }
        }
    }

private:
    static constexpr qint64 kKiB = 524288;
    Connection &m_c;
    qint64 m_anterior = 0;
    bool m_mudou = false;
};

// The period check of a batch (posted or deleted): once per company and
// month, with the accounts and participants its entries use there.
class PeriodosDoLote {
public:
    void add(int empresa, const QDate &data, int debito, int credito, int terceiroDebito, int terceiroCredito)
    {
        const auto k = std::make_pair(empresa, anoMes(data));
        VerificacaoPeriodo &p = m_periodos[k];
        p.empresa = empresa;
        if (!p.dataInicial.isValid() || data < p.dataInicial)
            p.dataInicial = data;
        if (!p.dataFinal.isValid() || data > p.dataFinal)
            p.dataFinal = data;
        auto &[contas, participantes] = m_usados[k];
        for (int conta : {debito, credito})
            if (conta)
                contas.insert(conta);
        for (int t : {terceiroDebito, terceiroCredito})
            if (t)
                participantes.insert(t);
    }
    // Raises the first refusal the check gives.
    template <class Verificar>
    void verifica(Verificar &&verificar)
    {
        for (auto &[k, p] : m_periodos) {
            for (int conta : m_usados[k].first)
                p.contas << conta;
            for (int t : m_usados[k].second)
                p.participantes << t;
            const QString erro = verificar(p);
            if (!erro.isEmpty())
                throw ELancamento(erro);
        }
    }

private:
    std::map<std::pair<int, int>, VerificacaoPeriodo> m_periodos;
    std::map<std::pair<int, int>, std::pair<std::set<int>, std::set<int>>> m_usados;
};

} // namespace

// --- the manager ------------------------------------------------------------------------------

const QString &TLancamentoMGR::Tabela()
{
    static const QString t = QStringLiteral("ZORV_EMPRESAS_TLAN");
    return t;
}

TLancamentoMGR::TLancamentoMGR(QObject *owner, const QString &dataModuleName, const QString &dataSetName, TTypePost typePost)
    : TDAOFactory(owner, dataModuleName, dataSetName, Tabela(), dtFireBird, typePost)
{
    m_guardaRateios = new GuardaRateiosSaldos(this);
    AddAggregateDAO(m_guardaRateios);
    m_antes = std::make_unique<ImagensAntes>();
}

TLancamentoMGR::~TLancamentoMGR() = default;

TLancamentoMGR *TLancamentoMGR::CreateMgr(QObject *owner, bool editing)
{
    QString dm = dataModuleFor(editing, QStringLiteral("dmZorvantaEmpresas"), QStringLiteral("dmZorvantaConsultaEmpresas"));
    if (!TModuloInstance::findDataModule(dm))
        dm.clear();
    return new TLancamentoMGR(owner, dm, QStringLiteral("tbTLAN"));
}


void TLancamentoMGR::SetVerificaPeriodoPadrao(VerificaPeriodo f) { verificaPeriodoPadrao() = std::move(f); }

QString TLancamentoMGR::verificaPeriodo(Connection &c, const VerificacaoPeriodo &v) const
{
    if (m_verificaPeriodo)
        return m_verificaPeriodo(c, v);
    if (const VerificaPeriodo &f = verificaPeriodoPadrao())
        return f(c, v);
    // Without a check of its own, the manager asks the period locks and the
    // archived bookkeeping.
    return TBloqLanMGR::VerificaPeriodoLancamento(c, v.empresa, v.dataInicial, v.dataFinal, v.contas, v.participantes);
}

QString TLancamentoMGR::verificaPeriodoDe(Connection &c, const ImagemLancamento &l) const
{
    VerificacaoPeriodo v;
    v.empresa = l.empresa;
    v.dataInicial = l.data;
    v.dataFinal = l.data;
    for (int conta : {l.debito, l.credito})
        if (conta != 0 && !v.contas.contains(conta))
            v.contas << conta;
    for (int p : {l.terceiroDebito, l.terceiroCredito})
        if (p != 0 && !v.participantes.contains(p))
            v.participantes << p;
    return verificaPeriodo(c, v);
}

std::optional<ImagemLancamento> TLancamentoMGR::LerImagem(Connection &c, int empresa, qint64 chave)
{
    const std::optional<Linha> l = lerLinha(c, empresa, chave);
    return l ? std::optional<ImagemLancamento>(l->img) : std::nullopt;
}

std::vector<ImagemRateio> TLancamentoMGR::LerRateios(Connection &c, int empresa, qint64 chave)
{
    Sql::Statement &s = Sql::prepared(c, QStringLiteral("SELECT BDDEBCRE, BDCODCENTRO, BDCODTPCC, BDVALOR FROM ZORV_EMPRESAS_TLCC "
                                                        "WHERE BDCODEMP = ? AND BDCHAVE = ?"));
    s.exec({empresa, chave});
    std::vector<ImagemRateio> out;
    while (s.next())
        out.push_back(ImagemRateio{s.value(0).toInt(), s.value(1).toInt(), s.value(2).toInt(),
                                   Currency::fromRaw(s.value(3).toLongLong())});
    s.finish();
    return out;
}

// --- Commit of the manager's rows ---------------------------------------------------------

struct TLancamentoMGR::ImagensAntes {
    // By position in the change log: the stored row of each alteration and
    // deletion (none for insertions).
    std::vector<std::optional<Linha>> porMudanca;
};

void TLancamentoMGR::ChangesApplying(Connection &c, const ChangeLog &log)
{
    m_complementosGravados.clear();
    m_antes->porMudanca.assign(log.size(), std::nullopt);
    if (log.empty())
        return;
    const Indices ix(log);
    if (ix.emp < 0 || ix.chave < 0)
        throw ELancamento(QStringLiteral("Os lançamentos só podem ser gravados com a empresa e a chave (BDCODEMP e BDCHAVE)."));
    // The rows about to be altered or deleted, as stored now: their balance
    // change is taken from them, not from what was loaded. Read in key
    // order, so two Commits over the same entries lock them in one order.
    std::map<std::pair<int, qint64>, std::vector<std::size_t>> porChave;
    for (std::size_t i = 0; i < log.changes.size(); ++i) {
        const Change &ch = log.changes[i];
        if (ch.kind == Change::Insert)
            continue;
        porChave[{ch.oldValues[std::size_t(ix.emp)].toInt(), ch.oldValues[std::size_t(ix.chave)].toLongLong()}].push_back(i);
    }
    for (const auto &[k, posicoes] : porChave) {
        const std::optional<Linha> linha = lerLinha(c, k.first, k.second, true);
        if (!linha)
            throw ELancamento(mensagemExcluidoPorOutro(k.first, k.second));
        for (std::size_t i : posicoes)
            m_antes->porMudanca[i] = linha;
    }
}

void TLancamentoMGR::ChangesApplied(Connection &c, const ChangeLog &log)
{
    chaveiaComplementos();
    if (log.empty())
        return;
    const Indices ix(log);
    if (ix.emp < 0 || ix.chave < 0)
        throw ELancamento(QStringLiteral("Os lançamentos só podem ser gravados com a empresa e a chave (BDCODEMP e BDCHAVE)."));
    const bool logar = GetEmpresaLog() != 0;
    const int iCompl = log.fieldIndex(u"BDCOMPL");
    Validador validador(c, false);
    DeltaSaldos delta;
    std::set<int> reconstruir;
    std::set<std::pair<int, qint64>> transacoes;

    auto recusa = [](const QString &erro) {
        if (!erro.isEmpty())
            throw ELancamento(erro);
    };
    // The stored row ChangesApplying read for change i.
    auto antes = [&](std::size_t i) -> const std::optional<Linha> & {
        static const std::optional<Linha> nenhuma;
        return m_antes && i < m_antes->porMudanca.size() ? m_antes->porMudanca[i] : nenhuma;
    };
    // Where the complement of a written row lives: a long one given to
    // SetCOMPL goes to its table; a short one written into the row replaces
    // a long one.
    auto complemento = [&](const Change &ch, int emp, qint64 chave, bool podiaTerLongo) {
        const auto it = m_complementosLongos.find({emp, chave});
        const bool linhaVazia = iCompl < 0 || ch.newValues[std::size_t(iCompl)].toString().isEmpty();
        if (it != m_complementosLongos.end() && linhaVazia) {
            if (it->second.size() > kLimiteComplemento)
                recusa(QStringLiteral("O complemento do lançamento tem %1 caracteres; o limite é de %2 caracteres.")
                           .arg(it->second.size())
                           .arg(kLimiteComplemento));
            gravaComplemento(c, emp, chave, it->second, podiaTerLongo);
            m_complementosGravados.insert(it->first);
        } else if (podiaTerLongo && !linhaVazia && std::size_t(iCompl) < ch.changedFields.size() &&
                   ch.changedFields[std::size_t(iCompl)]) {
            gravaComplemento(c, emp, chave, ch.newValues[std::size_t(iCompl)].toString(), true);
        }
    };

    for (std::size_t i = 0; i < log.changes.size(); ++i) {
        const Change &ch = log.changes[i];
        switch (ch.kind) {
        case Change::Insert: {
            const int emp = ch.newValues[std::size_t(ix.emp)].toInt();
            const qint64 chave = ch.newValues[std::size_t(ix.chave)].toLongLong();
            // The row as the table has it: columns left null took their defaults.
            const std::optional<Linha> novo = lerLinha(c, emp, chave);
            if (!novo)
                break;
            recusa(validador.validaImagem(novo->img, novo->plano, novo->ladoFilial));
            recusa(verificaPeriodoDe(c, novo->img));
            complemento(ch, emp, chave, false);
            delta.addLancamento(novo->img, +1);
            if (logar)
                grava(c, TAcaoLog::Inclusao, novo->img.empresa, linhasLancamento(novo->img));
            break;
        }
        case Change::Modify: {
            const int emp = ch.newValues[std::size_t(ix.emp)].toInt();
            const qint64 chave = ch.newValues[std::size_t(ix.chave)].toLongLong();
            const std::optional<Linha> novo = lerLinha(c, emp, chave);
            if (!novo)
                break;
            // The row as it was stored just before the write (columns the
            // manager did not load did not change).
            const Linha antigo = antes(i) ? *antes(i) : linhaDe(ix, ch.oldValues, &*novo);
            if (!mesmoEfeito(antigo.img, novo->img)) {
                recusa(validador.validaImagem(novo->img, novo->plano, novo->ladoFilial));
                recusa(verificaPeriodoDe(c, antigo.img));
                recusa(verificaPeriodoDe(c, novo->img));
                delta.addLancamento(antigo.img, -1);
                delta.addLancamento(novo->img, +1);
                // The splits as they stand (the aggregates apply theirs
                // afterwards, against the entry as it now is).
                for (const ImagemRateio &r : LerRateios(c, novo->img.empresa, novo->img.chave)) {
                    delta.addRateio(antigo.img, r, -1);
                    delta.addRateio(novo->img, r, +1);
                }
            }
            complemento(ch, emp, chave, true);
            if (logar) {
                QStringList linhas{QStringLiteral("Lançamento: %1").arg(novo->img.chave)};
                for (std::size_t f = 0; f < log.fields.size(); ++f)
                    if (f < ch.changedFields.size() && ch.changedFields[f]) {
                        const FieldDef &fd = log.fields[f];
                        linhas << TLogEvent::LinhaAlteracao(fd.displayLabel.isEmpty() ? fd.name : fd.displayLabel,
                                                            fieldDisplayText(fd.type, ch.oldValues[f]),
                                                            fieldDisplayText(fd.type, ch.newValues[f]));
                    }
                grava(c, TAcaoLog::Alteracao, novo->img.empresa, linhas);
            }
            break;
        }
        case Change::Delete: {
            if (!antes(i) && !ix.completo()) {
                // What the row held is gone with it: rebuild its company.
                reconstruir.insert(ch.oldValues[std::size_t(ix.emp)].toInt());
                if (logar)
                    grava(c, TAcaoLog::Exclusao, ch.oldValues[std::size_t(ix.emp)].toInt(),
                          {QStringLiteral("Lançamento: %1").arg(ch.oldValues[std::size_t(ix.chave)].toLongLong())});
                break;
            }
            const Linha antigo = antes(i) ? *antes(i) : linhaDe(ix, ch.oldValues, nullptr);
            recusa(verificaPeriodoDe(c, antigo.img));
            delta.addLancamento(antigo.img, -1);
            // Splits still there (a schema without the cascade) go now.
            const std::vector<ImagemRateio> restantes = LerRateios(c, antigo.img.empresa, antigo.img.chave);
            if (!restantes.empty()) {
                for (const ImagemRateio &r : restantes)
                    delta.addRateio(antigo.img, r, -1);
                Sql::exec(c, QStringLiteral("DELETE FROM ZORV_EMPRESAS_TLCC WHERE BDCODEMP = ? AND BDCHAVE = ?"),
                          {antigo.img.empresa, antigo.img.chave});
            }
            if (antigo.transacao > 0)
                transacoes.insert({antigo.img.empresa, antigo.transacao});
            if (logar)
                grava(c, TAcaoLog::Exclusao, antigo.img.empresa, linhasLancamento(antigo.img));
            break;
        }
        }
    }
    delta.aplicar(c);
    for (int empresa : reconstruir)
        TSaldosContabeis::Reconstruir(c, empresa);
    // The SPED transactions the deleted entries leave: their closed marks
    // follow what is left, with the deletion.
    for (const auto &[empresa, transacao] : transacoes)
        TTransacaoContabil::RecalculaMarcas(c, empresa, transacao);
}

void TLancamentoMGR::ChangesCommitted()
{
    for (const auto &k : m_complementosGravados)
        m_complementosLongos.erase(k);
    m_complementosGravados.clear();
}

// --- direct calls ---------------------------------------------------------------------------

QString TLancamentoMGR::Valida(const Lancamento &entrada, int ladoFilial)
{
    Connection &c = GetConnection();
    Lancamento l = entrada;
    Validador v(c, false);
    v.completa(l);
    QString erro = v.valida(l, ladoFilial);
    if (erro.isEmpty())
        erro = verificaPeriodoDe(c, imagemDe(l));
    return erro;
}

qint64 TLancamentoMGR::Lancar(Lancamento &l)
{
    Connection &c = GetConnection();
    // Everything is checked before the transaction opens: a refusal leaves
    // no trace, not even in a caller's transaction.
    Lancamento novo = l;
    Validador v(c, false);
    v.completa(novo);
    QString erro = v.valida(novo);
    if (erro.isEmpty())
        erro = verificaPeriodoDe(c, imagemDe(novo));
    if (!erro.isEmpty())
        throw ELancamento(erro);

    Transaction tx(c);
    if (novo.chave == 0)
        novo.chave = TContabilizacaoMGR::GetChaveLancamento(c, novo.empresa, 1, true);
    Sql::prepared(c, sqlInsereLancamento()).exec(valoresInsercao(novo, Carimbo::agora()));
    gravaComplemento(c, novo.empresa, novo.chave, novo.complemento, false);
    if (!novo.notaExplicativa.isEmpty())
        Sql::prepared(c, sqlInsereNota()).exec({novo.empresa, novo.chave, novo.notaExplicativa});
    const ImagemLancamento img = imagemDe(novo);
    DeltaSaldos delta;
    delta.addLancamento(img, +1);
    for (const RateioCentroCusto &r : novo.rateios) {
        Sql::prepared(c, sqlInsereRateio())
            .exec({novo.empresa, r.centro, novo.chave, r.debCre, r.tpcc, r.valor.raw(), r.percentual});
        delta.addRateio(img, ImagemRateio{r.debCre, r.centro, r.tpcc, r.valor}, +1);
    }
    delta.aplicar(c);
    if (GetEmpresaLog() != 0)
        grava(c, TAcaoLog::Inclusao, novo.empresa, linhasLancamento(img));
    tx.commit();
    l = novo;
    return novo.chave;
}

std::optional<Lancamento> TLancamentoMGR::Ler(int empresa, qint64 chave)
{
    Connection &c = GetConnection();
    QSqlQuery q = Sql::query(c,
                             QStringLiteral("SELECT L.BDDATA, L.BDDEBITO, L.BDCODTERCEIROD, L.BDCREDITO, L.BDCODTERCEIROC, "
                                            "L.BDVALOR, L.BDCONTABILIZACAO, L.BDTIPOLAN, L.BDCODPLAPADRAO, L.BDCODHIST, L.BDCODTPHI, ") +
                                 TZORV_EMPRESAS_TLAN_COMPLMGR::GetComplementoCampoSelect(QStringLiteral("L"), QStringLiteral("C"),
                                                                                        QStringLiteral("BDCOMPL"), false) +
                                 QStringLiteral(", L.BDDCTO, L.BDLOTE, L.BDTRANSACAO, L.BDCONCD, L.BDCONCC, "
                                                "L.BDCODEMPREEACAOD, L.BDCODUNIIMOBACAOD, L.BDCODEMPREEACAOC, "
                                                "L.BDCODUNIIMOBACAOC, N.BDDESCRICAO, L.BDCHAVEONLINE FROM ZORV_EMPRESAS_TLAN L "
                                                "LEFT JOIN ZORV_EMPRESAS_TLAN_COMPL C ON C.BDCODEMP = L.BDCODEMP AND "
                                                "C.BDCHAVE = L.BDCHAVE LEFT JOIN ZORV_EMPRESAS_TLANNE N ON "
                                                "N.BDCODEMP = L.BDCODEMP AND N.BDCHAVE = L.BDCHAVE "
                                                "WHERE L.BDCODEMP = ? AND L.BDCHAVE = ?"),
                             {empresa, chave});
    if (!q.next())
        return std::nullopt;
    Lancamento l;
    l.empresa = empresa;
    l.chave = chave;
    l.data = Dialect::toDate(q.value(0));
    l.debito = q.value(1).toInt();
    l.terceiroDebito = q.value(2).toInt();
    l.credito = q.value(3).toInt();
    l.terceiroCredito = q.value(4).toInt();
    l.valor = Currency::fromRaw(q.value(5).toLongLong());
    l.contabilizacao = q.value(6).toInt();
    l.tipoLancamento = q.value(7).toInt();
    l.plano = q.value(8).toInt();
    l.planoHistorico = q.value(9).toInt();
    l.historico = q.value(10).toInt();
    l.complemento = q.value(11).toString();
    l.documento = q.value(12).toString();
    l.lote = q.value(13).toInt();
    l.transacao = q.value(14).toLongLong();
    l.conciliadoDebito = q.value(15).toString() == QLatin1String("TRUE");
    l.conciliadoCredito = q.value(16).toString() == QLatin1String("TRUE");
    l.empreendimentoDebito = q.value(17).toInt();
    l.unidadeDebito = q.value(18).toInt();
    l.empreendimentoCredito = q.value(19).toInt();
    l.unidadeCredito = q.value(20).toInt();
    l.notaExplicativa = q.value(21).toString();
    l.chaveOnline = q.value(22).toString();
    q.finish();
    QSqlQuery r = Sql::query(c,
                             QStringLiteral("SELECT BDDEBCRE, BDCODCENTRO, BDCODTPCC, BDVALOR, BDPERCENTUAL FROM ZORV_EMPRESAS_TLCC "
                                            "WHERE BDCODEMP = ? AND BDCHAVE = ? ORDER BY BDDEBCRE, BDCODCENTRO, BDCODTPCC"),
                             {empresa, chave});
    while (r.next())
        l.rateios.push_back(RateioCentroCusto{r.value(0).toInt(), r.value(1).toInt(), r.value(2).toInt(),
                                              Currency::fromRaw(r.value(3).toLongLong()), r.value(4).toDouble()});
    return l;
}

void TLancamentoMGR::Alterar(const Lancamento &entrada)
{
    Connection &c = GetConnection();
    Lancamento novo = entrada;
    const std::optional<Linha> atual = lerLinha(c, novo.empresa, novo.chave);
    if (!atual)
        throw ELancamento(QStringLiteral("O lançamento %1 da empresa %2 não existe.").arg(novo.chave).arg(novo.empresa));
    Validador v(c, false);
    v.completa(novo);
    QString erro = v.valida(novo);
    if (erro.isEmpty())
        erro = verificaPeriodoDe(c, atual->img);
    if (erro.isEmpty())
        erro = verificaPeriodoDe(c, imagemDe(novo));
    if (!erro.isEmpty())
        throw ELancamento(erro);

    Transaction tx(c);
    // Read again under the transaction, and held until it ends: the row
    // being replaced, whatever another user did since the check above.
    const std::optional<Linha> antigo = lerLinha(c, novo.empresa, novo.chave, true);
    if (!antigo)
        throw ELancamento(mensagemExcluidoPorOutro(novo.empresa, novo.chave));
    if (!mesmoEfeito(antigo->img, atual->img))
        if (const QString e = verificaPeriodoDe(c, antigo->img); !e.isEmpty())
            throw ELancamento(e);
    DeltaSaldos delta;
    delta.addLancamento(antigo->img, -1);
    for (const ImagemRateio &r : LerRateios(c, novo.empresa, novo.chave))
        delta.addRateio(antigo->img, r, -1);
    const ImagemLancamento img = imagemDe(novo);
    delta.addLancamento(img, +1);

    const Carimbo ca = Carimbo::agora();
    Sql::prepared(c, QStringLiteral("UPDATE ZORV_EMPRESAS_TLAN SET BDTRANSACAO = ?, BDLOTE = ?, BDDATA = ?, BDCODPLAPADRAO = ?, "
                                    "BDDEBITO = ?, BDCODTERCEIROD = ?, BDCREDITO = ?, BDCODTERCEIROC = ?, BDVALOR = ?, "
                                    "BDCONTABILIZACAO = ?, BDCODHIST = ?, BDCODTPHI = ?, BDCOMPL = ?, BDDCTO = ?, BDTIPOLAN = ?, "
                                    "BDCODUSUALTERACAO = ?, BDDATALANALT = ?, BDHORALANALT = ? "
                                    "WHERE BDCODEMP = ? AND BDCHAVE = ?"))
        .exec({nuloSeZero(novo.transacao), nuloSeZero(novo.lote), Dialect::dateValue(novo.data), nuloSeZero(novo.plano),
               nuloSeZero(novo.debito), nuloSeZero(novo.terceiroDebito), nuloSeZero(novo.credito),
               nuloSeZero(novo.terceiroCredito), novo.valor.raw(), novo.contabilizacao, nuloSeZero(novo.planoHistorico),
               nuloSeZero(novo.historico), nuloSeVazio(complementoDaLinha(novo.complemento)), nuloSeVazio(novo.documento),
               novo.tipoLancamento, nuloSeZero(ca.usuario), ca.data, ca.hora, novo.empresa, novo.chave});
    gravaComplemento(c, novo.empresa, novo.chave, novo.complemento, true);
    Sql::prepared(c, QStringLiteral("DELETE FROM ZORV_EMPRESAS_TLCC WHERE BDCODEMP = ? AND BDCHAVE = ?")).exec({novo.empresa, novo.chave});
    for (const RateioCentroCusto &r : novo.rateios) {
        Sql::prepared(c, sqlInsereRateio())
            .exec({novo.empresa, r.centro, novo.chave, r.debCre, r.tpcc, r.valor.raw(), r.percentual});
        delta.addRateio(img, ImagemRateio{r.debCre, r.centro, r.tpcc, r.valor}, +1);
    }
    delta.aplicar(c);
    if (GetEmpresaLog() != 0) {
        QStringList linhas{QStringLiteral("Lançamento: %1").arg(novo.chave)};
        const ImagemLancamento &a = antigo->img;
        auto conta = [](int v) { return v ? QString::number(v) : QString(); };
        if (a.data != img.data)
            linhas << TLogEvent::LinhaAlteracao(QStringLiteral("Data"), formatDMY(a.data), formatDMY(img.data));
        if (a.debito != img.debito)
            linhas << TLogEvent::LinhaAlteracao(QStringLiteral("Débito"), conta(a.debito), conta(img.debito));
        if (a.credito != img.credito)
            linhas << TLogEvent::LinhaAlteracao(QStringLiteral("Crédito"), conta(a.credito), conta(img.credito));
        if (a.terceiroDebito != img.terceiroDebito)
            linhas << TLogEvent::LinhaAlteracao(QStringLiteral("Participante a débito"), conta(a.terceiroDebito),
                                                conta(img.terceiroDebito));
        if (a.terceiroCredito != img.terceiroCredito)
            linhas << TLogEvent::LinhaAlteracao(QStringLiteral("Participante a crédito"), conta(a.terceiroCredito),
                                                conta(img.terceiroCredito));
        if (a.valor != img.valor)
            linhas << TLogEvent::LinhaAlteracao(QStringLiteral("Valor"), a.valor.toString(), img.valor.toString());
        if (a.contabilizacao != img.contabilizacao)
            linhas << TLogEvent::LinhaAlteracao(QStringLiteral("Contabilização"), nomeLivro(a.contabilizacao),
                                                nomeLivro(img.contabilizacao));
        grava(c, TAcaoLog::Alteracao, novo.empresa, linhas);
    }
    tx.commit();
}

void TLancamentoMGR::Excluir(int empresa, qint64 chave)
{
    Connection &c = GetConnection();
    const std::optional<Linha> atual = lerLinha(c, empresa, chave);
    if (!atual)
        throw ELancamento(QStringLiteral("O lançamento %1 da empresa %2 não existe.").arg(chave).arg(empresa));
    const QString erro = verificaPeriodoDe(c, atual->img);
    if (!erro.isEmpty())
        throw ELancamento(erro);

    Transaction tx(c);
    // Read again under the transaction, and held until it ends: what goes
    // out of the balances is the entry as it is now.
    const std::optional<Linha> antigo = lerLinha(c, empresa, chave, true);
    if (!antigo)
        throw ELancamento(mensagemExcluidoPorOutro(empresa, chave));
    if (!mesmoEfeito(antigo->img, atual->img))
        if (const QString e = verificaPeriodoDe(c, antigo->img); !e.isEmpty())
            throw ELancamento(e);
    DeltaSaldos delta;
    delta.addLancamento(antigo->img, -1);
    for (const ImagemRateio &r : LerRateios(c, empresa, chave))
        delta.addRateio(antigo->img, r, -1);
    GravaLixeira(c, empresa, chave);
    Sql::prepared(c, QStringLiteral("DELETE FROM ZORV_EMPRESAS_TLCC WHERE BDCODEMP = ? AND BDCHAVE = ?")).exec({empresa, chave});
    // The other satellites go through the schema's cascades.
    Sql::prepared(c, QStringLiteral("DELETE FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = ? AND BDCHAVE = ?")).exec({empresa, chave});
    delta.aplicar(c);
    if (antigo->transacao > 0)
        TTransacaoContabil::RecalculaMarcas(c, empresa, antigo->transacao);
    if (GetEmpresaLog() != 0)
        grava(c, TAcaoLog::Exclusao, empresa, linhasLancamento(antigo->img));
    tx.commit();
}

// --- batch -------------------------------------------------------------------------------------

// From this many entries a batch on SQLite indexes its complements itself.
constexpr std::size_t kLoteGrande = 1000;
// How many entries ahead the batch's loop asks for the next ones' memory.
constexpr std::size_t kAdiante = 8;

ResultadoLote TLancamentoMGR::LancarLote(std::vector<Lancamento> &lancamentos, const OpcoesLote &opcoes)
{
    ResultadoLote res;
    if (lancamentos.empty())
        return res;
    Connection &c = GetConnection();

    Validador v(c, true);
    for (std::size_t i = 0; i < lancamentos.size(); ++i) {
        Lancamento &l = lancamentos[i];
        v.completa(l);
        if (!opcoes.validar)
            continue;
        const QString erro = v.valida(l);
        if (!erro.isEmpty())
            throw ELancamento(QStringLiteral("Lançamento %1 do lote: %2").arg(i + 1).arg(erro));
    }

    // The period check, once per company and month, for the accounts and
    // participants the batch uses there.
    {
        PeriodosDoLote periodos;
        for (const Lancamento &l : lancamentos)
            periodos.add(l.empresa, l.data, l.debito, l.credito, l.terceiroDebito, l.terceiroCredito);
        periodos.verifica([&](const VerificacaoPeriodo &p) { return verificaPeriodo(c, p); });
    }

    Transaction tx(c);
    // Keys: one reservation per company for the entries that have none.
    std::map<int, int> semChave;
    for (const Lancamento &l : lancamentos)
        if (l.chave == 0)
            ++semChave[l.empresa];
    std::map<int, qint64> proxima;
    for (const auto &[empresa, n] : semChave)
        proxima[empresa] = TContabilizacaoMGR::GetChaveLancamento(c, empresa, n, true);

    const Carimbo ca = Carimbo::agora();
    CacheLote cache(c, lancamentos.size());
    EscritorLote escritor(c, ca, lancamentos.size() >= kLoteGrande);
    DeltaSaldos delta;
    std::map<int, std::pair<qint64, qint64>> faixas; // company -> first and last key written
    // Keys in the order given; rows written in the order of the date index
    // (company, date, key). Most indexes of the entries lead with the
    // company and end with the date, so rows in that order touch each index
    // near where the previous row did, instead of all over it.
    for (Lancamento &l : lancamentos)
        if (l.chave == 0)
            l.chave = proxima[l.empresa]++;
    // Sorted on the keys copied out beside each entry's position: a large
    // batch's entries lie far apart in memory, and comparing through them
    // cost more than the comparisons. The position breaks the last ties, so
    // the order is the one a stable sort of the entries gives.
    struct PosicaoLote {
        int empresa;
        qint64 dia;
        qint64 chave;
        std::size_t i;
        bool operator<(const PosicaoLote &o) const
        {
            if (empresa != o.empresa)
                return empresa < o.empresa;
            if (dia != o.dia)
                return dia < o.dia;
            if (chave != o.chave)
                return chave < o.chave;
            return i < o.i;
        }
    };
    std::vector<PosicaoLote> posicoes;
    posicoes.reserve(lancamentos.size());
    for (std::size_t i = 0; i < lancamentos.size(); ++i) {
        const Lancamento &l = lancamentos[i];
        posicoes.push_back(PosicaoLote{l.empresa, l.data.toJulianDay(), l.chave, i});
    }
    // A batch handed over in that order already is not sorted again.
    if (!std::is_sorted(posicoes.begin(), posicoes.end()))
        std::sort(posicoes.begin(), posicoes.end());
    std::vector<Lancamento *> ordem;
    ordem.reserve(lancamentos.size());
    for (const PosicaoLote &p : posicoes)
        ordem.push_back(&lancamentos[p.i]);
    posicoes = {};
    for (std::size_t k = 0; k < ordem.size(); ++k) {
        // In date order the entries of a batch given in another one lie all
        // over memory: each is asked for a few rows ahead, and its splits
        // and texts once it is at hand.
        if (k + kAdiante < ordem.size()) {
            const char *adiante = reinterpret_cast<const char *>(ordem[k + kAdiante]);
            for (std::size_t b = 0; b < sizeof(Lancamento); b += 64)
                __builtin_prefetch(adiante + b);
        }
        if (k + kAdiante / 2 < ordem.size()) {
            const Lancamento &perto = *ordem[k + kAdiante / 2];
            __builtin_prefetch(perto.rateios.data());
            __builtin_prefetch(perto.complemento.constData());
            __builtin_prefetch(perto.documento.constData());
        }
        Lancamento &l = *ordem[k];
        escritor.lancamento(l);
        const ImagemLancamento img = imagemDe(l);
        delta.addLancamento(img, +1);
        for (const RateioCentroCusto &r : l.rateios) {
            escritor.rateio(l, r);
            delta.addRateio(img, ImagemRateio{r.debCre, r.centro, r.tpcc, r.valor}, +1);
            ++res.rateios;
        }
        auto [it, novo] = faixas.try_emplace(l.empresa, l.chave, l.chave);
        if (!novo) {
            it->second.first = std::min(it->second.first, l.chave);
            it->second.second = std::max(it->second.second, l.chave);
        }
        ++res.lancamentos;
    }
    escritor.termina();
    std::unique_ptr<Sql::Statement> notas;
    for (const Lancamento &l : lancamentos) {
        gravaComplemento(c, l.empresa, l.chave, l.complemento, false);
        if (l.notaExplicativa.isEmpty())
            continue;
        if (!notas)
            notas = std::make_unique<Sql::Statement>(c, sqlInsereNota());
        notas->exec({l.empresa, l.chave, l.notaExplicativa});
    }
    res.linhasSaldo = delta.aplicar(c);
    if (GetEmpresaLog() != 0 && opcoes.registrarLog) {
        std::map<int, int> porEmpresa;
        for (const Lancamento &l : lancamentos)
            ++porEmpresa[l.empresa];
        for (const auto &[empresa, n] : porEmpresa)
            grava(c, TAcaoLog::Inclusao, empresa,
                  {QStringLiteral("Lançamentos em lote: %1").arg(n),
                   QStringLiteral("Chaves: %1 a %2").arg(faixas[empresa].first).arg(faixas[empresa].second)});
    }
    tx.commit();
    return res;
}

// --- bulk deletion --------------------------------------------------------------------------

namespace {

// Keys per statement of the bulk paths (well under every bind limit).
constexpr int kChavesPorComando = 500;

// Deletes rows of a table of entries or splits by company and keys.
void apagaPorChaves(Connection &c, const QString &tabela, int empresa, const std::vector<qint64> &chaves)
{
    for (std::size_t i = 0; i < chaves.size(); i += kChavesPorComando) {
        const std::size_t n = std::min<std::size_t>(kChavesPorComando, chaves.size() - i);
        QVariantList params{empresa};
        for (std::size_t k = 0; k < n; ++k)
            params << chaves[i + k];
        Sql::exec(c,
                  QStringLiteral("DELETE FROM %1 WHERE BDCODEMP = ? AND BDCHAVE IN (%2)")
                      .arg(Dialect::identifier(tabela), Sql::marcadores(qsizetype(n))),
                  params);
    }
}

} // namespace

int TLancamentoMGR::ExcluirLote(const std::vector<std::pair<int, qint64>> &chaves, const OpcoesExclusaoLote &opcoes)
{
    if (chaves.empty())
        return 0;
    Connection &c = GetConnection();
    std::map<int, std::vector<qint64>> porEmpresa;
    for (const auto &[empresa, chave] : chaves)
        porEmpresa[empresa].push_back(chave);
    for (auto &[empresa, lista] : porEmpresa) {
        std::sort(lista.begin(), lista.end());
        lista.erase(std::unique(lista.begin(), lista.end()), lista.end());
    }

    Transaction tx(c);
    // Read under the transaction and held until it ends: what goes out of
    // the balances is each entry as it is now.
    std::map<int, std::map<qint64, detail::LinhaArmazenada>> linhas;
    for (const auto &[empresa, lista] : porEmpresa) {
        std::map<qint64, detail::LinhaArmazenada> lidas = detail::lerLinhasPorChaves(c, empresa, lista);
        for (qint64 chave : lista)
            if (!lidas.count(chave))
                throw ELancamento(mensagemExcluidoPorOutro(empresa, chave));
        linhas.emplace(empresa, std::move(lidas));
    }

    // The period check, once per company and month, with the accounts and
    // participants the deleted entries use there.
    {
        PeriodosDoLote periodos;
        for (const auto &[empresa, lidas] : linhas)
            for (const auto &[chave, l] : lidas)
                periodos.add(empresa, l.img.data, l.img.debito, l.img.credito, l.img.terceiroDebito,
                             l.img.terceiroCredito);
        periodos.verifica([&](const VerificacaoPeriodo &p) { return verificaPeriodo(c, p); });
    }

    DeltaSaldos delta;
    int excluidos = 0;
    std::set<std::pair<int, qint64>> transacoes;
    for (const auto &[empresa, lista] : porEmpresa) {
        const std::map<qint64, detail::LinhaArmazenada> &lidas = linhas[empresa];
        for (const auto &[chave, l] : lidas) {
            delta.addLancamento(l.img, -1);
            if (l.transacao > 0)
                transacoes.emplace(empresa, l.transacao);
        }
        for (const auto &[chave, r] : detail::lerRateiosPorChaves(c, empresa, lista))
            delta.addRateio(lidas.at(chave).img, r, -1);
        if (!opcoes.semLixeira)
            for (qint64 chave : lista)
                GravaLixeira(c, empresa, chave);
        apagaPorChaves(c, TLancamentoCentroCustoMGR::Tabela(), empresa, lista);
        // The other satellites go through the schema's cascades.
        apagaPorChaves(c, Tabela(), empresa, lista);
        excluidos += int(lista.size());
    }
    delta.aplicar(c);
    for (const auto &[empresa, transacao] : transacoes)
        TTransacaoContabil::RecalculaMarcas(c, empresa, transacao);
    if (GetEmpresaLog() != 0 && opcoes.registrarLog)
        for (const auto &[empresa, lista] : porEmpresa)
            grava(c, TAcaoLog::Exclusao, empresa,
                  {QStringLiteral("Lançamentos excluídos em lote: %1").arg(lista.size()),
                   QStringLiteral("Chaves: %1 a %2").arg(lista.front()).arg(lista.back())});
    tx.commit();
    return excluidos;
}

std::vector<std::pair<int, qint64>> TLancamentoMGR::ChavesPorOrigem(Connection &c, const QString &coluna, int empresa,
                                                                    qint64 chaveOrigem)
{
    static const QStringList colunas{QStringLiteral("BDCHAVEZER"), QStringLiteral("BDCHAVEPROCEVOLUCOBRA"),
                                     QStringLiteral("BDCHAVEPROCEDISTRATO")};
    const QString col = coluna.toUpper();
    if (!colunas.contains(col))
        throw std::invalid_argument("Coluna de origem de lançamentos desconhecida.");
    std::vector<std::pair<int, qint64>> out;
    QSqlQuery q = Sql::query(c,
                             // No ORDER BY: sorting by key would make SQLite walk every
                             // entry of the company by its primary key instead of
                             // taking the few of the run from the origin's index.
                             QStringLiteral("SELECT BDCHAVE FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = ? AND %1 = ?")
                                 .arg(col),
                             {empresa, chaveOrigem});
    while (q.next())
        out.emplace_back(empresa, q.value(0).toLongLong());
    std::sort(out.begin(), out.end());
    return out;
}

int TLancamentoMGR::ExcluirRateiosPeriodo(const QList<int> &empresas, const QDate &ini, const QDate &fim, int livro)
{
    if (empresas.isEmpty() || !ini.isValid() || !fim.isValid())
        return 0;
    Connection &c = GetConnection();
    Transaction tx(c);
    int removidos = 0;
    DeltaSaldos delta;
    for (int empresa : empresas) {
        // The split rows of the period's entries, with what of their entry
        // the balances need.
        QVariantList params{empresa, Dialect::dateValue(ini), Dialect::dateValue(fim)};
        QString sql = QStringLiteral(
            "SELECT L.BDCHAVE, L.BDDATA, L.BDDEBITO, L.BDCODTERCEIROD, L.BDCREDITO, L.BDCODTERCEIROC, L.BDVALOR, "
            "L.BDCONTABILIZACAO, R.BDDEBCRE, R.BDCODCENTRO, R.BDCODTPCC, R.BDVALOR "
            "FROM ZORV_EMPRESAS_TLCC R JOIN ZORV_EMPRESAS_TLAN L ON L.BDCODEMP = R.BDCODEMP AND L.BDCHAVE = R.BDCHAVE "
            "WHERE L.BDCODEMP = ? AND L.BDDATA BETWEEN ? AND ?");
        if (livro == 1 || livro == 2) {
            sql += QStringLiteral(" AND L.BDCONTABILIZACAO IN (0, ?)");
            params << livro;
        }
        std::vector<qint64> chaves;
        std::map<int, VerificacaoPeriodo> meses;
        std::map<int, std::set<int>> contasMes;
        QSqlQuery q = Sql::query(c, sql, params);
        while (q.next()) {
            ImagemLancamento img;
            img.empresa = empresa;
            img.chave = q.value(0).toLongLong();
            img.data = Dialect::toDate(q.value(1));
            img.debito = q.value(2).toInt();
            img.terceiroDebito = q.value(3).toInt();
            img.credito = q.value(4).toInt();
            img.terceiroCredito = q.value(5).toInt();
            img.valor = Currency::fromRaw(q.value(6).toLongLong());
            img.contabilizacao = livroSaldo(q.value(7));
            const ImagemRateio r{q.value(8).toInt(), q.value(9).toInt(), q.value(10).toInt(),
                                 Currency::fromRaw(q.value(11).toLongLong())};
            delta.addRateio(img, r, -1);
            chaves.push_back(img.chave);
            ++removidos;
            const int mes = anoMes(img.data);
            VerificacaoPeriodo &p = meses[mes];
            p.empresa = empresa;
            if (!p.dataInicial.isValid() || img.data < p.dataInicial)
                p.dataInicial = img.data;
            if (!p.dataFinal.isValid() || img.data > p.dataFinal)
                p.dataFinal = img.data;
            const int conta = r.debCre == 0 ? img.debito : img.credito;
            if (conta)
                contasMes[mes].insert(conta);
        }
        q.finish();
        for (auto &[mes, p] : meses) {
            for (int conta : contasMes[mes])
                p.contas << conta;
            const QString erro = verificaPeriodo(c, p);
            if (!erro.isEmpty())
                throw ELancamento(erro);
        }
        std::sort(chaves.begin(), chaves.end());
        chaves.erase(std::unique(chaves.begin(), chaves.end()), chaves.end());
        apagaPorChaves(c, TLancamentoCentroCustoMGR::Tabela(), empresa, chaves);
        if (GetEmpresaLog() != 0 && !chaves.empty())
            grava(c, TAcaoLog::Exclusao, empresa,
                  {QStringLiteral("Centros de custo excluídos dos lançamentos de %1 a %2").arg(formatDMY(ini), formatDMY(fim)),
                   QStringLiteral("Lançamentos: %1").arg(chaves.size())});
    }
    delta.aplicar(c);
    tx.commit();
    return removidos;
}

// --- services of the entry screen ------------------------------------------------------------

TLancamentoMGR *TLancamentoMGR::CreateMgr(QObject *owner, bool editing, bool, TTipoSalvarConsulta, bool, bool)
{
    return CreateMgr(owner, editing);
}

bool TLancamentoMGR::EhTipoOnline(int tipoLancamento)
{
    static const QList<int> codigos = [] {
        QList<int> out;
        for (TTypeLancamentos t : {tlZeramento, tlTransferenciaResultado, tlIntegracaoAtivoImobilizado,
                                   tlIntegracaoEscritaFiscal, tlItegracaoRecursosHumanos, tlIntegracao_com_Lalur_LR,
                                   tlLancamentoEmpreendimentoImob, tlValorPresente, tlApuracaoCMVCPVCSV, tlVariacaoCambial})
            out << TTiposLancamentos::getCodigoTipoLancamento(t);
        return out;
    }();
    return codigos.contains(tipoLancamento);
}

bool TLancamentoMGR::TemVinculoDistLucro(int empresa, qint64 chave)
{
    QSqlQuery q = Sql::query(GetConnection(),
                             QStringLiteral("SELECT BDTIPOLAN, BDCHAVEONLINE FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = ? AND BDCHAVE = ?"),
                             {empresa, chave});
    if (!q.next())
        return false;
    return q.value(0).toInt() == TTiposLancamentos::getCodigoTipoLancamento(tlDistribuicaoLucros) &&
           !q.value(1).toString().trimmed().isEmpty();
}

namespace {
const QString &tipoChaveTransacao()
{
    static const QString t = QStringLiteral("ZORV_EMPRESAS_TLAN.BDTRANSACAO");
    return t;
}
} // namespace

qint64 TLancamentoMGR::GetTransacaoContabil(int empresa, int n) { return GetTransacaoContabil(GetConnection(), empresa, n); }

qint64 TLancamentoMGR::GetTransacaoContabil(Connection &c, int empresa, int n)
{
    if (n < 1)
        throw std::invalid_argument("A quantidade de transações deve ser ao menos 1.");
    if (empresa <= 0)
        throw ELancamento(QStringLiteral("Empresa não informada para numerar a transação Sped."));
    Transaction tx(c);
    // The company numbers the transactions of its branches too.
    // One MAX per company, so each is answered from the (company,
    // transaction) index instead of a scan of every entry; the index holds
    // only numbered entries, so the query says it wants only those.
    const qint64 maior =
        Sql::scalar(c,
                    QStringLiteral("SELECT MAX(M) FROM ("
                                   "SELECT MAX(BDTRANSACAO) AS M FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = ? "
                                   "AND BDTRANSACAO IS NOT NULL "
                                   "UNION ALL "
                                   "SELECT (SELECT MAX(T.BDTRANSACAO) FROM ZORV_EMPRESAS_TLAN T WHERE T.BDCODEMP = E.BDCODEMP "
                                   "AND T.BDTRANSACAO IS NOT NULL) "
                                   "FROM TEMPRESAS E WHERE E.BDCODMATRIZ = ?) X"),
                    {empresa, empresa})
            .toLongLong();
    if (maior > 0)
        KeyService::ensureAbove(c, empresa, tipoChaveTransacao(), maior);
    const qint64 primeira = KeyService::reserve(c, empresa, tipoChaveTransacao(), n);
    tx.commit();
    return primeira;
}

int TLancamentoMGR::getComplementoList(int empresa)
{
    Connection &c = GetConnection();
    const int usuario = hostGlobals().WP_CODIGOUSUARIO;
    QString sql = QStringLiteral("SELECT COALESCE(NULLIF(L.BDCOMPL, ''), C.BDCOMPL) FROM ZORV_EMPRESAS_TLAN L "
                                 "LEFT JOIN ZORV_EMPRESAS_TLAN_COMPL C ON C.BDCODEMP = L.BDCODEMP AND C.BDCHAVE = L.BDCHAVE "
                                 "WHERE L.BDCODEMP = ?");
    QVariantList params{empresa};
    if (usuario > 0) {
        sql += QStringLiteral(" AND L.BDCODUSU = ?");
        params << usuario;
    }
    sql += QStringLiteral(" ORDER BY L.BDCHAVE DESC") + Dialect(c.kind()).limit(40);
    QStringList recentes; // newest first, each text once
    QSqlQuery q = Sql::query(c, sql, params);
    while (q.next()) {
        const QString texto = q.value(0).toString();
        if (texto.trimmed().isEmpty() || recentes.contains(texto))
            continue;
        recentes << texto;
    }
    m_complementos.clear();
    for (auto it = recentes.crbegin(); it != recentes.crend(); ++it)
        m_complementos << *it;
    getComplementoListPosicionaFim();
    return int(m_complementos.size());
}

QString TLancamentoMGR::getComplementoListPriorValue()
{
    if (m_complementos.isEmpty())
        return QString();
    if (m_posComplemento > 0)
        --m_posComplemento;
    m_posComplemento = std::min(m_posComplemento, int(m_complementos.size()) - 1);
    return m_complementos.at(m_posComplemento);
}

QString TLancamentoMGR::getComplementoListNextValue()
{
    if (m_complementos.isEmpty())
        return QString();
    if (m_posComplemento < int(m_complementos.size()) - 1)
        ++m_posComplemento;
    else
        m_posComplemento = int(m_complementos.size()) - 1;
    return m_complementos.at(m_posComplemento);
}

void TLancamentoMGR::getComplementoListPosicionaFim() { m_posComplemento = int(m_complementos.size()); }

QString TLancamentoMGR::GetInconsistenciaExclusaoTipo(QObject *owner, int tipo, int empresa, qint64 chave,
                                                      int empresaEdit, const QString &origem)
{
    Q_UNUSED(owner);
    Connection &c = GetConnection();
    const QString onde = origem.trimmed().isEmpty() ? QStringLiteral("esta tela") : origem.trimmed();
    if (EhTipoOnline(tipo) || TemVinculoDistLucro(empresa, chave))
        return QStringLiteral("O lançamento %1 é do tipo '%2' e foi gerado por outra rotina; ele não pode ser excluído pela %3.")
            .arg(chave)
            .arg(TTiposLancamentos::getNomeTipoLancamento(tipo), onde);
    {
        QSqlQuery q = Sql::query(c,
                                 QStringLiteral("SELECT BDCODEMPORIGEM, BDCHAVELANORIGEM FROM ZORV_EMPRESAS_TLANCARA "
                                                "WHERE BDCODEMPDESTINO = ? AND BDCHAVELANDESTINO = ?"),
                                 {empresa, chave});
        if (q.next())
            return QStringLiteral("O lançamento %1 foi originado na empresa %2, chave %3, e só pode ser excluído junto com o "
                                  "lançamento de origem.")
                .arg(chave)
                .arg(q.value(0).toInt())
                .arg(q.value(1).toLongLong());
    }
    {
        QSqlQuery q = Sql::query(c,
                                 QStringLiteral("SELECT BDCODEMP, BDCHAVE FROM ZORV_EMPRESAS_TRANSLAN "
                                                "WHERE BDCODEMPREC = ? AND BDCHAVEREC = ?"),
                                 {empresa, chave});
        if (q.next())
            return QStringLiteral("O lançamento %1 foi transferido da empresa %2, chave %3; desfaça a transferência na empresa "
                                  "de origem.")
                .arg(chave)
                .arg(q.value(0).toInt())
                .arg(q.value(1).toLongLong());
    }
    if (empresaEdit > 0 && empresaEdit != empresa) {
        // The edit's company may reach the entries of its group only.
        const QVariant matrizEdit = Sql::scalar(c, QStringLiteral("SELECT BDCODMATRIZ FROM TEMPRESAS WHERE BDCODEMP = ?"), {empresaEdit});
        const QVariant matrizLan = Sql::scalar(c, QStringLiteral("SELECT BDCODMATRIZ FROM TEMPRESAS WHERE BDCODEMP = ?"), {empresa});
        const int grupoEdit = matrizEdit.toInt() > 0 ? matrizEdit.toInt() : empresaEdit;
        const int grupoLan = matrizLan.toInt() > 0 ? matrizLan.toInt() : empresa;
        if (grupoEdit != grupoLan)
            return QStringLiteral("O lançamento %1 pertence à empresa %2, que não faz parte do grupo da empresa %3.")
                .arg(chave)
                .arg(empresa)
                .arg(empresaEdit);
    }
    return QString();
}

int TLancamentoMGR::getConciliacaoAutomatica(QObject *owner, int empresa, int conta, int participante,
                                             const QString &documento, int tipoConciliacao, bool mostrarMensagem)
{
    Q_UNUSED(owner);
    const QString doc = documento.trimmed();
    if (empresa <= 0 || conta <= 0 || doc.isEmpty())
        return 0;
    Connection &c = GetConnection();
    struct Lado {
        qint64 chave;
        bool debito;
        bool credito;
    };
    std::vector<Lado> lados;
    Currency debitos, creditos;
    {
        QSqlQuery q = Sql::query(c,
                                 QStringLiteral("SELECT BDCHAVE, BDDEBITO, BDCODTERCEIROD, BDCREDITO, BDCODTERCEIROC, BDVALOR, "
                                                "BDCONCD, BDCONCC FROM ZORV_EMPRESAS_TLAN "
                                                "WHERE BDCODEMP = ? AND (BDDEBITO = ? OR BDCREDITO = ?) AND TRIM(BDDCTO) = ? "
                                                "ORDER BY BDCHAVE"),
                                 {empresa, conta, conta, doc});
        while (q.next()) {
            const Currency valor = moedaDaColuna(q.value(5));
            const bool deb = q.value(1).toInt() == conta && (participante <= 0 || q.value(2).toInt() == participante) &&
                             !Dialect::toBool(q.value(6));
            const bool cre = q.value(3).toInt() == conta && (participante <= 0 || q.value(4).toInt() == participante) &&
                             !Dialect::toBool(q.value(7));
            if (!deb && !cre)
                continue;
            if (deb)
                debitos += valor;
            if (cre)
                creditos += valor;
            lados.push_back(Lado{q.value(0).toLongLong(), deb, cre});
        }
    }
    if (!debitos.isPositive() || debitos != creditos)
        return 0;
    Transaction tx(c);
    for (const Lado &l : lados) {
        QStringList sets;
        QVariantList params;
        if (l.debito)
            sets << QStringLiteral("BDCONCD = 'TRUE'");
        if (l.credito)
            sets << QStringLiteral("BDCONCC = 'TRUE'");
        sets << QStringLiteral("BDTIPOCONC = ?");
        params << tipoConciliacao << empresa << l.chave;
        Sql::exec(c, QStringLiteral("UPDATE ZORV_EMPRESAS_TLAN SET %1 WHERE BDCODEMP = ? AND BDCHAVE = ?").arg(sets.join(QStringLiteral(", "))),
                  params);
    }
    if (GetEmpresaLog() != 0) {
        QStringList linhas{QStringLiteral("Conciliação automática pelo documento %1 na conta %2.").arg(doc).arg(conta)};
        for (const Lado &l : lados)
            linhas << QStringLiteral("Lançamento: %1").arg(l.chave);
        grava(c, TAcaoLog::Processo, empresa, linhas);
    }
    tx.commit();
    if (mostrarMensagem)
        DlgInfOk(QStringLiteral("Conciliação automática: %1 lançamento(s) conciliado(s) pelo documento %2.")
                     .arg(lados.size())
                     .arg(doc));
    return int(lados.size());
}

int TLancamentoMGR::copiaLancamentoProdutorRural(QObject *owner, int empresa, qint64 chave, const Currency &valor)
{
    Q_UNUSED(owner);
    Q_UNUSED(empresa);
    Q_UNUSED(chave);
    Q_UNUSED(valor);
    return 0;
}

const QString &TLancamentoMGR::ProcedimentoDiferencas()
{
    static const QString n = QStringLiteral("SP_RETORNA_DIFERENCAS_ZORV_TLAN");
    return n;
}

QString TLancamentoMGR::getFiltroTransacao(const QList<int> &empresas, QVariantList *params)
{
    QStringList m;
    QVariantList emps;
    for (int e : empresas) {
        m << QStringLiteral("?");
        emps << e;
    }
    if (m.isEmpty()) {
        // No company: a statement that lists nothing.
        m << QStringLiteral("?");
        emps << 0;
    }
    const QString lista = m.join(QStringLiteral(", "));
    if (params)
        *params = emps + emps;
    return QStringLiteral(
               "SELECT L.BDTRANSACAO, "
               "(SELECT U.BDNOMUSU FROM ZORV_EMPRESAS_TLAN X LEFT JOIN TUSUARIO U ON U.BDCODUSU = X.BDCODUSU "
               "WHERE X.BDCODEMP IN (%1) AND X.BDTRANSACAO = L.BDTRANSACAO ORDER BY X.BDCHAVE DESC LIMIT 1) AS BDNOMUSU, "
               "CAST(SUM(CASE WHEN L.BDDEBITO > 0 THEN L.BDVALOR ELSE 0 END) AS BIGINT) AS BDDEBITO, "
               "CAST(SUM(CASE WHEN L.BDCREDITO > 0 THEN L.BDVALOR ELSE 0 END) AS BIGINT) AS BDCREDITO, "
               "CAST(SUM(CASE WHEN L.BDDEBITO > 0 THEN L.BDVALOR ELSE 0 END) - "
               "SUM(CASE WHEN L.BDCREDITO > 0 THEN L.BDVALOR ELSE 0 END) AS BIGINT) AS BDDIFERENCA "
               "FROM ZORV_EMPRESAS_TLAN L WHERE L.BDCODEMP IN (%1) AND L.BDTRANSACAO > 0 "
               "AND (L.BDTRANFECHADA IS NULL OR UPPER(L.BDTRANFECHADA) <> 'TRUE') "
               "GROUP BY L.BDTRANSACAO ORDER BY L.BDTRANSACAO")
        .arg(lista);
}

void TLancamentoMGR::SetEditValor(QObject *edit) { m_editValor = edit; }
QObject *TLancamentoMGR::GetEditValor() const { return m_editValor.data(); }

// --- typed access to the current row ------------------------------------------------------

namespace {
QVariant codigoOuNulo(qint64 v) { return v == 0 ? QVariant() : QVariant(v); }
} // namespace

void TLancamentoMGR::SetCHAVE(qint64 chave) { FN("BDCHAVE").SetAsInteger(chave); }
void TLancamentoMGR::SetTRANSACAO(qint64 transacao) { FN("BDTRANSACAO").SetValue(codigoOuNulo(transacao)); }
void TLancamentoMGR::SetTRANFECHADA(bool fechada) { FN("BDTRANFECHADA").SetAsString(Dialect::boolText(fechada)); }
void TLancamentoMGR::SetCODPLAPADRAO(int plano) { FN("BDCODPLAPADRAO").SetValue(codigoOuNulo(plano)); }
void TLancamentoMGR::SetCODHIST(int planoHistorico) { FN("BDCODHIST").SetValue(codigoOuNulo(planoHistorico)); }
void TLancamentoMGR::SetTIPOLAN(int tipo) { FN("BDTIPOLAN").SetAsInteger(tipo); }
void TLancamentoMGR::SetCODUSU(int usuario) { FN("BDCODUSU").SetValue(codigoOuNulo(usuario)); }
void TLancamentoMGR::SetFILIAL(int filial) { FN("BDFILIAL").SetValue(codigoOuNulo(filial)); }
void TLancamentoMGR::SetDATALANINICIAL(const QDate &data) { FN("BDDATALAN").SetAsDate(data); }
void TLancamentoMGR::SetHORALANINICIAL(const QTime &hora)
{
    FN("BDHORALAN").SetValue(hora.isValid() ? QVariant(hora.toString(QStringLiteral("HH:mm:ss"))) : QVariant());
}
void TLancamentoMGR::SetCODUSUALTERACAO(int usuario) { FN("BDCODUSUALTERACAO").SetValue(codigoOuNulo(usuario)); }
void TLancamentoMGR::SetDATALANALT(const QDate &data) { FN("BDDATALANALT").SetAsDate(data); }
void TLancamentoMGR::SetHORALANALT(const QTime &hora)
{
    FN("BDHORALANALT").SetValue(hora.isValid() ? QVariant(hora.toString(QStringLiteral("HH:mm:ss"))) : QVariant());
}
void TLancamentoMGR::SetCONCD(bool conciliado) { FN("BDCONCD").SetAsString(Dialect::boolText(conciliado)); }
void TLancamentoMGR::SetCONCC(bool conciliado) { FN("BDCONCC").SetAsString(Dialect::boolText(conciliado)); }
void TLancamentoMGR::SetTIPOCONC(int tipo) { FN("BDTIPOCONC").SetAsInteger(tipo); }
void TLancamentoMGR::SetCOMPL(const QString &complemento)
{
    const auto k = std::make_pair(GetCODEMP(), GetCHAVE());
    if (complemento.size() > C_TAMANHO_COMPL_LANCAMENTO) {
        // Too long for the row: the row's stays empty and the whole text
        // goes to its own table at the Commit.
        if (k.first <= 0 || k.second <= 0)
            throw ELancamento(QStringLiteral("Informe a empresa e a chave do lançamento antes de um complemento com mais de %1 "
                                             "caracteres.")
                                  .arg(C_TAMANHO_COMPL_LANCAMENTO));
        FN("BDCOMPL").SetValue(QVariant());
        m_complementosLongos[k] = complemento;
        return;
    }
    m_complementosLongos.erase(k);
    FN("BDCOMPL").SetValue(complemento.isEmpty() ? QVariant() : QVariant(complemento));
}
int TLancamentoMGR::GetCODEMP() const { return int(FN("BDCODEMP").AsInteger()); }
qint64 TLancamentoMGR::GetCHAVE() const { return FN("BDCHAVE").AsInteger(); }
qint64 TLancamentoMGR::GetTRANSACAO() const { return FN("BDTRANSACAO").AsInteger(); }
bool TLancamentoMGR::GetTRANFECHADA() const { return Dialect::toBool(FN("BDTRANFECHADA").AsVariant()); }
int TLancamentoMGR::GetTIPOLAN() const { return int(FN("BDTIPOLAN").AsInteger()); }
QDate TLancamentoMGR::GetDATA() const { return FN("BDDATA").AsDate(); }
Currency TLancamentoMGR::GetVALOR() const { return FN("BDVALOR").AsCurrency(); }
int TLancamentoMGR::GetDEBITO() const { return int(FN("BDDEBITO").AsInteger()); }
int TLancamentoMGR::GetCREDITO() const { return int(FN("BDCREDITO").AsInteger()); }
bool TLancamentoMGR::GetCONCD() const { return Dialect::toBool(FN("BDCONCD").AsVariant()); }
bool TLancamentoMGR::GetCONCC() const { return Dialect::toBool(FN("BDCONCC").AsVariant()); }
QString TLancamentoMGR::GetCOMPL() const { return FN("BDCOMPL").AsString(); }

} // namespace zorv
