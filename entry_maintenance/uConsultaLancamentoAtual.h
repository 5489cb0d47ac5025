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
// Buttons: spConfirmar (Esc) closes; spRateioDebito / spRateioCredito
// (enabled when the entry has cost-centre rows on that side) open
// "TfrConsultaRateioLancamento" with [0] the entry's dataset and [1] the
// button, whose Tag is the side (0 debit, 1 credit).

#include "platform/ui/TfrDadosComplementaresPadrao.h"

#include <QPointer>

class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace zorv {

class ClientDataSet;
class TComboBox_Padrao_QZM;
class TEdit_Codigo_Search_ZorvantA;
class TLancamentoMGR;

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

    void spRateioDebitoClick();
    void spRateioCreditoClick();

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

protected:
    void FormCreate() override;
    void FormClose() override;
    void FormKeyDown(QKeyEvent *event) override;

private:
    void montaPainelLancamento();
    void montaPainelContas();
    void montaPainelUsuarios();
    // The owner's entry; false when it has none.
    bool lancamentoDoDono(int &empresa, qint64 &chave) const;
    void preenche();
    void mostraContrapartidaFiliais(int empresa, qint64 chave);
    void abreRateio(QToolButton *botao);
    void habilitaDono();

    QPointer<QWidget> m_dono;
};

void uConsultaLancamentoAtual_Initialization();
void uConsultaLancamentoAtual_Finalization();

} // namespace zorv
