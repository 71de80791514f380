#pragma once

#include "domain/partners/partners_usecases.h"

#include <QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

enum class AddPartnerStatus { idle, submitting, success, failure };

// Every new state sets both: a state made without a code has none.
struct AddPartnerState {
    AddPartnerStatus status = AddPartnerStatus::idle;
    std::optional<int> errorStatusCode;
};

// The add-partner sheet's state: one submission at a time, its failure kept as the HTTP status.
class AddPartnerCubit : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString status READ statusName NOTIFY stateChanged)
    // What the error line says: "self" (400), "notFound" (404), "exists" (409), "generic" (any other
    // status or none); empty unless the last submission failed.
    Q_PROPERTY(QString errorKind READ errorKind NOTIFY stateChanged)
public:
    explicit AddPartnerCubit(QObject* parent = nullptr);
    AddPartnerCubit(std::shared_ptr<AddPartnerUsecase> add, QObject* parent = nullptr);

    const AddPartnerState& state() const { return m_state; }

    Q_INVOKABLE void submit(const QString& email) { QCoro::connect(handleSubmit(email), this, [] {}); }
    QCoro::Task<void> handleSubmit(QString email);

    static QString errorKindFor(std::optional<int> statusCode);
    QString statusName() const;
    QString errorKind() const;

signals:
    void stateChanged();

private:
    void emitState(AddPartnerState next);

    std::shared_ptr<AddPartnerUsecase> m_add;
    AddPartnerState m_state;
};
