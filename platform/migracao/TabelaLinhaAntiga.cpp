#include "platform/migracao/TabelaLinhaAntiga.h"

#include "platform/importacao/ArquivoImportacao.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTime>

// pxlib's header declares its C functions without extern "C".
extern "C" {
#include <paradox.h>
}

#include <algorithm>
#include <cmath>
#include <mutex>

namespace zorv {

namespace {

// The high halves of the code pages Paradox tables are written in (the
// table header names one); the low half is ASCII in all of them.
constexpr char16_t TabelaLinhaAntigaCp437[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};
constexpr char16_t TabelaLinhaAntigaCp850[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0,
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,
    0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE,
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
};
constexpr char16_t TabelaLinhaAntigaCp860[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E3, 0x00E0, 0x00C1, 0x00E7,
    0x00EA, 0x00CA, 0x00E8, 0x00CD, 0x00D4, 0x00EC, 0x00C3, 0x00C2,
    0x00C9, 0x00C0, 0x00C8, 0x00F4, 0x00F5, 0x00F2, 0x00DA, 0x00F9,
    0x00CC, 0x00D5, 0x00DC, 0x00A2, 0x00A3, 0x00D9, 0x20A7, 0x00D3,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x00D2, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};
constexpr char16_t TabelaLinhaAntigaCp1252[128] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7,
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,
    0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7,
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF,
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF,
    0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7,
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF,
};

const char16_t *tabelaLinhaAntigaCodePage(int codePage)
{
    switch (codePage) {
    case 437: return TabelaLinhaAntigaCp437;
    case 850: return TabelaLinhaAntigaCp850;
    case 860: return TabelaLinhaAntigaCp860;
    default: return TabelaLinhaAntigaCp1252;  // the Windows tables' own
    }
}

QString tabelaLinhaAntigaDecodifica(const char *p, int max, const char16_t *alta)
{
    QString r;
    r.reserve(max);
    for (int i = 0; i < max && p[i] != '\0'; ++i) {
        const auto c = static_cast<unsigned char>(p[i]);
        r.append(c < 0x80 ? QChar(char16_t(c)) : QChar(alta[c - 0x80]));
    }
    return r;
}

// Converts a number written with "." or "," as its decimal point ("1234.5",
// "1.234,50"); nullopt when the text is not one.
std::optional<double> tabelaLinhaAntigaNumero(QString t)
{
    t = t.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    if (t.contains(QLatin1Char(','))) {
        t.remove(QLatin1Char('.'));
        t.replace(QLatin1Char(','), QLatin1Char('.'));
    }
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

QDate tabelaLinhaAntigaData(const QString &texto)
{
    const QString t = texto.trimmed();
    QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid())
        d = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
    return d;
}

std::optional<bool> tabelaLinhaAntigaLogico(const QString &texto)
{
    const QString t = texto.trimmed().toUpper();
    if (t == u"T" || t == u"S" || t == u"1" || t == u"TRUE" || t == u"VERDADEIRO")
        return true;
    if (t == u"F" || t == u"N" || t == u"0" || t == u"FALSE" || t == u"FALSO")
        return false;
    return std::nullopt;
}

// Nulls first; numbers by value whatever their C++ type; otherwise values
// of one type by their natural order.
bool tabelaLinhaAntigaMenor(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && !b.isNull();
    const int ta = a.typeId(), tb = b.typeId();
    const auto numerico = [](int t) { return t == QMetaType::LongLong || t == QMetaType::Double; };
    if (ta == QMetaType::LongLong && tb == QMetaType::LongLong)
        return a.toLongLong() < b.toLongLong();
    if (numerico(ta) && numerico(tb))
        return a.toDouble() < b.toDouble();
    if (ta == tb) {
        switch (ta) {
        case QMetaType::QDate: return a.toDate() < b.toDate();
        case QMetaType::QTime: return a.toTime() < b.toTime();
        case QMetaType::QDateTime: return a.toDateTime() < b.toDateTime();
        case QMetaType::Bool: return !a.toBool() && b.toBool();
        default: break;
        }
    }
    return QString::compare(a.toString(), b.toString(), Qt::CaseSensitive) < 0;
}

// ---------------------------------------------------------------- CSV twin

class TabelaLinhaAntigaCsv : public TTabelaLinhaAntiga {
public:
    explicit TabelaLinhaAntigaCsv(const QString &arquivo) : TTabelaLinhaAntiga(arquivo) { le(); }

private:
    EMigracao erroLinha(qint64 linha, const QString &texto) const
    {
        return EMigracao(QStringLiteral("Arquivo %1, linha %2: %3").arg(m_arquivo).arg(linha).arg(texto));
    }

