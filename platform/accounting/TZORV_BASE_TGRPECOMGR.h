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
    bool marcada = true;   // ticked by the user in the group's pick list
};

// The companies of a group as offered to the user, each with its tick.
using TListaDadosEmpresas = std::vector<TEmpresaDoGrupo>;

class TZORV_BASE_TGRPECOMGR {
public:
    static const QString &Tabela(); // "ZORV_BASE_TGRPECO"
    // The groups the company belongs to, by code.
    static std::vector<TGrupoEconomico> GruposDaEmpresa(Connection &c, int empresa);
    // The companies of a group that a report over the company's chart can
    // take together: those keeping that chart (all of them for chart 0),
    // all ticked, by code.
    static TListaDadosEmpresas GetListaEmpresa(Connection &c, int plano, int grupo);
    // The ticked companies of a list joined by "," in the list's order ("" when
    // none is ticked).
    static QString GetCheckedEmp(const TListaDadosEmpresas &lista);
};

} // namespace zorv
