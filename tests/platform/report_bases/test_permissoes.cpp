// The print permission on the report bases: looking at a report is reading
// it; the printer, the PDF and the exports need the right to print.

#include "RelatorioFixture.h"

#include "platform/ui/TControleUsuario.h"

#include <QAction>
#include <QFile>
#include <QKeyEvent>
#include <QPrintPreviewDialog>
#include <QToolBar>
#include <QToolButton>

using namespace zorv;
using namespace zorv::testes;

namespace {

// The permission row is stored under this name and the screen is given the same one. If the two
// differed, the row would not apply to the screen and the restricted case would prove nothing.
const QString kTela = QStringLiteral("TfrRelLancamentosTeste");

// Turns the permission checks on for its tests and registers two users who differ in their
// administrator flag.
class PermissaoRelatorio : public RelatorioFixture {
protected:
    void SetUp() override
    {
        RelatorioFixture::SetUp();
        // The switch is static and so shared by the whole test program; its earlier value is kept
        // for TearDown to put back, or later tests of other fixtures would run with permissions
        // applied.
        m_aplicava = TControleUsuario::AplicaPermissoes();
        TControleUsuario::SetAplicaPermissoes(true);
        for (auto [codigo, nome, admin] : {std::tuple{1, "ADMIN", "TRUE"}, std::tuple{3, "MARIA", "FALSE"}})
            Sql::exec(conn(),
                      QStringLiteral("INSERT INTO TUSUARIO (BDCODUSU, BDNOMUSU, BDADMINISTRADOR, BDINATIVO) "
                                     "VALUES (?, ?, ?, 'FALSE')"),
                      {codigo, QString::fromLatin1(nome), QString::fromLatin1(admin)});
        hostGlobals().WP_EMPRESA = 1;
    }
    void TearDown() override
    {
        TControleUsuario::SetAplicaPermissoes(m_aplicava);
        RelatorioFixture::TearDown();
    }
    // The screen as the launcher makes it: under its registered name.
    std::unique_ptr<TfrRelLancamentosTeste> abreRelatorio()
    {
        auto tela = std::make_unique<TfrRelLancamentosTeste>();
        // The name is set before Inicializar, so the screen is already known as kTela while it
        // sets itself up.
        tela->SetNomeClasse(kTela);
        tela->Inicializar();
        tela->setReportDll(kBibliotecaTeste);
        tela->show();
        processa();
        return tela;
    }

private:
    bool m_aplicava = false;
};

TEST_P(PermissaoRelatorio, WithoutThePrintRightOnlyThePreviewIsLeftAndItCannotPrint)
{
    struct Caso {
        const char *nome;
        int usuario;
        bool imprime;
    } casos[] = {
        {"restricted user", 3, false},
        {"administrator with the same row", 1, true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        hostGlobals().WP_CODIGOUSUARIO = c.usuario;
        // Every right except printing, for both users alike. Since the rows are equal, the
        // different results can only come from the administrator flag.
        TControleUsuario::SetPermissoesUsuario(conn(), c.usuario, kTela, pmTodas & ~pmImprimir);
        saida->clear();
        dialogs->clear();
        auto tela = abreRelatorio();
        // Asks for all buttons to be enabled; the missing right must win over that request.
        tela->setButtonsState(true); // as a screen does after filling its options
        for (QToolButton *b : {tela->spImpressora, tela->spPDF, tela->spExportar})
            EXPECT_EQ(b->isEnabled(), c.imprime) << b->objectName().toStdString();
        EXPECT_TRUE(tela->spPreviaImpressao->isEnabled());

        tela->spPreviaImpressao->click();
        ASSERT_EQ(saida->saidas().size(), 1u);
        EXPECT_EQ(saida->saidas()[0].tipo, ptVideo);
        EXPECT_EQ(saida->saidas()[0].podeImprimir, c.imprime) << "the preview offers printing only with the right";

        // Every other way to an output: an export item, the printer's key, a
        // report sequence.
        const QString pdf = arquivo(QStringLiteral("relatorio_%1.pdf").arg(c.usuario));
        // The answer is queued only when a file will be asked for; the restricted user must be
        // refused before any question.
        if (c.imprime)
            dialogs->answerFile(pdf);
        // The handler is called directly, with the export item as its sender, because clicking a
        // disabled control does nothing and would not reach the check inside the handler.
        tela->spPreviaImpressaoClick(tela->spExportaPDF);
        QKeyEvent ctrlP(QEvent::KeyPress, Qt::Key_P, Qt::ControlModifier);
        QApplication::sendEvent(tela.get(), &ctrlP);
        const QString csv = arquivo(QStringLiteral("sequencia_%1.csv").arg(c.usuario));
        EXPECT_EQ(tela->ExecutarSequencia(ptCSV, csv, TDadosSequenciaRelatorio()), c.imprime);
        EXPECT_EQ(QFile::exists(pdf), c.imprime);
        EXPECT_EQ(QFile::exists(csv), c.imprime);
        if (c.imprime) {
            // Preview and Ctrl+P make two entries; the PDF and the CSV are written as files and do
            // not pass through the output service.
            ASSERT_EQ(saida->saidas().size(), 2u);
            EXPECT_EQ(saida->saidas()[1].tipo, ptImpressora);
        } else {
            EXPECT_EQ(saida->saidas().size(), 1u);
            // Three refusals give three messages: the PDF item, the key and the sequence. The
            // preview adds none.
            EXPECT_EQ(mensagens(), QStringList(3, QStringLiteral("MARIA, você não tem permissão para imprimir ou "
                                                                 "exportar nesta tela.")));
        }
    }
}

TEST_P(PermissaoRelatorio, ThePrinterRefusesAReportTheUserMayNotPrint)
{
    ReportEngine engine;
    TPedidoSaidaRelatorio pedido;
    pedido.podeImprimir = false;
    // The same refusal is asked of the recording service and of the real desktop one. The first
    // belongs to the fixture, so only the one created here is deleted. EXPECT_THROW does not leave
    // the loop, so the deletion is reached even when the check fails.
    for (ReportOutputService *s : std::initializer_list<ReportOutputService *>{saida, new DesktopReportOutput}) {
        EXPECT_THROW(s->print(engine, pedido), EReport);
        if (s != saida)
            delete s;
    }
    EXPECT_TRUE(saida->saidas().empty());

    // The desktop preview takes its print and page set-up buttons away.
    QPrintPreviewDialog previa;
    DesktopReportOutput::RetiraImpressao(previa);
    int visiveis = 0;
    for (QToolBar *barra : previa.findChildren<QToolBar *>())
        for (QAction *a : barra->actions())
            if (!a->isSeparator()) {
                // Visible buttons are counted because the check below would also pass if no
                // toolbar were found or if everything had been hidden.
                visiveis += a->isVisible() ? 1 : 0;
                EXPECT_FALSE(a->isVisible() && a->text().contains(QStringLiteral("Print"), Qt::CaseInsensitive))
                    << a->text().toStdString();
            }
    EXPECT_GT(visiveis, 10) << "zoom and page buttons stay";
}

ZORV_ON_EACH_BACKEND(PermissaoRelatorio);

} // namespace
