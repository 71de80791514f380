#pragma once

#include "core/design/form_validators.h"

#include <QtQml/qqmlregistration.h>

// Validators and ByteFormat for QML as the singleton "Validators".
class ValidatorsSingleton : public FormValidatorsQml {
    Q_OBJECT
    QML_NAMED_ELEMENT(Validators)
    QML_SINGLETON
public:
    using FormValidatorsQml::FormValidatorsQml;
};
