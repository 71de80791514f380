/*
 * Produces pictures, clips and sounds on demand and keeps them as files in one cache folder,
 * painting the photos with Qt and running ffmpeg for the rest. A path method wraps its index into
 * range, takes the lock for that file, returns the path if the file exists and otherwise makes it,
 * answering with an empty path on failure. Clip paths all go through hlsFolder, since a clip's
 * files appear together as one folder. Scaled JPEGs start from a photo file that decoded reads and
 * holds in memory. The two in-memory caches share m_cacheLock, which is released while files are
 * made, decoded or scaled.
 */
#include "standin_media_pool.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QLinearGradient>
#include <QMutexLocker>
#include <QPainter>
#include <QPainterPath>
#include <QProcess>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextStream>

namespace {

// Bump when the pool's files change shape, so old caches are not reused.
constexpr int kPoolVersion = 2;

// Wraps an index into 0 to count - 1, negative ones included: for -1 and 24, the first remainder
// is -1, adding 24 gives 23, and the last remainder leaves 23. Count must be above zero.
int normalise(int index, int count) {
    return ((index % count) + count) % count;
}

// Encodes into memory, so makePhoto can pass the bytes to its own file and the scaled pictures
// need no file. An encoding that yields nothing gives an empty array, which makePhoto counts as a
// failure.
QByteArray jpeg(const QImage& image, int quality = 85) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", quality);
    return bytes;
}

// Runs ffmpeg and blocks the calling thread until it ends, at most 30 s for the start and 120 s
// for the work. The output channels are merged so that the warning can print ffmpeg's error text.
// With -y it overwrites an existing output, and with -nostdin it never waits for a key.
bool run(const QStringList& arguments) {
    QProcess ffmpeg;
    ffmpeg.setProcessChannelMode(QProcess::MergedChannels);
    ffmpeg.start(QStringLiteral("ffmpeg"), QStringList{QStringLiteral("-nostdin"), QStringLiteral("-y"),
                                                       QStringLiteral("-v"), QStringLiteral("error")} +
                                               arguments);
    if (!ffmpeg.waitForStarted(30000)) {
        qWarning().noquote() << "stand-in pool: ffmpeg is missing (install it with scripts/setup); the"
                             << "videos have no bytes and answer 503";
        return false;
    }
    if (!ffmpeg.waitForFinished(120000) || ffmpeg.exitStatus() != QProcess::NormalExit ||
        ffmpeg.exitCode() != 0) {
        qWarning().noquote() << "stand-in pool: ffmpeg failed:" << ffmpeg.readAll();
        return false;
    }
    return true;
}

} // namespace

StandinMediaPool::StandinMediaPool()
    : StandinMediaPool(defaultFolder()) {}

// Touches no disk: the folder is created by the make methods when the first file is needed.
StandinMediaPool::StandinMediaPool(QString folder)
    : m_folder(std::move(folder)) {}

QString StandinMediaPool::defaultFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
           QStringLiteral("/quillane-standin/pool-%1").arg(kPoolVersion);
}

// makePhoto paints at this very size, so a size given out before the file exists matches it later.
// Index 25 wraps to 1 and is portrait; 0 and 2 both fall to the 4:3 default.
QSize StandinMediaPool::photoSize(int index) {
    switch (normalise(index, kPhotos) % 4) {
    case 1:
        return {1536, 2048}; // portrait
    case 3:
        return {2048, 1365}; // 3:2
    default:
        return {2048, 1536};
    }
}

QSize StandinMediaPool::clipSize(int) {
    return {1280, 720};
}

int StandinMediaPool::clipDurationSec(int index) {
    return 4 + 2 * normalise(index, kClips); // 4, 6, 8, 10 s
}

