#pragma once

#include "presentation/photo_editor/photo_edit_document.h"

#include <QImage>
#include <QString>

#include <array>

// A colour matrix on 0..255 values: out = m · (r, g, b) + offset, per channel.
struct ColorMatrix {
    std::array<double, 12> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}; // rows r, g, b: three factors and an offset

    static ColorMatrix identity() { return {}; }
    bool isIdentity() const { return m == identity().m; }
    // This matrix after `first`.
    ColorMatrix after(const ColorMatrix& first) const;
};

// One tune control: its range and its neutral value (always 0, which changes no byte).
struct TuneRange {
    double min;
    double max;
};

namespace PhotoTune {

TuneRange range(TuneControl control);

// The colour-matrix controls, each written once:
//   brightness  b ∈ [-1, 1]: + 100·b on every channel
//   contrast    c ∈ [-1, 1]: (v − 128)·(1 + c) + 128
//   saturation  s ∈ [-1, 1]: grey + (v − grey)·(1 + s), grey = Rec. 709 luma; −1 gives R = G = B
//   exposure    e ∈ [-2, 2] stops: v·2^e
//   hue         h ∈ [-180, 180] degrees: rotation of the colour around the grey axis
//   temperature t ∈ [-1, 1]: red + 40·t, blue − 40·t (positive: warmer)
ColorMatrix matrix(TuneControl control, double value);

// The per-pixel controls:
//   fade        f ∈ [0, 1]: v + f·(128 − v)/2, lifted blacks and lowered whites
//   luminance   l ∈ [-1, 1]: 255·(v/255)^(2^−l), midtones lighter for positive values
//   sharpness   k ∈ [0, 1]: v + 2k·(v − blurred v), an unsharp mask of radius 2
std::array<uchar, 256> curve(TuneControl control, double value);

// Applies all nine controls in place, in the order of the enumeration's matrices, then the curves,
// then sharpness. `scale` shrinks the sharpness radius for previews.
void apply(QImage& image, const TuneValues& values, double scale = 1.0);

} // namespace PhotoTune

// A named look of the filter strip: a colour matrix followed by a tone curve.
struct PhotoFilter {
    QString name;
    ColorMatrix matrix;
    std::array<uchar, 256> curve;
    bool hasCurve = false;
};

namespace PhotoFilters {
// Entry 0 is "no filter".
const std::vector<PhotoFilter>& all();
void apply(QImage& image, int index);
} // namespace PhotoFilters

// Shared pixel helpers of the renderer.
namespace PixelOps {
void applyMatrix(QImage& image, const ColorMatrix& matrix);
void applyCurve(QImage& image, const std::array<uchar, 256>& curve);
// An approximate Gaussian blur (three box passes) of the given radius in pixels.
void blur(QImage& image, int radius);
// Blocks of `block` pixels, each the mean of its pixels.
void pixelate(QImage& image, int block);
} // namespace PixelOps
