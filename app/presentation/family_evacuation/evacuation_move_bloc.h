#pragma once

#include "domain/albums/albums_usecases.h"
#include "domain/families/families_usecases.h"
#include "presentation/albums/album_media_model.h"

#include <QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

enum class EvacuationMoveStatus { loading, loaded, failure };
// partial: some of the selection moved, the rest stays selected for another try.
enum class EvacuationMoveSubmitStatus { idle, moving, done, partial, quotaFull, failure };

struct EvacuationMoveState {
    EvacuationMoveStatus status = EvacuationMoveStatus::loading;
    MediaFileList media;       // newest first, undated last
    QList<qint64> selectedIds; // in the order they were picked
    QString errorMessage;
    EvacuationMoveSubmitStatus submitStatus = EvacuationMoveSubmitStatus::idle;
    int movedCount = 0; // items of the last move that really moved
    int submitGeneration = 0; // grows with every answer, so the same outcome twice is told twice
    bool operator==(const EvacuationMoveState&) const = default;
};

// Picking a liquidating family's items and moving them to the personal space, one per opening of the
// page. Every page of every album is offered (an item in several albums once); only items the server
// reports as moved count, and what did not move stays selected.
class EvacuationMoveBloc : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qint64 familyId READ familyId WRITE setFamilyId NOTIFY familyIdChanged)
    Q_PROPERTY(AlbumMediaModel* media READ mediaModel CONSTANT)
    Q_PROPERTY(QString status READ statusName NOTIFY stateChanged)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY stateChanged)
    Q_PROPERTY(bool isMoving READ isMoving NOTIFY stateChanged)
    Q_PROPERTY(bool anythingMoved READ anythingMoved NOTIFY stateChanged)
public:
    struct Deps {
        std::shared_ptr<FetchFamilyAlbumsUsecase> fetchAlbums;
        std::shared_ptr<FetchFamilyAlbumMediaUsecase> fetchAlbumMedia;
        std::shared_ptr<EvacuateToPersonalUsecase> evacuate;
    };
    static constexpr qint64 kPageSize = 200;

    explicit EvacuationMoveBloc(QObject* parent = nullptr);
    explicit EvacuationMoveBloc(Deps deps, QObject* parent = nullptr);

    const EvacuationMoveState& state() const { return m_state; }
    qint64 familyId() const { return m_familyId; }
    void setFamilyId(qint64 familyId);
    AlbumMediaModel* mediaModel() { return &m_model; }

    // The page's start: its family, then the first load.
    Q_INVOKABLE void open(qint64 familyId) {
        setFamilyId(familyId);
        load();
    }
    Q_INVOKABLE void load() { QCoro::connect(handleLoad(), this, [] {}); }
    Q_INVOKABLE void toggle(qint64 mediaId);
    Q_INVOKABLE void submit() { QCoro::connect(handleSubmit(), this, [] {}); }
    QCoro::Task<void> handleLoad();
    QCoro::Task<void> handleSubmit();

    QString statusName() const;
    int selectedCount() const { return int(m_state.selectedIds.size()); }
    bool isMoving() const { return m_state.submitStatus == EvacuationMoveSubmitStatus::moving; }
    // Whether any item moved since the page opened: leaving then returns true.
    bool anythingMoved() const { return m_anythingMoved; }

    // The statuses of a move's per-item results that mean the item is now in the personal space.
    static bool isMovedStatus(const std::optional<QString>& status);

signals:
    void familyIdChanged();
    void stateChanged();
    void noticeRequested(const QString& message);
    // Everything selected moved: the page closes with true.
    void closeRequested();

private:
    void emitState(EvacuationMoveState next);

    Deps m_deps;
    qint64 m_familyId = 0;
    EvacuationMoveState m_state;
    AlbumMediaModel m_model;
    quint64 m_loadGeneration = 0;
    bool m_anythingMoved = false;
};
