// The small dialogs: the rename box, the help prompt and its option, the hover tip's place,
// the progress box's layout and bar, the menus and the launch of the file dialogs.

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/Eingabebox.h"
#include "dialogs/Fortschritt.h"
#include "dialogs/Hilfe.h"
#include "dialogs/ImGuiKleindialoge.h"
#include "dialogs/Kleindialoge.h"
#include "dialogs/Menuefenster.h"
#include "platform/Dialogs.h"
#include "platform/ImGuiHost.h"
#include "platform/Window.h"
#include "text/Texte.h"

namespace zelo::dialogs {
namespace {

// Gives each text id the dialogs read the text "T" plus its number, so a test can tell which id a
// field took: id 111 becomes "T111".
text::Texte Textbeispiel() {
  text::Texte t;
  for (int i : {106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 121, 163, 185, 186, 187, 188, 189, 190})
    t.Setzen(i, "T" + std::to_string(i));
  return t;
}

// Each test that draws or runs the event loop makes its own 1280 x 960 window through this helper.
std::unique_ptr<platform::Window> Fenster() {
  return std::make_unique<platform::Window>(platform::WindowOptions{1280, 960, true, "dialogs"});
}

// Returns the sentinel 0x12345678 for a null surface or a point outside it, so a miss never equals
// the 0 or 0xFF000000 the tests compare against. The pitch is in bytes, so dividing by 4 gives
// pixels per row for 32-bit pixels: a pitch of 5120 gives 1280.
uint32_t Pixel(SDL_Surface* s, int x, int y) {
  if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return 0x12345678u;
  return static_cast<const uint32_t*>(s->pixels)[y * (s->pitch / 4) + x];
}

// --- Text input box ------------------------------------------------------------------------

TEST(Eingabebox, RenameShowsTheTrimmedLinesAndKeepsAtMost250Characters) {
  const text::Texte texte = Textbeispiel();
  ScriptedKleindialoge d;
  // The scripted answer confirms, with a first line of 300 'a' between two spaces on each side and
  // a padded second line.
  d.EingabeAntwort({true, "  " + std::string(300, 'a') + "  ", "  Zweite Zeile  "});
  auto neu = SampleNameEingeben(texte, d, "  Loop 1 ", " Zeile zwei", "/Medium/ZELO/Eigene/Loop1.WAV");
  ASSERT_TRUE(neu.has_value());
  // The first 250 characters are the 2 leading spaces and 248 'a'. Trimming them leaves 248 'a',
  // so the cut comes before the trim.
  EXPECT_EQ(neu->Zeile1, std::string(248, 'a')) << "the first 250 characters, trimmed";
  EXPECT_EQ(neu->Zeile2, "Zweite Zeile");
  ASSERT_EQ(d.GezeigteEingaben().size(), 1u);
  const Eingabefelder& f = d.GezeigteEingaben()[0];
  EXPECT_EQ(f.Feld1, "Loop 1");
  EXPECT_EQ(f.Feld2, "Zeile zwei");
  // The path given as the info line is shown in lower case.
  EXPECT_EQ(f.Info, "/medium/zelo/eigene/loop1.wav");
  EXPECT_EQ(f.Ueberschrift, "T111");
  EXPECT_EQ(f.Label1, "T112");
  EXPECT_EQ(f.Label2, "T113");
  EXPECT_EQ(f.Abbrechen, "T114");
  EXPECT_EQ(f.OK, "T115");

  // No answer is queued for this call, so the scripted dialog answers Cancel and no name comes
  // back.
  EXPECT_FALSE(SampleNameEingeben(texte, d, "a", "b", "c").has_value()) << "unscripted: Cancel";
}

// The real window: keys typed into the box reach the program as Windows-1252 text.
class ImGuiDialogTest : public ::testing::Test {
 protected:
  // The host calls Schritt back, which lets the test push events while a modal dialog runs its own
  // loop. A window that fails to open stops the test here.
  void SetUp() override {
    fenster = Fenster();
    ASSERT_TRUE(fenster->Ok());
    host = std::make_unique<platform::ImGuiHost>(*fenster, [this] { Schritt(); });
  }

