#pragma once
// Spreadsheets as rows of cell texts, and the spreadsheet layouts that turn
// those rows into imported entries.
//
// LeitorPlanilha reads the first sheet of a workbook, row by row, without
// holding the sheet in memory. What a file is comes from its content, not
// its name: a zip holding xl/workbook.xml is an .xlsx, an OLE2 compound file
// an .xls; a file named .csv or .txt is text whose cells are separated by
// the delimiter given (a cell that begins with a double quote runs to its
// closing quote, "" inside is one quote; UTF-8 when valid, else
// Windows-1252).
//
// Cell texts:
//   strings              as they are (shared, inline, formula results)
//   numbers              their shortest exact text: "1234.5", "1234", "0.1",
//                        "-7", "1e-07" only for values an ordinary text
//                        cannot hold in 15 significant digits
//   dates                their serial day number (day 1 = 31/12/1899),
//                        as the spreadsheets keep them; a time of day is the
//                        fraction: "45292", "45292.5"
//   booleans             "TRUE" / "FALSE"
//   error cells          their text ("#DIV/0!", "#N/A")
//   empty / missing      empty texts; a missing row is a row of empty cells
// Row numbers are the sheet's (1-based), gaps included.
//
// Faults raise EImportacao:
//   "Não foi possível abrir o arquivo <name>: <system reason>"
//   "O arquivo <name> não é uma planilha válida: <reason>"

#include "platform/importacao/RegistroImportado.h"
#include "platform/importacao/TZORV_TCONFIG_IMP_LANC_PLANMGR.h"

#include <QString>
#include <QStringList>

#include <array>
#include <memory>

class QObject;

namespace zorv {

class Connection;

class LeitorPlanilha {
public:
    // delimitador: the cell separator of a text file (ignored for workbooks).
    explicit LeitorPlanilha(const QString &arquivo, const QString &delimitador = QStringLiteral(";"));
    ~LeitorPlanilha();
    LeitorPlanilha(const LeitorPlanilha &) = delete;
    LeitorPlanilha &operator=(const LeitorPlanilha &) = delete;

    // The next row's cells (A, B, …; trailing empty cells may be left out);
    // false at the end of the sheet.
    bool Proxima(QStringList &celulas);
    // The sheet's number of the row Proxima gave last (0 before the first).
    qint64 Linha() const;
    // Rows of the sheet when the file says so before reading (-1 otherwise).
    qint64 TotalLinhas() const;
    // "xlsx", "xls" or "csv".
    QString Formato() const;

    class Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

// The first nLinhas rows (nLinhas <= 0: all) of the spreadsheet, each as
// one text whose cells are joined by separador. senha: kept for the
// callers' signature; protected workbooks are not read (an encrypted .xlsx
// is no zip and is refused as not a spreadsheet).
QStringList ExcelToCSV(QObject *owner, const QString &arquivo, int nLinhas, const QString &senha,
                       const QString &separador);

// A spreadsheet layout (ZORV_TCONFIG_IMP_LANC_PLAN): per column A … BZ the
// index of its option in C_OPCOES (0: not read).
struct LayoutPlanilhaLancamento {
    int codigo = 0;
    QString modelo;
    int linhaInicial = 1;      // first row read (1 = the first)
    int descartarLinhas = 0;   // last rows ignored
    QString arquivo;           // the layout's default spreadsheet
    std::array<int, C_COLUNAS_PLANILHA> colunas{};

    // EImportacao "Gerador de integração por planilha N não encontrado."
    static LayoutPlanilhaLancamento Le(Connection &c, int codigo);
    // The field caption an option's column gives in messages: the option's
    // last level ("Data", "Conta débito").
    static QString Legenda(int opcao);
};

// Entries of a spreadsheet read through a layout. A row whose
// "Identificador CC" column is not empty is a split of the entry of the
// row before it (its "Centro de custo", "Rateio" and "Valor do rateio"
// columns); a row with both an entry and its own split columns carries that
// split itself. Blank rows (every mapped cell empty) are skipped.
class LeitorRegistrosPlanilha : public ILeitorRegistros {
public:
    LeitorRegistrosPlanilha(const QString &arquivo, LayoutPlanilhaLancamento layout,
                            const QString &delimitador = QStringLiteral(";"));
    ~LeitorRegistrosPlanilha() override;

    std::optional<RegistroImportado> Proximo() override;
    qint64 LinhasLidas() const override;
    qint64 TotalLinhas() const override;

private:
    bool LeLinha();

    LeitorPlanilha m_leitor;
    LayoutPlanilhaLancamento m_layout;
    QString m_arquivo;
    // The rows are read ahead by descartarLinhas so the last ones can be
    // left out without knowing the count first.
    std::vector<std::pair<qint64, QStringList>> m_fila;
    size_t m_filaInicio = 0;
    bool m_fim = false;
    std::optional<RegistroImportado> m_pendente;
    qint64 m_lidas = 0;
};

} // namespace zorv
