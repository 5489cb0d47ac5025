/*
 * Holds the out-of-line destructor of the abstract base for import managers.
 */
#include "platform/importacao/TImportacao_Empresa_DataIniFim_MGR.h"

namespace zorv {

TImportacao_Empresa_DataIniFim_MGR::~TImportacao_Empresa_DataIniFim_MGR() = default;

} // namespace zorv
