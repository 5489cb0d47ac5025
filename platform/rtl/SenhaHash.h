#pragma once
// Password hashing: Argon2id through libsodium (crypto_pwhash_str), with the
// hashes of the former PBKDF2-HMAC-SHA256 scheme still accepted so that they
// can be replaced at the user's next login.
//
// What is stored (TUSUARIO):
//   BDSENHAHASH  "$argon2id$v=19$m=<KiB>,t=<passes>,p=1$<salt>$<hash>", about
//                100 characters (fits VARCHAR(128)); salt and cost travel in it.
//   BDSENHASAL   empty for Argon2id. For a former hash, the 32 hex digits of
//                its salt, with BDSENHAHASH "pbkdf2-sha256$<iterations>$<64 hex>".
// The password is taken as UTF-8. Nothing here logs anything.

#include <QByteArray>
#include <QString>

#include <cstddef>

namespace zorv::SenhaHash {

// The cost of a new Argon2id hash: passes over the memory and the memory in
// bytes.
struct Custo {
    unsigned long long operacoes = 0;
    std::size_t memoria = 0;
};

// The cost of production: libsodium's interactive level (2 passes, 64 MiB).
Custo custoPadrao();
// The smallest cost libsodium accepts; for tests only.
Custo custoMinimo();

// The cost gera() uses and precisaRegerar() compares with: custoPadrao()
// unless a test lowered it to keep its run short. Production never calls the
// setter; hashes already stored keep their own cost either way.
Custo custoNovo();
void setCustoNovo(Custo custo);

struct SenhaGuardada {
    QString hash; // for BDSENHAHASH
    QString sal;  // for BDSENHASAL: empty (the salt is inside the hash)
};

// A new Argon2id hash of senha at custoNovo(), with a fresh random salt.
// Throws std::runtime_error when the hash cannot be computed (out of memory).
SenhaGuardada gera(const QString &senha);

// Whether senha matches what was stored: an Argon2id hash, or a former
// PBKDF2 hash with its hex salt. A malformed value (another algorithm, bad
// hex, zero or absurd iterations) never matches.
bool confere(const QString &senha, const QString &hashGuardado, const QString &salHex);

// Whether a stored hash should be replaced by gera() at the next successful
// check: a former PBKDF2 hash, or an Argon2 hash of another variant or cost.
bool precisaRegerar(const QString &hashGuardado);

// Spends the time of a real check without checking anything, so an unknown
// user name answers as slowly as a wrong password.
void confereFicticio(const QString &senha);

// --- the former scheme, still read -------------------------------------------

// The derived key of RFC 8018 (PBKDF2) with HMAC-SHA256 as the PRF.
// iteracoes >= 1, tamanho >= 1; empty otherwise.
QByteArray pbkdf2Sha256(const QByteArray &senha, const QByteArray &sal, int iteracoes, int tamanho);

// The former hash text of senha with the given salt (hex) and iterations; only
// what databases written before Argon2id hold, and what tests build them with.
QString formataPbkdf2(const QString &senha, const QString &salHex, int iteracoes);

} // namespace zorv::SenhaHash
