#include "platform/rtl/SenhaHash.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace zorv;

namespace {

// Published PBKDF2-HMAC-SHA256 vectors (RFC 7914 §11 and the SHA-256
// counterparts of the RFC 6070 cases).
TEST(SenhaHash, PublishedPbkdf2Sha256Vectors)
{
    struct Vetor {
        QByteArray senha;
        QByteArray sal;
        int iteracoes;
        int tamanho;
        const char *hex;
    };
    const std::vector<Vetor> vetores{
        {"password", "salt", 1, 32, "120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b"},
        {"password", "salt", 2, 32, "ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6e2d85a95474c43"},
        {"password", "salt", 4096, 32, "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 40,
         "348c89dbcbd32b2f32d814b8116e84cf2b17347ebc1800181c4e2a1fb8dd53e1c635518c7dac47e9"},
        {QByteArray("pass\0word", 9), QByteArray("sa\0lt", 5), 4096, 16, "89b69d0516f829893c696226650a8687"},
        {"passwd", "salt", 1, 64,
         "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
         "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783"},
        {"Password", "NaCl", 80000, 64,
         "4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56"
         "a1d425a1225833549adb841b51c9b3176a272bdebba1d078478f62b397f33c8d"},
    };
    for (const Vetor &v : vetores)
        EXPECT_EQ(SenhaHash::pbkdf2Sha256(v.senha, v.sal, v.iteracoes, v.tamanho).toHex(), QByteArray(v.hex))
            << v.senha.constData() << " c=" << v.iteracoes;
}

TEST(SenhaHash, StoredFormFitsTheColumnsAndChecksBack)
{
    const SenhaHash::SenhaGuardada g = SenhaHash::gera(QStringLiteral("Contábil#2024"), 1000);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^pbkdf2-sha256\\$1000\\$[0-9a-f]{64}$")).match(g.hash).hasMatch())
        << g.hash.toStdString();
    EXPECT_LE(g.hash.size(), 128);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(g.sal).hasMatch());
    EXPECT_FALSE(g.hash.contains(QStringLiteral("Contábil")));

    EXPECT_TRUE(SenhaHash::confere(QStringLiteral("Contábil#2024"), g.hash, g.sal));
    EXPECT_FALSE(SenhaHash::confere(QStringLiteral("contábil#2024"), g.hash, g.sal));
    EXPECT_FALSE(SenhaHash::confere(QStringLiteral("Contabil#2024"), g.hash, g.sal)); // UTF-8, not folded
    EXPECT_FALSE(SenhaHash::confere(QString(), g.hash, g.sal));

    // The same password gets another salt, and so another hash.
    const SenhaHash::SenhaGuardada outra = SenhaHash::gera(QStringLiteral("Contábil#2024"), 1000);
    EXPECT_NE(outra.sal, g.sal);
    EXPECT_NE(outra.hash, g.hash);
}

TEST(SenhaHash, TheDefaultIterationCountIsStoredWithTheHash)
{
    const SenhaHash::SenhaGuardada g = SenhaHash::gera(QStringLiteral("abcdef"));
    EXPECT_TRUE(g.hash.startsWith(QStringLiteral("pbkdf2-sha256$%1$").arg(SenhaHash::IteracoesPadrao)));
    EXPECT_TRUE(SenhaHash::confere(QStringLiteral("abcdef"), g.hash, g.sal));
}

TEST(SenhaHash, MalformedStoredValuesNeverMatch)
{
    const SenhaHash::SenhaGuardada g = SenhaHash::gera(QStringLiteral("abcdef"), 10);
    const QString digitos = g.hash.section(u'$', 2);
    const std::vector<std::pair<QString, QString>> casos{
        {QString(), g.sal},
        {QStringLiteral("sha1$10$") + digitos, g.sal},
        {QStringLiteral("pbkdf2-sha256$0$") + digitos, g.sal},
        {QStringLiteral("pbkdf2-sha256$-5$") + digitos, g.sal},
        {QStringLiteral("pbkdf2-sha256$99999999999$") + digitos, g.sal},
        {QStringLiteral("pbkdf2-sha256$dez$") + digitos, g.sal},
        {QStringLiteral("pbkdf2-sha256$10$") + digitos.left(63) + u'g', g.sal},
        {QStringLiteral("pbkdf2-sha256$10$") + digitos + QStringLiteral("$x"), g.sal},
        {g.hash, QString()},
        {g.hash, QStringLiteral("zz")},
        {g.hash, g.sal.left(31)},
    };
    for (const auto &[hash, sal] : casos)
        EXPECT_FALSE(SenhaHash::confere(QStringLiteral("abcdef"), hash, sal)) << hash.toStdString() << " / "
                                                                              << sal.toStdString();
}

TEST(SenhaHash, ConstantTimeComparisonStillCompares)
{
    EXPECT_TRUE(SenhaHash::iguais("abc", "abc"));
    EXPECT_TRUE(SenhaHash::iguais({}, {}));
    EXPECT_FALSE(SenhaHash::iguais("abc", "abd"));
    EXPECT_FALSE(SenhaHash::iguais("abc", "abcd"));
    EXPECT_FALSE(SenhaHash::iguais(QByteArray("\x80", 1), QByteArray("\x00", 1)));
}

} // namespace
