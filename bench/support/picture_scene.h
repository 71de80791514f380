#pragma once

#include "frame_stats.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

// The second reference of a benchmark that shows pictures: the same picture files drawn bare by a
// QML scene of the benchmark's own (plain Image items at the sizes and places the benchmark's window
// shows them, nothing else), in a child process of the same program, driven frame by frame.
//
// The scene is a Window whose root has the initial properties given (lists of file URLs, places,
// sizes), a function frame() called after every presented frame (queued, as input arriving between
// two frames would be), and a property `done` that ends the run. While `ready` (if the scene has
// one) is false nothing is timed. The window is asked for a frame after every frame.
struct PictureSceneRun {
    QList<double> frameTimes; // ms between two presented frames, while the scene was not done
    FrameStats frames;
    double rssMb = 0; // resident at the end, with the scene still shown
};

PictureSceneRun measurePictureScene(const QString& qmlPath, const QVariantMap& properties);

// Frames of several runs pooled (before and after the benchmark, so that a changing load weighs on
// both sides).
PictureSceneRun pooledPictureRuns(const QList<PictureSceneRun>& runs);

// A benchmark's main() calls this first: started by measurePictureScene() the same program becomes
// the scene, prints what it measured and answers its exit code.
std::optional<int> servePictureSceneIfAsked(int argc, char** argv);
