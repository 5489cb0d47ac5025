/*
 * Binds the shared layout manager to the cost-centre tables. One static description holds the
 * table names, the key type and the assignable fields; the constructor hands it to the base class
 * and the key reservation reads its key type from it, so both stay in step. The column manager is
 * built separately, with its table name written out again, and must name the same column table as
 * the description.
 */
#include "integration/TZORV_GERADOR_CENTRO_CUSTOMGR.h"

namespace zorv {

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid.
const QStringList &TZORV_GERADOR_CENTRO_CUSTOMGR::CamposLayout()
{
    static const QStringList campos{QStringLiteral("Código"), QStringLiteral("Classificação"), QStringLiteral("Nome da conta"), QStringLiteral("Apelido"), QStringLiteral("Tipo"), QStringLiteral("Tipo de CC"), QStringLiteral("Limpar")};
    return campos;
}

// The values are matched to the members by position and nearly all are plain strings, so two
// swapped names would still compile. Calling CamposLayout here, rather than reading a global,
// ensures the field list exists first.
const TGeradorDeParaTabelas &TZORV_GERADOR_CENTRO_CUSTOMGR::TabelasCentro()
{
    static const TGeradorDeParaTabelas t{QStringLiteral("ZORV_GERADOR_CENTRO_CUSTO"),
                                         QStringLiteral("ZORV_GERADOR_COLUNAS_CENTRO_CUSTO"),
                                         QStringLiteral("ZORV_GERADOR_CENTRO_CUSTO"), CamposLayout(),
                                         QStringLiteral("ZORV_INT_PREPARACAO_CENTRO_CUSTO"), QStringLiteral("BDCODCENTRO")};
    return t;
}

TZORV_GERADOR_CENTRO_CUSTOMGR::TZORV_GERADOR_CENTRO_CUSTOMGR(QObject *owner)
    : TGeradorDeParaMgr(owner, TabelasCentro())
{
}

TZORV_GERADOR_CENTRO_CUSTOMGR *TZORV_GERADOR_CENTRO_CUSTOMGR::CreateMgr(QObject *owner, bool)
{
    // Layouts are few and carry their columns: always read whole, never by packets.
    return new TZORV_GERADOR_CENTRO_CUSTOMGR(owner);
}

int TZORV_GERADOR_CENTRO_CUSTOMGR::GetChaveServidor(Connection &c) { return chaveServidor(c, TabelasCentro().tipoChave); }

TZORV_GERADOR_COLUNAS_CENTRO_CUSTOMGR::TZORV_GERADOR_COLUNAS_CENTRO_CUSTOMGR(QObject *owner)
    : TGeradorColunasDeParaMgr(owner, QStringLiteral("ZORV_GERADOR_COLUNAS_CENTRO_CUSTO"))
{
}

TZORV_GERADOR_COLUNAS_CENTRO_CUSTOMGR *TZORV_GERADOR_COLUNAS_CENTRO_CUSTOMGR::CreateMgr(QObject *owner, bool)
{
    return new TZORV_GERADOR_COLUNAS_CENTRO_CUSTOMGR(owner);
}

// SelectVazio runs before the manager is returned, so the caller receives it already open and
// without rows.
TZORV_GERADOR_COLUNAS_CENTRO_CUSTOMGR *TZORV_GERADOR_COLUNAS_CENTRO_CUSTOMGR::CreateMgrFirst0(QObject *owner, bool edicao)
{
    auto *mgr = CreateMgr(owner, edicao);
    mgr->SelectVazio();
    return mgr;
}

} // namespace zorv
