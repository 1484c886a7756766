// The player's text for a refused track code: the message of the import screen's error line,
// also what vc-track prints and what vc-driver's decoder answers.
#pragma once

#include <string>

#include "i18n/i18n.hpp"
#include "tracks/track_problem.hpp"

// The problem's message in the current language, its arguments formatted in; "" for no fault.
// Faults that players need not tell apart share a message.
std::string track_problem_text(const TrackProblem& problem, const I18n& i18n);
