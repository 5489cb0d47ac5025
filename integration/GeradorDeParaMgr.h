#pragma once
// The layouts ("geradores") of the ";" files a chart or a cost-centre plan
// of another system comes in: a model name, the first data line (counted
// from 1; 0 = from the first line), how many trailing lines to discard, a
// sample file, and which column (1 for A … 26 for Z) holds each field of
// the layout's field list.
//
// The chart and the cost-centre layouts are twins that differ only in
// their tables, their key kind and their field list (TGeradorDeParaTabelas);
// TGeradorDeParaMgr does the work for both.
//
// Column assignments live in their own table (one row per assigned field:
// BDCAMPO the field's caption, BDCOLUNA the column) but travel with the
// layout's row: every select of the manager carries 26 extra integer
// columns BDCOLUNA01 … BDCOLUNA26, each the position (1-based) in the field
// list of the field assigned to that column, 0 when none. A screen binds
// them as any other field; a Commit replaces the layout's assignment rows
// whole, from those columns, in the transaction that writes the layout row
// (and removes them with a deleted layout).

#include "platform/db/TDAOFactory.h"
#include "platform/db/TLogEvent.h"
#include "platform/importacao/ParserGeradorPlanilha.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>
#include <utility>

namespace zorv {

class Connection;

// One assignment: the field's caption and its column (1..26).
struct ColunaGerador {
    QString campo;
    int coluna = 0;

    friend bool operator==(const ColunaGerador &, const ColunaGerador &) = default;
};

// What tells the two kinds of layout apart.
struct TGeradorDeParaTabelas {
    QString tabela;          // "ZORV_GERADOR_PLANO_CONTAS"
    QString tabelaColunas;   // "ZORV_GERADOR_COLUNAS_PLANO_CONTAS"
    QString tipoChave;       // KeyService kind of new codes (company 0)
    QStringList campos;      // the layout's field list ("Limpar" last)
    QString tabelaPreparacoes; // the preparations that may use a layout
    QString colunaPlano;       // their target chart or plan column
};

class TGeradorDeParaMgr : public TDAOFactory, public IGeradorPlanilha {
    Q_OBJECT
public:
    static constexpr int C_COLUNAS = 26;
    // The menu's way back to a free column; never stored.
    static const QString &CampoLimpar(); // "Limpar"
    // The extra column of the dataset that holds spreadsheet column
    // `coluna` (1..26): "BDCOLUNA01" … "BDCOLUNA26".
    static QString NomeColuna(int coluna);

    TGeradorDeParaMgr(QObject *owner, const TGeradorDeParaTabelas &tabelas);

    const TGeradorDeParaTabelas &Tabelas() const { return m_tabelas; }
    const QStringList &CamposLayout() const { return m_tabelas.campos; }

    // Loads the layout (its row and its columns); false when none. The
    // code is the layout's number as text.
    bool getPlanilha_Gerador(const QString &codigo);
    int LinhaInicial() const { return m_linhaInicial; }
    int DescartarLinhas() const { return m_descartarLinhas; }
    QString Arquivo() const { return m_arquivo; }
    QString Modelo() const { return m_modelo; }
    // The assignments of the layout loaded, by column.
    const QList<ColunaGerador> &Colunas() const { return m_colunas; }
    // The loaded layout's columns, for the line parser.
    QList<ColunaGeradorPlanilha> ColunasGerador() const override
    {
        QList<ColunaGeradorPlanilha> r;
        for (const ColunaGerador &c : m_colunas)
            r.append({c.campo, c.coluna});
        return r;
    }
    // The column (1..26) of a field of the loaded layout, 0 when unassigned.
    int ColunaDoCampo(const QString &campo) const;

    // Every layout, by code (columns BDCODGERADOR, BDMODELO, BDLINHA_INICIAL,
    // BDDESCARTAR_LINHAS, BDARQUIVO).
    std::pair<QString, QVariantList> selectConsulta() const;

    // The preparations that use a layout, as (target chart or plan,
    // preparation) pairs in key order.
    QList<std::pair<int, int>> PreparacoesQueUsam(int codigo);

    // The audit record written with the next Commit, in its transaction
    // (then dropped).
    void SetRegistroAuditoria(const TLogEvent &registro) { m_registro = registro; }
    void LimpaRegistroAuditoria() { m_registro.reset(); }

    // The assignments of a layout as stored.
    static QList<ColunaGerador> CarregaColunas(Connection &c, const QString &tabelaColunas, int codigo);

protected:
    // Reserves a new layout code inside the caller's transaction.
    static int chaveServidor(Connection &c, const QString &tipoChave);
    void ChangesApplied(Connection &c, const ChangeLog &log) override;

private:
    void preparaColunas();
    void preencheColunas();

    TGeradorDeParaTabelas m_tabelas;
    int m_linhaInicial = 0;
    int m_descartarLinhas = 0;
    QString m_arquivo;
    QString m_modelo;
    QList<ColunaGerador> m_colunas;
    bool m_preenchendo = false;
    std::optional<TLogEvent> m_registro;
};

// The assignment rows of a layout, for who edits them row by row.
class TGeradorColunasDeParaMgr : public TDAOFactory {
    Q_OBJECT
public:
    TGeradorColunasDeParaMgr(QObject *owner, const QString &tabelaColunas);
    // Opens the assignments of a layout, by column; false when none.
    bool SelectGerador(int codigo);
};

} // namespace zorv
