/*
 * Holds the create-family form for QML as one value that is replaced as a whole. The state's own
 * properties are constant because a change arrives as a new state with stateChanged, never as an
 * edit of the old one. Validity is computed from the name on each read, so it needs no separate
 * update.
 */
#pragma once

#include "domain/families/families_membership_usecases.h"

#include <QCoroTask>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

// A submission goes from submitting to success or failure; changeName() sets editing again.
enum class CreateFamilyStatus { editing, submitting, success, failure };

struct CreateFamilyState {
    Q_GADGET
    QML_VALUE_TYPE(createFamilyState)
    Q_PROPERTY(QString statusName READ statusName CONSTANT)
    Q_PROPERTY(bool isSubmitting READ isSubmitting CONSTANT)
    Q_PROPERTY(bool isFailure READ isFailure CONSTANT)
    Q_PROPERTY(bool isSuccess READ isSuccess CONSTANT)
    Q_PROPERTY(bool isValid READ isValid CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString errorMessage MEMBER errorMessage CONSTANT)
    Q_PROPERTY(QVariant createdFamily READ createdFamilyValue CONSTANT)
public:
    static constexpr int kMinNameLength = 2;
    static constexpr int kMaxNameLength = 50;

    CreateFamilyStatus status = CreateFamilyStatus::editing;
    QString name; // exactly as typed
    QString errorMessage;
    // Filled by a successful submission; later edits or failures leave it in place.
    std::optional<FamilyEntity> createdFamily;

    QString statusName() const;
    bool isSubmitting() const { return status == CreateFamilyStatus::submitting; }
    bool isFailure() const { return status == CreateFamilyStatus::failure; }
    bool isSuccess() const { return status == CreateFamilyStatus::success; }
    // The trimmed name has 2 to 50 characters.
    bool isValid() const {
        // Blanks at the ends don't count: " A " has length 1 and is refused, "Al" has 2 and
        // passes.
        const qsizetype length = name.trimmed().size();
        return length >= kMinNameLength && length <= kMaxNameLength;
    }
    QVariant createdFamilyValue() const {
        // Without a family the QVariant is invalid, which QML sees as undefined.
        return createdFamily ? QVariant::fromValue(*createdFamily) : QVariant();
    }
    // emitState() relies on this comparison, so each field's type, FamilyEntity included, must be
    // comparable.
    bool operator==(const CreateFamilyState&) const = default;
};

// The create-family form: the name, its validity and the submission. The trimmed name is sent; a
// submission while one runs is dropped.
class CreateFamilyBloc : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(CreateFamilyState state READ state NOTIFY stateChanged)
public:
    explicit CreateFamilyBloc(QObject* parent = nullptr);
    explicit CreateFamilyBloc(std::shared_ptr<CreateFamilyUsecase> createFamily, QObject* parent = nullptr);

    const CreateFamilyState& state() const { return m_state; }

    // CreateFamilyNameChanged.
    Q_INVOKABLE void changeName(const QString& name);
    // CreateFamilySubmitted: starts the submission and returns at once.
    Q_INVOKABLE void submit();
    // The work behind submit(), as a task that a caller can await; it ends at once when the name
    // is invalid or the state is submitting.
    QCoro::Task<void> handleSubmit();

signals:
    void stateChanged();

private:
    // Replaces the state and signals, but only when something differs.
    void emitState(CreateFamilyState next);

    std::shared_ptr<CreateFamilyUsecase> m_createFamily;
    CreateFamilyState m_state;
};
