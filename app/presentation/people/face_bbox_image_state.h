#pragma once

#include "domain/people/people_entities.h"

#include <QObject>
#include <QRectF>
#include <QSize>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// What the face crop image draws of its file: the image's size is read from the file's header on a
// worker (no picture is decoded for it), and the one decode of the picture is what is shown, at the
// size shown (the Image's sourceClipRect and sourceSize). A new file forgets the old size, and an
// answer about an earlier file is dropped.
class FaceBboxImageState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl file READ file WRITE setFile NOTIFY fileChanged)
    // A faceBbox value, or null/undefined for none.
    Q_PROPERTY(QVariant box READ box WRITE setBox NOTIFY inputChanged)
    Q_PROPERTY(double padding READ padding WRITE setPadding NOTIFY inputChanged)
    Q_PROPERTY(double viewWidth READ viewWidth WRITE setViewWidth NOTIFY inputChanged)
    Q_PROPERTY(double viewHeight READ viewHeight WRITE setViewHeight NOTIFY inputChanged)
    Q_PROPERTY(double devicePixelRatio READ devicePixelRatio WRITE setDevicePixelRatio NOTIFY inputChanged)
    Q_PROPERTY(Mode mode READ mode NOTIFY layoutChanged)
    Q_PROPERTY(QRectF clipRect READ clipRect NOTIFY layoutChanged)
    Q_PROPERTY(QSize decodeSize READ decodeSize NOTIFY layoutChanged)
    Q_PROPERTY(QSize imageSize READ imageSize NOTIFY layoutChanged)
    Q_PROPERTY(bool failed READ failed NOTIFY layoutChanged)
public:
    // Empty: nothing drawn (the size is not known yet, or the view has no size); Whole: the whole
    // file covers the view; Crop: the square around the face covers it.
    enum Mode { Empty, Whole, Crop };
    Q_ENUM(Mode)

    explicit FaceBboxImageState(QObject* parent = nullptr);

    QUrl file() const { return m_file; }
    void setFile(const QUrl& file);
    QVariant box() const { return m_box ? QVariant::fromValue(*m_box) : QVariant(); }
    void setBox(const QVariant& box);
    double padding() const { return m_padding; }
    void setPadding(double padding);
    double viewWidth() const { return m_viewWidth; }
    void setViewWidth(double width);
    double viewHeight() const { return m_viewHeight; }
    void setViewHeight(double height);
    double devicePixelRatio() const { return m_dpr; }
    void setDevicePixelRatio(double dpr);

    Mode mode() const { return m_layout.mode; }
    // In pixels of the decoded picture; null outside Crop.
    QRectF clipRect() const { return m_layout.clipRect; }
    // The size the picture is decoded at; invalid: its own size.
    QSize decodeSize() const { return m_layout.decodeSize; }
    // Invalid until the header has been read.
    QSize imageSize() const { return m_imageSize; }
    bool failed() const { return m_failed; }

signals:
    void fileChanged();
    void inputChanged();
    void layoutChanged();

private:
    struct Layout {
        Mode mode = Empty;
        QRectF clipRect;
        QSize decodeSize;
        bool operator==(const Layout&) const = default;
    };
    void readSize();
    void relayout(bool force = false);
    Layout computeLayout() const;

    QUrl m_file;
    std::optional<FaceBboxEntity> m_box;
    double m_padding = 2.0;
    double m_viewWidth = 0;
    double m_viewHeight = 0;
    double m_dpr = 1;
    QSize m_imageSize;
    bool m_failed = false;
    quint64 m_generation = 0;
    Layout m_layout;
};
