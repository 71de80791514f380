#pragma once

#include "domain/families/family_entities.h"
#include "domain/profile/profile_snapshot_source.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>

#include <memory>

// The process-wide AI switches: the personal flag (on until first loaded) and one pair of flags per
// family. A family it does not know counts as AI-enabled. Nothing clears it.
class AiAccessCache : public QObject {
    Q_OBJECT
public:
    struct FamilyFlags {
        bool aiEnabled = true;
        bool canManageAi = false;
    };

    explicit AiAccessCache(std::shared_ptr<IProfileSnapshotSource> profile = {}, QObject* parent = nullptr)
        : QObject(parent)
        , m_profile(std::move(profile)) {}

    bool personalAiEnabled() const { return m_personal; }
    bool isPersonalLoaded() const { return m_loaded; }
    bool familyAiEnabled(qint64 familyId) const;

    void setPersonal(bool enabled);
    void setFamily(const FamilyEntity& family);
    void setFamilyFlags(qint64 familyId, bool aiEnabled, bool canManageAi);

    // Forgets every flag (another account signed in): the personal flag is on and unloaded again.
    void reset();

    // Loads the personal flag once; concurrent calls share one request; a failure leaves it as it was.
    QCoro::Task<void> ensurePersonalLoaded();

signals:
    void changed();
    void personalLoadFinished();

private:
    std::shared_ptr<IProfileSnapshotSource> m_profile;
    bool m_personal = true;
    bool m_loaded = false;
    bool m_loading = false;
    quint64 m_generation = 0; // a load that started before a reset is not applied
    QHash<qint64, FamilyFlags> m_families;
};
