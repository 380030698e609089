#include "tools/Speichern.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "library/Gruppen.h"
#include "library/Katalog.h"
#include "platform/Engine.h"
#include "platform/Files.h"

namespace zelo::tools {
namespace {

/// The source of the generator's and the recorder's renders.
constexpr int kMatrixQuelle = 12999;
/// The group of the generator's sounds: the one the SYNTH button (element 53) lists. Group 11
/// has no button, so a sound registered there would be shown nowhere.
constexpr int kGeneratorGruppe = 9;
/// REffekt's value that makes the engine write its sound to the named file.
constexpr int32_t kSchreiben = -123;
/// The message when the engine could not write the file: text, its second part, title.
constexpr int kTextSchreibfehler = 268, kTextSchreibfehler2 = 269, kTitelSpeichern = 270;

std::string Nummer(int n) {
  char b[16];
  std::snprintf(b, sizeof b, "%03d", n);
  return b;
}

/// The names the tools give their sounds: a recording "Record n", a generator take "Synth n"
/// (first line, the second left empty), an effect store its source's names with "-FX n" after
/// the second line. n counts per kind, so a restart goes on where the last run stopped.
constexpr const char* kAufnahmeName = "Record ";
constexpr const char* kGeneratorName = "Synth ";
constexpr const char* kEffektName = "-FX ";

/// The number after `marke` at the end of `text` ("Loop-FX 12" gives 12 for "-FX "), or 0
/// when the text does not end that way.
int NummerAmEnde(const std::string& text, const std::string& marke) {
  size_t ziffern = 0;
  while (ziffern < text.size() && ziffern < 6 && std::isdigit(static_cast<unsigned char>(text[text.size() - 1 - ziffern])))
    ++ziffern;
  if (ziffern == 0 || ziffern >= 6 || text.size() < ziffern + marke.size()) return 0;
  const size_t vor = text.size() - ziffern - marke.size();
  if (!platform::EqualsNoCase(text.substr(vor, marke.size()), marke)) return 0;
  return std::stoi(text.substr(text.size() - ziffern));
}

/// The block of the sound-group lists a group code's samples are in.
int BlockDerGruppe(int gruppe) {
  int k = gruppe - 1;
  if (gruppe == 10)
    k = 17;
  else if (gruppe > 10)
    k = gruppe - 2;
  return k + 1;
}

}  // namespace

void Speicher::NameWaehlen(const std::string& ordner, const std::string& basis) {
  // The number is written after the base each time (not into the last characters of the name
  // before), so names past 999 keep their base; past 1200 the count goes on to the first free
  // name, so an existing sound is never overwritten.
  for (int n = 1;; ++n) {
    RenderName = basis + Nummer(n);
    RenderPfad = ordner + RenderName + ".wav";
    if (!platform::FileExists(RenderPfad)) return;
  }
}

int Speicher::NaechsteNummer(const std::string& marke, bool zweiteZeile) const {
  // One above the highest number of the kind in the library, not the first gap: a name once
  // given is not given again while a later one of its kind exists.
  int hoechste = 0;
  for (int n = 1; n <= library::kHoechsteSampleNummer; ++n) {
    if (!katalog_.Belegt(n)) continue;
    const size_t i = static_cast<size_t>(n);
    hoechste = std::max(hoechste, NummerAmEnde(zweiteZeile ? katalog_.SampleName2[i] : katalog_.SampleName[i], marke));
  }
  return hoechste + 1;
}

std::string Speicher::ZweiteZeile(int block, const std::string& name, const std::string& b,
                                  const std::string& stamm) const {
  std::vector<int16_t> samples;
  if (const library::Gruppenordnung* o = seite_.Ordnung(); o && block >= 1 && block <= library::kBloecke)
    samples = o->Block(block);
  for (int m = 1;; ++m) {
    const std::string zeile = b + "-" + std::to_string(m) + "[" + stamm + "]";
    const bool belegt = std::any_of(samples.begin(), samples.end(), [&](int16_t s) {
      const size_t i = static_cast<size_t>(s);
      return katalog_.IstNummer(s) && platform::EqualsNoCase(katalog_.SampleName[i], name) &&
             platform::EqualsNoCase(katalog_.SampleName2[i], zeile);
    });
    if (!belegt) return zeile;
  }
}

void Speicher::TimeEffektSave(const std::string& modus, int quelle, const std::string& effektName) {
  seite_.Sanduhr();
  struct Zeiger {
    Speicherseite& s;
    ~Zeiger() { s.NormalZeiger(); }
  } zeiger{seite_};

  const bool effekt = platform::EqualsNoCase(modus, "effekt");
  const bool hyper = platform::EqualsNoCase(modus, "hyper");
  const bool record = platform::EqualsNoCase(modus, "record");
  const bool time = !effekt && !hyper && !record;
  const char* ordner = effekt ? "EFFECSAV/" : hyper ? "HYPERSAV/" : record ? "RECSAV/" : "TIMESAV/";
  const char* stamm = effekt ? "effect" : hyper ? "hyper" : record ? "record" : "time";
  if (hyper || record) quelle = kMatrixQuelle;
  if (effekt) engine_.REffekt("StretchMode", 0);
  if (time) engine_.REffekt("StretchMode", 1);
  if (effekt && effektName.empty()) return;
  if ((effekt || time) && quelle < 1) return;
  if (!katalog_.IstNummer(quelle)) return;
  // A source whose slot was cleared is gone: an import's conversion clears the original, and
  // a second store of it would only write the converted sound again, as a nameless sample.
  if ((effekt || time) && !katalog_.Belegt(quelle)) return;

  const std::string folder = seite_.Arbeitsordner() + ordner;
  if (Aufnahmezustand != 2) {
    std::error_code fehler;
    std::filesystem::create_directories(folder, fehler);
    const std::string mix = seite_.Mixdateiname();
    NameWaehlen(folder, mix.size() > 2 ? mix.substr(0, std::min<size_t>(mix.size(), 5)) : std::string(stamm));
  }
  if (Aufnahmezustand == 1) {
    engine_.REffekt(RenderPfad, kSchreiben);
    return;
  }

  const size_t q = static_cast<size_t>(quelle);
  const int gruppe = hyper ? kGeneratorGruppe : katalog_.SampleGruppe[q];
  // A take and a recording are named by kind and number, an effect store after its source;
  // never after the file, whose folder means nothing in the list or on a track.
  std::string name = katalog_.SampleName[q], name2;
  if (record || hyper) {
    const char* art = record ? kAufnahmeName : kGeneratorName;
    name = art + std::to_string(NaechsteNummer(art, false));
  } else if (effekt) {
    name2 = katalog_.SampleName2[q] + kEffektName + std::to_string(NaechsteNummer(kEffektName, true));
  } else {
    name2 = ZweiteZeile(BlockDerGruppe(gruppe), name, katalog_.SampleName2[q], stamm);
  }
  if (record) {
    seite_.Aufnahme(RenderPfad, name, name2);
    return;
  }

  const int herkunft = katalog_.SampleHerkunft[q] != 0 ? katalog_.SampleHerkunft[q] : quelle;
  if (Aufnahmezustand != 2) {
    if (hyper) {
      engine_.REffekt("PlayMatrix", 0);
      engine_.REffekt("MatrixMode", 0);
    }
    // A file the engine could not write is not entered into the library: the user is told,
    // and no sample points at a missing file.
    if (engine_.REffekt(RenderPfad, kSchreiben) != -1) {
      seite_.Meldung(seite_.Text(kTextSchreibfehler) + " " + RenderPfad + seite_.Text(kTextSchreibfehler2),
                     kTitelSpeichern);
      return;
    }
  }
  const int neu = hyper ? seite_.Registrieren(RenderPfad, name, name2, 0, gruppe)
                        : seite_.Registrieren(RenderPfad, name, name2, herkunft, gruppe);
  const int knopf = gruppe + 44;
  if (seite_.KonvertierungLaeuft()) {
    seite_.Gruppenknopf(knopf);
    if (neu > 0) seite_.NeuesSampleZeigen(neu, 0);
    return;
  }
  if (neu > 0) seite_.NeuesSampleZeigen(neu, knopf);
}

}  // namespace zelo::tools