// The lock is held while painting, so a second thread asking for the same photo waits and then
// finds the file, while other photos can be painted meanwhile. Index 29 wraps to 5 and gives
// photo-05.jpg.
QString StandinMediaPool::photoPath(int index) {
    index = normalise(index, kPhotos);
    QMutexLocker lock(&m_photoLocks[size_t(index)]);
    const QString path = m_folder + QStringLiteral("/photo-%1.jpg").arg(index, 2, 10, QLatin1Char('0'));
    if (QFileInfo::exists(path) || makePhoto(index, path))
        return path;
    return {};
}

// The "done" file, not the folder, says that a clip is complete; a folder without it is made
// again. The lock is per clip and is held for the whole ffmpeg work, so a caller may wait long on
// first use.
QString StandinMediaPool::hlsFolder(int index) {
    index = normalise(index, kClips);
    QMutexLocker lock(&m_clipLocks[size_t(index)]);
    const QString dir = m_folder + QStringLiteral("/clip-%1").arg(index);
    if (QFileInfo::exists(dir + QStringLiteral("/done")) || makeClip(index, dir))
        return dir;
    return {};
}

QString StandinMediaPool::clipPath(int index) {
    const QString dir = hlsFolder(index);
    return dir.isEmpty() ? QString() : dir + QStringLiteral("/clip.mp4");
}

QString StandinMediaPool::posterPath(int index) {
    const QString dir = hlsFolder(index);
    return dir.isEmpty() ? QString() : dir + QStringLiteral("/poster.jpg");
}

