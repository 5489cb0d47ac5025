/*
 * Turns passwords into storable texts and checks them against two stored forms. confere() looks at
 * the first character: a '$' leads to libsodium's Argon2 verifier, anything else to the PBKDF2
 * path, which derives the key again and compares it. gera() makes Argon2id texts at the shared
 * cost that setCustoNovo() changes under a mutex, and precisaRegerar() compares a stored text with
 * that same cost. libsodium is started through iniciaSodium() before any hashing, and the
 * password's UTF-8 copy is wiped when its holder goes out of scope.
 */
#include "platform/rtl/SenhaHash.h"

#include <QStringList>

#include <sodium.h>

#include <cstring>
#include <mutex>
#include <stdexcept>

namespace zorv::SenhaHash {

namespace {

const QString kPrefixoPbkdf2 = QStringLiteral("pbkdf2-sha256");
constexpr int kTamanhoChavePbkdf2 = 32;
// Above this a stored former hash is taken as damaged rather than spending
// minutes on it.
constexpr int kIteracoesMaximas = 10000000;

void iniciaSodium()
{
    static std::once_flag feito;
    static bool ok = false;
    // sodium_init() gives 0 on the first start, 1 when the library is already running and -1 on
    // failure. The outcome is kept, so after a failed start each later call throws without another
    // attempt.
    std::call_once(feito, [] { ok = sodium_init() >= 0; });
    if (!ok)
        throw std::runtime_error("Não foi possível iniciar a biblioteca de criptografia.");
}

// The password as UTF-8, wiped when it goes.
class SenhaUtf8 {
public:
    explicit SenhaUtf8(const QString &senha) : m_bytes(senha.toUtf8()) {}
    ~SenhaUtf8()
    {
        if (!m_bytes.isEmpty())
            sodium_memzero(m_bytes.data(), size_t(m_bytes.size()));
    }
    // Copies are barred because QByteArray shares its data: data() in the destructor would detach,
    // and the wipe would clear a fresh copy while the shared bytes stayed in memory.
    SenhaUtf8(const SenhaUtf8 &) = delete;
    SenhaUtf8 &operator=(const SenhaUtf8 &) = delete;
    const char *dados() const { return m_bytes.constData(); }
    unsigned long long tamanho() const { return static_cast<unsigned long long>(m_bytes.size()); }
    const QByteArray &bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

// A stored Argon2 text in the buffer libsodium reads (NUL-terminated, at most
// crypto_pwhash_STRBYTES); false when it cannot be one.
bool textoArgon2(const QString &hash, char (&buffer)[crypto_pwhash_STRBYTES])
{
    if (!hash.startsWith(QLatin1String("$argon2")))
        return false;
    const QByteArray latin = hash.toLatin1();
    // The length must stay below the buffer size: the zero fill supplies the terminating NUL only
    // if at least one byte is not overwritten.
    if (latin.size() >= qsizetype(crypto_pwhash_STRBYTES))
        return false;
    std::memset(buffer, 0, sizeof buffer);
    std::memcpy(buffer, latin.constData(), size_t(latin.size()));
    return true;
}

// QByteArray::fromHex() skips characters that are not hex digits instead of failing, so a damaged
// salt or hash has to be refused here before it is decoded. Empty text and an odd number of digits
// are refused too.
bool hexValido(const QString &hex)
{
    if (hex.isEmpty() || hex.size() % 2 != 0)
        return false;
    for (QChar ch : hex) {
        const bool digito = (ch >= u'0' && ch <= u'9') || (ch >= u'a' && ch <= u'f') || (ch >= u'A' && ch <= u'F');
        if (!digito)
            return false;
    }
    return true;
}

bool confereArgon2(const SenhaUtf8 &senha, const QString &hashGuardado)
{
    char texto[crypto_pwhash_STRBYTES];
    if (!textoArgon2(hashGuardado, texto))
        return false;
    return crypto_pwhash_str_verify(texto, senha.dados(), senha.tamanho()) == 0;
}

bool conferePbkdf2(const SenhaUtf8 &senha, const QString &hashGuardado, const QString &salHex)
{
    const QStringList partes = hashGuardado.split(u'$');
    if (partes.size() != 3 || partes[0] != kPrefixoPbkdf2 || !hexValido(salHex) || !hexValido(partes[2]))
        return false;
    bool ok = false;
    const int iteracoes = partes[1].toInt(&ok);
    if (!ok || iteracoes < 1 || iteracoes > kIteracoesMaximas)
        return false;
    const QByteArray esperado = QByteArray::fromHex(partes[2].toLatin1());
    QByteArray obtido =
        pbkdf2Sha256(senha.bytes(), QByteArray::fromHex(salHex.toLatin1()), iteracoes, int(esperado.size()));
    // sodium_memcmp() reads the same length from both sides, so the sizes are compared first. Its
    // time does not depend on where the bytes differ.
    const bool certa = obtido.size() == esperado.size() &&
                       sodium_memcmp(obtido.constData(), esperado.constData(), size_t(obtido.size())) == 0;
    sodium_memzero(obtido.data(), size_t(obtido.size()));
    return certa;
}

// Guards both fields of the cost together, so a reader never gets the passes of one setting with
// the memory of another.
std::mutex g_custoMutex;
Custo g_custoNovo{crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};

} // namespace

Custo custoPadrao() { return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE}; }

Custo custoMinimo() { return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN}; }

