#include "platform/db/TSQLMGR.h"

#include <vector>

namespace zorv {

namespace {

// A small pool per thread: a connection belongs to its thread, and so does
// every manager working on it.
struct Pool {
    std::vector<TSQLMGR *> free;
    ~Pool()
    {
        for (TSQLMGR *m : free)
            delete m;
    }
};

Pool &pool()
{
    thread_local Pool p;
    return p;
}

constexpr std::size_t kMaxPooled = 8;

} // namespace

TSQLMGR::TSQLMGR(QObject *owner) : TDAOFactory(owner, QString(), QStringLiteral("SQLMGR"), QString()) {}

TSQLMGR *TSQLMGR::getSQLMgr_do_Pool()
{
    Pool &p = pool();
    if (!p.free.empty()) {
        TSQLMGR *m = p.free.back();
        p.free.pop_back();
        return m;
    }
    return new TSQLMGR(nullptr);
}

void TSQLMGR::devolveSQLMgr_Pool(TSQLMGR *mgr)
{
    if (!mgr)
        return;
    mgr->Close();
    mgr->SetConnection(nullptr);
    Pool &p = pool();
    if (p.free.size() >= kMaxPooled || mgr->parent())
        delete mgr;
    else
        p.free.push_back(mgr);
}

int TSQLMGR::poolSize() { return static_cast<int>(pool().free.size()); }

} // namespace zorv
