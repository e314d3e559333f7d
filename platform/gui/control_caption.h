#pragma once

#include <QString>

class QObject;

namespace platform {

// The caption of any control, as the original forms set it by one property: an action's or
// button's text, a menu's or group's title, a label's text, a tab page's tab text.
void setControlCaption(QObject* control, const QString& text);

}  // namespace platform
