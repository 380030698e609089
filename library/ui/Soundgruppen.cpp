/*
 * Runs the sound-group list. `Gruppenordnung` orders and sorts the catalogue into blocks, and a
 * page number picks the block to show. `ListeLegen` lays out the visible buttons from
 * `ErsteZeile`, and all drawing, fader and page work goes through `Listenumgebung`. `ErsteZeile`
 * and `Scrollziel` hold the shown and the wanted first row, `layout_` the last layout, and
 * `Auswahlmarke` holds one mark per laid-out button. Rename, delete and move write the `Katalog`,
 * set `KatalogGeaendert`, and then order, sort and redraw again.
 */
#include "library/ui/Soundgruppen.h"

#include <algorithm>
#include <cstdio>

#include "dialogs/Eingabebox.h"
#include "dialogs/Menuefenster.h"
#include "platform/Dialogs.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "text/Texte.h"

namespace zelo::library {
namespace {

/// The folders below the working folder where the program stores the sounds it made: only
/// such files are deleted together with their sample.
constexpr const char* kKlangordner[] = {"recsav", "effecsav", "hypersav", "mixwaves", "timesav"};
/// A second name line this long marks a sound whose delete entry reads differently.
constexpr size_t kLangerName = 250;

}  // namespace

// The default only reports whether `std::remove` succeeded, which it does by returning 0; an
// override may act differently.
bool Listenumgebung::DateiLoeschen(const std::string& pfad) { return std::remove(pfad.c_str()) == 0; }

// Only ranges 1 and 2 of the 21 are looked at, with inclusive bounds, and range 1 is tried first,
// so a number inside both counts as 1. For example, with `b[1]` = 1..100, sample 100 gives 1 and
// sample 101 falls through to range 2.
int SampleBereichCode(int s, const std::array<Bereich, 21>& b) {
  if (s >= b[1].Erste && s <= b[1].Letzte) return 1;
  if (s >= b[2].Erste && s <= b[2].Letzte) return 2;
  return 0;
}

// The folder names are matched anywhere in the path and without regard to case, so a path
// containing "RecSav" counts as a stored sound.
bool GespeicherterKlang(const std::string& datei) {
  return std::any_of(std::begin(kKlangordner), std::end(kKlangordner),
                     [&](const char* o) { return platform::FindNoCase(datei, o) != std::string::npos; });
}

Soundgruppen::Soundgruppen(Katalog& katalog, platform::Engine& engine, Listenumgebung& umgebung)
    : katalog_(katalog), engine_(engine), u_(umgebung) {}

// --- Order -----------------------------------------------------------------------------------

void Soundgruppen::GruppenOrdnen(int) { Ordnung.GruppenOrdnen(katalog_, engine_); }

// Unlike `GruppenOrdnen`, which ignores its argument, this passes the mode through to the
// ordering.
void Soundgruppen::GruppenSortieren(int modus) { Ordnung.GruppenSortieren(katalog_, engine_, modus); }

// Without `neu` only the order changes; the list is neither scrolled nor redrawn.
void Soundgruppen::sorting(bool neu) {
  u_.Sanduhr();
  GruppenSortieren(Sortiermodus);
  if (neu) {
    Hervorhebung = false;
    u_.KnopfVergessen();
    ErsteZeile = 0;
    Scrollziel = 0;
    // The fader stands at its maximum for row 0, so the top of the fader is the top of the list.
    u_.ReglerSetzen(kScrollElement, kReglerMax);
    SButt(Gruppenseite);
  }
  u_.NormalZeiger();
}

// Stores the mode before sorting, because `sorting` always sorts by `Sortiermodus`.
void Soundgruppen::SortierungWaehlen(int modus) {
  Sortiermodus = static_cast<int16_t>(modus);
  sorting(true);
}

// --- The list --------------------------------------------------------------------------------

void Soundgruppen::AktiviereGruppe(int element, bool umschalt, const std::string& modus) {
  // Taken before `SButt` overwrites `Gruppenseite`, so "save" can tell whether the group stayed
  // the same.
  const int vorher = Gruppenseite;
  Gruppenelement = element;
  u_.Zeichentiefe(+1);
  Blinkstart = u_.Millis();
  const bool panel = u_.SeiteAktiv(kSeiteSoundgruppen) || u_.SeiteAktiv(kSeiteTimestretch);
  for (int b = kErsterGruppenknopf; b <= kLetzterGruppenknopf; ++b) {
    if (b == element) continue;
    // Only buttons that were on fade out, and only while a panel showing them is up; every other
    // button is just set to 0.
    if (u_.ElementWert(b) != 0 && panel) u_.Ausblenden(b);
    u_.ElementWertSetzen(b, 0);
  }
  u_.ElementWertSetzen(element, 1);
  if (umschalt) {
    // Either panel covers the sound groups; closing it brings them back.
    if (u_.SeiteAktiv(kSeiteTimestretch)) u_.SzeneAktivieren("TimeStretchbild", 2);
    if (u_.SeiteAktiv(kSeiteMixer)) u_.SzeneAktivieren("Mixerbild", 2);
  }
  // Group buttons 45 to 54 give pages 0 to 9, and any other element has 218 subtracted, so 228
  // gives page 10. A result outside 0 to 19 is dropped by `SButt`.
  const int seite = element >= kErsterGruppenknopf && element <= kLetzterGruppenknopf ? element - 45 : element - 218;
  const bool speichern = platform::EqualsNoCase(modus, "save");
  if (!(speichern && seite == vorher)) {
    ErsteZeile = 0;
    Scrollziel = 0;
    u_.ReglerSetzen(kScrollElement, kReglerMax);
  }
  // A sound tool stored a sample: the list scrolls to it wherever it stands.
  if (speichern && Hauptnummer > 0) {
    // The whole block is laid out from row 0 so that `Zeilenzahl` counts every row and not just
    // the visible ones.
    const std::vector<int16_t> folge = Ordnung.Block(BlockDerSeite(seite));
    const int zeile = ZeileDesSamples(folge, katalog_.SampleBreite, geometrie_, Hauptnummer);
    const Listenlayout alles = ListeLegen(folge, katalog_.SampleBreite, geometrie_, 0);
    ErsteZeile = ErsteZeileFuer(zeile, ErsteZeile, alles.Zeilenzahl);
    // The target matches the new row, so the timer step does not scroll back to an older target.
    Scrollziel = ErsteZeile;
    u_.ReglerSetzen(kScrollElement, ScrollReglerWert(ErsteZeile, alles.Zeilenzahl));
  }
  SButt(seite);
  // Balances the +1 above; both calls bracket every path through here.
  u_.Zeichentiefe(-1);
}

void Soundgruppen::SButt(int seite) {
  if (seite < 0 || seite >= 20) return;
  // The area is cleared only while the sound-group page is up, but `ListeAufbauen` still records
  // the page when it is not.
  if (u_.SeiteAktiv(kSeiteSoundgruppen)) u_.ListenflaecheHerstellen();
  ListeAufbauen(seite);
}

void Soundgruppen::ListeAufbauen(int seite) {
  if (seite < 0 || seite >= 20) return;
  // Stored before the page check, so a later `Neuzeichnen` shows this page once the panel opens.
  Gruppenseite = static_cast<int16_t>(seite);
  if (!u_.SeiteAktiv(kSeiteSoundgruppen)) return;
  const int block = BlockDerSeite(seite);
  // A page whose block is 0 shows the last nonzero block again; `letzterBlock_` starts at 1.
  if (block != 0) letzterBlock_ = block;
  // The marks index the buttons laid out at `AuswahlZeile`, so after a scroll they would point at
  // other samples and are cleared.
  if (AuswahlAktiv && ErsteZeile != AuswahlZeile) AuswahlLoeschen();
  Legen(letzterBlock_);
  if (layout_.LetzteZeile < ErsteZeile) {
    // Scrolled past the end (the group shrank): show its last rows rather than nothing.
    ErsteZeile = layout_.LetzteZeile;
    Scrollziel = ErsteZeile;
    if (AuswahlAktiv) AuswahlLoeschen();
    u_.ListenflaecheHerstellen();
    // Lays the list out again from the corrected row, because the first layout started past the
    // end.
    Legen(letzterBlock_);
  }
  u_.ListenflaecheZeigen();
}

void Soundgruppen::Legen(int block) {
  const std::vector<int16_t> folge = Ordnung.Block(block);
  // Replaces `layout_` completely; the fader's click step follows the new row count.
  layout_ = ListeLegen(folge, katalog_.SampleBreite, geometrie_, ErsteZeile);
  u_.ReglerSetAdder(kScrollElement, ScrollSchritt(layout_.Zeilenzahl));
  for (size_t k = 0; k < layout_.Knoepfe.size(); ++k) {
    Listenknopf& kn = layout_.Knoepfe[k];
    // Mark k belongs to the k-th visible button, and marks beyond the vector count as unmarked.
    // The current sample is also drawn selected while `Hervorhebung` is set.
    kn.Ausgewaehlt = (k < Auswahlmarke.size() && Auswahlmarke[k] != 0) || (Hervorhebung && kn.Sample == Hauptnummer);
    u_.KnopfZeichnen(kn);
  }
}

bool Soundgruppen::HervorhebungBeenden() {
  if (!Hervorhebung) return false;
  Hervorhebung = false;
  return true;
}

int Soundgruppen::SampleUnter(int x, int y) const {
  for (const Listenknopf& k : layout_.Knoepfe)
    if (x >= k.X && x <= k.X + k.Breite && y >= k.Y && y <= k.Y + geometrie_.H) return k.Sample;
  return 0;
}

void Soundgruppen::AuswahlLoeschen() {
  // Zeroes the marks but keeps their number.
  std::fill(Auswahlmarke.begin(), Auswahlmarke.end(), 0);
  AuswahlAktiv = false;
}

bool Soundgruppen::HatMarkierte() const {
  // Only marks of buttons in the current layout count; leftover marks past them are ignored.
  const size_t n = std::min(Auswahlmarke.size(), layout_.Knoepfe.size());
  return std::any_of(Auswahlmarke.begin(), Auswahlmarke.begin() + static_cast<std::ptrdiff_t>(n),
                     [](uint8_t m) { return m != 0; });
}

// --- Scrolling -------------------------------------------------------------------------------

void Soundgruppen::SetVScroll() {
  u_.ReglerSetzen(kScrollElement, ScrollReglerWert(ErsteZeile, layout_.Zeilenzahl));
  // The fader now stands where the list is: its target is this row, not an older one.
  Scrollziel = ErsteZeile;
  // Redraws with the row just set, so the fader, the target and the list agree.
  SButt(Gruppenseite);
}

void Soundgruppen::ListeHoch() {
  // Stops at row 0, but still resets the fader and redraws.
  if (ErsteZeile > 0) --ErsteZeile;
  SetVScroll();
}

void Soundgruppen::ListeRunter() {
  // Stops four rows before the end: with 10 rows, `ErsteZeile` goes no further than 6. A list
  // shorter than `kSichtbareZeilen` always stays at row 0.
  if (ErsteZeile < layout_.Zeilenzahl - 4) ++ErsteZeile;
  if (layout_.Zeilenzahl < kSichtbareZeilen) ErsteZeile = 0;
  SetVScroll();
}

// The list does not move here; `ScrollzielUebernehmen` applies the target on a later timer step.
void Soundgruppen::ScrollReglerBewegt(int32_t wert) { Scrollziel = ScrollZiel(layout_.Zeilenzahl, wert); }

bool Soundgruppen::ScrollzielUebernehmen() {
  // Returns false without redrawing when the target is already shown.
  if (Scrollziel == ErsteZeile) return false;
  ErsteZeile = Scrollziel;
  SButt(Gruppenseite);
  return true;
}

// --- Selection and management ----------------------------------------------------------------

void Soundgruppen::SelSa(int shift, int links, int oben, int breite, int hoehe) {
  if (!u_.SeiteAktiv(kSeiteSoundgruppen)) return;
  // Without shift the band replaces the old selection.
  if (shift != 1) AuswahlLoeschen();
  BandMarkieren(layout_.Knoepfe, katalog_.SampleBreite, geometrie_.H, links, oben, breite, hoehe, Auswahlmarke);
  if (HatMarkierte()) {
    AuswahlAktiv = true;
    // Records the row the marks belong to, for the check in `ListeAufbauen`.
    AuswahlZeile = ErsteZeile;
  }
  ListeAufbauen(Gruppenseite);
  // A selection in the list clears the arrangement's selection.
  u_.SpurauswahlAufheben();
}

int Soundgruppen::Kontextmenue(dialogs::Menuefenster& menue, int x, int y) {
  ListeAufbauen(Gruppenseite);
  // The index is clamped only for reading the names; `eigenes` still uses the unclamped number.
  const auto s = static_cast<size_t>(std::clamp<int>(Hauptnummer, 0, kHoechsteSampleNummer));
  const bool eigenes = Bereich(Hauptnummer) != 0;
  const bool langerName = katalog_.SampleName2[s].size() > kLangerName ||
                          platform::FindNoCase(katalog_.SampleDatei[s], "recsav") != std::string::npos;
  menue.Sortiermodus = Sortiermodus;
  // The menu's offsets turn the window position into the menu's own position.
  return menue.SampleMenue(x - menue.VersatzX, y - menue.VersatzY, eigenes, langerName);
}

void Soundgruppen::msgname(dialogs::Kleindialoge& dialoge, const text::Texte& texte) {
  const int s = Hauptnummer;
  // Only catalogue numbers in range 1 or 2 can be renamed; any other returns before playback
  // stops.
  if (!Katalog::IstNummer(s) || Bereich(s) == 0) return;
  const auto i = static_cast<size_t>(s);
  // Playback stops and the list redraws without marks before the dialog opens.
  u_.AllStop("Normal");
  AuswahlLoeschen();
  Neuzeichnen();
  auto neu = dialogs::SampleNameEingeben(texte, dialoge, katalog_.SampleName[i], katalog_.SampleName2[i],
                                         katalog_.SampleDatei[i]);
  // A cancelled dialog keeps the old names, yet the catalogue is still marked changed and the
  // current sample is cleared.
  if (neu) {
    katalog_.SampleName[i] = neu->Zeile1;
    katalog_.SampleName2[i] = neu->Zeile2;
  }
  katalog_.KatalogGeaendert = true;
  Hauptnummer = 0;
  SchnittAnfang = SchnittEnde = 0;
  Hervorhebung = false;
  u_.KnopfVergessen();
  u_.ArrangementNeuZeichnen();
  Neuzeichnen();
}

// Makes no range check on `s`; each caller passes a number it has already checked.
void Soundgruppen::SlotLoeschen(int s) {
  const auto i = static_cast<size_t>(s);
  katalog_.SampleBreite[i] = 0;
  katalog_.SampleTakte[i] = 0;
  katalog_.SampleOrt[i] = kOrtLeer;
  katalog_.SampleHerkunft[i] = 0;
  katalog_.SampleGruppe[i] = 0;
  katalog_.SampleDatei[i].clear();
  katalog_.SampleName[i].clear();
  katalog_.SampleName2[i].clear();
  katalog_.KatalogGeaendert = true;
  // Clears the cut points together with the current sample, so no stale cut stays behind.
  if (Hauptnummer == s) {
    Hauptnummer = 0;
    SchnittAnfang = SchnittEnde = 0;
  }
}

void Soundgruppen::imloe(platform::DialogHost& dialoge, const text::Texte& texte) {
  bool entfernt = false;
  // Deletes one sample: its slot, its events, and its file when the program made it.
  auto loeschen = [&](int s) {
    const int bereich = Bereich(s);
    const std::string datei = katalog_.SampleDatei[static_cast<size_t>(s)];
    SlotLoeschen(s);
    // Collects whether any track lost an entry, so the arrangement is redrawn once at the end.
    entfernt |= u_.AusSpurenEntfernen(s);
    if (bereich == 1 && GespeicherterKlang(datei)) u_.DateiLoeschen(datei);
  };

  if (AuswahlAktiv && HatMarkierte()) {
    platform::MessageRequest frage{texte[66], texte[67], platform::Buttons::YesNo, platform::Icon::Exclamation, 1};
    if (dialoge.MessageBox(frage) != platform::Answer::Yes) {
      Neuzeichnen();
      return;
    }
    // The loop works on a copy of the buttons taken before any deletion.
    const std::vector<Listenknopf> knoepfe = layout_.Knoepfe;
    for (size_t k = 0; k < knoepfe.size() && k < Auswahlmarke.size(); ++k)
      if (Auswahlmarke[k] != 0 && Bereich(knoepfe[k].Sample) != 0) loeschen(knoepfe[k].Sample);
    katalog_.KatalogGeaendert = true;
    // Orders and then sorts again, but leaves the scroll position as it was, unlike the single
    // delete, which scrolls to the top.
    GruppenOrdnen(0);
    GruppenSortieren(Sortiermodus);
  } else {
    const int s = Hauptnummer;
    if (!Katalog::IstNummer(s)) return;
    const auto i = static_cast<size_t>(s);
    const int bereich = Bereich(s);
    const bool gespeichert = GespeicherterKlang(katalog_.SampleDatei[i]);
    const std::string name = katalog_.SampleName[i] + " - " + katalog_.SampleName2[i];
    platform::MessageRequest frage{{}, {}, platform::Buttons::YesNo, platform::Icon::Exclamation, 1};
    // The question depends on the case: a stored range 1 sound (its file goes too), any other
    // range 1 sound, or a range 2 sound that is not stored. Every other case returns without
    // asking.
    if (bereich == 1 && gespeichert) {
      frage.prompt = texte[252] + name + " (" + katalog_.SampleDatei[i] + ")" + texte[253];
      frage.title = texte[254];
    } else if (bereich == 1) {
      frage.prompt = texte[160] + name + " (" + katalog_.SampleDatei[i] + ")" + texte[161];
      frage.title = texte[162];
    } else if (bereich == 2 && !gespeichert) {
      frage.prompt = texte[249] + name + " " + texte[250];
      frage.title = texte[251];
    } else {
      return;
    }
    // Anything but Yes just redraws and keeps the sample.
    if (dialoge.MessageBox(frage) != platform::Answer::Yes) {
      Neuzeichnen();
      return;
    }
    loeschen(s);
    GruppenOrdnen(0);
    // `sorting(true)` sorts and also scrolls to the top and redraws.
    sorting(true);
  }
  // Clears the marks on both paths.
  AuswahlLoeschen();
  if (entfernt) u_.ArrangementNeuZeichnen();
  Neuzeichnen();
}

bool Soundgruppen::InGruppeVerschieben(int sample, int gruppe) {
  // Group buttons 45 to 54 and 56 stand for groups 1 to 10 and 12.
  if (Bereich(sample) != 1 || gruppe < 1 || gruppe > 12 || gruppe == 11) return false;
  const auto i = static_cast<size_t>(sample);
  // Clearing `SampleHerkunft` makes the moved sample independent of where it came from; the lists
  // are ordered again and scrolled to the top.
  katalog_.SampleGruppe[i] = static_cast<int16_t>(gruppe);
  katalog_.SampleHerkunft[i] = 0;
  katalog_.KatalogGeaendert = true;
  GruppenOrdnen(0);
  sorting(true);
  u_.ArrangementNeuZeichnen();
  return true;
}

std::string Soundgruppen::SampleNameVoll(int sample) const {
  // Gives an empty string for a number that is not in the catalogue.
  if (!Katalog::IstNummer(sample)) return {};
  const auto i = static_cast<size_t>(sample);
  return katalog_.SampleName[i] + " " + katalog_.SampleName2[i];
}

}  // namespace zelo::library
