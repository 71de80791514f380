#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

// Lets code without a screen show the floating notice. The root view attaches the notice presenter
// (an object with a show(text) method); before that, notices are dropped silently.
class ISnackbarService {
public:
    virtual ~ISnackbarService() = default;
    virtual void showSnackbar(const QString& message) = 0;
};

class SnackbarServiceImpl : public QObject, public ISnackbarService {
    Q_OBJECT
public:
    using QObject::QObject;
    void showSnackbar(const QString& message) override;
    void attachPresenter(QObject* presenter) { m_presenter = presenter; }
    bool hasPresenter() const { return !m_presenter.isNull(); }

private:
    QPointer<QObject> m_presenter;
};
