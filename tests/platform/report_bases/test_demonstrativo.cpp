// The formula-statement base as a person uses it: the preview and the Word
// export print the plan's figures computed by the evaluator (zeroed lines
// left out unless asked), the Word export asks for its file and writes RTF,
// and what the evaluator finds is shown first (a wrong formula prints
// nothing).

#include "RelatorioFixture.h"

#include "platform/report/TfrRelatorio_Padrao_Demonstrativo_Formulas_Zorvanta.h"
#include "platform/ui/TEdit_Codigo_Search_QZM.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QToolButton>

namespace zorv::testes {
namespace {

class TfrRelDemonstrativoWordTeste : public TfrRelatorio_Padrao_Demonstrativo_Formulas_Zorvanta {
public:
    using TfrRelatorio_Padrao_Demonstrativo_Formulas_Zorvanta::TfrRelatorio_Padrao_Demonstrativo_Formulas_Zorvanta;
    QString getTituloRelatorio() override { return QStringLiteral("Demonstração de teste"); }
};

class DemonstrativoTela : public RelatorioFixture {
protected:
    void SetUp() override
    {
        RelatorioFixture::SetUp();
        // Constant formulas: no balance is needed to know the figures.
        plano(30, {{1, "1", "Receita fixa", "1250.75"}, {2, "2", "Linha zerada", "0"}});
        plano(31, {{1, "1", "Quociente", "10/0"}, {2, "2", "Receita fixa", "5"}});
        plano(32, {{1, "1", "Errada", "(1"}});
        hostGlobals().WP_EMPRESA = 1;
    }
    struct Linha {
        int codigo;
        const char *cl, *nome, *formula;
    };
    void plano(int codigo, std::initializer_list<Linha> linhas)
    {
        Sql::exec(conn(),
                  QStringLiteral("INSERT INTO ZORV_BASE_TFORMULA (BDCODPFOR, BDAPEPFOR, BDNOMPFOR, BDCODPLAPADRAO, BDTIPFOR, "
                                 "BDDESCONSNATTITULO) VALUES (?, 'P', 'Plano', 1, 1, 'FALSE')"),
                  {codigo});
        for (const Linha &l : linhas)
            Sql::exec(conn(),
                      QStringLiteral("INSERT INTO ZORV_BASE_TFORMULA_TPFO (BDCODPFOR, BDCODFOR, BDCLAFOR, BDTIPFOR, BDNOMFOR, "
                                     "BDDESCFOR, BDGRUPOFOR, BDCTALUCROPREJ, BDTERCEIRO, BDCODPLAPADRAO, BDNIVELFOR) "
                                     "VALUES (?, ?, ?, 1, ?, ?, 0, 'FALSE', 'FALSE', 1, 1)"),
                      {codigo, l.codigo, QString::fromLatin1(l.cl), QString::fromUtf8(l.nome),
                       QString::fromLatin1(l.formula)});
    }
    static QByteArray le(const QString &arquivo)
    {
        QFile f(arquivo);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_P(DemonstrativoTela, PreviewAndWordPrintTheComputedStatement)
{
    auto tela = abre<TfrRelDemonstrativoWordTeste>();
    tela->edCODPFOR->SetValorInteger(30);
    EXPECT_TRUE(tela->spExportaWord->isVisible());

    tela->spPreviaImpressao->click();
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join(QLatin1Char('\n')).toStdString();
    const QString texto = textoSaida(1);
    EXPECT_TRUE(texto.contains(QStringLiteral("Receita fixa"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("1.250,75")));
    EXPECT_FALSE(texto.contains(QStringLiteral("Linha zerada")));
    EXPECT_TRUE(tela->FPrint);

    const QString rtf = arquivo(QStringLiteral("demonstrativo"));
    dialogs->answerFile(rtf);   // no extension: ".rtf" is added
    tela->ckCtaZer->setChecked(true);
    tela->spExportaWord->trigger();
    ASSERT_EQ(dialogs->pickers().size(), 1u);
    EXPECT_TRUE(dialogs->pickers()[0].filtros.contains(QStringLiteral("*.rtf")));
    EXPECT_EQ(tela->ArquivoExportado(), rtf + QStringLiteral(".rtf"));
    EXPECT_TRUE(tela->FPrint);
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Relatório gerado no arquivo %1.rtf.").arg(rtf)});
    const QByteArray documento = le(rtf + QStringLiteral(".rtf"));
    EXPECT_TRUE(documento.startsWith("{\\rtf1"));
    EXPECT_TRUE(documento.contains("Demonstra\\'e7\\'e3o de teste"));
    EXPECT_TRUE(documento.contains("\\qr{1.250,75}\\cell"));
    EXPECT_TRUE(documento.contains("Linha zerada")) << "zeroed lines on request";
}

TEST_P(DemonstrativoTela, WhatTheEvaluatorFindsIsShownFirst)
{
    auto tela = abre<TfrRelDemonstrativoWordTeste>();
    // A division by zero is an attention: shown, then the statement prints.
    tela->edCODPFOR->SetValorInteger(31);
    tela->spPreviaImpressao->click();
    ASSERT_EQ(mensagens().size(), 1);
    EXPECT_TRUE(mensagens()[0].contains(QStringLiteral("Divisão por zero"))) << mensagens()[0].toStdString();
    EXPECT_EQ(saida->saidas().size(), 1u);

    // A wrong formula is an error: shown, and nothing is printed.
    dialogs->clear();
    tela->edCODPFOR->SetValorInteger(32);
    tela->spPreviaImpressao->click();
    ASSERT_EQ(mensagens().size(), 1);
    EXPECT_TRUE(mensagens()[0].contains(QStringLiteral("Plano de fórmulas 32"))) << mensagens()[0].toStdString();
    EXPECT_EQ(saida->saidas().size(), 1u);
    EXPECT_FALSE(tela->FPrint);
}

ZORV_ON_EACH_BACKEND(DemonstrativoTela);

} // namespace
} // namespace zorv::testes
