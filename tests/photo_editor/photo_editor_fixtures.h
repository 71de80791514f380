#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>

// Small pictures with known colours for the editor's suites.
namespace PhotoFixtures {

// A strip of fixed colours, one pixel each.
inline const QList<QColor>& strip() {
    static const QList<QColor> colours = {QColor(200, 100, 50),  QColor(20, 40, 60), QColor(128, 128, 128),
                                          QColor(250, 250, 250), QColor(0, 0, 0),    QColor(60, 180, 90)};
    return colours;
}

inline QImage stripImage() {
    QImage image(strip().size(), 1, QImage::Format_RGB32);
    for (int i = 0; i < strip().size(); ++i)
        image.setPixel(i, 0, strip()[i].rgb());
    return image;
}

// Grey, with a red block marking the top left corner and a blue one the top right.
inline QImage markedImage(int w = 60, int h = 40) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(128, 128, 128));
    QPainter p(&image);
    p.fillRect(0, 0, 6, 6, QColor(255, 0, 0));
    p.fillRect(w - 6, 0, 6, 6, QColor(0, 0, 255));
    return image;
}

inline bool near(QRgb a, QColor b, int tolerance = 40) {
    return std::abs(qRed(a) - b.red()) <= tolerance && std::abs(qGreen(a) - b.green()) <= tolerance &&
           std::abs(qBlue(a) - b.blue()) <= tolerance;
}

inline int changedPixels(const QImage& a, const QImage& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

} // namespace PhotoFixtures
