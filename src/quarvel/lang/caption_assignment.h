#pragma once

namespace quarvel::lang {

// A control of a window (by object name) and the message-table entry that becomes its caption.
struct CaptionAssignment {
    const char* control;
    int entry;
};

}  // namespace quarvel::lang
