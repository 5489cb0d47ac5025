/*
 * Reads and edits the cost-centre split rows of template entries, each row tied to a template
 * code, an entry key and a side. Rows arrive through getRateio or an empty result, change through
 * AdicionaRateio and LimpaRateios, and leave as a TRateio or a total. Reads of a closed or empty
 * result give zeros rather than errors. With memoria set, changes stay in memory until a commit,
 * which is how the entry manager that owns two of these uses them.
 */
#include "entries/TLancamentoCCPlanilhaMGR.h"

namespace zorv {

namespace {
const QString kCCPlanilhaModuloEdicao = QStringLiteral("dmZorvantaEmpresas");
const QString kCCPlanilhaModuloConsulta = QStringLiteral("dmZorvantaConsultaEmpresas");
} // namespace

const QString &TLancamentoCCPlanilhaMGR::Tabela()
{
    static const QString t = QStringLiteral("ZORV_PLANILHAS_TLCC");
    return t;
}

TLancamentoCCPlanilhaMGR::TLancamentoCCPlanilhaMGR(QObject *owner, const QString &dataModuleName,
                                                   const QString &dataSetName, TTypePost typePost)
    : TDAOFactory(owner, dataModuleName, dataSetName, Tabela(), dtFireBird, typePost)
{
}

TLancamentoCCPlanilhaMGR *TLancamentoCCPlanilhaMGR::CreateMgr(QObject *owner, bool edicao, bool memoria)
{
    return new TLancamentoCCPlanilhaMGR(owner, dataModuleFor(edicao, kCCPlanilhaModuloEdicao, kCCPlanilhaModuloConsulta),
                                        QStringLiteral("tbTLancCCPlanilhas"), memoria ? tpMemory : tpTable);
}

// Any negative lado drops the side filter. The order then starts with BDDEBCRE, so debit rows (0)
// come before credit rows (1), each group by cost centre.
void TLancamentoCCPlanilhaMGR::getRateio(int planilha, qint64 chave, int lado)
{
    if (lado < 0)
        CommandText(QStringLiteral("SELECT * FROM ZORV_PLANILHAS_TLCC WHERE BDCODPLANILHA = ? AND BDCHAVE = ? "
                                   "ORDER BY BDDEBCRE, BDCODTPCC"),
                    eaNone, false, {planilha, chave});
    else
        CommandText(QStringLiteral("SELECT * FROM ZORV_PLANILHAS_TLCC WHERE BDCODPLANILHA = ? AND BDCHAVE = ? "
                                   "AND BDDEBCRE = ? ORDER BY BDCODTPCC"),
                    eaNone, false, {planilha, chave, lado});
}

void TLancamentoCCPlanilhaMGR::AbreVazio() { SelectVazio(); }

// A planilha, chave or planoCentros of 0 or less is not written, so that column keeps whatever
// Append gave it. This lets a split be added before its entry has a key.
void TLancamentoCCPlanilhaMGR::AdicionaRateio(int planilha, qint64 chave, int lado, int planoCentros, int codTpcc,
                                              Currency valor, Currency percentual)
{
    // Append needs an open result, so a closed manager is first opened without rows.
    if (!Active())
        SelectVazio();
    Append();
    if (planilha > 0)
        FN("BDCODPLANILHA").SetAsInteger(planilha);
    if (chave > 0)
        FN("BDCHAVE").SetAsInteger(chave);
    FN("BDDEBCRE").SetAsInteger(lado);
    FN("BDCODTPCC").SetAsInteger(codTpcc);
    if (planoCentros > 0)
        FN("BDCODCENTRO").SetAsInteger(planoCentros);
    FN("BDVALOR").SetAsCurrency(valor);
    FN("BDPERCENTUAL").SetAsFloat(percentual.toDouble());
    Post();
}

// Deletes row by row instead of closing the result, so every removal is recorded as a change on
// the rows loaded. The loop ends on IsEmpty, so each Delete must shrink the result. A closed
// manager is left closed.
void TLancamentoCCPlanilhaMGR::LimpaRateios()
{
    if (!Active())
        return;
    First();
    while (!IsEmpty())
        Delete(true);
}

// Walks the same data set that the current-row getters read, so the cursor moves although the
// method is const. The bookmark puts it back afterwards. A closed manager gives an empty TRateio.
TRateio TLancamentoCCPlanilhaMGR::getRateios() const
{
    TRateio r;
    if (!Active())
        return r;
    ClientDataSet &ds = DataSet();
    const ClientDataSet::Bookmark mark = ds.GetBookmark();
    for (ds.First(); !ds.EOF(); ds.Next()) {
        RateioCentroCusto linha;
        linha.debCre = int(ds.FN(u"BDDEBCRE").AsInteger());
        linha.centro = int(ds.FN(u"BDCODCENTRO").AsInteger());
        linha.tpcc = int(ds.FN(u"BDCODTPCC").AsInteger());
        linha.valor = ds.FN(u"BDVALOR").AsCurrency();
        linha.percentual = ds.FN(u"BDPERCENTUAL").AsFloat();
        r.Adiciona(linha);
    }
    // The bookmark may be unset, in which case there is no position to return to.
    if (mark)
        ds.GotoBookmark(mark);
    return r;
}

// Adds up the copies made by getRateios, so the current row is kept and a closed manager totals
// zero. Rows of both sides are summed together if both were loaded.
Currency TLancamentoCCPlanilhaMGR::getValorTotal() const
{
    Currency total;
    const TRateio rateio = getRateios();
    for (const RateioCentroCusto &l : rateio.Linhas())
        total += l.valor;
    return total;
}

int TLancamentoCCPlanilhaMGR::GetCODPLANILHA() const { return IsEmpty() ? 0 : int(FN("BDCODPLANILHA").AsInteger()); }
qint64 TLancamentoCCPlanilhaMGR::GetCHAVE() const { return IsEmpty() ? 0 : FN("BDCHAVE").AsInteger(); }
int TLancamentoCCPlanilhaMGR::GetDEBCRE() const { return IsEmpty() ? 0 : int(FN("BDDEBCRE").AsInteger()); }
int TLancamentoCCPlanilhaMGR::GetCODTPCC() const { return IsEmpty() ? 0 : int(FN("BDCODTPCC").AsInteger()); }
int TLancamentoCCPlanilhaMGR::GetCODCENTRO() const { return IsEmpty() ? 0 : int(FN("BDCODCENTRO").AsInteger()); }
Currency TLancamentoCCPlanilhaMGR::GetVALOR() const { return IsEmpty() ? Currency() : FN("BDVALOR").AsCurrency(); }
Currency TLancamentoCCPlanilhaMGR::GetPERCENTUAL() const
{
    // A null percentage reads as zero, the same as an empty result.
    return IsEmpty() || FN("BDPERCENTUAL").IsNull() ? Currency() : Currency::fromDouble(FN("BDPERCENTUAL").AsFloat());
}

} // namespace zorv
