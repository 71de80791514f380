#pragma once

#include <QVariant>

#include <optional>

// The family a QML value names: none for an absent, null, non-numeric or non-positive value (the
// personal space reads as 0, as WorkspaceScope.familyIdValue gives it).
inline std::optional<qint64> familyIdFromValue(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    bool ok = false;
    const qint64 id = value.toLongLong(&ok);
    if (!ok || id <= 0)
        return std::nullopt;
    return id;
}
