#pragma once
// A snapshot of the trial-balance options: everything the data assembly,
// the summary, the report functions and the output run read from the
// screen. The screen fills one from its controls before a run; the headless
// code never touches a widget. Members are named after their controls;
// check boxes are true when ticked (a disabled control is passed as the
// screen holds it, so the screen clears what its rules disable).
//
// Lists are comma-separated texts of integers, as the selectors give them.

#include "platform/accounting/BalanceteParametros.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace zorv {

struct OpcoesBalancete {
    // --- company, period, book -------------------------------------------------
    int edCODEMP = 0;                   // edCODEMP: the company of the screen
    int plano = 0;                      // the company's chart (BDCODPLAPADRAO); 0: looked up from the company
    int planoReferencial = 0;           // the company's referential chart (BDCODPLAPADRAOREF)
    int formaTributacao = 0;            // the company's bdFORMATRIBUTACAO
    bool empresaIncorporadora = false;  // the company is a real-estate developer (GetIncorporadoras)
    QDate edDatIni;                     // edDatIni: start of the period
    QDate edDatFin;                     // edDatFin: end of the period
    int rgContabilizacao = 0;           // rgContabilizacao item index: 0 fiscal, 1 corporate (book = index + 1)
    int contabilizacao() const { return rgContabilizacao + 1; }

    // --- branches and economic group -------------------------------------------
    QString filiaisMarcadas;            // branches ticked in the branch selector ("" none); the preview's prCodEmp
    bool spFiliaisEnabled = true;       // spFiliais enabled
    bool spGEEnabled = false;           // spGE enabled (the company has economic groups)
    int grupoEconomico = 0;             // getCodGrupoEconomico: 0 none
    QString empresasGrupoEconomico;     // FListaDadosEmpresas: companies of the group ticked by the user ("" none)

    // --- account range and levels ----------------------------------------------
    int edCODCTAINI = 0;                // edCODCTAINI: initial account code
    int edCODCTAFIN = 0;                // edCODCTAFIN: final account code
    QString niveis;                     // the base's selected levels (1-based positions, "9999" all)
    QStringList niveisMarcados;         // captions of the ticked items of clNivelConta
    bool todosNiveisMarcados = true;    // every item of clNivelConta ticked
    int cbNegritarNivel = -1;           // cbNegritarNivel item index (-1 none)

    // --- tab "Opções" ----------------------------------------------------------
    int rgOrdemContas = 0;              // rgOrdemContas: 0 classification, 1 alphabetical
    QList<bool> clImpCta;               // clImpCta: "Curta", "Apelido", "Longa", "Tipo" ticked
    bool ckFilial = false;              // "Detalhar por filial"
    bool ckFilialEnabled = true;        // ckFilial enabled (formula parser's branch detail)
    bool ckCNPJFil = false;             // "CNPJ da filial"
    bool ckCtaSemSaldo = false;         // "Contas sem saldos"
    bool ckTodasContas = false;         // "Todas as contas"
    bool ckDestacaAnalitica = true;     // "Destaca analítica"
    bool ckPulLin = true;               // "Linha de espaço nas títulos"
    bool ckPulPagGrup = false;          // "Pular página por grupo"
    bool ckQuebraLinha = false;         // "Quebrar texto extenso"
    bool ckFormulas = false;            // "Fórmulas"
    bool ckSomarFormulas = false;       // "Somar fórmulas as títulos"
    bool ckIgnoraZeramento = false;     // "Ignora zeramento"
    bool ckIgnoraSalAnt = false;        // "Ignorar saldo anterior"
    bool ckMostraContaComp = true;      // "Contas de compensação"
    bool ckConsolidada = false;         // "Contas consolidadas"
    bool ckControlaCtaObrig = false;    // "Controlar contas obrigatórias"
    bool ckSomenteContasObrigatorias = false; // "Somente contas obrigatórias"
    bool ckDetalharParticipante = false;// "Detalhar por participante"
    bool ckAgruparPorCNPJ = false;      // "Agrupar participante por CNPJ"
    bool ckAgruparPorCPF = false;       // "Agrupar participante por CPF"
    bool ckCPFCNPJParticipante = false; // "CPF/CNPJ do participante"
    bool ckContasReferenciais = false;  // "Imprimir contas referenciais"
    bool ckResumo = false;              // "Mostrar resumo no final"
    bool ckSomaForResumo = false;       // "Não somar fórmulas no resumo"
    bool ckTotBaixo = false;            // "Totalizar embaixo"
    bool ckLinhasZebradas = false;      // "Linhas zebradas"
    bool ckContabilizacaoTitulo = false;// "Imprimir tipo de contabilização"
    bool ckDataUltLancamento = false;   // "Data do último lançamento"
    bool ckCsvCabecalho = false;        // "Exportar CSV com cabeçalho"
    bool ckBalanceteMensal = false;     // "Balancete mensal" (the monthly pass)

