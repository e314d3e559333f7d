#pragma once

#include "platform/gui/named.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QSpinBox>
#include <QSignalBlocker>

// Small makers and setters the pages share.
namespace brindor {

// An edit that shows a value and takes no typing.
inline QLineEdit* readout(const char* name)
{
    auto* edit = platform::named<QLineEdit>(name);
    edit->setReadOnly(true);
    return edit;
}

// A spin edit that takes 0 to `maximum`.
inline QSpinBox* spinEdit(const char* name, int maximum)
{
    auto* box = platform::named<QSpinBox>(name);
    box->setRange(0, maximum);
    return box;
}

// A check box or button set without running its handler.
inline void setQuietly(QAbstractButton* button, bool on)
{
    const QSignalBlocker quiet(button);
    button->setChecked(on);
}

}  // namespace brindor
