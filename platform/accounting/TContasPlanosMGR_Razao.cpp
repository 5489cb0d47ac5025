// The general ledger of the chart manager: getRazao and the merge of the
// accounts without movement. See TContasPlanosMGR.h for the rows produced.
//
// The period's entry sides come from one statement (debit sides UNION ALL
// credit sides, each served by the (company, account, date) indexes of
// ZORV_EMPRESAS_TLAN); the opening balances from the kept balances plus the
// first month's entries before the first date. Grouping, running balances
// and totals are computed here in exact Currency and the rows appended to
// the manager's dataset in their final order.
//
// The ledger is produced account by account (ProdutorRazao): a grouped
// statement first gives, per account and day, the number of sides and their
// sums, so an account's totals are known before its first row; its sides
// are then read a window of days at a time. With a packet size
// (SetTamanhoPacoteRazao) the dataset receives one packet and the rest
// follows as the reader moves the window (pAtualizaDao).

#include "platform/rtl/Documentos.h"
#include "platform/rtl/ListaInteiros.h"
#include "platform/accounting/TContasPlanosMGR.h"

#include "platform/accounting/SaldosMGR.h"
#include "platform/accounting/TTiposLancamentos.h"
#include "platform/accounting/TZORV_PREPARACAO_TPLA_SECUNDARIOMGR.h"
#include "platform/db/Dialect.h"
#include "platform/db/Sql.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>
#include <limits>
#include <deque>
#include <map>
#include <tuple>
#include <vector>

namespace zorv {

TTiposRazao GetBoolToTiposRazao(bool conciliados, bool naoConciliados, bool pendentes)
{
    TTiposRazao t;
    if (conciliados)
        t << trConciliados;
    if (naoConciliados)
        t << trNaoConciliados;
    if (pendentes)
        t << trPendentes;
    if (t.isEmpty())
        t << trTodos;
    return t;
}

namespace {

// "1, 4,7" → {1, 4, 7}; empty text → {}. Anything but digits, commas and
// blanks is refused: these lists end up as bound values, never as text.
QList<int> listaInteiros(const QString &texto, const QString &oQue)
{
    ListaInteiros lista = lerListaInteiros(texto, oQue);
    if (!lista.erro.isEmpty())
        throw ERazao(lista.erro);
    return lista.valores;
}

void vincula(QVariantList &params, const QList<int> &valores)
{
    for (int v : valores)
        params << v;
}

struct ContaRazao {
    int codigo = 0;
    QString classificacao;
    QString nome;
    int grupo = 0;
    bool credora() const { return grupo >= 1 && grupo <= 3; }
};

struct Participante {
    QString nome;
    QString documento;
};

// What a ledger is split by, besides the account.
struct ChaveRazao {
    int empresa = 0;       // with detail by branch
    int conta = 0;
    QString terceiro;      // participant code (9 digits) or grouped document; "" none
    int tpcc = 0;          // with cost-centre detail
    int empreendimento = 0;
    int unidade = 0;
    friend bool operator<(const ChaveRazao &a, const ChaveRazao &b)
    {
        return std::tie(a.empresa, a.conta, a.terceiro, a.tpcc, a.empreendimento, a.unidade)
             < std::tie(b.empresa, b.conta, b.terceiro, b.tpcc, b.empreendimento, b.unidade);
    }
};

// One entry side (or one split of it) of the period.
struct Lado {
    int empresa = 0;
    qint64 chave = 0;
    QDate data;
    int lado = 0;          // 0 debit, 1 credit
    int conta = 0;
    int contra = 0;
    int terceiro = 0;
    Currency valor;
    int tipoLan = 0;
    qint64 transacao = 0;
    QString lote, documento, complemento, historico, chaveOnline;
    int codHist = 0, codTphi = 0, filial = 0, pendente = 0;
    bool conciliado = false;
    int tpcc = 0;
    int empreendimento = 0, unidade = 0;
    int qtdAgrupados = 1;
};

// The sides of a query. A deque: a side read is never moved again (a
// growing vector would copy every side it holds, and first writes to new
// memory are what a ledger of many rows pays most for).
using Lados = std::deque<Lado>;

struct Ledger {
    ChaveRazao chave;
    QString ordem;
    int terceiroCodigo = 0;
    Currency abertura;     // debit minus credit
    std::vector<const Lado *> lados;   // into the query's Lados
};

// Everything a query of entry sides needs, resolved and validated.
struct Consulta {
    const RazaoParametros *p = nullptr;
    int plano = 0;
    int empresaTela = 0;
    QList<int> empresas;
    std::vector<ContaRazao> contas;
    QHash<int, int> indiceConta;          // code → position in contas
    // Over a secondary chart: company account → the secondary account whose
    // ledger its sides go to (contas and indiceConta then hold the secondary
    // accounts, codigosContas the company's).
    QHash<int, int> secundaria;
    QList<int> codigosContas;
    bool precisaCC = false;               // splits read (detail or filter)
    bool filtroCC = false;
    QSet<int> centros;                    // with filtroCC; 0 = sides without split
    bool precisaImob = false;
    bool precisaRural = false;
    QList<int> tiposLan, participantes, empreendimentos, unidades, imoveis, grupoTipos;
    QSet<int> participantesSel, empreendimentosSel, unidadesSel, imoveisSel, grupoTiposSel;
    int zeramento = 0;
};

QList<int> livros(int contabilizacao)
{
    if (contabilizacao == 1)
        return {0, 1};
    if (contabilizacao == 2)
        return {0, 2};
    return {};
}

// The statement of the entry sides between two dates. periodo: the
// filters that concern only the period's rows (closing entries, types).
// comHistorico: the history's name joined in (the on-screen statement);
// the ledger itself looks the few distinct histories up afterwards, which
// spares one index search per row.
QString sqlLados(const Consulta &q, const QDate &de, const QDate &ate, bool periodo, QVariantList &params,
                 bool comHistorico = false, bool agrupado = false)
{
    struct Lado {
        const char *conta, *contra, *terceiro, *conc;
        int debCre;
    };
    static const Lado ladosFixos[] = {{"BDDEBITO", "BDCREDITO", "BDCODTERCEIROD", "BDCONCD", 0},
                                      {"BDCREDITO", "BDDEBITO", "BDCODTERCEIROC", "BDCONCC", 1}};
    const RazaoParametros &p = *q.p;
    QStringList partes;
    for (const Lado &l : ladosFixos) {
        QString s;
        if (agrupado) {
            // Per company, account and day: the rows and their sum (the
            // joins below only add columns or split rows).
            s = QStringLiteral("SELECT L.BDCODEMP, L.%1 AS BDCONTA, %2 AS BDDEBCRE, L.BDDATA, COUNT(*), SUM(L.BDVALOR) "
                               "FROM ZORV_EMPRESAS_TLAN L")
                    .arg(QLatin1String(l.conta))
                    .arg(l.debCre);
        } else {
        s = QStringLiteral("SELECT L.BDCODEMP, L.BDCHAVE, L.BDDATA, %1 AS BDDEBCRE, L.%2 AS BDCONTA, "
                                   "L.%3 AS BDCONTRA, L.%4 AS BDTERCEIRO, L.BDVALOR, L.BDTIPOLAN, L.BDTRANSACAO, "
                                   "L.BDLOTE, L.BDDCTO, L.BDCOMPL, X.BDCOMPL AS BDCOMPLEXT, L.BDCODHIST, "
                                   "L.BDCODTPHI, %6 AS BDHISTORICO, L.BDFILIAL, L.%5 AS BDCONC, "
                                   "L.BDCONCILIACAOPENDENTE, L.BDCHAVEONLINE")
                        .arg(l.debCre)
                        .arg(QLatin1String(l.conta), QLatin1String(l.contra), QLatin1String(l.terceiro),
                             QLatin1String(l.conc), comHistorico ? QStringLiteral("H.BDNOME") : QStringLiteral("NULL"));
        s += q.precisaCC ? QStringLiteral(", CC.BDCODTPCC, CC.BDVALOR AS BDVALORCC")
                         : QStringLiteral(", NULL AS BDCODTPCC, NULL AS BDVALORCC");
        s += q.precisaImob ? QStringLiteral(", I.BDCODEMPREENDIMENTO, I.BDCODIGOUNIIMOB")
                           : QStringLiteral(", NULL AS BDCODEMPREENDIMENTO, NULL AS BDCODIGOUNIIMOB");
        s += q.precisaRural ? QStringLiteral(", PR.BDCHAVE AS BDCHAVEPR, PR.BDCODIMOVRUR")
                            : QStringLiteral(", NULL AS BDCHAVEPR, NULL AS BDCODIMOVRUR");
        s += QStringLiteral(" FROM ZORV_EMPRESAS_TLAN L"
                            " LEFT JOIN ZORV_EMPRESAS_TLAN_COMPL X ON X.BDCODEMP = L.BDCODEMP AND X.BDCHAVE = L.BDCHAVE");
        if (comHistorico)
            s += QStringLiteral(" LEFT JOIN HIST_TPHI H ON H.BDCODHIST = L.BDCODHIST AND H.BDCODTPHI = L.BDCODTPHI");
        if (q.precisaCC)
            s += QStringLiteral(" LEFT JOIN ZORV_EMPRESAS_TLCC CC ON CC.BDCODEMP = L.BDCODEMP AND CC.BDCHAVE = L.BDCHAVE"
                                " AND CC.BDDEBCRE = %1")
                     .arg(l.debCre);
        if (q.precisaImob)
            s += QStringLiteral(" LEFT JOIN ZORV_EMPRESAS_TLINCORP I ON I.BDCODEMP = L.BDCODEMP AND I.BDCHAVE = L.BDCHAVE"
                                " AND I.BDDEBCRE = %1")
                     .arg(l.debCre);
        if (q.precisaRural)
            s += QStringLiteral(" LEFT JOIN ZORV_EMPRESAS_TLPR PR ON PR.BDCODEMP = L.BDCODEMP AND PR.BDCHAVE = L.BDCHAVE");
        }
        s += QStringLiteral(" WHERE L.BDCODEMP IN (%1) AND L.%2 IN (%3) AND L.BDDATA BETWEEN ? AND ?")
                 .arg(Sql::marcadores(q.empresas.size()), QLatin1String(l.conta), Sql::marcadores(q.codigosContas.size()));
        vincula(params, q.empresas);
        vincula(params, q.codigosContas);
        params << Dialect::dateValue(de) << Dialect::dateValue(ate);
        const QList<int> ls = livros(p.contabilizacao);
        if (!ls.isEmpty()) {
            s += QStringLiteral(" AND L.BDCONTABILIZACAO IN (%1)").arg(Sql::marcadores(ls.size()));
            vincula(params, ls);
        }
        if (periodo && p.ignoraZeramento) {
            s += QStringLiteral(" AND COALESCE(L.BDTIPOLAN, 0) <> ?");
            params << q.zeramento;
        }
        if (periodo && !q.tiposLan.isEmpty()) {
            s += QStringLiteral(" AND L.BDTIPOLAN IN (%1)").arg(Sql::marcadores(q.tiposLan.size()));
            vincula(params, q.tiposLan);
        }
        if (agrupado)
            s += QStringLiteral(" GROUP BY L.BDCODEMP, L.%1, L.BDDATA").arg(QLatin1String(l.conta));
        partes << s;
    }
    return partes.join(QStringLiteral(" UNION ALL "));
}

QString pad(qint64 v, int largura) { return QStringLiteral("%1").arg(v, largura, 10, QLatin1Char('0')); }

// A date column as the databases give it: "yyyy-MM-dd" text read digit by
// digit (one per row of a ledger: parsing it as text cost more than the
// rest of the row); any other form goes through the dialect.
// An integer column: the databases give 64-bit integers, read without the
// general conversion that toInt() goes through.
int inteiro(const QVariant &v) { return int(v.toLongLong()); }

QDate dataDaColuna(const QVariant &v)
{
    if (v.typeId() == QMetaType::QString) {
        const QString &t = *static_cast<const QString *>(v.constData());
        auto d = [&](int i) { return t.at(i).unicode() - u'0'; };
        auto digitos = [&](int de, int ate) {
            for (int i = de; i < ate; ++i)
                if (d(i) < 0 || d(i) > 9)
                    return false;
            return true;
        };
        if (t.size() >= 10 && t.at(4) == u'-' && t.at(7) == u'-' && digitos(0, 4) && digitos(5, 7) && digitos(8, 10)
            && (t.size() == 10 || !t.at(10).isDigit()))
            return QDate(d(0) * 1000 + d(1) * 100 + d(2) * 10 + d(3), d(5) * 10 + d(6), d(8) * 10 + d(9));
    }
    return Dialect::toDate(v);
}

class MontadorRazao {
public:
    MontadorRazao(Connection &c, const RazaoParametros &p) : m_c(c), m_p(p) { m_q.p = &p; }