    void leCabecalho(const QString &linha, qint64 numero)
    {
        for (const QString &parte : linha.split(QLatin1Char(';'))) {
            const QString p = parte.trimmed();
            const qsizetype doisPontos = p.indexOf(QLatin1Char(':'));
            Campo c;
            c.nome = (doisPontos < 0 ? p : p.left(doisPontos)).trimmed();
            const QString tipo = doisPontos < 0 ? QStringLiteral("A") : p.mid(doisPontos + 1).trimmed().toUpper();
            if (tipo == u"A")
                c.tipo = TipoCampo::Texto;
            else if (tipo == u"I")
                c.tipo = TipoCampo::Inteiro;
            else if (tipo == u"N")
                c.tipo = TipoCampo::Numero;
            else if (tipo == u"D")
                c.tipo = TipoCampo::Data;
            else if (tipo == u"L")
                c.tipo = TipoCampo::Logico;
            else
                throw erroLinha(numero, QStringLiteral("tipo \"%1\" desconhecido no campo \"%2\".").arg(tipo, c.nome));
            if (c.nome.isEmpty())
                throw erroLinha(numero, QStringLiteral("o cabeçalho tem um campo sem nome."));
            if (IndiceCampo(c.nome) >= 0)
                throw erroLinha(numero, QStringLiteral("o campo \"%1\" aparece duas vezes no cabeçalho.").arg(c.nome));
            m_campos.append(c);
        }
    }

    QVariant valor(const Campo &c, const QString &texto, qint64 numero) const
    {
        if (texto.trimmed().isEmpty())
            return QVariant();
        const auto invalido = [&](const char *tipo) {
            return erroLinha(numero, QStringLiteral("o campo \"%1\" não é %2: \"%3\".")
                                         .arg(c.nome, QString::fromUtf8(tipo), texto));
        };
        switch (c.tipo) {
        case TipoCampo::Inteiro: {
            bool ok = false;
            const qlonglong v = texto.trimmed().toLongLong(&ok);
            if (!ok)
                throw invalido("um número inteiro");
            return v;
        }
        case TipoCampo::Numero: {
            const auto v = tabelaLinhaAntigaNumero(texto);
            if (!v)
                throw invalido("um número");
            return *v;
        }
        case TipoCampo::Data: {
            const QDate d = tabelaLinhaAntigaData(texto);
            if (!d.isValid())
                throw invalido("uma data");
            return d;
        }
        case TipoCampo::Logico: {
            const auto v = tabelaLinhaAntigaLogico(texto);
            if (!v)
                throw invalido("um valor lógico");
            return *v;
        }
        default:
            return texto;
        }
    }

    void le()
    {
        TArquivoImportacao arquivo;
        try {
            arquivo.LoadArquivo(m_arquivo);
            if (!arquivo.Next())
                throw EMigracao(QStringLiteral("O arquivo %1 não tem a linha de cabeçalho com os nomes dos campos.")
                                    .arg(m_arquivo));
            leCabecalho(arquivo.Linha(), arquivo.NumeroLinha());
            while (arquivo.Next()) {
                const QStringList partes = arquivo.Linha().split(QLatin1Char(';'));
                if (partes.size() > m_campos.size())
                    throw erroLinha(arquivo.NumeroLinha(),
                                    QStringLiteral("a linha tem %1 campos e o cabeçalho, %2.")
                                        .arg(partes.size())
                                        .arg(m_campos.size()));
                QVector<QVariant> registro(m_campos.size());
                for (qsizetype i = 0; i < partes.size(); ++i)
                    registro[i] = valor(m_campos[i], partes[i], arquivo.NumeroLinha());
                m_registros.push_back(std::move(registro));
            }
        } catch (const EImportacao &e) {
            throw EMigracao(e.message());
        }
    }
};

// ----------------------------------------------------------------- Paradox

void tabelaLinhaAntigaPxBoot()
{
    static std::once_flag feito;
    std::call_once(feito, [] { PX_boot(); });
}

// pxlib reports through this callback and then returns its failure code;
// the last error is kept for the message.
void tabelaLinhaAntigaPxErro(pxdoc_t *, int tipo, const char *msg, void *dados)
{
    if (tipo != PX_Warning && dados)
        *static_cast<QString *>(dados) = QString::fromUtf8(msg ? msg : "").trimmed();
}

// The pxlib document: closed and deleted on every path out.
struct TabelaLinhaAntigaPxDoc {
    pxdoc_t *doc = nullptr;
    bool aberto = false;
    QString erro;

