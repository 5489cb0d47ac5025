#pragma once
// TArquivoImportacao: the lines of a text file sent for import, read as a
// stream (a file of a million lines is never held whole in memory).
//
// LoadArquivo reads the file once to check it and count its lines; Next
// then reads it again, line by line.
//
// - Encoding: UTF-8 when the whole file is valid UTF-8 (a leading BOM is
//   skipped), else Windows-1252 (every byte is a character then).
// - Line ends: "\r\n", "\n" or a lone "\r". Lines are counted as the file
//   has them (physical lines, 1 = the first); a last line without an end
//   counts, an end at the very end of the file adds no empty line.
// - Blank lines (empty or blanks only) are never given by Next, but count.
// - SetFaixa(linhaInicial, descartarLinhas): Next gives only lines from
//   linhaInicial on and never the last descartarLinhas lines of the file
//   (both in physical lines). Discarding more lines than the file has gives
//   no line at all.
//
// Refusals (EImportacao; nothing is given of a refused file):
//   Não foi possível abrir o arquivo <arquivo>: <the system's reason>
//   O arquivo <arquivo> não é um arquivo de texto.   (a NUL byte in the
//       first 4 KiB, or a zip: a spreadsheet or any binary file; line 0)
//   Linha L: a linha contém um caractere nulo.
//   Linha L: a linha tem mais de N bytes.             (N = maxLinhaKiB·1024)
//
// Spreadsheet mode, LoadArquivo(arquivo, TModoArquivo::Planilha) (the load
// mode 27 of the layout-driven readers): a workbook (.xlsx or .xls, told by
// its content) is read through the import's spreadsheet reader and given as
// lines of its cells joined by ";", one line per row of the first sheet
// (NumeroLinha is the sheet's row, Count the last row; rows with every cell
// empty are skipped as blank lines are; a ";" inside a cell becomes ","
// so it cannot shift the columns). Any other file is read as a text file,
// exactly as LoadArquivo(arquivo) reads it (a ".csv" or ".txt" already
// separated by ";"). SetFaixa applies in both cases. A workbook the reader
// refuses raises its EImportacao.

#include "platform/importacao/RegistroImportado.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

namespace zorv {

// How LoadArquivo reads the file: see above.
enum class TModoArquivo {
    Texto = 0,
    Planilha = 27,
};

class TArquivoImportacao {
public:
    TArquivoImportacao() = default;
    ~TArquivoImportacao();
    TArquivoImportacao(const TArquivoImportacao &) = delete;
    TArquivoImportacao &operator=(const TArquivoImportacao &) = delete;

    // Checks the file and counts its lines; true when it can be read (a
    // refusal raises EImportacao, see above). maxLinhaKiB: the longest line
    // accepted, in KiB (64 by default; values below 1 mean 64).
    bool LoadArquivo(const QString &arquivo, int maxLinhaKiB = 64);
    // The same in a given mode (TModoArquivo::Planilha: workbooks as lines).
    bool LoadArquivo(const QString &arquivo, TModoArquivo modo);

    // Physical lines of the file (0 for an empty file).
    qint64 Count() const { return m_total; }
    void SetFaixa(int linhaInicial, int descartarLinhas);

    // Moves to the next non-blank line in the range; false at the end.
    bool Next();
    // The current line, without its end. Valid until the next Next().
    const QString &Linha() const { return m_linha; }
    // Its 1-based physical line number.
    qint64 NumeroLinha() const { return m_numero; }
    // "UTF-8" or "Windows-1252".
    QString Codificacao() const { return m_utf8 ? QStringLiteral("UTF-8") : QStringLiteral("Windows-1252"); }
    QString Arquivo() const { return m_arquivo; }

private:
    bool leLinhaBruta();  // next physical line into m_brutaInicio/Tamanho; false at the end
    void decodifica();

    QString m_arquivo;
    std::unique_ptr<QFile> m_file;
    bool m_utf8 = true;
    qint64 m_total = 0;
    qint64 m_primeira = 1, m_descartar = 0;  // range given by Next
    qint64 m_maxLinha = 65536;
    qint64 m_numero = 0;
    QByteArray m_bloco;       // read buffer
    qsizetype m_posBloco = 0;
    bool m_fimArquivo = false;
    qsizetype m_brutaInicio = 0, m_brutaTamanho = 0;  // current physical line in m_bloco
    QString m_linha;
    // Spreadsheet mode: the rows read (sheet row, cells joined by ";").
    bool m_planilha = false;
    std::vector<std::pair<qint64, QString>> m_linhasPlanilha;
    size_t m_posPlanilha = 0;
};

} // namespace zorv
