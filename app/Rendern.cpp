/*
 * Runs the whole program once without a window to turn a mix file into an audio file. Rendern
 * checks its arguments and files first, then makes a private temporary home, starts SDL with the
 * offscreen video driver and builds engine, Verbund and Anwendung inside one block, so all of them
 * are destroyed before SDL_Quit and before the home is removed. The mix is loaded through the
 * Verbund's disk part, and the tempo and track options are written into the channel tables. The
 * export is then driven by calling the application's event and cycle steps until the exporter
 * reports it has finished. Every message goes to stderr.
 */
#include "app/Rendern.h"

#include <SDL.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/Anwendung.h"
#include "app/Verbund.h"
#include "arrangement/Mixverwaltung.h"
#include "config/Ordner.h"
#include "io/Importexport.h"
#include "mixer/Mischpult.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/engine/ZeloEngine.h"
#include "setup/SetupFenster.h"

namespace zelo::app {

namespace {

namespace fs = std::filesystem;

// True when s ends in e, ignoring case, with at least one character before it: "a.WAV" matches
// ".wav", but ".wav" alone does not.
bool Endet(const std::string& s, std::string_view e) {
  return s.size() > e.size() && platform::EqualsNoCase(std::string_view(s).substr(s.size() - e.size()), e);
}

// Makes the path absolute and lexically normal, so "out/../x.wav" becomes the working folder plus
// "x.wav". If the filesystem call fails, the path comes back as given.
std::string Absolut(const std::string& pfad) {
  std::error_code ec;
  fs::path p = fs::absolute(pfad, ec);
  return ec ? pfad : p.lexically_normal().string();
}

/// Every question of the run takes its default answer; what it said goes to the terminal.
class Terminaldialoge final : public platform::DialogHost {
 public:
  // Prints title and prompt as one line, then answers as if the default button were pressed. A
  // defaultButton of 2 picks No or Cancel, any other value picks Yes or OK, and boxes with other
  // button sets get OK.
  platform::Answer MessageBox(const platform::MessageRequest& m) override {
    std::fprintf(stderr, "zelo: %s%s%s\n", m.title.c_str(), m.title.empty() ? "" : ": ", m.prompt.c_str());
    switch (m.buttons) {
      case platform::Buttons::YesNo:
      case platform::Buttons::YesNoCancel: return m.defaultButton == 2 ? platform::Answer::No : platform::Answer::Yes;
      case platform::Buttons::OKCancel: return m.defaultButton == 2 ? platform::Answer::Cancel : platform::Answer::OK;
      default: return platform::Answer::OK;
    }
  }
  // Menus return 0 and input boxes return no text, as if the user had dismissed them.
  int PopupMenu(const std::vector<platform::MenuItem>&, int, int) override { return 0; }
  std::optional<std::string> InputBox(const std::string&, const std::string&, const std::string&) override {
    return std::nullopt;
  }
};

/// A whole number from `von` to `bis` as the whole argument.
bool ZahlLesen(const std::string& text, int von, int bis, int& zahl) {
  // strtol stops at the first non-digit and the whole text must be used, so "130bpm" and "" fail.
  // A value beyond long's range comes back clamped, lands outside von..bis and fails as well.
  char* ende = nullptr;
  const long z = std::strtol(text.c_str(), &ende, 10);
  if (text.empty() || !ende || *ende != '\0' || z < von || z > bis) return false;
  zahl = static_cast<int>(z);
  return true;
}

}  // namespace

std::string RenderHilfe() {
  return "Usage:\n"
         "  zelo                                   start Zelo\n"
         "  zelo --render MIX OUT [--tempo BPM] [--track N]\n"
         "                                         render a mix file into OUT without a window\n"
         "  zelo --help                            this text\n"
         "\n"
         "OUT ends in .wav, .mp3 (128 kbit/s), .flac or .ogg; BPM is 120 to 160 (default: the mix's own).\n"
         "--track N renders track N (1 to 16) alone, over the whole song's length: one stem of the mix.\n"
         "The mix's own sounds (embedded or beside it) are used; nothing is installed or changed.\n";
}

// Arguments are read in one pass: --tempo and --track take the next argument, the first other
// argument is the mix and the second is the output. For example, "song.mix --tempo 140 out.flac"
// gives tempo 140 and spur 0. Zero in tempo or spur means the option was not given.
int Rendern(const std::string& programmordner, const std::vector<std::string>& argumente) {
  std::string mix, aus;
  int tempo = 0;
  int spur = 0;
  for (size_t i = 0; i < argumente.size(); ++i) {
    const std::string& a = argumente[i];
    if ((a == "--tempo" || a == "--track") && i + 1 < argumente.size()) {
      const bool t = a == "--tempo";
      // i is advanced here, so the value is not read again as a file name. The range is 120 to 160
      // for the tempo and 1 to 16 for the track, and the same numbers appear in the message.
      if (!ZahlLesen(argumente[++i], t ? 120 : 1, t ? 160 : 16, t ? tempo : spur)) {
        std::fprintf(stderr, "zelo: the %s must be a whole number from %d to %d (got \"%s\")\n", t ? "tempo" : "track",
                     t ? 120 : 1, t ? 160 : 16, argumente[i].c_str());
        return 2;
      }
    } else if (mix.empty()) {
      mix = a;
    } else if (aus.empty()) {
      aus = a;
    } else {
      std::fprintf(stderr, "zelo: unexpected argument \"%s\"\n%s", a.c_str(), RenderHilfe().c_str());
      return 2;
    }
  }
  if (mix.empty() || aus.empty()) {
    std::fprintf(stderr, "%s", RenderHilfe().c_str());
    return 2;
  }
  // Both paths are made absolute before the checks, so every later message names the full path.
  mix = Absolut(mix);
  aus = Absolut(aus);
  if (!platform::FileExists(mix)) {
    std::fprintf(stderr, "zelo: the mix file %s does not exist\n", mix.c_str());
    return 1;
  }
  if (!(Endet(aus, ".wav") || Endet(aus, ".mp3") || Endet(aus, ".flac") || Endet(aus, ".ogg"))) {
    std::fprintf(stderr, "zelo: the output must end in .wav, .mp3, .flac or .ogg (%s)\n", aus.c_str());
    return 2;
  }
  // The output's folder must already exist; nothing is created for it.
  if (!fs::is_directory(platform::FolderPart(aus))) {
    std::fprintf(stderr, "zelo: the folder of %s does not exist\n", aus.c_str());
    return 1;
  }

  // A run of its own: no display, no sound card, a home of its own that goes at the end.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  // mkdtemp replaces the XXXXXX in place, so vorlage must be a writable array; afterwards it holds
  // the new folder's name.
  char vorlage[] = "/tmp/zelo-render-XXXXXX";
  if (!mkdtemp(vorlage)) {
    std::fprintf(stderr, "zelo: no temporary folder for the render\n");
    return 1;
  }
  const std::string heim = std::string(vorlage) + "/";
  // Only video and events are started, and the offscreen driver set above means no display is
  // needed. On failure the new folder is removed before returning.
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "zelo: %s\n", SDL_GetError());
    fs::remove_all(heim);
    return 1;
  }

  // Stays 1 unless the export reports success. The inner block ends the objects' lives before
  // SDL_Quit runs.
  int code = 1;
  {
    StartOptionen o;
    o.Programmordner = programmordner;
    o.FensterBreite = 1280;
    o.FensterHoehe = 960;
    o.EchteDialoge = false;
    // Home, config home and temp folder all point into the temporary folder, so settings and the
    // catalogue are read and written only there.
    o.Umgebung.Home = heim;
    o.Umgebung.ConfigHome = heim + ".config/";
    o.Umgebung.TmpDir = heim;
    platform::SystemClock uhr;
    platform::EngineOptions eo;
    // The null audio device lets the engine run without a sound card. Its temp folder must exist
    // before the engine is built.
    eo.device = platform::AudioDevice::Null;
    eo.tempFolder = heim + "tmp/";
    eo.clock = &uhr;
    fs::create_directories(eo.tempFolder);
    platform::ZeloEngine engine(eo);
    Terminaldialoge dialoge;
    setup::ScriptedSetupFenster setupfenster;
    setupfenster.Schritte = {{setup::SetupSchritt::Weiter, "", 0}};
    // The Verbund gets the scripted setup window before Verbinden. Verbinden needs the Anwendung
    // and must come before the start-up steps that call into the Verbund.
    Verbund v;
    v.SetupFensterSetzen(&setupfenster);
    Anwendung a(o, uhr, engine, &dialoge, v);
    v.Verbinden(a);
    config::WindowsPfad(a.Ordner(), o.Umgebung);
    config::StartOrdner(a.Ordner(), o.Programmordner, o.Kommandozeile);
    a.FensterAnlegen();
    a.FLoad1();
    a.FLoad2();
    a.FActivate();

    // A null Importexport means start-up did not build the Verbund's parts.
    io::Importexport* ie = v.Importexport();
    arrangement::Mixverwaltung& disk = v.Disk();
    disk.MixPfad = mix;
    if (!ie) {
      std::fprintf(stderr, "zelo: the program did not start (is the content kit beside it?)\n");
    } else if (!disk.MixLaden()) {
      std::fprintf(stderr, "zelo: %s is not a Zelo mix file\n", mix.c_str());
    } else {
      if (tempo > 0) {
        mixer::Kanaltabellen& k = v.Kanaele();
        k.Tempo = tempo;
        // Same pitch rule as a loaded mix: tempo 140 gives 315 × 20 = 6300, and tempo 120 gives 0.
        k.PitchWert = 315 * (tempo - 120);
        engine.ASetPitch(k.PitchWert);
      }
      if (spur > 0) {
        // The other tracks' channels switched off on both sides: the stem keeps the song's
        // length, so the stems of a mix lie on one another sample for sample.
        mixer::Kanaltabellen& k = v.Kanaele();
        // Pan value 3 goes on every channel except spur − 1, so --track 1 keeps index 0 and sets
        // indexes 1 to 15.
        for (int t = 0; t < 16; ++t)
          if (t != spur - 1) k.KanalPan[static_cast<size_t>(t)] = 3;
      }
      // The export's own name rule: an MP3 is asked for by its 128 kbit/s type.
      const std::string ziel = Endet(aus, ".mp3") ? aus.substr(0, aus.size() - 4) + ".mb3" : aus;
      const auto start = std::chrono::steady_clock::now();
      // ziel for "/x/song.mp3" is "/x/song.mb3"; other endings pass unchanged. If ExportStarten
      // refuses, the loop is skipped and LetzterErfolg decides the message.
      if (ie->ExportStarten(ziel)) {
        int gemeldet = -1;
        // The export only advances while this loop turns the program's event and cycle steps.
        // SDL_Delay(1) keeps the loop from spinning a core at full load.
        while (ie->Exportiert()) {
          // Total length in engine position units, 302400 per bar. With ExportTakte at 0 the
          // percentage stays 0.
          const double gesamt = ie->ExportTakte() * 302400.0;
          const int prozent = gesamt > 0 ? static_cast<int>(100.0 * v.Wiedergabe()->Engineposition / gesamt) : 0;
          // gemeldet starts at −1, so 0% prints at once and then one line per tenth; 37% prints
          // nothing new after 30%. Values above 100 are printed as 100.
          if (prozent / 10 != gemeldet) {
            gemeldet = prozent / 10;
            std::fprintf(stderr, "zelo: rendering %d%%\n", std::min(prozent, 100));
          }
          a.Ereignisse(0);
          a.Zyklus();
          SDL_Delay(1);
        }
      }
      const double sekunden = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      if (ie->LetzterErfolg()) {
        // Bars are 302,400 bytes at 140 beats a minute; the song plays at its own tempo.
        const int t = v.Kanaele().Tempo > 0 ? v.Kanaele().Tempo : 140;
        // Seconds of music: 10 bars × 302400 / 4 / 44100 ≈ 17.1 s at 140, and at tempo 120 that is
        // × 140/120 ≈ 20.0 s. The speed figure divides this by the wall time.
        const double laenge = ie->ExportTakte() * 302400.0 / 4 / 44100 * 140.0 / t;
        std::fprintf(stderr, "zelo: wrote %s (%.1f s of music in %.3f s, %.0f times real time)\n",
                     ie->LetzteAusgabe().c_str(), laenge, sekunden, sekunden > 0 ? laenge / sekunden : 0.0);
        code = 0;
      } else {
        std::fprintf(stderr, "zelo: the render of %s did not complete; no file was written\n", mix.c_str());
      }
    }
    // The mix was only read: it leaves without the question for unsaved changes.
    v.MixGeaendertLoeschen();
  }
  // The run's objects are gone by now. The folder removal takes an error code, so a file that
  // cannot be removed does not throw.
  SDL_Quit();
  std::error_code ec;
  fs::remove_all(heim, ec);
  return code;
}

}  // namespace zelo::app
