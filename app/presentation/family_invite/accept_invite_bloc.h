/*
 * Declares the state and the controller of a QML screen that previews an invitation and then joins
 * its family. QML reads one value through the state property; its own properties are CONSTANT, so
 * bindings refresh when stateChanged announces a state, not when a single field changes. The
 * invokable methods take the user's input, and the two handlers are coroutines returning QCoro
 * tasks.
 */
#pragma once

#include "domain/families/families_membership_usecases.h"
#include "presentation/family_invite/invite_format.h"

#include <QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

enum class AcceptInviteStatus { manualEntry, loadingPreview, previewLoaded, previewInvalid, accepting, accepted };

// The join-by-invitation screen. No value equality: every emitted state is new.
struct AcceptInviteState {
    Q_GADGET
    QML_VALUE_TYPE(acceptInviteState)
    Q_PROPERTY(QString statusName READ statusName CONSTANT)
    Q_PROPERTY(QString token MEMBER token CONSTANT)
    Q_PROPERTY(QString familyName READ familyName CONSTANT)
    Q_PROPERTY(QString roleName READ roleName CONSTANT)
    Q_PROPERTY(QString errorKind READ errorKindName CONSTANT)
    Q_PROPERTY(qint64 joinedFamilyId READ joinedFamilyId CONSTANT)
    Q_PROPERTY(QString errorMessage MEMBER errorMessage CONSTANT)
public:
    AcceptInviteStatus status = AcceptInviteStatus::manualEntry;
    QString token;
    // Unset until there is a preview; familyName() and roleName() then give an empty string, the
    // same as for a preview that lacks the name.
    std::optional<InvitePreviewEntity> preview;
    // Starts as generic, so errorKind reads "generic" even when nothing has failed. The view has
    // to look at statusName before it explains an error.
    InviteErrorKind errorKind = InviteErrorKind::generic;
    std::optional<AcceptInviteResultEntity> acceptedResult;
    QString errorMessage;

    QString statusName() const;
    QString familyName() const { return preview ? preview->familyName.value_or(QString()) : QString(); }
    // Empty when the preview names no role (the view then says familyRoleMember).
    QString roleName() const { return preview ? preview->roleName.value_or(QString()) : QString(); }
    QString errorKindName() const { return InviteFormat::codeOf(errorKind); }
    // 0 until a family was joined.
    qint64 joinedFamilyId() const { return acceptedResult ? acceptedResult->familyId : 0; }
};

// Preview of a pasted link or token, then joining its family.
class AcceptInviteBloc : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AcceptInviteState state READ state NOTIFY stateChanged)
public:
    explicit AcceptInviteBloc(QObject* parent = nullptr);
    AcceptInviteBloc(std::shared_ptr<PreviewInviteUsecase> preview, std::shared_ptr<AcceptInviteUsecase> accept,
                     QObject* parent = nullptr);

    const AcceptInviteState& state() const { return m_state; }

    Q_INVOKABLE void changeToken(const QString& text);
    // Normalises the text; an empty result sends nothing.
    Q_INVOKABLE void requestPreview(const QString& text);
    Q_INVOKABLE void accept();
    Q_INVOKABLE void reset();

    // Takes the text by value: the coroutine's frame then owns a copy that outlives the caller's
    // string across a suspension.
    QCoro::Task<void> handlePreview(QString text);
    QCoro::Task<void> handleAccept();

signals:
    void stateChanged();

private:
    void emitState(AcceptInviteState next);

    std::shared_ptr<PreviewInviteUsecase> m_preview;
    std::shared_ptr<AcceptInviteUsecase> m_accept;
    AcceptInviteState m_state;
};
