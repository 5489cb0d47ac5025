/*
 * Writes one company's accounting book for a period as an ECD text file, from the chart, monthly
 * balances and entries in the database. Gerar settles folder, period and connection and writes
 * through a temporary file; EscreverECD checks the options and runs one Exportacao, which first
 * loads everything but the entries into members and then writes the blocks. The opening and
 * closing terms carry the total line count, so head and tail are kept in memory and the body in a
 * spool file until that count is known. Only then does anything reach the output device. Amounts
 * are signed throughout, debit positive and credit negative, and become a magnitude plus a D/C
 * letter when written. Doubts about the data go to the warnings list; what makes the book
 * impossible is thrown as ErroExportacaoECD.
 */
#include "platform/legal/TExportacaoSpedZorvDBMGR.h"

#include "platform/accounting/SaldosMGR.h"
#include "platform/accounting/TContasPlanosMGR.h"
#include "platform/db/Connection.h"
#include "platform/db/Sql.h"
#include "platform/db/SqliteCursor.h"
#include "platform/db/Transaction.h"
#include "platform/legal/BlocoJECD.h"
#include "platform/legal/CampoECD.h"
#include "platform/legal/EscritorECD.h"
#include "platform/legal/NomeArquivoECD.h"
#include "platform/rtl/Documentos.h"
#include "platform/services/TInconsistencias_QZM.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QIODevice>
#include <QSaveFile>
#include <QSet>
#include <QTemporaryFile>

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

