/*
 * Paints a gallery tile's sheen, badges and duration straight into its picture. The setters store
 * the look, key() condenses it into a string, and painter() hands out a function that carries its
 * own copy of it. That function calls paint, which works in the tile's logical units and draws
 * from back to front, so later badges cover earlier ones.
 */
#include "presentation/global_gallery/gallery_tile_overlay.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>

namespace {
// The dark disc of the badges: black at 45 % inside a ring of white at 30 %.
const QColor kDiscFill = QColor::fromRgbF(0, 0, 0, 0.45f);
const QColor kDiscRing = QColor::fromRgbF(1, 1, 1, 0.3f);

void disc(QPainter& p, const QRectF& box, double radius) {
    p.setPen(Qt::NoPen);
    p.setBrush(kDiscFill);
    p.drawRoundedRect(box, radius, radius);
    // The ring lies inside the box, as an item's border does.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kDiscRing, 1));
    // A pen of width 1 is centred on its path, so an inset of 0.5 puts the stroke's outer edge on
    // the box. The radius shrinks by the same 0.5 to keep ring and disc concentric at the corners.
    const QRectF ring = box.adjusted(0.5, 0.5, -0.5, -0.5);
    p.drawRoundedRect(ring, std::max(0.0, radius - 0.5), std::max(0.0, radius - 0.5));
}

void circle(QPainter& p, const QRectF& box) {
    disc(p, box, box.width() / 2);
}

// A glyph of the icon font by its name, centred in a square of `size`, as the icon items draw it.
void icon(QPainter& p, const QString& family, const QString& name, double size, const QPointF& centre,
          const QColor& colour) {
    QFont font(family);
    // QFont does not accept a pixel size of zero or less, hence the lower limit of 1.
    font.setPixelSize(std::max(1, qRound(size)));
    p.setFont(font);
    p.setPen(colour);
    p.drawText(QRectF(centre.x() - size / 2, centre.y() - size / 2, size, size), Qt::AlignCenter, name);
}
} // namespace

void GalleryTileOverlay::setSheen(double v) { assign(m_sheen, v); }
void GalleryTileOverlay::setGold(const QColor& v) { assign(m_gold, v); }
void GalleryTileOverlay::setMediaRadius(double v) { assign(m_mediaRadius, v); }
void GalleryTileOverlay::setIconFamily(const QString& v) { assign(m_iconFamily, v); }
void GalleryTileOverlay::setCodeFont(const QFont& v) { assign(m_codeFont, v); }
void GalleryTileOverlay::setFavoriteButton(bool v) { assign(m_favoriteButton, v); }
void GalleryTileOverlay::setFavorite(bool v) { assign(m_favorite, v); }
void GalleryTileOverlay::setVideo(bool v) { assign(m_video, v); }
void GalleryTileOverlay::setDuration(const QString& v) { assign(m_duration, v); }
void GalleryTileOverlay::setStackCount(int v) { assign(m_stackCount, v); }
void GalleryTileOverlay::setPrimary(bool v) { assign(m_primary, v); }
void GalleryTileOverlay::setLocked(bool v) { assign(m_locked, v); }

// Whatever paint reads from the look must appear here, or two different looks would get the same
// key. The five flags share one number: a favourite video without the button gives 2 + 4 = 6. The
// tile's size is not part of the key.
QString GalleryTileOverlay::key() const {
    const QString flags = QString::number((m_favoriteButton ? 1 : 0) | (m_favorite ? 2 : 0) | (m_video ? 4 : 0) |
                                          (m_primary ? 8 : 0) | (m_locked ? 16 : 0));
    return QStringLiteral("tile:") + flags + QLatin1Char(':') + QString::number(m_stackCount) + QLatin1Char(':') +
           m_duration + QLatin1Char(':') + QString::number(m_sheen) + QLatin1Char(':') + m_gold.name(QColor::HexArgb) +
           QLatin1Char(':') + QString::number(m_mediaRadius) + QLatin1Char(':') + m_iconFamily + QLatin1Char(':') +
           m_codeFont.key();
}

PictureOverlay::Painter GalleryTileOverlay::painter() const {
    Look look;
    look.sheen = m_sheen;
    look.gold = m_gold;
    look.mediaRadius = m_mediaRadius;
    look.iconFamily = m_iconFamily;
    look.codeFont = m_codeFont;
    look.favoriteButton = m_favoriteButton;
    look.favorite = m_favorite;
    look.video = m_video;
    look.duration = m_duration;
    look.stackCount = m_stackCount;
    look.primary = m_primary;
    look.locked = m_locked;
    // The look is captured by value, so the function does not depend on this object: later setter
    // calls do not change what it draws.
    return [look](QImage& picture, QSizeF logicalSize) { paint(picture, logicalSize, look); };
}