    // Validates the arguments and loads the accounts; false when the range
    // holds no analytic account.
    bool preparar()
    {
        const RazaoParametros &p = m_p;
        m_q.empresas = listaInteiros(p.empresas, QStringLiteral("empresas"));
        if (m_q.empresas.isEmpty())
            throw ERazao(QStringLiteral("Informe a empresa do razão."));
        if (!p.dataInicial.isValid() || !p.dataFinal.isValid())
            throw ERazao(QStringLiteral("Informe as datas inicial e final do razão."));
        if (p.dataFinal < p.dataInicial)
            throw ERazao(QStringLiteral("A data final deve ser posterior ou igual à data inicial."));
        m_q.tiposLan = listaInteiros(p.tiposLancamento, QStringLiteral("tipos de lançamento"));
        m_q.participantes = listaInteiros(p.participantesSelecionados, QStringLiteral("participantes"));
        m_q.empreendimentos = listaInteiros(p.empreendimentos, QStringLiteral("empreendimentos"));
        m_q.unidades = listaInteiros(p.unidadesImobiliarias, QStringLiteral("unidades imobiliárias"));
        m_q.imoveis = listaInteiros(p.filtroImoveis, QStringLiteral("imóveis rurais"));
        m_q.grupoTipos = listaInteiros(p.grupoTipoLancamento, QStringLiteral("tipos de lançamento agrupados"));
        m_q.participantesSel = QSet<int>(m_q.participantes.begin(), m_q.participantes.end());
        m_q.empreendimentosSel = QSet<int>(m_q.empreendimentos.begin(), m_q.empreendimentos.end());
        m_q.unidadesSel = QSet<int>(m_q.unidades.begin(), m_q.unidades.end());
        m_q.imoveisSel = QSet<int>(m_q.imoveis.begin(), m_q.imoveis.end());
        m_q.grupoTiposSel = QSet<int>(m_q.grupoTipos.begin(), m_q.grupoTipos.end());
        m_q.zeramento = TTiposLancamentos::getCodigoTipoLancamento(tlZeramento);

        // Cost centres: the selector's fixed text, "0" (sides without split)
        // or a list of centres.
        const QString cc = p.centrosCusto.trimmed();
        if (!cc.isEmpty()) {
            m_q.filtroCC = true;
            if (cc.compare(RazaoParametros::CentrosCustoSelecionados(), Qt::CaseInsensitive) == 0) {
                QSqlQuery s = Sql::query(m_c, RazaoParametros::CentrosCustoSelecionados());
                while (s.next())
                    m_q.centros.insert(s.value(0).toInt());
            } else {
                for (int v : listaInteiros(cc, QStringLiteral("centros de custo")))
                    m_q.centros.insert(v);
            }
        }
        m_q.precisaCC = m_q.filtroCC || p.detalharCentroCusto;
        // Real-estate sides are kept in ZORV_EMPRESAS_TLINCORP; the owner of a
        // unit (mostrarProprietario) has no register here and is ignored.
        m_q.precisaImob = p.detalharEmpreendimento || p.detalharUnidadeImobiliaria || p.soSemEmpreendimento
                       || !m_q.empreendimentos.isEmpty() || !m_q.unidades.isEmpty();
        m_q.precisaRural = p.livroCaixaRural || p.semDadosProdutorRural || !m_q.imoveis.isEmpty();
        // With a secondary chart (planoSecundario) the range and the ledgers
        // are of its accounts; see carregarContasSecundario.

        m_q.empresaTela = p.empresa > 0 ? p.empresa : m_q.empresas.first();
        m_q.plano = TSaldosContabeis::PlanoDaEmpresa(m_c, m_q.empresaTela);
        return carregarContas();
    }

    Consulta &consulta() { return m_q; }

    // The opening balances (debit minus credit) of the given ledgers.
    void aberturas(std::map<ChaveRazao, Ledger> &ledgers)
    {
        if (m_p.ignoraSaldoAnterior || ledgers.empty())
            return;
        const QDate inicioMes(m_p.dataInicial.year(), m_p.dataInicial.month(), 1);
        const bool semKept = m_q.precisaImob; // the real-estate split of a side is not kept
        QDate desde = inicioMes;
        if (semKept)
            desde = QDate(1900, 1, 1);
        else
            aberturaMantida(ledgers);
        if (desde < m_p.dataInicial) {
            Lados lados = lerLados(desde, m_p.dataInicial.addDays(-1), false);
            for (const Lado &l : lados) {
                auto it = ledgers.find(chaveDe(l));
                if (it == ledgers.end())
                    continue;
                it->second.abertura += l.lado == 0 ? l.valor : -l.valor;
            }
        }
    }

    // The entry sides between two dates, filtered and split as asked.
    Lados lerLados(const QDate &de, const QDate &ate, bool periodo)
    {
        QVariantList params;
        const QString sql = sqlLados(m_q, de, ate, periodo, params);
        QSqlQuery s = Sql::query(m_c, sql, params);
        Lados out;
        // A side with splits comes once per split; its remainder (value not
        // split) belongs to "no cost centre".
        std::map<std::tuple<int, qint64, int>, std::pair<Lado, Currency>> restos;
        while (s.next()) {
            Lado l;
            l.empresa = inteiro(s.value(0));
            l.chave = s.value(1).toLongLong();
            l.data = dataDaColuna(s.value(2));
            l.lado = inteiro(s.value(3));
            l.conta = inteiro(s.value(4));
            l.contra = inteiro(s.value(5));
            l.terceiro = inteiro(s.value(6));
            l.valor = Currency::fromRaw(s.value(7).toLongLong());
            l.tipoLan = inteiro(s.value(8));
            l.transacao = s.value(9).toLongLong();
            l.lote = s.value(10).toString();
            l.documento = s.value(11).toString();
            const QString curto = s.value(12).toString();
            const QString longo = s.value(13).toString();
            l.complemento = curto.isEmpty() ? longo : curto;
            l.codHist = inteiro(s.value(14));
            l.codTphi = inteiro(s.value(15));
            l.historico = s.value(16).toString();
            l.filial = inteiro(s.value(17));
            l.conciliado = s.value(18).toString().compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0;
            l.pendente = inteiro(s.value(19));
            l.chaveOnline = s.value(20).toString();
            const QVariant tpcc = s.value(21);
            l.empreendimento = inteiro(s.value(23));
            l.unidade = inteiro(s.value(24));
            if (!aceitarLado(l, s.value(25), s.value(26), periodo))
                continue;
            if (!m_q.precisaCC) {
                out.push_back(std::move(l));
                continue;
            }
            if (tpcc.isNull()) {
                l.tpcc = 0;
                aceitarCC(l, out);
                continue;
            }
            auto chave = std::make_tuple(l.empresa, l.chave, l.lado);
            auto it = restos.find(chave);
            if (it == restos.end())
                it = restos.emplace(chave, std::make_pair(l, l.valor)).first;
            l.tpcc = tpcc.toInt();
            l.valor = Currency::fromRaw(s.value(22).toLongLong());
            it->second.second -= l.valor;
            aceitarCC(l, out);
        }
        for (auto &[k, resto] : restos) {
            if (!resto.second.isPositive())
                continue;
            Lado r = resto.first;
            r.tpcc = 0;
            r.valor = resto.second;
            aceitarCC(r, out);
        }
        historicos(out);
        return out;
    }

