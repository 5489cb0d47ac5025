#pragma once
// TTabelaLinhaAntiga: one named table of the older product line's data
// folder (its chart of accounts "TPLA0007", its cost centres "TPCC0007", …),
// read whole into memory and reached by field name.
//
// TTabelaLinhaAntiga::Abre(pasta, tabela) picks the reader by what the
// folder holds:
//   "<tabela>.DB"   the Paradox table itself (read through pxlib);
//   "<tabela>.csv"  its text twin, for test fixtures and the demo folder:
//                   ";" separated, no quoting, a first line of field names,
//                   UTF-8 or Windows-1252 (decided as the entry import's
//                   text files are). A name may carry its type after a
//                   colon, "bdCTACUR:I": A text (the default), I integer,
//                   N number, D date (dd/MM/yyyy or yyyy-MM-dd), L logical
//                   (T/F, S/N, 1/0, true/false). An empty cell is null.
// Both are looked up in any case; the .DB wins when both exist.
//
// The folder is resolved component by component, either separator, each
// component in any case ("…/qzm/ZORV/EMPRESAS" finds ".../QZM/zorv/Empresas"),
// and must exist. The table name is a bare name (letters, digits, "_"): it
// comes from code or settings and can never lead out of the folder.
//
// Values are QVariant: null for an empty field, else QString (text),
// qlonglong (integer, short, long, autoincrement), double (number,
// currency), QDate, bool, QTime, QDateTime. The typed accessors convert
// what either reader gives, so the code that reads a table works the same
// on the .DB and on its twin.
//
// Every fault is an EMigracao naming the file: a missing folder or table,
// an invalid or truncated .DB, a .csv line with more fields than its
// header or a value its declared type does not accept, a field the table
// does not have.

#include "platform/rtl/Excecao.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <memory>
#include <optional>
#include <vector>

namespace zorv {

class EMigracao : public EZorvanta {
public:
    using EZorvanta::EZorvanta;
};

class TTabelaLinhaAntiga {
public:
    enum class TipoCampo { Texto, Inteiro, Numero, Data, Logico, Hora, DataHora, Outro };
    struct Campo {
        QString nome;
        TipoCampo tipo = TipoCampo::Texto;
    };

    virtual ~TTabelaLinhaAntiga();
    TTabelaLinhaAntiga(const TTabelaLinhaAntiga &) = delete;
    TTabelaLinhaAntiga &operator=(const TTabelaLinhaAntiga &) = delete;

    // Opens <pasta>/<tabela>.DB or, failing that, <pasta>/<tabela>.csv.
    static std::unique_ptr<TTabelaLinhaAntiga> Abre(const QString &pasta, const QString &tabela);
    // The existing folder that `pasta` names (components in any case,
    // either separator); raises EMigracao when there is none.
    static QString ResolvePasta(const QString &pasta);
    // Whether Abre(pasta, tabela) finds a file to read: the folder resolved
    // as Abre does and "<tabela>.DB" or "<tabela>.csv" in any case. A
    // missing folder, an empty path or an invalid name answer false.
    static bool ExisteTabela(const QString &pasta, const QString &tabela);
    // Whether the last components of `caminho` are `pastas`, in order, in
    // any case, either separator ("C:\x\qzm/ZORV\Empresas" ends with
    // {"QZM", "ZORV", "EMPRESAS"}). Only the text is compared: the folder
    // need not exist. An empty list answers false.
    static bool TerminaComPastas(const QString &caminho, const QStringList &pastas);
    // Readers of one file, for callers that already hold the path.
    static std::unique_ptr<TTabelaLinhaAntiga> AbreParadox(const QString &arquivo);
    static std::unique_ptr<TTabelaLinhaAntiga> AbreCsv(const QString &arquivo);

    // The file read.
    const QString &Arquivo() const { return m_arquivo; }
    const QVector<Campo> &Campos() const { return m_campos; }
    QStringList NomesCampos() const;
    // Position of a field (name in any case), -1 when absent.
    int IndiceCampo(const QString &nome) const;
    bool ExisteCampo(const QString &nome) const { return IndiceCampo(nome) >= 0; }

    int RecordCount() const { return int(m_registros.size()); }
    // Reorders the records by one field, ascending, keeping the order of
    // equal values; nulls first. Texts compare as stored (case matters).
    void OrdenaPor(const QString &campo);

    // The value of a field of record `registro` (0-based). A field the
    // table does not have raises EMigracao; so does a record out of range.
    QVariant Valor(int registro, const QString &campo) const;
    bool IsNull(int registro, const QString &campo) const { return Valor(registro, campo).isNull(); }
    // The value as text: "" for null; integers in decimal, numbers with
    // "." and no exponent, dates dd/MM/yyyy, logicals "T"/"F".
    QString Texto(int registro, const QString &campo) const;
    // nullopt for null or a text that is not an integer.
    std::optional<qint64> Inteiro(int registro, const QString &campo) const;
    std::optional<double> Numero(int registro, const QString &campo) const;
    QDate Data(int registro, const QString &campo) const;
    std::optional<bool> Logico(int registro, const QString &campo) const;

protected:
    explicit TTabelaLinhaAntiga(const QString &arquivo) : m_arquivo(arquivo) {}

    QString m_arquivo;
    QVector<Campo> m_campos;
    std::vector<QVector<QVariant>> m_registros;

private:
    int indiceObrigatorio(const QString &campo) const;
};

} // namespace zorv
