// The snapshot of the controller (`state`) and the test hook that overwrites its fields (`set`).
//
// Both read one table of fields, so a field that a later feature adds to Main needs one line
// there to be seen and, when it is settable, to be set.
#pragma once

#include <string>

#include "platform/headless_platform.hpp"
#include "tools/vc_driver/json_forms.hpp"

// Every field of the controller under its own name, in the driver's JSON forms.
json snapshot(const Main& main, const HeadlessPlatform& platform);

// Overwrites the fields named in `fields` (every member but the command's name, "cmd" or
// "command"). All values are checked first; on any bad name or value nothing is changed and `err`
// says why.
bool set_fields(Main& main, const json& fields, std::string& err);
