#pragma once

#include <QString>

class QObject;

namespace platform {

// The caption of any control, whatever property its kind shows it in, so that language files and
// caption tables can name a control alone: an action's or button's text, a menu's or group's
// title, a label's text, a tab page's tab text.
void setControlCaption(QObject* control, const QString& text);

}  // namespace platform
