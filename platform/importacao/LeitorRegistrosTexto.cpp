/*
 * Turns a text file into entry records by running the formulas of a layout over its lines. A
 * layout comes from the database (Le) or from a fixed seven-field arrangement (Padrao). The
 * constructor compiles its formulas and only then loads the file, and each call of Proximo hands
 * out one record until the lines run out. Cost-centre lines belong to the entry above them, so
 * Proximo holds an entry in m_pendente until the next entry or the end of the file shows it is
 * complete. The tables at the top tie column, formula, caption and record field together, largely
 * by position.
 */
#include "platform/importacao/LeitorRegistrosTexto.h"

#include "platform/db/Connection.h"
#include "platform/db/Sql.h"

#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <iterator>

namespace zorv {

namespace {

// Each formula of an entries layout: where it is kept, its caption on the
// layout screen and the field of the entry it fills.
struct LeitorTextoCampo {
    // Pointers to members let one loop read, compile and store all the fields, so a new field
    // needs a table row and a column name, not new code in the loops.
    QString LayoutTextoLancamento::*formula;
    const char *legenda;
    QString RegistroImportado::*destino;
};

const LeitorTextoCampo LeitorTextoCampos[] = {
    {&LayoutTextoLancamento::data, "Data:", &RegistroImportado::data},
    {&LayoutTextoLancamento::debito, "Débito:", &RegistroImportado::debito},
    {&LayoutTextoLancamento::credito, "Crédito:", &RegistroImportado::credito},
    {&LayoutTextoLancamento::participanteD, "Participante D:", &RegistroImportado::participanteDebito},
    {&LayoutTextoLancamento::participanteC, "Participante C:", &RegistroImportado::participanteCredito},
    {&LayoutTextoLancamento::valor, "Valor:", &RegistroImportado::valor},
    {&LayoutTextoLancamento::contabilizacao, "Contabilização:", &RegistroImportado::contabilizacao},
    {&LayoutTextoLancamento::historico, "Histórico:", &RegistroImportado::historico},
    {&LayoutTextoLancamento::documento, "Documento:", &RegistroImportado::documento},
    {&LayoutTextoLancamento::complemento, "Complemento:", &RegistroImportado::complemento},
    {&LayoutTextoLancamento::lote, "Lote:", &RegistroImportado::lote},
    {&LayoutTextoLancamento::conciliado, "Conciliado:", &RegistroImportado::conciliado},
    {&LayoutTextoLancamento::filial, "CNPJ da filial:", &RegistroImportado::filial},
    {&LayoutTextoLancamento::notaExp, "Nota explicativa:", &RegistroImportado::notaExplicativa},
    {&LayoutTextoLancamento::empreeDeb, "Empreendimento débito:", &RegistroImportado::empreendimentoDebito},
    {&LayoutTextoLancamento::unidadeDeb, "Unidade débito:", &RegistroImportado::unidadeDebito},
    {&LayoutTextoLancamento::empreeCre, "Empreendimento crédito:", &RegistroImportado::empreendimentoCredito},
    {&LayoutTextoLancamento::unidadeCre, "Unidade crédito:", &RegistroImportado::unidadeCredito},
};

// The rural-producer formulas, in the order of LayoutTextoLancamento::pr.
const struct {
    const char *legenda;
    QString RegistroImportado::*destino;
} LeitorTextoCamposPR[12] = {
    {"Código imóvel:", &RegistroImportado::prCodImovel},
    {"Tipo documento:", &RegistroImportado::prTipoDoc},
    {"Tipo lançamento:", &RegistroImportado::prTipoLan},
    {"Tipo de conta:", &RegistroImportado::prTipoCta},
    {"Código bancário:", &RegistroImportado::prCodBanc},
    {"Tipo do participante:", &RegistroImportado::prTipoPart},
    {"Participante:", &RegistroImportado::prPart},
    {"CPF/CNPJ:", &RegistroImportado::prCpf},
    {"Tipo operação:", &RegistroImportado::prTipoOper},
    {"Tipo de conta transferência:", &RegistroImportado::prTipoCtaTrans},
    {"Código bancário transferência:", &RegistroImportado::prCodBancTrans},
    {"Tipo operação transferência:", &RegistroImportado::prTipoOperTrans},
};

// The columns read, in the order of LeitorTextoCampos, then the twelve
// rural-producer ones.
const char *const LeitorTextoColunas[] = {
    "BDDATA", "BDDEBITO", "BDCREDITO", "BDPARTICIPANTED", "BDPARTICIPANTEC", "BDVALOR", "BDCONTABILIZACAO",
    "BDHISTORICO", "BDDOCUMENTO", "BDCOMPLEMENTO", "BDLOTE", "BDCONCILIADO", "BDFILIAL", "BDNOTAEXP",
    "BDEMPREEDEB", "BDUNIDADEDEB", "BDEMPREECRE", "BDUNIDADECRE",
    "BDPRCODIMOVEL", "BDPRTIPODOC", "BDPRTIPOLAN", "BDPRTIPOCTA", "BDPRCODBANC", "BDPRTIPOPART", "BDPRPART",
    "BDPRCPF", "BDPRTIPOPER", "BDPRTIPOCTATRANS", "BDPRCODBANCTRANS", "BDPRTIPOPERTRANS"};

// Checks the count only (18 + 12 = 30). Two columns swapped in the list would still compile and
// load each formula into the other's field.
static_assert(std::size(LeitorTextoColunas) == std::size(LeitorTextoCampos) + 12);

const QString LeitorTextoLegendaIdentCC = QStringLiteral("Identificador CC:");

} // namespace

// Throws EImportacao when the code has no row. The formulas are only copied as text here; a faulty
// one shows up in the constructor of LeitorRegistrosTexto.
LayoutTextoLancamento LayoutTextoLancamento::Le(Connection &c, int codigo)
{
    QString colunas = QStringLiteral(
        "BDCOMDELIMITADOR, BDDELIMITADOR, BDLINHA_INICIAL, BDDESCARTAR_LINHAS, BDIDENTCC");
    for (const char *col : LeitorTextoColunas)
        colunas += QStringLiteral(", ") + QLatin1String(col);
    QSqlQuery q = Sql::query(
        c, QStringLiteral("SELECT %1 FROM ZORV_TCONFIG_IMP_LANC WHERE BDCODIMPLANC = ?").arg(colunas), {codigo});
    if (!q.next())
        throw EImportacao(QStringLiteral("Gerador de integração %1 não encontrado.").arg(codigo));
    LayoutTextoLancamento l;
    l.codigo = codigo;
    const QVariant flag = q.value(0);
    // A null flag counts as delimited; otherwise only the text TRUE does, in any case and with
    // blanks around it ignored.
    l.delimitado = flag.isNull() || flag.toString().trimmed().compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0;
    const QString delim = q.value(1).toString();
    // Only the first character is kept, so ";|" gives ";". An empty text gives the null QChar,
    // which the reader's constructor refuses for a delimited layout.
    l.delimitador = delim.isEmpty() ? QChar() : delim.at(0);
    l.linhaInicial = q.value(2).isNull() ? 1 : q.value(2).toInt();
    l.descartarLinhas = q.value(3).isNull() ? 0 : q.value(3).toInt();
    l.identCC = q.value(4).toString();
    // Positions 0 to 4 are the fixed columns named first in the SELECT. The counter then runs
    // through 5 to 22 for the general formulas and from 23 on for the rural-producer ones, so a
    // column added to the fixed part must move this start.
    int i = 5;
    for (const auto &campo : LeitorTextoCampos)
        l.*(campo.formula) = q.value(i++).toString();
    for (QString &pr : l.pr)
        pr = q.value(i++).toString();

    QSqlQuery cc = Sql::query(c,
                              QStringLiteral("SELECT BDCODIMPCC, BDCENTRO, BDRATEIO, BDVALOR FROM ZORV_TCONFIG_IMP_CC "
                                             "WHERE BDCODIMPLANC = ? ORDER BY BDCODIMPCC"),
                              {codigo});
    while (cc.next())
        l.centros.push_back({cc.value(0).toInt(), cc.value(1).toString(), cc.value(2).toString(), cc.value(3).toString()});
    return l;
}

// The formulas not set here stay as the struct creates them. The code 0 is what error messages
// show for this layout.
LayoutTextoLancamento LayoutTextoLancamento::Padrao(QChar delimitador)
{
    LayoutTextoLancamento l;
    l.codigo = 0;
    l.delimitado = true;
    l.delimitador = delimitador;
    l.data = QStringLiteral("CAMPO(1)");
    l.debito = QStringLiteral("CAMPO(2)");
    l.credito = QStringLiteral("CAMPO(3)");
    l.valor = QStringLiteral("CAMPO(4)");
    l.historico = QStringLiteral("CAMPO(5)");
    l.complemento = QStringLiteral("CAMPO(6)");
    l.documento = QStringLiteral("CAMPO(7)");
    return l;
}

// A layout fault is reported before the file is loaded, since every formula is compiled first. The
// parameter is moved into m_layout, so the body must read the layout from the member.
LeitorRegistrosTexto::LeitorRegistrosTexto(const QString &arquivo, LayoutTextoLancamento layout)
    : m_layout(std::move(layout))
{
    const bool delimitado = m_layout.delimitado;
    if (delimitado && m_layout.delimitador.isNull())
        throw EImportacao(QStringLiteral("Gerador de integração %1: o delimitador não foi informado.").arg(m_layout.codigo));
    const auto compila = [&](const QString &formula, const QString &legenda) {
        try {
            return TFormulaLayout::Compila(formula, delimitado);
        } catch (const EFormulaLayout &e) {
            // The caption and the message go into one arg call, so a "%" followed by a digit
            // inside the caption is not taken for a place to fill.
            throw EImportacao(QStringLiteral("Gerador de integração %1, campo \"%2\": %3")
                                  .arg(m_layout.codigo)
                                  .arg(legenda, e.message()));
        }
    };
    for (const auto &c : LeitorTextoCampos) {
        const QString legenda = QString::fromUtf8(c.legenda);
        Campo campo{compila(m_layout.*(c.formula), legenda), legenda, c.destino};
        // Fields with an empty formula are dropped here, so Proximo does not evaluate them and the
        // record keeps its initial value there.
        if (!campo.formula.Vazia())
            m_campos.push_back(std::move(campo));
    }
    for (int i = 0; i < 12; ++i) {
        const QString legenda = QString::fromUtf8(LeitorTextoCamposPR[i].legenda);
        Campo campo{compila(m_layout.pr[i], legenda), legenda, LeitorTextoCamposPR[i].destino};
        if (!campo.formula.Vazia())
            m_campos.push_back(std::move(campo));
    }
    // Kept even when empty, because Proximo tests it to know whether the layout has cost-centre
    // lines at all. It has no destination: its value is used directly and not stored through a
    // member pointer.
    m_identCC = Campo{compila(m_layout.identCC, LeitorTextoLegendaIdentCC), LeitorTextoLegendaIdentCC, nullptr};
    for (const auto &s : m_layout.centros) {
        SubLayout sub;
        sub.codigo = s.codigo;
        sub.centro = Campo{compila(s.centro, QStringLiteral("Centro de Custo:")), QStringLiteral("Centro de Custo:"), nullptr};
        sub.rateio = Campo{compila(s.rateio, QStringLiteral("Rateio:")), QStringLiteral("Rateio:"), nullptr};
        sub.valor = Campo{compila(s.valor, QStringLiteral("Valor:")), QStringLiteral("Valor:"), nullptr};
        m_centros.push_back(std::move(sub));
    }
    // Proximo falls back on the first sub-layout, so this order makes the lowest code the default,
    // whatever order the layout arrived in.
    std::sort(m_centros.begin(), m_centros.end(),
              [](const SubLayout &a, const SubLayout &b) { return a.codigo < b.codigo; });

    m_arquivo.LoadArquivo(arquivo);
    m_arquivo.SetFaixa(m_layout.linhaInicial, m_layout.descartarLinhas);
    m_divisor = TDivisorLinha(delimitado ? m_layout.delimitador : QChar());
    m_codificacao = m_arquivo.Codificacao();
}

LeitorRegistrosTexto::~LeitorRegistrosTexto() = default;

// Works on the line last divided into m_linha, and adds its number and the field's caption to a
// formula's error.
QString LeitorRegistrosTexto::avalia(const Campo &c) const
{
    try {
        return c.formula.Avalia(m_linha);
    } catch (const EImportacao &e) {
        throw EImportacao::Na(m_linha.numero, c.legenda, e.message());
    }
}

// Runs one entry behind the file. With the lines A, cost centre, cost centre, B, the first call
// returns A with two splits on reaching B, the second finds no more lines and returns B, and the
// next returns nothing.
std::optional<RegistroImportado> LeitorRegistrosTexto::Proximo()
{
    while (m_arquivo.Next()) {
        m_divisor.Divide(m_arquivo.Linha(), m_arquivo.NumeroLinha(), m_linha);
        if (!m_identCC.formula.Vazia()) {
            const QString id = avalia(m_identCC).trimmed();
            if (!id.isEmpty()) {
                // Once a first entry has been read, m_pendente stays filled until the end of the
                // file, so this stops only cost-centre lines that come before any entry.
                if (!m_pendente)
                    throw EImportacao::Na(m_linha.numero, LeitorTextoLegendaIdentCC,
                                          QStringLiteral("linha de centro de custo sem lançamento antes dela."));
                if (m_centros.empty())
                    throw EImportacao::Na(m_linha.numero, LeitorTextoLegendaIdentCC,
                                          QStringLiteral("o gerador de integração %1 não tem leiaute de centro de custo.")
                                              .arg(m_layout.codigo));
                bool ok = false;
                const int codigo = id.toInt(&ok);
                // The identifier picks the sub-layout by its code. With codes 1 and 7, "7" and
                // "007" take 7, while "9" or "X" match none and take 1.
                const SubLayout *sub = &m_centros.front();
                if (ok) {
                    for (const SubLayout &s : m_centros)
                        if (s.codigo == codigo) {
                            sub = &s;
                            break;
                        }
                }
                // The split is built apart and attached when all three formulas have succeeded, so
                // an error leaves no half-filled split on the pending entry.
                RateioImportado r;
                r.linha = m_linha.numero;
                r.identificador = id;
                r.centro = avalia(sub->centro);
                r.rateio = avalia(sub->rateio);
                r.valor = avalia(sub->valor);
                m_pendente->rateios.push_back(std::move(r));
                continue;
            }
        }
        // Evaluated into a local record before m_pendente is touched: if a formula throws, the
        // earlier entry and its splits are still pending.
        RegistroImportado r;
        r.linha = m_linha.numero;
        for (const Campo &c : m_campos)
            r.*(c.destino) = avalia(c);
        if (m_pendente) {
            // Moving from an optional leaves it engaged with an emptied record, so the new entry
            // has to be assigned before returning.
            std::optional<RegistroImportado> pronto = std::move(m_pendente);
            m_pendente = std::move(r);
            return pronto;
        }
        m_pendente = std::move(r);
    }
    std::optional<RegistroImportado> ultimo = std::move(m_pendente);
    // Without the reset the moved-from optional would still count as filled, and further calls
    // would keep returning an emptied record instead of signalling the end.
    m_pendente.reset();
    return ultimo;
}

} // namespace zorv
