#pragma once
// The two entry-import screens over the services company (plan 10, cost
// centres 5, company 4 a branch of 1, company 3 without any plan), with the
// marker folder of the older routine pointed at a temporary folder (never
// the binaries' folder, which the other tests share) and the screens'
// classes registered.

#include "tests/platform/accounting/ServicosFixture.h"
#include "tests/support/ScreenDriver.h"

#include "integration/uImportacaoLancamentoViaArquivo.h"
#include "integration/uImportacaoLancamentoViaPlanilha.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/HostGlobals.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace zorv::test {

class ImportacaoTelaTest : public ServicosTest {
protected:
    void SetUp() override
    {
        ServicosTest::SetUp();
        ASSERT_TRUE(m_pasta.isValid());
        TfrImportacaoLancamentoViaArquivo::SetPastaRotinaAntiga(m_pasta.filePath(QStringLiteral("bin")));
        QDir(m_pasta.path()).mkpath(QStringLiteral("bin"));
        for (const auto &[classe, ini, fim] :
             {std::tuple{"TfrImportacaoLancamentoViaArquivo", &uImportacaoLancamentoViaArquivo_Initialization,
                         &uImportacaoLancamentoViaArquivo_Finalization},
              std::tuple{"TfrImportacaoLancamentoViaPlanilha", &uImportacaoLancamentoViaPlanilha_Initialization,
                         &uImportacaoLancamentoViaPlanilha_Finalization}}) {
            if (!ClassRegistry::instance().isRegistered(QString::fromLatin1(classe))) {
                ini();
                m_finalizar.push_back(fim);
            }
        }
        m_empresaAnterior = hostGlobals().WP_EMPRESA;
        hostGlobals().WP_EMPRESA = 1;
    }
    void TearDown() override
    {
        hostGlobals().WP_EMPRESA = m_empresaAnterior;
        for (auto fim : m_finalizar)
            fim();
        TfrImportacaoLancamentoViaArquivo::SetPastaRotinaAntiga(QString());
        ServicosTest::TearDown();
    }

    QString marcador() const
    {
        return QDir(TfrImportacaoLancamentoViaArquivo::PastaRotinaAntiga())
            .filePath(TfrImportacaoLancamentoViaArquivo::NomeArquivoRotinaAntiga());
    }
    void criaMarcador()
    {
        QFile f(marcador());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    void removeMarcador() { ASSERT_TRUE(QFile::remove(marcador())); }

    // A file in the test's folder with these lines (UTF-8, "\n" ends).
    QString arquivo(const QString &nome, const QStringList &linhas)
    {
        const QString caminho = m_pasta.filePath(nome);
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        for (const QString &l : linhas)
            f.write((l + QLatin1Char('\n')).toUtf8());
        return caminho;
    }

    int lancamentos(int empresa)
    {
        return Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = ?"), {empresa})
            .toInt();
    }

    QTemporaryDir m_pasta;

private:
    std::vector<void (*)()> m_finalizar;
    int m_empresaAnterior = 0;
};

} // namespace zorv::test
