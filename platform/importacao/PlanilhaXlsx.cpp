// .xlsx: the zip is read with libzip and the sheet's XML streamed through
// QXmlStreamReader in chunks, so a sheet of a million rows never sits in
// memory; only the shared strings are kept (cells point into them).

#include "platform/importacao/PlanilhaInterno.h"

#include <QFileInfo>
#include <QHash>
#include <QXmlStreamReader>

#include <zip.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <vector>

namespace zorv {

// ---- numbers --------------------------------------------------------------------

QString TextoNumeroPlanilha(double valor)
{
    // Infinity and NaN do not print in the d.ddd form that the digit splitting below relies on.
    if (!std::isfinite(valor))
        return QString::number(valor);
    // Also catches -0.0, which compares equal to 0 but would print with its sign.
    if (valor == 0)
        return QStringLiteral("0");
    char buf[40];
    // d.dddddddddddddde±XX: the 15 significant digits and the exponent.
    std::snprintf(buf, sizeof buf, "%.14e", valor);
    const bool negativo = buf[0] == '-';
    // 1234.5 prints as "1.23450000000000e+03": the first digit is taken, p + 2 steps over the
    // mark, the rest is collected up to the 'e', and the exponent is 3. Without its trailing zeros
    // the digit string is "12345".
    const char *p = buf + (negativo ? 1 : 0);
    QByteArray digitos;
    digitos.append(p[0]);
    const char *q = p + 2;
    while (*q && *q != 'e')
        digitos.append(*q++);
    const int expoente = std::atoi(q + 1);
    while (digitos.size() > 1 && digitos.endsWith('0'))
        digitos.chop(1);
    QByteArray saida;
    if (negativo)
        saida.append('-');
    if (expoente >= -10 && expoente < 15) {
        // Three layouts follow. 0.00025 has digits "25" and exponent -4, so ponto is -3 and three
        // zeros go after "0.". 1500 has digits "15" and ponto 4, so two zeros are appended. 1234.5
        // has ponto 4 inside "12345", so the mark is inserted there.
        const int ponto = expoente + 1;   // digits before the decimal mark
        if (ponto <= 0) {
            saida.append("0.");
            saida.append(QByteArray(-ponto, '0'));
            saida.append(digitos);
        } else if (ponto >= digitos.size()) {
            saida.append(digitos);
            saida.append(QByteArray(ponto - digitos.size(), '0'));
        } else {
            saida.append(digitos.left(ponto));
            saida.append('.');
            saida.append(digitos.mid(ponto));
        }
    } else {
        // Outside that range the exponent is written with its sign and at least two digits: 1.5e20
        // gives "1.5e+20" and 2e-11 gives "2e-11".
        saida.append(digitos.left(1));
        if (digitos.size() > 1) {
            saida.append('.');
            saida.append(digitos.mid(1));
        }
        saida.append('e');
        saida.append(expoente < 0 ? '-' : '+');
        saida.append(QByteArray::number(std::abs(expoente)).rightJustified(2, '0'));
    }
    return QString::fromLatin1(saida);
}

QString TextoNumeroPlanilha(QStringView texto)
{
    // The common case: a plain decimal already in its shortest form
    // ("1234.5", "-7", "0.25"), taken as it is.
    const qsizetype n = texto.size();
    // 17 characters are a sign, 15 digits and a mark; a longer text takes the conversion through
    // double below.
    if (n > 0 && n <= 17) {
        qsizetype i = texto[0] == u'-' ? 1 : 0;
        qsizetype ponto = -1, significativos = 0;
        bool ok = i < n;
        bool inicio = true;   // still in the leading zeros
        for (qsizetype j = i; ok && j < n; ++j) {
            const QChar ch = texto[j];
            if (ch == u'.') {
                // A single mark with a digit on each side; ".5" leaves the quick path here and
                // comes back from the conversion as "0.5".
                ok = ponto < 0 && j > i && j + 1 < n;
                ponto = j;
            } else if (ch >= u'0' && ch <= u'9') {
                // Zeros before the first other digit are not significant: "0.05" counts 1, "100"
                // counts 3. A plain "0" or "-0" counts none, so it goes through the conversion and
                // comes out as "0".
                if (ch != u'0' || !inicio) {
                    inicio = false;
                    ++significativos;
                }
            } else {
                ok = false;
            }
        }
        // No leading zero but the one before the mark, no trailing zero
        // after it, not "-0", at most 15 significant digits.
        if (ok && significativos <= 15 && significativos > 0
            && !(texto[i] == u'0' && n - i > 1 && texto[i + 1] != u'.')
            && !(ponto >= 0 && texto[n - 1] == u'0'))
            return texto.toString();
    }
    bool ok = false;
    // Rounding to 15 digits removes the binary noise of stored values: "1.0000000000000001E-2"
    // becomes "0.01".
    const double valor = texto.toDouble(&ok);
    return ok ? TextoNumeroPlanilha(valor) : texto.toString();
}

QString SerialDataPlanilha(const QDate &data, int segundosDoDia)
{
    // From 01/03/1900 on, day 0 is 30/12/1899; before it the spreadsheets
    // count one day less (their 29/02/1900 that never was).
    static const QDate base(1899, 12, 30);
    qint64 dias = base.daysTo(data);
    // 01/01/1900 is 2 days after the base and becomes 1, 28/02/1900 becomes 59, and 01/03/1900
    // stays at 61, which leaves 60 for the phantom day.
    if (data < QDate(1900, 3, 1))
        dias -= 1;
    // Whole days are printed as an integer, without going through double.
    if (segundosDoDia <= 0)
        return QString::number(dias);
    return TextoNumeroPlanilha(double(dias) + segundosDoDia / 86400.0);
}

// ---- the zip ----------------------------------------------------------------------

namespace {

// Owns the open archive. It is discarded rather than closed because nothing is ever written back.
// As a member of the reader it is released even when the reader's constructor throws.
struct PlanilhaXlsx_Zip {
    zip_t *z = nullptr;
    ~PlanilhaXlsx_Zip()
    {
        if (z)
            zip_discard(z);
    }
};

// One entry of the zip read in chunks into an XML reader.
class PlanilhaXlsx_Entrada {
public:
    PlanilhaXlsx_Entrada(zip_t *z, zip_int64_t indice, const QString &arquivo) : m_arquivo(arquivo)
    {
        m_f = zip_fopen_index(z, zip_uint64_t(indice), 0);
        if (!m_f)
            throw PlanilhaInvalida(arquivo, QStringLiteral("o arquivo compactado está danificado (%1).")
                                                .arg(QString::fromUtf8(zip_strerror(z))));
    }
    ~PlanilhaXlsx_Entrada()
    {
        if (m_f)
            zip_fclose(m_f);
    }
    // A copy would close the same zip entry twice.
    PlanilhaXlsx_Entrada(const PlanilhaXlsx_Entrada &) = delete;
    PlanilhaXlsx_Entrada &operator=(const PlanilhaXlsx_Entrada &) = delete;

