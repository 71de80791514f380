#pragma once

class ServiceLocator;

// The public link viewer's state holder, and its page on the "/public-share" route.
void registerPublicShareBlocs(ServiceLocator& locator);
