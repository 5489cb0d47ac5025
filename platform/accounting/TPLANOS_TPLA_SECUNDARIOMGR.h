#pragma once
// TPLANOS_TPLA_SECUNDARIOMGR: the accounts of the secondary charts
// (PLANOS_TPLA_SECUNDARIO) and the charts themselves (TPLANO_SECUNDARIO).
//
// A secondary chart is a second chart of accounts, a regulator's for
// instance, onto which a company maps the analytic accounts of its own chart
// (TZORV_PREPARACAO_TPLA_SECUNDARIOMGR); the ledger and the trial balance
// can then be printed over it. Its accounts are ordered by classification
// (BDCTALON, compared character by character like the company's chart);
// BDCTALON_UNICO is the classification that stays unique when a regulator
// reuses one across years of validity, and stands for BDCTALON when empty.
//
// The class functions take an owner only to find their connection
// (ConexaoDoDono).

#include "platform/db/TDAOFactory.h"

#include <QDate>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace zorv {

class Connection;

class TPLANOS_TPLA_SECUNDARIOMGR : public TDAOFactory {
    Q_OBJECT
public:
    static const QString &Tabela(); // "PLANOS_TPLA_SECUNDARIO"

    TPLANOS_TPLA_SECUNDARIOMGR(QObject *owner, const QString &dataModuleName, const QString &dataSetName);
    static TPLANOS_TPLA_SECUNDARIOMGR *CreateMgr(QObject *owner, bool editing = false);

    // Opens the accounts of a chart, by classification. ano > 0 keeps only
    // the accounts valid in that year (see ValidaNoAno).
    bool SelectContas(int planoSecundario, int ano = 0);

    // BDTIPO of the chart; 0 when the chart does not exist (or for 0).
    static int GetTipoPlano(QObject *owner, int planoSecundario);
    // Whether the chart is registered in TPLANO_SECUNDARIO.
    static bool ExistePlano(QObject *owner, int planoSecundario);
    // The code of the chart's first account (ultima: its last one), by
    // classification; 0 when the chart has none.
    static int GetFirstConta(QObject *owner, int planoSecundario, bool ultima);
    // One column of an account; null when the account does not exist. The
    // column is named in any case and must be one of ColunasConsultaveis():
    // any other name throws EDatabase before a statement is run.
    static QVariant GetRetornaCampo(QObject *owner, int planoSecundario, int conta, const QString &coluna);
    static const QStringList &ColunasConsultaveis();

    // Validity of a regulator's account in a year: no start year, or the year
    // between the start and the end year (no end year: open), or the start
    // year itself.
    static bool ValidaNoAno(const QVariant &anoInicial, const QVariant &anoFinal, int ano);

    // One account of a secondary chart, as the reports rework it.
    struct Conta {
        int codigo = 0;
        QString classificacao;   // BDCTALON
        QString unica;           // BDCTALON_UNICO, or BDCTALON when empty
        QString nome;
        int tipo = 1;            // 0 synthetic, 1 analytic
        int nivel = 1;           // number of points plus one
    };
    // The accounts of a chart ordered by classification; ano > 0 keeps those
    // valid in that year.
    static std::vector<Conta> Contas(Connection &c, int planoSecundario, int ano = 0);
};

} // namespace zorv
