#pragma once

#include <QString>

// The console's logging rules at start-up. The request log ("quillane.http" at debug level) writes
// a block for every request; a release build leaves it off, a development build on. Rules given in
// QT_LOGGING_RULES come after these and win: "quillane.http.debug=true" turns the log on anywhere.
namespace LoggingRules {

// The rules of a build that writes the request log or not.
QString defaults(bool requestLog);

// Applies the defaults of this build; called once, right after the application object exists.
void applyDefaults();

} // namespace LoggingRules
