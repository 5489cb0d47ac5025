/*
 * Counts the bytes that pass in m_done and compares them with m_limit, so a read or write is cut
 * short at the limit and the next one is refused. A refusal sets m_failed, which makes later calls
 * fail too.
 */
#include "tests/support/FailingDevice.h"

#include <algorithm>
#include <cstring>

namespace zorv::test {

FailingDevice::FailingDevice(qint64 limit, QString error) : m_limit(limit), m_error(std::move(error))
{
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

FailingDevice::FailingDevice(QByteArray data, qint64 limit, QString error)
    : m_data(std::move(data)), m_limit(limit), m_error(std::move(error))
{
    // Unbuffered keeps QIODevice from reading ahead, so m_done follows what the caller asked for.
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

qint64 FailingDevice::bytesAvailable() const
{
    if (!(openMode() & QIODevice::ReadOnly))
        return 0;
    const qint64 end = m_limit < 0 ? m_data.size() : std::min<qint64>(m_limit, m_data.size());
    return std::max<qint64>(0, end - m_done) + QIODevice::bytesAvailable();
}

qint64 FailingDevice::refuse()
{
    m_failed = true;
    setErrorString(m_error);
    return -1;
}

qint64 FailingDevice::readData(char *data, qint64 maxSize)
{
    if (m_failed)
        return -1;
    const qint64 left = m_data.size() - m_done;
    // A limit at or beyond the data never causes a failure: 10 bytes with limit 10 end normally,
    // with m_failed still false.
    if (m_limit < 0 || m_limit >= m_data.size()) {
        if (left == 0)
            return -1;   // the real end
    } else if (m_done >= m_limit) {
        return maxSize > 0 ? refuse() : 0;
    }
    qint64 n = std::min(maxSize, left);
    if (m_limit >= 0)
        n = std::min(n, m_limit - m_done);
    std::memcpy(data, m_data.constData() + m_done, size_t(n));
    m_done += n;
    return n;
}

qint64 FailingDevice::writeData(const char *data, qint64 len)
{
    if (m_failed || m_done >= m_limit)
        return len > 0 ? refuse() : 0;
    // With limit 5 and 3 bytes done, a 4-byte write stores 2 and returns 2.
    const qint64 n = std::min(len, m_limit - m_done);
    m_data.append(data, n);
    m_done += n;
    return n;
}

} // namespace zorv::test
