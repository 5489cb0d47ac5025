/*
 * Fills an empty database with a sample set of companies, charts, participants and twelve months
 * of entries. chart() turns the text tables into accounts with codes, createRegisters stores them
 * with the other registers, and entries() looks accounts up by classification to build the
 * postings in memory. create runs these in order inside one transaction, hands the entries to a
 * posting function and then lets the other demo modules add their data. Codes tie the parts
 * together: participants, histories, cost centres and accounts are referred to by numbers that
 * follow from the order of the tables, so reordering a table changes what the entries point at.
 */
#include "platform/accounting/DemoDatabase.h"

#include "platform/accounting/DemoReferencial.h"
#include "platform/accounting/DemoI157.h"
#include "platform/accounting/DemoEncerramento.h"
#include "platform/accounting/DemoImportacao.h"
#include "platform/accounting/DemoExportacaoECD.h"
#include "platform/accounting/DemoSocios.h"
#include "platform/accounting/DemoMigracao.h"
#include "platform/accounting/DemoPlanilhas.h"
#include "platform/accounting/DemoLancamentosAutomaticos.h"
#include "platform/accounting/DemoComplementos.h"
#include "platform/accounting/TTiposLancamentos.h"

#include "platform/db/Sql.h"
#include "platform/db/Transaction.h"
#include "platform/rtl/Documentos.h"
#include "platform/rtl/Periods.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <random>

