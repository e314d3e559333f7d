#pragma once

#include <QString>

#include <array>
#include <cstddef>
#include <optional>

namespace quarvel {

// Quarvel's registry store: ~/.config/Norvik/Quarvel.ini (XDG_CONFIG_HOME honoured at every call).
QString settingsFilePath();

// The marks of a radio group of menu items after stored values are set in order: a stored true
// marks its item and unmarks the others, a stored false unmarks its item, an absent value leaves
// it. A group left without a mark gets its fallback item marked, so a choice always stands.
template <size_t N>
std::array<bool, N> radioMarksAfterLoad(std::array<bool, N> marks, const std::array<std::optional<bool>, N>& stored,
                                        size_t fallback)
{
    for (size_t i = 0; i < N; ++i) {
        if (!stored[i])
            continue;
        if (*stored[i])
            marks.fill(false);
        marks[i] = *stored[i];
    }
    bool any = false;
    for (bool mark : marks)
        any = any || mark;
    if (!any)
        marks[fallback] = true;
    return marks;
}

}  // namespace quarvel
