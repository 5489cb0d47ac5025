#pragma once
// TfrRelatorio_Empresa_Padrao: the report of one company (and its branches,
// and its cost centres). Above the options it puts the company bar:
// "Empresa:" edCODEMP (TEdit_Codigo_Search_ZorvantA, kind tcEmpresas, 9
// digits) with the company's name in pnNOMEMP; on the toolbar spFiliais (the
// branch chooser SelecionaFiliais), spCC (the cost-centre chooser
// SelecionaCentroCustos, shown only for screens that register a cost-centre
// box) and spConfigPadraoRel (the company's default configuration of the
// screen).
//
// Creation: a screen that has a "detail by branch" box or cost-centre boxes
// names them before the base's FormCreate runs: FCheckBoxFiliais = ckFilial;
// SetCheckBoxCC(ckCC, ckMostraCC).
//
// On show an empty edCODEMP takes the host's current company (WP_EMPRESA);
// the company is never kept per user (the host's choice wins).
//
// When a company is found (edCODEMPAfterSearch, virtual; a subclass calls the
// inherited one): the branch list is loaded for it and spFiliais's hint
// counts the ticked companies; the branch box is enabled only when the
// company has branches (cleared otherwise); the cost-centre boxes only when
// it uses cost centres, spCC only while the first box is ticked; and
// spConfigPadraoRel is enabled when the company has a default configuration
// of the screen. Pressing it loads that configuration and locks the
// controls it sets (nothing is kept per user meanwhile); releasing it brings
// the user's values back.
//
// Report variables added (after the root's): "CodigoEmpresa", "CNPJ",
// "ApelidoEmpresa", "Filiais" (the ticked companies "1,2,3"). The company name
// (getNomeEmpresa, variable "NomeEmpresa") is the register's BDNOMEMP.

#include "platform/report/TfrRelatorio_Padrao_QZM.h"

class QAbstractButton;
class QLabel;

namespace zorv {

class TDAOFactory;
class TEdit_Codigo_Search_QZM;
class TEdit_Codigo_Search_ZorvantA;
class TSelecionaCentroCustos_QZM;
class TSelecionaFiliais_QZM;

class TfrRelatorio_Empresa_Padrao : public TfrRelatorio_Padrao_QZM {
    Q_OBJECT
public:
    explicit TfrRelatorio_Empresa_Padrao(QWidget *parent = nullptr);
    ~TfrRelatorio_Empresa_Padrao() override;

    // --- company -----------------------------------------------------------------------
    // The company's code when the edit holds a valid company, else 0.
    int GetEmpresa();
    // The ticked companies "1,2,3" (the company alone when none is ticked);
    // empty without a valid company.
    QString GetSelecaoFiliais();
    QString GetCNPJ();
    // Whether the company has a default configuration of this screen.
    bool getPossuiConfigPadrao();
    // Keeps the screen's current values as the default configuration of
    // each company of the list ("1,2,3").
    void replicarBotoes(const QString &empresas);

    // Registers the cost-centre box (and a second box that goes with it).
    void SetCheckBoxCC(QAbstractButton *box, QAbstractButton *segundo = nullptr);
    QAbstractButton *GetCheckBoxCC() const { return m_checkCC; }

    // --- handlers --------------------------------------------------------------------------
    virtual void edCODEMPEnter();
    virtual void edCODEMPExit();
    virtual void edCODEMPAfterSearch(TEdit_Codigo_Search_QZM &sender, TDAOFactory *campos);
    virtual void spFiliaisClick();
    virtual void spCCClick();
    virtual void spConfigPadraoRelClick();

    QString getNomeEmpresa() override;
    void frxUserDataSetGetValue(const QString &name, QVariant &value) override;

    // --- controls ------------------------------------------------------------------------------
    QFrame *pnEmpresa = nullptr;
    QLabel *lbCODEMP = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODEMP = nullptr;
    QToolButton *spConsultaEmpresa = nullptr;
    QLabel *pnNOMEMP = nullptr;
    QLabel *pnNomEmp = nullptr;            // the same panel as pnNOMEMP
    QToolButton *spFiliais = nullptr;
    TSelecionaFiliais_QZM *SelecionaFiliais = nullptr;
    // The screen's "detail by branch" box (named before FormCreate), or null.
    QAbstractButton *FCheckBoxFiliais = nullptr;
    QToolButton *spCC = nullptr;
    TSelecionaCentroCustos_QZM *SelecionaCentroCustos = nullptr;

protected:
    void FormCreate() override;
    void FormShow() override;

private:
    void atualizaCC();
    void aplicaConfigPadrao(bool ligada);

    QAbstractButton *m_checkCC = nullptr;
    QAbstractButton *m_checkCC2 = nullptr;
    bool m_possuiCC = false;
};

} // namespace zorv
