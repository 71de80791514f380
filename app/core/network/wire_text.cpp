#include "core/network/wire_text.h"

#include <QLocale>
#include <QUrl>

#include <cmath>

namespace WireText {

QByteArray realNumber(double value) {
    // Whole numbers in the range where every integer is exact are written out in full.
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15)
        return QByteArray::number(value, 'f', 0) + ".0";
    return QByteArray::number(value, 'g', QLocale::FloatingPointShortest);
}

void addEncoded(QUrlQuery& query, const QString& key, const QString& value) {
    // QUrlQuery keeps an encoded "%2B" or "%26" as it is, and decodes and re-encodes the rest.
    query.addQueryItem(QString::fromLatin1(QUrl::toPercentEncoding(key)),
                       QString::fromLatin1(QUrl::toPercentEncoding(value)));
}

} // namespace WireText
