// The selection list: rows from a statement, ticks by code, the toolbar's
// all / none / invert, OK and Cancel, and a selection kept in a file.

#include "ConsultaFixture.h"

#include "platform/ui/TDBGrid_Padrao_QZM.h"
#include "platform/ui/TfrLista_Selecao_Padrao_QZM.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QToolButton>

using namespace zorv;
using namespace zorv::testes;

namespace {

// Loads a selection list from the database and checks that ticks, however they are made, come back
// as codes in the order of the rows. The load gives five banks, with codes 1, 33, 77, 104 and 237,
// and the expected texts are worked out from these. Executa opens the list and returns at once, so
// the tests press keys afterwards and get the outcome through a callback. The answer to a file
// dialog is set before the click that opens it. Every test runs once for each backend.
class ListaSelecao : public ConsultaFixture {
protected:
    void carrega(TfrLista_Selecao_Padrao_QZM &lista)
    {
        lista.SetTitulo(QStringLiteral("Seleção de bancos"));
        // The first column of the statement is the code that ticks go by, and the aliases become
        // the captions. They are quoted so that the database keeps their case and accents.
        lista.CarregaSQL(QStringLiteral("SELECT BDCODBAN AS \"Código\", BDNOMBAN AS \"Nome\" FROM TBANCOS "
                                        "WHERE BDCODBAN < ? ORDER BY BDCODBAN"),
                         {300});
    }
};

TEST_P(ListaSelecao, ListsTheStatementAndTicksByCode)
{
    TfrLista_Selecao_Padrao_QZM lista;
    carrega(lista);
    ASSERT_EQ(lista.Count(), 5);
    EXPECT_EQ(lista.ColunaCount(), 2);
    EXPECT_EQ(lista.CaptionColuna(0), QStringLiteral("Código"));
    EXPECT_EQ(lista.CaptionColuna(1), QStringLiteral("Nome"));
    // The grid has the tick column in front, so column 1 of the list is section 2 of its header.
    EXPECT_EQ(lista.grLista->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Nome"));
    EXPECT_EQ(lista.Codigo(4), QStringLiteral("237"));
    EXPECT_EQ(lista.Texto(3, 1), QStringLiteral("Caixa Econômica Federal"));
    lista.SetLarguraColuna(1, 300);
    EXPECT_EQ(lista.LarguraColuna(1), 300);

    // Blanks around a code are dropped, and so is 999, which no row has.
    lista.MarcaCodigos(QStringLiteral("1, 237,999"));
    EXPECT_EQ(lista.GetCodigosMarcadosTexto(), QStringLiteral("1,237"));
    EXPECT_EQ(lista.lbMarcados->text(), QStringLiteral("2 de 5 marcado(s)"));

    // Space ticks the current row.
    lista.show();
    lista.grLista->DataSet()->SetRecNo(2);
    QTest::keyClick(lista.grLista, Qt::Key_Space);
    // Record 2 is code 33. It was ticked last but comes second, because the codes are read in row
    // order.
    EXPECT_EQ(lista.GetCodigosMarcados(), (QStringList{QStringLiteral("1"), QStringLiteral("33"), QStringLiteral("237")}));

    lista.spInverterSelecao->click();
    // The five codes without 1, 33 and 237.
    EXPECT_EQ(lista.GetCodigosMarcadosTexto(), QStringLiteral("77,104"));
    lista.spSelecionarTodos->click();
    EXPECT_EQ(lista.GetCodigosMarcados().size(), 5);
    lista.spTirarSelecao->click();
    EXPECT_TRUE(lista.GetCodigosMarcados().isEmpty());
    EXPECT_EQ(lista.grLista->DataSet()->GetRecNo(), 2) << "the bulk ticks keep the row";

    // A second statement replaces rows and ticks.
    lista.MarcaCodigos(QStringList{QStringLiteral("33")});
    lista.CarregaSQL(QStringLiteral("SELECT BDCODBAN AS \"Código\", BDNOMBAN AS \"Nome\" FROM TBANCOS WHERE BDCODBAN > 300"));
    EXPECT_EQ(lista.Count(), 3);
    EXPECT_TRUE(lista.GetCodigosMarcados().isEmpty());
}

TEST_P(ListaSelecao, OkGivesTheTickedCodesAndCancelOrEscapeKeepsNothing)
{
    TfrLista_Selecao_Padrao_QZM lista;
    carrega(lista);
    lista.MarcaCodigos(QStringLiteral("33"));
    int chamadas = 0;
    int resultado = -1;
    QString marcados;
    // Runs while the list still has its result and ticks, and copies them out for the checks. The
    // count tells a new call from values left by the call before.
    auto aoFechar = [&](TfrLista_Selecao_Padrao_QZM &l) {
        ++chamadas;
        resultado = l.ModalResult();
        marcados = l.GetCodigosMarcadosTexto();
    };

    lista.Executa(aoFechar);
    EXPECT_TRUE(lista.Ativo());
    EXPECT_TRUE(lista.isVisible());
    // Takes a row and not a code: row 0 is code 1, which joins the 33 ticked before opening.
    lista.SetMarcado(0, true);
    // One backend is enough for the picture, as the list shows the same rows on each.
    if (GetParam() == "sqlite")
        salvaImagem(lista, QStringLiteral("lista_selecao"));
    QTest::keyClick(lista.grLista, Qt::Key_Return);
    EXPECT_FALSE(lista.Ativo());
    EXPECT_FALSE(lista.isVisible());
    EXPECT_EQ(chamadas, 1);
    EXPECT_EQ(resultado, int(mrOk));
    EXPECT_EQ(marcados, QStringLiteral("1,33"));

    lista.Executa(aoFechar);
    QTest::keyClick(lista.grLista, Qt::Key_Escape);
    EXPECT_EQ(chamadas, 2);
    EXPECT_EQ(resultado, int(mrCancel));
    EXPECT_FALSE(lista.Ativo());

    lista.Executa(aoFechar);
    lista.close();
    EXPECT_EQ(resultado, int(mrCancel)) << "closing the window is a cancel";
    // The result was already mrCancel from Escape, so only the count proves that closing the
    // window called back.
    EXPECT_EQ(chamadas, 3);
}

TEST_P(ListaSelecao, ASelectionIsSavedToAFileAndLoadedBack)
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("bancos.txt"));
    TfrLista_Selecao_Padrao_QZM lista;
    carrega(lista);
    // isHidden is asked instead of isVisible because the list is not shown here, and isVisible
    // would be false for the button either way.
    EXPECT_TRUE(lista.spGravar->isHidden());
    lista.ControlaVisibleGravarCarregar();
    EXPECT_FALSE(lista.spGravar->isHidden());
    EXPECT_FALSE(lista.spCarregar->isHidden());

