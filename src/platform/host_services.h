// A host's table of services: the record it hands the engine (core/platform.h)
// and, for every service it does not give, why not. A service left out is
// never a silent default: the table says it is absent and the reason, and the
// start-up refuses a table that leaves one unsaid. Portable, so a test can
// read every host's table.
#pragma once

#include "core/platform.h"

#include <string>
#include <vector>

// A service the host does not give, by its field name in PlatformServices,
// and why; the portable default (platform_defaults) stands in for it.
struct ServiceAbsence {
    const char* service;
    const char* because;
};

struct HostServices {
    const char* host;  // "sdl", "win32", "web", "headless"
    // What the host gives; a null entry is a service it does not.
    PlatformServices record;
    std::vector<ServiceAbsence> absent;
};

// Absences more than one host declares, for the same reason.
constexpr ServiceAbsence ABSENT_PRECISE_WAIT = {"precise_wait_us",
                                                "a real clock: a sleep, then a short spin on the counter"};
constexpr ServiceAbsence ABSENT_WINDOW_NOTES = {
    "note", "a window keeps no record of the game's notes (the event report adds one)"};

// The user's files on a desktop, the same for every desktop host: the
// per-user state folder and the levels folder (platform/host.h), and files
// that last a power loss (platform/durable_files.h).
void host_give_desktop_files(PlatformServices& record);

// Every service of the record, by its field name, in the record's order.
const std::vector<const char*>& host_service_names();
// Whether the record gives the named service (a non-null entry); false for a
// name that is not a service.
bool host_service_given(const PlatformServices& record, const char* service);
// Clears the named service in the record (for tests).
void host_service_clear(PlatformServices& record, const char* service);

// What the table leaves unsaid, one line each: a service neither given nor
// declared absent, one declared absent and given all the same, an absence
// with no reason, a name that is no service, a service declared twice. Empty
// when every service is given or declared absent with its reason.
std::vector<std::string> host_services_unsaid(const HostServices& table);
// The table as text, one line a service: "name given" or "name absent: why".
std::string host_services_text(const HostServices& table);
