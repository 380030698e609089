/*
 * Builds the catalogue's parallel per-sample arrays, clears single slots, turns bar counts into
 * pixel widths and fills the fixed sample-number range table.
 */
#include "library/Katalog.h"

namespace zelo::library {

// Every array holds one entry per sample number 0 to 17100; SampleName alone has one more, so only
// there is index 17101 valid.
Katalog::Katalog()
    : SampleName(kHoechsteSampleNummer + 2),
      SampleName2(kHoechsteSampleNummer + 1),
      SampleTakte(kHoechsteSampleNummer + 1),
      SampleGruppe(kHoechsteSampleNummer + 1),
      SampleOffset(kHoechsteSampleNummer + 1),
      SampleDatei(kHoechsteSampleNummer + 1),
      SampleOrt(kHoechsteSampleNummer + 1),
      SampleGroesse(kHoechsteSampleNummer + 1),
      SampleHerkunft(kHoechsteSampleNummer + 1),
      SampleExtra(kHoechsteSampleNummer + 1),
      SampleBreite(kHoechsteSampleNummer + 1) {}

// Offset, size, origin, extra text and width keep their values; Belegt looks only at the location,
// so the slot still counts as empty.
void Katalog::SlotLeeren(int n) {
  if (!IstNummer(n)) return;
  auto i = static_cast<size_t>(n);
  SampleOrt[i] = kOrtLeer;
  SampleGruppe[i] = 0;
  SampleName[i].clear();
  SampleName2[i].clear();
  SampleDatei[i].clear();
  SampleTakte[i] = 0;
}

void Katalog::BreitenBerechnen(int pixelProTakt) {
  for (size_t i = 0; i < SampleBreite.size(); ++i) {
    // The product is formed in 64 bits, so 100000 bars at 30000 pixels (3e9) clamps to INT32_MAX
    // instead of wrapping.
    long long breite = static_cast<long long>(SampleTakte[i]) * pixelProTakt;
    // A damaged catalogue may claim absurd lengths; the width stays a 32-bit value.
    if (breite > INT32_MAX) breite = INT32_MAX;
    if (breite < INT32_MIN) breite = INT32_MIN;
    SampleBreite[i] = static_cast<int32_t>(breite);
  }
}

std::array<Bereich, 21> SampleBereichAnlegen(const std::vector<std::string>& texte) {
  std::array<Bereich, 21> b{};
  auto text = [&](size_t eintrag) { return eintrag < texte.size() ? texte[eintrag] : std::string(); };
  // Records 0 to 4 carry no caption, records 5 to 9 and 17 to 20 stay zeroed, and records 10 to 16
  // caption spans inside record 3's range 2000 to 7199.
  b[0] = {"", 1, 1999};
  b[1] = {"", 10200, 12999};
  b[2] = {"", 7200, 10199};
  b[3] = {"", 2000, 7199};
  b[4] = {"", 13000, 17099};
  b[10] = {text(0), 2000, 3399};
  b[11] = {text(1), 3400, 3899};
  b[12] = {text(2), 3900, 4499};
  b[13] = {text(3), 4500, 5099};
  b[14] = {text(4), 5100, 5699};
  b[15] = {text(5), 5800, 6499};
  b[16] = {text(6), 6500, 7199};
  return b;
}

}  // namespace zelo::library
