// The reader of delivered ECD files: the module's reading rules, broken
// files of every kind, the marker tests, progress and cancel.
#include "platform/legal/LeitorECD.h"

#include "tests/platform/legal/ArquivoECDTeste.h"

#include <gtest/gtest.h>

#include <functional>

namespace zorv {
namespace {

using teste::ArquivosECD;

// Writes small files to a temporary folder and reads them through LeitorECD, which offers two
// kinds of access: passes over an open reader (blocks, accounts, raw lines) and static questions
// about a path. The constants below are valid records that the cases combine, break or surround
// with other bytes. Most outcomes are flattened to text, either a summary or an error message, so
// that a table row can state them. The later tests cover line ends on chunk edges, numbering,
// early stops, progress and cancelling.
const QByteArray k0000 = "|0000|LECD|01012024|31122024|Empresa Teste|12345678000190|SP|";
const QByteArray kAtivo = "|I050|01012024|01|S|1|1||ATIVO|";
const QByteArray kCaixa = "|I050|01012024|01|A|2|1.1|1|Caixa|";
const QByteArray kI150 = "|I150|01012024|31012024|";
const QByteArray kI155 = "|I155|1.1||100,00|D|50,00|20,00|130,00|D|";
// Six is the record count of the basic file only. Shorter and longer files reuse this line and are
// still read, so the count must be present but is not compared with the lines.
const QByteArray k9999 = "|9999|6|";

// Blocks, accounts and warnings of both passes in one line of text, or the
// error that stopped them.
QString resumoLeitura(const QString &caminho)
{
    try {
        LeitorECD leitor(caminho);
        // Both passes run on one reader, so the second must start again from the top of the file.
        // An error in the block pass means the accounts are not read at all.
        const QList<TPeriodoBloco> blocos = leitor.lerBlocos();
        TDictionaryQZM<TRegistroI050> contas(doOwnsValues);
        QStringList avisos;
        leitor.lerContas(contas, avisos);
        QStringList partes;
        for (const TPeriodoBloco &b : blocos)
            partes << QStringLiteral("B %1-%2:%3").arg(b.DataInicial, b.DataFinal).arg(b.LinhasI155.size());
        // Items come out in key order, not in file order, which keeps the summary stable.
        for (qsizetype i = 0; i < contas.Count(); ++i)
            partes << QStringLiteral("C %1=%2 %3").arg(contas.GetItemKey(i), contas.GetItemValue(i)->ClassificacaoSave,
                                                      contas.GetItemValue(i)->NomeCta);
        for (const QString &a : avisos)
            partes << QStringLiteral("AVISO ") + a;
        return partes.join(QStringLiteral("; "));
    } catch (const ErroLeituraECD &e) {
        // Only reading errors become text; another exception type escapes and fails the test.
        return QStringLiteral("ERRO ") + e.message();
    }
}

const char *const kResumoBasico = "B 01012024-31012024:1; C 1=1 ATIVO; C 1.1=1.1 Caixa";

QByteArray vezes(char c, qsizetype n)
{
    return QByteArray(n, c);
}

// Each broken or unusual file with what reading it gives: a summary it must
// contain, or the error text.
TEST(LeitorECD, BrokenAndUnusualFilesEndInAReadingOrAClearError)
{
    const QByteArray corpo = ArquivosECD::juntaCrLf({k0000, kAtivo, kCaixa, kI150, kI155, k9999});
    // The RTF holds a line break and closes on the same line as its end mark. Its inner lines must
    // not be taken for records.
    const QByteArray rtfBom = "|J800|010|Notas|||{\\rtf1\\ansi nota \\'7c um}\r\n{\\par linha dois}\r\n}|J800FIM|";
    // Before the closing record a line may have at most 65536 bytes and 1000 pieces, and no null
    // byte. An RTF body is exempt from the length limit, and so is whatever follows 9999, as the
    // 200,000-byte cases show. 9999 closes the file only with a count and its last bar. In the two
    // superior cases the account is kept as top-level and gets the next free number: the second
    // line of account 1 points to 1.1, which already hangs from 1, so it becomes 2 with a warning,
    // while 1.1 keeps its earlier number.
    const struct {
        const char *nome;
        // Literals with null bytes pass their length, because the plain constructor stops at the
        // first null. A literal is split in two where the next letter would be read as part of the
        // hex escape.
        QByteArray bytes;
        QString espera;
    } casos[] = {
        {"a well-formed file", corpo, kResumoBasico},
        {"empty", "", "Arquivo ECD incompleto: não foi encontrado o registro 9999"},
        {"only blanks", "  \r\n\t\r\n", "Arquivo ECD incompleto"},
        {"binary from the first byte", QByteArray("\x7f" "ELF\x02\x01\x01\x00\x00\x00", 10), "linha 1: a linha contém bytes nulos"},
        {"binary after two records", ArquivosECD::juntaCrLf({k0000, kAtivo, QByteArray("PK\x03\x04\x00\x00", 6)}), "linha 3: a linha contém bytes nulos"},
        {"no newline after the last line", corpo.chopped(2), kResumoBasico},
        {"lines ending in CR alone", QByteArray(corpo).replace("\r\n", "\r"), kResumoBasico},
        {"lines ending in LF alone", QByteArray(corpo).replace("\r\n", "\n"), kResumoBasico},
        {"mixed line ends and blank lines", k0000 + "\n\n" + kAtivo + "\r" + kCaixa + "\r\n\r\n" + kI150 + "\n" + kI155 + "\r" + k9999, kResumoBasico},
        {"a 1 MB line without a bar", ArquivosECD::juntaCrLf({k0000, vezes('A', 1 << 20), k9999}), "linha 2: a linha passa de 65536 bytes"},
        {"100,000 bars on one line", ArquivosECD::juntaCrLf({k0000, kAtivo, vezes('|', 100000), k9999}), "linha 3: a linha passa de 65536 bytes"},
        {"an account line of 2,000 pieces", ArquivosECD::juntaCrLf({k0000, "|I050|" + vezes('|', 2000), k9999}), "linha 2: a linha tem mais de 1000 campos"},
        {"the last line cut", ArquivosECD::juntaCrLf({k0000, kAtivo, kI150}) + "|I155|1.1||100,0", "Arquivo ECD incompleto"},
        {"the closing record cut", ArquivosECD::juntaCrLf({k0000, kAtivo, kI150}) + "|9999|4", "Arquivo ECD incompleto"},
        {"the closing record without its count", ArquivosECD::juntaCrLf({k0000, kAtivo, kI150, "|9999||"}), "Arquivo ECD incompleto"},
        {"9999 in the middle of the file", ArquivosECD::juntaCrLf({k0000, kAtivo, "|9999|3|", kI150, kI155, k9999}), "linha 3: o registro 9999 não encerra o arquivo"},
        {"bytes 0x80-0x9F in a name", ArquivosECD::juntaCrLf({k0000, kAtivo, "|I050|01012024|01|A|2|1.1|1|\x93" "Caixa\x94 \x80 \xC7\xE3o|", k9999}),
         QString::fromUtf8("C 1.1=1.1 “Caixa” € Ção")},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + ArquivosECD::juntaCrLf({k0000, kAtivo, "|I050|01012024|01|A|2|1.1|1|Caixa ç €|", k9999}),
         QString::fromUtf8("C 1.1=1.1 Caixa ç €")},
        {"UTF-16 with a byte-order mark", [] {
             const QString t = QString::fromUtf8(ArquivosECD::juntaCrLf({k0000, kAtivo, "|I050|01012024|01|A|2|1.1|1|Caixa ç|", k9999}));
             // The string's memory is copied as it is, so it agrees with the FF FE mark on a
             // little-endian host. The size is doubled because each unit takes two bytes.
             return QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char *>(t.utf16()), t.size() * 2);
         }(),
         QString::fromUtf8("C 1.1=1.1 Caixa ç")},
        {"I155 before the first I150", ArquivosECD::juntaCrLf({k0000, kI155, kI155, kI150, kI155, k9999}), "B 01012024-31012024:1"},
        {"an account that is its own superior", ArquivosECD::juntaCrLf({k0000, kAtivo, "|I050|01012024|01|A|2|1.9|1.9|Laco|", k9999}),
         QString::fromUtf8("C 1.9=2 Laco; AVISO A conta 1.9 (linha 3) tem como superior a conta 1.9")},
        {"a cycle closed by a repeated account", ArquivosECD::juntaCrLf({k0000, kAtivo, kCaixa, "|I050|01012024|01|S|1|1|1.1|ATIVO DE NOVO|", k9999}),
         QString::fromUtf8("C 1=2 ATIVO DE NOVO; C 1.1=1.1 Caixa; AVISO A conta 1 (linha 4) tem como superior a conta 1.1")},
        {"a signature after the closing record", corpo + QByteArray("\x30\x82\x05\x00\x00\xFF", 6) + vezes('S', 200000) + "\r\n\x00", kResumoBasico},
        {"an RTF of several lines", ArquivosECD::juntaCrLf({k0000, kAtivo, kCaixa, rtfBom, kI150, kI155, k9999}), kResumoBasico},
        {"an RTF on one 200 KB line", ArquivosECD::juntaCrLf({k0000, kAtivo, kCaixa, "|J801|010|Termo||001||{\\rtf1 " + vezes('x', 200000) + "}|J801FIM|", kI150, kI155, k9999}),
         kResumoBasico},
        {"an RTF without its end", ArquivosECD::juntaCrLf({k0000, kAtivo, "|J800|010|Notas|||{\\rtf1 nota", "continua}", kI150, kI155, k9999}),
         "linha 5: o registro J800 iniciado na linha 3 não termina em \"|J800FIM|\""},
        {"an RTF cut by the end of the file", ArquivosECD::juntaCrLf({k0000, kAtivo, "|J800|010|Notas|||{\\rtf1 " + vezes('y', 100000)}),
         "o registro J800 iniciado na linha 3 não termina"},
        {"text that is no ECD", "Relatório de vendas\r\nTotal: 10\r\n", "Arquivo ECD incompleto"},
    };
    ArquivosECD arquivos;
    for (const auto &c : casos) {
        const QString obtido = resumoLeitura(arquivos.escreve(c.bytes));
        EXPECT_TRUE(obtido.contains(c.espera)) << c.nome << "\n  got:      " << obtido.toStdString() << "\n  expected: " << c.espera.toStdString();
        // Rows that expect an error are recognised by their text: it begins with "Arquivo" or
        // "linha", or contains "iniciado". The others must not end in an error. A new error row
        // worded differently has to be added to this condition.
        if (!c.espera.startsWith(QStringLiteral("Arquivo")) && !c.espera.startsWith(QStringLiteral("linha")) && !c.espera.contains(QStringLiteral("iniciado"))) {
            EXPECT_FALSE(obtido.startsWith(QStringLiteral("ERRO"))) << c.nome;
        }
    }
}

