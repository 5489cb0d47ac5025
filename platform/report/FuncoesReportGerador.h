#pragma once
// The framework's table of the text-generator report functions
// (WP_FUNCOES_REPORT_GERADOR_ZORV): the balance and note functions that the
// amount-in-words and explanatory-note templates call. Screens that print
// such templates register every entry whose declaration is not empty with
// their own dispatcher; template editors list every entry whose name is not
// empty.
//
// Each entry holds seven texts, in this order: the name shown in the
// editors, the category, the description, the code the editor inserts, the
// script declaration, an alternative category and an alternative
// description (the alternatives win when not empty).

#include <array>

namespace zorv {

struct FuncaoReportGerador {
    const char *nome;
    const char *categoria;
    const char *descricao;
    const char *codigo;
    const char *declaracao;
    const char *categoriaAlternativa;
    const char *descricaoAlternativa;

    // The category and description a screen registers the function under.
    const char *categoriaRegistro() const { return (categoriaAlternativa && *categoriaAlternativa) ? categoriaAlternativa : categoria; }
    const char *descricaoRegistro() const { return (descricaoAlternativa && *descricaoAlternativa) ? descricaoAlternativa : descricao; }
};

inline constexpr int kQuantidadeFuncoesReportGerador = 15;

// Account references may be a code, a short name, a classification or a
// name; absent references are null.
inline constexpr std::array<FuncaoReportGerador, kQuantidadeFuncoesReportGerador> WP_FUNCOES_REPORT_GERADOR_ZORV = {{
    {"SALATU", "Gerador", "Retorna a soma dos saldos atuais das contas informadas.", "SALATU()",
     "function SALATU(Conta1: Variant; Conta2: Variant = Null; Conta3: Variant = Null; Conta4: Variant = Null; "
     "Conta5: Variant = Null): Variant",
     "Contabilidade", ""},
    {"SALANT", "Gerador", "Retorna a soma dos saldos anteriores das contas informadas.", "SALANT()",
     "function SALANT(Conta1: Variant; Conta2: Variant = Null; Conta3: Variant = Null; Conta4: Variant = Null; "
     "Conta5: Variant = Null): Variant",
     "Contabilidade", ""},
    {"SALDEB", "Gerador", "Retorna a soma dos débitos das contas informadas.", "SALDEB()",
     "function SALDEB(Conta1: Variant; Conta2: Variant = Null; Conta3: Variant = Null; Conta4: Variant = Null; "
     "Conta5: Variant = Null): Variant",
     "Contabilidade", ""},
    {"SALCRE", "Gerador", "Retorna a soma dos créditos das contas informadas.", "SALCRE()",
     "function SALCRE(Conta1: Variant; Conta2: Variant = Null; Conta3: Variant = Null; Conta4: Variant = Null; "
     "Conta5: Variant = Null): Variant",
     "Contabilidade", ""},
    {"SALMOV", "Gerador", "Retorna a soma dos movimentos (débitos menos créditos) das contas informadas.", "SALMOV()",
     "function SALMOV(Conta1: Variant; Conta2: Variant = Null; Conta3: Variant = Null; Conta4: Variant = Null; "
     "Conta5: Variant = Null): Variant",
     "Contabilidade", ""},
    {"SALATUDT", "Gerador", "Retorna o saldo atual da conta no período informado.", "SALATUDT(, , )",
     "function SALATUDT(Conta: Variant; DataInicial: Variant; DataFinal: Variant): Variant", "Contabilidade", ""},
    {"SALANTDT", "Gerador", "Retorna o saldo anterior da conta no período informado.", "SALANTDT(, , )",
     "function SALANTDT(Conta: Variant; DataInicial: Variant; DataFinal: Variant): Variant", "Contabilidade", ""},
    {"SALDEBDT", "Gerador", "Retorna os débitos da conta no período informado.", "SALDEBDT(, , )",
     "function SALDEBDT(Conta: Variant; DataInicial: Variant; DataFinal: Variant): Variant", "Contabilidade", ""},
    {"SALCREDT", "Gerador", "Retorna os créditos da conta no período informado.", "SALCREDT(, , )",
     "function SALCREDT(Conta: Variant; DataInicial: Variant; DataFinal: Variant): Variant", "Contabilidade", ""},
    {"SALMOVDT", "Gerador", "Retorna o movimento da conta no período informado.", "SALMOVDT(, , )",
     "function SALMOVDT(Conta: Variant; DataInicial: Variant; DataFinal: Variant): Variant", "Contabilidade", ""},
    {"SALANTP", "Gerador", "Retorna a soma dos saldos atuais das contas no período anterior (365 dias antes).",
     "SALANTP()",
     "function SALANTP(Conta1: Variant; Conta2: Variant = Null; Conta3: Variant = Null; Conta4: Variant = Null; "
     "Conta5: Variant = Null): Variant",
     "Contabilidade", ""},
    {"SALANTPDT", "Gerador", "Retorna o saldo atual da conta no período informado recuado 365 dias.",
     "SALANTPDT(, , )", "function SALANTPDT(Conta: Variant; DataInicial: Variant; DataFinal: Variant): Variant",
     "Contabilidade", ""},
    {"Notas_Explicativas", "Gerador", "Retorna as notas explicativas da empresa no período.", "Notas_Explicativas",
     "function Notas_Explicativas: String", "", ""},
    {"Notas_ExplicativasContas", "Gerador", "Retorna as notas explicativas da conta informada no período.",
     "Notas_ExplicativasContas()", "function Notas_ExplicativasContas(Conta: String): String", "", ""},
    {"SOCIOS", "Gerador", "Retorna o texto dos sócios da empresa.", "SOCIOS()", "function SOCIOS(Texto: String): String",
     "", ""},
}};

} // namespace zorv
