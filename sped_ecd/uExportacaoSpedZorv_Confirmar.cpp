// The confirmation of the ECD export: the checks before the export, the
// hand-over of the options to the writer and the steps after it.

#include "sped_ecd/uExportacaoSpedZorv.h"

namespace zorv {

void TfrExportacaoSpedZorv::SetCriaDao() {}

void TfrExportacaoSpedZorv::spConfirmarClick() {}

bool TfrExportacaoSpedZorv::TemEncerramento() { return false; }

TDadosI157 *TfrExportacaoSpedZorv::getDadosI157() { return new TDadosI157(this); }

void TfrExportacaoSpedZorv::AfterConfirmar() {}

void TfrExportacaoSpedZorv::CopiaOpcoes(OpcoesExportacaoECD &op) { Q_UNUSED(op); }

} // namespace zorv
