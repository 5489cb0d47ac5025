#pragma once
// TfrCopiaLancamentoContabil: "Copiar/Recortar lançamentos para outra
// empresa". Opened by the entry query (its owner) by class name with
//   [0] the integer 0 (copy) or 1 (cut) in the object slot;
// it copies or cuts the entries selected in the query's grid (or its current
// entry) into a company of the same chart of accounts, through
// TLancamentoMGR::CopiarLancamentos. The query waits, disabled, while this
// screen is open, and shows its old rows until it is refreshed.
//
// Confirming: a destination is required ("Informe a empresa para copia."),
// must be one the edit accepts, and a user signs the process off; then the
// question and the copy. Locks and entries the destination cannot take are
// listed in the inconsistency list and nothing is copied.

#include "platform/ui/TfrProcesso_Padrao_QZM.h"

#include <QStringList>

class QLabel;
class QToolButton;

namespace zorv {

class TEdit_Codigo_Search_QZM;
class TLancamentoMGR;

class TfrCopiaLancamentoContabil : public TfrProcesso_Padrao_QZM {
    Q_OBJECT
public:
    explicit TfrCopiaLancamentoContabil(QWidget *parent = nullptr);
    ~TfrCopiaLancamentoContabil() override;

    void SetListaObj(const TListaObj &lista) override;

    QLabel *lbCODEMP = nullptr;
    TEdit_Codigo_Search_QZM *edCODEMP = nullptr;
    QToolButton *spConsulta_Digitacao = nullptr;
    QLabel *pnDESCEMP = nullptr;
    QToolButton *spGerarTransacao = nullptr;

    TLancamentoMGR *FLancamentoMGR = nullptr;
    // One condition per source entry: "(BDCODEMP = 5) and(BDCHAVE = 17)".
    QStringList FStringList;
    // True: cut ("Recortar"); false: copy ("Copiar").
    bool FTipoLancamento = false;

protected:
    void CreateDAO() override;
    void FormCreate() override;
    void FormClose() override;
    void FormDestroy() override;
    bool PodeIniciarProcesso() override;
    void InicioProcesso() override;
    void ChamaProcesso() override;
    void SelectProcesso() override {}
    void Processo() override;
    void FimProcesso() override;
    void PosicionaFocus() override;

private:
    void habilitaDono();
};

void uCopiaLancamentoContabil_Initialization();
void uCopiaLancamentoContabil_Finalization();

} // namespace zorv
