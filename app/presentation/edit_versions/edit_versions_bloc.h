#pragma once

#include "core/error/result.h"
#include "domain/media/media_result_entities.h"
#include "domain/media/media_usecases.h"

#include <QCoroTask>
#include <QObject>
#include <QSet>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

class ISnackbarService;

enum class EditVersionsStatus { loading, loaded, error };

struct EditVersionsState {
    EditVersionsStatus status = EditVersionsStatus::loading;
    bool canEdit = false;                       // fixed for the life of the state holder
    std::optional<EditVersionsEntity> versions; // absent until the first successful load
    QSet<qint64> mutatingVersionNos;            // activations and deletions in flight
    bool activeChanged = false;                 // a version was activated or deleted

    // Loaded, and nothing but the original (or nothing at all).
    bool isEmpty() const {
        return status == EditVersionsStatus::loaded && (!versions || !versions->hasEdits());
    }
    bool operator==(const EditVersionsState&) const = default;
};

// What the locator makes an edit history for: the photo, and whether the user may change its versions.
struct EditVersionsArgs {
    qint64 mediaId = 0;
    bool canEdit = false;
};

struct EditVersionsBlocDeps {
    std::function<QCoro::Task<Result<EditVersionsEntity>>(qint64 mediaId)> getVersions;
    std::function<QCoro::Task<Result<qint64>>(ActivateEditVersionParams)> activate;
    std::function<QCoro::Task<Result<qint64>>(DeleteEditVersionParams)> remove;
    std::shared_ptr<ISnackbarService> snackbar;
    static EditVersionsBlocDeps fromLocator();
};

// The edit history of one photo: its versions, which one the server serves, and the activation or
// deletion of a version by a user who may edit. Each request runs on its own, so different versions
// can change side by side; a second request for a busy version does nothing. A change is recorded as
// soon as the server accepted it, and only the newest fetch of the list is applied.
class EditVersionsBloc : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qint64 mediaId READ mediaId WRITE setMediaId NOTIFY configured)
    Q_PROPERTY(bool canEdit READ canEdit WRITE setCanEdit NOTIFY configured)
    Q_PROPERTY(QString status READ statusName NOTIFY stateChanged)
    Q_PROPERTY(bool hasVersions READ hasVersions NOTIFY stateChanged)
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY stateChanged)
    Q_PROPERTY(bool activeChanged READ activeChanged NOTIFY stateChanged)
    Q_PROPERTY(int versionCount READ versionCount NOTIFY stateChanged)
    Q_PROPERTY(bool hasEdits READ hasEdits NOTIFY stateChanged)
    // The edits, highest version first, and the original (undefined without one), as maps with
    // versionNo, editId (-1: none), width, height, fileSize, createdAt, isActive, thumbUrl, resolution.
    Q_PROPERTY(QVariantList edits READ edits NOTIFY stateChanged)
    Q_PROPERTY(QVariant original READ original NOTIFY stateChanged)
    Q_PROPERTY(QVariantList busyVersions READ busyVersions NOTIFY stateChanged)
public:
    // For QML: the parts come from the locator; set mediaId and canEdit, then load().
    explicit EditVersionsBloc(QObject* parent = nullptr);
    EditVersionsBloc(qint64 mediaId, bool canEdit, EditVersionsBlocDeps deps, QObject* parent = nullptr);

    const EditVersionsState& state() const { return m_state; }

    // EditVersionsLoadRequested
    Q_INVOKABLE void load() {
        QCoro::connect(handleLoad(), this, [] {});
    }
    // EditVersionsActivateRequested
    Q_INVOKABLE void activate(qint64 versionNo, const QString& failureText) {
        QCoro::connect(handleActivate(versionNo, failureText), this, [] {});
    }
    // EditVersionsDeleteRequested
    Q_INVOKABLE void remove(qint64 editId, qint64 versionNo, const QString& failureText) {
        QCoro::connect(handleDelete(editId, versionNo, failureText), this, [] {});
    }
    Q_INVOKABLE bool isBusy(qint64 versionNo) const { return m_state.mutatingVersionNos.contains(versionNo); }

    QCoro::Task<void> handleLoad();
    QCoro::Task<void> handleActivate(qint64 versionNo, QString failureText);
    QCoro::Task<void> handleDelete(qint64 editId, qint64 versionNo, QString failureText);

    qint64 mediaId() const { return m_mediaId; }
    void setMediaId(qint64 id);
    bool canEdit() const { return m_state.canEdit; }
    void setCanEdit(bool canEdit);
    QString statusName() const;
    bool hasVersions() const { return m_state.versions.has_value(); }
    bool isEmpty() const { return m_state.isEmpty(); }
    bool activeChanged() const { return m_state.activeChanged; }
    int versionCount() const { return m_state.versions ? int(m_state.versions->versions.size()) : 0; }
    bool hasEdits() const { return m_state.versions && m_state.versions->hasEdits(); }
    QVariantList edits() const;
    QVariant original() const;
    QVariantList busyVersions() const;

    static QVariantMap versionMap(const EditVersionEntity& version);

signals:
    void stateChanged();
    void configured();
    // A fetched list (or its failure) was applied.
    void listApplied();

private:
    using Change = std::function<QCoro::Task<Result<qint64>>()>;
    QCoro::Task<void> runChange(qint64 versionNo, Change change, QString failureText);
    // Fetches the list; only the newest fetch started is applied. Answers the fetch's number.
    QCoro::Task<quint64> fetch(bool showLoading);
    void emitState(EditVersionsState next);

    qint64 m_mediaId = 0;
    bool m_started = false; // canEdit is fixed from the first request on
    EditVersionsBlocDeps m_deps;
    EditVersionsState m_state;
    quint64 m_fetchNumber = 0;
    quint64 m_appliedFetch = 0; // the number of the fetch whose answer the state holds
};
