/*
 * Reads a delivered ECD file in one forward pass per question, without holding it whole in memory.
 * A chunked source yields physical lines, a walker skips blank lines and the RTF registers,
 * recognises the closing 9999 and hands the other records to a callback, and the public functions
 * are small callbacks over that walk. Lines are passed as views into the source's buffer and split
 * into fields on first demand, so a callback must copy what it wants to keep. Some questions
 * demand a closing record, others accept a file without one.
 */
#include "platform/legal/LeitorECD.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QScopeGuard>
#include <QStringDecoder>

#include <algorithm>
#include <cstring>
#include <optional>

namespace zorv {

namespace {

constexpr qsizetype kBlocoLeitura = qsizetype(1) << 20;
// Bytes kept of a line too long to hold whole (the J800 content): enough to
// see its end marker.
constexpr qsizetype kCaudaLonga = 64;
// How deep a chain of superior accounts may go; real charts stay near ten,
// and each level lengthens every classification below it.
constexpr int kMaximoNiveisConta = 100;

// Utf8 and Transcodificada both leave UTF-8 in the buffer; they differ in whether the bytes were
// converted while reading. Windows1252 is the case when no byte-order mark is found.
enum class CodificacaoECD { Windows1252, Utf8, Transcodificada };

QString nomeArquivoEcd(const QString &caminho)
{
    return QDir::toNativeSeparators(caminho);
}

// The result is a view of the same bytes, not a copy, and lives no longer than they do.
QByteArrayView aparaBytesEcd(QByteArrayView v)
{
    qsizetype i = 0, n = v.size();
    while (i < n && static_cast<unsigned char>(v[i]) <= 32)
        ++i;
    while (n > i && static_cast<unsigned char>(v[n - 1]) <= 32)
        --n;
    return v.sliced(i, n - i);
}

// Piece 1 of a trimmed line: the text between its first and second bar.
QByteArrayView registroDaLinhaEcd(QByteArrayView t)
{
    if (t.isEmpty() || t[0] != '|')
        return {};
    // With no second bar the rest of the line is the register, so "|9999" still gives "9999".
    const qsizetype fim = t.indexOf('|', 1);
    return fim < 0 ? t.sliced(1) : t.sliced(1, fim - 1);
}

bool ehRtfEcd(QByteArrayView registro)
{
    return registro == "J800" || registro == "J801";
}

// "|" + four letters or digits + "|": what a record line starts with.
bool pareceRegistroEcd(QByteArrayView t)
{
    if (t.size() < 6 || t[0] != '|' || t[5] != '|')
        return false;
    for (int i = 1; i <= 4; ++i) {
        const char c = t[i];
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
            return false;
    }
    return true;
}

// "|9999|<digits>|": the closing record with its line count.
bool encerramentoCompletoEcd(QByteArrayView t)
{
    // Eight bytes is the shortest complete form, "|9999|7|"; "|9999||" has seven and carries no
    // count. A line cut before its closing bar is also refused, so it does not pass for the end of
    // the file.
    if (!t.startsWith("|9999|") || !t.endsWith('|') || t.size() < 8)
        return false;
    for (qsizetype i = 6; i < t.size() - 1; ++i)
        if (t[i] < '0' || t[i] > '9')
            return false;
    return true;
}

// Physical lines of a file read in chunks. The buffer holds at most one
// chunk and one line, whatever the size of the file.
class FonteLinhasECD {
public:
    // The bytes view points into the source's buffer and is valid until the next call that reads
    // from it, because refilling moves the contents.
    struct Linha {
        QByteArrayView bytes; // without its line end; for a long line, its last bytes
        qint64 numero = 0;
        bool longa = false;   // longer than the limit: only its beginning and end are kept
        QByteArray inicio;    // the first bytes of a long line
    };

