/*
 * Seeds the accounting tables, builds the process-wide state that the screens rely on and takes it
 * down again. A test class inherits TelasPlanilhaBase next to its own fixture and calls
 * preparaAmbiente with an open connection before it opens a screen. It calls encerraAmbiente while
 * that connection still exists, because the data modules are destroyed before the default
 * connection is cleared. The workbook helpers depend on none of this and need only the temporary
 * folder.
 */
#pragma once
// What the spreadsheet-layout and preparation screen tests share: a fresh
// database with two online plans (7 on chart 10, 8 on chart 11) and their
// history plans, the framework's data modules, the screens registered, and
// spreadsheets written by the product's own XLSX export (libxlsxwriter in
// constant-memory mode: inline strings).

#include "tests/support/TestDatabase.h"

#include "integration/uCadPreparacaoImpLancPlanilha.h"
#include "integration/uConsultaGeradorIntegracaoLancContabeisPlan.h"
#include "integration/uConsultaPreparacaoImpPlanilha.h"
#include "integration/uGeradorIntegracaoLancContabilPlan.h"
#include "platform/accounting/FrameworkDataModules.h"
#include "platform/db/Sql.h"
#include "platform/report/ReportExports.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/HostGlobals.h"
#include "platform/ui/TfrStatusProcesso.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace zorv::test {

