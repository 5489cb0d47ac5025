#pragma once
// TfrRelConsultaMovimentoMensal ("Consulta de movimento mensal"): for one
// account of one company (optionally with its branches, one participant and
// cost centres), the debits, credits, movement and balance of each month of
// a year, with the balance before the year and the year's totals, for every
// year of a range. The year bar walks the years of the result; the
// navigation buttons walk the accounts of the chart ("Apenas contas com
// movimento" skips those without any). Movement is debits minus credits and
// balances are signed as the kept balances (debit minus credit), the row
// "Saldo anterior:" included, so that every column adds up.
//
// Openers: the host's menu, and the entry screen's F8 with [0] its company
// edit, [1] its date edit, [2] the account edit, [3] the participant edit
// and [4] the cost-centre edit (read by value; the year of the date is both
// the first and the last year).

#include "platform/report/TfrRelatorio_Empresa_Padrao_QZM.h"

#include <memory>

class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLineEdit;
class QRadioButton;

namespace zorv {

class TContasPlanosMGR;
class TEdit_Date_Padrao_QZM;
class TfrStatusProcesso;

class TfrRelConsultaMovimentoMensal : public TfrRelatorio_Empresa_Padrao_QZM {
    Q_OBJECT
public:
    enum TTipoMove { First, Prior, Next, Last };

    explicit TfrRelConsultaMovimentoMensal(QWidget *parent = nullptr);
    ~TfrRelConsultaMovimentoMensal() override;

    // --- virtual slots ------------------------------------------------------------------
    void SetListaObj(const TListaObj &lista) override;
    QVariant UserFunction(const QString &methodName, const QVariantList &params) override;
    QString getTituloRelatorio() override;
    ReportDefinition GetDefinicaoRelatorio() override;

    // --- handlers ---------------------------------------------------------------------------
    void edCODEMPEnter() override;
    void edCODEMPExit() override;
    void edCODEMPAfterSearch(TEdit_Codigo_Search_QZM &sender, TDAOFactory *campos) override;
    void edCODCTAAfterSearch();
    void edAnoExit(TExitKind how);
    void spCCClick() override;
    void spPreviaImpressaoClick(QObject *sender) override;
    void ConsultaSaldos();
    void MoveConta(TTipoMove tipo);
    void MoveAno(TTipoMove tipo);

    // The result (one row per year) and the chart list of the navigation.
    TContasPlanosMGR *ContasPlanosDAO() const { return FContasPlanosDAO.get(); }
    TContasPlanosMGR *TodasContasPlanos() const { return FTodasContasPlanos.get(); }

    // --- controls ---------------------------------------------------------------------------
    QLabel *lbCTAINI = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODCTA = nullptr;
    QLabel *pnNOMCTAINI = nullptr;
    QLabel *lbCODTER = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODTER = nullptr;
    QLabel *pnNomeTer = nullptr;
    QLabel *lbCodTpcc = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCodTpcc = nullptr;
    QLabel *pnCodTpcc = nullptr;
    QGroupBox *rgContabilizacao = nullptr;
    QRadioButton *rbFiscal = nullptr;
    QRadioButton *rbSocietaria = nullptr;
    QLabel *Label2 = nullptr;
    TEdit_Date_Padrao_QZM *edAnoInicial = nullptr;
    QLabel *Label3 = nullptr;
    TEdit_Date_Padrao_QZM *edAnoFinal = nullptr;
    QCheckBox *ckIgnZero = nullptr;
    QFrame *pnGrade = nullptr;
    QLabel *pnLabel = nullptr;
    QLabel *pnDebitos = nullptr;
    QLabel *pnCreditos = nullptr;
    QLabel *pnMovimento = nullptr;
    QLabel *pnSaldos = nullptr;
    QLabel *edDebAnt = nullptr, *edCreAnt = nullptr, *edMovAnt = nullptr, *edSalAnt = nullptr;
    QLabel *edVlrTotDeb = nullptr, *edVlrTotCre = nullptr, *edVlrTotMov = nullptr, *edVlrTotVlrAtu = nullptr;
    QFrame *pnAno = nullptr;
    QToolButton *spPrimeiro = nullptr;
    QToolButton *spAnterior = nullptr;
    QLineEdit *edAno = nullptr;
    QToolButton *spProximo = nullptr;
    QToolButton *spUltimo = nullptr;
    QToolButton *spPrimeiro_Digitacao = nullptr;
    QToolButton *spAnterior_Digitacao = nullptr;
    QToolButton *spProximo_Digitacao = nullptr;
    QToolButton *spUltimo_Digitacao = nullptr;
    QToolButton *spOk = nullptr;
    QToolButton *spMoeda = nullptr;

    bool FSaveMoeda = false;
    bool FPrimeiraVez = true;

protected:
    void FormCreate() override;
    void FormShow() override;
    void FormKeyDown(QKeyEvent *event) override;
    void FormDestroy() override;

private:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void montaPainelConta();
    void montaPainelOpcoes();
    void montaGrade();
    void montaBarraAno();
    void montaBotoes();
    void RealizaConsulta(int conta);
    void SetValues();
    void HabilitarImpressao();
    void botoesAno();
    void preencheZeros();
    int anoEdit(TEdit_Date_Padrao_QZM *ed) const;
    QString textoPeriodo() const;
    // The cell of a column ("DEB", "CRE", "MOV", "VLR") and month, found by
    // its name compared without case: edDeb01 to edDeb12, edCre01 to
    // edCre12, edMov01 to edMov12 and edVlr01 to edVlr12 ("edDEB0" and the
    // digit for months 1 to 9), as the row's columns are bddeb01 ("bddeb0"
    // and the digit) to bddeb12 and the like.
    QLabel *celula(const QString &coluna, int mes) const;

    std::unique_ptr<TContasPlanosMGR> FContasPlanosDAO;
    std::unique_ptr<TContasPlanosMGR> FTodasContasPlanos;
    TfrStatusProcesso *FProc = nullptr;
};

void uRelConsultaMovimentoMensal_Initialization();
void uRelConsultaMovimentoMensal_Finalization();

} // namespace zorv
