/*
 * Renders both optional types as newly allocated C strings for test output, writing "(absent)" for
 * no value.
 */
#include "domain/global_gallery/compact_optional.h"

#include <QByteArray>

char* toString(const OptionalNumber& value) {
    return value ? qstrdup(QByteArray::number(*value).constData()) : qstrdup("(absent)");
}

char* toString(const OptionalText& value) {
    return value ? qstrdup(value->toUtf8().constData()) : qstrdup("(absent)");
}
