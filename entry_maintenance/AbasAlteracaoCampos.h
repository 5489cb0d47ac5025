#pragma once
// The tabs both bulk alteration screens ("Alteração de vários registros")
// build alike: the tool bar, the scope group and the tabs of entry fields
// (dates, batches, accounts, participants, histories, complements, FCont,
// book, report formulas, document, cost centre), with the helpers that lay
// them out, the pre-filling of a tab from the grid cell the screen was
// opened for, and the clearing of their values. A screen derives from it
// beside its framework base and wires the handlers of its own.

#include "entry_maintenance/AlteracaoCamposLancamentoDados.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;

namespace zorv {

class Connection;
class TComboBoolean_QZM;
class TInconsistencias_QZM;
class TComboBox_Padrao_QZM;
class TEdit_Codigo_Search_QZM;
class TEdit_Date_Padrao_QZM;
class TEdit_String_Padrao;
class TRadioGroup_Padrao_QZM;
class TSelecionaFiliais_QZM;
enum TTipoCodigo : int;

// The field the screen is opened for (the grid column under F4).
enum TWControles {
    twcNenhum = 0,
    twcData = 1,
    twcLote = 2,
    twcContaDebito = 3,
    twcContaCredito = 4,
    twcHistorico = 5,
    twcComplemento = 6,
    twcTipoFCont = 7,
    twcContabilizacao = 8,
    twcFormulasRel = 9,
    twcParticipanteDebito = 10,
    twcParticipanteCredito = 11,
    twcCentroCustoDebito = 12,
    twcCentroCustoCredito = 13,
    twcDocumentos = 14,
    twcEmpreendOuUnidadesImobDebito = 15,
    twcEmpreendOuUnidadesImobCredito = 16,
};

// Layout helpers of the tabs.
namespace abas_alteracao {
QGridLayout *gradeAba(QWidget *aba);
QLabel *rotulo(const QString &texto, QWidget *buddy, QWidget *pai, const QString &nome = QString());
QLabel *painel(QWidget *pai, const QString &nome = QString());
TEdit_Codigo_Search_QZM *editCodigo(const QString &nome, TTipoCodigo tipo, int digitos, const QString &retorno,
                                    QWidget *pai);
TEdit_String_Padrao *editTexto(const QString &nome, int tamanho, QWidget *pai);
QCheckBox *caixa(const QString &nome, const QString &texto, bool marcada, QWidget *pai);
TComboBox_Padrao_QZM *combo(const QString &nome, const QStringList &itens, QWidget *pai);
TRadioGroup_Padrao_QZM *grupo(const QString &nome, const QString &titulo, const QStringList &itens, QWidget *pai);
// "Alterar:" with the debit and credit boxes, in row `linha` of the grid.
void lados(QGridLayout *g, int linha, QCheckBox *deb, QCheckBox *cred, QWidget *pai);
QWidget *novaAba(QTabWidget *pg, const QString &nome, const QString &titulo);
bool sistemaIncorporadora();
} // namespace abas_alteracao

// What the older screen's tabs lack.
struct TOpcoesAbasAlteracao {
    bool trocaPeloMeio = true;          // ckTrocaMeioCompl and ckTrocarMeioDoc
    bool infoCentroCusto = true;        // the information icon of the cost-centre tab
    bool contabilizacaoNenhum = true;   // "Nenhum" among the old books
};

// What reading the tabs needs of its screen.
struct TContextoCamposAbas {
    TContextoCamposAbas(Connection &c, int empresaAtual, TSelecionaFiliais_QZM *selecao)
        : conexao(c), codEmpAtual(empresaAtual), filiais(selecao)
    {
    }
    Connection &conexao;
    int codEmpAtual = 0;                      // the grid row's company (0: none)
    TSelecionaFiliais_QZM *filiais = nullptr;  // the owner's branch selector
    // Shows and answers whether the participant is inactive (none: not checked).
    std::function<bool(TEdit_Codigo_Search_QZM *)> participanteInativo;
    bool centroComAmbos = false;              // a cost-centre change needs both centres typed
};

class TAbasAlteracaoCampos {
public:
    virtual ~TAbasAlteracaoCampos() = default;

