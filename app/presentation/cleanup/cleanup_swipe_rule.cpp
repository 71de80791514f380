/*
 * Turns a card's offset and speed at release into one decision, and hands QML the same decision as
 * a string, so C++ and QML callers share the thresholds.
 */
#include "presentation/cleanup/cleanup_swipe_rule.h"

CleanupSwipeOutcome cleanupSwipeOutcome(double offsetX, double velocityX, double deckWidth) {
    const double distance = CleanupSwipeRule::kDistanceFactorValue * deckWidth;
    // With a deck 400 wide the distance is about 112: a card 120 to the right is kept, unless it
    // moves left at 900, which trashes it here first.
    if (offsetX <= -distance || velocityX < -CleanupSwipeRule::kSpeedValue)
        return CleanupSwipeOutcome::trash;
    if (offsetX >= distance || velocityX > CleanupSwipeRule::kSpeedValue)
        return CleanupSwipeOutcome::keep;
    return CleanupSwipeOutcome::springBack;
}

QString CleanupSwipeRule::outcome(double offsetX, double velocityX, double deckWidth) const {
    switch (cleanupSwipeOutcome(offsetX, velocityX, deckWidth)) {
    case CleanupSwipeOutcome::trash:
        return QStringLiteral("trash");
    case CleanupSwipeOutcome::keep:
        return QStringLiteral("keep");
    case CleanupSwipeOutcome::springBack:
        break;
    }
    return QStringLiteral("back");
}