    // Gives the reader its next chunk; false at the end of the entry.
    bool Alimenta(QXmlStreamReader &xml)
    {
        if (m_fim)
            return false;
        m_buf.resize(256 * 1024);
        const zip_int64_t lidos = zip_fread(m_f, m_buf.data(), zip_uint64_t(m_buf.size()));
        if (lidos < 0)
            throw PlanilhaInvalida(m_arquivo, QStringLiteral("o arquivo compactado está danificado (%1).")
                                                  .arg(QString::fromUtf8(zip_error_strerror(zip_file_get_error(m_f)))));
        if (lidos == 0) {
            m_fim = true;
            return false;
        }
        // Cut to what was really read, so that the parser does not receive leftover bytes of the
        // buffer.
        m_buf.resize(qsizetype(lidos));
        xml.addData(m_buf);
        return true;
    }

private:
    zip_file_t *m_f = nullptr;
    QString m_arquivo;
    QByteArray m_buf;
    bool m_fim = false;
};

// The next token, feeding the reader as it asks; false at the end of the
// document. A malformed document is the file's fault.
bool PlanilhaXlsx_Proximo(QXmlStreamReader &xml, PlanilhaXlsx_Entrada &entrada, const QString &arquivo,
                          const QString &parte)
{
    for (;;) {
        const QXmlStreamReader::TokenType t = xml.readNext();
        if (t == QXmlStreamReader::EndDocument)
            return false;
        if (t != QXmlStreamReader::Invalid)
            return true;
        // QXmlStreamReader reports this error when it runs out of data in mid-document, and it can
        // go on after addData. So it means "more bytes, please" while the entry still has some,
        // and a truncated document once Alimenta returns false. Other errors go straight to the
        // exception.
        if (xml.error() == QXmlStreamReader::PrematureEndOfDocumentError) {
            if (entrada.Alimenta(xml))
                continue;
        }
        throw PlanilhaInvalida(arquivo,
                               QStringLiteral("%1 está danificado (%2).").arg(parte, xml.errorString()));
    }
}

// Loads a whole entry into memory, which is why it has a size limit; the shared strings and the
// sheet are read in chunks instead.
QByteArray PlanilhaXlsx_LeInteira(zip_t *z, zip_int64_t indice, const QString &arquivo)
{
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(z, zip_uint64_t(indice), 0, &st) != 0)
        throw PlanilhaInvalida(arquivo, QStringLiteral("o arquivo compactado está danificado."));
    // Small parts only (the workbook and its relations).
    if ((st.valid & ZIP_STAT_SIZE) && st.size > 16 * 1024 * 1024)
        throw PlanilhaInvalida(arquivo, QStringLiteral("a pasta de trabalho é grande demais."));
    zip_file_t *f = zip_fopen_index(z, zip_uint64_t(indice), 0);
    if (!f)
        throw PlanilhaInvalida(arquivo, QStringLiteral("o arquivo compactado está danificado."));
    QByteArray dados;
    char buf[65536];
    for (;;) {
        const zip_int64_t n = zip_fread(f, buf, sizeof buf);
        if (n < 0) {
            zip_fclose(f);
            throw PlanilhaInvalida(arquivo, QStringLiteral("o arquivo compactado está danificado."));
        }
        if (n == 0)
            break;
        dados.append(buf, qsizetype(n));
        // The size declared in the zip may be absent or differ from what really inflates, so the
        // bytes are counted as they arrive too.
        if (dados.size() > 16 * 1024 * 1024) {
            zip_fclose(f);
            throw PlanilhaInvalida(arquivo, QStringLiteral("a pasta de trabalho é grande demais."));
        }
    }
    zip_fclose(f);
    return dados;
}

// "xl/worksheets/sheet1.xml" from a relation's target, relative to xl/.
QString PlanilhaXlsx_Caminho(const QString &alvo)
{
    // Names inside the zip have no leading slash: "/xl/worksheets/sheet1.xml" loses it, while
    // "worksheets/sheet2.xml" becomes "xl/worksheets/sheet2.xml".
    if (alvo.startsWith(u'/'))
        return alvo.mid(1);
    return QStringLiteral("xl/") + alvo;
}

inline bool PlanilhaXlsx_Branco(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

// 0-based column of a cell reference ("C7" → 2); -1 when it is no reference.
int PlanilhaXlsx_Coluna(QByteArrayView ref)
{
    // The letters are a base 26 number with A = 1 and no zero: in "AB12", A gives 1, B gives 1 *
    // 26 + 2 = 28, and the 0-based column is 27. The row digits end the loop and are not looked
    // at.
    int col = 0;
    qsizetype i = 0;
    for (; i < ref.size(); ++i) {
        const char ch = ref[i];
        if (ch >= 'A' && ch <= 'Z')
            col = col * 26 + (ch - 'A' + 1);
        else if (ch >= 'a' && ch <= 'z')
            col = col * 26 + (ch - 'a' + 1);
        else
            break;
        // Tested inside the loop so that a long run of letters cannot overflow col. The last
        // column accepted is "XFD", which is 16384.
        if (col > 16384)
            return -1;
    }
    return i == 0 ? -1 : col - 1;
}

// The constructor finds the sheet's entry and loads the shared strings; after that Proxima pulls
// one row at a time. LeLinhaXml parses a row ahead into m_pendente, and Proxima holds it back
// until the skipped rows before it have gone out empty. total keeps its -1, since the number of
// rows is not known without reading the sheet.
class PlanilhaXlsx_Leitor : public LeitorPlanilha::Impl {
public:
    explicit PlanilhaXlsx_Leitor(const QString &arquivo) : m_arquivo(arquivo)
    {
        formato = QStringLiteral("xlsx");
        int erro = 0;
        m_zip.z = zip_open(QFile::encodeName(arquivo).constData(), ZIP_RDONLY, &erro);
        if (!m_zip.z) {
            zip_error_t ze;
            zip_error_init_with_code(&ze, erro);
            const QString motivo = QString::fromUtf8(zip_error_strerror(&ze));
            zip_error_fini(&ze);
            // A file that cannot be opened or read gets the system's reason; one that opens but is
            // no complete zip is reported as an invalid spreadsheet.
            if (erro == ZIP_ER_OPEN || erro == ZIP_ER_READ)
                throw EImportacao(QStringLiteral("Não foi possível abrir o arquivo %1: %2")
                                      .arg(QFileInfo(arquivo).fileName(), motivo));
            throw PlanilhaInvalida(arquivo, QStringLiteral("o arquivo compactado está incompleto ou danificado."));
        }
        const zip_int64_t wb = zip_name_locate(m_zip.z, "xl/workbook.xml", 0);
        if (wb < 0)
            throw PlanilhaInvalida(arquivo, QStringLiteral("o arquivo compactado não contém uma pasta de trabalho."));

        // The first sheet: the first <sheet> of the workbook, found through
        // the workbook's relations.
        QString relPrimeira;
        {
            QXmlStreamReader xml(PlanilhaXlsx_LeInteira(m_zip.z, wb, arquivo));
            while (!xml.atEnd()) {
                if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"sheet") {
                    // name() leaves the prefix out, so "r:id" matches whatever prefix the file
                    // uses, while "sheetId" does not. The first sheet in workbook order need not
                    // be stored as sheet1.xml, hence the way through the relations.
                    for (const QXmlStreamAttribute &a : xml.attributes())
                        if (a.name() == u"id")
                            relPrimeira = a.value().toString();
                    break;
                }
            }
            if (xml.hasError() && relPrimeira.isEmpty())
                throw PlanilhaInvalida(arquivo, QStringLiteral("a pasta de trabalho está danificada (%1).")
                                                    .arg(xml.errorString()));
        }
        QString caminhoPlanilha, caminhoTextos = QStringLiteral("xl/sharedStrings.xml");
        const zip_int64_t rels = zip_name_locate(m_zip.z, "xl/_rels/workbook.xml.rels", 0);
        if (rels >= 0) {
            QXmlStreamReader xml(PlanilhaXlsx_LeInteira(m_zip.z, rels, arquivo));
            while (!xml.atEnd()) {
                if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"Relationship")
                    continue;
                const QXmlStreamAttributes at = xml.attributes();
                const QString id = at.value(QStringLiteral("Id")).toString();
                const QString alvo = at.value(QStringLiteral("Target")).toString();
                const QStringView tipo = at.value(QStringLiteral("Type"));
                // The type is compared by its ending because the start of the URI differs between
                // the transitional and strict forms of the format.
                if (!relPrimeira.isEmpty() && id == relPrimeira)
                    caminhoPlanilha = PlanilhaXlsx_Caminho(alvo);
                else if (tipo.endsWith(u"/sharedStrings"))
                    caminhoTextos = PlanilhaXlsx_Caminho(alvo);
            }
        }
        // Reached when the relations are absent or do not have the sheet's id; the usual name is
        // then tried.
        if (caminhoPlanilha.isEmpty())
            caminhoPlanilha = QStringLiteral("xl/worksheets/sheet1.xml");
        const zip_int64_t sheet = zip_name_locate(m_zip.z, caminhoPlanilha.toUtf8().constData(), 0);
        if (sheet < 0)
            throw PlanilhaInvalida(arquivo, QStringLiteral("a pasta de trabalho não contém planilhas."));
        const zip_int64_t textos = zip_name_locate(m_zip.z, caminhoTextos.toUtf8().constData(), 0);
        // Loaded before any row because cells refer to these texts by index. A workbook without
        // the table is accepted; a cell that points into it is then refused in TextoCelula.
        if (textos >= 0)
            LeTextosCompartilhados(textos);
        // Opened as the last step: the destructor does not run if the constructor throws, so no
        // later step may fail with this entry open.
        m_folha = zip_fopen_index(m_zip.z, zip_uint64_t(sheet), 0);
        if (!m_folha)
            throw PlanilhaInvalida(arquivo, QStringLiteral("o arquivo compactado está danificado (%1).")
                                                .arg(QString::fromUtf8(zip_strerror(m_zip.z))));
    }
    ~PlanilhaXlsx_Leitor() override
    {
        // The entry has to be closed before the archive, and m_zip is only destroyed after this
        // body has run.
        if (m_folha)
            zip_fclose(m_folha);
    }