// Line ends that fall on the edge of the reader's 1 MB chunks: a CR LF split
// across two chunks is one line end, never an extra blank line or a lost one.
TEST(LeitorECD, LineEndsOnChunkEdges)
{
    // Must equal the reader's chunk size; with another value the line ends would no longer fall on
    // an edge and the test would prove nothing.
    constexpr qsizetype kBloco = qsizetype(1) << 20;
    ArquivosECD arq;
    for (const QByteArray &fim : {QByteArray("\r\n"), QByteArray("\r"), QByteArray("\n")}) {
        // With CR LF, a shift of 0 puts CR in the last byte of the first chunk and LF in the first
        // byte of the next. At -1 the pair just fits, and at 1 it opens the second chunk.
        for (int desvio = -2; desvio <= 2; ++desvio) {
            // Lines of 1,000 bytes and a filler line, so that the line end
            // after the filler starts at byte kBloco - 1 + desvio.
            QByteArray bytes = k0000 + fim;
            // The fixed part has 29 bytes, so the padding makes 1,000 with any of the three line
            // ends.
            const QByteArray linha = "|I155|1.1||1,00|D|0|0|1,00|D|" + QByteArray(1000 - 29 - fim.size(), 'x') + fim;
            int i155 = 0;
            // Stopping 2,000 bytes short leaves the filler between 1,998 and 3,001 bytes: enough
            // for its fixed part and far below the line limit.
            while (bytes.size() + linha.size() < kBloco - 2000) {
                bytes += linha;
                ++i155;
            }
            const qsizetype falta = kBloco - 1 + desvio - bytes.size();
            // The fixed part takes 24 bytes; the padding brings the line end to the wanted offset.
            bytes += "|I150|01012024|31012024|" + QByteArray(falta - 24, 'z') + fim;
            // These three are the only I155 lines after an I150. The ones before it belong to no
            // block, hence the count of 3 below.
            for (int j = 0; j < 3; ++j)
                bytes += "|I155|1.1||2,00|D|0|0|2,00|D|" + fim;
            bytes += "|9999|9|";
            LeitorECD leitor(arq.escreve(bytes));
            qint64 linhas = 0, ultima = 0;
            leitor.percorrerLinhas([&](const LinhaECD &l) {
                ++linhas;
                ultima = l.numero();
                EXPECT_TRUE(l.registro() == "0000" || l.registro() == "I150" || l.registro() == "I155")
                    << "desvio " << desvio << " linha " << l.numero() << ": " << l.bytes().first(std::min<qsizetype>(20, l.bytes().size())).toByteArray().constData();
                return true;
            });
            // The five are the 0000, the I150 and the three I155 after it. The closing record is
            // not handed to the callback.
            EXPECT_EQ(linhas, i155 + 5) << "desvio " << desvio << " fim " << fim.size();
            // Numbers count blank lines too, so a CR LF taken as two ends would push the last
            // number above the count.
            EXPECT_EQ(ultima, linhas) << "no blank line was made of a split CR LF";
            const QList<TPeriodoBloco> blocos = leitor.lerBlocos();
            ASSERT_EQ(blocos.size(), 1);
            EXPECT_EQ(blocos[0].LinhasI155.size(), 3);
        }
    }
}