    // The file and the path are kept by reference and must outlive this object. Going back to the
    // start lets one open file be walked several times.
    FonteLinhasECD(QFile &arquivo, const QString &caminho) : m_arquivo(arquivo), m_caminho(caminho)
    {
        if (!m_arquivo.seek(0))
            erroLeitura();
        m_tamanho = m_arquivo.size();
        // encher reads a full chunk behind what is left without checking the room for it in the
        // direct path. That fits because proxima shortens a remainder beyond the line limit before
        // it asks for more.
        m_buf.resize(kBlocoLeitura + LeitorECD::TamanhoMaximoLinha + 1024);
        char bom[4] = {};
        const qint64 n = m_arquivo.peek(bom, 4);
        const auto b = [&](int i) { return static_cast<unsigned char>(bom[i]); };
        qint64 pular = 0;
        std::optional<QStringConverter::Encoding> enc;
        if (n >= 3 && b(0) == 0xEF && b(1) == 0xBB && b(2) == 0xBF) {
            m_codificacao = CodificacaoECD::Utf8;
            // The UTF-32 mark has to be tested before the UTF-16 one, since FF FE begins both.
            pular = 3;
        } else if (n >= 4 && b(0) == 0xFF && b(1) == 0xFE && b(2) == 0 && b(3) == 0) {
            enc = QStringConverter::Utf32LE;
            pular = 4;
        } else if (n >= 4 && b(0) == 0 && b(1) == 0 && b(2) == 0xFE && b(3) == 0xFF) {
            enc = QStringConverter::Utf32BE;
            pular = 4;
        } else if (n >= 2 && b(0) == 0xFF && b(1) == 0xFE) {
            enc = QStringConverter::Utf16LE;
            pular = 2;
        } else if (n >= 2 && b(0) == 0xFE && b(1) == 0xFF) {
            enc = QStringConverter::Utf16BE;
            pular = 2;
        }
        if (enc) {
            // Decoded to UTF-8 as it is read, so one line splitter serves all.
            m_codificacao = CodificacaoECD::Transcodificada;
            m_decodificador.emplace(*enc);
        }
        // peek did not move the file position, so the mark is stepped over here and never becomes
        // part of the first line.
        if (pular && !m_arquivo.seek(pular))
            erroLeitura();
    }

    bool utf8() const noexcept { return m_codificacao != CodificacaoECD::Windows1252; }
    qint64 tamanho() const noexcept { return m_tamanho; }
    // Bytes of the file taken so far (approximate for UTF-16 and UTF-32).
    qint64 posicao() const noexcept
    {
        const qint64 lidos = m_arquivo.pos();
        // Bytes read but not yet handed out are subtracted: 1,048,576 read with 48,576 still
        // waiting gives 1,000,000. Transcoded text has a different length from its source, so
        // there the raw file position is used.
        return m_codificacao == CodificacaoECD::Transcodificada ? lidos : std::max<qint64>(0, lidos - (m_fim - m_ini));
    }
    qint64 linhasLidas() const noexcept { return m_numero; }

    // The next physical line; false at the end of the file. A line longer
    // than the limit is refused unless `aceitaLonga` or it opens a J800/J801.
    bool proxima(Linha &l, bool aceitaLonga)
    {
        l.longa = false;
        l.inicio.clear();
        // The previous line ended in a CR that was the last byte in the buffer. If the next chunk
        // starts with LF, both are one line end; without this the LF would count as an extra empty
        // line.
        if (m_pularLF) {
            if (m_ini == m_fim)
                encher();
            if (m_ini < m_fim && m_buf[m_ini] == '\n')
                ++m_ini;
            m_pularLF = false;
        }
        for (;;) {
            const qsizetype t = terminador();
            if (t >= 0) {
                const QByteArrayView v(m_buf.constData() + m_ini, t - m_ini);
                // A line over the limit whose end is already in the buffer is delivered whole,
                // with longa still false, provided it may be long. For a line already marked long
                // the decision was taken earlier.
                if (!l.longa && v.size() > LeitorECD::TamanhoMaximoLinha && !aceitaLonga && !abreRtf(v))
                    erroLinhaLonga(m_numero + 1);
                l.bytes = v;
                m_ini = t + 1;
                if (m_buf[t] == '\r') {
                    if (m_ini < m_fim) {
                        if (m_buf[m_ini] == '\n')
                            ++m_ini;
                    } else {
                        m_pularLF = true;
                    }
                }
                l.numero = ++m_numero;
                return true;
            }
            // No line end yet and already over the limit: the start is saved once, then the middle
            // is thrown away on each round, which keeps memory bounded whatever the length of the
            // line.
            if (m_fim - m_ini > LeitorECD::TamanhoMaximoLinha) {
                const QByteArrayView v(m_buf.constData() + m_ini, m_fim - m_ini);
                if (!l.longa) {
                    if (!aceitaLonga && !abreRtf(v))
                        erroLinhaLonga(m_numero + 1);
                    l.longa = true;
                    l.inicio = v.first(std::min<qsizetype>(v.size(), 256)).toByteArray();
                }
                // The kept tail joins the next chunk, so an end marker cut in two by a chunk
                // boundary is still seen whole.
                m_ini = m_fim - kCaudaLonga;
            }
            if (!encher()) {
                // A last line without a line end is still a line; an empty remainder is not.
                if (m_ini < m_fim) {
                    l.bytes = QByteArrayView(m_buf.constData() + m_ini, m_fim - m_ini);
                    m_ini = m_fim;
                    l.numero = ++m_numero;
                    return true;
                }
                return false;
            }
        }
    }

