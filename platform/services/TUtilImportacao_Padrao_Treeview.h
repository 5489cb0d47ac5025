#pragma once
// The worker behind a tree-import review: what an import read from a file or
// another system, held as named groups of rows ("Contas", "Lançamentos",
// "Ações"…), each a ClientDataSet the review shows when its node is chosen
// and the user corrects before storing.
//
// Importar checks every group (ConsisteDados adds findings to the list;
// any error stops it) and then stores them all in one transaction (Grava):
// either everything goes in or nothing does.

#include <QObject>
#include <QString>
#include <QStringList>

#include <vector>

namespace zorv {

class ClientDataSet;
class Connection;
class TInconsistencias_QZM;

class TUtilImportacao_Padrao_Treeview : public QObject {
    Q_OBJECT
public:
    explicit TUtilImportacao_Padrao_Treeview(QObject *owner = nullptr);
    ~TUtilImportacao_Padrao_Treeview() override;

    // A new, empty group (the worker owns its rows); a name already used is
    // refused (EZorvanta): nodes are found by their text.
    ClientDataSet *AddGrupo(const QString &nome);
    // The rows of the group whose node has that text, or null.
    ClientDataSet *PesquisaDAONodo(const QString &nome) const;
    QStringList Grupos() const;

    void SetInconsistencias(TInconsistencias_QZM *lista) { m_lista = lista; }
    TInconsistencias_QZM *Inconsistencias() const { return m_lista; }

    // Runs the checks; true when they found no error.
    bool Consiste();
    // Consiste, then Grava inside one transaction; true when stored.
    bool Importar(Connection &c);
    int Importacoes() const { return m_importacoes; }

protected:
    virtual void ConsisteDados(TInconsistencias_QZM &lista) { Q_UNUSED(lista); }
    virtual void Grava(Connection &c) = 0;

private:
    struct Grupo {
        QString nome;
        ClientDataSet *linhas;
    };
    std::vector<Grupo> m_grupos;
    TInconsistencias_QZM *m_lista = nullptr;
    int m_importacoes = 0;
};

} // namespace zorv
