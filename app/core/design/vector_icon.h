#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// Draws one of the application's SVG assets ("assets/vectors/…") at the item's size, optionally tinted
// with one colour (the shape keeps its alpha, the colour replaces its paint).
class VectorIcon : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
public:
    explicit VectorIcon(QQuickItem* parent = nullptr);

    QString source() const { return m_source; }
    void setSource(const QString& source);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);

    void paint(QPainter* painter) override;

    // The resource path of an asset path such as "assets/vectors/icons/sun.svg".
    static QString resourcePath(const QString& asset);

signals:
    void sourceChanged();
    void colorChanged();

private:
    QString m_source;
    QColor m_color;
};
