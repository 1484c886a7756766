// The steps of the desktop game's start that differ between Linux and Windows: whether there is
// a display for the window, keeping the sound libraries' complaints off the terminal, and where
// a message that ends the game is said.
#pragma once

#include <functional>
#include <string>

// Why the window cannot go on the user's display, or empty when it can. Before SDL starts,
// `driver` is null and only the environment tells; after, it is the video driver SDL chose.
std::string display_problem(const char* driver);
// Runs `open` with the process's error stream shut, where it has one.
void with_stderr_quiet(const std::function<void()>& open);
// Says a message that ends the game, "velvetcrawl: " before it, on the error stream; on Windows,
// where a windowed program has no terminal, in a message box as well.
void report_fatal(const std::string& message);
