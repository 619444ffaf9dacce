// The browser host: its table of services and its own steps of the start-up
// (platform/host_boot.h).
#pragma once

#include "platform/host_boot.h"

// What the page gives the engine, and why it gives none of the rest.
HostServices web_services();
// The whole start-up of the browser host.
HostBoot web_boot();