    TabelaLinhaAntigaPxDoc()
    {
        tabelaLinhaAntigaPxBoot();
        doc = PX_new3(tabelaLinhaAntigaPxErro, nullptr, nullptr, nullptr, &erro);
    }
    ~TabelaLinhaAntigaPxDoc()
    {
        if (doc) {
            if (aberto)
                PX_close(doc);
            PX_delete(doc);
        }
    }
    TabelaLinhaAntigaPxDoc(const TabelaLinhaAntigaPxDoc &) = delete;
    TabelaLinhaAntigaPxDoc &operator=(const TabelaLinhaAntigaPxDoc &) = delete;
};

// A value pxlib allocated with the document's allocator.
struct TabelaLinhaAntigaPxTexto {
    pxdoc_t *doc;
    char *p = nullptr;
    ~TabelaLinhaAntigaPxTexto()
    {
        if (p)
            doc->free(doc, p);
    }
};

class TabelaLinhaAntigaParadox : public TTabelaLinhaAntiga {
public:
    explicit TabelaLinhaAntigaParadox(const QString &arquivo) : TTabelaLinhaAntiga(arquivo) { le(); }

private:
    EMigracao invalido(const QString &motivo) const
    {
        return EMigracao(QStringLiteral("O arquivo %1 não é uma tabela Paradox válida ou está danificado: %2")
                             .arg(m_arquivo, motivo));
    }

    void le()
    {
        const QFileInfo info(m_arquivo);
        if (!info.isFile())
            throw EMigracao(QStringLiteral("O arquivo %1 não foi encontrado.").arg(m_arquivo));
        confereEstrutura(info.size());
        TabelaLinhaAntigaPxDoc px;
        if (!px.doc)
            throw invalido(QStringLiteral("memória insuficiente."));
        if (PX_open_file(px.doc, QFile::encodeName(m_arquivo).constData()) < 0)
            throw invalido(px.erro.isEmpty() ? QStringLiteral("cabeçalho ilegível.") : px.erro);
        px.aberto = true;
        const pxhead_t *h = px.doc->px_head;
        if (!h)
            throw invalido(QStringLiteral("cabeçalho ilegível."));
        if (h->px_filetype != pxfFileTypIndexDB && h->px_filetype != pxfFileTypNonIndexDB)
            throw invalido(QStringLiteral("não é um arquivo de dados (.DB)."));
        if (h->px_numfields <= 0 || h->px_recordsize <= 0 || h->px_numrecords < 0 || h->px_maxtablesize < 1
            || h->px_maxtablesize > 32 || h->px_headersize <= 0)
            throw invalido(QStringLiteral("cabeçalho inconsistente."));
        // The header promises so many blocks: a shorter file was cut off,
        // and pxlib would read past its end.
        const qint64 esperado = qint64(h->px_headersize) + qint64(h->px_fileblocks) * h->px_maxtablesize * 1024;
        if (info.size() < esperado)
            throw invalido(QStringLiteral("o arquivo tem %1 bytes e o cabeçalho indica %2 (arquivo truncado).")
                               .arg(info.size())
                               .arg(esperado));
        if (qint64(h->px_numrecords) * h->px_recordsize > info.size())
            throw invalido(QStringLiteral("número de registros inconsistente."));

        const char16_t *alta = tabelaLinhaAntigaCodePage(h->px_doscodepage);
        std::vector<int> deslocamento;
        int soma = 0;
        for (int i = 0; i < h->px_numfields; ++i) {
            const pxfield_t *f = PX_get_field(px.doc, i);
            if (!f || f->px_flen <= 0)
                throw invalido(QStringLiteral("definição do campo %1 ilegível.").arg(i + 1));
            Campo c;
            c.nome = tabelaLinhaAntigaDecodifica(f->px_fname ? f->px_fname : "", 256, alta);
            c.tipo = tipo(f->px_ftype);
            m_campos.append(c);
            deslocamento.push_back(soma);
            soma += f->px_flen;
        }
        if (soma != h->px_recordsize)
            throw invalido(QStringLiteral("os campos não somam o tamanho do registro."));

        std::vector<char> dados(size_t(h->px_recordsize));
        m_registros.reserve(size_t(h->px_numrecords));
        for (int r = 0; r < h->px_numrecords; ++r) {
            if (!PX_get_record(px.doc, r, dados.data()))
                throw invalido(QStringLiteral("registro %1 ilegível.").arg(r + 1));
            QVector<QVariant> registro(m_campos.size());
            for (int i = 0; i < h->px_numfields; ++i) {
                const pxfield_t *f = PX_get_field(px.doc, i);
                registro[i] = valor(px.doc, f, dados.data() + deslocamento[size_t(i)], alta);
            }
            m_registros.push_back(std::move(registro));
        }
    }

