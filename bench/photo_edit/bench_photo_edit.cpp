// One edit chain on a generated 6000 × 4000 JPEG with EXIF, from decoding to the written file:
// crop to 4:3, a quarter turn, a flip, brightness, contrast, saturation and hue, a colour-matrix
// filter, a Gaussian blur, a line and a rectangle, a text, JPEG quality 92. Beside it ImageMagick's
// `convert` doing the same in one run on the same file (its own policy with raised limits, so that
// it does not fall back to its disk cache). Best of three each.

#include "presentation/photo_editor/photo_edit_renderer.h"
#include "presentation/photo_editor/photo_image_codec.h"
#include "presentation/photo_editor/photo_tune.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

namespace {

QByteArray readAll(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Waits up to ten minutes. A program that cannot start, runs out of time or exits with a code
// other than 0 gives false, and only then is its error output shown.
bool runQuiet(const QString& program, const QStringList& args,
              const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    if (!p.waitForFinished(600000) || p.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program), p.readAllStandardError().constData());
        return false;
    }
    return true;
}

// The settings here have hand-written counterparts in the arguments for convert in main(); a
// change to one side needs the same change on the other, or the two times no longer compare.
PhotoEditDocument chain(QSize source) {
    PhotoEditDocument doc;
    // Mirrored, turned clockwise, then cropped to 4:3 in the turned picture.
    doc.geometry.flipped = true;
    doc.geometry.quarterTurns = 1;
    doc.geometry.ratio = CropRatio::FourThree;
    // The quarter turn swaps the sides, 6000 × 4000 becoming 4000 × 6000, so the crop is fitted to
    // the turned size and not to the source.
    doc.geometry.crop = cropForRatio(CropRatio::FourThree, doc.geometry.turnedSize(source));
    doc.tune[size_t(TuneControl::Brightness)] = 0.1;
    doc.tune[size_t(TuneControl::Contrast)] = 0.2;
    doc.tune[size_t(TuneControl::Saturation)] = 0.3;
    doc.tune[size_t(TuneControl::Hue)] = 20;
    doc.filter = 2; // Sepia, a colour matrix
    doc.blur = 0.1;
    doc.strokes.push_back({PaintMode::Line, {QPointF(500, 500), QPointF(5000, 3500)}, Qt::red, 20});
    doc.strokes.push_back({PaintMode::Rectangle, {QPointF(1000, 1000), QPointF(3000, 2500)}, Qt::yellow, 16});
    EditLayer text;
    text.id = 1;
    text.content = QStringLiteral("Quillane");
    text.size = 300;
    text.position = QPointF(3000, 2000);
    doc.layers.push_back(text);
    return doc;
}

// The font file fontconfig picks for "sans" (ImageMagick's default Helvetica may not exist).
QString sansFont() {
    // The format makes fc-match print the file path alone, which goes to convert as its -font
    // argument. The result is empty if fc-match prints nothing.
    QProcess p;
    p.start(QStringLiteral("fc-match"),
            {QStringLiteral("-f"), QStringLiteral("%{file}"), QStringLiteral("sans")});
    p.waitForFinished(10000);
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

// Linux gives ru_maxrss in KiB, hence the division: 2097152 becomes 2048. It is a high-water mark
// that does not fall when memory is freed, and RUSAGE_SELF leaves out child processes.
long peakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

} // namespace