    // --- tab "Opções de centro de custo" ---------------------------------------
    bool ckCC = false;                  // "Detalhar por centro de custo"
    bool ckLancamentoSemCC = false;     // "Lançamentos sem centros de custos"
    bool ckPularPaginaCC = false;       // "Pular página por centro de custo"
    bool ckImprimirNiveisCC = false;    // "Imprimir níveis acima do centro de custo"
    bool ckTotalizaCC = false;          // "Totalizar centro de custo no nível:"
    int cbNivelTotalizacaoCC = -1;      // cbNivelTotalizacaoCC item index (level = index + 1)
    bool ckConsolidaConformeFiltro = false; // "Consolidar conforme o filtro"
    bool ckLancCCSemFiltro = false;     // "Lançamentos de centro de custos sem filtro"
    int rgModeloCC = 0;                 // rgModeloCC: 0 CC/Conta, 1 Conta/CC, 2 CC por coluna
    int rgImpContaCC = 0;               // rgImpContaCC: 0 Curta, 1 Longa, 2 Ambas, 3 Nenhuma
    QString centrosCustoMarcados;       // cost centres ticked in the selector (the preview's prCodTPCC)
    int planoCentroCusto = 0;           // the company's cost-centre plan (bdcodcentro)
    bool spCCEnabled = true;            // spCC enabled

    // --- tab "Opções de incorporadoras" ----------------------------------------
    bool ckDetalharEmpreendimento = false;     // "Detalhar por empreendimentos"
    bool ckDetalharUnidadeImobiliaria = false; // "Detalhar por unidades imobiliárias"
    bool ckMostrarPropUnidade = false;         // "Mostrar o proprietário"
    bool ckDetalharCCEmpreend = false;         // "Detalhar por centro de custo e empreendimento/unidade imobiliária"
    QString edEmpreendimento;           // edEmpreendimento: multi-selection of developments ("" none)
    QString edUnidImobiliaria;          // edUnidImobiliaria: multi-selection of units ("" none)

    // --- outside the tabs ------------------------------------------------------
    int edCodTipoLancamento = 0;        // edCodTipoLancamento: the code when above 0
    QString tiposLancamentoMarcados;    // its multi-selection list (used when the code is 0)
    bool ckExtenso = false;             // "Extenso"
    int edExtenso = 0;                  // edExtenso: amount-in-words template code

    // --- base choices ----------------------------------------------------------
    int moeda = 0;                      // spTrocaMoeda: currency index
    int idioma = 0;                     // spTrocaIdioma: language code (0 none)
    int planoSecundario = 0;            // spPlanoSecundario: secondary chart code (0 "Nenhum")
    int tipoPlanoSecundario = 0;        // the secondary chart's type
    QString niveisSecundario;           // the base's selected secondary levels
    bool relatorioMatricial = false;    // the report is a dot-matrix report
    QList<ZeramentoSelecionado> zeramentosIgnorados; // FDadosZeramentos: closings chosen to be ignored
};

} // namespace zorv