// The seed depends on the index alone, so a photo painted again looks the same. All random draws
// share one sequence: adding, dropping or moving one changes everything painted after it, and
// kPoolVersion must then go up for old caches to be replaced.
bool StandinMediaPool::makePhoto(int index, const QString& path) {
    QDir().mkpath(m_folder);
    const QSize size = photoSize(index);
    QImage image(size, QImage::Format_RGB32);
    QRandomGenerator random(quint32(1000 + index));
    // The hue moves 15 degrees per photo, so 24 photos go once round the colour circle: index 12
    // gives 180 + 190 = 370, which wraps to 10.
    const QColor sky =
        QColor::fromHsv((index * 360 / kPhotos + 190) % 360, 90 + int(random.bounded(80)), 235);
    const QColor land = QColor::fromHsv((index * 47 + 80) % 360, 110 + int(random.bounded(90)), 150);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal w = size.width();
    const qreal h = size.height();
    QLinearGradient gradient(0, 0, 0, h);
    gradient.setColorAt(0, sky.lighter(120));
    gradient.setColorAt(0.6, sky.darker(105));
    gradient.setColorAt(1, sky.darker(140));
    painter.fillRect(image.rect(), gradient);
    // The sun, then one of four scenes: ridges, the sea, a city at dusk, a forest.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 240, 200, 230));
    painter.drawEllipse(QPointF(w * (0.2 + random.bounded(0.6)), h * (0.15 + random.bounded(0.2))), w * 0.06,
                        w * 0.06);
    // Each ridge starts 13% of the height lower than the one before and is painted over it, so the
    // loop must run from far to near. Four ridges from 0.45 have their bases at 0.45, 0.58, 0.71
    // and 0.84; peaks rise above the base by up to `rough` of the height.
    const auto ridges = [&](int count, qreal top, qreal rough) {
        for (int ridge = 0; ridge < count; ++ridge) {
            QPainterPath path;
            const qreal base = h * (top + ridge * 0.13);
            path.moveTo(0, h);
            path.lineTo(0, base);
            for (int x = 0; x <= 12; ++x)
                path.lineTo(w * x / 12.0, base - random.bounded(h * rough));
            path.lineTo(w, h);
            path.closeSubpath();
            painter.setBrush(land.darker(100 + ridge * 45).lighter(ridge == 0 ? 150 : 100));
            painter.drawPath(path);
        }
    };
    // Four photos in a row share a scene, while photoSize changes with each index, so every scene
    // comes in all three shapes. Index 9 gives 9 / 4 = 2, the city, in portrait.
    switch ((index / 4) % 4) {
    case 1: { // the sea: a horizon, waves, a strip of beach
        const QColor sea = QColor::fromHsv((sky.hue() + 20) % 360, 160, 170);
        QLinearGradient water(0, h * 0.55, 0, h);
        water.setColorAt(0, sea.lighter(110));
        water.setColorAt(1, sea.darker(150));
        painter.fillRect(QRectF(0, h * 0.55, w, h * 0.45), water);
        painter.setPen(QPen(QColor(255, 255, 255, 90), w / 400.0));
        for (int i = 0; i < 40; ++i) {
            const qreal y = h * (0.58 + random.bounded(0.3));
            const qreal x = random.bounded(w);
            painter.drawLine(QPointF(x, y), QPointF(x + w * (0.03 + random.bounded(0.08)), y));
        }
        // The waves needed a pen; without this reset the beach would get their pale outline.
        painter.setPen(Qt::NoPen);
        QPainterPath beach;
        beach.moveTo(0, h);
        beach.lineTo(0, h * 0.86);
        beach.cubicTo(w * 0.3, h * 0.8, w * 0.6, h * 0.92, w, h * 0.84);
        beach.lineTo(w, h);
        beach.closeSubpath();
        painter.setBrush(QColor(226, 200, 150));
        painter.drawPath(beach);
        break;
    }
    case 2: { // a city at dusk: towers with lit windows
        ridges(1, 0.7, 0.05);
        for (int i = 0; i < 14; ++i) {
            const qreal bw = w * (0.05 + random.bounded(0.06));
            // Drawing from w - bw keeps the whole tower inside the picture.
            const qreal x = random.bounded(w - bw);
            const qreal top = h * (0.25 + random.bounded(0.4));
            painter.setBrush(QColor::fromHsv(220, 30, 40 + int(random.bounded(50))));
            painter.drawRect(QRectF(x, top, bw, h - top));
            painter.setBrush(QColor(255, 215, 120, 200));
            for (qreal wy = top + h * 0.02; wy < h - h * 0.03; wy += h * 0.035)
                for (qreal wx = x + bw * 0.12; wx < x + bw * 0.85; wx += bw * 0.22)
                    if (random.bounded(3) == 0)
                        painter.drawRect(QRectF(wx, wy, bw * 0.1, h * 0.015));
        }
        break;
    }
    case 3: { // a forest: rows of firs on a hill
        ridges(2, 0.55, 0.08);
        for (int row = 0; row < 3; ++row) {
            const qreal base = h * (0.7 + row * 0.1);
            painter.setBrush(land.darker(160 + row * 40));
            for (int i = 0; i < 22; ++i) {
                const qreal x = random.bounded(w);
                const qreal th = h * (0.12 + random.bounded(0.12));
                const qreal tw = th * 0.35;
                painter.drawPolygon(
                    QPolygonF({QPointF(x, base - th), QPointF(x - tw, base), QPointF(x + tw, base)}));
            }
        }
        break;
    }
    default: // ridges from far (pale) to near (dark)
        ridges(4, 0.45, 0.18);
        break;
    }
    // Grain, so the JPEG has the weight of a photo.
    for (int i = 0; i < 4000; ++i) {
        painter.setPen(QColor(255, 255, 255, int(random.bounded(40))));
        painter.drawPoint(QPointF(random.bounded(w), random.bounded(h)));
    }
    painter.end();
    // QSaveFile writes to a temporary file and puts it at `path` only on commit, so the existence
    // check in photoPath never meets a half-written JPEG.
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(jpeg(image, 88)) > 0 && file.commit();
}

