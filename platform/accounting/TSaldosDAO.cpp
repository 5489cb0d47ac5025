/*
 * Computes an account's balances, either between two dates or month by month over a range of
 * years, from the debits and credits that MovimentoConta reads. Callers set company, account and
 * options first, run one of the two calculations, then read the getters. Both calculations begin
 * by clearing the earlier results and use the same filter, sign rule and kind of snapshot read.
 */
#include "platform/accounting/TSaldosDAO.h"

#include "platform/accounting/MovimentoConta.h"
#include "platform/db/Transaction.h"

namespace zorv {

namespace {

bool naturezaCredoraSaldos(int grupo) { return grupo >= 1 && grupo <= 3; }

} // namespace

Connection &TSaldosDAO::conexao() const
{
    Connection *c = m_connection ? m_connection : Connection::defaultConnection();
    if (!c)
        throw EMovimentoConta(QStringLiteral("Nenhum banco de dados está aberto."));
    return *c;
}

void TSaldosDAO::zera()
{
    m_anterior = m_atual = m_debito = m_credito = m_anteriorDevedor = Currency();
    m_meses.clear();
}

void TSaldosDAO::CalculaSaldos()
{
    zera();
    if (!m_dataInicial.isValid() || !m_dataFinal.isValid())
        throw EMovimentoConta(QStringLiteral("Informe as datas inicial e final."));
    if (m_dataFinal < m_dataInicial)
        throw EMovimentoConta(QStringLiteral("A data final deve ser posterior ou igual à data inicial."));
    // A missing company or account is not an error: the amounts stay at zero.
    if (m_empresa <= 0 || m_conta <= 0)
        return;
    FiltroMovimentoConta f;
    f.empresas = {m_empresa};
    f.conta = m_conta;
    f.contabilizacao = m_contabilizacao;
    f.consideraZeramento = !m_ignoraZeramento;
    if (m_selecaoCentroCusto)
        f.centros = m_centros;
    Connection &c = conexao();
    // One snapshot covers both reads, so an entry posted between them cannot show up in one figure
    // and be missed in the other.
    Transaction tx(c, Transaction::Kind::ReadSnapshot);
    MovimentoConta mov(c, f);
    const DebitoCredito anterior = mov.anterior(m_dataInicial);
    const DebitoCredito periodo = mov.periodo(m_dataInicial, m_dataFinal);
    tx.commit();
    const int sinal = naturezaCredoraSaldos(mov.grupo()) ? -1 : 1;
    m_anterior = anterior.saldo() * sinal;
    m_anteriorDevedor = anterior.saldo();
    m_debito = periodo.debitos;
    m_credito = periodo.creditos;
    // With -500 before the period, debits of 100 and credits of 300, an account of group 1 shows
    // 500 before, 700 now and a movement of 200.
    m_atual = (anterior.saldo() + periodo.saldo()) * sinal;
}

void TSaldosDAO::CalculaSaldosMensais(int anoInicial, int anoFinal)
{
    zera();
    if (anoFinal < anoInicial)
        throw EMovimentoConta(QStringLiteral("Ano final deve ser maior ou igual ao ano inicial!"));
    // 2000 to 2100 is still computed; one year more returns zeros and no months.
    if (anoInicial <= 0 || anoFinal - anoInicial > 100 || m_empresa <= 0 || m_conta <= 0)
        return;
    FiltroMovimentoConta f;
    f.empresas = {m_empresa};
    f.conta = m_conta;
    f.contabilizacao = m_contabilizacao;
    f.consideraZeramento = !m_ignoraZeramento;
    if (m_selecaoCentroCusto)
        f.centros = m_centros;
    Connection &c = conexao();
    Transaction tx(c, Transaction::Kind::ReadSnapshot);
    MovimentoConta mov(c, f);
    DebitoCredito acumulado = mov.anterior(QDate(anoInicial, 1, 1));
    const auto meses = mov.meses(anoInicial * 100 + 1, anoFinal * 100 + 12);
    tx.commit();
    // An unknown account leaves the month list empty rather than filled with zero rows.
    if (!mov.contaExiste())
        return;
    const int sinal = naturezaCredoraSaldos(mov.grupo()) ? -1 : 1;
    m_anterior = acumulado.saldo() * sinal;
    m_anteriorDevedor = acumulado.saldo();
    for (int ano = anoInicial; ano <= anoFinal; ++ano) {
        for (int m = 1; m <= 12; ++m) {
            const auto it = meses.find(ano * 100 + m);
            // A month without entries still gets its row, with zero movement and the balance
            // carried over, so each year yields 12 rows.
            const DebitoCredito dm = it == meses.end() ? DebitoCredito{} : it->second;
            acumulado += dm;
            m_debito += dm.debitos;
            m_credito += dm.creditos;
            m_meses.push_back({ano * 100 + m, dm.debitos, dm.creditos, acumulado.saldo() * sinal});
        }
    }
    m_atual = acumulado.saldo() * sinal;
}

Currency TSaldosDAO::GetSaldo(TTipoSaldo tipo) const
{
    switch (tipo) {
    case tsSaldoAnterior: return m_anterior;
    case tsSaldoAtual: return m_atual;
    case tsSaldoAnteriorDebito: return m_anteriorDevedor.isPositive() ? m_anteriorDevedor : Currency();
    case tsSaldoAnteriorCredito: return m_anteriorDevedor.isNegative() ? -m_anteriorDevedor : Currency();
    case tsSaldoDebito: return m_debito;
    case tsSaldoCredito: return m_credito;
    case tsMovimento: return GetMovimento();
    }
    return Currency();
}

} // namespace zorv
