#pragma once
// What a lock covers as the lock choices present it: a flat list of items in
// pre-order (a parent is followed by its Count direct children), each a
// lockable screen (DadoMenu) or a user (DadoUser), or a group of them.
// TBloqLanMGR::ProcessoBloquear turns the checked items into the screens and
// users of a lock.

#include <QMetaType>
#include <QString>

#include <optional>
#include <vector>

class QAbstractItemModel;
class QModelIndex;

namespace zorv {

// A lockable screen: its resource name, where it came from, its system (0:
// valid in every system) and its code in TBLOQLAN (0: not found).
struct TMenuBloqLan {
    QString Name;
    QString MenuItem;
    int Sistema = 0;
    int CODBLQ = 0;
};

// A user (CodUsuario > 0) or a user group (CodUsuario 0).
struct TUserBloqLan {
    int CodGrupo = 0;
    int CodUsuario = 0;
};

// Which payload the nodes of a tree of lock choices carry.
enum TTiposConverservao { tcUser, tcMenu };

struct TDadoBloqueio {
    QString Text;
    bool Enabled = true;
    bool Checked = true;
    int Count = 0; // direct children, which follow the item
    std::optional<TMenuBloqLan> DadoMenu;
    std::optional<TUserBloqLan> DadoUser;
};

class TDadosBloqueio {
public:
    // Appends an item and returns it (valid until the next append).
    TDadoBloqueio &AddDados(const QString &text, int count, bool enabled, bool checked);
    void Clear() { m_itens.clear(); }
    int Count() const { return int(m_itens.size()); }
    bool IsEmpty() const { return m_itens.empty(); }
    TDadoBloqueio &operator[](int i) { return m_itens.at(std::size_t(i)); }
    const TDadoBloqueio &operator[](int i) const { return m_itens.at(std::size_t(i)); }
    auto begin() const { return m_itens.begin(); }
    auto end() const { return m_itens.end(); }

    // The lock choices of a tree (every node, in pre-order): text, enabled
    // state, check state and number of children of each node, and its data
    // (Qt::UserRole, a TUserBloqLan or a TMenuBloqLan by the kind).
    static TDadosBloqueio FromTTreeView(const QAbstractItemModel &arvore, TTiposConverservao tipo);

private:
    void adicionaNo(const QAbstractItemModel &arvore, const QModelIndex &no, TTiposConverservao tipo);
    std::vector<TDadoBloqueio> m_itens;
};

} // namespace zorv

Q_DECLARE_METATYPE(zorv::TMenuBloqLan)
Q_DECLARE_METATYPE(zorv::TUserBloqLan)
