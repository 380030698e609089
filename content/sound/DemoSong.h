#pragma once
// The demo song: the default start mix, a finished piece on the library's own samples.

#include <string>
#include <vector>

#include "content/sound/LibrarySamples.h"

namespace zelo::content::sound {

/// Where the demo lies below the medium root (text 78).
inline constexpr const char* kDemoSong = "zelo/demo/demo.zub";

/// Writes the demo song as a mix file to `path`; the same bytes on every run.
bool WriteDemoSong(const std::string& path, const std::vector<PlannedSample>& plan);

}  // namespace zelo::content::sound
