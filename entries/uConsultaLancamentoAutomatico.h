#pragma once
// TfrConsultaLancamentoAutomatico: the lookup of an automatic entry
// ("Consulta de lançamentos automáticos"). Opened by the automatic entry's
// key edit, whose master edit gives the company: it lists that company's
// automatic entries and hands the chosen key back. The kind and the
// operation read as words ("Apropriação"/"Parcelamento",
// "Pagamento"/"Recebimento").

#include "platform/ui/TfrConsulta_Padrao_QZM.h"

namespace zorv {

class TZORV_EMP_TLAN_AUTOMGR;

class TfrConsultaLancamentoAutomatico : public TfrConsulta_Padrao_QZM {
    Q_OBJECT
public:
    explicit TfrConsultaLancamentoAutomatico(QWidget *parent = nullptr);
    ~TfrConsultaLancamentoAutomatico() override;

    // The company listed (0 when the screen was not opened by a key edit
    // with a company master: the list is then empty).
    int FEmpresa = 0;

protected:
    TDAOFactory *SetDAOFactory() override;
    void FormCreate() override;
    // A lookup only chooses: automatic entries, instalments and payments are
    // removed on their own screens, with what hangs on them.
    void FormShow() override;
    bool PodeDeletarRegistro() override { return false; }
    void grGridMostraDado(const TCampoGrid &campo, bool focado, const QRect &rect, TCanvasGrid &canvas,
                          const TColunaGrid &coluna, QString &texto) override;
};

void uConsultaLancamentoAutomatico_Initialization();
void uConsultaLancamentoAutomatico_Finalization();

} // namespace zorv
