// Fuzzes the start-up's readers with the same bytes: the regional tags of a language file, the
// catalogue line format's value splitter, the start mix chosen from a state file, the run mode
// read from the state file, and the update relaunch, which reads the state file for the working
// folder and the language file for the regional tags (all written to a temp folder, as the
// program finds them on disk).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include "config/Ordner.h"
#include "config/Update.h"
#include "platform/Files.h"
#include "platform/engine/ZeloEngine.h"

namespace {

void Schreiben(const std::string& pfad, std::string_view text) {
  std::ofstream(pfad, std::ios::binary | std::ios::trunc) << text;
}

// The temp folder: a home with a configuration folder, a working folder holding an update, and
// a program folder with the files an update copies.
struct Ordner {
  std::string wurzel, home, system, arbeit, programm;
  Ordner() {
    char muster[] = "/tmp/zelo_fuzz_configXXXXXX";
    const char* o = ::mkdtemp(muster);
    wurzel = std::string(o ? o : "/tmp") + "/";
    home = wurzel + "home/";
    system = home + ".config/zelo/";
    arbeit = home + "zelo/";
    programm = wurzel + "programm/";
    zelo::platform::MakeFolders(system);
    zelo::platform::MakeFolders(arbeit + "G_UPDATE");
    zelo::platform::MakeFolders(programm);
    for (const char* datei : {"zelo", "deinst.sh"}) Schreiben(programm + datei, "#!/bin/sh\n");
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  (void)zelo::config::Regionskennung(text);
  (void)zelo::platform::SplitValues(text);

  static const Ordner ordner;
  Schreiben(ordner.system + "g_zelo.inf", text);
  Schreiben(ordner.programm + "f_zelo2", text);

  zelo::config::Ordner o;
  o.Systemordner = ordner.system;
  o.Wurzel = ordner.wurzel;
  o.Arbeitsordner = ordner.arbeit;
  (void)zelo::config::StartMixWahl(o, "zelo/demo/demo.zub");

  static zelo::platform::ZeloEngine engine{zelo::platform::EngineOptions{}};
  zelo::config::Umgebung u;
  u.Home = ordner.home;
  u.ConfigHome = ordner.home + ".config/";
  u.TmpDir = ordner.wurzel;
  o.Kommandoflag = text.substr(0, 2);
  (void)zelo::config::InfLesen(o, u, engine);

  // The update: once with the state file as fuzzed (its working folder is almost never one that
  // holds an update), once with the temp working folder in front of the fuzzed rest, so the
  // copy and the relaunch call are reached.
  o.Programmordner = ordner.programm;
  o.Kommandozeile = text.substr(0, 64);
  int relaunches = 0;
  const zelo::config::Neustart zaehlen = [&](const zelo::config::UpdateAufruf&) { ++relaunches; };
  // True exactly when the relaunch was asked for.
  const auto pruefen = [&] {
    const int vorher = relaunches;
    if (zelo::config::UpdateStart(o, zaehlen) != (relaunches > vorher)) std::abort();
  };
  pruefen();
  Schreiben(ordner.system + "g_zelo.inf", ordner.arbeit + "\r\n" + text);
  pruefen();
  return 0;
}
