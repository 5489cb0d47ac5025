-- The referential charts of the ECD and the ECF and the mapping of each
-- chart of accounts onto them.
--
-- TPLANO_PADRAO_ECF: the referential plans, one per kind of legal entity.
-- BDCODPLAPADRAOREF is the plan's position in the list the screens offer
-- (item index + 1) and BDCODEXP the code the files carry (0000.COD_PLAN_REF);
-- both run 1 to 10 in the files' order. The taxation check of the
-- preparation screen finds its plans by BDNOME: keep these names.
CREATE TABLE IF NOT EXISTS TPLANO_PADRAO_ECF (
  BDCODPLAPADRAOREF INTEGER      NOT NULL,
  BDNOME            VARCHAR(100) NOT NULL,
  BDAPELIDO         VARCHAR(30),
  BDCODEXP          INTEGER      NOT NULL,
  CONSTRAINT PK_TPLANO_PADRAO_ECF PRIMARY KEY (BDCODPLAPADRAOREF)
);

INSERT INTO TPLANO_PADRAO_ECF (BDCODPLAPADRAOREF, BDNOME, BDAPELIDO, BDCODEXP) VALUES
  (1, 'PJ em Geral', 'PJ GERAL', 1),
  (2, 'PJ em Geral - Lucro Presumido', 'PJ GERAL LP', 2),
  (3, 'Financeiras', 'FINANCEIRAS', 3),
  (4, 'Seguradoras', 'SEGURADORAS', 4),
  (5, 'Imunes e isentas em geral', 'IMUNES ISENTAS', 5),
  (6, 'Financeiras - Imunes e Isentas', 'FINANC. IMUNES', 6),
  (7, 'Seguradoras - Imunes e Isentas', 'SEGUR. IMUNES', 7),
  (8, 'Entidades Fechadas de Previdência Complementar', 'EFPC', 8),
  (9, 'Partidos Políticos', 'PARTIDOS', 9),
  (10, 'Financeiras - Lucro Presumido', 'FINANCEIRAS LP', 10);

-- The referential groups an account is mapped to. BDCODGRUPOCTA is the
-- internal code the mapping stores, BDCODGRUPOCTAEXP the code written in
-- the files ("01" … "05", "09"). Groups 05 and 09 take no referential
-- account.
CREATE TABLE IF NOT EXISTS TGRUPOCTA_ECF (
  BDCODGRUPOCTA    INTEGER     NOT NULL,
  BDNOME           VARCHAR(60) NOT NULL,
  BDCODGRUPOCTAEXP INTEGER     NOT NULL,
  CONSTRAINT PK_TGRUPOCTA_ECF PRIMARY KEY (BDCODGRUPOCTA)
);

INSERT INTO TGRUPOCTA_ECF (BDCODGRUPOCTA, BDNOME, BDCODGRUPOCTAEXP) VALUES
  (1, 'Ativo', 1),
  (2, 'Passivo', 2),
  (3, 'Patrimônio Líquido', 3),
  (4, 'Contas de Resultado', 4),
  (5, 'Contas Compensação', 5),
  (6, 'Outras', 9);

