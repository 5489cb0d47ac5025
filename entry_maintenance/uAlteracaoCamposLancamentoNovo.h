#pragma once
// TfrAlteracaoCamposLancamentoNovo: "Alteração de vários registros".
// Changes fields of many entries at once: the company's entries
// (ZORV_EMPRESAS_TLAN) or a template's (ZORV_PLANILHAS_TLAN). Opened by the
// entry query (and the template-entry query) with the query as owner,
// which stays disabled while the screen is open. Its parameters, by
// position: the master edit (company or template plan), the kind of the
// owner's list, the field it was opened for (TWControles), the entry key and
// company of the grid row (0: many rows), the value of that cell, the
// owner's branch selector, the second value (the account of a participant
// column), the kind of change (TTipoTroca) and the debit and credit account
// of the single selected row.
//
// "Aplicar" (spOk, Page Down) runs pAlteraDados: the typed values are
// checked, the scope becomes a list of keys (the company's entries, those of
// the owner's current statement, or the selected rows), the process sign-off
// is asked for the first two scopes, the count of what will change is asked
// as a Yes/No question and the change runs as one transaction through the
// entry manager's bulk path, which leaves out late-dated, unalterable and
// branch-posted entries and locked months and lists them. The core is
// AlteracaoCamposLancamentoDados and TLancamentoMGR::AlterarLote.

#include "entry_maintenance/AbasAlteracaoCampos.h"
#include "entry_maintenance/AlteracaoCamposLancamentoDados.h"
#include "entry_maintenance/uConsultaLancamento.h"
#include "platform/ui/TEdit_CNPJ_CPF_QZM.h"
#include "platform/ui/TfrSimples_QZM.h"

#include <QPointer>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace zorv {

class TBloqueioLancamento_QZM;
struct TValoresProdutorRural;
class TComboBoolean_QZM;
class TComboBox_Padrao_QZM;
class TDBGrid_Padrao_QZM;
class TEdit_Codigo_Search_QZM;
class TEdit_Date_Padrao_QZM;
class TEdit_String_Padrao;
class TInconsistencias_QZM;
class TRadioGroup_Padrao_QZM;
class TSelecionaFiliais_QZM;

// The kinds of candidate rows a step looks at.
enum TTipoVerificacao { tvNormal = 0, tvCentroCusto = 1, tvComplementoExtenso = 2, tvIncorporadoras = 3 };

class TfrAlteracaoCamposLancamentoNovo : public TfrSimples_QZM, public TAbasAlteracaoCampos {
    Q_OBJECT
public:
    explicit TfrAlteracaoCamposLancamentoNovo(QWidget *owner = nullptr);
    ~TfrAlteracaoCamposLancamentoNovo() override;

    // The parameters in the order of the header comment.
    void SetListaObj(const TListaObj &lista) override;
    // Stores the parameters and fits the controls to them.
    void Create(TEdit_Codigo_Search_QZM *EditMaster, TTypeConsultas TipoConsulta, TWControles prTWControles,
                qint64 prChaveLan_Atual, const QString &prValorCampoF4, int prCodEmp_Atual,
                TSelecionaFiliais_QZM *prSelecaoFiliais, const QString &prSegundoValorCampoF4, TTipoTroca prTipoTroca,
                int prDebito, int prCredito);

    // Opens the screen for the field under the grid's current column (nothing
    // when the column is none of the mapped ones). Returns the screen opened.
    static QWidget *ShowAlterarF4(QWidget *AOwner, TEdit_Codigo_Search_QZM *prCodigoMaster,
                                  TTypeConsultas prTipoConsulta, TDBGrid_Padrao_QZM *prGrid,
                                  TSelecionaFiliais_QZM *prSelecaoFiliais, TTipoTroca prTipoTroca);
    // Creates the screen from its class with the opener as owner and shows
    // it with the parameters (the order of the header comment).
    static TfrAlteracaoCamposLancamentoNovo *Abre(QWidget *AOwner, const TListaObj &params);
    // The field a grid column stands for (twcNenhum: none).
    static TWControles ControlePorColuna(const QString &coluna);

    // For an owner that is not the entry query (the template-entry query):
    // its current statement and the keys of its selected rows.
    void SetComandoConsulta(const TComandoSql &comando) { FComandoOwner = comando; FTemComandoOwner = true; }
    void SetChavesSelecionadas(const std::vector<std::pair<int, qint64>> &chaves) { FChavesOwner = chaves; FTemChavesOwner = true; }

