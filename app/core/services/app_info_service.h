#pragma once

#include <QString>
#include <optional>

class IAppInfoService {
public:
    virtual ~IAppInfoService() = default;
    virtual QString getVersion() = 0;
};

// The version text of the package, asked once and kept.
class AppInfoServiceImpl : public IAppInfoService {
public:
    QString getVersion() override;

private:
    std::optional<QString> m_version;
};
