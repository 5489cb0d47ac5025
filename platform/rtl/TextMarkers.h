#pragma once
// The two markers of message and caption texts.
//
//  "^" before a word keeps that word's capitals as written ("^CNPJ",
//      "^ECD"). It covers the word that follows it: letters, digits and '_',
//      with '.' and '-' inside the word ("^1.1.01-5") but not at its end
//      ("^CNPJ." marks "CNPJ"; the '.' stays plain text). A "^" followed by
//      no word, or doubled ("^^ECD"), is simply removed.
//  "~" encloses a value inserted into a message ("Conta ~1.1.01~ inexistente").
//      The value runs to the next "~" and is taken as written ("^" inside
//      it is dropped). "~~" is an empty value and shows nothing. An
//      unmatched "~" is dropped and the rest of the text is plain.
//
// Whatever the structure, the shown text is the text with every "^" and "~"
// removed: interpretMarkers(t) == removeMarkers(t).

#include <QString>

#include <vector>

namespace zorv {

enum class MarkedRunKind { Plain, KeepCase, Value };

struct MarkedRun {
    QString text;
    MarkedRunKind kind = MarkedRunKind::Plain;

    friend bool operator==(const MarkedRun &, const MarkedRun &) = default;
};

// Every "^" and "~" taken out: the raw text for the audit log, files and comparisons.
QString removeMarkers(const QString &text);
// The text as a dialog or label shows it.
QString interpretMarkers(const QString &text);
// The text split into runs, so a dialog can emphasise values. Runs are never
// empty, and two neighbouring plain runs are joined into one.
std::vector<MarkedRun> parseMarkers(const QString &text);
// Encloses a value in "~" for insertion into a message. Markers inside the
// value are taken out first, so a value can never close the enclosure early.
QString markValue(const QString &value);

} // namespace zorv
