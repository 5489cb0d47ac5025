// The product's standard wording of the systems' keywords, shared by every
// caption that names one of the maker's systems.

#include "platform/rtl/ListaObj.h"

namespace zorv {

QString TString_QZM::GetFormataTextoPadraoQZM(const QString &texto, bool prMinusculo)
{
    static const struct {
        const char *chave;
        const char *texto;
    } padroes[] = {
        {"FISCAL", "Escrita fiscal"},
        {"FINANCEIRO", "Gestão financeira"},
        {"FOLHA", "Folha de pagamento"},
        {"CONTABIL", "Contabilidade"},
        {"LALUR", "Lalur"},
        {"CONDOMINIO", "Administração de condomínio"},
    };
    const QString chave = texto.trimmed().toUpper();
    QString saida;
    for (const auto &p : padroes)
        if (chave == QLatin1String(p.chave)) {
            saida = QString::fromUtf8(p.texto);
            break;
        }
    if (saida.isEmpty()) {
        const QString t = texto.trimmed().toLower();
        saida = t.isEmpty() ? t : t.left(1).toUpper() + t.mid(1);
    }
    // Inside a sentence the wording starts in lower case ("Integração folha de pagamento").
    if (prMinusculo && !saida.isEmpty())
        saida[0] = saida.at(0).toLower();
    return saida;
}

} // namespace zorv
