/*
 * Prepares the sample head office for the entry complements by flagging accounts, linking the
 * goodwill to its investment, mapping the bank fees onto a secondary chart and registering a
 * development where its table exists. cria first resolves five classifications to account codes
 * through DemoDatabase::chart(), so a missing account throws before anything is written. The later
 * updates change account and company rows that must already be stored, which is why
 * DemoDatabase::create calls it after createRegisters. The codes found are returned together with
 * a flag for the optional real-estate part.
 */
#include "platform/accounting/DemoComplementos.h"

#include "platform/accounting/DemoDatabase.h"
#include "platform/db/SchemaInfo.h"
#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"

namespace zorv::demoComplementos {

namespace {

int demoComplementosConta(const char *classificacao)
{
    for (const DemoAccount &a : DemoDatabase::chart())
        if (a.classification == QLatin1String(classificacao))
            return a.code;
    throw EDatabase(QStringLiteral("Conta %1 não encontrada no plano de demonstração.").arg(QLatin1String(classificacao)));
}

// A table counts as present when the schema lists at least one column for it, so the caller can
// skip optional tables without running a statement that would fail.
bool demoComplementosTabela(Connection &c, const char *tabela)
{
    return !SchemaInfo::columns(c, QString::fromLatin1(tabela)).empty();
}

} // namespace

DemoComplementosCriada cria(Connection &c)
{
    Transaction tx(c);
    DemoComplementosCriada out;
    const int plano = DemoDatabase::kChart;
    out.aplicacao = demoComplementosConta(kContaAplicacao);
    out.imoveis = demoComplementosConta(kContaImoveis);
    out.investimento = demoComplementosConta(kContaInvestimento);
    out.maisValia = demoComplementosConta(kContaMaisValia);
    out.tarifas = demoComplementosConta(kContaTarifas);

    // A column name can't be bound to a "?", so it is written into the text, while the chart and
    // the account stay bound values.
    auto marca = [&](int conta, const char *coluna) {
        // The column comes from the fixed list of this function's callers.
        Sql::exec(c, QStringLiteral("UPDATE PLANOS_TPLA SET %1 = 'TRUE' WHERE BDCODPLAPADRAO = ? AND BDCODTPLA = ?")
                         .arg(QLatin1String(coluna)),
                  {plano, conta});
    };
    marca(out.aplicacao, "BDAPLIFIN");
    marca(out.investimento, "BDCONTAMEP");
    marca(out.imoveis, "BDCTAEMPREENDIMENTOSIMOB");
    // The link is kept on the goodwill's own row: 1.2.2.01.005 receives the code of 1.2.2.01.004
    // as its parent account, plus the nature.
    Sql::exec(c, QStringLiteral("UPDATE PLANOS_TPLA SET BDCODSUBCONTA = ?, BDCODNATSUBCONTA = ? WHERE BDCODPLAPADRAO = ? AND "
                                "BDCODTPLA = ?"),
              {out.investimento, kNaturezaMaisValia, plano, out.maisValia});
    // The nature, unless the natures register already has it.
    if (Sql::scalar(c, QStringLiteral("SELECT COUNT(*) FROM TNATSUBCONTA_ECD WHERE BDCODNATSUBCONTA = ?"),
                    {kNaturezaMaisValia})
            .toInt() == 0)
        Sql::exec(c, QStringLiteral("INSERT INTO TNATSUBCONTA_ECD (BDCODNATSUBCONTA, BDDESCRICAO, BDCODEXP) VALUES (?, ?, ?)"),
                  {kNaturezaMaisValia, QStringLiteral("Mais-valia de investimento avaliado por equivalência patrimonial"),
                   QString::number(kCodExpMaisValia)});

    // The financial institutions' chart: only what the bank fees need.
    Sql::exec(c, QStringLiteral("INSERT INTO TPLANO_SECUNDARIO (BDCODPLAPADRAO_SEC, BDNOME, BDTIPO) VALUES (?, ?, 1)"),
              {kPlanoCosif, QStringLiteral("Plano contábil das instituições financeiras")});
    // The two headings are stored with BDTIPCTA 0 and the account that receives the mapping with
    // 1. Their codes 1 and 2 are written out here, so kContaCosif must differ from both within
    // this chart.
    Sql::Statement sec(c, QStringLiteral("INSERT INTO PLANOS_TPLA_SECUNDARIO (BDCODPLAPADRAO_SEC, BDCODTPLA, BDCTALON, "
                                         "BDCTALON_UNICO, BDTIPCTA, BDNOMCTA, BDANOINIVALCOSIF) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    sec.exec({kPlanoCosif, 1, QStringLiteral("7"), QStringLiteral("7"), 0, QStringLiteral("CONTAS DE RESULTADO CREDORAS"),
              kAnoInicioCosif});
    sec.exec({kPlanoCosif, 2, QStringLiteral("7.1"), QStringLiteral("7.1"), 0, QStringLiteral("RECEITAS OPERACIONAIS"),
              kAnoInicioCosif});
    sec.exec({kPlanoCosif, kContaCosif, QString::fromLatin1(kCtalonCosif), QString::fromLatin1(kCtalonCosif), 1,
              QStringLiteral("Rendas de Tarifas Bancárias"), kAnoInicioCosif});
    // Only company 1 is mapped here. createRegisters writes its own mappings under secondary chart
    // 2, so the same account can have a target in each chart.
    Sql::exec(c, QStringLiteral("INSERT INTO ZORV_PREPARACAO_TPLA_SECUNDARIO (BDCODEMP, BDCODPLAPADRAO, BDCODPLAPADRAO_SEC, "
                                "BDCODTPLA, BDCODTPLA_SEC) VALUES (?, ?, ?, ?, ?)"),
              {kEmpresa, plano, kPlanoCosif, out.tarifas, kContaCosif});

    // The developments belong to the real-estate subsystem; a database
    // without its register keeps the head office a plain company.
    if (demoComplementosTabela(c, "QJF_EMP_TCADEMPREENDIMENTO")) {
        Sql::exec(c, QStringLiteral("INSERT INTO QJF_EMP_TCADEMPREENDIMENTO (BDCODEMP, BDCODEMPREENDIMENTO, BDNOMEEMPRE) "
                                    "VALUES (?, ?, ?)"),
                  {kEmpresa, kEmpreendimento, QString::fromUtf8(kNomeEmpreendimento)});
        // The unit is nested in the development's branch because its row carries the development's
        // code; its own table may still be absent.
        if (demoComplementosTabela(c, "QJF_BASE_TCADUNIDIMOBILIARIA"))
            Sql::exec(c, QStringLiteral("INSERT INTO QJF_BASE_TCADUNIDIMOBILIARIA (BDCODEMP, BDCODEMPREENDIMENTO, "
                                        "BDCODIGOUNIIMOB, BDDESCRICAO) VALUES (?, ?, ?, ?)"),
                      {kEmpresa, kEmpreendimento, kUnidade, QString::fromUtf8(kDescricaoUnidade)});
        // Setting the flag inside this branch keeps the company from being marked a developer
        // while no development is registered for it.
        Sql::exec(c, QStringLiteral("UPDATE TEMPRESAS SET BDINCORPORADORAS = 'TRUE' WHERE BDCODEMP = ?"), {kEmpresa});
        out.empreendimento = true;
    }
    tx.commit();
    return out;
}

} // namespace zorv::demoComplementos
