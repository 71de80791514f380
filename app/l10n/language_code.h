#pragma once

#include <QString>

namespace LanguageCode {
// The language code in canonical form: trimmed, lower case, deprecated language subtags replaced by
// their current ones ("iw" -> "he", "in" -> "id", "ji" -> "yi", "jw" -> "jv", "mo" -> "ro").
QString canonical(const QString& code);
} // namespace LanguageCode
