/*
 * Opens the editor's route and turns what it closes with into a bool. The QML entry point packs
 * its loose values into a map, lets MemoryEditorArgs::fromVariant() normalise them, then awaits
 * the same open() and hands the answer to the callback.
 */
#include "presentation/memory_editor/memory_editor_page.h"

#include "core/di/service_locator.h"
#include "presentation/memory_editor/memory_editor_state.h"
#include "presentation/navigation/navigation_service.h"

#include <QPointer>

QCoro::Task<bool> MemoryEditorPage::open(std::shared_ptr<INavigationService> navigation,
                                         std::optional<qint64> familyId, std::optional<qint64> memoryId,
                                         bool isUserCreated) {
    const MemoryEditorArgs args{familyId, memoryId, isUserCreated};
    auto opening = navigation->openOnTop(kRoute, args.toVariant());
    const QVariant closedWith = co_await std::move(opening);
    // An invalid variant counts as false, the same as an explicit false.
    co_return closedWith.isValid() && closedWith.toBool();
}

namespace {
QCoro::Task<void> openAndAnswer(QPointer<MemoryEditorRoute> route, MemoryEditorArgs args, QJSValue done) {
    auto opening = MemoryEditorPage::open(sl().get<INavigationService>(), args.familyId, args.memoryId,
                                          args.isUserCreated);
    const bool changed = co_await std::move(opening);
    // The route may be gone by the time the editor closes, and a done left out is an undefined
    // value, which is not callable.
    if (route && done.isCallable())
        done.call({QJSValue(changed)});
}
} // namespace

void MemoryEditorRoute::open(const QVariant& familyId, const QVariant& memoryId, bool isUserCreated,
                             const QJSValue& done) {
    const MemoryEditorArgs args = MemoryEditorArgs::fromVariant(
        QVariantMap{{QStringLiteral("familyId"), familyId},
                    {QStringLiteral("memoryId"), memoryId},
                    {QStringLiteral("isUserCreated"), isUserCreated}});
    QCoro::connect(openAndAnswer(QPointer<MemoryEditorRoute>(this), args, done), this, [] {});
}