Custo custoNovo()
{
    std::lock_guard<std::mutex> lock(g_custoMutex);
    return g_custoNovo;
}

void setCustoNovo(Custo custo)
{
    std::lock_guard<std::mutex> lock(g_custoMutex);
    // A cost with either field under libsodium's minimum is replaced whole by custoPadrao(), so a
    // Custo{} with its two zeros restores the default.
    g_custoNovo = custo.operacoes >= crypto_pwhash_OPSLIMIT_MIN && custo.memoria >= crypto_pwhash_MEMLIMIT_MIN
                      ? custo
                      : custoPadrao();
}

SenhaGuardada gera(const QString &senha)
{
    iniciaSodium();
    const SenhaUtf8 utf8(senha);
    const Custo custo = custoNovo();
    char texto[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(texto, utf8.dados(), utf8.tamanho(), custo.operacoes, custo.memoria) != 0)
        throw std::runtime_error("Não foi possível calcular o resumo da senha: memória insuficiente.");
    return {QString::fromLatin1(texto), QStringLiteral("")};
}

bool confere(const QString &senha, const QString &hashGuardado, const QString &salHex)
{
    iniciaSodium();
    const SenhaUtf8 utf8(senha);
    if (hashGuardado.startsWith(u'$'))
        return confereArgon2(utf8, hashGuardado);
    return conferePbkdf2(utf8, hashGuardado, salHex);
}

bool precisaRegerar(const QString &hashGuardado)
{
    iniciaSodium();
    char texto[crypto_pwhash_STRBYTES];
    if (!textoArgon2(hashGuardado, texto))
        return true;
    const Custo custo = custoNovo();
    // 0: Argon2id at this very cost; 1: another cost or variant; -1: not one.
    return crypto_pwhash_str_needs_rehash(texto, custo.operacoes, custo.memoria) != 0;
}

void confereFicticio(const QString &senha)
{
    // Computing a hash at the current cost takes what checking one takes.
    try {
        (void)gera(senha);
    } catch (const std::exception &) {
        // Nothing to report: the caller answers "wrong" either way.
    }
}

QByteArray pbkdf2Sha256(const QByteArray &senha, const QByteArray &sal, int iteracoes, int tamanho)
{
    if (iteracoes < 1 || tamanho < 1)
        return {};
    iniciaSodium();
    // The HMAC state keyed with the password is made once and copied for each
    // step, so every step hashes only its 32 bytes.
    crypto_auth_hmacsha256_state chaveada;
    crypto_auth_hmacsha256_init(&chaveada, reinterpret_cast<const unsigned char *>(senha.constData()),
                                size_t(senha.size()));
    QByteArray chave;
    chave.reserve(tamanho);
    unsigned char u[crypto_auth_hmacsha256_BYTES];
    unsigned char t[crypto_auth_hmacsha256_BYTES];
    // Each block gives 32 bytes and its number counts from 1. For tamanho 40 the loop runs twice,
    // leaving 64 bytes that truncate() cuts to 40.
    for (quint32 bloco = 1; chave.size() < tamanho; ++bloco) {
        // U1 = PRF(P, S || INT(i)); Ui = PRF(P, Ui-1); T = U1 ^ … ^ Uc.
        const unsigned char indice[4] = {static_cast<unsigned char>(bloco >> 24), static_cast<unsigned char>(bloco >> 16),
                                         static_cast<unsigned char>(bloco >> 8), static_cast<unsigned char>(bloco)};
        crypto_auth_hmacsha256_state estado = chaveada;
        crypto_auth_hmacsha256_update(&estado, reinterpret_cast<const unsigned char *>(sal.constData()),
                                      static_cast<unsigned long long>(sal.size()));
        crypto_auth_hmacsha256_update(&estado, indice, sizeof indice);
        crypto_auth_hmacsha256_final(&estado, u);
        std::memcpy(t, u, sizeof t);
        // Starts at 1 because U1 is already in t; with iteracoes 1 the loop does not run and the
        // block is U1 alone.
        for (int i = 1; i < iteracoes; ++i) {
            // The final call uses the state up, so each step starts again from the keyed copy.
            estado = chaveada;
            crypto_auth_hmacsha256_update(&estado, u, sizeof u);
            crypto_auth_hmacsha256_final(&estado, u);
            for (size_t k = 0; k < sizeof t; ++k)
                t[k] ^= u[k];
        }
        chave.append(reinterpret_cast<const char *>(t), qsizetype(sizeof t));
    }
    sodium_memzero(u, sizeof u);
    sodium_memzero(t, sizeof t);
    sodium_memzero(&chaveada, sizeof chaveada);
    chave.truncate(tamanho);
    return chave;
}

QString formataPbkdf2(const QString &senha, const QString &salHex, int iteracoes)
{
    const SenhaUtf8 utf8(senha);
    const QByteArray chave =
        pbkdf2Sha256(utf8.bytes(), QByteArray::fromHex(salHex.toLatin1()), iteracoes, kTamanhoChavePbkdf2);
    // With iteracoes under 1 the key is empty and the text ends in '$', which conferePbkdf2()
    // refuses.
    return kPrefixoPbkdf2 + u'$' + QString::number(iteracoes) + u'$' + QString::fromLatin1(chave.toHex());
}

} // namespace zorv::SenhaHash
