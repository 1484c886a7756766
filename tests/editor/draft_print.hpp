// A draft as a failing check prints it: its document, compactly.
#pragma once

#include <ostream>

#include "editor/track_draft.hpp"

inline void PrintTo(const TrackDraft& draft, std::ostream* os) {
  *os << draft_to_compact_text(draft);
}
