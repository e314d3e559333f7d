#include "src/quarvel/devices/core/write_tally.h"

#include "src/quarvel/lang/caption_numbers.h"
#include "src/quarvel/lang/caption_table.h"

#include <QStringList>

#include <algorithm>

namespace quarvel {

bool WriteTally::Note(bool acknowledged, std::initializer_list<int> setting)
{
    if (acknowledged)
        return true;
    for (int entry : setting)
        if (std::find(unwritten_.begin(), unwritten_.end(), entry) == unwritten_.end())
            unwritten_.insert(std::upper_bound(unwritten_.begin(), unwritten_.end(), entry), entry);
    return false;
}

int WriteTally::Message() const { return AllWritten() ? caption::kParametersSaved : caption::kReadWriteError; }

QString WriteMessageText(int entry, const std::vector<int>& unwritten)
{
    if (unwritten.empty())
        return CaptionText(entry);
    QStringList names;
    for (int name : unwritten)
        names << CaptionText(name).trimmed();
    return CaptionText(entry) + QStringLiteral("\n\n") + names.join(QLatin1Char('\n'));
}

}  // namespace quarvel
