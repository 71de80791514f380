#pragma once

#include "domain/people/people_usecases.h"
#include "presentation/people/person_list_model.h"

#include <QCoroTask>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class ServiceLocator;

enum class PersonMergeStep { chooseTarget, confirm };

// A merge of the selected people into one of them, compared over every field.
struct PersonMergeState {
    // The selected people in the people list's order, less those already merged by this flow.
    QList<PersonEntity> people;
    PersonMergeStep step = PersonMergeStep::chooseTarget;
    std::optional<qint64> targetId;
    QString searchQuery; // as typed
    bool submitting = false;
    bool success = false; // every source was merged
    QString message;      // one-shot failure text; empty means none
    // At least one source was merged into the target (the people list behind is out of date).
    bool mergedAny = false;

    bool operator==(const PersonMergeState&) const = default;

    QList<PersonEntity> sourcePeople() const;
    std::optional<PersonEntity> targetPerson() const;
    // The people whose lower-cased name holds the trimmed, lower-cased query; all without a query.
    QList<PersonEntity> filteredPeople() const;
};

// The person with the most faces; on equal counts the earlier one; none without people.
std::optional<qint64> defaultMergeTarget(const QList<PersonEntity>& people);
// The people of a list of personEntity values, as a screen gives them; other values are skipped.
QList<PersonEntity> mergePeopleFromVariant(const QVariant& values);

struct PersonMergeBlocDeps {
    std::shared_ptr<MergePeopleUsecase> merge;
    static PersonMergeBlocDeps from(ServiceLocator& locator);
};

// The merge flow: choose the person that stays, confirm, then every other person is merged into it
// on the server, one request at a time in list order, stopping at the first failure. A source merged
// in a run leaves the flow's people at once, so a second confirmation sends only those still to
// merge. A confirmation while a run is under way is ignored. The people are given once, before the
// first event (the locator's row hands them to the constructor).
//
// The target list follows listChanged, the step views and buttons stateChanged, the screen's
// listener noticeChanged (the message or success differ from the previous state).
class PersonMergeBloc : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the service locator: a screen declares a StateHolderProvider")
    Q_PROPERTY(QVariantList people READ peopleValues WRITE setPeopleValues NOTIFY listChanged)
    // "chooseTarget" or "confirm".
    Q_PROPERTY(QString step READ stepName NOTIFY stateChanged)
    Q_PROPERTY(QVariant targetId READ targetIdValue NOTIFY stateChanged)
    Q_PROPERTY(bool hasTarget READ hasTarget NOTIFY stateChanged)
    Q_PROPERTY(QString searchQuery READ searchQuery NOTIFY stateChanged)
    Q_PROPERTY(bool submitting READ submitting NOTIFY stateChanged)
    Q_PROPERTY(bool success READ success NOTIFY noticeChanged)
    Q_PROPERTY(QString message READ message NOTIFY noticeChanged)
    Q_PROPERTY(bool mergedAny READ mergedAny NOTIFY stateChanged)
    // personEntity values: the person that stays (null without one), the first source.
    Q_PROPERTY(QVariant targetPerson READ targetPersonValue NOTIFY stateChanged)
    Q_PROPERTY(QVariant firstSource READ firstSourceValue NOTIFY stateChanged)
    Q_PROPERTY(int sourceCount READ sourceCount NOTIFY stateChanged)
    // filteredPeople, as the target list shows them.
    Q_PROPERTY(PersonListModel* filteredPeople READ filteredModel CONSTANT)
public:
    PersonMergeBloc(QList<PersonEntity> people, PersonMergeBlocDeps deps, QObject* parent = nullptr);

    const PersonMergeState& state() const { return m_state; }

    // PersonMergeTargetSelectedEvent.
    Q_INVOKABLE void selectTarget(double personId);
    // PersonMergeSearchChangedEvent: the text as typed.
    Q_INVOKABLE void changeSearch(const QString& text);
    // PersonMergeNextRequestedEvent and PersonMergeBackRequestedEvent.
    Q_INVOKABLE void next();
    Q_INVOKABLE void back();
    // PersonMergeConfirmedEvent.
    Q_INVOKABLE void confirm(const QString& failureText) {
        QCoro::connect(handleConfirm(failureText), this, [] {});
    }
    // The display names of the sources joined with " · ", an empty name read as `unnamed`.
    Q_INVOKABLE QString sourcesText(const QString& unnamed) const;

    QCoro::Task<void> handleConfirm(QString failureText);

    QVariantList peopleValues() const;
    void setPeopleValues(const QVariantList& values);
    QString stepName() const {
        return m_state.step == PersonMergeStep::confirm ? QStringLiteral("confirm") : QStringLiteral("chooseTarget");
    }
    QVariant targetIdValue() const { return m_state.targetId ? QVariant(double(*m_state.targetId)) : QVariant(); }
    bool hasTarget() const { return m_state.targetId.has_value(); }
    QString searchQuery() const { return m_state.searchQuery; }
    bool submitting() const { return m_state.submitting; }
    bool success() const { return m_state.success; }
    QString message() const { return m_state.message; }
    bool mergedAny() const { return m_state.mergedAny; }
    QVariant targetPersonValue() const;
    QVariant firstSourceValue() const;
    int sourceCount() const { return int(m_state.sourcePeople().size()); }
    PersonListModel* filteredModel() { return &m_filtered; }

signals:
    void stateChanged();
    void listChanged();
    void noticeChanged();

private:
    void emitState(PersonMergeState next);

    PersonMergeBlocDeps m_deps;
    PersonMergeState m_state;
    PersonListModel m_filtered;
    bool m_started = false;
};
