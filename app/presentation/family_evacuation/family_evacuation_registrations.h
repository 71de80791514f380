#pragma once

#include <QString>

class ServiceLocator;

// The evacuation of a liquidating family and its move page, each taking the family id.
namespace FamilyEvacuationRoutes {
inline const QString kEvacuation = QStringLiteral("/evacuation");
inline const QString kEvacuationMove = QStringLiteral("/evacuation-move");
} // namespace FamilyEvacuationRoutes

void registerFamilyEvacuationPages(ServiceLocator& locator);