    // The names of the histories of the sides (HIST_TPHI), looked up once
    // each for the whole ledger (it is read in parts).
    void historicos(Lados &lados)
    {
        QList<QPair<int, int>> faltam;
        for (const Lado &l : lados)
            if (l.codTphi > 0 && !m_historicos.contains({l.codHist, l.codTphi})) {
                m_historicos.insert({l.codHist, l.codTphi}, QString());
                faltam << qMakePair(l.codHist, l.codTphi);
            }
        if (!faltam.isEmpty()) {
            Sql::Statement st(m_c, QStringLiteral("SELECT BDNOME FROM HIST_TPHI WHERE BDCODHIST = ? AND BDCODTPHI = ?"));
            for (const auto &k : faltam) {
                st.exec({k.first, k.second});
                if (st.next())
                    m_historicos[k] = st.value(0).toString();
            }
        }
        for (Lado &l : lados)
            if (l.codTphi > 0)
                l.historico = m_historicos.value({l.codHist, l.codTphi});
    }

    // While alive, the queries of the montador read only one unit of the
    // ledger: one account (the secondary account's company accounts over a
    // secondary chart) and, with a ledger per company, one company.
    class Restricao {
    public:
        Restricao(MontadorRazao &m, const ChaveRazao &u) : m_m(m), m_empresas(m.m_q.empresas), m_contas(m.m_q.codigosContas)
        {
            if (m.porEmpresa())
                m.m_q.empresas = {u.empresa};
            QList<int> contas;
            if (m.m_q.secundaria.isEmpty())
                contas << u.conta;
            else
                for (int c : m_contas)
                    if (m.m_q.secundaria.value(c) == u.conta)
                        contas << c;
            m.m_q.codigosContas = contas;
        }
        ~Restricao()
        {
            m_m.m_q.empresas = m_empresas;
            m_m.m_q.codigosContas = m_contas;
        }
        Restricao(const Restricao &) = delete;
        Restricao &operator=(const Restricao &) = delete;

    private:
        MontadorRazao &m_m;
        QList<int> m_empresas, m_contas;
    };

    // Whether a ledger is one account (per company when asked) whose sides
    // need nothing but the statement's own filters: then its totals are the
    // statement's sums and its rows can be read a window of days at a time.
    // Splits by participant, cost centre or development, grouped entry
    // types, counterparts of transactions and the filters applied side by
    // side here need the account's sides together.
    bool ledgerSimples() const
    {
        const RazaoParametros &p = m_p;
        return !m_q.precisaCC && !m_q.precisaImob && !m_q.precisaRural && !p.dcDoisLancamentos
            && m_q.grupoTiposSel.isEmpty() && !p.detalharParticipante && !p.agruparPorCNPJ && !p.agruparPorCPF
            && p.participanteInicial <= 0 && p.participanteFinal <= 0 && m_q.participantesSel.isEmpty()
            && !p.tipoConciliacao.filtra();
    }

    // Per unit of the ledger (company when per company, account as the
    // ledger shows it) and day of the period: the statement's rows and the
    // sums of their debit and credit sides. One grouped statement; nothing
    // of the sides themselves is kept.
    struct Movimento {
        Currency debito, credito;
        std::map<QDate, int> dias;
    };
    std::map<ChaveRazao, Movimento> movimentoPorDia()
    {
        QVariantList params;
        const QString sql = sqlLados(m_q, m_p.dataInicial, m_p.dataFinal, true, params, false, true);
        QSqlQuery s = Sql::query(m_c, sql, params);
        std::map<ChaveRazao, Movimento> out;
        while (s.next()) {
            ChaveRazao k;
            k.empresa = porEmpresa() ? inteiro(s.value(0)) : 0;
            const int conta = inteiro(s.value(1));
            k.conta = m_q.secundaria.isEmpty() ? conta : m_q.secundaria.value(conta, conta);
            Movimento &mv = out[k];
            const Currency soma = Currency::fromRaw(s.value(5).toLongLong());
            (inteiro(s.value(2)) == 0 ? mv.debito : mv.credito) += soma;
            mv.dias[dataDaColuna(s.value(3))] += inteiro(s.value(4));
        }
        return out;
    }

    ChaveRazao chaveDe(const Lado &l) const
    {
        ChaveRazao k;
        k.empresa = porEmpresa() ? l.empresa : 0;
        k.conta = m_q.secundaria.isEmpty() ? l.conta : m_q.secundaria.value(l.conta, l.conta);
        if (m_p.detalharParticipante || m_p.agruparPorCNPJ || m_p.agruparPorCPF)
            k.terceiro = chaveTerceiro(l.terceiro);
        if (m_p.detalharCentroCusto)
            k.tpcc = l.tpcc;
        if (m_p.detalharEmpreendimento || m_p.detalharUnidadeImobiliaria)
            k.empreendimento = l.empreendimento;
        if (m_p.detalharUnidadeImobiliaria)
            k.unidade = l.unidade;
        return k;
    }

    // The text that orders ledgers: company first when printing by company,
    // group with the nature order, classification or name, then the rest.
    QString ordemDe(const ChaveRazao &k, int empresaLinha) const
    {
        const ContaRazao &c = m_q.contas[m_q.indiceConta.value(k.conta)];
        QStringList partes;
        const bool empresaPrimeiro = m_p.ordemImpressao == oiEmpresa;
        if (empresaPrimeiro)
            partes << pad(empresaLinha, 9);
        if (m_p.ordemNatureza)
            partes << QString::number(c.grupo);
        if (m_p.ordemContas == 1)
            partes << c.nome.toUpper() << c.classificacao;
        else
            partes << c.classificacao;
        if (porEmpresa() && !empresaPrimeiro)
            partes << pad(empresaLinha, 9);
        partes << k.terceiro << pad(k.tpcc, 9) << pad(k.empreendimento, 9) << pad(k.unidade, 9);
        return partes.join(QChar(1));
    }

    // One ledger per company: detail by branch, or printing by company.
    bool porEmpresa() const { return m_p.detalharFilial || m_p.ordemImpressao == oiEmpresa; }

    const ContaRazao &conta(int codigo) const { return m_q.contas[m_q.indiceConta.value(codigo)]; }

    Participante participante(int codigo)
    {
        carregarParticipantes({codigo});
        return m_participantes.value(codigo);
    }
    // One already loaded by carregarParticipantes (empty when unknown).
    Participante participanteCarregado(int codigo) const { return m_participantes.value(codigo); }

    void carregarParticipantes(const QList<int> &codigos)
    {
        QList<int> faltam;
        QSet<int> vistos;
        for (int c : codigos)
            if (c > 0 && !m_participantes.contains(c) && !vistos.contains(c)) {
                vistos.insert(c);
                faltam << c;
            }
        for (qsizetype i = 0; i < faltam.size(); i += 500) {
            const QList<int> bloco = faltam.mid(i, 500);
            QVariantList params;
            vincula(params, bloco);
            QSqlQuery s = Sql::query(m_c,
                                     QStringLiteral("SELECT BDCODTER, BDNOMETER, BDCGCTER FROM TTERCEIRO WHERE BDCODTER IN (%1)")
                                         .arg(Sql::marcadores(bloco.size())),
                                     params);
            while (s.next())
                m_participantes.insert(s.value(0).toInt(), {s.value(1).toString(), s.value(2).toString()});
            for (int c : bloco)
                if (!m_participantes.contains(c))
                    m_participantes.insert(c, {});
        }
    }

    // Counterparts of single-sided entries closing a transaction with one
    // opposite single-sided entry ("D/C em dois lançamentos").
    void contrapartidasDeTransacao(Lados &lados)
    {
        QSet<qint64> transacoes;
        for (const Lado &l : lados)
            if (l.contra == 0 && l.transacao > 0)
                transacoes.insert(l.transacao);
        if (transacoes.isEmpty())
            return;
        // (company, transaction) → its entries' (debit, credit).
        std::map<std::pair<int, qint64>, std::vector<std::pair<int, int>>> porTransacao;
        const QList<qint64> lista(transacoes.begin(), transacoes.end());
        for (qsizetype i = 0; i < lista.size(); i += 500) {
            const QList<qint64> bloco = lista.mid(i, 500);
            QVariantList params;
            vincula(params, m_q.empresas);
            for (qint64 t : bloco)
                params << t;
            QSqlQuery s = Sql::query(m_c,
                                     QStringLiteral("SELECT BDCODEMP, BDTRANSACAO, COALESCE(BDDEBITO, 0), COALESCE(BDCREDITO, 0) "
                                                    "FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP IN (%1) AND BDTRANSACAO IN (%2)")
                                         .arg(Sql::marcadores(m_q.empresas.size()), Sql::marcadores(bloco.size())),
                                     params);
            while (s.next())
                porTransacao[{s.value(0).toInt(), s.value(1).toLongLong()}].push_back({s.value(2).toInt(), s.value(3).toInt()});
        }
        for (Lado &l : lados) {
            if (l.contra != 0 || l.transacao <= 0)
                continue;
            auto it = porTransacao.find({l.empresa, l.transacao});
            if (it != porTransacao.end())
                l.contra = TContasPlanosMGR::ContraPartidaDaTransacao(it->second, l.lado);
        }
    }

