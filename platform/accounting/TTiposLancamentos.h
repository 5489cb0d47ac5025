#pragma once
// Entry types: the kinds of journal entries (TTypeLancamentos), the codes
// stored for them in BDTIPOLAN and the names shown for those codes.
//
// Screens compare stored types through the kinds, never through literal
// codes they would have to know: getCodigoTipoLancamento(tlZeramento) is the
// code of the closing entries. Some codes have no kind of their own (the
// "altered" forms that an entry takes when it is changed after it was
// generated) but all have a name. The names are also kept in
// TIPOS_LANCAMENTOS_PADRAO for the statements that join them: AtualizaTabela
// makes the table hold exactly this list (the host calls it after the
// migrations).
//
// The enumerators keep the ordinals other parts of the system refer to
// (tlZeramento is 9, tlTransferenciaResultado 75); ordinals no kind uses are
// left out.

#include "platform/db/Connection.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace zorv {

enum TTypeLancamentos : int {
    tlManual = 0,
    tlPlanilha = 1,
    tlIntegracaoOnlineFiscal = 2,
    tlIntegracaoLoteFiscal = 3,
    tlIntegracaoLoteFolha = 4,
    tlIntegracaoOnlineFinanceiro = 5,
    tlIntegracaoOnlineFolha = 6,
    tlZorvantaNet = 7,
    tlIntegracao_TXT = 8,
    tlZeramento = 9,
    tlIntegracaoFinanceiro = 10,
    tlImportacao_Convenio = 11,
    tlImportacaoFiscalAnterior = 12,
    tlGeradorIntegracao = 13,
    tlIntegracaoAtivoImobilizado = 14,
    tlImportacaoExtratoBancario = 15,
    tlImportacaoViaArquivoTxt = 16,
    tlImportacaoViaArquivoCSV = 17,
    tlImportadoArquivoTXT_AlteradoAposImportacao = 18,
    tlTransferenciaEntreEmpresas = 19,
    tlLancamentoFilial = 20,
    tlAlteracaoGlobal = 21,
    tlIntegracaoEscritaFiscal = 22,
    tlItegracaoRecursosHumanos = 23,
    tlImportacaoECD = 24,
    tlIntegracaoOnlinePatrimonio = 25,
    tlProvisaoAutomatica = 26,
    tlIntegracao_com_Lalur_LR = 27,
    tlPagamentoProvisaoAutomatica = 28,
    tlValorPresente = 62,
    tlCopiaLanOnlineNexil_Fiscal = 66,
    tlCopiaLanOnlineNexil_FiscalAlterado = 67,
    tlCopiaLanOnlineNexil_Folha = 68,
    tlCopiaLanOnlineNexil_FolhaAlterado = 69,
    tlCopiaLanOnlineNexil_Financeiro = 70,
    tlCopiaLanOnlineNexil_FinanceiroAlterado = 71,
    tlLancamentoEmpreendimentoImob = 72,
    tlDistribuicaoLucros = 74,
    tlTransferenciaResultado = 75,
    tlApuracaoCMVCPVCSV = 82,
    tlVariacaoCambial = 83,
    tlJurosSobCap = 84,
    tlMigracaoContabil = 85,
};

// A stored entry type and its name; tipo is the kind behind the code, when
// the code has one.
struct TTipoLancamento {
    int codigo = 0;
    QString nome;
    std::optional<TTypeLancamentos> tipo;
};

class TTiposLancamentos {
public:
    // Every stored type, by code.
    static const std::vector<TTipoLancamento> &Tipos();

    // The code stored for a kind.
    static int getCodigoTipoLancamento(TTypeLancamentos tipo);
    // The name of a stored code; empty for a code no type has.
    static QString getNomeTipoLancamento(int codigo);
    // The kind behind a stored code, when it has one.
    static std::optional<TTypeLancamentos> getTipoLancamento(int codigo);

    // The names for a choice list: "Todos" first, then every type by code.
    static QStringList getListaTipoLancamento();
    static QString TextoTodos() { return QStringLiteral("Todos"); }
    // The code of a name of that list; 0 for "Todos" and for unknown names.
    static int getCodigoTipoLancamentoDesc(const QString &descricao);

    // Writes the list into TIPOS_LANCAMENTOS_PADRAO, in one transaction:
    // missing codes are added, names brought up to date, codes the list no
    // longer has removed.
    static void AtualizaTabela(Connection &c);
};

} // namespace zorv