    // After the closing record: the first `n` bytes of what follows past any
    // blanks, or nothing when only blanks follow.
    QByteArray conteudoSeguinte(qsizetype n)
    {
        for (;;) {
            while (m_ini < m_fim && static_cast<unsigned char>(m_buf[m_ini]) <= 32)
                ++m_ini;
            // Another chunk is read while fewer than n bytes are at hand, so the result is shorter
            // than n just when the file ends first. It is a copy and does not depend on the
            // buffer.
            if (m_ini < m_fim && m_fim - m_ini >= n)
                break;
            if (!encher())
                break;
        }
        return QByteArray(m_buf.constData() + m_ini, std::min(n, m_fim - m_ini));
    }

private:
    // The first 64 bytes are enough to find the register after a few blanks, without trimming a
    // line that may be very long.
    static bool abreRtf(QByteArrayView v) { return ehRtfEcd(registroDaLinhaEcd(aparaBytesEcd(v.first(std::min<qsizetype>(v.size(), 64))))); }

    [[noreturn]] void erroLinhaLonga(qint64 numero) const
    {
        throw ErroLeituraECD(QStringLiteral("Arquivo ECD \"%1\", linha %2: a linha passa de %3 bytes; o arquivo não é um ECD válido.")
                                 .arg(nomeArquivoEcd(m_caminho)).arg(numero).arg(LeitorECD::TamanhoMaximoLinha));
    }
    [[noreturn]] void erroLeitura() const
    {
        throw ErroLeituraECD(QStringLiteral("Erro de leitura do arquivo ECD \"%1\": %2.").arg(nomeArquivoEcd(m_caminho), m_arquivo.errorString()));
    }

    // The first line end at or after m_ini, or -1. The positions found and
    // the ground searched are remembered, so a file whose lines end in CR
    // alone is not searched again for LF at every line (and the reverse).
    qsizetype terminador()
    {
        const qsizetype lf = procura('\n', m_proxLF, m_buscadoLF);
        const qsizetype cr = procura('\r', m_proxCR, m_buscadoCR);
        if (lf < 0)
            return cr;
        if (cr < 0)
            return lf;
        // For CR LF the nearer position is the CR, and proxima then swallows the LF behind it.
        return std::min(lf, cr);
    }
    qsizetype procura(char c, qsizetype &prox, qsizetype &buscado)
    {
        // A remembered position before m_ini belongs to a line already taken, so it is searched
        // for again, starting where the last search stopped.
        if (prox >= m_ini)
            return prox;
        const qsizetype de = std::max(buscado, m_ini);
        const void *p = de < m_fim ? std::memchr(m_buf.constData() + de, c, size_t(m_fim - de)) : nullptr;
        if (p) {
            prox = static_cast<const char *>(p) - m_buf.constData();
            buscado = prox + 1;
            return prox;
        }
        prox = -1;
        buscado = m_fim;
        return -1;
    }

