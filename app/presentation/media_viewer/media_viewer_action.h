#pragma once

#include <QColor>
#include <QString>

#include <functional>
#include <optional>

// One action button of the viewer's bars. It captures the file it was built for: pressing it acts on
// that file even when the viewer has moved on.
struct MediaViewerAction {
    // Names the action ("favorite", "info" …) for tests and the views' object names.
    QString id;
    QString iconAsset;
    QString tooltip;
    bool isActive = false;
    std::optional<QColor> activeColor;
    bool isBusy = false;
    std::function<void()> onPressed;
    // Always placed in the more-actions sheet.
    bool isSecondary = false;
};
