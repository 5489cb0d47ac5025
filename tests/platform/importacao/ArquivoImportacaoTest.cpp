// The import text file: encodings, line ends, blank lines, the range of
// lines read, and the files it refuses (binary, NUL, overlong lines, files
// that cannot be opened).

#include "platform/importacao/ArquivoImportacao.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace zorv {
namespace {

// Writes exact bytes to a temporary file with grava(), loads it with TArquivoImportacao and
// compares what the reader gives back. For accepted files the order is LoadArquivo, then SetFaixa
// if a range is wanted, then Next() until it returns false, which todas() does. For refused files
// the tests catch EImportacao and compare its message and line number. Most cases sit in tables,
// so a new one is usually just a new row.
class ArquivoImportacaoTest : public ::testing::Test {
protected:
    QString grava(const QByteArray &conteudo, const QString &nome = QStringLiteral("entrada.txt"))
    {
        // Every call with the default name overwrites the same file, so a reader must be loaded
        // before the next case is written. The data reaches the disk when f is closed on return.
        const QString caminho = m_dir.filePath(nome);
        QFile f(caminho);
        // EXPECT_TRUE because the ASSERT macros return without a value and cannot be used in a
        // function that returns one.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(conteudo);
        return caminho;
    }
    // "n:text" per line given.
    static QStringList todas(TArquivoImportacao &a)
    {
        QStringList r;
        // Reads to the end, so the reader is used up afterwards. The number is the line's position
        // in the file, not among those returned: "a\n\n \t \nb\n" gives "1:a" and "4:b".
        while (a.Next())
            r << QStringLiteral("%1:%2").arg(a.NumeroLinha()).arg(a.Linha());
        return r;
    }
    QTemporaryDir m_dir;
};

TEST_F(ArquivoImportacaoTest, LeLinhasComCodificacaoFimDeLinhaEFaixa)
{
    const QByteArray utf8Acao = QByteArrayLiteral("A\xC3\xA7\xC3\xA3o");  // "Ação" in UTF-8
    const struct {
        const char *nome;
        QByteArray conteudo;
        int linhaInicial, descartar;
        QStringList linhas;
        qint64 total;
        const char *codificacao;
    } casos[] = {
        {"utf-8 with BOM", "\xEF\xBB\xBF" + utf8Acao + ";1\nb\n", 1, 0, {"1:Ação;1", "2:b"}, 2, "UTF-8"},
        {"windows-1252 accents", "A\xE7\xE3o;\x80;\x93x\x94\n", 1, 0, {"1:Ação;€;“x”"}, 1, "Windows-1252"},
        // One invalid byte anywhere makes the whole file Windows-1252.
        {"utf-8 then one latin byte", utf8Acao + "\n\xE9\n", 1, 0, {"1:AÃ§Ã£o", "2:é"}, 2, "Windows-1252"},
        {"overlong utf-8", "a\xC0\xAF\n", 1, 0, {"1:aÀ¯"}, 1, "Windows-1252"},
        {"utf-8 cut at the end", "abc\xC3", 1, 0, {"1:abcÃ"}, 1, "Windows-1252"},
        {"4-byte utf-8", "x\xF0\x9F\x98\x80y", 1, 0, {QStringLiteral("1:x") + QString::fromUcs4(U"\U0001F600") + "y"}, 1, "UTF-8"},
        {"cr only", "a\rb\rc", 1, 0, {"1:a", "2:b", "3:c"}, 3, "UTF-8"},
        {"crlf", "a\r\nb\r\n", 1, 0, {"1:a", "2:b"}, 2, "UTF-8"},
        {"mixed ends", "a\r\n\rb\nc\r", 1, 0, {"1:a", "3:b", "4:c"}, 4, "UTF-8"},
        {"blank lines skipped, counted", "a\n\n \t \nb\n", 1, 0, {"1:a", "4:b"}, 4, "UTF-8"},
        {"empty file", "", 1, 0, {}, 0, "UTF-8"},
        {"first line and discarded lines", "h\na\nb\nt1\nt2\n", 2, 2, {"2:a", "3:b"}, 5, "UTF-8"},
        {"discard counts blank lines", "a\nb\n\n", 1, 1, {"1:a", "2:b"}, 3, "UTF-8"},
        {"discard more lines than the file has", "a\nb\n", 1, 9, {}, 2, "UTF-8"},
        {"first line after the end", "a\nb\n", 7, 0, {}, 2, "UTF-8"},
        {"line of exactly 64 KiB", QByteArray(65536, 'x') + "\nb", 2, 0, {"2:b"}, 2, "UTF-8"},
    };
    for (const auto &c : casos) {
        TArquivoImportacao a;
        ASSERT_TRUE(a.LoadArquivo(grava(c.conteudo))) << c.nome;
        a.SetFaixa(c.linhaInicial, c.descartar);
        EXPECT_EQ(a.Count(), c.total) << c.nome;
        EXPECT_EQ(a.Codificacao(), QString::fromUtf8(c.codificacao)) << c.nome;
        EXPECT_EQ(todas(a), c.linhas) << c.nome;
        // Next() has already returned false inside todas(); a further call must not start again.
        EXPECT_FALSE(a.Next()) << c.nome << ": stays at the end";
    }
}

// Lines and "\r\n" pairs that straddle the reader's 1 MiB blocks.
TEST_F(ArquivoImportacaoTest, LinhasQueAtravessamOsBlocosDeLeitura)
{
    QByteArray conteudo;
    QStringList esperadas;
    int n = 0;
    // Short lines up to one byte before the block end, so that the "\r" of
    // a "\r\n" is the block's last byte.
    const qsizetype bloco = 1 << 20;
    // A short line takes at most 16 bytes here, so the loop stops 25 to 40 bytes before the block
    // end and leaves room for a filler of 24 to 39 bytes.
    while (conteudo.size() < bloco - 40) {
        const QByteArray l = "linha " + QByteArray::number(++n) + ";\xC3\xA9";
        conteudo += l + "\r\n";
        // arg() replaces both %1 markers with the same number.
        esperadas << QStringLiteral("%1:linha %1;é").arg(n);
    }
    const QByteArray ultimaAntes = QByteArray(bloco - 1 - conteudo.size(), 'y');
    conteudo += ultimaAntes + "\r\n";
    esperadas << QStringLiteral("%1:%2").arg(++n).arg(QString::fromLatin1(ultimaAntes));
    ASSERT_EQ(conteudo.at(bloco - 1), '\r');
    // A line longer than a block (the limit raised for it).
    const QByteArray longa = QByteArray(bloco + 300, 'z');
    conteudo += longa + "\n" + "fim";
    esperadas << QStringLiteral("%1:%2").arg(++n).arg(QString::fromLatin1(longa));
    esperadas << QStringLiteral("%1:fim").arg(++n);

    TArquivoImportacao a;
    // The limit is in KiB: 2048 is 2 MiB, enough for the long line of 1 MiB + 300 bytes.
    ASSERT_TRUE(a.LoadArquivo(grava(conteudo), 2048));
    EXPECT_EQ(a.Count(), n);
    EXPECT_EQ(a.Codificacao(), QStringLiteral("UTF-8"));
    const QStringList lidas = todas(a);
    ASSERT_EQ(lidas.size(), esperadas.size());
    EXPECT_EQ(lidas, esperadas);
}

TEST_F(ArquivoImportacaoTest, RecusaArquivosQueNaoSaoTextoOuTemLinhaRuim)
{
    const QByteArray nulDepois = QByteArray("a\n") + QByteArray(5000, 'b') + "\nc" + QByteArray(1, '\0') + "d\n";
    const struct {
        const char *nome;
        QByteArray conteudo;
        // The limit is inclusive: with 27 KiB a line may have 27648 bytes and one of 27649 is
        // refused.
        int maxKiB;
        QString mensagem;  // %1: the path
        // 0 when the file as a whole is refused and no line is to blame.
        qint64 linha;
    } casos[] = {
        {"NUL in the first 4 KiB", QByteArray("abc\n") + QByteArray(1, '\0') + "x", 64,
         QStringLiteral("O arquivo %1 não é um arquivo de texto."), 0},
        {"a zip (a spreadsheet)", QByteArrayLiteral("PK\x03\x04\x14\x00"), 64,
         QStringLiteral("O arquivo %1 não é um arquivo de texto."), 0},
        {"utf-16 text", QByteArrayLiteral("\xFF\xFE" "a\x00;\x00" "b\x00"), 64,
         QStringLiteral("O arquivo %1 não é um arquivo de texto."), 0},
        {"NUL after the first 4 KiB", nulDepois, 64, QStringLiteral("Linha 3: a linha contém um caractere nulo."), 3},
        {"a 1 MB line", QByteArray("a\n") + QByteArray(1 << 20, 'x') + "\nb\n", 64,
         QStringLiteral("Linha 2: a linha tem mais de 65536 bytes."), 2},
        {"one byte over 64 KiB", QByteArray(65537, 'x'), 64, QStringLiteral("Linha 1: a linha tem mais de 65536 bytes."), 1},
        {"limit of 27 KiB", QByteArray("a\r") + QByteArray(27 * 1024 + 1, 'x'), 27,
         QStringLiteral("Linha 2: a linha tem mais de 27648 bytes."), 2},
    };
    for (const auto &c : casos) {
        const QString caminho = grava(c.conteudo);
        TArquivoImportacao a;
        try {
            a.LoadArquivo(caminho, c.maxKiB);
            ADD_FAILURE() << "accepted: " << c.nome;
        } catch (const EImportacao &e) {
            EXPECT_EQ(e.message(), c.mensagem.contains(QLatin1String("%1")) ? c.mensagem.arg(caminho) : c.mensagem)
                << c.nome;
            EXPECT_EQ(e.linha(), c.linha) << c.nome;
        }
        EXPECT_FALSE(a.Next()) << c.nome << ": nothing of a refused file";
    }
}

TEST_F(ArquivoImportacaoTest, ArquivoQueNaoAbreDaORazaoDoSistema)
{
    const QString inexistente = m_dir.filePath(QStringLiteral("nao_existe.txt"));
    const QString pasta = m_dir.path();
    QString semPermissao;
    // Permission bits do not stop root, so the path stays empty in that case and the loop skips
    // it.
    if (::geteuid() != 0) {  // root reads anything
        semPermissao = grava("a\n", QStringLiteral("fechado.txt"));
        QFile::setPermissions(semPermissao, QFileDevice::Permissions());
    }
    const struct {
        QString caminho;
        // A directory has to be refused as well, although POSIX lets one be opened for reading.
        int erro;
    } casos[] = {{inexistente, ENOENT}, {pasta, EISDIR}, {semPermissao, EACCES}};
    for (const auto &c : casos) {
        if (c.caminho.isEmpty())
            continue;
        TArquivoImportacao a;
        try {
            a.LoadArquivo(c.caminho);
            ADD_FAILURE() << "opened: " << c.caminho.toStdString();
        } catch (const EImportacao &e) {
            // The reason is taken from strerror here too, so the comparison holds in whatever
            // language the system reports errors. Passing both arguments in one arg() call keeps a
            // "%2" inside the path from being replaced.
            EXPECT_EQ(e.message(), QStringLiteral("Não foi possível abrir o arquivo %1: %2")
                                       .arg(c.caminho, QString::fromLocal8Bit(std::strerror(c.erro))));
        }
    }
}

} // namespace
} // namespace zorv