  // Events are pushed a few frames into the dialog, when its field has the focus.
  void Schritt() {
    // The frame counter only rises here. Tests reset it to 0 before each new dialog, so the
    // frame-3 push happens again for that dialog.
    if (++frame == 200) {
      // A dialog still open this late would wait for ever: a click beside it ends a menu.
      for (Uint32 typ : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.type = typ;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = e.button.y = 2;
        SDL_PushEvent(&e);
      }
    }
    // The scripted events go in once, on frame 3. Each is copied because SDL_PushEvent takes a
    // non-const pointer.
    if (frame != 3) return;
    for (const SDL_Event& e : ereignisse) {
      SDL_Event kopie = e;
      SDL_PushEvent(&kopie);
    }
  }

  // Sets both the key code and the scancode derived from it, so code that reads either one sees
  // the same key.
  static SDL_Event Taste(SDL_Keycode k, bool runter) {
    SDL_Event e{};
    e.type = runter ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = runter ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = k;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(k);
    return e;
  }
  // SDL_strlcpy cuts the text to the event's fixed buffer and always ends it with a zero byte.
  static SDL_Event Text(const char* t) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, t, sizeof e.text.text);
    return e;
  }

  std::unique_ptr<platform::Window> fenster;
  std::unique_ptr<platform::ImGuiHost> host;
  // The events Schritt pushes on frame 3 of the current dialog.
  std::vector<SDL_Event> ereignisse;
  int frame = 0;
};

TEST_F(ImGuiDialogTest, TheKeyThatAnsweredABoxDoesNotAnswerTheNext) {
  // The box closes on Return's press; its release goes to the main window, not to the box.
  ereignisse = {Taste(SDLK_RETURN, true)};
  const platform::MessageRequest frage{"Quit?", "Zelo", platform::Buttons::YesNo, platform::Icon::Question, 1};
  EXPECT_EQ(host->MessageBox(frage), platform::Answer::Yes);
  // Drops anything left in the queue so that nothing from the first box reaches the second. The
  // delay that follows outlasts a key's repeat delay.
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  SDL_Delay(500);  // a while later (longer than a key's repeat delay)
  // The next box waits for its own answer: N, whichever button is the default.
  frame = 0;
  ereignisse = {Taste(SDLK_n, true), Taste(SDLK_n, false)};
  EXPECT_EQ(host->MessageBox(frage), platform::Answer::No);
  // A frame count of at least 3 shows the box waited for the pushed keys rather than answering
  // from the earlier Return.
  EXPECT_GE(frame, 3);
  frame = 0;
  ereignisse = {Taste(SDLK_y, true), Taste(SDLK_y, false)};
  EXPECT_EQ(host->MessageBox({"Quit?", "Zelo", platform::Buttons::YesNo, platform::Icon::Question, 2}),
            platform::Answer::Yes);
}

TEST_F(ImGuiDialogTest, EscapeDismissesAPopupMenu) {
  ereignisse = {Taste(SDLK_ESCAPE, true), Taste(SDLK_ESCAPE, false)};
  std::vector<platform::MenuItem> menue = {{1, "Open", false, true, false, {}}, {2, "Save", false, true, false, {}}};
  // A dismissed popup menu returns 0, not an item id.
  EXPECT_EQ(host->PopupMenu(menue, 100, 100), 0);
  // Escape must close the menu long before the fallback click at frame 200.
  EXPECT_LT(frame, 60) << "the menu stayed open after Escape";
}

TEST_F(ImGuiDialogTest, TypingAndEnterConfirmTheInputBox) {
  // "\xC3\xA4" is UTF-8 for a-umlaut; the box should return it as the single Windows-1252 byte
  // 0xE4.
  ereignisse = {Text("\xC3\xA4"), Taste(SDLK_RETURN, true), Taste(SDLK_RETURN, false)};
  ImGuiKleindialoge d(*host);
  Eingabefelder f;
  f.Feld1 = "Bass";
  f.Feld2 = "zwei";
  ASSERT_TRUE(d.Eingabebox(f));
  EXPECT_EQ(f.Feld1, "\xE4") << "the focused field's text is selected and typed over; UTF-8 comes back as Windows-1252";
  EXPECT_EQ(f.Feld2, "zwei");
}

