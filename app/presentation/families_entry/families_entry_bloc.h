#pragma once

#include "domain/families/families_usecases.h"

#include <QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

enum class FamiliesEntryStatus { initial, loading, empty, hasFamilies, failure };

struct FamiliesEntryState {
    Q_GADGET
    QML_VALUE_TYPE(familiesEntryState)
    Q_PROPERTY(QString statusName READ statusName CONSTANT)
    Q_PROPERTY(bool isBusy READ isBusy CONSTANT)
    Q_PROPERTY(bool isEmpty READ isEmpty CONSTANT)
    Q_PROPERTY(bool hasFamilies READ hasFamilies CONSTANT)
    Q_PROPERTY(bool isFailure READ isFailure CONSTANT)
    Q_PROPERTY(QString errorMessage MEMBER errorMessage CONSTANT)
public:
    FamiliesEntryStatus status = FamiliesEntryStatus::initial;
    QString errorMessage;

    QString statusName() const;
    bool isBusy() const { return status == FamiliesEntryStatus::initial || status == FamiliesEntryStatus::loading; }
    bool isEmpty() const { return status == FamiliesEntryStatus::empty; }
    bool hasFamilies() const { return status == FamiliesEntryStatus::hasFamilies; }
    bool isFailure() const { return status == FamiliesEntryStatus::failure; }
    bool operator==(const FamiliesEntryState&) const = default;
};

// Decides what the families section shows first: the welcome (no family yet), the families, or an
// error. Only the newest load counts: an answer overtaken by a later load is dropped, so a slow load
// started before the user created or left a family cannot bring the old answer back.
class FamiliesEntryBloc : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(FamiliesEntryState state READ state NOTIFY stateChanged)
public:
    // For QML: the use case comes from the service locator.
    explicit FamiliesEntryBloc(QObject* parent = nullptr);
    explicit FamiliesEntryBloc(std::shared_ptr<FetchFamiliesUsecase> fetchFamilies, QObject* parent = nullptr);

    const FamiliesEntryState& state() const { return m_state; }

    // FamiliesEntryLoadRequested: starts a load and returns at once.
    Q_INVOKABLE void load();
    QCoro::Task<void> handleLoad();

signals:
    void stateChanged();

private:
    void emitState(FamiliesEntryState next);

    std::shared_ptr<FetchFamiliesUsecase> m_fetchFamilies;
    FamiliesEntryState m_state;
    quint64 m_loadGeneration = 0;
};