    // The multi-line complement edits for company entries, the single-line
    // ones for template entries.
    void SelecionaCampos();
    static void GetCopiaTexto(QWidget *prDe, QWidget *prPara);
    void spCopiaComplementoClick();
    // The new account: its participant and development edits follow it.
    void edContaNovaChange();
    void edContaNovaExit();

    // The run of "Aplicar" once the change and the scope are known: the keys,
    // the count asked as a Yes/No question, the change in one transaction
    // (AbasAlteracaoCampos_Lote.cpp). None when nothing was written (nothing
    // to change, refused, or failed: each already shown); else the result,
    // its lines of what was left out already in the list.
    static std::optional<ResultadoAlteracaoLote> executaLote(QWidget *tela, TLancamentoMGR &mgr,
                                                             const EscopoAlteracaoCampos &escopo, const CamposLote &campos,
                                                             TInconsistencias_QZM &inconsistencias);
    // The process both screens run, as the sign-off and the audit name it.
    static const QString &nomeProcesso();
    // The sign-off a run over the company's or the query's entries needs
    // (never over selected rows); false, and said, when it is refused.
    static bool autorizaProcesso(QWidget *tela, int aplicarEm);
    // The end of a run that wrote: the owner lists again, the end message and
    // the list of inconsistencies.
    static void terminaLote(QWidget *tela, QWidget *dono, TInconsistencias_QZM &inconsistencias);
    // The rows the user selected in the owner's grid (0: none; the current
    // row alone does not count) and their (company or plan, key).
    static int linhasSelecionadasGrid(QWidget *dono);
    // The owner query's connection (the host's when it has none).
    static Connection &conexaoDono(QWidget *dono);
    // "Todos lançamentos desta consulta" with no row selected: offered (and
    // chosen) when the owner's list is narrower than all entries.
    void escopoSemSelecao(QWidget *dono, const TComandoSql *comandoDono);
    // ZORV_EMPRESAS_TLAN, or ZORV_PLANILHAS_TLAN for template entries.
    QString tabelaAlterar() const;
    // The warning of a field that stops the run (or the message given).
    static void avisoCampo(const QString &prCampo, const QString &prMensagem);
    static std::vector<std::pair<int, qint64>> chavesSelecionadasGrid(QWidget *dono, bool planilha, int codigo);

    QPushButton *spOk = nullptr;
    QPushButton *spLimpaCampos = nullptr;
    QPushButton *spCancelar = nullptr;
    QGroupBox *rgDadosGerais = nullptr;
    QRadioButton *rbTodosLanctos = nullptr;
    QRadioButton *rbFiltradoLanctos = nullptr;
    QRadioButton *rbSelecionadoLanctos = nullptr;
    QTabWidget *pgAlteracao = nullptr;
    QWidget *edCOMPLAnterior = nullptr;
    QWidget *edCOMPLNovo = nullptr;

