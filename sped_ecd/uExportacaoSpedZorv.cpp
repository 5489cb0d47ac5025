#include "sped_ecd/uExportacaoSpedZorv.h"

#include "platform/rtl/ClassRegistry.h"

namespace zorv {

TfrExportacaoSpedZorv::TfrExportacaoSpedZorv(QWidget *parent) : TfrIntegracao_Empresa_Padrao_QZM(parent) {}
TfrExportacaoSpedZorv::~TfrExportacaoSpedZorv() = default;
void TfrExportacaoSpedZorv::spConsultaClick() {}
void TfrExportacaoSpedZorv::spConfigPadraoRelClick() { TfrIntegracao_Empresa_Padrao_QZM::spConfigPadraoRelClick(); }
void TfrExportacaoSpedZorv::ExecuteFimProcesso() {}
void TfrExportacaoSpedZorv::FormCreate() { TfrIntegracao_Empresa_Padrao_QZM::FormCreate(); }
void TfrExportacaoSpedZorv::FormShow() { TfrIntegracao_Empresa_Padrao_QZM::FormShow(); }
void TfrExportacaoSpedZorv::FormKeyDown(QKeyEvent *event) { TfrIntegracao_Empresa_Padrao_QZM::FormKeyDown(event); }
void TfrExportacaoSpedZorv::FormCloseQuery(bool &canClose) { TfrIntegracao_Empresa_Padrao_QZM::FormCloseQuery(canClose); }
void TfrExportacaoSpedZorv::FormClose() { TfrIntegracao_Empresa_Padrao_QZM::FormClose(); }
void TfrExportacaoSpedZorv::AfterAddButtons() { TfrIntegracao_Empresa_Padrao_QZM::AfterAddButtons(); }
void TfrExportacaoSpedZorv::showEvent(QShowEvent *event) { TfrIntegracao_Empresa_Padrao_QZM::showEvent(event); }
void TfrExportacaoSpedZorv::hideEvent(QHideEvent *event) { TfrIntegracao_Empresa_Padrao_QZM::hideEvent(event); }
bool TfrExportacaoSpedZorv::eventFilter(QObject *w, QEvent *e) { return TfrIntegracao_Empresa_Padrao_QZM::eventFilter(w, e); }

void uExportacaoSpedZorv_Initialization() { RegisterClass<TfrExportacaoSpedZorv>(QStringLiteral("TfrExportacaoSpedZorv")); }
void uExportacaoSpedZorv_Finalization() { UnRegisterClass(QStringLiteral("TfrExportacaoSpedZorv")); }

} // namespace zorv