TEST(LeitorECD, ErrorsNameTheFile)
{
    ArquivosECD arquivos;
    const QString caminho = arquivos.escreve(ArquivosECD::juntaCrLf({k0000, vezes('A', 70000)}));
    const QString erro = resumoLeitura(caminho);
    EXPECT_TRUE(erro.contains(QFileInfo(caminho).fileName())) << erro.toStdString();
    EXPECT_TRUE(resumoLeitura(arquivos.ausente()).contains(QStringLiteral("não foi encontrado"))) << "a missing file";
    // The refusal comes from the constructor, before a pass is asked for.
    EXPECT_THROW(LeitorECD{arquivos.ausente()}, ErroLeituraECD);
}

// The reading rules of the module, one case a row.
TEST(LeitorECD, ModuleReadingRules)
{
    ArquivosECD arq;
    const auto assinado = [](const QString &c) { return LeitorECD::ArquivoEstaAssinado(c); };
    const auto dados = [](const QString &c) {
        // The values start as "x" to show that the call empties them, even when it finds nothing
        // or the file is missing.
        QString cnpj = QStringLiteral("x"), ini = QStringLiteral("x"), fim = QStringLiteral("x");
        LeitorECD::LerDadosArquivo(c, cnpj, ini, fim);
        return QStringList{cnpj, ini, fim};
    };
    const auto contas = [](const QString &c) {
        LeitorECD leitor(c);
        TDictionaryQZM<TRegistroI050> d(doOwnsValues);
        QStringList avisos;
        leitor.lerContas(d, avisos);
        // Holds for each case that uses this helper: a superior not yet read and a repeated
        // account bring no warning.
        EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
        QStringList r;
        for (qsizetype i = 0; i < d.Count(); ++i) {
            const TRegistroI050 *c = d.GetItemValue(i);
            // Order of the parts: account, physical classification, group, kind, name, superior.
            // An empty kind shows as "//".
            r << QStringList{c->ClassificacaoCta, c->ClassificacaoSave, c->GrupoCta, c->TipoCta, c->NomeCta, c->ClassificacaoCtaAcima}.join(u'/');
        }
        return r;
    };
    // Each rule is a closure over the shared folder and helpers, run in the loop below under its
    // own trace.
    const struct {
        const char *regra;
        std::function<void()> verifica;
    } regras[] = {
        {"a last line 9999 is unsigned, a signature after it makes the file signed", [&] {
             const QByteArray f = ArquivosECD::juntaCrLf({k0000, kAtivo, "|9999|3|"});
             EXPECT_FALSE(assinado(arq.escreve(f)));
             EXPECT_FALSE(assinado(arq.escreve(f + "\r\n  \r\n"))) << "blanks are no signature";
             // Binary and plain text after the closing line both count as a signature; only blanks
             // do not.
             EXPECT_TRUE(assinado(arq.escreve(f + QByteArray("\x30\x82\x01\x00", 4))));
             EXPECT_TRUE(assinado(arq.escreve(f.chopped(2) + "\r\nSBRCAAEPDR")));
         }},
        {"an empty file, or one without a closing record, is refused as incomplete", [&] {
             for (const QByteArray &f : {QByteArray(), ArquivosECD::juntaCrLf({k0000, kAtivo})}) {
                 try {
                     assinado(arq.escreve(f));
                     ADD_FAILURE() << "answered";
                 } catch (const ErroLeituraECD &e) {
                     EXPECT_TRUE(e.message().startsWith(QStringLiteral("Arquivo ECD incompleto"))) << e.message().toStdString();
                 }
             }
             // This question throws for a missing file, whereas the data and marker calls answer
             // with empty values or false.
             EXPECT_THROW(assinado(arq.ausente()), ErroLeituraECD);
         }},
        {"a 0000 of six pieces or fewer leaves CNPJ and dates empty", [&] {
             // The line splits into six pieces, counting the empty one in front. Its dates are
             // present and still not returned; the next line has a seventh piece, the CNPJ, and
             // gives all three.
             EXPECT_EQ(dados(arq.linhas({"|0000|LECD|01012024|31122024|Empresa|", k9999})), QStringList({"", "", ""}));
             EXPECT_EQ(dados(arq.linhas({"|0000|LECD|01012024|31122024|Empresa|12345678000190|", k9999})),
                       QStringList({"12345678000190", "01012024", "31122024"}));
             // A later 0000 does not replace the values of the first.
             EXPECT_EQ(dados(arq.linhas({kAtivo, k0000, "|0000|X|02012024|30122024|E|99999999000199|"})),
                       QStringList({"12345678000190", "01012024", "31122024"}))
                 << "the first 0000 wherever it stands; no closing record needed";
             EXPECT_EQ(dados(arq.linhas({kAtivo, k9999})), QStringList({"", "", ""}));
             EXPECT_EQ(dados(arq.ausente()), QStringList({"", "", ""}));
         }},
        {"three I150 blocks: the first's opening balance, the last's closing balance", [&] {
             LeitorECD leitor(arq.linhas({k0000, kAtivo, kCaixa,
                                          "|I150|01012024|31012024|", "|I155|1.1||100,00|D|50,00|20,00|130,00|D|",
                                          "|I150| 01022024 |29022024|", "|I155|1.1||130,00|D|0|0|130,00|D|", "|I155|1.1|CC2|5|C|0|0|5|C|",
                                          "|I150|01032024|31032024|", "|I155|1.1||130,00|D|0|200,00|1234,56|C|", k9999}));
             const QList<TPeriodoBloco> blocos = leitor.lerBlocos();
             ASSERT_EQ(blocos.size(), 3);
             EXPECT_EQ(blocos[1].DataInicial, QStringLiteral("01022024")) << "trimmed";
             EXPECT_EQ(blocos[1].LinhasI155.size(), 2);
             // The opening balance comes from the first line of the first block, the closing one
             // from the last line of the last block. The middle block has two lines, so mixing
             // them up would show.
             const TRegistroI155 atual = ecd::LerI155(ecd::SepararCampos(blocos.first().LinhasI155.first()));
             EXPECT_EQ(atual.SaldoInicial, Currency(100));
             EXPECT_EQ(atual.DebCredInicial, QStringLiteral("D"));
             const TRegistroI155 anterior = ecd::LerI155(ecd::SepararCampos(blocos.last().LinhasI155.last()));
             EXPECT_EQ(anterior.SaldoFinal, Currency::fromRaw(12345600));
             EXPECT_EQ(anterior.DebCredFinal, QStringLiteral("C"));
         }},
        {"groups and kinds as read from I050", [&] {
             // The physical number counts accounts under the same superior in reading order.
             // Account 2 is the first top-level one here and gets 1.
             EXPECT_EQ(contas(arq.linhas({"|I050|01012024| 02|s|1|2||PASSIVO|", "|I050|01012024|05|A|1|3||DESPESAS|",
                                          "|I050|01012024|X|S|1|4||OUTRA|", k9999})),
                       QStringList({"2/1/Passivo/T/PASSIVO/", "3/2/Despesas//DESPESAS/", "4/3/X/T/OUTRA/"}));
         }},
        {"physical classification follows the order of I050", [&] {
             // 1.2 is read before 1.1.01, yet the latter gets 1.1.1 because each superior has its
             // own counter. 9.1 arrives before 9 and takes top-level number 2, so 9 gets 3 and its
             // next child 9.2 gets 3.1.
             EXPECT_EQ(contas(arq.linhas({"|I050|01012024|01|S|1|1||A|", "|I050|01012024|01|S|2|1.1|1|B|",
                                          "|I050|01012024|01|S|2|1.2|1|C|", "|I050|01012024|01|A|3|1.1.01|1.1|D|",
                                          "|I050|01012024|01|A|3|9.1|9|E|", "|I050|01012024|01|S|1|9||F|", "|I050|01012024|01|A|2|9.2|9|G|", k9999})),
                       QStringList({"1/1/Ativo/T/A/", "1.1/1.1/Ativo/T/B/1", "1.1.01/1.1.1/Ativo//D/1.1", "1.2/1.2/Ativo/T/C/1",
                                    "9/3/Ativo/T/F/", "9.1/2/Ativo//E/9", "9.2/3.1/Ativo//G/9"}))
                 << "a superior read later does not count: 9.1 is top-level";
         }},
        {"the same account twice: the second line replaces the first", [&] {
             // The first line had used 1.1. The replacement takes the next number under account 1,
             // so the result is 1.2 and the old number is not reused.
             EXPECT_EQ(contas(arq.linhas({kAtivo, kCaixa, "|I050|01012024|01|A|2|1.1|1|Caixa geral|", k9999})),
                       QStringList({"1/1/Ativo/T/ATIVO/", "1.1/1.2/Ativo//Caixa geral/1"}));
         }},
    };
    for (const auto &r : regras) {
        SCOPED_TRACE(r.regra);
        r.verifica();
    }
}

