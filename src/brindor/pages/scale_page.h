#pragma once

#include <QWidget>

namespace brindor {

// TabSheet5: the scale-setting page of firmware 5.
class ScalePage : public QWidget {
    Q_OBJECT
public:
    explicit ScalePage(QWidget* parent = nullptr);
};

}  // namespace brindor
