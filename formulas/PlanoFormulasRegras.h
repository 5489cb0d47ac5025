#pragma once
// The rules of the formula-plan register (which options each plan kind
// allows, what refuses a save) and of the plan list (which plans an opening
// edit offers), free of widgets so that they are tested without a window.

#include "platform/accounting/LookupKinds.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>

namespace zorv {

class Connection;

namespace formulas {

// --- option availability ------------------------------------------------------

// What the options depend on: the selected kind (-1 none), whether a new
// plan is being inserted, whether the base chart edit is empty and how many
// items the totalizer lookup holds ("[Nenhum]" included).
struct TSituacaoPlano {
    int tipo = -1;
    bool inserindo = false;
    bool semPlanoContas = true;
    int itensTotalizador = 0;
};

// Each option: enabled or not, and whether it is cleared.
struct TOpcaoPlano {
    bool habilitada = false;
    bool limpa = false;
};

struct TOpcoesPlano {
    TOpcaoPlano totalizador;   // cbTotalizadorECD, its label and help image
    TOpcaoPlano vinculo;       // ckCadAutomatico
    TOpcaoPlano cpc26;         // ckESTRUTURADMPLCPC26
    TOpcaoPlano leiaute8;      // ckDRELeiaute8
    TOpcaoPlano natureza;      // ckNaturezaTitulo
};

TOpcoesPlano OpcoesDoPlano(const TSituacaoPlano &s);

// The controls that may be the container's last edit, in the order they
// are tried; the first enabled one is taken.
enum class TUltimoEdit { Totalizador, Vinculo, CopiaPlano, Natureza, Leiaute8, CPC26, PlanoContas, Tipo };
struct TControlesHabilitados {
    bool totalizador = false, vinculo = false, copiaPlano = false, natureza = false, leiaute8 = false, cpc26 = false,
         planoContas = false;
};
TUltimoEdit UltimoEdit(const TControlesHabilitados &h);

// --- validation of a save -------------------------------------------------------

struct TDadosGravacaoPlano {
    int plano = 0;
    bool inserindo = false;
    int tipo = 0;               // the kind selected
    int tipoArmazenado = 0;     // the kind as stored (an existing plan)
    bool cpc26 = false;         // the CPC 26 box
    int copiaDe = 0;            // the copy source (0: none)
};

enum class TFocoRecusa { Nenhum, CopiaPlano };
struct TRecusaPlano {
    QString mensagem;           // empty: accepted
    bool informacao = false;    // an information (else a warning)
    TFocoRecusa foco = TFocoRecusa::Nenhum;
    bool recusada() const { return !mensagem.isEmpty(); }
};

// The first rule that refuses the save, or an empty refusal.
TRecusaPlano ValidaGravacaoPlano(Connection &c, const TDadosGravacaoPlano &d);

// The reminder shown when the copy source is tied to another chart than the
// one typed (empty when there is none to show).
QString AvisoPlanoContasDaCopia(Connection &c, int copiaDe, int planoContas);

// --- the plan list --------------------------------------------------------------------

// The plan list's statement for an opening code-search edit of a kind: the
// statement, its bound values and the caption (empty: the list's own).
struct TConsultaPlanos {
    QString sql;
    QVariantList params;
    QString titulo;
};
// temMestre / planoContasMestre: the opening edit's master and its chart;
// tag: the opening edit's tag (1 marks the copy source, which lists plans
// of every chart).
TConsultaPlanos ConsultaPlanos(TTipoCodigo tipoCodigo, bool temMestre, const QVariant &planoContasMestre, int tag);
TConsultaPlanos ConsultaPlanos(); // opened from no plan edit: every plan

} // namespace formulas
} // namespace zorv
