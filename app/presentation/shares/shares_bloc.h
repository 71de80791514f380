#pragma once

#include "domain/shares/share_entities.h"
#include "presentation/shares/share_list_model.h"

#include <QCoroTask>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class DeleteShareUsecase;
class GetSharesUsecase;

enum class SharesStatus { initial, loading, loaded, failure };

struct SharesState {
    SharesStatus status = SharesStatus::initial;
    QList<ShareListItem> items;
    QString errorMessage;
    std::optional<QString> toastMessage;
    int toastCounter = 0; // grows with every notice, so the same text twice is still seen
};

struct SharesBlocDeps {
    std::shared_ptr<GetSharesUsecase> getShares;
    std::shared_ptr<DeleteShareUsecase> deleteShare;
    static SharesBlocDeps fromLocator();
};

// The links of one space (the personal store, or one family), in the server's order with the links
// made during the visit in front. Its events run side by side: two deletions may be in flight, and
// each removes its own link from the list as it stands when its answer comes.
class SharesBloc : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the service locator: a screen declares a StateHolderProvider")
    Q_PROPERTY(QVariant familyId READ familyIdValue WRITE setFamilyIdValue NOTIFY familyIdChanged)
    Q_PROPERTY(QString status READ statusName NOTIFY stateChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
    Q_PROPERTY(bool isFailure READ isFailure NOTIFY stateChanged)
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY stateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged)
    Q_PROPERTY(QString toastMessage READ toastMessage NOTIFY stateChanged)
    Q_PROPERTY(int toastCounter READ toastCounter NOTIFY stateChanged)
    Q_PROPERTY(ShareListModel* items READ itemsModel CONSTANT)
public:
    SharesBloc(std::optional<qint64> familyId, SharesBlocDeps deps, QObject* parent = nullptr);
    ~SharesBloc() override;

    const SharesState& state() const { return m_state; }
    std::optional<qint64> familyId() const { return m_familyId; }

    // SharesStarted and SharesReloadRequested: (re)load the space's links; the newest load counts.
    Q_INVOKABLE void start() { QCoro::connect(load(), this, [] {}); }
    Q_INVOKABLE void reload() { QCoro::connect(load(), this, [] {}); }
    // SharesShareCreated: the new link in front, without asking the server again.
    Q_INVOKABLE void shareCreated(const ShareEntity& share);
    // SharesDeleteRequested, with the notice texts of its outcome.
    Q_INVOKABLE void deleteShare(double id, const QString& success, const QString& failure) {
        QCoro::connect(remove(qint64(id), success, failure), this, [] {});
    }

    QCoro::Task<void> load();
    QCoro::Task<void> remove(qint64 id, QString success, QString failure);

    QVariant familyIdValue() const { return m_familyId ? QVariant(double(*m_familyId)) : QVariant(); }
    void setFamilyIdValue(const QVariant& value);
    QString statusName() const;
    bool isLoading() const { return m_state.status == SharesStatus::initial || m_state.status == SharesStatus::loading; }
    bool isFailure() const { return m_state.status == SharesStatus::failure; }
    bool isEmpty() const { return m_state.status == SharesStatus::loaded && m_state.items.isEmpty(); }
    QString errorMessage() const { return m_state.errorMessage; }
    QString toastMessage() const { return m_state.toastMessage.value_or(QString()); }
    int toastCounter() const { return m_state.toastCounter; }
    ShareListModel* itemsModel() { return &m_model; }

signals:
    void stateChanged();
    void familyIdChanged();

private:
    void emitState(SharesState next);

    SharesBlocDeps m_deps;
    std::optional<qint64> m_familyId;
    SharesState m_state;
    ShareListModel m_model;
    quint64 m_loads = 0;
};
