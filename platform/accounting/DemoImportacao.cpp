/*
 * Stores the settings with which the sample can import a client's entries from a text file or a
 * spreadsheet. The two layouts say where each field is found, while the exchange plan and the
 * spreadsheet preparation belong to the online plan numbered in demoEncerramento and turn client
 * data into accounts of the sample chart. No step opens a transaction or catches an error, so a
 * failure reaches the caller, who decides what becomes of the rows already inserted.
 */
#include "platform/accounting/DemoImportacao.h"

#include "platform/accounting/DemoDatabase.h"
#include "platform/accounting/DemoEncerramento.h"
#include "platform/db/Sql.h"
#include "platform/importacao/TZORV_TCONFIG_IMP_LANC_PLANMGR.h"
#include "platform/rtl/Excecao.h"

#include <QStringList>

namespace zorv::demoImportacao {

namespace {

// Histories of the sample's history plan the preparation uses.
constexpr int kDemoImportacaoHistRecebimento = 2;
constexpr int kDemoImportacaoHistJuros = 14;

// Searches the chart for the classification and throws when it is missing, so that no setting is
// stored with an account code of zero.
int demoImportacaoConta(const QString &classificacao)
{
    for (const DemoAccount &a : DemoDatabase::chart())
        if (a.classification == classificacao)
            return a.code;
    throw EDatabase(QStringLiteral("A conta %1 não existe no plano da demonstração.").arg(classificacao));
}

void criaLayoutTexto(Connection &c)
{
    // Each field is bound as an expression giving its position in the line, CAMPO(1) for the date
    // up to CAMPO(7) for the document. A change in the order of the values moves a field to
    // another column without any error from the database.
    Sql::exec(c,
              QStringLiteral("INSERT INTO ZORV_TCONFIG_IMP_LANC (BDCODIMPLANC, BDMODELO, BDCOMDELIMITADOR, BDDELIMITADOR, "
                             "BDDATA, BDDEBITO, BDCREDITO, BDVALOR, BDHISTORICO, BDCOMPLEMENTO, BDDOCUMENTO, "
                             "BDLINHA_INICIAL, BDDESCARTAR_LINHAS) VALUES (?, ?, 'TRUE', ';', ?, ?, ?, ?, ?, ?, ?, 1, 0)"),
              {kLayoutTexto, QStringLiteral("Extrato do cliente (;)"), QStringLiteral("CAMPO(1)"),
               QStringLiteral("CAMPO(2)"), QStringLiteral("CAMPO(3)"), QStringLiteral("CAMPO(4)"),
               QStringLiteral("CAMPO(5)"), QStringLiteral("CAMPO(6)"), QStringLiteral("CAMPO(7)")});
}

void criaLayoutPlanilha(Connection &c)
{
    // Column letter -> the field it feeds.
    const std::pair<const char *, int> colunas[] = {
        {"BDA", opData},     {"BDB", opDebito},   {"BDC", opCredito},   {"BDD", opValor},    {"BDE", opHistorico},
        {"BDF", opComplemento}, {"BDG", opDocumento}, {"BDH", opMulta}, {"BDI", opJuros},   {"BDJ", opDesconto},
    };
    // Names, markers and values grow together in the loop and must stay in step. The four fixed
    // values come first, matching the columns written out in the statement: with ten letters that
    // makes 14 values for 14 markers. The 2 is the starting row, below the title.
    QStringList nomes;
    QStringList marcas;
    QVariantList valores{kLayoutPlanilha, QStringLiteral("Planilha do cliente"), 2, 0};
    for (const auto &[coluna, opcao] : colunas) {
        nomes << QString::fromLatin1(coluna);
        marcas << QStringLiteral("?");
        valores << opcao;
    }
    Sql::exec(c,
              QStringLiteral("INSERT INTO ZORV_TCONFIG_IMP_LANC_PLAN (BDCODIMPLANC, BDMODELO, BDLINHA_INICIAL, "
                             "BDDESCARTAR_LINHAS, %1) VALUES (?, ?, ?, ?, %2)")
                  .arg(nomes.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
              valores);
}

void criaPlanoTroca(Connection &c)
{
    Sql::exec(c,
              QStringLiteral("INSERT INTO ZORV_PLANOTROCA_TINTEGRACOES (BDCODPLATROCAINT, BDDESCRICAO, BDCODPLANOONLINE) "
                             "VALUES (?, ?, ?)"),
              {kPlanoTroca, QStringLiteral("Contas do cliente"), demoEncerramento::kPlanoOnline});
    // Only the debit filter and its target are filled, along with BDCTAUNICA 'TRUE'; the credit
    // columns are left out of the statement.
    Sql::exec(c,
              QStringLiteral("INSERT INTO ZORV_PLANOTROCA_TINTACOES (BDCODPLATROCAINT, BDCHAVE, BDCODPLAPADRAO, "
                             "BDCODHIST, BDCODCENTRO, BDCTAUNICA, BDDEBITOFIL, BDACAODEBITO, BDDEBITOACAO) "
                             "VALUES (?, 1, ?, ?, ?, 'TRUE', 'CAIXA', 2, ?)"),
              {kPlanoTroca, DemoDatabase::kChart, DemoDatabase::kHistoryPlan, DemoDatabase::kCostCentrePlan,
               demoImportacaoConta(QStringLiteral("1.1.1.01.001"))});
}

void criaPreparacaoPlanilha(Connection &c)
{
    const int caixa = demoImportacaoConta(QStringLiteral("1.1.1.01.001"));
    const int jurosRecebidos = demoImportacaoConta(QStringLiteral("3.3.1.01.001"));
    const int descontosConcedidos = demoImportacaoConta(QStringLiteral("4.3.1.01.002"));
    // Fines and interest are money received, so both debit cash and credit the interest account. A
    // discount runs the other way, debiting discounts granted and crediting cash. Swapping a pair
    // would reverse the entries built from it.
    Sql::exec(c,
              QStringLiteral("INSERT INTO ZORV_PREPARACAO_IMP_PLANILHA (BDCODPLANOONLINE, BDMULTADEB, BDMULTACRED, "
                             "BDMULTAHIST, BDJUROSDEB, BDJUROSCRED, BDJUROSHIST, BDDESCDEB, BDDESCCRED, BDDESCHIST) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {demoEncerramento::kPlanoOnline, caixa, jurosRecebidos, kDemoImportacaoHistJuros, caixa, jurosRecebidos,
               kDemoImportacaoHistJuros, descontosConcedidos, caixa, kDemoImportacaoHistRecebimento});
}

} // namespace

void cria(Connection &c)
{
    criaLayoutTexto(c);
    // Both layouts have the number 1, which does not clash because each kind is kept in its own
    // table.
    criaLayoutPlanilha(c);
    criaPlanoTroca(c);
    criaPreparacaoPlanilha(c);
}

} // namespace zorv::demoImportacao
