/*
 * Builds the sample context menu, the generator menus and the disk menu, shows them as the dialog
 * host's popups offset by VersatzX and VersatzY, and calls the action set for the chosen entry,
 * skipping actions left empty. File dialogs run only through Laden, which hands PendingDialog to
 * the file dialogs with ExternerDialog true while one runs.
 */
#include "dialogs/Menuefenster.h"

#include <algorithm>
#include <utility>

#include "text/Texte.h"

namespace zelo::dialogs {

Menuefenster::Menuefenster(platform::DialogHost& host, const text::Texte& texte, const text::DiskMenue& disk)
    : host_(host), texte_(texte), disk_(disk) {
  // The disk menu's first entry, id 1, is made once; DiskMenue only replaces its text and cuts the
  // entries after it.
  diskEintraege_.push_back(platform::MenuItem{1, {}, false, true, false, {}});
}

std::vector<platform::MenuItem> Menuefenster::SampleEintraege(bool eigenesSample, bool langerName) const {
  std::vector<platform::MenuItem> m;
  auto eintrag = [&](int id, int text, bool haken) {
    platform::MenuItem e;
    e.id = id;
    e.text = texte_[text];
    e.checked = haken;
    m.push_back(std::move(e));
  };
  // The entry whose mode equals Sortiermodus gets the check mark.
  eintrag(KontextSortImport, 106, Sortiermodus == sortimport);
  eintrag(KontextSortAlpha, 107, Sortiermodus == sortalpha);
  eintrag(KontextSortHarm, 108, Sortiermodus == sortharm);
  eintrag(KontextSortLang, 121, Sortiermodus == sortlang);
  if (eigenesSample) {
    platform::MenuItem trenner;
    trenner.separator = true;
    m.push_back(trenner);
    eintrag(KontextName, 109, false);
    // A long name takes text 163 in place of 110.
    eintrag(KontextLoeschen, langerName ? 163 : 110, false);
  }
  return m;
}

int Menuefenster::SampleMenue(int x, int y, bool eigenesSample, bool langerName) {
  const int id = host_.PopupMenu(SampleEintraege(eigenesSample, langerName), x + VersatzX, y + VersatzY);
  switch (id) {
    case KontextSortImport:
    case KontextSortAlpha:
    case KontextSortHarm:
    case KontextSortLang:
      Sortiermodus = static_cast<int16_t>(id);  // the check mark moves with it
      if (aktionen.sortieren) aktionen.sortieren(Sortiermodus);
      break;
    case KontextName:
      // Rename and delete run only for the user's own sample, even when the host returns their
      // ids.
      if (eigenesSample && aktionen.umbenennen) aktionen.umbenennen();
      break;
    case KontextLoeschen:
      if (eigenesSample && aktionen.loeschen) aktionen.loeschen();
      break;
    default:
      break;
  }
  // The host's id comes back as it was, unknown ones included.
  return id;
}

int Menuefenster::GeneratorMenue(int menue, int x, int y) {
  // An index out of range gives 0, as does a menu with nothing in it.
  if (menue < 0 || menue >= static_cast<int>(Generatormenues.size())) return 0;
  // A copy, so appending the test entry leaves the stored menu as it was.
  std::vector<platform::MenuItem> m = Generatormenues[static_cast<size_t>(menue)].sub;
  if (!Testeintrag.text.empty()) {
    platform::MenuItem trenner;
    trenner.separator = true;
    m.push_back(trenner);
    m.push_back(Testeintrag);
  }
  if (m.empty()) return 0;
  return host_.PopupMenu(m, x + VersatzX, y + VersatzY);
}

int Menuefenster::DiskMenue(int16_t mode, int x, int y) {
  // Cleared first, so no dialog stays pending from an earlier menu.
  PendingDialog = KeinDialog;
  // The menu is built anew each time: every item but the first goes, so it never grows.
  diskEintraege_.resize(1);
  // Any mode but 1 shows only the first entry with the text it had before, empty until mode 1 has
  // set it.
  if (mode == 1) {
    diskEintraege_[0].text = disk_.DiskText("DISK_LOAD");
    // "Save as" stands under "Save"; its number comes after the four of the original menu.
    const std::pair<int, const char*> eintraege[] = {
        {2, "DISK_SAVE"}, {5, "DISK_SAVEAS"}, {3, "DISK_IMPORT"}, {4, "DISK_EXPORT"}};
    for (const auto& [id, schluessel] : eintraege) {
      std::string text = disk_.DiskText(schluessel);
      if (id == 5 && text.empty()) continue;  // a language file without it
      diskEintraege_.push_back(platform::MenuItem{id, std::move(text), false, true, false, {}});
    }
  }
  if (aktionen.normalZeiger) aktionen.normalZeiger();
  const int id = host_.PopupMenu(diskEintraege_, x + VersatzX, y + VersatzY);
  // Ids 1 to 5 become items 0 to 4: Load, Save, Import, Export, Save as.
  const int item = id - 1;
  const bool bekannt = std::any_of(diskEintraege_.begin(), diskEintraege_.end(),
                                   [id](const platform::MenuItem& e) { return e.id == id; });
  // Id 0 or an id not in this menu, such as 5 when Save as was left out, gives -1 with no action.
  if (item < 0 || !bekannt) return -1;
  switch (item) {
    case 0: if (aktionen.mixOeffnen) aktionen.mixOeffnen(); break;
    case 1: if (aktionen.mixSpeichern) aktionen.mixSpeichern(); break;
    // Import flag 1 lets several files be chosen.
    case 2: if (aktionen.importieren) aktionen.importieren(1); break;
    case 3: if (aktionen.exportieren) aktionen.exportieren(); break;
    case 4: if (aktionen.mixSpeichernUnter) aktionen.mixSpeichernUnter(); break;
    default: break;
  }
  return item;
}

void Menuefenster::Laden() {
  // Runs the waiting dialog once, then clears it, so a second call does nothing until a new code
  // is set.
  if (PendingDialog != KeinDialog) {
    ExternerDialog = true;
    if (dateidialoge) {
      switch (PendingDialog) {
        case MixLadenDialog: dateidialoge->DoMixLoadDlg(fenster); break;
        case MixSpeichernDialog: dateidialoge->DoMixSaveDlg(fenster); break;
        case WaveExportDialog: dateidialoge->DoWaveExportDlg(fenster); break;
        case WaveImportDialog: dateidialoge->DoWaveImportDlg(fenster, ImportFlag ? 1 : 0); break;
        default: break;
      }
    }
    PendingDialog = KeinDialog;
    ExternerDialog = false;
  }
  // The window is shown and the pointer reset even when no dialog was waiting.
  if (aktionen.zeigeWindow) aktionen.zeigeWindow();
  if (aktionen.normalZeiger) aktionen.normalZeiger();
}

void Menuefenster::DialogOeffnen(Dialogcode code, bool importFlag) {
  // Sets the dialog and runs it at once through Laden.
  PendingDialog = code;
  ImportFlag = importFlag;
  Laden();
}

}  // namespace zelo::dialogs
