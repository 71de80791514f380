/*
 * Calls the presenter's show by name with a QVariant, the type of untyped QML arguments.
 */
#include "core/services/snackbar_service.h"

#include <QMetaObject>
#include <QVariant>

void SnackbarServiceImpl::showSnackbar(const QString& message) {
    if (!m_presenter)
        return;
    QMetaObject::invokeMethod(m_presenter, "show", Q_ARG(QVariant, QVariant(message)));
}
