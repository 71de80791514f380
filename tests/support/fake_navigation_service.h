#pragma once

#include "presentation/navigation/navigation_service.h"

#include <QStringList>

// Records every move instead of opening pages.
class FakeNavigationService : public INavigationService {
public:
    QStringList moves;
    bool navigatorPresent = true;

    bool hasNavigator() const override { return navigatorPresent; }
    QCoro::Task<void> navigateToStartupView() override { return record(QStringLiteral("/")); }
    QCoro::Task<void> navigateToHomeView() override { return record(QStringLiteral("/home-view")); }
    QCoro::Task<void> navigateToSigninView() override { return record(QStringLiteral("/signin-view")); }
    QCoro::Task<void> navigateToSignupView() override { return record(QStringLiteral("/signup-view")); }
    QCoro::Task<void> navigateToSocialPassword(QVariant) override { return record(QStringLiteral("/social-password")); }
    QCoro::Task<void> navigateToArchiveExport() override { return record(QStringLiteral("archive-export")); }
    // Records the target; completes with `nextResult` (invalid: as after Back).
    QVariant nextResult;
    QCoro::Task<QVariant> openOnTop(QString target, QVariant) override { return answer(target); }
    QCoro::Task<QVariant> replaceTop(QString target, QVariant) override {
        return answer(QStringLiteral("replace ") + target);
    }

private:
    QCoro::Task<QVariant> answer(QString move) {
        moves << move;
        co_return QVariant(nextResult);
    }
    QCoro::Task<void> record(QString move) {
        moves << move;
        co_return;
    }
};
