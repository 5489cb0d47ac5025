// Spreadsheet layouts: the stored layout, its rows turned into imported
// entries with their split rows, and the spreadsheet of rejected lines.

#include "platform/importacao/PlanilhaImportacao.h"
#include "platform/importacao/PlanilhaRejeitados.h"

#include "platform/db/Sql.h"

#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zorv;

namespace {

// ASSERT needs a function that returns void. When it fails it leaves only this helper, and the
// calling test goes on without the file.
void PlanilhaLayout_Grava(const QString &arquivo, const QByteArray &dados)
{
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(dados);
}

// A layout whose columns feed: A data, B débito, C crédito, D valor,
// E histórico, F identificador CC, G centro, H rateio, I valor do rateio,
// J multa, K participante débito.
LayoutPlanilhaLancamento PlanilhaLayout_Exemplo()
{
    LayoutPlanilhaLancamento l;
    l.codigo = 7;
    l.linhaInicial = 2;
    l.descartarLinhas = 1;
    const int opcoes[] = {opData, opDebito, opCredito, opValor, opHistorico, opIdentificadorCC,
                          opCentroCusto, opRateio, opValorRateio, opMulta, opParticipanteDebito};
    // The position in opcoes is the column index, so the order of the list is the layout: index 0
    // is column A and index 10 is column K. Moving an option shifts the cells that the tests below
    // have to fill.
    for (size_t i = 0; i < std::size(opcoes); ++i)
        l.colunas[i] = opcoes[i];
    return l;
}

class PlanilhaLayoutDbTest : public DbBackendTest {};

} // namespace

TEST_P(PlanilhaLayoutDbTest, LeOLayoutGravadoOuRecusaOQueNaoExiste)
{
    // Only five of the column letters are set. They are picked around the change from one letter
    // to two, and as far as BZ, where a mistake in turning letters into indexes would show.
    Sql::exec(conn(),
              "INSERT INTO ZORV_TCONFIG_IMP_LANC_PLAN (BDCODIMPLANC, BDMODELO, BDLINHA_INICIAL, BDDESCARTAR_LINHAS, "
              "BDARQUIVO, BDA, BDB, BDZ, BDAA, BDBZ) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
              {12, "Clientes", 3, 2, "/dados/cliente.xlsx", opData, opDebito, opValor, opHistorico, opPRTipoOperacaoTransferencia});
    const LayoutPlanilhaLancamento l = LayoutPlanilhaLancamento::Le(conn(), 12);
    EXPECT_EQ(l.codigo, 12);
    EXPECT_EQ(l.modelo, "Clientes");
    EXPECT_EQ(l.linhaInicial, 3);
    EXPECT_EQ(l.descartarLinhas, 2);
    EXPECT_EQ(l.arquivo, "/dados/cliente.xlsx");
    // The array starts out as zeros, so comparing it whole also checks that columns left unset are
    // read as 0. The index follows the letters: Z is the 26th column, index 25, and BZ is 2 * 26 +
    // 26 = 78, index 77.
    std::array<int, C_COLUNAS_PLANILHA> esperado{};
    esperado[0] = opData;
    esperado[1] = opDebito;
    esperado[25] = opValor;                       // Z
    esperado[26] = opHistorico;                   // AA
    esperado[77] = opPRTipoOperacaoTransferencia; // BZ
    EXPECT_EQ(l.colunas, esperado);

    // A missing code has to raise an error naming it; returning a layout without columns would
    // hide the mistake.
    try {
        LayoutPlanilhaLancamento::Le(conn(), 13);
        ADD_FAILURE() << "layout inexistente lido";
    } catch (const EImportacao &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Gerador de integração por planilha 13 não encontrado."));
    }
}
ZORV_ON_EACH_BACKEND(PlanilhaLayoutDbTest);

TEST(PlanilhaLayout, LegendaEOUltimoNivelDaOpcao)
{
    // opNenhum has a caption of its own and does not give an empty text.
    EXPECT_EQ(LayoutPlanilhaLancamento::Legenda(opData), QStringLiteral("Data"));
    EXPECT_EQ(LayoutPlanilhaLancamento::Legenda(opDebito), QStringLiteral("Conta débito"));
    EXPECT_EQ(LayoutPlanilhaLancamento::Legenda(opIdentificadorCC), QStringLiteral("Identificador CC"));
    EXPECT_EQ(LayoutPlanilhaLancamento::Legenda(opNenhum), QStringLiteral("Nenhum"));
}

