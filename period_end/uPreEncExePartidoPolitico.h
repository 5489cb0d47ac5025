#pragma once
// TfrPreEncExePartidoPolitico ("Preparação de encerramento do exercício
// para partidos políticos"): the political-parties closing preparations of
// an online plan. Any number per kind ("Encerramento:" cbTipo: annual or a
// quarter), each with its options and its own list of title accounts of the
// result groups to close.
//
// A preparation is found by plan, kind and code (edChaveZer); a blank code
// starts a new one, whose code the server hands out just before the row is
// written (never the greatest code plus one). Its accounts (FContasDAO,
// kept in memory) are an aggregate of the preparation (FPreparacaoDAO): the
// row and its account list are written, or deleted, in one transaction, and
// saving an existing preparation replaces its own account list only.
//
// An account another preparation of the kind already closes (itself, or an
// account below it) is drawn in grey and cannot be checked. Checking follows
// the closing screen's rule (a title takes the accounts below it along; an
// account cannot be unchecked while the title above it is checked, the
// warning shown once per popup command). Parameters: [0] the online plan.

#include "period_end/ZORV_TENCEXE_PREP_CONTAS_PPLTDBMGR.h"
#include "platform/ui/TfrCadastro_Padrao_QZM.h"

#include <QList>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTreeWidgetItem;

namespace zorv {

class TComboBox_Padrao_QZM;
class TEdit_Codigo_Search_ZorvantA;
class TInconsistencias_QZM;
class TListViewDB_QZM;
class TZORV_EMPRESAS_TENCEXE_PREP_PPLTMGR;

class TfrPreEncExePartidoPolitico : public TfrCadastro_Padrao_QZM {
    Q_OBJECT
public:
    explicit TfrPreEncExePartidoPolitico(QWidget *parent = nullptr);
    ~TfrPreEncExePartidoPolitico() override;

    void SetListaObj(const TListaObj &lista) override;

    // Handlers (public so that tests can name them).
    void edCODPLANOONLINEExit();
    void edChaveZerExit();
    void cbTipoChange();
    void ckTRANSPLClick();
    // Rebuilds the list when its first code or its count no longer match
    // the chart's accounts.
    void CarregaContas();
    // Reloads the accounts already prepared for the kind and checks the
    // items the preparation on screen owns.
    void CarregaContasPreparadas();
    // The item is prepared (by any preparation of the kind) / prepared by
    // another preparation than the one on screen.
    bool ContaPreparada(const QTreeWidgetItem *item) const;
    bool ContaPreparadaOutra(const QTreeWidgetItem *item) const;
    TInconsistencias_QZM *Inconsistencias() const { return FInconsistencias; }

    QLabel *lbCODPLANOONLINE = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODPLANOONLINE = nullptr;
    QLabel *pnNomPlanoOnline = nullptr;
    QLabel *lbTipo = nullptr;
    TComboBox_Padrao_QZM *cbTipo = nullptr;
    QLabel *lbChaveZer = nullptr;
    TEdit_Codigo_Search_ZorvantA *edChaveZer = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODTPLA = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODTPHI = nullptr;
    QLineEdit *edCOMPL = nullptr;
    QLineEdit *edLOTE = nullptr;
    QCheckBox *ckCP = nullptr;
    QCheckBox *ckTRANSPL = nullptr;
    QFrame *pnTransferencia = nullptr;
    TEdit_Codigo_Search_ZorvantA *edPLCTALUCRO = nullptr;
    TEdit_Codigo_Search_ZorvantA *edPLCTAPREJUIZO = nullptr;
    TEdit_Codigo_Search_ZorvantA *edPLHIST = nullptr;
    QLineEdit *edPLCOMPL = nullptr;
    QLineEdit *edPLLOTE = nullptr;
    QGroupBox *gbContas = nullptr;
    TListViewDB_QZM *lvLista = nullptr;

    TZORV_EMPRESAS_TENCEXE_PREP_PPLTMGR *FPreparacaoDAO = nullptr;
    TZORV_TENCEXE_PREP_CONTAS_PPLTMGR *FContasDAO = nullptr;
    TDAOFactory *FContasGridDAO = nullptr;
    // Accounts already in preparations of the kind (owner key, account, classification).
    QList<ContaPreparadaPartido> FContasPreparadas;
    bool FDeletando = false;
    // The list's own popup handler, run inside the screen's (warning shown once per command).
    std::function<void(QObject *)> FOnClickEvent;
    bool FExibeMsgUmaVez = false;
    int FPlanoContas = 0;
    int FPlanoHistorico = 0;

protected:
    TDAOFactory *SetDAOFactory() override;
    void FormShow() override;
    void FormKeyDown(QKeyEvent *event) override;

private:
    void montaPainelChave();
    void montaPainelOpcoes();
    void montaPainelContas();
    void ligaContainer();
    void validaGravacao(bool &inconsistente);
    void antesDeGravar(bool &abortar);
    void abreContasDoRegistro();
    void marcaContasDoRegistro();
    int planoOnline() const;
    int tipo() const;
    int chaveEditada() const;

    TInconsistencias_QZM *FInconsistencias = nullptr;
    int m_planoInicial = 0;
};

void uPreEncExePartidoPolitico_Initialization();
void uPreEncExePartidoPolitico_Finalization();

} // namespace zorv