namespace zorv {

namespace {

// classification;name — synthetic accounts are those with children.
const char *const kChartText = R"CHART(
1;ATIVO
1.1;ATIVO CIRCULANTE
1.1.1;DISPONÍVEL
1.1.1.01;CAIXA
1.1.1.01.001;Caixa Geral
1.1.1.01.002;Fundo Fixo de Caixa
1.1.1.02;BANCOS CONTA MOVIMENTO
1.1.1.02.001;Banco do Brasil S.A.
1.1.1.02.002;Caixa Econômica Federal
1.1.1.02.003;Banco Bradesco S.A.
1.1.1.02.004;Banco Itaú Unibanco S.A.
1.1.1.02.005;Banco Santander S.A.
1.1.1.02.006;Banco Sicoob
1.1.1.03;APLICAÇÕES FINANCEIRAS DE LIQUIDEZ IMEDIATA
1.1.1.03.001;CDB - Banco do Brasil
1.1.1.03.002;Fundo de Renda Fixa - Itaú
1.1.1.03.003;Poupança - Caixa Econômica
1.1.2;CRÉDITOS
1.1.2.01;CLIENTES
1.1.2.01.001;Duplicatas a Receber
1.1.2.01.002;Cartões de Crédito a Receber
1.1.2.01.003;Cheques a Receber
1.1.2.01.004;(-) Perdas Estimadas com Créditos de Liquidação Duvidosa
1.1.2.01.005;(-) Duplicatas Descontadas
1.1.2.02;OUTROS CRÉDITOS
1.1.2.02.001;Adiantamentos a Fornecedores
1.1.2.02.002;Adiantamentos a Empregados
1.1.2.02.003;Adiantamento de Férias
1.1.2.02.004;Adiantamento de 13º Salário
1.1.2.02.005;Empréstimos a Sócios
1.1.2.02.006;Depósitos Judiciais
1.1.2.03;TRIBUTOS A RECUPERAR
1.1.2.03.001;ICMS a Recuperar
1.1.2.03.002;IPI a Recuperar
1.1.2.03.003;PIS a Recuperar
1.1.2.03.004;COFINS a Recuperar
1.1.2.03.005;IRRF a Compensar
1.1.2.03.006;CSLL a Compensar
1.1.2.03.007;IRPJ a Compensar
1.1.2.03.008;INSS a Recuperar
1.1.3;ESTOQUES
1.1.3.01;ESTOQUES
1.1.3.01.001;Mercadorias para Revenda
1.1.3.01.002;Matérias-Primas
1.1.3.01.003;Produtos em Elaboração
1.1.3.01.004;Produtos Acabados
1.1.3.01.005;Materiais de Embalagem
1.1.3.01.006;Materiais de Consumo
1.1.3.01.007;Importações em Andamento
1.1.4;DESPESAS DO EXERCÍCIO SEGUINTE
1.1.4.01;DESPESAS ANTECIPADAS
1.1.4.01.001;Prêmios de Seguros a Apropriar
1.1.4.01.002;Assinaturas e Anuidades a Apropriar
1.1.4.01.003;Aluguéis Pagos Antecipadamente
1.2;ATIVO NÃO CIRCULANTE
1.2.1;REALIZÁVEL A LONGO PRAZO
1.2.1.01;CRÉDITOS A LONGO PRAZO
1.2.1.01.001;Clientes a Longo Prazo
1.2.1.01.002;Empréstimos a Coligadas
1.2.1.01.003;Depósitos Compulsórios
1.2.1.01.004;Tributos Diferidos
1.2.2;INVESTIMENTOS
1.2.2.01;PARTICIPAÇÕES SOCIETÁRIAS
1.2.2.01.001;Participações em Controladas
1.2.2.01.002;Participações em Coligadas
1.2.2.01.003;Outros Investimentos
1.2.2.02;PROPRIEDADES PARA INVESTIMENTO
1.2.2.02.001;Terrenos para Investimento
1.2.2.02.002;Imóveis para Renda
1.2.3;IMOBILIZADO
1.2.3.01;BENS EM OPERAÇÃO
1.2.3.01.001;Terrenos
1.2.3.01.002;Edificações
1.2.3.01.003;Máquinas e Equipamentos
1.2.3.01.004;Móveis e Utensílios
1.2.3.01.005;Veículos
1.2.3.01.006;Equipamentos de Informática
1.2.3.01.007;Instalações
1.2.3.01.008;Ferramentas
1.2.3.02;(-) DEPRECIAÇÃO ACUMULADA
1.2.3.02.001;(-) Depreciação de Edificações
1.2.3.02.002;(-) Depreciação de Máquinas e Equipamentos
1.2.3.02.003;(-) Depreciação de Móveis e Utensílios
1.2.3.02.004;(-) Depreciação de Veículos
1.2.3.02.005;(-) Depreciação de Equipamentos de Informática
1.2.3.02.006;(-) Depreciação de Instalações
1.2.3.03;IMOBILIZADO EM ANDAMENTO
1.2.3.03.001;Construções em Andamento
1.2.3.03.002;Adiantamentos para Imobilizações
1.2.4;INTANGÍVEL
1.2.4.01;BENS INTANGÍVEIS
1.2.4.01.001;Softwares
1.2.4.01.002;Marcas e Patentes
1.2.4.01.003;Fundo de Comércio
1.2.4.02;(-) AMORTIZAÇÃO ACUMULADA
1.2.4.02.001;(-) Amortização de Softwares
1.2.4.02.002;(-) Amortização de Marcas e Patentes
2;PASSIVO
2.1;PASSIVO CIRCULANTE
2.1.1;OBRIGAÇÕES COM FORNECEDORES
2.1.1.01;FORNECEDORES
2.1.1.01.001;Fornecedores Nacionais
2.1.1.01.002;Fornecedores Estrangeiros
2.1.1.01.003;Fretes a Pagar
2.1.2;EMPRÉSTIMOS E FINANCIAMENTOS
2.1.2.01;INSTITUIÇÕES FINANCEIRAS
2.1.2.01.001;Empréstimos Bancários
2.1.2.01.002;Financiamentos de Veículos
2.1.2.01.003;Conta Garantida
2.1.2.01.004;Cartões de Crédito Corporativos
2.1.2.01.005;(-) Encargos Financeiros a Transcorrer
2.1.3;OBRIGAÇÕES TRABALHISTAS E PREVIDENCIÁRIAS
2.1.3.01;OBRIGAÇÕES COM O PESSOAL
2.1.3.01.001;Salários e Ordenados a Pagar
2.1.3.01.002;Pró-Labore a Pagar
2.1.3.01.003;Férias a Pagar
2.1.3.01.004;13º Salário a Pagar
2.1.3.01.005;Rescisões a Pagar
2.1.3.01.006;Pensão Alimentícia a Pagar
2.1.3.02;ENCARGOS SOCIAIS
2.1.3.02.001;INSS a Recolher
2.1.3.02.002;FGTS a Recolher
2.1.3.02.003;Contribuição Sindical a Recolher
2.1.3.02.004;Provisão de INSS sobre Férias
2.1.3.02.005;Provisão de FGTS sobre Férias
2.1.3.02.006;Provisão de INSS sobre 13º Salário
2.1.3.02.007;Provisão de FGTS sobre 13º Salário
2.1.4;OBRIGAÇÕES TRIBUTÁRIAS
2.1.4.01;IMPOSTOS E CONTRIBUIÇÕES A RECOLHER
2.1.4.01.001;Simples Nacional a Recolher
2.1.4.01.002;ICMS a Recolher
2.1.4.01.003;ISS a Recolher
2.1.4.01.004;PIS a Recolher
2.1.4.01.005;COFINS a Recolher
2.1.4.01.006;IRPJ a Recolher
2.1.4.01.007;CSLL a Recolher
2.1.4.01.008;IPI a Recolher
2.1.4.02;RETENÇÕES A RECOLHER
2.1.4.02.001;IRRF sobre Salários a Recolher
2.1.4.02.002;IRRF sobre Serviços de Terceiros a Recolher
2.1.4.02.003;ISS Retido a Recolher
2.1.4.02.004;PIS/COFINS/CSLL Retidos a Recolher
2.1.4.02.005;INSS Retido de Terceiros a Recolher
2.1.4.03;PARCELAMENTOS TRIBUTÁRIOS
2.1.4.03.001;Parcelamento de Tributos Federais
2.1.4.03.002;Parcelamento de ICMS
2.1.5;OUTRAS OBRIGAÇÕES
2.1.5.01;CONTAS A PAGAR
2.1.5.01.001;Aluguéis a Pagar
2.1.5.01.002;Energia Elétrica a Pagar
2.1.5.01.003;Água e Esgoto a Pagar
2.1.5.01.004;Telefone e Internet a Pagar
2.1.5.01.005;Honorários a Pagar
2.1.5.01.006;Adiantamentos de Clientes
2.1.5.02;OBRIGAÇÕES COM SÓCIOS
2.1.5.02.001;Lucros a Distribuir
2.1.5.02.002;Juros sobre o Capital Próprio a Pagar
2.1.5.02.003;Empréstimos de Sócios
2.2;PASSIVO NÃO CIRCULANTE
2.2.1;EXIGÍVEL A LONGO PRAZO
2.2.1.01;EMPRÉSTIMOS E FINANCIAMENTOS A LONGO PRAZO
2.2.1.01.001;Financiamentos Bancários a Longo Prazo
2.2.1.01.002;Financiamentos BNDES
2.2.1.01.003;Parcelamentos Tributários a Longo Prazo
2.2.1.02;OUTRAS OBRIGAÇÕES A LONGO PRAZO
2.2.1.02.001;Mútuos com Partes Relacionadas
2.2.1.02.002;Provisões para Contingências
2.3;PATRIMÔNIO LÍQUIDO
2.3.1;CAPITAL SOCIAL
2.3.1.01;CAPITAL SOCIAL
2.3.1.01.001;Capital Subscrito
2.3.1.01.002;(-) Capital a Integralizar
2.3.2;RESERVAS
2.3.2.01;RESERVAS DE CAPITAL
2.3.2.01.001;Reserva de Ágio na Emissão de Quotas
2.3.2.02;RESERVAS DE LUCROS
2.3.2.02.001;Reserva Legal
2.3.2.02.002;Reserva de Lucros a Realizar
2.3.2.02.003;Reserva para Expansão
2.3.3;AJUSTES DE AVALIAÇÃO PATRIMONIAL
2.3.3.01;AJUSTES DE AVALIAÇÃO PATRIMONIAL
2.3.3.01.001;Ajustes de Avaliação Patrimonial
2.3.4;LUCROS OU PREJUÍZOS ACUMULADOS
2.3.4.01;RESULTADOS ACUMULADOS
2.3.4.01.001;Lucros Acumulados
2.3.4.01.002;(-) Prejuízos Acumulados
2.3.4.01.003;Resultado do Exercício
3;RECEITAS
3.1;RECEITA OPERACIONAL BRUTA
3.1.1;RECEITA DE VENDAS E SERVIÇOS
3.1.1.01;VENDAS DE MERCADORIAS
3.1.1.01.001;Vendas de Mercadorias - Mercado Interno
3.1.1.01.002;Vendas de Mercadorias - Mercado Externo
3.1.1.02;VENDAS DE PRODUTOS
3.1.1.02.001;Vendas de Produtos Industrializados
3.1.1.03;PRESTAÇÃO DE SERVIÇOS
3.1.1.03.001;Receita de Serviços Prestados
3.1.1.03.002;Receita de Locação de Bens Móveis
3.2;DEDUÇÕES DA RECEITA BRUTA
3.2.1;DEDUÇÕES
3.2.1.01;DEVOLUÇÕES E ABATIMENTOS
3.2.1.01.001;(-) Devoluções de Vendas
3.2.1.01.002;(-) Descontos Incondicionais Concedidos
3.2.1.02;TRIBUTOS SOBRE VENDAS
3.2.1.02.001;(-) Simples Nacional
3.2.1.02.002;(-) ICMS sobre Vendas
3.2.1.02.003;(-) ISS sobre Serviços
3.2.1.02.004;(-) PIS sobre Faturamento
3.2.1.02.005;(-) COFINS sobre Faturamento
3.3;OUTRAS RECEITAS OPERACIONAIS
3.3.1;RECEITAS FINANCEIRAS
3.3.1.01;RECEITAS FINANCEIRAS
3.3.1.01.001;Juros Recebidos
3.3.1.01.002;Descontos Obtidos
3.3.1.01.003;Rendimentos de Aplicações Financeiras
3.3.1.01.004;Variações Cambiais Ativas
3.3.2;OUTRAS RECEITAS
3.3.2.01;OUTRAS RECEITAS OPERACIONAIS
3.3.2.01.001;Receita na Venda de Imobilizado
3.3.2.01.002;Recuperação de Despesas
3.3.2.01.003;Aluguéis Recebidos
3.3.2.01.004;Resultado de Equivalência Patrimonial
4;CUSTOS E DESPESAS
4.1;CUSTOS
4.1.1;CUSTO DAS VENDAS
4.1.1.01;CUSTO DAS MERCADORIAS VENDIDAS
4.1.1.01.001;Custo das Mercadorias Vendidas
4.1.1.01.002;Custo dos Produtos Vendidos
4.1.1.01.003;Custo dos Serviços Prestados
4.1.1.02;CUSTOS DE PRODUÇÃO
4.1.1.02.001;Matéria-Prima Consumida
4.1.1.02.002;Mão de Obra Direta
4.1.1.02.003;Energia Elétrica da Produção
4.1.1.02.004;Depreciação da Produção
4.2;DESPESAS OPERACIONAIS
4.2.1;DESPESAS COM PESSOAL
4.2.1.01;REMUNERAÇÕES
4.2.1.01.001;Salários e Ordenados
4.2.1.01.002;Pró-Labore
4.2.1.01.003;Horas Extras
4.2.1.01.004;Férias
4.2.1.01.005;13º Salário
4.2.1.01.006;Indenizações e Aviso Prévio
4.2.1.02;ENCARGOS SOCIAIS
4.2.1.02.001;INSS
4.2.1.02.002;FGTS
4.2.1.02.003;Contribuição Sindical
4.2.1.03;BENEFÍCIOS
4.2.1.03.001;Vale-Transporte
4.2.1.03.002;Vale-Refeição
4.2.1.03.003;Assistência Médica
4.2.1.03.004;Seguro de Vida em Grupo
4.2.1.03.005;Treinamento de Pessoal
4.2.2;DESPESAS ADMINISTRATIVAS
4.2.2.01;OCUPAÇÃO
4.2.2.01.001;Aluguéis e Condomínios
4.2.2.01.002;Energia Elétrica
4.2.2.01.003;Água e Esgoto
4.2.2.01.004;IPTU
4.2.2.01.005;Manutenção e Conservação Predial
4.2.2.02;SERVIÇOS DE TERCEIROS
4.2.2.02.001;Honorários Contábeis
4.2.2.02.002;Honorários Advocatícios
4.2.2.02.003;Serviços de Consultoria
4.2.2.02.004;Serviços de Limpeza
4.2.2.02.005;Serviços de Vigilância
4.2.2.03;GERAIS
4.2.2.03.001;Telefone e Internet
4.2.2.03.002;Material de Escritório
4.2.2.03.003;Material de Limpeza
4.2.2.03.004;Correios e Malotes
4.2.2.03.005;Seguros
4.2.2.03.006;Combustíveis e Lubrificantes
4.2.2.03.007;Manutenção de Veículos
4.2.2.03.008;Viagens e Estadias
4.2.2.03.009;Softwares e Licenças de Uso
4.2.2.03.010;Depreciação e Amortização
4.2.2.03.011;Taxas e Emolumentos
4.2.2.03.012;Despesas Legais e Judiciais
4.2.3;DESPESAS COMERCIAIS
4.2.3.01;VENDAS
4.2.3.01.001;Comissões sobre Vendas
4.2.3.01.002;Propaganda e Publicidade
4.2.3.01.003;Fretes sobre Vendas
4.2.3.01.004;Brindes e Amostras
4.2.3.01.005;Perdas com Créditos Incobráveis
4.2.4;DESPESAS TRIBUTÁRIAS
4.2.4.01;IMPOSTOS E TAXAS
4.2.4.01.001;IOF
4.2.4.01.002;IPVA e Licenciamento
4.2.4.01.003;Multas Fiscais
4.2.4.01.004;Contribuições e Anuidades
4.3;DESPESAS FINANCEIRAS
4.3.1;DESPESAS FINANCEIRAS
4.3.1.01;ENCARGOS FINANCEIROS
4.3.1.01.001;Juros Pagos
4.3.1.01.002;Descontos Concedidos
4.3.1.01.003;Tarifas Bancárias
4.3.1.01.004;Juros sobre Empréstimos e Financiamentos
4.3.1.01.005;Variações Cambiais Passivas
4.3.1.01.006;Multas de Mora
4.4;OUTRAS DESPESAS
4.4.1;OUTRAS DESPESAS OPERACIONAIS
4.4.1.01;OUTRAS DESPESAS
4.4.1.01.001;Custo de Imobilizado Baixado
4.4.1.01.002;Perdas Diversas
4.4.1.01.003;Doações e Patrocínios
4.5;PROVISÕES PARA TRIBUTOS SOBRE O LUCRO
4.5.1;TRIBUTOS SOBRE O LUCRO
4.5.1.01;PROVISÕES
4.5.1.01.001;Provisão para IRPJ
4.5.1.01.002;Provisão para CSLL
5;CONTAS DE COMPENSAÇÃO
5.1;COMPENSAÇÃO
5.1.1;CONTROLES
5.1.1.01;BENS DE TERCEIROS
5.1.1.01.001;Mercadorias em Consignação
5.1.1.01.002;Bens em Comodato
)CHART";

// Accounts added after the chart above was first published: they take the
// next codes, so the codes of the accounts above never change, and sit in
// classification order after their last sibling. The partners' payments use
// them (distribution withholding, interest on equity, agreements).
const char *const kChartAddedText = R"CHART(
1.1.2.03.009;IRRF a Compensar de Sócios
2.1.4.02.006;IRRF sobre Lucros Distribuídos a Recolher
2.1.4.02.007;IRRF sobre Juros s/ Capital Próprio a Recolher
2.1.5.01.007;Convênios e Planos de Saúde a Pagar
2.1.5.02.004;Dividendos a Pagar
2.3.2.02.004;Lucros do Exercício a Distribuir
4.3.1.01.007;Juros sobre o Capital Próprio
1.1.1.03.004;CDB - Banco Santander
1.1.3.01.008;Imóveis a Comercializar
1.2.2.01.004;Investimento na Aurora Logística Ltda
1.2.2.01.005;Mais-Valia do Investimento na Aurora Logística
3.3.1.01.005;Tarifas Bancárias Recebidas
)CHART";

