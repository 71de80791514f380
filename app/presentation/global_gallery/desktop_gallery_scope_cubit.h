/*
 * Holds which layer the desktop gallery shows, as an optional open stack and a separate search
 * flag. Each action builds a complete next state and hands it to announce(), which stores it and
 * signals only if it differs. The properties are all read from that one state, so a single signal
 * refreshes them together.
 */
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

struct DesktopGalleryScope {
    qint64 stackId = 0;
    QString title;
    bool operator==(const DesktopGalleryScope&) const = default;
};

struct DesktopGalleryScopeState {
    std::optional<DesktopGalleryScope> scope;
    bool isSearchOpen = false;
    bool operator==(const DesktopGalleryScopeState&) const = default;
};

// Which layer the desktop gallery section shows: the gallery, the members of one stack, or the search.
class DesktopGalleryScopeCubit : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isSearchOpen READ isSearchOpen NOTIFY stateChanged)
    Q_PROPERTY(bool hasStack READ hasStack NOTIFY stateChanged)
    Q_PROPERTY(double stackId READ stackIdValue NOTIFY stateChanged)
    Q_PROPERTY(QString stackTitle READ stackTitle NOTIFY stateChanged)
    Q_PROPERTY(int layer READ layer NOTIFY stateChanged) // 0 gallery, 1 stack, 2 search
public:
    explicit DesktopGalleryScopeCubit(QObject* parent = nullptr)
        : QObject(parent) {}

    const DesktopGalleryScopeState& state() const { return m_state; }

    // Opening a stack also closes the search, which would otherwise stay on top of it.
    Q_INVOKABLE void openStack(double stackId, const QString& title) {
        announce({DesktopGalleryScope{static_cast<qint64>(stackId), title}, false});
    }
    Q_INVOKABLE void closeStack() { announce({std::nullopt, m_state.isSearchOpen}); }
    // The stack stays held beneath the search, so closeSearch() leads back to it.
    Q_INVOKABLE void openSearch() { announce({m_state.scope, true}); }
    Q_INVOKABLE void closeSearch() { announce({m_state.scope, false}); }

    bool isSearchOpen() const { return m_state.isSearchOpen; }
    bool hasStack() const { return m_state.scope.has_value(); }
    // 0 stands for no stack here; hasStack() tells the two cases apart.
    double stackIdValue() const { return m_state.scope ? double(m_state.scope->stackId) : 0; }
    QString stackTitle() const { return m_state.scope ? m_state.scope->title : QString(); }
    // The search wins over an open stack: with both set this gives 2, after closeSearch() 1, and
    // after closeStack() 0.
    int layer() const { return m_state.isSearchOpen ? 2 : (m_state.scope ? 1 : 0); }

signals:
    void stateChanged();

private:
    // The new state is stored before the signal goes out, so listeners read the new values.
    void announce(DesktopGalleryScopeState next) {
        if (next == m_state)
            return;
        m_state = std::move(next);
        emit stateChanged();
    }

    DesktopGalleryScopeState m_state;
};
