#pragma once

#include <QWidget>

class QToolButton;

namespace brindor {

// A spin button without an edit of its own: two arrow buttons that step a position within a range
// (an edit beside it shows the value). The Up and Down keys step it too while it has the focus.
class UpDown : public QWidget {
    Q_OBJECT
public:
    UpDown(int minimum, int maximum, int increment = 1, QWidget* parent = nullptr);

    int position() const { return position_; }
    // Sets the position within the range without signalling.
    void setPosition(int position);

signals:
    // The fitter stepped the position (also at an end of the range, where it stays).
    void clicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void step(int direction);

    QToolButton* up_;
    QToolButton* down_;
    int minimum_;
    int maximum_;
    int increment_;
    int position_;
};

}  // namespace brindor
