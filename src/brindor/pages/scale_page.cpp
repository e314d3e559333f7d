#include "scale_page.h"

namespace brindor {

ScalePage::ScalePage(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("TabSheet5")); }

}  // namespace brindor
