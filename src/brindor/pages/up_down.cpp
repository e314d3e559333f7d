/*
 * Steps an integer position, clamped to [minimum, maximum], by the increment from either arrow
 * button or the Up and Down keys, and emits clicked after every step.
 */
#include "src/brindor/pages/up_down.h"

#include <QKeyEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace brindor {

UpDown::UpDown(int minimum, int maximum, int increment, QWidget* parent)
    : QWidget(parent), minimum_(minimum), maximum_(maximum), increment_(increment), position_(minimum)
{
    setFocusPolicy(Qt::StrongFocus);
    // Its arrows stay together beside their edit however tall the row it sits in.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    up_ = new QToolButton(this);
    up_->setArrowType(Qt::UpArrow);
    down_ = new QToolButton(this);
    down_->setArrowType(Qt::DownArrow);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (QToolButton* b : {up_, down_}) {
        // The buttons take no focus, so the widget keeps it and its key handler receives Up and
        // Down. Auto-repeat keeps stepping while a button is held.
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRepeat(true);
        b->setFixedSize(16, 11);
        column->addWidget(b);
    }
    connect(up_, &QToolButton::clicked, this, [this] { step(1); });
    connect(down_, &QToolButton::clicked, this, [this] { step(-1); });
}

// In a range of 0..10, setPosition(12) gives 10 and setPosition(-3) gives 0.
void UpDown::setPosition(int position) { position_ = std::clamp(position, minimum_, maximum_); }

void UpDown::step(int direction)
{
    // With increment 5 at position 8 of 0..10, an up step gives 10, not 13.
    setPosition(position_ + direction * increment_);
    emit clicked();
}

void UpDown::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Up)
        step(1);
    else if (event->key() == Qt::Key_Down)
        step(-1);
    else
        QWidget::keyPressEvent(event);
}

}  // namespace brindor
