#pragma once

class ServiceLocator;

// Partner sharing's state holders (each made anew for its screen or sheet; the share editor for one
// partner id) and its pages: the partners screen on "/partners", the share editor and the partner
// feed, each opened with a partner's row.
void registerPartnersBlocs(ServiceLocator& locator);
