/*
 * Keeps a caption-to-column map that setColunas rebuilds whole, and picks from a line already
 * split into cells the text each asked caption points to.
 */
#include "platform/importacao/ParserGeradorPlanilha.h"

namespace zorv {

void TParserGeradorPlanilha::setColunas(const QList<ColunaGeradorPlanilha> &colunas)
{
    m_colunas.clear();
    for (const ColunaGeradorPlanilha &c : colunas)
        if (c.coluna >= 1 && c.coluna <= 26)
            m_colunas.insert(c.campo, c.coluna);
}

QHash<QString, QString> TParserGeradorPlanilha::getValoresPorCampos(const QStringList &campos,
                                                                    const QStringList &valores) const
{
    QHash<QString, QString> r;
    for (const QString &campo : campos) {
        const auto it = m_colunas.constFind(campo);
        if (it == m_colunas.constEnd())
            continue;
        // Columns count from 1 and list indexes from 0: column 3 reads valores[2].
        r.insert(campo, valores.value(it.value() - 1));
    }
    return r;
}

} // namespace zorv
