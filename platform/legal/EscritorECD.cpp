/*
 * Builds the lines of the ECD file, counts them and sends them to memory or to a device. A record
 * is first counted, then assembled with its values cleaned, closed with a bar and CR LF, and
 * handed to one sending routine that knows the current target. Output for a device gathers in a
 * buffer that is written in large blocks, so Descarregar has to be called before the target
 * changes or the writer is destroyed. Reserved lines split this path: they are counted when made
 * and sent later as raw bytes.
 */
#include "platform/legal/EscritorECD.h"

#include "platform/legal/TExportacaoSpedZorvDBMGR.h"

#include <QIODevice>

namespace zorv::ecd {

namespace {

constexpr qsizetype kBlocoGravacaoEscritor = 1 << 20;

// The Latin-1 stand-in of a character beyond it; 0 when there is none.
char substitutoLatin1Escritor(char16_t c)
{
    switch (c) {
    case u'\u2010': case u'\u2011': case u'\u2012': case u'\u2013': case u'\u2014': case u'\u2015': case u'\u2212':
        return '-';
    case u'\u2018': case u'\u2019': case u'\u201A': case u'\u201B': case u'\u2032':
        return '\'';
    case u'\u201C': case u'\u201D': case u'\u201E': case u'\u201F': case u'\u2033':
        return '"';
    case u'\u2022': case u'\u00B7':
        return '*';
    case u'\u2026':
        return '.';
    case u'\u00A0': case u'\u2002': case u'\u2003': case u'\u2009': case u'\u200A': case u'\u202F':
        return ' ';
    default:
        return 0;
    }
}

} // namespace

void AcrescentarCampo(QByteArray &linha, QStringView valor)
{
    for (qsizetype i = 0; i < valor.size(); ++i) {
        const char16_t c = valor[i].unicode();
        if (c >= 0x20 && c < 0x7F && c != u'|') {
            // The commonest case comes first: printable ASCII other than the bar is copied
            // unchanged.
            linha.append(char(c));
        } else if (c < 0x20 || c == 0x7F || c == u'|' || (c >= 0x80 && c < 0xA0)) {
            // Controls (C0, DEL, C1) and the field bar would break the record.
            linha.append(' ');
        } else if (c <= 0xFF) {
            linha.append(char(c));
        } else if (c == u'\u2026') {
            linha.append("...");
        } else if (QChar::isHighSurrogate(c) && i + 1 < valor.size() && valor[i + 1].isLowSurrogate()) {
            ++i; // one character beyond the basic plane: one mark
            linha.append('?');
        } else {
            const char s = substitutoLatin1Escritor(c);
            linha.append(s ? s : '?');
        }
    }
}

void GravarTudo(QIODevice &dispositivo, const char *dados, qint64 tamanho)
{
    while (tamanho > 0) {
        // A device may take fewer bytes than offered, so the loop advances by what was accepted.
        // Zero counts as failure too, otherwise the loop could spin forever.
        const qint64 n = dispositivo.write(dados, tamanho);
        if (n <= 0) {
            const QString motivo = dispositivo.errorString();
            throw ErroExportacaoECD(QStringLiteral("Não foi possível gravar o arquivo da ECD: %1.")
                                        .arg(motivo.isEmpty() ? QStringLiteral("erro de gravação") : motivo));
        }
        dados += n;
        tamanho -= n;
    }
}

EscritorECD::EscritorECD()
{
    // The extra room lets the line that crosses the block threshold usually fit without the buffer
    // growing.
    m_buffer.reserve(kBlocoGravacaoEscritor + 4096);
    m_linha.reserve(512);
}

EscritorECD::~EscritorECD() = default;

void EscritorECD::contar(QStringView reg)
{
    ++m_total;
    // The first character of the register is its block, so a J005 adds one to the entry for 'J'.
    if (!reg.isEmpty() && reg[0].unicode() < 128)
        ++m_blocos[reg[0].unicode()];
    // Records of one register tend to come in long runs, and this skips the hash lookup for them.
    // An index is remembered rather than a pointer because m_registros may reallocate as it grows.
    if (m_ultimoIndice >= 0 && reg == m_ultimoReg) {
        ++m_registros[m_ultimoIndice].second;
        return;
    }
    const QString r = reg.toString();
    auto it = m_indice.constFind(r);
    if (it == m_indice.cend()) {
        // The size before the append is the position the new entry is about to take, so the index
        // must be stored before emplace_back.
        it = m_indice.insert(r, qsizetype(m_registros.size()));
        m_registros.emplace_back(r, 0);
    }
    m_ultimoReg = r;
    m_ultimoIndice = it.value();
    ++m_registros[m_ultimoIndice].second;
}

void EscritorECD::terminar(QByteArray &linha)
{
    linha.append("|\r\n");
}

void EscritorECD::enviar(const QByteArray &linha)
{
    if (m_memoria) {
        m_memoria->append(linha);
        return;
    }
    if (!m_dispositivo)
        throw ErroExportacaoECD(QStringLiteral("O destino do arquivo da ECD não foi definido."));
    m_buffer.append(linha);
    if (m_buffer.size() >= kBlocoGravacaoEscritor)
        Descarregar();
}

// Nothing else writes out a last partial block: neither the destructor nor the target setters
// touch m_buffer. The buffer is cleared after GravarTudo returns, so an exception leaves it
// filled.
void EscritorECD::Descarregar()
{
    if (m_dispositivo && !m_buffer.isEmpty()) {
        GravarTudo(*m_dispositivo, m_buffer.constData(), m_buffer.size());
        m_buffer.clear();
    }
}

void EscritorECD::linha(QStringView reg, std::initializer_list<QStringView> campos)
{
    contar(reg);
    m_linha.clear();
    m_linha.append('|');
    AcrescentarCampo(m_linha, reg);
    for (QStringView c : campos) {
        m_linha.append('|');
        AcrescentarCampo(m_linha, c);
    }
    terminar(m_linha);
    enviar(m_linha);
}

// The count grows here and not in bruto, so a line reserved now and passed to bruto later is
// counted once. Its length may change in between without affecting any total.
QByteArray EscritorECD::reservar(QStringView reg, std::initializer_list<QStringView> campos)
{
    contar(reg);
    QByteArray l;
    l.append('|');
    AcrescentarCampo(l, reg);
    for (QStringView c : campos) {
        l.append('|');
        AcrescentarCampo(l, c);
    }
    terminar(l);
    return l;
}

void EscritorECD::bruto(const QByteArray &bytes)
{
    enviar(bytes);
}

void EscritorECD::registro(const QString &reg, const QStringList &campos)
{
    contar(reg);
    m_linha.clear();
    m_linha.append('|');
    AcrescentarCampo(m_linha, reg);
    for (const QString &c : campos) {
        m_linha.append('|');
        AcrescentarCampo(m_linha, c);
    }
    terminar(m_linha);
    enviar(m_linha);
}

void EscritorECD::registroRtf(const QString &reg, const QStringList &camposAntes, const QByteArray &rtf,
                              const QString &marcaFim)
{
    // One record, whatever the physical lines of the RTF inside it.
    contar(reg);
    // A local buffer is used so that one large attachment does not pass through m_linha, which
    // serves ordinary short records.
    QByteArray l;
    l.reserve(rtf.size() + 256);
    l.append('|');
    AcrescentarCampo(l, reg);
    for (const QString &c : camposAntes) {
        l.append('|');
        AcrescentarCampo(l, c);
    }
    l.append('|');
    // The RTF goes as it is, line ends included; only the bar would end
    // the field, and RTF writes it as a hexadecimal escape.
    qsizetype fim = rtf.size();
    // Trailing line ends and NUL bytes are dropped so that the end marker follows the last byte of
    // the content on the same physical line.
    while (fim > 0 && (rtf[fim - 1] == '\r' || rtf[fim - 1] == '\n' || rtf[fim - 1] == '\0'))
        --fim;
    for (qsizetype i = 0; i < fim; ++i) {
        const char ch = rtf[i];
        if (ch == '|')
            l.append("\\'7c");
        else
            l.append(ch);
    }
    l.append('|');
    AcrescentarCampo(l, marcaFim);
    terminar(l);
    enviar(l);
}

qint64 EscritorECD::LinhasBloco(QChar bloco) const
{
    const char16_t b = bloco.unicode();
    return b < 128 ? m_blocos[b] : 0;
}

qint64 EscritorECD::QuantidadeRegistro(const QString &reg) const
{
    const auto it = m_indice.constFind(reg);
    return it == m_indice.cend() ? 0 : m_registros[it.value()].second;
}

} // namespace zorv::ecd
