/*
 * Collects the message-table entries of settings whose writes went unacknowledged and turns the
 * tally into the message shown after an action.
 */
#include "src/quarvel/devices/core/write_tally.h"

#include "src/quarvel/lang/caption_numbers.h"
#include "src/quarvel/lang/caption_table.h"

#include <QStringList>

#include <algorithm>

namespace quarvel {

bool WriteTally::note(bool acknowledged, std::initializer_list<int> setting)
{
    if (acknowledged)
        return true;
    for (int entry : setting)
        if (std::find(unwritten_.begin(), unwritten_.end(), entry) == unwritten_.end())
            unwritten_.insert(std::upper_bound(unwritten_.begin(), unwritten_.end(), entry), entry);
    return false;
}

int WriteTally::message() const { return allWritten() ? caption::kParametersSaved : caption::kReadWriteError; }

QString writeMessageText(int entry, const std::vector<int>& unwritten)
{
    // With nothing unwritten the entry's text stands alone, with no trailing blank line.
    if (unwritten.empty())
        return captionText(entry);
    QStringList names;
    for (int name : unwritten)
        names << captionText(name).trimmed();
    return captionText(entry) + QStringLiteral("\n\n") + names.join(QLatin1Char('\n'));
}

}  // namespace quarvel
