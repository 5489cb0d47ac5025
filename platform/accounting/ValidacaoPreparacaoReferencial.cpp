#include "platform/accounting/ValidacaoPreparacaoReferencial.h"

#include "platform/db/Connection.h"

namespace zorv {

QString TextoValidacaoReferencial() { return QStringLiteral("Verificando Inconsistências..."); }

const QVector<TPassoValidacaoReferencial> &PassosValidacaoReferencial()
{
    static const QVector<TPassoValidacaoReferencial> passos;
    return passos;
}

TResultadoValidacaoReferencial ValidarPreparacaoReferencial(Connection &, int, int, int, const TProgressoValidacao &)
{
    return {};
}

QString RotuloGrupoReferencial(int, bool) { return QString(); }
QString RotuloGrupoPlano(int) { return QString(); }

} // namespace zorv
