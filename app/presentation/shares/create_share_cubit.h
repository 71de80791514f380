#pragma once

#include "domain/shares/share_entities.h"

#include <QCoroTask>
#include <QDate>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class AppLocalizations;
class CreateShareUsecase;
class IClock;

enum class CreateShareStatus { form, submitting, success, failure };

struct CreateShareState {
    CreateShareStatus status = CreateShareStatus::form;
    std::optional<ShareEntity> share;
    QString errorMessage;
    std::optional<int> errorStatusCode; // the HTTP status of the last failure
};

// The expiry chips of the sheet, in their order.
enum class ShareExpiryChoice { none, days7, days30, custom };

struct CreateShareCubitDeps {
    std::shared_ptr<CreateShareUsecase> create;
    std::shared_ptr<IClock> clock;
    static CreateShareCubitDeps fromLocator();
};

// The create-link sheet's state holder, one per sheet: the form, the request and the created link.
class CreateShareCubit : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the service locator: a screen declares a StateHolderProvider")
    Q_PROPERTY(QString status READ statusName NOTIFY stateChanged)
    Q_PROPERTY(bool isSubmitting READ isSubmitting NOTIFY stateChanged)
    Q_PROPERTY(bool showsSuccess READ showsSuccess NOTIFY stateChanged)
    Q_PROPERTY(bool isFailure READ isFailure NOTIFY stateChanged)
    Q_PROPERTY(ShareEntity share READ shareValue NOTIFY stateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged)
public:
    explicit CreateShareCubit(CreateShareCubitDeps deps, QObject* parent = nullptr);
    ~CreateShareCubit() override;

    const CreateShareState& state() const { return m_state; }

    // Sends the create request; one at a time (a submit while one runs is ignored).
    void submit(CreateShareParams params);
    Q_INVOKABLE void backToForm();

    // The form as it stands when Create is pressed: the expiry is reckoned from the clock now.
    // expiryChoice is a ShareExpiryChoice; customDay the day picked for `custom` (a date or a
    // date-time whose local day counts).
    Q_INVOKABLE void create(const ShareTarget& target, const QString& password, int expiryChoice,
                            const QVariant& customDay, bool allowDownload);
    // The date picker's days as local midnights: firstDate (tomorrow), lastDate (in 1825 days) and
    // initialDate (the day picked before, else in 7 days).
    Q_INVOKABLE QVariantMap pickerDays(const QVariant& pickedBefore) const;
    // The notice for the last failure, by its HTTP status and the kind of the target.
    Q_INVOKABLE QString failureNotice(AppLocalizations* l10n) const;

    enum class FailureNotice { forbidden, memoryEmpty, memoryGone, generic };
    static FailureNotice noticeFor(std::optional<int> status, ShareTargetType kind);
    // The expiry sent for a choice at the moment `nowMs`; a custom day expires at its local midnight.
    static std::optional<QDateTime> expiryAt(ShareExpiryChoice choice, std::optional<QDate> customDay, qint64 nowMs);

    QString statusName() const;
    bool isSubmitting() const { return m_state.status == CreateShareStatus::submitting; }
    bool showsSuccess() const { return m_state.status == CreateShareStatus::success && m_state.share; }
    bool isFailure() const { return m_state.status == CreateShareStatus::failure; }
    ShareEntity shareValue() const { return m_state.share.value_or(ShareEntity()); }
    QString errorMessage() const { return m_state.errorMessage; }

signals:
    void stateChanged();

private:
    QCoro::Task<void> run(CreateShareParams params);
    void emitState(CreateShareState next);
    static std::optional<QDate> dayOf(const QVariant& value);

    CreateShareCubitDeps m_deps;
    CreateShareState m_state;
    ShareTargetType m_kind = ShareTargetType::album; // of the last submission
};
