// .xls (the binary workbooks) through FreeXL. FreeXL loads the sheet when
// it opens the file; these sheets hold at most 65,536 rows.

#include "platform/importacao/PlanilhaInterno.h"

#include <QFile>
#include <QFileInfo>
#include <QTime>

#include <freexl.h>

namespace zorv {

namespace {

// Gives the tail of the PlanilhaInvalida message, hence the lower case and the full stop. A code
// without a case of its own keeps its number in the text.
QString PlanilhaXls_Motivo(int rc)
{
    switch (rc) {
    case FREEXL_INSUFFICIENT_MEMORY:
        return QStringLiteral("memória insuficiente para lê-la.");
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND:
        return QStringLiteral("o arquivo não contém uma pasta de trabalho.");
    case FREEXL_CRAFTED_FILE:
        return QStringLiteral("a estrutura do arquivo é inconsistente.");
    default:
        return QStringLiteral("o arquivo está danificado ou truncado (código %1).").arg(rc);
    }
}

// The constructor does all the checking and selects the sheet, so Proxima only walks the rows. The
// inherited linha is both the count of rows delivered and the 0-based index of the next one.
class PlanilhaXls_Leitor : public LeitorPlanilha::Impl {
public:
    explicit PlanilhaXls_Leitor(const QString &arquivo) : m_arquivo(arquivo)
    {
        formato = QStringLiteral("xls");
        int rc = freexl_open(QFile::encodeName(arquivo).constData(), &m_h);
        if (rc != FREEXL_OK) {
            // The destructor does not run when a constructor throws, so the handle is closed by
            // hand before each throw here.
            Fecha();
            if (rc == FREEXL_FILE_NOT_FOUND)
                throw EImportacao(QStringLiteral("Não foi possível abrir o arquivo %1: %2")
                                      .arg(QFileInfo(arquivo).fileName(), QStringLiteral("arquivo não encontrado")));
            throw PlanilhaInvalida(arquivo, PlanilhaXls_Motivo(rc));
        }
        unsigned int info = 0;
        if (freexl_get_info(m_h, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED) {
            Fecha();
            throw PlanilhaInvalida(arquivo, QStringLiteral("a pasta de trabalho é protegida por senha."));
        }
        unsigned int folhas = 0;
        if (freexl_get_info(m_h, FREEXL_BIFF_SHEET_COUNT, &folhas) != FREEXL_OK || folhas == 0) {
            Fecha();
            throw PlanilhaInvalida(arquivo, QStringLiteral("a pasta de trabalho não contém planilhas."));
        }
        // Index 0 is the first sheet, the same choice the .xlsx reader makes. The dimensions refer
        // to the active sheet, so the selection has to come first.
        rc = freexl_select_active_worksheet(m_h, 0);
        if (rc == FREEXL_OK)
            rc = freexl_worksheet_dimensions(m_h, &m_linhas, &m_colunas);
        if (rc != FREEXL_OK) {
            Fecha();
            throw PlanilhaInvalida(arquivo, PlanilhaXls_Motivo(rc));
        }
        // Known before the first row is read, unlike in the .xlsx reader, which leaves total at
        // -1.
        total = m_linhas;
    }
    ~PlanilhaXls_Leitor() override { Fecha(); }

    bool Proxima(QStringList &celulas) override
    {
        if (linha >= qint64(m_linhas))
            return false;
        const unsigned int r = unsigned(linha);
        celulas.clear();
        // Index of the last cell with text; what follows it is cut off. Cells "A", "", "C", "", ""
        // give ultima 2 and a list of 3. A blank row keeps -1 and gives an empty list, but still
        // counts as a row.
        int ultima = -1;
        QStringList textos;
        textos.reserve(m_colunas);
        for (unsigned short c = 0; c < m_colunas; ++c) {
            FreeXL_CellValue v;
            const int rc = freexl_get_cell_value(m_h, r, c, &v);
            // The throw leaves linha where it was and celulas already emptied.
            if (rc != FREEXL_OK)
                throw PlanilhaInvalida(m_arquivo, PlanilhaXls_Motivo(rc));
            QString t = TextoCelula(v);
            if (!t.isEmpty())
                ultima = c;
            textos.append(std::move(t));
        }
        textos.resize(ultima + 1);
        celulas = std::move(textos);
        ++linha;
        return true;
    }

private:
    static QString TextoCelula(const FreeXL_CellValue &v)
    {
        switch (v.type) {
        case FREEXL_CELL_INT:
            return QString::number(v.value.int_value);
        case FREEXL_CELL_DOUBLE:
            return TextoNumeroPlanilha(v.value.double_value);
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
            return v.value.text_value ? QString::fromUtf8(v.value.text_value) : QString();
        case FREEXL_CELL_DATE:
        case FREEXL_CELL_DATETIME: {
            // FreeXL turns the serial number into "YYYY-MM-DD[ HH:MM:SS]":
            // back to the number, as the .xlsx files give it.
            const QString s = QString::fromLatin1(v.value.text_value ? v.value.text_value : "");
            const QDate d = QDate::fromString(s.left(10), Qt::ISODate);
            if (!d.isValid())
                return s;
            int segundos = 0;
            // "YYYY-MM-DD HH:MM:SS" has 19 characters, with the time starting at position 11.
            // "1900-03-01 06:00:00" gives 21600 seconds and so "61.25"; a time that cannot be read
            // counts as midnight.
            if (s.size() >= 19) {
                const QTime t = QTime::fromString(s.mid(11, 8), QStringLiteral("HH:mm:ss"));
                if (t.isValid())
                    segundos = t.msecsSinceStartOfDay() / 1000;
            }
            return SerialDataPlanilha(d, segundos);
        }
        case FREEXL_CELL_TIME: {
            const QString s = QString::fromLatin1(v.value.text_value ? v.value.text_value : "");
            const QTime t = QTime::fromString(s.left(8), QStringLiteral("HH:mm:ss"));
            // A time alone is the fraction of a day: "18:00:00" is 64800000 ms of 86400000, so
            // "0.75".
            return t.isValid() ? TextoNumeroPlanilha(t.msecsSinceStartOfDay() / 86400000.0) : s;
        }
        default:
            return QString();
        }
    }

    void Fecha()
    {
        if (m_h)
            freexl_close(m_h);
        // Cleared so that a second call, such as the destructor's, does not close the handle
        // again.
        m_h = nullptr;
    }

    QString m_arquivo;
    const void *m_h = nullptr;
    unsigned int m_linhas = 0;
    unsigned short m_colunas = 0;
};

} // namespace

std::unique_ptr<LeitorPlanilha::Impl> CriaLeitorXls(const QString &arquivo)
{
    return std::make_unique<PlanilhaXls_Leitor>(arquivo);
}

} // namespace zorv
