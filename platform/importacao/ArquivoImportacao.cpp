/*
 * Reads an import file in two passes and hands it out one line at a time. LoadArquivo goes through
 * the whole file once to refuse unusable content, settle the encoding and count the lines, then
 * rewinds. After that each Next pulls raw bytes through leLinhaBruta, drops lines that are blank
 * or outside the range, and decodes only the line it gives. In spreadsheet mode the rows are
 * gathered in memory during the load, and Next merely walks that list. Both ways share m_total,
 * m_numero and the range set by SetFaixa, so a load must come before the first Next.
 */
#include "platform/importacao/ArquivoImportacao.h"

#include "platform/importacao/PlanilhaImportacao.h"

#include <QFileInfo>
#include <QStringDecoder>

#include <cerrno>
#include <cstring>

namespace zorv {

namespace {

constexpr qint64 ArquivoImportacaoBloco = 1 << 20;   // bytes read at a time
// A NUL past this span is still refused, but then by the message that names its line.
constexpr qint64 ArquivoImportacaoAmostra = 4096;    // where a NUL means "binary"

// Windows-1252 0x80 … 0x9F (the five bytes it leaves undefined keep their
// C1 code, as the system's own conversion does).
constexpr char16_t ArquivoImportacaoCp1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Validates UTF-8 across blocks: overlong forms, surrogates and code
// points above U+10FFFF are invalid.
struct ArquivoImportacaoUtf8 {
    int faltam = 0;              // continuation bytes still due
    // Narrower than 0x80 to 0xBF only for the second byte of some sequences; each accepted byte
    // widens it again.
    unsigned char min = 0x80, max = 0xBF;  // range of the next one
    bool valido = true;