    // pxlib follows the header and the chain of data blocks as they are: a
    // spoiled count or link sends it seeking far past the end of the file
    // or round a cycle for ever. So the header and the chain are checked
    // here first, every block inside the file and visited once, and the
    // records the blocks hold must be those the header counts.
    void confereEstrutura(qint64 tamanho) const
    {
        QFile f(m_arquivo);
        if (!f.open(QIODevice::ReadOnly))
            throw EMigracao(QStringLiteral("Não foi possível abrir o arquivo %1: %2").arg(m_arquivo, f.errorString()));
        const QByteArray cab = f.read(0x78);
        if (cab.size() < 0x58)
            throw invalido(QStringLiteral("cabeçalho incompleto (arquivo truncado)."));
        const auto u8 = [&](int o) { return int(static_cast<unsigned char>(cab[o])); };
        const auto u16 = [&](int o) { return u8(o) | (u8(o + 1) << 8); };
        const qint64 tamRegistro = u16(0x00), tamCabecalho = u16(0x02), tipoArquivo = u8(0x04);
        const qint64 tamBloco = qint64(u8(0x05)) * 1024;
        const qint64 registros = qint64(quint32(u16(0x06)) | (quint32(u16(0x08)) << 16));
        const qint64 blocos = u16(0x0C), primeiro = u16(0x0E), campos = u16(0x21);
        if (tipoArquivo != pxfFileTypIndexDB && tipoArquivo != pxfFileTypNonIndexDB)
            throw invalido(QStringLiteral("não é um arquivo de dados (.DB)."));
        // pxlib "decrypts" a password-protected table with whatever key the
        // header holds and then follows garbage block links.
        const quint32 senha1 = quint32(u16(0x25)) | (quint32(u16(0x27)) << 16);
        const quint32 senha2 = cab.size() >= 0x60 ? quint32(u16(0x5C)) | (quint32(u16(0x5E)) << 16) : 0;
        if ((senha1 != 0 && senha1 != 0xff00ff00u) || (u8(0x39) >= 5 && senha2 != 0))
            throw invalido(QStringLiteral("a tabela está protegida por senha."));
        if (tamRegistro < 1 || campos < 1 || tamBloco < 1024 || tamBloco > 32 * 1024 || tamCabecalho < 0x58
            || tamBloco < 6 + tamRegistro)
            throw invalido(QStringLiteral("cabeçalho inconsistente."));
        const qint64 esperado = tamCabecalho + blocos * tamBloco;
        if (tamanho < esperado)
            throw invalido(QStringLiteral("o arquivo tem %1 bytes e o cabeçalho indica %2 (arquivo truncado).")
                               .arg(tamanho)
                               .arg(esperado));
        qint64 contados = 0;
        std::vector<bool> visto(size_t(blocos) + 1, false);
        for (qint64 b = primeiro; b != 0;) {
            if (b > blocos || visto[size_t(b)])
                throw invalido(QStringLiteral("a cadeia de blocos de dados está corrompida."));
            visto[size_t(b)] = true;
            if (!f.seek(tamCabecalho + (b - 1) * tamBloco))
                throw invalido(QStringLiteral("bloco %1 ilegível.").arg(b));
            const QByteArray bl = f.read(6);
            if (bl.size() < 6)
                throw invalido(QStringLiteral("bloco %1 ilegível.").arg(b));
            const auto v16 = [&](int o) {
                return int(static_cast<unsigned char>(bl[o])) | (int(static_cast<unsigned char>(bl[o + 1])) << 8);
            };
            const qint64 adicional = qint16(quint16(v16(4)));
            if (adicional + tamRegistro > tamBloco - 6)
                throw invalido(QStringLiteral("bloco %1 ilegível.").arg(b));
            if (adicional >= 0)
                contados += adicional / tamRegistro + 1;
            b = v16(0);
        }
        if (contados != registros)
            throw invalido(QStringLiteral("o cabeçalho indica %1 registros e os blocos de dados têm %2.")
                               .arg(registros)
                               .arg(contados));
    }

