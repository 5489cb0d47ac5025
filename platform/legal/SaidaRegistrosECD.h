#pragma once
// Where the parts of the ECD writer put their records. The writer owns the
// line form (bars, CR LF, the Latin-1 mapping of characters the layout does
// not take, the counts of block 9); a part only says which register and
// which field texts, already in the layout's form (CampoECD's amounts and
// dates).

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace zorv {

class SaidaRegistrosECD {
public:
    virtual ~SaidaRegistrosECD() = default;
    // One record: the register ("J100") and its fields after REG. Control
    // characters and "|" inside a text are replaced by the writer.
    virtual void registro(const QString &reg, const QStringList &campos) = 0;
    // A J800/J801 record: the fields before ARQ_RTF, the RTF bytes as they
    // are (they may span lines; "|" is written as \'7c) and the end marker
    // ("J800FIM"), which the writer writes as the record's last field.
    virtual void registroRtf(const QString &reg, const QStringList &camposAntes,
                             const QByteArray &rtf, const QString &marcaFim) = 0;
};

} // namespace zorv
