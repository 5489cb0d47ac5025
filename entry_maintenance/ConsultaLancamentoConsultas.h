#pragma once
// The reads and writes of the entries query screen, kept out of the screen:
// the names shown in its description panel, the long complement, the
// cost-centre split grids, the withholding flag, the reconciliation tick and
// the period and accounts of a listed set of entries.

#include "platform/accounting/TFiltroLancamentoMGR.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

namespace zorv {

class Connection;
class TDAOFactory;
struct TComandoSql;

// Names for the description panel; empty when missing or unreadable.
QString nomeEmpresaLancamento(Connection &c, int empresa);
QString nomeParticipanteLancamento(Connection &c, int participante);
QString nomeHistoricoLancamento(Connection &c, int planoHistorico, int historico);
// The complement beyond the entry's 200 characters, kept in its own table.
QString complementoLongoLancamento(Connection &c, const QVariant &empresa, const QVariant &chave);

// The entry has withholding data (the Y570 register); false when unreadable.
bool lancamentoTemRetencaoY570(Connection &c, const QVariant &empresa, const QVariant &chave);

// Opens the debit and the credit cost-centre split of an entry, each row
// with the centre's name, under the columns BDCODTPCC, BDNOMTPCC, BDVALORCC
// and BDPERC. An entry of the trash is found by its deletion key in the
// trash's own copy of the split.
struct ChaveRateioLancamento {
    bool lixeira = false;
    QVariant chaveExclusao;   // the trash
    int empresa = 0;          // a live entry
    qint64 chave = 0;
};
void abreRateiosLancamento(TDAOFactory &debito, TDAOFactory &credito, const ChaveRateioLancamento &k);


// The first and last dates and the accounts (debit or credit, ascending,
// each once) of the entries a listing command selects; invalid dates when it
// selects none.
struct PeriodoContasLista {
    QDate inicio;
    QDate fim;
    QList<int> contas;
};
PeriodoContasLista periodoEContasDaLista(Connection &c, const TComandoSql &lista);

// --- grouping of integration entries -------------------------------------------------
// A row of a grouped list as the expand/fold rules read it.
struct TLinhaGrupoLancamento {
    int agrupador = 0;          // BDAGRUPADOR: 1 a group row, 0 an entry under the expanded group
    int tipoLancamento = 0;     // BDTIPOLAN (100: the fiscal integration, grouped per transaction)
    QString chaveOnLine;        // BDCHAVEONLINE
    bool chaveOnLineNula = true;
    QDate data;                 // BDDATA
    int debito = 0, credito = 0;
    qint64 transacao = 0;       // BDTRANSACAO
    int totLan = 0;             // BDTOTLAN: the entries of the group
};

// What the screen keeps between reloads: the group shown open (the
// filter's Expandir), the record to return to and the size of the group
// opened last.
struct TEstadoGrupoLancamento {
    TExpandirRecord Expandir;
    int FRecNoExpandir = 0;
    int FTotLanExpandir = 0;
};

// How the user asked: a click on the group column, or Enter on the grid.
enum class TGestoGrupoLancamento { Clique, Enter };

// The state after the gesture on the row at record number prRecNo (1-based).
// The cursor goes back to FRecNoExpandir after the reload: when the row lies
// below the group opened before, that group's entries vanish above it, so
// the row moves up by the size of that group. Folding (either gesture)
// forgets that size, so a later opening lower down does not move the cursor
// by the entries of a group that is no longer open; folding from one of the
// group's own entries puts the cursor back on the group row.
// prTemChaveOnLine: the list carries BDCHAVEONLINE (Enter decides nothing without it).
TEstadoGrupoLancamento expandeOuRecolheGrupoLancamento(TGestoGrupoLancamento prGesto, const TLinhaGrupoLancamento &prLinha,
                                                       int prRecNo, const TEstadoGrupoLancamento &prEstado,
                                                       bool prTemChaveOnLine = true);
// The row belongs to the group shown open (drawn with the menu colour, its
// group row with the minus).
bool linhaDoGrupoExpandido(const TLinhaGrupoLancamento &prLinha, const TExpandirRecord &prExpandir);

} // namespace zorv