    bool Proxima(QStringList &celulas) override
    {
        // A row the sheet skipped comes out empty, keeping the numbering.
        if (m_temPendente) {
            // With linha at 3 and a pending row 6, two calls return empty rows 4 and 5 and the
            // third returns row 6.
            if (m_linhaPendente > linha + 1) {
                ++linha;
                celulas.clear();
                return true;
            }
            m_temPendente = false;
            linha = m_linhaPendente;
            // Hands the cells over without copying them; the caller's old list lands in
            // m_pendente, which LeLinhaXml clears before the next row.
            celulas.swap(m_pendente);
            return true;
        }
        if (m_fimPlanilha)
            return false;
        if (!LeLinhaXml()) {
            // Remembered because the scanner has passed the end of the rows: another call to
            // LeLinhaXml would run to the end of the data and report a damaged sheet.
            m_fimPlanilha = true;
            return false;
        }
        m_temPendente = true;
        // Goes one level deep only, since the pending row makes the first block return.
        return Proxima(celulas);
    }

private:
    void LeTextosCompartilhados(zip_int64_t indice)
    {
        PlanilhaXlsx_Entrada entrada(m_zip.z, indice, m_arquivo);
        QXmlStreamReader xml;
        const QString parte = QStringLiteral("a tabela de textos");
        QString atual;
        bool emSi = false, emT = false;
        // Depth inside phonetic runs (rPh), which hold the reading of East Asian text. Their t
        // elements are not part of the cell's text and are left out.
        int fonetica = 0;
        while (PlanilhaXlsx_Proximo(xml, entrada, m_arquivo, parte)) {
            switch (xml.tokenType()) {
            case QXmlStreamReader::StartElement: {
                const QStringView n = xml.name();
                if (n == u"si") {
                    emSi = true;
                    atual.clear();
                } else if (n == u"t" && emSi) {
                    emT = true;
                } else if (n == u"rPh") {
                    ++fonetica;
                }
                break;
            }
            case QXmlStreamReader::EndElement: {
                const QStringView n = xml.name();
                if (n == u"sst")
                    return;
                if (n == u"si") {
                    // One entry for each si, even an empty one, because cells refer to it by
                    // position. A formatted text comes in several runs that add up in atual: "Sal"
                    // and "do" become one entry, "Saldo".
                    m_textos.push_back(atual);
                    emSi = false;
                } else if (n == u"t") {
                    emT = false;
                } else if (n == u"rPh") {
                    --fonetica;
                }
                break;
            }
            case QXmlStreamReader::Characters:
                if (emT && fonetica == 0)
                    atual += xml.text();
                break;
            default:
                break;
            }
        }
    }

