#pragma once
// Small ECD files written byte for byte into a temporary folder.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zorv::teste {

class ArquivosECD {
public:
    // The bytes as they are, in a new file of the folder.
    QString escreve(const QByteArray &bytes)
    {
        const QString caminho = m_dir.filePath(QStringLiteral("ecd_%1.txt").arg(++m_n));
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return caminho;
    }
    // The lines joined by CR LF, with CR LF after the last.
    QString linhas(const QList<QByteArray> &ls) { return escreve(juntaCrLf(ls)); }
    QString ausente() const { return m_dir.filePath(QStringLiteral("nao_existe.txt")); }

    static QByteArray juntaCrLf(const QList<QByteArray> &ls)
    {
        QByteArray b;
        for (const QByteArray &l : ls)
            b += l + "\r\n";
        return b;
    }

private:
    QTemporaryDir m_dir;
    int m_n = 0;
};

} // namespace zorv::teste
