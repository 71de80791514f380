#pragma once

#include "domain/albums/albums_usecases.h"

#include <QCoroTask>
#include <QJSValue>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

// What the copy plans of the selected albums say before a copy is sent: nothing fits (the no-space
// alert, nothing is copied), some already lie in the target (the exists alert, with the files they
// would still add), or neither.
struct AlbumsCopyVerdict {
    bool noSpace = false;
    bool exists = false;
    qint64 newFiles = 0; // summed over the albums that exist in the target
    bool operator==(const AlbumsCopyVerdict&) const = default;

    // Plans that could not be fetched are left out: with none, the server's answers decide.
    static AlbumsCopyVerdict of(const QList<AlbumCopyPlanEntity>& plans);
};

// Fetches the copy plans of albums, one after the other, for the albums list's copy.
class AlbumsCopyPlanner : public QObject {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit AlbumsCopyPlanner(QObject* parent = nullptr);
    explicit AlbumsCopyPlanner(std::shared_ptr<GetAlbumCopyPlanUsecase> plan, QObject* parent = nullptr);

    QCoro::Task<AlbumsCopyVerdict> verdict(QList<qint64> albumIds, std::optional<qint64> targetFamilyId);
    // done({noSpace, exists, newFiles}); targetFamilyId 0: the personal space. Not called once the
    // planner is gone.
    Q_INVOKABLE void check(const QVariantList& albumIds, qint64 targetFamilyId, const QJSValue& done);

private:
    std::shared_ptr<GetAlbumCopyPlanUsecase> m_plan;
};