namespace zorv {

// The writer's own helpers live in a namespace of their own, so that the
// library's unity batches never meet a helper of the same name.
namespace escrita_ecd {

// ---------------------------------------------------------------------------
// Layouts by year: a newer layout is one more row.
struct LeiauteECD {
    int anoInicial;
    const char *versao;
};
// Rows must stand in ascending order of anoInicial: VersaoLeiaute keeps the last row whose year is
// not after the book's, and its error message quotes row 0 as the first year served. With this
// table 2023 gives "9.00" and 2019 is refused.
constexpr LeiauteECD kLeiautes[] = {
    {2020, "9.00"},
};

// cbEscrituracao's items and the letter of I010.IND_ESC.
// Entries per step of the entry cursor.
int g_paginaLeituraEcd = 4096;

// Both 5 and 6 give Z, so the letter alone does not tell the two forms apart. An index outside 0
// to 6 falls back to G instead of reading past the string.
QChar letraForma(int forma)
{
    static const char letras[] = "GRABSZZ";
    return QChar::fromLatin1(forma >= 0 && forma < 7 ? letras[forma] : 'G');
}

// The width is a minimum, not a limit: 7 becomes "07", but 123 stays "123".
QString doisDigitos(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }
QString tresDigitos(int n) { return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')); }

// The amount without sign, two decimals after a comma, rounded half away
// from zero (as ecd::EscreverValor writes it), made without the detour of
// the database form: it runs for every partida of the year.
QString valorEcd(Currency v)
{
    // The raw value counts ten-thousandths, so adding 50 and dividing by 100 rounds to cents:
    // 12349 gives 123 and is written "1,23", 12350 gives 124 and is written "1,24". The sign is
    // removed in unsigned arithmetic because negating the smallest qint64 as a signed number would
    // overflow.
    const qint64 raw = v.raw();
    quint64 centavos = ((raw < 0 ? quint64(0) - quint64(raw) : quint64(raw)) + 50) / 100;
    char16_t buf[32];
    // Digits are placed from the end of the buffer backwards, cents first. The largest magnitude
    // needs 17 digits and the comma, well inside 32 characters.
    int p = 32;
    buf[--p] = char16_t(u'0' + centavos % 10);
    centavos /= 10;
    buf[--p] = char16_t(u'0' + centavos % 10);
    centavos /= 10;
    buf[--p] = u',';
    // A do-while, so that an amount below one still gets its integer digit: 5 cents become "0,05".
    do {
        buf[--p] = char16_t(u'0' + centavos % 10);
        centavos /= 10;
    } while (centavos);
    return QString(reinterpret_cast<const QChar *>(buf + p), 32 - p);
}
// Supplies the sign that valorEcd drops, so both must be given the same amount. Zero counts as a
// debit.
QString indDC(Currency v) { return v.isNegative() ? QStringLiteral("C") : QStringLiteral("D"); }

// Amounts rounded to cents, so that sums written agree with the parts written.
Currency centavos(Currency v) { return ecd::ConverterValor(ecd::EscreverValor(v, 2)); }

// Turns "3, 1,x,3,-2" into 3 and 1: order is kept, while repeats, non-numbers and values below 1
// are dropped silently. The order matters to the signers, and an empty result makes escrever fall
// back to the single company.
QList<int> listaInteiros(const QString &texto)
{
    QList<int> out;
    for (const QString &p : texto.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int v = p.trimmed().toInt(&ok);
        if (ok && v > 0 && !out.contains(v))
            out.append(v);
    }
    return out;
}

// ---------------------------------------------------------------------------
// The chart as the book shows it.

struct ContaPlano {
    int codigo = 0;
    QString classificacao;
    QString nome;
    int tipo = 1;       // 0 synthetic, 1 analytic, 2 consolidated
    int grupo = 0;
    // A value of 1 marks a result account whatever its grupo says; see contaResultado and
    // natureza.
    int relacao = 0;
    // Set only for analytic accounts. Such an account never appears in the balances under its own
    // code: codigoConta replaces it by one code per participant.
    bool participante = false;
    bool compensacao = false;
    QDate cadastro;
};

// One I050 account: an account of the chart or a participant of a
// participant account (as the trial balance reports it).
struct ContaECD {
    // Also the key in m_contasECD. For a participant it is the classification of the chart account
    // with the participant's part after the last dot.
    QString codigo;
    // Empty for a top account; otherwise the code of another entry of m_contasECD, which the level
    // count follows upwards.
    QString superior;
    QString nome;
    QString natureza;
    bool analitica = true;
    int nivel = 1;
    // For a participant this is the account it belongs to, so that the referential code, the
    // grouping code and the result-account test are found through the parent.
    int conta = 0;      // the chart's account
    QDate dataAlteracao;
};

// Movement of one account and cost centre in one period. The opening balance is signed while
// debits and credits are kept as separate totals: 100 opening, 50 debits and 170 credits end at
// -20, written as 20,00 C.
struct Movimento {
    Currency inicial;
    Currency debitos;
    Currency creditos;
    Currency final() const { return inicial + debitos - creditos; }
    bool zerado() const { return inicial.isZero() && debitos.isZero() && creditos.isZero(); }
};

using ChaveI155 = std::pair<QString, QString>; // account code, cost-centre code

// An account of the former chart and the balance it hands over. It is stored under the current
// account that receives it, and several may share one receiver.
struct ItemI157 {
    QString conta;
    Currency saldo; // signed
};

// One I250 line waiting for its I200. The I200 carries the total of the debits, so the lines have
// to be gathered before the first of them can be written.
struct Partida {
    QString conta;
    QString centro;
    Currency valor;
    bool debito = true;
    QString numArq;
    QString codHist;
    QString historico;
};

// One run of the export. The load methods add to the members and do not clear them, so an object
// serves a single call of escrever. The connection, options, warnings and cancel function are held
// by reference and must outlive it.
class Exportacao {
public:
    Exportacao(Connection &c, const OpcoesExportacaoECD &op, QStringList &avisos, FonteRegistrosECD *fonte,
               const std::function<bool()> &cancelado)
        : m_c(c), m_op(op), m_avisos(avisos), m_fonte(fonte), m_cancelado(cancelado)
    {
    }

    qint64 escrever(QIODevice &dispositivo);

private:
    // --- reading
    void carregarEmpresa();
    void carregarPlano();
    void carregarSaldos();
    void carregarI157();
    void carregarEncerramentos();
    void montarContasECD();

    QString codigoConta(int conta, int terceiro) const;
    bool contaResultado(const ContaPlano &c) const { return c.relacao == 1 || c.grupo == 3 || c.grupo == 4; }
    QString natureza(const ContaPlano &c) const;
    // The pointer leads into m_contas and would dangle if that vector grew; carregarPlano is the
    // only method that fills it. Null means the code is not in the company's chart.
    const ContaPlano *conta(int codigo) const
    {
        const auto it = m_indiceConta.constFind(codigo);
        return it == m_indiceConta.cend() ? nullptr : &m_contas[it.value()];
    }
    void verificarCancelamento();

    // --- writing
    void bloco0(ecd::EscritorECD &e);
    void blocoC(ecd::EscritorECD &e);
    void blocoICabecalho(ecd::EscritorECD &e);
    void blocoICorpo(ecd::EscritorECD &e);
    void lancamentos(ecd::EscritorECD &e);
    void balancetesDiarios(ecd::EscritorECD &e);
    void saldosResultado(ecd::EscritorECD &e);
    void blocoJ(ecd::EscritorECD &e);
    void signatarios(ecd::EscritorECD &e);
    void blocoK(ecd::EscritorECD &e);

    QString sqlEmpresas(QVariantList &params) const;

    Connection &m_c;
    const OpcoesExportacaoECD &m_op;
    QStringList &m_avisos;
    FonteRegistrosECD *m_fonte;
    const std::function<bool()> &m_cancelado;

    QList<int> m_empresas;
    int m_livro = 1;          // 1 fiscal, 2 corporate
    QString m_nome, m_cnpj, m_uf, m_municipio, m_codMunicipio;
    // The registry number (NIRE) of a company whose books go to the board of
    // trade ("JUNTA"); empty for any other registry office.
    QString m_nire;
    int m_plano = 0, m_planoRef = 0, m_planoHist = 0, m_planoCentros = 0;
    // The company's own accountant in its dated data (0: none).
    int m_contadorEmpresa = 0;
    // Stays empty when the referential plan is not exported or has no export code. That also
    // switches off the I051 records and their missing-account warnings.
    QString m_codPlanoRef;
    QDate m_dataExSocial;

    std::vector<ContaPlano> m_contas;
    // Holds positions, not pointers, because m_contas moves its elements while it is being filled.
    QHash<int, qsizetype> m_indiceConta;
    QHash<int, QString> m_nomesTerceiros;
    // Holds only the centres taking part in this export. When it is empty, balances, I100 and
    // entries are all written without cost centres.
    QHash<int, QString> m_centros;       // centre code -> classification
    QSet<int> m_centrosSelecionados;
    QHash<int, QString> m_historicos;    // history code -> text

    struct Mes {
        QDate ini, fim;
        // Ordered by account, then centre. The empty centre sorts first, so an account's own line
        // comes before the lines of its centres and the I157 records can follow it directly.
        std::map<ChaveI155, Movimento> linhas;
    };
    std::vector<Mes> m_meses;
    // Keyed by the receiving account of the current chart, in the same form as codigoConta gives,
    // so that it matches the keys of the first month's lines.
    std::map<QString, std::vector<ItemI157>> m_i157;
    std::map<QString, ContaECD> m_contasECD;

    struct Encerramento {
        QDate data;
        std::map<QString, Currency> saldos; // before the closing entries, signed
    };
    std::vector<Encerramento> m_encerramentos;

    qint64 m_verificacoes = 0;
};

// The compensation mark wins over the group. Outside groups 0 to 4 the relation decides: group 7
// with relacao 1 gives "04", with any other relation "09".
QString Exportacao::natureza(const ContaPlano &c) const
{
    if (c.compensacao)
        return QStringLiteral("05");
    switch (c.grupo) {
    case 0: return QStringLiteral("01");
    case 1: return QStringLiteral("02");
    case 2: return QStringLiteral("03");
    case 3:
    case 4: return QStringLiteral("04");
    default: return c.relacao == 1 ? QStringLiteral("04") : QStringLiteral("09");
    }
}

// The one place where an account and participant turn into the code written in the file. Balances,
// entries, I157 and closings all go through it, so their codes agree with I050. An empty result
// means the account is unknown, and each caller decides whether to skip it, warn or write the bare
// number. A negative participant is taken as 0.
QString Exportacao::codigoConta(int codigo, int terceiro) const
{
    const ContaPlano *c = conta(codigo);
    if (!c)
        return QString();
    if (c->participante)
        return TContasPlanosMGR::getClassificacaoParticipante(c->classificacao, std::max(terceiro, 0));
    return c->classificacao;
}

// An empty function means the run cannot be cancelled. Cancelling leaves by exception, so callers
// need no return check, and EscreverECD passes this message on unchanged.
void Exportacao::verificarCancelamento()
{
    if (m_cancelado && m_cancelado())
        throw ErroExportacaoECD(QStringLiteral("Exportação da ECD cancelada pelo usuário."));
}

// Appends the company codes to params and returns the condition with as many placeholders.
// Placeholders are positional, so the call must come at the moment when the companies are next in
// the statement's order.
QString Exportacao::sqlEmpresas(QVariantList &params) const
{
    for (int e : m_empresas)
        params << e;
    return m_empresas.size() == 1 ? QStringLiteral("= ?") : QStringLiteral("IN (%1)").arg(Sql::marcadores(m_empresas.size()));
}

// ---------------------------------------------------------------------------

void Exportacao::carregarEmpresa()
{
    QSqlQuery q = Sql::query(m_c,
                             QStringLiteral("SELECT BDNOMEMP, BDCNPJEMP, BDSIGLAUF, BDCODCID, BDNOMCID, BDCODPLAPADRAO, "
                                            "BDCODPLAPADRAOREF, BDCODHIST, COALESCE(BDCODCENTROS, BDCODCENTRO), BDORGAOEMP, BDDESCCARTEMP "
                                            "FROM TEMPRESAS WHERE BDCODEMP = ?"),
                             {m_op.empresa});
    if (!q.next())
        throw ErroExportacaoECD(QStringLiteral("A empresa %1 não está cadastrada.").arg(m_op.empresa));
    m_nome = q.value(0).toString().trimmed();
    m_cnpj = fSohNumeros(q.value(1).toString());
    m_uf = q.value(2).toString().trimmed().toUpper();
    int cidade = q.value(3).toInt();
    m_municipio = q.value(4).toString().trimmed();
    m_plano = q.value(5).toInt();
    m_planoRef = q.value(6).toInt();
    m_planoHist = q.value(7).toInt();
    m_planoCentros = q.value(8).toInt();
    // Only an 11-digit number kept at the board of trade is a NIRE.
    QString orgao;
    for (const QChar ch : q.value(9).toString())
        if (ch.isLetter())
            orgao += ch.toUpper();
    const QString nire = fSohNumeros(q.value(10).toString());
    if (orgao == QStringLiteral("JUNTA") && nire.size() == 11)
        m_nire = nire;
    q.finish();

    // The dated data in force at the end of the book.
    const int mesFinal = m_op.dataFim.year() * 100 + m_op.dataFim.month();
    // Picks the latest dated row not after the closing month, compared as year times 100 plus
    // month: a book ending in December 2023 looks for 202312 and may find a row of 202305. Without
    // such a row the values of the company record stand.
    QSqlQuery r = Sql::query(m_c,
                             QStringLiteral("SELECT BDNOMEMP, BDCODPLAPADRAO, BDCODPLAPADRAOREF, BDCODHIST, BDCODCENTROS, BDCODCID, "
                                            "BDCODCONT FROM TEMPRESAS_REF WHERE BDCODEMP = ? AND BDREFEMP <= ? "
                                            "ORDER BY BDREFEMP DESC LIMIT 1"),
                             {m_op.empresa, mesFinal});
    if (r.next()) {
        // A dated value replaces the general one only when it is filled in, so a partly filled row
        // does not wipe the plan, history or centre codes already read.
        if (!r.value(0).toString().trimmed().isEmpty())
            m_nome = r.value(0).toString().trimmed();
        if (r.value(1).toInt() > 0) m_plano = r.value(1).toInt();
        if (r.value(2).toInt() > 0) m_planoRef = r.value(2).toInt();
        if (r.value(3).toInt() > 0) m_planoHist = r.value(3).toInt();
        if (r.value(4).toInt() > 0) m_planoCentros = r.value(4).toInt();
        if (r.value(5).toInt() > 0) cidade = r.value(5).toInt();
        m_contadorEmpresa = r.value(6).toInt();
    }
    r.finish();
    // The city table fills in the name only when the company record has none. The numeric code
    // comes from here alone, padded to seven digits, and stays empty when the city has none.
    if (cidade > 0) {
        QSqlQuery ci = Sql::query(m_c, QStringLiteral("SELECT BDNOMCID, BDCODIBGE FROM TCIDADE WHERE BDCODCID = ?"), {cidade});
        if (ci.next()) {
            if (m_municipio.isEmpty())
                m_municipio = ci.value(0).toString().trimmed();
            if (ci.value(1).toInt() > 0)
                m_codMunicipio = QStringLiteral("%1").arg(ci.value(1).toInt(), 7, 10, QLatin1Char('0'));
        }
    }
    // Without a chart no balance could be given an account, so this stops the run. The CNPJ length
    // below only produces a warning, and the number is written as it stands.
    if (m_plano <= 0)
        throw ErroExportacaoECD(QStringLiteral("A empresa %1 não tem plano de contas.").arg(m_op.empresa));
    if (m_cnpj.size() != 14)
        m_avisos << QStringLiteral("O CNPJ da empresa %1 não tem 14 dígitos.").arg(m_op.empresa);

    // A plan without a row or with a null export code leaves the code empty. An export code of 1
    // is stored as "01".
    if (m_op.exportaReferencial && m_planoRef > 0) {
        const QVariant exp = Sql::scalar(m_c, QStringLiteral("SELECT BDCODEXP FROM TPLANO_PADRAO_ECF WHERE BDCODPLAPADRAOREF = ?"),
                                         {m_planoRef});
        if (!exp.isNull())
            m_codPlanoRef = doisDigitos(exp.toInt());
    }
    // Goes into the opening term. Without a date from the screen the last day of the book is used.
    m_dataExSocial = m_op.dataEncerramentoSocial.isValid() ? m_op.dataEncerramentoSocial : m_op.dataFim;
}

void Exportacao::carregarPlano()
{
    QSqlQuery q = Sql::query(m_c,
                             QStringLiteral("SELECT BDCODTPLA, BDCTALON, BDNOMCTA, BDTIPCTA, BDGRUPOCTA, BDRELCTA, "
                                            "BDPARTICIPANTE, BDCTACOMP, BDDATACADCTA FROM PLANOS_TPLA "
                                            "WHERE BDCODPLAPADRAO = ? ORDER BY BDCTALON"),
                             {m_plano});
    while (q.next()) {
        ContaPlano c;
        c.codigo = q.value(0).toInt();
        c.classificacao = q.value(1).toString().trimmed();
        c.nome = q.value(2).toString().trimmed();
        c.tipo = q.value(3).toInt();
        c.grupo = q.value(4).toInt();
        c.relacao = q.value(5).toInt();
        // The database mark counts only on an analytic account. Keeping synthetic ones out here
        // spares every later test from checking the type again.
        c.participante = c.tipo == 1 && q.value(6).toInt() == 1;
        c.compensacao = q.value(7).toString() == QLatin1String("TRUE");
        c.cadastro = q.value(8).toDate();
        // The size before the push is the position the account is about to take, so this line has
        // to stay ahead of push_back.
        m_indiceConta.insert(c.codigo, qsizetype(m_contas.size()));
        m_contas.push_back(std::move(c));
    }
    QSqlQuery t = Sql::query(m_c, QStringLiteral("SELECT BDCODTER, BDNOMETER FROM TTERCEIRO"));
    while (t.next())
        m_nomesTerceiros.insert(t.value(0).toInt(), t.value(1).toString().trimmed());

    // No selected centre means all analytic centres of the plan. The selection is copied to a set
    // first, because each row is tested against it.
    if (m_op.exportarCentroCusto && m_planoCentros > 0) {
        for (int c : m_op.centrosCustoSelecionados)
            m_centrosSelecionados.insert(c);
        QSqlQuery cc = Sql::query(m_c, QStringLiteral("SELECT BDCODTPCC, BDCTALON FROM CENTROS_TPCC WHERE BDCODCENTRO = ? AND BDTIPCTA = 1"),
                                  {m_planoCentros});
        while (cc.next()) {
            const int codigo = cc.value(0).toInt();
            if (m_centrosSelecionados.isEmpty() || m_centrosSelecionados.contains(codigo))
                m_centros.insert(codigo, cc.value(1).toString().trimmed());
        }
    }
    if (m_planoHist > 0) {
        QSqlQuery h = Sql::query(m_c, QStringLiteral("SELECT BDCODTPHI, BDNOME FROM HIST_TPHI WHERE BDCODHIST = ?"), {m_planoHist});
        while (h.next())
            m_historicos.insert(h.value(0).toInt(), h.value(1).toString().trimmed());
    }
}

// Builds one period per calendar month with the balances per account code and centre. It needs the
// chart and the I157 items loaded before it: the codes come from the first, and the second forces
// lines into the first period.
void Exportacao::carregarSaldos()
{
    FiltroSaldos f;
    f.empresas = m_empresas;
    f.contabilizacao = m_livro;
    f.plano = m_plano;
    // The I155 option takes back the zero lines here only. montarContasECD looks at exportaZeradas
    // alone, so those accounts can still be listed in I050.
    const bool zeradas = m_op.exportaZeradas && !m_op.naoExportarZeradasI155;
    // Only the first period can start in mid-month, since the step goes to the first day of the
    // next month. A book from 15 January to 10 March gives 15 to 31 January, the whole of
    // February, and 1 to 10 March.
    for (QDate ini = m_op.dataIni; ini <= m_op.dataFim; ini = QDate(ini.year(), ini.month(), 1).addMonths(1)) {
        Mes mes;
        mes.ini = ini;
        mes.fim = std::min(m_op.dataFim, QDate(ini.year(), ini.month(), ini.daysInMonth()));
        f.mesInicial = f.mesFinal = ini.year() * 100 + ini.month();
        for (const SaldoDetalhe &s : TSaldosContabeis::SaldosPorParticipante(m_c, f)) {
            // A balance of an account outside the company's chart has no code to be written under
            // and is left out.
            const QString cod = codigoConta(s.conta, s.terceiro);
            if (cod.isEmpty())
                continue;
            // The subscript creates the line at zero on first use, and the sums join rows that end
            // in the same code, such as the same account in several companies.
            Movimento &m = mes.linhas[{cod, QString()}];
            m.inicial += s.anterior;
            m.debitos += s.debitos;
            m.creditos += s.creditos;
        }
        if (!m_centros.isEmpty()) {
            for (const SaldoDetalhe &s : TSaldosContabeis::SaldosPorCentroCusto(m_c, f, m_planoCentros)) {
                const ContaPlano *c = conta(s.conta);
                const auto centro = m_centros.constFind(s.tpcc);
                // Participant accounts are not divided by centre, since their lines already stand
                // under participant codes. adicionarLado keeps the same rule, so entries and
                // balances are split alike.
                if (!c || c->participante || centro == m_centros.cend())
                    continue;
                Movimento &m = mes.linhas[{c->classificacao, centro.value()}];
                m.inicial += s.anterior;
                m.debitos += s.debitos;
                m.creditos += s.creditos;
                // What the centres take leaves the account's own line.
                Movimento &resto = mes.linhas[{c->classificacao, QString()}];
                // With 100 on the account, 60 in one centre and 30 in another, the own line keeps
                // 10 and the three still add up to 100. Inserting this line does not disturb the
                // reference m, because a std::map keeps its elements in place.
                resto.inicial -= s.anterior;
                resto.debitos -= s.debitos;
                resto.creditos -= s.creditos;
            }
        }
        // Gives each account receiving a transferred balance a line in the first period even
        // without movement; its I157 records are written beneath that line. try_emplace leaves a
        // line that already has values alone.
        if (m_meses.empty())
            for (const auto &[destino, itens] : m_i157)
                mes.linhas.try_emplace({destino, QString()});
        if (zeradas) {
            for (const ContaPlano &c : m_contas)
                if (c.tipo == 1 && !c.participante)
                    mes.linhas.try_emplace({c.classificacao, QString()});
        }
        m_meses.push_back(std::move(mes));
    }
    // Rows that are zero through and through stay out unless asked for;
    // rounded to cents, as they are written.
    for (std::size_t i = 0; i < m_meses.size(); ++i) {
        Mes &mes = m_meses[i];
        for (auto it = mes.linhas.begin(); it != mes.linhas.end();) {
            Movimento &m = it->second;
            // The three parts are rounded one by one and the closing balance is computed from them
            // later, so opening plus debits minus credits holds exactly for the figures in the
            // file.
            m.inicial = centavos(m.inicial);
            m.debitos = centavos(m.debitos);
            m.creditos = centavos(m.creditos);
            // Keeps the zero lines made for the transferred balances from being erased below. This
            // applies only to the first period and the line without a centre, the one that carries
            // I157.
            const bool transferida = i == 0 && it->first.second.isEmpty() && m_i157.count(it->first.first);
            if (m.zerado() && !zeradas && !transferida)
                it = mes.linhas.erase(it);
            else
                ++it;
        }
    }
}

// Reads the former chart's accounts with their mapping to the current one. Returning early leaves
// m_i157 empty, and then neither the balances nor I050 get extra accounts and no I157 is written.
void Exportacao::carregarI157()
{
    if (!m_op.temI157 || m_op.preparacaoI157 <= 0)
        return;
    QSqlQuery q = Sql::query(m_c,
                             QStringLiteral("SELECT A.BDCTALON, A.BDVALOR_ORIGINAL, A.BDDEBCRE_ORIGINAL, M.BDCODTPLA, M.BDCODTER "
                                            "FROM PLANOS_TPLA_ECD_I157 A "
                                            "JOIN PLANOS_TPLA_I157 M ON M.BDCODPLAPADRAOECD = A.BDCODPLAPADRAO "
                                            " AND M.BDCODPLAPADRAOI157 = A.BDCODPLAPADRAOI157 AND M.BDCODTPLAI157 = A.BDCODTPLA "
                                            " AND M.BDCODPLAPADRAO = A.BDCODPLAPADRAO "
                                            "WHERE A.BDCODPLAPADRAO = ? AND A.BDCODPLAPADRAOI157 = ? AND A.BDTIPCTA = 1 "
                                            "ORDER BY A.BDCTALON"),
                             {m_plano, m_op.preparacaoI157});
    while (q.next()) {
        // An old account mapped to nothing usable is reported and dropped. Its amount is then
        // missing from the I157 lines, though not from the opening balance, which comes from the
        // ledger.
        const QString destino = codigoConta(q.value(3).toInt(), q.value(4).toInt());
        if (destino.isEmpty()) {
            m_avisos << QStringLiteral("A conta %1 do plano anterior não tem conta de destino no plano atual.")
                            .arg(q.value(0).toString().trimmed());
            continue;
        }
        // The stored amount and its D/C letter become one signed value. Old balances of 300 D and
        // 100 C moved to the same account are kept as 300 and -100, which sum to the 200 compared
        // with the opening balance.
        Currency saldo = Currency::fromRaw(q.value(1).toLongLong());
        if (q.value(2).toString().trimmed() == QLatin1String("C"))
            saldo = -saldo;
        m_i157[destino].push_back({q.value(0).toString().trimmed(), centavos(saldo)});
    }
}

// Works out what each result account held just before it was closed, once per day with closing
// entries (kind 10). It uses the periods of carregarSaldos for the opening balances and
// m_contasECD to tell result accounts apart, so both must be complete.
void Exportacao::carregarEncerramentos()
{
    QVariantList p;
    const QString emp = sqlEmpresas(p);
    p << m_op.dataIni << m_op.dataFim << m_livro;
    std::vector<QDate> datas;
    {
        QSqlQuery q = Sql::query(m_c,
                                 QStringLiteral("SELECT DISTINCT BDDATA FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP %1 "
                                                "AND BDDATA BETWEEN ? AND ? AND BDCONTABILIZACAO IN (0, ?) AND BDTIPOLAN = 10 "
                                                "ORDER BY BDDATA")
                                     .arg(emp),
                                 p);
        while (q.next())
            datas.push_back(q.value(0).toDate());
    }
    for (const QDate &d : datas) {
        Encerramento enc;
        enc.data = d;
        const QDate inicioMes(d.year(), d.month(), 1);
        // The month's opening balances of the result accounts...
        for (const Mes &mes : m_meses) {
            // Only the period containing the closing day contributes its opening balance; the
            // entries since the start of that month are added next.
            if (mes.ini > d || mes.fim < d)
                continue;
            // Every line of the account, its cost centres included.
            for (const auto &[chave, m] : mes.linhas)
                enc.saldos[chave.first] += m.inicial;
        }
        // ...plus the month's entries up to the day, the closing ones left out.
        for (int lado = 0; lado < 2; ++lado) {
            // Debits and credits need separate queries because one entry names both accounts. An
            // account that opened at -1000 and received credits of 200 and debits of 50 ends at
            // -1150 and is written as 1150,00 C.
            QVariantList pl;
            const QString e = sqlEmpresas(pl);
            // The day appears twice, once as the upper limit and once in the clause that leaves
            // out its closing entries. Closing entries of an earlier day in the same month still
            // count, so a second closing sees the effect of the first.
            pl << inicioMes << d << d << m_livro;
            const QString conta = lado == 0 ? QStringLiteral("BDDEBITO") : QStringLiteral("BDCREDITO");
            const QString terceiro = lado == 0 ? QStringLiteral("BDCODTERCEIROD") : QStringLiteral("BDCODTERCEIROC");
            QSqlQuery q = Sql::query(m_c,
                                     QStringLiteral("SELECT %1, COALESCE(%2, 0), SUM(BDVALOR) FROM ZORV_EMPRESAS_TLAN "
                                                    "WHERE BDCODEMP %3 AND BDDATA >= ? AND BDDATA <= ? "
                                                    "AND NOT (BDDATA = ? AND COALESCE(BDTIPOLAN, 0) = 10) "
                                                    "AND BDCONTABILIZACAO IN (0, ?) AND %1 > 0 GROUP BY %1, COALESCE(%2, 0)")
                                         .arg(conta, terceiro, e),
                                     pl);
            while (q.next()) {
                const QString cod = codigoConta(q.value(0).toInt(), q.value(1).toInt());
                if (cod.isEmpty())
                    continue;
                const Currency v = Currency::fromRaw(q.value(2).toLongLong());
                enc.saldos[cod] += lado == 0 ? v : -v;
            }
        }
        // Only the result accounts.
        for (auto it = enc.saldos.begin(); it != enc.saldos.end();) {
            // Rounded before the zero test, so that a remainder below half a cent does not produce
            // a line of 0,00.
            it->second = centavos(it->second);
            // Looked up through the book's accounts rather than the chart, because the code may be
            // a participant's. A code not found there is dropped as if it were no result account.
            const auto ce = m_contasECD.find(it->first);
            bool resultado = false;
            if (ce != m_contasECD.end()) {
                const ContaPlano *c = conta(ce->second.conta);
                resultado = c && contaResultado(*c);
            }
            if (!resultado || it->second.isZero())
                it = enc.saldos.erase(it);
            else
                ++it;
        }
        m_encerramentos.push_back(std::move(enc));
    }
}

// Decides which accounts I050 lists: those with balances or transfers, those asked for at zero,
// and every chart account above them. The balances and I157 must be loaded first, and the levels
// are set last, when the tree is complete.
void Exportacao::montarContasECD()
{
    // The analytic accounts the book uses, then every account above them.
    QSet<QString> usadas;
    for (const Mes &mes : m_meses)
        for (const auto &[chave, m] : mes.linhas)
            usadas.insert(chave.first);
    for (const auto &[cod, itens] : m_i157)
        usadas.insert(cod);
    if (m_op.exportaZeradas)
        for (const ContaPlano &c : m_contas)
            if (c.tipo == 1 && !c.participante)
                usadas.insert(c.classificacao);

    QHash<QString, qsizetype> porClassificacao;
    for (qsizetype i = 0; i < qsizetype(m_contas.size()); ++i)
        porClassificacao.insert(m_contas[i].classificacao, i);
    // The nearest account of the chart above a classification.
    auto superior = [&](const QString &cls) -> const ContaPlano * {
        QString s = cls;
        for (;;) {
            const int p = s.lastIndexOf(QLatin1Char('.'));
            if (p < 0)
                return nullptr;
            s.truncate(p);
            const auto it = porClassificacao.constFind(s);
            if (it != porClassificacao.cend())
                return &m_contas[it.value()];
        }
    };

    // Adds the account and then climbs to the top, stopping at the first one already present. Each
    // superior has a shorter classification than its subordinate, so the recursion ends. It is a
    // std::function because a lambda cannot call itself by its own auto name.
    std::function<void(const ContaPlano &)> incluirSintetica = [&](const ContaPlano &c) {
        if (m_contasECD.count(c.classificacao))
            return;
        ContaECD e;
        e.codigo = c.classificacao;
        e.nome = c.nome;
        e.natureza = natureza(c);
        e.analitica = false;
        e.conta = c.codigo;
        e.dataAlteracao = c.cadastro;
        if (const ContaPlano *s = superior(c.classificacao)) {
            incluirSintetica(*s);
            e.superior = s->classificacao;
        }
        m_contasECD.emplace(e.codigo, e);
    };

    for (const QString &cod : usadas) {
        ContaECD e;
        e.codigo = cod;
        e.analitica = true;
        const auto it = porClassificacao.constFind(cod);
        // Codes found in the chart are ordinary accounts. Any other code was composed by
        // codigoConta for a participant, so its last piece is the participant number and the rest
        // is the chart account.
        if (it != porClassificacao.cend()) {
            const ContaPlano &c = m_contas[it.value()];
            e.nome = c.nome;
            e.natureza = natureza(c);
            e.conta = c.codigo;
            e.dataAlteracao = c.cadastro;
            if (const ContaPlano *s = superior(c.classificacao)) {
                incluirSintetica(*s);
                e.superior = s->classificacao;
            }
        } else {
            // A participant of a participant account: the account above it
            // turns synthetic in the book.
            const int p = cod.lastIndexOf(QLatin1Char('.'));
            const auto pai = porClassificacao.constFind(cod.left(p));
            if (p < 0 || pai == porClassificacao.cend())
                continue;
            const ContaPlano &c = m_contas[pai.value()];
            // Participant 0 stands for movement without a participant and gets a name of its own.
            // A number missing from the participant table is named by its number, so no I050 goes
            // out without a name.
            const int terceiro = cod.mid(p + 1).toInt();
            e.nome = terceiro > 0 ? m_nomesTerceiros.value(terceiro, QStringLiteral("Participante %1").arg(terceiro))
                                  : QStringLiteral("Sem participante");
            e.natureza = natureza(c);
            e.conta = c.codigo;
            e.dataAlteracao = c.cadastro;
            incluirSintetica(c);
            e.superior = c.classificacao;
        }
        m_contasECD.emplace(cod, e);
    }
    // Levels follow the tree as written, one per step.
    for (auto &[cod, e] : m_contasECD) {
        int nivel = 1;
        for (QString s = e.superior; !s.isEmpty(); ++nivel) {
            const auto it = m_contasECD.find(s);
            s = it == m_contasECD.end() ? QString() : it->second.superior;
        }
        e.nivel = nivel;
        // An account without a registration date, or registered after the book ends, gets the
        // first day of the book, so no I050 is dated later than the period.
        if (!e.dataAlteracao.isValid() || e.dataAlteracao > m_op.dataFim)
            e.dataAlteracao = m_op.dataIni;
    }
}

// ---------------------------------------------------------------------------

void Exportacao::bloco0(ecd::EscritorECD &e)
{
    const QString ini = ecd::EscreverData(m_op.dataIni), fim = ecd::EscreverData(m_op.dataFim);
    const QString sitEsp = m_op.situacaoEspecial > 0 ? QString::number(m_op.situacaoEspecial) : QString();
    // The hash of the replaced book is written only for a substitute book; otherwise the field
    // stays empty even when the options still hold one.
    const bool substituta = m_op.finalidade == 1;
    const QString codScp = m_op.tipoECD == 2 ? fSohNumeros(m_op.identificacaoSCP) : QString();
    e.linha(u"0000", {u"LECD", ini, fim, m_nome, m_cnpj, m_uf, u"", m_codMunicipio, u"", sitEsp,
                      QString::number(m_op.indicadorInicioPeriodo), m_nire.isEmpty() ? u"0" : u"1", substituta ? u"1" : u"0",
                      substituta ? m_op.hash.trimmed().toUpper() : QString(), m_op.porte == 1 ? u"1" : u"0",
                      QString::number(m_op.tipoECD), codScp, u"N", m_op.consolidadora ? u"S" : u"N",
                      QString::number(m_op.escrituracaoCentralizada), QString::number(m_op.mudancaPlanoContas),
                      m_codPlanoRef});
    e.linha(u"0001", {u"0"});
    e.linha(u"0007", {u"00", u""});
    if (m_op.tipoECD == 1) {
        QSqlQuery q = Sql::query(m_c,
                                 QStringLiteral("SELECT BDIDENTIFICACAOSCP, BDNOMESCP FROM TEMPRESAS_SCP WHERE BDCODEMP = ? ORDER BY BDCODSCP"),
                                 {m_op.empresa});
        while (q.next())
            e.linha(u"0035", {fSohNumeros(q.value(0).toString()), q.value(1).toString().trimmed()});
    }
    // The records of the source have to come before 0990, which counts them. Without a source the
    // block simply lacks them.
    if (m_fonte)
        m_fonte->Registros0150(m_c, m_op, e);
    // One is added because the closing line counts itself and has not been written yet. Blocks I,
    // J and K end the same way.
    e.linha(u"0990", {QString::number(e.LinhasBloco(QLatin1Char('0')) + 1)});
}

// Written as a block without data, so its two lines and their count are constants.
void Exportacao::blocoC(ecd::EscritorECD &e)
{
    e.linha(u"C001", {u"1"});
    e.linha(u"C990", {u"2"});
}

// Kept apart from the body because the opening term I030 belongs between the two. escrever
// reserves that term after this call and only then turns the writer to the spool file.
void Exportacao::blocoICabecalho(ecd::EscritorECD &e)
{
    e.linha(u"I001", {u"0"});
    e.linha(u"I010", {QString(letraForma(m_op.formaEscrituracao)), TExportacaoSpedZorvDBMGR::VersaoLeiaute(m_op.dataFim.year())});
    if (m_fonte)
        m_fonte->RegistrosI012(m_c, m_op, e);
}

void Exportacao::blocoICorpo(ecd::EscritorECD &e)
{
    // I050 with I051 and I052.
    QHash<int, QString> referencial;
    // The mapping is read for the year in which the book ends; one kept for another year does not
    // count and its accounts are reported as missing.
    if (!m_codPlanoRef.isEmpty()) {
        QSqlQuery q = Sql::query(m_c,
                                 QStringLiteral("SELECT E.BDCODTPLA, R.BDCTALON FROM PLANOS_TPLA_ECF E "
                                                "JOIN PLANOS_TPLA_ECF_PADRAO R ON R.BDCODPLAPADRAOREF = E.BDCODPLAPADRAOREF "
                                                " AND R.BDCODTPLAREF = E.BDCODTPLAREF "
                                                "WHERE E.BDANO = ? AND E.BDCODPLAPADRAO = ? AND E.BDCODPLAPADRAOREF = ?"),
                                 {m_op.dataFim.year(), m_plano, m_planoRef});
        while (q.next())
            referencial.insert(q.value(0).toInt(), q.value(1).toString().trimmed());
    }
    // Only books G and B take the grouping codes. For the others the map is empty and no I052 is
    // written.
    const bool aglutina = m_op.formaEscrituracao == 0 || m_op.formaEscrituracao == 3;
    const QHash<int, QString> aglutinacao = aglutina ? CodigosAglutinacaoECD(m_c, m_op) : QHash<int, QString>();
    // The map is ordered by code and a superior's code is the beginning of its subordinates'
    // codes, so each superior is written before them. The detail records belong to the I050 just
    // written and must follow it at once.
    for (const auto &[cod, c] : m_contasECD) {
        e.linha(u"I050", {ecd::EscreverData(c.dataAlteracao), c.natureza, c.analitica ? u"A" : u"S",
                          QString::number(c.nivel), c.codigo, c.superior, c.nome});
        if (!c.analitica)
            continue;
        if (!m_codPlanoRef.isEmpty()) {
            // Searched by the chart account, so participants share the referential code of their
            // account. A missing one gives a warning per written account and does not stop the
            // export.
            const auto r = referencial.constFind(c.conta);
            if (r != referencial.cend() && !r.value().isEmpty())
                e.linha(u"I051", {u"", r.value()});
            else
                m_avisos << QStringLiteral("A conta %1 - %2 não tem conta referencial no ano %3.")
                                .arg(c.codigo, c.nome)
                                .arg(m_op.dataFim.year());
        }
        const auto a = aglutinacao.constFind(c.conta);
        if (a != aglutinacao.cend() && !a.value().isEmpty())
            e.linha(u"I052", {u"", a.value()});
        if (m_fonte)
            m_fonte->RegistrosI053(m_c, m_op, c.codigo, e);
    }
    verificarCancelamento();

    // I075: the standard histories (not in book B).
    if (!m_op.naoExportarI075 && m_op.formaEscrituracao != 3) {
        // A QHash has no fixed order. Sorting the codes makes two runs over the same data write
        // the same file.
        std::vector<int> codigos(m_historicos.keyBegin(), m_historicos.keyEnd());
        std::sort(codigos.begin(), codigos.end());
        for (int h : codigos) {
            const QString &texto = m_historicos[h];
            if (!texto.isEmpty())
                e.linha(u"I075", {QString::number(h), texto});
        }
    }
    // I100: the cost centres.
    if (!m_centros.isEmpty()) {
        // m_centros keeps only classifications, so the names are read again. The query returns all
        // analytic centres of the plan, and the test against m_centros applies the selection.
        QSqlQuery q = Sql::query(m_c,
                                 QStringLiteral("SELECT BDCODTPCC, BDCTALON, BDNOMCTA FROM CENTROS_TPCC WHERE BDCODCENTRO = ? "
                                                "AND BDTIPCTA = 1 ORDER BY BDCTALON"),
                                 {m_planoCentros});
        const QString alt = ecd::EscreverData(m_op.dataIni);
        while (q.next())
            if (m_centros.contains(q.value(0).toInt()))
                e.linha(u"I100", {alt, q.value(1).toString().trimmed(), q.value(2).toString().trimmed()});
    }

    // I150/I155 (I157 in the first period).
    bool primeiro = true;
    for (const Mes &mes : m_meses) {
        e.linha(u"I150", {ecd::EscreverData(mes.ini), ecd::EscreverData(mes.fim)});
        for (const auto &[chave, m] : mes.linhas) {
            const Currency fim = m.final();
            e.linha(u"I155", {chave.first, chave.second, valorEcd(m.inicial), indDC(m.inicial), valorEcd(m.debitos),
                              valorEcd(m.creditos), valorEcd(fim), indDC(fim)});
            // Transfers belong to the opening of the book and to the account as a whole, hence
            // only the first period and the line without a centre.
            if (!primeiro || !chave.second.isEmpty())
                continue;
            const auto i157 = m_i157.find(chave.first);
            if (i157 == m_i157.end())
                continue;
            Currency soma;
            for (const ItemI157 &it : i157->second) {
                e.linha(u"I157", {it.conta, u"", valorEcd(it.saldo), indDC(it.saldo)});
                soma += it.saldo;
            }
            // Both sides are already rounded to cents, so they can be compared exactly. Transfers
            // of 300 D and 100 C against an opening balance of 250 D give a warning, and the
            // records are written all the same.
            if (soma != m.inicial)
                m_avisos << QStringLiteral("O saldo inicial da conta %1 (%2 %3) difere da soma dos saldos transferidos do "
                                           "plano anterior (%4 %5).")
                                .arg(chave.first, valorEcd(m.inicial), indDC(m.inicial), valorEcd(soma), indDC(soma));
        }
        primeiro = false;
    }
    verificarCancelamento();

    if (m_op.formaEscrituracao == 3)
        balancetesDiarios(e);
    else
        lancamentos(e);
    saldosResultado(e);
    e.linha(u"I990", {QString::number(e.LinhasBloco(QLatin1Char('I')) + 1)});
}

// I200/I250: the entries in date order, read by a forward cursor. Entries
// that share a transaction number on one day make one I200.
void Exportacao::lancamentos(ecd::EscritorECD &e)
{
    const bool comCentros = !m_centros.isEmpty();
    const bool usaI075 = !m_op.naoExportarI075;
    const bool variasEmpresas = m_empresas.size() > 1;

    QVariantList params;
    const QString emp = sqlEmpresas(params);
    // This order must match the placeholders of the WHERE clause: companies, first day, last day,
    // book. Entries with BDCONTABILIZACAO 0 belong to both books.
    params << m_op.dataIni << m_op.dataFim << m_livro;
    // Columns: 0 company, 1 key, 2 date, 3 transaction, 4 debit, 5 debit
    // participant, 6 credit, 7 credit participant, 8 value, 9 history plan,
    // 10 history, 11 complement, 12 long complement, 13 document, 14 kind,
    // 15 extemporaneous, 16 its date; with cost centres 17 side, 18 centre,
    // 19 split value.
    const QString colunas = QStringLiteral(
        "L.BDCODEMP, L.BDCHAVE, L.BDDATA, CASE WHEN L.BDTRANSACAO > 0 THEN L.BDTRANSACAO ELSE 0 END, "
        "L.BDDEBITO, L.BDCODTERCEIROD, L.BDCREDITO, L.BDCODTERCEIROC, L.BDVALOR, L.BDCODHIST, L.BDCODTPHI, "
        "L.BDCOMPL, X.BDCOMPL, L.BDDCTO, L.BDTIPOLAN, L.BDLANCAEXTEMPORANEO, L.BDDATAEXTEMPORANEO");
    // Puts the entries of one transaction side by side, which is all processarEntrada needs to
    // join them. The row comparison and ultimaChave below use the same four columns in the same
    // order; changing one alone would skip or repeat entries between pages.
    const QString ordem = QStringLiteral("L.BDDATA, L.BDCODEMP, CASE WHEN L.BDTRANSACAO > 0 THEN L.BDTRANSACAO ELSE 0 END, L.BDCHAVE");
    QString sql = QStringLiteral("SELECT %1%2 FROM ZORV_EMPRESAS_TLAN L "
                                 "LEFT JOIN ZORV_EMPRESAS_TLAN_COMPL X ON X.BDCODEMP = L.BDCODEMP AND X.BDCHAVE = L.BDCHAVE ")
                      .arg(colunas, comCentros ? QStringLiteral(", R.BDDEBCRE, R.BDCODTPCC, R.BDVALOR") : QString());
    if (comCentros) {
        sql += QStringLiteral("LEFT JOIN ZORV_EMPRESAS_TLCC R ON R.BDCODEMP = L.BDCODEMP AND R.BDCHAVE = L.BDCHAVE "
                              "AND R.BDCODCENTRO = ? ");
        // The join stands before WHERE in the text, so its centre plan has to be the first
        // parameter.
        params.prepend(m_planoCentros);
    }
    sql += QStringLiteral("WHERE L.BDCODEMP %1 AND L.BDDATA BETWEEN ? AND ? AND L.BDCONTABILIZACAO IN (0, ?) ").arg(emp);

    // One type per column in the order of the SELECT list. Without cost centres only the first 17
    // are passed, so a new column must be added here, in the SQL and in the two counts of
    // nColunas.
    const std::vector<FieldType> tipos = {FieldType::Integer, FieldType::Integer, FieldType::Date, FieldType::Integer,
                                          FieldType::Integer, FieldType::Integer, FieldType::Integer, FieldType::Integer,
                                          FieldType::Integer, FieldType::Integer, FieldType::Integer, FieldType::String,
                                          FieldType::String, FieldType::String, FieldType::Integer, FieldType::String,
                                          FieldType::Date, FieldType::Integer, FieldType::Integer, FieldType::Integer};
    const int nColunas = comCentros ? 20 : 17;
    std::vector<FieldType> tiposUsados(tipos.begin(), tipos.begin() + nColunas);

    // The rows come in pages: the SQLite cursor streams straight from the
    // file; on a server each page is one bounded query after the last key.
    std::vector<std::vector<QVariant>> pagina;
    std::optional<SqliteCursor> cursor;
    const int kPagina = g_paginaLeituraEcd;
    QVariantList ultimaChave;
    bool fim = false;
    // Fills pagina with the next rows and returns false at the end. Setting fim on a short page
    // saves the extra query that would only find nothing.
    auto proximaPagina = [&]() -> bool {
        pagina.clear();
        if (fim)
            return false;
        if (m_c.kind() == DatabaseKind::SQLite) {
            if (!cursor)
                cursor.emplace(m_c, sql + QStringLiteral("ORDER BY ") + ordem +
                                        (comCentros ? QStringLiteral(", R.BDDEBCRE, R.BDCODTPCC") : QString()),
                               params);
            // Here a page is a number of rows, so the splits of one entry may fall on two pages.
            // The loop below allows for this by keeping the current entry across pages.
            const int n = cursor->fetch(tiposUsados, kPagina, pagina);
            if (n < kPagina)
                fim = true;
            return n > 0;
        }
        // Pages of whole entries (their splits come with them).
        QVariantList p = params;
        QString s = QStringLiteral("SELECT L.BDCODEMP AS E, L.BDCHAVE AS K FROM ZORV_EMPRESAS_TLAN L WHERE L.BDCODEMP %1 "
                                   "AND L.BDDATA BETWEEN ? AND ? AND L.BDCONTABILIZACAO IN (0, ?) ")
                        .arg(emp);
        // The inner query picks entries without joining the splits, so the centre plan put first
        // in params has no placeholder in it.
        if (comCentros)
            p.removeFirst();
        if (!ultimaChave.isEmpty()) {
            // Continues after the last entry read by comparing the whole ordering key, so each
            // page starts at its place without counting the rows before it.
            s += QStringLiteral("AND (L.BDDATA, L.BDCODEMP, CASE WHEN L.BDTRANSACAO > 0 THEN L.BDTRANSACAO ELSE 0 END, L.BDCHAVE) "
                                "> (?, ?, ?, ?) ");
            p << ultimaChave;
        }
        s += QStringLiteral("ORDER BY ") + ordem + QStringLiteral(" LIMIT %1").arg(kPagina);
        QVariantList pp = params;
        // The LIMIT sits in a derived table because some servers do not accept it directly in an
        // IN subquery. It limits entries, and the outer join then brings all splits of each. The
        // parameters follow the text: the outer ones first, then the inner ones with the last key.
        QString completo = sql + QStringLiteral("AND (L.BDCODEMP, L.BDCHAVE) IN (SELECT E, K FROM (") + s +
                           QStringLiteral(") P) ORDER BY ") + ordem +
                           (comCentros ? QStringLiteral(", R.BDDEBCRE, R.BDCODTPCC") : QString());
        pp << p;
        QSqlQuery q = Sql::query(m_c, completo, pp);
        // The page is full when its entries, not its rows, reach the limit. With a limit of 4096,
        // 4000 entries divided into 9000 rows are the last page, though the row count alone would
        // suggest more.
        qsizetype entradas = 0;
        qint64 anterior = -1;
        int empAnterior = -1;
        while (q.next()) {
            std::vector<QVariant> linha(nColunas);
            for (int i = 0; i < nColunas; ++i)
                linha[i] = q.value(i);
            if (linha[1].toLongLong() != anterior || linha[0].toInt() != empAnterior) {
                ++entradas;
                anterior = linha[1].toLongLong();
                empAnterior = linha[0].toInt();
            }
            pagina.push_back(std::move(linha));
        }
        if (pagina.empty()) {
            fim = true;
            return false;
        }
        const auto &u = pagina.back();
        ultimaChave = {u[2].toDate(), u[0], u[3], u[1]};
        if (entradas < kPagina)
            fim = true;
        return true;
    };

    // One I200 being gathered.
    struct Grupo {
        // Entries of one transaction collect here until another begins. The key of the first one
        // becomes the number of the I200.
        int empresa = -1;
        QDate data;
        qint64 transacao = 0;
        qint64 primeiraChave = 0;
        bool encerramento = false;
        bool extemporaneo = false;
        QDate dataExtemporanea;
        std::vector<Partida> partidas;
    } g;
    std::vector<Partida> livres; // reused
    QString dataTexto;
    QDate dataAnterior;
    qint64 grupos = 0;

    // Writes the gathered I200 with its lines and empties the group. A group without lines is
    // passed over, which covers the first call and entries with no account on either side.
    auto fecharGrupo = [&]() {
        if (g.partidas.empty())
            return;
        // Transactions may consist of one-sided entries, so only the whole group has to balance. A
        // difference is reported and the record is still written, with the debit total as its
        // value.
        Currency deb, cre;
        for (const Partida &p : g.partidas)
            (p.debito ? deb : cre) += p.valor;
        if (deb != cre)
            m_avisos << QStringLiteral("O lançamento %1 de %2 não está balanceado: débitos %3, créditos %4.")
                            .arg(g.transacao > 0 ? QStringLiteral("da transação %1").arg(g.transacao)
                                                 : QString::number(g.primeiraChave),
                                 g.data.toString(QStringLiteral("dd/MM/yyyy")), ecd::EscreverValor(deb), ecd::EscreverValor(cre));
        // Entries come in date order, so the formatted date is kept and made again only when the
        // day changes.
        if (g.data != dataAnterior) {
            dataAnterior = g.data;
            dataTexto = ecd::EscreverData(g.data);
        }
        // Keys can repeat between companies, so a book of several puts the company first: entry
        // 1045 of company 3 becomes "3-1045".
        const QString num = variasEmpresas ? QStringLiteral("%1-%2").arg(g.empresa).arg(g.primeiraChave)
                                           : QString::number(g.primeiraChave);
        // A closing entry stays E even when it is also extemporaneous, and the date of the
        // original fact is then left empty.
        const QStringView ind = g.encerramento ? u"E" : (g.extemporaneo ? u"X" : u"N");
        e.linha(u"I200", {num, dataTexto, valorEcd(deb), ind,
                          g.extemporaneo && !g.encerramento ? ecd::EscreverData(g.dataExtemporanea) : QString()});
        for (const Partida &p : g.partidas)
            e.linha(u"I250", {p.conta, p.centro, valorEcd(p.valor), p.debito ? u"D" : u"C", p.numArq, p.codHist,
                              p.historico, u""});
        g.partidas.clear();
        // The mask is true once in 1024 groups, which keeps the check cheap in a long year.
        if ((++grupos & 1023) == 0)
            verificarCancelamento();
    };

    // The entry being read (its splits come on consecutive rows).
    struct Corrente {
        bool valido = false;
        int empresa = 0;
        qint64 chave = 0;
        std::vector<QVariant> linha;
        // Side 0 is the debit and any other value the credit. Both sides of the entry collect
        // here, and adicionarLado picks its own.
        std::vector<std::pair<int, std::pair<int, Currency>>> rateios; // side, (centre, value)
    } cur;

    // Adds the lines of one side of an entry to the open group, split by cost centre where that
    // applies.
    auto adicionarLado = [&](const Corrente &c, bool debito, const QString &codHist, const QString &historico,
                             const QString &numArq) {
        const auto &l = c.linha;
        const int contaPlano = l[debito ? 4 : 6].toInt();
        // A side without an account is normal in a transaction of several entries: one may carry
        // only the debit and others the credits.
        if (contaPlano <= 0)
            return;
        const int terceiro = l[debito ? 5 : 7].toInt();
        const Currency valor = Currency::fromRaw(l[8].toLongLong());
        QString cod = codigoConta(contaPlano, terceiro);
        if (cod.isEmpty()) {
            // The line is kept under the bare account number, so the entry is not lost from its
            // transaction. That number is not among the I050 accounts, which the warning brings to
            // light.
            m_avisos << QStringLiteral("O lançamento %1 usa a conta %2, que não existe no plano de contas %3.")
                            .arg(c.chave)
                            .arg(contaPlano)
                            .arg(m_plano);
            cod = QString::number(contaPlano);
        }
        // Holds what the centres have not taken. With 100 split as 60 to a chosen centre and 40 to
        // one left out, a line of 60 goes to the centre and the remaining 40 to the account
        // itself. The flag is needed beside it so that an entry of zero value still gets its line.
        Currency resto = valor;
        bool rateado = false;
        if (comCentros) {
            const ContaPlano *cp = conta(contaPlano);
            if (cp && !cp->participante) {
                for (const auto &[lado, r] : c.rateios) {
                    if ((lado == 0) != debito)
                        continue;
                    const auto centro = m_centros.constFind(r.first);
                    if (centro == m_centros.cend())
                        continue;
                    g.partidas.push_back({cod, centro.value(), r.second, debito, numArq, codHist, historico});
                    resto -= r.second;
                    rateado = true;
                }
            }
        }
        // What no chosen centre took stays on the account's own line.
        if (!rateado || !resto.isZero())
            g.partidas.push_back({cod, QString(), resto, debito, numArq, codHist, historico});
    };

    auto processarEntrada = [&](const Corrente &c) {
        const auto &l = c.linha;
        const QDate data = l[2].toDate();
        const qint64 transacao = l[3].toLongLong();
        // Transaction 0 means none, so such entries always stand alone. The company and day are
        // compared as well, since the same number may occur in another company or on another date.
        const bool mesmoGrupo = transacao > 0 && g.transacao == transacao && g.data == data && g.empresa == c.empresa;
        if (!mesmoGrupo) {
            // The open group must be written before its fields are overwritten, because its header
            // is built from them.
            fecharGrupo();
            g.empresa = c.empresa;
            g.data = data;
            g.transacao = transacao;
            g.primeiraChave = c.chave;
            g.encerramento = false;
            g.extemporaneo = false;
        }
        // A single closing entry marks the whole transaction. The flag is only ever raised here
        // and goes back to false with the next group.
        if (l[14].toInt() == 10)
            g.encerramento = true;
        if (l[15].toString() == QLatin1String("TRUE") && l[16].toDate().isValid()) {
            g.extemporaneo = true;
            g.dataExtemporanea = l[16].toDate();
        }
        // History: the standard text by code (I075) and the complement, or
        // the whole text when the code cannot stand for it.
        const int planoHist = l[9].toInt();
        const int hist = l[10].toInt();
        // The long complement wins whenever its row exists, even if it is empty; the short one
        // serves only when the join found none.
        const QString complemento = l[12].isNull() ? l[11].toString() : l[12].toString();
        QString codHist, historico;
        const auto h = m_historicos.constFind(hist);
        // History codes are unique only within a plan. An entry made under a different history
        // plan gets no standard text, so its code is not mistaken for one of the current plan.
        const QString textoHist = (planoHist == m_planoHist && h != m_historicos.cend()) ? h.value() : QString();
        // The code may stand for the text only when I075 is exported and the text has no "*".
        // Otherwise text and complement are merged into the line itself and the code field stays
        // empty.
        if (usaI075 && !textoHist.isEmpty() && !textoHist.contains(QLatin1Char('*'))) {
            codHist = QString::number(hist);
            historico = complemento.trimmed();
        } else {
            historico = TContasPlanosMGR::getHistoricoComplemento(textoHist, complemento, QString());
        }
        // Gives the I250 a description when it has neither code nor text, built from the entry's
        // own key.
        if (historico.isEmpty() && codHist.isEmpty())
            historico = QStringLiteral("Lançamento %1").arg(c.chave);
        const QString numArq = l[13].toString().trimmed();
        adicionarLado(c, true, codHist, historico, numArq);
        adicionarLado(c, false, codHist, historico, numArq);
    };

    while (proximaPagina()) {
        for (auto &linha : pagina) {
            const int empresa = linha[0].toInt();
            const qint64 chave = linha[1].toLongLong();
            std::optional<std::pair<int, std::pair<int, Currency>>> rateio;
            // Taken out before the row is moved into cur, because the move empties it. A null side
            // comes from the outer join and means that the entry has no splits.
            if (comCentros && !linha[17].isNull())
                rateio = {linha[17].toInt(), {linha[18].toInt(), Currency::fromRaw(linha[19].toLongLong())}};
            // A change of key or company shows that the previous entry has all its splits, so only
            // now can it be processed. Further rows of the same entry add just their split.
            if (!cur.valido || cur.chave != chave || cur.empresa != empresa) {
                if (cur.valido)
                    processarEntrada(cur);
                cur.valido = true;
                cur.empresa = empresa;
                cur.chave = chave;
                cur.rateios.clear();
                cur.linha = std::move(linha);
            }
            if (rateio)
                cur.rateios.push_back(*rateio);
        }
    }
    // The loop processes an entry when the next one appears, so the last entry and then the last
    // group have to be finished by hand, in this order.
    if (cur.valido)
        processarEntrada(cur);
    fecharGrupo();
}

// Book B: the daily trial balances I300/I310 in place of the entries.
void Exportacao::balancetesDiarios(ecd::EscritorECD &e)
{
    // The two halves of the UNION each need the companies, dates and book, so the same parameters
    // are added twice. Placeholders are positional and cannot be shared.
    QVariantList p;
    const QString emp1 = sqlEmpresas(p);
    p << m_op.dataIni << m_op.dataFim << m_livro;
    const QString emp2 = sqlEmpresas(p);
    p << m_op.dataIni << m_op.dataFim << m_livro;
    QSqlQuery q = Sql::query(
        m_c,
        QStringLiteral("SELECT BDDATA, BDDEBITO, COALESCE(BDCODTERCEIROD, 0), SUM(BDVALOR), 0 FROM ZORV_EMPRESAS_TLAN "
                       "WHERE BDCODEMP %1 AND BDDATA BETWEEN ? AND ? AND BDCONTABILIZACAO IN (0, ?) AND BDDEBITO > 0 "
                       "GROUP BY BDDATA, BDDEBITO, COALESCE(BDCODTERCEIROD, 0) "
                       "UNION ALL "
                       "SELECT BDDATA, BDCREDITO, COALESCE(BDCODTERCEIROC, 0), 0, SUM(BDVALOR) FROM ZORV_EMPRESAS_TLAN "
                       "WHERE BDCODEMP %2 AND BDDATA BETWEEN ? AND ? AND BDCONTABILIZACAO IN (0, ?) AND BDCREDITO > 0 "
                       "GROUP BY BDDATA, BDCREDITO, COALESCE(BDCODTERCEIROC, 0) "
                       "ORDER BY 1, 2, 3")
            .arg(emp1, emp2),
        p);
    QDate dia;
    std::map<QString, std::pair<Currency, Currency>> contas;
    // Writes the finished day and clears the totals for the next. The date is still invalid before
    // the first row, so nothing is written then, nor for a period without entries.
    auto fecharDia = [&]() {
        if (!dia.isValid())
            return;
        e.linha(u"I300", {ecd::EscreverData(dia)});
        for (const auto &[cod, v] : contas)
            e.linha(u"I310", {cod, u"", ecd::EscreverValor(v.first), ecd::EscreverValor(v.second)});
        contas.clear();
        verificarCancelamento();
    };
    while (q.next()) {
        const QDate d = q.value(0).toDate();
        // The query is ordered by date, so a new date means the previous day is complete. Days
        // without entries get no I300.
        if (d != dia) {
            fecharDia();
            dia = d;
        }
        const QString cod = codigoConta(q.value(1).toInt(), q.value(2).toInt());
        // Debits and credits of an account arrive in separate rows and meet here under one code.
        // An account missing from the chart is written under its number, as in lancamentos, but
        // without a warning.
        auto &v = contas[cod.isEmpty() ? q.value(1).toString() : cod];
        v.first += Currency::fromRaw(q.value(3).toLongLong());
        v.second += Currency::fromRaw(q.value(4).toLongLong());
    }
    fecharDia();
}

void Exportacao::saldosResultado(ecd::EscritorECD &e)
{
    for (const Encerramento &enc : m_encerramentos) {
        // Written even when no result account had a balance left that day, so an I350 may stand
        // without I355 lines.
        e.linha(u"I350", {ecd::EscreverData(enc.data)});
        for (const auto &[cod, v] : enc.saldos)
            e.linha(u"I355", {cod, u"", valorEcd(v), indDC(v)});
    }
}

void Exportacao::signatarios(ecd::EscritorECD &e)
{
    struct Signatario {
        QString nome, documento, qualificacao, codigo, crc, email, fone, ufCrc, seqCrc, dataCrc;
        bool doTermo = false; // chosen on the screen for the substitution term
    };
    std::vector<Signatario> contadores;
    // The company's own accountant signs first; the screen's list only
    // adds the accountants of the other terms.
    const QList<int> daTela = listaInteiros(m_op.contadores);
    // The company's accountant comes first and is not repeated when also checked on the screen.
    // Being listed here gives a J930; the J932 of the substitution term depends on doTermo.
    QList<int> codigos;
    if (m_contadorEmpresa > 0)
        codigos << m_contadorEmpresa;
    for (int cod : daTela)
        if (!codigos.contains(cod))
            codigos << cod;
    for (int cod : codigos) {
        QSqlQuery q = Sql::query(m_c,
                                 QStringLiteral("SELECT C.BDNOMECONT, C.BDCPFCONT, Q.BDDESCRICAO, Q.BDEXPQUALISOC, C.BDCRCCONT, "
                                                "C.BDEMAILCONT, C.BDDDDCONT, C.BDFONECONT, C.BDUFCRC, C.BDINDCRC, C.BDDATAVALIDACONT "
                                                "FROM TCONTADOR_PADRAO C LEFT JOIN TQUALIFICACAOSOC Q "
                                                "ON Q.BDQUALIFICACAOSOC = C.BDQUALIFICACAOSOC WHERE C.BDCODCONT = ?"),
                                 {cod});
        if (!q.next()) {
            m_avisos << QStringLiteral("O contador %1 não está cadastrado.").arg(cod);
            continue;
        }
        Signatario s;
        // Tests the screen's list itself, so the company's accountant signs the substitution term
        // only when chosen there as well.
        s.doTermo = daTela.contains(cod);
        s.nome = q.value(0).toString().trimmed();
        s.documento = fSohNumeros(q.value(1).toString());
        s.qualificacao = q.value(2).toString().trimmed();
        const int codAssin = q.value(3).toInt();
        // Without a usable signer code the accountant gets 900. Codes 910 and 920 are kept here,
        // since the substitution term needs to tell them apart, and are turned into 900 only for
        // J930.
        s.codigo = tresDigitos(codAssin > 0 ? codAssin : 900);
        if (s.qualificacao.isEmpty())
            s.qualificacao = QStringLiteral("Contador");
        s.crc = q.value(4).toString().trimmed();
        s.email = q.value(5).toString().trimmed();
        s.fone = fSohNumeros(q.value(6).toString() + q.value(7).toString());
        s.ufCrc = q.value(8).toString().trimmed().toUpper();
        s.seqCrc = q.value(9).toString().trimmed();
        s.dataCrc = ecd::EscreverData(q.value(10).toDate());
        contadores.push_back(s);
    }
    // The signers of the book: accountants first (signer 900 of the book
    // even when their qualification names the verification term).
    for (const Signatario &s : contadores)
        e.linha(u"J930", {s.nome, s.documento, s.qualificacao,
                          (s.codigo == u"910" || s.codigo == u"920") ? QStringLiteral("900") : s.codigo, s.crc, s.email,
                          s.fone, s.ufCrc, s.seqCrc, s.dataCrc, u"N"});
    QSqlQuery q = Sql::query(m_c,
                             QStringLiteral("SELECT S.BDNOMSOC, S.BDCGCCEISOC, Q.BDDESCRICAO, Q.BDEXPQUALISOC, S.BDEMAILSOC, S.BDFONESOC "
                                            "FROM VW_EMPRESAS_TSOC_REF S LEFT JOIN TQUALIFICACAOSOC Q "
                                            "ON Q.BDQUALIFICACAOSOC = S.BDQUALISPEDSOC "
                                            "WHERE S.BDCODEMP = ? AND S.BDRESPONSAVELSOC = 'TRUE' ORDER BY S.BDCODSOC"),
                             {m_op.empresa});
    // Only the first partner found is marked S as the responsible signer, the later ones N. After
    // the loop the flag also shows whether there was any partner at all.
    bool responsavel = false;
    while (q.next()) {
        // A partner never signs with the accountant's code: 900 and a missing code both become
        // 205.
        const int codAssin = q.value(3).toInt();
        e.linha(u"J930", {q.value(0).toString().trimmed(), fSohNumeros(q.value(1).toString()),
                          q.value(2).toString().trimmed().isEmpty() ? QStringLiteral("Administrador") : q.value(2).toString().trimmed(),
                          tresDigitos(codAssin > 0 && codAssin != 900 ? codAssin : 205), u"", u"", u"", u"", u"", u"",
                          responsavel ? u"N" : u"S"});
        responsavel = true;
    }
    if (contadores.empty())
        m_avisos << QStringLiteral("Nenhum contador foi escolhido para assinar a escrituração.");
    if (!responsavel)
        m_avisos << QStringLiteral("A empresa não tem sócio responsável para assinar a escrituração.");

    // The substitution term exists only for a substitute book. A signer keeps 920 if that is the
    // registered code; any other code is written as 910.
    if (m_op.finalidade == 1) {
        for (const Signatario &s : contadores)
            if (s.doTermo)
                e.linha(u"J932", {s.nome, s.documento, s.qualificacao, s.codigo == u"920" ? u"920" : u"910", s.crc,
                                  s.email, s.fone, s.ufCrc, s.seqCrc, s.dataCrc});
    }
    if (m_op.porte == 1) {
        const QString doc = fSohNumeros(m_op.cnpjAuditor);
        e.linha(u"J935", {doc, m_op.nomeAuditor.trimmed(), m_op.inscricaoAuditor.trimmed()});
    }
}

// Used only when the source has consolidation data. Otherwise escrever writes the two lines of an
// empty block itself.
void Exportacao::blocoK(ecd::EscritorECD &e)
{
    e.linha(u"K001", {u"0"});
    if (m_fonte)
        m_fonte->RegistrosBlocoK(m_c, m_op, e);
    e.linha(u"K990", {QString::number(e.LinhasBloco(QLatin1Char('K')) + 1)});
}

// Loads, writes the parts to memory and the spool file, counts, and only then copies them to the
// device. Returns the number of lines, the same figure that 9999 and both terms carry.
qint64 Exportacao::escrever(QIODevice &dispositivo)
{
    // The book may join the entries of several companies, while the name, chart and signers come
    // from op.empresa.
    m_empresas = listaInteiros(m_op.matrizFiliais);
    if (m_empresas.isEmpty())
        m_empresas << m_op.empresa;
    m_livro = m_op.contabilizacao == 1 ? 2 : 1;

    // One snapshot covers both the loading and the later reading of the entries, so a posting made
    // meanwhile cannot make entries and balances disagree.
    Transaction leitura(m_c, Transaction::Kind::ReadSnapshot);
    // The order is fixed: the company names the chart, the chart gives the codes, the transfers
    // must exist before the balances, the balances decide the accounts, and the closings need both
    // balances and accounts.
    carregarEmpresa();
    carregarPlano();
    carregarI157();
    carregarSaldos();
    montarContasECD();
    carregarEncerramentos();
    verificarCancelamento();

    ecd::EscritorECD e;
    QByteArray cabecalho;
    e.SetDestinoMemoria(&cabecalho);
    bloco0(e);
    blocoC(e);
    blocoICabecalho(e);
    // I030 is counted in its place and written when the total is known.
    e.reservar(u"I030", {});

    // The body goes to a spool file, so memory stays flat.
    QTemporaryFile spool;
    if (!spool.open())
        throw ErroExportacaoECD(QStringLiteral("Não foi possível criar o arquivo temporário da ECD: %1.").arg(spool.errorString()));
    e.SetDestinoDispositivo(&spool);
    blocoICorpo(e);

    e.linha(u"J001", {u"0"});
    GravaDemonstracoesECD(m_c, m_op, e, &m_avisos);
    // Pushes out what the writer still holds for the spool before its destination changes;
    // otherwise the end of the body could be missing when the file is read back.
    e.Descarregar();
    verificarCancelamento();

    // J900 is counted here; the rest of block J, block K and block 9 are
    // made in memory, then the totals are known.
    e.reservar(u"J900", {});
    QByteArray cauda;
    e.SetDestinoMemoria(&cauda);
    signatarios(e);
    e.linha(u"J990", {QString::number(e.LinhasBloco(QLatin1Char('J')) + 1)});
    // A consolidating book alone is not enough; the source must have the data too.
    const bool blocoKComDados = m_op.consolidadora && m_fonte && m_fonte->TemConsolidacao();
    if (blocoKComDados) {
        blocoK(e);
    } else {
        e.linha(u"K001", {u"1"});
        e.linha(u"K990", {u"2"});
    }
    // Block 9: 9001, one 9900 per register (those of block 9 included),
    // 9990 and 9999.
    const qint64 tipos = qint64(e.Registros().size());
    // With 500 lines and 10 registers so far this is 500 + 1 for 9001 + 14 for the 9900 lines + 1
    // for 9990 + 1 for 9999 = 517. It has to be known now because 9999 and both terms state it.
    const qint64 total = e.TotalLinhas() + 1 + (tipos + 4) + 1 + 1;
    // Written before the registers are copied, so that 9001 is among them and gets its 9900 line
    // from the loop.
    e.linha(u"9001", {u"0"});
    const auto registros = e.Registros(); // copy: the 9900 lines add to it
    for (const auto &[reg, n] : registros)
        e.linha(u"9900", {reg, QString::number(n)});
    e.linha(u"9900", {u"9900", QString::number(tipos + 4)});
    e.linha(u"9900", {u"9990", u"1"});
    e.linha(u"9900", {u"9999", u"1"});
    // The block so far holds 9001 and the 9900 lines; the 2 stands for this line and 9999. With 10
    // registers before the block that is 15 + 2 = 17.
    e.linha(u"9990", {QString::number(e.LinhasBloco(QLatin1Char('9')) + 2)});
    e.linha(u"9999", {QString::number(total)});
    // Compares the forecast with the lines actually counted before any byte goes out, so a
    // register added to block 9 without changing the sum stops the export.
    if (e.TotalLinhas() != total)
        throw ErroExportacaoECD(QStringLiteral("Contagem de linhas da ECD inconsistente (%1 contadas, %2 escritas).")
                                    .arg(total)
                                    .arg(e.TotalLinhas()));

    const QString totalTexto = QString::number(total);
    ecd::EscritorECD termos; // only to make the lines; its counts are not used
    // The total and the name stand in opposite order in the two terms: here the total comes first,
    // in J900 the name does.
    QByteArray i030 = termos.reservar(u"I030", {u"TERMO DE ABERTURA", QString::number(m_op.numeroLivroDiario),
                                                m_op.naturezaLivro.trimmed(), totalTexto, m_nome, m_nire, m_cnpj, u"",
                                                ecd::EscreverData(m_op.dataConversao), m_municipio,
                                                ecd::EscreverData(m_dataExSocial)});
    QByteArray j900 = termos.reservar(u"J900", {u"TERMO DE ENCERRAMENTO", QString::number(m_op.numeroLivroDiario),
                                                m_op.naturezaLivro.trimmed(), m_nome, totalTexto,
                                                ecd::EscreverData(m_op.dataIni), ecd::EscreverData(m_op.dataFim)});

    // Out in file order: head, I030, the spooled body, J900, the tail.
    ecd::GravarTudo(dispositivo, cabecalho.constData(), cabecalho.size());
    ecd::GravarTudo(dispositivo, i030.constData(), i030.size());
    // The spool was left at its end by the writing and must go back to the start. Without this the
    // first read would return 0 and the body would be silently absent.
    if (!spool.seek(0))
        throw ErroExportacaoECD(QStringLiteral("Não foi possível ler o arquivo temporário da ECD: %1.").arg(spool.errorString()));
    QByteArray bloco;
    bloco.resize(1 << 20);
    for (;;) {
        const qint64 n = spool.read(bloco.data(), bloco.size());
        // A negative count is a read error and zero the end of the file; they are kept apart so
        // that an error does not pass for a short body.
        if (n < 0)
            throw ErroExportacaoECD(QStringLiteral("Não foi possível ler o arquivo temporário da ECD: %1.").arg(spool.errorString()));
        if (n == 0)
            break;
        ecd::GravarTudo(dispositivo, bloco.constData(), n);
        verificarCancelamento();
    }
    ecd::GravarTudo(dispositivo, j900.constData(), j900.size());
    ecd::GravarTudo(dispositivo, cauda.constData(), cauda.size());
    // Reached only when all parts are written. The transaction was opened for reading, so this
    // just ends the snapshot.
    leitura.commit();
    return total;
}

} // namespace escrita_ecd


// ---------------------------------------------------------------------------

TExportacaoSpedZorvDBMGR::TExportacaoSpedZorvDBMGR(QObject *owner) : TIntegracao_Padrao_MGR(owner) {}

TExportacaoSpedZorvDBMGR::~TExportacaoSpedZorvDBMGR() = default;

QString TExportacaoSpedZorvDBMGR::NomeArquivo(const OpcoesExportacaoECD &op)
{
    return NomeArquivoECD(op.empresa, escrita_ecd::letraForma(op.formaEscrituracao), op.dataFim.year(), op.dataFim.month());
}

// The setting is shared by the whole process and is read once at the start of lancamentos. The
// minimum of 1 matters: a LIMIT of 0 would give an empty page and end the reading without entries.
void TExportacaoSpedZorvDBMGR::SetTamanhoPaginaLeitura(int lancamentos)
{
    escrita_ecd::g_paginaLeituraEcd = std::max(1, lancamentos);
}

// Scans all rows and keeps the last that fits, so a year beyond the newest row uses the newest
// layout. A year before the first row throws, which MotivoRecusa turns into its refusal text.
QString TExportacaoSpedZorvDBMGR::VersaoLeiaute(int ano)
{
    const escrita_ecd::LeiauteECD *escolhido = nullptr;
    for (const escrita_ecd::LeiauteECD &l : escrita_ecd::kLeiautes)
        if (ano >= l.anoInicial)
            escolhido = &l;
    if (!escolhido)
        throw ErroExportacaoECD(QStringLiteral("Não há leiaute da ECD para o ano %1: a exportação atende os anos a partir de %2.")
                                    .arg(ano)
                                    .arg(escrita_ecd::kLeiautes[0].anoInicial));
    return QString::fromLatin1(escolhido->versao);
}

// Returns the reason why these options cannot be exported, or an empty string when they can. It
// reads no database, so it can be asked before a run.
QString TExportacaoSpedZorvDBMGR::MotivoRecusa(const OpcoesExportacaoECD &op, const FonteRegistrosECD *fonte)
{
    if (!op.dataIni.isValid() || !op.dataFim.isValid() || op.dataIni > op.dataFim)
        return QStringLiteral("Informe um período válido para a ECD.");
    // The layout, the referential mapping and the file name all follow the year of the last day,
    // so a period across two years would have half of it treated under the wrong one.
    if (op.dataIni.year() != op.dataFim.year())
        return QStringLiteral("O período da ECD deve estar dentro de um mesmo ano.");
    try {
        VersaoLeiaute(op.dataFim.year());
    } catch (const ErroExportacaoECD &e) {
        return e.message();
    }
    switch (op.formaEscrituracao) {
    case 0:
    case 3:
        break;
    case 1:
    case 2:
        // These forms need the auxiliary books of a source. Passing this test is not enough, since
        // the check after the switch still refuses all forms but G and B.
        if (!fonte || !fonte->TemLivrosAuxiliares())
            return QStringLiteral("A forma de escrituração %1 exige os registros I012 e I015 (livros auxiliares), que ainda "
                                  "não são gerados; a ECD não foi exportada.")
                .arg(op.formaEscrituracao == 1 ? QStringLiteral("R - Diário com escrituração resumida")
                                               : QStringLiteral("A - Diário auxiliar"));
        break;
    case 5:
    case 6:
        if (!fonte || !fonte->TemSubcontas())
            return QStringLiteral("A forma de escrituração Z - Razão auxiliar exige os registros I500 a I555 e as subcontas "
                                  "correlatas (I053), que ainda não são gerados; a ECD não foi exportada.");
        break;
    default:
        return QStringLiteral("A forma de escrituração escolhida não existe no leiaute %1 da ECD.")
            .arg(QString::fromLatin1(escrita_ecd::kLeiautes[std::size(escrita_ecd::kLeiautes) - 1].versao));
    }
    if (op.formaEscrituracao != 0 && op.formaEscrituracao != 3)
        return QStringLiteral("A forma de escrituração %1 ainda não é exportada.").arg(escrita_ecd::letraForma(op.formaEscrituracao));
    if (op.consolidadora && (!fonte || !fonte->TemConsolidacao()))
        return QStringLiteral("A escrituração consolidadora exige o bloco K (registros K030 a K315), que ainda não é gerado; "
                              "a ECD não foi exportada.");
    return QString();
}

// Can be used without Gerar, so it checks the options itself. Errors leave as ErroExportacaoECD
// whatever their origin. If one comes during the final copy, the device may hold part of the file,
// and discarding it is up to the caller.
qint64 TExportacaoSpedZorvDBMGR::EscreverECD(Connection &c, const OpcoesExportacaoECD &op, QIODevice &dispositivo,
                                             QStringList *avisos, FonteRegistrosECD *fonte,
                                             const std::function<bool()> &cancelado)
{
    const QString recusa = MotivoRecusa(op, fonte);
    if (!recusa.isEmpty())
        throw ErroExportacaoECD(recusa);
    // Stands in when the caller wants no warnings, so the export can always write to a list.
    QStringList proprios;
    QStringList &lista = avisos ? *avisos : proprios;
    try {
        escrita_ecd::Exportacao x(c, op, lista, fonte, cancelado);
        return x.escrever(dispositivo);
    } catch (const ErroExportacaoECD &) {
        throw;
    } catch (const EZorvanta &e) {
        throw ErroExportacaoECD(QStringLiteral("Erro ao ler os dados da ECD: %1").arg(e.message()));
    } catch (const std::exception &e) {
        throw ErroExportacaoECD(QStringLiteral("Erro ao gerar a ECD: %1").arg(QString::fromUtf8(e.what())));
    }
}

QString TExportacaoSpedZorvDBMGR::Gerar()
{
    // Cleared at the start and set only after the commit, so after a failed run there is no file
    // name, line count or warning left from the previous one.
    m_avisos.clear();
    m_arquivoGerado.clear();
    m_linhas = 0;
    // Works on a copy, so that the missing company and dates taken from the base class do not
    // remain in m_opcoes for the next run.
    OpcoesExportacaoECD op = m_opcoes;
    if (op.empresa <= 0)
        op.empresa = CodEmp();
    if (!op.dataIni.isValid())
        op.dataIni = DataIni();
    if (!op.dataFim.isValid())
        op.dataFim = DataFim();
    QString pasta = op.pasta.trimmed();
    if (pasta.isEmpty()) {
        const QString destino = Arquivo().trimmed();
        // The condition covers both tests: the destination is used as the folder when it is marked
        // as one or is an existing directory; otherwise it is a file path and its folder is taken.
        pasta = DestinoPasta() || QFileInfo(destino).isDir() ? destino : QFileInfo(destino).absolutePath();
    }
    if (pasta.isEmpty() || !QDir(pasta).exists())
        throw ErroExportacaoECD(QStringLiteral("A pasta ~%1~ não existe.").arg(QDir::toNativeSeparators(pasta)));
    Connection *c = m_conn ? m_conn : Connection::defaultConnection();
    if (!c)
        throw ErroExportacaoECD(QStringLiteral("Não há conexão com o banco de dados para exportar a ECD."));

    // EscreverECD checks this again, but asking here refuses the options before a temporary file
    // is created.
    const QString recusa = MotivoRecusa(op, m_fonte);
    if (!recusa.isEmpty())
        throw ErroExportacaoECD(recusa);
    const QString final = QDir(pasta).filePath(NomeArquivo(op));
    // Written beside its final name and renamed only when complete; an
    // exception leaves the temporary file to QSaveFile, which removes it.
    QSaveFile arquivo(final);
    // Without the fallback, a folder that does not allow a temporary file makes open fail, instead
    // of the final file being overwritten in place and left incomplete after an error.
    arquivo.setDirectWriteFallback(false);
    if (!arquivo.open(QIODevice::WriteOnly))
        throw ErroExportacaoECD(QStringLiteral("Não foi possível criar o arquivo ~%1~: %2.")
                                    .arg(QDir::toNativeSeparators(final), arquivo.errorString()));
    QStringList avisos;
    const qint64 linhas = EscreverECD(*c, op, arquivo, &avisos, m_fonte, m_cancelado);
    // The rename happens here. Until it succeeds, a file of the same name from an earlier export
    // remains untouched.
    if (!arquivo.commit())
        throw ErroExportacaoECD(QStringLiteral("Não foi possível gravar o arquivo ~%1~: %2.")
                                    .arg(QDir::toNativeSeparators(final), arquivo.errorString()));
    m_avisos = avisos;
    m_linhas = linhas;
    m_arquivoGerado = final;
    return final;
}

// Entry point for runs driven by the base class. Only ErroExportacaoECD is turned into a finding;
// other exceptions go up even when a findings list exists.
void TExportacaoSpedZorvDBMGR::Exporta()
{
    try {
        m_arquivoGerado = Gerar();
    } catch (const ErroExportacaoECD &e) {
        // With a findings list the refusal is one of its errors, which makes
        // Executa answer false; without one it goes up to the caller.
        if (!Inconsistencias())
            throw;
        Inconsistencias()->Add_Erro(e.message());
    }
}

} // namespace zorv