    // Entries of the grouped types: one row per ledger, day, side and type.
    void agrupar(Lados &lados)
    {
        if (m_q.grupoTiposSel.isEmpty())
            return;
        Lados out;
        std::map<std::tuple<ChaveRazao, QDate, int, int>, size_t> onde;
        for (Lado &l : lados) {
            if (!m_q.grupoTiposSel.contains(l.tipoLan)) {
                out.push_back(std::move(l));
                continue;
            }
            const auto k = std::make_tuple(chaveDe(l), l.data, l.lado, l.tipoLan);
            auto it = onde.find(k);
            if (it == onde.end()) {
                Lado g = l;
                g.contra = 0;
                g.documento.clear();
                g.lote.clear();
                g.transacao = 0;
                g.codHist = g.codTphi = 0;
                g.historico.clear();
                g.complemento = QStringLiteral("Lançamentos agrupados: %1").arg(TTiposLancamentos::getNomeTipoLancamento(l.tipoLan));
                onde.emplace(k, out.size());
                out.push_back(std::move(g));
            } else {
                Lado &g = out[it->second];
                g.valor += l.valor;
                g.chave = std::min(g.chave, l.chave);
                ++g.qtdAgrupados;
            }
        }
        lados = std::move(out);
    }

private:
    // The company's accounts mapped onto the secondary accounts of the range;
    // unmapped accounts are left out (the screens offer to map them first).
    bool carregarContasSecundario()
    {
        for (const auto &s : TZORV_PREPARACAO_TPLA_SECUNDARIOMGR::ContasRazao(m_c, m_q.empresaTela, m_q.plano,
                                                                              m_p.planoSecundario, m_p.contaInicial,
                                                                              m_p.contaFinal)) {
            if (!m_q.indiceConta.contains(s.contaSecundaria)) {
                m_q.indiceConta.insert(s.contaSecundaria, int(m_q.contas.size()));
                m_q.contas.push_back({s.contaSecundaria, s.classificacao, s.nome, s.grupo});
            }
            m_q.secundaria.insert(s.conta, s.contaSecundaria);
            m_q.codigosContas << s.conta;
        }
        return !m_q.contas.empty();
    }

    bool carregarContas()
    {
        if (m_p.planoSecundario > 0)
            return carregarContasSecundario();
        QString clIni, clFin;
        if (m_p.contaInicial > 0) {
            clIni = Sql::scalar(m_c, QStringLiteral("SELECT BDCTALON FROM PLANOS_TPLA WHERE BDCODPLAPADRAO = ? AND BDCODTPLA = ?"),
                                {m_q.plano, m_p.contaInicial})
                        .toString();
            if (clIni.isEmpty())
                return false;
        }
        if (m_p.contaFinal > 0) {
            clFin = Sql::scalar(m_c, QStringLiteral("SELECT BDCTALON FROM PLANOS_TPLA WHERE BDCODPLAPADRAO = ? AND BDCODTPLA = ?"),
                                {m_q.plano, m_p.contaFinal})
                        .toString();
            if (clFin.isEmpty())
                return false;
        }
        QSqlQuery s = Sql::query(m_c,
                                 QStringLiteral("SELECT BDCODTPLA, BDCTALON, BDNOMCTA, COALESCE(BDGRUPOCTA, 0) FROM PLANOS_TPLA "
                                                "WHERE BDCODPLAPADRAO = ? AND BDTIPCTA <> 0"),
                                 {m_q.plano});
        const QString raizFin = clFin + QLatin1Char('.');
        while (s.next()) {
            ContaRazao c{s.value(0).toInt(), s.value(1).toString(), s.value(2).toString(), s.value(3).toInt()};
            if (!clIni.isEmpty() && c.classificacao < clIni)
                continue;
            if (!clFin.isEmpty() && c.classificacao > clFin && !c.classificacao.startsWith(raizFin))
                continue;
            m_q.indiceConta.insert(c.codigo, int(m_q.contas.size()));
            m_q.codigosContas << c.codigo;
            m_q.contas.push_back(std::move(c));
        }
        return !m_q.contas.empty();
    }

    QString chaveTerceiro(int terceiro)
    {
        if (terceiro <= 0)
            return QString();
        if (m_p.agruparPorCNPJ || m_p.agruparPorCPF) {
            const QString doc = fSohNumeros(participante(terceiro).documento);
            if (m_p.agruparPorCNPJ && doc.size() == 14)
                return QStringLiteral("CNPJ") + doc.left(8);
            if (m_p.agruparPorCPF && doc.size() == 11)
                return QStringLiteral("CPF") + doc;
        }
        return pad(terceiro, 9);
    }

    QString chaveTerceiro(int terceiro) const { return const_cast<MontadorRazao *>(this)->chaveTerceiro(terceiro); }

    // The filters of one side that do not depend on the cost centre.
    bool aceitarLado(const Lado &l, const QVariant &chavePR, const QVariant &imovel, bool periodo)
    {
        const RazaoParametros &p = m_p;
        if (p.participanteInicial > 0 && l.terceiro < p.participanteInicial)
            return false;
        if (p.participanteFinal > 0 && l.terceiro > p.participanteFinal)
            return false;
        if (!m_q.participantesSel.isEmpty() && !m_q.participantesSel.contains(l.terceiro))
            return false;
        if (p.soSemEmpreendimento && l.empreendimento != 0)
            return false;
        if (!m_q.empreendimentosSel.isEmpty() && !m_q.empreendimentosSel.contains(l.empreendimento))
            return false;
        if (!m_q.unidadesSel.isEmpty() && !m_q.unidadesSel.contains(l.unidade))
            return false;
        if (!periodo)
            return true;
        if (p.tipoConciliacao.filtra()) {
            const bool pendente = l.pendente == 3 || l.pendente == (l.lado == 0 ? 1 : 2);
            const bool ok = (p.tipoConciliacao.contains(trConciliados) && l.conciliado)
                         || (p.tipoConciliacao.contains(trPendentes) && pendente)
                         || (p.tipoConciliacao.contains(trNaoConciliados) && !l.conciliado && !pendente);
            if (!ok)
                return false;
        }
        if ((p.livroCaixaRural || p.semDadosProdutorRural) && chavePR.isNull())
            return false;
        if (!m_q.imoveisSel.isEmpty() && !m_q.imoveisSel.contains(imovel.toInt()))
            return false;
        return true;
    }

    void aceitarCC(Lado &l, Lados &out)
    {
        if (m_q.filtroCC) {
            if (!m_q.centros.contains(l.tpcc))
                return;
        } else if (m_p.detalharCentroCusto && l.tpcc == 0 && !m_p.lancamentoSemCC) {
            return;
        }
        out.push_back(l);
    }

    // Kept balances before the first month, per ledger.
    void aberturaMantida(std::map<ChaveRazao, Ledger> &ledgers)
    {
        const int mes = m_p.dataInicial.year() * 100 + m_p.dataInicial.month();
        QList<int> contas;
        for (const auto &[k, lg] : ledgers)
            if (!contas.contains(k.conta))
                contas << k.conta;
        if (!m_q.secundaria.isEmpty()) {
            // The kept balances are of the company's accounts.
            const QSet<int> secundarias(contas.begin(), contas.end());
            contas.clear();
            for (int c : m_q.codigosContas)
                if (secundarias.contains(m_q.secundaria.value(c)))
                    contas << c;
        }
        const QList<int> ls = livros(m_p.contabilizacao);
        auto filtroComum = [&](QVariantList &params) {
            QString w = QStringLiteral(" WHERE BDCODEMP IN (%1) AND BDCODTPLA IN (%2) AND BDANOMES < ?")
                            .arg(Sql::marcadores(m_q.empresas.size()), Sql::marcadores(contas.size()));
            vincula(params, m_q.empresas);
            vincula(params, contas);
            params << mes;
            if (!ls.isEmpty()) {
                w += QStringLiteral(" AND BDCONTABILIZACAO IN (%1)").arg(Sql::marcadores(ls.size()));
                vincula(params, ls);
            }
            return w;
        };
        auto soma = [&](const ChaveRazao &k, Currency deb, Currency cre) {
            auto it = ledgers.find(k);
            if (it != ledgers.end())
                it->second.abertura += deb - cre;
        };
        // Totals per company, account and participant.
        std::map<std::tuple<int, int, int>, Currency> total;
        {
            QVariantList params;
            const QString w = filtroComum(params);
            QSqlQuery s = Sql::query(m_c,
                                     QStringLiteral("SELECT BDCODEMP, BDCODTPLA, BDCODTERCEIRO, SUM(BDVLRDEB), SUM(BDVLRCRE) "
                                                    "FROM ZORV_SALDOS")
                                         + w + QStringLiteral(" GROUP BY BDCODEMP, BDCODTPLA, BDCODTERCEIRO"),
                                     params);
            while (s.next()) {
                Lado l;
                l.empresa = s.value(0).toInt();
                l.conta = s.value(1).toInt();
                l.terceiro = s.value(2).toInt();
                if (!aceitarLado(l, QVariant(), QVariant(), false))
                    continue;
                const Currency deb = Currency::fromRaw(s.value(3).toLongLong());
                const Currency cre = Currency::fromRaw(s.value(4).toLongLong());
                if (!m_q.precisaCC) {
                    soma(chaveDe(l), deb, cre);
                } else {
                    // Without participants in the cost-centre balances, the
                    // part without centre is the account's total less its splits.
                    total[{l.empresa, l.conta, 0}] += deb - cre;
                }
            }
        }
        if (!m_q.precisaCC)
            return;
        std::map<std::pair<int, int>, Currency> somaCC;
        QVariantList params;
        const QString w = filtroComum(params);
        QSqlQuery s = Sql::query(m_c,
                                 QStringLiteral("SELECT BDCODEMP, BDCODTPLA, BDCODTPCC, SUM(BDVLRDEB), SUM(BDVLRCRE) FROM ZORV_SALDOS_CC")
                                     + w + QStringLiteral(" GROUP BY BDCODEMP, BDCODTPLA, BDCODTPCC"),
                                 params);
        while (s.next()) {
            Lado l;
            l.empresa = s.value(0).toInt();
            l.conta = s.value(1).toInt();
            l.tpcc = s.value(2).toInt();
            const Currency saldo = Currency::fromRaw(s.value(3).toLongLong()) - Currency::fromRaw(s.value(4).toLongLong());
            somaCC[{l.empresa, l.conta}] += saldo;
            Lados aceitos;
            aceitarCC(l, aceitos);
            if (!aceitos.empty())
                soma(chaveDe(l), saldo, Currency());
        }
        for (const auto &[k, saldo] : total) {
            Lado l;
            l.empresa = std::get<0>(k);
            l.conta = std::get<1>(k);
            l.tpcc = 0;
            const Currency resto = saldo - somaCC[{l.empresa, l.conta}];
            Lados aceitos;
            aceitarCC(l, aceitos);
            if (!aceitos.empty())
                soma(chaveDe(l), resto, Currency());
        }
    }

