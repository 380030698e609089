#include "io/Importexport.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cmath>
#include <filesystem>
#include <thread>

#include "dialogs/ImGuiDateidialoge.h"
#include "platform/Files.h"
#include "platform/audio/SoundFiles.h"

namespace zelo::io {

namespace {

constexpr int kGruppeEigene = 10;
constexpr int32_t kTicksProTakt = arrangement::kTicksProTakt;
constexpr int64_t kBytesProTakt = playback::kBytesProTakt;
/// While exporting, the scheduler hands out this many ticks ahead of the render (16 bars):
/// the export thread never waits for a main-loop pass.
constexpr int32_t kExportVorlauf = 16 * kTicksProTakt;

bool Endet(const std::string& s, std::string_view ende) {
  return s.size() >= ende.size() && platform::EqualsNoCase(std::string_view(s).substr(s.size() - ende.size()), ende);
}

std::string OhneEnde(const std::string& s, size_t n) { return s.substr(0, s.size() - n); }

bool Klangendung(const std::string& name) {
  for (std::string_view e : {".wav", ".mp3", ".flac", ".ogg", ".oga", ".aif", ".aiff"})
    if (Endet(name, e)) return true;
  return false;
}

}  // namespace

Importauswahl ImportErgebnisLesen(const std::string& ergebnisIn) {
  Importauswahl a;
  std::string ergebnis = ergebnisIn;
  // A result of blanks is no choice.
  if (ergebnis.find_first_not_of(' ') == std::string::npos) return a;
  const size_t quote = ergebnis.find('"');
  if (quote == std::string::npos) {
    a.ordner = platform::FolderPart(ergebnis);
    a.namen.push_back(platform::FileNamePart(ergebnis));
    return a;
  }
  a.ordner = ergebnis.substr(0, quote);
  // A doubled separator at the end is one; a missing one is added.
  if (a.ordner.size() >= 2 && a.ordner.compare(a.ordner.size() - 2, 2, "//") == 0) a.ordner.pop_back();
  if (!a.ordner.empty() && a.ordner.back() != '/') a.ordner += '/';
  const std::string rest = ergebnis.substr(quote + 1) + '"';
  size_t von = 0;
  for (size_t bis = rest.find('"'); bis != std::string::npos; von = bis + 1, bis = rest.find('"', von))
    if (bis > von) a.namen.push_back(rest.substr(von, bis - von));
  return a;
}

bool DateiLoeschen(const std::string& pfad) {
  const auto ende = std::chrono::steady_clock::now() + std::chrono::milliseconds(800);
  for (;;) {
    std::error_code ec;
    if (!std::filesystem::exists(pfad, ec)) return true;
    // The read-only attribute of the original is the owner's write bit here.
    ::chmod(pfad.c_str(), 0644);
    std::filesystem::remove(pfad, ec);
    if (!std::filesystem::exists(pfad, ec)) return true;
    if (std::chrono::steady_clock::now() >= ende) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

Importexport::Importexport(Importteile teile) : teile_(std::move(teile)) {
  // The registration decodes MP3 data through this room's progress box.
  teile_.registrierung.mp3Dekodieren = [this](const std::string& quelle, const std::string& ziel) {
    return Mp3Dekodieren(quelle, ziel);
  };
}

Importexport::~Importexport() {
  teile_.registrierung.mp3Dekodieren = nullptr;
  // The engine's export thread must not hand frames to a coder that is gone.
  if (strom_) {
    teile_.engine.AExport("", -1);
    teile_.engine.AExportAbnehmer(nullptr);
  }
}

// --- Import ---------------------------------------------------------------------------------------

void Importexport::Importieren() {
  Importumgebung& u = teile_.umgebung;
  u.NormalZeiger();
  dialogs::Menuefenster* m = teile_.menue ? teile_.menue() : nullptr;
  if (!m) return;
  if (m->dateidialoge) m->dateidialoge->SetStartFolder(Importordner);
  m->DialogOeffnen(dialogs::WaveImportDialog, true);
  teile_.wiedergabe.AllStop(playback::kStopNormal);
  u.NachVorn();
  const std::string ergebnis = m->dateidialoge ? m->dateidialoge->DLG_GetResult() : std::string();
  const Importauswahl auswahl = ImportErgebnisLesen(ergebnis);
  if (!auswahl.ordner.empty()) Importordner = auswahl.ordner;
  if (auswahl.namen.empty()) return;
  if (teile_.importBeginnt) teile_.importBeginnt();
  DateienImportieren(auswahl.ordner, auswahl.namen);
}

std::vector<int> Importexport::DateienImportieren(const std::string& ordner, const std::vector<std::string>& namen) {
  Importumgebung& u = teile_.umgebung;
  std::vector<int> slots;
  abgebrochen_ = false;
  for (const std::string& name : namen) {
    u.Sanduhr();
    const int n = library::SampleRegistrieren(teile_.registrierung, ordner + name, name, ordner, 0, kGruppeEigene);
    if (n > 0) {
      slots.push_back(n);
      if (teile_.umwandlung) teile_.umwandlung(n);
    }
    if (n < 0) {
      abgebrochen_ = true;
      break;
    }
  }
  u.GruppenNeu();
  u.NormalZeiger();
  return slots;
}

std::vector<int> Importexport::Ablegen(const std::vector<std::string>& pfade) {
  namespace fs = std::filesystem;
  // Dropped files go in the order given; a folder contributes its sound files by name. Each
  // folder is one import, so a cancel ends only the rest. The tempo question is asked once for
  // the whole drop.
  std::vector<int> slots;
  if (teile_.importBeginnt) teile_.importBeginnt();
  for (const std::string& pfad : pfade) {
    std::error_code ec;
    std::string ordner;
    std::vector<std::string> namen;
    if (fs::is_directory(pfad, ec)) {
      ordner = pfad.back() == '/' ? pfad : pfad + "/";
      for (const auto& e : fs::directory_iterator(pfad, ec)) {
        const std::string name = e.path().filename().string();
        if (e.is_regular_file(ec) && Klangendung(name)) namen.push_back(name);
      }
      std::sort(namen.begin(), namen.end());
    } else {
      ordner = platform::FolderPart(pfad);
      namen.push_back(platform::FileNamePart(pfad));
    }
    if (namen.empty()) continue;
    Importordner = ordner;
    const auto neu = DateienImportieren(ordner, namen);
    slots.insert(slots.end(), neu.begin(), neu.end());
    if (abgebrochen_) break;
  }
  return slots;
}

bool Importexport::Mp3Dekodieren(const std::string& quelle, const std::string& ziel) {
  // A source that is missing or holds next to nothing is refused before any library sees it.
  if (!platform::FileExists(quelle) || platform::FileSize(quelle) <= 9) return false;
  auto auftrag = io::Mp3Dekodieren(quelle, ziel);
  if (!auftrag) return false;
  const bool ok = Kodieren("MP3 Decode", *auftrag);
  if (!ok) DateiLoeschen(ziel);
  return ok;
}

bool Importexport::Kodieren(const std::string& titel, Kodierauftrag& auftrag) {
  Importumgebung& u = teile_.umgebung;
  u.FortschrittStarten(titel);
  while (!auftrag.Beendet()) {
    u.FortschrittSetzen(std::clamp(auftrag.Fortschritt(), 0, 1000) / 1000.0);
    if (u.FortschrittAbgebrochen()) {
      exportAbgebrochen_ = true;
      auftrag.Abbrechen();
      break;
    }
    u.Warten(40);
  }
  u.FortschrittSetzen(1.0);
  u.FortschrittBeenden();
  return auftrag.Erfolg();
}

// --- Export ---------------------------------------------------------------------------------------

int32_t Importexport::ExportTakte() const {
  int64_t ende = 0;
  for (int t = 0; t < arrangement::kSpurAnzahl; ++t) {
    const arrangement::Spur& s = teile_.spuren[t];
    if (s.Anzahl > 0) ende = std::max<int64_t>(ende, teile_.spuren.HoerbaresEnde(t, s.Anzahl - 1));
  }
  return static_cast<int32_t>(std::nearbyint(static_cast<double>(ende) / kTicksProTakt));
}

std::string ExportName(const std::string& nameIn, bool mp3Verfuegbar, int32_t& Mp3Bitrate) {
  std::string name = nameIn;
  Mp3Bitrate = 0;
  if (mp3Verfuegbar) {
    const std::string klein = platform::AnsiLower(name);
    if (klein.find(".ma3") != std::string::npos)
      Mp3Bitrate = 256;
    else if (klein.find(".mb3") != std::string::npos)
      Mp3Bitrate = 128;
    else if (klein.find(".mc3") != std::string::npos)
      Mp3Bitrate = 64;
    else if (klein.find(".md3") != std::string::npos)
      Mp3Bitrate = 32;
  }
  for (std::string_view e : {".ma3", ".mb3", ".mc3", ".md3"})
    if (Endet(name, e)) {
      name = OhneEnde(name, 4);
      break;
    }
  if (name.size() > 4 && (Endet(name, ".wav") || name[name.size() - 4] == '.')) name = OhneEnde(name, 4);
  return name;
}

Exportziel ExportZielBestimmen(const std::string& gewaehlt, bool mp3Verfuegbar) {
  Exportziel z;
  if (Endet(gewaehlt, ".flac") || Endet(gewaehlt, ".ogg")) {
    z.format = Endet(gewaehlt, ".ogg") ? Zielformat::Ogg : Zielformat::Flac;
    z.datei = gewaehlt;
    return z;
  }
  std::string pfad = ExportName(gewaehlt, mp3Verfuegbar, z.bitrate);
  if (platform::FileNamePart(pfad).find('.') == std::string::npos) pfad += ".wav";
  // The name rule cuts any three-letter ending; what the engine writes is a WAV in any case.
  if (!Endet(pfad, ".wav")) pfad += ".wav";
  if (z.bitrate > 0) {
    z.format = Zielformat::Mp3;
    pfad = OhneEnde(pfad, 4) + ".mp3";
  }
  z.datei = pfad;
  return z;
}

void Importexport::Exportieren() {
  Importumgebung& u = teile_.umgebung;
  exportPfad_.clear();
  const int64_t bytes = static_cast<int64_t>(ExportTakte()) * kBytesProTakt;
  const int32_t megabytes = static_cast<int32_t>(bytes / 1048576 + 1);
  dialogs::Menuefenster* m = teile_.menue ? teile_.menue() : nullptr;
  if (!m) return;
  if (m->dateidialoge) {
    m->dateidialoge->SetWaveExportSize(megabytes);
    const bool mp3 = Mp3Verfuegbar;
    m->dateidialoge->SetExportRegel(
        [mp3](const std::string& gewaehlt) { return ExportZielBestimmen(gewaehlt, mp3).datei; }, bytes);
    m->dateidialoge->SetStartFolder(Exportordner);
  }
  m->DialogOeffnen(dialogs::WaveExportDialog);
  const std::string ergebnis = m->dateidialoge ? m->dateidialoge->DLG_GetResult() : std::string();
  u.NachVorn();
  if (ergebnis.find_first_not_of(' ') == std::string::npos) return;
  ExportStarten(ergebnis);
}

bool Importexport::ExportStarten(const std::string& gewaehlt) {
  Importumgebung& u = teile_.umgebung;
  playback::Wiedergabe& wg = teile_.wiedergabe;
  if (wg.ExportLaeuft) return false;
  letzteAusgabe_.clear();
  letzterErfolg_ = false;
  Exportordner = platform::FolderPart(gewaehlt);

  const Exportziel ziel = ExportZielBestimmen(gewaehlt, Mp3Verfuegbar);
  format_ = ziel.format;
  Mp3Bitrate = ziel.bitrate;
  formatZiel_ = format_ == Zielformat::Wav ? std::string() : ziel.datei;
  // A coded type renders its WAV in the temp folder under a name of its own: a file beside the
  // target (the user's "song.wav" beside "song.mp3") is never written, let alone removed.
  std::string pfad = ziel.datei;
  if (format_ != Zielformat::Wav) {
    static int laufend = 0;
    const std::string ordner = Tempordner.empty() ? platform::FolderPart(ziel.datei) : Tempordner;
    pfad = ordner + ".zelo-export-" + std::to_string(::getpid()) + "-" + std::to_string(++laufend) + ".wav";
  }

  exportBytes_ = static_cast<int64_t>(ExportTakte()) * kBytesProTakt;
  exportAbgebrochen_ = false;
  const int64_t megabytes = exportBytes_ / 1048576 + 1;
  if (exportBytes_ <= 0) {
    // An empty song has nothing to play: the stop routine would end the run at once.
    Melden(37, 38, platform::Icon::Exclamation);
    return false;
  }
  const int64_t frei = teile_.engine.AGetFree(platform::FolderPart(pfad));
  if (frei < megabytes) {
    platform::MessageRequest m{teile_.texte[48] + std::to_string(megabytes) + teile_.texte[49] +
                                   std::to_string(std::max<int64_t>(frei, 0)) + teile_.texte[50],
                               teile_.texte[51], platform::Buttons::OK, platform::Icon::Exclamation, 1};
    teile_.dialoge.MessageBox(m);
    return false;
  }

  exportPfad_ = pfad;
  wg.ExportLaeuft = true;
  wg.EndeErreicht = false;
  u.Sanduhr();
  // An MP3 is coded on the second core while the engine renders the WAV, so the export takes
  // about as long as the coding alone. A coder that cannot start leaves the coding to the end,
  // from the WAV.
  if (format_ == Zielformat::Mp3) {
    strom_ = Mp3Strom::Oeffnen(formatZiel_, Mp3Bitrate, teile_.tags ? teile_.tags() : Mp3Tags{}, exportBytes_ / 4);
    if (strom_ && strom_->Beendet()) strom_.reset();
    abnehmer_.strom = strom_.get();
    teile_.engine.AExportAbnehmer(strom_ ? &abnehmer_ : nullptr);
  }
  if (teile_.engine.AExport(pfad, exportBytes_) == 0) {
    // The folder took no file (read-only, gone): nothing runs.
    teile_.engine.AExportAbnehmer(nullptr);
    if (strom_) strom_->Abbrechen();
    strom_.reset();
    wg.ExportLaeuft = false;
    u.NormalZeiger();
    Melden(37, 38, platform::Icon::Exclamation);
    exportPfad_.clear();
    return false;
  }
  // A loop range would wrap the song for ever: the export plays the song once.
  loopVorher_ = wg.LoopModus;
  wg.LoopModus = 0;
  wg.Vorlauf = kExportVorlauf;
  u.ZumAnfang();
  wg.PlayInit(playback::kStopNormal);
  u.NormalZeiger();
  u.FortschrittStarten("Export");
  return wg.ExportLaeuft;
}

void Importexport::Zyklus() {
  playback::Wiedergabe& wg = teile_.wiedergabe;
  if (!wg.ExportLaeuft) return;
  Importumgebung& u = teile_.umgebung;
  if (exportBytes_ > 0) u.FortschrittSetzen(std::clamp(wg.Engineposition / static_cast<double>(exportBytes_), 0.0, 1.0));
  if (u.FortschrittAbgebrochen()) {
    exportAbgebrochen_ = true;
    wg.AllStop(playback::kStopNormal);
    return;
  }
  // The file holds the song's length as the export counted it. A damaged mix can leave the
  // playhead's end mark far beyond that (entries that lie past what their count says), and the
  // muted run after the file would go on for hours: once the engine is two bars past the file's
  // end, the file is complete and the run ends as if the song had.
  if (exportBytes_ > 0 && wg.Engineposition >= static_cast<double>(exportBytes_ + 2 * kBytesProTakt)) {
    wg.EndeErreicht = true;
    wg.AllStop(playback::kStopNormal);
  }
}

void Importexport::ExportBeendet(bool komplett) {
  Importumgebung& u = teile_.umgebung;
  playback::Wiedergabe& wg = teile_.wiedergabe;
  u.FortschrittBeenden();
  u.NormalZeiger();
  wg.Vorlauf = playback::kVorlauf;
  wg.LoopModus = loopVorher_;
  const std::string wav = exportPfad_;
  // The engine's file is complete only when the song reached its end and the file was
  // finished; anything less was thrown away by the engine, and a file of that name from
  // before keeps what it held.
  bool ok = komplett && platform::FileExists(wav);
  std::string ausgabe = wav;
  // The engine's export has ended (its thread is joined): the coder gets no more frames.
  teile_.engine.AExportAbnehmer(nullptr);
  std::unique_ptr<Kodierauftrag> auftrag = std::move(strom_);
  if (auftrag && !ok) auftrag->Abbrechen();
  if (ok && format_ != Zielformat::Wav) {
    if (auftrag)
      static_cast<Mp3Strom&>(*auftrag).Fertigstellen();
    else if (format_ == Zielformat::Mp3)
      auftrag = io::Mp3Kodieren(wav, formatZiel_, Mp3Bitrate, teile_.tags ? teile_.tags() : Mp3Tags{});
    else
      auftrag = io::TonUmwandeln(wav, formatZiel_);
    const std::string titel = format_ == Zielformat::Mp3 ? "MP3 Encode" : "Encode";
    // A coder that fails or is cancelled throws its own file away: the target keeps what it
    // held before.
    ok = auftrag && Kodieren(titel, *auftrag);
    ausgabe = formatZiel_;
  }
  // A coder that failed on the way says why in its error number (a full disk fills under it).
  const int kodierfehler = auftrag && !ok && !exportAbgebrochen_ ? auftrag->Fehlernummer() : 0;
  // The coded types' WAV was the export's own, in the temp folder.
  if (format_ != Zielformat::Wav) DateiLoeschen(wav);
  letzterErfolg_ = ok;
  letzteAusgabe_ = ok ? ausgabe : std::string();
  exportPfad_.clear();
  if (ok) {
    Melden(10, 11, platform::Icon::Exclamation);
  } else if (!exportAbgebrochen_) {
    // Not the user's cancel: the file could not be written. Its folder tells why (the disk
    // filled under the coder, the folder went away or was locked meanwhile).
    const std::string endung = ausgabe.substr(std::min(ausgabe.size(), ausgabe.find_last_of('.') + 1));
    // The export needs its own file and, when it lies on the same folder, the WAV it codes from.
    int64_t noetig = dialogs::ExportGroesse(exportBytes_, endung);
    if (format_ != Zielformat::Wav && platform::FolderPart(wav) == platform::FolderPart(ausgabe)) noetig += exportBytes_;
    platform::WriteProblem p = platform::WriteProblemAt(ausgabe, noetig);
    if (p.fault == platform::WriteFault::Other && kodierfehler != 0) {
      p.fault = platform::WriteFaultOf(kodierfehler);
      if (p.fault == platform::WriteFault::DiskFull)
        p.missingBytes = std::max<int64_t>(noetig - platform::FreeBytes(platform::FolderPart(ausgabe)), 1);
    }
    if (p.fault == platform::WriteFault::Other) {
      Melden(37, 38, platform::Icon::Exclamation);
    } else {
      platform::MessageRequest m{teile_.texte[kTextExportNichtGeschrieben] + text::Schreibgrund(teile_.texte, p, 37),
                                 teile_.texte[38], platform::Buttons::OK, platform::Icon::Exclamation, 1};
      teile_.dialoge.MessageBox(m);
    }
  } else {
    Melden(37, 38, platform::Icon::Exclamation);
  }
  exportAbgebrochen_ = false;
}

void Importexport::Melden(int text, int titel, platform::Icon icon) {
  platform::MessageRequest m{teile_.texte[text], teile_.texte[titel], platform::Buttons::OK, icon, 1};
  teile_.dialoge.MessageBox(m);
}

}  // namespace zelo::io
