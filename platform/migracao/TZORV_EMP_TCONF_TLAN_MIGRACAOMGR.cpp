#include "platform/migracao/TZORV_EMP_TCONF_TLAN_MIGRACAOMGR.h"

namespace zorv {

std::unique_ptr<TTabelaLinhaAntiga> TZORV_EMP_TCONF_TLAN_MIGRACAOMGR::GetTableParadox(QObject *owner,
                                                                                    const QString &arquivo)
{
    Q_UNUSED(owner);
    const qsizetype barra = std::max(arquivo.lastIndexOf(QLatin1Char('/')), arquivo.lastIndexOf(QLatin1Char('\\')));
    const QString pasta = barra < 0 ? QString() : arquivo.left(barra);
    QString tabela = arquivo.mid(barra + 1);
    if (tabela.endsWith(QStringLiteral(".DB"), Qt::CaseInsensitive))
        tabela.chop(3);
    else if (tabela.contains(QLatin1Char('.')))
        throw EMigracao(QStringLiteral("O arquivo %1 não é uma tabela da linha anterior (.DB).").arg(arquivo));
    return TTabelaLinhaAntiga::Abre(pasta, tabela);
}

} // namespace zorv
