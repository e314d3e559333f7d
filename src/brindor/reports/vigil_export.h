#pragma once

#include "src/brindor/protocol/protocol_file.h"

#include <QString>

#include <optional>
#include <string>
#include <vector>

// The export of a protocol's user-saved points as a unit profile of the monitoring system VIGIL
// (".wlp"): the prefix, the pairs level:litres:level:litres..., the suffix, on one line in the
// Windows-1251 code page.
namespace brindor {

inline constexpr const char* kVigilExtension = ".wlp";

// With these the file is one JSON document whose field "d" holds "|" and the pairs.
extern const QString kDefaultVigilPrefix;
extern const QString kDefaultVigilSuffix;

struct VigilOptions {
    QString prefix = kDefaultVigilPrefix;
    QString suffix = kDefaultVigilSuffix;
    bool integerMode = false;  // the level code as it is, not in thousands
};

// The pairs of the user-saved points that read, in index order. The level is the code N, in
// thousands with three decimals unless in integer mode; the litres are the whole part of the number
// read, in any of its forms (0012,50, 12,5 and 12.5 all give 12).
std::string vigilPairs(const std::vector<StoredPoint>& points, bool integerMode);

// The file's bytes; nothing when the prefix or the suffix holds a character the code page has no
// form for.
std::optional<std::string> vigilFile(const std::vector<StoredPoint>& points, const VigilOptions& options);

// The name chosen with ".wlp" appended when it does not end in it already.
QString vigilFileName(const QString& chosen);

}  // namespace brindor
