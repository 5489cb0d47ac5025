/*
 * Binds the shared layout manager to the chart-of-accounts tables, with one static description
 * feeding both the base constructor and the key reservation. It follows the cost-centre version
 * step by step; what differs is the tables, the master column BDCODPLAPADRAO and the field list,
 * which has report and group instead of the cost-centre type. The column manager repeats its table
 * name on its own, so a rename has to be made in both places.
 */
#include "integration/TZORV_GERADOR_PLANO_CONTASMGR.h"

namespace zorv {

const QStringList &TZORV_GERADOR_PLANO_CONTASMGR::CamposLayout()
{
    static const QStringList campos{QStringLiteral("Código"), QStringLiteral("Classificação"), QStringLiteral("Nome da conta"), QStringLiteral("Apelido"), QStringLiteral("Tipo"), QStringLiteral("Relatório"), QStringLiteral("Grupo"), QStringLiteral("Limpar")};
    return campos;
}

// A local static, so the description is filled once, on first use, and CamposLayout is evaluated
// at that moment. The order of the values must follow the members of the structure.
const TGeradorDeParaTabelas &TZORV_GERADOR_PLANO_CONTASMGR::TabelasPlano()
{
    static const TGeradorDeParaTabelas t{QStringLiteral("ZORV_GERADOR_PLANO_CONTAS"),
                                         QStringLiteral("ZORV_GERADOR_COLUNAS_PLANO_CONTAS"),
                                         QStringLiteral("ZORV_GERADOR_PLANO_CONTAS"), CamposLayout(),
                                         QStringLiteral("ZORV_INT_PREPARACAO_PLANO_CONTAS"), QStringLiteral("BDCODPLAPADRAO")};
    return t;
}

TZORV_GERADOR_PLANO_CONTASMGR::TZORV_GERADOR_PLANO_CONTASMGR(QObject *owner)
    : TGeradorDeParaMgr(owner, TabelasPlano())
{
}

// The flag is left unnamed because it has no effect: editing and query callers get the same kind
// of manager.
TZORV_GERADOR_PLANO_CONTASMGR *TZORV_GERADOR_PLANO_CONTASMGR::CreateMgr(QObject *owner, bool)
{
    // Layouts are few and carry their columns: always read whole, never by packets.
    return new TZORV_GERADOR_PLANO_CONTASMGR(owner);
}

// Takes the key type from the description instead of repeating the table name, so the numbers come
// from the sequence the description names.
int TZORV_GERADOR_PLANO_CONTASMGR::GetChaveServidor(Connection &c) { return chaveServidor(c, TabelasPlano().tipoChave); }

TZORV_GERADOR_COLUNAS_PLANO_CONTASMGR::TZORV_GERADOR_COLUNAS_PLANO_CONTASMGR(QObject *owner)
    : TGeradorColunasDeParaMgr(owner, QStringLiteral("ZORV_GERADOR_COLUNAS_PLANO_CONTAS"))
{
}

TZORV_GERADOR_COLUNAS_PLANO_CONTASMGR *TZORV_GERADOR_COLUNAS_PLANO_CONTASMGR::CreateMgr(QObject *owner, bool)
{
    return new TZORV_GERADOR_COLUNAS_PLANO_CONTASMGR(owner);
}

TZORV_GERADOR_COLUNAS_PLANO_CONTASMGR *TZORV_GERADOR_COLUNAS_PLANO_CONTASMGR::CreateMgrFirst0(QObject *owner, bool edicao)
{
    auto *mgr = CreateMgr(owner, edicao);
    mgr->SelectVazio();
    return mgr;
}

} // namespace zorv
