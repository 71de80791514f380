#pragma once

#include "standin_server.h"

// --seed: the demo library of the demo account: QUILLANE_STANDIN_MEDIA media (default 100,000) over
// QUILLANE_STANDIN_YEARS years (default 20) with favourites, hidden, archived, trashed, stacked and
// geotagged ones; albums with covers; three families (owner, editor, viewer) with media and albums of
// their own. Runs after the auth seed, which makes the account.
void registerDemoSeed(StandinServer& server);
