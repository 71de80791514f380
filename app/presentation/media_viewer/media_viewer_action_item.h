#pragma once

#include "presentation/media_viewer/media_viewer_action.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

// One viewer action as the views read it. Copies share the press of the action they were made from,
// so a sheet that keeps its list acts on the file each row was built for.
class MediaViewerActionItem {
    Q_GADGET
    QML_VALUE_TYPE(mediaViewerActionItem)
    Q_PROPERTY(QString id READ id CONSTANT)
    Q_PROPERTY(QString iconAsset READ iconAsset CONSTANT)
    Q_PROPERTY(QString tooltip READ tooltip CONSTANT)
    Q_PROPERTY(bool isActive READ isActive CONSTANT)
    Q_PROPERTY(bool hasActiveColor READ hasActiveColor CONSTANT)
    Q_PROPERTY(QColor activeColor READ activeColor CONSTANT)
    Q_PROPERTY(bool isBusy READ isBusy CONSTANT)
    Q_PROPERTY(bool isSecondary READ isSecondary CONSTANT)
public:
    MediaViewerActionItem() = default;
    explicit MediaViewerActionItem(const MediaViewerAction& action)
        : m_action(std::make_shared<const MediaViewerAction>(action)) {}

    QString id() const { return m_action ? m_action->id : QString(); }
    QString iconAsset() const { return m_action ? m_action->iconAsset : QString(); }
    QString tooltip() const { return m_action ? m_action->tooltip : QString(); }
    bool isActive() const { return m_action && m_action->isActive; }
    bool hasActiveColor() const { return m_action && m_action->activeColor.has_value(); }
    QColor activeColor() const { return hasActiveColor() ? *m_action->activeColor : QColor(); }
    bool isBusy() const { return m_action && m_action->isBusy; }
    bool isSecondary() const { return m_action && m_action->isSecondary; }

    // Runs the action. The round button does not call it while busy; a sheet row does.
    Q_INVOKABLE void press() const {
        if (m_action && m_action->onPressed)
            m_action->onPressed();
    }

    bool operator==(const MediaViewerActionItem& other) const { return m_action == other.m_action; }

private:
    std::shared_ptr<const MediaViewerAction> m_action;
};
