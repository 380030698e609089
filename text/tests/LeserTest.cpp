// The readers of "fonts", "pkonst", "e2inf" and the language file, with the loader messages.
#include <gtest/gtest.h>

#include <map>

#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "tests/support/TestEnv.h"
#include "text/Leser.h"
#include "text/Textindex.h"

namespace zelo::text {
namespace {

// Each box as "title|text"; every one has a title and only an OK button.
std::vector<std::string> Meldungen(const platform::ScriptedDialogs& d) {
  std::vector<std::string> out;
  for (const auto& s : d.Shown()) {
    EXPECT_FALSE(s.message.title.empty());
    EXPECT_EQ(s.message.buttons, platform::Buttons::OK);
    out.push_back(s.message.title + "|" + s.message.prompt);
  }
  return out;
}

// Traces each rule of ElementzeileLesen: the text before "(" is trimmed, so the empty line and the
// comment-only line are skipped; "PLAY" finds "Play" because Konstanten ignores case; "Missing" is
// reported and comes back without a number; a bare LF ending and an unterminated last line are
// read too.
TEST(Leser, ElementLinesDropCommentsAndLookUpBracketedNames) {
  Konstanten k;
  k.Hinzufuegen("Play", "37");
  platform::ScriptedDialogs d;
  platform::LineSource quelle(
      "  Arial  (font of role 0)\r\n"
      "\r\n"
      "   (a comment only)\r\n"
      "PLAY ([element])\n"
      "Missing ([element])\r\n"
      "tail");
  struct Erwartet {
    const char* text;
    std::optional<int> nummer;
  } erwartet[] = {{"Arial", std::nullopt}, {"PLAY", 37}, {"Missing", std::nullopt}, {"tail", std::nullopt}};
  {
    // Report and file damage live in this inner scope; the summary box is expected once they end,
    // after the fault box.
    platform::DamageReport bericht(d);
    platform::FileDamage schaden(bericht, "seiten", "page file");
    Elementzeile z;
    for (const auto& e : erwartet) {
      ASSERT_TRUE(ElementzeileLesen(quelle, k, schaden, z));
      EXPECT_EQ(z.Text, e.text);
      EXPECT_EQ(z.Nummer, e.nummer) << e.text;
    }
    // After "tail" the source is used up, so the fifth read is false.
    EXPECT_FALSE(ElementzeileLesen(quelle, k, schaden, z));
  }
  EXPECT_EQ(Meldungen(d),
            (std::vector<std::string>{
                "Zelo - damaged page file \"seiten\"|The entry \"Missing\" is not among the element names of \"pkonst\".",
                "Zelo|The page file \"seiten\" is damaged: 1 entry could not be read. Reinstall Zelo (run its setup "
                "again) to repair it. Zelo goes on with what it could read."}));
}

TEST(Leser, FontsFillRolesColumnByColumn) {
  std::string datei = "Arial (role 0, 640)\r\nbold\r\n8.5\r\n1\r\n-2\r\n7\r\n\r\nTimes\r\nnormal\r\n12\r\n0\r\n0\r\n0\r\n";
  // Font2 to Font10 are nine records; after Arial and Times that makes eleven, so Font10 lands in
  // role 1 column 0 and the cut-off Partial in column 1.
  for (int i = 2; i < 11; ++i) datei += "Font" + std::to_string(i) + "\r\nBOLD\r\n10\r\n0\r\n0\r\n0\r\n";
  datei += "Partial\r\nbold\r\n";  // the file ends inside a record
  Fonttabelle fonts;
  platform::ScriptedDialogs d;
  FontsLesen(datei, Konstanten{}, d, fonts);
  EXPECT_EQ(fonts[0][0].Name, "Arial");
  EXPECT_TRUE(fonts[0][0].Fett);
  EXPECT_EQ(fonts[0][0].Groesse, 8);  // 8.5 rounds to the even 8
  EXPECT_EQ(fonts[0][0].XVersatz, 1);
  EXPECT_EQ(fonts[0][0].YVersatz, -2);
  EXPECT_EQ(fonts[0][0].Extra, 7);
  EXPECT_EQ(fonts[0][1].Name, "Times");
  EXPECT_FALSE(fonts[0][1].Fett);
  EXPECT_EQ(fonts[0][9].Name, "Font9");
  EXPECT_EQ(fonts[1][0].Name, "Font10");
  // Partial's name is stored before its size line is missing; FontsLesen then returns, and ending
  // early raises no box.
  EXPECT_EQ(fonts[1][1].Name, "Partial");
  EXPECT_TRUE(d.Shown().empty());
}

TEST(Leser, FontsHoldHugeValuesAndAskOnceForAThousandUnknownNames) {
  // Every entry bracketed and unknown: the first five are told, then one summary.
  std::string datei;
  // Each line such as "[NAME0]" is bracketed and absent from the empty Konstanten, so every read
  // is a fault; 13 roles, 10 columns and 6 values make 780 reads, using 780 of the 1000 lines.
  for (int i = 0; i < 1000; ++i) datei += "[NAME" + std::to_string(i) + "]\r\n";
  Fonttabelle fonts;
  platform::ScriptedDialogs d;
  FontsLesen(datei, Konstanten{}, d, fonts);
  ASSERT_EQ(d.Shown().size(), 6u);
  // The table takes six values for each of its columns; the rest of the file is not read.
  EXPECT_EQ(d.Shown()[5].message.prompt, "The font table \"fonts\" is damaged: " + std::to_string(fonts.size() * 10 * 6) +
                                             " entries could not be read. Reinstall Zelo (run its setup again) to "
                                             "repair it. Zelo goes on with what it could read.");

  Fonttabelle gross;
  platform::ScriptedDialogs still;
  // 2147483647 and -2147483648 still fit an int, so Ganzzahl keeps them and the clamp in
  // FontsLesen brings them and 99999 to plus or minus 4096.
  FontsLesen("Arial\r\nbold\r\n2147483647\r\n2147483647\r\n-2147483648\r\n99999\r\n", Konstanten{}, still, gross);
  EXPECT_EQ(gross[0][0].Groesse, 4096);
  EXPECT_EQ(gross[0][0].XVersatz, 4096);
  EXPECT_EQ(gross[0][0].YVersatz, -4096);
  EXPECT_EQ(gross[0][0].Extra, 4096);
}

TEST(Leser, PkonstSetsBothDirectionsAndReportsPairsOutOfStep) {
  std::vector<std::pair<int, std::string>> elemente;
  Konstanten k;
  platform::ScriptedDialogs d;
  // Pairs read: Play/37, Stop/35 (trimmed), 12/40, PLAY/99, Far/900, None/x, 5/6; "Last" has no
  // number line, so the loop ends before adding it.
  PkonstLesen("Play\r\n37\r\nStop\r\n 35 \r\n12\r\n40\r\nPLAY\r\n99\r\nFar\r\n900\r\nNone\r\nx\r\n5\r\n6\r\nLast", k,
              [&](int e, const std::string& name) { elemente.emplace_back(e, name); }, d);
  // "play" yields "37", not "99": the later PLAY pair loses to the first entry, yet its 99 still
  // reaches the callback.
  EXPECT_EQ(k.Nummer("play"), "37");
  EXPECT_EQ(k.Name("35"), "Stop");
  EXPECT_EQ(k.Hoechste, 900);
  EXPECT_FALSE(k.Nummer("Last"));  // a name without its number line is not a pair
  // Every numbered pair names its element, even when the name was known; "x" names none.
  const std::vector<std::pair<int, std::string>> erwartet = {
      {37, "Play"}, {35, "Stop"}, {40, "12"}, {99, "PLAY"}, {900, "Far"}, {6, "5"}};
  EXPECT_EQ(elemente, erwartet);
  // "12" where a name belongs is reported once; "5" is no higher than 10 and passes.
  const auto meldungen = Meldungen(d);
  ASSERT_EQ(meldungen.size(), 2u);
  // The previous number line is kept, so the message for "12" names "35"; Zahlwert gives 12, above
  // 10.
  EXPECT_EQ(meldungen[0],
            "Zelo - damaged element table \"pkonst\"|The line \"12\" after \"35\" stands where an element name "
            "belongs: a line is missing above it.");
  // rfind from position 0 only matches at the start, so this checks the summary's opening words.
  EXPECT_EQ(meldungen[1].rfind("Zelo|The element table \"pkonst\" is damaged: 1 entry could not be read.", 0), 0u);
}

TEST(Leser, E2infKeepsTheFirstNumberOfAName) {
  Textnummern n;
  // The quoted names are found without their quotes; "2.0" rounds to 2; the second "m_quit" is
  // dropped because the first entry wins; "x" has no digit and is skipped; M_ALONE has no number
  // after it and is not added.
  E2infLesen("\"M_Quit\",61\r\nM_TITLE, 2.0\r\n\"m_quit\",62\r\nM_BAD,x\r\nM_ALONE", n);
  EXPECT_EQ(n.Nummer("M_QUIT"), 61);
  EXPECT_EQ(n.Nummer("m_title"), 2);
  EXPECT_FALSE(n.Nummer("M_BAD"));
  EXPECT_FALSE(n.Nummer("M_ALONE"));
}

TEST(Leser, LanguageFileTextsWithPartSplitting) {
  Textnummern n;
  E2infLesen("M_PLAIN,10\r\nM_THREE,20\r\nM_TWO,30\r\nM_INST,74\r\nM_PROD,40\r\nM_PROD2,41\r\n"
             "M_LINES,50\r\nDISK_LOAD,60\r\nDLG_X,70\r\nH_PLAY,80\r\nM_EDGE,1290\r\nM_TOOBIG,1291\r\n"
             "M_TWICE,90\r\nFIRST,95\r\n",
             n);
  // FIRST opens a block only because the first line always does: it starts with none of M_, DLG_,
  // H_ or DISK_.
  const std::string datei =
      "FIRST\r\nfirst line of the file is a key\r\n"
      "M_PLAIN\r\nplain text\r\n"
      "M_THREE\r\nA##x##B##y## C\r\n"
      "M_TWO\r\nA##x## B\r\n"
      "M_INST\r\nsetup##1##again##2## later\r\n"
      "M_PROD\r\n##PRODUCT##Zelo\r\n"
      "m_prod2\r\nMein ##product## Text\r\n"
      "M_LINES\r\n  one  \r\n  two  \r\n"
      "DISK_LOAD\r\nLoad\r\n"
      "DLG_X\r\nnot a text\r\n"
      "H_PLAY\r\nnot a text either\r\n"
      "M_EDGE\r\nlast##a##beyond\r\n"
      "M_TOOBIG\r\nnever stored\r\n"
      "M_UNKNOWN\r\nno number\r\n"
      "M_TWICE\r\nold\r\n"
      "M_TWICE\r\nnew";
  Texte t;
  // "##PRODUCT##", found anywhere without case, cuts the text at character 11: "Zelo" for M_PROD,
  // "uct## Text" for m_prod2. M_LINES is joined with CR LF untrimmed, DISK_LOAD is a text here,
  // 1290's second part would be 1291 and is not stored, and M_TWICE's second block overwrites the
  // first.
  SprachdateiTexte(datei, n, t);
  // In "A##x##B##y## C" the markers stand at 1, 4, 7 and 10: 20 gets "A", 21 the "B" between the
  // second and third, and 22 starts at 10 + 3, past the space. For M_INST, 75 first gets "again",
  // then text 74's rule moves it to 100 and stores "later" in 75.
  const std::map<int, std::string> erwartet = {
      {95, "first line of the file is a key"},
      {10, "plain text"},
      {20, "A"}, {21, "B"}, {22, "C"},
      {30, "A"}, {31, "B"},
      {74, "setup"}, {75, "later"}, {100, "again"},
      {40, "Zelo"}, {41, "uct## Text"},
      {50, "  one  \r\n  two  "},
      {60, "Load"},
      {70, ""}, {80, ""},
      {1290, "last"},
      {90, "new"},
  };
  for (const auto& [i, text] : erwartet) EXPECT_EQ(t[i], text) << "text " << i;
  // M_INST's parts went to 74, 75 and 100 only, so 76 stays empty.
  EXPECT_EQ(t[76], "");
}

TEST(Leser, LanguageFileForLadenPassesHelpDiskMenuAndDialogKeys) {
  const std::string datei =
      "H_PLAY (help of the play button)  \r\n  Plays  \r\n  the mix  \r\n"
      "DISK_LOAD\r\nLoad mix\r\n"
      "DLG_LI_FILEFILTER\r\nSounds (*.zub, *.wav)|*.zub;*.wav|Old (*.zub,*.wav)|*.zub;*.wav\r\n"
      "DLG_SE_FILEFILTER\r\nWave (*.WAV)|*.wav\r\n"
      "DLG_OTHER\r\n(*.wav)|*.wav\r\n"
      "M_IGNORED\r\ntext\r\n";
  // Both spellings, with and without a space after the comma, widen to the same mp3 wording.
  const std::string li = "Sounds (*.zub, *.wav, *.mp3)|*.zub;*.wav;*.mp3|Old (*.zub, *.wav, *.mp3)|*.zub;*.wav;*.mp3";
  // "(*.WAV)" is matched without case and replaced by the lower-case wording; FLAC and Ogg are
  // added with or without mp3, as the text holds no "*.flac".
  const std::string se =
      "Wave (*.wav)|*.wav|MP3 HighQuality 256kbit/s|*.ma3|MP3 Normal-Quality 128kbit/s|*.mb3|"
      "MP3 Half-Quality 64kbit/s|*.mc3|MP3 Low-Quality 32kbit/s|*.md3|FLAC (*.flac)|*.flac|Ogg Vorbis (*.ogg)|*.ogg";
  struct Fall {
    bool mp3;
    std::map<std::string, std::string> schluessel;
  } faelle[] = {
      {true, {{"DLG_LI_FILEFILTER", li}, {"DLG_SE_FILEFILTER", se}, {"DLG_OTHER", "(*.wav)|*.wav"}}},
      {false,
       {{"DLG_LI_FILEFILTER", "Sounds (*.zub, *.wav)|*.zub;*.wav|Old (*.zub,*.wav)|*.zub;*.wav"},
        {"DLG_SE_FILEFILTER", "Wave (*.WAV)|*.wav|FLAC (*.flac)|*.flac|Ogg Vorbis (*.ogg)|*.ogg"},
        {"DLG_OTHER", "(*.wav)|*.wav"}}},
  };
  for (const auto& f : faelle) {
    DiskMenue disk;
    std::map<std::string, std::string> gesehen, hilfe;
    SprachdateiLaden(
        datei, [&](const std::string& k, const std::string& t) { hilfe[k] = t; }, disk, f.mp3,
        [&](const std::string& k, const std::string& t) { gesehen[k] = t; });
    // DLG_OTHER passes unchanged, and M_IGNORED reaches no callback.
    EXPECT_EQ(gesehen, f.schluessel) << "mp3 " << f.mp3;
    EXPECT_EQ(disk.DiskText("disk_load"), "Load mix");
    EXPECT_EQ(disk.Anzahl(), 1u);
    // The key loses its comment; the first line stays as it is, each added line trims the whole text.
    EXPECT_EQ(hilfe, (std::map<std::string, std::string>{{"H_PLAY", "Plays  \r\n  the mix"}}));
  }
}

TEST(Leser, BlockTextsJoinAndTrimAsLineByLineAndStayLinear) {
  // Each join trimmed the whole text again; the same texts come out of one pass.
  auto zeilenweise = [](const std::vector<std::string>& z) {
    std::string t;
    for (size_t i = 0; i < z.size(); ++i) t = i == 0 ? z[0] : platform::TrimSpaces(t + "\r\n" + z[i]);
    return t;
  };
  // The cases cover no lines, one untrimmed line, blank lines that trim to nothing, and an empty
  // middle line.
  const std::vector<std::vector<std::string>> faelle = {
      {}, {"  only  "}, {"  a  ", "  b  "}, {"    ", "b"}, {"", ""}, {"a", "   ", "  "}, {" ", " ", "x "}, {"a", "", "b  "},
  };
  for (const auto& z : faelle) EXPECT_EQ(BlocktextVerbunden(z), zeilenweise(z)) << testing::PrintToString(z);

  // A damaged 10 MB language file: one help block of 400,000 lines. Joined line by line this
  // took minutes (a copy of the whole text per line); the test's time-out guards it.
  std::string datei = "H_BIG\r\n";
  std::string zeile = "xxxxxxxxxxxxxxxxxxxxxxx  \r\n";
  datei.reserve(400000 * zeile.size() + 16);
  for (int i = 0; i < 400000; ++i) datei += zeile;
  size_t laenge = 0;
  DiskMenue disk;
  SprachdateiLaden(datei, [&](const std::string&, const std::string& t) { laenge = t.size(); }, disk, false, nullptr);
  // The first line keeps its 25 characters (its front has no spaces); each further line loses its
  // two spaces right after it is appended, adding CR LF and 23 characters: 25 + 399,999 × 25 =
  // 10,000,000.
  EXPECT_EQ(laenge, 400000u * 25) << "each further line loses its two spaces and gains CR LF";
}

TEST(Leser, FirstStageReadsTheAlternateFolderFirst) {
  const std::string home = zelo::test::FreshHome();
  zelo::test::WriteFile(home + "alt/e2inf", "M_A,5\r\n");
  zelo::test::WriteFile(home + "data/e2inf", "M_A,6\r\n");
  zelo::test::WriteFile(home + "data/f_zelo2", "M_A\r\nfrom data\r\n");
  Textnummern n;
  Texte t;
  // Only alt/ holds e2inf, so M_A is 5; f_zelo2 exists only in data/, so it is read from there and
  // its text lands at 5, leaving 6 empty.
  TexteLesen(home + "alt/", home + "data/", n, t);
  EXPECT_EQ(t[2], "Zelo");
  EXPECT_EQ(t[5], "from data");
  EXPECT_EQ(t[6], "");
}

TEST(Leser, ShippedTextFilesReadCleanlyAndHoldEveryText) {
  const std::string daten = zelo::test::MediumDataFolder();
  if (daten.empty() || !platform::FileExists(daten + "f_zelo2")) GTEST_SKIP() << "no medium built";
  auto datei = [&](const char* name) { return platform::ReadWholeFile(daten + name).value_or(""); };
  Textnummern n;
  Texte t;
  TexteLesen(daten, daten, n, t);
  // Every index listed in kTextindexe must have text after the first stage.
  for (int16_t i : kTextindexe) EXPECT_FALSE(t[i].empty()) << "text " << i;

  platform::ScriptedDialogs d;
  Konstanten k;
  int namen = 0;
  PkonstLesen(datei("pkonst"), k, [&](int, const std::string&) { ++namen; }, d);
  Fonttabelle fonts;
  // fonts is read with the Konstanten pkonst filled, so its bracketed names resolve; both readers
  // report into d, so an empty d means neither file had a fault.
  FontsLesen(datei("fonts"), k, d, fonts);
  EXPECT_TRUE(d.Shown().empty()) << d.Shown().front().message.prompt;
  EXPECT_GT(k.Hoechste, 0);
  for (int aufloesung = 0; aufloesung < 10; ++aufloesung)
    for (int rolle : {0, 1, 2, 3, 4, 6, 9, 10})
      EXPECT_FALSE(fonts[rolle][aufloesung].Name.empty()) << "role " << rolle << " column " << aufloesung;

  DiskMenue disk;
  int schluessel = 0, hilfe = 0;
  // mp3 true also runs the widening of both file filters on the shipped texts.
  SprachdateiLaden(
      datei("f_zelo2"), [&](const std::string&, const std::string&) { ++hilfe; }, disk, true,
      [&](const std::string&, const std::string&) { ++schluessel; });
  for (const char* key : {"DISK_LOAD", "DISK_SAVE", "DISK_IMPORT", "DISK_EXPORT"})
    EXPECT_FALSE(disk.DiskText(key).empty()) << key;
  EXPECT_GT(schluessel, 0);
  EXPECT_GT(namen, 0);
  EXPECT_GT(hilfe, 0);
}

}  // namespace
}  // namespace zelo::text
