#pragma once
// TfrLancamentoAutomatico: keeps one automatic entry of a company (a
// provision and a series of monthly instalments, each side with its own
// accounts, participants, history, complement, book and cost-centre shares),
// regenerates its instalment rows with every save and shows them in a grid.
// From it the apportionment of each side and part, the settlement of the
// instalments, the posting screen and the posting inquiry are opened; the
// screen's own controls stay disabled while any of them is open.

#include "platform/rtl/Currency.h"
#include "platform/rtl/ListaObj.h"
#include "platform/ui/BloqueioConteudo.h"
#include "platform/ui/TfrCadastro_Padrao_QZM.h"

#include <QPointer>

class QAction;
class QCheckBox;
class QGridLayout;
class QLabel;
class QMenu;
class QToolButton;

namespace zorv {

class TCheckBox_Padrao_QZM;
class TComboBox_Padrao_QZM;
class TDBGrid_Padrao_QZM;
class TEdit_Codigo_Search_QZM;
class TEdit_Date_Padrao_QZM;
class TEdit_Numerico_Padrao_QZM;
class TEdit_String_Padrao;
class TLabel_Padrao_QZM;
class TZORV_EMP_TLAN_AUTOCCMGR;
class TZORV_EMP_TLAN_AUTOMGR;
class TZORV_EMP_TLAN_AUTOPARMGR;

class TfrLancamentoAutomatico : public TfrDigitacao_Padrao_QZM {
    Q_OBJECT
public:
    explicit TfrLancamentoAutomatico(QWidget *parent = nullptr);
    ~TfrLancamentoAutomatico() override;

    // [0] company, [1] key (TInteger_Padrao_QZM each): loads that automatic entry.
    void SetListaObj(const TListaObj &prListaObj) override;

    // The screen's child whose objectName equals name (case-insensitive); null when none.
    QObject *GetComponentByName(const QString &name) const;

    // Sub-screen guard: the screen's controls are disabled while any
    // sub-screen is open (the sub-screens, windows owned by the screen, stay
    // enabled).
    void AddTelaAberta();
    void AfterCloseTelasAgregadas();
    int TelasAbertas() const { return FTelasAbertas; }

    // Whether entries were already posted from the automatic entry on screen.
    bool TemOnline() const;
    bool TemPlanoGLUVO() const;

    // The instalment value from the total and the quantity (rounded down to cents).
    void calcularValorParcela();
    // The participant edit paired with an account edit follows the account.
    void controlarCampoParticipante(TEdit_Codigo_Search_QZM *conta);
    // The cost-centre buttons and their menus follow the focused edit and values.
    void controlarBotoesCC();
    // Fills the apportionment manager's data and opens its screen.
    void setDadosRateio(TZORV_EMP_TLAN_AUTOCCMGR *manager);
    // The inconsistency list (the 12 rules and the last instalment); true when valid.
    bool ValidaDados(QStringList &erros) const;
    // "O campo valor deve ser preenchido ..." check of the total value; true when fine.
    bool edVALORPROVValidar();

    // --- handlers ------------------------------------------------------------------
    void spRateioDebitoClick();
    void spRateioCreditoClick();
    void spBaixarParcelaClick();
    void spImportarGridClick();
    void spOnlineClick();
    void ckGLUVOClick();
    void miProvisaoDebitoClick();
    void miParcelasDebitoClick();
    void miProvisaoCreditoClick();
    void miParcelasCreditoClick();

    // --- managers ------------------------------------------------------------------
    TZORV_EMP_TLAN_AUTOMGR *FLancamentoDAO = nullptr;
    TZORV_EMP_TLAN_AUTOCCMGR *FLancamentoDAOCC_Deb_Prov = nullptr;
    TZORV_EMP_TLAN_AUTOCCMGR *FLancamentoDAOCC_Deb_Par = nullptr;
    TZORV_EMP_TLAN_AUTOCCMGR *FLancamentoDAOCC_Cre_Prov = nullptr;
    TZORV_EMP_TLAN_AUTOCCMGR *FLancamentoDAOCC_Cre_Par = nullptr;
    TZORV_EMP_TLAN_AUTOPARMGR *FParcelasDAO = nullptr;
    TZORV_EMP_TLAN_AUTOPARMGR *FConsultaDAO = nullptr;
    int FTelasAbertas = 0;
    TBloqueioConteudo FBloqueioConteudo;

    // --- controls ------------------------------------------------------------------
    QToolButton *spRateioDebito = nullptr;
    QToolButton *spRateioCredito = nullptr;
    QToolButton *spBaixarParcela = nullptr;
    QToolButton *spImportarGrid = nullptr;
    QToolButton *spOnline = nullptr;
    QMenu *pmRateioDebito = nullptr;
    QMenu *pmRateioCredito = nullptr;
    QAction *miProvisaoDebito = nullptr;
    QAction *miParcelasDebito = nullptr;
    QAction *miProvisaoCredito = nullptr;
    QAction *miParcelasCredito = nullptr;

    TEdit_Codigo_Search_QZM *edCODEMP = nullptr;
    QLabel *pnEmpresa = nullptr;
    TLabel_Padrao_QZM *lbCODEMP = nullptr;
    TEdit_Codigo_Search_QZM *edCHAVE = nullptr;
    TLabel_Padrao_QZM *lbCHAVE = nullptr;
    TComboBox_Padrao_QZM *cbTipo = nullptr;
    TLabel_Padrao_QZM *lbTipo = nullptr;
    TComboBox_Padrao_QZM *cbOperacao = nullptr;
    TLabel_Padrao_QZM *lbOperacao = nullptr;
    TEdit_String_Padrao *edDescricao = nullptr;
    TLabel_Padrao_QZM *lbDescricao = nullptr;

