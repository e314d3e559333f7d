#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace quarvel {

// The masked number edits of the device windows: a real number in a fixed layout of digits around a
// point, where a digit position left empty reads as a blank. Showing clamps the value to the edit's
// range and right-aligns the fixed-point text with leading blanks in that layout; parsing takes
// every blank as 0 and joins the digits before and after the point into one integer. The edits
// show and take the number as it is written, without the blanks, and lay it out for the parse.
struct MaskedNumberFormat {
    int length;      // the edit's characters, the point included
    int decimals;
    double maximum;  // the lowest value shown is 0 unless `signedValue`
    bool signedValue;
};

// The thermo-compensation coefficient edit (meKoeffTermoComp): sign or blank, digit, '.', three
// digits, in % per degree Celsius; the sensor keeps 1/10000 % per degree, at most +-30000.
inline constexpr int16_t kCoefficientLimit = 30000;
inline constexpr MaskedNumberFormat kCoefficientFormat {6, 3, 3.0, true};
// The KW engineering view's edits: the zero-length capacitance of a probe type in pF (MaskEdit1),
// the fuel's relative permittivity (MaskEdit2) and the azimuth in degrees (MaskEdit3).
inline constexpr MaskedNumberFormat kZeroCapacitanceFormat {7, 4, 99.9999, false};
inline constexpr MaskedNumberFormat kPermittivityFormat {5, 2, 99.99, false};
inline constexpr MaskedNumberFormat kAzimuthFormat {5, 1, 360.0, false};

// What an edit of the format keeps of a text typed or set: a comma taken as the point, the blanks
// around it dropped, and the point put in after a full integer part, where the layout would have
// skipped over it ("3595" as "359.5"). Nothing when the text does not fit the format: more digits
// before the point than the layout holds (a sign taking the first position where the value is
// signed), more than its decimals after it, or any other character.
std::optional<QString> writtenMaskedNumber(const MaskedNumberFormat& format, const QString& typed);
// A text as written laid out in the format: the integer part right-aligned before the point, a
// sign in the first position, the fraction filled out with blanks ("2.1" as " 2.10", "5" as
// " 5.  "). Text that does not fit is given back as it is.
QString maskedLayout(const MaskedNumberFormat& format, const QString& written);

// The value clamped to the format's range (a value that is no number shows as 0) in fixed point.
QString showMaskedNumber(const MaskedNumberFormat& format, double value);
// The digits of the text as one integer, blanks read as 0, the point left out and the fraction cut
// to `fractionDigits`; a leading sign is kept. Text that is no number gives nothing, never 0.
std::optional<long long> maskedDigits(const QString& text, int fractionDigits);

// ShowTermoCoeff: the value clamped to +-30000 as three decimals ("-0.140", " 3.000").
QString ShowTermoCoeff(int value);
// ReadTermoCoeff: integer part and fraction (at most four digits) read together as a number times
// 10, clamped to +-30000.
std::optional<int16_t> ReadTermoCoeff(const QString& text);

// The KW engineering view's three edits; each parse divides the joined digits by 10 to the power
// of its decimals (10000, 100, 10).
QString ShowZeroCapacitance(double value);
std::optional<float> ParseZeroCapacitance(const QString& text);
QString ShowPermittivity(double value);
std::optional<float> ParsePermittivity(const QString& text);
QString ShowAzimuth(double value);
std::optional<float> ParseAzimuth(const QString& text);

// The spin buttons beside those edits: the parsed value moved by one step and shown again, so a
// value never leaves its range. Text that is no number stays as it is.
QString stepMaskedNumber(const MaskedNumberFormat& format, const QString& text, double step);

}  // namespace quarvel
