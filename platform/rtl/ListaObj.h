#pragma once
// The parameter array a screen opened by class name receives (TListaObj) and
// the boxed values it carries.
//
// Ownership is explicit per slot:
//  - an owned object belongs to the list; copies of the list share it, and the
//    last copy frees it (so an opener that keeps its copy can read back a value
//    the receiver wrote into a box);
//  - a referenced object (a control, a screen, a manager) is never freed by the
//    list, and reads as null once it has been destroyed elsewhere;
//  - a plain integer, or nil.

#include "platform/rtl/Currency.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <stdexcept>
#include <variant>
#include <vector>

namespace zorv {

// ---- boxed values --------------------------------------------------------

class TInteger_QZM : public QObject {
    Q_OBJECT
public:
    explicit TInteger_QZM(qint64 valor = 0, QObject *parent = nullptr) : QObject(parent), FValor(valor) {}
    qint64 GetValor() const { return FValor; }
    void SetValor(qint64 v) { FValor = v; }

private:
    qint64 FValor;
};

class TInteger_Padrao_QZM : public TInteger_QZM {
    Q_OBJECT
public:
    using TInteger_QZM::TInteger_QZM;
};

class TString_QZM : public QObject {
    Q_OBJECT
public:
    explicit TString_QZM(QString valor = {}, QObject *parent = nullptr) : QObject(parent), FValor(std::move(valor)) {}
    QString GetValor() const { return FValor; }
    void SetValor(const QString &v) { FValor = v; }
    // The product's standard wording of a system keyword ("FISCAL",
    // "FINANCEIRO", "FOLHA", ...); prMinusculo: as it reads inside a
    // sentence. An unknown keyword comes back in the same case rule.
    static QString GetFormataTextoPadraoQZM(const QString &texto, bool prMinusculo);

private:
    QString FValor;
};

class TString_Padrao_QZM : public TString_QZM {
    Q_OBJECT
public:
    using TString_QZM::TString_QZM;
};

class TDateTime_QZM : public QObject {
    Q_OBJECT
public:
    explicit TDateTime_QZM(QDateTime valor = {}, QObject *parent = nullptr) : QObject(parent), FValor(std::move(valor)) {}
    explicit TDateTime_QZM(QDate data, QObject *parent = nullptr) : QObject(parent), FValor(data.startOfDay()) {}
    QDateTime GetValor() const { return FValor; }
    QDate GetData() const { return FValor.date(); }
    void SetValor(const QDateTime &v) { FValor = v; }
    void SetData(QDate d) { FValor = d.startOfDay(); }

    // The last day of a yyyymm month (the owner is kept for the callers' form).
    static QDate GetDataUltimoDia(QObject *owner, int anoMes);
    // The first and the last day of a yyyymm month; an invalid date for an
    // invalid month (a reference read from a parameter may be anything).
    static QDate GetDataPrimeiroDia(int anoMes);
    static QDate GetUltimoDiaData(int anoMes);
    // "mm/yyyy" of a yyyymm month.
    static QString GetRefComBarras(int anoMes);

private:
    QDateTime FValor;
};

// A Boolean, and the 'TRUE'/'FALSE' texts boolean columns keep.
class TBoolean_QZM : public QObject {
    Q_OBJECT
public:
    explicit TBoolean_QZM(bool valor = false, QObject *parent = nullptr) : QObject(parent), FValor(valor) {}
    bool GetValor() const { return FValor; }
    void SetValor(bool v) { FValor = v; }

    // 'TRUE' or 'FALSE'.
    static QString BoolToStrBD(bool valor);
    // "Sim" or "Não": a flag as the audit lines and the screens show it.
    static QString BoolToStrQZM(bool valor);
    // True for a text that reads TRUE in any case and with blanks around;
    // anything else (NULL, 'FALSE', 'F', '') is false.
    static bool StrBDToBool(const QString &texto);

private:
    bool FValor;
};

// "Sim" or "Não" (TBoolean_QZM::BoolToStrQZM as a plain function).
QString BoolToStrQZM(bool valor);

// A boxed amount; the framework's numeric helpers (TNumeric_QZM, among them
// GetExtenso, the amount in words) work on it as on any Currency.
class TNumeric_Padrao_QZM : public QObject, public TNumeric_QZM {
    Q_OBJECT
public:
    explicit TNumeric_Padrao_QZM(Currency valor = Currency(), QObject *parent = nullptr) : QObject(parent), FValor(valor) {}
    Currency GetValor() const { return FValor; }
    void SetValor(Currency v) { FValor = v; }

    using TNumeric_QZM::GetExtenso;
    QString GetExtenso() const { return GetExtenso(FValor); }

private:
    Currency FValor;
};

class TStringList_QZM : public QObject {
    Q_OBJECT
public:
    explicit TStringList_QZM(QStringList linhas = {}, QObject *parent = nullptr)
        : QObject(parent), FLinhas(std::move(linhas))
    {
    }
    QStringList &Linhas() { return FLinhas; }
    const QStringList &Linhas() const { return FLinhas; }
    int Count() const { return static_cast<int>(FLinhas.size()); }
    QString Strings(int i) const { return FLinhas.value(i); }

private:
    QStringList FLinhas;
};

// ---- the parameter array -------------------------------------------------

class TListaObj {
public:
    enum class SlotKind { Nil, Owned, Reference, Integer };

    TListaObj() = default;

    // The list takes the object. An object that already has a Qt parent is
    // refused: its parent would free it a second time.
    TListaObj &AddOwned(QObject *obj);
    template <class T, class... Args> T *AddNew(Args &&...args)
    {
        T *obj = new T(std::forward<Args>(args)...);
        AddOwned(obj);
        return obj;
    }
    // A control, screen or manager that stays its owner's.
    TListaObj &AddRef(QObject *obj);
    TListaObj &AddInteger(qint64 value);
    TListaObj &AddNil();

    int Count() const { return static_cast<int>(m_slots.size()); }
    bool IsEmpty() const { return m_slots.empty(); }
    SlotKind Kind(int i) const;
    bool IsNil(int i) const;

    // The object of slot i (owned or referenced), null for nil, integers,
    // destroyed references and indexes past the end.
    QObject *Obj(int i) const;
    template <class T> T *As(int i) const { return qobject_cast<T *>(Obj(i)); }
    // The integer of slot i; a boxed integer is read through as well.
    qint64 Integer(int i) const;

    // Hands an owned object over to the receiver, who frees it from then on;
    // the slot becomes nil in every copy of the list.
    std::unique_ptr<QObject> Take(int i);

private:
    struct Owned {
        std::shared_ptr<std::unique_ptr<QObject>> obj; // shared cell, so Take empties it for every copy
    };
    using Slot = std::variant<std::monostate, Owned, QPointer<QObject>, qint64>;
    const Slot &at(int i) const;
    std::vector<Slot> m_slots;
};

} // namespace zorv
