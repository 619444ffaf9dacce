// The services of a host's table, by name.
#include "platform/host_services.h"

#include "platform/durable_files.h"
#include "platform/host.h"

#include <cstddef>
#include <cstring>

namespace {

// Treats the services record as a row of named slots: a table of names and byte offsets lets plain
// loops ask whether each slot is filled, clear one, or set it against the absences a host
// declares. The lookups by name, the check for unsaid services and the text listing all go through
// that table, so a function entry added to the record but not to the table is seen by none of
// them.
struct ServiceField {
    const char* name;
    size_t offset;
};

// The one argument serves as both text and member, so SERVICE(note) gives "note" with the offset
// of note, and the two cannot drift apart.
#define SERVICE(name) {#name, offsetof(PlatformServices, name)}
// Every function entry of PlatformServices; the display facts are not
// services, the host says them once its window is open.
const ServiceField FIELDS[] = {
    SERVICE(counter),       SERVICE(counter_frequency), SERVICE(sleep_us),      SERVICE(precise_wait_us),
    SERVICE(key_for_char),  SERVICE(sound_play),        SERVICE(sound_stop),    SERVICE(fatal_error),
    SERVICE(note),          SERVICE(pump_events),       SERVICE(present),       SERVICE(user_file),
    SERVICE(sleep_until_us), SERVICE(levels_dir),       SERVICE(file_sync),     SERVICE(file_rename),
    SERVICE(clipboard_set), SERVICE(clipboard_get),
};
#undef SERVICE

// Every entry is a plain function pointer of one size.
using AnyService = void (*)();

const ServiceField* field(const char* name)
{
    if (!name) return nullptr;
    for (const ServiceField& f : FIELDS)
        if (strcmp(f.name, name) == 0) return &f;
    return nullptr;
}

}  // namespace

void host_give_desktop_files(PlatformServices& record)
{
    record.user_file = host_user_file;
    record.levels_dir = host_levels_dir;
    record.file_sync = host_file_sync;
    record.file_rename = host_file_rename;
}

const std::vector<const char*>& host_service_names()
{
    static const std::vector<const char*> names = [] {
        std::vector<const char*> all;
        for (const ServiceField& f : FIELDS) all.push_back(f.name);
        return all;
    }();
    return names;
}

bool host_service_given(const PlatformServices& record, const char* service)
{
    const ServiceField* f = field(service);
    if (!f) return false;
    AnyService entry = nullptr;
    // The entries differ in signature, so the pointer's bytes are copied out at the offset; the
    // copy is only compared with null, never called.
    memcpy(&entry, reinterpret_cast<const char*>(&record) + f->offset, sizeof entry);
    return entry != nullptr;
}

void host_service_clear(PlatformServices& record, const char* service)
{
    const ServiceField* f = field(service);
    if (!f) return;
    AnyService none = nullptr;
    memcpy(reinterpret_cast<char*>(&record) + f->offset, &none, sizeof none);
}

// The result points into table.absent, so it holds only while that vector is left unchanged. With
// a name declared twice, the first entry wins.
static const ServiceAbsence* absence(const HostServices& table, const char* service)
{
    for (const ServiceAbsence& a : table.absent)
        if (a.service && strcmp(a.service, service) == 0) return &a;
    return nullptr;
}

std::vector<std::string> host_services_unsaid(const HostServices& table)
{
    std::vector<std::string> unsaid;
    for (const ServiceField& f : FIELDS) {
        bool given = host_service_given(table.record, f.name);
        const ServiceAbsence* a = absence(table, f.name);
        if (!given && !a) unsaid.push_back(std::string(f.name) + ": neither given nor declared absent");
        if (given && a) unsaid.push_back(std::string(f.name) + ": declared absent, yet given");
        if (a && (!a->because || !*a->because)) unsaid.push_back(std::string(f.name) + ": absent with no reason");
    }
    // A second pass from the declarations' side, since a misspelt name matches no field above.
    // Each entry is compared only with earlier ones, so a pair is told once; a name declared three
    // times gives three lines.
    for (size_t i = 0; i < table.absent.size(); i++) {
        const char* name = table.absent[i].service;
        if (!field(name)) unsaid.push_back(std::string(name ? name : "(null)") + ": no such service");
        for (size_t j = 0; j < i; j++)
            if (name && table.absent[j].service && strcmp(name, table.absent[j].service) == 0)
                unsaid.push_back(std::string(name) + ": declared absent twice");
    }
    return unsaid;
}

std::string host_services_text(const HostServices& table)
{
    std::string text;
    for (const ServiceField& f : FIELDS) {
        const ServiceAbsence* a = absence(table, f.name);
        text += f.name;
        // Given is tested first, so a service both given and declared absent reads as given here.
        if (host_service_given(table.record, f.name)) text += " given";
        else if (a) text += std::string(" absent: ") + (a->because ? a->because : "");
        else text += " unsaid";
        text += "\n";
    }
    return text;
}
