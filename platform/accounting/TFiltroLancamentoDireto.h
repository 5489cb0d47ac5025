#pragma once
// The filter builder's direct composition of an entry list, and the few
// look-ups its control rules need. The builder gathers its controls into a
// TFiltroLancamentoMGR (as for "Aplicar") and asks here for the statement,
// so that both roads share one text per criterion; what sets the direct
// composition apart is the scope (the branch selector's choice instead of
// the description's companies), an order that is always applied and the
// criteria it leaves out (below).

#include "platform/accounting/TFiltroLancamentoMGR.h"

#include <QList>
#include <QString>

namespace zorv {

class Connection;

// Whose entries the direct composition lists (kinds 0 and 3; kind 1 takes
// the description's FPlanilha, kind 2 has no scope of its own).
struct TEscopoFiltroDireto {
    int empresa = 0;           // the company of the owner
    bool porFiliais = false;   // a branch selector is there: its choice rules
    QList<int> filiais;        // the branches ticked; none: only branch "0"
};

// The entries table of a list kind; kind 2 (the export writes its own
// head) has none.
QString tabelaFiltroDireto(TTypeConsultas tipo);

// The base condition ("WHERE …", values bound) of the kind; empty for kind 2.
// colunaEmpresa is how the company column is written: the statement of a
// text search on SQLite writes "+LAN.BDCODEMP" so the text index leads.
TComandoSql escopoFiltroDireto(const TFiltroLancamentoMGR &filtro, const TEscopoFiltroDireto &escopo,
                               const QString &colunaEmpresa = QStringLiteral("LAN.BDCODEMP"));

// The joins of the list's columns (the entry types, users, long complement
// and, for kinds 0 and 3, nothing that multiplies rows).
QString joinsFiltroDireto(TTypeConsultas tipo);

// The whole statement: the entry query's columns over the kind's table, the
// scope, one condition per filled criterion (the same texts as
// TLancamentoMGR::getFiltroLancamentoFast) and the chosen order, applied
// whether or not "Ordenar por:" is ticked. Left out, as the builder's
// direct road always did: the pending note, restored-from-trash,
// extemporaneous entries, equity method, developments and units, rural
// properties, different keys, the trash data, the reference month and the
// grid's search; for kind 2 also the entry period (the export fixes it).
// Kind 2 gets the conditions alone (no WHERE) and the order, for the
// export's own head.
TComandoSql MontaFiltroLancamentoDireto(const TFiltroLancamentoMGR &filtro, Connection &c, const TEscopoFiltroDireto &escopo);

// --- look-ups of the builder's control rules ------------------------------------------
// The cost-centre plan of a company (kind 1: of a template); false when it has none.
bool planoCentroCustosFiltro(Connection &c, TTypeConsultas tipo, int codigo, int &plano);
// Whether the company is bound to the FCont.
bool empresaFContFiltro(Connection &c, int empresa);
// The account type (BDTIPCTA) of an account of a chart; 0 when not found.
int tipoContaFiltro(Connection &c, int conta, int plano);
// Whether an account of a chart takes participants: 1 yes, 0 no, -1 no such account.
int participanteContaFiltro(Connection &c, int plano, int conta);
// The rural properties of a company ("Código", "Nome"), for the pick list.
TComandoSql imoveisRuraisFiltro(int empresa);

} // namespace zorv
