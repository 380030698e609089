#pragma once
// Recorded one-shots from the Sonic Pi sample set (Debian package sonic-pi-samples). Only
// files that the package's copyright file releases under CC0 are used; they are read once on
// the main thread and then only read by the rendering threads.

#include <map>
#include <string>
#include <vector>

#include "content/sound/Dsp.h"

namespace zelo::content::sound {

/// Where Debian puts the Sonic Pi samples.
inline constexpr const char* kRecordedFolder = "/usr/share/sonic-pi/samples/";

/// The files the kit uses, without ".flac"; every one is CC0 in the package's copyright file.
const std::vector<std::string>& RecordedNames();

/// The recorded sounds at 44.1 kHz, by name; a file that could not be read is missing.
class RecordedBank {
 public:
  /// Reads every file of RecordedNames(); says on stderr which could not be read.
  void Load();
  /// The sound, or an empty buffer when it is missing.
  const Stereo& Get(const std::string& name) const;

 private:
  std::map<std::string, Stereo> sounds_;
  Stereo empty_;
};

/// Adds a recorded sound at frame `at`, scaled and panned, reversed when asked; 1 ms fades at
/// both ends so a cut never clicks.
enum class Direction { Forward, Reversed };
void AddRecorded(Stereo& out, const Stereo& sound, size_t at, double gain, double pan, double ratio = 1.0,
                 Direction direction = Direction::Forward);

/// The source packages the kit renders from, with the copyright files whose licences the
/// medium's credits carry.
struct SourcePackage {
  const char* name;
  const char* what;
};
const std::vector<SourcePackage>& SourcePackages();
/// The credits text: for every source package what was taken, then its copyright file.
std::string CreditsText();

}  // namespace zelo::content::sound