TEST_F(ImGuiDialogTest, TheBoxGivenTheKeyboardFirstIsTypedOver) {
  ImGuiKleindialoge d(*host);
  struct Fall {
    int fokus;
    const char *feld1, *feld2;
  };
  // With the focus on field 1, typing "150" replaces "120" and field 2 keeps "140". With the focus
  // on field 2, field 2 becomes "150" and field 1 keeps "120".
  for (Fall fall : {Fall{1, "150", "140"}, Fall{2, "120", "150"}}) {
    frame = 0;
    ereignisse = {Text("150"), Taste(SDLK_RETURN, true), Taste(SDLK_RETURN, false)};
    Eingabefelder f;
    f.Feld1 = "120";
    f.Feld2 = "140";
    f.Fokusfeld = fall.fokus;
    ASSERT_TRUE(d.Eingabebox(f)) << fall.fokus;
    EXPECT_EQ(f.Feld1, fall.feld1) << "box " << fall.fokus << " has the keyboard";
    EXPECT_EQ(f.Feld2, fall.feld2) << "box " << fall.fokus << " has the keyboard";
  }
}

TEST_F(ImGuiDialogTest, EscapeCancelsTheInputBoxAndLeavesTheHelpOption) {
  ereignisse = {Taste(SDLK_ESCAPE, true), Taste(SDLK_ESCAPE, false)};
  ImGuiKleindialoge d(*host);
  Eingabefelder f;
  f.Feld1 = "alt";
  // Cancelling leaves the fields as they were passed in.
  EXPECT_FALSE(d.Eingabebox(f));
  EXPECT_EQ(f.Feld1, "alt");
  frame = 0;
  Hilfefelder h;
  h.OptionAn = true;
  // Escape on the help prompt gives back the option as shown (on) and does not ask for the help
  // file.
  Hilfeantwort a = d.Hilfefrage(h);
  EXPECT_TRUE(a.OptionAn);
  EXPECT_FALSE(a.HilfeOeffnen);
}

// --- Help prompt and hover tip ---------------------------------------------------------------

TEST(Hilfefrage, ChangedOptionIsReportedAndTheHelpButtonOpensTheHelpFile) {
  const text::Texte texte = Textbeispiel();
  ScriptedKleindialoge d;
  std::vector<std::string> geoeffnet;
  auto oeffnen = [&](const std::string& p) { geoeffnet.push_back(p); };
  bool option = false;

  // The queued answer ticks the option and does not press the help button.
  d.HilfeAntwort({true, false});
  // The option went from off to on, so the call reports a change.
  EXPECT_TRUE(HilfefrageZeigen(texte, d, option, "/m/zelo.html", oeffnen)) << "ticked: the state file must be written";
  EXPECT_TRUE(option);
  // With nothing queued, the call acts as Escape: no change is reported and the option stays on.
  EXPECT_FALSE(HilfefrageZeigen(texte, d, option, "/m/zelo.html", oeffnen)) << "Escape changes nothing";
  EXPECT_TRUE(option);
  // The option stays on, so no change is reported, but the help button passes the help path to the
  // open callback.
  d.HilfeAntwort({true, true});
  EXPECT_FALSE(HilfefrageZeigen(texte, d, option, "/m/zelo.html", oeffnen));
  EXPECT_EQ(geoeffnet, std::vector<std::string>{"/m/zelo.html"});

  // The first prompt recorded the option as it was before the answer, which was off.
  const Hilfefelder& f = d.GezeigteHilfen().at(0);
  EXPECT_FALSE(f.OptionAn) << "the box shows the option as it was";
  EXPECT_EQ(f.Titel, "T190");
  EXPECT_EQ(f.Frage, "T189");
  EXPECT_EQ(f.HilfeKnopf, "T186");
  EXPECT_EQ(f.OK, "T185");
  EXPECT_EQ(f.Option, "T188");
}