    // The cell's text from what its XML gave.
    QString TextoCelula(QByteArrayView tipo, const QByteArray &valor, bool temInline, const QByteArray &inlineTexto) const
    {
        // A cell without a type is a number. Its style is not consulted, so a date stored as a
        // number comes out as its serial day, the same form that type "d" is turned into below.
        if (tipo.isEmpty() || tipo == "n")
            return valor.isEmpty() ? QString() : TextoNumeroPlanilha(QString::fromLatin1(valor));
        if (tipo == "s") {
            bool ok = false;
            const qulonglong i = valor.trimmed().toULongLong(&ok);
            // The message relies on LeLinhaXml having set m_linhaPendente and m_colAtual before
            // this call; the column is 0-based, hence the + 1.
            if (!ok || i >= m_textos.size())
                throw PlanilhaInvalida(m_arquivo, QStringLiteral("a célula da linha %1, coluna %2 aponta um texto que não existe.")
                                                      .arg(m_linhaPendente).arg(m_colAtual + 1));
            return m_textos[size_t(i)];
        }
        // The text normally comes from the is element; without one, whatever v held is used.
        if (tipo == "inlineStr")
            return QString::fromUtf8(temInline ? inlineTexto : valor);
        if (tipo == "b")
            return valor.trimmed() == "1" ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        if (tipo == "d") {
            // An ISO date ("2026-01-15" or "2026-01-15T10:30:00").
            const QString v = QString::fromLatin1(valor.trimmed());
            const QDate d = QDate::fromString(v.left(10), Qt::ISODate);
            if (!d.isValid())
                return QString::fromUtf8(valor);
            int segundos = 0;
            // "2026-01-15T10:30:00" is day 46037 plus 37800 seconds, so "46037.4375". Anything
            // after the 19th character, such as fractions of a second or a zone, is ignored.
            if (v.size() >= 19 && v[10] == u'T') {
                const QTime t = QTime::fromString(v.mid(11, 8), QStringLiteral("HH:mm:ss"));
                if (t.isValid())
                    segundos = t.msecsSinceStartOfDay() / 1000;
            }
            return SerialDataPlanilha(d, segundos);
        }
        // "str" (a formula's text), "e" (an error) and anything else: as written.
        return QString::fromUtf8(valor);
    }

