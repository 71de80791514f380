/*
 * Declares a clipboard that keeps no text of its own.
 */
#pragma once

#include "core/platform/clipboard.h"

// The application's clipboard (QGuiApplication::clipboard).
class GuiClipboard : public IClipboard {
public:
    void setText(const QString& text) override;
    QString text() const override;
};
