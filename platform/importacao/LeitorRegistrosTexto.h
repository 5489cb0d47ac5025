#pragma once
// The entry lines of a text file read through an entries layout
// (ZORV_TCONFIG_IMP_LANC with its cost-centre sub-layouts ZORV_TCONFIG_IMP_CC).
//
// Every line in the layout's range (first line, lines discarded at the end;
// see ArquivoImportacao.h) is split once and each formula of the layout
// (FormulaLayout.h) is evaluated into a RegistroImportado.
//
// Cost-centre lines: when the layout has an "Identificador CC:" formula, a
// line for which it gives a non-empty text (blanks trimmed) carries a split
// of the entry read before it. The sub-layout used is the one whose code
// (BDCODIMPCC) equals that text as a number, else the one of lowest code.
// A split line before any entry line is an error. An entry is given once
// the next entry line (or the end of the file) is reached, with its splits.
//
// Errors name the line and the field by its caption on the layout screen,
// e.g. 'Linha 7, campo "Débito:": a linha tem 3 campos; a coluna 5 não
// existe.'.

#include "platform/importacao/ArquivoImportacao.h"
#include "platform/importacao/FormulaLayout.h"
#include "platform/importacao/RegistroImportado.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace zorv {

class Connection;

struct LayoutTextoLancamento {
    int codigo = 0;
    bool delimitado = true;
    QChar delimitador = QLatin1Char(';');
    int linhaInicial = 1;
    int descartarLinhas = 0;
    // One formula per field (FormulaLayout.h); empty: the field stays empty.
    QString data, debito, credito, participanteD, participanteC, valor, contabilizacao, historico, documento,
        complemento, lote, conciliado, filial, notaExp, identCC, empreeDeb, unidadeDeb, empreeCre, unidadeCre;
    // Rural producer, in the order of BDPRCODIMOVEL … BDPRTIPOPERTRANS.
    QString pr[12];

    struct SubLayoutCC {
        int codigo = 0;
        QString centro, rateio, valor;
    };
    std::vector<SubLayoutCC> centros;  // any order; the reader sorts by code

    // Reads layout `codigo` and its cost-centre sub-layouts. A missing
    // layout raises EImportacao "Gerador de integração N não encontrado.".
    static LayoutTextoLancamento Le(Connection &c, int codigo);
    // The layout of the older import (code 0): fields 1 … 7 of lines split
    // by `delimitador` are date, debit, credit, value, history, complement
    // and document.
    static LayoutTextoLancamento Padrao(QChar delimitador);
};

class LeitorRegistrosTexto : public ILeitorRegistros {
public:
    // Opens and checks the file and compiles the layout's formulas: a
    // refused file or a formula that does not compile raises EImportacao
    // (the formula's: 'Gerador de integração N, campo "Data:": Fórmula
    // inválida na posição p: …'; a delimited layout without delimiter:
    // 'Gerador de integração N: o delimitador não foi informado.').
    LeitorRegistrosTexto(const QString &arquivo, LayoutTextoLancamento layout);
    ~LeitorRegistrosTexto() override;

    std::optional<RegistroImportado> Proximo() override;
    qint64 LinhasLidas() const override { return m_arquivo.NumeroLinha(); }
    qint64 TotalLinhas() const override { return m_arquivo.Count(); }
    const QString &Codificacao() const { return m_codificacao; }

private:
    struct Campo {
        TFormulaLayout formula;
        QString legenda;
        QString RegistroImportado::*destino = nullptr;
    };
    struct SubLayout {
        int codigo = 0;
        Campo centro, rateio, valor;
    };
    QString avalia(const Campo &c) const;

    LayoutTextoLancamento m_layout;
    TArquivoImportacao m_arquivo;
    TDivisorLinha m_divisor;
    TLinhaLayout m_linha;
    std::vector<Campo> m_campos;  // the non-empty formulas of the entry line
    Campo m_identCC;
    std::vector<SubLayout> m_centros;  // sorted by code
    std::optional<RegistroImportado> m_pendente;
    QString m_codificacao;
};

} // namespace zorv
