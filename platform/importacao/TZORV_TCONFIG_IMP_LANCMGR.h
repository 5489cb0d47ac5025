#pragma once
// The entries layouts (ZORV_TCONFIG_IMP_LANC): how a text file of another
// system becomes journal entries. One row per layout, key BDCODIMPLANC.
// Each field of the entry is one formula of the layout language
// (FormulaLayout.h) over the current line; an empty formula leaves the
// field empty. BDCOMDELIMITADOR 'TRUE': fields separated by BDDELIMITADOR,
// else at fixed positions. Lines before BDLINHA_INICIAL (1 = the first) and
// the last BDDESCARTAR_LINHAS lines are not read. A line whose BDIDENTCC
// formula gives a non-empty text carries cost-centre splits of the entry
// before it, read through the layout's cost-centre sub-layouts
// (TZORV_TCONFIG_IMP_CCMGR.h).
//
// TZORV_TCONFIG_IMP_LANC is one layout as a plain value (it outlives the
// manager); the manager reads and writes it.

#include "platform/db/TDAOFactory.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace zorv {

class Connection;

class TZORV_TCONFIG_IMP_LANC {
public:
    int CODIMPLANC = 0;
    QString MODELO;
    bool COMDELIMITADOR = true;
    QString DELIMITADOR;
    int LINHA_INICIAL = 1;
    int DESCARTAR_LINHAS = 0;
    // Formulas of the entry fields.
    QString DATA, DEBITO, CREDITO, PARTICIPANTED, PARTICIPANTEC, VALOR, CONTABILIZACAO, HISTORICO, DOCUMENTO,
        COMPLEMENTO, LOTE, CONCILIADO, FILIAL, NOTAEXP, IDENTCC;
    // Development and real-estate unit of each side.
    QString EMPREEDEB, UNIDADEDEB, EMPREECRE, UNIDADECRE;
    // Rural-producer sub-layout.
    QString PRCODIMOVEL, PRTIPODOC, PRTIPOLAN, PRTIPOCTA, PRCODBANC, PRTIPOPART, PRPART, PRCPF, PRTIPOPER,
        PRTIPOCTATRANS, PRCODBANCTRANS, PRTIPOPERTRANS;

    // The delimiter character of a delimited layout; a null character for a
    // fixed-width one (or a delimited one without delimiter).
    QChar Delimitador() const;
    // The layout splits its entries by cost-centre lines.
    bool IdentificaCentroCusto() const { return !IDENTCC.trimmed().isEmpty(); }
};

class TZORV_TCONFIG_IMP_LANCMGR : public TDAOFactory {
    Q_OBJECT
public:
    static const QString &Tabela(); // "ZORV_TCONFIG_IMP_LANC"
    // The formula columns, in the order of the table (BDDATA … BDPRTIPOPERTRANS).
    static const QStringList &ColunasFormula();
    // The twelve rural-producer columns (BDPRCODIMOVEL … BDPRTIPOPERTRANS).
    static const QStringList &ColunasProdutorRural();

    TZORV_TCONFIG_IMP_LANCMGR(QObject *owner, const QString &dataModuleName, const QString &dataSetName);
    // On the template tbZORV_TCONFIG_IMP_LANC of dmZorvantA (editing) or
    // dmZorvantaConsulta (query).
    static TZORV_TCONFIG_IMP_LANCMGR *CreateMgr(QObject *owner, bool editing = false);

    // Opens every layout, by code (the query screen's rows: BDCODIMPLANC,
    // BDMODELO, BDCOMDELIMITADOR, BDDELIMITADOR).
    void Consulta();
    // Opens the layout of that code; false when there is none.
    bool Localiza(int codigo);
    // The layout of the current row (an empty value when there is none).
    TZORV_TCONFIG_IMP_LANC GetRegistro() const;

    // The stored layout of that code, or nothing.
    static std::optional<TZORV_TCONFIG_IMP_LANC> Le(Connection &c, int codigo);
    // Writes the layout (inserts it or replaces the row of its code); joins
    // the caller's transaction when there is one.
    static void Grava(Connection &c, const TZORV_TCONFIG_IMP_LANC &layout);
};

} // namespace zorv
