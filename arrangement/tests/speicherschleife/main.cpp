// Saves a changing song to one mix file over and over until it is killed; the safe-saving
// test kills it at random moments and checks that the file is always a whole mix.
// Usage: zelo_mix_speicherschleife <target.mix> <own sound file>
#include <cstdio>
#include <string>

#include "arrangement/Mixdatei.h"
#include "arrangement/Spuren.h"

namespace za = zelo::arrangement;

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  zelo::library::Katalog katalog;
  katalog.SampleOrt[1] = zelo::library::kOrtCache;
  katalog.SampleTakte[1] = 1;
  katalog.SampleOrt[10200] = zelo::library::kOrtEigeneDatei;
  katalog.SampleDatei[10200] = argv[2];
  katalog.SampleTakte[10200] = 1;
  za::Spuren spuren(katalog);
  zelo::mixer::Kanaltabellen kanaele;
  za::Mixdaten daten;
  for (int runde = 0;; ++runde) {
    // Each round's song differs in its length, so a file mixed from two rounds cannot pass.
    spuren.MixLoeschen();
    for (int i = 0; i <= runde % 200; ++i) spuren.SampleSetzen(i % 16, 128 * (i / 16), i % 7 == 0 ? 10200 : 1);
    daten.Songname = "round " + std::to_string(runde);
    if (!za::MixSpeichernNach(argv[1], za::Mixquelle{spuren, katalog, kanaele, daten, "Zelo mix"},
                              za::Einbettung::MitEigenenSounds, zelo::platform::KeepBackup::Yes))
      return 1;
    if (runde == 0) {
      std::puts("saved");
      std::fflush(stdout);
    }
  }
}
