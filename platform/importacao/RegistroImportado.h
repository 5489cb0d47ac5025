#pragma once
// What the entry imports share between their stages:
//
//   reader (a text layout or a spreadsheet layout over a file)
//     -> RegistroImportado, one per entry line, as texts
//   worker (TImportacaoLancamentoContabilTxtMgr): checks and resolves them
//     -> the review rows (RevisaoLancamentos.h)
//   review and posting (GravaImportacaoLancamentos)
//
// A reader never resolves a code: it gives the texts its layout extracts,
// so that every check and every message about a value lives in the worker.

#include "platform/rtl/Excecao.h"

#include <QString>

#include <optional>
#include <vector>

namespace zorv {

// A file that cannot be imported as it is: the first fault found, naming
// the line (1-based, of the file; 0 when the fault is the file's own) and
// the field (its caption in the layout, e.g. "Data:"; empty when the fault
// is the line's or the file's). message() is the whole Portuguese sentence.
class EImportacao : public EZorvanta {
public:
    EImportacao(const QString &mensagem, qint64 linha = 0, const QString &campo = QString())
        : EZorvanta(mensagem), m_linha(linha), m_campo(campo)
    {
    }
    // The one form of these messages:
    //   'Linha 12, campo "Data:": data inválida "31/02/2026".' (line and field)
    //   'Linha 12: a linha tem mais de 65536 bytes.'              (line only)
    //   the text alone when neither is known.
    static EImportacao Na(qint64 linha, const QString &campo, const QString &texto)
    {
        QString m = texto;
        if (linha > 0 && !campo.isEmpty())
            m = QStringLiteral("Linha %1, campo \"%2\": %3").arg(linha).arg(campo, texto);
        else if (linha > 0)
            m = QStringLiteral("Linha %1: %2").arg(linha).arg(texto);
        return EImportacao(m, linha, campo);
    }
    qint64 linha() const { return m_linha; }
    QString campo() const { return m_campo; }

private:
    qint64 m_linha;
    QString m_campo;
};

// One cost-centre split read from a cost-centre line (or the spreadsheet
// columns of a split), as texts.
struct RateioImportado {
    qint64 linha = 0;       // line of the file it came from
    QString identificador;  // what "Identificador CC:" gave on that line
    QString centro;         // "Centro de Custo:"
    QString rateio;         // "Rateio:" (percentage)
    QString valor;          // "Valor:"
};

// One entry line of a file, as its layout extracts it. Every field is the
// text its formula (or spreadsheet column) gave, not trimmed or converted.
struct RegistroImportado {
    qint64 linha = 0;       // 1-based line of the file (spreadsheet: its row)
    QString data;
    QString debito;
    QString credito;
    QString participanteDebito;
    QString participanteCredito;
    QString valor;
    QString contabilizacao;
    QString historico;
    QString documento;
    QString complemento;
    QString lote;
    QString conciliado;
    QString filial;          // CNPJ of the branch that receives the entry
    QString notaExplicativa;
    // Development and real-estate unit of each side.
    QString empreendimentoDebito, unidadeDebito, empreendimentoCredito, unidadeCredito;
    // Rural-producer data (the twelve rural-producer formulas, in the
    // order of the layout's columns BDPRCODIMOVEL … BDPRTIPOPERTRANS).
    QString prCodImovel, prTipoDoc, prTipoLan, prTipoCta, prCodBanc, prTipoPart, prPart, prCpf, prTipoOper,
        prTipoCtaTrans, prCodBancTrans, prTipoOperTrans;
    // Spreadsheets only: the extra values that become entries of their own
    // through the spreadsheet preparation (fine, interest, discount, 1 … 5).
    QString multa, juros, desconto;
    QString valoresAdicionais[5];
    // Splits of this entry (cost-centre lines after it, or its own columns).
    std::vector<RateioImportado> rateios;
    // A migration's summary of the line, worked out on the reading thread
    // ahead of its use (empty when not; then it is worked out when needed).
    QByteArray resumoMigracao;
};

// A source of entry lines. Proximo gives the next entry with its splits
// (a cost-centre line is folded into the entry before it, never returned
// on its own), or nullopt at the end; a fault raises EImportacao.
class ILeitorRegistros {
public:
    virtual ~ILeitorRegistros() = default;
    virtual std::optional<RegistroImportado> Proximo() = 0;
    // Lines of the file read so far (for progress), and in all when known
    // (-1 when not known before reading).
    virtual qint64 LinhasLidas() const = 0;
    virtual qint64 TotalLinhas() const { return -1; }
};

} // namespace zorv
