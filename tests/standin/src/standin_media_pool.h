#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QSize>
#include <QString>

#include <array>

// The real files behind the stand-in's media: a few dozen photos (painted with Qt) and clips (made with
// ffmpeg: an MP4 and an HLS stream in two renditions), shared by any number of media, and the sound of
// the music library (made with ffmpeg). Each file is
// made the first time it is needed and kept in the stand-in's cache folder under the XDG cache
// location, so later starts reuse it. Safe to use from a warm-up thread and the server's thread.
class StandinMediaPool {
public:
    static constexpr int kPhotos = 24;
    static constexpr int kClips = 4;
    // Heights of the HLS renditions of every clip.
    static constexpr std::array<int, 2> kRenditions{360, 720};

    StandinMediaPool();
    explicit StandinMediaPool(QString folder);

    // "<XDG cache>/quillane-standin/pool-<version>".
    static QString defaultFolder();
    QString folder() const { return m_folder; }

    // Known without making the files.
    static QSize photoSize(int index);
    static QSize clipSize(int index);
    static int clipDurationSec(int index);

    // Paths of the files, made when missing; empty when they cannot be made.
    QString photoPath(int index);
    QString clipPath(int index);
    // Folder of a clip's HLS stream: "<height>/stream.m3u8" with "<height>/seg<N>.ts" per rendition.
    QString hlsFolder(int index);
    // A still of the clip (JPEG), taken by ffmpeg from the clip.
    QString posterPath(int index);

    // A JPEG of the photo, or a picture for the clip (one of the photos), whose longest side is at most
    // `edge` pixels (cached).
    QByteArray thumbnail(bool video, int index, int edge);
    // The photo or still scaled to fit within `box` (never beyond its own size), as JPEG.
    QByteArray rendition(bool video, int index, const QSize& box);

    // The music library's sound: tones of 2, 3 and 4 s (MP3, Ogg Vorbis, MP3) that tests play to their
    // end, and three MP3 tracks of chords of 24, 32 and 40 s for the demo.
    static constexpr int kTones = 3;
    static constexpr int kTracks = 3;
    static int toneDurationSec(int index);
    static int trackDurationSec(int index);
    static QByteArray toneContentType(int index);
    QString tonePath(int index);
    QString trackPath(int index);

    // Makes every file now (the program does it in the background at start).
    void warm();

private:
    QImage decoded(bool video, int index);
    bool makePhoto(int index, const QString& path);
    bool makeClip(int index, const QString& dir);
    // An audio file made by ffmpeg from a lavfi source, written aside and renamed into place.
    bool makeSound(const QString& source, const QStringList& codec, const QString& path);

    QString m_folder;
    std::array<QMutex, kPhotos> m_photoLocks;
    std::array<QMutex, kClips> m_clipLocks;
    QMutex m_soundLock;
    QMutex m_cacheLock;
    QHash<quint64, QByteArray> m_thumbs;
    QHash<quint64, QImage> m_images; // a few decoded originals for sized renditions
};
