#pragma once

#include "src/quarvel/record/calibration_protocol.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <string>
#include <vector>


namespace fixture {

// The message table in English, as ApplyLanguage leaves it.
void useEnglishCaptions();

// A KT 0800 record of three points (codes 100, 200, 300 in the normal table, 1000, 2000, 3000 in
// the stretched one; 10, 20.5, 30.25 litres), RowCount 3 as in memory, stretching off.
std::unique_ptr<quarvel::CalibrationProtocol> threePoints();

// A record with n points, each field of each row distinct.
std::unique_ptr<quarvel::CalibrationProtocol> points(size_t n);

std::vector<uint8_t> readBytes(const std::string& path);
void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes);

// UTF-16LE bytes of a text, without a byte-order mark.
QByteArray utf16le(const QString& text);

}  // namespace fixture
