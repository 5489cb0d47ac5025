#pragma once
// TfrFiltroConsultaEncerramentos ("Empresas com encerramento de exercício"):
// the companies (the company edit's multi-selection, else its code), the
// period (the previous year by default) and the book ("Todas", "Fiscal",
// "Societária") of the companies overview, which it opens with
// [TFiltroConsulta, the company's online plan]. Nothing is asked before.

#include "platform/ui/TfrProcesso_Padrao_QZM.h"

class QLabel;

namespace zorv {

class TEdit_Date_Padrao_QZM;
class TFiltroConsulta;
class TRadioGroup_Padrao_QZM;

class TfrFiltroConsultaEncerramentos : public TfrProcesso_Empresa_Padrao_QZM {
    Q_OBJECT
public:
    explicit TfrFiltroConsultaEncerramentos(QWidget *parent = nullptr);

    QLabel *lbDatIni = nullptr;
    TEdit_Date_Padrao_QZM *edDatIni = nullptr;
    QLabel *lbDatFin = nullptr;
    TEdit_Date_Padrao_QZM *edDatFin = nullptr;
    TRadioGroup_Padrao_QZM *rgContabilizacao = nullptr;

    // The filter the process hands over (companies, book and period).
    void PreencheFiltro(TFiltroConsulta &filtro) const;

protected:
    bool GetPerguntaConfirmaProcesso() override { return false; }
    bool GetInconsistencia() override;
    void Processo() override;
};

void uFiltroConsultaEncerramentos_Initialization();
void uFiltroConsultaEncerramentos_Finalization();

} // namespace zorv