TEST(Hilfefrage, TheCreditsButtonShowsTheCreditsFileAsText) {
  const text::Texte texte = Textbeispiel();
  ScriptedKleindialoge d;
  bool option = false;
  // Without a credits file the prompt offers no button for them.
  HilfefrageZeigen(texte, d, option, "/m/zelo.html", nullptr);
  EXPECT_FALSE(d.GezeigteHilfen().at(0).DritterSichtbar);
  EXPECT_TRUE(d.GezeigteTexte().empty());

  // A Windows-1252 file with CR LF and a lone CR; and one already in UTF-8.
  const std::string ansi = "Sounds\r\nCaf\xE9 kit (CC0)\rend\r\n";
  const std::string utf8 = "Caf\xC3\xA9 kit\n";
  // The third flag presses the credits button. It is queued twice, one answer for each call below.
  d.HilfeAntwort({false, false, true});
  d.HilfeAntwort({false, false, true});
  HilfefrageZeigen(texte, d, option, "/m/zelo.html", nullptr, ansi);
  HilfefrageZeigen(texte, d, option, "/m/zelo.html", nullptr, utf8);
  EXPECT_TRUE(d.GezeigteHilfen().at(1).DritterSichtbar);
  EXPECT_EQ(d.GezeigteHilfen().at(1).Dritter, "T187");
  ASSERT_EQ(d.GezeigteTexte().size(), 2u);
  EXPECT_EQ(d.GezeigteTexte()[0].first, "T187");
  EXPECT_EQ(d.GezeigteTexte()[0].second, "Sounds\nCaf\xC3\xA9 kit (CC0)\nend\n");
  // Text that is already UTF-8 comes through byte for byte.
  EXPECT_EQ(d.GezeigteTexte()[1].second, utf8);
}

TEST(Hilfetip, TipIsPlacedAboveThePointerOrBelowItAndInsideTheLayout) {
  auto fenster = Fenster();
  platform::Fonts fonts;
  Hilfetip tip(fenster.get(), fonts);
  tip.Schrift = {"Arial", false, 12, 0, 0, 0};
  tip.LayoutBreite = 640;
  tip.VersatzX = 100;
  tip.VersatzY = 50;
  int editor = 0;
  tip.editorNeuZeichnen = [&] { ++editor; };

  tip.HilfeZeigen(320, 300, "Play");
  ASSERT_TRUE(tip.Sichtbar());
  const platform::Rect mitte = tip.Bereich();
  ASSERT_GT(mitte.w, 6) << "the text was measured";
  // Above the pointer: 300 minus the tip's height minus 18, then shifted down by the 50-pixel
  // layout offset.
  EXPECT_EQ(mitte.y, 300 - mitte.h - 18 + 50);
  // Centred on the pointer, 320 - w/2, then shifted right by the 100-pixel offset.
  EXPECT_EQ(mitte.x, 320 - mitte.w / 2 + 100);
  SDL_Surface* ebene = fenster->LayerSurface(platform::Layer::HelpTip);
  // The corner pixel is the opaque black outline, and the pixel inside it is filled.
  EXPECT_EQ(Pixel(ebene, mitte.x, mitte.y), 0xFF000000u) << "the tip's outline";
  EXPECT_NE(Pixel(ebene, mitte.x + 1, mitte.y + 1), 0u);

  // At y = 10 there is no room above, and at x = 630 the tip would pass the 640-pixel layout, so
  // the code both flips it below and shifts it left.
  tip.HilfeZeigen(630, 10, "Ganz oben\r\nrechts");
  EXPECT_EQ(editor, 1) << "showing a new tip hid the old one";
  EXPECT_EQ(Pixel(ebene, mitte.x, mitte.y), 0u) << "the old tip is gone";
  const platform::Rect ecke = tip.Bereich();
  EXPECT_EQ(ecke.y, 10 + 28 + 50) << "no room above: 28 pixels below the pointer";
  EXPECT_EQ(ecke.x + ecke.w, 640 - 4 + 100) << "ends 4 pixels before the layout's right edge";
  EXPECT_GT(ecke.h, mitte.h) << "two lines";

  tip.HilfeZeigen(0, 300, "links");
  // At x = 0 the left edge is clamped to 2 pixels inside the layout.
  EXPECT_EQ(tip.Bereich().x, 2 + 100);

  tip.HilfeVerbergen();
  EXPECT_FALSE(tip.Sichtbar());
  tip.HilfeVerbergen();
  // Three redraws: one for each of the two tips replaced by a new one and one for the first hide.
  // The second hide adds none.
  EXPECT_EQ(editor, 3) << "hiding a hidden tip does nothing";
}