struct Centre {
    int code;
    const char *classification;
    const char *name;
    // 0 marks a heading and 1 a centre that entries may use. It is stored as BDTIPCTA, and the
    // centres picked in entries() are all of kind 1.
    int kind;
};

// The codes are written out because entries() lists them by number in expenseCentres; renumbering
// a centre means changing that list too.
const Centre kCentres[] = {
    {1, "1", "ADMINISTRAÇÃO", 0},   {2, "1.01", "Diretoria", 1},     {3, "1.02", "Financeiro", 1},
    {4, "1.03", "Recursos Humanos", 1}, {5, "1.04", "Tecnologia da Informação", 1},
    {6, "2", "COMERCIAL", 0},       {7, "2.01", "Vendas", 1},        {8, "2.02", "Marketing", 1},
    {9, "3", "OPERAÇÕES", 0},       {10, "3.01", "Logística", 1},    {11, "3.02", "Compras", 1},
    {12, "3.03", "Manutenção", 1},
};

struct History {
    int code;
    const char *text;
};

// The values are the codes stored in HIST_TPHI, counted from 1 (hVenda) to 19 (hCmv). A new one
// belongs at the end, since inserting it earlier would shift the codes of those after it.
enum Hist {
    hVenda = 1, hRecebimento, hCompra, hPagamentoFornecedor, hFolha, hEncargos, hPagamentoSalarios,
    hImposto, hRecolhimentoImposto, hDespesa, hPagamentoDespesa, hTarifa, hRendimento, hJuros, hDeprecicao,
    hAporte, hTransferencia, hServico, hCmv,
};

