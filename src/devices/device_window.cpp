#include "device_window.h"

#include <QTabWidget>
#include <QVBoxLayout>

DeviceWindow::DeviceWindow(const char* className, QWidget* parent) : QWidget(parent)
{
    setObjectName(QString::fromLatin1(className));
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PageControl1);
}
