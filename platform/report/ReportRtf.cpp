/*
 * Turns a laid-out report into RTF by letting the engine push its table into an RtfTableWriter;
 * the file variant opens the target and hands it to the device variant.
 */
#include "platform/report/ReportRtf.h"

#include "platform/report/ReportEngine.h"
#include "platform/report/ReportExports.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace zorv {

void ExportaRTF(ReportEngine &engine, QIODevice &device, const QStringList &subtitulos)
{
    const QString titulo = engine.titleText();
    RtfTableWriter writer(device, titulo, engine.definition().negativeStyle, subtitulos);
    engine.exportTable(writer);
}

void ExportaRTF(ReportEngine &engine, const QString &fileName, const QStringList &subtitulos)
{
    const QString pasta = QFileInfo(fileName).absolutePath();
    // QSaveFile does not create folders, so the path is made first; mkpath also succeeds when it
    // already exists.
    if (!QDir().mkpath(pasta))
        throw EReport(QStringLiteral("Não foi possível criar a pasta \"%1\".").arg(QDir::toNativeSeparators(pasta)));
    QSaveFile arquivo(fileName);
    if (!arquivo.open(QIODevice::WriteOnly))
        throw EReport(QStringLiteral("Não foi possível criar o arquivo \"%1\": %2").arg(fileName, arquivo.errorString()));
    // An exception here skips commit(), and the QSaveFile then discards its temporary file.
    ExportaRTF(engine, arquivo, subtitulos);
    if (!arquivo.commit())
        throw EReport(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(fileName, arquivo.errorString()));
}

} // namespace zorv
