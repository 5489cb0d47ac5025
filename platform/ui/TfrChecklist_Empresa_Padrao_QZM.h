#pragma once
// The base of the step-by-step checklists of one company and one period: a
// borderless window whose header panel pnCabecalho holds "Empresa:"
// edCODEMP (kind tcEmpresas, 9 digits) with its name in lbNomeEmpresa,
// "Período:" edDatIni "a" edDatFin, and the close button spFechar. The
// subclass puts its steps in pnConteudo.
//
// On show an empty company takes the host's current one (WP_EMPRESA) and an
// empty period the whole of AnoPadrao() (the year before the computer's: a
// checklist prepares the delivery of a closed year). Leaving edDatIni with
// a date sets edDatFin to 31 December of its year when edDatFin is blank or
// in another year. Each change the user makes reaches the subclass once:
// EmpresaAlterada when a different company is accepted, PeriodoAlterado
// when the period's year changes. Esc and spFechar close the screen.

#include "platform/ui/TfrSimples_QZM.h"

#include <QDate>

class QFrame;
class QLabel;
class QToolButton;
class QVBoxLayout;

namespace zorv {

class TEdit_Codigo_Search_ZorvantA;
class TEdit_Date_Padrao_QZM;

class TfrChecklist_Empresa_Padrao_QZM : public TfrSimples_QZM {
    Q_OBJECT
public:
    explicit TfrChecklist_Empresa_Padrao_QZM(QWidget *parent = nullptr);
    ~TfrChecklist_Empresa_Padrao_QZM() override;

    // The accepted company (0 while none) and the year of the period (0 while none).
    int CodEmpresa() const { return m_empresa; }
    int Ano() const { return m_ano; }
    QDate DataIni() const;
    QDate DataFim() const;

    virtual void spFecharClick();

    QFrame *pnCabecalho = nullptr;
    QLabel *lbCodEmp = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODEMP = nullptr;
    QLabel *lbNomeEmpresa = nullptr;
    QLabel *lbPeriodo = nullptr;
    TEdit_Date_Padrao_QZM *edDatIni = nullptr;
    QLabel *lbA = nullptr;
    TEdit_Date_Padrao_QZM *edDatFin = nullptr;
    QToolButton *spFechar = nullptr;
    QFrame *pnConteudo = nullptr;

protected:
    virtual int AnoPadrao() const;
    virtual void EmpresaAlterada() {}
    virtual void PeriodoAlterado() {}

    void FormShow() override;
    void FormKeyDown(QKeyEvent *event) override;

private:
    void empresaValidada(bool ok);
    void datIniSaiu();
    void datFinSaiu();
    void atualizaAno();

    int m_empresa = 0;
    int m_ano = 0;
};

} // namespace zorv
