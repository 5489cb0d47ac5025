#pragma once
// TfrLanRateio ("Consulta de rateios"): splits one side of the journal entry
// being typed into cost-centre shares. Opened by class name from the entry
// screen's "Rateio a débito..." / "Rateio a crédito..." buttons, which tell
// the entry manager the side and its split manager first.
//
// Parameters (by position): [0] the entry manager, [1] the company edit,
// [2] the debit account edit, [3] the credit account edit, [4] the value
// edit, [5] the key edit; later positions are ignored.
//
// The shares live in the entry's split manager and reach the table only
// when the entry screen posts the entry; this screen writes nothing itself.
// All arithmetic follows the split rule (platform/accounting/RegraRateio.h):
//  - a side with no rows gets the proposal of the prepared apportionment;
//  - when the entry value changed since the entry was loaded, the values
//    are redone from the rows' percentages (whole side, list order);
//  - closing: a total within 0.02 of the value is absorbed by the last
//    share; outside it the close is refused ("O rateio não fechou com o
//    valor contábil"), unless nothing was apportioned and the company does
//    not require it for the account.
// With an entry value of 0 the screen does not open at all: it warns
// "Informe o valor do lançamento antes do rateio." before anything is
// built or divided, and the entry screen stays usable.

#include "platform/rtl/Currency.h"
#include "platform/ui/TfrCadastro_Padrao_QZM.h"

#include <QPointer>

#include <vector>

class QComboBox;
class QLabel;
class QTreeWidget;

namespace zorv {

class TEdit_Codigo_Search_ZorvantA;
class TEdit_Numerico_Padrao_QZM;
class TEdit_Codigo_Search_QZM;
class TLancamentoCentroCustoMGR;
class TLancamentoMGR;

class TfrLanRateio : public TfrCadastro_Padrao_QZM {
    Q_OBJECT
public:
    explicit TfrLanRateio(QWidget *parent = nullptr);
    ~TfrLanRateio() override;

    void SetListaObj(const TListaObj &lista) override;

    static QString MensagemValorZero();       // "Informe o valor do lançamento antes do rateio."
    static QString MensagemNaoFechou();       // "O rateio não fechou com o valor contábil"

    // Fills the header edits from the parameters.
    void setDadosRateio();
    // Optionally redoes the values from the percentages, then rebuilds the
    // list and the totals.
    void setConsulta(bool prRecalcula);
    // Shows the current row in the edits.
    void SetRegistro();
    // The sum of the values of the side's rows.
    Currency getValTotCC() const;
    // The percentage proposed for the percentage edit / the value matching it.
    Currency getPercentual() const;
    Currency getValorCalculado() const;
    // The entry value V.
    Currency ValorLancamento() const;
    int Lado() const { return m_lado; }

    // Handlers (public so tests can name them).
    void edCODTPCCEnter();
    void edCODTPCCExit();
    void edPERCENTUALEnter();
    void edPERCENTUALExit();
    void lvRateiosDblClick();
    // Stores the share in the edits into the manager (a new row or the
    // row of that cost centre); false when the edits do not make a share.
    bool GravaLinha();
    // Removes the share of the cost centre in the edit.
    void ExcluiLinha();

    // --- controls ----------------------------------------------------------
    QLabel *lbCODEMP = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODEMP = nullptr;
    QLabel *pnDESCEMP = nullptr;
    QLabel *lbCODCENTRO = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODCENTRO = nullptr;
    QLabel *lbCHAVE = nullptr;
    TEdit_Numerico_Padrao_QZM *edCHAVE = nullptr;
    QLabel *lbDEBCRE = nullptr;
    QComboBox *cbDEBCRE = nullptr;
    QLabel *lbCODTPLA = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODTPLA = nullptr;
    QLabel *pnNOMTPLA = nullptr;
    QLabel *lbCODTPCC = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODTPCC = nullptr;
    QLabel *pnNOMTPCC = nullptr;
    QLabel *lbPERCENTUAL = nullptr;
    TEdit_Numerico_Padrao_QZM *edPERCENTUAL = nullptr;
    QLabel *lbVALOR = nullptr;
    TEdit_Numerico_Padrao_QZM *edVALOR = nullptr;
    QTreeWidget *lvRateios = nullptr;
    QLabel *lbTotal = nullptr;
    TEdit_Numerico_Padrao_QZM *edTotalVlr = nullptr;
    TEdit_Numerico_Padrao_QZM *edTotalPerc = nullptr;

    TListaObj FListaObj;
    QPointer<TLancamentoMGR> FLanDAO;
    QPointer<TLancamentoCentroCustoMGR> FLanCCDAO;

protected:
    void FormCreate() override;
    void FormShow() override;
    void FormCloseQuery(bool &canClose) override;
    void FormClose() override;
    void spOKClick() override;
    void spExcluirClick() override;
    void spUltimoRegistroClick() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void montaTela();
    void carregaRateios();
    void liberaGerenciador();
    // Positions the manager on the side's row of that cost centre.
    bool localiza(int tpcc);
    std::vector<int> linhasDoLado() const;   // record numbers of the side's rows, list order
    QObject *parametro(int i) const;

    int m_lado = 0;
    int m_empresa = 0;
    bool m_criouGerenciador = false;
    bool m_liberado = false;
};

void uLanRateio_Initialization();
void uLanRateio_Finalization();

} // namespace zorv
