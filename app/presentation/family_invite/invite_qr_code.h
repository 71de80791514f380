#pragma once

#include <QColor>
#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// The QR code of an invite link, drawn here as square modules of a whole number of pixels (no
// smoothing, so every module stays sharp): near-black on a fixed light card with a thin amber border
// and a 16 px margin, the same in every theme. Text encoded as its UTF-8 bytes, error correction M.
// An empty text draws nothing.
class InviteQrCode : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(int moduleCount READ moduleCount NOTIFY textChanged)
    Q_PROPERTY(bool hasCode READ hasCode NOTIFY textChanged)
    // The preferred size of one module; the item's implicit size follows from it.
    Q_PROPERTY(int preferredModulePixels READ preferredModulePixels WRITE setPreferredModulePixels NOTIFY
                   preferredModulePixelsChanged)
public:
    static constexpr QRgb kDark = 0xFF0E0F10;
    static constexpr QRgb kLight = 0xFFFBF7EE;
    static constexpr QRgb kBorder = 0xFFE8A838;
    static constexpr int kMargin = 16;

    explicit InviteQrCode(QQuickItem* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    int moduleCount() const { return m_size; }
    bool hasCode() const { return m_size > 0; }
    int preferredModulePixels() const { return m_preferredModulePixels; }
    void setPreferredModulePixels(int pixels);

    void paint(QPainter* painter) override;

    // The modules of a text, row by row (true: dark); empty when it cannot be encoded.
    static QList<QList<bool>> encode(const QString& text);

signals:
    void textChanged();
    void preferredModulePixelsChanged();

private:
    void updateImplicitSize();

    QString m_text;
    QList<QList<bool>> m_modules;
    int m_size = 0;
    int m_preferredModulePixels = 5;
};
