#pragma once

#include <QString>

// The text of a catalogue key in the user's language. Code without a view context (the HTTP error
// mapping) reads its texts through this one function. An unknown key gives the key itself.
QString errorText(const QString& key);
