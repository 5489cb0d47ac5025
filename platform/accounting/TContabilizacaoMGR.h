#pragma once
// Entry keys. BDCHAVE is unique within a company; keys come from the shared
// counter of KeyService (kind "ZORV_EMPRESAS_TLAN"), so two users, two
// processes or two threads never get the same key.

#include "platform/db/Connection.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace zorv {

// One origin of the posting inquiry: a link table (one of
// TContabilizacaoMGR::TabelasOrigemConsulta()), the alias its conditions are
// written under and "column = value" conditions (columns from
// TContabilizacaoMGR::ColunasOrigemConsulta(); the values are bound).
//     {"TOL_ZORV_EMP_TLAN_AUTOPARPGTO", "PGTO", {{"BDCODEMP", 7}, {"BDCHAVELAN", 12}}}
struct TOrigemContabilizacao {
    QString tabela;
    QString alias;
    QList<QPair<QString, QVariant>> filtros;
};

// A statement and its bound values.
struct TSqlContabilizacao {
    QString sql;
    QVariantList params;
};

class TContabilizacaoMGR {
public:
    // The KeyService kind of entry keys.
    static const QString &TipoChave();

    // Reserves n consecutive entry keys of the company and returns the first
    // (the range is [first, first + n - 1]). The counter is first moved above
    // the highest key the company already has in ZORV_EMPRESAS_TLAN, so keys
    // of entries written by other means (imports, copies) are never handed
    // out again. Joins the caller's transaction when there is one (the
    // reservation is undone with it). flag: accepted for the callers that
    // pass it; keys always come from the shared counter. n >= 1.
    static qint64 GetChaveLancamento(Connection &c, int empresa, int n = 1, bool flag = true);
    // The same on the session's connection.
    static qint64 GetChaveLancamento(int empresa, int n = 1, bool flag = true);

    // --- posting inquiry (TContabilizacaoMGR_Consulta.cpp) ---------------------
    // The link tables an inquiry may read, and the columns its conditions may name.
    static const QStringList &TabelasOrigemConsulta();
    static const QStringList &ColunasOrigemConsulta();
    // The select of the company's entries (ZORV_EMPRESAS_TLAN) linked by
    // BDCHAVE from the origins' rows (their union), in date and key order:
    // BDCODEMP, BDCHAVE, BDDATA, BDDEBITO, BDCREDITO, BDVALOR, BDCODTPHI,
    // BDCOMPL, BDTIPOLAN, BDCONTABILIZACAO, BDCODTERCEIROD, BDCODTERCEIROC.
    // A table outside the list, a column outside the list, an alias that is
    // not a plain name or no origin at all raise EDataSet (nothing runs).
    static TSqlContabilizacao GetSqlConsultaContabilizacao(const QList<TOrigemContabilizacao> &origens, int empresa);
    // Whether the inquiry would list at least one entry.
    static bool TemContabilizacao(Connection &c, const QList<TOrigemContabilizacao> &origens, int empresa);
    // Opens the posting inquiry screen ("TfrConsultaContabilizacao") through
    // the launcher: [0] the company, [1] the origins (a TOrigensContabilizacao
    // box). The screen, or null when it could not be opened (the launcher has
    // told the user why).
    static QObject *pAbreConsultaContabilizacaoSQL(QObject *owner, const QList<TOrigemContabilizacao> &origens,
                                                   int empresa);
    // The class name the inquiry screen is registered under.
    static const QString &ClasseTelaConsulta();
};

// The origins as the inquiry screen receives them in its parameter array.
class TOrigensContabilizacao : public QObject {
    Q_OBJECT
public:
    explicit TOrigensContabilizacao(QList<TOrigemContabilizacao> origens = {}, QObject *parent = nullptr)
        : QObject(parent), FOrigens(std::move(origens))
    {
    }
    const QList<TOrigemContabilizacao> &GetValor() const { return FOrigens; }

private:
    QList<TOrigemContabilizacao> FOrigens;
};

} // namespace zorv
