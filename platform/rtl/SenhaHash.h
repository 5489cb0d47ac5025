#pragma once
// Password hashing: PBKDF2-HMAC-SHA256 with a random salt per user.
//
// What is stored (TUSUARIO):
//   BDSENHAHASH  "pbkdf2-sha256$<iterations>$<64 hex digits>"  (fits VARCHAR(128))
//   BDSENHASAL   the salt, 32 hex digits (16 random bytes)
// The iteration count travels with the hash, so raising IteracoesPadrao later
// leaves the passwords already stored valid. The password is taken as UTF-8.
// Comparison runs in constant time. Nothing here logs anything.

#include <QByteArray>
#include <QString>

namespace zorv::SenhaHash {

// Iterations of a new hash: about 0.4 s on a current desktop with Qt's
// SHA-256, the cost a login can bear. Raise it as machines grow.
inline constexpr int IteracoesPadrao = 310000;
// Bytes of a new salt and of the derived key.
inline constexpr int TamanhoSal = 16;
inline constexpr int TamanhoChave = 32;

// The derived key of RFC 8018 (PBKDF2) with HMAC-SHA256 as the PRF.
// iteracoes >= 1, tamanho >= 1.
QByteArray pbkdf2Sha256(const QByteArray &senha, const QByteArray &sal, int iteracoes, int tamanho);

// Equal contents, in a time that depends only on the lengths.
bool iguais(const QByteArray &a, const QByteArray &b);

// TamanhoSal bytes from the system's secure generator.
QByteArray novoSal();

struct SenhaGuardada {
    QString hash; // for BDSENHAHASH
    QString sal;  // for BDSENHASAL (hex)
};

// Iterations gera() uses when not told: IteracoesPadrao unless a test lowered
// it with setIteracoesNovas() to keep its run short. Production never calls
// the setter; hashes already stored keep their own count either way.
int iteracoesNovas();
void setIteracoesNovas(int iteracoes);

// A new salt and the hash of senha with it (iteracoes 0: iteracoesNovas()).
SenhaGuardada gera(const QString &senha, int iteracoes = 0);
// The hash text of senha with the given salt (hex) and iterations.
QString formata(const QString &senha, const QString &salHex, int iteracoes);
// Whether senha matches what was stored. A malformed hash or salt (another
// algorithm, bad hex, zero or absurd iterations) never matches.
bool confere(const QString &senha, const QString &hashGuardado, const QString &salHex);

} // namespace zorv::SenhaHash
