#pragma once
// TfrRelContasMovimentadas ("Contas movimentadas por empresa"): for one
// chart of accounts, which of its companies moved which accounts of a range
// (or of the accounts chosen with "Seleciona contas...") in a period and
// book, optionally with the entries (and the deleted ones) and per
// participant. The rows come from TContasPlanosMGR::GetContasMovimentadas.
// In the preview an entry's objects carry the tag "company|key|deleted
// flag|company name": a click on an existing entry opens it in the entry
// screen, one on a deleted entry opens the trash of entries of that company
// for the report's period (the host's current company is left as it is).

#include "platform/report/TfrRelatorio_Padrao_QZM.h"
#include "platform/ui/ControlExit.h"

class QCheckBox;
class QLabel;
class QToolButton;

namespace zorv {

class TContasPlanosMGR;
class TEdit_Codigo_Search_ZorvantA;
class TEdit_Date_Padrao_QZM;
class TRadioGroup_Padrao_QZM;
class TSelectContas;

class TfrRelContasMovimentadas : public TfrRelatorio_Padrao_QZM {
    Q_OBJECT
public:
    explicit TfrRelContasMovimentadas(QWidget *parent = nullptr);
    ~TfrRelContasMovimentadas() override;

    void edCodPlaPadraoChange();
    void edCodTplaFimAfterSearch();
    void ckMostrarLancamentosClick();
    void spSelecaoContasClick();
    void setControleParticipante();
    void spPreviaImpressaoClick(QObject *sender) override;
    // A click on a report object (the tag protocol above).
    void ReportClickObject(const ReportClick &click) override;

    QLabel *lbCodPlaPadrao = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCodPlaPadrao = nullptr;
    QLabel *pnCodPlaPadrao = nullptr;
    QLabel *lbCodTplaIni = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCodTplaIni = nullptr;
    QLabel *pnCodTplaIni = nullptr;
    QLabel *lbCodTplaFim = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCodTplaFim = nullptr;
    QLabel *pnCodTplaFim = nullptr;
    QLabel *lbPartIni = nullptr;
    TEdit_Codigo_Search_ZorvantA *edPartIni = nullptr;
    QLabel *pnPartIni = nullptr;
    QLabel *lbPartFin = nullptr;
    TEdit_Codigo_Search_ZorvantA *edPartFin = nullptr;
    QLabel *pnPartFin = nullptr;
    QLabel *lbDataIni = nullptr;
    TEdit_Date_Padrao_QZM *edDataIni = nullptr;
    QLabel *lbDataFim = nullptr;
    TEdit_Date_Padrao_QZM *edDataFim = nullptr;
    TRadioGroup_Padrao_QZM *rgContabilizacao = nullptr;
    QCheckBox *ckMostrarLancamentos = nullptr;
    QCheckBox *ckDetalharPorParticipante = nullptr;
    QCheckBox *ckLancExcluidos = nullptr;
    QToolButton *spSelecaoContas = nullptr;
    TSelectContas *SelectContas = nullptr;

    TContasPlanosMGR *FContasPlanosDAO = nullptr;

    // The last call's arguments, as the report asked for them.
    struct Argumentos {
        int plano = 0;
        QString classificacaoInicial, classificacaoFinal;
        QDate dataInicial, dataFinal;
        int contabilizacao = 1;
        bool mostrarLancamentos = false;
        int participanteInicial = 0, participanteFinal = 0;
        bool multiContas = false;
        QString classificacoes;
        int detalharParticipante = 0, participantesSemLancamentos = 0, lancamentosExcluidos = 0;
    };
    const Argumentos &UltimosArgumentos() const { return m_args; }

protected:
    void FormCreate() override;
    void FormDestroy() override;
    QString getTituloRelatorio() override;
    QVariant UserFunction(const QString &methodName, const QVariantList &params) override;
    void frxUserDataSetGetValue(const QString &name, QVariant &value) override;

private:
    QString classificacao(int conta);
    Argumentos m_args;
};

// The report template of the screen.
ReportDefinition ModeloContasMovimentadas();

void uRelContasMovimentadas_Initialization();
void uRelContasMovimentadas_Finalization();

} // namespace zorv
