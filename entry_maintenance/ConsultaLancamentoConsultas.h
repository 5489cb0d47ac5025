#pragma once
// The reads and writes of the entries query screen, kept out of the screen:
// the names shown in its description panel, the long complement, the
// cost-centre split grids, the withholding flag, the reconciliation tick and
// the period and accounts of a listed set of entries.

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

} // namespace zorv