    // ---- the sheet: a small XML scanner of its own ----------------------------
    // The sheet is most of an .xlsx and a general XML reader spends most of
    // the import's time on it; this scanner knows the little a sheet uses
    // (tags, attributes, text, the five entities and character references,
    // CDATA, comments and processing instructions, namespace prefixes) and
    // refuses a document type declaration. It works on the UTF-8 bytes,
    // refilled from the zip in chunks.

    [[noreturn]] void Danificada(const QString &motivo) const
    {
        throw PlanilhaInvalida(m_arquivo, QStringLiteral("a planilha está danificada (%1).").arg(motivo));
    }

    // At least n bytes from m_pos on, unless the sheet ends first.
    bool Garante(qsizetype n)
    {
        while (m_buf.size() - m_pos < n) {
            if (m_fimDados)
                return false;
            // Consumed bytes are dropped before refilling, so the buffer keeps only unread data.
            // This moves the content: pointers, views and absolute positions taken before a call
            // that may refill are no longer valid afterwards, and only m_pos is adjusted.
            if (m_pos > 0) {
                m_buf.remove(0, m_pos);
                m_pos = 0;
            }
            const qsizetype antes = m_buf.size();
            m_buf.resize(antes + 1024 * 1024);
            const zip_int64_t lidos = zip_fread(m_folha, m_buf.data() + antes, 1024 * 1024);
            if (lidos < 0)
                throw PlanilhaInvalida(m_arquivo, QStringLiteral("o arquivo compactado está danificado (%1).")
                                                      .arg(QString::fromUtf8(zip_error_strerror(zip_file_get_error(m_folha)))));
            // Cut back to the bytes received, which also undoes the growth when nothing came. A
            // read of 0 marks the end, and the loop then returns false if n is still not met.
            m_buf.resize(antes + qsizetype(lidos));
            if (lidos == 0)
                m_fimDados = true;
        }
        return true;
    }