bool StandinMediaPool::makeClip(int index, const QString& dir) {
    // Made aside and renamed into place, so another stand-in sharing the cache never sees half a clip.
    QDir(dir).removeRecursively();
    // The process id keeps two processes making the same clip out of each other's work folder.
    const QString work = dir + QStringLiteral(".making-%1").arg(QCoreApplication::applicationPid());
    QDir(work).removeRecursively();
    if (!QDir().mkpath(work))
        return false;
    const QString duration = QString::number(clipDurationSec(index));
    const QSize size = clipSize(index);
    const QString mp4 = work + QStringLiteral("/clip.mp4");
    // A test pattern with a sine tone. The index turns the hue by 80 degrees and raises the tone
    // by 110 Hz, so clips can be told apart: clip 2 has hue 160 and 550 Hz. The faststart flag
    // moves the MP4's index to the front, so playback can begin before the whole file has arrived.
    bool ok = run({QStringLiteral("-f"),
                   QStringLiteral("lavfi"),
                   QStringLiteral("-i"),
                   QStringLiteral("testsrc2=size=%1x%2:rate=25:duration=%3")
                       .arg(size.width())
                       .arg(size.height())
                       .arg(duration),
                   QStringLiteral("-f"),
                   QStringLiteral("lavfi"),
                   QStringLiteral("-i"),
                   QStringLiteral("sine=frequency=%1:sample_rate=44100:duration=%2")
                       .arg(330 + 110 * index)
                       .arg(duration),
                   QStringLiteral("-vf"),
                   QStringLiteral("hue=h=%1").arg(index * 80),
                   QStringLiteral("-c:v"),
                   QStringLiteral("libx264"),
                   QStringLiteral("-preset"),
                   QStringLiteral("ultrafast"),
                   QStringLiteral("-pix_fmt"),
                   QStringLiteral("yuv420p"),
                   QStringLiteral("-g"),
                   QStringLiteral("50"),
                   QStringLiteral("-c:a"),
                   QStringLiteral("aac"),
                   QStringLiteral("-b:a"),
                   QStringLiteral("64k"),
                   QStringLiteral("-shortest"),
                   QStringLiteral("-movflags"),
                   QStringLiteral("+faststart"),
                   mp4});
    // The still is taken one second in, which even the shortest clip of 4 s has.
    ok = ok && run({QStringLiteral("-ss"), QStringLiteral("1"), QStringLiteral("-i"), mp4,
                    QStringLiteral("-frames:v"), QStringLiteral("1"), QStringLiteral("-q:v"),
                    QStringLiteral("3"), work + QStringLiteral("/poster.jpg")});
    for (const int height : kRenditions) {
        if (!ok)
            break;
        const QString tier = work + QLatin1Char('/') + QString::number(height);
        QDir().mkpath(tier);
        // A keyframe falls on every 50th frame, which at 25 frames a second is every 2 s, the
        // segment length, so both renditions are cut at the same moments. Scene-cut keyframes are
        // off because they would break that rhythm. The -2 keeps the width even, as yuv420p needs:
        // height 360 gives 640.
        ok = run({QStringLiteral("-i"),
                  mp4,
                  QStringLiteral("-vf"),
                  QStringLiteral("scale=-2:%1").arg(height),
                  QStringLiteral("-c:v"),
                  QStringLiteral("libx264"),
                  QStringLiteral("-preset"),
                  QStringLiteral("ultrafast"),
                  QStringLiteral("-pix_fmt"),
                  QStringLiteral("yuv420p"),
                  QStringLiteral("-g"),
                  QStringLiteral("50"),
                  QStringLiteral("-keyint_min"),
                  QStringLiteral("50"),
                  QStringLiteral("-sc_threshold"),
                  QStringLiteral("0"),
                  QStringLiteral("-c:a"),
                  QStringLiteral("aac"),
                  QStringLiteral("-b:a"),
                  QStringLiteral("64k"),
                  QStringLiteral("-f"),
                  QStringLiteral("hls"),
                  QStringLiteral("-hls_time"),
                  QStringLiteral("2"),
                  QStringLiteral("-hls_playlist_type"),
                  QStringLiteral("vod"),
                  QStringLiteral("-hls_segment_filename"),
                  tier + QStringLiteral("/seg%d.ts"),
                  tier + QStringLiteral("/stream.m3u8")});
    }
    // The marker is written last and inside the work folder, so it arrives together with the
    // finished files.
    if (ok) {
        QFile done(work + QStringLiteral("/done"));
        ok = done.open(QIODevice::WriteOnly) && done.write("1") == 1;
        done.close();
    }
    // The rename fails when another process has put its clip there first; that clip's marker then
    // counts as success. The work folder is removed either way, and after a rename there is
    // nothing left under that name.
    ok = ok && (QDir().rename(work, dir) || QFileInfo::exists(dir + QStringLiteral("/done")));
    QDir(work).removeRecursively();
    return ok;
}

