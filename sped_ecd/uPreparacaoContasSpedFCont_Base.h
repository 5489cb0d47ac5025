#pragma once
// The three screens that the SPED preparation (base years up to 2013) and
// the FCont preparation share, each family a thin subclass:
//
//   TfrPreparacaoContasSpedFCont_Base   the process screen: chart and base
//                                        year, then the grid opens;
//   TfrConfiguraPreparacaoContas_Base   the grid: one row per account of the
//                                        chart, the referential account and
//                                        the group edited in place through
//                                        lookup lists, delete of the year,
//                                        copy to another year;
//   TfrCopiaPreparacaoContas_Base       the copy of the grid's year to
//                                        another base year.
//
// The rules and the SQL are the managers' (PreparacaoSpedFContMGR.h); the
// screens gather the chart and years, call them and show the outcome.

#include "platform/rtl/ListaObj.h"
#include "platform/ui/ControlExit.h"
#include "platform/ui/TfrConsulta_Padrao_QZM.h"
#include "platform/ui/TfrPreparacaoContasECF_Padrao_QZM.h"
#include "platform/ui/TfrProcesso_Padrao_QZM.h"

class QLabel;
class QToolButton;

namespace zorv {

class TEditorLookupGrid;
class TEdit_Codigo_Search_ZorvantA;
class TEdit_Date_Padrao_QZM;

// The texts and names that set one family apart.
struct FamiliaTelaPreparacao {
    bool sped = true;
    QString captionProcesso, captionGrade, captionCopia;
    QString classeGrade, classeCopia;
    QString perguntaProcesso;
    int anoPadrao = 0;          // the process screen's default year
    int anoMaximo = 0;          // 0: any year
    QString colunaGrupo, colunaConta, campoConta;
    QString nomeBotaoCopia, hintCopia, hintExclusao;
    QString perguntaExclusao, mensagemExclusao;
    QString perguntaImportacao, mensagemImportacao;
};
const FamiliaTelaPreparacao &familiaTelaSped();
const FamiliaTelaPreparacao &familiaTelaFCont();

// --- process screen -------------------------------------------------------------

class TfrPreparacaoContasSpedFCont_Base : public TfrPreparacaoContasECF_Padrao_QZM {
    Q_OBJECT
public:
    TfrPreparacaoContasSpedFCont_Base(const FamiliaTelaPreparacao &familia, QWidget *parent);

    void spConsultaClick() override;
    // The grid the last run opened (null when none or closed).
    TfrSimples_QZM *Grade() const { return m_grade.data(); }

protected:
    void FormShow() override;
    bool PodeIniciarProcesso() override;
    bool GetPerguntaConfirmaProcesso() override { return true; }
    QString GetMsgConfirmacaoProcesso() override { return m_familia.perguntaProcesso; }
    void InicioProcesso() override;
    void FimProcesso() override;
    // The owner the grid is opened with.
    virtual QObject *DonoDaGrade() = 0;

    const FamiliaTelaPreparacao &m_familia;

private:
    void edAnoEnter();
    void edAnoExit(TExitKind how);
    // The year refused ("superior a 2013"): tells and refocuses; true when refused.
    bool recusaAno();

    QPointer<TfrSimples_QZM> m_grade;
};

// --- grid screen ----------------------------------------------------------------

class TfrConfiguraPreparacaoContas_Base : public TfrConsulta_Padrao_QZM {
    Q_OBJECT
public:
    TfrConfiguraPreparacaoContas_Base(const FamiliaTelaPreparacao &familia, QWidget *parent);
    ~TfrConfiguraPreparacaoContas_Base() override;

    void SetListaObj(const TListaObj &lista) override;

    // Reloads the grid with the mode's filter, on the same account when it is still listed.
    void CarregaGrade(int manterConta = 0);
    // Saves the text of a lookup cell of the current row (the grid's editor calls it).
    void SalvaCelula(const QString &campo, const QString &texto);

    virtual void spImportaPreparacaoClick();
    // Deletes the year's preparation after the question.
    virtual void spCancelarClick();

    TEditorLookupGrid *FieldsContainer1 = nullptr;
    QToolButton *spImportaPreparacao = nullptr;   // "spImportaFormulas" in the FCont grid
    QToolButton *spCancelar = nullptr;

    int FCodPlanoEmp = 0;
    int FAno = 0;
    QString FCodPlaPadraoSped = QStringLiteral("1");
    bool FExportacao = false;
    int wPlanoCopiar = 0;
    int wAnoBaseCopiar = 0;
    int wNovoAnoBase = 0;

protected:
    void FormCreate() override;
    void FormShow() override;
    TDAOFactory *SetDAOFactory() override;
    bool PodeDeletarRegistro() override { return false; }
    void OnActivate() override;
    void grGridMostraDado(const TCampoGrid &campo, bool focado, const QRect &rect, TCanvasGrid &canvas,
                          const TColunaGrid &coluna, QString &texto) override;

    // The family's manager calls.
    virtual TDAOFactory *CriaManager() = 0;
    virtual QString SelectGrade(QVariantList &params) = 0;
    virtual void AbreGrade() = 0;
    virtual void GravaCelula(bool contaReferencial, int conta, const QString &classificacao, int tipo,
                             const QString &texto) = 0;
    virtual QStringList ContasReferenciais() = 0;
    virtual QStringList Grupos() = 0;
    virtual int ExcluiPreparacao() = 0;

    const FamiliaTelaPreparacao &m_familia;

private:
    void atualizaCaption();
};

// --- copy screen ------------------------------------------------------------------

class TfrCopiaPreparacaoContas_Base : public TfrProcesso_Padrao_QZM {
    Q_OBJECT
public:
    TfrCopiaPreparacaoContas_Base(const FamiliaTelaPreparacao &familia, QWidget *parent);

    void spCancelarClick() override;
    int AnoBaseAtual() const;
    int NovoAnoBase() const;

    QLabel *lbCODPLAPADRAO = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODPLAPADRAO = nullptr;
    QLabel *pnDESCPLAPADRAO = nullptr;
    QLabel *lbAnoBaseAtual = nullptr;
    TEdit_Date_Padrao_QZM *edAnoBaseAtual = nullptr;
    QLabel *lbNovoAnoBase = nullptr;
    TEdit_Date_Padrao_QZM *edNovoAnoBase = nullptr;

protected:
    void FormShow() override;
    bool PodeIniciarProcesso() override;
    bool GetPerguntaConfirmaProcesso() override { return false; }
    bool GetProcesso() override;
    void Processo() override;
    void FimProcesso() override;
    bool CloseAfterExecute() override { return m_concluida; }
    void PosicionaFocus() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // Runs the copy; false when it was cancelled (nothing changed).
    virtual bool Copia(int plano, int anoAtual, int novoAno) = 0;
    TfrConfiguraPreparacaoContas_Base *Grade() const;

    const FamiliaTelaPreparacao &m_familia;
    bool m_concluida = false;
    bool m_planoReferencialMudou = false;

private:
    void montaPainelCopia();
    void edNovoAnoBaseExit(TExitKind how);
};

} // namespace zorv
