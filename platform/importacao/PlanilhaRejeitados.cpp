/*
 * Builds an .xlsx from a table of texts with libxlsxwriter, strictly from top to bottom, because
 * the library's constant memory mode cannot return to an earlier row. A uniquely named file is
 * first reserved beside the destination; the workbook is built under that name, closed, and only
 * then takes the destination's name. A guard object holds the open workbook and the temporary
 * name, so an exception on the way closes the one and deletes the other. Error codes from cell
 * writes and from closing become EImportacao.
 */
#include "platform/importacao/PlanilhaRejeitados.h"

#include "platform/importacao/RegistroImportado.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace zorv {

namespace {

// Rows per sheet, the title row included; the rest goes on to "Rejeitados (2)".
constexpr lxw_row_t PlanilhaRej_MaxLinhas = 1048576;

struct PlanilhaRej_Trabalho {
    QString temporario;
    lxw_workbook *wb = nullptr;
    bool concluido = false;
    ~PlanilhaRej_Trabalho()
    {
        // Closing comes first because it is what writes the workbook to the temporary path;
        // removing the file before that would let it come back.
        if (wb)
            workbook_close(wb);
        if (!concluido && !temporario.isEmpty())
            QFile::remove(temporario);
    }
};

[[noreturn]] void PlanilhaRej_Falha(const QString &arquivo, const QString &motivo)
{
    throw EImportacao(QStringLiteral("Não foi possível gravar a planilha de rejeitados %1: %2")
                          .arg(QFileInfo(arquivo).fileName(), motivo));
}

void PlanilhaRej_Confere(const QString &arquivo, lxw_error e)
{
    if (e != LXW_NO_ERROR)
        PlanilhaRej_Falha(arquivo, QString::fromUtf8(lxw_strerror(e)));
}

} // namespace

void GravaPlanilhaRejeitados(const QString &arquivoXlsx, const QStringList &titulos,
                             const std::vector<QStringList> &linhas)
{
    const QFileInfo info(arquivoXlsx);
    PlanilhaRej_Trabalho t;
    {
        // Auto-remove is off because only the unique name is wanted, and the block closes this
        // handle before the library opens the same path.
        QTemporaryFile reserva(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
        reserva.setAutoRemove(false);
        if (!reserva.open())
            PlanilhaRej_Falha(arquivoXlsx, reserva.errorString());
        t.temporario = reserva.fileName();
    }
    std::string tmpdir = QDir::tempPath().toStdString();
    lxw_workbook_options opcoes = {};
    opcoes.constant_memory = LXW_TRUE;
    opcoes.tmpdir = tmpdir.data();
    const QByteArray caminho = QFile::encodeName(t.temporario);
    t.wb = workbook_new_opt(caminho.constData(), &opcoes);
    if (!t.wb)
        PlanilhaRej_Falha(arquivoXlsx, QStringLiteral("a planilha não pôde ser criada."));
    lxw_format *negrito = workbook_add_format(t.wb);
    format_set_bold(negrito);

    lxw_worksheet *ws = nullptr;
    lxw_row_t linha = 0;
    int folha = 0;
    auto novaFolha = [&]() {
        ++folha;
        const QByteArray nome = (folha == 1 ? QStringLiteral("Rejeitados")
                                            : QStringLiteral("Rejeitados (%1)").arg(folha)).toUtf8();
        ws = workbook_add_worksheet(t.wb, nome.constData());
        if (!ws)
            PlanilhaRej_Falha(arquivoXlsx, QStringLiteral("a planilha não pôde ser criada."));
        linha = 0;
        for (qsizetype c = 0; c < titulos.size(); ++c)
            PlanilhaRej_Confere(arquivoXlsx, worksheet_write_string(ws, 0, lxw_col_t(c),
                                                                    titulos[c].left(32767).toUtf8().constData(), negrito));
        linha = 1;
    };
    novaFolha();
    for (const QStringList &l : linhas) {
        // Row indexes run from 0 to 1048575, so a sheet holds the titles and 1,048,575 lines; line
        // number 1,048,576 goes to row 1 of the second sheet.
        if (linha >= PlanilhaRej_MaxLinhas)
            novaFolha();
        // 16384 columns and 32767 characters are the format's limits; cutting there keeps one long
        // text from failing the whole file.
        for (qsizetype c = 0; c < l.size() && c < 16384; ++c) {
            if (l[c].isEmpty())
                continue;
            // Cells are texts: a code "001" or a value "1.234,56" stays as the file had it.
            PlanilhaRej_Confere(arquivoXlsx, worksheet_write_string(ws, linha, lxw_col_t(c),
                                                                    l[c].left(32767).toUtf8().constData(), nullptr));
        }
        ++linha;
    }
    lxw_workbook *wb = t.wb;
    t.wb = nullptr;   // workbook_close frees it whatever it answers
    PlanilhaRej_Confere(arquivoXlsx, workbook_close(wb));
    if (std::rename(caminho.constData(), QFile::encodeName(arquivoXlsx).constData()) != 0)
        PlanilhaRej_Falha(arquivoXlsx, QString::fromLocal8Bit(std::strerror(errno)));
    // Set only after the rename, so that a failed rename still deletes the temporary file.
    t.concluido = true;
}

} // namespace zorv