    static TipoCampo tipo(char t)
    {
        switch (t) {
        case pxfAlpha: return TipoCampo::Texto;
        case pxfShort:
        case pxfLong:
        case pxfAutoInc: return TipoCampo::Inteiro;
        case pxfNumber:
        case pxfCurrency:
        case pxfBCD: return TipoCampo::Numero;
        case pxfDate: return TipoCampo::Data;
        case pxfLogical: return TipoCampo::Logico;
        case pxfTime: return TipoCampo::Hora;
        case pxfTimestamp: return TipoCampo::DataHora;
        default: return TipoCampo::Outro;
        }
    }

    // Paradox days count from 1 January of year 1 (day 1).
    static QDate dataParadox(long dias) { return QDate::fromJulianDay(qint64(dias) + 1721425); }

    static QVariant valor(pxdoc_t *doc, const pxfield_t *f, char *p, const char16_t *alta)
    {
        // A field of zero bytes is null whatever its type: Paradox stores
        // every value with its sign bit flipped, so a zero is 0x80 00…
        // (pxlib's getters would give a long of all zeros as -2^31).
        if (std::all_of(p, p + f->px_flen, [](char c) { return c == 0; }))
            return QVariant();
        switch (f->px_ftype) {
        case pxfAlpha: {
            const QString t = tabelaLinhaAntigaDecodifica(p, f->px_flen, alta);
            return t.isEmpty() ? QVariant() : QVariant(t);
        }
        case pxfShort: {
            short v = 0;
            return PX_get_data_short(doc, p, f->px_flen, &v) > 0 ? QVariant(qlonglong(v)) : QVariant();
        }
        case pxfLong:
        case pxfAutoInc: {
            long v = 0;
            return PX_get_data_long(doc, p, f->px_flen, &v) > 0 ? QVariant(qlonglong(v)) : QVariant();
        }
        case pxfNumber:
        case pxfCurrency: {
            double v = 0;
            return PX_get_data_double(doc, p, f->px_flen, &v) > 0 ? QVariant(v) : QVariant();
        }
        case pxfBCD: {
            // Kept as its decimal text: exact, and Numero() reads it.
            TabelaLinhaAntigaPxTexto t{doc};
            if (PX_get_data_bcd(doc, reinterpret_cast<unsigned char *>(p), f->px_fdc, &t.p) > 0 && t.p)
                return QString::fromLatin1(t.p);
            return QVariant();
        }
        case pxfDate: {
            long v = 0;
            if (PX_get_data_long(doc, p, f->px_flen, &v) <= 0)
                return QVariant();
            const QDate d = dataParadox(v);
            return d.isValid() ? QVariant(d) : QVariant();
        }
        case pxfLogical: {
            char v = 0;
            return PX_get_data_byte(doc, p, f->px_flen, &v) > 0 ? QVariant(v != 0) : QVariant();
        }
        case pxfTime: {
            long v = 0;
            if (PX_get_data_long(doc, p, f->px_flen, &v) <= 0)
                return QVariant();
            const QTime t = QTime::fromMSecsSinceStartOfDay(int(v));
            return t.isValid() ? QVariant(t) : QVariant();
        }
        case pxfTimestamp: {
            double v = 0;
            if (PX_get_data_double(doc, p, f->px_flen, &v) <= 0 || !std::isfinite(v) || v < 0 || v > 4e14)
                return QVariant();
            const auto ms = qint64(v);
            const QDate d = dataParadox(long(ms / 86400000));
            if (!d.isValid())
                return QVariant();
            return QDateTime(d, QTime::fromMSecsSinceStartOfDay(int(ms % 86400000)));
        }
        default:
            // Memos, blobs, graphics and bytes live in the .MB file or
            // hold binary data: not read.
            return QVariant();
        }
    }
};

const QRegularExpression &tabelaLinhaAntigaNomeValido()
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_]+$"));
    return re;
}

