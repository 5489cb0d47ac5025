#pragma once
// TfrConsultaLancamentoAtual: "Consulta lançamento atual", a read-only view
// of the stored entry under its owner's cursor. Opened by class name, with
// no parameters, from the entry query ("Mostrar lançamento ( F9 )...") and
// from the reconciliation centre (F9 on its grid). It edits nothing: every
// control is disabled.
//
// Its owner says which entry: an owner that implements ILancamentoAtual
// answers itself; any other is read through its grid grGrid (the current
// row of the grid's dataset, columns BDCODEMP and BDCHAVE). The view reads
// that entry again from the database, with BDLANORIGINAL (the type it was
// first given), so what it shows is the entry as stored now.
//
// The owner is disabled while the view is open and enabled again when it
// closes; the view is a window of its own (not a Qt child of its owner, or
// it would be disabled with it) and goes when its owner goes.
//
// A deleted entry listed by the trash query is read from the trash by its
// deletion key (its splits are looked up there too).
//
// Buttons: spConfirmar (Esc) closes; spRateioDebito / spRateioCredito
// (enabled when the entry has cost-centre rows on that side) open
// "TfrConsultaRateioLancamento" with [0] the entry's dataset and [1] the
// button, whose Tag is the side (0 debit, 1 credit). From the entry query
// only, spY620 (enabled when the entry has equity-method data) opens
// "TfrMetodoEquivalenciaPatrimonial" with [0] the query's entry manager and
// [1] empty. spLanIncorporadoras (only with the real-estate developer
// system, a developer company and both accounts development or unit
// accounts) opens "TfrConsultaLancAtualIncorporadoras" with [0] the owner.
// spProdutorRural (enabled when the entry has rural-producer data) opens
// "TfrLancamentoProdutorRuralZorvanta" with [0] FDAOProdutorRural, and
// spY570 opens "TfrLancamentoY570" read-only on the entry's credit side. A
// screen whose module is not loaded is the launcher's one warning.

#include "platform/rtl/ListaObj.h"
#include "platform/ui/TfrDadosComplementaresPadrao.h"

#include <QPointer>

class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace zorv {

class ClientDataSet;
class TDAOFactory;
class TZORV_EMPRESAS_TLPRMGR;
class TComboBox_Padrao_QZM;
class TEdit_Codigo_Search_ZorvantA;
class TLancamentoMGR;
class TfrConsultaLancamento;

// What the view asks of its owner: the entry under the owner's cursor.
class ILancamentoAtual {
public:
    virtual ~ILancamentoAtual() = default;
    // Company and key of the current row; false when there is none.
    virtual bool LancamentoAtual(int &empresa, qint64 &chave) = 0;
};

class TfrConsultaLancamentoAtual : public TfrDadosComplementaresPadrao {
    Q_OBJECT
public:
    explicit TfrConsultaLancamentoAtual(QWidget *owner = nullptr);
    ~TfrConsultaLancamentoAtual() override;

    // The entry shown (one row, or none when the owner had no entry) and
    // its dataset.
    TLancamentoMGR *FLancamentoDAO = nullptr;
    ClientDataSet *FCDSLancamentos = nullptr;
    // Whether the entry has cost-centre rows on the side (0 debit, 1 credit).
    bool GetHabilitaRateio(int lado);
    // Whether the entry has equity-method (Y620) data.
    bool GetHabilitaMEP();
    // Rural-producer data of the entry (what its button hands over).
    TZORV_EMPRESAS_TLPRMGR *FDAOProdutorRural = nullptr;
    // What the Y570 button hands over: managers and parameters.
    QList<TDAOFactory *> FListaDAO;
    TListaObj FListaObj;

    void spRateioDebitoClick();
    void spRateioCreditoClick();
    void spY620Click();
    void spLanIncorporadorasClick();
    void spProdutorRuralClick();
    void spY570Click();

    QLineEdit *edCHAVE = nullptr;
    QLineEdit *edTransacao = nullptr;
    QLineEdit *edTipoLanc = nullptr;
    QLineEdit *edTipoLanOriginal = nullptr;
    QLineEdit *edLOTE = nullptr;
    QLineEdit *dtDATA = nullptr;
    TEdit_Codigo_Search_ZorvantA *edDebito = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODTERCEIROD = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCredito = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODTERCEIROC = nullptr;
    QLineEdit *edVALOR = nullptr;
    TComboBox_Padrao_QZM *cbCONTABILIZACAO = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODTPHI = nullptr;
    QLineEdit *edDCTO = nullptr;
    QLineEdit *edCOMPL = nullptr;
    TComboBox_Padrao_QZM *cbTipoLancFilial = nullptr;
    TEdit_Codigo_Search_ZorvantA *edFILIAL = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCodUsu = nullptr;
    QLineEdit *edDataLanc = nullptr;
    QLineEdit *edHoraLanc = nullptr;
    QGroupBox *gbUltimasAlteracoes = nullptr;
    QLineEdit *edDataLancAlt = nullptr;
    QLineEdit *edHoraLancAlt = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCodUsuAlt = nullptr;
    QLabel *lbLixeira = nullptr;
    QLabel *lbTipoLan = nullptr;
    QToolButton *spRateioDebito = nullptr;
    QToolButton *spRateioCredito = nullptr;
    QToolButton *spY620 = nullptr;
    QToolButton *spLanIncorporadoras = nullptr;
    QToolButton *spProdutorRural = nullptr;
    QToolButton *spY570 = nullptr;

protected:
    void FormCreate() override;
    void FormClose() override;
    void FormKeyDown(QKeyEvent *event) override;
    void AfterAddButtons() override;

private:
    void montaPainelLancamento();
    void montaPainelContas();
    void montaPainelUsuarios();
    // The owner's entry; false when it has none.
    bool lancamentoDoDono(int &empresa, qint64 &chave) const;
    void preenche();
    void mostraContrapartidaFiliais(int empresa, qint64 chave);
    void abreRateio(QToolButton *botao);
    void montaBotoes();
    // The entry query owning the view (also the trash query), or null.
    TfrConsultaLancamento *consultaDona() const;
    void habilitaIncorporadoras();
    void habilitaDono();

    QPointer<QWidget> m_dono;
    // Deletion key of an entry read from the trash; 0 for a live entry.
    qint64 m_chaveExclusao = 0;
};

void uConsultaLancamentoAtual_Initialization();
void uConsultaLancamentoAtual_Finalization();

} // namespace zorv
