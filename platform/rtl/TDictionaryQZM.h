#pragma once
// A string-keyed dictionary that can also be read by position in ascending
// key order, with the framework's ownership flags:
//   doOwnsKeys (1)   the dictionary frees its keys. Keys are texts, not
//                    objects, so this flag is refused with EInvalidCastQZM.
//   doOwnsValues (2) the dictionary frees its values: replacing or removing
//                    a value, Clear and the destructor delete it. Only a class
//                    type can be owned; an owning dictionary of ints is
//                    refused with EInvalidCastQZM.
//
// Values of a class type are held by pointer (ValueType is V*): owned ones in
// a unique_ptr, borrowed ones as given. Values of any other type (int, ...)
// are held by value.
//
// GetItemKey(i)/GetItemValue(i) read the i-th key of the keys sorted in
// ascending order (code-unit order, the order of QString::compare). The sorted
// list is built on the first positional read and again on the first one after
// any key was added or removed; replacing the value of a key keeps it.

#include "platform/rtl/Excecao.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <type_traits>
#include <utility>

namespace zorv {

// The framework's invalid cast: a type used where it cannot be.
class EInvalidCastQZM : public EZorvanta {
public:
    using EZorvanta::EZorvanta;
};

// A key that is missing, a key added twice, or a position out of range.
class EDicionarioQZM : public EZorvanta {
public:
    using EZorvanta::EZorvanta;
};

enum TDictionaryOwnershipQZM { doOwnsKeys = 1, doOwnsValues = 2 };

namespace dicionario_detalhe {
[[noreturn]] void erroPropriedadeChaves();
[[noreturn]] void erroPropriedadeValores();
[[noreturn]] void erroValoresEmprestados();
[[noreturn]] void erroChaveDuplicada(const QString &chave);
[[noreturn]] void erroChaveAusente(const QString &chave);
[[noreturn]] void erroIndice(qsizetype indice, qsizetype total);
QStringList chavesOrdenadas(QStringList chaves);
} // namespace dicionario_detalhe

template <typename V>
class TDictionaryQZM {
public:
    static constexpr bool ValorObjeto = std::is_class_v<V>;
    using ValueType = std::conditional_t<ValorObjeto, V *, V>;

    explicit TDictionaryQZM(int ownerships = 0) : m_donoValores((ownerships & doOwnsValues) != 0)
    {
        if (ownerships & doOwnsKeys)
            dicionario_detalhe::erroPropriedadeChaves();
        if (m_donoValores && !ValorObjeto)
            dicionario_detalhe::erroPropriedadeValores();
    }
    ~TDictionaryQZM() { Clear(); }
    TDictionaryQZM(const TDictionaryQZM &) = delete;
    TDictionaryQZM &operator=(const TDictionaryQZM &) = delete;

    bool OwnsValues() const noexcept { return m_donoValores; }
    qsizetype Count() const noexcept { return m_itens.size(); }
    bool ContainsKey(const QString &chave) const { return m_itens.contains(chave); }

    // A new key; an existing one is refused with EDicionarioQZM.
    void Add(const QString &chave, ValueType valor)
    {
        if (m_itens.contains(chave))
            dicionario_detalhe::erroChaveDuplicada(chave);
        m_itens.insert(chave, valor);
        m_ordenadas.reset();
    }
    // A new key or a new value for a key; an owned value replaced is freed.
    void AddOrSetValue(const QString &chave, ValueType valor)
    {
        auto it = m_itens.find(chave);
        if (it == m_itens.end()) {
            m_itens.insert(chave, valor);
            m_ordenadas.reset();
            return;
        }
        if (it.value() == valor)
            return;
        liberar(it.value());
        it.value() = valor;
    }
    // Owning dictionaries of objects: the dictionary takes the value.
    void AddOrSetValue(const QString &chave, std::unique_ptr<V> valor)
        requires ValorObjeto
    {
        if (!m_donoValores)
            dicionario_detalhe::erroValoresEmprestados();
        AddOrSetValue(chave, valor.get());
        valor.release();
    }
    void Add(const QString &chave, std::unique_ptr<V> valor)
        requires ValorObjeto
    {
        if (!m_donoValores)
            dicionario_detalhe::erroValoresEmprestados();
        Add(chave, valor.get());
        valor.release();
    }

    // The value of a key; a missing key is refused with EDicionarioQZM.
    ValueType Items(const QString &chave) const
    {
        auto it = m_itens.constFind(chave);
        if (it == m_itens.constEnd())
            dicionario_detalhe::erroChaveAusente(chave);
        return it.value();
    }
    bool TryGetValue(const QString &chave, ValueType &valor) const
    {
        auto it = m_itens.constFind(chave);
        if (it == m_itens.constEnd())
            return false;
        valor = it.value();
        return true;
    }
    // The value, or nullptr / V{} when the key is missing.
    ValueType Valor(const QString &chave) const { return m_itens.value(chave, ValueType{}); }

    // Removes a key (an owned value is freed); nothing when it is missing.
    void Remove(const QString &chave)
    {
        auto it = m_itens.find(chave);
        if (it == m_itens.end())
            return;
        ValueType valor = it.value();
        m_itens.erase(it);
        m_ordenadas.reset();
        liberar(valor);
    }
    void Clear()
    {
        auto itens = std::exchange(m_itens, {});
        m_ordenadas.reset();
        for (auto it = itens.begin(); it != itens.end(); ++it)
            liberar(it.value());
    }

    // The keys in ascending order.
    const QStringList &Keys() const
    {
        if (!m_ordenadas) {
            m_ordenadas = std::make_unique<QStringList>(dicionario_detalhe::chavesOrdenadas(m_itens.keys()));
            ++m_ordenacoes;
        }
        return *m_ordenadas;
    }
    const QString &GetItemKey(qsizetype indice) const
    {
        const QStringList &chaves = Keys();
        if (indice < 0 || indice >= chaves.size())
            dicionario_detalhe::erroIndice(indice, chaves.size());
        return chaves.at(indice);
    }
    ValueType GetItemValue(qsizetype indice) const { return m_itens.value(GetItemKey(indice)); }

    // How many times the sorted key list was built (tests watch it).
    int OrdenacoesFeitas() const noexcept { return m_ordenacoes; }

private:
    void liberar(ValueType valor)
    {
        if constexpr (ValorObjeto) {
            if (m_donoValores)
                delete valor;
        } else {
            (void)valor;
        }
    }

    QHash<QString, ValueType> m_itens;
    mutable std::unique_ptr<QStringList> m_ordenadas;
    mutable int m_ordenacoes = 0;
    bool m_donoValores;
};

} // namespace zorv
