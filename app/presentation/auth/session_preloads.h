#pragma once

#include "presentation/startup/startup_bloc.h"

// What the start page starts without waiting once a session exists: the server language, the roles
// catalog and the personal AI flag; and the personal space before home opens.
void addSessionPreloads(StartupBloc::Dependencies& deps);
