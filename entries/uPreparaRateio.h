#pragma once
// TfrPreparaRateio ("Cadastro de rateio"): the prepared apportionment of a
// company's accounts, one cost-centre share (a percentage) at a time. The
// apportionment editor of the entries proposes it when a side of a new entry
// has no shares yet.
//
// A share of 0 % or one that takes the account's total above 100 % is not
// saved: the typing is rolled back and the focus goes to the field to
// correct (the percentage, the account), without a message. The manager
// holds the same rules inside its transaction, so a share another user saved
// meanwhile is counted too (then its message is shown). An incomplete total
// is allowed; Esc on the account asks whether to go on typing it.

#include "platform/ui/TfrCadastro_Padrao_QZM.h"

#include <QPointer>

class QGroupBox;
class QLabel;

namespace zorv {

class TEdit_Codigo_Search_ZorvantA;
class TEdit_Numerico_Padrao_QZM;
class TPreparaRateioMGR;
class TRateioCentros_ZorvantA;

class TfrPreparaRateio : public TfrDigitacao_Padrao_QZM {
    Q_OBJECT
public:
    explicit TfrPreparaRateio(QWidget *parent = nullptr);
    ~TfrPreparaRateio() override;

    static QString MensagemSemCentro();   // "Não há centro de custo cadastrado para esta empresa."
    static QString PerguntaIncompleto();  // "Rateio não fechou 100%!" CR "Deseja continuar cadastrando?"

    // Reloads the list and the total of the account in the edits.
    void pCarregaRateios();
    // The stored total percentage of the account in the edits.
    Currency getPercentualTotal();
    // Esc on the account: true when the user chose to go on typing it (the
    // key is then consumed).
    bool pTrataTotalPercentual();

    // The company's chart and plan of cost centres.
    int PlanoContas() const;
    int PlanoCentros() const;

    // Handlers (public so tests can name them).
    void edCODEMPExit();
    void edCODTPLAEnter();
    QString edCODTPLAGetReferencia();
    void edCODTPLAExit();
    // Esc on the account asks about an incomplete total; true when the key
    // was consumed.
    bool edCODTPLAKeyDown(int key);
    void edCODTPCCEnter();
    void edCODTPCCExit();
    void edPercEnter();
    void ContainerCamposAfterLoadFields(TFieldsContainer &sender);
    void ContainerCamposAfterApplyUpdates(TFieldsContainer &sender);
    void ContainerCamposBeforePost(TFieldsContainer &sender, bool &abortar);
    void ContainerCamposAfterDelete(TFieldsContainer &sender);
    void RateioCentros1AfterDeleteItemList(int codTpcc);

    QLabel *lbCODEMP = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODEMP = nullptr;
    QLabel *pnDESCEMP = nullptr;
    QGroupBox *gbContas = nullptr;
    QLabel *lbCODTPLA = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODTPLA = nullptr;
    QLabel *pnNOMTPLA = nullptr;
    QLabel *lbCODTPCC = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODTPCC = nullptr;
    QLabel *pnNOMTPCC = nullptr;
    QLabel *lbPerc = nullptr;
    TEdit_Numerico_Padrao_QZM *edPerc = nullptr;
    QGroupBox *gbRateio = nullptr;
    TRateioCentros_ZorvantA *RateioCentros1 = nullptr;
    QLabel *lbTotal = nullptr;
    TEdit_Numerico_Padrao_QZM *edTotal = nullptr;
    // The fields container under the name the handlers use.
    TFieldsContainer *ContainerCampos = nullptr;

    QPointer<TPreparaRateioMGR> FRateioDAO;
    QPointer<TPreparaRateioMGR> FConsulta;

protected:
    TDAOFactory *SetDAOFactory() override;
    void FormShow() override;
    void FormClose() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void montaTela();
};

void uPreparaRateio_Initialization();
void uPreparaRateio_Finalization();

} // namespace zorv
