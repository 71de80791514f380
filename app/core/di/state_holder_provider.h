#pragma once

#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>

// How a screen gets its state holder: from the locator's row of that type, so the row the locator
// test walks is the one the screen runs. The holder belongs to this provider (and so to the screen
// that declares it) and goes with it.
//
//     StateHolderProvider { id: located; type: "PeopleBloc"; argument: screen.familyId }
//     readonly property PeopleBloc bloc: located.holder
//
// A row made without arguments is made on the first read of `holder`, so the screen's bindings find
// it from the start. A row made with arguments is made when the declaration is complete, with
// `argument` as it stands then (the row's reader turns it into the factory's arguments); until then
// `holder` is null. The argument is read once: a screen for another argument makes a new provider,
// or turns `active` off and on. With `active` false nothing is made; turned off, the holder is let
// go (destroyed once the current event has been handled); turned on, a new one is made.
class StateHolderProvider : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // The registered class, as the locator names it ("SharesBloc").
    Q_PROPERTY(QString type READ type WRITE setType NOTIFY typeChanged)
    Q_PROPERTY(QVariant argument READ argument WRITE setArgument NOTIFY argumentChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(QObject* holder READ holder NOTIFY holderChanged)
public:
    using QObject::QObject;
    ~StateHolderProvider() override;

    QString type() const { return m_type; }
    void setType(const QString& type);
    QVariant argument() const { return m_argument; }
    void setArgument(const QVariant& argument);
    bool active() const { return m_active; }
    void setActive(bool active);
    QObject* holder();

    void classBegin() override {}
    void componentComplete() override;

signals:
    void typeChanged();
    void argumentChanged();
    void activeChanged();
    void holderChanged();

private:
    // Asks the locator once; a failure is logged and leaves no holder.
    bool readyToMake() const;
    void make();
    // Makes the holder when it may be made and tells the bindings that read it before.
    void makeAndTell();
    void release();

    QString m_type;
    QVariant m_argument;
    bool m_active = true;
    bool m_complete = false;
    bool m_asked = false;               // the locator was asked for the current holder (made or failed)
    bool m_seenEmpty = false;           // a read found no holder yet
    std::shared_ptr<const void> m_keep; // what the locator made; owns m_holder
    QObject* m_holder = nullptr;
};
