#pragma once

#include "core/widgets/picture_overlay.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The sheen and the badges of a gallery tile, painted into its picture: the picture of a tile is
// then the tile's only drawing on every frame (its badges as layers cost a screen of discs and
// glyphs each frame). The tile keeps them as items for the moments it shows no picture (loading,
// failed), and its taps on the favourite button and the lock as plain hit areas.
class GalleryTileOverlay : public PictureOverlay {
    Q_OBJECT
    QML_ELEMENT
    // White at this opacity at the top edge, none from 60 % of the height down; 0: no sheen.
    Q_PROPERTY(double sheen READ sheen WRITE setSheen NOTIFY changed)
    Q_PROPERTY(QColor gold READ gold WRITE setGold NOTIFY changed)
    Q_PROPERTY(double mediaRadius READ mediaRadius WRITE setMediaRadius NOTIFY changed)
    Q_PROPERTY(QString iconFamily READ iconFamily WRITE setIconFamily NOTIFY changed)
    // The small monospace style of durations and stack counts.
    Q_PROPERTY(QFont codeFont READ codeFont WRITE setCodeFont NOTIFY changed)
    // Top right: the favourite button (a disc of 28 with a heart of 15), or the badge of a
    // favourite (24 and 13).
    Q_PROPERTY(bool favoriteButton READ favoriteButton WRITE setFavoriteButton NOTIFY changed)
    Q_PROPERTY(bool favorite READ favorite WRITE setFavorite NOTIFY changed)
    // Centre and bottom right: the play badge and the duration.
    Q_PROPERTY(bool video READ video WRITE setVideo NOTIFY changed)
    Q_PROPERTY(QString duration READ duration WRITE setDuration NOTIFY changed)
    // Bottom left, in this order: the stack pill (stackCount above 1), the primary star, the lock.
    Q_PROPERTY(int stackCount READ stackCount WRITE setStackCount NOTIFY changed)
    Q_PROPERTY(bool primary READ primary WRITE setPrimary NOTIFY changed)
    Q_PROPERTY(bool locked READ locked WRITE setLocked NOTIFY changed)
public:
    using PictureOverlay::PictureOverlay;

    QString key() const override;
    Painter painter() const override;

    double sheen() const { return m_sheen; }
    QColor gold() const { return m_gold; }
    double mediaRadius() const { return m_mediaRadius; }
    QString iconFamily() const { return m_iconFamily; }
    QFont codeFont() const { return m_codeFont; }
    bool favoriteButton() const { return m_favoriteButton; }
    bool favorite() const { return m_favorite; }
    bool video() const { return m_video; }
    QString duration() const { return m_duration; }
    int stackCount() const { return m_stackCount; }
    bool primary() const { return m_primary; }
    bool locked() const { return m_locked; }

    void setSheen(double v);
    void setGold(const QColor& v);
    void setMediaRadius(double v);
    void setIconFamily(const QString& v);
    void setCodeFont(const QFont& v);
    void setFavoriteButton(bool v);
    void setFavorite(bool v);
    void setVideo(bool v);
    void setDuration(const QString& v);
    void setStackCount(int v);
    void setPrimary(bool v);
    void setLocked(bool v);

    // What painter() paints with.
    struct Look {
        double sheen = 0;
        QColor gold;
        double mediaRadius = 4;
        QString iconFamily;
        QFont codeFont;
        bool favoriteButton = false;
        bool favorite = false;
        bool video = false;
        QString duration;
        int stackCount = 1;
        bool primary = false;
        bool locked = false;
    };
    static void paint(QImage& picture, QSizeF logicalSize, const Look& look);

private:
    template <typename T> void assign(T& field, const T& value) {
        if (field == value)
            return;
        field = value;
        emit changed();
    }

    double m_sheen = 0;
    QColor m_gold;
    double m_mediaRadius = 4;
    QString m_iconFamily;
    QFont m_codeFont;
    bool m_favoriteButton = false;
    bool m_favorite = false;
    bool m_video = false;
    QString m_duration;
    int m_stackCount = 1;
    bool m_primary = false;
    bool m_locked = false;
};
