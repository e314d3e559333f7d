#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace quarvel {

// The thermo-compensation coefficient edit holds six characters: sign or blank, digit, '.', three
// digits, in % per degree Celsius; the sensor keeps 1/10000 % per degree.
inline constexpr int16_t kCoefficientLimit = 30000;
inline constexpr int kCoefficientTextLength = 6;

// ShowTermoCoeff: the value clamped to +-30000 as three decimals, right-aligned with leading
// blanks ("-0.140", " 3.000").
QString ShowTermoCoeff(int value);

// ReadTermoCoeff: the edit's text, blanks taken as 0, integer part and fraction (at most four
// digits) read together as a number times 10, clamped to +-30000. Text that is no number gives
// nothing, never 0.
std::optional<int16_t> ReadTermoCoeff(const QString& text);

}  // namespace quarvel
