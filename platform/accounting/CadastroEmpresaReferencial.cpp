#include "platform/accounting/CadastroEmpresaReferencial.h"

#include "platform/db/Connection.h"

namespace zorv {

std::optional<TCadastroEmpresaReferencial> CarregaInformacoesEmpresaReferencial(Connection &, int, int)
{
    return std::nullopt;
}

} // namespace zorv