// First row and discarded last rows, blank rows, split rows folded into the
// entry before them, a row carrying its own split, the extra values.
TEST(PlanilhaLayout, LinhasViramRegistrosComRateios)
{
    QTemporaryDir dir;
    const QString arq = dir.filePath("cliente.csv");
    // A value in F makes rows 3 and 4 split rows. Row 6 leaves F empty but fills G and I, so it is
    // an entry carrying its own split. Row 7 ends after the value, and the cells it lacks count as
    // empty. The totals in row 8 are kept out by descartarLinhas = 1.
    PlanilhaLayout_Grava(arq,
                         "Data;Débito;Crédito;Valor;Histórico;Id;Centro;%;Valor CC;Multa;Part\n"       // 1: titles
                         "15/01/2026;1.1;2.1;100,00;H1;;;;;;P1\n"                                      // 2
                         ";;;;;1;101;60;\n"                                                            // 3
                         ";;;;; 2 ;102;40;\n"                                                          // 4
                         ";;;;;;;;;;\n"                                                                // 5: blank
                         "16/01/2026;1.2;2.2;50;H2;;103;;50;5,00\n"                                    // 6
                         "17/01/2026;1.3;2.3;10\n"                                                     // 7
                         ";;;160\n");                                                                  // 8: totals
    LeitorRegistrosPlanilha leitor(arq, PlanilhaLayout_Exemplo());
    std::vector<RegistroImportado> regs;
    // An entry comes out complete: its split rows are read before it is returned. r is a local
    // copy, so its content can be moved out.
    while (auto r = leitor.Proximo())
        regs.push_back(std::move(*r));
    ASSERT_EQ(regs.size(), 3u);

    EXPECT_EQ(regs[0].linha, 2);
    EXPECT_EQ(regs[0].data, "15/01/2026");
    EXPECT_EQ(regs[0].debito, "1.1");
    EXPECT_EQ(regs[0].credito, "2.1");
    EXPECT_EQ(regs[0].valor, "100,00");
    EXPECT_EQ(regs[0].historico, "H1");
    EXPECT_EQ(regs[0].participanteDebito, "P1");
    ASSERT_EQ(regs[0].rateios.size(), 2u);
    EXPECT_EQ(regs[0].rateios[0].linha, 3);
    EXPECT_EQ(regs[0].rateios[0].identificador, "1");
    EXPECT_EQ(regs[0].rateios[0].centro, "101");
    EXPECT_EQ(regs[0].rateios[0].rateio, "60");
    EXPECT_EQ(regs[0].rateios[1].linha, 4);
    // The spaces of the identifier cell are kept as they are; a comparison with a plain code has
    // to trim them first.
    EXPECT_EQ(regs[0].rateios[1].identificador, " 2 ");
    EXPECT_EQ(regs[0].rateios[1].centro, "102");

    EXPECT_EQ(regs[1].linha, 6);
    EXPECT_EQ(regs[1].multa, "5,00");
    ASSERT_EQ(regs[1].rateios.size(), 1u);
    // The split taken from the entry's own row has that row's number and an empty identifier,
    // which tells it apart from one read from a separate row.
    EXPECT_EQ(regs[1].rateios[0].linha, 6);
    EXPECT_EQ(regs[1].rateios[0].identificador, "");
    EXPECT_EQ(regs[1].rateios[0].centro, "103");
    EXPECT_EQ(regs[1].rateios[0].valor, "50");

    EXPECT_EQ(regs[2].linha, 7);
    EXPECT_EQ(regs[2].valor, "10");
    // Without a centre, percentage or value in its cells, an entry gets no split at all, not an
    // empty one.
    EXPECT_TRUE(regs[2].rateios.empty());
    // The total covers all eight rows, including the titles, the blank row and the discarded one.
    EXPECT_EQ(leitor.LinhasLidas(), 8);
}

