/*
 * Encodes text into a grid of QR modules with libqrencode and paints it as whole-pixel squares on
 * a bordered card. setText() encodes once and keeps the grid and its side length, so paint() only
 * reads them. Text that is empty or cannot be encoded leaves the side length at 0, which means no
 * implicit size and nothing painted.
 */
#include "presentation/family_invite/invite_qr_code.h"

#include <QPainter>

#include <qrencode.h>

#include <cmath>

InviteQrCode::InviteQrCode(QQuickItem* parent)
    : QQuickPaintedItem(parent) {
    setAntialiasing(false);
    setSmooth(false);
    updateImplicitSize();
}

QList<QList<bool>> InviteQrCode::encode(const QString& text) {
    if (text.isEmpty())
        return {};
    const QByteArray bytes = text.toUtf8();
    // Version 0 lets the library pick the smallest symbol that fits. The result belongs to the
    // caller and is released with QRcode_free() after copying.
    QRcode* code = QRcode_encodeData(int(bytes.size()), reinterpret_cast<const unsigned char*>(bytes.constData()),
                                     0, QR_ECLEVEL_M);
    if (!code)
        return {};
    QList<QList<bool>> rows;
    rows.reserve(code->width);
    for (int y = 0; y < code->width; ++y) {
        QList<bool> row;
        row.reserve(code->width);
        for (int x = 0; x < code->width; ++x)
            row << bool(code->data[y * code->width + x] & 1); // bit 0: dark module
        rows << row;
    }
    QRcode_free(code);
    return rows;
}

void InviteQrCode::setText(const QString& text) {
    if (text == m_text)
        return;
    m_text = text;
    m_modules = encode(text);
    // Grid and size are set before textChanged, because moduleCount and hasCode notify through
    // that signal too.
    m_size = int(m_modules.size());
    updateImplicitSize();
    emit textChanged();
    update();
}

void InviteQrCode::setPreferredModulePixels(int pixels) {
    pixels = std::max(1, pixels);
    if (pixels == m_preferredModulePixels)
        return;
    m_preferredModulePixels = pixels;
    updateImplicitSize();
    emit preferredModulePixelsChanged();
}

void InviteQrCode::updateImplicitSize() {
    // 25 modules of 5 px need 125 + 32 + 2 = 159 px.
    const int side = m_size > 0 ? m_size * m_preferredModulePixels + 2 * kMargin + 2 : 0;
    setImplicitSize(side, side);
}

void InviteQrCode::paint(QPainter* painter) {
    if (m_size <= 0)
        return;
    painter->setRenderHint(QPainter::Antialiasing, false);
    const int side = int(std::floor(std::min(width(), height())));
    // The border is 1 px on each side; the margin lies inside it.
    const int module = std::max(1, (side - 2 * kMargin - 2) / m_size);
    const int codeSide = module * m_size;
    const int cardSide = codeSide + 2 * kMargin + 2;
    const int left = int(std::floor((width() - cardSide) / 2));
    const int top = int(std::floor((height() - cardSide) / 2));
    painter->fillRect(QRect(left, top, cardSide, cardSide), QColor::fromRgba(kBorder));
    // Painted over the border colour, leaving a 1 px frame visible.
    painter->fillRect(QRect(left + 1, top + 1, cardSide - 2, cardSide - 2), QColor::fromRgba(kLight));
    const QColor dark = QColor::fromRgba(kDark);
    const int originX = left + 1 + kMargin;
    const int originY = top + 1 + kMargin;
    for (int y = 0; y < m_size; ++y)
        for (int x = 0; x < m_size; ++x)
            if (m_modules[y][x])
                painter->fillRect(QRect(originX + x * module, originY + y * module, module, module), dark);
}
