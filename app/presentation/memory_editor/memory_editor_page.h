#pragma once

#include <QCoroTask>
#include <QJSValue>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class INavigationService;

// The memory editor as a full page of its own.
namespace MemoryEditorPage {
inline const QString kRoute = QStringLiteral("/memory-editor");

// Opens the editor above the current page in a space (absent: the personal space) on a memory
// (absent: a new one; with isUserCreated the user's own, else a server-made one that is copied).
// Completes with true when the editor closed after a save or a delete, else with false.
QCoro::Task<bool> open(std::shared_ptr<INavigationService> navigation, std::optional<qint64> familyId,
                       std::optional<qint64> memoryId = std::nullopt, bool isUserCreated = false);
} // namespace MemoryEditorPage

// The same for QML: MemoryEditorRoute.open(familyId, memoryId, isUserCreated, done), where familyId
// 0 or null is the personal space, memoryId null a new memory, and done(changed) receives true after
// a save or a delete, else false.
class MemoryEditorRoute : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    Q_INVOKABLE void open(const QVariant& familyId, const QVariant& memoryId = {}, bool isUserCreated = false,
                          const QJSValue& done = {});
};
