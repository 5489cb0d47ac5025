#pragma once
// The reads and small writes of the entry screen, kept out of the screen so
// that they are reached without a window: the entry's satellites and
// explanatory note, the company's FCont and real-estate flags, the
// transaction look-ups and the search for an identical entry.

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>
#include <utility>
#include <vector>

namespace zorv {

class Connection;
class TDAOFactory;

// Opens a satellite manager of an entry (cost-centre splits, real-estate,
// withholding rows...) on the rows of the entry, or empty for a new entry;
// lado 0/1 keeps the debit or the credit rows only (BDDEBCRE).
void abreSateliteLancamento(TDAOFactory *m, int empresa, int chave, int lado = -1);

// The explanatory note of an entry; nothing when it has none.
std::optional<QString> notaExplicativaLancamento(Connection &c, int empresa, qint64 chave);
// Writes the explanatory note of an entry; a blank note removes it.
void gravaNotaExplicativaLancamento(Connection &c, int empresa, qint64 chave, const QString &nota);

// The company keeps the FCont referential (its view says TRUE); false also
// where the view does not exist.
bool empresaHabilitaFCont(Connection &c, int empresa);

// The development's name (BDNOMEEMPRE); nothing when the development or
// the register does not exist.
std::optional<QString> nomeEmpreendimento(Connection &c, int empresa, int empreendimento);
// The unit's description (BDDESCRICAO); nothing when the unit or the
// register does not exist.
std::optional<QString> descricaoUnidadeImobiliaria(Connection &c, int empresa, int empreendimento, int unidade);

// The account is a Carnê-Leão account of the chart (false where the chart
// keeps no such flag).
bool contaCarneLeao(Connection &c, int plano, int conta);

// The account is mapped, in the company's preparation of secondary chart 1,
// to a secondary account classified under group 7 ("7..."), valid in the
// year (a bound of 0 or none is no bound; year 0: the bounds are not read).
bool contaSecundariaGrupoSete(Connection &c, int empresa, int conta, int ano);

// The key of the last entry of a transaction; nothing when it has none.
std::optional<int> ultimaChaveDaTransacao(Connection &c, int empresa, qint64 transacao);

// The generated (online) entry type a transaction belongs to: any entry of
// such a type makes the transaction that routine's; 0 when none.
int tipoOnlineDaTransacao(Connection &c, int empresa, qint64 transacao);

// An entry as typed, to look for one identical already stored: same date,
// value (ten-thousandths), document, full complement, history and accounts.
// An empty document or complement matches one stored as null; a history or
// account of 0 matches one stored as null or 0.
struct LancamentoComparado {
    int empresa = 0;
    QDate data;
    qint64 valor = 0;
    QString documento;
    QString complemento;
    int historico = 0;
    int debito = 0;
    int credito = 0;
    int ladoFilial = 0;   // 0 the company, 1 the debit to the branch, 2 the credit
    int filial = 0;
    int matriz = 0;       // the company's head office (0 or the company itself: none)
};
// The (company, key) of the identical entries: the company's with the same
// branch side; with a side posted to a branch, the company's other side and
// the branch's posted side; for a one-sided entry of a branch, what its head
// office posted to it. Each pair once, in the order found.
QList<std::pair<int, qint64>> lancamentosIguais(Connection &c, const LancamentoComparado &l);

// The movement of an account up to a day, for the balances the screen shows
// beside each side: the rows where the account was debited and those where
// it was credited, in the given companies and books, summed per company,
// branch, branch side, day and side, in date order.
struct PedidoSaldoConta {
    QList<int> empresas;
    QList<int> livros;       // books summed: 0 and 1 (both, fiscal) or 0 and 2 (corporate)
    int conta = 0;
    int participante = 0;    // 0: every participant; else the account's participant on both sides
    QDate ultimoDia;         // the last day counted
};
struct LinhaSaldoConta {
    int empresa = 0;
    QVariant filial;
    int tipoFilial = 0;
    QDate data;
    int tipo = 0;            // 0 the account was debited, 1 credited
    qint64 soma = 0;         // ten-thousandths
};
std::vector<LinhaSaldoConta> linhasSaldoConta(Connection &c, const PedidoSaldoConta &p);

} // namespace zorv
