// The formula edit and the base of the function dialog: a mistake shown with
// its position, the cursor put there, upper-case typing, and the dialog
// writing NAME(parameters) with the period dates only when a period is
// defined.

#include "tests/support/ScreenDriver.h"
#include "tests/support/TestDatabase.h"

#include "platform/accounting/TParserZorvanta.h"
#include "platform/ui/TEdit_Date_Padrao_QZM.h"
#include "platform/ui/TEdit_Formula_QZM.h"
#include "platform/ui/TfrConfiguracaoFormulas_Padrao_QZM.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace zorv::test {
namespace {

// A dialog whose parameters are fixed codes.
class DialogoFormulaTeste : public TfrConfiguracaoFormulas_Padrao_QZM {
public:
    using TfrConfiguracaoFormulas_Padrao_QZM::TfrConfiguracaoFormulas_Padrao_QZM;
    QStringList codigos;
    bool recusa = false;

protected:
    // With `recusa` set, confirming must stop before anything reaches the edit. The last test
    // switches it on and off to click the same button under both answers.
    bool PodeAdicionarFormula() override { return !recusa; }
    QStringList CalcularParametrosFormula() override
    {
        QStringList p = codigos;
        // The dates go after the codes, so they are the last two arguments of the call. Without a
        // defined period the call holds the codes alone, as in NAME(11,12).
        if (PeriodoDefinido())
            p << DataFormula(edDataInicial->GetData()) << DataFormula(edDataFinal->GetData());
        return p;
    }
};

TEST(EditFormula, MostraOErroComAPosicaoEPoeOCursorNele)
{
    ScreenDriver d;
    auto *host = new QWidget;
    auto *lay = new QVBoxLayout(host);
    auto *plano = new QLineEdit(QStringLiteral("3"), host);
    auto *linha = new QLineEdit(QStringLiteral("8"), host);
    auto *ed = new TEdit_Formula_QZM(host);
    ed->setObjectName(QStringLiteral("mmDESCFOR"));
    lay->addWidget(plano);
    lay->addWidget(linha);
    lay->addWidget(ed);
    // The order of this list fixes the index that `ValorMaster` takes: 0 reads `plano`, 1 reads
    // `linha`. An index past the end, such as 2, gives 0 instead of failing.
    ed->SetEditsMaster({plano, linha});
    d.adopt(host);
    EXPECT_EQ(ed->ValorMaster(0), 3);
    EXPECT_EQ(ed->ValorMaster(1), 8);
    EXPECT_EQ(ed->ValorMaster(2), 0);

    QString vistoTexto;
    ed->SetValidador([&](const QString &texto, const TEdit_Formula_QZM &e) {
        // Keeping the received text together with a master's value proves that the validator gets
        // the upper-cased text and an edit whose masters can be read from inside the call.
        vistoTexto = texto + QLatin1Char('|') + QString::number(e.ValorMaster(1));
        const int i = int(texto.indexOf(QLatin1Char('#')));
        // `indexOf` counts from 0 and the error position from 1. In "CONTA(1)#2" the '#' is at
        // index 8, so position 9 is reported; a default `TErroTextoFormula` means no error.
        return i < 0 ? TErroTextoFormula{} : TErroTextoFormula{i + 1, QStringLiteral("símbolo inesperado")};
    });
    d.type(QStringLiteral("mmDESCFOR"), QStringLiteral("conta(1)#2"));
    EXPECT_EQ(ed->Texto(), QStringLiteral("CONTA(1)#2"));
    EXPECT_FALSE(ed->Valida());
    EXPECT_EQ(vistoTexto, QStringLiteral("CONTA(1)#2|8"));
    EXPECT_EQ(d.takeMessages(), QStringList{QStringLiteral("Fórmula inválida na posição 9: símbolo inesperado")});
    // Cursor positions count from 0, so error position 9 puts the cursor at 8, just before the
    // '#'.
    EXPECT_EQ(ed->textCursor().position(), 8);

    ed->SetTexto(QStringLiteral("conta(1)"));
    EXPECT_TRUE(ed->Valida());
    ed->SetTexto(QString());
    EXPECT_TRUE(ed->Verifica().valido()) << "an empty formula is valid";
    // The validator finds no '#' in this text, so the error comes from the edit itself and points
    // at the last of the 256 characters.
    ed->SetTexto(QString(256, QLatin1Char('1')));
    EXPECT_EQ(ed->Verifica().posicao, 256);
    // `Verifica` only returns its result, while `Valida` also shows the message. The earlier
    // `takeMessages` emptied the list, so a message found here would come from the calls since
    // then.
    EXPECT_TRUE(d.takeMessages().isEmpty());
}

TEST(EditFormula, ValidacaoPadraoEhADoAvaliador)
{
    TestDatabase db;
    Connection::setDefaultConnection(&db.connection());
    TEdit_Formula_QZM ed;
    // No validator is set on this edit, so `Verifica` has to fall back on the check that
    // `TParserZorvanta` makes.
    ed.SetTipoFormula(tfsContabilFormulasSaldo);
    for (const QString &texto : {QStringLiteral("1,5"), QStringLiteral("(2+3"), QStringLiteral("2+*3")}) {
        ed.SetTexto(texto);
        TParserZorvanta parser;
        const TErroFormula esperado = parser.ValidaFormula(texto, 0, 0, 0, false);
        const TErroTextoFormula erro = ed.Verifica();
        // The parser must really refuse each sample; otherwise the two comparisons below could
        // pass by matching one "no error" with another.
        ASSERT_FALSE(esperado.valido()) << texto.toStdString();
        EXPECT_EQ(erro.posicao, esperado.posicao) << texto.toStdString();
        EXPECT_EQ(erro.mensagem, esperado.mensagem) << texto.toStdString();
    }
    ed.SetTexto(QStringLiteral("(2+3)*4"));
    EXPECT_TRUE(ed.Verifica().valido());
    EXPECT_EQ(ed.ClasseDialogo(), QStringLiteral("TfrConfiguracaoFormulasContabilFormulasSaldo"));
    ed.SetTipoFormula(tfsNenhum);
    EXPECT_TRUE(ed.ClasseDialogo().isEmpty());
    Connection::setDefaultConnection(nullptr);
}

TEST(DialogoFormula, EscreveAChamadaNoCursorComOPeriodoSoQuandoDefinido)
{
    ScreenDriver d;
    auto *ed = d.adopt(new TEdit_Formula_QZM);
    ed->SetTexto(QStringLiteral("1+"));
    // The call is written at the cursor, so the cursor has to stand after "1+" for the final text
    // to read as a sum.
    ed->moveCursor(QTextCursor::End);
    auto *dlg = d.exibe(new DialogoFormulaTeste(ed));
    // The dialog deletes itself on closing: its result is read as it closes.
    int resultado = -1;
    dlg->AddAfterClose([&](TfrSimples_QZM &s) { resultado = static_cast<DialogoFormulaTeste &>(s).ModalResult(); });
    ASSERT_EQ(dlg->EditFormula(), ed);
    ASSERT_GT(dlg->cbTipoFormula->count(), 0);
    ASSERT_TRUE(dlg->SelecionaFuncao(156));
    EXPECT_EQ(dlg->NomeFuncao(), TParserZorvanta::FuncaoPorCodigo(156)->nome);
    EXPECT_FALSE(dlg->edDataInicial->isEnabled());
    dlg->codigos = {QStringLiteral("11"), QStringLiteral("12")};
    EXPECT_EQ(dlg->TextoFormula(), dlg->NomeFuncao() + QStringLiteral("(11,12)"));

    dlg->rbPeriodoDefinido->setChecked(true);
    EXPECT_TRUE(dlg->edDataInicial->isEnabled());
    EXPECT_TRUE(dlg->edDataFinal->isEnabled());
    dlg->edDataInicial->SetData(QDate(2024, 1, 1));
    dlg->edDataFinal->SetData(QDate(2024, 3, 31));
    // The period is written as two quoted dd/mm/yyyy dates after the codes.
    const QString chamada = dlg->NomeFuncao() + QStringLiteral("(11,12,'01/01/2024','31/03/2024')");
    EXPECT_EQ(dlg->TextoFormula(), chamada);

    // A refusal keeps the dialog open and writes nothing.
    dlg->recusa = true;
    d.click(QStringLiteral("spConfirmar"));
    EXPECT_EQ(ed->Texto(), QStringLiteral("1+"));
    // Still the initial -1, so the closing callback has not run and the dialog is open for the
    // second click.
    EXPECT_EQ(resultado, -1);
    dlg->recusa = false;
    d.click(QStringLiteral("spConfirmar"));
    // The call is inserted after the existing "1+" and does not replace it. From here on `dlg`
    // must not be used, because closing deletes it.
    EXPECT_EQ(ed->Texto(), QStringLiteral("1+") + chamada);
    EXPECT_EQ(resultado, mrOk);
}

} // namespace
} // namespace zorv::test