const History kHistories[] = {
    {hVenda, "Venda de mercadorias conforme nota fiscal"},
    {hRecebimento, "Recebimento de cliente"},
    {hCompra, "Compra de mercadorias conforme nota fiscal"},
    {hPagamentoFornecedor, "Pagamento a fornecedor"},
    {hFolha, "Folha de pagamento do mês"},
    {hEncargos, "Encargos sociais sobre a folha do mês"},
    {hPagamentoSalarios, "Pagamento de salários"},
    {hImposto, "Apuração de tributos do mês"},
    {hRecolhimentoImposto, "Recolhimento de tributos"},
    {hDespesa, "Despesa do mês conforme documento"},
    {hPagamentoDespesa, "Pagamento de despesa"},
    {hTarifa, "Tarifas bancárias do mês"},
    {hRendimento, "Rendimento de aplicação financeira"},
    {hJuros, "Juros sobre atraso de pagamento"},
    {hDeprecicao, "Depreciação do mês"},
    {hAporte, "Integralização de capital pelos sócios"},
    {hTransferencia, "Transferência entre contas bancárias"},
    {hServico, "Prestação de serviços conforme nota fiscal"},
    {hCmv, "Baixa do custo das mercadorias vendidas"},
};

struct Company {
    int code;
    const char *name;
    const char *shortName;
    // Twelve digits, the eight of the company and the four of the establishment; the two check
    // digits are added by completaCnpj when the row is stored. Companies 1 to 3 share the first
    // eight and differ in the last four.
    const char *cnpjBase;
    // Code of the head office, or 0 when the company is one itself. The 0 is stored as NULL, and
    // entries() gives opening capital only to companies with 0.
    int head;
    const char *city;
    const char *uf;
};

const Company kCompanies[] = {
    {1, "Comercial Aurora Ltda", "AURORA MATRIZ", "123456780001", 0, "São Paulo", "SP"},
    {2, "Comercial Aurora Ltda - Filial Campinas", "AURORA CAMPINAS", "123456780002", 1, "Campinas", "SP"},
    {3, "Comercial Aurora Ltda - Filial Santos", "AURORA SANTOS", "123456780003", 1, "Santos", "SP"},
    {4, "Horizonte Serviços Contábeis Ltda", "HORIZONTE", "987654320001", 0, "Belo Horizonte", "MG"},
};

// The position gives the participant code: createRegisters numbers customers 1 to 10, then goes on
// with the suppliers as 11 to 18 and the people as 19 to 21. entries() rebuilds the codes from the
// list sizes, so the order of the three lists matters.
const char *const kCustomers[] = {
    "Supermercado Bom Preço Ltda", "Casa das Ferragens Ltda", "Distribuidora Paulista S.A.", "Mercado Central ME",
    "Lojas Estrela Ltda", "Atacadão do Interior Ltda", "Papelaria Alfa Ltda", "Construtora Horizonte Azul Ltda",
    "Restaurante Sabor Caseiro Ltda", "Farmácia Vida Ltda",
};
// The first five are the ones entries() buys goods from; the last three appear only in payments. A
// supplier added among the first five would push one of them out of the purchases.
const char *const kSuppliers[] = {
    "Indústria de Alimentos Serra Verde S.A.", "Metalúrgica União Ltda", "Transportadora Rápida Ltda",
    "Embalagens Brasil Ltda", "Atacado Nacional de Papel Ltda", "Energia Elétrica Paulista S.A.",
    "Telecomunicações Conecta S.A.", "Imobiliária Centro Ltda",
};
const char *const kPeople[] = {"Maria Aparecida da Silva", "João Carlos Pereira", "Ana Paula Souza"};

} // namespace