// --- Progress box ----------------------------------------------------------------------------

TEST(Fortschritt, LayoutIsCentredAndRescaled) {
  const Fortschrittsgeometrie g = FortschrittLayout(1280, 960);
  // (1280 - 400) / 2 = 440 for the 400-pixel-wide box.
  EXPECT_EQ(g.Fenster.x, 440);
  // (960 - 150) / 2 - 8 = 397.
  EXPECT_EQ(g.Fenster.y, 397) << "8 pixels above the centre";
  // 70 % x 15 % of 400 x 150, rescaled by 15 / 12 twips: 350 x 28.
  EXPECT_EQ(g.Titel.w, 350);
  EXPECT_EQ(g.Titel.h, 28);
  EXPECT_EQ(g.Titel.x - g.Fenster.x, 25) << "centred";
  EXPECT_EQ(g.Titel.y - g.Fenster.y, 12) << "at 10 % of the height";
  EXPECT_EQ(g.Rahmen.y - g.Fenster.y, 49) << "at 40 %";
  EXPECT_EQ(g.Abbrechen.y - g.Fenster.y, 96) << "at 80 %";
  EXPECT_EQ(g.Balken.x, g.Rahmen.x + 1);
  EXPECT_EQ(g.Balken.y, g.Rahmen.y + 1);
  EXPECT_EQ(g.Balken.h, g.Rahmen.h - 1);
  // A 200 x 100 screen would put the 400 x 150 box at negative coordinates, which are clamped to
  // 0.
  const Fortschrittsgeometrie klein = FortschrittLayout(200, 100);
  EXPECT_EQ(klein.Fenster.x, 0) << "never left of the screen";
  EXPECT_EQ(klein.Fenster.y, 0) << "never above it";
}

TEST(Fortschritt, BarFollowsTheFractionClampedAndCancelCloses) {
  auto fenster = Fenster();
  platform::Fonts fonts;
  Fortschrittsbox box(fenster.get(), &fonts);
  box.Starten("Vorbereiten");
  ASSERT_TRUE(box.Offen());
  EXPECT_EQ(box.Titel(), "Vorbereiten");
  EXPECT_FALSE(box.BalkenSichtbar());
  // The frame is 350 wide, and the bar starts at half of it, 175, while still hidden.
  EXPECT_EQ(box.BalkenBreite(), 175) << "half the frame at the start";
  EXPECT_EQ(box.Prozenttext(), "");
  const struct {
    double prozent;
    int breite;
    const char* text;
  } faelle[] = {{0.5, 175, "50 %"}, {1.5, 350, "100 %"}, {-0.2, 0, "0 %"},
                {0.25, 87, "25 %"}, {NAN, 0, "0 %"},      {1.0, 350, "100 %"}};
  for (const auto& f : faelle) {
    box.SetProzent(f.prozent);
    EXPECT_EQ(box.BalkenBreite(), f.breite) << f.prozent;
    EXPECT_EQ(box.Prozenttext(), f.text) << f.prozent;
  }
  EXPECT_TRUE(box.BalkenSichtbar());
  const Fortschrittsgeometrie& g = box.Geometrie();
  // A click outside is not taken. A click inside is taken but only Cancel closes the box.
  EXPECT_FALSE(box.MausDown(g.Fenster.x - 1, g.Fenster.y)) << "outside the box";
  EXPECT_TRUE(box.MausDown(g.Titel.x, g.Titel.y)) << "inside, not on Cancel";
  EXPECT_TRUE(box.Offen());
  EXPECT_TRUE(box.MausDown(g.Abbrechen.x + 5, g.Abbrechen.y + 5));
  EXPECT_FALSE(box.Offen());
  EXPECT_TRUE(box.Abgebrochen());
  EXPECT_FALSE(fenster->overlayDraw) << "the box left the window";
  // Once the box is closed, a new fraction neither reopens it nor draws anything.
  box.SetProzent(0.5);  // after closing: nothing happens
  EXPECT_FALSE(box.Offen());
}

