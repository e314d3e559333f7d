#pragma once

#include <QString>

// How Brindor names itself.
namespace brindor {

inline const QString kProgramTitle = QStringLiteral("Brindor");
inline const QString kVersionText = QStringLiteral("v.1.0.1.43");

// The main form's caption: the open protocol's file name in brackets, else the version.
QString mainCaption(const QString& protocolPath);

}  // namespace brindor
