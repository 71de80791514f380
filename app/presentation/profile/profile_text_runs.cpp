/*
 * Fills a text document through a cursor, in one run or in three: before the emphasis, the
 * emphasis, and after it. write() unwraps the Quick document and passes on to writeTo(), which
 * replaces whatever the document held.
 */
#include "presentation/profile/profile_text_runs.h"

#include <QQuickTextDocument>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

void ProfileTextRuns::write(QQuickTextDocument* target, const QString& text, const QString& emphasis,
                            const QColor& color, const QColor& emphasisColor, int emphasisWeight) const {
    if (target)
        writeTo(target->textDocument(), text, emphasis, color, emphasisColor, emphasisWeight);
}

void ProfileTextRuns::writeTo(QTextDocument* document, const QString& text, const QString& emphasis,
                              const QColor& color, const QColor& emphasisColor, int emphasisWeight) {
    if (!document)
        return;
    document->clear();
    QTextCursor cursor(document);
    QTextCharFormat plain;
    plain.setForeground(color);
    QTextCharFormat strong = plain;
    strong.setForeground(emphasisColor);
    strong.setFontWeight(emphasisWeight);
    // An empty emphasis would be found at 0, so it is turned into "not found". With "Home" in
    // "Sent to Home today" the place is 8, and the runs are "Sent to ", "Home" and " today".
    const qsizetype at = emphasis.isEmpty() ? -1 : text.indexOf(emphasis);
    if (at < 0) {
        cursor.insertText(text, plain);
        return;
    }
    cursor.insertText(text.left(at), plain);
    cursor.insertText(emphasis, strong);
    cursor.insertText(text.mid(at + emphasis.size()), plain);
}
