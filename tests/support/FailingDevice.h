#pragma once
// A device that works until a number of bytes have gone through it and then
// fails every further read or write, as a full disk or a broken network
// share does: the call returns -1 and errorString() says "disco cheio" (or
// the text given). A write that crosses the limit is accepted up to it (a
// short write), so writers must also cope with partial writes.
//
// As a sink (write) it keeps what it accepted (data()); as a source (read)
// it hands out the given bytes until the limit. It opens itself in the mode
// it is built for and is sequential, like a pipe: a writer cannot seek back.

#include <QByteArray>
#include <QIODevice>
#include <QString>

namespace zorv::test {

class FailingDevice : public QIODevice {
public:
    // A sink that accepts `limit` bytes.
    explicit FailingDevice(qint64 limit, QString error = QStringLiteral("disco cheio"));
    // A source over `data` that hands out `limit` bytes of it (all of it when
    // limit is negative, and then reports the end normally).
    FailingDevice(QByteArray data, qint64 limit, QString error = QStringLiteral("disco cheio"));

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;

    // Bytes that went through before the failure (or so far).
    qint64 transferred() const { return m_done; }
    // The bytes a sink accepted.
    const QByteArray &data() const { return m_data; }
    // Whether a read or write has been refused.
    bool hasFailed() const { return m_failed; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 len) override;

private:
    qint64 refuse();

    QByteArray m_data;
    qint64 m_limit;
    qint64 m_done = 0;
    QString m_error;
    bool m_failed = false;
};

} // namespace zorv::test