// Uses fixed codes, so it belongs on a database that does not hold them yet. Company 1 ties
// together chart 10, history plan 20 and online plan 7; company 2 ties 11, 21 and 8. No code is
// shared between the two sets, so a value taken from the wrong plan shows up in a test.
inline void criaPlanosPlanilha(Connection &c)
{
    Sql::exec(c, QStringLiteral("INSERT INTO TPLANO_PADRAO (BDCODPLAPADRAO, BDNOME) VALUES (10, 'Plano geral'), "
                                "(11, 'Outro plano')"));
    Sql::exec(c, QStringLiteral("INSERT INTO THIST (BDCODHIST, BDNOME) VALUES (20, 'Históricos'), (21, 'Outros')"));
    Sql::exec(c, QStringLiteral("INSERT INTO HIST_TPHI (BDCODHIST, BDCODTPHI, BDNOME) VALUES (20, 1, 'Multa recebida'), "
                                "(20, 2, 'Juros recebidos'), (21, 9, 'Outro')"));
    Sql::exec(c, QStringLiteral("INSERT INTO TPLANO_CONF_ONLINE (BDCODPLANOONLINE, BDDESCRICAO, BDCODPLAPADRAO) "
                                "VALUES (7, 'Contabilização geral', 10), (8, 'Outra contabilização', 11)"));
    Sql::exec(c, QStringLiteral("INSERT INTO TEMPRESAS (BDCODEMP, BDNOMEMP, BDCODPLAPADRAO, BDCODHIST, BDCODPLANOONLINE) "
                                "VALUES (1, 'Empresa Exemplo', 10, 20, 7), (2, 'Outra', 11, 21, 8)"));
    // Prepared once and run for each account, with the values in the order of the column list.
    Sql::Statement conta(c, QStringLiteral("INSERT INTO PLANOS_TPLA (BDCODPLAPADRAO, BDCODTPLA, BDCTALON, BDNOMCTA, "
                                           "BDTIPCTA, BDGRUPOCTA, BDNIVEL) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    // Heading accounts have type 0 and the accounts below them type 1. The level is the number of
    // parts in the classification: "1" is 1 and "1.1" is 2.
    conta.exec({10, 1, QStringLiteral("1"), QStringLiteral("ATIVO"), 0, 0, 1});
    conta.exec({10, 5, QStringLiteral("1.1"), QStringLiteral("Caixa"), 1, 0, 2});
    conta.exec({10, 6, QStringLiteral("1.2"), QStringLiteral("Bancos"), 1, 0, 2});
    conta.exec({10, 40, QStringLiteral("4"), QStringLiteral("RECEITAS"), 0, 3, 1});
    conta.exec({10, 41, QStringLiteral("4.1"), QStringLiteral("Multas recebidas"), 1, 3, 2});
    conta.exec({11, 901, QStringLiteral("3.1"), QStringLiteral("Vendas"), 1, 3, 2});
}

// Not a test fixture itself: it has no SetUp or TearDown, so the inheriting class must call the
// two environment methods.
class TelasPlanilhaBase {
protected:
    void preparaAmbiente(Connection &c)
    {
        criaPlanosPlanilha(c);
        Connection::setDefaultConnection(&c);
        m_modulos = std::make_unique<QObject>();
        createFrameworkDataModules(m_modulos.get());
        TfrStatusProcesso::SetVisivel(false);
        hostGlobals().WP_CODIGOUSUARIO = 7;
        registra("TfrGeradorIntegracaoLancContabilPlan", &uGeradorIntegracaoLancContabilPlan_Initialization,
                 &uGeradorIntegracaoLancContabilPlan_Finalization);
        registra("TfrConsultaGeradorIntegracaoLancContabeisPlan",
                 &uConsultaGeradorIntegracaoLancContabeisPlan_Initialization,
                 &uConsultaGeradorIntegracaoLancContabeisPlan_Finalization);
        registra("TfrCadPreparacaoImpLancPlanilha", &uCadPreparacaoImpLancPlanilha_Initialization,
                 &uCadPreparacaoImpLancPlanilha_Finalization);
        registra("TfrConsultaPreparacaoImpPlanilha", &uConsultaPreparacaoImpPlanilha_Initialization,
                 &uConsultaPreparacaoImpPlanilha_Finalization);
    }
    void encerraAmbiente()
    {
        // Reverse order of registration, and only for the screens that registra added.
        for (auto it = m_finais.rbegin(); it != m_finais.rend(); ++it)
            (*it)();
        m_finais.clear();
        m_modulos.reset();
        Connection::setDefaultConnection(nullptr);
    }

    // A workbook whose rows are the given cell texts (no title row).
    QString planilha(const QString &nome, const std::vector<QStringList> &linhas)
    {
        const QString arquivo = m_dir.filePath(nome);
        // Starts at 1 so that even an empty list of rows gives a sheet with one column; otherwise
        // the widest row decides.
        int colunas = 1;
        for (const QStringList &l : linhas)
            colunas = qMax(colunas, int(l.size()));
        XlsxOptions o;
        o.header = false;
        XlsxWriter w(arquivo, o);
        std::vector<ExportColumn> cols(static_cast<size_t>(colunas));
        // The columns get titles, but with the header option off they are not written, so the
        // first given row is row 1 of the sheet.
        for (int c = 0; c < colunas; ++c)
            cols[size_t(c)].title = QStringLiteral("C%1").arg(c + 1);
        w.begin(cols);
        for (const QStringList &l : linhas) {
            // Sized to the widest row, so a shorter one is filled up with null cells: beside a row
            // of 3 texts, a row of 1 gets 2 nulls.
            std::vector<QVariant> celulas(static_cast<size_t>(colunas));
            for (int c = 0; c < l.size(); ++c)
                celulas[size_t(c)] = l[c];
            w.row(celulas);
        }
        // Completes the workbook before its path is returned, so the caller can open it at once.
        w.finish();
        return arquivo;
    }
    // n rows "L<row>C<col>" of k cells.
    QString planilhaNumerada(const QString &nome, int n, int k)
    {
        // Both numbers count from 1: n = 2 and k = 3 give L1C1, L1C2, L1C3 and then L2C1 to L2C3.
        // A test can therefore tell from the text which cell was read.
        std::vector<QStringList> linhas;
        for (int r = 1; r <= n; ++r) {
            QStringList l;
            for (int c = 1; c <= k; ++c)
                l << QStringLiteral("L%1C%2").arg(r).arg(c);
            linhas.push_back(l);
        }
        return planilha(nome, linhas);
    }

    QTemporaryDir m_dir;

private:
    // Skips a name that is already taken and then stores no finalizer, so encerraAmbiente leaves
    // that registration alone.
    void registra(const char *nome, void (*ini)(), void (*fim)())
    {
        if (!ClassRegistry::instance().isRegistered(QString::fromLatin1(nome))) {
            ini();
            m_finais.push_back(fim);
        }
    }

    std::unique_ptr<QObject> m_modulos;
    std::vector<void (*)()> m_finais;
};

} // namespace zorv::test
