#pragma once
// The reader of a delivered ECD file.
//
// The file is streamed in chunks, so memory does not grow with its size
// (only what a pass keeps: the I155 lines of the blocks, the accounts).
// Lines end at LF, CRLF or a CR alone; a last line without a line end is
// read. Each line is trimmed of blanks and control characters (code <= 32).
// Reading stops at the closing record: a complete "|9999|<count>|" line.
// What follows it is the signature, which is never decoded; a record line
// after it means the 9999 stood in the middle of the file and is refused.
// A file without a complete 9999 record is refused as incomplete.
//
// Refused with ErroLeituraECD, the message naming the file and the line:
// a line longer than TamanhoMaximoLinha bytes, a line of more than
// MaximoCampos pieces (among those the passes split), a NUL byte in a record
// line, an unterminated J800/J801, the file missing or unreadable.
//
// J800 and J801 carry an RTF document that may span many physical lines
// (up to "|J800FIM|" / "|J801FIM|"): their content is skipped, never split.
//
// Bytes are Windows-1252 unless the file starts with a byte-order mark
// (UTF-8, UTF-16 or UTF-32), which then selects the encoding. Only the fields
// a pass uses are decoded.

#include "platform/legal/CampoECD.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/TDictionaryQZM.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace zorv {

// One account of register I050.
struct TRegistroI050 {
    QString GrupoCta;              // group label (ecd::ConverterGrupo of field 3)
    QString TipoCta;               // "T" for a synthetic account, else "" (field 4)
    QString ClassificacaoCta;      // account code (field 6)
    QString ClassificacaoCtaAcima; // superior account code (field 7)
    QString NomeCta;               // name (field 8)
    QString ClassificacaoSave;     // physical classification "1", "1.2", ... (LeitorECD::lerContas)
    int NumeroSubordinadas = 0;    // direct subordinates numbered so far
};

// The values of one I155 balance line.
struct TRegistroI155 {
    QString Classificacao;   // field 2
    QString CentroCusto;     // field 3 (may be empty)
    Currency SaldoInicial;   // field 4
    QString DebCredInicial;  // field 5
    Currency SaldoFinal;     // field 8
    QString DebCredFinal;    // field 9
};

// One I150 block: its period as written (trimmed) and its I155 lines, each
// the whole trimmed line, in file order.
struct TPeriodoBloco {
    QString DataInicial, DataFinal;
    QStringList LinhasI155;
};

namespace ecd {
// The balance line of the pieces of an I155 line (ecd::SepararCampos);
// a missing field reads as empty, an unreadable amount as 0.
TRegistroI155 LerI155(const QStringList &campos);
} // namespace ecd

// What a pass tells the progress window, and how it learns of a cancel.
// Both may be empty. The passes stream the file, so the number of lines is
// not known in advance: "total" in the texts is the number of lines the
// file will have at the rate read so far (exact at the end), and the
// position given with it is the part of the file read, in percent
// (posicao of maximo = 100).
struct ProgressoLeituraECD {
    std::function<void(const QString &texto, int posicao, int maximo)> aviso;
    std::function<bool()> cancelado;
};

struct LeitorECDPrivado;

// One record line as the reader hands it: its bytes (trimmed), decoded
// only when a field is asked for. Valid during the call that receives it.
class LinhaECD {
public:
    qint64 numero() const noexcept { return m_numero; } // 1-based physical line
    QByteArrayView bytes() const noexcept { return m_bytes; }
    QByteArrayView registro() const noexcept { return m_registro; } // piece 1
    bool eRegistro(QByteArrayView codigo) const noexcept { return m_registro == codigo; }
    // The pieces as ecd::SepararCampos gives them; n beyond the line gives "".
    qsizetype numeroCampos() const;
    QByteArrayView campoBytes(qsizetype n) const;
    QString campo(qsizetype n) const;
    QStringList campos() const;
    QString texto() const; // the whole trimmed line

private:
    friend class LeitorECD;
    friend struct LeitorECDPrivado;
    void dividir() const;
    qint64 m_numero = 0;
    QByteArrayView m_bytes, m_registro;
    bool m_utf8 = false;
    const QString *m_arquivo = nullptr;
    mutable bool m_dividida = false;
    mutable QList<QByteArrayView> m_campos;
};

class LeitorECD {
public:
    static constexpr qsizetype TamanhoMaximoLinha = 64 * 1024;
    static constexpr qsizetype MaximoCampos = 1000;

    // Throws ErroLeituraECD when the file cannot be opened.
    explicit LeitorECD(const QString &caminho);
    ~LeitorECD();
    LeitorECD(const LeitorECD &) = delete;
    LeitorECD &operator=(const LeitorECD &) = delete;

    const QString &caminho() const noexcept;

    // Calls f for every record line before the closing 9999, in order;
    // f returns false to stop (then no closing record is demanded). Throws
    // ErroLeituraECD, after f has seen every line, when the file has no
    // complete 9999 record.
    void percorrerLinhas(const std::function<bool(const LinhaECD &linha)> &f);
    // The same with the line's pieces decoded (ecd::SepararCampos).
    void percorrer(const std::function<bool(qint64 linha, const QStringList &campos)> &f);

    // The reading pass: the I150 blocks with their I155 lines, in file
    // order. I155 lines before the first I150 belong to no block and are
    // left out. Progress "Lendo arquivo: i de total" every 500 lines, where
    // the cancel is polled too (LeituraECDCancelada).
    QList<TPeriodoBloco> lerBlocos(const ProgressoLeituraECD &progresso = {});

    // The account pass: empties `contas` (it must own its values) and fills
    // it with the I050 accounts by code; a second line with the same code
    // replaces the first. Each account gets its physical classification as
    // it is read: an account whose superior is empty or not read yet is
    // top-level ("1", "2", ...), any other is its superior's classification,
    // ".", and the superior's next subordinate number. A superior chain that
    // leads back to the account itself (a cycle) makes it top-level and adds
    // a warning naming it to `avisos`. Progress "Processando contas (I050):
    // i de total", cancel polled every 300 lines.
    void lerContas(TDictionaryQZM<TRegistroI050> &contas, QStringList &avisos,
                   const ProgressoLeituraECD &progresso = {});

    // True when a complete 9999 record is followed by more content (the
    // signature); False when nothing but blanks follows it. Throws
    // ErroLeituraECD when the file cannot be opened or has no complete 9999
    // record (an empty file included).
    static bool ArquivoEstaAssinado(const QString &prCaminho);
    // Fields 3 (start), 4 (end) and 6 (CNPJ) of the first 0000 record, as
    // they stand, when it has at least 7 pieces; the outputs are emptied
    // first and stay empty without such a record or without the file.
    static void LerDadosArquivo(const QString &prCaminho, QString &prCnpj, QString &prDataInicial,
                                QString &prDataFinal);
    // Whether a record I355 stands before the closing record; False when the
    // file does not exist.
    static bool ArquivoContemI355(const QString &prCaminho);
    // Whether a record I100 (cost centres) stands before the closing record;
    // the 9900 count line that names I100 is not one. False without the file.
    static bool ArquivoEntregueComCentroCusto(const QString &prCaminho);

private:
    std::unique_ptr<LeitorECDPrivado> d;
};

} // namespace zorv