// --- Menus -----------------------------------------------------------------------------------


class MenueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    disk.Hinzufuegen("DISK_LOAD", "Laden");
    disk.Hinzufuegen("DISK_SAVE", "Speichern");
    disk.Hinzufuegen("DISK_SAVEAS", "Speichern unter");
    disk.Hinzufuegen("DISK_IMPORT", "Importieren");
    disk.Hinzufuegen("DISK_EXPORT", "Exportieren");
    m.aktionen.mixOeffnen = [this] { log.push_back("oeffnen"); };
    m.aktionen.mixSpeichern = [this] { log.push_back("speichern"); };
    m.aktionen.mixSpeichernUnter = [this] { log.push_back("speichern unter"); };
    m.aktionen.importieren = [this](int f) { log.push_back("import " + std::to_string(f)); };
    m.aktionen.exportieren = [this] { log.push_back("export"); };
    m.aktionen.sortieren = [this](int16_t s) { log.push_back("sort " + std::to_string(s)); };
    m.aktionen.umbenennen = [this] { log.push_back("name"); };
    m.aktionen.loeschen = [this] { log.push_back("loeschen"); };
    m.aktionen.zeigeWindow = [this] { log.push_back("vorne"); };
    m.dateidialoge = &dateien;
  }

  // Flattens a menu to strings, "-" for a separator and "*" after a checked entry, so whole menus
  // compare in one line.
  static std::vector<std::string> Texte(const std::vector<platform::MenuItem>& items) {
    std::vector<std::string> t;
    for (const auto& i : items) t.push_back(i.separator ? "-" : i.text + (i.checked ? "*" : ""));
    return t;
  }

  text::Texte texte = Textbeispiel();
  text::DiskMenue disk;
  platform::ScriptedDialogs host;
  ScriptedDateidialoge dateien;
  // Declared after texte, disk and host so that those are constructed before the menu window,
  // which is given references to them.
  Menuefenster m{host, texte, disk};
  std::vector<std::string> log;
};

TEST_F(MenueTest, DiskMenuBuiltTwiceStillHasItsFiveItems) {
  m.PendingDialog = WaveExportDialog;
  // A dismissed disk menu returns -1 and also clears the pending dialog.
  EXPECT_EQ(m.DiskMenue(1, 10, 20), -1) << "dismissed";
  EXPECT_EQ(m.PendingDialog, KeinDialog);
  // The entry with id 3 logs "import 1", and the call returns 2.
  host.QueueMenuChoice(3);
  EXPECT_EQ(m.DiskMenue(1, 10, 20), 2);
  const std::vector<std::string> fuenf{"Laden", "Speichern", "Speichern unter", "Importieren", "Exportieren"};
  EXPECT_EQ(Texte(m.DiskEintraege()), fuenf);
  ASSERT_EQ(host.Shown().size(), 2u);
  EXPECT_EQ(Texte(host.Shown()[1].menu), fuenf);
  EXPECT_EQ(log, std::vector<std::string>{"import 1"});
  // Ids 1, 2, 5 and 4 log open, save, save-as and export in that order. Id 9 logs nothing.
  for (int id : {1, 2, 5, 4, 9}) host.QueueMenuChoice(id);
  for (int i = 0; i < 5; ++i) m.DiskMenue(1, 0, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"import 1", "oeffnen", "speichern", "speichern unter", "export"}));
  // Building the menu six times still gives exactly five entries, not repeated ones.
  EXPECT_EQ(m.DiskEintraege().size(), 5u);
}

