#pragma once
// TArrayOfArrayOfString: a list of rows of texts, as the framework hands out
// small fixed catalogues (the referential plans: one row per plan, element 1
// its name). TArrayOfArrayOfString_QZM boxes one for a slot of a parameter
// array (TListaObj), which carries objects.

#include <QList>
#include <QObject>
#include <QStringList>

namespace zorv {

using TArrayOfString = QStringList;
using TArrayOfArrayOfString = QList<QStringList>;

class TArrayOfArrayOfString_QZM : public QObject {
    Q_OBJECT
public:
    explicit TArrayOfArrayOfString_QZM(TArrayOfArrayOfString valor = {}, QObject *parent = nullptr)
        : QObject(parent), FValor(std::move(valor))
    {
    }
    const TArrayOfArrayOfString &GetValor() const { return FValor; }
    void SetValor(const TArrayOfArrayOfString &v) { FValor = v; }

private:
    TArrayOfArrayOfString FValor;
};

} // namespace zorv
