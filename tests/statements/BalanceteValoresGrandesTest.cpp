// A page of the trial balance with the largest amounts it must hold (bold
// "9.999.999.999.999,99" in every column, in the detail and the totals),
// checked from the boxes the engine laid out: no two texts of a printed line
// overlap, every text stays in its box, and no amount is cut.
//
// ZORV_RELATORIOS_PNG=<dir> also writes the page as PNG there, to look at.

#include "statements/BalanceteFuncoes.h"
#include "tests/statements/BalanceteFixture.h"
#include "statements/RelatoriosBalancete.h"

#include "platform/db/ClientDataSet.h"
#include "platform/report/ReportEngine.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zorv::test {
namespace {

const QString kMaiorValor = QStringLiteral("9.999.999.999.999,99");

// Rows as the data assembly gives them, every amount at its largest.
void linhasComMaioresValores(ClientDataSet &ds)
{
    criaLinhasBalancete(ds);
    const Currency maior = Currency::parse(kMaiorValor);
    auto conta = [&](int codigo, const char *cls, const char *nome, int tipo, int grupo, int sinal) {
        const QVariant v = QVariant::fromValue(sinal > 0 ? maior : -maior);
        const QVariant positivo = QVariant::fromValue(maior);
        ds.AppendRecord({1, 1, QStringLiteral("Matriz"), QStringLiteral("11.111.111/0001-11"), 0, QString(), QString(),
                         codigo, QString::fromLatin1(cls), QString(), QString::fromUtf8(nome), tipo, 0, grupo, 0,
                         QString(), v, positivo, positivo, v, v, QDate(2024, 1, 20)});
    };
    conta(1, "1", "ATIVO", 0, 0, 1);
    conta(11, "1.1.01.001", "Disponibilidades em moeda estrangeira mantidas em bancos do exterior", 1, 0, 1);
    conta(2, "2", "PASSIVO", 0, 1, -1);
    conta(21, "2.1.01.001", "Fornecedores", 1, 1, -1);
    ds.First();
}

std::vector<ReportTextBox> imprime(const OpcoesBalancete &op, ClientDataSet &ds, const QString &pdf, const QString &nome)
{
    ReportEngine e(ModeloBalancete(op, {}));
    e.setDataSet(&ds);
    e.setRunDateTime(QDateTime(QDate(2024, 2, 15), QTime(9, 30)));
    e.setVariable(QStringLiteral("Titulo"), QStringLiteral("Balancete de 01/01/2024 a 31/01/2024"));
    e.setVariable(QStringLiteral("Periodo"), QStringLiteral("01/01/2024 a 31/01/2024"));
    e.setVariable(QStringLiteral("CNPJ"), QStringLiteral("11.111.111/0001-11"));
    // Bold: the synthetic accounts (the account-range base's rule).
    e.addFunction(QStringLiteral("function getNegritarNivel(CtaLon: String; TipCta: Integer): Boolean"),
                  QStringLiteral("Zorvanta"),
                  [](const QString &, const QVariantList &p) { return QVariant(p.value(1).toInt() == 0); });
    TBalanceteFuncoes funcoes;
    for (const DeclaracaoFuncaoBalancete &d : TBalanceteFuncoes::Funcoes())
        e.addFunction(d.declaracao, d.categoria, [&funcoes](const QString &n, const QVariantList &p) {
            QVariant r;
            funcoes.Responde(n, p, r);
            return r;
        });
    e.setRecordTextBoxes(true);
    EXPECT_EQ(e.exportPdf(pdf), 1);
    if (qEnvironmentVariableIsSet("ZORV_RELATORIOS_PNG")) {
        const std::vector<ReportTextBox> doPdf = e.textBoxes();
        e.exportPng(QDir(qEnvironmentVariable("ZORV_RELATORIOS_PNG")).filePath(QStringLiteral("balancete_") + nome), 150);
        return doPdf;
    }
    return e.textBoxes();
}

TEST(BalanceteValoresGrandes, TheLargestAmountsFitTheirColumnsWithoutOverprinting)
{
    const struct {
        const char *nome;
        bool mensal;
        bool ultimoLancamento;
    } layouts[] = {{"normal", false, false}, {"mensal", true, false}, {"ultimo_lancamento", false, true}};
    QTemporaryDir dir;
    for (const auto &l : layouts) {
        SCOPED_TRACE(l.nome);
        ClientDataSet ds;
        linhasComMaioresValores(ds);
        OpcoesBalancete op;
        op.ckBalanceteMensal = l.mensal;
        op.ckDataUltLancamento = l.ultimoLancamento;
        const QString pdf = dir.filePath(QString::fromLatin1(l.nome) + QStringLiteral(".pdf"));
        const std::vector<ReportTextBox> caixas = imprime(op, ds, pdf, QString::fromLatin1(l.nome));

        // Four detail lines of five amounts, none cut; the totals (twice the
        // largest debit and credit, 14 digits) are not cut either.
        int inteiros = 0;
        for (const ReportTextBox &t : caixas) {
            SCOPED_TRACE(t.text.toStdString());
            if (t.text == kMaiorValor) {
                ++inteiros;
                EXPECT_FALSE(t.cut);
                EXPECT_GE(t.pointSize, 7 * 0.7 - 0.01);
            }
            EXPECT_FALSE(t.text.contains(QRegularExpression(QStringLiteral("^[0-9.,]+…$")))) << "an amount cut";
            EXPECT_GE(t.ink.left(), t.box.left() - 0.01);
            EXPECT_LE(t.ink.right(), t.box.right() + 0.01);
            if (!t.cut) {
                EXPECT_FALSE(t.text.endsWith(QChar(0x2026)));
            }
        }
        EXPECT_EQ(inteiros, 4 * 5);
        for (const ReportTextBox &a : caixas)
            for (const ReportTextBox &b : caixas)
                if (&a < &b && a.band == b.band) {
                    EXPECT_FALSE(a.ink.intersects(b.ink)) << a.text.toStdString() << " x " << b.text.toStdString();
                }

        // The PDF's text holds each amount whole, with its side.
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        ASSERT_TRUE(p.waitForFinished(60000));
        const QString texto = QString::fromUtf8(p.readAllStandardOutput());
        EXPECT_EQ(texto.count(kMaiorValor), 20) << texto.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("9.999.999.999.999,99 C"))) << texto.toStdString();
        EXPECT_EQ(texto.count(QStringLiteral("19.999.999.999.999,98")), 2) << "the total debits and credits";
    }
}

} // namespace
} // namespace zorv::test