// Builds the account list from the two texts in three passes: parse and place each line, index the
// classifications, then mark the accounts that have children. The result is in classification
// order, so its codes do not rise steadily once the added accounts have been slotted in.
std::vector<DemoAccount> DemoDatabase::chart()
{
    std::vector<DemoAccount> out;
    const QStringList lines = QString::fromUtf8(kChartText).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QStringList added = QString::fromUtf8(kChartAddedText).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Numbering runs through both texts without a break, so the first added account gets the count
    // of base lines plus one. Adding a line to the base text would therefore renumber all the
    // added accounts.
    int code = 0;
    for (const QString &line : lines + added) {
        const int sep = line.indexOf(QLatin1Char(';'));
        DemoAccount a;
        a.code = ++code;
        a.classification = line.left(sep).trimmed();
        a.name = line.mid(sep + 1).trimmed();
        // Every account starts as one that takes postings; the last pass changes this to 0 for
        // those that turn out to be parents.
        a.kind = 1;
        const QString top = a.classification.left(1);
        // The group follows the first digit, except that liabilities are split: 2.3 and all below
        // it give 2, while the rest of 2 falls through to 1. So 2.1.1.01.001 is in group 1 and
        // 2.3.1.01.001 in group 2.
        a.group = top == QLatin1String("1")   ? 0
                  : top == QLatin1String("3") ? 3
                  : top == QLatin1String("4") ? 4
                  : top == QLatin1String("5") ? 5
                  : a.classification.startsWith(QLatin1String("2.3")) ? 2
                                                                     : 1;
        // An added account goes after the last account of its parent's subtree.
        const QString parent = a.classification.left(std::max(0, int(a.classification.lastIndexOf(QLatin1Char('.')))));
        auto at = out.end();
        if (a.code > int(lines.size()))
            for (auto it = out.begin(); it != out.end(); ++it)
                if (it->classification == parent || it->classification.startsWith(parent + QLatin1Char('.')))
                    at = it + 1;
        // Inserting can move the whole vector, so the position is worked out afresh for each line
        // and not kept.
        out.insert(at, a);
    }
    // An account with children is synthetic.
    QHash<QString, int> index;
    // The index holds positions, so it can only be built once all the insertions are done.
    for (std::size_t i = 0; i < out.size(); ++i)
        index.insert(out[i].classification, int(i));
    for (const DemoAccount &a : out) {
        const int dot = a.classification.lastIndexOf(QLatin1Char('.'));
        // Each parent must be in the chart itself: for an unknown classification value() returns
        // 0, which is the position of the first account.
        if (dot > 0)
            out[std::size_t(index.value(a.classification.left(dot)))].kind = 0;
    }
    return out;
}

// Only the company register is looked at; rows in other tables do not make the database count as
// filled.
bool DemoDatabase::isEmpty(Connection &c)
{
    return Sql::scalar(c, QStringLiteral("SELECT COUNT(*) FROM TEMPRESAS")).toLongLong() == 0;
}

