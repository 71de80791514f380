#pragma once

#include "domain/people/people_usecases.h"
#include "presentation/people/person_list_model.h"

#include <QCoroTask>
#include <QObject>
#include <QSet>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class ISnackbarService;
class ServiceLocator;

enum class PeopleHiddenStatus { loading, loaded, failure };

// The hidden people of one space, compared by value.
struct PeopleHiddenState {
    PeopleHiddenStatus status = PeopleHiddenStatus::loading;
    QList<PersonEntity> people; // in server order
    QSet<qint64> processingIds; // unhide requests in flight
    QString message;            // one-shot failure text, cleared when a request starts
    bool operator==(const PeopleHiddenState&) const = default;
};

struct PeopleHiddenBlocDeps {
    std::shared_ptr<GetPeopleUsecase> getPeople;
    std::shared_ptr<UpdatePersonUsecase> updatePerson;
    std::shared_ptr<ISnackbarService> snackbar;
    static PeopleHiddenBlocDeps from(ServiceLocator& locator);
};

// The hidden people of a space, brought back one by one. One request per person at a time; requests
// for different people overlap, and each answer takes only its own id out of the ones in flight.
class PeopleHiddenBloc : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the service locator: a screen declares a StateHolderProvider")
    Q_PROPERTY(QVariant familyId READ familyIdValue WRITE setFamilyIdValue NOTIFY familyIdChanged)
    Q_PROPERTY(QString status READ statusName NOTIFY stateChanged)
    Q_PROPERTY(QString message READ message NOTIFY messageChanged)
    Q_PROPERTY(QVariantList processingIds READ processingIdList NOTIFY stateChanged)
    Q_PROPERTY(PersonListModel* people READ peopleModel CONSTANT)
public:
    PeopleHiddenBloc(std::optional<qint64> familyId, PeopleHiddenBlocDeps deps, QObject* parent = nullptr);

    const PeopleHiddenState& state() const { return m_state; }

    // PeopleHiddenStartedEvent.
    Q_INVOKABLE void start() {
        QCoro::connect(handleStarted(), this, [] {});
    }
    // PeopleHiddenUnhideEvent.
    Q_INVOKABLE void unhide(double personId, const QString& failureText) {
        QCoro::connect(handleUnhide(qint64(personId), failureText), this, [] {});
    }
    Q_INVOKABLE bool isProcessing(double personId) const {
        return m_state.processingIds.contains(qint64(personId));
    }
    // Shows a text as the floating notice.
    Q_INVOKABLE void showNotice(const QString& text);

    QCoro::Task<void> handleStarted();
    QCoro::Task<void> handleUnhide(qint64 personId, QString failureText);

    QVariant familyIdValue() const { return m_familyId ? QVariant(double(*m_familyId)) : QVariant(); }
    void setFamilyIdValue(const QVariant& value);
    QString statusName() const;
    QString message() const { return m_state.message; }
    QVariantList processingIdList() const;
    PersonListModel* peopleModel() { return &m_people; }

signals:
    void stateChanged();
    // The one-shot text changed (it is cleared when a request starts, so a repeat is a change too).
    void messageChanged();
    void familyIdChanged();

private:
    void emitState(PeopleHiddenState next);

    PeopleHiddenBlocDeps m_deps;
    std::optional<qint64> m_familyId;
    PeopleHiddenState m_state;
    PersonListModel m_people;
    bool m_started = false;
};
