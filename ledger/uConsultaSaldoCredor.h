#pragma once
// TfrConsultaSaldoCredor ("Consulta saldo devedor ou credor de contas"):
// the days on which one account's balance runs against its nature, opened
// by TfrFiltroSaldoCredor with [company edit, initial date edit, final
// date edit, account edit, sign presentation group, book group]. The tree
// lists the days; the grid the day's previous balance, debits, credits and
// balance. The rows come from TContasPlanosMGR::getGrupoSaldoCredor, asked
// again (with the filter's current values) at every load and refresh.
// spEditar opens the entry query on the account and the selected day.

#include "platform/rtl/ListaObj.h"
#include "platform/ui/TfrConsulta_Padrao_TreeView_QZM.h"

#include <QPointer>

namespace zorv {

class TConsultaGrupoDAO;
class TContasPlanosMGR;
class TEdit_Codigo_Search_QZM;
class TEdit_Date_Padrao_QZM;
class TRadioGroup_Padrao_QZM;

class TfrConsultaSaldoCredor : public TfrConsulta_Padrao_TreeView_QZM {
    Q_OBJECT
public:
    explicit TfrConsultaSaldoCredor(QWidget *parent = nullptr);
    ~TfrConsultaSaldoCredor() override;

    void SetListaObj(const TListaObj &lista) override;
    void spAtualizarClick() override;
    void spEditarClick() override;
    // Loads the rows and rebuilds the tree of days.
    void ConsultaAfterReload();

    TConsultaGrupoDAO *FGrupoDAO = nullptr;
    TContasPlanosMGR *FContasPlanosDAO = nullptr;
    // The date handed to the entry query (owned by this screen).
    TDateTime_QZM *FDataLancamentos = nullptr;

protected:
    TDAOFactory *setDaoFactory() override;
    void setGroups(TGroups &groups, QString &groupSQL) override;
    void setGroupSQL(TGroups &groups) override;
    void FormCreate() override;
    void AfterAddButtons() override;
    void FormShow() override;
    void FormKeyDown(QKeyEvent *event) override;
    bool PodeDeletarRegistro() override { return false; }
    void grGridMostraDado(const TCampoGrid &campo, bool focado, const QRect &rect, TCanvasGrid &canvas,
                          const TColunaGrid &coluna, QString &texto) override;

private:
    void carrega(bool manterNodo);
    QPointer<TEdit_Codigo_Search_QZM> m_empresa;
    QPointer<TEdit_Date_Padrao_QZM> m_dataInicial;
    QPointer<TEdit_Date_Padrao_QZM> m_dataFinal;
    QPointer<TEdit_Codigo_Search_QZM> m_conta;
    QPointer<TRadioGroup_Padrao_QZM> m_sinais;
    QPointer<TRadioGroup_Padrao_QZM> m_contabilizacao;
    bool m_carregando = false;
};

void uConsultaSaldoCredor_Initialization();
void uConsultaSaldoCredor_Finalization();

} // namespace zorv