int StandinMediaPool::toneDurationSec(int index) {
    return 2 + normalise(index, kTones); // 2, 3, 4 s
}

int StandinMediaPool::trackDurationSec(int index) {
    return 24 + 8 * normalise(index, kTracks); // 24, 32, 40 s
}

// Must agree with tonePath, which writes tone 1 as Ogg and the others as MP3.
QByteArray StandinMediaPool::toneContentType(int index) {
    return normalise(index, kTones) == 1 ? QByteArrayLiteral("audio/ogg") : QByteArrayLiteral("audio/mpeg");
}

// One lock covers all tones and tracks, so sounds are made one at a time. Index 1 gives
// tone-1.ogg, 3 s at 550 Hz.
QString StandinMediaPool::tonePath(int index) {
    index = normalise(index, kTones);
    QMutexLocker lock(&m_soundLock);
    const bool mp3 = index != 1;
    const QString path = m_folder + QStringLiteral("/tone-%1.%2").arg(index).arg(mp3 ? u"mp3" : u"ogg");
    const QString source = QStringLiteral("sine=frequency=%1:sample_rate=44100:duration=%2")
                               .arg(440 + 110 * index)
                               .arg(toneDurationSec(index));
    const QStringList codec = mp3 ? QStringList{QStringLiteral("-c:a"), QStringLiteral("libmp3lame"),
                                                QStringLiteral("-b:a"), QStringLiteral("96k")}
                                  : QStringList{QStringLiteral("-c:a"), QStringLiteral("libvorbis"),
                                                QStringLiteral("-q:a"), QStringLiteral("3")};
    if (QFileInfo::exists(path) || makeSound(source, codec, path))
        return path;
    return {};
}

QString StandinMediaPool::trackPath(int index) {
    index = normalise(index, kTracks);
    QMutexLocker lock(&m_soundLock);
    const QString path = m_folder + QStringLiteral("/track-%1.mp3").arg(index);
    // A chord (C major, A minor, F major) that swells and fades every two seconds.
    static const char* const chords[kTracks] = {"261.63,329.63,392.00", "220.00,261.63,329.63",
                                                "174.61,220.00,261.63"};
    const QStringList notes = QString::fromLatin1(chords[index]).split(QLatin1Char(','));
    // The amplitudes add up to 0.38 and the swell factor lies between 0.2 (at t = 1.5 s) and 1 (at
    // t = 0.5 s), so the sum stays well below full scale and does not clip.
    const QString voices = QStringLiteral("0.16*sin(2*PI*%1*t)+0.12*sin(2*PI*%2*t)+0.10*sin(2*PI*%3*t)")
                               .arg(notes[0], notes[1], notes[2]);
    const QString source = QStringLiteral("aevalsrc=exprs='(%1)*(0.6+0.4*sin(PI*t))':sample_rate=44100:duration=%2")
                               .arg(voices)
                               .arg(trackDurationSec(index));
    if (QFileInfo::exists(path) ||
        makeSound(source, {QStringLiteral("-c:a"), QStringLiteral("libmp3lame"), QStringLiteral("-b:a"),
                           QStringLiteral("128k")},
                  path))
        return path;
    return {};
}

