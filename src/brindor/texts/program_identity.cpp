/*
 * Builds the main form's caption from the open protocol's path.
 */
#include "src/brindor/texts/program_identity.h"

namespace brindor {

QString mainCaption(const QString& protocolPath)
{
    if (protocolPath.isEmpty())
        return kProgramTitle + QLatin1Char(' ') + kVersionText;
    QString fileName;
    // A path of three characters or fewer gives empty brackets. With no slash, lastIndexOf yields
    // -1, so the whole path is kept; "C:/d/p1.prt" gives "p1.prt".
    if (protocolPath.size() > 3) {
        const qsizetype slash = std::max(protocolPath.lastIndexOf(QLatin1Char('/')),
                                         protocolPath.lastIndexOf(QLatin1Char('\\')));
        fileName = protocolPath.mid(slash + 1);
    }
    return kProgramTitle + QStringLiteral("    [") + fileName + QLatin1Char(']');
}

}  // namespace brindor