-- The accounts of the referential plans. BDCODTPLAREF is the account's code
-- within its plan (what a mapping stores and the user types), BDCTALON its
-- classification (what the files carry), BDTIPCTA 0 synthetic / 1 analytic,
-- BDGRPCTA its referential group. An account is valid from the year
-- BDANOINIVALIDADE on and, when the government inactivated it, up to
-- BDDTFIMVALIDADE, whose year BDANOFIMVALIDADE repeats so that the validity
-- in a year is one integer comparison on both databases.
--
-- The rows below are a representative part of the plans 1 and 2 (assets,
-- liabilities, equity, result and the rural activities), enough to map a
-- commerce and services chart; the whole government chart is data loaded
-- into this table, not shipped with the schema.
CREATE TABLE IF NOT EXISTS PLANOS_TPLA_ECF_PADRAO (
  BDCODPLAPADRAOREF INTEGER      NOT NULL,
  BDCODTPLAREF      INTEGER      NOT NULL,
  BDCTALON          VARCHAR(40)  NOT NULL,
  BDNOMCTA          VARCHAR(200) NOT NULL,
  BDTIPCTA          INTEGER      DEFAULT 1 NOT NULL,
  BDGRPCTA          INTEGER      NOT NULL,
  BDANOINIVALIDADE  INTEGER      DEFAULT 2014 NOT NULL,
  BDANOFIMVALIDADE  INTEGER,
  BDDTFIMVALIDADE   DATE,
  CONSTRAINT PK_PLANOS_TPLA_ECF_PADRAO PRIMARY KEY (BDCODPLAPADRAOREF, BDCODTPLAREF),
  CONSTRAINT CK_PLANOS_TPLA_ECF_PADRAO_TIPO CHECK (BDTIPCTA IN (0, 1)),
  CONSTRAINT CK_PLANOS_TPLA_ECF_PADRAO_FIM CHECK ((BDANOFIMVALIDADE IS NULL) = (BDDTFIMVALIDADE IS NULL))
);

CREATE INDEX IF NOT EXISTS IX_PLANOS_TPLA_ECF_PADRAO_CTALON ON PLANOS_TPLA_ECF_PADRAO (BDCODPLAPADRAOREF, BDCTALON);