TEST_F(MenueTest, SortEntriesMoveTheCheckMarkAndOwnSamplesGetRenameAndDelete) {
  // With both flags false there are only the sort entries and T121, and the first sort mode is
  // checked.
  EXPECT_EQ(Texte(m.SampleEintraege(false, false)), (std::vector<std::string>{"T106*", "T107", "T108", "T121"}));
  host.QueueMenuChoice(KontextSortHarm);
  // Choosing this sort entry returns its id, stores the mode and calls the sort action with 4.
  EXPECT_EQ(m.SampleMenue(5, 5, false, false), KontextSortHarm);
  EXPECT_EQ(m.Sortiermodus, sortharm);
  // The first flag adds a separator and T109 and T110, the entries that log rename and delete. The
  // check mark has moved to T108.
  EXPECT_EQ(Texte(m.SampleEintraege(true, false)),
            (std::vector<std::string>{"T106", "T107", "T108*", "T121", "-", "T109", "T110"}));
  EXPECT_EQ(Texte(m.SampleEintraege(true, true)).back(), "T163") << "a long name or a recording";
  host.QueueMenuChoice(KontextName);
  host.QueueMenuChoice(KontextLoeschen);
  m.SampleMenue(5, 5, true, false);
  m.SampleMenue(5, 5, true, false);
  EXPECT_EQ(log, (std::vector<std::string>{"sort 4", "name", "loeschen"}));
}

TEST_F(MenueTest, LoadingWithAPendingDialogOpensItAndClearsIt) {
  m.DialogOeffnen(MixLadenDialog);
  // The flag reaches the launch as 1 or 0 in "import 1" and "import 0".
  m.DialogOeffnen(WaveImportDialog, true);
  m.DialogOeffnen(WaveImportDialog, false);
  m.PendingDialog = MixSpeichernDialog;
  // Loading opens the pending save dialog and clears it.
  m.Laden();
  m.DialogOeffnen(WaveExportDialog);
  m.Laden();  // nothing pending: no dialog
  std::vector<std::string> gestartet;
  for (const auto& a : dateien.aufrufe) gestartet.push_back(a.dialog);
  EXPECT_EQ(gestartet, (std::vector<std::string>{"load", "import 1", "import 0", "save", "export"}));
  EXPECT_EQ(m.PendingDialog, KeinDialog);
  EXPECT_FALSE(m.ExternerDialog);
  // Each of the six calls, including the load with nothing pending, brings the main window to the
  // front.
  EXPECT_EQ(std::count(log.begin(), log.end(), "vorne"), 6) << "the main window comes to the front each time";
}

TEST_F(MenueTest, GeneratorMenuShowsItsPresetsAndTheTestEntry) {
  m.Generatormenues[1].text = "Drums";
  m.Generatormenues[1].sub = {{7, "Kick", false, true, false, {}}, {8, "Snare", false, true, false, {}}};
  host.QueueMenuChoice(8);
  // Choosing id 8 from the submenu returns 8.
  EXPECT_EQ(m.GeneratorMenue(1, 0, 0), 8);
  EXPECT_EQ(Texte(host.Shown().back().menu), (std::vector<std::string>{"Kick", "Snare"}));
  m.Testeintrag = {99, "Test", false, true, false, {}};
  m.GeneratorMenue(1, 0, 0);
  // A set test entry is added after a separator, below the presets.
  EXPECT_EQ(Texte(host.Shown().back().menu), (std::vector<std::string>{"Kick", "Snare", "-", "Test"}));
  // Number 7 has no menu set up, and the call returns 0.
  EXPECT_EQ(m.GeneratorMenue(7, 0, 0), 0);
}

}  // namespace
}  // namespace zelo::dialogs
