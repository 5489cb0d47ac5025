#pragma once
// The reading and the one change of the migration conference centre: what
// each run of a migration left (runs, migrated entries or participants,
// inconsistencies) and the reviewed mark of a run.
//
// Every statement binds its values; the dates of the filter go in as dates.
// Runs of company 0 are the participant runs; all others are company runs.
//
// Reviewed mark. AlternaConferido flips BDCONFERIDO of one run ('TRUE' <->
// 'FALSE'; empty counts as 'FALSE') by the table's primary key and writes one
// audit record on ZORV_TLAN_MIGRACAO describing the run as it stands after
// the change, both in one transaction.

#include "platform/db/Connection.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <utility>

namespace zorv {

// The statement and its bound values.
using SQLCentralMigracao = std::pair<QString, QVariantList>;

struct FiltroCentralMigracao {
    QDate dataIni;                 // null: no lower bound
    QDate dataFim;                 // null: no upper bound
    bool sucesso = true;           // status 1
    bool inconsistente = true;     // status 2
    bool naoRealizado = true;      // status 5
    // Companies chosen in the filter; empty: every company other than 0.
    QList<int> empresas;
};

// The key of one run.
struct ChaveExecucaoMigracao {
    int plano = 0;
    int codigo = 0;
    int empresa = 0;
    int ordem = 0;
};

class TCentralConferenciaMigracaoMGR {
public:
    static constexpr int kTipoEmpresas = 1;
    static constexpr int kTipoParticipantes = 2;

    static QString RaizEmpresas() { return QStringLiteral("Empresas"); }
    static QString RaizParticipantes() { return QStringLiteral("Participantes"); }

    // " AND TC.BDDATAEXECUTADO >= ?" / "<= ?" for the dates set, values appended.
    static QString CondicaoDatas(const FiltroCentralMigracao &f, QVariantList &params);
    // " AND (TC.BDCODSTATUS IN (1, 2, 5)) " with the statuses chosen, in that
    // order; " AND (TC.BDCODSTATUS IS NULL) " when none is.
    static QString CondicaoStatus(const FiltroCentralMigracao &f);

    // The roots: BDIMPORTACAO_DE "Empresas" when a company run passes the
    // date filter, "Participantes" when a participant run does.
    static SQLCentralMigracao SQLRaizes(const FiltroCentralMigracao &f);
    // The companies that ran (BDCODEMP, BDNOMEMP of the latest reference),
    // restricted to the filter's companies, with the date filter.
    static SQLCentralMigracao SQLEmpresas(const FiltroCentralMigracao &f);
    // The runs: kTipoEmpresas for one company, kTipoParticipantes for the
    // participant runs (company 0).
    static SQLCentralMigracao SQLExecucoes(const FiltroCentralMigracao &f, int tipo, int empresa);
    // The migrated entries of a company run, or the participants of a
    // participant run.
    static SQLCentralMigracao SQLItens(const ChaveExecucaoMigracao &k);
    // The inconsistencies of the run; BDINCONSISTENCIA is the text as shown
    // (company runs: with the entry's description and import key).
    static SQLCentralMigracao SQLInconsistencias(const ChaveExecucaoMigracao &k);

    // The text shown for an inconsistency of a company run. temLancamento:
    // the entry of the same key was kept; tipo: the definition's BDTIPO
    // (-1 unknown).
    static QString TextoInconsistencia(const QString &texto, bool temLancamento, qint64 chave,
                                       const QString &editChave, bool impSaldo, int tipo);

    // "Prismo" (0), "Outros" (1), empty otherwise.
    static QString NomeSistema(const QVariant &tipo);
    // Whether a stored mark reads as reviewed.
    static bool Conferido(const QString &valor) { return valor.trimmed().toUpper() == QLatin1String("TRUE"); }

    // Flips the mark and writes the audit record (see above). autorizadoPor:
    // who authorised clearing the mark (used when it is cleared). Returns the
    // new state.
    static bool AlternaConferido(Connection &c, const ChaveExecucaoMigracao &k, const QString &autorizadoPor);

    // The lines of the audit record of a run after its mark changed.
    struct DadosExecucao {
        int codigo = 0;
        int usuario = 0;
        QString nomeUsuario;
        QDate data;
        QString descricao;
        QVariant tipo;
    };
    static QStringList LinhasAuditoria(const DadosExecucao &d, bool marcado, const QString &autorizadoPor);
};

} // namespace zorv
