#pragma once
// Options the account reports (the ledger, the trial balance) show alike:
// the account order, how cost-centre accounts are printed, and the
// entry-type choice. Each builder gives the controls under their given
// names; the screen places them.

class QLabel;
class QWidget;

namespace zorv {

class TEdit_Codigo_Search_ZorvantA;
class TRadioGroup_Padrao_QZM;

// rgOrdemContas "Ordem contas": "Classificação" (chosen), "Alfabética".
TRadioGroup_Padrao_QZM *radioOrdemContas(QWidget *parent);

// rgImpContaCC "Imprimir conta centro de custo": "Curta" (chosen), "Longa",
// "Ambas", "Nenhuma", in one row.
TRadioGroup_Padrao_QZM *radioImpContaCC(QWidget *parent);

// The entry types to print: the caption "Tipo de lançamento:", the
// multi-selection edit edCodTipoLancamento (type codes) and its
// description panel, named nomePainel.
struct LinhaTipoLancamento {
    QLabel *rotulo = nullptr;
    TEdit_Codigo_Search_ZorvantA *edit = nullptr;
    QLabel *painel = nullptr;
};
LinhaTipoLancamento linhaTipoLancamento(QWidget *parent, const char *nomePainel);

} // namespace zorv