bool StandinMediaPool::makeSound(const QString& source, const QStringList& codec, const QString& path) {
    QDir().mkpath(m_folder);
    const QString suffix = QFileInfo(path).suffix();
    // The suffix is repeated at the end, as in tone-0.mp3.making-123.mp3, because ffmpeg picks the
    // container from the output's extension.
    const QString work = path + QStringLiteral(".making-%1.").arg(QCoreApplication::applicationPid()) + suffix;
    // QFile::rename does not replace an existing file, so when another process was faster its file
    // stays and counts as success.
    const bool ok = run(QStringList{QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), source} +
                        codec + QStringList{work}) &&
                    (QFile::rename(work, path) || QFileInfo::exists(path));
    QFile::remove(work);
    return ok;
}

// Expects an index already wrapped by the caller. Two threads that miss together both decode and
// store the same picture, the price of not holding the lock during the slow read.
QImage StandinMediaPool::decoded(bool video, int index) {
    const quint64 key = (video ? 1ULL << 32 : 0) | quint32(index);
    {
        QMutexLocker lock(&m_cacheLock);
        if (const auto it = m_images.constFind(key); it != m_images.constEnd())
            return it.value();
    }
    // A video's still comes from a photo of the pool, so pictures never wait for ffmpeg.
    QImage image(photoPath(video ? (index * 7 + 3) % kPhotos : index));
    QMutexLocker lock(&m_cacheLock);
    // A 2048 by 1536 picture takes about 12 MB at four bytes a pixel, so the cache is emptied
    // whole once it holds six.
    if (m_images.size() >= 6)
        m_images.clear();
    m_images.insert(key, image);
    return image;
}

QByteArray StandinMediaPool::thumbnail(bool video, int index, int edge) {
    index = normalise(index, video ? kClips : kPhotos);
    // The index sits in the low 16 bits, the edge above it and the video flag at bit 48, so photo
    // 5 at edge 320 has the key 320 * 65536 + 5 = 20971525.
    const quint64 key = (video ? 1ULL << 48 : 0) | (quint64(edge) << 16) | quint32(index);
    {
        QMutexLocker lock(&m_cacheLock);
        if (const auto it = m_thumbs.constFind(key); it != m_thumbs.constEnd())
            return it.value();
    }
    const QImage image = decoded(video, index);
    if (image.isNull())
        return {};
    // Scaling keeps the shape, so a 1536 by 2048 photo at edge 256 becomes 192 by 256. Unlike
    // rendition, it also enlarges when the edge exceeds the photo.
    const QByteArray bytes =
        jpeg(image.scaled(edge, edge, Qt::KeepAspectRatio, Qt::SmoothTransformation), 82);
    QMutexLocker lock(&m_cacheLock);
    m_thumbs.insert(key, bytes);
    return bytes;
}

QByteArray StandinMediaPool::rendition(bool video, int index, const QSize& box) {
    index = normalise(index, video ? kClips : kPhotos);
    const QImage image = decoded(video, index);
    if (image.isNull())
        return {};
    // Cutting the box to the picture's own size first is what prevents enlarging. A 2048 by 1536
    // photo in a 4000 by 1000 box gets the box 2048 by 1000 and ends as 1333 by 1000.
    const QSize target = image.size().scaled(box.boundedTo(image.size()), Qt::KeepAspectRatio);
    if (target == image.size())
        return jpeg(image, 88);
    return jpeg(image.scaled(target, Qt::KeepAspectRatio, Qt::SmoothTransformation), 85);
}

// Goes through the same path methods as any caller, so existing files are skipped and locks are
// held for one file at a time. A file that cannot be made does not stop the rest. Photos come
// first, and thumbnails need nothing else.
void StandinMediaPool::warm() {
    for (int i = 0; i < kPhotos; ++i)
        photoPath(i);
    for (int i = 0; i < kClips; ++i)
        hlsFolder(i);
    for (int i = 0; i < kTones; ++i)
        tonePath(i);
    for (int i = 0; i < kTracks; ++i)
        trackPath(i);
}
