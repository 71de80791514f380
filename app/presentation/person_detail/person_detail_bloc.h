#pragma once

#include "domain/people/people_usecases.h"
#include "presentation/people/face_list_model.h"
#include "presentation/person_detail/person_detail_state.h"

#include <QCoroTask>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class ServiceLocator;

struct PersonDetailBlocDeps {
    std::shared_ptr<GetPersonFacesUsecase> getFaces;
    std::shared_ptr<UpdatePersonUsecase> updatePerson;
    std::shared_ptr<DeletePersonUsecase> deletePerson;
    static PersonDetailBlocDeps from(ServiceLocator& locator);
};

// What the service locator makes a person detail state holder for.
struct PersonDetailArgs {
    PersonEntity person;
    std::optional<qint64> familyId;
    // From a screen's {person, familyId} (a personEntity value; none, null or 0 for the personal store).
    static PersonDetailArgs fromVariant(const QVariant& value);
};

// One person's screen: the faces, loaded page by page from the first visit to the faces tab on,
// and the rename, hide and delete of the person. Handlers of different events may overlap while
// they wait for the server; only load-more is guarded (one further page at a time, and only while
// more exist). The person and the family id are given once, before start().
//
// Each part of a screen follows its own signal: the header personChanged, the tabs tabChanged, the
// faces grid facesChanged, the overlay processingChanged, the screen's listener noticeChanged (the
// message or shouldClose differ from the previous state).
class PersonDetailBloc : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the service locator: a screen declares a StateHolderProvider")
    Q_PROPERTY(QVariant person READ personValue WRITE setPersonValue NOTIFY personChanged)
    Q_PROPERTY(QVariant familyId READ familyIdValue WRITE setFamilyIdValue NOTIFY familyIdChanged)
    // "photos" or "faces".
    Q_PROPERTY(QString tab READ tabName NOTIFY tabChanged)
    // "initial", "loading", "loaded" or "failure".
    Q_PROPERTY(QString facesStatus READ facesStatusName NOTIFY facesChanged)
    Q_PROPERTY(FaceListModel* faces READ facesModel CONSTANT)
    Q_PROPERTY(bool facesHasMore READ facesHasMore NOTIFY facesChanged)
    Q_PROPERTY(bool facesLoadingMore READ facesLoadingMore NOTIFY facesChanged)
    Q_PROPERTY(bool processing READ processing NOTIFY processingChanged)
    Q_PROPERTY(QString message READ message NOTIFY noticeChanged)
    Q_PROPERTY(bool shouldClose READ shouldClose NOTIFY noticeChanged)
    // The state's changed flag: the person was changed on the server since the screen opened.
    Q_PROPERTY(bool hasChanged READ hasChanged NOTIFY hasChangedChanged)
public:
    PersonDetailBloc(PersonEntity person, std::optional<qint64> familyId, PersonDetailBlocDeps deps,
                     QObject* parent = nullptr);

    const PersonDetailState& state() const { return m_state; }
    std::optional<qint64> familyId() const { return m_familyId; }

    // PersonDetailStartedEvent: nothing happens but the person and the space are fixed.
    Q_INVOKABLE void start() { m_started = true; }
    // PersonDetailTabChangedEvent: "photos" or "faces".
    Q_INVOKABLE void changeTab(const QString& tab);
    void changeTab(PersonDetailTab tab);
    // PersonDetailFacesLoadMoreEvent.
    Q_INVOKABLE void loadMoreFaces();
    // PersonDetailRenameRequestedEvent: the name as given (the screens trim it).
    Q_INVOKABLE void rename(const QString& name, const QString& failureText) {
        QCoro::connect(handleRename(name, failureText), this, [] {});
    }
    // PersonDetailHideRequestedEvent.
    Q_INVOKABLE void hide(const QString& successText, const QString& failureText) {
        QCoro::connect(handleRemoval(true, successText, failureText), this, [] {});
    }
    // PersonDetailDeleteRequestedEvent.
    Q_INVOKABLE void deletePerson(const QString& successText, const QString& failureText) {
        QCoro::connect(handleRemoval(false, successText, failureText), this, [] {});
    }
    // PersonDetailPersonUpdatedEvent, with a personEntity value.
    Q_INVOKABLE void updatePerson(const QVariant& person);
    void personUpdated(const PersonEntity& person);

    // What the narrow page closes with: its back button (changed as the state says), after a
    // successful hide or delete (changed), and when the user chose merge (open the merge with
    // this person).
    Q_INVOKABLE QVariant backResult() const;
    Q_INVOKABLE QVariant removedResult() const;
    Q_INVOKABLE QVariant mergeResult() const;

    QCoro::Task<void> handleRename(QString name, QString failureText);
    QCoro::Task<void> handleRemoval(bool hide, QString successText, QString failureText);
    QCoro::Task<void> loadFaces(qint64 page, bool append);

    QVariant personValue() const { return QVariant::fromValue(m_state.person); }
    void setPersonValue(const QVariant& value);
    QVariant familyIdValue() const { return m_familyId ? QVariant(double(*m_familyId)) : QVariant(); }
    void setFamilyIdValue(const QVariant& value);
    QString tabName() const { return personDetailTabName(m_state.tab); }
    QString facesStatusName() const { return personFacesStatusName(m_state.facesStatus); }
    FaceListModel* facesModel() { return &m_faces; }
    bool facesHasMore() const { return m_state.facesHasMore; }
    bool facesLoadingMore() const { return m_state.facesLoadingMore; }
    bool processing() const { return m_state.processing; }
    QString message() const { return m_state.message; }
    bool shouldClose() const { return m_state.shouldClose; }
    bool hasChanged() const { return m_state.changed; }

signals:
    // Any change of the state.
    void stateChanged();
    void personChanged();
    void familyIdChanged();
    void tabChanged();
    void facesChanged();
    void processingChanged();
    void noticeChanged();
    void hasChangedChanged();

private:
    void emitState(PersonDetailState next);

    PersonDetailBlocDeps m_deps;
    std::optional<qint64> m_familyId;
    PersonDetailState m_state;
    FaceListModel m_faces;
    bool m_started = false;
};
