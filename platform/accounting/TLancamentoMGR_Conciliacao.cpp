// The reconciliation kind of an entry (BDTIPOCONC) after one of its sides
// was reconciled or released.

#include "platform/accounting/TLancamentoMGR.h"

#include "platform/db/Connection.h"
#include "platform/db/Sql.h"

#include <exception>

namespace zorv {

namespace {

// How one side of an entry stands.
enum class LadoConciliacao { Nao, Manual, Automatico };

struct LadosConciliacao {
    LadoConciliacao debito = LadoConciliacao::Nao;
    LadoConciliacao credito = LadoConciliacao::Nao;
};

// BDTIPOCONC read side by side; an unknown code knows no side.
LadosConciliacao ladosDoTipoConciliacao(int tipo)
{
    using L = LadoConciliacao;
    switch (tipo) {
    case 1: return {L::Manual, L::Nao};
    case 2: return {L::Nao, L::Manual};
    case 3: return {L::Manual, L::Manual};
    case 4: return {L::Automatico, L::Nao};
    case 5: return {L::Nao, L::Automatico};
    case 6: return {L::Automatico, L::Automatico};
    case 7: return {L::Automatico, L::Manual};
    case 8: return {L::Manual, L::Automatico};
    default: return {};
    }
}

int tipoConciliacaoDosLados(const LadosConciliacao &l)
{
    using L = LadoConciliacao;
    static const int tabela[3][3] = {
        // credit: Nao Manual Automatico
        {0, 2, 5}, // debit Nao
        {1, 3, 8}, // debit Manual
        {4, 7, 6}, // debit Automatico
    };
    auto i = [](L x) { return x == L::Nao ? 0 : x == L::Manual ? 1 : 2; };
    return tabela[i(l.debito)][i(l.credito)];
}

bool ladoConciliado(const QString &flag)
{
    return flag.trimmed().compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0;
}

// The stored kind of the entry; 0 when it cannot be read.
int tipoConciliacaoGravado(Connection *c, const QString &empresa, const QString &chave)
{
    bool okEmpresa = false, okChave = false;
    const int codEmpresa = empresa.trimmed().toInt(&okEmpresa);
    const qint64 codChave = chave.trimmed().toLongLong(&okChave);
    Connection *con = c ? c : Connection::defaultConnection();
    if (!okEmpresa || !okChave || !con)
        return 0;
    try {
        return Sql::scalar(*con,
                           QStringLiteral("SELECT BDTIPOCONC FROM ZORV_EMPRESAS_TLAN WHERE BDCODEMP = ? AND BDCHAVE = ?"),
                           {codEmpresa, codChave})
            .toInt();
    } catch (const std::exception &) {
        return 0;
    }
}

} // namespace

int TLancamentoMGR::getTipoConciliacao(QObject *owner, bool prAutomatica, const QString &prConcC,
                                       const QString &prConcD, const QString &prCodEmp, const QString &prChave,
                                       const QString &prColuna, bool prLerTipoAtual, const QString &prTipoAtual,
                                       Connection *c)
{
    Q_UNUSED(owner);
    bool temTipo = false;
    int tipoAtual = prTipoAtual.trimmed().toInt(&temTipo);
    if (!temTipo)
        tipoAtual = prLerTipoAtual ? tipoConciliacaoGravado(c, prCodEmp, prChave) : 0;
    const LadosConciliacao antes = ladosDoTipoConciliacao(tipoAtual);

    const QString coluna = prColuna.trimmed().toUpper();
    const bool mudouDebito = coluna == QLatin1String("BDCONCD");
    const bool mudouCredito = coluna == QLatin1String("BDCONCC");
    const LadoConciliacao quemMudou = prAutomatica ? LadoConciliacao::Automatico : LadoConciliacao::Manual;
    // A side reconciled that the kind does not account for (marked before
    // kinds were kept) counts as reconciled by hand.
    auto lado = [&](bool conciliado, bool mudou, LadoConciliacao antes) {
        if (!conciliado)
            return LadoConciliacao::Nao;
        if (mudou)
            return quemMudou;
        return antes == LadoConciliacao::Nao ? LadoConciliacao::Manual : antes;
    };
    LadosConciliacao depois;
    depois.debito = lado(ladoConciliado(prConcD), mudouDebito, antes.debito);
    depois.credito = lado(ladoConciliado(prConcC), mudouCredito, antes.credito);
    return tipoConciliacaoDosLados(depois);
}

} // namespace zorv
