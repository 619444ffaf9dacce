// The start-up every host shares, in the order the engine needs it.
#include "platform/host_boot.h"

#include "core/engine.h"
#include "core/platform.h"
#include "core/settings.h"
#include "game/host_api.h"
#include "graphics/renderer.h"
#include "platform/data_check.h"
#include "platform/host.h"
#include "platform/host_stop.h"
#include "platform/instance_lock.h"

int host_boot(const HostBoot& boot)
{
    // A service left out on purpose says so; one left out by mistake stops
    // the start here, before it can fall back to a silent default.
    std::vector<std::string> unsaid = host_services_unsaid(boot.services);
    PlatformServices services = boot.services.record;
    if (boot.report_events) host_report_events(services);
    platform_install(services);
    if (!unsaid.empty()) {
        std::string message = std::string("the ") + (boot.services.host ? boot.services.host : "") +
                              " host's table of services leaves unsaid " + unsaid[0];
        fatal_error(message.c_str());
    }

    if (boot.find_data) host_enter_data_dir(boot.executable_dir.c_str(), boot.configured_data_dir.c_str());
    if (boot.check_data) host_check_data();
    if (boot.open_user_files) boot.open_user_files();
    // Before anything touches state.dat: a second copy stops here.
    if (boot.lock_state_folder) host_hold_state_folder();
    settings_init(boot.keep_settings ? settings_default_path() : std::string());
    int exit_code = 0;
    if (boot.after_data && !boot.after_data(&exit_code)) return exit_code;

    HostDisplay display;
    std::string why;
    if (!boot.open_window || !boot.open_window(&display, &why))
        fatal_error(why.empty() ? "cannot open the window" : why.c_str());
    // The services in force, with the display: the engine takes the frame
    // period from the refresh rate as it installs them.
    services = platform();
    services.display_width = display.width;
    services.display_height = display.height;
    services.refresh_hz = display.refresh_hz;
    platform_install(services);
    host_set_display(display.width, display.height);
    char message[512];
    if (boot.check_shaders && !shader_check(PIXEL_SHADER_BASE, message, sizeof message)) fatal_error(message);
    if (boot.open_devices) boot.open_devices();

    game_set_hooks(game_lifetime_hooks());
    if (boot.stop_on_signals) host_stop_on_signals();
    if (boot.run) {
        boot.run();
    } else {
        host_run();
    }
    if (boot.stop_on_signals) host_stop_signals_restore();
    if (boot.report_frames) host_report_frames();
    if (boot.close) boot.close();
    return 0;
}
