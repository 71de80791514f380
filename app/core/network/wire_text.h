#pragma once

#include <QByteArray>
#include <QString>
#include <QUrlQuery>

// How numbers and texts are written into request bodies and queries.
namespace WireText {

// The shortest decimal text that reads back as the same number; a whole number carries ".0"
// (52 is written 52.0, 100000 as 100000.0 rather than 1e+05).
QByteArray realNumber(double value);

// Adds the pair to the query with every reserved character of the value percent-encoded, "+" and
// "&" included: QUrlQuery leaves a "+" as it is, which servers read as a blank.
void addEncoded(QUrlQuery& query, const QString& key, const QString& value);

} // namespace WireText