// The entry of `dir` named `nome` in any case (the exact name first).
QString tabelaLinhaAntigaEntrada(const QDir &dir, const QString &nome, QDir::Filters filtro)
{
    if (dir.exists(nome) && QFileInfo(dir.filePath(nome)).isDir() == (filtro == QDir::Dirs))
        return nome;
    const QStringList entradas = dir.entryList(filtro | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QString &e : entradas)
        if (e.compare(nome, Qt::CaseInsensitive) == 0)
            return e;
    return QString();
}

} // namespace

TTabelaLinhaAntiga::~TTabelaLinhaAntiga() = default;

QString TTabelaLinhaAntiga::ResolvePasta(const QString &pasta)
{
    const QString semBrancos = pasta.trimmed();
    const auto naoEncontrada = [&] {
        return EMigracao(QStringLiteral("A pasta %1 não foi encontrada.").arg(semBrancos));
    };
    if (semBrancos.isEmpty())
        throw EMigracao(QStringLiteral("A pasta da tabela não foi informada."));
    QString normal = semBrancos;
    normal.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QDir atual(normal.startsWith(QLatin1Char('/')) ? QStringLiteral("/") : QDir::currentPath());
    for (const QString &parte : normal.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (parte == u".")
            continue;
        if (parte == u"..") {
            if (!atual.cdUp())
                throw naoEncontrada();
            continue;
        }
        const QString entrada = tabelaLinhaAntigaEntrada(atual, parte, QDir::Dirs);
        if (entrada.isEmpty() || !atual.cd(entrada))
            throw naoEncontrada();
    }
    return atual.absolutePath();
}

std::unique_ptr<TTabelaLinhaAntiga> TTabelaLinhaAntiga::Abre(const QString &pasta, const QString &tabela)
{
    if (!tabelaLinhaAntigaNomeValido().match(tabela).hasMatch())
        throw EMigracao(QStringLiteral("Nome de tabela inválido: \"%1\".").arg(tabela));
    const QDir dir(ResolvePasta(pasta));
    const QString db = tabelaLinhaAntigaEntrada(dir, tabela + QStringLiteral(".DB"), QDir::Files);
    if (!db.isEmpty())
        return AbreParadox(dir.filePath(db));
    const QString csv = tabelaLinhaAntigaEntrada(dir, tabela + QStringLiteral(".csv"), QDir::Files);
    if (!csv.isEmpty())
        return AbreCsv(dir.filePath(csv));
    throw EMigracao(QStringLiteral("O arquivo %1 não foi encontrado.")
                        .arg(QDir::toNativeSeparators(dir.filePath(tabela + QStringLiteral(".DB")))));
}

bool TTabelaLinhaAntiga::ExisteTabela(const QString &pasta, const QString &tabela)
{
    if (!tabelaLinhaAntigaNomeValido().match(tabela).hasMatch())
        return false;
    QString resolvida;
    try {
        resolvida = ResolvePasta(pasta);
    } catch (const EMigracao &) {
        return false;
    }
    const QDir dir(resolvida);
    return !tabelaLinhaAntigaEntrada(dir, tabela + QStringLiteral(".DB"), QDir::Files).isEmpty()
           || !tabelaLinhaAntigaEntrada(dir, tabela + QStringLiteral(".csv"), QDir::Files).isEmpty();
}

