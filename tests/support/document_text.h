#pragma once

#include <QString>

namespace testsupport {

// The text of one entry of a zip file (an .xlsx or .odt part), read with unzip; empty when missing.
QString zipEntry(const QString& archive, const QString& entry);

// The text of a PDF as pdftotext reads it; empty when it cannot.
QString pdfText(const QString& path);

}  // namespace testsupport