    QWidget *tbDatas = nullptr;
    TEdit_Date_Padrao_QZM *edDataAnterior = nullptr;
    TEdit_Date_Padrao_QZM *edDataNova = nullptr;
    QWidget *tbLotes = nullptr;
    TEdit_String_Padrao *edLoteAnterior = nullptr;
    TEdit_String_Padrao *edLoteNova = nullptr;
    QWidget *tbContas = nullptr;
    TEdit_Codigo_Search_QZM *edContaAnterior = nullptr;
    TEdit_Codigo_Search_QZM *edContaNova = nullptr;
    QCheckBox *ckDebito = nullptr;
    QCheckBox *ckCredito = nullptr;
    QLabel *lbParticipante = nullptr;
    QLabel *pnParticipante = nullptr;
    TEdit_Codigo_Search_QZM *edParticipante = nullptr;
    TEdit_Codigo_Search_QZM *edCodEmpreendimento = nullptr;
    TEdit_Codigo_Search_QZM *edCodUnidImob = nullptr;
    QWidget *tbParticipantes = nullptr;
    TEdit_Codigo_Search_QZM *edPartSubstituir = nullptr;
    TEdit_Codigo_Search_QZM *edPeloParticipante = nullptr;
    TEdit_Codigo_Search_QZM *edContaParticipante = nullptr;
    QCheckBox *ckDebitoPart = nullptr;
    QCheckBox *ckCreditoParticipante = nullptr;
    QWidget *tbHistoricos = nullptr;
    TEdit_Codigo_Search_QZM *edHistoricoAnterior = nullptr;
    TEdit_Codigo_Search_QZM *edHistoricoNova = nullptr;
    QWidget *tbComplemento = nullptr;
    QPlainTextEdit *edCOMPLAnteriorBlob = nullptr;
    QPlainTextEdit *edCOMPLNovoBlob = nullptr;
    TEdit_String_Padrao *edCOMPLAnteriorPadrao = nullptr;
    TEdit_String_Padrao *edCOMPLNovoPadrao = nullptr;
    QPushButton *spCopiaComplemento = nullptr;
    QCheckBox *ckTrocaMeioCompl = nullptr;   // none on the older screen
    QWidget *tbTipoFCont = nullptr;
    TComboBox_Padrao_QZM *cbSubstituirTipoFCont = nullptr;
    TComboBox_Padrao_QZM *cbPeloTipoFCont = nullptr;
    QWidget *tbContabilizacao = nullptr;
    TComboBox_Padrao_QZM *cbSubstituirContabilizacao = nullptr;
    TComboBox_Padrao_QZM *cbPeloContabilizacao = nullptr;
    QWidget *tbFormulasRel = nullptr;
    TComboBoolean_QZM *cbSubstituirDLPA = nullptr, *cbParaDLPA = nullptr;
    TComboBoolean_QZM *cbSubstituirDMPL = nullptr, *cbParaDMPL = nullptr;
    TComboBoolean_QZM *cbSubstituirDoar = nullptr, *cbParaDoar = nullptr;
    TComboBoolean_QZM *cbSubstituirDFC = nullptr, *cbParaDFC = nullptr;
    TComboBoolean_QZM *cbSubstituirDVA = nullptr, *cbParaDVA = nullptr;
    TComboBoolean_QZM *cbSubstituirBRE = nullptr, *cbParaBRE = nullptr;
    TComboBoolean_QZM *cbSubstituirLalur = nullptr, *cbParaLalur = nullptr;
    QWidget *tbDocumento = nullptr;
    TEdit_String_Padrao *edSubstituirDoc = nullptr;
    TEdit_String_Padrao *edPeloDoc = nullptr;
    QCheckBox *ckTrocarMeioDoc = nullptr;    // none on the older screen
    QWidget *tbCentroCusto = nullptr;
    TEdit_Codigo_Search_QZM *edSubstituirCC = nullptr;
    TEdit_Codigo_Search_QZM *edPeloCC = nullptr;
    QCheckBox *ckDebitoCC = nullptr;
    QCheckBox *ckCreditoCC = nullptr;
    QLabel *imSubstituirCentroCusto = nullptr;   // none on the older screen

protected:
    // Whether the screen alters template entries, and its master edit.
    virtual bool abasPlanilha() const = 0;
    virtual TEdit_Codigo_Search_QZM *abasMestre() const = 0;

    void montaBarra(QWidget *tela);
    void montaEscopo(QWidget *tela);
    void montaAbaDatasLotes();
    void montaAbaContas();
    void montaAbaParticipantes();
    void montaAbaHistoricosComplemento(const TOpcoesAbasAlteracao &o);
    void montaAbasCombos(const TOpcoesAbasAlteracao &o);
    void montaAbaFormulas();
    void montaAbaDocumento(const TOpcoesAbasAlteracao &o);
    void montaAbaCentroCusto(const TOpcoesAbasAlteracao &o);
    // The old value of the field the screen was opened for, locked, its
    // sides ticked and the focus on the new value; the tab is made current.
    // segundo: the account of a participant column.
    void preencheCampoF4(TWControles prTWControle, const QString &valor, const QString &segundo);
    // The change these tabs describe, with the questions the values ask
    // (participant cleared, rural links removed, developments cleared) and
    // the FCont refusal; false when the run must end (already shown).
    bool trataCamposAbas(CamposLote &campos, QWidget *tela, const TContextoCamposAbas &ctx);
    // Empties the values of these tabs.
    void limpaAbas();
    // The trimmed text of a complement edit (memo or line).
    static QString textoComplemento(QWidget *edit);
    // The seven report-formula pairs, in the order of CamposLote::ColunasFormula.
    std::pair<TComboBoolean_QZM *, TComboBoolean_QZM *> parFormula(int i) const;
};

} // namespace zorv
