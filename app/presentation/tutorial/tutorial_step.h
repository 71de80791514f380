#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class AppLocalizations;

// One page of the tour, its texts already in the current language.
struct TutorialStep {
    QString iconAsset;
    QString title;
    QString body;

    bool operator==(const TutorialStep&) const = default;
};

// The eleven steps of the tour from this catalogue; built again whenever the language changes.
QList<TutorialStep> buildTutorialSteps(const AppLocalizations& catalogue);

// QML's access to the steps: `TutorialSteps.build(L10n.current)` gives [{icon, title, body}].
class TutorialSteps : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    Q_INVOKABLE QVariantList build(AppLocalizations* catalogue) const;
};
