#pragma once
// The worker behind a tree-import review: what an import read from a file or
// another system, held as named groups of rows ("Contas", "Lançamentos",
// "Ações"…), each a ClientDataSet the review shows when its node is chosen
// and the user corrects before storing. The groups are the DAO list of the
// review: each with its description (the node's text).
//
// Importar checks every group (ConsisteDados adds findings to the list;
// any error stops it) and then, inside ONE transaction, runs the steps
//
//     GetChaveServidor      the server keys of the rows (SetChaveServidor)
//     GetAposChaveServidor  what follows from those keys (codes in other groups)
//     Grava                 the rows stored
//     GetAntesFinalizarProcesso  what comes after (e.g. generated transactions)
//
// either everything goes in or nothing does. The keys SetChaveServidor gives
// are kept as pairs (the import's key -> the server's) in
// FListaChavesImportacao, per group; the rows take them only once the
// transaction committed, so a refused import leaves the review as it was
// and may be tried again. A failure after GetAposChaveServidor calls
// DesfazAposChaveServidor to put back what that step changed in the rows.
//
// GruposImportados lists the groups Grava reported (RegistraGrupoImportado)
// with their stored rows before and after.

#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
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
    // A group whose rows another object owns (the import that opened the
    // review): not freed here; the same refusal of repeated names.
    void AddGrupoExterno(const QString &nome, ClientDataSet *linhas);
    // The rows of the group whose node has that text, or null.
    ClientDataSet *PesquisaDAONodo(const QString &nome) const;
    QStringList Grupos() const;
    // The DAO list: each group's description and rows, in order.
    struct DAOImportacao {
        QString descricao;
        ClientDataSet *linhas = nullptr;
    };
    std::vector<DAOImportacao> ListaDAO() const;

    // A dataset outside the tree whose field campo holds keys of the group
    // (the splits of the entries): it follows the group's new keys.
    void AddDetalheChave(const QString &grupo, ClientDataSet *detalhe, const QString &campo);

    void SetInconsistencias(TInconsistencias_QZM *lista) { m_lista = lista; }
    TInconsistencias_QZM *Inconsistencias() const { return m_lista; }

    // Runs the checks; true when they found no error.
    bool Consiste();
    // Consiste, then the steps above inside one transaction; true when
    // stored. A failure of a step propagates (nothing stored).
    bool Importar(Connection &c);
    int Importacoes() const { return m_importacoes; }

    struct GrupoImportado {
        QString grupo;
        int antes = 0;   // the group's stored rows before the import
        int depois = 0;  // and after
    };
    const std::vector<GrupoImportado> &GruposImportados() const { return m_importados; }

    // Gives the rows of ds (only those of bdCODEMP = empresa when empresa >
    // 0) the keys primeira, primeira + 1, … in their order, as pairs kept in
    // FListaChavesImportacao under ds's group; when comDetalhes, the details
    // of the group (AddDetalheChave) follow the same keys. The rows' field
    // campo takes the keys once the import committed. lista, when given,
    // receives "import key=server key" texts. reservado and filtro are
    // accepted for the callers that pass them (0, ""). Returns the number of
    // rows keyed.
    int SetChaveServidor(ClientDataSet *ds, const QString &campo, qint64 primeira, bool comDetalhes, int empresa,
                         int reservado, QStringList *lista, const QString &filtro);
    // The server key given to an import key of the group; 0 when none.
    qint64 ChaveServidor(const QString &grupo, qint64 chaveImportacao) const;

    // Per group: the pairs (import key, server key) of the current import.
    QHash<QString, QList<QPair<qint64, qint64>>> FListaChavesImportacao;

protected:
    virtual void ConsisteDados(TInconsistencias_QZM &lista) { Q_UNUSED(lista); }
    virtual void GetChaveServidor(Connection &c) { Q_UNUSED(c); }
    virtual void GetAposChaveServidor(Connection &c) { Q_UNUSED(c); }
    virtual void DesfazAposChaveServidor() {}
    virtual void Grava(Connection &c) = 0;
    virtual void GetAntesFinalizarProcesso(Connection &c) { Q_UNUSED(c); }
    void RegistraGrupoImportado(const QString &grupo, int antes, int depois);

private:
    struct Grupo {
        QString nome;
        ClientDataSet *linhas;
    };
    struct Detalhe {
        QString grupo;
        ClientDataSet *linhas;
        QString campo;
    };
    struct Renumeracao {
        ClientDataSet *linhas;
        QString campo;
        QString grupo;
        bool comDetalhes;
    };
    void aplicaChaves();

    std::vector<Grupo> m_grupos;
    std::vector<Detalhe> m_detalhes;
    std::vector<Renumeracao> m_renumeracoes;
    std::vector<GrupoImportado> m_importados;
    QHash<QString, QHash<qint64, qint64>> m_novasChaves; // FListaChavesImportacao by import key
    TInconsistencias_QZM *m_lista = nullptr;
    int m_importacoes = 0;
};

} // namespace zorv
