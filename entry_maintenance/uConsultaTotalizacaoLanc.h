#pragma once
// TfrConsultaTotalizacaoLanc: "Totalização dos lançamentos contidos na
// consulta", counts and sums of the entries the entry query lists: of the
// whole list when no rows are picked in its grid, else of the picked rows.
// Opened by class name from the entry query ("Total lançamentos ( F5 )...")
// with the query as owner and [0] the company edit, [1] the branch
// selector, [2] the list kind. The totals come from the owner alone; they
// are computed once, when the window shows. The query waits (disabled)
// while the window is open.
//
// The whole list is counted by one aggregate over the query's statement
// without its order; the query's order flag is left as it was found.

#include "entry_maintenance/TotalizacaoLancamentos.h"
#include "platform/ui/TfrDadosComplementaresPadrao.h"

#include <QPointer>

namespace zorv {

class TEdit_Codigo_Search_QZM;
class TEdit_Numerico_Padrao_QZM;
class TSelecionaFiliais_QZM;
class TfrConsultaLancamento;

class TfrConsultaTotalizacaoLanc : public TfrDadosComplementaresPadrao {
    Q_OBJECT
public:
    explicit TfrConsultaTotalizacaoLanc(QWidget *owner = nullptr);
    ~TfrConsultaTotalizacaoLanc() override;

    void SetListaObj(const TListaObj &lista) override;

    QPointer<TEdit_Codigo_Search_QZM> FEditMaster;
    QPointer<TSelecionaFiliais_QZM> FSelecionaFiliais;
    TTypeConsultas FTipoConsulta = tcLancamentos;

    // What the window shows (after it has shown).
    const TTotaisLancamentos &Totais() const { return m_totais; }

    TEdit_Numerico_Padrao_QZM *edTotalLanLinha = nullptr;
    TEdit_Numerico_Padrao_QZM *edValorTotalLinha = nullptr;
    TEdit_Numerico_Padrao_QZM *edTotalDebito = nullptr;
    TEdit_Numerico_Padrao_QZM *edValorTotalDebito = nullptr;
    TEdit_Numerico_Padrao_QZM *edTotalCredito = nullptr;
    TEdit_Numerico_Padrao_QZM *edValorTotalCredito = nullptr;
    TEdit_Numerico_Padrao_QZM *edTotalGeral = nullptr;
    TEdit_Numerico_Padrao_QZM *edValorTotalGeral = nullptr;
    TEdit_Numerico_Padrao_QZM *edDiferenca = nullptr;
    TEdit_Numerico_Padrao_QZM *edTotalAgrupados = nullptr;
    TEdit_Numerico_Padrao_QZM *edTotalGrupos = nullptr;

protected:
    void FormCreate() override;
    void FormShow() override;
    void FormClose() override;

private:
    void montaPainelTotais();
    TfrConsultaLancamento *consulta() const;
    void totaliza();
    void mostra();
    void habilitaDono();

    QPointer<QWidget> m_dono;
    TTotaisLancamentos m_totais;
    bool m_totalizado = false;
};

void uConsultaTotalizacaoLanc_Initialization();
void uConsultaTotalizacaoLanc_Finalization();

} // namespace zorv
