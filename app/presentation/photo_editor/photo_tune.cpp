/*
 * Applies tune controls, named filters, blur and pixelation to an image in place. Controls that
 * are linear in the colour become 3×4 matrices and are multiplied into one, so pixels are rounded
 * and clamped once for all of them; the other per-channel controls become tables of 256 entries.
 * PhotoTune and PhotoFilters build these and hand them to PixelOps, which does the pixel loops.
 * Except for pixelation, the loops run in bands of rows on a private thread pool while the caller
 * waits. Rows are cast to QRgb, so images must have 32 bits a pixel.
 */
#include "presentation/photo_editor/photo_tune.h"

#include "presentation/photo_editor/photo_editor_texts.h"

#include <QThreadPool>
#include <QtConcurrent>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {
// The weights add up to 1, so a matrix row made of them leaves a grey pixel's value unchanged.
constexpr double kLumaR = 0.2126;
constexpr double kLumaG = 0.7152;
constexpr double kLumaB = 0.0722;

// Clamping comes before the narrowing, because 260 cast straight to uchar would wrap to 4. The
// bounds are long to match what lround returns.
inline uchar clampByte(double v) {
    return uchar(std::clamp(std::lround(v), 0L, 255L));
}

// The row workers of the pixel operations. A pool of their own: renders run as tasks on the global
// pool and wait here, and tasks that wait for tasks of their own pool can starve it.
QThreadPool& rowPool() {
    // Created on first use and kept until the process ends, with at least two workers even on a
    // single core.
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(std::max(2, QThread::idealThreadCount()));
        return p;
    }();
    return *pool;
}

// Makes the pixels of `image` its own before workers write rows: scanLine() on a shared image copies
// it, and copies made by several threads at once lose rows.
void own(QImage& image) {
    (void)image.bits();
}

// Runs fn(y) over all rows, in bands of rows.
template <typename Fn> void forRows(int height, Fn fn) {
    constexpr int kBand = 32;
    // Rounds up so that the last, shorter band counts: 70 rows give (70 + 31) / 32 = 3 bands, the
    // third covering rows 64 to 69. A height of 0 gives no bands.
    std::vector<int> bands(size_t(std::max(0, (height + kBand - 1) / kBand)));
    std::iota(bands.begin(), bands.end(), 0);
    // blockingMap returns when all bands are done, so fn may capture the caller's locals by
    // reference. Several rows run at once, so fn must write to no row but its own.
    QtConcurrent::blockingMap(&rowPool(), bands, [&](int band) {
        for (int y = band * kBand; y < std::min(height, (band + 1) * kBand); ++y)
            fn(y);
    });
}
} // namespace

ColorMatrix ColorMatrix::after(const ColorMatrix& first) const {
    ColorMatrix out;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 4; ++c) {
            // Column 3 is the offset: this matrix's own offset plus the first one's offset sent
            // through the factors. Contrast 0.5 (factor 1.5, offset −64) after brightness 0.1
            // (+10) gives −64 + 1.5·10 = −49, so 100 becomes 101, just as in two steps.
            double v = c == 3 ? m[r * 4 + 3] : 0;
            for (int k = 0; k < 3; ++k)
                v += m[r * 4 + k] * first.m[k * 4 + c];
            out.m[r * 4 + c] = v;
        }
    }
    return out;
}