    lista.MarcaCodigos(QStringLiteral("77,104"));
    dialogs->answerFile(arquivo);
    lista.spGravar->click();
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // One code per line, each with a line feed, the last included. The file is opened without text
    // mode, so a carriage return would show up here.
    EXPECT_EQ(f.readAll(), QByteArray("77\n104\n"));
    f.close();

    // Cleared first, so the ticks found after loading can only come from the file.
    lista.TirarSelecao();
    dialogs->answerFile(arquivo);
    lista.spCarregar->click();
    EXPECT_EQ(lista.GetCodigosMarcadosTexto(), QStringLiteral("77,104"));

    // A file that cannot be written is said so.
    dialogs->answerFile(pasta.filePath(QStringLiteral("nao/existe/bancos.txt")));
    lista.spGravar->click();
    EXPECT_TRUE(ultimaMensagem().startsWith(QStringLiteral("Não foi possível gravar o arquivo")));
}

// A file to load is a saved selection or nothing: too large a file, or a
// line no code could be, is refused before it fills the memory, and the
// ticks stay as they were.
TEST_P(ListaSelecao, ALoadedFileTooLargeOrWithAnAbsurdLineIsRefused)
{
    QTemporaryDir pasta;
    // The file is closed when f goes out of scope, so the content is on disk before the list reads
    // it.
    const auto grava = [&](const QString &nome, const QByteArray &conteudo) {
        QFile f(pasta.filePath(nome));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
        return f.fileName();
    };
    const qint64 limite = TfrLista_Selecao_Padrao_QZM::TamanhoMaximoArquivo;
    // Codes of the list padded to the limit with blank lines: still a selection.
    QByteArray noLimite("\xEF\xBB\xBF" "33\r\n237\n");
    // The mark and the two codes take 11 bytes, and line feeds fill the rest up to exactly the
    // limit. The literal is split after \xBF because the hex escape would otherwise take in the
    // digits 33.
    noLimite += QByteArray(limite - noLimite.size(), '\n');
    const QString aceito = grava(QStringLiteral("no_limite.txt"), noLimite);
    // One byte over the limit, so the pair of files pins the limit itself as accepted.
    const QString grande = grava(QStringLiteral("grande.txt"), noLimite + "\n");
    const QString linhaLonga =
        grava(QStringLiteral("linha.txt"), "1\n" + QByteArray(TfrLista_Selecao_Padrao_QZM::TamanhoMaximoLinha + 1, '7') + "\n33\n");

    TfrLista_Selecao_Padrao_QZM lista;
    carrega(lista);
    lista.ControlaVisibleGravarCarregar();
    // 104 is in none of the files, so finding it alone afterwards shows that a refused file
    // changed nothing.
    lista.MarcaCodigos(QStringLiteral("104"));
    struct Caso {
        QString arquivo;
        QString mensagem;
    } casos[] = {
        {grande, QStringLiteral("O arquivo %1 é grande demais para uma seleção gravada (mais de 1 MB).").arg(grande)},
        {linhaLonga, QStringLiteral("O arquivo %1 não é uma seleção gravada: a linha 2 tem mais de 1000 caracteres.").arg(linhaLonga)},
        {pasta.filePath(QStringLiteral("nao_existe.txt")),
         QStringLiteral("Não foi possível ler o arquivo %1.").arg(pasta.filePath(QStringLiteral("nao_existe.txt")))},
    };
    for (const Caso &c : casos) {
        dialogs->answerFile(c.arquivo);
        lista.spCarregar->click();
        EXPECT_EQ(ultimaMensagem(), c.mensagem);
        EXPECT_EQ(lista.GetCodigosMarcadosTexto(), QStringLiteral("104"));
    }
    const int mensagens = dialogs->texts().size();
    dialogs->answerFile(aceito);
    lista.spCarregar->click();
    // The 104 ticked before is gone: a load replaces the ticks and does not add to them.
    EXPECT_EQ(lista.GetCodigosMarcadosTexto(), QStringLiteral("33,237")) << "the mark and the CR ends are not part of a code";
    EXPECT_EQ(dialogs->texts().size(), mensagens);
}

// Without this the TEST_P tests have no parameter and do not run.
ZORV_ON_EACH_BACKEND(ListaSelecao);

} // namespace
