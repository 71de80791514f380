#pragma once

#include "standin_server.h"

// Demo families for moving and copying media between spaces: one so nearly full that a copy into it
// answers 413, and one that is being wound up (not active).
void registerMediaTransferSeed(StandinServer& server);
