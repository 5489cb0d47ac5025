// The trial balance's CSV without page breaks, split from the screen: the
// person picks the file, the split runs, and only then is it told, naming
// every part; ArquivosGerados() and the CSV export's file name are the parts
// left on disk.

#include "tests/statements/RelBalanceteFixture.h"

#include "platform/report/ReportTypes.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"
#include "platform/ui/TSelecionaFiliais_QZM.h"

#include <QAction>
#include <QFile>
#include <QTextStream>

namespace zorv::test {
namespace {

class RelBalanceteCsvPartesTest : public RelBalanceteFixture {};

TEST_P(RelBalanceteCsvPartesTest, TheSplitIsToldAfterItRunsNamingEveryPart)
{
    ScreenDriver d;
    auto *tela = abreEmpresa1(d);

    // Whole, for comparison: under a limit it never reaches.
    TfrRelBalancete::SetLimiteLinhasCSV(1000000);
    const QString inteiro = m_dir.filePath(QStringLiteral("inteiro.csv"));
    tela->setExportFileName(inteiro);
    tela->spPreviaImpressaoClick(tela->spExportaCSVSemQuebraPag);
    const QStringList todas = linhasDoArquivo(inteiro);
    ASSERT_GE(todas.size(), 6) << d.messages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(tela->ArquivosGerados(), QStringList{inteiro});
    d.takeMessages();

    // Split at 4 lines, into the file the person picked.
    TfrRelBalancete::SetLimiteLinhasCSV(4);
    const QString csv = m_dir.filePath(QStringLiteral("balancete.csv"));
    d.dialogs().answerFile(csv);
    tela->spPreviaImpressaoClick(tela->spExportaCSVSemQuebraPag);
    const QStringList partes = tela->ArquivosGerados();
    const int esperadas = int((todas.size() - 1) / 3 + 1);   // the title plus three lines each
    ASSERT_EQ(partes.size(), esperadas) << d.messages().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(QFile::exists(csv)) << "the exported file itself is gone";
    QStringList juntas{todas.first()};
    for (int i = 0; i < partes.size(); ++i) {
        EXPECT_EQ(partes[i], m_dir.filePath(QStringLiteral("balancete_%1.csv").arg(i + 1)));
        const QStringList l = linhasDoArquivo(partes[i]);
        ASSERT_FALSE(l.isEmpty()) << partes[i].toStdString();
        EXPECT_EQ(l.first(), todas.first()) << "each part starts with the title";
        EXPECT_LE(l.size(), 4);
        juntas += l.mid(1);
    }
    EXPECT_EQ(juntas, todas) << "the parts hold every line, in order";
    EXPECT_EQ(tela->frxCSVExport.FileName, partes.first());
    EXPECT_EQ(tela->frxCSVExport.Arquivos, partes);

    // Told once the parts exist: the limit, then every part by name.
    EXPECT_EQ(d.takeMessages(),
              (QStringList{QStringLiteral("O arquivo que está sendo exportado ultrapassa o limite de linhas do "
                                          "Excel.\rO relatório será dividido em mais de um arquivo para realizar a "
                                          "exportação completa."),
                           QStringLiteral("Relatório gerado em %1 arquivos: %2.")
                               .arg(partes.size())
                               .arg(partes.join(QStringLiteral(", ")))}));
}

ZORV_ON_EACH_BACKEND(RelBalanceteCsvPartesTest);

} // namespace
} // namespace zorv::test
