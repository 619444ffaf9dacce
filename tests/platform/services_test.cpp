// Every host's table of services: each service of the record given, or
// declared absent with the reason, never left to a silent default. The SDL
// and headless tables are read here; the Windows and web tables by
// services_check.sh, where those builds run.
#include "platform/headless/headless.h"
#include "platform/host_boot.h"
#include "platform/host_services.h"
#if VELMORA_TEST_SDL_HOST
#include "platform/sdl/sdl_host.h"
#endif

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// A new entry in the record that the names do not list would go unchecked in
// every table: clearing every listed service must clear every entry.
TEST(HostServices, TheNamesCoverEveryEntryOfTheRecord)
{
    PlatformServices record;
    memset(&record, 0xFF, sizeof record);
    for (const char* name : host_service_names()) {
        EXPECT_TRUE(host_service_given(record, name)) << name;
        host_service_clear(record, name);
        EXPECT_FALSE(host_service_given(record, name)) << name;
    }
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&record);
    for (size_t at = offsetof(PlatformServices, counter); at < sizeof record; at++)
        ASSERT_EQ(bytes[at], 0) << "byte " << at << " of the record is no listed service";
}

static std::vector<HostServices> native_tables()
{
    std::vector<HostServices> tables = {headless_services()};
#if VELMORA_TEST_SDL_HOST
    tables.push_back(sdl_services());
#endif
    return tables;
}

TEST(HostServices, EveryNativeHostGivesOrSaysWhyNot)
{
    for (const HostServices& table : native_tables()) {
        std::vector<std::string> unsaid = host_services_unsaid(table);
        EXPECT_TRUE(unsaid.empty()) << table.host << ": " << (unsaid.empty() ? "" : unsaid[0]) << "\n"
                                    << host_services_text(table);
        // What every host must give of its own: no default can stand in.
        for (const char* own : {"pump_events", "present", "fatal_error", "counter", "user_file"})
            EXPECT_TRUE(host_service_given(table.record, own)) << table.host << " gives no " << own;
    }
}

TEST(HostServices, WhatATableLeavesUnsaidIsNamed)
{
    HostServices whole = headless_services();
    ASSERT_TRUE(host_services_unsaid(whole).empty());
    struct Case {
        const char* fault;
        void (*spoil)(HostServices&);
        const char* said;
    };
    const Case cases[] = {
        {"a service left out", [](HostServices& t) { t.record.sound_stop = nullptr; },
         "sound_stop: neither given nor declared absent"},
        {"absent, yet given", [](HostServices& t) { t.record.clipboard_get = [] { return std::string(); }; },
         "clipboard_get: declared absent, yet given"},
        {"no reason",
         [](HostServices& t) {
             t.record.sound_stop = nullptr;
             t.absent.push_back({"sound_stop", ""});
         },
         "sound_stop: absent with no reason"},
        {"no such service", [](HostServices& t) { t.absent.push_back({"sound_pause", "none"}); },
         "sound_pause: no such service"},
        {"twice", [](HostServices& t) { t.absent.push_back({"clipboard_set", "again"}); },
         "clipboard_set: declared absent twice"},
    };
    for (const Case& c : cases) {
        HostServices table = whole;
        c.spoil(table);
        std::vector<std::string> unsaid = host_services_unsaid(table);
        ASSERT_EQ(unsaid.size(), 1u) << c.fault << ": " << host_services_text(table);
        EXPECT_EQ(unsaid[0], c.said) << c.fault;
    }
}

static void print_fatal(const char* message)
{
    fprintf(stderr, "fatal: %s\n", message);
    fflush(stderr);
}

// The start-up stops before anything else when the table leaves a service
// unsaid: nothing falls back to a silent default.
TEST(HostServicesDeathTest, TheStartRefusesATableThatLeavesAServiceUnsaid)
{
    HostBoot boot;
    boot.services = headless_services();
    boot.services.record.fatal_error = print_fatal;
    boot.services.record.sound_stop = nullptr;
    boot.find_data = false;
    boot.check_data = false;
    boot.lock_state_folder = false;
    boot.keep_settings = false;
    boot.report_events = false;
    boot.open_window = [](HostDisplay*, std::string*) {
        fprintf(stderr, "the window opened\n");
        return false;
    };
    EXPECT_EXIT(host_boot(boot), testing::ExitedWithCode(1),
                "fatal: the headless host's table of services leaves unsaid sound_stop: neither given");
}
