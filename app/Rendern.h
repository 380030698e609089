#pragma once
// The song from the terminal: "zelo --render song.mix out.wav" loads a mix file and renders it
// into a WAV, MP3, FLAC or Ogg file faster than real time, without a display or a sound card
// and without touching the user's installation (the run has a home of its own).

#include <string>
#include <vector>

namespace zelo::app {

/// The command line's help text.
std::string RenderHilfe();
/// Renders with the arguments after "--render"; the process's exit code (0 when the file was
/// written, 1 when the render failed, 2 for wrong arguments).
int Rendern(const std::string& programmordner, const std::vector<std::string>& argumente);

}  // namespace zelo::app
