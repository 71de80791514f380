#pragma once

#include "bare_window.h"

#include <QList>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// The second reference of a screen of pictures: the same pictures drawn bare. A Qt Quick window of
// the benchmark's size whose content is a plain Flickable over `viewport`, with one Image per tile
// (asynchronous, uncached, cropped to the tile) at the tiles' places, made only for the tiles in
// view and reused as they scroll out; no model, badges or text. What any client pays to show
// those pictures on this machine: the benchmark's distance to it is its own.

// One tile: where it stands in the content and which picture file it shows.
struct PictureTile {
    QRectF rect;
    qint32 file = 0; // index into PicturesLayout::files
};

struct PicturesLayout {
    QStringList files; // pictures on disk, read by every tile that shows them
    // Per file, the size it is decoded at (the Image's sourceSize, cropped to the tile); a file
    // without one is decoded at its tile's size.
    QList<QSize> decodeSizes;
    QList<PictureTile> tiles; // by their top edge, top first
    double contentHeight = 0;
    // The content offset of each jump mark (a year header); none: mark m of n lands at m ÷ n.
    QList<double> marks;

    bool save(const QString& path) const;
    static std::optional<PicturesLayout> load(const QString& path);
};

class PicturesWindow {
public:
    PicturesWindow(QSize windowSize, QRectF viewport, PicturesLayout layout);
    ~PicturesWindow();
    bool isReady() const { return m_window != nullptr; }

    // Runs the script; a jump approaches its mark from a screen away in 240 ms, as the timeline's
    // rail does (a far place is not drawn on the way there).
    QList<double> run(const QList<ScrollMove>& moves, int marks);
    int itemsMade() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
    QQuickWindow* m_window = nullptr;
};

// The pictures window made in a child process of this program, scrolled by the script; its frames
// and its resident memory after the scroll (which holds the layout: 20 bytes a tile).
BareReference measurePicturesWindow(QSize windowSize, QRectF viewport, const PicturesLayout& layout,
                                    const BareScript& script);

// A benchmark's main() calls this first, beside serveBareWindowIfAsked().
std::optional<int> servePicturesWindowIfAsked(int argc, char** argv);

// The tiles of a grid of rows: `rowHeights` top to bottom (from `top`), each holding `rowTiles[i]`
// squares of `side` from `left`, `gap` apart; the tiles show the files in turn.
struct PictureRows {
    double top = 0;
    double left = 0;
    double side = 0;
    double gap = 2;
    QList<double> rowHeights;
    QList<int> rowTiles; // 0 for a row without tiles (a header)
};
QList<PictureTile> pictureTilesOf(const PictureRows& rows, int files);
