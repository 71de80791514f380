#pragma once

class ServiceLocator;

// Partner sharing's data rows: one client and one repository per process, use cases on request.
void registerPartnersApis(ServiceLocator& locator);
void registerPartnersRepositories(ServiceLocator& locator);
void registerPartnersUsecases(ServiceLocator& locator);
