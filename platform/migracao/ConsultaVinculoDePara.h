#pragma once
// The queries and the link writes of the de/para linking screens, for the
// chart mapping (ZORV_CONF_DE_PARA_PLANO_CONTAS → PLANOS_TPLA) and the
// cost-centre mapping (ZORV_CONF_DE_PARA_CENTRO_CUSTO → CENTROS_TPCC). The
// tables and columns come from the two fixed descriptions below, never from
// input; every value is bound.
//
// Rows under a tree node (SQLConsulta): the mapping rows of (plan,
// preparation) with the target's classification and name joined, ordered
// by source classification and code.
// - By classification: node "0" (or empty) is the root, every row; another
//   node is a classification C: the row C itself and every row under it
//   ("C." followed by anything).
// - By group (the chart only): a node holding "," (the root's list) gives
//   every row; "-1" the rows without group; a number the rows of that group.
// - The quick filter keeps only the rows still unlinked.
//
// Levels of the classification tree (Niveis): the children of a node C are
// the rows one level below it, a level being the number of "."-separated
// segments. nivel -1 asks for the first row under C (primeiro) so that the
// caller learns the children's level from its classification (a chart may
// skip a level: "1" then "1.1.01"); then the rows of that level under C.
//
// Classifications usable as levels (ClassificacaoValida): at least one row,
// every row has a classification made of digit segments separated by "."
// with no empty segment, and some classification has more than one
// segment. Otherwise the screens group by account group (the chart) or show
// one root (cost centres).
//
// A link (AtualizaVinculo) is written with its audit record in one
// transaction: the target must exist in the target plan, and an analytic
// source row (kind 1) is never linked to a synthetic target (kind 0), which
// could never receive the migrated entries. A target of 0 or less unlinks.

#include "platform/db/Connection.h"

#include <QString>
#include <QVariantList>

#include <memory>
#include <utility>

namespace zorv {

class ClientDataSet;
class TLogEvent;

struct TDescricaoVinculoDePara {
    QString tabela;          // the mapping table
    QString colPlano;        // its plan column (BDCODPLAPADRAO / BDCODCENTRO)
    QString colCodigo;       // source code
    QString colClassificacao;
    QString colNome;
    QString colApelido;
    QString colTipo;
    QString colGrupo;        // empty: no group (cost centres)
    QString colDestino;      // the link
    QString tabelaDestino;   // PLANOS_TPLA / CENTROS_TPCC
    QString colPlanoDestino; // BDCODPLAPADRAO / BDCODCENTRO
    QString colCodigoDestino;
    QString aliasClassificacaoDestino; // BDCTALONPARA / BDCTALON_PARA
    QString aliasNomeDestino;          // BDNOMCTAPARA / BDNOMCTA_PARA
    QString captionPlano;    // "Plano de contas" / "Plano de centro de custo"
    QString captionConta;    // "Conta" / "Centro de custo"
    QString captionDestino;  // grid caption of the link column

    static const TDescricaoVinculoDePara &PlanoContas();
    static const TDescricaoVinculoDePara &CentroCusto();
};

class TConsultaVinculoDePara {
public:
    static std::pair<QString, QVariantList> SQLConsulta(const TDescricaoVinculoDePara &d, int plano, int preparacao,
                                                        const QString &filtroNo, bool porClassificacao,
                                                        bool filtroRapido);
    // The source code, classification and name, under the table's own
    // column names (the chart: BDCODTPLADE, BDCTALONDE, BDNOMCTADE).
    static std::unique_ptr<ClientDataSet> Niveis(Connection &c, const TDescricaoVinculoDePara &d, int plano,
                                                 int preparacao, const QString &classificacao, int nivel,
                                                 bool primeiro);
    // The groups present: BDGRUPOCTADE (-1 for rows without group) and
    // BDDESCRICAO ("01 - Ativo", …, "Sem grupo"), in group order.
    static std::unique_ptr<ClientDataSet> Grupos(Connection &c, const TDescricaoVinculoDePara &d, int plano,
                                                 int preparacao);
    static bool ClassificacaoValida(Connection &c, const TDescricaoVinculoDePara &d, int plano, int preparacao);
    static bool PlanoVazio(Connection &c, const TDescricaoVinculoDePara &d, int plano);
    static void AtualizaVinculo(Connection &c, const TDescricaoVinculoDePara &d, TLogEvent *log, int plano,
                                int preparacao, int codigoDe, int codigoPara, int tipoDe,
                                const QString &classificacaoDe, bool automatico);
    // The number of "." segments of a classification (0 for an empty one).
    static int NivelClassificacao(const QString &classificacao);
    // BDGRUPOCTA from the first digit of a classification (leading zeros
    // ignored): 1 Ativo (0), 2 Passivo (1), 3 and 5 Receitas (3),
    // 4 Despesas (4), anything else Outros (5).
    static int GrupoConta(const QString &classificacao);
};

} // namespace zorv
