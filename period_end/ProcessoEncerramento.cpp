#include "period_end/ProcessoEncerramento.h"

#include "platform/db/Connection.h"
#include "platform/services/Dialogs.h"

namespace zorv {

TProcessoEncerramento::TProcessoEncerramento(Connection &c) : m_c(c) {}
TProcessoEncerramento::~TProcessoEncerramento() = default;

TResultadoEncerramento TProcessoEncerramento::Executar(const TOpcoesEncerramento &, TInconsistencias_QZM *,
                                                       TVerificadorBloqueio *)
{
    return {};
}

void TProcessoEncerramento::Finaliza(const TOpcoesEncerramento &, const TResultadoEncerramento &,
                                     TInconsistencias_QZM *, Connection &, const std::function<void()> &,
                                     const std::function<void()> &)
{
}

QString TProcessoEncerramento::CarregaUltimasContas(Connection &, int, const QString &contas) { return contas; }

QString TProcessoEncerramento::EnderecoAjuda(const char *chave)
{
    return EnderecoConfigurado(QString::fromLatin1(chave), QString::fromLatin1(kAjudaEncerramentoPadrao));
}

} // namespace zorv
