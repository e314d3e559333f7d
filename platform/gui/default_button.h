#pragma once

class QPushButton;
class QWidget;

namespace platform {

// Makes `button` the window's default button across its pages: Enter presses it wherever the
// focus is in the window, while the button is visible and enabled (a main window has no default
// button of its own).
void pressOnEnter(QWidget* window, QPushButton* button);

}  // namespace platform