TEST(LeitorECD, MarkersLookOnlyAtRecordsBeforeTheClosingOne)
{
    ArquivosECD arq;
    const QString comI355 = arq.linhas({k0000, "  |I355|3.01||100,00|C|", k9999});
    // I350 differs by one digit, and the other I355 stands inside a name. A marker counts only as
    // the record name at the start of a line.
    const QString semI355 = arq.linhas({k0000, "|I350|31122024|", "|I050|01012024|04|A|2|3.01|3|Nome com |I355| dentro|", k9999});
    const QString i355NaAssinatura = arq.escreve(ArquivosECD::juntaCrLf({k0000, k9999}) + "|I355|x|");
    EXPECT_TRUE(LeitorECD::ArquivoContemI355(comI355));
    EXPECT_FALSE(LeitorECD::ArquivoContemI355(semI355));
    // These bytes follow the closing record without an opening bar, so they pass for a signature
    // and are not searched.
    EXPECT_FALSE(LeitorECD::ArquivoContemI355(arq.escreve(ArquivosECD::juntaCrLf({k0000, k9999}) + QByteArray("\x00I355", 5))));
    EXPECT_THROW(LeitorECD::ArquivoContemI355(i355NaAssinatura), ErroLeituraECD) << "a record after 9999";
    EXPECT_FALSE(LeitorECD::ArquivoContemI355(arq.ausente()));

    EXPECT_TRUE(LeitorECD::ArquivoEntregueComCentroCusto(arq.linhas({k0000, "|I100|01012024|CC1|Centro 1|", "|9900|I100|1|", k9999})));
    EXPECT_FALSE(LeitorECD::ArquivoEntregueComCentroCusto(arq.linhas({k0000, "|9900|I100|1|", k9999})))
        << "the count line of 9900 that names I100 is not one";
    EXPECT_FALSE(LeitorECD::ArquivoEntregueComCentroCusto(arq.ausente()));
}

