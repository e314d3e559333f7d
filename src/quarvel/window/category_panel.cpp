/*
 * A QGroupBox whose contents sit in an inner widget below a 20-pixel title strip. Collapsing hides
 * that widget and caps the box's height to the strip. The arrow button, or a left click in the
 * strip, toggles the fold, and resizeEvent keeps the arrow at the right edge.
 */
#include "src/quarvel/window/category_panel.h"

#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace quarvel {

namespace {

constexpr int kTitleHeight = 20;

}  // namespace

CategoryPanel::CategoryPanel(const char* name, QWidget* parent) : QGroupBox(parent)
{
    setObjectName(QString::fromLatin1(name));
    contents_ = new QWidget(this);
    contentsLayout_ = new QVBoxLayout(contents_);
    contentsLayout_->setContentsMargins(4, 2, 4, 4);
    auto* layout = new QVBoxLayout(this);
    // The top margin keeps the title strip free for the title and the arrow.
    layout->setContentsMargins(2, kTitleHeight, 2, 2);
    layout->addWidget(contents_);
    arrow_ = new QToolButton(this);
    arrow_->setAutoRaise(true);
    arrow_->setArrowType(Qt::UpArrow);
    arrow_->setFixedSize(16, 16);
    connect(arrow_, &QToolButton::clicked, this, [this] { setCollapsed(!collapsed_); });
    // Not capped at the size hint: a wrapped text needs the height its width gives it.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void CategoryPanel::setCollapsed(bool collapsed)
{
    collapsed_ = collapsed;
    contents_->setVisible(!collapsed);
    // Folded height is the strip plus the 2-pixel bottom margin, 22 pixels; unfolding lifts the
    // cap.
    setMaximumHeight(collapsed ? kTitleHeight + 2 : QWIDGETSIZE_MAX);
    arrow_->setArrowType(collapsed ? Qt::DownArrow : Qt::UpArrow);
}

void CategoryPanel::mouseReleaseEvent(QMouseEvent* event)
{
    // Only left-button releases within the top 20 pixels toggle; every release still reaches
    // QGroupBox.
    if (event->button() == Qt::LeftButton && event->position().y() < kTitleHeight)
        setCollapsed(!collapsed_);
    QGroupBox::mouseReleaseEvent(event);
}

void CategoryPanel::resizeEvent(QResizeEvent* event)
{
    QGroupBox::resizeEvent(event);
    // The arrow is placed after the base resize, 2 pixels from the right edge and 1 from the top.
    arrow_->move(width() - arrow_->width() - 2, 1);
}

}  // namespace quarvel
