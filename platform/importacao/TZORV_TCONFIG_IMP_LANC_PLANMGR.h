#pragma once
// The spreadsheet layouts (ZORV_TCONFIG_IMP_LANC_PLAN) and the option list
// their columns point into.
//
// C_OPCOES: what a spreadsheet column can feed. A layout stores, per column
// A … BZ, the index of its option here (0: the column is not read). The
// index is what is stored, so the list only ever grows at its end: never
// reorder, remove or reword an entry's meaning. Each text is a menu path,
// its levels separated by "|"; the last level is the field's caption.

#include "platform/db/TDAOFactory.h"

#include <QString>

#include <array>

namespace zorv {

enum TOpcaoPlanilha : int {
    opNenhum = 0,
    opData,
    opDebito,
    opCredito,
    opValor,
    opHistorico,
    opComplemento,
    opDocumento,
    opLote,
    opContabilizacao,
    opConciliado,
    opParticipanteDebito,
    opParticipanteCredito,
    opFilial,
    opNotaExplicativa,
    opIdentificadorCC,
    opCentroCusto,
    opRateio,
    opValorRateio,
    opMulta,
    opJuros,
    opDesconto,
    opValor1,
    opValor2,
    opValor3,
    opValor4,
    opValor5,
    opEmpreendimentoDebito,
    opUnidadeDebito,
    opEmpreendimentoCredito,
    opUnidadeCredito,
    opPRCodigoImovel,
    opPRTipoDocumento,
    opPRTipoLancamento,
    opPRTipoConta,
    opPRCodigoBancario,
    opPRTipoParticipante,
    opPRParticipante,
    opPRCpfCnpj,
    opPRTipoOperacao,
    opPRTipoContaTransferencia,
    opPRCodigoBancarioTransferencia,
    opPRTipoOperacaoTransferencia,
    opQuantidade   // not an option: how many there are
};

inline const std::array<const char *, opQuantidade> C_OPCOES = {
    "Nenhum",
    "Lançamento|Data",
    "Lançamento|Conta débito",
    "Lançamento|Conta crédito",
    "Lançamento|Valor",
    "Lançamento|Histórico",
    "Lançamento|Complemento",
    "Lançamento|Documento",
    "Lançamento|Lote",
    "Lançamento|Contabilização",
    "Lançamento|Conciliado",
    "Participantes|Participante débito",
    "Participantes|Participante crédito",
    "Lançamento|CNPJ da filial",
    "Lançamento|Nota explicativa",
    "Centro de custo|Identificador CC",
    "Centro de custo|Centro de custo",
    "Centro de custo|Rateio",
    "Centro de custo|Valor do rateio",
    "Valores adicionais|Multa",
    "Valores adicionais|Juros",
    "Valores adicionais|Desconto",
    "Valores adicionais|Valor 1",
    "Valores adicionais|Valor 2",
    "Valores adicionais|Valor 3",
    "Valores adicionais|Valor 4",
    "Valores adicionais|Valor 5",
    "Imobiliário|Empreendimento débito",
    "Imobiliário|Unidade imobiliária débito",
    "Imobiliário|Empreendimento crédito",
    "Imobiliário|Unidade imobiliária crédito",
    "Produtor rural|Código imóvel",
    "Produtor rural|Tipo documento",
    "Produtor rural|Tipo lançamento",
    "Produtor rural|Tipo de conta",
    "Produtor rural|Código bancário",
    "Produtor rural|Tipo do participante",
    "Produtor rural|Participante",
    "Produtor rural|CPF/CNPJ",
    "Produtor rural|Tipo operação",
    "Produtor rural|Tipo de conta transferência",
    "Produtor rural|Código bancário transferência",
    "Produtor rural|Tipo operação transferência",
};

// The option's text (a menu path) as a QString; empty out of range.
inline QString OpcaoPlanilha(int indice)
{
    return indice >= 0 && indice < int(C_OPCOES.size()) ? QString::fromUtf8(C_OPCOES[size_t(indice)]) : QString();
}

// The 78 spreadsheet columns a layout maps: "A" … "Z", "AA" … "AZ", "BA" … "BZ".
inline constexpr int C_COLUNAS_PLANILHA = 78;
inline QString LetrasColunaPlanilha(int coluna /* 0-based */)
{
    if (coluna < 26)
        return QString(QChar(u'A' + coluna));
    return QString(QChar(u'A' + coluna / 26 - 1)) + QChar(u'A' + coluna % 26);
}

// The column of the layout table that holds the option of spreadsheet
// column `coluna` (0-based): "BDA" … "BDBZ".
inline QString ColunaLayoutPlanilha(int coluna) { return QStringLiteral("BD") + LetrasColunaPlanilha(coluna); }

// The manager of the spreadsheet layouts (one row per layout, keyed by
// BDCODIMPLANC). The option columns are plain integers: index into
// C_OPCOES, 0 for a column not read.
class TZORV_TCONFIG_IMP_LANC_PLANMGR : public TDAOFactory {
    Q_OBJECT
public:
    static const QString &Tabela(); // "ZORV_TCONFIG_IMP_LANC_PLAN"

    TZORV_TCONFIG_IMP_LANC_PLANMGR(QObject *owner, const QString &dataModuleName, const QString &dataSetName);
    // On the editing data module when editing, else on the query one.
    static TZORV_TCONFIG_IMP_LANC_PLANMGR *CreateMgr(QObject *owner, bool editing = false);
    // The same, opened empty (ready to append a layout).
    static TZORV_TCONFIG_IMP_LANC_PLANMGR *CreateMgrFirst0(QObject *owner, bool editing = false);

    // The physical name of the table, as the search screen lists it.
    QString GetNomeTabelaFisica() const { return TableName(); }

    // Opens one layout; false when there is no layout with that code.
    bool AbreLayout(int codigo);
    // The current row's option of spreadsheet column `coluna` (0-based),
    // 0 when null or out of range.
    int Opcao(int coluna) const;
};

} // namespace zorv
