#pragma once
// The year-end closings ("zeramentos") the trial balance is told to leave
// out, chosen closing by closing on TfrConsultaSelecaoEncExercicio.
//
// TDadosSelecaoEncerramento is created once by the trial-balance screen and
// lives as long as it. It keeps the filter under which the choice was made
// (companies, years, book, "Ignora zeramento") and drops the choice by
// itself when that filter changes (alterarDados). The choice goes to the
// balance engine as a list of (company, closing key) pairs
// (Zeramentos()), which the engine binds as values; an empty list means
// "every closing entry of the period" to the engine, so the trial balance
// passes it only when "Ignora zeramento" is ticked.

#include "platform/accounting/BalanceteParametros.h"
#include "platform/accounting/TFiltroConsulta.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSet>
#include <QString>
#include <QVariantList>

#include <optional>

namespace zorv {

// A set of (company, code) pairs with a one-level transaction of its own:
// StartTransacao remembers the content, RollbackTransacao returns to it,
// CommitTransacao makes the changes since the start stay (a later rollback
// then changes nothing). The column names given at creation are the ones
// getSQL tests.
class TListaEmpresaCodigo {
public:
    TListaEmpresaCodigo(const QString &campoEmpresa, const QString &campoCodigo);

    void AddValue(int empresa, qint64 codigo);
    void RemoveValue(int empresa, qint64 codigo);
    bool Contem(int empresa, qint64 codigo) const;
    void Clear();

    void StartTransacao();
    void CommitTransacao();
    void RollbackTransacao();
    bool EmTransacao() const { return m_inicio.has_value(); }

    // Companies that have at least one pair (zero: nothing selected).
    int CountEmpresas() const;
    // Pairs held.
    int Count() const { return int(m_pares.size()); }

    // The pairs, ordered by company and code.
    QList<ZeramentoSelecionado> Pares() const;

    // A Boolean condition over the columns named at creation, true exactly
    // for the rows whose pair is held; prefixo qualifies the columns
    // ("ENC."). The values go to params, in order ("?" placeholders). An
    // empty list gives a condition that is always false.
    QString getSQL(QVariantList &params, const QString &prefixo = QString()) const;

    QString CampoEmpresa() const { return m_campoEmpresa; }
    QString CampoCodigo() const { return m_campoCodigo; }

private:
    QString m_campoEmpresa;
    QString m_campoCodigo;
    QSet<ZeramentoSelecionado> m_pares;
    std::optional<QSet<ZeramentoSelecionado>> m_inicio;
};

class TDadosSelecaoEncerramento : public QObject {
    Q_OBJECT
public:
    explicit TDadosSelecaoEncerramento(QObject *owner = nullptr);
    ~TDadosSelecaoEncerramento() override;

    TListaEmpresaCodigo &ListaEmpresaCodigo() { return FListaEmpresaCodigo; }
    const TListaEmpresaCodigo &ListaEmpresaCodigo() const { return FListaEmpresaCodigo; }
    const TFiltroConsulta &DadosTela() const { return FDadosTela; }

    // Brings the filter up to date. The selection is cleared when the
    // companies, the year of either date, the book or the ignore flag
    // differ from the stored filter; a change of day or month inside the
    // same years keeps it. The values are stored either way.
    // prEmpresa: company codes separated by commas ("1,2,3"); anything but
    // digits, commas and blanks is refused (std::invalid_argument).
    void alterarDados(const QString &prEmpresa, const QDate &prDataInicial, const QDate &prDataFinal,
                      int prContabilizacao, bool prIgnorarZeramento);
    void alterarDados(const QList<int> &prEmpresas, const QDate &prDataInicial, const QDate &prDataFinal,
                      int prContabilizacao, bool prIgnorarZeramento);

    // The chosen closings, for BalanceteParametros::zeramentosIgnorados.
    QList<ZeramentoSelecionado> Zeramentos() const { return FListaEmpresaCodigo.Pares(); }

    // Parses "1, 2,3" into company codes (empty text: none). Raises
    // std::invalid_argument on anything else.
    static QList<int> parseEmpresas(const QString &texto);

private:
    TListaEmpresaCodigo FListaEmpresaCodigo;
    TFiltroConsulta FDadosTela;
};

} // namespace zorv
