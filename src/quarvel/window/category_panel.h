#pragma once

#include <QGroupBox>

class QToolButton;
class QVBoxLayout;

namespace quarvel {

// A panel of the main window's left column: a titled box whose contents fold away under its title
// (the arrow at the top right, or a click on the title, folds and unfolds it).
class CategoryPanel : public QGroupBox {
    Q_OBJECT
public:
    CategoryPanel(const char* name, QWidget* parent);

    // The panel's contents go into this layout.
    QVBoxLayout* contents() const { return contentsLayout_; }

    bool collapsed() const { return collapsed_; }
    void setCollapsed(bool collapsed);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* contents_;
    QVBoxLayout* contentsLayout_;
    QToolButton* arrow_;
    bool collapsed_ = false;
};

}  // namespace quarvel
