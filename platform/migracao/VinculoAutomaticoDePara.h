#pragma once
// Automatic linking of a de/para mapping (chart of accounts or cost centres):
// each analytic source row is linked to the target account (or cost centre)
// with the same classification key and the same name, or else the same
// alias, compared trimmed and upper-cased. The classification key is
// ClassificacaoSemZeros of both sides, so "01.001" on one side meets "1.1"
// on the other.
//
//     TVinculoAutomaticoDePara v;
//     v.CarregaDestinos(TVinculoAutomaticoDePara::LeContasPlano(conn, plano));
//     auto r = v.Executa(linhas, pergunta, [&](const TLinhaVinculoDePara &l, int destino) { ... });
//
// The targets are read once and kept in a hash, so a run over N rows costs
// N look-ups whatever the size of the target chart. Of several targets with
// the same key and name (or alias), the first in the order they were given
// wins. A row is skipped when it is not analytic (kind 1), when nothing
// matches, or when the match holds a formula (a formula account never
// receives entries).
//
// A row already linked asks what to do, through the question given (a test
// scripts it; the screens ask the dialog service), with four answers:
// mrYes relinks it, mrNo keeps it, mrYesToAll relinks it and every later
// linked row without asking again, mrNoToAll keeps it and every later
// linked row without asking again. Unlinked rows are always linked, also
// after mrNoToAll: keeping the existing links never stops the linking of
// the rows that have none.
//
// No widget and no database in Executa: the callback writes the link (the
// screens call the mapping manager's AtualizarConta).

#include "platform/db/Connection.h"

#include <QHash>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace zorv {

class ClientDataSet;

// One source row of the mapping, as the grid shows it.
struct TLinhaVinculoDePara {
    int codigo = 0;                 // source code (BDCODTPLADE / BDCODTPCC_DE)
    QString nome;                   // source name as stored
    QString apelido;                // source alias as stored
    QString classificacao;          // source classification as stored
    QString chave;                  // ClassificacaoSemZeros of the classification (BDCTALONNIVEL1)
    int tipo = -1;                  // source kind; only 1 (analytic) is linked
    std::optional<int> destinoAtual; // the existing link
};

// One account (or cost centre) of the target.
struct TDestinoVinculoDePara {
    int codigo = 0;
    QString classificacao;
    QString nome;
    QString apelido;
    QString formula;
};

// The columns of a mapping table's rows.
struct TCamposVinculoDePara {
    QString codigo, nome, apelido, classificacao, chave, tipo, destino;
    static const TCamposVinculoDePara &PlanoContas();  // BDCODTPLADE, BDNOMCTADE, …, BDCODTPLAPARA
    static const TCamposVinculoDePara &CentroCusto();  // BDCODTPCC_DE, BDNOMCTA_DE, …, BDCODTPCC_PARA
};

struct TResultadoVinculoDePara {
    int vinculadas = 0;  // rows linked by this run
    int examinadas = 0;  // rows looked at
};

class TVinculoAutomaticoDePara {
public:
    // The question for a row already linked: returns mrYes, mrNo,
    // mrYesToAll or mrNoToAll (anything else counts as mrNo).
    using Pergunta = std::function<int(const QString &texto)>;
    // Writes one link (source row, target code); an exception ends the run.
    using Vincula = std::function<void(const TLinhaVinculoDePara &linha, int destino)>;
    // Rows done so far and the total, for a progress bar.
    using Progresso = std::function<void(int feitas, int total)>;

    // The analytic and consolidated accounts of a chart (BDTIPCTA <> 0), in
    // code order.
    static std::vector<TDestinoVinculoDePara> LeContasPlano(Connection &c, int plano);
    // The non-synthetic cost centres of a cost-centre plan, in code order.
    static std::vector<TDestinoVinculoDePara> LeCentrosPlano(Connection &c, int plano);
    // The rows of a mapping dataset from its current rows, in their order
    // (the cursor is left where it was).
    static std::vector<TLinhaVinculoDePara> LinhasDoDataSet(ClientDataSet &ds, const TCamposVinculoDePara &campos);

    // Builds the look-up of the targets (replaces any earlier one).
    void CarregaDestinos(const std::vector<TDestinoVinculoDePara> &destinos);
    int QuantidadeDestinos() const { return int(m_destinos.size()); }

    // The target a row matches, formula or not; nothing when none.
    const TDestinoVinculoDePara *Procura(const TLinhaVinculoDePara &linha) const;

    // Links the rows in their order (see above).
    TResultadoVinculoDePara Executa(const std::vector<TLinhaVinculoDePara> &linhas, const Pergunta &pergunta,
                                    const Vincula &vincula, const Progresso &progresso = Progresso()) const;

    // The question's text for a linked row.
    static QString TextoPergunta(const TLinhaVinculoDePara &linha);
    // Asks the question through the dialog service with its four buttons.
    static int PerguntaPadrao(const QString &texto);
    // "Preparação automática realizada com sucesso! N conta(s) preparada(s)."
    // or "Nenhuma conta foi preparada.".
    static QString TextoResultado(int vinculadas);

private:
    static QString chaveNome(const QString &chave, const QString &texto);
    std::vector<TDestinoVinculoDePara> m_destinos;
    QHash<QString, int> m_porNome;     // key + name -> index of the first target
    QHash<QString, int> m_porApelido;  // key + alias -> index of the first target
};

} // namespace zorv