    // provision
    TEdit_Date_Padrao_QZM *dtDATAPROV = nullptr;
    TLabel_Padrao_QZM *lbDATAPROV = nullptr;
    TEdit_Codigo_Search_QZM *edDebitoPROV = nullptr;
    QLabel *pnDebitoPROV = nullptr;
    TLabel_Padrao_QZM *lbDebitoPROV = nullptr;
    TEdit_Codigo_Search_QZM *edCODTERCEIRODPROV = nullptr;
    TLabel_Padrao_QZM *lbCODTERCEIRODPROV = nullptr;
    TEdit_Codigo_Search_QZM *edCreditoPROV = nullptr;
    QLabel *pnCreditoPROV = nullptr;
    TLabel_Padrao_QZM *lbCreditoPROV = nullptr;
    TEdit_Codigo_Search_QZM *edCODTERCEIROCPROV = nullptr;
    TLabel_Padrao_QZM *lbCODTERCEIROCPROV = nullptr;
    TEdit_Codigo_Search_QZM *edCODTPHIPROV = nullptr;
    TLabel_Padrao_QZM *lbCODTPHIPROV = nullptr;
    TEdit_String_Padrao *edCOMPLPROV = nullptr;
    TLabel_Padrao_QZM *lbCOMPLPROV = nullptr;
    TEdit_Numerico_Padrao_QZM *edVALORPROV = nullptr;
    TLabel_Padrao_QZM *lbVALORPROV = nullptr;
    TComboBox_Padrao_QZM *cbCONTABILIZACAOPROV = nullptr;
    TLabel_Padrao_QZM *lbCONTABILIZACAOPROV = nullptr;
    TCheckBox_Padrao_QZM *ckGLUVOPROV = nullptr;
    QLabel *lbInfoGLUVOPROV = nullptr;

    // instalments
    TEdit_Date_Padrao_QZM *dtDATAPAR = nullptr;
    TLabel_Padrao_QZM *lbDATAPAR = nullptr;
    TEdit_Codigo_Search_QZM *edDebitoPAR = nullptr;
    QLabel *pnDebitoPAR = nullptr;
    TLabel_Padrao_QZM *lbDebitoPAR = nullptr;
    TEdit_Codigo_Search_QZM *edCODTERCEIRODPAR = nullptr;
    TLabel_Padrao_QZM *lbCODTERCEIRODPAR = nullptr;
    TEdit_Codigo_Search_QZM *edCreditoPAR = nullptr;
    QLabel *pnCreditoPAR = nullptr;
    TLabel_Padrao_QZM *lbCreditoPAR = nullptr;
    TEdit_Codigo_Search_QZM *edCODTERCEIROCPAR = nullptr;
    TLabel_Padrao_QZM *lbCODTERCEIROCPAR = nullptr;
    TEdit_Codigo_Search_QZM *edCODTPHIPAR = nullptr;
    TLabel_Padrao_QZM *lbCODTPHIPAR = nullptr;
    TEdit_String_Padrao *edCOMPLPAR = nullptr;
    TLabel_Padrao_QZM *lbCOMPLPAR = nullptr;
    TEdit_Numerico_Padrao_QZM *edVALORPAR = nullptr;
    TLabel_Padrao_QZM *lbVALORPAR = nullptr;
    TComboBox_Padrao_QZM *cbCONTABILIZACAOPAR = nullptr;
    TLabel_Padrao_QZM *lbCONTABILIZACAOPAR = nullptr;
    TEdit_Numerico_Padrao_QZM *edQtdPar = nullptr;
    TLabel_Padrao_QZM *lbQtdPar = nullptr;
    TCheckBox_Padrao_QZM *ckGLUVOPAR = nullptr;
    QLabel *lbInfoGLUVOPAR = nullptr;

    TDBGrid_Padrao_QZM *grLancamentos = nullptr;

protected:
    TDAOFactory *SetDAOFactory() override;
    void FormCreate() override;
    void FormShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void montaToolbar();
    void montaTela();
    void ligaEventos();

    void FieldsContainerValidateOK(TFieldsContainer &sender, bool &inconsistente);
    void FieldsContainerAfterInsert(TFieldsContainer &sender);
    void FieldsContainerAfterLoadFields(TFieldsContainer &sender);
    void FieldsContainerClearFields(TFieldsContainer &sender);
    void FieldsContainerBeforePost(TFieldsContainer &sender, bool &abort);
    void FieldsContainerAfterApplyUpdates(TFieldsContainer &sender);

    void CarregaParcelas(int empresa, qint64 chave);
    void CarregaRateios(int empresa, qint64 chave);
    void AbreRateio(int debCre, int provPar);
    void AbreTela(const QString &classe, const TListaObj &params);
    TZORV_EMP_TLAN_AUTOCCMGR *ManagerRateio(int debCre, int provPar) const;
    TEdit_Codigo_Search_QZM *ContaDe(int debCre, int provPar) const;
    void AtualizaImportar();
    int Empresa() const;
    qint64 Chave() const;
    int PlanoContas() const;
    int PlanoHistoricos() const;
    int PlanoCentros() const;
    Currency ValorTotal() const;
    Currency ValorParcelaTela() const;
    int Quantidade() const;

    // The record an opener asked for (SetListaObj), loaded once the screen shows.
    int m_empresaPedida = 0;
    qint64 m_chavePedida = 0;
    bool m_perguntandoChave = false;
    QPointer<QWidget> m_focoValores;
};

void uLancamentoAutomatico_Initialization();
void uLancamentoAutomatico_Finalization();

} // namespace zorv