    // Moves what is left to the front and reads the next chunk behind it;
    // false at the end of the file.
    bool encher()
    {
        if (m_ini > 0) {
            const qsizetype resto = m_fim - m_ini;
            std::memmove(m_buf.data(), m_buf.constData() + m_ini, size_t(resto));
            // Remembered positions move with the bytes: with m_ini at 100, a line feed at 130 is
            // now at 30, and one at 90 becomes -1 because its byte is gone.
            const auto desloca = [this](qsizetype &p) { p = p >= m_ini ? p - m_ini : -1; };
            desloca(m_proxLF);
            desloca(m_proxCR);
            m_buscadoLF = std::max<qsizetype>(0, m_buscadoLF - m_ini);
            m_buscadoCR = std::max<qsizetype>(0, m_buscadoCR - m_ini);
            m_ini = 0;
            m_fim = resto;
        }
        if (m_fimArquivo)
            return false;
        qint64 lidos = 0;
        if (m_codificacao == CodificacaoECD::Transcodificada) {
            const QByteArray bruto = m_arquivo.read(kBlocoLeitura / 2);
            // An empty result can mean the end of the file or a failed read; the error state tells
            // them apart.
            if (bruto.isEmpty() && m_arquivo.error() != QFileDevice::NoError)
                erroLeitura();
            const QByteArray utf8 = QString(m_decodificador->decode(bruto)).toUtf8();
            // Conversion can make text longer: a two-byte UTF-16 unit may take three bytes in
            // UTF-8, so the buffer grows when the result does not fit.
            if (m_buf.size() < m_fim + utf8.size())
                m_buf.resize(m_fim + utf8.size());
            std::memcpy(m_buf.data() + m_fim, utf8.constData(), size_t(utf8.size()));
            // A chunk may decode to nothing when it ends inside a character, which the decoder
            // holds for the next call. Reporting at least 1 keeps that from being taken for the
            // end of the file.
            lidos = bruto.isEmpty() ? 0 : std::max<qint64>(1, utf8.size());
            m_fim += utf8.size();
        } else {
            lidos = m_arquivo.read(m_buf.data() + m_fim, kBlocoLeitura);
            if (lidos < 0)
                erroLeitura();
            m_fim += lidos;
        }
        if (lidos == 0) {
            m_fimArquivo = true;
            return false;
        }
        return true;
    }

    QFile &m_arquivo;
    const QString &m_caminho;
    CodificacaoECD m_codificacao = CodificacaoECD::Windows1252;
    std::optional<QStringDecoder> m_decodificador;
    QByteArray m_buf;
    // The unread bytes are those from m_ini up to, but not including, m_fim.
    qsizetype m_ini = 0, m_fim = 0;
    // For each kind of line end, prox is the position last found, or -1, and buscado is where the
    // next search may start.
    qsizetype m_proxLF = -1, m_proxCR = -1, m_buscadoLF = 0, m_buscadoCR = 0;
    bool m_fimArquivo = false;
    bool m_pularLF = false;
    // Counts physical lines, including blank ones and those inside RTF content, so the numbers in
    // messages match the file as a text editor shows it.
    qint64 m_numero = 0;
    qint64 m_tamanho = 0;
};

} // namespace

struct LeitorECDPrivado {
    QString caminho;
    QFile arquivo;

    // Interrompido means the callback asked to stop, in which case nothing is known about how the
    // file ends.
    enum class Fim { Encerrado, Interrompido, SemEncerramento };
    struct Resultado {
        Fim fim = Fim::SemEncerramento;
        bool assinado = false; // something but blanks after the closing record
    };

