#pragma once
// The invariant every test that writes entries ends with: the kept balances
// of every company equal a rebuild from its entries. A writer that bypasses
// the entry manager (or forgets a balance) fails the test that used it.
//
//     void TearDown() override { zorv::ConfereSaldos(conn()); … }

#include "platform/db/Connection.h"

#include <QStringList>

namespace zorv {

// The differences of every company that has entries or kept balances, as
// the verify command words them; empty when they agree (or the database has
// no entry tables).
QStringList DiferencasSaldos(Connection &c);

// Adds one test failure listing the differences, when there are any.
void ConfereSaldos(Connection &c);

} // namespace zorv