TEST(LeitorECD, LinesAreNumberedAsInTheFileAndTheWalkCanStop)
{
    ArquivosECD arq;
    // Physical lines: 1 is 0000, 2 is blank, 3 and 4 are the RTF, 5 is I150, 6 is I155 and 7 the
    // closing record. Skipped lines still use up their numbers.
    const QString c = arq.escreve("|0000|A|\r\n\r\n|J800|1|d|||{\\rtf\r\nx}|J800FIM|\r\n|I150|01012024|31012024|\n|I155|\x93x\x94|\r\n|9999|5|\r\n");
    LeitorECD leitor(c);
    QStringList vistos;
    leitor.percorrer([&](qint64 n, const QStringList &campos) {
        vistos << QStringLiteral("%1:%2").arg(n).arg(campos.value(1) + u'=' + campos.value(2));
        return true;
    });
    EXPECT_EQ(vistos, QStringList({"1:0000=A", "5:I150=01012024", QString::fromUtf8("6:I155=“x”")}))
        << "blank lines and the RTF are not records";

    // Stopping early demands no closing record.
    LeitorECD semFim(arq.linhas({k0000, kAtivo}));
    int n = 0;
    semFim.percorrerLinhas([&](const LinhaECD &l) {
        ++n;
        EXPECT_TRUE(l.eRegistro("0000"));
        // campo uses the numbering of the split pieces, and an index past the end gives an empty
        // text.
        EXPECT_EQ(l.campo(6), QStringLiteral("12345678000190"));
        EXPECT_EQ(l.campo(40), QString());
        return false;
    });
    EXPECT_EQ(n, 1);
    n = 0;
    // The comma counts the line and then returns true to go on. Only at the end of the file is the
    // closing record missed.
    EXPECT_THROW(semFim.percorrerLinhas([&](const LinhaECD &) { return ++n, true; }), ErroLeituraECD);
    EXPECT_EQ(n, 2) << "every line is seen before the file is refused";
}

