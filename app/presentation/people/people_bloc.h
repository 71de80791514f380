#pragma once

#include "domain/people/people_usecases.h"
#include "presentation/people/people_state.h"
#include "presentation/people/person_list_model.h"

#include <QCoroTask>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class ServiceLocator;

struct PeopleBlocDeps {
    std::shared_ptr<GetPeopleUsecase> getPeople;
    static PeopleBlocDeps from(ServiceLocator& locator);
};

// The people of one space: the visible people, the number of hidden ones, the search text, the
// sort order and the merge selection. Loads run side by side; each carries a number, and the answers
// of a load that a later one overtook are dropped, so a reload after a change never ends with the
// older list. The family id is given once, before the first load.
class PeopleBloc : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the service locator: a screen declares a StateHolderProvider")
    Q_PROPERTY(QVariant familyId READ familyIdValue WRITE setFamilyIdValue NOTIFY familyIdChanged)
    Q_PROPERTY(QString status READ statusName NOTIFY stateChanged)
    Q_PROPERTY(int peopleCount READ peopleCount NOTIFY stateChanged)
    // Loaded, with at least one person.
    Q_PROPERTY(bool hasPeople READ hasPeople NOTIFY stateChanged)
    Q_PROPERTY(int hiddenCount READ hiddenCount NOTIFY stateChanged)
    Q_PROPERTY(QString searchQuery READ searchQuery NOTIFY stateChanged)
    // "byCount" or "byName".
    Q_PROPERTY(QString sortMode READ sortModeName NOTIFY stateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged)
    Q_PROPERTY(bool selectionMode READ selectionMode NOTIFY selectionChanged)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY selectionChanged)
    Q_PROPERTY(QVariantList selectedIds READ selectedIdList NOTIFY selectionChanged)
    // visiblePeople, as the grid shows them.
    Q_PROPERTY(PersonListModel* visiblePeople READ visiblePeopleModel CONSTANT)
public:
    PeopleBloc(std::optional<qint64> familyId, PeopleBlocDeps deps, QObject* parent = nullptr);

    const PeopleState& state() const { return m_state; }
    std::optional<qint64> familyId() const { return m_familyId; }

    // PeopleStartedEvent and PeopleRefreshedEvent: one load each.
    Q_INVOKABLE void start() {
        QCoro::connect(handleLoad(), this, [] {});
    }
    Q_INVOKABLE void refresh() {
        QCoro::connect(handleLoad(), this, [] {});
    }
    // PeopleSearchChangedEvent: the text exactly as typed.
    Q_INVOKABLE void changeSearch(const QString& query);
    // PeopleSortChangedEvent: "byCount" or "byName".
    Q_INVOKABLE void changeSort(const QString& mode);
    void changeSort(PeopleSortMode mode);
    // PeopleSelectionModeToggledEvent: entering selects the preselected person, if one is given.
    Q_INVOKABLE void toggleSelectionMode(bool enabled, const QVariant& preselectId = QVariant());
    void selectionModeToggled(bool enabled, std::optional<qint64> preselectId);
    // PeoplePersonSelectionToggledEvent.
    Q_INVOKABLE void togglePerson(qint64 personId);

    Q_INVOKABLE bool isSelected(qint64 personId) const { return m_state.selectedIds.contains(personId); }
    // selectedPeople: personEntity values in server order.
    Q_INVOKABLE QVariantList selectedPeople() const;

    QCoro::Task<void> handleLoad();

    QVariant familyIdValue() const { return m_familyId ? QVariant(double(*m_familyId)) : QVariant(); }
    void setFamilyIdValue(const QVariant& value);
    QString statusName() const;
    int peopleCount() const { return int(m_state.people.size()); }
    bool hasPeople() const { return m_state.status == PeopleStatus::loaded && !m_state.people.isEmpty(); }
    int hiddenCount() const { return int(m_state.hiddenCount); }
    QString searchQuery() const { return m_state.searchQuery; }
    QString sortModeName() const;
    QString errorMessage() const { return m_state.errorMessage; }
    bool selectionMode() const { return m_state.selectionMode; }
    int selectedCount() const { return int(m_state.selectedIds.size()); }
    QVariantList selectedIdList() const;
    PersonListModel* visiblePeopleModel() { return &m_visible; }

signals:
    void stateChanged();
    // Only when the selection mode or the selected set changed.
    void selectionChanged();
    void familyIdChanged();

private:
    void emitState(PeopleState next);

    PeopleBlocDeps m_deps;
    std::optional<qint64> m_familyId;
    PeopleState m_state;
    PersonListModel m_visible;
    bool m_started = false;
    quint64 m_loadSeq = 0;
};