    Connection &m_c;
    const RazaoParametros &m_p;
    Consulta m_q;
    QHash<int, Participante> m_participantes;
    QHash<QPair<int, int>, QString> m_historicos;
};

// The columns of the ledger rows, in the order AppendRecord fills them.
enum Col {
    cOrdem, cOrdSaldo, cCodEmp, cEmpresa, cConta, cClassificacao, cNomeConta, cGrupoConta, cTerceiro, cNomeTerceiro,
    cCnpjPart, cTpcc, cEmpreendimento, cUnidImob, cChave, cData, cRef, cDebCre, cDcto, cLote, cTransacao, cCodHist,
    cCodTphi, cHistorico, cCompl, cHistCompl, cContra, cDebito, cCredito, cSaldoAnterior, cSaldo, cDC, cTipoLan,
    cFilial, cConciliado, cPendente, cChaveOnline, cQtdAgrupados, cTotalDebito, cTotalCredito, cSaldoFinal, cNumCols
};

// The columns every row of a ledger repeats.
constexpr int kColunasDoLedger[] = {cOrdem,         cCodEmp,     cConta,   cClassificacao,  cNomeConta,
                                    cGrupoConta,    cTerceiro,   cNomeTerceiro, cCnpjPart,  cTpcc,
                                    cEmpreendimento, cUnidImob,  cTotalDebito,  cTotalCredito, cSaldoFinal};

void definirCampos(ClientDataSet &ds)
{
    struct Def {
        const char *nome;
        FieldType tipo;
    };
    static const Def defs[cNumCols] = {
        {"BDORDEM", FieldType::String},        {"BDORDSALDO", FieldType::Integer},   {"BDCODEMP", FieldType::Integer},
        {"BDEMPRESA", FieldType::Integer},     {"BDCONTA", FieldType::Integer},      {"BDCLASSIFICACAO", FieldType::String},
        {"BDNOME_CONTA", FieldType::String},   {"BDGRUPOCONTA", FieldType::Integer}, {"BDCOD_TERCEIRO_CONTA", FieldType::Integer},
        {"BDNOME_TERCEIRO", FieldType::String},{"BDCNPJPART", FieldType::String},    {"BDCODTPCC", FieldType::Integer},
        {"BDEMPREENDIMENTO", FieldType::Integer}, {"BDUNIDIMOB", FieldType::Integer}, {"BDCHAVE", FieldType::Integer},
        {"BDDATA", FieldType::Date},           {"BDREF", FieldType::Integer},        {"BDDEBCRE", FieldType::Integer},
        {"BDDCTO", FieldType::String},         {"BDLOTE", FieldType::String},        {"BDTRANSACAO", FieldType::Integer},
        {"BDCODHIST", FieldType::Integer},     {"BDCODTPHI", FieldType::Integer},    {"BDHISTORICO", FieldType::String},
        {"BDCOMPL", FieldType::Memo},          {"BDHISTCOMPL", FieldType::Memo},     {"BDCONTRA", FieldType::Integer},
        {"BDDEBITO", FieldType::Currency},     {"BDCREDITO", FieldType::Currency},   {"BDSALDOANTERIOR", FieldType::Currency},
        {"BDSALDO", FieldType::Currency},      {"BDDC", FieldType::String},          {"BDTIPOLAN", FieldType::Integer},
        {"BDFILIAL", FieldType::Integer},      {"BDCONCILIADO", FieldType::String},  {"BDCONCILIACAOPENDENTE", FieldType::Integer},
        {"BDCHAVEONLINE", FieldType::String},  {"BDQTDAGRUPADOS", FieldType::Integer},{"BDTOTALDEBITO", FieldType::Currency},
        {"BDTOTALCREDITO", FieldType::Currency}, {"BDSALDOFINAL", FieldType::Currency},
    };
    ds.Close();
    ds.SetProvider(std::shared_ptr<DataSetProvider>());
    ds.ClearFieldDefs();
    for (const Def &d : defs)
        ds.AddFieldDef(QString::fromLatin1(d.nome), d.tipo);
    ds.CreateDataSet();
    ds.SetLogChanges(false);
}

QString historicoComplemento(const QString &historico, const QString &complemento)
{
    if (historico.isEmpty())
        return complemento;
    if (complemento.isEmpty())
        return historico;
    return historico + QLatin1Char(' ') + complemento;
}

// The fixed part of the rows of one ledger (account, participant, …), in
// stored form; the other columns null.
void cabecalho(QVariant *v, const Ledger &lg, const ContaRazao &c, int codEmp, const Participante &part)
{
    v[cOrdem] = lg.ordem;
    v[cCodEmp] = qlonglong(codEmp);
    v[cConta] = qlonglong(c.codigo);
    v[cClassificacao] = c.classificacao;
    v[cNomeConta] = c.nome;
    v[cGrupoConta] = qlonglong(c.grupo);
    v[cTerceiro] = qlonglong(lg.terceiroCodigo);
    v[cNomeTerceiro] = part.nome;
    v[cCnpjPart] = part.documento;
    v[cTpcc] = qlonglong(lg.chave.tpcc);
    v[cEmpreendimento] = qlonglong(lg.chave.empreendimento);
    v[cUnidImob] = qlonglong(lg.chave.unidade);
}

// Builds the rows of the ledgers in their stored form (Integer as
// qlonglong), straight into a flat buffer of cNumCols values per row:
// per-field setters would convert and check every value again.
class Linhas {
public:
    explicit Linhas(const RazaoParametros &p) : m_p(p) {}

    // The fixed part of a ledger's rows, with its totals.
    void base(QVariant *b, const Ledger &lg, const ContaRazao &conta, int codEmp, const Participante &part,
              Currency deb, Currency cre) const
    {
        cabecalho(b, lg, conta, codEmp, part);
        const Currency final = lg.abertura + deb - cre;
        b[cTotalDebito] = moeda(deb);
        b[cTotalCredito] = moeda(cre);
        b[cSaldoFinal] = moeda(final * sinal(conta));
    }

    void abertura(std::vector<QVariant> &out, const QVariant *b, int codEmp, Currency aberturaDC, int sinal) const
    {
        const auto a = nova(out, b);
        a[cOrdSaldo] = m_zero;
        a[cEmpresa] = inteiro(codEmp);
        a[cData] = m_p.dataInicial;
        a[cRef] = inteiro(m_p.dataInicial.year() * 100 + m_p.dataInicial.month());
        a[cHistorico] = m_saldoAnterior;
        a[cHistCompl] = m_saldoAnterior;
        a[cSaldoAnterior] = moeda(aberturaDC * sinal);
        a[cSaldo] = moeda(aberturaDC * sinal);
        a[cDC] = dc(aberturaDC);
        a[cQtdAgrupados] = m_zero;
    }

    // One entry side; saldo (debit minus credit) moves on by it.
    void lado(std::vector<QVariant> &out, const QVariant *b, const Lado &l, Currency &saldo, int sinal,
              const Participante *daLinha) const
    {
        const auto r = nova(out, b);
        r[cOrdSaldo] = m_um;
        r[cEmpresa] = inteiro(l.empresa);
        r[cChave] = inteiro(l.chave);
        r[cData] = l.data;
        r[cRef] = inteiro(l.data.year() * 100 + l.data.month());
        r[cDebCre] = l.lado == 0 ? m_zero : m_um;
        r[cDcto] = l.documento;
        r[cLote] = l.lote;
        r[cTransacao] = inteiro(l.transacao);
        r[cCodHist] = inteiro(l.codHist);
        r[cCodTphi] = inteiro(l.codTphi);
        r[cHistorico] = l.historico;
        r[cCompl] = l.complemento;
        r[cHistCompl] = historicoComplemento(l.historico, l.complemento);
        r[cContra] = inteiro(l.contra);
        if (daLinha) {
            // Ledgers not split by participant still show the row's own.
            r[cTerceiro] = inteiro(l.terceiro);
            r[cNomeTerceiro] = daLinha->nome;
            r[cCnpjPart] = daLinha->documento;
        }
        r[cTpcc] = inteiro(l.tpcc);
        r[cSaldoAnterior] = moeda(saldo * sinal);
        if (l.lado == 0) {
            r[cDebito] = moeda(l.valor);
            saldo += l.valor;
        } else {
            r[cCredito] = moeda(l.valor);
            saldo -= l.valor;
        }
        r[cSaldo] = moeda(saldo * sinal);
        r[cDC] = dc(saldo);
        r[cTipoLan] = inteiro(l.tipoLan);
        r[cFilial] = inteiro(l.filial);
        r[cConciliado] = l.conciliado ? m_verdadeiro : m_falso;
        r[cPendente] = inteiro(l.pendente);
        r[cChaveOnline] = l.chaveOnline;
        r[cQtdAgrupados] = inteiro(l.qtdAgrupados);
        r[cEmpreendimento] = inteiro(l.empreendimento);
        r[cUnidImob] = inteiro(l.unidade);
    }

