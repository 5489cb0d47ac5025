#pragma once
// The printed journal's rows, read forward from the database in date order
// and handed to the report one at a time: nothing holds the period's
// entries. On SQLite the rows come from the connection's own cursor; on
// PostgreSQL from a server-side cursor fetched in blocks inside one
// read-only snapshot, so a year of entries never comes to the client at
// once. The chart, the histories, the participants, the cost centres and
// the branches' names are looked up in memory.
//
// Rows (the fields of the report data set, FonteDiario::Campos()):
//   "Simplificado" and "Normal": one row per entry, both accounts on it;
//   "Detalhado": one row per side (prdebcre 0 debit, 1 credit), the account
//   of the side in prconta / prclassificacao / PRDETALHE, its participant
//   and split on it, the history on the entry's first row.
// prvalordeb and prvalorcre carry what the row adds to the debit and the
// credit totals, so the report's sums are the journal's running totals.
// Entries of a grouped type are left out of those rows and come, after the
// day's other rows, as one row per day, account, side and type with the
// sum of their values (pragrupado: how many entries it holds). prano, prmes
// and prdia (yyyymmdd) are the row's year, month and day as numbers, the
// keys of the report's groups.

#include "platform/report/ReportDataSource.h"
#include "platform/rtl/Currency.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace zorv {

class Connection;

struct ParametrosDiario {
    int empresa = 0;
    QDate dataInicial, dataFinal;
    QList<int> empresas;              // the company and its ticked branches
    // Cost centres whose entries alone are printed (with their splits);
    // empty: no filter and no split detail.
    QString centrosCusto;
    bool detalharFilial = false;      // each branch's journal in turn, with its name
    int modelo = 0;                   // 0 Simplificado, 1 Detalhado, 2 Normal
    bool detalharParticipante = false;
    int contabilizacao = 1;           // 1 fiscal, 2 corporate
    QList<int> gruposTipo;            // entry types printed grouped
    int bloco = 2000;                 // rows fetched at a time
};

// A select read forward in blocks (see the header comment). `monta` gives
// the statement and its values: with no row, from the start; with the last
// row read, for the rows after it (the order's key, the columns `chave` of
// the result, compared as one row value), so that on PostgreSQL each block
// is one bound select of `bloco` rows inside the caller's snapshot.
class CursorAvante {
public:
    using Monta = std::function<std::pair<QString, QVariantList>(const std::vector<QVariant> *ultima)>;
    CursorAvante(Connection &c, Monta monta, std::vector<int> chave, std::vector<FieldType> tipos, int bloco);
    ~CursorAvante();
    CursorAvante(const CursorAvante &) = delete;
    CursorAvante &operator=(const CursorAvante &) = delete;
    // The next row (stored forms); null at the end.
    const std::vector<QVariant> *atual();
    void avanca();
    void fecha();

private:
    void busca();
    struct Impl;
    std::unique_ptr<Impl> d;
};

class FonteDiario : public ReportDataSource {
public:
    FonteDiario(Connection &c, ParametrosDiario p);
    ~FonteDiario() override;

    static const std::vector<ReportField> &Campos();
    static int Campo(const char *nome);   // index in Campos(), -1 when unknown

    std::vector<ReportField> fields() const override { return Campos(); }
    void rewind() override;
    bool next(std::vector<QVariant> &row) override;

    // Whether the period has a row to print (one probe of the database).
    bool TemLinhas();
    const ParametrosDiario &Parametros() const { return m_p; }
    // Lets go of the cursors (and, on PostgreSQL, of the snapshot).
    void Fecha();
    // The split's centres by their classification (else by their code).
    void SetContaCentroLonga(bool longa) { m_centroLongo = longa; }

private:
    void abre();
    QString filtro(QVariantList &params, bool agrupados) const;
    bool proximaEntrada(std::vector<QVariant> &row);
    void linhaLancamento(const std::vector<QVariant> &l, std::vector<QVariant> &row, int lado);
    void linhaAgrupada(const std::vector<QVariant> &g, std::vector<QVariant> &row);
    QString centrosDoLado(int empresa, qint64 chave, int lado, int direto);
    QString participante(int codigo) const;
    void carregaTabelas();

    Connection &m_c;
    ParametrosDiario m_p;
    bool m_centroLongo = false;
    struct Tabelas;
    std::unique_ptr<Tabelas> m_t;
    struct Estado;
    std::unique_ptr<Estado> m_e;
};

} // namespace zorv
