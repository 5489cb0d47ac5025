#pragma once
// TfrCadPreparacaoImpLancPlanilha ("Preparação para importação via planilha
// eletrônica"): per online plan, the debit account, credit account and
// history of each extra value a spreadsheet line may carry (fine,
// interest, discount on "Principal"; five more on "Adicionais"). Accounts
// are analytic accounts of the plan's chart, histories of the history plan
// of the companies booked through it.
//
// The plan is the key: leaving it forwards without a code says
// "Necessário informar o Plano de contabilização!" and keeps the focus
// there. Saving needs the plan and at least one other code.

#include "platform/importacao/TZORV_PREPARACAO_IMP_PLANILHAMGR.h"
#include "platform/ui/ControlExit.h"
#include "platform/ui/TfrCadastro_Padrao_QZM.h"

#include <array>

class QGroupBox;
class QLabel;
class QTabWidget;

namespace zorv {

class TEdit_Codigo_Search_ZorvantA;

class TfrCadPreparacaoImpLancPlanilha : public TfrCadastro_Padrao_QZM {
    Q_OBJECT
public:
    explicit TfrCadPreparacaoImpLancPlanilha(QWidget *parent = nullptr);
    ~TfrCadPreparacaoImpLancPlanilha() override;

    // Handlers (public so that tests can name them).
    void edCODPLANOONLINEExit(TExitKind como);
    // The validation before saving; true when the record may be saved.
    bool ValidaGravacao();

    // The code edits of an extra value: debit, credit, history.
    struct EditsValor {
        QGroupBox *grupo = nullptr;
        TEdit_Codigo_Search_ZorvantA *debito = nullptr;
        TEdit_Codigo_Search_ZorvantA *credito = nullptr;
        TEdit_Codigo_Search_ZorvantA *historico = nullptr;
    };
    const EditsValor &Valor(TValorAdicionalPlanilha v) const { return FValores[size_t(v)]; }

    QLabel *lbCODPLANOONLINE = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODPLANOONLINE = nullptr;
    QLabel *pnNomPlanoOnline = nullptr;
    QTabWidget *pcPreparacao = nullptr;
    QWidget *tsPrincipal = nullptr;
    QWidget *tsAdicionais = nullptr;

    TZORV_PREPARACAO_IMP_PLANILHAMGR *FPreparacaoDAO = nullptr;
    int FPlanoContas = 0;
    int FPlanoHistorico = 0;

protected:
    TDAOFactory *SetDAOFactory() override;
    void FormShow() override;

private:
    void montaPainelPlano();
    void montaAbas();
    EditsValor montaGrupo(QWidget *pai, TValorAdicionalPlanilha v, const QString &titulo);
    // Tells the account and history edits which chart and history plan the
    // plan on screen uses.
    void ajustaPlanos();

    std::array<EditsValor, vaQuantidade> FValores{};
};

void uCadPreparacaoImpLancPlanilha_Initialization();
void uCadPreparacaoImpLancPlanilha_Finalization();

} // namespace zorv