namespace PhotoTune {

TuneRange range(TuneControl control) {
    switch (control) {
    case TuneControl::Exposure:
        return {-2, 2};
    case TuneControl::Hue:
        return {-180, 180};
    case TuneControl::Sharpness:
    case TuneControl::Fade:
        return {0, 1};
    default:
        return {-1, 1};
    }
}

ColorMatrix matrix(TuneControl control, double v) {
    ColorMatrix out;
    // Returns the exact identity. isIdentity compares doubles for equality, and computed factors
    // could miss 1 by a rounding error, which would cost a needless pass over the image.
    if (v == 0)
        return out;
    auto& m = out.m;
    switch (control) {
    case TuneControl::Brightness:
        m[3] = m[7] = m[11] = 100 * v;
        break;
    case TuneControl::Contrast: {
        const double f = 1 + v;
        m[0] = m[5] = m[10] = f;
        // The offset keeps 128 in place: for v = 0.5 the factor is 1.5 and the offset −64, so 128
        // stays 128 and 192 becomes 224.
        m[3] = m[7] = m[11] = 128 * (1 - f);
        break;
    }
    case TuneControl::Saturation: {
        const double s = 1 + v;
        const double l[3] = {kLumaR, kLumaG, kLumaB};
        // Each row adds up to (1 − s) + s = 1, so greys do not change at any setting. At v = −1, s
        // is 0 and all three rows are the luma weights.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                m[r * 4 + c] = (1 - s) * l[c] + (r == c ? s : 0);
        break;
    }
    case TuneControl::Exposure: {
        const double f = std::pow(2.0, v);
        m[0] = m[5] = m[10] = f;
        break;
    }
    case TuneControl::Hue: {
        // Rotation around the grey axis (the usual luma-preserving hue matrix).
        const double a = v * M_PI / 180;
        const double c = std::cos(a);
        const double s = std::sin(a);
        // In each row the constant terms add up to 1 and the cosine and sine terms to 0, so greys
        // keep their value at any angle. A changed coefficient must keep these sums.
        const double rows[9] = {
            0.213 + c * 0.787 - s * 0.213, 0.715 - c * 0.715 - s * 0.715, 0.072 - c * 0.072 + s * 0.928,
            0.213 - c * 0.213 + s * 0.143, 0.715 + c * 0.285 + s * 0.140, 0.072 - c * 0.072 - s * 0.283,
            0.213 - c * 0.213 - s * 0.787, 0.715 - c * 0.715 + s * 0.715, 0.072 + c * 0.928 + s * 0.072};
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 3; ++k)
                m[r * 4 + k] = rows[r * 3 + k];
        break;
    }
    case TuneControl::Temperature:
        m[3] = 40 * v;
        m[11] = -40 * v;
        break;
    // Fade, luminance and sharpness are not matrices; they give the identity here.
    default:
        break;
    }
    return out;
}

std::array<uchar, 256> curve(TuneControl control, double v) {
    std::array<uchar, 256> lut{};
    for (int i = 0; i < 256; ++i) {
        double out = i;
        // At v = 1 black rises from 0 to 64 and white falls from 255 to 192.
        if (control == TuneControl::Fade)
            out = i + v * (128 - i) / 2;
        else if (control == TuneControl::Luminance)
            out = 255 * std::pow(i / 255.0, std::pow(2.0, -v));
        lut[size_t(i)] = clampByte(out);
    }
    return lut;
}

void apply(QImage& image, const TuneValues& values, double scale) {
    ColorMatrix combined;
    // Each matrix goes after those already combined, so the order of this list is the order of
    // effect. Nothing is clamped in between: 200 with brightness 1 and contrast −0.5 goes through
    // 300 to 214, where clamping at 255 first would give 192.
    for (TuneControl c : {TuneControl::Brightness, TuneControl::Contrast, TuneControl::Saturation,
                          TuneControl::Exposure, TuneControl::Hue, TuneControl::Temperature})
        combined = matrix(c, values[size_t(c)]).after(combined);
    if (!combined.isIdentity())
        PixelOps::applyMatrix(image, combined);
    for (TuneControl c : {TuneControl::Fade, TuneControl::Luminance})
        if (values[size_t(c)] != 0)
            PixelOps::applyCurve(image, curve(c, values[size_t(c)]));
    const double k = values[size_t(TuneControl::Sharpness)];
    if (k != 0) {
        // Sharpening needs the sharp and the blurred pixel side by side, and blur works in place,
        // hence the copy.
        QImage blurred = image.copy();
        // The radius stays at least 1, since blur does nothing at 0 and the difference below would
        // vanish. A scale of 0.1 rounds to 0 and is raised to 1.
        PixelOps::blur(blurred, std::max(1, int(std::lround(2 * scale))));
        const double amount = 2 * k;
        // If no matrix or curve ran, the image may still share its pixels with a copy held by the
        // caller.
        own(image);
        forRows(image.height(), [&](int y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            const auto* soft = reinterpret_cast<const QRgb*>(blurred.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = line[x];
                const QRgb q = soft[x];
                // Moves each channel away from its blurred value: with amount 1, 120 over a
                // blurred 110 becomes 130. Flat areas, where both are equal, do not change.
                line[x] = qRgba(clampByte(qRed(p) + amount * (qRed(p) - qRed(q))),
                                clampByte(qGreen(p) + amount * (qGreen(p) - qGreen(q))),
                                clampByte(qBlue(p) + amount * (qBlue(p) - qBlue(q))), qAlpha(p));
            }
        });
    }
}

} // namespace PhotoTune

