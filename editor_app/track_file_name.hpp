// The name a track's file is offered under where the player keeps it (a download): the track's
// name with what file systems refuse in a name taken out, and the kind's extension.
#pragma once

#include <string>
#include <string_view>

// "<name>.json" for the document, "<name>.txt" for the code; "track" when the name leaves nothing.
std::string track_file_name(std::string_view track_name, bool document);
