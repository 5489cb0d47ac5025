#pragma once
// The base of the import managers that run over companies and a period: a
// run owned by a screen, reporting in the screen's inconsistency list, on
// the connection it is given (default: its owner's). Execute is the run;
// Inicializar and InicializaVariaveis prepare it.

#include <QObject>

namespace zorv {

class Connection;
class TInconsistencias_QZM;

class TImportacao_Empresa_DataIniFim_MGR : public QObject {
    Q_OBJECT
public:
    explicit TImportacao_Empresa_DataIniFim_MGR(QObject *owner = nullptr) : QObject(owner) {}
    ~TImportacao_Empresa_DataIniFim_MGR() override;

    // Where findings go; the manager does not own it.
    void SetInconsistencias_QZM(TInconsistencias_QZM *lista) { m_lista = lista; }
    TInconsistencias_QZM *Inconsistencias_QZM() const { return m_lista; }
    void SetConexao(Connection *c) { m_conexao = c; }
    Connection *ConexaoDada() const { return m_conexao; }

    virtual void Inicializar() {}
    virtual void InicializaVariaveis() {}
    virtual void Execute() = 0;

private:
    TInconsistencias_QZM *m_lista = nullptr;
    Connection *m_conexao = nullptr;
};

} // namespace zorv
