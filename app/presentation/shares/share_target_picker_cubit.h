#pragma once

#include <QCoroTask>
#include <QObject>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class FetchAlbumsUsecase;
class GetMemoriesUsecase;

struct ShareTargetPickerDeps {
    std::shared_ptr<FetchAlbumsUsecase> fetchAlbums;
    std::shared_ptr<GetMemoriesUsecase> getMemories;
    static ShareTargetPickerDeps fromLocator();
};

// The two lists of the target picker: the personal albums (whatever the space) and the memories of
// the space. Both loads start once, when the picker opens; a failed load is an empty list.
class ShareTargetPickerCubit : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool albumsLoading READ albumsLoading NOTIFY albumsChanged)
    Q_PROPERTY(QVariantList albums READ albums NOTIFY albumsChanged) // albumEntity values
    Q_PROPERTY(bool memoriesLoading READ memoriesLoading NOTIFY memoriesChanged)
    Q_PROPERTY(QVariantList memories READ memories NOTIFY memoriesChanged) // memoryEntity values
public:
    explicit ShareTargetPickerCubit(QObject* parent = nullptr);
    explicit ShareTargetPickerCubit(ShareTargetPickerDeps deps, QObject* parent = nullptr);
    ~ShareTargetPickerCubit() override;

    // The family's memories (none, 0 or null: the personal store's); a second call does nothing.
    Q_INVOKABLE void start(const QVariant& familyId);

    bool albumsLoading() const { return m_albumsLoading; }
    QVariantList albums() const { return m_albums; }
    bool memoriesLoading() const { return m_memoriesLoading; }
    QVariantList memories() const { return m_memories; }

signals:
    void albumsChanged();
    void memoriesChanged();

private:
    QCoro::Task<void> loadAlbums();
    QCoro::Task<void> loadMemories(std::optional<qint64> familyId);

    ShareTargetPickerDeps m_deps;
    bool m_started = false;
    bool m_albumsLoading = false;
    bool m_memoriesLoading = false;
    QVariantList m_albums;
    QVariantList m_memories;
};
