#pragma once

#include <QString>

// The text of one entry of a zip file (an .xlsx part), read with unzip; empty when missing.
QString zipEntry(const QString& archive, const QString& entry);