TEST(PlanilhaLayout, RateioSemLancamentoAntesERecusado)
{
    QTemporaryDir dir;
    const QString arq = dir.filePath("rateio.csv");
    // The title is row 1 and the layout starts at row 2, so the first row used is a split. The
    // entry in row 3 comes too late for it, and is also the last row, which the layout discards.
    PlanilhaLayout_Grava(arq, "Titulo\n;;;;;1;101;100\n15/01/2026;1.1;2.1;1\n");
    LeitorRegistrosPlanilha leitor(arq, PlanilhaLayout_Exemplo());
    try {
        // The constructor stands outside the try block, so the error is expected from reading the
        // first row and not from opening the file.
        leitor.Proximo();
        ADD_FAILURE() << "rateio aceito sem lançamento";
    } catch (const EImportacao &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Linha 2: linha de centro de custo sem um lançamento antes dela."));
        // The exception also carries the row as a number, which saves callers from taking it out
        // of the message.
        EXPECT_EQ(e.linha(), 2);
    }
}

// Fewer rows than the discarded ones: nothing comes out.
TEST(PlanilhaLayout, DescarteMaiorQueAPlanilha)
{
    QTemporaryDir dir;
    const QString arq = dir.filePath("curta.csv");
    PlanilhaLayout_Grava(arq, "T\n15/01/2026;1.1;2.1;1\n");
    LayoutPlanilhaLancamento l = PlanilhaLayout_Exemplo();
    // The sheet has two rows and five are to be dropped. The result must be an empty reading, not
    // an error and not the entry in row 2.
    l.descartarLinhas = 5;
    LeitorRegistrosPlanilha leitor(arq, l);
    EXPECT_FALSE(leitor.Proximo().has_value());
}

TEST(PlanilhaRejeitados, GravadaELidaDeVolta)
{
    QTemporaryDir dir;
    const QString arq = dir.filePath("rejeitados.xlsx");
    // A file that isn't a workbook already has the target name. Reading a workbook back from that
    // path shows that the old content was replaced.
    PlanilhaLayout_Grava(arq, "versão antiga");
    const QStringList titulos = {"Linha", "Data", "Valor", "Motivo"};
    // The cells must come back as the same texts: "007" would lose its zeros and "1.234,56" its
    // form if stored as numbers. The empty date has to keep its place so that the reason stays in
    // the fourth column, and the quotes, ampersand and angle brackets need escaping inside the
    // workbook's XML.
    const std::vector<QStringList> linhas = {
        {"12", "31/12/2025", "1.234,56", "Fora do período"},
        {"13", "", "007", "Data \"vazia\" & <sinais>"},
    };
    GravaPlanilhaRejeitados(arq, titulos, linhas);
    LeitorPlanilha l(arq);
    QStringList c;
    // The same list is used for each row, so Proxima has to replace its content and not append to
    // it.
    ASSERT_TRUE(l.Proxima(c));
    EXPECT_EQ(c, titulos);
    for (const QStringList &esperada : linhas) {
        ASSERT_TRUE(l.Proxima(c));
        EXPECT_EQ(c, esperada);
    }
    EXPECT_FALSE(l.Proxima(c));
    // Hidden files are listed too, so a temporary left beside the workbook would show up even
    // under a name starting with a dot.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"rejeitados.xlsx"});
}

// A write that fails leaves no file: not the asked one, not a temporary.
TEST(PlanilhaRejeitados, FalhaNaoDeixaArquivo)
{
    QTemporaryDir dir;
    // The folder does not exist.
    EXPECT_THROW(GravaPlanilhaRejeitados(dir.filePath("nao/existe.xlsx"), {"A"}, {{"1"}}), EImportacao);
    // The name is taken by a folder: the workbook is built, the rename fails.
    ASSERT_TRUE(QDir(dir.path()).mkdir("ocupado.xlsx"));
    // Here the folder exists and can be written to, so the failure comes late, after there is
    // something to clean up.
    try {
        GravaPlanilhaRejeitados(dir.filePath("ocupado.xlsx"), {"A"}, {{"1"}});
        ADD_FAILURE() << "gravada sobre uma pasta";
    } catch (const EImportacao &e) {
        // Only the start is compared, because the reason after the colon may differ between
        // systems. The message gives the file name without its folder.
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Não foi possível gravar a planilha de rejeitados ocupado.xlsx: ")))
            << e.message().toStdString();
    }
    // The listing takes in files, folders and hidden entries, so the folder made above must be the
    // one thing left.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"ocupado.xlsx"});
    // The workbook must not have been placed inside the folder that has its name either.
    EXPECT_TRUE(QDir(dir.filePath("ocupado.xlsx")).isEmpty());
}
