/*
 * Splits marked text into runs and strips the markers from it. parseMarkers makes one pass from
 * left to right, gathers unmarked characters in a buffer and hands it to RunBuilder before each
 * marked run, so the runs come out in text order. interpretMarkers joins those runs again, while
 * removeMarkers just deletes the marker characters; both must give the same text, so a change to
 * the parsing has to drop nothing but markers.
 */
#include "platform/rtl/TextMarkers.h"

#include <utility>

namespace zorv {

namespace {

constexpr QChar kKeepCase = u'^';
constexpr QChar kValue = u'~';

bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

class RunBuilder {
public:
    void add(const QString &text, MarkedRunKind kind)
    {
        if (text.isEmpty())
            return;
        // An empty value leaves two plain pieces side by side: "a~~b" adds "a", drops the empty
        // value and joins "b" to give one run "ab".
        if (kind == MarkedRunKind::Plain && !m_runs.empty() && m_runs.back().kind == MarkedRunKind::Plain)
            m_runs.back().text += text;
        else
            m_runs.push_back({text, kind});
    }
    std::vector<MarkedRun> take() { return std::move(m_runs); }

private:
    std::vector<MarkedRun> m_runs;
};

} // namespace

QString removeMarkers(const QString &text)
{
    QString out = text;
    out.remove(kKeepCase);
    out.remove(kValue);
    return out;
}

QString interpretMarkers(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const MarkedRun &run : parseMarkers(text))
        out += run.text;
    return out;
}

std::vector<MarkedRun> parseMarkers(const QString &text)
{
    RunBuilder runs;
    QString plain;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text[i];
        if (c == kValue) {
            const qsizetype close = text.indexOf(kValue, i + 1);
            if (close < 0) {
                ++i; // unmatched: drop it, the rest reads as plain text
                continue;
            }
            runs.add(plain, MarkedRunKind::Plain);
            plain.clear();
            QString value = text.mid(i + 1, close - i - 1);
            value.remove(kKeepCase);
            runs.add(value, MarkedRunKind::Value);
            i = close + 1;
        } else if (c == kKeepCase) {
            qsizetype j = i + 1;
            while (j < n && text[j] == kKeepCase)
                ++j;
            // The word: letters, digits, '_', and '.' or '-' between two of those.
            qsizetype end = j;
            while (end < n) {
                if (isWordChar(text[end]))
                    ++end;
                else if ((text[end] == u'.' || text[end] == u'-') && end > j && end + 1 < n
                         && isWordChar(text[end + 1]))
                    ++end;
                else
                    break;
            }
            if (end > j) {
                runs.add(plain, MarkedRunKind::Plain);
                plain.clear();
                runs.add(text.mid(j, end - j), MarkedRunKind::KeepCase);
            }
            // With no word after the "^", end equals j: the markers are skipped and the plain
            // buffer is not flushed, so the text on both sides stays one run.
            i = end;
        } else {
            plain += c;
            ++i;
        }
    }
    runs.add(plain, MarkedRunKind::Plain);
    return runs.take();
}

QString markValue(const QString &value)
{
    return kValue + removeMarkers(value) + kValue;
}

} // namespace zorv