    // --- the process ------------------------------------------------------------------
    void pAlteraDados();
    // The change the tabs describe; false when the run must end (a refused
    // question or check already shown).
    bool trataCampos(CamposLote &campos);
    QString getTabelaAlterar() const;
    // The keys of the selected rows of the owner's grid.
    std::vector<std::pair<int, qint64>> getRegistrosSelecionados() const;
    EscopoAlteracaoCampos getEscopo() const;
    void printMsgWarning(const QString &prCampo, const QString &prMensagem = QString());
    void setInconsistencia(const QString &prMensagem);
    bool VerificaParticipanteInativo(TEdit_Codigo_Search_QZM *prParticipante);
    void ControlarControlesF4(TWControles prTWControle);
    void HabilitaPartLancamentoContabil();

    // --- handlers ---------------------------------------------------------------------
    void spOkClick();
    void spLimpaCamposClick();
    void spCancelarClick();
    void ckPermiteTrocaSimultaneaClick();
    void edContaEmpreendimentoUnidadeAfterSearch();
    void edEmpreendimentoAnteriorExit();
    void edEmpreendimentoNovoExit();
    void rgTipoParticipanteAntClick();
    void rgTipoParticipanteAtuClick();
    void rgContaClick(TRadioGroup_Padrao_QZM *grupo, TEdit_Codigo_Search_QZM *banco);
    void pgProdutorRuralChanging(int anterior);

    // --- state ------------------------------------------------------------------------
    QPointer<TEdit_Codigo_Search_QZM> FEditMaster;
    TTypeConsultas FTipoConsulta = tcLancamentos;
    bool FFechaTela = false;
    TComandoSql FFiltroConsulta;     // the statement of the entries in scope (the owner's, as run)
    QString FSegundoVCampoF4;
    QString FValorCampoF4;
    int FCodEmp_Atual = 0;
    qint64 FChaveLan_Atual = 0;
    QPointer<TSelecionaFiliais_QZM> FSelecaoFiliais;
    TInconsistencias_QZM *FInconsistencias = nullptr;
    TTipoTroca FTipoTroca = tpLancamento;
    int FDebito = 0;
    int FCredito = 0;
    bool FContaTransfer = false;
    bool FPartInativoBool = false;
    TEdit_Codigo_Search_QZM *FPartInativo = nullptr;
    TBloqueioLancamento_QZM *BloqueioLancamento_QZM = nullptr;

    // --- controls ---------------------------------------------------------------------
    QCheckBox *ckPermiteTrocaSimultanea = nullptr;
    QTabWidget *pgDadosGerais = nullptr;
    QWidget *tsLancamentos = nullptr;
    QWidget *tsProdutorRural = nullptr;
    QTabWidget *pgProdutorRural = nullptr;

    QWidget *tbEmpreendimentos = nullptr;
    TEdit_Codigo_Search_QZM *edContaEmpreendimentoUnidade = nullptr;
    TEdit_Codigo_Search_QZM *edEmpreendimentoAnterior = nullptr;
    TEdit_Codigo_Search_QZM *edUnidadeImobiliariaAnterior = nullptr;
    TEdit_Codigo_Search_QZM *edEmpreendimentoNovo = nullptr;
    TEdit_Codigo_Search_QZM *edUnidadeImobiliariaNovo = nullptr;
    QLabel *lbSubstituirUnidadeImobiliaria = nullptr;
    QLabel *lbPelaUnidadeImobiliaria = nullptr;
    QCheckBox *ckDebitoEmpreendimentoUnidade = nullptr;
    QCheckBox *ckCreditoEmpreendimentoUnidade = nullptr;
    QWidget *tbLancarA = nullptr;
    TComboBox_Padrao_QZM *cbTipoLancFilial = nullptr;
    TEdit_Codigo_Search_QZM *edFILIAL = nullptr;
    QPushButton *spFILIAL = nullptr;

