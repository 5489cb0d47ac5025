#pragma once
// TfrBaixaLancamentoAutomatico: the settlement of the instalments of an
// automatic entry of the "Parcelamento" type ("Baixa de lançamentos
// automáticos"). For each instalment the user records the payment date and
// the amount actually paid, with interest, fine or discount and the accounts
// and histories they go to; the posting button posts a stored payment.
//
// Opened by the automatic entry screen with [0] its manager positioned on
// the automatic entry; the company, key, description, the instalment
// accounts and history come from that row and are shown only.
//
// Extra amounts follow the paid value P against the instalment's original
// value O: discount only when O > P, interest and fine only when O < P; the
// ones that do not apply are cleared and disabled, so a payment never keeps
// an amount the user can no longer see.

#include "platform/rtl/Currency.h"
#include "platform/ui/TfrCadastro_Padrao_QZM.h"

#include <QDate>
#include <QPointer>

class QLabel;
class QLineEdit;
class QToolButton;

namespace zorv {

class TDAOFactory;
class TEdit_Codigo_Search_ZorvantA;
class TEdit_Date_Padrao_QZM;
class TEdit_Numerico_Padrao_QZM;
class TZORV_EMP_TLAN_AUTOMGR;
class TZORV_EMP_TLAN_AUTOPARPGTOMGR;

class TfrBaixaLancamentoAutomatico : public TfrCadastro_Padrao_QZM {
    Q_OBJECT
public:
    explicit TfrBaixaLancamentoAutomatico(QWidget *parent = nullptr);
    ~TfrBaixaLancamentoAutomatico() override;

    // [0] the automatic-entry manager positioned on the automatic entry.
    void SetListaObj(const TListaObj &lista) override;

    // Enables or clears the extra amounts by the paid and the original value
    // and names the edit whose exit confirms the record.
    void controlarValoresAdicionais();

    // Handlers (public so that the screen's tests can name them).
    void edORDEMPAREnter();
    void edORDEMPARExit();
    void spImportarGridClick();
    void spOnlineClick();

    // The key condition the posting inquiry of the shown instalment is
    // opened with (origin table, alias and the three column values).
    struct TConsultaOnline {
        QString tabela;
        QString alias;
        int empresa = 0;
        qint64 chave = 0;
        int ordem = 0;
    };
    TConsultaOnline ConsultaOnline() const;

    TZORV_EMP_TLAN_AUTOPARPGTOMGR *FBaixasDAO = nullptr;
    QPointer<TDAOFactory> FLancamentoDAO;

    // --- controls ------------------------------------------------------------
    QToolButton *spImportarGrid = nullptr;
    QToolButton *spOnline = nullptr;

    QLabel *lbCODEMP = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODEMP = nullptr;
    QLabel *pnCODEMP = nullptr;
    QLabel *lbCHAVE = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCHAVE = nullptr;
    QLabel *lbDescricao = nullptr;
    QLineEdit *edDescricao = nullptr;
    QLabel *lbORDEMPAR = nullptr;
    TEdit_Codigo_Search_ZorvantA *edORDEMPAR = nullptr;
    QLabel *lbValorOriginal = nullptr;
    TEdit_Numerico_Padrao_QZM *edValorOriginal = nullptr;
    QLabel *lbDEBITO = nullptr;
    TEdit_Codigo_Search_ZorvantA *edDEBITO = nullptr;
    QLabel *pnDEBITO = nullptr;
    QLabel *lbCREDITO = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCREDITO = nullptr;
    QLabel *pnCREDITO = nullptr;
    QLabel *lbCODTPHI = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODTPHI = nullptr;
    QLabel *pnCODTPHI = nullptr;

    QLabel *lbDATAPGTO = nullptr;
    TEdit_Date_Padrao_QZM *edDATAPGTO = nullptr;
    QLabel *lbValor = nullptr;
    TEdit_Numerico_Padrao_QZM *edValor = nullptr;

    QLabel *lbVALORJUROS = nullptr;
    TEdit_Numerico_Padrao_QZM *edVALORJUROS = nullptr;
    QLabel *lbCODTPLAJUROS = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODTPLAJUROS = nullptr;
    QLabel *pnCODTPLAJUROS = nullptr;
    QLabel *lbCODTPHIJUROS = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODTPHIJUROS = nullptr;
    QLabel *pnCODTPHIJUROS = nullptr;

    QLabel *lbVALORMULTA = nullptr;
    TEdit_Numerico_Padrao_QZM *edVALORMULTA = nullptr;
    QLabel *lbCODTPLAMULTA = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODTPLAMULTA = nullptr;
    QLabel *pnCODTPLAMULTA = nullptr;
    QLabel *lbCODTPHIMULTA = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODTPHIMULTA = nullptr;
    QLabel *pnCODTPHIMULTA = nullptr;

    QLabel *lbVALORDESCONTO = nullptr;
    TEdit_Numerico_Padrao_QZM *edVALORDESCONTO = nullptr;
    QLabel *lbCODTPLADESCONTO = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODTPLADESCONTO = nullptr;
    QLabel *pnCODTPLADESCONTO = nullptr;
    QLabel *lbCODTPHIDESCONTO = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODTPHIDESCONTO = nullptr;
    QLabel *pnCODTPHIDESCONTO = nullptr;

protected:
    TDAOFactory *SetDAOFactory() override;
    void FormCreate() override;
    void FormShow() override;

private:
    void montaPainelLancamento();
    void montaPainelPagamento();
    void montaPainelAdicionais();
    void ligaContainer();
    void mostraParcela();
    void habilitaGrupo(TEdit_Numerico_Padrao_QZM *valor, TEdit_Codigo_Search_ZorvantA *conta,
                       TEdit_Codigo_Search_ZorvantA *historico, bool habilita);
    void ContainerCamposValidateOK(bool &inconsistente);
    void ContainerCamposBeforePost(bool &abortar);
    int empresa() const;
    qint64 chave() const;
    int ordem() const;

    // Opens the posting inquiry of the shown instalment.
    void abreConsultaOnline(const TConsultaOnline &consulta);

    Currency FValorOriginal;
    QDate FVencimento;
    bool FTemParcela = false;
    bool FCarregando = false;
};

void uBaixaLancamentoAutomatico_Initialization();
void uBaixaLancamentoAutomatico_Finalization();

} // namespace zorv
