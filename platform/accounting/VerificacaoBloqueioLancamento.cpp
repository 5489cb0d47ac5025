/*
 * Decides whether a period is closed to entries for one company and words the reason. Verifica
 * takes the first applicable period lock, falls back to the optional closing callback when there
 * is none, and finally appends the company line. An empty message means nothing was found, and an
 * empty company list gives that result without a query.
 */
#include "platform/accounting/VerificacaoBloqueioLancamento.h"

#include "platform/db/Connection.h"
#include "platform/db/Sql.h"

namespace zorv {

bool VerificacaoBloqueioLancamento::TemListas(Connection &c, int codigoBloqueio)
{
    return Sql::scalar(c, QStringLiteral("SELECT COUNT(*) FROM TBLOQLAN_EMPRESA_CONTA WHERE BDCODBLE = ?"),
                       {codigoBloqueio})
                   .toInt()
               > 0
           || Sql::scalar(c, QStringLiteral("SELECT COUNT(*) FROM TBLOQLAN_EMPRESA_TERCEIRO WHERE BDCODBLE = ?"),
                          {codigoBloqueio})
                      .toInt()
                  > 0;
}

QString VerificacaoBloqueioLancamento::LinhaEmpresa(Connection &c, int empresa)
{
    const QString nome =
        Sql::scalar(c, QStringLiteral("SELECT BDNOMEMP FROM TEMPRESAS WHERE BDCODEMP = ?"), {empresa}).toString();
    // The name is substituted last, so a percent sign in it is not taken for a placeholder.
    return QStringLiteral("\nEmpresa: %1%2")
        .arg(empresa)
        .arg(nome.trimmed().isEmpty() ? QString() : QStringLiteral(" - ") + nome.trimmed());
}

TBloqueioVerificado VerificacaoBloqueioLancamento::Verifica(Connection &c, const TFiltroBloqueio &filtro,
                                                            bool somenteGerais, bool mostrarEmpresa,
                                                            const TZeramentoPeriodo &zeramento)
{
    TBloqueioVerificado r;
    if (filtro.empresas.isEmpty())
        return r;
    const int empresa = filtro.empresas.first();
    for (const TBloqueioEncontrado &b : TBloqLanMGR::Bloqueios(c, filtro)) {
        // The list queries run only when somenteGerais is set; a narrowed lock is skipped and the
        // search goes on, so a later general lock still counts.
        if (somenteGerais && TemListas(c, b.codigo))
            continue;
        r.mensagem = TBloqLanMGR::MensagemBloqueio(b);
        r.motivo = mbPeriodoBloqueado;
        break;
    }
    if (r.mensagem.isEmpty() && zeramento) {
        r.mensagem = zeramento(c, empresa, filtro.dataInicial, filtro.dataFinal);
        // The reason follows the text: an empty sentence from the callback leaves mbNenhum.
        r.motivo = r.mensagem.isEmpty() ? int(mbNenhum) : int(mbZeramento);
    }
    if (!r.mensagem.isEmpty() && mostrarEmpresa)
        r.mensagem += LinhaEmpresa(c, empresa);
    return r;
}

} // namespace zorv
