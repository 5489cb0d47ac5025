#pragma once
// The options of one ECD export, as the export screen copies them from its
// controls (or the unattended run from the saved values) before the writer
// runs. The writer reads nothing else of the screen: a record of plain
// values keeps it testable without widgets and lets a background task drive
// it. Indexes are the item indexes of the screen's combos and radio groups.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace zorv {

// One file of register J800 (or the J801 substitution term): the document
// kind ("001", "002", "003", "010", "011", "012", "099"), the RTF file and
// the description the register carries (empty: the file name).
struct AnexoRtfECD {
    QString tipoDocumento;
    QString arquivo;
    QString descricao;
};

struct OpcoesExportacaoECD {
    // --- company, period, destination
    int empresa = 0;
    QDate dataIni;
    QDate dataFim;
    // The folder the file is written into (the name is NomeArquivoECD's).
    QString pasta;
    // Companies whose entries make the book: "1,2,3" (the company alone
    // for a decentralised book from 2019 on).
    QString matrizFiliais;

    // --- "Abertura"
    // cbEscrituracao: 0 G, 1 R, 2 A, 3 B, 4 S, 5 Z (subaccounts), 6 Z
    // (construction inventory).
    int formaEscrituracao = 0;
    // cbApuracao: 0 annual, 1 quarterly, 2 quarterly/annual.
    int apuracao = 0;
    QDate dataPlano;
    // rgContabilizacao: 0 fiscal, 1 corporate (the book is index + 1).
    int contabilizacao = 0;
    // edCODPFOR: the DRE formula plan (0: none).
    int planoFormulaDRE = 0;
    // cbSituacao (index; 0 none) and cbIndicador (start-of-period indicator).
    int situacaoEspecial = 0;
    int indicadorInicioPeriodo = 0;
    // cbFinalidadeEscrituracao (0 original), edHash, edNireSubst.
    int finalidade = 0;
    QString hash;
    QString nireSubstituida;
    // cbCodInst: 0 none ... (index).
    int codigoInstituicao = 0;
    bool exportaReferencial = true;     // ckExportaReferencial
    bool exportaZeradas = false;        // ckExportaZeradas
    bool exportarCentroCusto = false;   // ckExportarCC
    bool ecdDefinitiva = false;         // ckECDDefinitiva
    int numeroLivroDiario = 0;          // edNumeroLivroDiario
    QDate dataConversao;                // edDataConv (may be null)
    QDate dataEncerramentoSocial;       // edDataEncerramentoSoc (may be null)
    QString naturezaLivro = QStringLiteral("REGISTRO DO LIVRO DIÁRIO"); // edNatLivro
    int escrituracaoCentralizada = 0;   // cbEscrituracaoCentralizada
    int mudancaPlanoContas = 0;         // cbMudancaPlanoContas
    bool estruturaJ150Referencial = false; // ckEstruturaJ150L8
    bool consolidadora = false;         // ckEscrituracaoConsolidadora
    int grupoEconomico = 0;             // edCODGRPECO
    bool naoExportarI075 = false;       // ckExportaRegI075
    bool naoExportarZeradasI155 = false; // ckNaoExpCtasZeradasI155
    bool cosif = false;                 // ckCOSIF

    // --- "Adicionais"
    int tipoECD = 0;                    // cbTipoECD
    QString identificacaoSCP;           // edCNPJSCP without mask
    QString contaEstoque;               // classification of edCTAESTOQUE
    QStringList contasEstoque;          // classifications multi-selected
    int porte = 0;                      // cbPorte
    QString nomeAuditor;
    QString cnpjAuditor;                // without mask, trimmed
    QString inscricaoAuditor;
    int contaAjusteECF = 0;             // edContaAjusteECF (account code)
    bool trocaContadorJ005 = false;     // ckTrocaContadorJ005

    // --- "Demonstrações contábeis"
    // J800 files, in list order: the user's attachments and the generated
    // statements and notes.
    QList<AnexoRtfECD> anexosJ800;
    int tipoDemonstracaoJ210 = 0;       // cbTipoDemons: 0 none, 1 DLPA, 2 DMPL
    int planoFormulaJ210 = 0;           // edPlanoJ210
    int contaDLPA = 0;                  // edCtaDLPA
    int planoFormulaJ100 = 0;           // edPlanoJ100
    bool agruparPorCnpjCpf = false;     // ckAgruparPorCNPJ
    bool agruparApenasCpf = false;      // ckAgruparApenasCpf
    bool agruparApenasCnpj = false;     // ckAgruparApenasCnpj
    bool notaExplicativaPorConta = false; // ckExportarNE
    // clNivelConta: the levels checked ("Analíticas" is level 0).
    QList<int> niveisContas;

    // --- "Assinatura"
    QString arquivoJ801;                // edJ801
    int motivoSubstituicao = 0;         // cbCodMotSubstituicao (index)
    bool possuiAlteracaoLancamentos = false;
    // Signing accountants, "12,15" (empty: none checked).
    QString contadores;
    int responsavel = 0;                // rgResponsavel
    int tipoProcurador = 0;             // rgTipoProcurador
    int procurador = 0;                 // edProcurador

    // --- set by the checks and the screen before the run
    bool temEncerramento = false;       // a closing entry in the period
    QList<int> centrosCustoSelecionados; // empty: none (or not by cost centre)
    // The day the transferred (I157) balances refer to: the end of the
    // delivered file read for I157, or dataIni without I157 rows.
    QDate dataReferenciaI157;
    bool temI157 = false;
    // The I157 preparation (TPLANO_PADRAO_ECD_I157 of the company's chart)
    // whose old accounts and mapping the I157 records come from (0: none).
    int preparacaoI157 = 0;
    bool inconsistenciaI157 = false;
    bool execucaoAutomatica = false;    // FIsGLUVO
};

} // namespace zorv
