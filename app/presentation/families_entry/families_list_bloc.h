#pragma once

#include "domain/families/families_usecases.h"

#include <QCoroTask>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>

enum class FamiliesListStatus { initial, loading, loaded, failure };

struct FamiliesListState {
    Q_GADGET
    QML_VALUE_TYPE(familiesListState)
    Q_PROPERTY(QString statusName READ statusName CONSTANT)
    Q_PROPERTY(bool isBusy READ isBusy CONSTANT)
    Q_PROPERTY(bool isFailure READ isFailure CONSTANT)
    Q_PROPERTY(QVariantList families READ familiesList CONSTANT)
    Q_PROPERTY(int familyCount READ familyCount CONSTANT)
    Q_PROPERTY(bool countKnown READ countKnown CONSTANT)
    Q_PROPERTY(bool showsLoadError READ showsLoadError CONSTANT)
    Q_PROPERTY(QString errorMessage MEMBER errorMessage CONSTANT)
public:
    FamiliesListStatus status = FamiliesListStatus::initial;
    QList<FamilyEntity> families; // in the server's order
    QString errorMessage;

    QString statusName() const;
    bool isBusy() const { return status == FamiliesListStatus::initial || status == FamiliesListStatus::loading; }
    bool isFailure() const { return status == FamiliesListStatus::failure; }
    QVariantList familiesList() const;
    int familyCount() const { return static_cast<int>(families.size()); }
    // The families shown are an answer of the server: a count is shown only then (never "0" for a
    // list that was not read).
    bool countKnown() const { return status == FamiliesListStatus::loaded || !families.isEmpty(); }
    // Not read, and nothing held from before: the screens show the failure and Retry.
    bool showsLoadError() const { return isFailure() && families.isEmpty(); }
    bool operator==(const FamiliesListState&) const = default;
};

// The user's families for the list screens. A failed load keeps the families held before. Only the
// newest load counts: an answer overtaken by a later load is dropped.
class FamiliesListBloc : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(FamiliesListState state READ state NOTIFY stateChanged)
public:
    explicit FamiliesListBloc(QObject* parent = nullptr);
    explicit FamiliesListBloc(std::shared_ptr<FetchFamiliesUsecase> fetchFamilies, QObject* parent = nullptr);

    const FamiliesListState& state() const { return m_state; }

    // FamiliesListLoadRequested (and the refresh, handled alike): starts a load and returns at once.
    Q_INVOKABLE void load();
    QCoro::Task<void> handleLoad();

signals:
    void stateChanged();

private:
    void emitState(FamiliesListState next);

    std::shared_ptr<FetchFamiliesUsecase> m_fetchFamilies;
    FamiliesListState m_state;
    quint64 m_loadGeneration = 0;
};
