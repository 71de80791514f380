#pragma once

#include "domain/partners/partners_usecases.h"

#include <QCoroTask>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

enum class PartnersStatus { initial, loading, loaded, failure };

struct PartnersState {
    PartnersStatus status = PartnersStatus::initial;
    QList<PartnerEntity> sharing;
    QList<PartnerEntity> receiving;
    QString errorMessage;
    std::optional<QString> toastMessage;
    int toastCounter = 0;
    bool isEmpty() const { return sharing.isEmpty() && receiving.isEmpty(); }
};

class ISnackbarService;

struct PartnersBlocDeps {
    std::shared_ptr<GetPartnersUsecase> getPartners;
    std::shared_ptr<DeletePartnerUsecase> deletePartner;
    std::shared_ptr<ISnackbarService> snackbar; // may be absent in tests
    static PartnersBlocDeps fromLocator();
};

// The partners screen's state, one per opened screen: both lists, reloads, and closing a partner's
// access with a notice. Events run side by side; of two loads the answer of the later one wins, an
// older answer that comes after it is dropped.
class PartnersBloc : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the service locator: a screen declares a StateHolderProvider")
    Q_PROPERTY(QString status READ statusName NOTIFY stateChanged)
    Q_PROPERTY(QVariantList sharing READ sharingRows NOTIFY stateChanged)
    Q_PROPERTY(QVariantList receiving READ receivingRows NOTIFY stateChanged)
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY stateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged)
    Q_PROPERTY(QString toastMessage READ toastMessage NOTIFY stateChanged)
    Q_PROPERTY(int toastCounter READ toastCounter NOTIFY stateChanged)
public:
    explicit PartnersBloc(PartnersBlocDeps deps, QObject* parent = nullptr);

    const PartnersState& state() const { return m_state; }

    // PartnersStarted and PartnersReloadRequested: both load the lists.
    Q_INVOKABLE void start() { QCoro::connect(handleLoad(), this, [] {}); }
    Q_INVOKABLE void reload() { QCoro::connect(handleLoad(), this, [] {}); }
    // PartnersDeleteRequested: the texts of the notice come from the screen.
    Q_INVOKABLE void deletePartner(double partnerId, const QString& successText, const QString& errorText) {
        QCoro::connect(handleDelete(qint64(partnerId), successText, errorText), this, [] {});
    }
    // A notice through the window's notice host.
    Q_INVOKABLE void showNotice(const QString& text);
    QCoro::Task<void> handleLoad();
    QCoro::Task<void> handleDelete(qint64 partnerId, QString successText, QString errorText);

    // A card's values for the screen: the partner as the other pages take it.
    static QVariantMap partnerRow(const PartnerEntity& partner);

    QString statusName() const;
    QVariantList sharingRows() const;
    QVariantList receivingRows() const;
    bool isEmpty() const { return m_state.isEmpty(); }
    QString errorMessage() const { return m_state.errorMessage; }
    QString toastMessage() const { return m_state.toastMessage.value_or(QString()); }
    int toastCounter() const { return m_state.toastCounter; }

signals:
    void stateChanged();

private:
    void emitState(PartnersState next);

    PartnersBlocDeps m_deps;
    PartnersState m_state;
    quint64 m_loadSeq = 0;
};
