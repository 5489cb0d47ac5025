// Entry lines read through text layouts: delimited (CSV) and fixed-width
// layouts, the first and discarded lines, cost-centre lines folded into the
// entry before them, the errors naming line and field, and layouts read
// from the database.

#include "platform/importacao/LeitorRegistrosTexto.h"

#include "platform/db/Sql.h"

#include "tests/support/TestDatabase.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zorv {
namespace {

// Each call overwrites the same file name in dir, so a path returned earlier then holds the new
// content. The bytes are written as given, which lets the cases choose line ends and encoding. f
// is closed when the function returns, so a reader opened afterwards finds the whole content. The
// open is checked with EXPECT because ASSERT can't be used in a function that returns a value.
QString leitorTextoGrava(const QTemporaryDir &dir, const QByteArray &conteudo)
{
    const QString caminho = dir.filePath(QStringLiteral("lancamentos.txt"));
    QFile f(caminho);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(conteudo);
    return caminho;
}

// One entry as "line|date|debit|credit|value|history|complement|document|
// participant D|rural property" and its splits as " [line id centre
// percentage value]".
QString leitorTextoResumo(const RegistroImportado &r)
{
    // Empty fields keep their place between the bars, so a text that lands in the wrong field
    // changes the summary even when its neighbours are empty.
    QString s = QStringList{QString::number(r.linha), r.data, r.debito, r.credito, r.valor, r.historico,
                            r.complemento, r.documento, r.participanteDebito, r.prCodImovel}
                    .join(QLatin1Char('|'));
    // The four texts go in through one arg() call, which fills their places in a single pass; a
    // percent sign followed by a digit inside a cell is then not taken for another placeholder.
    for (const RateioImportado &c : r.rateios)
        s += QStringLiteral(" [%1 %2 %3 %4 %5]").arg(c.linha).arg(c.identificador, c.centro, c.rateio, c.valor);
    return s;
}

QStringList leitorTextoLeTudo(const QString &arquivo, const LayoutTextoLancamento &layout)
{
    // Errors from the constructor and from Proximo both leave this function, which the error test
    // relies on to check either kind the same way.
    LeitorRegistrosTexto leitor(arquivo, layout);
    QStringList r;
    while (auto reg = leitor.Proximo())
        r << leitorTextoResumo(*reg);
    // Once the end is reached, a further call must again give no entry rather than start over or
    // fail.
    EXPECT_FALSE(leitor.Proximo().has_value());
    return r;
}

LayoutTextoLancamento leitorTextoCsv()
{
    // CAMPO counts columns from 1. The formulas use columns 1 to 7, so a line needs seven fields
    // even when the last ones are empty. Only column 7 is trimmed here. Column 5 feeds both the
    // history and the rural property, so an empty history gives just "IM" there.
    LayoutTextoLancamento l;
    l.codigo = 3;
    l.delimitador = QLatin1Char(',');
    l.data = QStringLiteral("CAMPO(1)");
    l.debito = QStringLiteral("CAMPO(2)");
    l.credito = QStringLiteral("CAMPO(3)");
    l.valor = QStringLiteral("CAMPO(4)");
    l.historico = QStringLiteral("CAMPO(5)");
    l.complemento = QStringLiteral("CAMPO(6)");
    l.participanteD = QStringLiteral("TRIM(CAMPO(7))");
    l.pr[0] = QStringLiteral("\"IM\" + CAMPO(5)");
    return l;
}

// Splits: ";" layout whose first field marks a split line; sub-layout 2
// reads centre and percentage, sub-layout 1 value and centre. Given out of
// order: the reader takes the lowest code as the default.
LayoutTextoLancamento leitorTextoComCentros()
{
    LayoutTextoLancamento l;
    l.codigo = 4;
    l.delimitador = QLatin1Char(';');
    // A line is a split line when this formula gives a non-empty text, which is why the entry
    // lines of this layout begin with ";".
    l.identCC = QStringLiteral("CAMPO(1)");
    l.data = QStringLiteral("CAMPO(2)");
    l.debito = QStringLiteral("CAMPO(3)");
    l.credito = QStringLiteral("CAMPO(4)");
    l.valor = QStringLiteral("CAMPO(5)");
    // The members are the code, the centre, the percentage and the value. The formula a sub-layout
    // leaves empty gives an empty text in the split: sub-layout 2 has no value, sub-layout 1 no
    // percentage.
    l.centros.push_back({2, QStringLiteral("CAMPO(2)"), QStringLiteral("CAMPO(3)"), QString()});
    l.centros.push_back({1, QStringLiteral("CAMPO(3)"), QString(), QStringLiteral("CAMPO(2)")});
    return l;
}

TEST(LeitorTextoLayout, LayoutsSobrePequenosArquivos)
{
    QTemporaryDir dir;
    LayoutTextoLancamento csvFaixa = leitorTextoCsv();
    csvFaixa.linhaInicial = 2;
    csvFaixa.descartarLinhas = 2;

    LayoutTextoLancamento fixo;
    fixo.codigo = 6;
    fixo.delimitado = false;
    fixo.delimitador = QChar();
    // POSICAO takes a start, counted from 1, and a length. In the first line of the case,
    // characters 1 to 8 are the date, 9 to 14 the debit "1101  ", 15 to 20 the credit and 21 to 30
    // the value "    150,00", so the padding has to be trimmed.
    fixo.data = QStringLiteral("POSICAO(1, 8)");
    fixo.debito = QStringLiteral("TRIM(POSICAO(9, 6))");
    fixo.credito = QStringLiteral("TRIM(POSICAO(15, 6))");
    fixo.valor = QStringLiteral("TRIM(POSICAO(21, 10))");
    // The slice asks for 40 characters from position 31, more than either line has, and gets what
    // is there; SUBTEXTO then keeps the first three, "001" and "002".
    fixo.historico = QStringLiteral("SUBTEXTO(POSICAO(31, 40), 1, 3)");
    fixo.complemento = QStringLiteral("TRIM(POSICAO(34, 40))");

    // Points the cases settle: a doubled quote inside quotes gives one quote, and a comma there
    // doesn't split the field. The byte E7, not valid UTF-8 where it stands, is read as "ç". The
    // split identifier " 1 " is trimmed and picks sub-layout 1, so "40,00" is the value and "20"
    // the centre. "X" and "7" match no sub-layout and fall back to code 1, yet keep their own
    // identifier in the split.
    const struct {
        const char *nome;
        LayoutTextoLancamento layout;
        QByteArray conteudo;
        QStringList esperado;
    } casos[] = {
        {"quoted csv",
         leitorTextoCsv(),
         "01/02/2026,1.1.01,2.1.01,\"1.234,56\",12,\"NF 10, parcela \"\"A\"\"\",  12345678000199 \n"
         "02/02/2026,1.1.02,2.1.02,10,,,\n",
         {"1|01/02/2026|1.1.01|2.1.01|1.234,56|12|NF 10, parcela \"A\"||12345678000199|IM12",
          "2|02/02/2026|1.1.02|2.1.02|10|||||IM"}},
        {"first and discarded lines, windows-1252, crlf",
         csvFaixa,
         "DATA,DEBITO,CREDITO\r\n03/02/2026,1.1,2.1,5,7,Servi\xE7o,\r\n\r\n04/02/2026,1.2,2.2,6,8,x,\r\nTOTAL,11\r\n\r\n",
         {"2|03/02/2026|1.1|2.1|5|7|Serviço|||IM7", "4|04/02/2026|1.2|2.2|6|8|x|||IM8"}},
        {"fixed width, slices partly beyond the end, last line without end",
         fixo,
         "010220261101  2101      150,00001Aluguel de março \n"
         "02022026  1102  2102       7,5002X",
         {"1|01022026|1101|2101|150,00|001|Aluguel de março|||", "2|02022026|1102|2102|7,5|002|X|||"}},
        {"cost-centre lines with two sub-layouts",
         leitorTextoComCentros(),
         ";01/02/2026;1.1;2.1;100,00\n"
         "2;10;60\n"
         " 1 ;40,00;20\n"
         ";02/02/2026;1.2;2.2;50,00\n"
         "X;5;30\n"
         "7;6;31\n"
         ";03/02/2026;1.3;2.3;1\n",
         {"1|01/02/2026|1.1|2.1|100,00||||| [2 2 10 60 ] [3 1 20  40,00]",
          "4|02/02/2026|1.2|2.2|50,00||||| [5 X 30  5] [6 7 31  6]",
          "7|03/02/2026|1.3|2.3|1|||||"}},
        {"the older routine's default layout",
         LayoutTextoLancamento::Padrao(QLatin1Char(',')),
         "01/02/2026,1.1,2.1,10.50,7,compl,doc9\n",
         {"1|01/02/2026|1.1|2.1|10.50|7|compl|doc9||"}},
    };
    // The cases share one file path, which works because each reader is finished and destroyed
    // before the next case overwrites the file.
    for (const auto &c : casos)
        EXPECT_EQ(leitorTextoLeTudo(leitorTextoGrava(dir, c.conteudo), c.layout), c.esperado) << c.nome;
}

TEST(LeitorTextoLayout, ErrosNomeiamLinhaECampo)
{
    QTemporaryDir dir;
    LayoutTextoLancamento comCentrosDesdeLinha2 = leitorTextoComCentros();
    comCentrosDesdeLinha2.linhaInicial = 2;
    LayoutTextoLancamento semSubLayout = leitorTextoComCentros();
    semSubLayout.centros.clear();
    LayoutTextoLancamento formulaRuim = leitorTextoCsv();
    // The two broken formulas below are tried on a file holding just "a", which would itself raise
    // a missing column or a split without an entry. The expected messages name the formula and the
    // layout instead, so formulas must be compiled before a line is evaluated.
    formulaRuim.historico = QStringLiteral("X(1)");
    LayoutTextoLancamento centroRuim = leitorTextoComCentros();
    // Index 1 is the sub-layout with code 1, whose percentage formula was empty. The position
    // reported, 6, is that of the open parenthesis after the five letters of CAMPO.
    centroRuim.centros[1].rateio = QStringLiteral("CAMPO(1");
    LayoutTextoLancamento semDelimitador = leitorTextoCsv();
    semDelimitador.delimitador = QChar();
    LayoutTextoLancamento campoEmFixo = leitorTextoCsv();
    // The comma stays set as the delimiter, but the flag decides: a layout not marked as delimited
    // refuses CAMPO.
    campoEmFixo.delimitado = false;

    const struct {
        const char *nome;
        LayoutTextoLancamento layout;
        QByteArray conteudo;
        const char *mensagem;
    } casos[] = {
        {"missing column", leitorTextoCsv(), "01/02/2026,1.1,2.1,5,h,c,p\n01/02/2026,1.1,2.1\n",
         "Linha 2, campo \"Participante D:\": a linha tem 3 campos; a coluna 7 não existe."},
        {"unclosed quote", leitorTextoCsv(), "\n\n01/02/2026,\"1.1,2.1,5\n",
         "Linha 3: aspas sem fechamento na coluna 2."},
        {"split line first", leitorTextoComCentros(), "1;10;20\n;01/02/2026;1.1;2.1;5\n",
         "Linha 1, campo \"Identificador CC:\": linha de centro de custo sem lançamento antes dela."},
        {"split line first of the range", comCentrosDesdeLinha2, ";01/02/2026;1.1;2.1;5\n2;10;20\n",
         "Linha 2, campo \"Identificador CC:\": linha de centro de custo sem lançamento antes dela."},
        {"split line without sub-layouts", semSubLayout, ";01/02/2026;1.1;2.1;5\n2;10;20\n",
         "Linha 2, campo \"Identificador CC:\": o gerador de integração 4 não tem leiaute de centro de custo."},
        {"split line lacking a column", leitorTextoComCentros(), ";01/02/2026;1.1;2.1;5\n2;10\n",
         "Linha 2, campo \"Rateio:\": a linha tem 2 campos; a coluna 3 não existe."},
        {"formula that does not compile", formulaRuim, "a\n",
         "Gerador de integração 3, campo \"Histórico:\": Fórmula inválida na posição 1: função desconhecida \"X\""},
        {"sub-layout formula that does not compile", centroRuim, "a\n",
         "Gerador de integração 4, campo \"Rateio:\": Fórmula inválida na posição 6: parêntese \"(\" sem fechamento"},
        {"CAMPO in a fixed-width layout", campoEmFixo, "a\n",
         "Gerador de integração 3, campo \"Data:\": Fórmula inválida na posição 1: CAMPO não pode ser usada em "
         "leiaute sem delimitador"},
        {"delimited layout without delimiter", semDelimitador, "a\n",
         "Gerador de integração 3: o delimitador não foi informado."},
        {"binary file", leitorTextoCsv(), QByteArray("PK\x03\x04", 4), nullptr},
    };
    for (const auto &c : casos) {
        const QString arquivo = leitorTextoGrava(dir, c.conteudo);
        // A null message marks the binary case, whose text holds the path of the temporary folder
        // and can be built only once the file is written.
        const QString esperada = c.mensagem ? QString::fromUtf8(c.mensagem)
                                            : QStringLiteral("O arquivo %1 não é um arquivo de texto.").arg(arquivo);
        try {
            leitorTextoLeTudo(arquivo, c.layout);
            // This records the failure and lets the loop go on, so one run reports every case that
            // raised nothing.
            ADD_FAILURE() << "no error: " << c.nome;
        } catch (const EImportacao &e) {
            EXPECT_EQ(e.message(), esperada) << c.nome;
        }
    }
}

class LeitorTextoLayoutDb : public DbBackendTest {};

TEST_P(LeitorTextoLayoutDb, LeLayoutECentrosDoBancoELeOArquivoComEle)
{
    // Layout 7 is fixed-width and keeps position 1 for the split identifier, so the entry fields
    // start at position 2. A constant is stored as a formula with its own quotes: the branch
    // column holds "00" with the quotes, and the entry gets 00.
    Sql::exec(conn(),
              QStringLiteral("INSERT INTO ZORV_TCONFIG_IMP_LANC (BDCODIMPLANC, BDMODELO, BDCOMDELIMITADOR, "
                             "BDDELIMITADOR, BDLINHA_INICIAL, BDDESCARTAR_LINHAS, BDDATA, BDDEBITO, BDCREDITO, "
                             "BDVALOR, BDHISTORICO, BDIDENTCC, BDFILIAL, BDPRCODIMOVEL, BDPRTIPOPERTRANS) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {7, QStringLiteral("Fixo"), QStringLiteral("FALSE"), QString(), 2, 1, QStringLiteral("POSICAO(2, 8)"),
               QStringLiteral("TRIM(POSICAO(10, 5))"), QStringLiteral("TRIM(POSICAO(15, 5))"),
               QStringLiteral("TRIM(POSICAO(20, 8))"), QStringLiteral("\"H\" + POSICAO(28, 2)"),
               QStringLiteral("TRIM(POSICAO(1, 1))"), QStringLiteral("\"00\""), QStringLiteral("POSICAO(30, 3)"),
               QStringLiteral("\"T\"")});
    const QString cc = QStringLiteral(
        "INSERT INTO ZORV_TCONFIG_IMP_CC (BDCODIMPLANC, BDCODIMPCC, BDMODELO, BDCENTRO, BDRATEIO, BDVALOR) "
        "VALUES (?, ?, ?, ?, ?, ?)");
    // Code 5 is inserted before code 3, so that finding 3 first further down shows the sub-layouts
    // come ordered by code and not by insertion.
    Sql::exec(conn(), cc, {7, 5, QStringLiteral("Cinco"), QStringLiteral("TRIM(POSICAO(2, 4))"), QString(),
                           QStringLiteral("TRIM(POSICAO(6, 8))")});
    Sql::exec(conn(), cc, {7, 3, QStringLiteral("Três"), QStringLiteral("TRIM(POSICAO(2, 4))"),
                           QStringLiteral("TRIM(POSICAO(6, 3))"), QString()});
    Sql::exec(conn(),
              QStringLiteral("INSERT INTO ZORV_TCONFIG_IMP_LANC (BDCODIMPLANC, BDMODELO, BDDELIMITADOR, BDDATA) "
                             "VALUES (?, ?, ?, ?)"),
              {8, QStringLiteral("Padrões"), QStringLiteral("|"), QStringLiteral("CAMPO(2)")});

    const LayoutTextoLancamento l = LayoutTextoLancamento::Le(conn(), 7);
    EXPECT_EQ(l.codigo, 7);
    EXPECT_FALSE(l.delimitado);
    EXPECT_EQ(l.linhaInicial, 2);
    EXPECT_EQ(l.descartarLinhas, 1);
    EXPECT_EQ(l.filial, QStringLiteral("\"00\""));
    // The last of the rural property formulas set above sits at index 11, while index 0 holds the
    // property code.
    EXPECT_EQ(l.pr[11], QStringLiteral("\"T\""));
    EXPECT_TRUE(l.participanteD.isEmpty());
    // ASSERT stops the test here when the count is wrong, before the elements are indexed.
    ASSERT_EQ(l.centros.size(), 2u);
    EXPECT_EQ(l.centros[0].codigo, 3);
    EXPECT_EQ(l.centros[0].rateio, QStringLiteral("TRIM(POSICAO(6, 3))"));

    const LayoutTextoLancamento padroes = LayoutTextoLancamento::Le(conn(), 8);
    EXPECT_TRUE(padroes.delimitado) << "the column's default";
    EXPECT_EQ(padroes.delimitador, QLatin1Char('|'));
    EXPECT_EQ(padroes.linhaInicial, 1);
    EXPECT_EQ(padroes.descartarLinhas, 0);
    EXPECT_TRUE(padroes.centros.empty());

    QTemporaryDir dir;
    // In the entry line, position 1 is a space, 2 to 9 the date, 10 to 14 the debit, 15 to 19 the
    // credit, 20 to 27 "  250,00", 28 and 29 "XY", and 30 to 32 "ABC". The title and the footer
    // both have a letter in position 1 and would be taken for split lines if the range didn't
    // leave them out.
    const QString arquivo = leitorTextoGrava(dir,
                                             "cabecalho\n"
                                             " 010220261101 2101   250,00XYABC\n"
                                             "5 CC1 125,00\n"
                                             "3 CC2 50\n"
                                             "9 CC3 1\n"
                                             "rodape\n");
    LeitorRegistrosTexto leitor(arquivo, l);
    // The total covers the whole file, including the title and the footer, and is available before
    // the first entry is read.
    EXPECT_EQ(leitor.TotalLinhas(), 6);
    // One call returns the entry with its three splits already attached, because the reader goes
    // on through the split lines before giving the entry back. Identifier 9 has no sub-layout and
    // uses the lowest code, 3, so its "1" is a percentage.
    const auto r = leitor.Proximo();
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(leitorTextoResumo(*r),
              QStringLiteral("2|01022026|1101|2101|250,00|HXY||||ABC [3 5 CC1  125,00] [4 3 CC2 50 ] [5 9 CC3 1 ]"));
    EXPECT_EQ(r->filial, QStringLiteral("00"));
    EXPECT_EQ(r->prTipoOperTrans, QStringLiteral("T"));
    EXPECT_FALSE(leitor.Proximo().has_value());

    // An unknown code must raise an error that names it, not return an empty layout.
    try {
        LayoutTextoLancamento::Le(conn(), 99);
        ADD_FAILURE() << "missing layout read";
    } catch (const EImportacao &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Gerador de integração 99 não encontrado."));
    }
}

// A TEST_P body runs only for the parameters its suite is instantiated with, so the database test
// above depends on this line.
ZORV_ON_EACH_BACKEND(LeitorTextoLayoutDb);

} // namespace
} // namespace zorv
