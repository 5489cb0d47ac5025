#pragma once
// The services company (ServicosFixture: plan 10, company 1 with branch 4,
// history plan 7, user 3) with what an unattended closing needs: equity
// accounts for the result (31 counterpart, 32 retained profits, 33
// accumulated losses), online plan 70 on company 1 and its ordinary closing
// preparation. While a test runs, messages go to the task dialog service
// (a question or an error raises), as in the scheduler.

#include "tests/platform/accounting/ServicosFixture.h"

#include "platform/accounting/FrameworkDataModules.h"
#include "platform/db/Dialect.h"
#include "platform/services/Dialogs.h"
#include "platform/ui/TfrStatusProcesso.h"

#include <initializer_list>

namespace zorv::test {

enum : int {
    kPatrimonio = 8,  // 3   synthetic, equity
    kResultado = 31,  // 3.1 the closing's counterpart
    kLucros = 32,     // 3.2 retained profits
    kPrejuizos = 33,  // 3.3 accumulated losses
};
constexpr int kPlanoOnline = 70;

class AutoThreadEncTest : public ServicosTest {
protected:
    void SetUp() override
    {
        ServicosTest::SetUp();
        Connection &c = conn();
        for (const auto &[code, cl, name, kind] :
             {std::tuple{8, "3", "Patrimônio líquido", 0}, std::tuple{31, "3.1", "Resultado do exercício", 1},
              std::tuple{32, "3.2", "Lucros acumulados", 1}, std::tuple{33, "3.3", "Prejuízos acumulados", 1}})
            Sql::exec(c,
                      QStringLiteral("INSERT INTO PLANOS_TPLA (BDCODPLAPADRAO, BDCODTPLA, BDCTALON, BDNOMCTA, BDTIPCTA, "
                                     "BDGRUPOCTA, BDNIVEL, BDPARTICIPANTE) VALUES (10, ?, ?, ?, ?, 2, ?, 0)"),
                      {code, QString::fromUtf8(cl), QString::fromUtf8(name), kind,
                       int(QString::fromUtf8(cl).count(QLatin1Char('.'))) + 1});
        Sql::exec(c, QStringLiteral("INSERT INTO TPLANO_CONF_ONLINE (BDCODPLANOONLINE, BDDESCRICAO, BDCODPLAPADRAO) "
                                    "VALUES (?, 'Configuração do teste', 10)"),
                  {kPlanoOnline});
        Sql::exec(c, QStringLiteral("UPDATE TEMPRESAS SET BDCODPLANOONLINE = ? WHERE BDCODEMP IN (1, 4)"), {kPlanoOnline});
        m_modulos = std::make_unique<QObject>();
        createFrameworkDataModules(m_modulos.get());
        TfrStatusProcesso::SetVisivel(false);
        m_dialogosDoTeste = setDialogService(std::make_unique<TaskDialogs>());
    }
    void TearDown() override
    {
        setDialogService(std::move(m_dialogosDoTeste));
        m_modulos.reset();
        ServicosTest::TearDown();
    }

    // The ordinary preparation rows of the kinds given (0 annual, 1-4 the
    // quarters, 5 monthly): counterpart 31, history 1, the result moved to
    // 32 or 33 with history 2.
    void preparaPlanoOnline(std::initializer_list<int> tipos)
    {
        for (int tipo : tipos)
            Sql::exec(conn(),
                      QStringLiteral("INSERT INTO ZORV_EMPRESAS_TENCEXE_PREP (BDCODPLANOONLINE, BDCHAVEZER, BDTIPO, "
                                     "BDPRINCIPAL, BDCODPLAPADRAO, BDCODHIST, BDCODTPLA, BDCODTPHI, BDCOMPL, BDLOTE, BDCP, "
                                     "BDTRANSPL, BDPLCTALUCRO, BDPLCTAPREJUIZO, BDPLHIST, BDPLCOMPL, BDPLLOTE) "
                                     "VALUES (?, ?, ?, ?, 10, 7, ?, 1, 'Encerramento', '', 'TRUE', 'TRUE', ?, ?, 2, "
                                     "'Transferência do resultado', '')"),
                      {kPlanoOnline, tipo + 1, tipo, tipo == 0 ? 0 : 1, kResultado, kLucros, kPrejuizos});
    }

    // March 2024 of company 1: sales of 100,00 and rent of 40,00 paid in
    // cash, each in its SPED transaction unless told otherwise.
    void lancamentosDeMarco(bool comTransacao = true)
    {
        lanca(1, QDate(2024, 3, 10), kCaixa, kVendas, "100,00", comTransacao ? 1 : 0);
        lanca(1, QDate(2024, 3, 15), kAluguel, kCaixa, "40,00", comTransacao ? 2 : 0);
    }

    int contaZeramentos(int empresa = 1)
    {
        return Sql::scalar(conn(), QStringLiteral("SELECT COUNT(*) FROM ZORV_EMPRESAS_TENCEXE WHERE BDCODEMP = ?"), {empresa})
            .toInt();
    }

    // Debits minus credits of the account in company 1's fiscal books (0
    // and 1) up to the day, from the entries.
    Currency saldoAte(int conta, const QDate &dia)
    {
        const QVariant v = Sql::scalar(
            conn(),
            QStringLiteral("SELECT COALESCE(SUM(CASE WHEN BDDEBITO = ? THEN BDVALOR ELSE 0 END), 0) - "
                           "COALESCE(SUM(CASE WHEN BDCREDITO = ? THEN BDVALOR ELSE 0 END), 0) FROM ZORV_EMPRESAS_TLAN "
                           "WHERE BDCODEMP = 1 AND BDDATA <= ? AND COALESCE(BDCONTABILIZACAO, 0) IN (0, 1)"),
            {conta, conta, Dialect::dateValue(dia)});
        return Currency::fromRaw(v.toLongLong());
    }

private:
    std::unique_ptr<DialogService> m_dialogosDoTeste;
    std::unique_ptr<QObject> m_modulos;
};

} // namespace zorv::test