    // Takes one byte at a time, so a character split between two blocks needs no special care. For
    // E2 82 AC, E2 sets faltam to 2, 82 lowers it to 1 and AC to 0, which completes the character.
    void byte(unsigned char b)
    {
        if (faltam > 0) {
            if (b < min || b > max) {
                valido = false;
                return;
            }
            --faltam;
            min = 0x80;
            max = 0xBF;
            return;
        }
        if (b < 0x80)
            return;
        // C0 and C1 fall through to invalid: they could only start two-byte forms of characters
        // that fit in one byte.
        if (b >= 0xC2 && b <= 0xDF) {
            faltam = 1;
        } else if (b == 0xE0) {
            faltam = 2;
            // E0 followed by less than A0 would encode a value below U+0800, which two bytes can
            // hold.
            min = 0xA0;
        } else if (b == 0xED) {
            faltam = 2;
            // ED A0 would begin at U+D800, the first surrogate.
            max = 0x9F;
        } else if (b >= 0xE1 && b <= 0xEF) {
            faltam = 2;
        } else if (b == 0xF0) {
            faltam = 3;
            // F0 followed by less than 90 would encode a value below U+10000, which needs only
            // three bytes.
            min = 0x90;
        } else if (b >= 0xF1 && b <= 0xF3) {
            faltam = 3;
        } else if (b == 0xF4) {
            faltam = 3;
            // F4 8F BF BF is U+10FFFF, the last code point.
            max = 0x8F;
        } else {
            valido = false;
        }
    }
};

// Works on raw bytes before decoding, which is possible because these four characters have the
// same single byte in both encodings. An empty line is blank too.
bool arquivoImportacaoBranco(const char *p, qsizetype n)
{
    for (qsizetype i = 0; i < n; ++i) {
        const char c = p[i];
        if (c != ' ' && c != '\t' && c != '\f' && c != '\v')
            return false;
    }
    return true;
}

} // namespace

TArquivoImportacao::~TArquivoImportacao() = default;

bool TArquivoImportacao::LoadArquivo(const QString &arquivo, TModoArquivo modo)
{
    if (modo != TModoArquivo::Planilha)
        return LoadArquivo(arquivo);
    // A workbook is told by its first bytes: a zip (.xlsx) or an OLE2
    // compound file (.xls); anything else is read as text.
    QByteArray inicio;
    {
        QFile f(arquivo);
        // A directory or a file that does not open leaves inicio empty, so the text load below
        // runs and raises the refusal with its reason.
        if (!QFileInfo(arquivo).isDir() && f.open(QIODevice::ReadOnly))
            inicio = f.read(8);
    }
    const bool zip = inicio.startsWith(QByteArrayLiteral("PK\x03\x04"));
    const bool ole2 = inicio.startsWith(QByteArrayLiteral("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"));
    if (!zip && !ole2)
        return LoadArquivo(arquivo);

    m_arquivo = arquivo;
    m_file.reset();
    m_total = 0;
    m_numero = 0;
    m_linha.clear();
    m_linhasPlanilha.clear();
    m_posPlanilha = 0;
    LeitorPlanilha leitor(arquivo);
    QStringList celulas;
    while (leitor.Proxima(celulas)) {
        const qint64 numero = leitor.Linha();
        // Empty rows count here as well, so the lines to discard are measured from the last row
        // the reader gives, not from the last row kept.
        m_total = qMax(m_total, numero);
        bool vazia = true;
        for (QString &c : celulas) {
            c.replace(QLatin1Char(';'), QLatin1Char(','));
            if (!c.trimmed().isEmpty())
                vazia = false;
        }
        if (!vazia)
            m_linhasPlanilha.emplace_back(numero, celulas.join(QLatin1Char(';')));
    }
    m_planilha = true;
    return true;
}

bool TArquivoImportacao::LoadArquivo(const QString &arquivo, int maxLinhaKiB)
{
    m_planilha = false;
    m_linhasPlanilha.clear();
    m_posPlanilha = 0;
    m_arquivo = arquivo;
    // The widening to 64 bits comes before the multiplication, so a large KiB value does not
    // overflow an int.
    m_maxLinha = qint64(maxLinhaKiB < 1 ? 64 : maxLinhaKiB) * 1024;
    m_total = 0;
    m_numero = 0;
    m_bloco.clear();
    m_posBloco = 0;
    m_brutaInicio = m_brutaTamanho = 0;
    m_fimArquivo = false;
    m_linha.clear();
    m_file = std::make_unique<QFile>(arquivo);
    // Closes the file and returns the exception for the caller to throw. The reason is already a
    // string of its own when it arrives, so dropping m_file does not invalidate it.
    const auto naoAbre = [&](const QString &motivo) {
        m_file.reset();
        return EImportacao(QStringLiteral("Não foi possível abrir o arquivo %1: %2").arg(arquivo, motivo));
    };
    if (QFileInfo(arquivo).isDir())
        throw naoAbre(QString::fromLocal8Bit(std::strerror(EISDIR)));
    if (!m_file->open(QIODevice::ReadOnly))
        throw naoAbre(m_file->errorString());

    // First pass: the checks and the line count.
    ArquivoImportacaoUtf8 utf8;
    qint64 lidos = 0;
    qint64 linha = 1;          // line of the next byte
    qint64 tamanhoLinha = 0;   // bytes of that line so far
    bool crAntes = false;      // the byte before was "\r"
    QByteArray bloco;
    bloco.resize(ArquivoImportacaoBloco);
    for (;;) {
        const qint64 n = m_file->read(bloco.data(), ArquivoImportacaoBloco);
        if (n < 0)
            throw naoAbre(m_file->errorString());
        if (n == 0)
            break;
        const auto *b = reinterpret_cast<const unsigned char *>(bloco.constData());
        // Reads may be short, so the sample is what remains of the first 4096 bytes: after a first
        // read of 1000 bytes, 3096 of the next block are still checked.
        if (lidos < ArquivoImportacaoAmostra) {
            const qint64 amostra = qMin<qint64>(n, ArquivoImportacaoAmostra - lidos);
            const bool zip = lidos == 0 && n >= 4 && std::memcmp(b, "PK\x03\x04", 4) == 0;
            if (zip || std::memchr(b, 0, size_t(amostra)))
                throw EImportacao(QStringLiteral("O arquivo %1 não é um arquivo de texto.").arg(arquivo));
        }
        for (qint64 i = 0; i < n; ++i) {
            const unsigned char c = b[i];
            if (c == '\n') {
                if (!crAntes)
                    ++linha;  // "\r\n" was counted at its "\r"
                tamanhoLinha = 0;
                crAntes = false;
                continue;
            }
            if (c == '\r') {
                ++linha;
                tamanhoLinha = 0;
                crAntes = true;
                continue;
            }
            crAntes = false;
            if (c == 0)
                throw EImportacao::Na(linha, QString(), QStringLiteral("a linha contém um caractere nulo."));
            // The limit counts bytes, not characters, and leaves out the line end.
            if (++tamanhoLinha > m_maxLinha)
                throw EImportacao::Na(linha, QString(),
                                      QStringLiteral("a linha tem mais de %1 bytes.").arg(m_maxLinha));
            if (utf8.valido)
                utf8.byte(c);
        }
        lidos += n;
    }
    // A sequence still waiting for bytes at the end of the file also makes it Windows-1252.
    m_utf8 = utf8.valido && utf8.faltam == 0;
    // Lines ended, plus a last one without an end.
    m_total = tamanhoLinha > 0 ? linha : linha - 1;

    if (!m_file->seek(0))
        throw naoAbre(m_file->errorString());
    // A matching BOM is left behind by the read itself; otherwise the position goes back to 0 so
    // that the first line loses nothing.
    if (m_utf8) {
        char bom[3];
        if (!(m_file->read(bom, 3) == 3 && std::memcmp(bom, "\xEF\xBB\xBF", 3) == 0))
            m_file->seek(0);
    }
    return true;
}

// Loading a file leaves these two values alone, so the range can be set before or after
// LoadArquivo and carries over to the next file.
void TArquivoImportacao::SetFaixa(int linhaInicial, int descartarLinhas)
{
    m_primeira = qMax(1, linhaInicial);
    m_descartar = qMax(0, descartarLinhas);
}

// Finds the next line end in m_bloco and records only where the line lies, so the bytes must be
// used before the next call, which may move them. When no complete line is buffered, it reads
// another block and scans again.
bool TArquivoImportacao::leLinhaBruta()
{
    if (!m_file)
        return false;
    for (;;) {
        const char *d = m_bloco.constData();
        const qsizetype n = m_bloco.size();
        qsizetype i = m_posBloco;
        while (i < n && d[i] != '\n' && d[i] != '\r')
            ++i;
        // A "\r" that is the last byte in the buffer is not accepted until more is read or the
        // file has ended. Otherwise a "\n" opening the next block would be taken for an extra
        // empty line.
        if (i < n && (d[i] == '\n' || i + 1 < n || m_fimArquivo)) {
            m_brutaInicio = m_posBloco;
            m_brutaTamanho = i - m_posBloco;
            m_posBloco = (d[i] == '\r' && i + 1 < n && d[i + 1] == '\n') ? i + 2 : i + 1;
            return true;
        }
        if (m_fimArquivo) {
            if (m_posBloco >= n)
                return false;
            // The last line has no end of its own, so the rest of the buffer is the line.
            m_brutaInicio = m_posBloco;
            m_brutaTamanho = n - m_posBloco;
            m_posBloco = n;
            return true;
        }
        // Keep the unread tail and read on.
        m_bloco.remove(0, m_posBloco);
        m_posBloco = 0;
        if (m_bloco.size() > m_maxLinha + 2)  // the file changed since it was checked
            throw EImportacao::Na(m_numero + 1, QString(),
                                  QStringLiteral("a linha tem mais de %1 bytes.").arg(m_maxLinha));
        const qsizetype antes = m_bloco.size();
        m_bloco.resize(antes + ArquivoImportacaoBloco);
        const qint64 lidos = m_file->read(m_bloco.data() + antes, ArquivoImportacaoBloco);
        if (lidos < 0)
            throw EImportacao(QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(m_arquivo, m_file->errorString()));
        m_bloco.resize(antes + lidos);
        // The loop runs once more after this, to deliver an unfinished tail or a final lone "\r".
        if (lidos == 0)
            m_fimArquivo = true;
    }
}

void TArquivoImportacao::decodifica()
{
    const char *p = m_bloco.constData() + m_brutaInicio;
    const qsizetype n = m_brutaTamanho;
    // One QChar per byte is enough room in both encodings: UTF-8 never gives more UTF-16 units
    // than it has bytes, four bytes becoming two at most.
    m_linha.resize(n);
    QChar *out = m_linha.data();
    qsizetype i = 0;
    // ASCII first: most lines are nothing else.
    while (i < n && static_cast<unsigned char>(p[i]) < 0x80) {
        out[i] = QLatin1Char(p[i]);
        ++i;
    }
    if (i == n)
        return;
    if (m_utf8) {
        QStringDecoder dec(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QChar *fim = dec.appendToBuffer(out + i, QByteArrayView(p + i, n - i));
        // Multi-byte characters shrink, so the unused end is cut: "é" takes two bytes but one
        // QChar.
        m_linha.truncate(fim - m_linha.constData());
        return;
    }
    for (; i < n; ++i) {
        const auto c = static_cast<unsigned char>(p[i]);
        // From 0xA0 up, Windows-1252 bytes equal their Unicode code points, so only 0x80 to 0x9F
        // go through the table: 0x93 reads entry 19, U+201C.
        out[i] = (c >= 0x80 && c < 0xA0) ? QChar(ArquivoImportacaoCp1252[c - 0x80]) : QChar(char16_t(c));
    }
}

bool TArquivoImportacao::Next()
{
    const qint64 ultima = m_total - m_descartar;
    if (m_planilha) {
        while (m_posPlanilha < m_linhasPlanilha.size()) {
            const auto &[numero, texto] = m_linhasPlanilha[m_posPlanilha++];
            // Stopping here relies on the rows being stored in ascending order; the position then
            // goes to the end, so later calls return false at once.
            if (numero > ultima)
                break;
            if (numero < m_primeira)
                continue;
            m_numero = numero;
            m_linha = texto;
            return true;
        }
        m_posPlanilha = m_linhasPlanilha.size();
        m_linha.clear();
        return false;
    }
    while (leLinhaBruta()) {
        // Counted before any filter, so skipped and blank lines keep the physical numbering right.
        ++m_numero;
        if (m_numero > ultima) {
            // With m_file gone, leLinhaBruta returns false, so further calls to Next keep
            // returning false.
            m_file.reset();
            m_linha.clear();
            return false;
        }
        if (m_numero < m_primeira)
            continue;
        if (arquivoImportacaoBranco(m_bloco.constData() + m_brutaInicio, m_brutaTamanho))
            continue;
        // The length check in leLinhaBruta runs only before a refill; this one covers a line that
        // lies complete in the buffer.
        if (m_brutaTamanho > m_maxLinha)
            throw EImportacao::Na(m_numero, QString(), QStringLiteral("a linha tem mais de %1 bytes.").arg(m_maxLinha));
        decodifica();
        return true;
    }
    m_file.reset();
    m_linha.clear();
    return false;
}

} // namespace zorv
