// The entry screen's F3/F5 search: the entries like the one being typed,
// listed by the entry query (see TLancamentoMGR.h, "search of the entry
// screen").

#include "platform/accounting/TDadosLancamento.h"
#include "platform/accounting/TLancamentoMGR.h"

namespace zorv {

namespace {

// Turns the entry being typed into criteria of the manager's own FFiltroLancamento and builds the
// list command from it. Both searches run the same steps: choose the companies, drop the old
// criteria, apply the new ones, then ask getFiltroLancamentoFast for the command. F3 uses just the
// field passed in, while F5 adds the others. The filter is shared state and keeps these criteria
// after the call.
enum CampoBusca {
    cbDebito = 1,
    cbCredito = 2,
    cbComplemento = 3,
    cbData = 4,
    cbHistorico = 5,
    cbLote = 6,
    cbCCDeb = 7,
    cbCCCre = 8,
    cbValor = 9,
    cbParticipanteDebito = 10,
    cbParticipanteCredito = 11,
    cbDcto = 12,
};

// The branches given win over the company of the screen, and that one wins over the company in the
// entry. With none of them the list is empty.
QList<int> empresasDaBusca(const TDadosLancamento &dados, int empresaEdit, const QList<int> &filiais)
{
    if (!filiais.isEmpty())
        return filiais;
    if (empresaEdit > 0)
        return {empresaEdit};
    if (dados.FCodEmp > 0)
        return {dados.FCodEmp};
    return {};
}

// Forgets the criteria of an earlier search; the scope, the period and the
// list settings of the screen stay.
void limpaCriterios(TFiltroLancamentoMGR &f)
{
    // Starting from a fresh filter means a criterion added to the class later is cleared without
    // touching this code, while a new screen setting is lost unless it is copied here.
    TFiltroLancamentoMGR limpo;
    limpo.SetEmpresas(f.GetEmpresas());
    limpo.FTipoConsulta = f.FTipoConsulta;
    limpo.FPlanilha = f.FPlanilha;
    limpo.FReferencia = f.FReferencia;
    limpo.FDataLanInicial = f.FDataLanInicial;
    limpo.FDataLanFinal = f.FDataLanFinal;
    limpo.FLancaIncorporadora = f.FLancaIncorporadora;
    limpo.FStatusTransacao = f.FStatusTransacao;
    limpo.FAgrupar = f.FAgrupar;
    f = limpo;
}

} // namespace

// Returns whether the field held something to search by. Accounts, history and texts are written
// before the test, so zero or blank reaches the filter; the other cases leave it untouched when
// they return false.
bool TLancamentoMGR::AplicaCampoBusca(TFiltroLancamentoMGR &f, int campo, const TDadosLancamento &d)
{
    switch (campo) {
    case cbDebito:
        f.FDebito = d.FDebito;
        return d.FDebito > 0;
    case cbCredito:
        f.FCredito = d.FCredito;
        return d.FCredito > 0;
    case cbComplemento:
        f.FComplemento = d.FComplemento.trimmed();
        return !f.FComplemento.isEmpty();
    case cbData:
        // Without a valid date the period kept by limpaCriterios stays in force; a valid one
        // narrows it to that single day.
        if (!d.FData.isValid())
            return false;
        f.FDataLanInicial = d.FData;
        f.FDataLanFinal = d.FData;
        return true;
    case cbHistorico:
        f.FCodTPHI = d.FHistorico;
        return d.FHistorico > 0;
    case cbLote:
        f.FLoteInicial = d.FLote.trimmed();
        f.FLoteFinal = f.FLoteInicial;
        return !f.FLoteInicial.isEmpty();
    case cbCCDeb:
    case cbCCCre: {
        const int cc = campo == cbCCDeb ? d.FCCDeb : d.FCCCre;
        if (cc <= 0)
            return false;
        f.FCentroCusto = QString::number(cc);
        return true;
    }
    case cbValor:
        if (!(d.FValor > Currency()))
            return false;
        f.FValorIgual = d.FValor;
        return true;
    case cbParticipanteDebito:
        if (d.FParticipanteDeb <= 0)
            return false;
        f.FPartIniDeb = f.FPartFinDeb = d.FParticipanteDeb;
        return true;
    case cbParticipanteCredito:
        if (d.FParticipanteCre <= 0)
            return false;
        f.FPartIniCre = f.FPartFinCre = d.FParticipanteCre;
        return true;
    case cbDcto:
        f.FDCTO = d.FDocumento.trimmed();
        f.FDCTOAte = f.FDCTO;
        return !f.FDCTO.isEmpty();
    default:
        return false;
    }
}

TComandoSql TLancamentoMGR::GetBuscaLancF3(int campo, const TDadosLancamento &dados, int empresaEdit,
                                           const QList<int> &filiais)
{
    TFiltroLancamentoMGR &f = FFiltroLancamento;
    f.SetEmpresas(empresasDaBusca(dados, empresaEdit, filiais));
    // Must run before the criterion is applied, or it would wipe it; the companies just set are
    // carried over.
    limpaCriterios(f);
    AplicaCampoBusca(f, campo, dados);
    const TComandoSql comando = getFiltroLancamentoFast(true, false, true, false);
    if (!comando.isEmpty())
        CommandText(comando);
    return comando;
}

TComandoSql TLancamentoMGR::GetBuscaLancF5(int campo, const TDadosLancamento &dados, int empresaEdit,
                                           const QList<int> &filiais)
{
    TFiltroLancamentoMGR &f = FFiltroLancamento;
    f.SetEmpresas(empresasDaBusca(dados, empresaEdit, filiais));
    limpaCriterios(f);
    // The field the cursor is on first, so its criterion is there even when
    // the list of the others changes.
    AplicaCampoBusca(f, campo, dados);
    // Relies on the codes running without gaps from cbDebito to cbDcto.
    for (int c = cbDebito; c <= cbDcto; ++c)
        if (c != campo)
            AplicaCampoBusca(f, c, dados);
    const TComandoSql comando = getFiltroLancamentoFast(true, false, true, false);
    if (!comando.isEmpty())
        CommandText(comando);
    return comando;
}

} // namespace zorv
