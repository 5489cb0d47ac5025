#include "platform/services/TUtilImportacao_Padrao_Treeview.h"

#include "platform/db/ClientDataSet.h"
#include "platform/db/Transaction.h"
#include "platform/services/TInconsistencias_QZM.h"

namespace zorv {

TUtilImportacao_Padrao_Treeview::TUtilImportacao_Padrao_Treeview(QObject *owner) : QObject(owner) {}

TUtilImportacao_Padrao_Treeview::~TUtilImportacao_Padrao_Treeview() = default;

ClientDataSet *TUtilImportacao_Padrao_Treeview::AddGrupo(const QString &nome)
{
    if (nome.trimmed().isEmpty() || PesquisaDAONodo(nome))
        throw EZorvanta(QStringLiteral("Grupo de importação inválido ou repetido: ~%1~.").arg(nome));
    auto *linhas = new ClientDataSet(this);
    linhas->setObjectName(nome);
    m_grupos.push_back({nome, linhas});
    return linhas;
}

ClientDataSet *TUtilImportacao_Padrao_Treeview::PesquisaDAONodo(const QString &nome) const
{
    for (const Grupo &g : m_grupos)
        if (g.nome.compare(nome.trimmed(), Qt::CaseInsensitive) == 0)
            return g.linhas;
    return nullptr;
}

QStringList TUtilImportacao_Padrao_Treeview::Grupos() const
{
    QStringList r;
    for (const Grupo &g : m_grupos)
        r << g.nome;
    return r;
}

bool TUtilImportacao_Padrao_Treeview::Consiste()
{
    TInconsistencias_QZM semTela;
    TInconsistencias_QZM &lista = m_lista ? *m_lista : semTela;
    const int antes = lista.CountErros();
    ConsisteDados(lista);
    return lista.CountErros() == antes;
}

bool TUtilImportacao_Padrao_Treeview::Importar(Connection &c)
{
    if (!Consiste())
        return false;
    Transaction tx(c);
    Grava(c);
    tx.commit();
    ++m_importacoes;
    return true;
}

} // namespace zorv
