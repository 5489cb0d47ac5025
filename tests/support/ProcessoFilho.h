// The environment of a test binary started again by one of its own tests to
// run a single test in a second process: without the slice this run is, or
// the child might find its one test outside its slice and run nothing.
#pragma once

#include <QProcessEnvironment>

namespace zorv::test {

inline QProcessEnvironment ambienteProcessoFilho()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("GTEST_SHARD_INDEX"));
    env.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
    env.remove(QStringLiteral("GTEST_OUTPUT"));
    return env;
}

} // namespace zorv::test