    // debit-minus-credit → as the account's nature reads it.
    static int sinal(const ContaRazao &conta) { return conta.credora() ? -1 : 1; }

private:
    static QVariant inteiro(qint64 v) { return QVariant(qlonglong(v)); }
    static QVariant moeda(Currency v) { return QVariant::fromValue(v); }
    const QVariant &dc(Currency debitoMenosCredito) const
    {
        return m_letras[debitoMenosCredito.isPositive() ? 1 : debitoMenosCredito.isNegative() ? 2 : 0];
    }
    static std::vector<QVariant>::iterator nova(std::vector<QVariant> &out, const QVariant *b)
    {
        const std::size_t inicio = out.size();
        out.resize(inicio + cNumCols);
        const auto r = out.begin() + std::ptrdiff_t(inicio);
        for (int c : kColunasDoLedger)
            r[c] = b[c];
        return r;
    }

    const RazaoParametros &m_p;
    const QVariant m_saldoAnterior{QStringLiteral("Saldo anterior")};
    const QVariant m_zero{qlonglong(0)}, m_um{qlonglong(1)};
    const QVariant m_verdadeiro{QStringLiteral("TRUE")}, m_falso{QStringLiteral("FALSE")};
    const QVariant m_letras[3] = {QVariant(QString()), QVariant(QStringLiteral("D")), QVariant(QStringLiteral("C"))};
};

} // namespace

// The rows of one ledger query, produced in order a packet at a time.
class RazaoProdutor {
public:
    virtual ~RazaoProdutor() = default;
    virtual bool temMais() const = 0;
    // Appends up to n rows (cNumCols values each) to out; answers how many.
    virtual int produzir(int n, std::vector<QVariant> &out) = 0;
};

namespace {

// The ledger is read unit by unit (an account, per company when the ledgers
// are per company), in the order of the ledgers. A unit whose ledger is the
// account alone (MontadorRazao::ledgerSimples) is read a window of days at
// a time, each window of about a packet of rows, its totals known beforehand
// from the grouped statement; any other unit is read whole, split into its
// ledgers and given out from a buffer. What is held at once is therefore a
// window (or the largest such unit), never the ledger.
// While a ledger streams, the SQLite page cache of its connection is held
// to a few megabytes. A ledger reads every page of the company's year once
// (the grouped statement, then each account's sides by its index), so pages
// it keeps are seldom read again; a cache allowed to fill would grow with
// the size of the database rather than with the window the ledger holds.
// The operating system keeps the file's pages, so a page read again costs a
// copy, not a disk read. The connection's own size comes back when the
// ledger ends (or is dropped).
class CacheDaLeitura {
public:
    static constexpr int kCacheKb = 4096;

    explicit CacheDaLeitura(Connection &c) : m_c(c)
    {
        if (!c.dialect().isSQLite())
            return;
        m_anterior = Sql::scalar(c, QStringLiteral("PRAGMA cache_size"));
        if (!m_anterior.isNull() && (m_anterior.toLongLong() < 0 ? -m_anterior.toLongLong() > kCacheKb
                                                                  : m_anterior.toLongLong() > kCacheKb / 4))
            Sql::exec(c, QStringLiteral("PRAGMA cache_size = -%1").arg(kCacheKb));
        else
            m_anterior = QVariant();
    }
    ~CacheDaLeitura()
    {
        if (m_anterior.isNull())
            return;
        try {
            // PRAGMA takes no bound value; the number is the one read above.
            Sql::exec(m_c, QStringLiteral("PRAGMA cache_size = %1").arg(m_anterior.toLongLong()));
        } catch (...) {
            // A connection that fails now fails its next statement as well.
        }
    }
    CacheDaLeitura(const CacheDaLeitura &) = delete;
    CacheDaLeitura &operator=(const CacheDaLeitura &) = delete;

private:
    Connection &m_c;
    QVariant m_anterior;
};

class ProdutorRazao final : public RazaoProdutor {
public:
    ProdutorRazao(Connection &c, const RazaoParametros &p, int janela)
        : m_cache(c), m_p(p), m_m(c, m_p), m_linhas(m_p), m_janela(std::max(1, janela))
    {
    }

    // False when the range holds no account or the period no side.
    bool iniciar()
    {
        if (!m_m.preparar())
            return false;
        m_simples = m_m.ledgerSimples();
        std::map<ChaveRazao, MontadorRazao::Movimento> mov = m_m.movimentoPorDia();
        if (mov.empty())
            return false;
        std::map<ChaveRazao, Ledger> ledgers;
        for (auto &[k, mv] : mov) {
            Unidade u;
            u.chave = k;
            u.ordem = m_m.ordemDe(k, k.empresa);
            if (m_simples) {
                u.debito = mv.debito;
                u.credito = mv.credito;
                for (const auto &[d, n] : mv.dias)
                    u.dias.push_back({d, n});
                Ledger lg;
                lg.chave = k;
                ledgers.emplace(k, std::move(lg));
            }
            m_unidades.push_back(std::move(u));
        }
        std::sort(m_unidades.begin(), m_unidades.end(),
                  [](const Unidade &a, const Unidade &b) { return a.ordem < b.ordem; });
        if (m_simples) {
            m_m.aberturas(ledgers);
            for (Unidade &u : m_unidades)
                u.abertura = ledgers[u.chave].abertura;
        }
        return true;
    }

    bool temMais() const override { return m_pos < m_buffer.size() || m_lendo || m_proxima < m_unidades.size(); }

    int produzir(int n, std::vector<QVariant> &out) override
    {
        int feitas = 0;
        while (feitas < n) {
            if (m_pos < m_buffer.size()) {
                const std::size_t linhas = std::min<std::size_t>(std::size_t(n - feitas), (m_buffer.size() - m_pos) / cNumCols);
                const auto de = m_buffer.begin() + std::ptrdiff_t(m_pos);
                const auto ate = de + std::ptrdiff_t(linhas * cNumCols);
                out.insert(out.end(), std::make_move_iterator(de), std::make_move_iterator(ate));
                m_pos += linhas * cNumCols;
                feitas += int(linhas);
                if (m_pos >= m_buffer.size()) {
                    m_buffer.clear();
                    m_pos = 0;
                }
                continue;
            }
            if (m_lendo) {
                proximaJanela();
                continue;
            }
            if (m_proxima >= m_unidades.size())
                break;
            Unidade &u = m_unidades[m_proxima++];
            if (m_simples)
                abreUnidade(u);
            else
                unidadeInteira(u);
        }
        return feitas;
    }

private:
    struct Unidade {
        ChaveRazao chave;
        QString ordem;
        Currency abertura, debito, credito;
        std::vector<std::pair<QDate, int>> dias;   // rows per day, in order
    };

    // A unit read by windows: its opening row now, its sides window by window.
    void abreUnidade(Unidade &u)
    {
        Ledger lg;
        lg.chave = u.chave;
        lg.ordem = u.ordem;
        lg.abertura = u.abertura;
        const ContaRazao &conta = m_m.conta(u.chave.conta);
        m_sinal = Linhas::sinal(conta);
        m_codEmp = m_m.porEmpresa() ? u.chave.empresa : m_m.consulta().empresaTela;
        m_linhas.base(m_base, lg, conta, m_codEmp, {}, u.debito, u.credito);
        m_linhas.abertura(m_buffer, m_base, m_codEmp, u.abertura, m_sinal);
        m_saldo = u.abertura;
        m_atual = &u;
        m_dia = 0;
        m_lendo = !u.dias.empty();
    }

    void proximaJanela()
    {
        Unidade &u = *m_atual;
        // Whole days, about a window of rows: a day is never split, so
        // sorting each window gives the ledger's order.
        const std::size_t primeiro = m_dia;
        int linhas = 0;
        while (m_dia < u.dias.size() && (linhas == 0 || linhas + u.dias[m_dia].second <= m_janela))
            linhas += u.dias[m_dia++].second;
        const QDate de = u.dias[primeiro].first, ate = u.dias[m_dia - 1].first;
        if (m_dia >= u.dias.size()) {
            m_lendo = false;
            u.dias = {};
        }
        Lados lados;
        {
            MontadorRazao::Restricao r(m_m, u.chave);
            lados = m_m.lerLados(de, ate, true);
        }
        std::vector<const Lado *> ordem;
        ordem.reserve(lados.size());
        QList<int> terceiros;
        for (const Lado &l : lados) {
            ordem.push_back(&l);
            if (l.terceiro > 0)
                terceiros << l.terceiro;
        }
        m_m.carregarParticipantes(terceiros);
        std::sort(ordem.begin(), ordem.end(), [](const Lado *a, const Lado *b) {
            return std::tie(a->data, a->chave, a->lado, a->empresa) < std::tie(b->data, b->chave, b->lado, b->empresa);
        });
        for (const Lado *l : ordem) {
            const Participante pr = l->terceiro > 0 ? m_m.participanteCarregado(l->terceiro) : Participante{};
            m_linhas.lado(m_buffer, m_base, *l, m_saldo, m_sinal, l->terceiro > 0 ? &pr : nullptr);
        }
    }

