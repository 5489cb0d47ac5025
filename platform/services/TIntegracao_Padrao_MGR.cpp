/*
 * Runs an export in stages: the common checks, the subclass's own checks, then its writer. The
 * checks do not stop at the first finding, so the user sees them together. Success means the
 * list's error count did not grow, so errors already there do not block a run.
 */
#include "platform/services/TIntegracao_Padrao_MGR.h"

#include "platform/services/TInconsistencias_QZM.h"

#include <QDir>
#include <QFileInfo>

namespace zorv {

TIntegracao_Padrao_MGR::TIntegracao_Padrao_MGR(QObject *owner) : QObject(owner) {}

TIntegracao_Padrao_MGR::~TIntegracao_Padrao_MGR() = default;

bool TIntegracao_Padrao_MGR::Executa()
{
    TInconsistencias_QZM semTela;
    TInconsistencias_QZM &lista = m_lista ? *m_lista : semTela;
    const int errosAntes = lista.CountErros();
    if (m_empresa <= 0)
        lista.Add_Erro(QStringLiteral("Informe a empresa."));
    const QString destino = m_arquivo.trimmed();
    if (destino.isEmpty()) {
        lista.Add_Erro(m_pasta ? QStringLiteral("Informe a pasta de destino.") : QStringLiteral("Informe o arquivo."));
    } else {
        const QFileInfo fi(destino);
        // For a single file the folder that holds it must exist: "/saida/a.txt" is checked as
        // "/saida".
        const QString pasta = m_pasta ? destino : fi.absolutePath();
        if (!QDir(pasta).exists())
            lista.Add_Erro(QStringLiteral("A pasta ~%1~ não existe.").arg(QDir::toNativeSeparators(pasta)));
    }
    if (m_dataIni.isValid() && m_dataFim.isValid() && m_dataIni > m_dataFim)
        lista.Add_Erro(QStringLiteral("A data final deverá ser superior a data inicial."));
    ConsisteOpcoes();
    if (lista.CountErros() > errosAntes)
        return false;
    Exporta();
    if (lista.CountErros() > errosAntes)
        return false;
    // Reached only when Exporta returned normally and added no error.
    ++m_execucoes;
    return true;
}

} // namespace zorv
