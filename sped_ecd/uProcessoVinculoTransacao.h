#pragma once
// TfrProcessoVinculoTransacao ("Processo de vínculo de transação Sped"):
// groups a company's entries of a period into SPED transactions through the
// transaction-link manager (TZORV_EMPRESAS_TVINCTRANSACAOMGR::GerarTransacoes).
//
// Inputs below the company bar: "Inicial:" edDataInicial and "Final:"
// edDataFinal (group "Datas"; the final edit is the initial's partner: it is
// checked against it, and leaving the initial date puts the last day of its
// month into the final one), rgVinculo "Automático"/"Manual" (the manual
// mode hands the work to the manager, which opens the link tree by class
// name; choosing it unticks and disables "Refazer transações"),
// ckConsolidarMatrizFilial "Consolidar matriz e filiais" and
// ckRefazerTransacoes "Refazer transações" (group "Opções").
//
// Before the run, a lock of the screen ("frProcessoVinculoTransacao") for
// the current user over any ticked company in the period refuses it with
// the user's name + ", você não tem permissão para gerar ou excluir
// "Transações" nesse período, verifique os bloqueios de lançamentos e
// encerramentos de exercício.".
//
// Opened by class name. When its owner is the year-end closing screen
// (objectName "frEncExercicio"), parameters [0] and [1] are that screen's
// first and last date edits: their dates become this screen's dates, and
// the final date is detached from the initial one so that it stays as
// copied. Any other owner, or none, gives an empty screen.

#include "platform/ui/TfrProcesso_Padrao_QZM.h"

#include <QPointer>

#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QRadioButton;

namespace zorv {

class TEdit_Date_Padrao_QZM;
class TZORV_EMPRESAS_TVINCTRANSACAOMGR;

class TfrProcessoVinculoTransacao : public TfrProcesso_Empresa_Padrao_QZM {
    Q_OBJECT
public:
    explicit TfrProcessoVinculoTransacao(QWidget *parent = nullptr);
    ~TfrProcessoVinculoTransacao() override;

    void SetListaObj(const TListaObj &lista) override;
    void spConsultaClick() override;

    // 0 automatic, 1 manual (the item index of rgVinculo).
    int TipoVinculo() const;
    // The transactions formed by the last automatic run.
    int TransacoesGeradas() const { return FTransacoesGeradas; }

    QGroupBox *gbDatas = nullptr;
    QLabel *lbDataInicial = nullptr;
    TEdit_Date_Padrao_QZM *edDataInicial = nullptr;
    QLabel *lbDataFinal = nullptr;
    TEdit_Date_Padrao_QZM *edDataFinal = nullptr;
    QGroupBox *rgVinculo = nullptr;
    QRadioButton *rbAutomatico = nullptr;
    QRadioButton *rbManual = nullptr;
    QGroupBox *gbOpcoes = nullptr;
    QCheckBox *ckConsolidarMatrizFilial = nullptr;
    QCheckBox *ckRefazerTransacoes = nullptr;

    void rgVinculoClick();
    void edDataInicialExit();

protected:
    bool GetInconsistencia() override;
    QString GetMsgConfirmacaoProcesso() override;
    void InicioProcesso() override;
    void FimProcesso() override;

private:
    void montaPainelDatas();
    void montaPainelOpcoes();

    QPointer<QObject> FDono;
    std::unique_ptr<TZORV_EMPRESAS_TVINCTRANSACAOMGR> FVinculos;
    int FTransacoesGeradas = 0;
};

void uProcessoVinculoTransacao_Initialization();
void uProcessoVinculoTransacao_Finalization();

} // namespace zorv