    // Walks the record lines before the closing record. J800/J801 and
    // blank lines are not handed to f.
    Resultado percorrer(const std::function<bool(const LinhaECD &)> &f, bool exigeEncerramento)
    {
        FonteLinhasECD fonte(arquivo, caminho);
        fonteAtual = &fonte;
        // fonteAtual points to a local object, so the guard clears it on every way out, exceptions
        // included.
        const auto esquece = qScopeGuard([this] { fonteAtual = nullptr; });
        FonteLinhasECD::Linha bruta;
        LinhaECD linha;
        linha.m_utf8 = fonte.utf8();
        linha.m_arquivo = &caminho;
        Resultado r;
        while (fonte.proxima(bruta, false)) {
            if (bruta.longa) {
                // bytes holds just the tail of a long line, so the register has to come from the
                // saved beginning. It is J800 or J801 here, since proxima raises an error for
                // another register of that length.
                const QByteArrayView reg = registroDaLinhaEcd(aparaBytesEcd(bruta.inicio));
                if (!aparaBytesEcd(bruta.bytes).endsWith(marcadorFimRtf(reg)))
                    pularRtf(fonte, reg, bruta.numero);
                continue;
            }
            if (std::memchr(bruta.bytes.data(), 0, size_t(bruta.bytes.size())))
                throw ErroLeituraECD(QStringLiteral("Arquivo ECD \"%1\", linha %2: a linha contém bytes nulos (conteúdo binário); o arquivo não é um ECD válido.")
                                         .arg(nomeArquivoEcd(caminho)).arg(bruta.numero));
            const QByteArrayView t = aparaBytesEcd(bruta.bytes);
            if (t.isEmpty())
                continue;
            const QByteArrayView reg = registroDaLinhaEcd(t);
            if (ehRtfEcd(reg)) {
                // An RTF record may open and close on the same physical line; then there is
                // nothing to skip.
                if (!t.endsWith(marcadorFimRtf(reg)))
                    pularRtf(fonte, reg, bruta.numero);
                continue;
            }
            // A 9999 line that is not complete falls through to the callback like any other
            // record, and the walk goes on looking for a proper closing.
            if (reg == "9999" && encerramentoCompletoEcd(t)) {
                // Six bytes are what pareceRegistroEcd needs to recognise the start of a record.
                // Other content after the closing record marks the file as signed.
                const QByteArray depois = fonte.conteudoSeguinte(6);
                if (pareceRegistroEcd(depois))
                    throw ErroLeituraECD(QStringLiteral("Arquivo ECD \"%1\", linha %2: o registro 9999 não encerra o arquivo, há registros depois dele.")
                                             .arg(nomeArquivoEcd(caminho)).arg(bruta.numero));
                r.fim = Fim::Encerrado;
                r.assinado = !depois.isEmpty();
                return r;
            }
            linha.m_numero = bruta.numero;
            linha.m_bytes = t;
            linha.m_registro = reg;
            // The same LinhaECD serves the whole walk; without this reset it would go on showing
            // the fields of the record before.
            linha.m_dividida = false;
            if (!f(linha)) {
                r.fim = Fim::Interrompido;
                return r;
            }
        }
        if (exigeEncerramento)
            throw ErroLeituraECD(QStringLiteral("Arquivo ECD incompleto: não foi encontrado o registro 9999 de encerramento em \"%1\" (%2 linhas lidas). "
                                                "O arquivo pode ter sido cortado; gere-o ou copie-o novamente.")
                                     .arg(nomeArquivoEcd(caminho)).arg(fonte.linhasLidas()));
        return r;
    }

    static QByteArray marcadorFimRtf(QByteArrayView reg) { return "|" + reg.toByteArray() + "FIM|"; }

    // The RTF content of a J800/J801 up to the line that ends with its end
    // marker, never split into records.
    void pularRtf(FonteLinhasECD &fonte, QByteArrayView registro, qint64 linhaInicio)
    {
        // The register is copied first because the view may point into the source's buffer, which
        // the next read overwrites.
        const QByteArray reg = registro.toByteArray();
        const QByteArray marcador = marcadorFimRtf(reg);
        FonteLinhasECD::Linha l;
        while (fonte.proxima(l, true)) {
            if (aparaBytesEcd(l.bytes).endsWith(marcador))
                return;
            // Meeting the start of another record means the end marker never came. Stopping here
            // avoids swallowing the rest of the file as RTF content.
            if (pareceRegistroEcd(aparaBytesEcd(l.longa ? QByteArrayView(l.inicio) : l.bytes)))
                erroRtf(reg, linhaInicio, l.numero);
        }
        erroRtf(reg, linhaInicio, fonte.linhasLidas());
    }
    [[noreturn]] void erroRtf(const QByteArray &reg, qint64 inicio, qint64 numero) const
    {
        throw ErroLeituraECD(QStringLiteral("Arquivo ECD \"%1\", linha %2: o registro %3 iniciado na linha %4 não termina em \"|%3FIM|\".")
                                 .arg(nomeArquivoEcd(caminho)).arg(numero).arg(QString::fromLatin1(reg)).arg(inicio));
    }

