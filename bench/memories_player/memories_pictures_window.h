#pragma once

#include "frame_stats.h"

#include <QList>
#include <QSize>
#include <QString>

#include <optional>

// The same-pictures reference of the memories player benchmark: the memory's pictures drawn bare, as
// plain Image items placed as the player's stage places them, and nothing else of the application
// (no file cache, no blur, no veil, no mosaic tiles, no buttons, no video player). Each photo is its
// thumbnail cover-filling the window behind its full image contain-fitted, both under the photo's
// 4 s zoom (even items grow from 1 to 1.06, odd ones shrink), inside the pose of its transition
// (opacity, scale, turn, offset) while it enters over 2 s, the item before running its own pose
// backwards and going when the transition ends. A video is its thumbnail contain-fitted, without
// backdrop or zoom. Each item stays 4 s, as the slideshow's photos do; frames are asked for
// continuously, as the benchmark asks for them.
struct MemoriesPicture {
    QString thumbnail; // local file
    QString full;      // local file; empty for a video
    bool video = false;
};

struct MemoriesPicturesReference {
    QList<double> enteringFrames; // the frames while an item enters, ms
    FrameStats entering;
};

// Runs the reference window in a child process of this program, at the given window size.
MemoriesPicturesReference measureMemoriesPictures(QSize windowSize, const QList<MemoriesPicture>& pictures);
// Pools several runs (before and after the benchmark).
MemoriesPicturesReference pooledPictures(const QList<MemoriesPicturesReference>& runs);

// The benchmark's main() calls this first: started by measureMemoriesPictures() the same program
// becomes the reference window, prints what it measured and answers its exit code.
std::optional<int> serveMemoriesPicturesIfAsked(int argc, char** argv);