// Writes the registers that the entries refer to: chart, cost centres, histories, companies,
// participants and the reduced secondary chart. It opens no transaction of its own and does not
// check for existing rows; create does both before calling it.
void DemoDatabase::createRegisters(Connection &c)
{
    Sql::exec(c, QStringLiteral("INSERT INTO TPLANO_PADRAO (BDCODPLAPADRAO, BDNOME, BDAPELIDO) VALUES (?, ?, ?)"),
              {kChart, QStringLiteral("Plano de contas padrão - comércio e serviços"), QStringLiteral("PADRÃO")});
    Sql::Statement acc(c, QStringLiteral("INSERT INTO PLANOS_TPLA (BDCODPLAPADRAO, BDCODTPLA, BDCTALON, BDNOMCTA, BDAPECTA, "
                                         "BDTIPCTA, BDGRUPOCTA, BDNIVEL, BDPARTICIPANTE) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (const DemoAccount &a : chart()) {
        // These two accounts, customers and suppliers, are the ones for which entries() fills in a
        // participant on the matching side. Another account used with a participant there needs
        // the flag here too.
        const bool participant = a.classification == QLatin1String("1.1.2.01.001")
                                 || a.classification == QLatin1String("2.1.1.01.001");
        // The level is the number of dots plus one, so "1" is level 1 and "1.1.2.01.001" is level
        // 5. The short name is cut to 30 characters before it is put in upper case.
        acc.exec({kChart, a.code, a.classification, a.name, a.name.left(30).toUpper(), a.kind, a.group,
                  int(a.classification.count(QLatin1Char('.'))) + 1, participant ? 1 : 0});
    }

    Sql::exec(c, QStringLiteral("INSERT INTO TCENTROS (BDCODCENTRO, BDNOME, BDAPELIDO) VALUES (?, ?, ?)"),
              {kCostCentrePlan, QStringLiteral("Centros de custo por área"), QStringLiteral("ÁREAS")});
    Sql::Statement cc(c, QStringLiteral("INSERT INTO CENTROS_TPCC (BDCODCENTRO, BDCODTPCC, BDCTALON, BDNOMCTA, BDAPECTA, "
                                        "BDTIPCTA, BDNIVEL) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    for (const Centre &ct : kCentres) {
        const QString cls = QString::fromLatin1(ct.classification);
        // As in the chart, dots plus one give the level: "2" is 1 and "2.01" is 2.
        cc.exec({kCostCentrePlan, ct.code, cls, QString::fromUtf8(ct.name), QString::fromUtf8(ct.name).toUpper().left(30),
                 ct.kind, int(cls.count(QLatin1Char('.'))) + 1});
    }

    Sql::exec(c, QStringLiteral("INSERT INTO THIST (BDCODHIST, BDNOME, BDAPELIDO) VALUES (?, ?, ?)"),
              {kHistoryPlan, QStringLiteral("Históricos padrão"), QStringLiteral("PADRÃO")});
    Sql::Statement hist(c, QStringLiteral("INSERT INTO HIST_TPHI (BDCODHIST, BDCODTPHI, BDNOME) VALUES (?, ?, ?)"));
    for (const History &h : kHistories)
        hist.exec({kHistoryPlan, h.code, QString::fromUtf8(h.text)});

    Sql::Statement emp(c, QStringLiteral("INSERT INTO TEMPRESAS (BDCODEMP, BDNOMEMP, BDAPEEMP, BDCNPJEMP, BDCODMATRIZ, "
                                         "BDCODPLAPADRAO, BDCODHIST, BDCODCENTRO, BDCODCENTROS, BDNOMCID, BDSIGLAUF, "
                                         "BDDATAINIATIVEMP) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // All four companies share the same chart, history plan and cost-centre plan, which is what
    // lets entries() use one set of codes for each of them. The cost-centre plan goes into both
    // BDCODCENTRO and BDCODCENTROS.
    for (const Company &co : kCompanies)
        emp.exec({co.code, QString::fromUtf8(co.name), QString::fromUtf8(co.shortName),
                  formataCnpj(completaCnpj(QString::fromLatin1(co.cnpjBase))), co.head ? QVariant(co.head) : QVariant(),
                  kChart, kHistoryPlan, kCostCentrePlan, kCostCentrePlan, QString::fromUtf8(co.city),
                  QString::fromLatin1(co.uf), QStringLiteral("2015-01-01")});

    Sql::Statement ter(c, QStringLiteral("INSERT INTO TTERCEIRO (BDCODTER, BDNOMETER, BDAPELIDOTER, BDCGCTER, BDCODPAIS) "
                                         "VALUES (?, ?, ?, ?, 30)"));
    // One counter runs through the three loops below and is never reset, so the codes are unique
    // and contiguous over customers, suppliers and people.
    int code = 0;
    for (const char *name : kCustomers) {
        ++code;
        // The document number is derived from the code so that each is different and the same on
        // every run: customer 1 gives 45000000 + 1117 = 45001117, then 0001 for the establishment,
        // then the check digits. The short name is the first two words of the name.
        ter.exec({code, QString::fromUtf8(name), QString::fromUtf8(name).section(QLatin1Char(' '), 0, 1).toUpper(),
                  formataCnpj(completaCnpj(QStringLiteral("%1").arg(45000000 + code * 1117, 8, 10, QLatin1Char('0'))
                                           + QStringLiteral("0001")))});
    }
    for (const char *name : kSuppliers) {
        ++code;
        // Another base and step keep suppliers apart from customers: the first supplier has code
        // 11, so 61000000 + 11 * 2039 = 61022429.
        ter.exec({code, QString::fromUtf8(name), QString::fromUtf8(name).section(QLatin1Char(' '), 0, 1).toUpper(),
                  formataCnpj(completaCnpj(QStringLiteral("%1").arg(61000000 + code * 2039, 8, 10, QLatin1Char('0'))
                                           + QStringLiteral("0001")))});
    }
    for (const char *name : kPeople) {
        ++code;
        // People get a CPF, so the base has nine digits before the check digits: code 19 gives
        // 312000000 + 19 * 7919 = 312150461. Only the first word serves as the short name.
        ter.exec({code, QString::fromUtf8(name), QString::fromUtf8(name).section(QLatin1Char(' '), 0, 0).toUpper(),
                  formataCpf(completaCpf(QStringLiteral("%1").arg(312000000 + code * 7919, 9, 10, QLatin1Char('0'))))});
    }
    // The dated participant data the ledger reads, valid from the start.
    Sql::exec(c, QStringLiteral("INSERT INTO TTERCEIRO_REF (BDCODTER, BDREFTER, BDNOMETER, BDAPELIDOTER) "
                                "SELECT BDCODTER, 201501, BDNOMETER, BDAPELIDOTER FROM TTERCEIRO"));

    // A small management chart as secondary chart of the Aurora companies,
    // with part of the chart mapped onto it: the ledger and the trial balance
    // can be printed over it, and the rest shows the question about
    // unmapped accounts.
    Sql::exec(c, QStringLiteral("INSERT INTO TPLANO_SECUNDARIO (BDCODPLAPADRAO_SEC, BDNOME, BDTIPO) VALUES (2, ?, 0)"),
              {QStringLiteral("Plano gerencial resumido")});
    // Each row may name up to two classification prefixes whose accounts it gathers. An empty pair
    // leaves both pointers null and marks the row as a heading. The final dot limits a prefix to
    // what lies below that account.
    const struct {
        int code;
        const char *classification, *name, *mapped[2];
    } secondary[] = {
        {1, "1", "ATIVO", {}},
        {2, "1.1", "Disponibilidades", {"1.1.1."}},
        {3, "1.2", "Créditos", {"1.1.2."}},
        {4, "1.3", "Estoques", {"1.1.3."}},
        {5, "2", "PASSIVO E PATRIMÔNIO LÍQUIDO", {}},
        {6, "2.1", "Fornecedores", {"2.1.1."}},
        {7, "2.2", "Obrigações trabalhistas e tributárias", {"2.1.3.", "2.1.4."}},
        {8, "2.3", "Patrimônio líquido", {"2.3."}},
        {9, "3", "RESULTADO", {}},
        {10, "3.1", "Receitas", {"3."}},
        {11, "3.2", "Custos e despesas", {"4."}},
    };
    // The secondary chart's number 2 is written into this statement, the next one and the insert
    // above; all three have to agree.
    Sql::Statement sec(c, QStringLiteral("INSERT INTO PLANOS_TPLA_SECUNDARIO (BDCODPLAPADRAO_SEC, BDCODTPLA, BDCTALON, "
                                         "BDCTALON_UNICO, BDTIPCTA, BDNOMCTA) VALUES (2, ?, ?, ?, ?, ?)"));
    Sql::Statement prep(c, QStringLiteral("INSERT INTO ZORV_PREPARACAO_TPLA_SECUNDARIO (BDCODEMP, BDCODPLAPADRAO, "
                                          "BDCODPLAPADRAO_SEC, BDCODTPLA, BDCODTPLA_SEC) VALUES (?, ?, 2, ?, ?)"));
    // Taken once and scanned for every prefix, since each call to chart() parses the texts again.
    const std::vector<DemoAccount> accounts = chart();
    for (const auto &s : secondary) {
        const QString cls = QString::fromLatin1(s.classification);
        // A first prefix makes the row an account that can receive mappings (1); without one it is
        // a heading (0). The classification is stored in both BDCTALON and BDCTALON_UNICO.
        sec.exec({s.code, cls, cls, s.mapped[0] ? 1 : 0, QString::fromUtf8(s.name)});
        // A row with one prefix still has a null second pointer, hence the test before it is used.
        // Only accounts of kind 1 are mapped, once for each company except 4. With "2.1.3." and
        // "2.1.4." on row 7, an account such as 2.1.4.01.001 gets three mappings to it, while
        // 2.1.2 and 1.2 match no prefix and stay unmapped.
        for (const char *prefix : s.mapped)
            for (const DemoAccount &a : accounts)
                if (prefix && a.kind == 1 && a.classification.startsWith(QLatin1String(prefix)))
                    for (const Company &co : kCompanies)
                        if (co.code != 4)
                            prep.exec({co.code, kChart, a.code, s.code});
    }
}

// Builds the entries of the twelve months ending in lastMonth (year and month as yyyymm) without
// touching the database. Each month brings 390 random entries and 43 fixed ones over the four
// companies, so with the two capital entries the result has 12 * 433 + 2 = 5198. They are grouped
// by month and company, and within a group the dates are not sorted.
std::vector<Lancamento> DemoDatabase::entries(int lastMonth)
{
    QHash<QString, int> code;
    for (const DemoAccount &a : chart())
        code.insert(a.classification, a.code);
    // An unknown classification gives 0 and no error, so every code passed in must be spelled
    // exactly as in the chart texts.
    auto acc = [&](const char *cls) { return code.value(QString::fromLatin1(cls)); };

    const int customers = int(std::size(kCustomers));
    const int suppliers = int(std::size(kSuppliers));
    // The seed depends only on lastMonth, so the same month always yields the same entries. Values
    // are taken from the generator with a remainder, because its sequence is fixed by the C++
    // standard while the library's distributions may differ between platforms. Any draw added or
    // removed changes everything drawn after it.
    std::mt19937 rng(20240131u + unsigned(lastMonth));
    // Gives 0 to n - 1; n must be above zero.
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    auto money = [&](int minReais, int maxReais) {
        // Both limits can occur: money(80, 350) is 8000 cents plus 0 to 27000, thus 80.00 to
        // 350.00. Working in whole cents avoids rounding.
        const int cents = minReais * 100 + pick((maxReais - minReais) * 100 + 1);
        return Currency::fromCents(cents);
    };
    // Holds only centres that take postings; the headings 1, 6 and 9 are left out. The draws below
    // use 9, the length of this list.
    const int expenseCentres[] = {2, 3, 4, 5, 7, 8, 10, 11, 12};
    // The debit side split 60/40 over two cost centres of the company's plan.
    auto splitsOf = [&](const Currency &value) {
        std::vector<RateioCentroCusto> s;
        const int a = expenseCentres[pick(9)];
        int b = expenseCentres[pick(9)];
        // The two lines must name different centres. On a repeat the second becomes 2, or 3 when
        // the first already is 2: a double 7 gives 7 and 2, a double 2 gives 2 and 3.
        if (b == a)
            b = a == 2 ? 3 : 2;
        // Only the first part is rounded; the second is what remains, so the two always add up to
        // the entry's value. If 100.01 gives a first part of 60.01, the second is 40.00.
        const Currency part = TNumeric_QZM::GetArredonda(value * 0.6, 2);
        s.push_back({0, 0, a, part, 60.0});
        s.push_back({0, 0, b, value - part, 40.0});
        return s;
    };

    std::vector<Lancamento> out;
    // Eleven months back plus the last one make twelve: 202412 starts at 202401, and 202403 starts
    // at 202304.
    const int firstMonth = incMonth(lastMonth, -11);
    // Runs on over all companies and months, so no two random entries share a document number; the
    // first is 1001. The fixed entries take none.
    int doc = 1000;
    for (int m = firstMonth; m <= lastMonth; m = incMonth(m, 1)) {
        const QDate first = firstDayOfMonth(m);
        const int days = first.daysInMonth();
        // Days past the end of the month fall on its last day, so day(31) is the 28th or 29th in
        // February. This lets the fixed entries ask for 31 to mean the month's end.
        auto day = [&](int d) { return first.addDays(std::min(d, days) - 1); };
        for (const Company &co : kCompanies) {
            const bool head = co.code == 1;
            const bool services = co.code == 4;
            const int volume = head ? 150 : services ? 100 : 70;
            const QString ref = refComBarras(m);
            for (int i = 0; i < volume; ++i) {
                Lancamento e;
                e.empresa = co.code;
                e.data = day(1 + pick(days));
                e.documento = QString::number(++doc);
                // One draw of 0 to 99 sets the kind by range: below 30 a sale, up to 54 a receipt,
                // up to 69 a purchase, up to 81 a payment to a supplier, and the last 18 values an
                // expense. Company 4 buys no goods, so its 55 to 69 fall through to the payments,
                // which then take 27 of 100.
                const int kind = pick(100);
                if (kind < 30) { // a sale on credit
                    // Participant codes start at 1 while the list starts at 0, so the receipt
                    // below takes the name at cust - 1.
                    const int cust = 1 + pick(customers);
                    e.debito = acc("1.1.2.01.001");
                    e.terceiroDebito = cust;
                    e.credito = services ? acc("3.1.1.03.001") : acc("3.1.1.01.001");
                    e.valor = money(300, 25000);
                    e.historico = services ? hServico : hVenda;
                    e.complemento = QStringLiteral("NF %1").arg(e.documento);
                } else if (kind < 55) { // a receipt
                    const int cust = 1 + pick(customers);
                    e.debito = acc(pick(2) ? "1.1.1.02.001" : "1.1.1.02.003");
                    e.credito = acc("1.1.2.01.001");
                    e.terceiroCredito = cust;
                    e.valor = money(300, 20000);
                    e.historico = hRecebimento;
                    e.complemento = QString::fromUtf8(kCustomers[cust - 1]);
                } else if (kind < 70 && !services) { // a purchase
                    // Supplier codes follow the customers': with ten of them this gives 11 to 15,
                    // the first five of kSuppliers.
                    const int sup = customers + 1 + pick(5);
                    e.debito = acc("1.1.3.01.001");
                    e.credito = acc("2.1.1.01.001");
                    e.terceiroCredito = sup;
                    e.valor = money(500, 18000);
                    e.historico = hCompra;
                    e.complemento = QStringLiteral("NF %1").arg(e.documento);
                } else if (kind < 82) { // paying a supplier
                    // Payments draw from all eight suppliers, codes 11 to 18, independently of the
                    // purchases, so a supplier can be paid without having sold anything in the
                    // sample.
                    const int sup = customers + 1 + pick(suppliers);
                    e.debito = acc("2.1.1.01.001");
                    e.terceiroDebito = sup;
                    e.credito = acc("1.1.1.02.001");
                    e.valor = money(500, 15000);
                    e.historico = hPagamentoFornecedor;
                    // Turns the code back into a list position: 13 - 10 - 1 = 2, the third
                    // supplier.
                    e.complemento = QString::fromUtf8(kSuppliers[sup - customers - 1]);
                } else { // an administrative expense with its cost centres
                    static const char *const expenses[] = {"4.2.2.01.002", "4.2.2.01.003", "4.2.2.03.001", "4.2.2.03.002",
                                                           "4.2.2.03.006", "4.2.2.03.007", "4.2.2.02.001", "4.2.3.01.002",
                                                           "4.2.2.03.009", "4.2.2.01.005"};
                    e.debito = acc(expenses[pick(int(std::size(expenses)))]);
                    e.credito = acc("1.1.1.02.001");
                    e.valor = money(80, 4500);
                    e.historico = hDespesa;
                    e.complemento = QStringLiteral("Doc. %1 ref. %2").arg(e.documento, ref);
                    // Comes after the value has been drawn, because the split is worked out from
                    // it.
                    e.rateios = splitsOf(e.valor);
                }
                out.push_back(e);
            }
            // The month's fixed entries.
            auto fixed = [&](const char *deb, const char *cre, int minR, int maxR, int hist, int d, bool split) {
                Lancamento e;
                e.empresa = co.code;
                // Unlike the random entries, the day is given by the caller and cut to the month's
                // length by day().
                e.data = day(d);
                e.debito = acc(deb);
                e.credito = acc(cre);
                e.valor = money(minR, maxR);
                e.historico = hist;
                e.complemento = QStringLiteral("ref. %1").arg(ref);
                // Only the salary and payroll charge entries ask for a split; the other fixed
                // entries pass false and carry no cost centres.
                if (split)
                    e.rateios = splitsOf(e.valor);
                out.push_back(e);
            };
            // Company 1 gets three times the amounts of the others where the limits are
            // multiplied: salaries are 54000 to 66000 there and 18000 to 22000 elsewhere. Bank
            // fees, investment income and depreciation have the same limits everywhere.
            const int scale = head ? 3 : 1;
            fixed("4.2.1.01.001", "2.1.3.01.001", 18000 * scale, 22000 * scale, hFolha, 31, true);
            fixed("4.2.1.02.001", "2.1.3.02.001", 4000 * scale, 5000 * scale, hEncargos, 31, true);
            fixed("4.2.1.02.002", "2.1.3.02.002", 1400 * scale, 1800 * scale, hEncargos, 31, true);
            // Payments are drawn apart from the amounts booked as due, so the liability accounts
            // keep a balance instead of closing at zero.
            fixed("2.1.3.01.001", "1.1.1.02.001", 15000 * scale, 19000 * scale, hPagamentoSalarios, 5, false);
            fixed("2.1.3.02.001", "1.1.1.02.001", 3500 * scale, 4500 * scale, hRecolhimentoImposto, 20, false);
            fixed("3.2.1.02.001", "2.1.4.01.001", 3000 * scale, 9000 * scale, hImposto, 31, false);
            fixed("2.1.4.01.001", "1.1.1.02.001", 3000 * scale, 8000 * scale, hRecolhimentoImposto, 20, false);
            fixed("4.3.1.01.003", "1.1.1.02.001", 80, 350, hTarifa, 31, false);
            fixed("1.1.1.03.001", "3.3.1.01.003", 150, 1200, hRendimento, 31, false);
            fixed("4.2.2.03.010", "1.2.3.02.004", 900, 1300, hDeprecicao, 31, false);
            // Company 4 neither buys goods nor credits goods sales, so it has no stock to write
            // off.
            if (!services)
                fixed("4.1.1.01.001", "1.1.3.01.001", 20000 * scale, 60000 * scale, hCmv, 31, false);
        }
    }
    // Opening capital at the start of the year, so the books start funded.
    for (const Company &co : kCompanies) {
        // Branches have a head office code and are skipped, which leaves companies 1 and 4.
        if (co.head)
            continue;
        Lancamento e;
        e.empresa = co.code;
        e.data = firstDayOfMonth(firstMonth);
        e.debito = acc("1.1.1.02.001");
        e.credito = acc("2.3.1.01.001");
        e.valor = Currency(co.code == 1 ? 500000 : 200000);
        e.historico = hAporte;
        // Placed in front so that the capital comes before any other entry when the list is posted
        // in order. As each one goes to the start, company 4's ends up ahead of company 1's.
        out.insert(out.begin(), e);
    }
    return out;
}

// Runs the whole creation with a given posting function, which lets a caller replace the way the
// entries are stored. lastMonth 0 means the current month.
void DemoDatabase::create(Connection &c, const PostEntries &postEntries, int lastMonth)
{
    if (!lastMonth)
        lastMonth = anoMes(QDate::currentDate());
    // Opened before the check for companies, so the check and all the writes belong to the same
    // transaction.
    Transaction tx(c);
    if (!isEmpty(c))
        throw EDatabase("O banco de dados já tem empresas cadastradas; a demonstração só é criada em um banco vazio.");
    // Comes first because the posted entries and the later steps refer to accounts, companies and
    // participants by code; demoComplementos, for one, updates account rows written here.
    createRegisters(c);
    // The integer division leaves the year: 202412 / 100 = 2024.
    DemoReferencial::create(c, lastMonth / 100);
    TTiposLancamentos::AtualizaTabela(c);
    std::vector<Lancamento> year = entries(lastMonth);
    // The list is passed as a non-const reference, so the posting function may change the entries
    // it receives.
    postEntries(c, year);
    demoI157::criaPreparacao(c, lastMonth);
    demoEncerramento::criaPreparacao(c);
    demoExportacaoECD::cria(c, lastMonth);
    demoImportacao::cria(c);
    demoSocios::cria(c, lastMonth);
    demoMigracao::cria(c, lastMonth);
    demoPlanilhas::cria(c, lastMonth);
    demoLancamentosAutomaticos::cria(c, lastMonth);
    demoComplementos::cria(c);
    // Reached only when every step above has returned normally; an exception from any of them
    // leaves the function without this commit.
    tx.commit();
}

// The default way to store the entries: the program's own entry manager takes the whole list as
// one batch.
void DemoDatabase::postEntries(Connection &c, std::vector<Lancamento> &entries)
{
    TLancamentoMGR mgr(nullptr);
    // The manager must work on the caller's connection, set before the batch runs, so that the
    // postings fall within the transaction opened by create.
    mgr.SetConnection(&c);
    mgr.LancarLote(entries);
}

// The three arguments select the other overload, so this is no recursion; it only supplies the
// default posting function.
void DemoDatabase::create(Connection &c, int lastMonth) { create(c, &DemoDatabase::postEntries, lastMonth); }

} // namespace zorv
