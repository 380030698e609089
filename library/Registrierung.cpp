#include "library/Registrierung.h"

#include <algorithm>
#include <cstring>

#include "platform/Files.h"

namespace zelo::library {

namespace {

constexpr int kErsterEigener = 10200;
constexpr int kLetzterEigener = 12999;
constexpr int64_t kBytesProTakt = 302400;

size_t Slot(int n) { return static_cast<size_t>(n); }


bool EndetMitMp3(const std::string& pfad) {
  return pfad.size() > 4 && platform::EqualsNoCase(std::string_view(pfad).substr(pfad.size() - 4), ".mp3");
}

/// The first user slot whose own file is `pfad` and still exists; 0 when none.
int SlotMitDatei(const Katalog& k, const std::string& pfad) {
  for (int n = kErsterEigener; n <= kLetzterEigener; ++n)
    if (k.SampleOrt[Slot(n)] != kOrtLeer && platform::EqualsNoCase(k.SampleDatei[Slot(n)], pfad) &&
        platform::FileExists(k.SampleDatei[Slot(n)]))
      return n;
  return 0;
}

/// The file holds no usable sound: the user skips it or cancels the rest.
int ZuKurz(Registrierung& r, const std::string& pfad) {
  platform::MessageRequest m{r.texte[5] + " [" + platform::AnsiUpper(pfad) + "] " + r.texte[6], r.texte[7],
                             platform::Buttons::OKCancel, platform::Icon::Exclamation, 1};
  return r.dialoge.MessageBox(m) == platform::Answer::Cancel ? kRegistrierungAbgebrochen : kRegistrierungUebersprungen;
}

}  // namespace

std::string ImportZiel(const Registrierung& r, const std::string& pfad) {
  if (!r.mp3Verfuegbar || pfad.size() <= 4) return pfad;
  if (EndetMitMp3(pfad) && platform::FileExists(pfad)) return pfad.substr(0, pfad.size() - 4) + ".wav";
  if (!EndetMitMp3(pfad) && r.istMp3 && r.istMp3(pfad)) return pfad.substr(0, pfad.size() - 4) + "!.wav";
  return pfad;
}

int SampleRegistrieren(Registrierung& r, const std::string& pfadIn, const std::string& name,
                       const std::string& name2, int herkunft, int gruppe) {
  Katalog& k = r.katalog;
  std::string pfad = pfadIn;
  // MP3 data (by its name or its content) is decoded into a WAV beside it, which is what the
  // library then holds.
  if (const std::string ziel = ImportZiel(r, pfad); !platform::EqualsNoCase(ziel, pfad)) {
    const int d = r.mp3Dekodieren ? r.mp3Dekodieren(pfad, ziel) : kDekodierFehler;
    if (d == kDekodierAbbruch) return kRegistrierungAbgebrochen;
    if (d != kDekodiert) return ZuKurz(r, pfad);
    pfad = ziel;
  }
  k.KatalogGeaendert = true;

  std::string neuName = name, neuName2 = name2;
  int neuGruppe = gruppe;
  int slot = SlotMitDatei(k, pfad);
  if (slot > 0) {
    neuName = k.SampleName[Slot(slot)];
    neuName2 = k.SampleName2[Slot(slot)];
    neuGruppe = k.SampleGruppe[Slot(slot)];
  } else if (herkunft == 0) {
    for (int n = kErsterEigener; n <= kLetzterEigener && slot == 0; ++n)
      if (k.SampleOrt[Slot(n)] != kOrtLeer && platform::EqualsNoCase(k.SampleName[Slot(n)], name) &&
          platform::EqualsNoCase(k.SampleName2[Slot(n)], name2) && platform::FileExists(k.SampleDatei[Slot(n)])) {
        slot = n;
        pfad = k.SampleDatei[Slot(n)];
        neuGruppe = k.SampleGruppe[Slot(n)];
      }
  }

  if (!platform::FileExists(pfad) && !r.letzterOrdner.empty()) {
    std::string dort = r.letzterOrdner + platform::FileNamePart(pfad);
    if (platform::FileExists(dort)) pfad = dort;
  }
  if (!platform::FileExists(pfad)) {
    platform::MessageRequest m{r.texte[140] + " [" + platform::AnsiUpper(pfad) + "] " + r.texte[141], r.texte[142],
                               platform::Buttons::YesNoCancel, platform::Icon::Exclamation, 1};
    platform::Answer a = r.dialoge.MessageBox(m);
    if (a == platform::Answer::Cancel) return kRegistrierungAbgebrochen;
    if (a != platform::Answer::Yes || !r.importDialog) return kRegistrierungUebersprungen;
    std::string gewaehlt = r.importDialog();
    if (gewaehlt.empty() || !platform::FileExists(gewaehlt)) return kRegistrierungUebersprungen;
    pfad = gewaehlt;
    if (int wieder = SlotMitDatei(k, pfad); wieder > 0) slot = wieder;
  }

  r.letzterOrdner = platform::FolderPart(pfad);
  const int64_t dauer = r.waveDauer ? r.waveDauer(pfad) : 0;
  // A picture or a text named like a sound is refused as one without sound: it would play as noise.
  if (dauer <= 9 || (r.istKlang && !r.istKlang(pfad))) return ZuKurz(r, pfad);
  // Rounded down: a figure below 2000 gives 0 bars, so the block has no width.
  const int32_t takte = dauer < 2000 ? 0 : static_cast<int32_t>((dauer - 2000) / kBytesProTakt + 1);
  if (slot == 0) {
    // The slot after the highest one in use: the user's sounds are listed in the order of
    // their numbers, so a new one comes last in its group. The gaps that deletions left are
    // filled only once the top of the range is taken.
    int oben = kLetzterEigener;
    while (oben >= kErsterEigener && k.SampleOrt[Slot(oben)] == kOrtLeer) --oben;
    if (oben < kLetzterEigener) slot = std::max(oben + 1, kErsterEigener);
    for (int n = kErsterEigener; n <= kLetzterEigener && slot == 0; ++n)
      if (k.SampleOrt[Slot(n)] == kOrtLeer) slot = n;
    if (slot == 0) return kRegistrierungUebersprungen;
  }
  const size_t s = Slot(slot);
  k.SampleOrt[s] = kOrtEigeneDatei;
  k.SampleDatei[s] = pfad;
  k.SampleName[s] = neuName;
  k.SampleName2[s] = neuName2;
  k.SampleTakte[s] = takte;
  k.SampleBreite[s] = takte * r.pixelProTakt;
  k.SampleGruppe[s] = static_cast<int16_t>(neuGruppe);
  k.SampleHerkunft[s] = static_cast<int16_t>(herkunft);
  k.SampleOffset[s] = 0;
  return slot;
}

}  // namespace zelo::library
