#pragma once
// The companies of a migration definition (ZORV_TMIGRACAO_EMPRESAS), key
// (plan, definition code, company), and the companies the definition
// screen offers for it.

#include "platform/db/TDAOFactory.h"

#include <QList>
#include <QVariantList>

#include <utility>

namespace zorv {

class Connection;

class TZORV_TMIGRACAO_EMPRESASMGR : public TDAOFactory {
    Q_OBJECT
public:
    static const QString &Tabela(); // "ZORV_TMIGRACAO_EMPRESAS"

    TZORV_TMIGRACAO_EMPRESASMGR(QObject *owner, const QString &dataModuleName, const QString &dataSetName);
    // On the template tbZORV_TMIGRACAO_EMPRESAS of dmZorvantA (editing) or
    // dmZorvantaConsulta (query), when they hold it.
    static TZORV_TMIGRACAO_EMPRESASMGR *CreateMgr(QObject *owner, bool editing = false);

    // Makes the definition's companies exactly these (each once), in one
    // transaction (joining the caller's when there is one).
    void Gravar(int plano, int codigo, const QList<int> &empresas);
    // The companies stored for a definition, by code.
    static QList<int> Empresas(Connection &c, int plano, int codigo);

    // The statement (and its bound values) of the companies a definition of
    // the plan may migrate: every company whose data in force at the
    // reference month (yyyymm) names the plan, with the columns "CÓDIGO",
    // "NOME" and "SITUACAO" ('TRUE' when the definition already has the
    // company), by company code. somenteMapeadas (older-line definitions):
    // only the companies mapped to the older line (ZORV_TPREP_DEPARA_EMPRESAS).
    static std::pair<QString, QVariantList> SelectEmpresas(int referencia, int plano, int codigo,
                                                           bool somenteMapeadas);
};

} // namespace zorv
