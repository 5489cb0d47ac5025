/*
 * Checks password hashing and verification: the raw PBKDF2 derivation against known results, new
 * hashes in the Argon2id form and former ones in the pbkdf2-sha256 form. gera makes a hash at the
 * cost set with setCustoNovo, confere takes scheme and cost from the stored text, and
 * precisaRegerar tells whether that text differs from what gera would make now. The cost is shared
 * by the whole process, so a test that lowers it has to set the default again.
 */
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
        // In bytes, so hex has twice as many digits: 32 gives 64.
        int tamanho;
        const char *hex;
    };
    // SHA-256 yields 32 bytes per block, so 16 covers a shortened block, while 40 and 64 cover
    // output joined from two. The entry with \0 passes its lengths, 9 and 5, because a plain
    // literal would end at the zero byte.
    const std::vector<Vetor> vetores{
        {"password", "salt", 1, 32, "1205e6fc161dddfb14f8287977a37bcd63783cab6d92f937beb974ae29ac28af"},
        {"password", "salt", 2, 32, "ae47278a53b4057655595c429dcdabb20d3bd8ece4dcaa1d80193424c1e15c69"},
        {"password", "salt", 4096, 32, "c5e99f135ad1f1ab1a7a8b1647f2e6c444cbc2788dc83cdd2b05aa5405d79f43"},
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

// New hashes at the smallest cost, so the checks below stay quick; the
// default cost is looked at once, in its own test.
class SenhaHashBarato : public ::testing::Test {
protected:
    void SetUp() override { SenhaHash::setCustoNovo(SenhaHash::custoMinimo()); }
    // Without this the low cost would carry over to whichever test runs next.
    void TearDown() override { SenhaHash::setCustoNovo(SenhaHash::custoPadrao()); }
};

// The hash text holds scheme, version, cost, salt and digest, split by $, so nothing is left for
// the sal value. In base64 without padding, the 22 characters are a 16-byte salt and the 43
// characters a 32-byte digest.
TEST_F(SenhaHashBarato, StoredFormFitsTheColumnsAndChecksBack)
{
    const SenhaHash::SenhaGuardada g = SenhaHash::gera(QStringLiteral("Contábil#2024"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\$argon2id\\$v=19\\$m=\\d+,t=\\d+,p=1\\$[A-Za-z0-9+/]{22}\\$[A-Za-z0-9+/]{43}$"))
                    .match(g.hash)
                    .hasMatch())
        << g.hash.toStdString();
    EXPECT_LE(g.hash.size(), 128);
    EXPECT_TRUE(g.sal.isEmpty()) << "the salt travels inside the hash";
    EXPECT_FALSE(g.hash.contains(QStringLiteral("Contábil")));

    EXPECT_TRUE(SenhaHash::confere(QStringLiteral("Contábil#2024"), g.hash, g.sal));
    EXPECT_FALSE(SenhaHash::confere(QStringLiteral("contábil#2024"), g.hash, g.sal));
    EXPECT_FALSE(SenhaHash::confere(QStringLiteral("Contabil#2024"), g.hash, g.sal)); // UTF-8, not folded
    EXPECT_FALSE(SenhaHash::confere(QString(), g.hash, g.sal));
    EXPECT_FALSE(SenhaHash::precisaRegerar(g.hash));

    // The same password gets another salt, and so another hash.
    const SenhaHash::SenhaGuardada outra = SenhaHash::gera(QStringLiteral("Contábil#2024"));
    EXPECT_NE(outra.hash, g.hash);
    // An empty salt argument will do, since the salt is read from the hash.
    EXPECT_TRUE(SenhaHash::confere(QStringLiteral("Contábil#2024"), outra.hash, QString()));
}

TEST(SenhaHash, TheDefaultCostIsStoredWithTheHashAndACheaperOneIsReplaced)
{
    SenhaHash::setCustoNovo(SenhaHash::custoPadrao());
    const SenhaHash::SenhaGuardada g = SenhaHash::gera(QStringLiteral("abcdef"));
    // m counts KiB, so 65536 is 64 MiB of memory; t=2 is the number of passes over it.
    EXPECT_TRUE(g.hash.startsWith(QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$"))) << g.hash.toStdString();
    EXPECT_TRUE(SenhaHash::confere(QStringLiteral("abcdef"), g.hash, g.sal));
    EXPECT_FALSE(SenhaHash::precisaRegerar(g.hash));

    // A hash made at another cost still checks, and is due for replacement.
    SenhaHash::setCustoNovo(SenhaHash::custoMinimo());
    const SenhaHash::SenhaGuardada barato = SenhaHash::gera(QStringLiteral("abcdef"));
    // Any difference from the current cost counts, not just a weaker one: the default hash is due
    // while the minimum is set, and the cheap one is due once the default returns.
    EXPECT_TRUE(SenhaHash::precisaRegerar(g.hash)) << "costlier than the current cost";
    SenhaHash::setCustoNovo(SenhaHash::custoPadrao());
    // The cost comes from the stored text, so a hash made at the minimum still matches under the
    // default setting.
    EXPECT_TRUE(SenhaHash::confere(QStringLiteral("abcdef"), barato.hash, barato.sal));
    EXPECT_TRUE(SenhaHash::precisaRegerar(barato.hash));
}

TEST_F(SenhaHashBarato, FormerHashesStillCheckAndAreDueForReplacement)
{
    const QString sal = QStringLiteral("00112233445566778899aabbccddeeff");
    // This form holds scheme, count and digest but not the salt, so confere depends on its salt
    // argument here.
    const QString antigo = SenhaHash::formataPbkdf2(QStringLiteral("Contábil#2024"), sal, 1000);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^pbkdf2-sha256\\$1000\\$[0-9a-f]{64}$")).match(antigo).hasMatch())
        << antigo.toStdString();
    EXPECT_TRUE(SenhaHash::confere(QStringLiteral("Contábil#2024"), antigo, sal));
    // The salt is written in hex, so upper and lower case mean the same bytes.
    EXPECT_TRUE(SenhaHash::confere(QStringLiteral("Contábil#2024"), antigo, sal.toUpper()));
    EXPECT_FALSE(SenhaHash::confere(QStringLiteral("Contabil#2024"), antigo, sal));
    // Due whatever its count, because gera now writes the Argon2id form.
    EXPECT_TRUE(SenhaHash::precisaRegerar(antigo));
}

TEST_F(SenhaHashBarato, MalformedStoredValuesNeverMatch)
{
    const QString sal = QStringLiteral("00112233445566778899aabbccddeeff");
    // Field 2 of scheme$count$digest, the 64 hex digits, so that other prefixes can be put before
    // a good digest.
    const QString digitos = SenhaHash::formataPbkdf2(QStringLiteral("abcdef"), sal, 10).section(u'$', 2);
    const QString argon = SenhaHash::gera(QStringLiteral("abcdef")).hash;
    // Covers a count of 0, below 0, too large for 32 bits or not a number; a digest with a non-hex
    // digit; an extra field; a salt that is empty, not hex or of odd length. For Argon2 the text
    // is cut, lengthened, or given another variant or version. The expected answer is false, not
    // an exception.
    const std::vector<std::pair<QString, QString>> casos{
        {QString(), sal},
        {QString(), QString()},
        // the former scheme
        {QStringLiteral("sha1$10$") + digitos, sal},
        {QStringLiteral("pbkdf2-sha256$0$") + digitos, sal},
        {QStringLiteral("pbkdf2-sha256$-5$") + digitos, sal},
        {QStringLiteral("pbkdf2-sha256$99999999999$") + digitos, sal},
        {QStringLiteral("pbkdf2-sha256$dez$") + digitos, sal},
        {QStringLiteral("pbkdf2-sha256$10$") + digitos.left(63) + u'g', sal},
        {QStringLiteral("pbkdf2-sha256$10$") + digitos + QStringLiteral("$x"), sal},
        {QStringLiteral("pbkdf2-sha256$10$") + digitos, QString()},
        {QStringLiteral("pbkdf2-sha256$10$") + digitos, QStringLiteral("zz")},
        {QStringLiteral("pbkdf2-sha256$10$") + digitos, sal.left(31)},
        // Argon2
        {argon.left(argon.size() - 1), QString()},
        {argon + QStringLiteral("A"), QString()},
        {QString(argon).replace(QStringLiteral("$argon2id$"), QStringLiteral("$argon2d$")), QString()},
        {QStringLiteral("$argon2id$v=19$m=8,t=1,p=1$lixo"), QString()},
        {argon + QString(200, u'A'), QString()},
        {QString(argon).replace(QStringLiteral("$v=19$"), QStringLiteral("$v=99$")), QString()},
    };
    // The undamaged values match, so a false in the loop comes from the damage and not from a bad
    // digitos or argon.
    EXPECT_TRUE(SenhaHash::confere(QStringLiteral("abcdef"), QStringLiteral("pbkdf2-sha256$10$") + digitos, sal));
    EXPECT_TRUE(SenhaHash::confere(QStringLiteral("abcdef"), argon, QString()));
    for (const auto &[hash, salCaso] : casos)
        EXPECT_FALSE(SenhaHash::confere(QStringLiteral("abcdef"), hash, salCaso)) << hash.toStdString() << " / "
                                                                                  << salCaso.toStdString();
}

} // namespace
