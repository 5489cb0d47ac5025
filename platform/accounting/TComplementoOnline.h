#pragma once
// The readable complement of entries posted by an online integration (the
// payroll above all), whose screens show them grouped: one row stands for
// all the entries of a run, and the complement of any single one of them
// ("Salário Maria") would mislead. The row shows what the run was instead.
//
// The integration marks every entry of a run with the same key
// (BDCHAVEONLINE), written as
//     ORIGEM-AAAAMM-CALCULO[-LOTE]
//   ORIGEM   the sending system: "FOLHA" (payroll), "FISCAL", "FINANCEIRO"
//            or another tag of letters and digits;
//   AAAAMM   the month the run belongs to; "0" or empty: the entry's month;
//   CALCULO  the kind of run (1 to 9, see NomeCalculo; any other positive
//            number is shown as "Cálculo n");
//   LOTE     the run's number within the month (optional).
// "FOLHA-202405-1-3": the monthly payroll of May 2024, run 3. A key of
// another shape is not readable and the row keeps its own complement.
//
// The readable complement: origin, run kind and month,
//     "Folha de pagamento - Mensal - competência 05/2024"
// followed by " - lote 3" when the expander was asked to show runs, and by
// " - " and the complement when every entry of the run carries that same
// complement. Whether they do is read once per key for the companies the
// expander was built for (a screen builds one per company it shows).

#include <QDate>
#include <QHash>
#include <QObject>
#include <QString>

namespace zorv {

class Connection;

// The parts of an online key.
struct TChaveOnLine {
    QString Chave;       // the key as stored
    QString Origem;      // in upper case
    int Referencia = 0;  // yyyymm; 0: the entry's month
    int Calculo = 0;
    int Lote = 0;        // 0: none
    bool Valida = false; // the key has the shape above
};

// Splits an online key into its parts; Valida is false for any other shape.
TChaveOnLine GetChaveOnLineDesagupar(const QString &prValor);

class TComplementoOnline : public QObject {
    Q_OBJECT
public:
    // prCodEmp: the company of the screen; prEmpresas: the companies whose
    // entries the screen shows ("1,4,7"; empty: prCodEmp alone); prMostrarLote:
    // the run's number is part of the text.
    TComplementoOnline(QObject *owner, int prCodEmp, const QString &prEmpresas, bool prMostrarLote = false);
    static TComplementoOnline *Create(QObject *owner, int prCodEmp, const QString &prEmpresas, bool prMostrarLote = false)
    {
        return new TComplementoOnline(owner, prCodEmp, prEmpresas, prMostrarLote);
    }

    int GetCodEmp() const { return m_codEmp; }
    const QString &GetEmpresas() const { return m_empresasTexto; }
    // The connection it reads on: the one set, else the owner's.
    void SetConnection(Connection *c) { m_conn = c; }

    // The readable complement of a grouped row: its key's parts, the row's
    // complement and date. An unreadable key gives the complement unchanged.
    QString getChaveOnLineComplementoFast(const TChaveOnLine &prChave, const QString &prComplemento, const QDate &prData);

    // The same for one entry read by its key (its complement and date).
    static QString GetChaveOnLineComplemento(QObject *owner, int prEmpresa, const TChaveOnLine &prChave,
                                             qint64 prChaveLancamento, const QDate &prData);

    // "Mensal", "Adiantamento", ... for the run kinds 1 to 9; "Cálculo n" else.
    static QString NomeCalculo(int calculo);
    // "Folha de pagamento" for FOLHA, ...; any other tag as written.
    static QString NomeOrigem(const QString &origem);

private:
    Connection &conexao() const;
    // The complement every entry of the run carries; empty when they differ
    // (or the run has none in the companies).
    QString complementoComum(const QString &chave);

    Connection *m_conn = nullptr;
    int m_codEmp = 0;
    QString m_empresasTexto;
    QList<int> m_empresas;
    bool m_mostrarLote = false;
    QHash<QString, QString> m_comuns;
};

} // namespace zorv
