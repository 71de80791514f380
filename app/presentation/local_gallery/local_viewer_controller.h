#pragma once

#include "core/error/result.h"
#include "domain/local_gallery/local_gallery_entities.h"
#include "presentation/local_gallery/local_viewer_args.h"

#include <QCoroTask>
#include <QFileInfo>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

class ISnackbarService;
class PhotoEditorLauncher;

// What the viewer needs of the device gallery; tests hand in their own.
struct LocalViewerDeps {
    std::function<QCoro::Task<Result<std::optional<QFileInfo>>>(QString)> getFile;
    std::function<QCoro::Task<Result<std::optional<QByteArray>>>(QString)> getPreview;
    std::function<QCoro::Task<Result<std::optional<QString>>>(SaveEditedLocalPhotoParams)> saveEdited;
    std::shared_ptr<PhotoEditorLauncher> editor;
    std::shared_ptr<ISnackbarService> snackbar;
};

// The local viewer's state: the files it pages through, the current one, whether the photo on screen is
// zoomed (paging is off meanwhile), and editing a photo into a new file beside its source.
class LocalViewerController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant arguments READ arguments WRITE setArguments NOTIFY filesChanged)
    Q_PROPERTY(QVariantList pages READ pages NOTIFY filesChanged)
    Q_PROPERTY(int count READ count NOTIFY filesChanged)
    Q_PROPERTY(int initialIndex READ initialIndex NOTIFY filesChanged)
    Q_PROPERTY(int currentIndex READ currentIndex WRITE setCurrentIndex NOTIFY currentChanged)
    Q_PROPERTY(QString title READ title NOTIFY currentChanged)
    Q_PROPERTY(QString positionText READ positionText NOTIFY currentChanged)
    Q_PROPERTY(bool canEdit READ canEdit NOTIFY currentChanged)
    Q_PROPERTY(bool zoomed READ zoomed NOTIFY zoomedChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)
public:
    // For QML: the use cases, the snackbar and the editor from the service locator.
    explicit LocalViewerController(QObject* parent = nullptr);
    LocalViewerController(LocalViewerDeps deps, QObject* parent = nullptr);
    ~LocalViewerController() override;

    // Above this largest axis scale a photo counts as zoomed.
    static constexpr double kZoomThreshold = 1.01;
    static bool isZoomed(double scale) { return scale > kZoomThreshold; }

    QVariant arguments() const { return QVariant::fromValue(m_args); }
    void setArguments(const QVariant& arguments);
    void setFiles(QList<LocalMediaFileEntity> files, int index);
    QVariantList pages() const;
    int count() const { return static_cast<int>(m_args.files.size()); }
    int initialIndex() const { return m_args.index; }
    int currentIndex() const { return m_index; }
    void setCurrentIndex(int index);
    QString title() const;
    QString positionText() const;
    bool canEdit() const;
    bool zoomed() const { return m_zoomed; }
    bool saving() const { return m_saving; }

    // The shown photo's scale; zoomed follows it, signalled only on a change.
    Q_INVOKABLE void reportScale(double scale);
    // Edits the current photo; the context is the viewer's page. One edit at a time: a press while
    // the source is read, the editor is open or the edit is saved does nothing.
    Q_INVOKABLE void edit(QObject* context = nullptr);

signals:
    void filesChanged();
    void currentChanged();
    void zoomedChanged();
    void savingChanged();
    // The edit has ended (saved, failed, cancelled or refused), for tests and the page.
    void editFinished();

private:
    static QCoro::Task<void> runEdit(QPointer<LocalViewerController> self, LocalViewerDeps deps,
                                     LocalMediaFileEntity file, QPointer<QObject> context);
    void setZoomed(bool zoomed);
    void setSaving(bool saving);
    void notify(const QString& message);
    void endEdit();

    LocalViewerDeps m_deps;
    LocalViewerArgs m_args;
    int m_index = 0;
    bool m_zoomed = false;
    bool m_saving = false;
    bool m_editing = false;
};
