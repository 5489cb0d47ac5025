// A text file given as a spreadsheet: one row per line, cells separated by
// the delimiter. UTF-8 when the whole file is valid UTF-8 (a byte-order
// mark is skipped), else Windows-1252. Lines end in \r\n, \n or \r; a blank
// line is an empty row (the numbering stays the file's).

#include "platform/importacao/PlanilhaInterno.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace zorv {

namespace {

// Longest line accepted, in bytes and without its end. It also keeps LinhaBruta from gathering a
// file without line ends whole in memory.
constexpr qsizetype PlanilhaCsv_MaxLinha = 65536;

// Windows-1252 of 0x80 … 0x9F (the rest is Latin-1); undefined bytes keep
// their C1 code point.
constexpr char16_t PlanilhaCsv_Cp1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Each byte becomes exactly one UTF-16 unit, so the text is allocated at its final size and filled
// in place. Byte 0x80 takes entry 0 of the table and gives 0x20AC; 0xE9 is outside it and stays
// 0x00E9.
QString PlanilhaCsv_De1252(const char *p, qsizetype n)
{
    QString s(n, Qt::Uninitialized);
    char16_t *d = reinterpret_cast<char16_t *>(s.data());
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char b = static_cast<unsigned char>(p[i]);
        d[i] = (b >= 0x80 && b <= 0x9F) ? PlanilhaCsv_Cp1252[b - 0x80] : char16_t(b);
    }
    return s;
}

// Goes over the file twice: the constructor settles the encoding and rewinds, then Proxima decodes
// line by line. LinhaBruta cuts lines on bytes before Divide looks at quotes, so a quoted cell
// cannot span lines.
class PlanilhaCsv_Leitor : public LeitorPlanilha::Impl {
public:
    PlanilhaCsv_Leitor(const QString &arquivo, const QString &delimitador)
        : m_arquivo(arquivo), m_nome(QFileInfo(arquivo).fileName()), m_delim(delimitador.isEmpty() ? QStringLiteral(";") : delimitador), m_f(arquivo)
    {
        formato = QStringLiteral("csv");
        if (!m_f.open(QIODevice::ReadOnly))
            throw EImportacao(QStringLiteral("Não foi possível abrir o arquivo %1: %2").arg(m_nome, m_f.errorString()));
        // First pass: the encoding, and binary content refused early.
        QStringDecoder utf8(QStringDecoder::Utf8);
        bool primeiro = true;
        for (;;) {
            const QByteArray bloco = m_f.read(1 << 20);
            if (bloco.isEmpty())
                break;
            // Only the first 4096 bytes are looked at here; a null further on is refused by
            // Proxima, which can name its line.
            if (primeiro && bloco.left(4096).contains('\0'))
                throw EImportacao(QStringLiteral("O arquivo %1 não é um arquivo de texto.").arg(m_nome));
            primeiro = false;
            // The decoder keeps its state between blocks, so a character cut by the 1 MiB boundary
            // is not taken for an error.
            const QString decodificado = utf8(bloco);   // converts (decode() alone is lazy)
            if (utf8.hasError())
                break;
        }
        m_utf8 = !utf8.hasError();
        // read() gives an empty block both at the end and on a failure; the error state tells them
        // apart.
        if (m_f.error() != QFileDevice::NoError)
            throw EImportacao(QStringLiteral("Não foi possível abrir o arquivo %1: %2").arg(m_nome, m_f.errorString()));
        m_f.seek(0);
        m_primeiraLinha = true;
    }

