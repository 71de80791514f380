/*
 * Carries the sign-in and sign-up fields, without validating them.
 */
#pragma once

#include <QString>

struct SigninRequestEntity {
    QString email;
    QString password;
};

struct SignupRequestEntity {
    QString displayName;
    QString email;
    QString password;
};
