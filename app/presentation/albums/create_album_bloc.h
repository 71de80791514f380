/*
 * Pairs a value that describes the album sheet at one moment with the object that replaces it. QML
 * reads the value through the state property and reads it again on stateChanged. Whether the sheet
 * creates or renames follows from the album id in the state, while the family to create in is not
 * stored but passed with each submit.
 */
#pragma once

#include "domain/albums/albums_usecases.h"

#include <QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

enum class CreateAlbumStatus { editing, submitting, success, failure };

// The properties are CONSTANT because a change replaces the whole value instead of editing a field
// in place.
struct CreateAlbumState {
    Q_GADGET
    QML_VALUE_TYPE(createAlbumState)
    Q_PROPERTY(QString statusName READ statusName CONSTANT)
    Q_PROPERTY(bool isSubmitting READ isSubmitting CONSTANT)
    Q_PROPERTY(bool isFailure READ isFailure CONSTANT)
    Q_PROPERTY(bool isSuccess READ isSuccess CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString errorMessage MEMBER errorMessage CONSTANT)
    Q_PROPERTY(bool isRename READ isRename CONSTANT)
    Q_PROPERTY(bool isValid READ isValid CONSTANT)
    Q_PROPERTY(AlbumEntity savedAlbum READ savedAlbumOrEmpty CONSTANT)
public:
    CreateAlbumStatus status = CreateAlbumStatus::editing;
    QString name; // as typed, not trimmed
    // Filled by a failed submit, and emptied by the next name change or submit.
    QString errorMessage;
    std::optional<qint64> albumId; // the album being renamed
    // Set by a successful submit and kept through later name edits, so check isSuccess before
    // taking it as the latest outcome.
    std::optional<AlbumEntity> savedAlbum;

    // A name of spaces only counts as empty.
    bool isValid() const { return !name.trimmed().isEmpty(); }
    bool isRename() const { return albumId.has_value(); }
    bool isSubmitting() const { return status == CreateAlbumStatus::submitting; }
    bool isFailure() const { return status == CreateAlbumStatus::failure; }
    bool isSuccess() const { return status == CreateAlbumStatus::success; }
    QString statusName() const;
    // An empty entity stands for "nothing saved yet", because the property needs a plain
    // AlbumEntity.
    AlbumEntity savedAlbumOrEmpty() const { return savedAlbum.value_or(AlbumEntity{}); }
    bool operator==(const CreateAlbumState&) const = default;
};

// The state machine of the create-or-rename album sheet: one per sheet.
class CreateAlbumBloc : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(CreateAlbumState state READ state NOTIFY stateChanged)
public:
    // For QML: the use cases come from the service locator.
    explicit CreateAlbumBloc(QObject* parent = nullptr);
    // handleSubmit dereferences the use case it picks without a check, so none of the three may be
    // null.
    CreateAlbumBloc(std::shared_ptr<CreateAlbumUsecase> create, std::shared_ptr<UpdateAlbumUsecase> update,
                    std::shared_ptr<CreateFamilyAlbumUsecase> createFamily, QObject* parent = nullptr);

    const CreateAlbumState& state() const { return m_state; }

    // CreateAlbumInitWith
    void initWith(const AlbumEntity& album);
    Q_INVOKABLE void initWithAlbum(const AlbumEntity& album) { initWith(album); }
    // CreateAlbumNameChanged
    Q_INVOKABLE void changeName(const QString& name);
    // CreateAlbumSubmitted with the family to create in (absent: the personal space). Returns at once.
    void submit(std::optional<qint64> familyId);
    // From QML: familyId <= 0 means the personal space.
    Q_INVOKABLE void submitIn(qint64 familyId);
    // The awaitable form of submit: it finishes once the outcome is in the state, or at once when
    // the submit is refused.
    QCoro::Task<void> handleSubmit(std::optional<qint64> familyId);

signals:
    void stateChanged();

private:
    // Every change of m_state goes through here, which keeps the value and its signal together.
    void emitState(CreateAlbumState next);

    std::shared_ptr<CreateAlbumUsecase> m_create;
    std::shared_ptr<UpdateAlbumUsecase> m_update;
    std::shared_ptr<CreateFamilyAlbumUsecase> m_createFamily;
    CreateAlbumState m_state;
};
