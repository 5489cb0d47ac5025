/*
 * Stores screen parameters as variant slots and reads them back by index, beside small date and
 * Boolean text helpers. Every reader goes through at(), which turns a bad index into nil, so
 * receivers can probe optional parameters without checking Count() first. Owned objects sit behind
 * a cell shared by all copies of a list, which lets Take() empty the slot for each of them.
 */
#include "platform/rtl/ListaObj.h"

#include "platform/rtl/Periods.h"

namespace zorv {

// Unlike the two functions below, this one lets lastDayOfMonth throw std::invalid_argument for a
// month such as 202413.
QDate TDateTime_QZM::GetDataUltimoDia(QObject *, int anoMes) { return lastDayOfMonth(anoMes); }

QDate TDateTime_QZM::GetDataPrimeiroDia(int anoMes) { return isValidAnoMes(anoMes) ? firstDayOfMonth(anoMes) : QDate(); }

QDate TDateTime_QZM::GetUltimoDiaData(int anoMes) { return isValidAnoMes(anoMes) ? lastDayOfMonth(anoMes) : QDate(); }

QString TBoolean_QZM::BoolToStrBD(bool valor) { return valor ? QStringLiteral("TRUE") : QStringLiteral("FALSE"); }

QString TBoolean_QZM::BoolToStrQZM(bool valor) { return valor ? QStringLiteral("Sim") : QStringLiteral("Não"); }

QString BoolToStrQZM(bool valor) { return TBoolean_QZM::BoolToStrQZM(valor); }

bool TBoolean_QZM::StrBDToBool(const QString &texto) { return texto.trimmed().compare(u"TRUE", Qt::CaseInsensitive) == 0; }

QString TDateTime_QZM::GetRefComBarras(int anoMes) { return refComBarras(anoMes); }

TListaObj &TListaObj::AddOwned(QObject *obj)
{
    if (!obj)
        return AddNil();
    // Checked before the slot is made, so a refused object still belongs to the caller.
    if (obj->parent())
        throw std::invalid_argument("TListaObj: um objeto com dono não pode ser entregue à lista; use AddRef.");
    // Copying a list copies the outer shared_ptr, not the object; the inner unique_ptr is the
    // single owner.
    m_slots.emplace_back(Owned{std::make_shared<std::unique_ptr<QObject>>(obj)});
    return *this;
}

TListaObj &TListaObj::AddRef(QObject *obj)
{
    if (!obj)
        return AddNil();
    m_slots.emplace_back(QPointer<QObject>(obj));
    return *this;
}

TListaObj &TListaObj::AddInteger(qint64 value)
{
    m_slots.emplace_back(value);
    return *this;
}

TListaObj &TListaObj::AddNil()
{
    m_slots.emplace_back(std::monostate{});
    return *this;
}

const TListaObj::Slot &TListaObj::at(int i) const
{
    // Static because a reference is returned and must outlive the call.
    static const Slot nil{std::monostate{}};
    if (i < 0 || i >= Count())
        return nil;
    return m_slots[static_cast<std::size_t>(i)];
}

TListaObj::SlotKind TListaObj::Kind(int i) const
{
    const Slot &s = at(i);
    // The stored alternative alone is not enough: a slot emptied by Take() is still Owned and a
    // destroyed reference is still a QPointer, yet both must report Nil.
    if (std::holds_alternative<Owned>(s))
        return std::get<Owned>(s).obj && *std::get<Owned>(s).obj ? SlotKind::Owned : SlotKind::Nil;
    if (std::holds_alternative<QPointer<QObject>>(s))
        return std::get<QPointer<QObject>>(s) ? SlotKind::Reference : SlotKind::Nil;
    if (std::holds_alternative<qint64>(s))
        return SlotKind::Integer;
    return SlotKind::Nil;
}

bool TListaObj::IsNil(int i) const { return Kind(i) == SlotKind::Nil; }

QObject *TListaObj::Obj(int i) const
{
    const Slot &s = at(i);
    if (const auto *o = std::get_if<Owned>(&s))
        return o->obj ? o->obj->get() : nullptr;
    if (const auto *r = std::get_if<QPointer<QObject>>(&s))
        return r->data();
    return nullptr;
}

qint64 TListaObj::Integer(int i) const
{
    const Slot &s = at(i);
    if (const auto *v = std::get_if<qint64>(&s))
        return *v;
    // The cast also accepts classes derived from TInteger_QZM. Other contents give 0, so a caller
    // that must tell a real zero from a missing value has to ask Kind().
    if (const auto *box = qobject_cast<TInteger_QZM *>(Obj(i)))
        return box->GetValor();
    return 0;
}

std::unique_ptr<QObject> TListaObj::Take(int i)
{
    if (i < 0 || i >= Count())
        return nullptr;
    // Moving out leaves null in the shared cell. The slot itself stays, so later indexes do not
    // shift; references and integers are left untouched.
    if (auto *o = std::get_if<Owned>(&m_slots[static_cast<std::size_t>(i)]))
        return o->obj ? std::move(*o->obj) : nullptr;
    return nullptr;
}

} // namespace zorv