    // A unit read whole: its ledgers (split as asked) one after the other.
    void unidadeInteira(const Unidade &u)
    {
        MontadorRazao::Restricao r(m_m, u.chave);
        Lados lados = m_m.lerLados(m_p.dataInicial, m_p.dataFinal, true);
        if (m_p.dcDoisLancamentos)
            m_m.contrapartidasDeTransacao(lados);
        m_m.agrupar(lados);

        std::map<ChaveRazao, Ledger> ledgers;
        QSet<int> terceiros;
        for (Lado &l : lados) {
            const ChaveRazao k = m_m.chaveDe(l);
            auto it = ledgers.find(k);
            if (it == ledgers.end()) {
                Ledger lg;
                lg.chave = k;
                lg.ordem = m_m.ordemDe(k, l.empresa);
                lg.terceiroCodigo = k.terceiro.isEmpty() ? 0 : l.terceiro;
                it = ledgers.emplace(k, std::move(lg)).first;
            }
            if (l.terceiro > 0)
                terceiros.insert(l.terceiro);
            it->second.lados.push_back(&l);
        }
        if (ledgers.empty())
            return;
        m_m.aberturas(ledgers);
        m_m.carregarParticipantes(QList<int>(terceiros.begin(), terceiros.end()));

        std::vector<Ledger *> ordem;
        ordem.reserve(ledgers.size());
        for (auto &[k, lg] : ledgers)
            ordem.push_back(&lg);
        std::sort(ordem.begin(), ordem.end(), [](const Ledger *a, const Ledger *b) { return a->ordem < b->ordem; });
        const int empresaTela = m_m.consulta().empresaTela;
        for (Ledger *lg : ordem) {
            std::stable_sort(lg->lados.begin(), lg->lados.end(), [](const Lado *a, const Lado *b) {
                return std::tie(a->data, a->chave, a->lado, a->tpcc, a->empresa)
                     < std::tie(b->data, b->chave, b->lado, b->tpcc, b->empresa);
            });
            const ContaRazao &conta = m_m.conta(lg->chave.conta);
            const int sinal = Linhas::sinal(conta);
            Currency deb, cre;
            for (const Lado *l : lg->lados)
                (l->lado == 0 ? deb : cre) += l->valor;
            const int codEmp = m_m.porEmpresa() ? lg->chave.empresa : empresaTela;
            const Participante part = lg->terceiroCodigo > 0 ? m_m.participante(lg->terceiroCodigo) : Participante{};
            QVariant base[cNumCols];
            m_linhas.base(base, *lg, conta, codEmp, part, deb, cre);
            m_linhas.abertura(m_buffer, base, codEmp, lg->abertura, sinal);
            Currency saldo = lg->abertura;
            const bool terceiroDaLinha = lg->terceiroCodigo == 0;
            for (const Lado *l : lg->lados) {
                const Participante pr = terceiroDaLinha && l->terceiro > 0 ? m_m.participanteCarregado(l->terceiro)
                                                                           : Participante{};
                m_linhas.lado(m_buffer, base, *l, saldo, sinal, terceiroDaLinha && l->terceiro > 0 ? &pr : nullptr);
            }
        }
    }

