#pragma once
// IRecebeRateios: a typing screen that takes back the cost-centre splits an
// apportionment viewer showed (the journal-entry screen, the template-entry
// screen). The viewer hands each side it showed on closing; the receiver
// keeps its own copy (TRateio::Assign).

#include "platform/accounting/TRateio.h"

namespace zorv {

class IRecebeRateios {
public:
    virtual ~IRecebeRateios() = default;
    virtual void setRateiosD(const TRateio &rateios) = 0;
    virtual void setRateiosC(const TRateio &rateios) = 0;
};

} // namespace zorv