INSERT INTO PLANOS_TPLA_ECF_PADRAO (BDCODPLAPADRAOREF, BDCODTPLAREF, BDCTALON, BDNOMCTA, BDTIPCTA, BDGRPCTA,
                                    BDANOINIVALIDADE, BDANOFIMVALIDADE, BDDTFIMVALIDADE) VALUES
  (1, 1, '1', 'ATIVO', 0, 1, 2014, NULL, NULL),
  (1, 2, '1.01', 'ATIVO CIRCULANTE', 0, 1, 2014, NULL, NULL),
  (1, 3, '1.01.01', 'DISPONIBILIDADES', 0, 1, 2014, NULL, NULL),
  (1, 4, '1.01.01.01', 'CAIXA', 0, 1, 2014, NULL, NULL),
  (1, 5, '1.01.01.01.01', 'Caixa', 1, 1, 2014, NULL, NULL),
  (1, 6, '1.01.01.02', 'BANCOS', 0, 1, 2014, NULL, NULL),
  (1, 7, '1.01.01.02.01', 'Bancos conta movimento', 1, 1, 2014, NULL, NULL),
  (1, 8, '1.01.01.03', 'APLICAÇÕES FINANCEIRAS', 0, 1, 2014, NULL, NULL),
  (1, 9, '1.01.01.03.01', 'Aplicações financeiras de liquidez imediata', 1, 1, 2014, NULL, NULL),
  (1, 10, '1.01.02', 'CRÉDITOS', 0, 1, 2014, NULL, NULL),
  (1, 11, '1.01.02.01', 'CLIENTES', 0, 1, 2014, NULL, NULL),
  (1, 12, '1.01.02.01.01', 'Clientes', 1, 1, 2014, NULL, NULL),
  (1, 13, '1.01.02.01.02', '(-) Perdas estimadas em créditos de liquidação duvidosa', 1, 1, 2014, NULL, NULL),
  (1, 14, '1.01.02.01.03', '(-) Duplicatas descontadas', 1, 1, 2014, NULL, NULL),
  (1, 15, '1.01.02.02', 'OUTROS CRÉDITOS', 0, 1, 2014, NULL, NULL),
  (1, 16, '1.01.02.02.01', 'Adiantamentos a fornecedores', 1, 1, 2014, NULL, NULL),
  (1, 17, '1.01.02.02.02', 'Adiantamentos a empregados', 1, 1, 2014, NULL, NULL),
  (1, 18, '1.01.02.02.03', 'Créditos com sócios e pessoas ligadas', 1, 1, 2014, NULL, NULL),
  (1, 19, '1.01.02.02.04', 'Depósitos judiciais', 1, 1, 2014, NULL, NULL),
  (1, 20, '1.01.02.03', 'TRIBUTOS A RECUPERAR OU COMPENSAR', 0, 1, 2014, NULL, NULL),
  (1, 21, '1.01.02.03.01', 'ICMS a recuperar', 1, 1, 2014, NULL, NULL),
  (1, 22, '1.01.02.03.02', 'IPI a recuperar', 1, 1, 2014, NULL, NULL),
  (1, 23, '1.01.02.03.03', 'PIS/PASEP a recuperar', 1, 1, 2014, NULL, NULL),
  (1, 24, '1.01.02.03.04', 'COFINS a recuperar', 1, 1, 2014, NULL, NULL),
  (1, 25, '1.01.02.03.05', 'IRRF a compensar', 1, 1, 2014, NULL, NULL),
  (1, 26, '1.01.02.03.06', 'IRPJ e CSLL a compensar', 1, 1, 2014, NULL, NULL),
  (1, 27, '1.01.02.03.07', 'Outros tributos a recuperar', 1, 1, 2014, NULL, NULL),
  (1, 28, '1.01.03', 'ESTOQUES', 0, 1, 2014, NULL, NULL),
  (1, 29, '1.01.03.01', 'ESTOQUES', 0, 1, 2014, NULL, NULL),
  (1, 30, '1.01.03.01.01', 'Mercadorias para revenda', 1, 1, 2014, NULL, NULL),
  (1, 31, '1.01.03.01.02', 'Matérias-primas', 1, 1, 2014, NULL, NULL),
  (1, 32, '1.01.03.01.03', 'Produtos em elaboração', 1, 1, 2014, NULL, NULL),
  (1, 33, '1.01.03.01.04', 'Produtos acabados', 1, 1, 2014, NULL, NULL),
  (1, 34, '1.01.03.01.05', 'Materiais de consumo e embalagens', 1, 1, 2014, NULL, NULL),
  (1, 35, '1.01.03.01.06', 'Importações em andamento', 1, 1, 2014, NULL, NULL),
  (1, 36, '1.01.04', 'DESPESAS ANTECIPADAS', 0, 1, 2014, NULL, NULL),
  (1, 37, '1.01.04.01', 'DESPESAS DO EXERCÍCIO SEGUINTE', 0, 1, 2014, NULL, NULL),
  (1, 38, '1.01.04.01.01', 'Despesas antecipadas', 1, 1, 2014, NULL, NULL),
  (1, 39, '1.02', 'ATIVO NÃO CIRCULANTE', 0, 1, 2014, NULL, NULL),
  (1, 40, '1.02.01', 'REALIZÁVEL A LONGO PRAZO', 0, 1, 2014, NULL, NULL),
  (1, 41, '1.02.01.01', 'CRÉDITOS A LONGO PRAZO', 0, 1, 2014, NULL, NULL),
  (1, 42, '1.02.01.01.01', 'Clientes a longo prazo', 1, 1, 2014, NULL, NULL),
  (1, 43, '1.02.01.01.02', 'Créditos com pessoas ligadas', 1, 1, 2014, NULL, NULL),
  (1, 44, '1.02.01.01.03', 'Tributos diferidos', 1, 1, 2014, NULL, NULL),
  (1, 45, '1.02.01.01.04', 'Outros créditos a longo prazo', 1, 1, 2014, NULL, NULL),
  (1, 46, '1.02.02', 'INVESTIMENTOS', 0, 1, 2014, NULL, NULL),
  (1, 47, '1.02.02.01', 'PARTICIPAÇÕES PERMANENTES', 0, 1, 2014, NULL, NULL),
  (1, 48, '1.02.02.01.01', 'Participações em controladas', 1, 1, 2014, NULL, NULL),
  (1, 49, '1.02.02.01.02', 'Participações em coligadas', 1, 1, 2014, NULL, NULL),
  (1, 50, '1.02.02.01.03', 'Outros investimentos permanentes', 1, 1, 2014, NULL, NULL),
  (1, 51, '1.02.02.02', 'PROPRIEDADES PARA INVESTIMENTO', 0, 1, 2014, NULL, NULL),
  (1, 52, '1.02.02.02.01', 'Propriedades para investimento', 1, 1, 2014, NULL, NULL),
  (1, 53, '1.02.03', 'IMOBILIZADO', 0, 1, 2014, NULL, NULL),
  (1, 54, '1.02.03.01', 'IMOBILIZADO EM OPERAÇÃO', 0, 1, 2014, NULL, NULL),
  (1, 55, '1.02.03.01.01', 'Terrenos', 1, 1, 2014, NULL, NULL),
  (1, 56, '1.02.03.01.02', 'Edificações', 1, 1, 2014, NULL, NULL),
  (1, 57, '1.02.03.01.03', 'Máquinas, equipamentos e instalações', 1, 1, 2014, NULL, NULL),
  (1, 58, '1.02.03.01.04', 'Móveis e utensílios', 1, 1, 2014, NULL, NULL),
  (1, 59, '1.02.03.01.05', 'Veículos', 1, 1, 2014, NULL, NULL),
  (1, 60, '1.02.03.01.06', 'Equipamentos de informática', 1, 1, 2014, NULL, NULL),
  (1, 61, '1.02.03.01.07', '(-) Depreciação acumulada', 1, 1, 2014, NULL, NULL),
  (1, 62, '1.02.03.01.08', 'Imobilizado em andamento', 1, 1, 2014, NULL, NULL),
  (1, 63, '1.02.03.02', 'ATIVO BIOLÓGICO', 0, 1, 2014, NULL, NULL),
  (1, 64, '1.02.03.02.01', 'Culturas permanentes', 1, 1, 2014, NULL, NULL),
  (1, 65, '1.02.03.02.02', 'Rebanhos', 1, 1, 2014, NULL, NULL),
  (1, 66, '1.02.04', 'INTANGÍVEL', 0, 1, 2014, NULL, NULL),
  (1, 67, '1.02.04.01', 'INTANGÍVEL', 0, 1, 2014, NULL, NULL),
  (1, 68, '1.02.04.01.01', 'Softwares', 1, 1, 2014, NULL, NULL),
  (1, 69, '1.02.04.01.02', 'Marcas e patentes', 1, 1, 2014, NULL, NULL),
  (1, 70, '1.02.04.01.03', 'Fundo de comércio', 1, 1, 2014, NULL, NULL),
  (1, 71, '1.02.04.01.04', '(-) Amortização acumulada', 1, 1, 2014, NULL, NULL),
  (1, 72, '2', 'PASSIVO', 0, 2, 2014, NULL, NULL),
  (1, 73, '2.01', 'PASSIVO CIRCULANTE', 0, 2, 2014, NULL, NULL),
  (1, 74, '2.01.01', 'OBRIGAÇÕES DE CURTO PRAZO', 0, 2, 2014, NULL, NULL),
  (1, 75, '2.01.01.01', 'FORNECEDORES', 0, 2, 2014, NULL, NULL),
  (1, 76, '2.01.01.01.01', 'Fornecedores nacionais', 1, 2, 2014, NULL, NULL),
  (1, 77, '2.01.01.01.02', 'Fornecedores estrangeiros', 1, 2, 2014, NULL, NULL),
  (1, 78, '2.01.01.02', 'EMPRÉSTIMOS E FINANCIAMENTOS', 0, 2, 2014, NULL, NULL),
  (1, 79, '2.01.01.02.01', 'Empréstimos e financiamentos', 1, 2, 2014, NULL, NULL),
  (1, 80, '2.01.01.02.02', '(-) Encargos financeiros a transcorrer', 1, 2, 2014, NULL, NULL),
  (1, 81, '2.01.01.03', 'OBRIGAÇÕES TRABALHISTAS E PREVIDENCIÁRIAS', 0, 2, 2014, NULL, NULL),
  (1, 82, '2.01.01.03.01', 'Salários e remunerações a pagar', 1, 2, 2014, NULL, NULL),
  (1, 83, '2.01.01.03.02', 'Férias e 13º salário a pagar', 1, 2, 2014, NULL, NULL),
  (1, 84, '2.01.01.03.03', 'Encargos sociais a recolher', 1, 2, 2014, NULL, NULL),
  (1, 85, '2.01.01.04', 'OBRIGAÇÕES TRIBUTÁRIAS', 0, 2, 2014, NULL, NULL),
  (1, 86, '2.01.01.04.01', 'Tributos sobre a receita a recolher', 1, 2, 2014, NULL, NULL),
  (1, 87, '2.01.01.04.02', 'IRPJ a recolher', 1, 2, 2014, NULL, NULL),
  (1, 88, '2.01.01.04.03', 'CSLL a recolher', 1, 2, 2014, NULL, NULL),
  (1, 89, '2.01.01.04.04', 'Tributos retidos a recolher', 1, 2, 2014, NULL, NULL),
  (1, 90, '2.01.01.04.05', 'Parcelamentos tributários', 1, 2, 2014, NULL, NULL),
  (1, 91, '2.01.01.05', 'OUTRAS OBRIGAÇÕES', 0, 2, 2014, NULL, NULL),
  (1, 92, '2.01.01.05.01', 'Contas a pagar', 1, 2, 2014, NULL, NULL),
  (1, 93, '2.01.01.05.02', 'Adiantamentos de clientes', 1, 2, 2014, NULL, NULL),
  (1, 94, '2.01.01.05.03', 'Lucros e dividendos a pagar', 1, 2, 2014, NULL, NULL),
  (1, 95, '2.01.01.05.04', 'Obrigações com sócios e pessoas ligadas', 1, 2, 2014, NULL, NULL),
  (1, 96, '2.02', 'PASSIVO NÃO CIRCULANTE', 0, 2, 2014, NULL, NULL),
  (1, 97, '2.02.01', 'EXIGÍVEL A LONGO PRAZO', 0, 2, 2014, NULL, NULL),
  (1, 98, '2.02.01.01', 'OBRIGAÇÕES DE LONGO PRAZO', 0, 2, 2014, NULL, NULL),
  (1, 99, '2.02.01.01.01', 'Empréstimos e financiamentos a longo prazo', 1, 2, 2014, NULL, NULL),
  (1, 100, '2.02.01.01.02', 'Parcelamentos tributários a longo prazo', 1, 2, 2014, NULL, NULL),
  (1, 101, '2.02.01.01.03', 'Obrigações com pessoas ligadas a longo prazo', 1, 2, 2014, NULL, NULL),
  (1, 102, '2.02.01.01.04', 'Provisões para contingências', 1, 2, 2014, NULL, NULL),
  (1, 103, '2.03', 'PATRIMÔNIO LÍQUIDO', 0, 3, 2014, NULL, NULL),
  (1, 104, '2.03.01', 'CAPITAL SOCIAL', 0, 3, 2014, NULL, NULL),
  (1, 105, '2.03.01.01', 'CAPITAL SOCIAL', 0, 3, 2014, NULL, NULL),
  (1, 106, '2.03.01.01.01', 'Capital subscrito', 1, 3, 2014, NULL, NULL),
  (1, 107, '2.03.01.01.02', '(-) Capital a integralizar', 1, 3, 2014, NULL, NULL),
  (1, 108, '2.03.02', 'RESERVAS', 0, 3, 2014, NULL, NULL),
  (1, 109, '2.03.02.01', 'RESERVAS', 0, 3, 2014, NULL, NULL),
  (1, 110, '2.03.02.01.01', 'Reservas de capital', 1, 3, 2014, NULL, NULL),
  (1, 111, '2.03.02.01.02', 'Reserva legal', 1, 3, 2014, NULL, NULL),
  (1, 112, '2.03.02.01.03', 'Outras reservas de lucros', 1, 3, 2014, NULL, NULL),
  (1, 113, '2.03.03', 'AJUSTES DE AVALIAÇÃO PATRIMONIAL', 0, 3, 2014, NULL, NULL),
  (1, 114, '2.03.03.01', 'AJUSTES DE AVALIAÇÃO PATRIMONIAL', 0, 3, 2014, NULL, NULL),
  (1, 115, '2.03.03.01.01', 'Ajustes de avaliação patrimonial', 1, 3, 2014, NULL, NULL),
  (1, 116, '2.03.04', 'LUCROS OU PREJUÍZOS ACUMULADOS', 0, 3, 2014, NULL, NULL),
  (1, 117, '2.03.04.01', 'LUCROS OU PREJUÍZOS ACUMULADOS', 0, 3, 2014, NULL, NULL),
  (1, 118, '2.03.04.01.01', 'Lucros acumulados', 1, 3, 2014, NULL, NULL),
  (1, 119, '2.03.04.01.02', '(-) Prejuízos acumulados', 1, 3, 2014, NULL, NULL),
  (1, 120, '3', 'CONTAS DE RESULTADO', 0, 4, 2014, NULL, NULL),
  (1, 121, '3.01', 'RESULTADO OPERACIONAL', 0, 4, 2014, NULL, NULL),
  (1, 122, '3.01.01', 'RECEITA LÍQUIDA', 0, 4, 2014, NULL, NULL),
  (1, 123, '3.01.01.01', 'RECEITA BRUTA', 0, 4, 2014, NULL, NULL),
  (1, 124, '3.01.01.01.01', 'Venda de mercadorias', 1, 4, 2014, NULL, NULL),
  (1, 125, '3.01.01.01.02', 'Venda de produtos', 1, 4, 2014, NULL, NULL),
  (1, 126, '3.01.01.01.03', 'Prestação de serviços', 1, 4, 2014, NULL, NULL),
  (1, 127, '3.01.01.01.04', 'Receitas de locação de bens', 1, 4, 2014, NULL, NULL),
  (1, 128, '3.01.01.03', 'DEDUÇÕES DA RECEITA BRUTA', 0, 4, 2014, NULL, NULL),
  (1, 129, '3.01.01.03.01', '(-) Devoluções, descontos e abatimentos', 1, 4, 2014, NULL, NULL),
  (1, 130, '3.01.01.03.02', '(-) ICMS sobre vendas', 1, 4, 2014, NULL, NULL),
  (1, 131, '3.01.01.03.03', '(-) ISS', 1, 4, 2014, NULL, NULL),
  (1, 132, '3.01.01.03.04', '(-) PIS/PASEP', 1, 4, 2014, NULL, NULL),
  (1, 133, '3.01.01.03.05', '(-) COFINS', 1, 4, 2014, NULL, NULL),
  (1, 134, '3.01.01.03.06', '(-) Outros tributos sobre a receita', 1, 4, 2014, 2018, '2018-12-31'),
  (1, 135, '3.01.01.03.07', '(-) Simples Nacional e outros tributos sobre a receita', 1, 4, 2019, NULL, NULL),
  (1, 136, '3.01.02', 'CUSTOS', 0, 4, 2014, NULL, NULL),
  (1, 137, '3.01.02.01', 'CUSTOS DAS VENDAS', 0, 4, 2014, NULL, NULL),
  (1, 138, '3.01.02.01.01', 'Custo das mercadorias vendidas', 1, 4, 2014, NULL, NULL),
  (1, 139, '3.01.02.01.02', 'Custo dos produtos vendidos', 1, 4, 2014, NULL, NULL),
  (1, 140, '3.01.02.01.03', 'Custo dos serviços prestados', 1, 4, 2014, NULL, NULL),
  (1, 141, '3.01.03', 'DESPESAS OPERACIONAIS', 0, 4, 2014, NULL, NULL),
  (1, 142, '3.01.03.01', 'DESPESAS COM PESSOAL', 0, 4, 2014, NULL, NULL),
  (1, 143, '3.01.03.01.01', 'Remunerações', 1, 4, 2014, NULL, NULL),
  (1, 144, '3.01.03.01.02', 'Encargos sociais', 1, 4, 2014, NULL, NULL),
  (1, 145, '3.01.03.01.03', 'Benefícios a empregados', 1, 4, 2014, NULL, NULL),
  (1, 146, '3.01.03.02', 'DESPESAS GERAIS E ADMINISTRATIVAS', 0, 4, 2014, NULL, NULL),
  (1, 147, '3.01.03.02.01', 'Aluguéis e ocupação', 1, 4, 2014, NULL, NULL),
  (1, 148, '3.01.03.02.02', 'Serviços de terceiros', 1, 4, 2014, NULL, NULL),
  (1, 149, '3.01.03.02.03', 'Despesas gerais', 1, 4, 2014, NULL, NULL),
  (1, 150, '3.01.03.02.04', 'Depreciação e amortização', 1, 4, 2014, NULL, NULL),
  (1, 151, '3.01.03.02.05', 'Tributos e taxas', 1, 4, 2014, NULL, NULL),
  (1, 152, '3.01.03.03', 'DESPESAS COMERCIAIS', 0, 4, 2014, NULL, NULL),
  (1, 153, '3.01.03.03.01', 'Comissões sobre vendas', 1, 4, 2014, NULL, NULL),
  (1, 154, '3.01.03.03.02', 'Propaganda e publicidade', 1, 4, 2014, NULL, NULL),
  (1, 155, '3.01.03.03.03', 'Fretes sobre vendas', 1, 4, 2014, NULL, NULL),
  (1, 156, '3.01.03.03.04', 'Perdas com créditos', 1, 4, 2014, NULL, NULL),
  (1, 157, '3.01.04', 'RESULTADO FINANCEIRO', 0, 4, 2014, NULL, NULL),
  (1, 158, '3.01.04.01', 'RECEITAS FINANCEIRAS', 0, 4, 2014, NULL, NULL),
  (1, 159, '3.01.04.01.01', 'Juros e descontos obtidos', 1, 4, 2014, NULL, NULL),
  (1, 160, '3.01.04.01.02', 'Rendimentos de aplicações financeiras', 1, 4, 2014, NULL, NULL),
  (1, 161, '3.01.04.01.03', 'Variações cambiais ativas', 1, 4, 2014, NULL, NULL),
  (1, 162, '3.01.04.02', 'DESPESAS FINANCEIRAS', 0, 4, 2014, NULL, NULL),
  (1, 163, '3.01.04.02.01', 'Juros e encargos', 1, 4, 2014, NULL, NULL),
  (1, 164, '3.01.04.02.02', 'Descontos concedidos', 1, 4, 2014, NULL, NULL),
  (1, 165, '3.01.04.02.03', 'Tarifas bancárias', 1, 4, 2014, NULL, NULL),
  (1, 166, '3.01.04.02.04', 'Variações cambiais passivas', 1, 4, 2014, NULL, NULL),
  (1, 167, '3.01.05', 'OUTRAS RECEITAS E DESPESAS', 0, 4, 2014, NULL, NULL),
  (1, 168, '3.01.05.01', 'OUTRAS RECEITAS E DESPESAS', 0, 4, 2014, NULL, NULL),
  (1, 169, '3.01.05.01.01', 'Ganhos na alienação de bens do ativo não circulante', 1, 4, 2014, NULL, NULL),
  (1, 170, '3.01.05.01.02', 'Perdas na alienação de bens do ativo não circulante', 1, 4, 2014, NULL, NULL),
  (1, 171, '3.01.05.01.03', 'Resultado de equivalência patrimonial', 1, 4, 2014, NULL, NULL),
  (1, 172, '3.01.05.01.04', 'Outras receitas', 1, 4, 2014, NULL, NULL),
  (1, 173, '3.01.05.01.05', 'Outras despesas', 1, 4, 2014, NULL, NULL),
  (1, 174, '3.02', 'PROVISÃO PARA TRIBUTOS SOBRE O LUCRO', 0, 4, 2014, NULL, NULL),
  (1, 175, '3.02.01', 'TRIBUTOS SOBRE O LUCRO', 0, 4, 2014, NULL, NULL),
  (1, 176, '3.02.01.01', 'PROVISÕES', 0, 4, 2014, NULL, NULL),
  (1, 177, '3.02.01.01.01', 'Provisão para CSLL', 1, 4, 2014, NULL, NULL),
  (1, 178, '3.02.01.01.02', 'Provisão para IRPJ', 1, 4, 2014, NULL, NULL),
  (1, 179, '3.1', 'RESULTADO DA ATIVIDADE RURAL', 0, 4, 2014, NULL, NULL),
  (1, 180, '3.1.01', 'RECEITAS DA ATIVIDADE RURAL', 0, 4, 2014, NULL, NULL),
  (1, 181, '3.1.01.01', 'RECEITA BRUTA DA ATIVIDADE RURAL', 0, 4, 2014, NULL, NULL),
  (1, 182, '3.1.01.01.01', 'Venda de produtos agrícolas', 1, 4, 2014, NULL, NULL),
  (1, 183, '3.1.01.01.02', 'Venda de animais', 1, 4, 2014, NULL, NULL),
  (1, 184, '3.1.02', 'CUSTOS DA ATIVIDADE RURAL', 0, 4, 2014, NULL, NULL),
  (1, 185, '3.1.02.01', 'CUSTOS DOS PRODUTOS RURAIS', 0, 4, 2014, NULL, NULL),
  (1, 186, '3.1.02.01.01', 'Custo dos produtos agrícolas vendidos', 1, 4, 2014, NULL, NULL),
  (1, 187, '3.1.02.01.02', 'Custo dos animais vendidos', 1, 4, 2014, NULL, NULL);