    // Position of c at or after m_pos + de, refilling; -1 at the end.
    qsizetype Acha(char c, qsizetype de = 0)
    {
        for (;;) {
            const char *b = m_buf.constData();
            // de counts from m_pos, so it stays right when Garante shifts the buffer; the result
            // is an absolute position in m_buf as it is on return.
            const void *p = de < m_buf.size() - m_pos ? std::memchr(b + m_pos + de, c, size_t(m_buf.size() - m_pos - de)) : nullptr;
            if (p)
                return static_cast<const char *>(p) - b;
            // The bytes already searched are not searched again after a refill. The limit keeps a
            // text or tag that never ends from pulling the whole sheet into memory.
            de = m_buf.size() - m_pos;
            if (de > 64 * 1024 * 1024)
                Danificada(QStringLiteral("um elemento grande demais"));
            // Asking for one byte more than there is forces a read.
            if (!Garante(m_buf.size() - m_pos + 1))
                return -1;
        }
    }

    // Position just past the text fim, searched from m_pos + de; -1 at the end.
    qsizetype AchaTexto(const char *fim, qsizetype de)
    {
        const qsizetype n = qsizetype(std::strlen(fim));
        for (;;) {
            const qsizetype i = QByteArrayView(m_buf).sliced(m_pos).indexOf(QByteArrayView(fim, n), de);
            if (i >= 0)
                return m_pos + i + n;
            // Steps back by the length of the terminator, because it may be split between two
            // chunks: "--" at the end of one and ">" at the start of the next.
            de = std::max<qsizetype>(0, m_buf.size() - m_pos - n);
            if (!Garante(m_buf.size() - m_pos + 1))
                return -1;
        }
    }

