#include "arrangement/Mixverwaltung.h"

#include <unistd.h>

#include <cstdio>

#include "platform/Files.h"
#include "platform/MappedFile.h"
#include "text/Texte.h"

namespace zelo::arrangement {

Mixverwaltung::Mixverwaltung(Diskteile teile) : teile_(std::move(teile)) {}

Mixquelle Mixverwaltung::Quelle() {
  return Mixquelle{teile_.spuren, teile_.katalog, teile_.mischpult.Kanaele(), Daten, teile_.texte[128]};
}

Mixziel Mixverwaltung::Ziel() {
  return Mixziel{teile_.spuren, teile_.registrierung, teile_.mischpult.Kanaele(), Daten, teile_.dialoge, teile_.texte,
                 {}, {}};
}

bool Mixverwaltung::AenderungenSichern() {
  if (teile_.spuren.MixGeaendert == 0) return true;
  const text::Texte& t = teile_.texte;
  const std::string name = Mixname.empty() ? t[kTextAenderungenSichern + 1] : Mixname;
  platform::MessageRequest m{text::Ersetze(t[kTextAenderungenSichern], "%s", name), t[2], platform::Buttons::YesNoCancel,
                             platform::Icon::Question, 1};
  m.labels = {t[kTextAenderungenSichern + 2], t[kTextAenderungenSichern + 3], t[kTextAenderungenSichern + 4]};
  switch (teile_.dialoge.MessageBox(m)) {
    case platform::Answer::Yes:
      // Goes on only when the song is safe: a cancelled dialog or a failed save keeps it here.
      MixSpeichern();
      return teile_.spuren.MixGeaendert == 0;
    case platform::Answer::No:
      return true;
    default:
      return false;
  }
}

void Mixverwaltung::Melden(const std::string& text, int titel) {
  teile_.dialoge.MessageBox({text, teile_.texte[titel], platform::Buttons::OK, platform::Icon::Exclamation, 1});
}

// --- Undo -------------------------------------------------------------------------------------

void Mixverwaltung::UndoSichern() {
  // A snapshot that cannot be written is silent: a later undo finds the older one, or none.
  if (arrangement::MixSpeichernNach(Undodatei(), Quelle(), Einbettung::Ohne, platform::KeepBackup::No)) {
    undoName_ = Mixname;
    undoDatei_ = Mixdatei;
  }
}

void Mixverwaltung::UndoHolen() {
  if (!platform::FileExists(Undodatei())) return;
  // The snapshot is not the saved file: a restored song counts as changed, so the quit
  // question and the autosave still look after the edits made before it. It comes back with
  // the name it had (a new mix undone is the named song again).
  if (!Einlesen(Undodatei(), "")) return;
  teile_.spuren.MixGeaendert = kWahr;
  if (undoName_ != Mixname || undoDatei_ != Mixdatei) {
    Mixname = undoName_;
    Mixdatei = undoDatei_;
    teile_.mixtext(platform::AnsiUpper(Mixname));
  }
}

bool Mixverwaltung::Einlesen(const std::string& datei, const std::string& ordner) {
  platform::MappedFile f;
  std::string_view bytes;
  if (platform::FileSize(datei) > 0 && f.Open(datei, platform::MapMode::ReadOnly))
    bytes = {reinterpret_cast<const char*>(f.Data()), static_cast<size_t>(f.Size())};
  const Mixinhalt inhalt = MixZerlegen(bytes);
  if (inhalt.art == Mixinhalt::Art::Mix && !ordner.empty())
    einbettung_ = inhalt.Dateien.empty() ? Einbettung::Ohne : Einbettung::MitEigenenSounds;
  Mixziel z = Ziel();
  // A damaged file has shown its message; what could be read stays.
  MixUebernehmen(inhalt, bytes, ordner, z);
  return inhalt.art == Mixinhalt::Art::Mix;
}

// --- New, open, load --------------------------------------------------------------------------

void Mixverwaltung::NeuerMix() {
  teile_.allStop("Normal");
  if (!AenderungenSichern()) return;
  UndoSichern();
  Mixname.clear();
  Mixdatei.clear();
  einbettung_ = Einbettung::Ohne;
  teile_.mixtext("");
  teile_.spuren.MixLoeschen();
  teile_.spuren.MixGeaendert = 0;
  teile_.vomAnfang();
  teile_.mischpult.NeueKanaele();
  AutosaveEntfernen();
}

void Mixverwaltung::MixOeffnen() {
  MixPfad.clear();
  if (!AenderungenSichern()) return;
  dialogs::Menuefenster& m = teile_.menue();
  if (m.dateidialoge) m.dateidialoge->SetStartFolder(Ladeordner);
  m.DialogOeffnen(dialogs::MixLadenDialog);
  const std::string ergebnis = m.dateidialoge ? m.dateidialoge->DLG_GetResult() : std::string();
  if (!ergebnis.empty()) {
    Ladeordner = platform::FolderPart(ergebnis);
    MixPfad = ergebnis;
    MixLaden();
  }
  teile_.normalZeiger();
}

bool Mixverwaltung::MixLaden() {
  const std::string pfad = platform::ResolvePath(MixPfad);
  if (!platform::FileExists(pfad)) return false;
  bool uebernommen = false;
  if (platform::FileSize(pfad) > 1499999 || ::access(pfad.c_str(), R_OK | W_OK) == 0) {
    uebernommen = Einlesen(pfad, ordner_.arbeit);
  } else {
    // A mix on read-only media is read from a copy in the temp folder.
    const std::string kopie = ordner_.temp + "ZELOLOAD16.TMP";
    const bool kopiert = platform::CopyFileSafely(pfad, kopie) && platform::FileSize(kopie) > 100;
    uebernommen = Einlesen(kopiert ? kopie : pfad, ordner_.arbeit);
    std::remove(kopie.c_str());
  }
  // A file that was no mix at all changed nothing: the song, its name and its tempo stay.
  if (!uebernommen) return false;
  teile_.spuren.SonderspurLeeren();
  Mixname = platform::FileNamePart(MixPfad);
  Mixdatei = pfad;
  teile_.mixtext(platform::AnsiUpper(Mixname));
  teile_.vomAnfang();
  teile_.mischpult.KanaeleAnwenden();
  teile_.tempoAnwenden();
  teile_.spuren.MixGeaendert = 0;
  return true;
}

void Mixverwaltung::StartmixLaden(const std::string& pfad, const std::string& ladeordner,
                                  const std::string& speicherordner) {
  Ladeordner = ladeordner;
  Speicherordner = speicherordner;
  MixPfad = pfad;
  const std::string sicherung = Autosavedatei();
  if (platform::FileExists(sicherung)) {
    platform::MessageRequest m{teile_.texte[kTextWiederherstellen], teile_.texte[kTextWiederherstellen + 1],
                               platform::Buttons::YesNo, platform::Icon::Question, 1};
    MixPfad = sicherung;
    if (teile_.dialoge.MessageBox(m) == platform::Answer::Yes && MixLaden()) {
      // The restored song has never been saved under a name: it counts as changed, so the
      // quit question and the next autosave keep looking after it.
      Mixname.clear();
      Mixdatei.clear();
      MixPfad.clear();
      teile_.mixtext("");
      teile_.spuren.MixGeaendert = kWahr;
      return;
    }
    // Declined, or not readable: the start mix as usual, and the question is not asked again.
    MixPfad = pfad;
    AutosaveEntfernen();
  }
  // Without a start mix to read the channels keep their tables; the switches and faders are
  // drawn from them all the same, or a switch would look off on a channel that sounds.
  if (!MixLaden()) teile_.mischpult.KanaeleAnwenden();
}

// --- Save -------------------------------------------------------------------------------------

bool Mixverwaltung::MixSpeichernNach(const std::string& pfad, Einbettung einbettung) {
  return arrangement::MixSpeichernNach(pfad, Quelle(), einbettung, platform::KeepBackup::Yes, Testhuelle);
}

namespace {

/// A file a safe save can replace: the file and its folder (which takes the new file before
/// the rename) may be written.
bool Ersetzbar(const std::string& pfad) {
  return ::access(pfad.c_str(), W_OK) == 0 && ::access(platform::FolderPart(pfad).c_str(), W_OK) == 0;
}

}  // namespace

void Mixverwaltung::MixSpeichern() {
  const std::string& medium = ordner_.medium;
  const bool demo = medium.size() > 1 && Mixdatei.compare(0, medium.size(), medium) == 0;
  if (Mixdatei.empty() || demo || !platform::FileExists(Mixdatei) || !Ersetzbar(Mixdatei)) {
    MixSpeichernUnter();
    return;
  }
  teile_.sanduhr();
  Schreiben(Mixdatei, einbettung_);
  teile_.normalZeiger();
}

void Mixverwaltung::MixSpeichernUnter() {
  MixPfad = Mixname;
  dialogs::Menuefenster& m = teile_.menue();
  dialogs::Dateidialoge* d = m.dateidialoge;
  if (d) {
    d->SetMixSongName(Daten.Songname);
    d->SetMixComposerName(Daten.Komponist);
    // The dialog starts where the mix lies, with its name to keep or change.
    const bool eigenerOrdner = !Mixdatei.empty() && ::access(platform::FolderPart(Mixdatei).c_str(), W_OK) == 0 &&
                               (ordner_.medium.size() <= 1 || Mixdatei.rfind(ordner_.medium, 0) != 0);
    d->SetStartFolder(eigenerOrdner ? platform::FolderPart(Mixdatei) : Speicherordner);
    d->SetStartName(Mixname);
  }
  m.DialogOeffnen(dialogs::MixSpeichernDialog);
  std::string pfad = d ? d->DLG_GetResult() : std::string();
  if (pfad.empty()) return;
  Speicherordner = platform::FolderPart(pfad);
  Daten.Songname = platform::TrimSpaces(d->GetMixSongName());
  Daten.Komponist = platform::TrimSpaces(d->GetMixComposerName());
  teile_.sanduhr();
  pfad = MitMixEndung(pfad);
  const Einbettung einbettung = d->GetSavePlusSave() ? Einbettung::MitEigenenSounds : Einbettung::Ohne;
  if (Schreiben(pfad, einbettung)) einbettung_ = einbettung;
  teile_.normalZeiger();
}

bool Mixverwaltung::Schreiben(const std::string& pfad, Einbettung einbettung) {
  // The new file is complete on disk before it replaces the old one; a failed save leaves
  // the old file and the song's name as they were and says so.
  if (!MixSpeichernNach(pfad, einbettung)) {
    teile_.normalZeiger();
    Melden(teile_.texte[54] + " " + pfad + text::Schreibgrund(teile_.texte, platform::LastWriteProblem(), 55), 56);
    return false;
  }
  MixPfad = pfad;
  Mixdatei = pfad;
  Mixname = platform::FileNamePart(pfad);
  teile_.mixtext(platform::AnsiUpper(Mixname));
  teile_.katalog.KatalogGeaendert = true;
  teile_.katalog.Kopf.Startmix() = pfad;
  teile_.spuren.MixGeaendert = 0;
  AutosaveEntfernen();
  return true;
}

// --- Autosave ---------------------------------------------------------------------------------

bool Mixverwaltung::Autosave() {
  const uint32_t jetzt = teile_.uhr.Millis();
  if (teile_.spuren.MixGeaendert == 0 || ordner_.arbeit.empty()) return false;
  // The first change is copied at once, later ones at most once an interval.
  if (autosaveGelaufen_ && jetzt - autosaveZeit_ < kAutosaveAbstandMs) return false;
  autosaveGelaufen_ = true;
  autosaveZeit_ = jetzt;
  return AutosaveSchreiben(Autosavedatei(), Quelle(), autosaveStand_);
}

void Mixverwaltung::AutosaveEntfernen() {
  if (!ordner_.arbeit.empty()) std::remove(Autosavedatei().c_str());
  autosaveStand_.clear();
  autosaveGelaufen_ = false;
}

}  // namespace zelo::arrangement
