#pragma once
// TfrRateioLan: "Consulta rateio de contas", how a stored entry (or a
// template line) was split among cost centres, read-only, on two tabs
// (debit, credit), each a shares list.
//
// Built by its constructor, with the company edit (for a template line, the
// template edit) whose value is the rows' master code, the entry's
// accounts, the company and key of the rows, the sides to show and whose
// rows they are (an entry, a template line, an entry in the trash: its
// deletion key then stands for the key). Abre builds it and shows it as
// every launched screen is shown. The class is also registered by name: the
// launcher then hands the same values in SetListaObj ([0] the master edit,
// [1] debit account, [2] credit account, [3] company, [4] key, [5] sides,
// [6] master kind).
//
// On closing, an owner that takes splits back (IRecebeRateios: the
// journal-entry screen, the template-entry screen) receives the sides shown.

#include "platform/accounting/TRateio.h"
#include "platform/ui/TfrSimples_QZM.h"

#include <QPointer>

class QLabel;
class QTabWidget;
class QToolButton;

namespace zorv {

class TEdit_Codigo_Search_QZM;
class TEdit_Codigo_Search_ZorvantA;
class TRateioCentros_ZorvantA;
class Toolbar;

class TfrRateioLan : public TfrSimples_QZM {
    Q_OBJECT
public:
    // An empty viewer (the launcher's form; SetListaObj configures it).
    explicit TfrRateioLan(QWidget *owner = nullptr);
    TfrRateioLan(QWidget *owner, TEdit_Codigo_Search_QZM *editMaster, int contaDeb, int contaCre, int codEmp,
                 qint64 chaveLancamento, TTypeRateio tipoRateio, TTypeCodeMasterRateio tipoMaster);
    ~TfrRateioLan() override;

    // Builds the viewer and shows it; null when it could not be shown.
    static TfrRateioLan *Abre(QWidget *owner, TEdit_Codigo_Search_QZM *editMaster, int contaDeb, int contaCre,
                              int codEmp, qint64 chaveLancamento, TTypeRateio tipoRateio,
                              TTypeCodeMasterRateio tipoMaster);

    void SetListaObj(const TListaObj &lista) override;

    void spOKClick();
    void spExcluirClick();

    TTypeRateio FTipoRateio = trDebito;

    Toolbar *tlbRateio = nullptr;
    QToolButton *spOK = nullptr;
    QToolButton *spExcluir = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QWidget *tsDebito = nullptr;
    QWidget *tsCredito = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODTPLAD = nullptr;
    TEdit_Codigo_Search_ZorvantA *edCODTPLAC = nullptr;
    QLabel *pnContaD = nullptr;
    QLabel *pnContaC = nullptr;
    TRateioCentros_ZorvantA *rcD = nullptr;
    TRateioCentros_ZorvantA *rcC = nullptr;

protected:
    void FormClose() override;
    void FormKeyDown(QKeyEvent *event) override;

private:
    void monta();
    void configura(TEdit_Codigo_Search_QZM *editMaster, int contaDeb, int contaCre, int codEmp, qint64 chave,
                   TTypeRateio tipoRateio, TTypeCodeMasterRateio tipoMaster);
    void pConfiguraRateioDebito(TEdit_Codigo_Search_QZM *editMaster, int conta, int codEmp, qint64 chave,
                                TTypeCodeMasterRateio tipoMaster)
    {
        configuraLado(0, editMaster, conta, codEmp, chave, tipoMaster);
    }
    void pConfiguraRateioCredito(TEdit_Codigo_Search_QZM *editMaster, int conta, int codEmp, qint64 chave,
                                 TTypeCodeMasterRateio tipoMaster)
    {
        configuraLado(1, editMaster, conta, codEmp, chave, tipoMaster);
    }
    void configuraLado(int lado, TEdit_Codigo_Search_QZM *editMaster, int conta, int codEmp, qint64 chave,
                       TTypeCodeMasterRateio tipoMaster);

    QPointer<QWidget> m_dono;
    bool m_configurado = false;
};

void uRateioLan_Initialization();
void uRateioLan_Finalization();

} // namespace zorv