bool TTabelaLinhaAntiga::TerminaComPastas(const QString &caminho, const QStringList &pastas)
{
    if (pastas.isEmpty())
        return false;
    QString normal = caminho.trimmed();
    normal.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QStringList partes;
    for (const QString &p : normal.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        if (p != u".")
            partes << p;
    if (partes.size() < pastas.size())
        return false;
    const qsizetype inicio = partes.size() - pastas.size();
    for (qsizetype i = 0; i < pastas.size(); ++i)
        if (partes[inicio + i].compare(pastas[i].trimmed(), Qt::CaseInsensitive) != 0)
            return false;
    return true;
}

std::unique_ptr<TTabelaLinhaAntiga> TTabelaLinhaAntiga::AbreParadox(const QString &arquivo)
{
    return std::make_unique<TabelaLinhaAntigaParadox>(arquivo);
}

std::unique_ptr<TTabelaLinhaAntiga> TTabelaLinhaAntiga::AbreCsv(const QString &arquivo)
{
    return std::make_unique<TabelaLinhaAntigaCsv>(arquivo);
}

QStringList TTabelaLinhaAntiga::NomesCampos() const
{
    QStringList r;
    for (const Campo &c : m_campos)
        r << c.nome;
    return r;
}

int TTabelaLinhaAntiga::IndiceCampo(const QString &nome) const
{
    for (int i = 0; i < m_campos.size(); ++i)
        if (m_campos[i].nome.compare(nome, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int TTabelaLinhaAntiga::indiceObrigatorio(const QString &campo) const
{
    const int i = IndiceCampo(campo);
    if (i < 0)
        throw EMigracao(QStringLiteral("A tabela %1 não tem o campo %2.").arg(m_arquivo, campo));
    return i;
}

void TTabelaLinhaAntiga::OrdenaPor(const QString &campo)
{
    const int i = indiceObrigatorio(campo);
    std::stable_sort(m_registros.begin(), m_registros.end(),
                     [i](const QVector<QVariant> &a, const QVector<QVariant> &b) {
                         return tabelaLinhaAntigaMenor(a[i], b[i]);
                     });
}

QVariant TTabelaLinhaAntiga::Valor(int registro, const QString &campo) const
{
    const int i = indiceObrigatorio(campo);
    if (registro < 0 || registro >= RecordCount())
        throw EMigracao(QStringLiteral("A tabela %1 não tem o registro %2.").arg(m_arquivo).arg(registro + 1));
    return m_registros[size_t(registro)][i];
}

QString TTabelaLinhaAntiga::Texto(int registro, const QString &campo) const
{
    const QVariant v = Valor(registro, campo);
    if (v.isNull())
        return QString();
    switch (v.typeId()) {
    case QMetaType::Double: {
        QString t = QString::number(v.toDouble(), 'f', 6);
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char('.')))
            t.chop(1);
        return t;
    }
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QTime: return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("T") : QStringLiteral("F");
    default: return v.toString();
    }
}

std::optional<qint64> TTabelaLinhaAntiga::Inteiro(int registro, const QString &campo) const
{
    const QVariant v = Valor(registro, campo);
    if (v.isNull())
        return std::nullopt;
    switch (v.typeId()) {
    case QMetaType::LongLong: return v.toLongLong();
    case QMetaType::Double: {
        const double d = v.toDouble();
        if (d != std::trunc(d) || std::fabs(d) > 9.0e15)
            return std::nullopt;
        return qint64(d);
    }
    case QMetaType::QString: {
        bool ok = false;
        const qint64 n = v.toString().trimmed().toLongLong(&ok);
        return ok ? std::optional<qint64>(n) : std::nullopt;
    }
    default: return std::nullopt;
    }
}

std::optional<double> TTabelaLinhaAntiga::Numero(int registro, const QString &campo) const
{
    const QVariant v = Valor(registro, campo);
    if (v.isNull())
        return std::nullopt;
    switch (v.typeId()) {
    case QMetaType::LongLong: return double(v.toLongLong());
    case QMetaType::Double: return v.toDouble();
    case QMetaType::QString: return tabelaLinhaAntigaNumero(v.toString());
    default: return std::nullopt;
    }
}

QDate TTabelaLinhaAntiga::Data(int registro, const QString &campo) const
{
    const QVariant v = Valor(registro, campo);
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    if (v.typeId() == QMetaType::QString)
        return tabelaLinhaAntigaData(v.toString());
    return QDate();
}

std::optional<bool> TTabelaLinhaAntiga::Logico(int registro, const QString &campo) const
{
    const QVariant v = Valor(registro, campo);
    if (v.isNull())
        return std::nullopt;
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    if (v.typeId() == QMetaType::LongLong)
        return v.toLongLong() != 0;
    if (v.typeId() == QMetaType::QString)
        return tabelaLinhaAntigaLogico(v.toString());
    return std::nullopt;
}

} // namespace zorv