    bool Proxima(QStringList &celulas) override
    {
        QByteArray bruta;
        if (!LinhaBruta(bruta))
            return false;
        ++linha;
        if (bruta.contains('\0'))
            throw EImportacao::Na(linha, QString(), QStringLiteral("a linha contém um caractere nulo."));
        const char *p = bruta.constData();
        qsizetype n = bruta.size();
        // A first line that holds only the mark becomes empty and so gives an empty row.
        if (m_primeiraLinha && m_utf8 && n >= 3 && p[0] == '\xEF' && p[1] == '\xBB' && p[2] == '\xBF') {
            p += 3;
            n -= 3;
        }
        m_primeiraLinha = false;
        const QString texto = m_utf8 ? QString::fromUtf8(p, n) : PlanilhaCsv_De1252(p, n);
        celulas.clear();
        if (texto.isEmpty())
            return true;
        Divide(texto, celulas);
        return true;
    }

private:
    // Cells of a line: a cell that begins with a double quote runs to its
    // closing quote ("" inside is one quote), delimiters inside it included.
    void Divide(const QString &texto, QStringList &celulas) const
    {
        const qsizetype n = texto.size();
        qsizetype i = 0;
        // One turn per cell, ending at the cell no delimiter follows. A line that ends in the
        // delimiter thus has a last empty cell: a; gives "a" and "".
        for (;;) {
            QString cel;
            if (i < n && texto[i] == u'"') {
                ++i;
                // With ; as delimiter, the cell "b;""c""" gives b;"c". A quote that is never
                // closed runs to the end of the line.
                while (i < n) {
                    if (texto[i] == u'"') {
                        if (i + 1 < n && texto[i + 1] == u'"') {
                            cel += u'"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    cel += texto[i++];
                }
                // Text between the closing quote and the next delimiter is kept: "ab"cd gives
                // abcd.
                const qsizetype fim = texto.indexOf(m_delim, i);
                cel += QStringView(texto).mid(i, (fim < 0 ? n : fim) - i);
                celulas.append(cel);
                if (fim < 0)
                    return;
                i = fim + m_delim.size();
            } else {
                const qsizetype fim = texto.indexOf(m_delim, i);
                celulas.append(texto.mid(i, (fim < 0 ? n : fim) - i));
                if (fim < 0)
                    return;
                i = fim + m_delim.size();
            }
        }
    }

    // The next physical line without its end; false at the end of the file.
    bool LinhaBruta(QByteArray &linhaBruta)
    {
        for (;;) {
            const char *p = m_buf.constData() + m_pos;
            const qsizetype resto = m_buf.size() - m_pos;
            qsizetype fim = -1;
            for (qsizetype i = 0; i < resto; ++i)
                if (p[i] == '\n' || p[i] == '\r') {
                    fim = i;
                    break;
                }
            // A \r that is the last byte in the buffer waits for more data, because a \n may
            // follow it in the next block. Taken at once, that \r\n would count as two lines and
            // shift the numbering.
            if (fim >= 0 && (p[fim] == '\n' || fim + 1 < resto || m_eof)) {
                if (fim > PlanilhaCsv_MaxLinha)
                    throw EImportacao::Na(linha + 1, QString(), QStringLiteral("a linha tem mais de 65536 bytes."));
                linhaBruta = QByteArray(p, fim);
                qsizetype salto = fim + 1;
                if (p[fim] == '\r' && fim + 1 < resto && p[fim + 1] == '\n')
                    ++salto;
                m_pos += salto;
                return true;
            }
            // One byte over the limit is let through, since it may be a \r still waiting for the
            // byte after it. Beyond that, no line end still to come could bring the line within
            // the limit.
            if (resto > PlanilhaCsv_MaxLinha + 1)
                throw EImportacao::Na(linha + 1, QString(), QStringLiteral("a linha tem mais de 65536 bytes."));
            // The last line may lack an end; a file that does end in one gives no extra row.
            if (m_eof) {
                if (resto == 0)
                    return false;
                linhaBruta = QByteArray(p, resto);
                m_pos = m_buf.size();
                return true;
            }
            // Keeps only the unfinished line in front of the next block. p and resto describe the
            // old buffer, so the loop starts over and takes them again.
            m_buf = m_buf.mid(m_pos);
            m_pos = 0;
            const QByteArray mais = m_f.read(1 << 20);
            if (m_f.error() != QFileDevice::NoError)
                throw EImportacao(QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(m_nome, m_f.errorString()));
            if (mais.isEmpty())
                m_eof = true;
            m_buf += mais;
        }
    }

    QString m_arquivo, m_nome, m_delim;
    QFile m_f;
    QByteArray m_buf;
    qsizetype m_pos = 0;
    bool m_eof = false;
    bool m_utf8 = true;
    bool m_primeiraLinha = true;
};

} // namespace

std::unique_ptr<LeitorPlanilha::Impl> CriaLeitorTextoPlanilha(const QString &arquivo, const QString &delimitador)
{
    return std::make_unique<PlanilhaCsv_Leitor>(arquivo, delimitador);
}

} // namespace zorv