void GalleryTileOverlay::paint(QImage& picture, QSizeF logicalSize, const Look& look) {
    // An empty logical size would also mean dividing by zero in the scale below.
    if (picture.isNull() || logicalSize.isEmpty())
        return;
    QPainter p(&picture);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const double w = logicalSize.width();
    const double h = logicalSize.height();
    // From here on coordinates are logical: a 100 by 100 tile in a 200 by 200 picture is scaled by
    // 2, so the 32 wide play disc covers 64 pixels.
    p.scale(picture.width() / w, picture.height() / h);

    if (look.sheen > 0) {
        QLinearGradient sheen(0, 0, 0, h);
        sheen.setColorAt(0, QColor::fromRgbF(1, 1, 1, float(std::min(1.0, look.sheen))));
        // The white fades out at 60 % of the height; the rest of the picture stays untouched.
        sheen.setColorAt(0.6, Qt::transparent);
        sheen.setColorAt(1, Qt::transparent);
        p.fillRect(QRectF(0, 0, w, h), sheen);
    }
    if (look.video) {
        const QPointF centre(w / 2, h / 2);
        circle(p, QRectF(centre.x() - 16, centre.y() - 16, 32, 32));
        icon(p, look.iconFamily, QStringLiteral("play_arrow"), 14, centre, Qt::white);
        if (!look.duration.isEmpty()) {
            // Right and bottom 4 in; the style's extra line height lies half above, half below.
            p.setFont(look.codeFont);
            const QFontMetricsF metrics(look.codeFont);
            // With h 100, a font height of 15 and a descent of 3, the baseline is 100 - 4 - 3 - 3
            // = 90.
            const double baseline = h - 4 - 0.2 * metrics.height() - metrics.descent();
            const double x = w - 4 - metrics.horizontalAdvance(look.duration);
            // A dark copy one unit lower acts as a shadow and keeps the white digits readable on
            // bright pictures.
            p.setPen(QColor::fromRgbF(0, 0, 0, 0.6f));
            p.drawText(QPointF(x, baseline + 1), look.duration);
            p.setPen(Qt::white);
            p.drawText(QPointF(x, baseline), look.duration);
        }
    }
    // Bottom left, 6 in: the stack pill, or the primary star; the lock lies over either.
    const QRectF corner(6, h - 6 - 24, 24, 24);
    if (look.stackCount > 1) {
        const QString digits = QString::number(look.stackCount);
        const QFontMetricsF metrics(look.codeFont);
        // Icon 13, gap 4, then the digits; the pill adds 6 of padding on each side. Digits 14 wide
        // give a row of 31 and a pill of 43.
        const double row = 13 + 4 + metrics.horizontalAdvance(digits);
        const QRectF pill(6, h - 6 - 24, row + 12, 24);
        // Half the shorter side is the largest radius that fits, so a large media radius gives
        // round ends of 12.
        disc(p, pill, std::min(look.mediaRadius, std::min(pill.width(), pill.height()) / 2));
        icon(p, look.iconFamily, QStringLiteral("photo_library"), 13, QPointF(pill.x() + 6 + 6.5, pill.center().y()),
             Qt::white);
        p.setFont(look.codeFont);
        p.setPen(Qt::white);
        p.drawText(QRectF(pill.x() + 6 + 13 + 4, pill.y(), metrics.horizontalAdvance(digits) + 1, pill.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, digits);
    }
    if (look.primary) {
        circle(p, corner);
        icon(p, look.iconFamily, QStringLiteral("star"), 13, corner.center(), look.gold);
    }
    if (look.locked) {
        circle(p, corner);
        icon(p, look.iconFamily, QStringLiteral("lock"), 13, corner.center(), Qt::white);
    }
    if (look.favoriteButton) {
        // Centred 4 + 14 = 18 from the top and right edges, the same point as the plain badge
        // below with 6 + 12. Only one of the two is drawn; the button also shows the state that is
        // not favourite, as a white outline.
        const QRectF button(w - 4 - 28, 4, 28, 28);
        circle(p, button);
        icon(p, look.iconFamily, look.favorite ? QStringLiteral("favorite") : QStringLiteral("favorite_border"), 15,
             button.center(), look.favorite ? look.gold : QColor(Qt::white));
    } else if (look.favorite) {
        const QRectF badge(w - 6 - 24, 6, 24, 24);
        circle(p, badge);
        icon(p, look.iconFamily, QStringLiteral("favorite"), 13, badge.center(), look.gold);
    }
}
