#pragma once

#include <QSet>
#include <QString>

#include <optional>

// The photo and video extensions the device gallery lists, lower case and without the dot.
namespace MediaExtensions {
const QSet<QString>& images();
const QSet<QString>& videos();
// The extension of the path's base name (after its last dot, a leading dot starts none), lower case,
// when it is a supported one.
std::optional<QString> normalized(const QString& path);
bool isVideo(const QString& extension);
} // namespace MediaExtensions
