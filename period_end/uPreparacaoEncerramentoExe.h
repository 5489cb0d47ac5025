#pragma once
// TfrPreparacaoEncerramentoExe ("Preparação de encerramento do exercício"):
// the ordinary closing preparation of an online plan, one set of options
// per period (annual, the four quarters, monthly), each on its tab sheet.
//
// The six rows of the plan are edited together: one manager per period in
// FPreparacoesDAO, each bound to its own field container (FieldsContainer0
// is the screen's container, of the annual row); the five later managers
// keep their rows in memory as aggregates of the annual one, so that one
// confirmation saves the six rows in one transaction and a deletion removes
// them all.
//
// The controls of a period are named after it ("ed" + period + "Conta",
// "Hist", "Compl", "Lote", "Lucro", "Prejuizo", "HistPL", "ComplPL",
// "LotePL"; "ck" + period + "CP" / "PL"; the hidden key "edChave" + period)
// and are found by those names (Controle). Parameters: [0] the online plan.

#include "platform/ui/TfrCadastro_Padrao_QZM.h"

#include <QPointer>
#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QTabWidget;

namespace zorv {

class TEdit_Codigo_Search_ZorvantA;
class TInconsistencias_QZM;
class TZORV_EMPRESAS_TENCEXE_PREPMGR;

// The online-plan edit both closing preparations open with ("Plano de
// contabilização:", six digits, the plan's name beside it), made under pai.
void MontaEditPlanoOnline(QWidget *pai, QLabel *&lb, TEdit_Codigo_Search_ZorvantA *&ed, QLabel *&pn);

class TfrPreparacaoEncerramentoExe : public TfrCadastro_Padrao_QZM {
    Q_OBJECT
public:
    explicit TfrPreparacaoEncerramentoExe(QWidget *parent = nullptr);
    ~TfrPreparacaoEncerramentoExe() override;

    void SetListaObj(const TListaObj &lista) override;

    // The control of a period by its composed name, compared in upper case
    // ("edT2Conta", "CKMENSALPL"); null when there is none.
    QWidget *Controle(const QString &nome) const;
    QWidget *Controle(int tipo, const QString &sufixo) const;

    // The transfer check box of a period was clicked: its five transfer
    // edits are cleared, and enabled exactly when it is checked.
    void ckPLClick(int tipo);
    // The plan edit was left: a plan of another chart or history plan clears
    // what was typed; the plans are remembered for the next search.
    void edCODPLANOONLINEExit();
    // A line of the validation list was chosen: its control's tab comes
    // forward and the control takes the focus.
    void InconsistenciaEscolhida(int indice);
    TInconsistencias_QZM *Inconsistencias() const { return FInconsistencias; }

    void spExcluirClick() override;

    QLabel *lbCODPLANOONLINE = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODPLANOONLINE = nullptr;
    QLabel *pnNomPlanoOnline = nullptr;
    QTabWidget *pcPeriodos = nullptr;
    QWidget *tsDadosGerais = nullptr;
    QWidget *tsT1 = nullptr;
    QWidget *tsT2 = nullptr;
    QWidget *tsT3 = nullptr;
    QWidget *tsT4 = nullptr;
    QWidget *tsMensal = nullptr;
    // Hidden key edits: 1 to 6.
    QLineEdit *edChaveAnual = nullptr;
    QLineEdit *edChaveT1 = nullptr;
    QLineEdit *edChaveT2 = nullptr;
    QLineEdit *edChaveT3 = nullptr;
    QLineEdit *edChaveT4 = nullptr;
    QLineEdit *edChaveMensal = nullptr;
    // The annual tab's controls by name (the other tabs are reached with Controle).
    TEdit_Codigo_Search_ZorvantA *edAnualConta = nullptr;
    QCheckBox *ckMensalPL = nullptr;
    QLineEdit *edMensalLotePL = nullptr;

    TFieldsContainer *FieldsContainer0 = nullptr;
    TFieldsContainer *FieldsContainer1 = nullptr;
    TFieldsContainer *FieldsContainer2 = nullptr;
    TFieldsContainer *FieldsContainer3 = nullptr;
    TFieldsContainer *FieldsContainer4 = nullptr;
    TFieldsContainer *FieldsContainer5 = nullptr;
    std::array<TZORV_EMPRESAS_TENCEXE_PREPMGR *, 6> FPreparacoesDAO{};
    int FPlanoContas = 0;
    int FPlanoHistorico = 0;

protected:
    TDAOFactory *SetDAOFactory() override;
    void FormShow() override;
    bool BuscaChave() override;

private:
    void montaPainelPlano();
    QWidget *montaAba(int tipo);
    void ligaContainer(int tipo);
    TFieldsContainer *container(int tipo) const;
    void validaPeriodos(bool &inconsistente);
    void antesDeGravar(TFieldsContainer &fc, int tipo, bool &abortar);
    void limpaPeriodosPosteriores();
    void carregaPeriodos();
    int planoOnline() const;

    TInconsistencias_QZM *FInconsistencias = nullptr;
    QHash<QString, QPointer<QWidget>> m_controles; // by upper-case name
    int m_planoInicial = 0;
    bool m_carregando = false;
};

void uPreparacaoEncerramentoExe_Initialization();
void uPreparacaoEncerramentoExe_Finalization();

} // namespace zorv
