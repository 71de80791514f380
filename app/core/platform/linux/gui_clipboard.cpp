/*
 * Passes text straight to and from Qt's clipboard, which needs a running QGuiApplication.
 */
#include "core/platform/linux/gui_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

void GuiClipboard::setText(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
}

QString GuiClipboard::text() const {
    return QGuiApplication::clipboard()->text();
}
