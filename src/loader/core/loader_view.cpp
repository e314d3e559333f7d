/*
 * Formats the percentage of the status line and hands it with the text to the view.
 */
#include "src/loader/core/loader_view.h"

#include <cstdio>

namespace loader {

void LoaderShowProgress(LoaderView& view, const std::string& text, long total, long done)
{
    long percent = total == 0 ? 0 : done * 100 / total;
    if (percent > 100)
        percent = 100;
    char number[24];
    // At least two digits: 5 becomes "05%".
    std::snprintf(number, sizeof number, "%02ld%%", percent);
    view.showStatus(text, number);
}

}  // namespace loader
