// The contact sheet: every picture the build made, side by side and enlarged,
// with a mock-up of a level screen, so the whole set can be judged at a glance.
#pragma once

#include <string>

// Reads the runtime files under assets and writes one PNG; false with a reason.
bool contact_sheet_write(const std::string& assets, const std::string& out_png, std::string& error);
