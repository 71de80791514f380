/*
 * Turns the build's request-log setting into one Qt category filter rule and installs it for the
 * whole process.
 */
#include "core/services/logging_rules.h"

#include "build_config.h"

#include <QLoggingCategory>

namespace LoggingRules {

QString defaults(bool requestLog) {
    return requestLog ? QStringLiteral("quillane.http.debug=true") : QStringLiteral("quillane.http.debug=false");
}

void applyDefaults() {
    QLoggingCategory::setFilterRules(defaults(QUILLANE_REQUEST_LOG_DEFAULT));
}

} // namespace LoggingRules
