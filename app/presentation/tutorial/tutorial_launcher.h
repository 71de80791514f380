#pragma once

#include <QCoroTask>
#include <QQuickItem>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <memory>

class IAppearanceConfigService;
class IAppLogger;
class INavigationService;

// Wraps the home view and shows the tour over it once per installation: just after its first frame
// it checks the "seen" flag, stores it before showing anything, and pushes the tour page on the root
// navigator while it is still on screen. Leaving the home first shows nothing.
class TutorialLauncher : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    // True from the push of the tour until the tour page is closed.
    Q_PROPERTY(bool showingTour READ showingTour NOTIFY showingTourChanged)
public:
    struct Dependencies {
        std::shared_ptr<IAppearanceConfigService> appearance;
        std::shared_ptr<INavigationService> navigation;
        std::shared_ptr<IAppLogger> logger; // may be null
        QUrl tourPage;
        static Dependencies fromLocator();
    };

    // QML: dependencies from the service locator.
    explicit TutorialLauncher(QQuickItem* parent = nullptr);
    TutorialLauncher(Dependencies deps, QQuickItem* parent = nullptr);

    bool showingTour() const { return m_showingTour; }
    static QUrl tutorialPage();

signals:
    void showingTourChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    bool onScreen() const;
    QCoro::Task<void> launch();

    Dependencies m_deps;
    bool m_scheduled = false;
    bool m_showingTour = false;
};
