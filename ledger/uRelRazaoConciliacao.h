#pragma once
// TfrRelRazaoConciliacao ("Relatório Conciliação"): the printed general
// ledger restricted to the entry sides of a reconciliation status
// (reconciled, not reconciled, pending). It is the plain ledger with fewer
// options: only the models "Normal" and "Simplificado", several participants
// in the first participant edit (F11), no books, terms, real-estate or
// title-account options, and the three status boxes, whose ticks go to the
// ledger query as FTipoConciliacao at each run (none ticked: every side).
//
// The layout is the plain ledger's: fNameFormRel answers "FRRELRAZAO", which
// the ledger maps to the template of the chosen model.
//
// Openers (the reconciliation centre, the on-screen ledger) create it from
// its class, fill the company, period, accounts, participants and status
// boxes, and preview.

#include "ledger/uRelRazao.h"

class QCheckBox;
class QFrame;
class QGroupBox;

namespace zorv {

class TfrRelRazaoConciliacao : public TfrRelRazao {
    Q_OBJECT
public:
    explicit TfrRelRazaoConciliacao(QWidget *parent = nullptr);
    ~TfrRelRazaoConciliacao() override;

    // --- overrides ------------------------------------------------------------------------
    QString fNameFormRel() override;
    void setControleParticipante() override;
    void edPartIniExit() override;
    void spPreviaImpressaoClick(QObject *sender) override;
    RazaoParametros MontaParametrosRazao(const QString &empresas, const QString &centrosCusto) override;

    // --- handlers --------------------------------------------------------------------------
    void tpConciliacaoClick();

    // --- controls --------------------------------------------------------------------------
    QFrame *Panel1 = nullptr;
    QGroupBox *gbTipoConciliacao = nullptr;
    QCheckBox *ckConciliados = nullptr;
    QCheckBox *ckNaoConciliados = nullptr;
    QCheckBox *ckPendentes = nullptr;
    QCheckBox *ckRelConciliacao = nullptr;
    QCheckBox *ckImprimirObservacao = nullptr;
    QCheckBox *ckTotalizarParticipante = nullptr;

protected:
    void FormCreate() override;
    void FormShow() override;

private:
    // Several participants chosen in the first edit.
    bool VariosParticipantes() const;
    void escondeBotoes();
};

void uRelRazaoConciliacao_Initialization();
void uRelRazaoConciliacao_Finalization();

} // namespace zorv
