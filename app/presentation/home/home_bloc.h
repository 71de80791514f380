#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The home page's own state holder: HomeInitialState until HomeInitialEvent, then HomeSuccessState.
// It carries no data.
class HomeBloc : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool success READ success NOTIFY stateChanged)
public:
    using QObject::QObject;
    bool success() const { return m_success; }
    // HomeInitialEvent.
    Q_INVOKABLE void start() {
        if (m_success)
            return;
        m_success = true;
        emit stateChanged();
    }

signals:
    void stateChanged();

private:
    bool m_success = false;
};
