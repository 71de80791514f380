#pragma once

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

struct MediaBatchOps;

// The state of the batch edit sheet: the two switches, the picked local date and time, the typed
// description, and the operations the apply button hands back. The sheet lives and dies with it.
class GalleryBatchEditForm : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool dateOn READ dateOn WRITE setDateOn NOTIFY changed)
    Q_PROPERTY(bool descriptionOn READ descriptionOn WRITE setDescriptionOn NOTIFY changed)
    Q_PROPERTY(QString description READ description WRITE setDescription NOTIFY changed)
    Q_PROPERTY(bool hasPicked READ hasPicked NOTIFY changed)
    Q_PROPERTY(QString pickedText READ pickedText NOTIFY changed)
    Q_PROPERTY(bool canApply READ canApply NOTIFY changed)
    // The days the date picker offers: 1 January 1970 to 1 January of next year.
    Q_PROPERTY(QDate firstDate READ firstDate CONSTANT)
    Q_PROPERTY(QDate lastDate READ lastDate CONSTANT)
    // Where the pickers start: the picked value, else now.
    Q_PROPERTY(QDate initialDate READ initialDate NOTIFY changed)
    Q_PROPERTY(int initialHour READ initialHour NOTIFY changed)
    Q_PROPERTY(int initialMinute READ initialMinute NOTIFY changed)
public:
    explicit GalleryBatchEditForm(QObject* parent = nullptr);
    // For tests: the moment taken as now.
    GalleryBatchEditForm(QDateTime now, QObject* parent = nullptr);

    bool dateOn() const { return m_dateOn; }
    void setDateOn(bool on);
    bool descriptionOn() const { return m_descriptionOn; }
    void setDescriptionOn(bool on);
    QString description() const { return m_description; }
    void setDescription(const QString& text);
    bool hasPicked() const { return m_picked.isValid(); }
    QString pickedText() const { return hasPicked() ? shotAtText(m_picked) : QString(); }
    bool canApply() const { return (m_dateOn && hasPicked()) || m_descriptionOn; }
    QDate firstDate() const { return QDate(1970, 1, 1); }
    QDate lastDate() const { return QDate(m_now.date().year() + 1, 1, 1); }
    QDate initialDate() const { return hasPicked() ? m_picked.date() : m_now.date(); }
    int initialHour() const { return (hasPicked() ? m_picked : m_now).time().hour(); }
    int initialMinute() const { return (hasPicked() ? m_picked : m_now).time().minute(); }

    // The day the date picker answered and the time picker's answer (hour < 0: dismissed, 00:00).
    // A day outside the offered ones is refused.
    Q_INVOKABLE bool pick(const QDate& day, int hour, int minute);
    // What apply hands back: {setShotAt, shotAt (absent when nothing was picked), setDescription,
    // description (trimmed; absent while the description switch is off)}.
    Q_INVOKABLE QVariantMap ops() const;

    // "yyyy-MM-dd HH:mm:00", no time zone: the local date and time as the user chose it.
    static QString shotAtText(const QDateTime& local);
    // The operations of a map that ops() made, as the state holders send them.
    static MediaBatchOps opsFrom(const QVariantMap& ops);

signals:
    void changed();

private:
    QDateTime m_now;
    bool m_dateOn = false;
    bool m_descriptionOn = false;
    QString m_description;
    QDateTime m_picked;
};
