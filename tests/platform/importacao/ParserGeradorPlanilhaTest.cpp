// Layout lines: the parser that gives a line's texts by field caption, and
// the file reader's spreadsheet mode that turns a workbook into ";" lines
// (text files stay as they are).

#include "platform/importacao/ArquivoImportacao.h"
#include "platform/importacao/ParserGeradorPlanilha.h"
#include "platform/importacao/RegistroImportado.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <xlsxwriter.h>

#include <utility>
#include <vector>

namespace zorv {
namespace {

TEST(ParserGeradorPlanilha, ValoresPorCampo)
{
    TParserGeradorPlanilha p;
    // Columns count from 1 and end at 26. The entries at 27 and 0 stand just outside that range on
    // both sides, and 26 is the highest one still accepted.
    p.setColunas({{QStringLiteral("Código"), 1},
                  {QStringLiteral("Classificação"), 3},
                  {QStringLiteral("Nome da conta"), 26},
                  {QStringLiteral("Fora"), 27},
                  {QStringLiteral("Zero"), 0}});
    const QStringList campos{QStringLiteral("Código"), QStringLiteral("Classificação"), QStringLiteral("Nome da conta"),
                             QStringLiteral("Apelido"), QStringLiteral("Fora"), QStringLiteral("Zero")};
    // The line splits into three texts, so column 3 gives "1.1" while column 26 is valid but
    // beyond the end. The text " x " in column 2 belongs to no caption and is not returned.
    const auto v = p.getValoresPorCampos(campos, QStringLiteral("12; x ;1.1").split(QLatin1Char(';')));
    EXPECT_EQ(v.size(), 3); // captions without a (valid) column are absent
    EXPECT_EQ(v.value(QStringLiteral("Código")), QStringLiteral("12"));
    EXPECT_EQ(v.value(QStringLiteral("Classificação")), QStringLiteral("1.1"));
    ASSERT_TRUE(v.contains(QStringLiteral("Nome da conta"))); // past the line's end: ""
    EXPECT_EQ(v.value(QStringLiteral("Nome da conta")), QString());
    EXPECT_FALSE(v.contains(QStringLiteral("Apelido")));
    EXPECT_FALSE(v.contains(QStringLiteral("Fora")));
    // Captions compare exactly; only the captions asked come back.
    EXPECT_TRUE(p.getValoresPorCampos({QStringLiteral("código")}, {QStringLiteral("1")}).isEmpty());
    // Five captions are configured but one is asked for, so one comes back.
    EXPECT_EQ(p.getValoresPorCampos({QStringLiteral("Código")}, {QStringLiteral("7")}).size(), 1);
}

class ArquivoPlanilhaTest : public ::testing::Test {
protected:
    QString caminho(const char *nome) const { return m_dir.filePath(QString::fromUtf8(nome)); }
    // Rows by sheet index (0-based); each cell a string.
    QString xlsx(const char *nome, const std::vector<std::pair<int, QStringList>> &linhas)
    {
        const QString arquivo = caminho(nome);
        // The library takes the path as bytes in the file system's encoding. The converted name is
        // a temporary that lives until the end of this statement, so its pointer must not be kept.
        lxw_workbook *wb = workbook_new(QFile::encodeName(arquivo).constData());
        EXPECT_NE(wb, nullptr);
        lxw_worksheet *ws = workbook_add_worksheet(wb, nullptr);
        // Empty cells are skipped, not written as empty strings. A row missing from linhas
        // therefore has no cells at all in the sheet, which is how the test makes a gap.
        for (const auto &[linha, celulas] : linhas)
            for (int c = 0; c < celulas.size(); ++c)
                if (!celulas[c].isEmpty())
                    worksheet_write_string(ws, lxw_row_t(linha), lxw_col_t(c), celulas[c].toUtf8().constData(), nullptr);
        // The file is complete on disk only after this call, which also frees the workbook and its
        // worksheet; wb and ws must not be used afterwards.
        EXPECT_EQ(workbook_close(wb), LXW_NO_ERROR);
        return arquivo;
    }
    // Reads from wherever the reader stands to its end, so a reader gives its lines once. Next has
    // to come first, since NumeroLinha and Linha describe the line it moved to.
    static std::vector<std::pair<qint64, QString>> le(TArquivoImportacao &a)
    {
        std::vector<std::pair<qint64, QString>> r;
        while (a.Next())
            r.emplace_back(a.NumeroLinha(), a.Linha());
        return r;
    }
    // googletest builds a new fixture object for each test, so each one gets its own folder,
    // removed with its files at the end.
    QTemporaryDir m_dir;
};

TEST_F(ArquivoPlanilhaTest, PlanilhaViraLinhasComPontoEVirgula)
{
    // The semicolon inside "Caixa; geral" has to change because it would otherwise split the cell
    // in two; it comes back as a comma. The empty cell before "Bancos" keeps its place as ";;",
    // while a row with a single cell gets no trailing separators.
    const QString arq = xlsx("contas.xlsx", {{0, {"Código", "Classificação", "Nome"}},
                                              {1, {"1", "1", "ATIVO"}},
                                              {2, {"2", "1.1", "Caixa; geral"}},
                                              // row 4 (index 3) missing: not given, but counted
                                              {4, {"3", "", "Bancos"}},
                                              {5, {"rodapé"}}});
    TArquivoImportacao a;
    ASSERT_TRUE(a.LoadArquivo(arq, TModoArquivo::Planilha));
    // The count is the number of the last row, so the missing row 4 is included and only five
    // lines come out of the six.
    EXPECT_EQ(a.Count(), 6);
    const std::vector<std::pair<qint64, QString>> esperado{
        {1, QStringLiteral("Código;Classificação;Nome")},
        {2, QStringLiteral("1;1;ATIVO")},
        {3, QStringLiteral("2;1.1;Caixa, geral")},
        {5, QStringLiteral("3;;Bancos")},
        {6, QStringLiteral("rodapé")}};
    EXPECT_EQ(le(a), esperado);

    // The range counts the sheet's rows: from row 2, the last one discarded.
    TArquivoImportacao b;
    b.LoadArquivo(arq, TModoArquivo::Planilha);
    // Six rows with the last one discarded leave rows 2 to 5. Row 4 has no cells, which makes
    // three lines: 2, 3 and 5.
    b.SetFaixa(2, 1);
    const auto faixa = le(b);
    ASSERT_EQ(faixa.size(), 3u);
    EXPECT_EQ(faixa.front().first, 2);
    EXPECT_EQ(faixa.back().first, 5);
}

TEST_F(ArquivoPlanilhaTest, TextoSeLeComoEstaEPlanilhaRuimErra)
{
    const QString txt = caminho("contas.csv");
    {
        // The inner block closes the file, and so flushes it, before the reader opens it.
        QFile f(txt);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The quotes must survive, since in text files this mode neither parses nor rebuilds the
        // fields. Line ends of both kinds are removed, and the blank second line is left out but
        // still counted.
        f.write("1;\"1\";ATIVO\r\n\r\n2;1.1;Caixa\n");
    }
    TArquivoImportacao a;
    ASSERT_TRUE(a.LoadArquivo(txt, TModoArquivo::Planilha));
    EXPECT_EQ(a.Count(), 3);
    const std::vector<std::pair<qint64, QString>> esperado{{1, QStringLiteral("1;\"1\";ATIVO")},
                                                            {3, QStringLiteral("2;1.1;Caixa")}};
    EXPECT_EQ(le(a), esperado);

    // The text mode keeps refusing a workbook; a broken zip is refused in
    // the spreadsheet mode with the reader's message.
    const QString arq = xlsx("ok.xlsx", {{0, {"1"}}});
    TArquivoImportacao t;
    EXPECT_THROW(t.LoadArquivo(arq), EImportacao);
    const QString ruim = caminho("ruim.xlsx");
    {
        QFile f(ruim);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The text begins with the signature of a zip file but holds no archive behind it, so it
        // looks like a workbook until it is opened.
        f.write("PK\x03\x04 not really a zip");
    }
    TArquivoImportacao p;
    try {
        p.LoadArquivo(ruim, TModoArquivo::Planilha);
        // FAIL leaves the test at once. It raises no EImportacao, so the handler below sees only
        // errors from the reader.
        FAIL() << "planilha inválida aceita";
    } catch (const EImportacao &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("não é uma planilha válida"))) << e.message().toStdString();
    }
}

} // namespace
} // namespace zorv