// Generates the source, times the application's chain, then times convert on the same file. The
// RESULT lines come last, so a failing convert ends the run with 1 and without any result.
int main(int argc, char** argv) {
    // Text needs fonts, not a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("source.jpg"));
    {
        // At four bytes a pixel this image takes 96 MB; the block releases it before the timed
        // rounds begin.
        QImage image(6000, 4000, QImage::Format_RGB32);
        QPainter p(&image);
        QLinearGradient g(0, 0, 6000, 4000);
        g.setColorAt(0, QColor(40, 90, 160));
        g.setColorAt(1, QColor(230, 180, 90));
        p.fillRect(image.rect(), g);
        // Painting has to be finished before the writer reads the image.
        p.end();
        QImageWriter writer(source, "jpeg");
        writer.setQuality(90);
        writer.write(image);
    }
    // Adds the EXIF tags in place, without exiftool's usual backup copy. The result is not
    // checked: if the tool is missing, a message is printed and both sides work on the file as it
    // was written.
    runQuiet(QStringLiteral("exiftool"),
             {QStringLiteral("-q"), QStringLiteral("-overwrite_original"),
              QStringLiteral("-DateTimeOriginal=2022:05:01 12:00:00"), QStringLiteral("-Make=Quillcam"),
              QStringLiteral("-Model=QC-1"), source});

    const QString ours = dir.filePath(QStringLiteral("ours.jpg"));
    // Larger than any real time, so the first round always replaces it.
    double best = 1e18;
    for (int round = 0; round < 3; ++round) {
        // The timer covers reading, decoding, rendering, encoding and writing, as convert's time
        // also includes its file access.
        QElapsedTimer t;
        t.start();
        const QByteArray bytes = readAll(source);
        const QImage upright = PhotoImageCodec::decode(bytes);
        const QImage out = PhotoEditRenderer::render(upright, chain(upright.size()));
        // The source bytes are kept until here because encode() takes them along with the rendered
        // picture.
        const QByteArray jpeg = PhotoImageCodec::encode(out, bytes);
        QFile f(ours);
        f.open(QIODevice::WriteOnly);
        f.write(jpeg);
        f.close();
        // The fastest round counts, as the one least disturbed by other load: 910, 870 and 880 ms
        // give 870.
        best = std::min(best, double(t.nsecsElapsed()) / 1e6);
    }
    // Read after the application's rounds, so it covers them, but also the generation of the
    // source earlier in this process.
    const long rss = peakRssMb();

    // ImageMagick with a policy of its own.
    const QString policyDir = dir.filePath(QStringLiteral("magick"));
    QDir().mkpath(policyDir);
    {
        // The block closes the file, and so writes it out, before the first convert starts and
        // looks for it.
        QFile policy(policyDir + QStringLiteral("/policy.xml"));
        policy.open(QIODevice::WriteOnly);
        policy.write("<policymap>\n"
                     "  <policy domain=\"resource\" name=\"memory\" value=\"4GiB\"/>\n"
                     "  <policy domain=\"resource\" name=\"map\" value=\"8GiB\"/>\n"
                     "  <policy domain=\"resource\" name=\"area\" value=\"1GP\"/>\n"
                     "  <policy domain=\"resource\" name=\"disk\" value=\"16GiB\"/>\n"
                     "  <policy domain=\"resource\" name=\"width\" value=\"64KP\"/>\n"
                     "  <policy domain=\"resource\" name=\"height\" value=\"64KP\"/>\n"
                     "</policymap>\n");
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // ImageMagick searches this directory for its configuration files. The rest of the environment
    // is kept, so programs are still found through PATH.
    env.insert(QStringLiteral("MAGICK_CONFIGURE_PATH"), policyDir);
    {
        QProcess p;
        p.setProcessEnvironment(env);
        // Prints the limits convert reports under this environment, so that the output shows which
        // ones the reference ran with.
        p.start(QStringLiteral("convert"), {QStringLiteral("-list"), QStringLiteral("resource")});
        p.waitForFinished(60000);
        std::printf("convert ran with:\n%s\n", p.readAllStandardOutput().constData());
    }
    const QString theirs = dir.filePath(QStringLiteral("theirs.jpg"));
    // convert works through these from left to right, and a setting such as -stroke holds until
    // the next one changes it. +repage drops the offset left by the crop, so later coordinates
    // count from the cropped corner. The hue value 111 is 100 + 20 × 100 / 180, as -modulate
    // counts a half turn as 100. The points of the line and the rectangle are those of chain()
    // with x and y exchanged: (5000, 3500) there is 3500,5000 here.
    const QStringList args = {source,
                              QStringLiteral("-flop"),
                              QStringLiteral("-rotate"),
                              QStringLiteral("90"),
                              QStringLiteral("-gravity"),
                              QStringLiteral("center"),
                              QStringLiteral("-crop"),
                              QStringLiteral("4000x3000+0+0"),
                              QStringLiteral("+repage"),
                              QStringLiteral("-gravity"),
                              QStringLiteral("northwest"),
                              QStringLiteral("-brightness-contrast"),
                              QStringLiteral("10x20"),
                              QStringLiteral("-modulate"),
                              QStringLiteral("100,130,111"),
                              QStringLiteral("-color-matrix"),
                              QStringLiteral("0.393 0.769 0.189 0.349 0.686 0.168 0.272 0.534 0.131"),
                              QStringLiteral("-blur"),
                              QStringLiteral("0x40"),
                              QStringLiteral("-stroke"),
                              QStringLiteral("red"),
                              QStringLiteral("-strokewidth"),
                              QStringLiteral("20"),
                              QStringLiteral("-draw"),
                              QStringLiteral("line 500,500 3500,5000"),
                              QStringLiteral("-fill"),
                              QStringLiteral("none"),
                              QStringLiteral("-stroke"),
                              QStringLiteral("yellow"),
                              QStringLiteral("-strokewidth"),
                              QStringLiteral("16"),
                              QStringLiteral("-draw"),
                              QStringLiteral("rectangle 1000,1000 2500,3000"),
                              QStringLiteral("-fill"),
                              QStringLiteral("white"),
                              QStringLiteral("-stroke"),
                              QStringLiteral("none"),
                              QStringLiteral("-font"),
                              sansFont(),
                              QStringLiteral("-pointsize"),
                              QStringLiteral("300"),
                              QStringLiteral("-annotate"),
                              QStringLiteral("+0+0"),
                              QStringLiteral("Quillane"),
                              QStringLiteral("-quality"),
                              QStringLiteral("92"),
                              theirs};
    double reference = 1e18;
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer t;
        // Includes starting the process, which each round does anew.
        t.start();
        if (!runQuiet(QStringLiteral("convert"), args, env))
            return 1;
        reference = std::min(reference, double(t.nsecsElapsed()) / 1e6);
    }
    // A ratio below 1 means the application was faster: 900 ms against 1500 ms prints 0.600.
    std::printf("RESULT name=edit_chain_24mp value=%.0f unit=ms reference=%.0f ratio=%.3f\n", best, reference,
                best / reference);
    std::printf("RESULT name=edit_chain_24mp_peak_rss value=%ld unit=MB\n", rss);
    return 0;
}