    // The part of the file a pass has taken, for its progress.
    qint64 posicao() const { return fonteAtual ? fonteAtual->posicao() : 0; }
    // Null unless a walk is running, so posicao gives 0 between walks.
    const FonteLinhasECD *fonteAtual = nullptr;
};

namespace {

// Acts on one record in every `passo`, beginning with record 0, both for the progress notice and
// for the cancel test, so a cancel takes effect at the next such record.
void avancarLeituraEcd(qint64 i, int passo, const QString &rotulo, qint64 posicao, qint64 tamanho,
                       const ProgressoLeituraECD &progresso)
{
    if (i % passo != 0)
        return;
    if (progresso.aviso) {
        // The record total is estimated from the share of the file taken so far: 500 records in
        // 100,000 of 1,000,000 bytes suggest 5,000, at 10 percent. It is kept at i + 1 or more so
        // that the count shown never exceeds it.
        const qint64 total = posicao > 0 ? std::max<qint64>(i + 1, qint64(double(i) * double(tamanho) / double(posicao) + 0.5)) : i + 1;
        const int pct = tamanho > 0 ? int(std::min<qint64>(100, posicao * 100 / tamanho)) : 0;
        progresso.aviso(QStringLiteral("%1: %2 de %3").arg(rotulo).arg(i).arg(total), pct, 100);
    }
    if (progresso.cancelado && progresso.cancelado())
        throw LeituraECDCancelada(QStringLiteral("Leitura do arquivo ECD cancelada."));
}

} // namespace

// ---------------------------------------------------------------------------
// LinhaECD

void LinhaECD::dividir() const
{
    // The split is done once per record, when a field is first asked for, so records a callback
    // rejects by register alone cost no splitting.
    if (m_dividida)
        return;
    m_campos.clear();
    qsizetype ini = 0;
    for (;;) {
        const qsizetype p = m_bytes.indexOf('|', ini);
        if (p < 0) {
            // The bar that closes the line adds no piece.
            if (ini < m_bytes.size() || m_campos.isEmpty())
                m_campos.append(m_bytes.sliced(ini));
            break;
        }
        m_campos.append(m_bytes.sliced(ini, p - ini));
        if (m_campos.size() > LeitorECD::MaximoCampos)
            throw ErroLeituraECD(QStringLiteral("Arquivo ECD \"%1\", linha %2: a linha tem mais de %3 campos; o arquivo não é um ECD válido.")
                                     .arg(nomeArquivoEcd(m_arquivo ? *m_arquivo : QString())).arg(m_numero).arg(LeitorECD::MaximoCampos));
        ini = p + 1;
    }
    m_dividida = true;
}

qsizetype LinhaECD::numeroCampos() const
{
    dividir();
    return m_campos.size();
}

QByteArrayView LinhaECD::campoBytes(qsizetype n) const
{
    dividir();
    // A field beyond the end of the record reads as empty, so callers need not check the count
    // first.
    return n >= 0 && n < m_campos.size() ? m_campos.at(n) : QByteArrayView();
}

QString LinhaECD::campo(qsizetype n) const
{
    const QByteArrayView b = campoBytes(n);
    // Decoding can wait until after the split because the bar is plain ASCII and never occurs
    // inside a multi-byte UTF-8 character.
    return m_utf8 ? QString::fromUtf8(b) : ecd::DecodificarWindows1252(b);
}

QStringList LinhaECD::campos() const
{
    dividir();
    QStringList r;
    r.reserve(m_campos.size());
    for (QByteArrayView b : m_campos)
        r.append(m_utf8 ? QString::fromUtf8(b) : ecd::DecodificarWindows1252(b));
    return r;
}

QString LinhaECD::texto() const
{
    return m_utf8 ? QString::fromUtf8(m_bytes) : ecd::DecodificarWindows1252(m_bytes);
}

// ---------------------------------------------------------------------------

namespace ecd {

TRegistroI155 LerI155(const QStringList &campos)
{
    // A short record gives empty text for the fields it lacks, and ConverterValor then reads such
    // an amount as zero. The indexes are the piece numbers of SepararCampos, with the register at
    // 1.
    const auto c = [&](qsizetype n) { return n < campos.size() ? campos.at(n) : QString(); };
    TRegistroI155 r;
    r.Classificacao = c(2);
    r.CentroCusto = c(3);
    r.SaldoInicial = ConverterValor(QStringView(c(4)));
    r.DebCredInicial = c(5);
    r.SaldoFinal = ConverterValor(QStringView(c(8)));
    r.DebCredFinal = c(9);
    return r;
}

} // namespace ecd

LeitorECD::LeitorECD(const QString &caminho) : d(std::make_unique<LeitorECDPrivado>())
{
    d->caminho = caminho;
    d->arquivo.setFileName(caminho);
    // Tested apart from opening so that a wrong path, or a directory, gets its own message. The
    // file then stays open for the life of the reader.
    if (!QFileInfo(caminho).isFile())
        throw ErroLeituraECD(QStringLiteral("O arquivo ECD \"%1\" não foi encontrado.").arg(nomeArquivoEcd(caminho)));
    if (!d->arquivo.open(QIODevice::ReadOnly))
        throw ErroLeituraECD(QStringLiteral("Não foi possível abrir o arquivo ECD \"%1\": %2.").arg(nomeArquivoEcd(caminho), d->arquivo.errorString()));
}

LeitorECD::~LeitorECD() = default;

const QString &LeitorECD::caminho() const noexcept
{
    return d->caminho;
}

void LeitorECD::percorrerLinhas(const std::function<bool(const LinhaECD &)> &f)
{
    d->percorrer(f, true);
}

void LeitorECD::percorrer(const std::function<bool(qint64, const QStringList &)> &f)
{
    d->percorrer([&](const LinhaECD &l) { return f(l.numero(), l.campos()); }, true);
}

QList<TPeriodoBloco> LeitorECD::lerBlocos(const ProgressoLeituraECD &progresso)
{
    QList<TPeriodoBloco> blocos;
    // The period being filled; it joins the list when the next I150 arrives, or after the walk for
    // the last one.
    std::optional<TPeriodoBloco> aberto;
    qint64 i = 0;
    const QString rotulo = QStringLiteral("Lendo arquivo");
    const qint64 tamanho = d->arquivo.size();
    d->percorrer(
        [&](const LinhaECD &l) {
            avancarLeituraEcd(i++, 500, rotulo, d->posicao(), tamanho, progresso);
            if (l.eRegistro("I150")) {
                if (aberto)
                    blocos.append(std::move(*aberto));
                aberto.emplace();
                aberto->DataInicial = l.campo(2).trimmed();
                aberto->DataFinal = l.campo(3).trimmed();
            } else if (aberto && l.eRegistro("I155")) {
                // Kept as decoded text, since the views in l do not survive the next record. An
                // I155 before the first I150 has no period and is left out.
                aberto->LinhasI155.append(l.texto());
            }
            return true;
        },
        true);
    if (aberto)
        blocos.append(std::move(*aberto));
    return blocos;
}

void LeitorECD::lerContas(TDictionaryQZM<TRegistroI050> &contas, QStringList &avisos, const ProgressoLeituraECD &progresso)
{
    contas.Clear();
    // Per account code: the superior its classification was numbered under
    // ("" at the top) and its level. Walking these finds a cycle before it
    // is numbered.
    struct Posicao {
        QString superior;
        int nivel = 1;
    };
    QHash<QString, Posicao> posicoes;
    int topo = 0;
    qint64 i = 0;
    const QString rotulo = QStringLiteral("Processando contas (I050)");
    const qint64 tamanho = d->arquivo.size();

    // Climbs from the proposed superior towards the top and reports whether it meets the account
    // itself. If B was numbered under A and A now appears again under B, the climb goes from B to
    // A and finds the cycle. The step limit ends the climb in any event.
    const auto fechaCiclo = [&](const QString &conta, const QString &superior) {
        QString atual = superior;
        for (int passos = 0; !atual.isEmpty() && passos <= kMaximoNiveisConta + 1; ++passos) {
            if (atual == conta)
                return true;
            atual = posicoes.value(atual).superior;
        }
        return false;
    };

    d->percorrer(
        [&](const LinhaECD &l) {
            avancarLeituraEcd(i++, 300, rotulo, d->posicao(), tamanho, progresso);
            if (!l.eRegistro("I050"))
                return true;
            auto novo = std::make_unique<TRegistroI050>();
            novo->GrupoCta = ecd::ConverterGrupo(l.campo(3));
            novo->TipoCta = ecd::ConverterTipo(l.campo(4));
            novo->ClassificacaoCta = l.campo(6);
            novo->ClassificacaoCtaAcima = l.campo(7);
            novo->NomeCta = l.campo(8);
            // The dictionary takes the object over, so a plain pointer is kept to finish its
            // numbering. The account is stored before its superior is looked up, which means one
            // naming itself finds itself and is caught as a cycle.
            TRegistroI050 *conta = novo.get();
            contas.AddOrSetValue(conta->ClassificacaoCta, std::move(novo));

            const QString &codigo = conta->ClassificacaoCta;
            const QString &codigoAcima = conta->ClassificacaoCtaAcima;
            TRegistroI050 *acima = codigoAcima.isEmpty() ? nullptr : contas.Valor(codigoAcima);
            if (acima && fechaCiclo(codigo, codigoAcima)) {
                avisos.append(QStringLiteral("A conta %1 (linha %2) tem como superior a conta %3, o que fecha um ciclo de contas "
                                             "superiores: a conta foi classificada no primeiro nível.")
                                  .arg(codigo).arg(l.numero()).arg(codigoAcima));
                acima = nullptr;
            }
            // A superior that has not appeared earlier in the file is not found, so the account
            // goes to the top level; numbering therefore depends on superiors coming before their
            // subordinates.
            if (!acima || acima->ClassificacaoSave.isEmpty()) {
                conta->ClassificacaoSave = QString::number(++topo);
                posicoes.insert(codigo, Posicao{});
                return true;
            }
            const int nivel = posicoes.value(codigoAcima).nivel + 1;
            if (nivel > kMaximoNiveisConta)
                throw ErroLeituraECD(QStringLiteral("Arquivo ECD \"%1\", linha %2: a conta %3 passa de %4 níveis de contas superiores.")
                                         .arg(nomeArquivoEcd(d->caminho)).arg(l.numero()).arg(codigo).arg(kMaximoNiveisConta));
            ++acima->NumeroSubordinadas;
            // The new number extends that of the superior: under "1.2", a subordinate counted as
            // the third becomes "1.2.3".
            conta->ClassificacaoSave = acima->ClassificacaoSave + u'.' + QString::number(acima->NumeroSubordinadas);
            posicoes.insert(codigo, Posicao{codigoAcima, nivel});
            return true;
        },
        true);
}

// Walks the whole file, since a signature can be recognised only after the closing record. A
// missing file or one without a closing 9999 raises ErroLeituraECD rather than answering false.
bool LeitorECD::ArquivoEstaAssinado(const QString &prCaminho)
{
    LeitorECD leitor(prCaminho);
    return leitor.d->percorrer([](const LinhaECD &) { return true; }, true).assinado;
}

// The three results are cleared first, so they stay empty when there is no such file, no 0000
// record, or one too short. The walk stops at the first 0000 and does not ask for the closing
// record.
void LeitorECD::LerDadosArquivo(const QString &prCaminho, QString &prCnpj, QString &prDataInicial, QString &prDataFinal)
{
    prCnpj.clear();
    prDataInicial.clear();
    prDataFinal.clear();
    if (!QFileInfo(prCaminho).isFile())
        return;
    LeitorECD leitor(prCaminho);
    leitor.d->percorrer(
        [&](const LinhaECD &l) {
            if (!l.eRegistro("0000"))
                return true;
            // Seven pieces, counting the empty piece 0, are the fewest for which piece 6 exists.
            if (l.numeroCampos() >= 7) {
                prDataInicial = l.campo(3);
                prDataFinal = l.campo(4);
                prCnpj = l.campo(6);
            }
            return false;
        },
        false);
}

bool LeitorECD::ArquivoContemI355(const QString &prCaminho)
{
    if (!QFileInfo(prCaminho).isFile())
        return false;
    LeitorECD leitor(prCaminho);
    // The callback stops at the first I355, so an interrupted walk means one was found. An
    // unfinished file is accepted and simply answers false when none appears.
    return leitor.d->percorrer([](const LinhaECD &l) { return !l.eRegistro("I355"); }, false).fim == LeitorECDPrivado::Fim::Interrompido;
}

bool LeitorECD::ArquivoEntregueComCentroCusto(const QString &prCaminho)
{
    if (!QFileInfo(prCaminho).isFile())
        return false;
    LeitorECD leitor(prCaminho);
    // Same search by interruption, here for the first I100.
    return leitor.d->percorrer([](const LinhaECD &l) { return !l.eRegistro("I100"); }, false).fim == LeitorECDPrivado::Fim::Interrompido;
}

} // namespace zorv