namespace PhotoFilters {

namespace {
ColorMatrix rows(std::array<double, 9> f, std::array<double, 3> offset = {0, 0, 0}) {
    ColorMatrix m;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            m.m[size_t(r * 4 + c)] = f[size_t(r * 3 + c)];
        m.m[size_t(r * 4 + 3)] = offset[size_t(r)];
    }
    return m;
}

// The added term is zero at 0, 0.5 and 1, negative below the middle and positive above it, which
// raises contrast. With strength 0.6, 64 becomes 26 and 191 becomes 229; close to the ends the
// curve overshoots and clampByte holds it at 0 or 255.
std::array<uchar, 256> sCurve(double strength) {
    std::array<uchar, 256> lut{};
    for (int i = 0; i < 256; ++i) {
        const double x = i / 255.0;
        const double s = x + strength * (x - 0.5) * (1 - std::abs(2 * x - 1)) * 2;
        lut[size_t(i)] = clampByte(255 * s);
    }
    return lut;
}

std::vector<PhotoFilter> build() {
    const ColorMatrix mono = rows({kLumaR, kLumaG, kLumaB, kLumaR, kLumaG, kLumaB, kLumaR, kLumaG, kLumaB});
    // The names come from the editor's table of texts, in the order of this list.
    const QStringList names = PhotoEditorTexts::filters();
    std::vector<PhotoFilter> list;
    // Reads the name at the list's current size, which is the index of the entry about to be
    // added. Moving an entry here without moving its text would give it the wrong name.
    const auto name = [&names, &list] { return names.value(int(list.size())); };
    // An empty `{}` curve is a table of zeros that would paint the image black; the false flag
    // keeps apply from using it.
    list.push_back({name(), ColorMatrix::identity(), {}, false});
    list.push_back({name(), mono, {}, false});
    list.push_back({name(),
                    rows({0.393, 0.769, 0.189, 0.349, 0.686, 0.168, 0.272, 0.534, 0.131}),
                    {},
                    false});
    // Red 100 becomes 1.1·100 + 10 = 120 and blue 100 becomes 0.85·100 − 10 = 75. The next entry
    // mirrors this with red and blue exchanged.
    list.push_back(
        {name(), rows({1.1, 0, 0, 0, 1.0, 0, 0, 0, 0.85}, {10, 0, -10}), {}, false});
    list.push_back(
        {name(), rows({0.85, 0, 0, 0, 1.0, 0, 0, 0, 1.1}, {-10, 0, 10}), {}, false});
    list.push_back({name(), PhotoTune::matrix(TuneControl::Saturation, 0.5), {}, false});
    list.push_back({name(), mono, sCurve(0.6), true});
    list.push_back(
        {name(), ColorMatrix::identity(), PhotoTune::curve(TuneControl::Fade, 0.6), true});
    return list;
}
} // namespace

const std::vector<PhotoFilter>& all() {
    static const std::vector<PhotoFilter> list = build();
    return list;
}

void apply(QImage& image, int index) {
    // Index 0, a negative index and one past the end all leave the image untouched.
    if (index <= 0 || index >= int(all().size()))
        return;
    const PhotoFilter& f = all()[size_t(index)];
    if (!f.matrix.isIdentity())
        PixelOps::applyMatrix(image, f.matrix);
    if (f.hasCurve)
        PixelOps::applyCurve(image, f.curve);
}

} // namespace PhotoFilters

namespace PixelOps {

void applyMatrix(QImage& image, const ColorMatrix& matrix) {
    const auto& m = matrix.m;
    own(image);
    forRows(image.height(), [&](int y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // The old pixel is read in full before line[x] is written, since every output channel
            // depends on all three inputs. Alpha passes through.
            const QRgb p = line[x];
            const double r = qRed(p), g = qGreen(p), b = qBlue(p);
            line[x] = qRgba(clampByte(m[0] * r + m[1] * g + m[2] * b + m[3]),
                            clampByte(m[4] * r + m[5] * g + m[6] * b + m[7]),
                            clampByte(m[8] * r + m[9] * g + m[10] * b + m[11]), qAlpha(p));
        }
    });
}