    // Rural-producer tabs.
    QWidget *tsImovel = nullptr;
    TEdit_Codigo_Search_QZM *edImovelAnt = nullptr;
    TEdit_Codigo_Search_QZM *edImovelAtu = nullptr;
    QCheckBox *ckDebitoImovel = nullptr;
    QCheckBox *ckCreditoImovel = nullptr;
    QWidget *tsTipoDocumento = nullptr;
    TComboBox_Padrao_QZM *cbDocumentoAnt = nullptr;
    TComboBox_Padrao_QZM *cbDocumentoAtu = nullptr;
    TRadioGroup_Padrao_QZM *rgTipoParticipanteAnt = nullptr;
    TRadioGroup_Padrao_QZM *rgTipoParticipanteAtu = nullptr;
    QLabel *lbParticipanteAnt = nullptr;
    QLabel *lbParticipanteAtu = nullptr;
    QLabel *pnParticipanteAnt = nullptr;
    QLabel *pnParticipanteAtu = nullptr;
    TEdit_Codigo_Search_QZM *edParticipanteAnt = nullptr;
    TEdit_Codigo_Search_QZM *edParticipanteAtu = nullptr;
    QLabel *lbCPFAnt = nullptr;
    QLabel *lbCPFAtu = nullptr;
    TEdit_CNPJ_CPF_QZM *edCPFMANUALAnt = nullptr;
    TEdit_CNPJ_CPF_QZM *edCPFMANUALAtu = nullptr;
    QCheckBox *ckDebitoDocumento = nullptr;
    QCheckBox *ckCreditoDocumento = nullptr;
    QCheckBox *ckPartLancamentoContabil = nullptr;
    QLabel *imPartLancamentoContabil = nullptr;
    QWidget *tsTipoLancamento = nullptr;
    TComboBox_Padrao_QZM *cbLancamentoAnt = nullptr;
    TComboBox_Padrao_QZM *cbLancamentoAtu = nullptr;
    QCheckBox *ckDebitoTipoLancamento = nullptr;
    QCheckBox *ckCreditoTipoLancamento = nullptr;
    QWidget *tsContaBancaria = nullptr;
    TRadioGroup_Padrao_QZM *rgContaAnt = nullptr;
    TRadioGroup_Padrao_QZM *rgContaAtu = nullptr;
    TEdit_Codigo_Search_QZM *edContaBancariaAnt = nullptr;
    TEdit_Codigo_Search_QZM *edContaBancariaAtu = nullptr;
    QCheckBox *ckDebitoBanco = nullptr;
    QCheckBox *ckCreditoBanco = nullptr;
    QWidget *tsContaTransferencia = nullptr;
    TRadioGroup_Padrao_QZM *rgContaAntTrans = nullptr;
    TRadioGroup_Padrao_QZM *rgContaAtuTrans = nullptr;
    TEdit_Codigo_Search_QZM *edContaBancariaAntTrans = nullptr;
    TEdit_Codigo_Search_QZM *edContaBancariaAtuTrans = nullptr;
    QWidget *tsOperacao = nullptr;
    TRadioGroup_Padrao_QZM *rgTipoOperacaoAnt = nullptr;
    TRadioGroup_Padrao_QZM *rgTipoOperacaoAtu = nullptr;
    QCheckBox *ckDebitoOperacao = nullptr;
    QCheckBox *ckCreditoOperacao = nullptr;

protected:
    void FormShow() override;
    void FormClose() override;
    void FormKeyDown(QKeyEvent *event) override;

private:
    bool abasPlanilha() const override { return FTipoConsulta == tcLancamentosPlanilha; }
    TEdit_Codigo_Search_QZM *abasMestre() const override { return FEditMaster.data(); }
    void montaBotoesEscopo();
    void montaAbaEmpreendimentosLancarA();
    void montaAbasProdutorRuralImovelDocumento();
    void montaAbasProdutorRuralContas();
    void ajustaAbasEmpresa();
    void ajustaEscopo();
    // The rural-producer data of the entries in scope: run by its own
    // engine, wired in here.
    void alteraProdutorRural();
    TValoresProdutorRural valoresProdutorRural() const;
    TfrConsultaLancamento *consulta() const;
    int linhasSelecionadasOwner() const;
    Connection &conexao() const;

    QPointer<QWidget> m_dono;
    TComandoSql FComandoOwner;
    bool FTemComandoOwner = false;
    std::vector<std::pair<int, qint64>> FChavesOwner;
    bool FTemChavesOwner = false;
    bool FCriado = false;
};

void uAlteracaoCamposLancamentoNovo_Initialization();
void uAlteracaoCamposLancamentoNovo_Finalization();

} // namespace zorv
