#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace brindor {

// The about box: product name and version; OK and closing only hide it.
class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);

    QLabel* ProductName = nullptr;
    QLabel* Version = nullptr;
    QPushButton* OKButton = nullptr;
};

}  // namespace brindor
