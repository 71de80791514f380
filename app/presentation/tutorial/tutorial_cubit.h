#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The tour's current step. Moves are clamped to the steps; a move that lands where the tour already is
// changes nothing. Closing the tour is the page's business.
class TutorialCubit : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int count READ count WRITE setCount NOTIFY stateChanged)
    Q_PROPERTY(int index READ index NOTIFY stateChanged)
    Q_PROPERTY(bool isLast READ isLast NOTIFY stateChanged)
public:
    explicit TutorialCubit(QObject* parent = nullptr)
        : QObject(parent) {}
    explicit TutorialCubit(int count, QObject* parent = nullptr)
        : QObject(parent)
        , m_count(count) {}

    int count() const { return m_count; }
    // The number of steps, set once when the page makes the cubit.
    void setCount(int count);
    int index() const { return m_index; }
    bool isLast() const { return m_index >= m_count - 1; }

    Q_INVOKABLE void goTo(int index);
    Q_INVOKABLE void next() { goTo(m_index + 1); }
    Q_INVOKABLE void back() { goTo(m_index - 1); }

signals:
    void stateChanged();

private:
    int m_count = 0;
    int m_index = 0;
};
