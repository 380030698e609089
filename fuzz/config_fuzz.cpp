// Fuzzes the start-up's small readers with the same bytes: the regional tags of a language
// file, the catalogue line format's value splitter, and the start mix chosen from a state file
// (written to a temp folder, as the program finds it on disk).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include "config/Ordner.h"
#include "platform/Files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  (void)zelo::config::Regionskennung(text);
  (void)zelo::platform::SplitValues(text);

  static const std::string ordner = [] {
    char muster[] = "/tmp/zelo_fuzz_configXXXXXX";
    const char* o = ::mkdtemp(muster);
    return std::string(o ? o : "/tmp") + "/";
  }();
  std::ofstream(ordner + "g_zelo.inf", std::ios::binary | std::ios::trunc) << text;
  zelo::config::Ordner o;
  o.Systemordner = ordner;
  o.Wurzel = ordner;
  o.Arbeitsordner = ordner;
  (void)zelo::config::StartMixWahl(o, "zelo/demo/demo.zub");
  return 0;
}
