#include "device_window.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace quarvel {

DeviceWindow::DeviceWindow(DeviceWindowKind kind, QWidget* parent) : QWidget(parent), kind_(kind)
{
    setObjectName(QString::fromLatin1(deviceWindowRow(kind).className));
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PageControl1);
}

}  // namespace quarvel
