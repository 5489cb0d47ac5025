#pragma once
// TZORV_BASE_TGRPECOMGR: the economic groups (ZORV_BASE_TGRPECO), one row
// per company of a group: BDCODGRPECO the group, BDDESCRICAO its
// description (repeated on each row), BDCODEMP the company. A company may
// belong to several groups. Where the table does not exist (an older
// database) there are no groups.

#include <QList>
#include <QString>

#include <vector>

namespace zorv {

class Connection;

struct TGrupoEconomico {
    int codigo = 0;
    QString descricao;
};

struct TEmpresaDoGrupo {
    int codigo = 0;
    QString nome;
};

class TZORV_BASE_TGRPECOMGR {
public:
    static const QString &Tabela(); // "ZORV_BASE_TGRPECO"
    // The groups the company belongs to, by code.
    static std::vector<TGrupoEconomico> GruposDaEmpresa(Connection &c, int empresa);
    // The companies of a group, by code, with their names.
    static std::vector<TEmpresaDoGrupo> GetListaEmpresa(Connection &c, int grupo);
    // Their codes joined by "," ("" when the group has none).
    static QString GetCodigosEmpresas(Connection &c, int grupo);
};

} // namespace zorv