-- The presumed-profit plan shares the structure of the general one.
INSERT INTO PLANOS_TPLA_ECF_PADRAO (BDCODPLAPADRAOREF, BDCODTPLAREF, BDCTALON, BDNOMCTA, BDTIPCTA, BDGRPCTA,
                                    BDANOINIVALIDADE, BDANOFIMVALIDADE, BDDTFIMVALIDADE)
SELECT 2, BDCODTPLAREF, BDCTALON, BDNOMCTA, BDTIPCTA, BDGRPCTA, BDANOINIVALIDADE, BDANOFIMVALIDADE, BDDTFIMVALIDADE
  FROM PLANOS_TPLA_ECF_PADRAO
 WHERE BDCODPLAPADRAOREF = 1;

-- The mapping: per base year, chart, account and referential plan, the
-- account's referential group and referential account (null: none).
-- BDVALIDARPLANOREF is 1 on every row of a chart/plan/year once its mapping
-- was validated; a change clears it for the whole chart/plan/year.
CREATE TABLE IF NOT EXISTS PLANOS_TPLA_ECF (
  BDANO             INTEGER NOT NULL,
  BDCODPLAPADRAO    INTEGER NOT NULL,
  BDCODTPLA         INTEGER NOT NULL,
  BDCODPLAPADRAOREF INTEGER NOT NULL,
  BDCODTPLAREF      INTEGER,
  BDCODGRUPOCTA     INTEGER,
  BDVALIDARPLANOREF INTEGER,
  CONSTRAINT PK_PLANOS_TPLA_ECF PRIMARY KEY (BDANO, BDCODPLAPADRAO, BDCODTPLA, BDCODPLAPADRAOREF)
);

-- The grid and the checks read one chart, plan and year; the check of
-- unprepared accounts reads an account's rows of every year and plan.
CREATE INDEX IF NOT EXISTS IX_PLANOS_TPLA_ECF_PLANO ON PLANOS_TPLA_ECF (BDCODPLAPADRAO, BDCODPLAPADRAOREF, BDANO);
CREATE INDEX IF NOT EXISTS IX_PLANOS_TPLA_ECF_CONTA ON PLANOS_TPLA_ECF (BDCODPLAPADRAO, BDCODTPLA);
