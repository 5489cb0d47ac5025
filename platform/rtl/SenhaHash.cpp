#include "platform/rtl/SenhaHash.h"

#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QStringList>

#include <atomic>

namespace zorv::SenhaHash {

namespace {

const QString kPrefixo = QStringLiteral("pbkdf2-sha256");
// Above this a stored hash is taken as damaged rather than spending minutes on it.
constexpr int kIteracoesMaximas = 10000000;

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

} // namespace

QByteArray pbkdf2Sha256(const QByteArray &senha, const QByteArray &sal, int iteracoes, int tamanho)
{
    if (iteracoes < 1 || tamanho < 1)
        return {};
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, senha);
    QByteArray chave;
    chave.reserve(tamanho);
    for (quint32 bloco = 1; chave.size() < tamanho; ++bloco) {
        // U1 = PRF(P, S || INT(i)); Ui = PRF(P, Ui-1); T = U1 ^ … ^ Uc.
        QByteArray indice(4, '\0');
        indice[0] = char((bloco >> 24) & 0xff);
        indice[1] = char((bloco >> 16) & 0xff);
        indice[2] = char((bloco >> 8) & 0xff);
        indice[3] = char(bloco & 0xff);
        mac.reset();
        mac.addData(sal);
        mac.addData(indice);
        QByteArray u = mac.result();
        QByteArray t = u;
        for (int i = 1; i < iteracoes; ++i) {
            mac.reset();
            mac.addData(u);
            u = mac.result();
            char *pt = t.data();
            const char *pu = u.constData();
            for (int k = 0; k < t.size(); ++k)
                pt[k] = char(pt[k] ^ pu[k]);
        }
        chave.append(t);
    }
    chave.truncate(tamanho);
    return chave;
}

bool iguais(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diferenca = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diferenca |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diferenca == 0;
}

QByteArray novoSal()
{
    QByteArray sal(TamanhoSal, '\0');
    QRandomGenerator *gerador = QRandomGenerator::system();
    for (int i = 0; i < TamanhoSal; ++i)
        sal[i] = char(gerador->bounded(256));
    return sal;
}

QString formata(const QString &senha, const QString &salHex, int iteracoes)
{
    const QByteArray chave =
        pbkdf2Sha256(senha.toUtf8(), QByteArray::fromHex(salHex.toLatin1()), iteracoes, TamanhoChave);
    return kPrefixo + u'$' + QString::number(iteracoes) + u'$' + QString::fromLatin1(chave.toHex());
}

namespace {
std::atomic<int> g_iteracoesNovas{IteracoesPadrao};
}

int iteracoesNovas() { return g_iteracoesNovas.load(); }

void setIteracoesNovas(int iteracoes) { g_iteracoesNovas.store(iteracoes >= 1 ? iteracoes : IteracoesPadrao); }

SenhaGuardada gera(const QString &senha, int iteracoes)
{
    if (iteracoes < 1)
        iteracoes = iteracoesNovas();
    const QString sal = QString::fromLatin1(novoSal().toHex());
    return {formata(senha, sal, iteracoes), sal};
}

bool confere(const QString &senha, const QString &hashGuardado, const QString &salHex)
{
    const QStringList partes = hashGuardado.split(u'$');
    if (partes.size() != 3 || partes[0] != kPrefixo || !hexValido(salHex) || !hexValido(partes[2]))
        return false;
    bool ok = false;
    const int iteracoes = partes[1].toInt(&ok);
    if (!ok || iteracoes < 1 || iteracoes > kIteracoesMaximas)
        return false;
    const QByteArray esperado = QByteArray::fromHex(partes[2].toLatin1());
    const QByteArray obtido =
        pbkdf2Sha256(senha.toUtf8(), QByteArray::fromHex(salHex.toLatin1()), iteracoes, int(esperado.size()));
    return iguais(obtido, esperado);
}

} // namespace zorv::SenhaHash
