#pragma once

#include "standin_server.h"

#include <QByteArray>
#include <QList>

// One part of a multipart/form-data body as the client sent it.
struct StandinFormPart {
    QByteArray name;
    QByteArray fileName;    // empty for a text field
    QByteArray contentType; // the part's own "Content-Type", empty when it has none
    QByteArray body;
};

// A small multipart/form-data reader: enough for the client's forms. Empty for any other body.
QList<StandinFormPart> standinFormParts(const StandinRequest& request);
