#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// Requests from outside the families section to open its create or join form. A request made before
// the families view exists stays pending until the view takes it.
class FamiliesEntryIntent : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString pending READ pending NOTIFY pendingChanged) // "", "create" or "invite"
public:
    using QObject::QObject;

    QString pending() const { return m_pending; }

    Q_INVOKABLE void requestOpenCreate() { request(QStringLiteral("create")); }
    Q_INVOKABLE void requestOpenInvite() { request(QStringLiteral("invite")); }
    // The families view calls this when it has opened the requested form.
    Q_INVOKABLE QString takePending() {
        const QString taken = m_pending;
        if (!m_pending.isEmpty()) {
            m_pending.clear();
            emit pendingChanged();
        }
        return taken;
    }

signals:
    void openCreateRequested();
    void openInviteRequested();
    void pendingChanged();

private:
    void request(const QString& kind) {
        m_pending = kind;
        emit pendingChanged();
        if (kind == QStringLiteral("create"))
            emit openCreateRequested();
        else
            emit openInviteRequested();
    }

    QString m_pending;
};
