#pragma once

#include "domain/timeline/memory_entities.h"
#include "presentation/memories/memory_list_model.h"

#include <QCoroTask>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class AppLifecycleSource;
class GetMemoriesUsecase;
class IAppLogger;
class MemoryFeedRefreshBus;
class MemoryGenerationTracker;

enum class MemoriesStatus { initial, loading, loaded, failure };

// The strip's state: nothing loaded yet, a visible load running, the memories of the space, or a
// failed visible load.
struct MemoriesState {
    MemoriesStatus status = MemoriesStatus::initial;
    QList<MemoryEntity> memories; // feed order; only while loaded
    bool isEmpty() const { return status == MemoriesStatus::loaded && memories.isEmpty(); }
};

struct MemoriesCubitDeps {
    std::shared_ptr<GetMemoriesUsecase> getMemories;
    std::shared_ptr<MemoryGenerationTracker> tracker;
    std::shared_ptr<MemoryFeedRefreshBus> bus;
    std::shared_ptr<IAppLogger> logger;
    std::shared_ptr<AppLifecycleSource> lifecycle; // may be null: no returns to the foreground
    static MemoriesCubitDeps fromLocator();
};

// The memories feed of the gallery's strip, for the space of the last load. Every load and refresh
// counts as a request; only the answer of the latest one is applied, and none after close. It reads
// the feed again silently on every event of the refresh bus and when the application returns to the
// foreground.
class MemoriesCubit : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the service locator: a screen declares a StateHolderProvider")
    Q_PROPERTY(QString status READ statusName NOTIFY stateChanged)
    Q_PROPERTY(bool isLoaded READ isLoaded NOTIFY stateChanged)
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY stateChanged)
    Q_PROPERTY(int count READ count NOTIFY stateChanged)
    Q_PROPERTY(MemoryListModel* memories READ memoriesModel CONSTANT)
public:
    explicit MemoriesCubit(MemoriesCubitDeps deps, QObject* parent = nullptr);
    ~MemoriesCubit() override;

    const MemoriesState& state() const { return m_state; }
    std::optional<qint64> familyId() const { return m_familyId; }

    // A visible load of the feed of a space (absent: the personal space).
    void loadFeed(std::optional<qint64> familyId);
    // From QML: a family id, or 0, null or nothing for the personal space.
    Q_INVOKABLE void load(const QVariant& familyId = {}) { loadFeed(familyIdOf(familyId)); }
    // A silent re-read of the space of the last load; nothing before the first load.
    Q_INVOKABLE void refresh();
    // Ends listening to the bus and the application; later answers and events change nothing.
    Q_INVOKABLE void close();

    QString statusName() const;
    bool isLoaded() const { return m_state.status == MemoriesStatus::loaded; }
    bool isEmpty() const { return m_state.isEmpty(); }
    int count() const { return int(m_state.memories.size()); }
    MemoryListModel* memoriesModel() { return &m_model; }

signals:
    void stateChanged();

private:
    static std::optional<qint64> familyIdOf(const QVariant& value);
    QCoro::Task<void> fetch(bool silent);
    void emitState(MemoriesState next);

    MemoriesCubitDeps m_deps;
    MemoriesState m_state;
    MemoryListModel m_model;
    std::optional<qint64> m_familyId;
    bool m_anyLoad = false;
    bool m_closed = false;
    quint64 m_requests = 0;
};
