/*
 * Gives the scripted test window its behaviour and fits a drive's list line into the space it
 * gets. Modal records the view it was entered with, then plays queued steps as the matching event
 * calls until the dialog says it is closed. EreignisseLaufen counts each yield and keeps each new
 * progress text. LaufwerkZeile shortens only the folder part of a drive's line.
 */
#include "setup/SetupFenster.h"

namespace zelo::setup {

void ScriptedSetupFenster::Modal(SetupSteuerung& s) {
  // Counted so tests can see that a failed try went back into the same dialog rather than a new
  // one.
  ++Modalaufrufe;
  Gezeigt.push_back(s.Ansicht());
  // The dialog is checked before every step, since any step may close it; steps left over stay in
  // `Schritte`.
  while (!s.Geschlossen() && !Schritte.empty()) {
    SetupSchritt schritt = Schritte.front();
    Schritte.pop_front();
    switch (schritt.Was) {
      case SetupSchritt::Voll: s.voll_Click(); break;
      case SetupSchritt::Mini: s.mini_Click(); break;
      case SetupSchritt::Weiter: s.weiter_Click(); break;
      case SetupSchritt::Ende: s.Ende_Click(); break;
      case SetupSchritt::Laufwerkwahl: s.Drive_Change(schritt.Nummer); break;
      case SetupSchritt::Escape: s.Form_KeyDown(Taste::Escape); break;
      case SetupSchritt::Pfad: s.Textt_Change(schritt.Text); break;
    }
  }
}

void ScriptedSetupFenster::EreignisseLaufen(SetupSteuerung& s) {
  ++Ereignislaeufe;
  const std::string& text = s.Ansicht().Label2;
  // A text is kept only while the progress box is open and only when it differs from the last one
  // kept, so many yields with one text leave one entry.
  if (s.Ansicht().FortschrittOffen && (Fortschrittstexte.empty() || Fortschrittstexte.back() != text)) {
    Fortschrittstexte.push_back(text);
  }
  // Runs after the text is recorded, so a script that presses Ende here still has the progress
  // text of that yield logged.
  if (beiEreignis) beiEreignis(s);
}

std::string LaufwerkZeile(const Laufwerk& l, const std::function<bool(const std::string&)>& passt) {
  // The whole name is returned when it fits, when there is no free-space part, or when the name is
  // shorter than that part, which also keeps the `substr` below from underflowing.
  if (passt(l.Name) || l.Frei.empty() || l.Name.size() < l.Frei.size()) return l.Name;
  // For "/media/u/STICK  (80619 MB)" with free part "  (80619 MB)", this gives the folder
  // "/media/u/STICK".
  const std::string ordner = l.Name.substr(0, l.Name.size() - l.Frei.size());
  // The free space is what the user chooses a drive by; the folder's end tells it apart.
  for (size_t weg = 1; weg < ordner.size(); ++weg) {
    // At width 20 the first fit is at `weg` 9: "..." + "STICK" + "  (80619 MB)". The loop stops
    // one short of the folder's end, so a line never shows "..." with no folder at all.
    const std::string zeile = "..." + ordner.substr(weg) + l.Frei;
    if (passt(zeile)) return zeile;
  }
  // When even "...K" plus the free part does not fit, the free part is returned without its
  // leading spaces, whether it fits or not; a free part of only spaces is returned as it is.
  const size_t anfang = l.Frei.find_first_not_of(' ');
  return anfang == std::string::npos ? l.Frei : l.Frei.substr(anfang);
}

}  // namespace zelo::setup
