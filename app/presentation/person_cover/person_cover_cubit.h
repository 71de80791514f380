#pragma once

#include "domain/people/people_usecases.h"
#include "presentation/people/face_list_model.h"

#include <QCoroTask>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class ServiceLocator;

enum class PersonCoverStatus { loading, loaded, failure };

// The cover picker of one person, compared over every field.
struct PersonCoverState {
    PersonCoverStatus status = PersonCoverStatus::loading;
    QList<FaceEntity> faces; // in server order
    qint64 page = 0;         // the server's page number of the last page received
    bool hasMore = false;
    bool loadingMore = false;
    std::optional<qint64> selectedFaceId;
    bool submitting = false;
    std::optional<PersonEntity> savedPerson; // the person as the server returned it after the change
    QString message;                         // one-shot failure text; empty means none

    bool operator==(const PersonCoverState&) const = default;
};

struct PersonCoverCubitDeps {
    std::shared_ptr<GetPersonFacesUsecase> getFaces;
    std::shared_ptr<SetPersonCoverUsecase> setCover;
    static PersonCoverCubitDeps from(ServiceLocator& locator);
};

// What the service locator makes a cover picker state holder for.
struct PersonCoverArgs {
    qint64 personId = 0;
    std::optional<qint64> familyId;
    // From a screen's {personId, familyId} (none, null or 0 for the personal store).
    static PersonCoverArgs fromVariant(const QVariant& value);
};

// Lists a person's faces page by page, keeps the one the user picked and sends it as the new cover.
// The person and the family id are given once, before load(). The grid follows stateChanged, the
// picker's buttons selectionChanged (the selection or submitting) and its listener noticeChanged
// (the message or the saved person differ from the previous state).
class PersonCoverCubit : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the service locator: a screen declares a StateHolderProvider")
    Q_PROPERTY(double personId READ personIdValue WRITE setPersonIdValue NOTIFY personIdChanged)
    Q_PROPERTY(QVariant familyId READ familyIdValue WRITE setFamilyIdValue NOTIFY familyIdChanged)
    // "loading", "loaded" or "failure".
    Q_PROPERTY(QString status READ statusName NOTIFY stateChanged)
    Q_PROPERTY(FaceListModel* faces READ facesModel CONSTANT)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY stateChanged)
    Q_PROPERTY(bool loadingMore READ loadingMore NOTIFY stateChanged)
    // A face id, or null before the first pick.
    Q_PROPERTY(QVariant selectedFaceId READ selectedFaceIdValue NOTIFY selectionChanged)
    Q_PROPERTY(bool submitting READ submitting NOTIFY selectionChanged)
    // A face is picked and no request runs.
    Q_PROPERTY(bool canConfirm READ canConfirm NOTIFY selectionChanged)
    Q_PROPERTY(QString message READ message NOTIFY noticeChanged)
    // A personEntity value, or null.
    Q_PROPERTY(QVariant savedPerson READ savedPersonValue NOTIFY noticeChanged)
public:
    PersonCoverCubit(qint64 personId, std::optional<qint64> familyId, PersonCoverCubitDeps deps,
                     QObject* parent = nullptr);

    const PersonCoverState& state() const { return m_state; }

    Q_INVOKABLE void load() {
        QCoro::connect(loadPage(1, false), this, [] {});
    }
    // Only while no further page is on its way and more exist.
    Q_INVOKABLE void loadMore();
    Q_INVOKABLE void select(double faceId);
    // Sends the picked face; only with one picked and no request running.
    Q_INVOKABLE void confirm(const QString& failureText) {
        QCoro::connect(handleConfirm(failureText), this, [] {});
    }

    QCoro::Task<void> loadPage(qint64 page, bool append);
    QCoro::Task<void> handleConfirm(QString failureText);

    double personIdValue() const { return double(m_personId); }
    void setPersonIdValue(double id);
    QVariant familyIdValue() const { return m_familyId ? QVariant(double(*m_familyId)) : QVariant(); }
    void setFamilyIdValue(const QVariant& value);
    QString statusName() const;
    FaceListModel* facesModel() { return &m_faces; }
    bool hasMore() const { return m_state.hasMore; }
    bool loadingMore() const { return m_state.loadingMore; }
    QVariant selectedFaceIdValue() const {
        return m_state.selectedFaceId ? QVariant(double(*m_state.selectedFaceId)) : QVariant();
    }
    bool submitting() const { return m_state.submitting; }
    bool canConfirm() const { return m_state.selectedFaceId.has_value() && !m_state.submitting; }
    QString message() const { return m_state.message; }
    QVariant savedPersonValue() const {
        return m_state.savedPerson ? QVariant::fromValue(*m_state.savedPerson) : QVariant();
    }

signals:
    void stateChanged();
    void selectionChanged();
    void noticeChanged();
    void personIdChanged();
    void familyIdChanged();

private:
    void emitState(PersonCoverState next);

    PersonCoverCubitDeps m_deps;
    qint64 m_personId = 0;
    std::optional<qint64> m_familyId;
    PersonCoverState m_state;
    FaceListModel m_faces;
    bool m_started = false;
};
