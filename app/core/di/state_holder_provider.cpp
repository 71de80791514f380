#include "core/di/state_holder_provider.h"

#include "core/di/logged_resolve.h"

#include <QCoreApplication>
#include <QQmlEngine>

StateHolderProvider::~StateHolderProvider() = default;

void StateHolderProvider::setType(const QString& type) {
    if (type == m_type)
        return;
    m_type = type;
    emit typeChanged();
    if (m_seenEmpty)
        makeAndTell();
}

void StateHolderProvider::setArgument(const QVariant& argument) {
    if (argument == m_argument)
        return;
    m_argument = argument;
    emit argumentChanged();
}

void StateHolderProvider::setActive(bool active) {
    if (active == m_active)
        return;
    m_active = active;
    emit activeChanged();
    if (active)
        makeAndTell();
    else
        release();
}

QObject* StateHolderProvider::holder() {
    // The first read of a row without arguments makes it: no binding has seen it missing.
    if (!m_asked && readyToMake())
        make();
    if (!m_holder)
        m_seenEmpty = true;
    return m_holder;
}

void StateHolderProvider::componentComplete() {
    m_complete = true;
    makeAndTell();
}

bool StateHolderProvider::readyToMake() const {
    return m_active && !m_type.isEmpty() && (m_complete || !sl().takesArguments(m_type));
}

void StateHolderProvider::makeAndTell() {
    if (m_asked || !readyToMake())
        return;
    make();
    if (m_holder)
        emit holderChanged();
}

void StateHolderProvider::make() {
    m_asked = true;
    // An exception must not travel through the QML engine: a row that fails is logged and the screen
    // stays without its holder, as with a row that is missing.
    try {
        const ServiceLocator::Requested made = sl().requestFromValue(m_type, m_argument);
        if (!made.qobject)
            throw ServiceLocatorError(m_type.toStdString() + " is not a state holder a screen can use");
        m_keep = made.object;
        m_holder = made.qobject;
        QQmlEngine::setObjectOwnership(m_holder, QQmlEngine::CppOwnership);
    } catch (const std::exception& e) {
        logResolveFailure(
            sl(), QStringLiteral("StateHolderProvider %1: %2").arg(m_type, QString::fromUtf8(e.what())));
    }
}

void StateHolderProvider::release() {
    m_asked = false;
    if (!m_holder)
        return;
    std::shared_ptr<const void> keep = std::move(m_keep);
    m_holder = nullptr;
    emit holderChanged();
    // Not at once: the call that turned the provider off may come from one of the holder's own signals.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [keep] {}, Qt::QueuedConnection);
}