    // Text with its entities resolved, appended to out.
    void Decodifica(const char *p, qsizetype n, QByteArray &out) const
    {
        const char *fim = p + n;
        while (p < fim) {
            const char *amp = static_cast<const char *>(std::memchr(p, '&', size_t(fim - p)));
            if (!amp) {
                out.append(p, fim - p);
                return;
            }
            out.append(p, amp - p);
            const char *pv = static_cast<const char *>(std::memchr(amp, ';', size_t(fim - amp)));
            // The longest plain reference, #x10FFFF between its '&' and ';', puts the ';' 9 bytes
            // after the '&'. A wider gap means a stray '&', which is refused instead of searching
            // far ahead.
            if (!pv || pv - amp > 12)
                Danificada(QStringLiteral("uma referência de caractere inválida"));
            const QByteArrayView nome(amp + 1, pv - amp - 1);
            if (nome == "lt")
                out.append('<');
            else if (nome == "gt")
                out.append('>');
            else if (nome == "amp")
                out.append('&');
            else if (nome == "quot")
                out.append('"');
            else if (nome == "apos")
                out.append('\'');
            else if (nome.startsWith('#')) {
                bool ok = false;
                const uint cp = nome.size() > 1 && (nome[1] == 'x' || nome[1] == 'X')
                                    ? QByteArray(nome.sliced(2).data(), nome.size() - 2).toUInt(&ok, 16)
                                    : QByteArray(nome.sliced(1).data(), nome.size() - 1).toUInt(&ok, 10);
                // Zero, values above the Unicode range and lone surrogates are no valid characters
                // in XML. A valid one is appended as UTF-8: #xE9 becomes the two bytes C3 A9.
                if (!ok || cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
                    Danificada(QStringLiteral("uma referência de caractere inválida"));
                const char32_t c32 = char32_t(cp);
                out.append(QString::fromUcs4(&c32, 1).toUtf8());
            } else {
                Danificada(QStringLiteral("uma entidade desconhecida"));
            }
            p = pv + 1;
        }
    }

    // nome points into m_buf and the offsets refer to it, so a tag can be used only until the next
    // ProximaEtiqueta, which may refill the buffer. Its attributes have to be read before that.
    struct Etiqueta {
        QByteArrayView nome;     // local name (prefix dropped)
        bool fecha = false;      // </nome>
        bool vazia = false;      // <nome/>
        qsizetype inicio = 0, fim = 0;   // the tag's bytes in m_buf: [inicio, fim)
    };

    static QByteArrayView NomeLocal(QByteArrayView nome)
    {
        const qsizetype dp = nome.indexOf(':');
        return dp < 0 ? nome : nome.sliced(dp + 1);
    }

    // The value of attribute `nome` of a start tag (entities resolved).
    bool Atributo(const Etiqueta &e, QByteArrayView nome, QByteArray &valor) const
    {
        const char *b = m_buf.constData();
        // Walks the attributes in order from just after the element's name. Each value is passed
        // over as a whole, so a name that appears inside another value is not taken for an
        // attribute. When the attribute is absent valor stays untouched, and the caller has to
        // empty it first if that matters.
        qsizetype i = e.inicio + 1;
        while (i < e.fim && !PlanilhaXlsx_Branco(b[i]) && b[i] != '/' && b[i] != '>')
            ++i;
        for (;;) {
            while (i < e.fim && (PlanilhaXlsx_Branco(b[i]) || b[i] == '/'))
                ++i;
            if (i >= e.fim || b[i] == '>')
                return false;
            const qsizetype ini = i;
            while (i < e.fim && b[i] != '=' && !PlanilhaXlsx_Branco(b[i]))
                ++i;
            const QByteArrayView n(b + ini, i - ini);
            while (i < e.fim && PlanilhaXlsx_Branco(b[i]))
                ++i;
            if (i >= e.fim || b[i] != '=')
                Danificada(QStringLiteral("um atributo sem valor"));
            ++i;
            while (i < e.fim && PlanilhaXlsx_Branco(b[i]))
                ++i;
            if (i >= e.fim || (b[i] != '"' && b[i] != '\''))
                Danificada(QStringLiteral("um atributo sem aspas"));
            const char q = b[i++];
            const qsizetype vi = i;
            while (i < e.fim && b[i] != q)
                ++i;
            if (i >= e.fim)
                Danificada(QStringLiteral("um atributo sem aspas"));
            if (NomeLocal(n) == nome) {
                valor.resize(0);
                Decodifica(b + vi, i - vi, valor);
                return true;
            }
            ++i;
        }
    }

    // Text up to the next tag goes into texto (when not null); then the tag.
    // false at the end of the data.
    bool ProximaEtiqueta(QByteArray *texto, Etiqueta &e)
    {
        for (;;) {
            const qsizetype lt = Acha('<');
            if (lt < 0) {
                if (texto)
                    Decodifica(m_buf.constData() + m_pos, m_buf.size() - m_pos, *texto);
                m_pos = m_buf.size();
                return false;
            }
            if (texto && lt > m_pos)
                Decodifica(m_buf.constData() + m_pos, lt - m_pos, *texto);
            // Moves up to the '<' once the text before it has been taken, so that the refills
            // below can drop that text.
            m_pos = lt;
            if (!Garante(2))
                Danificada(QStringLiteral("o texto termina antes do fim"));
            const char seguinte = m_buf.constData()[m_pos + 1];
            // 9 is the length of the CDATA opening, the longest one compared below. The result is
            // ignored because a shorter comment or instruction may be the last thing in the data;
            // the prefix tests then decide.
            if (seguinte == '?' || seguinte == '!')
                Garante(9);
            const QByteArrayView v = QByteArrayView(m_buf).sliced(m_pos);
            if (seguinte != '?' && seguinte != '!') {
                // an ordinary tag: below
            } else if (v.startsWith("<?")) {
                const qsizetype f = AchaTexto("?>", 2);
                if (f < 0)
                    Danificada(QStringLiteral("o texto termina antes do fim"));
                m_pos = f;
                continue;
            } else if (v.startsWith("<!--")) {
                const qsizetype f = AchaTexto("-->", 4);
                if (f < 0)
                    Danificada(QStringLiteral("o texto termina antes do fim"));
                m_pos = f;
                continue;
            } else if (v.startsWith("<![CDATA[")) {
                const qsizetype f = AchaTexto("]]>", 9);
                if (f < 0)
                    Danificada(QStringLiteral("o texto termina antes do fim"));
                // CDATA is taken literally, without resolving entities. f lies just past the
                // closing mark, so the content runs from m_pos + 9 to f - 3: for "a&b" the section
                // has 15 bytes and 15 - 3 - 9 = 3 are copied.
                if (texto)
                    texto->append(m_buf.constData() + m_pos + 9, f - 3 - m_pos - 9);
                m_pos = f;
                continue;
            } else {
                Danificada(QStringLiteral("declarações de tipo de documento não são aceitas"));
            }
            const qsizetype gt = Acha('>');
            if (gt < 0)
                Danificada(QStringLiteral("o texto termina antes do fim"));
            const char *b = m_buf.constData();
            // The offsets and the name are taken only after the search for '>', the last step here
            // that can shift the buffer.
            e.inicio = m_pos;
            e.fim = gt + 1;
            e.fecha = b[m_pos + 1] == '/';
            e.vazia = !e.fecha && b[gt - 1] == '/';
            qsizetype i = m_pos + (e.fecha ? 2 : 1);
            const qsizetype ini = i;
            while (i < gt && !PlanilhaXlsx_Branco(b[i]) && b[i] != '/')
                ++i;
            e.nome = NomeLocal(QByteArrayView(b + ini, i - ini));
            m_pos = gt + 1;
            return true;
        }
    }

    // Reads the next <row> of the sheet into m_pendente / m_linhaPendente;
    // false when the sheet has no more rows.
    bool LeLinhaXml()
    {
        Etiqueta e;
        // Up to the row's start (or the end of sheetData).
        for (;;) {
            if (!ProximaEtiqueta(nullptr, e))
                Danificada(QStringLiteral("o texto termina antes do fim"));
            // The end of sheetData ends the rows; what the sheet holds after it is not read.
            if (e.fecha && e.nome == "sheetData")
                return false;
            if (!e.fecha && e.nome == "row")
                break;
        }
        m_pendente.clear();
        // A row without a number follows the one before it. A given number must be greater than
        // the last and at most 1048576: Proxima fills gaps upwards only, so a repeated or lower
        // number would upset the numbering.
        qint64 numero = m_ultimaLinhaXml + 1;
        if (Atributo(e, "r", m_attr)) {
            bool ok = false;
            numero = m_attr.trimmed().toLongLong(&ok);
            if (!ok || numero <= m_ultimaLinhaXml || numero > 1048576)
                throw PlanilhaInvalida(m_arquivo, QStringLiteral("o número de linha \"%1\" é inválido.")
                                                      .arg(QString::fromUtf8(m_attr)));
        }
        m_ultimaLinhaXml = numero;
        m_linhaPendente = numero;
        // A self-closed row has no end tag, and waiting for one would swallow the rows after it.
        if (e.vazia)
            return true;

        int colAnterior = -1;
        for (;;) {
            if (!ProximaEtiqueta(nullptr, e))
                Danificada(QStringLiteral("o texto termina antes do fim"));
            if (e.fecha && e.nome == "row")
                return true;
            if (e.fecha || e.nome != "c")
                continue;
            // A cell.
            int col = colAnterior + 1;
            // A cell without a reference sits right after the previous one: after "C7", column 2,
            // it takes column 3. The first cell of a row starts from -1 and so takes column 0.
            if (Atributo(e, "r", m_attr)) {
                col = PlanilhaXlsx_Coluna(m_attr);
                if (col < 0)
                    throw PlanilhaInvalida(m_arquivo, QStringLiteral("a referência de célula \"%1\" é inválida.")
                                                          .arg(QString::fromUtf8(m_attr)));
            }
            // References are already limited by PlanilhaXlsx_Coluna; this stops cells without one
            // from running past the last column.
            if (col >= 16384)
                throw PlanilhaInvalida(m_arquivo, QStringLiteral("a planilha tem colunas demais."));
            // These buffers are shared by all cells, so they have to be emptied each time or a
            // cell would inherit the type or value of the one before. resize(0) keeps their memory
            // for reuse.
            m_tipo.resize(0);
            Atributo(e, "t", m_tipo);
            m_valorBytes.resize(0);
            m_inlineBytes.resize(0);
            bool temInline = false;
            if (!e.vazia) {
                // The cell's children: <v>, <f>, <is><t>…</t><r><t>…</t></r><rPh>…</rPh></is>.
                QByteArray *destino = nullptr;
                int fonetica = 0;
                bool emIs = false;
                for (;;) {
                    // destino says where the text before the next tag goes, and null throws it
                    // away. A formula in f has no branch below, so only its stored result in v is
                    // kept.
                    if (!ProximaEtiqueta(destino, e))
                        Danificada(QStringLiteral("o texto termina antes do fim"));
                    if (e.fecha) {
                        if (e.nome == "c")
                            break;
                        if (e.nome == "v" || e.nome == "t")
                            destino = nullptr;
                        else if (e.nome == "is")
                            emIs = false;
                        else if (e.nome == "rPh")
                            --fonetica;
                        continue;
                    }
                    // A self-closed element has no end tag to reset destino or lower fonetica, so
                    // it must not set them.
                    if (e.vazia)
                        continue;
                    if (e.nome == "v")
                        destino = &m_valorBytes;
                    else if (e.nome == "is") {
                        emIs = true;
                        temInline = true;
                    } else if (e.nome == "rPh")
                        ++fonetica;
                    else if (e.nome == "t" && emIs && fonetica == 0)
                        destino = &m_inlineBytes;
                }
            }
            m_colAtual = col;
            QString texto = TextoCelula(m_tipo, m_valorBytes, temInline, m_inlineBytes);
            // Columns the row left out become empty texts: cells "A7" and "D7" give a list of 4
            // with positions 1 and 2 empty. A reference that repeats overwrites the earlier cell.
            if (col >= m_pendente.size())
                m_pendente.resize(col + 1);
            m_pendente[col] = std::move(texto);
            colAnterior = col;
        }
    }

    QString m_arquivo;
    PlanilhaXlsx_Zip m_zip;
    // In the order of the table, since cells store the index. A QString shares its data, so many
    // cells with the same text do not multiply it.
    std::vector<QString> m_textos;
    zip_file_t *m_folha = nullptr;
    QByteArray m_buf;
    // Start of the unread bytes in m_buf; Garante sets it back to 0 when it drops the consumed
    // ones.
    qsizetype m_pos = 0;
    bool m_fimDados = false;
    QByteArray m_attr, m_tipo, m_valorBytes, m_inlineBytes;
    int m_colAtual = 0;
    QStringList m_pendente;
    qint64 m_linhaPendente = 0;
    // Starts at 0 so that a first row without a number becomes row 1.
    qint64 m_ultimaLinhaXml = 0;
    bool m_temPendente = false;
    bool m_fimPlanilha = false;
};

} // namespace

std::unique_ptr<LeitorPlanilha::Impl> CriaLeitorXlsx(const QString &arquivo)
{
    return std::make_unique<PlanilhaXlsx_Leitor>(arquivo);
}

} // namespace zorv