    CacheDaLeitura m_cache;
    RazaoParametros m_p;
    MontadorRazao m_m;
    Linhas m_linhas;
    int m_janela;
    bool m_simples = false;
    std::vector<Unidade> m_unidades;
    std::size_t m_proxima = 0;
    // Rows built and not given out yet.
    std::vector<QVariant> m_buffer;
    std::size_t m_pos = 0;
    // The unit being read by windows.
    bool m_lendo = false;
    Unidade *m_atual = nullptr;
    std::size_t m_dia = 0;
    QVariant m_base[cNumCols];
    Currency m_saldo;
    int m_sinal = 1;
    int m_codEmp = 0;
};

} // namespace


int TContasPlanosMGR::ContraPartidaDaTransacao(const std::vector<std::pair<int, int>> &entradas, int lado)
{
    if (entradas.size() != 2)
        return 0;
    const auto &a = entradas[0];
    const auto &b = entradas[1];
    const bool aDeb = a.first != 0 && a.second == 0, aCre = a.first == 0 && a.second != 0;
    const bool bDeb = b.first != 0 && b.second == 0, bCre = b.first == 0 && b.second != 0;
    if (aDeb && bCre)
        return lado == 0 ? b.second : a.first;
    if (aCre && bDeb)
        return lado == 0 ? a.second : b.first;
    return 0;
}

void TContasPlanosMGR::SetOnRazaoVideo(TOnRazaoVideo callback, QObject *objeto)
{
    Q_UNUSED(objeto);
    m_onRazaoVideo = std::move(callback);
}

bool TContasPlanosMGR::getRazao(QObject *owner, const QString &empresas, int contaInicial, int contaFinal,
                                const QDate &dataInicial, const QDate &dataFinal, int moeda, const QString &centrosCusto,
                                TTiposRazao tipoConciliacao, int ordemImpressao, bool detalharParticipante,
                                bool agruparPorCNPJ, int contabilizacao, bool detalharFilial, bool dcDoisLancamentos,
                                bool contasSemMovimento, bool codigoCurto, int participanteInicial, int participanteFinal,
                                const QString &grupoTipoLancamento, bool detalharCentroCusto, bool ignoraZeramento,
                                bool ignoraSaldoAnterior, bool lancamentoSemCC, int ordemContas,
                                bool detalharEmpreendimento, bool detalharUnidadeImobiliaria, bool mostrarProprietario,
                                bool soSemEmpreendimento, bool constante, bool ordemNatureza, bool livroCaixaRural,
                                const QString &filtroImoveis, const QString &participantesSelecionados,
                                bool agruparPorCPF, bool mostraCC, bool numeroDocumento, int empresa,
                                int planoSecundario, const QString &empreendimentos,
                                const QString &unidadesImobiliarias, bool semDadosProdutorRural,
                                const QString &tiposLancamento)
{
    RazaoParametros p;
    p.empresas = empresas;
    p.contaInicial = contaInicial;
    p.contaFinal = contaFinal;
    p.dataInicial = dataInicial;
    p.dataFinal = dataFinal;
    p.moeda = moeda;
    p.centrosCusto = centrosCusto;
    p.tipoConciliacao = tipoConciliacao;
    p.ordemImpressao = ordemImpressao;
    p.detalharParticipante = detalharParticipante;
    p.agruparPorCNPJ = agruparPorCNPJ;
    p.contabilizacao = contabilizacao;
    p.detalharFilial = detalharFilial;
    p.dcDoisLancamentos = dcDoisLancamentos;
    p.contasSemMovimento = contasSemMovimento;
    p.codigoCurto = codigoCurto;
    p.participanteInicial = participanteInicial;
    p.participanteFinal = participanteFinal;
    p.grupoTipoLancamento = grupoTipoLancamento;
    p.detalharCentroCusto = detalharCentroCusto;
    p.ignoraZeramento = ignoraZeramento;
    p.ignoraSaldoAnterior = ignoraSaldoAnterior;
    p.lancamentoSemCC = lancamentoSemCC;
    p.ordemContas = ordemContas;
    p.detalharEmpreendimento = detalharEmpreendimento;
    p.detalharUnidadeImobiliaria = detalharUnidadeImobiliaria;
    p.mostrarProprietario = mostrarProprietario;
    p.soSemEmpreendimento = soSemEmpreendimento;
    p.constante = constante;
    p.ordemNatureza = ordemNatureza;
    p.livroCaixaRural = livroCaixaRural;
    p.filtroImoveis = filtroImoveis;
    p.participantesSelecionados = participantesSelecionados;
    p.agruparPorCPF = agruparPorCPF;
    p.mostraCC = mostraCC;
    p.numeroDocumento = numeroDocumento;
    p.empresa = empresa;
    p.planoSecundario = planoSecundario;
    p.empreendimentos = empreendimentos;
    p.unidadesImobiliarias = unidadesImobiliarias;
    p.semDadosProdutorRural = semDadosProdutorRural;
    p.tiposLancamento = tiposLancamento;
    return getRazao(owner, p);
}

bool TContasPlanosMGR::getRazao(QObject *owner, const RazaoParametros &p)
{
    Q_UNUSED(owner);
    Connection &c = GetConnection();
    ClientDataSet &ds = DataSet();
    MontadorRazao m(c, p);
    const bool temContas = m.preparar();

    if (m_onRazaoVideo) {
        QVariantList params;
        QString sql;
        if (temContas)
            sql = sqlLados(m.consulta(), p.dataInicial, p.dataFinal, true, params, true)
                + QStringLiteral(" ORDER BY 5, 3, 2, 4");
        else
            sql = QStringLiteral("SELECT * FROM ZORV_EMPRESAS_TLAN LIMIT 0");
        TContasPlanosMGR *mgr = this;
        // A copy runs: the callback may remove itself (the on-screen panel
        // runs the ledger on this manager without it).
        const TOnRazaoVideo callback = m_onRazaoVideo;
        callback(sql, params, mgr);
        return mgr && !mgr->IsEmpty();
    }

    m_razao.reset();
    m_razaoParametros = p;
    m_razaoNoPrimeiroPacote = true;
    definirCampos(ds);
    if (!temContas)
        return false;
    return preencheRazao();
}

bool TContasPlanosMGR::preencheRazao()
{
    ClientDataSet &ds = DataSet();
    definirCampos(ds);
    m_razao.reset();
    m_recNoAnterior = 0;
    m_razaoNoPrimeiroPacote = true;
    // Windows of days of about a packet each (a few thousand rows at most).
    const int janela = m_tamanhoPacoteRazao > 0 ? std::min(m_tamanhoPacoteRazao, 4096) : 4096;
    auto produtor = std::make_shared<ProdutorRazao>(GetConnection(), *m_razaoParametros, janela);
    if (!produtor->iniciar())
        return false;
    // Appended a few thousand rows at a time through one reused buffer: one
    // buffer for the whole ledger would be written twice over.
    const int limite = m_tamanhoPacoteRazao > 0 ? m_tamanhoPacoteRazao : std::numeric_limits<int>::max();
    std::vector<QVariant> valores;
    for (int feitas = 0; feitas < limite && produtor->temMais();) {
        valores.clear();
        const int n = produtor->produzir(std::min(limite - feitas, 4096), valores);
        if (n == 0)
            break;
        ds.AppendRows(std::move(valores));
        feitas += n;
    }
    if (produtor->temMais())
        m_razao = std::move(produtor);
    ds.First();
    return !ds.IsEmpty();
}

void TContasPlanosMGR::SetTamanhoPacoteRazao(int linhas) { m_tamanhoPacoteRazao = std::max(0, linhas); }

bool TContasPlanosMGR::TemMaisRazao() const { return m_razao && m_razao->temMais(); }

bool TContasPlanosMGR::ReiniciaRazao()
{
    if (!m_razaoParametros)
        return false;
    if (m_razaoNoPrimeiroPacote && DataSet().Active()) {
        DataSet().First();
        return !DataSet().IsEmpty();
    }
    return preencheRazao();
}

bool TContasPlanosMGR::pAtualizaDao()
{
    ClientDataSet &ds = DataSet();
    if (!TemMaisRazao() || !ds.Active() || ds.IsEmpty() || ds.GetRecNo() < ds.RecordCount())
        return false;
    // The current row stays (the report is reading it); the next packet
    // follows it.
    const int n = ds.FieldCount();
    std::vector<QVariant> valores;
    valores.reserve(std::size_t(m_tamanhoPacoteRazao + 1) * std::size_t(n));
    for (int f = 0; f < n; ++f)
        valores.push_back(ds.Fields(f).AsVariant());
    ds.EmptyDataSet();
    m_razao->produzir(std::max(1, m_tamanhoPacoteRazao - 1), valores);
    ds.AppendRows(std::move(valores));
    if (!m_razao->temMais())
        m_razao.reset();
    ds.First();
    m_razaoNoPrimeiroPacote = false;
    ResetRecNoAnterior();
    return true;
}

void TContasPlanosMGR::ControlarMemoria()
{
    ClientDataSet &ds = DataSet();
    if (m_tamanhoPacoteRazao <= 0 || !ds.Active() || ds.IsEmpty())
        return;
    const int recNo = ds.GetRecNo();
    if (recNo == m_recNoAnterior)
        return;
    m_recNoAnterior = recNo;
    if (recNo <= m_tamanhoPacoteRazao)
        return;
    // Rows merged ahead of the cursor made the dataset outgrow its packet:
    // what the cursor has left behind goes.
    const int n = ds.FieldCount();
    std::vector<QVariant> valores;
    const ClientDataSet::Bookmark aqui = ds.GetBookmark();
    for (; !ds.EOF(); ds.Next())
        for (int f = 0; f < n; ++f)
            valores.push_back(ds.Fields(f).AsVariant());
    ds.GotoBookmark(aqui);
    ds.EmptyDataSet();
    ds.AppendRows(std::move(valores));
    ds.First();
    m_razaoNoPrimeiroPacote = false;
    ResetRecNoAnterior();
}

bool TContasPlanosMGR::getContasSemMovimentoRazao(QObject *owner, const RazaoParametros &p)
{
    Q_UNUSED(owner);
    Connection &c = GetConnection();
    ClientDataSet &ds = DataSet();
    definirCampos(ds);

    // Plain per-account balances: no participant, cost-centre or real-estate split.
    RazaoParametros q = p;
    q.detalharParticipante = q.agruparPorCNPJ = q.agruparPorCPF = false;
    q.detalharCentroCusto = q.lancamentoSemCC = false;
    q.centrosCusto.clear();
    q.detalharEmpreendimento = q.detalharUnidadeImobiliaria = q.soSemEmpreendimento = false;
    q.empreendimentos.clear();
    q.unidadesImobiliarias.clear();
    q.ignoraSaldoAnterior = false;
    MontadorRazao m(c, q);
    if (!m.preparar())
        return false;
    const Consulta &cq = m.consulta();

    std::map<ChaveRazao, Ledger> ledgers;
    const QList<int> empresasLedger = m.porEmpresa() ? cq.empresas : QList<int>{0};
    for (int e : empresasLedger)
        for (const ContaRazao &conta : cq.contas) {
            Ledger lg;
            lg.chave.empresa = e;
            lg.chave.conta = conta.codigo;
            lg.ordem = m.ordemDe(lg.chave, e);
            ledgers.emplace(lg.chave, std::move(lg));
        }
    // Accounts with some side in the period (book filter only) have movement.
    RazaoParametros semFiltros = q;
    semFiltros.ignoraZeramento = false;
    semFiltros.tiposLancamento.clear();
    semFiltros.tipoConciliacao = TTiposRazao{trTodos};
    semFiltros.dcDoisLancamentos = false;
    semFiltros.grupoTipoLancamento.clear();
    MontadorRazao mov(c, semFiltros);
    mov.preparar();
    if (mov.ledgerSimples()) {
        // One grouped statement: the sides themselves are not needed.
        for (const auto &[k, mv] : mov.movimentoPorDia())
            ledgers.erase(k);
    } else {
        for (const Lado &l : mov.lerLados(q.dataInicial, q.dataFinal, true))
            ledgers.erase(mov.chaveDe(l));
    }
    m.aberturas(ledgers);

    std::vector<Ledger *> ordem;
    for (auto &[k, lg] : ledgers)
        if (!lg.abertura.isZero())
            ordem.push_back(&lg);
    std::sort(ordem.begin(), ordem.end(), [](const Ledger *a, const Ledger *b) { return a->ordem < b->ordem; });
    const int empresaTela = cq.empresaTela;
    for (Ledger *lg : ordem) {
        const ContaRazao &conta = m.conta(lg->chave.conta);
        const int codEmp = m.porEmpresa() ? lg->chave.empresa : empresaTela;
        QVariant campos[cNumCols];
        cabecalho(campos, *lg, conta, codEmp, {});
        QVariantList r(std::begin(campos), std::end(campos));
        r[cOrdSaldo] = 0;
        r[cEmpresa] = codEmp;
        r[cSaldo] = QVariant::fromValue(lg->abertura * (conta.credora() ? -1 : 1));
        r[cDC] = letraDC(lg->abertura);
        ds.AppendRecord(r);
    }
    ds.First();
    return !ordem.empty();
}

bool TContasPlanosMGR::getRazaoContasSemMovimento(TContasPlanosMGR *balancete, const QString &classificacoes,
                                                  bool detalharFilial, bool centroCusto, int ordem, int &empresaAnterior,
                                                  int &centroCustoAnterior, QString &classificacaoAnterior, int partIni,
                                                  int partFin, int empresa)
{
    Q_UNUSED(detalharFilial);
    Q_UNUSED(centroCusto);
    Q_UNUSED(ordem);
    Q_UNUSED(empresa);
    if (!balancete || !balancete->Active() || balancete->IsEmpty())
        return false;
    if (partIni > 0 || partFin > 0)
        return false;
    ClientDataSet &razao = DataSet();
    ClientDataSet &bal = balancete->DataSet();
    if (empresaAnterior == 0 && centroCustoAnterior == 0 && classificacaoAnterior.isEmpty())
        bal.First();
    if (bal.EOF())
        return false;

    QStringList selecionadas;
    for (const QString &s : classificacoes.split(QLatin1Char(','), Qt::SkipEmptyParts))
        selecionadas << s.trimmed();
    auto selecionada = [&](const QString &cl) {
        if (selecionadas.isEmpty())
            return true;
        for (const QString &s : selecionadas)
            if (cl == s || cl.startsWith(s + QLatin1Char('.')))
                return true;
        return false;
    };

    // The ledger's current row decides what goes ahead of it.
    const bool vazio = !razao.Active() || razao.IsEmpty();
    QString limite;
    bool ultimo = vazio;
    if (!vazio) {
        limite = razao.FN("BDORDEM").AsString();
        const ClientDataSet::Bookmark aqui = razao.GetBookmark();
        razao.Next();
        // Read in packets, the last row held is not the last of the ledger.
        ultimo = razao.EOF() && !TemMaisRazao();
        razao.GotoBookmark(aqui);
    }
    if (!razao.Active())
        definirCampos(razao);

    // Rows of the balance to merge, split into those ahead of the current
    // row and (on the last row) those after it.
    std::vector<QVariantList> antes, depois;
    const int nCampos = bal.FieldCount();
    for (; !bal.EOF(); bal.Next()) {
        const QString chave = bal.FN("BDORDEM").AsString();
        const bool vaiAntes = !vazio && chave < limite;
        if (!vaiAntes && !ultimo)
            break;
        if (!selecionada(bal.FN("BDCLASSIFICACAO").AsString()))
            continue;
        QVariantList r(cNumCols);
        for (int i = 0; i < nCampos && i < cNumCols; ++i)
            r[i] = bal.Fields(i).AsVariant();
        r[cSaldoAnterior] = r[cSaldo];
        r[cSaldoFinal] = r[cSaldo];
        r[cTotalDebito] = QVariant::fromValue(Currency());
        r[cTotalCredito] = QVariant::fromValue(Currency());
        r[cQtdAgrupados] = 0;
        r[cHistorico] = QStringLiteral("Saldo anterior");
        r[cHistCompl] = QStringLiteral("Saldo anterior");
        empresaAnterior = r[cCodEmp].toInt();
        centroCustoAnterior = r[cTpcc].toInt();
        classificacaoAnterior = r[cClassificacao].toString();
        (vaiAntes ? antes : depois).push_back(std::move(r));
    }
    if (antes.empty() && depois.empty())
        return false;

    ClientDataSet::Bookmark atual = vazio ? 0 : razao.GetBookmark();
    ClientDataSet::Bookmark primeiro = 0;
    if (!depois.empty()) {
        for (const QVariantList &r : depois) {
            razao.AppendRecord(r);
            if (vazio && primeiro == 0)
                primeiro = razao.GetBookmark();
        }
        if (atual)
            razao.GotoBookmark(atual);
    }
    // Inserted from the last to the first, each before the previous one.
    for (auto it = antes.rbegin(); it != antes.rend(); ++it) {
        razao.Insert();
        for (int i = 0; i < cNumCols; ++i)
            if (!(*it)[i].isNull())
                razao.Fields(i).SetValue((*it)[i]);
        razao.Post();
        primeiro = razao.GetBookmark();
    }
    if (primeiro)
        razao.GotoBookmark(primeiro);
    else if (atual)
        razao.GotoBookmark(atual);
    return true;
}

} // namespace zorv
