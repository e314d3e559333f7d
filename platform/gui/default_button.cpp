/*
 * Marks the button as default and adds window-wide shortcuts for both Enter keys, which click it
 * only while it is visible and enabled.
 */
#include "platform/gui/default_button.h"

#include <QPushButton>
#include <QShortcut>

namespace platform {

void pressOnEnter(QWidget* window, QPushButton* button)
{
    button->setDefault(true);
    for (const auto key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* enter = new QShortcut(QKeySequence(key), window);
        QObject::connect(enter, &QShortcut::activated, button, [button] {
            if (button->isVisible() && button->isEnabled())
                button->click();
        });
    }
}

}  // namespace platform
