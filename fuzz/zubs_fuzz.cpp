// Fuzzes the catalogue sources read at start-up from disk: the input, cut at NUL bytes, becomes
// the drum machine's pointer file, its sample list, the kits' pointer file, a kit list, the
// sibling edition's pointer file and the state file, all in a temp folder; then LoadZubs merges
// them as at every start, and a drum list is read on its own.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "library/Container.h"
#include "library/Katalog.h"
#include "library/Zubs.h"
#include "platform/Files.h"

namespace {

std::string Ordner() {
  char muster[] = "/tmp/zelo_fuzz_zubsXXXXXX";
  const char* o = ::mkdtemp(muster);
  const std::string s = std::string(o ? o : "/tmp") + "/";
  zelo::platform::MakeFolders(s + "sys/");
  zelo::platform::MakeFolders(s + "daten/");
  zelo::platform::MakeFolders(s + "kit/");
  return s;
}

void Schreiben(const std::string& pfad, std::string_view inhalt) {
  std::ofstream(pfad, std::ios::binary | std::ios::trunc) << inhalt;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zelo::library;
  static const std::string o = Ordner();
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  const std::string dateien[] = {o + "sys/" + kDrumzeiger, o + "daten/" + kDrumliste, o + "sys/" + kKitzeiger,
                                 o + "kit/kit.txt",        o + "sys/" + kPartnerzeiger, o + "sys/g_zelo.inf"};
  for (const std::string& d : dateien) {
    const size_t nul = rest.find('\0');
    Schreiben(d, rest.substr(0, nul));
    rest = nul == std::string_view::npos ? std::string_view() : rest.substr(nul + 1);
  }
  auto katalog = std::make_unique<Katalog>();
  Zubs zubs;
  LoadZubs(*katalog, zubs, {o + "sys/", o + "medium/", o + "daten/", o + "daten/"}, "aktiv");
  auto zweiter = std::make_unique<Katalog>();
  int vorhanden = 0;
  SampleListeLaden(*zweiter, o + "kit/", o + "daten/", kListenanfang[0], 0, vorhanden);
  return 0;
}
