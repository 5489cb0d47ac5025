// The chart mapping engine: a ";" file read through a layout (first and
// discarded lines, every message kind with its line, duplicates, truncation,
// values stored or left null), the older line's chart from its CSV twin and
// from a Paradox table (ordering, kinds, report taken from the title, a
// missing field), a pair run twice, a missing table, a workbook, and the
// rows stored all or none.

#include "tests/integration/DeParaEngineFixture.h"

#include "integration/IntegracaoDeParaPlanoContas.h"
#include "platform/report/ReportExports.h"

extern "C" {
#include <paradox.h>
}

namespace zorv::test {
namespace {

// The column order is a contract: conta() lists its values in it, and some tests index it
// directly, with 4 for the name, 5 for the alias and 11 for the linked account. The trailing space
// lets a WHERE be appended.
const QString DeParaEngineColunasPc = QStringLiteral(
    "SELECT BDCODPLAPADRAO, BDCODPREP, BDCODTPLADE, BDCTALONDE, BDNOMCTADE, BDAPECTADE, BDTIPCTADE, BDRELCTADE, "
    "BDGRUPOCTADE, BDPARTICIPANTEDE, BDCTALONNIVEL1, BDCODTPLAPARA FROM ZORV_CONF_DE_PARA_PLANO_CONTAS ");

// Chart 10 is used throughout, and the preparation number keeps runs apart: 1 for files and 2 for
// tables unless a test asks otherwise.
class DeParaEnginePlanoContas : public DeParaEngineBase {
protected:
    // Leaves out the source edits, which differ between a file and a table; they must be set
    // before Execute().
    std::unique_ptr<TIntegracaoDeParaPlanoContasMgr> engine(TTipoIntegracaoDePara tipo, int plano, int preparacao)
    {
        auto e = std::make_unique<TIntegracaoDeParaPlanoContasMgr>();
        e->Inicializa();
        liga(*e);
        e->setPlaPadrao(edit(QString::number(plano)));
        e->setPreparacao(edit(QString::number(preparacao)));
        e->setTipo(tipo);
        return e;
    }
    // Runs a ";" file through layout 1 (every caption, columns A…G).
    std::unique_ptr<TIntegracaoDeParaPlanoContasMgr> rodaArquivo(const QString &caminho, int preparacao = 1)
    {
        auto e = engine(tiGerador, 10, preparacao);
        e->setGerador(edit(QStringLiteral("1")));
        e->SetArquivo(edit(caminho));
        e->Execute();
        return e;
    }
    // The folder is passed in, rather than taken from m_dir, so that a test can spell the same
    // path differently. The number picks the table: 7 reads TPLA0007.
    std::unique_ptr<TIntegracaoDeParaPlanoContasMgr> rodaPrismo(const QString &pasta, int numero, int preparacao = 2)
    {
        auto e = engine(tiPrismo, 10, preparacao);
        e->setPlaPrismo(edit(QString::number(numero)));
        e->setCaminho(edit(pasta));
        e->Execute();
        return e;
    }
    // Layout code 1 matches the one rodaArquivo() asks for. The first line and the lines to
    // discard are left to the test.
    void layoutCompleto(int linhaInicial, int descartar)
    {
        layout(QStringLiteral("ZORV_GERADOR_PLANO_CONTAS"), 1, linhaInicial, descartar,
               {{QStringLiteral("Código"), 1}, {QStringLiteral("Classificação"), 2}, {QStringLiteral("Nome da conta"), 3},
                {QStringLiteral("Apelido"), 4}, {QStringLiteral("Tipo"), 5}, {QStringLiteral("Relatório"), 6},
                {QStringLiteral("Grupo"), 7}});
    }
    std::vector<QStringList> contas(int preparacao)
    {
        return linhasSql(DeParaEngineColunasPc + QStringLiteral("WHERE BDCODPLAPADRAO = 10 AND BDCODPREP = ? "
                                                                "ORDER BY BDCODTPLADE"),
                         {preparacao});
    }
    // Nulls must be written out as "<null>", since an empty alias is stored as null here and not
    // as an empty text. The last column is the linked account, null after an import.
    static QStringList conta(const char *codigo, const char *classificacao, const char *nome, const char *apelido,
                             const char *tipo, const char *relatorio, const char *grupo, const char *participante,
                             const char *nivel1, int preparacao = 1)
    {
        return {QStringLiteral("10"), QString::number(preparacao), QString::fromUtf8(codigo),
                QString::fromUtf8(classificacao), QString::fromUtf8(nome), QString::fromUtf8(apelido),
                QString::fromUtf8(tipo), QString::fromUtf8(relatorio), QString::fromUtf8(grupo),
                QString::fromUtf8(participante), QString::fromUtf8(nivel1), QStringLiteral("<null>")};
    }
};

TEST_P(DeParaEnginePlanoContas, ArquivoMensagensLinhasEValoresGravados)
{
    layoutCompleto(3, 2);
    const QByteArray nome130(130, 'N');
    const QString caminho = arquivo(QStringLiteral("plano.csv"),
                                    "Plano exportado\n"
                                    "Codigo;Classificacao;Nome;Apelido;Tipo;Relatorio;Grupo\n"
                                    "1;1;ATIVO;;0;0;1\n"                           // 3
                                    "2;01.001; Caixa ;CX;1;1;9\n"                  // 4 group 9: stored null
                                    "0;1.2;Zero;;1;1;1\n"                          // 5
                                    "abc;1.3;Letras;;1;1;1\n"                      // 6
                                    "7;1.4;Tipo tres;;3;1;1\n"                     // 7
                                    "8;;Sem classificacao;;1;1;1\n"                // 8
                                    "8;1.5;Repete o rejeitado;;1;1;1\n"            // 9
                                    "10;1.6;" + nome130 + ";;1;1;\n"               // 10
                                    "11;1.7;Relatorio dois;;1;2;\n"                // 11
                                    "12;1.8;;;1;1;\n"                              // 12
                                    "-5;1.9;Negativo;;1;1;\n"                      // 13
                                    "13;1.10\n"                                    // 14 short line
                                    "1;9;Rodape um;;1;1;1\n"                       // 15 discarded
                                    "99;9;Rodape dois;;1;1;1\n");                  // 16 discarded
    const auto e = rodaArquivo(caminho);
    const QString p = QStringLiteral("Linha %1 do arquivo, campo \"%2\"");
    const std::vector<DeParaEngineLinha> esperado{
        atencao(p.arg(5).arg(QStringLiteral("Código")) + QStringLiteral(": Conteúdo inválido, verifique o arquivo.")),
        atencao(p.arg(6).arg(QStringLiteral("Código")) + QStringLiteral(": Conteúdo inválido, verifique o arquivo.")),
        atencao(p.arg(7).arg(QStringLiteral("Tipo da conta"))
                + QStringLiteral(": Valor inválido! Valores esperados: [0, 1, 2].")),
        atencao(p.arg(8).arg(QStringLiteral("Classificação")) + QStringLiteral(": Conteúdo inválido, verifique o arquivo.")),
        atencao(p.arg(9).arg(QStringLiteral("Código")) + QStringLiteral(": Código já informado, verifique o arquivo.")),
        info(p.arg(10).arg(QStringLiteral("Nome da conta")) + QStringLiteral(": Tamanho inválido, o mesmo será encurtado.")),
        atencao(p.arg(11).arg(QStringLiteral("Relatório")) + QStringLiteral(": Valor inválido! Valores esperados: [0, 1].")),
        atencao(p.arg(12).arg(QStringLiteral("Nome da conta")) + QStringLiteral(": Conteúdo inválido, verifique o arquivo.")),
        atencao(p.arg(13).arg(QStringLiteral("Código")) + QStringLiteral(": Conteúdo inválido, verifique o arquivo.")),
        atencao(p.arg(14).arg(QStringLiteral("Nome da conta")) + QStringLiteral(": Conteúdo inválido, verifique o arquivo.")),
        atencao(p.arg(14).arg(QStringLiteral("Tipo da conta"))
                + QStringLiteral(": Valor inválido! Valores esperados: [0, 1, 2].")),
        atencao(p.arg(14).arg(QStringLiteral("Relatório")) + QStringLiteral(": Valor inválido! Valores esperados: [0, 1].")),
    };
    EXPECT_EQ(linhas(*e), esperado);
    EXPECT_EQ(listasMostradas(), 1);
    EXPECT_EQ(e->VinculosChamados(), 1);

    // Three of the twelve data lines are stored. " Caixa " loses its outer spaces, group 9 becomes
    // null without a message, 01.001 gives level text 1.1, and the name of 130 characters is cut
    // to 100.
    const std::vector<QStringList> gravadas{
        conta("1", "1", "ATIVO", "<null>", "0", "0", "1", "<null>", "1"),
        conta("2", "01.001", "Caixa", "CX", "1", "1", "<null>", "<null>", "1.1"),
        conta("10", "1.6", QByteArray(100, 'N').constData(), "<null>", "1", "1", "<null>", "<null>", "1.6"),
    };
    EXPECT_EQ(contas(1), gravadas);
}

TEST_P(DeParaEnginePlanoContas, TruncamentoSozinhoNaoAbreALista)
{
    layoutCompleto(0, 0);
    // The name has 130 characters and the alias 101, one over the limit of 100.
    const auto e = rodaArquivo(arquivo(QStringLiteral("um.csv"), "5;1.1;" + QByteArray(130, 'x') + ";" +
                                                                    QByteArray(101, 'a') + ";1;0;2\n"));
    const std::vector<DeParaEngineLinha> esperado{
        info(QStringLiteral("Linha 1 do arquivo, campo \"Nome da conta\": Tamanho inválido, o mesmo será encurtado.")),
        info(QStringLiteral("Linha 1 do arquivo, campo \"Apelino da conta\": Tamanho inválido, o mesmo será encurtado.")),
    };
    EXPECT_EQ(linhas(*e), esperado);
    // Informative lines are collected but do not make the engine show the list; in the test above,
    // the warnings did.
    EXPECT_EQ(listasMostradas(), 0);
    EXPECT_TRUE(m_dialogos->shown().empty());
    // Guards the indexing below, which would run past the end if nothing had been stored.
    ASSERT_EQ(contas(1).size(), 1u);
    EXPECT_EQ(contas(1)[0][4].size(), 100);
    EXPECT_EQ(contas(1)[0][5].size(), 100);
}

TEST_P(DeParaEnginePlanoContas, PrismoPeloCsvOrdenaHerdaRelatorioEMarcaParticipante)
{
    // Out of classification order: an account read before its title would
    // not inherit the title's report.
    arquivo(QStringLiteral("tpla0007.CSV"),
            "bdCTACUR:I;bdCTALON;bdNOMCTA;bdAPELIDO;bdTIPCTA;bdRELATORIO:I;bdTPCONTAUNICAPARTI:I\n"
            "3;1.1.01;Caixa;CX;a;;\n"
            "1;1;ATIVO;;T;1;\n"
            "5;1.1.02;Fornecedor;;A;;3\n"
            "2;1.1;CIRCULANTE;;T;2;\n"
            "4;1.2.01;Clientes;;A;;\n"
            "6;2;PASSIVO;;X;1;0\n"
            "0;3;Zero;;A;1;\n"
            "8;;Sem classificacao;;A;1;\n"
            "3;4.1;Repetida;;A;1;\n");
    // The folder in another case and with the other separator.
    QString pasta = m_dir.path().toUpper();
    // The engine has to cope with a path such as \TMP\X for a folder that is really /tmp/x, as
    // well as with the mixed case of the file name.
    pasta.replace(QLatin1Char('/'), QLatin1Char('\\'));
    const auto e = rodaPrismo(pasta, 7);
    // The order shows the sort by classification: the blank one of code 8 comes first, then
    // 1.2.01, 3 and 4.1. Code 4 has no report, and its title 1.2 is not in the table; the report
    // of title 1 is not used for it, so it is rejected. The last message carries the repeated
    // code, 3.
    const std::vector<DeParaEngineLinha> esperado{
        atencao(QStringLiteral("Conta 8 do plano 10, campo \"Classificação\": Conteúdo não informado, verifique cadastro "
                               "da conta.")),
        atencao(QStringLiteral("Conta 4 do plano 10, campo \"Relatório\": Valor inválido!")),
        atencao(QStringLiteral("Conta 0 do plano 10, campo \"Código\": Conteúdo inválido, verifique cadastro da conta.")),
        atencao(QStringLiteral("Linha 3 do arquivo, campo \"Código\": Código já informado, verifique o arquivo.")),
    };
    EXPECT_EQ(linhas(*e), esperado);
    // Reports 1 and 2 in the table are stored as 0 and 1. Accounts 3 and 5 leave theirs blank and
    // take 1 from title 1.1, not 0 from title 1. Kind T gives 0, A in either case gives 1, and the
    // unknown X gives 2. The participant mark is 1 for the value 3 and null for 0 or blank.
    const std::vector<QStringList> gravadas{
        conta("1", "1", "ATIVO", "<null>", "0", "0", "<null>", "<null>", "1", 2),
        conta("2", "1.1", "CIRCULANTE", "<null>", "0", "1", "<null>", "<null>", "1.1", 2),
        conta("3", "1.1.01", "Caixa", "CX", "1", "1", "<null>", "<null>", "1.1.1", 2),
        conta("5", "1.1.02", "Fornecedor", "<null>", "1", "1", "<null>", "1", "1.1.2", 2),
        conta("6", "2", "PASSIVO", "<null>", "2", "0", "<null>", "<null>", "2", 2),
    };
    EXPECT_EQ(contas(2), gravadas);
    EXPECT_EQ(e->VinculosChamados(), 1);
}

// A Paradox chart without bdRELATORIO: the field is simply not read, so
// every account is rejected for "Relatório".
TEST_P(DeParaEnginePlanoContas, ParadoxSemCampoRelatorioRejeitaTodas)
{
    const QString arq = m_dir.filePath(QStringLiteral("TPLA0012.DB"));
    pxdoc_t *doc = PX_new();
    ASSERT_NE(doc, nullptr);
    // The widths add up to 55 bytes, 4 + 20 + 30 + 1, which the record buffer below has to match.
    // bdAPELIDO is left out as well as bdRELATORIO.
    struct {
        const char *nome;
        char tipo;
        int tamanho;
    } const campos[] = {{"bdCTACUR", pxfLong, 4}, {"bdCTALON", pxfAlpha, 20}, {"bdNOMCTA", pxfAlpha, 30},
                        {"bdTIPCTA", pxfAlpha, 1}};
    // pxlib keeps this array and the names in it as part of the document, so they come from the
    // document's own allocator and are not freed here.
    auto *pxf = static_cast<pxfield_t *>(doc->malloc(doc, 4 * sizeof(pxfield_t), "campos"));
    for (int i = 0; i < 4; ++i) {
        pxf[i].px_fname = PX_strdup(doc, campos[i].nome);
        pxf[i].px_ftype = campos[i].tipo;
        pxf[i].px_flen = campos[i].tamanho;
        pxf[i].px_fdc = 0;
    }
    ASSERT_EQ(PX_create_file(doc, pxf, 4, QFile::encodeName(arq).constData(), pxfFileTypNonIndexDB), 0);
    PX_set_value(doc, "codepage", 1252);
    // The account is written before its title, so the expected order of messages also shows that
    // records of a Paradox table are sorted by classification.
    const struct {
        int codigo;
        const char *classificacao, *nome, *tipo;
    } contasPx[] = {{2, "1.1", "Caixa", "A"}, {1, "1", "Ativo", "T"}};
    for (const auto &c : contasPx) {
        // The fields sit at offsets 0, 4, 24 and 54, the running sums of the widths above. Zero
        // filling leaves the unused part of each text field empty.
        char dados[55] = {};
        PX_put_data_long(doc, dados, 4, c.codigo);
        // The cast is there because pxlib takes a non-const pointer for the text to store.
        PX_put_data_alpha(doc, dados + 4, 20, const_cast<char *>(c.classificacao));
        PX_put_data_alpha(doc, dados + 24, 30, const_cast<char *>(c.nome));
        PX_put_data_alpha(doc, dados + 54, 1, const_cast<char *>(c.tipo));
        // pxlib reports a failed write with a negative number, so zero is a success.
        ASSERT_GE(PX_put_record(doc, dados), 0);
    }
    // The table has to be closed before the run, so that the engine opens a finished file.
    PX_close(doc);
    PX_delete(doc);

    const auto e = rodaPrismo(m_dir.path(), 12);
    // Account 2 fails too, as its title has no report to pass on. The absent bdAPELIDO brings no
    // message, since an alias is optional.
    const std::vector<DeParaEngineLinha> esperado{
        atencao(QStringLiteral("Conta 1 do plano 10, campo \"Relatório\": Valor inválido!")),
        atencao(QStringLiteral("Conta 2 do plano 10, campo \"Relatório\": Valor inválido!")),
    };
    EXPECT_EQ(linhas(*e), esperado);
    // Nothing is stored when every row is rejected, and the user sees a single list with both
    // messages.
    EXPECT_TRUE(contas(2).empty());
    EXPECT_EQ(listasMostradas(), 1);
}

TEST_P(DeParaEnginePlanoContas, SegundaExecucaoNaoReleEAbreOVinculo)
{
    layoutCompleto(0, 0);
    const QString caminho = arquivo(QStringLiteral("p.csv"), "1;1;ATIVO;;0;0;\n2;1.1;Caixa;;1;0;\n");
    auto e = rodaArquivo(caminho);
    // Two rows must exist first: their presence for this chart and preparation is what makes the
    // next run skip the file.
    ASSERT_EQ(contas(1).size(), 2u);
    // The user links an account; then the source changes and the run is repeated.
    Sql::exec(conn(), QStringLiteral("UPDATE ZORV_CONF_DE_PARA_PLANO_CONTAS SET BDCODTPLAPARA = 55 WHERE BDCODTPLADE = 2"));
    // Each change would show if the file were read again: a new name for code 1, no code 2, a new
    // code 3, and a line whose code is not a number and would be reported.
    arquivo(QStringLiteral("p.csv"), "1;1;OUTRO NOME;;0;0;\n3;1.2;Nova;;1;0;\nx;;;;;;\n");
    auto segunda = rodaArquivo(caminho);
    EXPECT_TRUE(linhas(*segunda).empty());
    // Skipping the import does not skip the linking step, so the user can go on linking rows
    // stored earlier.
    EXPECT_EQ(segunda->VinculosChamados(), 1);
    const auto depois = contas(1);
    ASSERT_EQ(depois.size(), 2u);
    // The old name shows that the stored row was not refreshed from the changed file.
    EXPECT_EQ(depois[0][4], QStringLiteral("ATIVO"));
    // Row 1 is account 2 and column 11 its linked account, so the user's link outlives the second
    // run.
    EXPECT_EQ(depois[1][11], QStringLiteral("55"));
    // Another preparation of the same chart reads the file.
    rodaArquivo(caminho, 3);
    // The changed file is read here: codes 1 and 3 are stored and the line with code x is
    // rejected, which leaves two rows.
    EXPECT_EQ(contas(3).size(), 2u);
}

TEST_P(DeParaEnginePlanoContas, FalhasVaoParaAListaENaoGravamNada)
{
    // A missing table: the run fails, nothing stored, the linking screen
    // still opens.
    auto e = rodaPrismo(m_dir.path(), 44);
    // Guards the element access on the next lines. The failure ends up as one line in the list and
    // does not escape Execute() as an exception.
    ASSERT_EQ(linhas(*e).size(), 1u);
    EXPECT_EQ(linhas(*e)[0].tipo, tiErro);
    // Only the table name is checked, as it is what lets the user find the missing file; the rest
    // of the text is left free.
    EXPECT_TRUE(linhas(*e)[0].texto.contains(QStringLiteral("TPLA0044"))) << linhas(*e)[0].texto.toStdString();
    EXPECT_EQ(e->VinculosChamados(), 1);
    EXPECT_EQ(listasMostradas(), 1);

    // An empty table: the message, no list, the linking screen.
    arquivo(QStringLiteral("TPLA0045.csv"), "bdCTACUR:I;bdCTALON\n");
    // The missing table has already shown its list, so the record is emptied before counting the
    // dialogs of the next run.
    m_dialogos->clear();
    auto vazia = rodaPrismo(m_dir.path(), 45);
    // Exactly one dialog means that the empty-table message replaces the list and does not come on
    // top of it.
    ASSERT_EQ(m_dialogos->shown().size(), 1u);
    EXPECT_EQ(m_dialogos->shown()[0].text, QStringLiteral("O plano de contas informado está vazio."));
    EXPECT_EQ(m_dialogos->shown()[0].tipo, mtConfirmation);
    EXPECT_EQ(m_dialogos->shown()[0].botoes, mbOK);
    EXPECT_EQ(vazia->VinculosChamados(), 1);

    // The database refuses one row: none of the rows is kept.
    if (isPostgreSQL()) {
        // PostgreSQL needs a function for its trigger, while the other branch can write the
        // refusal inside the trigger itself. Both refuse only code 3, so the two backends fail at
        // the same row.
        Sql::exec(conn(), QStringLiteral("CREATE FUNCTION deparaengine_recusa() RETURNS trigger AS $$ BEGIN "
                                         "IF NEW.BDCODTPLADE = 3 THEN RAISE EXCEPTION 'recusada'; END IF; RETURN NEW; "
                                         "END $$ LANGUAGE plpgsql"));
        Sql::exec(conn(), QStringLiteral("CREATE TRIGGER deparaengine_recusa BEFORE INSERT ON ZORV_CONF_DE_PARA_PLANO_CONTAS "
                                         "FOR EACH ROW EXECUTE FUNCTION deparaengine_recusa()"));
    } else {
        Sql::exec(conn(), QStringLiteral("CREATE TRIGGER deparaengine_recusa BEFORE INSERT ON ZORV_CONF_DE_PARA_PLANO_CONTAS "
                                         "WHEN NEW.BDCODTPLADE = 3 BEGIN SELECT RAISE(ABORT, 'recusada'); END"));
    }
    layoutCompleto(0, 0);
    // The refused code is the third of four valid rows, so there are good rows both before and
    // after it.
    auto recusada = rodaArquivo(arquivo(QStringLiteral("r.csv"), "1;1;A;;0;0;\n2;1.1;B;;1;0;\n3;1.2;C;;1;0;\n4;1.3;D;;1;0;\n"));
    // Codes 1 and 2 are missing as well, which shows that the rows are stored as one unit and that
    // a failure undoes those already inserted.
    EXPECT_TRUE(contas(1).empty());
    ASSERT_FALSE(linhas(*recusada).empty());
    // The failure is the last line of the list and is marked as an error, not as a warning about a
    // row.
    EXPECT_EQ(linhas(*recusada).back().tipo, tiErro);
}

TEST_P(DeParaEnginePlanoContas, PlanilhaXlsx)
{
    // The code is in column 2 and the classification in column 1, the reverse of the other
    // layouts, so columns must be found through the layout and not by position. Alias and group
    // are not mapped and end up null.
    layout(QStringLiteral("ZORV_GERADOR_PLANO_CONTAS"), 1, 2, 0,
           {{QStringLiteral("Código"), 2}, {QStringLiteral("Classificação"), 1}, {QStringLiteral("Nome da conta"), 3},
            {QStringLiteral("Tipo"), 4}, {QStringLiteral("Relatório"), 5}});
    const QString arq = m_dir.filePath(QStringLiteral("plano.xlsx"));
    {
        XlsxOptions o;
        o.header = false;
        XlsxWriter w(arq, o);
        w.begin(std::vector<ExportColumn>(5));
        w.row({QStringLiteral("Classificação"), QStringLiteral("Código"), QStringLiteral("Nome"), QStringLiteral("Tipo"),
               QStringLiteral("Rel")});
        // The classification is written as text to keep its leading zero, while code, kind and
        // report are real number cells. The ";" in the name checks that the separator of text
        // files does not split a cell.
        w.row({QStringLiteral("01"), 1, QStringLiteral("ATIVO; geral"), 0, 0});
        w.row({QStringLiteral("01.01"), 2, QStringLiteral("Caixa"), 1, 1});
        w.row({QStringLiteral("01.02"), 3, QStringLiteral("Tipo ruim"), 7, 1});
        // The workbook is finished, and the writer gone with this scope, before the engine opens
        // the file.
        w.finish();
    }
    DeParaEngineLancador lancador;
    TLancadorTelas *antes = lancadorTelas();
    // From here until the old launcher is put back, a request for a screen goes to the local
    // recorder.
    setLancadorTelas(&lancador);
    auto e = engine(tiGerador, 10, 1);
    // Reverses what liga() set, so the linking request goes through the launcher and not only to
    // the counter.
    e->SetAbreVinculo(true);
    e->setGerador(edit(QStringLiteral("1")));
    e->SetArquivo(edit(arq));
    e->Execute();
    // Restored before the first ASSERT, since an early return would leave the shared pointer on a
    // destroyed local object.
    setLancadorTelas(antes);
    EXPECT_EQ(lancador.classe, QStringLiteral("TfrPreparacaoDeParaPlanoContasTreeView"));
    ASSERT_EQ(lancador.parametros.Count(), 3);
    // The linking screen has to work on the same edit objects as the engine, so addresses are
    // compared.
    EXPECT_EQ(lancador.parametros.Obj(0), e->FedPlaPadrao.data());
    EXPECT_EQ(lancador.parametros.Obj(1), e->FedPreparacao.data());
    EXPECT_EQ(lancador.parametros.Integer(2), qint64(tiGerador));
    const std::vector<DeParaEngineLinha> esperado{atencao(
        QStringLiteral("Linha 4 do arquivo, campo \"Tipo da conta\": Valor inválido! Valores esperados: [0, 1, 2]."))};
    EXPECT_EQ(linhas(*e), esperado);
    // The ";" inside the first name is stored as a comma, and the number cells give the same plain
    // texts as a text file would, such as 1 for the code.
    const std::vector<QStringList> gravadas{
        conta("1", "01", "ATIVO, geral", "<null>", "0", "0", "<null>", "<null>", "1"),
        conta("2", "01.01", "Caixa", "<null>", "1", "1", "<null>", "<null>", "1.1"),
    };
    EXPECT_EQ(contas(1), gravadas);
}

// Each case above runs against every backend this sets up, so a check that depends on SQL has to
// branch as the trigger test does.
ZORV_ON_EACH_BACKEND(DeParaEnginePlanoContas);

} // namespace
} // namespace zorv::test
