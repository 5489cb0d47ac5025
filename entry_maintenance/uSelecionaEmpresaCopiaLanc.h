#pragma once
// TfrSelecionaEmpresaCopiaLanc: "Seleciona a empresa destino para cópia de
// lançamento". Opened by the entry query (its owner) by class name with
//   [0] TDadosLancamento  company, key and date of the entry under the cursor
//   [1] the query's company edit, master of edCODEMP;
// it copies that one entry into a branch of the query's company (or into the
// company itself) and opens the copy at once in the entry screen for
// correction. While the entry screen is open this screen waits, disabled;
// when it closes, this screen closes too. When no copy is made it stays open.
//
// Confirming: the branch is checked against the query's company ("Empresas
// ou filial inválida.", skipped when the edit was left with Esc), looked up,
// and the destination's period locks at the entry's date are asked; then the
// framework's question (GetMsgConfirmacaoProcesso) and the copy
// (TLancamentoMGR::copiaLancamento). FDadosLan receives the destination and
// the new key.

#include "platform/rtl/ListaObj.h"
#include "platform/ui/TfrProcesso_Padrao_QZM.h"

#include <QPointer>

class QLabel;
class QToolButton;

namespace zorv {

class TDadosLancamento;
class TEdit_Codigo_Search_QZM;
class TLancamentoMGR;

class TfrSelecionaEmpresaCopiaLanc : public TfrProcesso_Padrao_QZM {
    Q_OBJECT
public:
    explicit TfrSelecionaEmpresaCopiaLanc(QWidget *parent = nullptr);
    ~TfrSelecionaEmpresaCopiaLanc() override;

    void SetListaObj(const TListaObj &lista) override;
    // The entry screen opened on the copy has closed: so does this screen.
    void OnCloseLancamento(TfrSimples_QZM &form);

    QLabel *lbCODEMP = nullptr;
    TEdit_Codigo_Search_QZM *edCODEMP = nullptr;
    QToolButton *spConsulta_Digitacao = nullptr;
    QLabel *pnDESCEMP = nullptr;

    TListaObj FListaObj;
    QPointer<TDadosLancamento> FDadosLan;
    qint64 FChaveNova = 0;
    TLancamentoMGR *FLancamentoMGR = nullptr;

protected:
    void CreateDAO() override;
    void FormShow() override;
    void FormDestroy() override;
    bool PodeIniciarProcesso() override;
    QString GetMsgConfirmacaoProcesso() override;
    void InicioProcesso() override;
    void ChamaProcesso() override;
    void SelectProcesso() override {}
    void Processo() override {}
    void FimProcesso() override;
};

void uSelecionaEmpresaCopiaLanc_Initialization();
void uSelecionaEmpresaCopiaLanc_Finalization();

} // namespace zorv
