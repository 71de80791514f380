/*
 * Keeps the choices of the batch edit sheet and turns them into operations. The setters and pick()
 * change the fields and emit one shared signal; ops() packs the result into a map for QML, and
 * opsFrom() unpacks it into the domain type. Both sides must use the same key names.
 */
#include "presentation/global_gallery/gallery_batch_edit_form.h"

#include "domain/media/media_result_entities.h"

GalleryBatchEditForm::GalleryBatchEditForm(QObject* parent)
    : GalleryBatchEditForm(QDateTime::currentDateTime(), parent) {}

// The moment is fixed at construction, so the last offered day does not move while the sheet is
// open.
GalleryBatchEditForm::GalleryBatchEditForm(QDateTime now, QObject* parent)
    : QObject(parent)
    , m_now(std::move(now)) {}

void GalleryBatchEditForm::setDateOn(bool on) {
    if (on == m_dateOn)
        return;
    m_dateOn = on; // switching off keeps the picked value
    emit changed();
}

void GalleryBatchEditForm::setDescriptionOn(bool on) {
    if (on == m_descriptionOn)
        return;
    m_descriptionOn = on; // switching off keeps the typed text
    emit changed();
}

void GalleryBatchEditForm::setDescription(const QString& text) {
    if (text == m_description)
        return;
    m_description = text;
    emit changed();
}

// A refused day leaves the earlier pick untouched and emits nothing.
bool GalleryBatchEditForm::pick(const QDate& day, int hour, int minute) {
    if (!day.isValid() || day < firstDate() || day > lastDate())
        return false;
    // A negative hour means midnight whatever the minute; other values are clamped, so 25:70
    // becomes 23:59.
    const QTime time = hour < 0 ? QTime(0, 0) : QTime(qBound(0, hour, 23), qBound(0, minute, 59));
    m_picked = QDateTime(day, time);
    emit changed();
    return true;
}

QVariantMap GalleryBatchEditForm::ops() const {
    QVariantMap out;
    // The date counts only with both the switch on and a value picked. The value itself is added
    // below even while the switch is off, so readers must go by this flag.
    out.insert(QStringLiteral("setShotAt"), m_dateOn && hasPicked());
    if (hasPicked())
        out.insert(QStringLiteral("shotAt"), shotAtText(m_picked));
    out.insert(QStringLiteral("setDescription"), m_descriptionOn);
    if (m_descriptionOn)
        out.insert(QStringLiteral("description"), m_description.trimmed());
    return out;
}

QString GalleryBatchEditForm::shotAtText(const QDateTime& local) {
    const QDate d = local.date();
    const QTime t = local.time();
    // Each arg() fills the lowest marker left, so the calls must keep this order. 5 March 2024,
    // 9:07 gives "2024-03-05 09:07:00".
    return QStringLiteral("%1-%2-%3 %4:%5:00")
        .arg(d.year())
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(t.hour(), 2, 10, QLatin1Char('0'))
        .arg(t.minute(), 2, 10, QLatin1Char('0'));
}

// Missing keys are harmless: a missing flag reads as false and a missing value leaves its field
// unset.
MediaBatchOps GalleryBatchEditForm::opsFrom(const QVariantMap& ops) {
    MediaBatchOps batch;
    batch.setShotAt = ops.value(QStringLiteral("setShotAt")).toBool();
    const QVariant shotAt = ops.value(QStringLiteral("shotAt"));
    if (shotAt.isValid() && !shotAt.isNull())
        batch.shotAt = shotAt.toString();
    batch.setDescription = ops.value(QStringLiteral("setDescription")).toBool();
    const QVariant description = ops.value(QStringLiteral("description"));
    if (description.isValid() && !description.isNull())
        batch.description = description.toString();
    return batch;
}
