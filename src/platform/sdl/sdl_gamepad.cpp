// Gamepads through SDL's game controllers.
#include "platform/sdl/sdl_gamepad.h"

#include "platform/gamepad.h"

#include <vector>

// Keeps a list of open controllers, each with the tracker its readings are fed to. Opening starts
// SDL's controller subsystem and scans the devices already there; from then on the added and
// removed events change the list, and each poll reads every listed pad afresh and feeds its
// tracker. Events are left to the caller until opening has succeeded.
struct SdlPad {
    SDL_GameController* controller;
    SDL_JoystickID id;
    PadTracker tracker;
};

static std::vector<SdlPad> pads;
static bool opened = false;

static void pad_add(int device_index)
{
    if (!SDL_IsGameController(device_index)) return;
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device_index);
    for (const SdlPad& pad : pads)
        if (pad.id == id) return;  // the start-up scan and its added event name the same pad
    SDL_GameController* controller = SDL_GameControllerOpen(device_index);
    if (controller) pads.push_back(SdlPad{controller, id, PadTracker{}});
}

static void pad_remove(SDL_JoystickID id)
{
    for (size_t i = 0; i < pads.size(); i++) {
        if (pads[i].id != id) continue;
        // The tracker is fed before the erase, which destroys it.
        pad_feed(pads[i].tracker, PadState{});  // not connected: everything let go, no move
        SDL_GameControllerClose(pads[i].controller);
        pads.erase(pads.begin() + (long)i);
        return;
    }
}

bool sdl_gamepad_open()
{
    if (opened) return true;
    // A failure leaves opened false, so a later call tries again.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return false;
    opened = true;
    for (int i = 0; i < SDL_NumJoysticks(); i++) pad_add(i);
    return true;
}

bool sdl_gamepad_event(const SDL_Event& event)
{
    if (!opened) return false;
    if (event.type == SDL_CONTROLLERDEVICEADDED) {
        pad_add(event.cdevice.which);
        return true;
    }
    if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
        // Here which is an instance id, while in the added event it is a device index: the two
        // numberings must not be mixed.
        pad_remove(event.cdevice.which);
        return true;
    }
    return false;
}

static PadState read_pad(SDL_GameController* controller)
{
    auto button = [controller](SDL_GameControllerButton b) { return SDL_GameControllerGetButton(controller, b) != 0; };
    auto axis = [controller](SDL_GameControllerAxis a) { return SDL_GameControllerGetAxis(controller, a); };
    PadState state;
    state.connected = SDL_GameControllerGetAttached(controller) == SDL_TRUE;
    state.up = button(SDL_CONTROLLER_BUTTON_DPAD_UP);
    state.down = button(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    state.left = button(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    state.right = button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    state.stick_x = axis(SDL_CONTROLLER_AXIS_LEFTX);
    // SDL's y grows downwards; the mapping's grows upwards.
    int y = axis(SDL_CONTROLLER_AXIS_LEFTY);
    // Negating -32768 would give 32768, one past what int16_t holds, so it becomes 32767; -20000
    // simply becomes 20000.
    state.stick_y = (int16_t)(y == -32768 ? 32767 : -y);
    state.b = button(SDL_CONTROLLER_BUTTON_B);
    state.x = button(SDL_CONTROLLER_BUTTON_X);
    state.y = button(SDL_CONTROLLER_BUTTON_Y);
    state.right_shoulder = button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    state.start = button(SDL_CONTROLLER_BUTTON_START);
    return state;
}

void sdl_gamepad_poll()
{
    for (SdlPad& pad : pads) pad_feed(pad.tracker, read_pad(pad.controller));
}

int sdl_gamepad_count() { return (int)pads.size(); }

void sdl_gamepad_close()
{
    // Controllers are closed while their subsystem still runs. The opened flag pairs one quit with
    // one successful start, so a repeated close does nothing.
    for (SdlPad& pad : pads) SDL_GameControllerClose(pad.controller);
    pads.clear();
    if (opened) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    opened = false;
}
