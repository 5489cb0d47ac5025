#pragma once
// TfrRazaoAuxiliarSubcontas ("Razão auxiliar das subcontas"): the
// subaccount data of one side of a journal entry (asset code, investee CNPJ,
// quantity, item, description, recognition date, instalment, initial
// adoption), opened from the entry screen.
//
// Opened with a manager list (complemento::kGerenteLado /
// complemento::kGerenteLancamento): [0] the side's
// TZORV_EMPRESAS_TLSUBCTAMGR, whose RASValues the opener filled, [1] the
// entry manager. The subaccount manager keeps its rows in memory (an
// aggregate of the entry manager): saving here only posts the row into it
// and closes the screen; the entry writes it with itself, in its own
// transaction. Cancelling (spCancelar, or Escape on the first field) rolls
// the manager's change back and closes.
//
// A boxed Boolean true as the first parameter (complemento::SomenteLeitura)
// opens the row read-only: nothing can be edited or saved.
//
// The investee CNPJ is asked only for natures whose explanation code is 60
// or 65; the subaccount, its correlated account and its nature are shown,
// never edited.

#include "platform/ui/TfrCadastro_Padrao_QZM.h"

#include <QPointer>

class QLabel;

namespace zorv {

class TComboBox_Padrao_QZM;
class TEdit_Codigo_Search_ZorvantA;
class TEdit_Date_Padrao_QZM;
class TEdit_Numerico_Padrao_QZM;
class TEdit_String_Padrao;
class TLancamentoMGR;
class TZORV_EMPRESAS_TLSUBCTAMGR;

class TfrRazaoAuxiliarSubcontas : public TfrDigitacao_Padrao_QZM {
    Q_OBJECT
public:
    explicit TfrRazaoAuxiliarSubcontas(QWidget *parent = nullptr);
    ~TfrRazaoAuxiliarSubcontas() override;

    // [0] the side's subaccount manager (RASValues filled), [1] the entry manager.
    void SetListaDAO(const QList<TDAOFactory *> &lista) override;
    // Read-only when the first parameter is a boxed Boolean true.
    void SetListaObj(const TListaObj &lista) override;

    // The nature's explanation code (pnCodExp as a number; 0 when it is not one).
    int CodigoExplicacao() const;
    // Whether the investee CNPJ applies to an explanation code (60 and 65).
    static bool NaturezaComCNPJ(int codigoExplicacao);
    // The first field of the form: the CNPJ when enabled, else the asset code.
    QWidget *PrimeiroCampo() const;
    bool SomenteLeitura() const { return FSomenteLeitura; }

    // Handlers (public so tests can name them).
    void spCancelarClick() override;
    void FieldsContainerAfterPostClick(TFieldsContainer &sender);
    void FieldsContainerClearFields(TFieldsContainer &sender);

    // --- controls (the container binds them in this order) -------------------
    QLabel *lbCodEmp = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCodEmp = nullptr;
    QLabel *pnNomEmp = nullptr;
    QLabel *lbChave = nullptr;
    TEdit_Codigo_Search_ZorvantA *edChave = nullptr;
    TComboBox_Padrao_QZM *cbDebCre = nullptr;
    QLabel *lbCodPatrimonial = nullptr;
    TEdit_String_Padrao *edCodPatrimonial = nullptr;
    QLabel *lbCNPJInvestida = nullptr;
    TEdit_String_Padrao *emCNPJInvestida = nullptr;
    QLabel *lbQtdeInicial = nullptr;
    TEdit_Numerico_Padrao_QZM *edQtdeInicial = nullptr;
    QLabel *lbIdentificadorItem = nullptr;
    TEdit_String_Padrao *edIdentificadorItem = nullptr;
    QLabel *lbDescResumida = nullptr;
    TEdit_String_Padrao *edDescResumida = nullptr;
    QLabel *lbData = nullptr;
    TEdit_Date_Padrao_QZM *edData = nullptr;
    QLabel *lbVlrParcela = nullptr;
    TEdit_Numerico_Padrao_QZM *edVlrParcela = nullptr;
    QLabel *lbAdocao = nullptr;
    TComboBox_Padrao_QZM *cbAdocao = nullptr;
    // Shown, not bound, always disabled.
    QLabel *lbSubconta = nullptr;
    TEdit_Codigo_Search_ZorvantA *edSubconta = nullptr;
    QLabel *pnSubconta = nullptr;
    QLabel *lbContaCorrelata = nullptr;
    TEdit_Codigo_Search_ZorvantA *edContaCorrelata = nullptr;
    QLabel *pnContaCorrelata = nullptr;
    QLabel *lbCodNatSubCta = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCodNatSubCta = nullptr;
    QLabel *pnCodNatSubCta = nullptr;
    QLabel *pnCodExp = nullptr;

    QPointer<TZORV_EMPRESAS_TLSUBCTAMGR> FRASDAO;
    QPointer<TLancamentoMGR> FLancamentoDAO;

protected:
    void FormCreate() override;
    void FormDestroy() override;
    void FormKeyDown(QKeyEvent *event) override;

private:
    void montaTela();
    void aplicaSomenteLeitura();

    QList<QPointer<QWidget>> FDesabilitados;   // the owner form's controls this screen disabled
    bool FSomenteLeitura = false;
};

void uRazaoAuxiliarSubcontas_Initialization();
void uRazaoAuxiliarSubcontas_Finalization();

} // namespace zorv
