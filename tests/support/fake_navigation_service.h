/*
 * Turns each navigation call into one string appended to a shared list, so a test can check which
 * moves were made and in what order.
 */
#pragma once

#include "presentation/navigation/navigation_service.h"

#include <QStringList>

// Records every move instead of opening pages.
class FakeNavigationService : public INavigationService {
public:
    QStringList moves;
    // Changes only the answer of hasNavigator(); moves are recorded even when it is false.
    bool navigatorPresent = true;

    bool hasNavigator() const override { return navigatorPresent; }
    QCoro::Task<void> navigateToStartupView() override { return record(QStringLiteral("/")); }
    QCoro::Task<void> navigateToHomeView() override { return record(QStringLiteral("/home-view")); }
    QCoro::Task<void> navigateToSigninView() override { return record(QStringLiteral("/signin-view")); }
    QCoro::Task<void> navigateToSignupView() override { return record(QStringLiteral("/signup-view")); }
    QCoro::Task<void> navigateToSocialPassword(QVariant) override { return record(QStringLiteral("/social-password")); }
    QCoro::Task<void> navigateToArchiveExport() override { return record(QStringLiteral("archive-export")); }
    // Recorded as the page's file name; the page counts as closed at once.
    QCoro::Task<void> pushPage(QUrl page) override { return record(page.fileName()); }

private:
    // QCoro tasks start running when called, so the move is in the list even before the caller
    // awaits the task.
    QCoro::Task<void> record(QString move) {
        moves << move;
        co_return;
    }
};
