#include "platform/accounting/ComplementosLancamentoMGR.h"

#include "platform/rtl/ListaObj.h"

namespace zorv {

bool complemento::SomenteLeitura(const TListaObj &params)
{
    if (params.Count() == 0)
        return false;
    const auto *b = params.As<TBoolean_QZM>(0);
    return b && b->GetValor();
}

TComplementoLancamentoMGR::TComplementoLancamentoMGR(QObject *owner, const QString &tabela, TTypePost typePost)
    : TDAOFactory(owner, QString(), QString(), tabela, dtFireBird, typePost)
{
}

void TComplementoLancamentoMGR::SelectLancamento(int empresa, qint64 chave, int lado)
{
    DataSet().SetFiltered(false);
    DataSet().SetFilter(QString());
    if (empresa <= 0 || chave <= 0) {
        SelectVazio();
        return;
    }
    // The table name is the manager's own, never typed.
    QString sql = QStringLiteral("SELECT * FROM %1 WHERE BDCODEMP = ? AND BDCHAVE = ?").arg(TableName());
    QVariantList params{empresa, chave};
    if (lado >= 0) {
        sql += QStringLiteral(" AND BDDEBCRE = ?");
        params << lado;
    }
    CommandText(sql, eaNone, false, params);
}

bool TComplementoLancamentoMGR::TemLinhaLado(int lado)
{
    if (!Active())
        return false;
    ClientDataSet &ds = DataSet();
    if (lado < 0) {
        const bool filtrado = ds.Filtered();
        ds.SetFiltered(false);
        const bool tem = !ds.IsEmpty();
        ds.SetFiltered(filtrado);
        return tem;
    }
    const QString filtro = ds.Filter();
    const bool filtrado = ds.Filtered();
    ds.SetFilter(complemento::FiltroLado(lado));
    ds.SetFiltered(true);
    const bool tem = !ds.IsEmpty();
    ds.SetFilter(filtro);
    ds.SetFiltered(filtrado);
    return tem;
}

#define ZORV_COMPLEMENTO_MGR(Classe, Tabela)                                                                     \
    Classe::Classe(QObject *owner, TTypePost typePost)                                                           \
        : TComplementoLancamentoMGR(owner, QStringLiteral(Tabela), typePost)                                     \
    {                                                                                                            \
    }                                                                                                            \
    Classe *Classe::CreateMgr(QObject *owner, bool memory) { return new Classe(owner, memory ? tpMemory : tpTable); }

ZORV_COMPLEMENTO_MGR(TZORV_EMPRESAS_TLAN_Y570MGR, "ZORV_EMPRESAS_TLAN_Y570")
ZORV_COMPLEMENTO_MGR(TZORV_EMPRESAS_TLSUBCTAMGR, "ZORV_EMPRESAS_TLSUBCTA")
ZORV_COMPLEMENTO_MGR(TZORV_EMPRESAS_TLINCORPMGR, "ZORV_EMPRESAS_TLINCORP")
ZORV_COMPLEMENTO_MGR(TZORV_EMPRESAS_TLDESIFMGR, "ZORV_EMPRESAS_TLDESIF")
ZORV_COMPLEMENTO_MGR(TLancamentoCarneLeaoMGR, "ZORV_EMPRESAS_TLCARNELEAO")
ZORV_COMPLEMENTO_MGR(TZORV_EMPRESAS_TLY620MGR, "ZORV_EMPRESAS_TLY620")
ZORV_COMPLEMENTO_MGR(TZORV_EMPRESAS_TLPRMGR, "ZORV_EMPRESAS_TLPR")

#undef ZORV_COMPLEMENTO_MGR

} // namespace zorv