void applyCurve(QImage& image, const std::array<uchar, 256>& lut) {
    own(image);
    forRows(image.height(), [&](int y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x];
            line[x] = qRgba(lut[qRed(p)], lut[qGreen(p)], lut[qBlue(p)], qAlpha(p));
        }
    });
}

namespace {
// One horizontal box pass of radius r over each row of src into dst (both w × h, 4 channels).
void boxRows(const QImage& src, QImage& dst, int r) {
    const int w = src.width();
    own(dst);
    forRows(src.height(), [&](int y) {
        const auto* in = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(dst.scanLine(y));
        int sum[4] = {0, 0, 0, 0};
        auto add = [&](int x, int sign) {
            const QRgb p = in[std::clamp(x, 0, w - 1)];
            sum[0] += sign * qRed(p);
            sum[1] += sign * qGreen(p);
            sum[2] += sign * qBlue(p);
            sum[3] += sign * qAlpha(p);
        };
        // Fills the window around x = 0. Positions outside the row repeat the edge pixel, so the
        // divisor is 2r + 1 everywhere and borders do not darken.
        for (int x = -r; x <= r; ++x)
            add(x, 1);
        const int n = 2 * r + 1;
        for (int x = 0; x < w; ++x) {
            out[x] = qRgba(sum[0] / n, sum[1] / n, sum[2] / n, sum[3] / n);
            // Slides the window by one pixel, so the cost per pixel does not grow with r. For the
            // row 10, 20, 60 and r = 1 the sums are 40, 90 and 140, giving 13, 30 and 46. The
            // departing pixel is read again here, so src and dst must be different images.
            add(x + r + 1, 1);
            add(x - r, -1);
        }
    });
}
} // namespace

void blur(QImage& image, int radius) {
    if (radius <= 0 || image.isNull())
        return;
    // Three box passes of a third of the radius approximate a Gaussian; columns via transposition.
    const int r = std::max(1, radius / 3);
    QImage tmp(image.size(), image.format());
    for (int pass = 0; pass < 3; ++pass) {
        boxRows(image, tmp, r);
        // The result of each pass becomes the input of the next, and after the last one it is in
        // `image`.
        std::swap(image, tmp);
    }
    QTransform t;
    t.rotate(90);
    QImage turned = image.transformed(t);
    // A second scratch image is needed because the turn swaps the sides: 400×300 becomes 300×400.
    QImage tmp2(turned.size(), turned.format());
    for (int pass = 0; pass < 3; ++pass) {
        boxRows(turned, tmp2, r);
        std::swap(turned, tmp2);
    }
    image = turned.transformed(QTransform().rotate(-90));
}

void pixelate(QImage& image, int block) {
    if (block <= 1)
        return;
    const int w = image.width();
    const int h = image.height();
    for (int by = 0; by < h; by += block) {
        for (int bx = 0; bx < w; bx += block) {
            // Blocks at the right and bottom edges may be smaller: width 10 with block 4 gives
            // columns 0–3, 4–7 and 8–9. The mean divides by the real pixel count.
            const int ex = std::min(w, bx + block);
            const int ey = std::min(h, by + block);
            // 64 bits, because a block may span the whole image and 255 times more than about 8.4
            // million pixels overflows an int.
            qint64 s[4] = {0, 0, 0, 0};
            for (int y = by; y < ey; ++y) {
                const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
                for (int x = bx; x < ex; ++x) {
                    s[0] += qRed(line[x]);
                    s[1] += qGreen(line[x]);
                    s[2] += qBlue(line[x]);
                    s[3] += qAlpha(line[x]);
                }
            }
            const qint64 n = qint64(ex - bx) * (ey - by);
            const QRgb mean = qRgba(int(s[0] / n), int(s[1] / n), int(s[2] / n), int(s[3] / n));
            for (int y = by; y < ey; ++y) {
                auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
                std::fill(line + bx, line + ex, mean);
            }
        }
    }
}

} // namespace PixelOps
