#pragma once
// TfrConsultaParcelasLancamentoAutomatico: the lookup of an instalment of an
// automatic entry ("Consulta de parcelas do lancamento automático"), opened
// by the instalment edit of a settlement. The edit's master is the automatic
// entry's key edit, whose master is the company edit. It lists every
// instalment with its payment, if any; instalments not yet paid read in red
// (unless selected, where the selection colours win), so the user sees at
// once which ones are still open.
//
// The payment columns (interest, fine, discount) are shared with the
// payment lookup (uConsultaBaixaLancamentoAutomatico).

#include "platform/ui/TfrConsulta_Padrao_QZM.h"

namespace zorv {

class TEdit_Codigo_Search_QZM;

namespace lancauto {
// Company and automatic entry of an instalment edit's master chain (edit →
// key edit → company edit); zeros where a link is missing.
struct TChaveConsultaParcela {
    int empresa = 0;
    qint64 chave = 0;
};
TChaveConsultaParcela ChaveDaCadeiaDeMestres(QObject *editParcela);
// The nine interest, fine and discount columns, in their order.
void AdicionaColunasEncargos(TDBGrid_Padrao_QZM *grid);
} // namespace lancauto

class TfrConsultaParcelasLancamentoAutomatico : public TfrConsulta_Padrao_QZM {
    Q_OBJECT
public:
    explicit TfrConsultaParcelasLancamentoAutomatico(QWidget *parent = nullptr);
    ~TfrConsultaParcelasLancamentoAutomatico() override;

    int FEmpresa = 0;
    qint64 FChave = 0;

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

void uConsultaParcelasLancamentoAutomatico_Initialization();
void uConsultaParcelasLancamentoAutomatico_Finalization();

} // namespace zorv
