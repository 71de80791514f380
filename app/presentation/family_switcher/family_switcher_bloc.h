#pragma once

#include "domain/families/families_usecases.h"
#include "domain/profile/profile_snapshot_source.h"

#include <QCoroTask>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>

class AiAccessCache;

enum class FamilySwitcherStatus { initial, loading, loaded, failure };

struct FamilySwitcherState {
    Q_GADGET
    QML_VALUE_TYPE(familySwitcherState)
    Q_PROPERTY(QString statusName READ statusName CONSTANT)
    Q_PROPERTY(bool isInitial READ isInitial CONSTANT)
    Q_PROPERTY(bool isLoading READ isLoading CONSTANT)
    Q_PROPERTY(bool isLoaded READ isLoaded CONSTANT)
    Q_PROPERTY(bool isFailure READ isFailure CONSTANT)
    Q_PROPERTY(QVariantList families READ familiesList CONSTANT)
    Q_PROPERTY(int familyCount READ familyCount CONSTANT)
    Q_PROPERTY(qint64 personalUsedGb MEMBER personalUsedGb CONSTANT)
    Q_PROPERTY(QString errorMessage MEMBER errorMessage CONSTANT)
public:
    FamilySwitcherStatus status = FamilySwitcherStatus::initial;
    QList<FamilyEntity> families; // in the server's order
    qint64 personalUsedGb = 0;
    QString errorMessage;

    FamilySwitcherState copyWith(FamilySwitcherStatus newStatus,
                                 std::optional<QList<FamilyEntity>> newFamilies = {},
                                 std::optional<qint64> newPersonalUsedGb = {},
                                 std::optional<QString> newErrorMessage = {}) const;

    QString statusName() const;
    bool isInitial() const { return status == FamilySwitcherStatus::initial; }
    bool isLoading() const { return status == FamilySwitcherStatus::loading; }
    bool isLoaded() const { return status == FamilySwitcherStatus::loaded; }
    bool isFailure() const { return status == FamilySwitcherStatus::failure; }
    QVariantList familiesList() const;
    int familyCount() const { return static_cast<int>(families.size()); }

    bool operator==(const FamilySwitcherState&) const = default;
};

// Loads the user's families and then the profile (in this order, one after the other) for the family
// switcher, and writes the AI flags it learns into the AI cache. Only the newest load counts: a load
// overtaken by a later one is dropped when it finishes, neither shown nor written to the cache.
class FamilySwitcherBloc : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(FamilySwitcherState state READ state NOTIFY stateChanged)
public:
    // For QML: the dependencies come from the service locator.
    explicit FamilySwitcherBloc(QObject* parent = nullptr);
    // The profile source and the AI cache may be null (the personal figure then stays 0).
    FamilySwitcherBloc(std::shared_ptr<FetchFamiliesUsecase> fetchFamilies,
                       std::shared_ptr<IProfileSnapshotSource> profile, std::shared_ptr<AiAccessCache> ai,
                       QObject* parent = nullptr);

    const FamilySwitcherState& state() const { return m_state; }

    // FamilySwitcherLoadRequested: starts a load and returns at once.
    Q_INVOKABLE void load();
    // The load itself, for callers that wait for it.
    QCoro::Task<void> handleLoad();

signals:
    void stateChanged();

private:
    void emitState(FamilySwitcherState next);

    std::shared_ptr<FetchFamiliesUsecase> m_fetchFamilies;
    std::shared_ptr<IProfileSnapshotSource> m_profile;
    std::shared_ptr<AiAccessCache> m_ai;
    FamilySwitcherState m_state;
    quint64 m_loadGeneration = 0;
};
