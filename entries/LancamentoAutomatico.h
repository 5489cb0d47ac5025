#pragma once
// Automatic entries: what the screens, the managers, the scheduler's task and
// the posting share. An automatic entry (ZORV_EMP_TLAN_AUTO) describes once a
// provision (one entry of the total on the provision date) and a series of
// monthly instalments (ZORV_EMP_TLAN_AUTOPAR); each of its four sides
// (provision debit/credit, instalment debit/credit) may be split over cost
// centres (ZORV_EMP_TLAN_AUTOCC); instalments of the "Parcelamento" type are
// settled one by one (ZORV_EMP_TLAN_AUTOPARPGTO).
//
// Posting builds, per prepared row:
//  - the provision (instalment 0): one entry on BDDATAPROV with the
//    provision data, type 27 ("Provisão automática"), splits of part 0;
//  - an instalment of an "Apropriação": one entry on its due date with the
//    instalment data, type 29, splits of part 1 redone for its value by the
//    split rule (RegraRateio.h);
//  - an instalment of a "Parcelamento": its payment, on the payment date:
//    the paid value on the instalment accounts (splits of part 1 redone for
//    it), then interest, fine and discount each as one entry between its own
//    account and the instalment's non-cash account (the debit account for a
//    "Pagamento", the credit account for a "Recebimento"), so that cash moves
//    by the paid value and the non-cash account by the original value. An
//    unpaid instalment posts nothing.
// A posting and its link rows (TOL_ZORV_EMP_TLAN_AUTO for the provision and
// "Apropriação" instalments, TOL_ZORV_EMP_TLAN_AUTOPARPGTO for payments) are
// written together; the link row of the main entry (BDSEQ 0) is written
// first and its key (company, automatic entry, instalment, 0) is unique, so a
// second run, after or during the first, posts nothing new. Deleting a
// posting removes its entries (to the trash, balances kept) and its links
// together. A run (screen or task) is one transaction with one audit record.

#include "platform/rtl/Currency.h"

#include <QDate>
#include <QString>

#include <vector>

namespace zorv {

class TDAOFactory;

// BDTIPO
enum TTipoLancAutomatico : int { tlaApropriacao = 0, tlaParcelamento = 1 };
// BDOPERACAO
enum TOperacaoLancAutomatico : int { olaPagamento = 0, olaRecebimento = 1 };
// What a posting run prepares.
enum TTipoContabilizacao : int { tcProvisao = 0, tcPagamento = 1 };

// The data an apportionment manager of one side and part carries to its
// screen (filled by the automatic entry screen before opening it).
struct TDadosLancAutoCC {
    int FEmpresa = 0;
    qint64 FChave = 0;
    int FConta = 0;
    Currency FValor;          // the value on the screen
    Currency FValorOriginal;  // the value as stored
    int FDebCre = 0;          // 0 debit, 1 credit
    int FProvPar = 0;         // 0 provision, 1 instalments
};

// One automatic entry, as read from a manager's current row (flags are the
// 'TRUE'/'FALSE' columns read as booleans).
struct TLancAutomatico {
    int empresa = 0;
    qint64 chave = 0;
    int tipo = tlaApropriacao;
    int operacao = olaPagamento;
    QString descricao;
    QDate dataProv;
    int debitoProv = 0, terceiroDebitoProv = 0, creditoProv = 0, terceiroCreditoProv = 0;
    int historicoProv = 0;
    QString complementoProv;
    Currency valorProv;
    int contabilizacaoProv = 0;
    bool gluvoProv = false;
    QDate dataPar;
    int debitoPar = 0, terceiroDebitoPar = 0, creditoPar = 0, terceiroCreditoPar = 0;
    int historicoPar = 0;
    QString complementoPar;
    Currency valorPar;
    int contabilizacaoPar = 0;
    int qtdPar = 0;
    bool gluvoPar = false;
    int planoContas = 0;      // BDCODPLAPADRAO
    int planoHistoricos = 0;  // BDCODHIST

    static TLancAutomatico Le(const TDAOFactory &m);
};

// One instalment row.
struct TParcelaAutomatica {
    int ordem = 0;   // BDORDEMPAR, 1..n
    QDate data;      // due date
    Currency valor;
};

// One payment row (ZORV_EMP_TLAN_AUTOPARPGTO).
struct TPagamentoParcela {
    int empresa = 0;
    qint64 chave = 0;
    int ordem = 0;
    QDate data;                 // BDDATAPGTO
    Currency valor;             // paid
    Currency juros, multa, desconto;
    int contaJuros = 0, historicoJuros = 0;
    int contaMulta = 0, historicoMulta = 0;
    int contaDesconto = 0, historicoDesconto = 0;

    static TPagamentoParcela Le(const TDAOFactory &m);
};

namespace lancauto {

// Table names.
const QString &TabelaLinkProvisao();   // "TOL_ZORV_EMP_TLAN_AUTO"
const QString &TabelaLinkPagamento();  // "TOL_ZORV_EMP_TLAN_AUTOPARPGTO"

// Seq numbers of the link rows of one posting.
enum TSeqLink : int { slPrincipal = 0, slJuros = 1, slMulta = 2, slDesconto = 3 };

// The instalment value while typing: the quotient rounded down to cents; 0
// for a quantity below 1.
Currency ValorParcela(Currency total, int quantidade);

// The instalments a save leaves (ordem 1..n): every row takes v except the
// n-th, which takes P − (n − 1)·v; dates d, d+1 month … (IncMonth: the 31st
// falls on the month's last day). Empty for n < 1.
std::vector<TParcelaAutomatica> GeraParcelas(Currency total, Currency valorParcela, int quantidade, const QDate &inicio);

// IncMonth of the host's date library: the same day n months later, or the
// month's last day when it has fewer days.
QDate IncMonth(const QDate &data, int meses);

// Messages.
namespace msg {
inline const char *UltimaParcelaInvalida() { return "A última parcela ficaria com valor zero ou negativo."; }
inline const char *SemLancamentos() { return "Não há lançamentos a serem contabilizados!"; }
inline const char *SucessoContabilizacao() { return "Contabilização realizada com sucesso!"; }
inline const char *EmpresaSemLancAutomatico() { return "Empresa não possui lançamento automático cadastrado."; }
inline const char *AlteracoesReimportar()
{
    return "Para que as alterações realizadas tenham efeito os lançamentos devem ser importados novamente.";
}
} // namespace msg

} // namespace lancauto
} // namespace zorv
