/*
 * Produces a synthetic bookkeeping file in one pass. gera opens it and escreveTudo emits the
 * records in their final order; nearly all go through linha, which frames a record, counts it and
 * calls descarrega once the buffer is large enough. Closing records use those counts, so text
 * appended to the buffer directly has to be counted by hand. Amounts, accounts and signature bytes
 * share one generator, so an extra draw changes everything random after it.
 */
#pragma once
// A delivered ECD of one year, the size of a busy company's, for the reading
// benchmark: 0000 and the opening records, I050 for about 500 accounts
// (5 groups, 50 subgroups, 450 analytic accounts), twelve monthly I150
// blocks with an I155 for every analytic account, the entries (one I200 and
// two I250 each), a J800 of several lines, the 9900 counts, 9999 and a
// binary signature after it. Lines end in CR LF. Deterministic: the same
// number of entries gives the same bytes.

#include <QByteArray>
#include <QDate>
#include <QFile>
#include <QMap>
#include <QString>

#include <cstdint>

namespace zorv::bench {

class GeradorECD {
public:
    // Writes the file; false when it could not be written.
    static bool gera(const QString &caminho, long lancamentos)
    {
        GeradorECD g(caminho);
        if (!g.m_arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        g.escreveTudo(lancamentos);
        // The tail that never reached kDescarga, signature included, is still in memory here.
        g.descarrega();
        g.m_arquivo.close();
        // Read after close, which flushes QFile's own buffer and can still fail, for instance on a
        // full disk.
        return g.m_arquivo.error() == QFileDevice::NoError;
    }

private:
    explicit GeradorECD(const QString &caminho) : m_arquivo(caminho) { m_buf.reserve(kDescarga + 4096); }

    static constexpr qsizetype kDescarga = 1 << 20;

    void linha(const QByteArray &registro, const QByteArray &resto)
    {
        m_buf += '|';
        m_buf += registro;
        m_buf += '|';
        m_buf += resto;
        m_buf += "\r\n";
        ++m_contagem[registro];
        ++m_linhas;
        if (m_buf.size() >= kDescarga)
            descarrega();
    }
    void descarrega()
    {
        m_arquivo.write(m_buf);
        m_buf.clear();
    }
    std::uint32_t aleatorio()
    {
        // Wraps modulo 2^32. The shift drops the low bits, which repeat with short periods, and
        // leaves 0 to 16,777,215.
        m_semente = m_semente * 1664525u + 1013904223u;
        return m_semente >> 8;
    }
    static QByteArray valor(std::int64_t centavos)
    {
        // Needs zero or more: 1205 gives 12,05, but the remainder of a negative amount would carry
        // its own minus sign.
        return QByteArray::number(centavos / 100) + ',' + QByteArray::number(centavos % 100).rightJustified(2, '0');
    }
    static QByteArray data(const QDate &d) { return d.toString(QStringLiteral("ddMMyyyy")).toLatin1(); }
    static QByteArray conta(int g, int s, int a)
    {
        // A zero leaves its level out: (1, 0, 0) gives 1, (1, 2, 0) gives 1.02 and (1, 2, 3) gives
        // 1.02.003.
        QByteArray c = QByteArray::number(g);
        if (s)
            c += '.' + QByteArray::number(s).rightJustified(2, '0');
        if (a)
            c += '.' + QByteArray::number(a).rightJustified(3, '0');
        return c;
    }

    void escreveTudo(long lancamentos)
    {
        const QDate inicio(2024, 1, 1), fim(2024, 12, 31);
        linha("0000", "LECD|" + data(inicio) + '|' + data(fim) + "|EMPRESA DE MEDIDA LTDA|12345678000190|SP|110042490114|3550308|||0|1|0||0|0||N|N|0|0|1|");
        linha("0001", "0|");
        linha("0007", "00||");
        // Counts 0000, 0001, 0007 and itself; another opening record changes this figure and the 4
        // subtracted for I990.
        linha("0990", "4|");
        linha("I001", "0|");
        linha("I010", "G|9.00|");
        linha("I030", "TERMO DE ABERTURA|1|DIARIO GERAL|0|EMPRESA DE MEDIDA LTDA|12345678901|3550308|SAO PAULO|01012000|");
        // The chart: 5 groups, 10 subgroups each, 9 analytic accounts each.
        const char *const nomesGrupo[] = {"ATIVO", "PASSIVO", "PATRIMONIO LIQUIDO", "RECEITAS", "DESPESAS"};
        const char *const naturezas[] = {"01", "02", "03", "04", "04"};
        for (int g = 1; g <= 5; ++g) {
            linha("I050", data(inicio) + '|' + naturezas[g - 1] + "|S|1|" + conta(g, 0, 0) + "||" + nomesGrupo[g - 1] + '|');
            for (int s = 1; s <= 10; ++s) {
                linha("I050", data(inicio) + '|' + naturezas[g - 1] + "|S|2|" + conta(g, s, 0) + '|' + conta(g, 0, 0) + "|SUBGRUPO " +
                                  QByteArray::number(g * 100 + s) + " DE CONTAS|");
                // The names end in single Latin-1 bytes for the accented letters, so the file is
                // not valid UTF-8.
                for (int a = 1; a <= 9; ++a)
                    linha("I050", data(inicio) + '|' + naturezas[g - 1] + "|A|3|" + conta(g, s, a) + '|' + conta(g, s, 0) +
                                      "|CONTA ANALITICA " + QByteArray::number(g * 1000 + s * 10 + a) + " \xC7\xC3O|");
            }
        }
        // Monthly balances of the analytic accounts.
        for (int m = 1; m <= 12; ++m) {
            const QDate ini(2024, m, 1);
            linha("I150", data(ini) + '|' + data(ini.addMonths(1).addDays(-1)) + '|');
            for (int g = 1; g <= 5; ++g)
                for (int s = 1; s <= 10; ++s)
                    for (int a = 1; a <= 9; ++a) {
                        const std::int64_t abertura = aleatorio() % 10000000, deb = aleatorio() % 5000000, cred = aleatorio() % 5000000;
                        // Signed, as credits may exceed the rest: 1000000 + 200000 - 4000000 is
                        // -2800000, written as 28000,00 with C because valor takes no negatives.
                        const std::int64_t fecho = abertura + deb - cred;
                        linha("I155", conta(g, s, a) + "||" + valor(abertura) + "|D|" + valor(deb) + '|' + valor(cred) + '|' +
                                          valor(fecho < 0 ? -fecho : fecho) + (fecho < 0 ? "|C|" : "|D|"));
                    }
        }
        // The entries: one debit and one credit each.
        for (long k = 1; k <= lancamentos; ++k) {
            // Multiplying before dividing spreads the entries over the 366 days of 2024 in date
            // order: with 1000 entries, number 500 gets offset 182, the 1st of July. With no
            // entries the loop never divides.
            const QDate dia = inicio.addDays(long(k - 1) * 366 / lancamentos);
            const std::int64_t v = 100 + aleatorio() % 10000000;
            const QByteArray numero = QByteArray::number(qlonglong(k)).rightJustified(9, '0');
            linha("I200", numero + '|' + data(dia) + '|' + valor(v) + "|N||");
            const int g1 = 1 + int(aleatorio() % 5), s1 = 1 + int(aleatorio() % 10), a1 = 1 + int(aleatorio() % 9);
            const int g2 = 1 + int(aleatorio() % 5), s2 = 1 + int(aleatorio() % 10), a2 = 1 + int(aleatorio() % 9);
            linha("I250", conta(g1, s1, a1) + "||" + valor(v) + "|D|" + numero + "||PAGAMENTO DO DOCUMENTO " + numero + " CONFORME NOTA||");
            linha("I250", conta(g2, s2, a2) + "||" + valor(v) + "|C|" + numero + "||PAGAMENTO DO DOCUMENTO " + numero + " CONFORME NOTA||");
        }
        linha("I990", QByteArray::number(m_linhas - 4 + 1) + '|');
        linha("J001", "0|");
        // Bypasses linha because this one record spans many lines, and linha would count each as a
        // record. The note's own separator is escaped as \'7c, since a bare one would end the
        // field.
        m_buf += "|J800|001|NOTAS EXPLICATIVAS||{\\rtf1\\ansi\\deff0 {\\fonttbl {\\f0 Arial;}}\r\n";
        for (int i = 0; i < 200; ++i)
            m_buf += "\\par Nota explicativa de numero " + QByteArray::number(i) + " com o separador \\'7c escapado.\r\n";
        m_buf += "}|J800FIM|\r\n";
        ++m_contagem["J800"];
        // One opening line, 200 notes and one closing line; changing the loop above changes this
        // sum.
        m_linhas += 202;
        linha("J900", "TERMO DE ENCERRAMENTO|1|DIARIO GERAL|EMPRESA DE MEDIDA LTDA|0|" + data(inicio) + '|' + data(fim) + '|');
        linha("J990", "4|");
        linha("9001", "0|");
        // A copy, because linha adds the 9900 key to m_contagem while the loop runs. QMap keeps
        // the keys sorted, so the rows come out in a fixed order.
        const QMap<QByteArray, long> contagem = m_contagem;
        for (auto it = contagem.begin(); it != contagem.end(); ++it)
            linha("9900", it.key() + '|' + QByteArray::number(qlonglong(it.value())) + '|');
        linha("9900", "9900|" + QByteArray::number(qlonglong(contagem.size() + 4)) + '|');
        linha("9900", "9990|1|");
        linha("9900", "9999|1|");
        linha("9990", QByteArray::number(qlonglong(contagem.size() + 7)) + '|');
        // The added 1 is this line itself, which linha counts only afterwards.
        linha("9999", QByteArray::number(qlonglong(m_linhas + 1)) + '|');
        // The signature: bytes of every value, NULs and line ends included.
        QByteArray assinatura(16384, '\0');
        for (char &c : assinatura)
            c = char(aleatorio() & 0xFF);
        assinatura[0] = char(0x30); // a DER sequence, as a PKCS#7 signature starts
        // In DER, 0x82 announces two length bytes; those keep their random values.
        assinatura[1] = char(0x82);
        m_buf += assinatura;
    }

    QFile m_arquivo;
    QByteArray m_buf;
    QMap<QByteArray, long> m_contagem;
    long m_linhas = 0;
    std::uint32_t m_semente = 20240101u;
};

} // namespace zorv::bench
