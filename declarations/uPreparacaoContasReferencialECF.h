#pragma once
// TfrPreparacaoContasReferencialECF: the user picks the chart, the base year
// (from 2014) and the referential plan; the screen compares them with the
// company's registration and taxation form, asks about any difference, logs
// the answer and opens the mapping grid for that choice. It changes no data.
//
// Openers: the checklists (no parameters); the trial balance and the
// year-end closing ([0] year, [1] chart, [2] referential plan, [3] account:
// the screen fills itself and runs without its confirmation question); the
// auditor's findings list ([0] key "chart.plan.year[.account]", [4] company,
// [5] zeroed-accounts flag, [6] export kind).

#include "platform/accounting/CadastroEmpresaReferencial.h"
#include "platform/rtl/TArrayOfArrayOfString.h"
#include "platform/ui/TfrProcesso_Padrao_QZM.h"

#include <QPointer>

#include <optional>

class QComboBox;
class QLabel;

namespace zorv {

class TEdit_Codigo_Search_ZorvantA;
class TEdit_Date_Padrao_QZM;

class TfrPreparacaoContasReferencialECF : public TfrProcesso_Padrao_QZM {
    Q_OBJECT
public:
    explicit TfrPreparacaoContasReferencialECF(QWidget *parent = nullptr);
    ~TfrPreparacaoContasReferencialECF() override;

    void SetListaObj(const TListaObj &lista) override;
    void spConsultaClick() override;
    // Refuses a year below 2014; true when the year may be prepared here.
    bool edAnoValidar();
    void edAnoExit();

    // The array handed to the grid by the last run.
    const TListaObj &ListaGrade() const { return FListaObj; }
    int FormaTributacao() const { return FFormaTributacao; }

    QLabel *lbCODPLAPADRAO = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODPLAPADRAO = nullptr;
    QLabel *pnPlano = nullptr;
    QLabel *lbAno = nullptr;
    TEdit_Date_Padrao_QZM *edAno = nullptr;
    QLabel *lbCodPlaPadraoRef = nullptr;
    QComboBox *cbCodPlaPadraoRef = nullptr;

protected:
    void FormCreate() override;
    void FormShow() override;
    void FormDestroy() override;
    bool PodeIniciarProcesso() override;
    bool GetPerguntaConfirmaProcesso() override;
    QString GetMsgConfirmacaoProcesso() override;
    bool GetProcesso() override;
    void InicioProcesso() override;
    void FimProcesso() override;

private:
    void montaPainel();
    void CarregaInformacoes();
    void GravarNoLog(const QString &pergunta, bool resposta);
    QString nomeReferencialEscolhido() const;
    bool donoChamaSemPergunta() const;

    TArrayOfArrayOfString FListaContaReferencialECF;
    std::optional<TCadastroEmpresaReferencial> FDAOInfoEmp;
    int FFormaTributacao = ftNone;
    int FCodEmp = 0;
    bool FCtaSaldoMovimento = false;
    int FTipoExportacao = 0;
    TListaObj FListaObj;
    QString FFiltroConta;
    QString FCodInconsistencia;
    int FContaReferencial = 0;
    QPointer<QObject> FDono;
};

void uPreparacaoContasReferencialECF_Initialization();
void uPreparacaoContasReferencialECF_Finalization();

} // namespace zorv