TEST(LeitorECD, ProgressAndCancel)
{
    // Four records, 1,196 balance lines and the closing one make 1,201 lines, enough for several
    // progress reports in each pass.
    QList<QByteArray> ls{k0000, kAtivo, kCaixa, kI150};
    for (int i = 0; i < 1196; ++i)
        ls << kI155;
    ls << "|9999|1201|";
    ArquivosECD arq;
    LeitorECD leitor(arq.linhas(ls));

    QStringList textos;
    QList<int> posicoes;
    int consultas = 0;
    ProgressoLeituraECD p;
    p.aviso = [&](const QString &t, int pos, int max) {
        textos << t;
        posicoes << pos;
        EXPECT_EQ(max, 100);
    };
    // Counts the polls and never cancels.
    p.cancelado = [&] { return ++consultas, false; };
    EXPECT_EQ(leitor.lerBlocos(p).first().LinhasI155.size(), 1196);
    ASSERT_EQ(textos.size(), 3);
    // No line has been read at the first report, so the total is still 1; the later text starts
    // with a larger estimate.
    EXPECT_EQ(textos[0], QStringLiteral("Lendo arquivo: 0 de 1"));
    EXPECT_TRUE(textos[2].startsWith(QStringLiteral("Lendo arquivo: 1000 de 1"))) << textos[2].toStdString();
    // The cancel question is asked as often as progress is reported.
    EXPECT_EQ(consultas, 3);
    EXPECT_LE(posicoes[0], posicoes[2]);

    textos.clear();
    consultas = 0;
    TDictionaryQZM<TRegistroI050> contas(doOwnsValues);
    QStringList avisos;
    leitor.lerContas(contas, avisos, p);
    // The reports fall at 0, 300, 600 and 900. The 1,200 records before the closing one do not
    // bring a fifth.
    EXPECT_EQ(textos.size(), 4) << "every 300 lines";
    EXPECT_TRUE(textos[1].startsWith(QStringLiteral("Processando contas (I050): 300 de "))) << textos[1].toStdString();
    EXPECT_EQ(contas.Count(), 2);

    // A cancel stops the pass at the next poll.
    consultas = 0;
    // True on the second poll only. The count of 2 afterwards shows that the pass stopped there
    // and did not ask again.
    p.cancelado = [&] { return ++consultas == 2; };
    EXPECT_THROW(leitor.lerBlocos(p), LeituraECDCancelada);
    EXPECT_EQ(consultas, 2);
    // A leftover entry, to tell whether the dictionary is cleared when the pass starts or only
    // when it completes.
    contas.Add(QStringLiteral("velha"), std::make_unique<TRegistroI050>());
    consultas = 0;
    EXPECT_THROW(leitor.lerContas(contas, avisos, p), LeituraECDCancelada);
    EXPECT_FALSE(contas.ContainsKey(QStringLiteral("velha"))) << "each pass starts a fresh dictionary";
}

} // namespace
} // namespace zorv
