#pragma once

#include "domain/global_gallery/media_file_entity.h"

#include <QCoroTask>
#include <QObject>

class MediaViewerBloc;
class PhotoEditFlow;

// The viewer's edit action: the photo through the editor and the confirmation; a saved edit goes to
// the viewer's state holder, which uploads it as a new version with the texts of the moment.
class MediaViewerEditFlow {
public:
    // The flow with the locator's parts over `context` (the viewer page).
    static QCoro::Task<void> start(QObject* context, MediaViewerBloc* bloc, MediaFilePtr file);
    static QCoro::Task<void> run(PhotoEditFlow flow, QObject* context, MediaViewerBloc* bloc,
                                 MediaFilePtr file);
};
