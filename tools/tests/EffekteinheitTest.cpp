// The effects unit's commands to the engine (which, in which order, from which page), and the
// store that names, writes and registers what the unit made.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "library/Container.h"
#include "library/Gruppen.h"
#include "library/Katalog.h"
#include "pages/Objekte.h"
#include "tests/support/TestEngine.h"
#include "tests/support/TestEnv.h"
#include "tools/Effekteinheit.h"
#include "tools/Speichern.h"

namespace zelo::tools {
namespace {

using platform::Engine;
using Befehle = std::vector<std::pair<std::string, int32_t>>;

// The effect page as the tests drive it: `seiten` is the active-page mask, `taste` the pressed
// key, and Speichern notes the source sample it was given.
class Seite : public Effektseite {
 public:
  int seiten = pages::Effect;
  int taste = 12;
  bool stretchModus = false;
  std::vector<std::string> log;
  int gespeichert = -1;
  bool SeiteAktiv(int s) override { return (seiten & s) != 0; }
  void SchalterZeigen(int e, bool an) override { log.push_back("zeigen " + std::to_string(e) + (an ? " an" : " aus")); }
  int GedrueckteTaste() override { return taste; }
  void BlendFertig() override {}
  void Sanduhr() override {}
  void NormalZeiger() override {}
  bool StretchKlingt() override { return false; }
  void StretchKlingtAus() override {}
  bool StretchModus() override { return stretchModus; }
  void StretchModusAus() override { stretchModus = false; }
  void AllStop(const std::string& g) override { log.push_back("AllStop " + g); }
  void Speichern(int quelle, const std::string&) override { gespeichert = quelle; }
};

class EffekteinheitTest : public testing::Test {
 protected:
  // RWaveLaeuft answers -1 (playing until stopped) and is kept out of engine.log, so log checks
  // see commands only. Every effect fader starts at 16384 and every matrix fader at 1000. Sample 5
  // lies in container A at offset 4000 with 8000 bytes, 6 is an own file, and 7 has a place no
  // container has.
  EffekteinheitTest() : einheit({engine, objekte, katalog, container, seite}) {
    // The engine's sound plays until it is stopped (a loop); asking is not a command.
    engine.Antwort<&Engine::RWaveLaeuft>(-1);
    engine.quiet = {"RWaveLaeuft"};
    for (const Effektparameter& p : kEffektParameter) {
      objekte[p.effektRegler].Wert = 16384;
      if (p.matrixRegler) objekte[p.matrixRegler].Wert = 1000;
    }
    katalog.SampleOrt[5] = library::kOrtContainerA;
    katalog.SampleOffset[5] = 4000;
    katalog.SampleGroesse[5] = 8000;
    katalog.SampleName[5] = "Funky ";
    katalog.SampleName2[5] = " Loop 1 ";
    katalog.SampleOrt[6] = library::kOrtEigeneDatei;
    katalog.SampleDatei[6] = "/somewhere/own.wav";
    katalog.SampleName[6] = "Own";
    katalog.SampleOrt[7] = 7;  // a place no container has
    katalog.SampleName[7] = "Odd";
  }
  // The effect commands sent so far as name and value, in the order they were sent.
  Befehle Effekte() {
    Befehle b;
    for (const auto& [name, wert] : engine.Aufrufe<&Engine::REffekt>()) b.emplace_back(name, wert);
    return b;
  }

  test::TestEngine engine;
  pages::Objekte objekte;
  library::Katalog katalog;
  library::Containerdateien container;
  Seite seite;
  Effekteinheit einheit;
};

// A fader's value is sent as 32767 minus its position: 32767 gives 0, 10000 gives 22767, and 40000
// would give a negative value, which is sent as 0. When its section is off, the section's switch
// (355, 666) is set, drawn and sent before the parameter.
TEST_F(EffekteinheitTest, AParameterOfASwitchedOffSectionSwitchesItOnFirst) {
  einheit.ReglerBewegt(363, 32767);  // EchoTime to the top
  EXPECT_EQ(Effekte(), (Befehle{{"EchoLed", 1}, {"EchoTime", 0}}));
  EXPECT_EQ(objekte[355].Wert, 1);
  EXPECT_EQ(seite.log, std::vector<std::string>{"zeigen 355 an"});
  engine.Vergessen();
  einheit.ReglerBewegt(364, 10000);
  EXPECT_EQ(Effekte(), (Befehle{{"FeedBack", 22767}})) << "a section already on gets only the parameter";
  engine.Vergessen();
  einheit.ReglerBewegt(698, 40000);  // the matrix page's volume, beyond the travel
  EXPECT_EQ(Effekte(), (Befehle{{"VolLed", 1}, {"SampleVolume", 0}}));
  EXPECT_EQ(objekte[666].Wert, 1);
}

// On the matrix page the faders at 1000 are sent as 31767 in 16 commands, with robot off and
// LoopMode 1 although the loop switch is 0. On the effect page there are 18 commands, faders at
// 16384 give 16383, robot is on and LoopMode follows the switch (0).
TEST_F(EffekteinheitTest, TheMatrixPageSendsItsTenFadersWithoutRobotAndAlwaysLooping) {
  seite.seiten = pages::Matrix;
  objekte[356].Wert = 1;
  objekte[kLoopSchalter].Wert = 0;
  objekte[663].Wert = 1;
  einheit.SetSFXRegler();
  Befehle b = Effekte();
  ASSERT_EQ(b.size(), 16u);
  EXPECT_EQ(b[0], (std::pair<std::string, int32_t>{"CutOff", 31767}));
  EXPECT_EQ(b[9], (std::pair<std::string, int32_t>{"SampleVolume", 31767}));
  EXPECT_EQ(b[10], (std::pair<std::string, int32_t>{"FilterLed", 1}));
  EXPECT_EQ(b[12], (std::pair<std::string, int32_t>{"DistortionLed", 0}));
  EXPECT_EQ(b[14], (std::pair<std::string, int32_t>{"RoboLed", 0}));
  EXPECT_EQ(b[15], (std::pair<std::string, int32_t>{"LoopMode", 1}));

  seite.seiten = pages::Effect;
  engine.Vergessen();
  einheit.SetSFXRegler();
  b = Effekte();
  ASSERT_EQ(b.size(), 18u);
  EXPECT_EQ(b[7], (std::pair<std::string, int32_t>{"RobotColor", 16383}));
  EXPECT_EQ(b[14], (std::pair<std::string, int32_t>{"RoboLed", 1}));
  EXPECT_EQ(b[17], (std::pair<std::string, int32_t>{"LoopMode", 0}));
}

// The first line "Funky " and second line " Loop 1 " become "Funky   Loop 1": inner blanks stay,
// the trailing one goes. Playing "neu" loads by the sample's place (mode 0, container A's handle,
// offset 4000, 8000 bytes) and first sends the key noted earlier.
TEST_F(EffekteinheitTest, PlayingLoadsByLocationRetunesALoopAndStopsOnlyWhatPlays) {
  // No sample chosen: only the key is noted.
  seite.taste = 15;
  einheit.EffektPlay("alt");
  EXPECT_EQ(einheit.EffektTaste, 15);
  EXPECT_TRUE(engine.log.empty());
  // Stopping with "effekt" while nothing plays leaves the engine alone.
  einheit.Effektstop("effekt");
  EXPECT_TRUE(engine.log.empty());

  einheit.EffektSampleSetzen(5);
  EXPECT_EQ(einheit.EffektName, "Funky   Loop 1");
  einheit.EffektPlay("neu");
  ASSERT_EQ(engine.Aufrufe<&Engine::RWaveLaden>().size(), 1u);
  auto [datei, modus, handle, offset, groesse] = engine.Aufrufe<&Engine::RWaveLaden>()[0];
  EXPECT_EQ(modus, 0);
  EXPECT_EQ(handle, container.FuerOrt(library::kOrtContainerA));
  EXPECT_EQ(offset, 4000);
  EXPECT_EQ(groesse, 8000);
  EXPECT_EQ(Effekte().front(), (std::pair<std::string, int32_t>{"Taste", 15}));
  EXPECT_TRUE(einheit.EffektSpielt());

  // With the loop switch on and the sound playing, another key only retunes it.
  objekte[kLoopSchalter].Wert = 1;
  einheit.EffektSchalter(kLoopSchalter);
  engine.Vergessen();
  seite.taste = 20;
  einheit.EffektPlay("alt");
  // Only REffekt appears because the RWaveLaeuft queries are kept out of the log.
  EXPECT_EQ(engine.log, std::vector<std::string>{"REffekt"});
  EXPECT_EQ(Effekte(), (Befehle{{"Taste", 20}}));

  // Loop off stops the sound; playing again without the loop restarts it ("123").
  objekte[kLoopSchalter].Wert = 0;
  einheit.EffektSchalter(kLoopSchalter);
  EXPECT_FALSE(einheit.EffektSpielt());
  einheit.EffektPlay("alt");
  einheit.EffektPlay("alt");
  // Playing without the loop loads again with mode 123.
  EXPECT_EQ(std::get<1>(engine.Aufrufe<&Engine::RWaveLaden>().back()), 123);

  // An own file by its path; a place outside the table loads nothing.
  engine.Vergessen();
  einheit.LadeEffekt(6);
  EXPECT_EQ(std::get<0>(engine.Aufrufe<&Engine::RWaveLaden>().at(0)), "/somewhere/own.wav");
  einheit.LadeEffekt(7);
  einheit.LadeEffekt(40000);
  EXPECT_EQ(engine.Aufrufe<&Engine::RWaveLaden>().size(), 1u);
}

// Once RWaveLaeuft answers 0 the sound counts as ended, so switching the loop on loads it again
// (one RWaveLaden) and ends with LoopMode 1.
TEST_F(EffekteinheitTest, ASoundThatEndedIsStartedAgainByTheLoopSwitch) {
  einheit.EffektSampleSetzen(5);
  einheit.EffektPlay("neu");
  engine.Antwort<&Engine::RWaveLaeuft>(0);  // played once, it has ended
  EXPECT_FALSE(einheit.EffektSpielt());
  engine.Vergessen();
  objekte[kLoopSchalter].Wert = 1;
  einheit.EffektSchalter(kLoopSchalter);
  EXPECT_EQ(engine.Aufrufe<&Engine::RWaveLaden>().size(), 1u) << "loaded and started, not only retuned";
  const Befehle b = Effekte();
  EXPECT_EQ(b.back(), (std::pair<std::string, int32_t>{"LoopMode", 1}));
}

// A sample chosen while another page is shown is not loaded by an "alt" play on the effect page;
// only "neu" loads it. Storing calls AllStop "Normal" first and then hands sample 5 to Speichern.
TEST_F(EffekteinheitTest, ADropBesideTheEffectPageWaitsForTheNewSampleToPlay) {
  seite.seiten = pages::Hauptbild;
  einheit.EffektSampleSetzen(5);
  // The page's activation replays the chosen sample: nothing yet.
  seite.seiten = pages::Effect;
  EXPECT_TRUE(einheit.EffektSampleGewaehlt());
  einheit.EffektPlay("alt");
  EXPECT_TRUE(engine.Aufrufe<&Engine::RWaveLaden>().empty());
  einheit.EffektPlay("neu");
  EXPECT_EQ(engine.Aufrufe<&Engine::RWaveLaden>().size(), 1u);
  EXPECT_EQ(einheit.EffektSampleNr, 5);
  // The store stops playback first, then stores the chosen sample.
  einheit.EffektSpeichern();
  EXPECT_EQ(seite.log.back(), "AllStop Normal");
  EXPECT_EQ(seite.gespeichert, 5);
}

// ---- The store ---------------------------------------------------------------------------

class Ablage : public Speicherseite {
 public:
  // Each fixture gets a fresh home as working folder; `mix` is empty, so there is no mix name
  // unless a test sets one.
  std::string mix, ordner = test::FreshHome();
  library::Katalog& katalog;
  library::Gruppenordnung ordnung;
  std::vector<std::string> log;
  // Registrieren hands out sample numbers upward from here, so the first store registers 10200.
  int naechster = 10200;
  explicit Ablage(library::Katalog& k) : katalog(k) {}
  void Sanduhr() override {}
  void NormalZeiger() override {}
  std::string Mixdateiname() override { return mix; }
  std::string Arbeitsordner() override { return ordner; }
  const library::Gruppenordnung* Ordnung() override { return &ordnung; }
  void NeuesSampleZeigen(int s, int knopf) override { log.push_back("zeigen " + std::to_string(s) + " " + std::to_string(knopf)); }
  void Aufnahme(const std::string& p, const std::string& n, const std::string& n2) override {
    log.push_back("aufnahme " + p + " " + n + " " + n2);
  }
  bool KonvertierungLaeuft() override { return false; }
  void Gruppenknopf(int) override {}
  void Meldung(const std::string& t, int titel) override { log.push_back("meldung " + std::to_string(titel)); }
  std::string Text(int n) override { return "T" + std::to_string(n); }
  // Writes the new sample into the catalogue as an own file with its names and group, so later
  // stores count it when numbering.
  int Registrieren(const std::string& pfad, const std::string& n, const std::string& n2, int herkunft, int gruppe) override {
    const int s = naechster++;
    katalog.SampleOrt[static_cast<size_t>(s)] = library::kOrtEigeneDatei;
    katalog.SampleName[static_cast<size_t>(s)] = n;
    katalog.SampleName2[static_cast<size_t>(s)] = n2;
    katalog.SampleGruppe[static_cast<size_t>(s)] = static_cast<int16_t>(gruppe);
    // The new sample joins its group's block in the list.
    ordnung.Anzeigeliste[1] = static_cast<int16_t>(s);
    log.push_back("registriert " + pfad + " | " + n + " | " + n2 + " | " + std::to_string(herkunft));
    return s;
  }
};

class SpeicherTest : public testing::Test {
 protected:
  // Sample 5 belongs to group 1, and Blockende is filled so that block 1 spans one place.
  SpeicherTest() : ablage(katalog), speicher(engine, katalog, ablage) {
    katalog.SampleOrt[5] = library::kOrtContainerA;
    katalog.SampleName[5] = "Funky";
    katalog.SampleName2[5] = "Loop 1";
    katalog.SampleGruppe[5] = 1;
    // Block 1 (the loops) holds one place.
    ablage.ordnung.Blockende.fill(1);
    ablage.ordnung.Blockende[0] = 0;
    // The engine writes what it is asked to write.
    engine.Antwort<&Engine::REffekt>([this](const std::string& name, int32_t wert) {
      // Effect value -123 is the write command: the responder creates the named file and answers
      // -1 on success, or 0 when `schreibt` is false or the file cannot be opened. Every other
      // command answers 0.
      if (wert != -123) return 0;
      std::ofstream datei(name);
      return schreibt && datei ? -1 : 0;
    });
  }
  test::TestEngine engine;
  library::Katalog katalog;
  Ablage ablage;
  Speicher speicher;
  bool schreibt = true;
};

// "Beat.mix" gives the base "Beat" in EFFECSAV, numbered .001 then .002. "Effekt" and "effekt"
// share one count, the second line gets "-FX n", the source 5 is passed on, and the new sample is
// shown with button 45.
TEST_F(SpeicherTest, TheMixNameGivesTheBaseAndTheSecondLineCountsRendersOfOneSample) {
  ablage.mix = "Beat.mix";
  speicher.TimeEffektSave("Effekt", 5, "Funky Loop 1");
  EXPECT_EQ(speicher.RenderPfad, ablage.ordner + "EFFECSAV/Beat.001.wav");
  EXPECT_EQ(speicher.RenderName, "Beat.001");
  ASSERT_GE(ablage.log.size(), 2u);
  EXPECT_EQ(ablage.log[0], "registriert " + speicher.RenderPfad + " | Funky | Loop 1-FX 1 | 5");
  EXPECT_EQ(ablage.log[1], "zeigen 10200 45");
  EXPECT_EQ(engine.Aufrufe<&Engine::REffekt>().front(), (std::tuple<std::string, int32_t>{"StretchMode", 0}));
  speicher.TimeEffektSave("effekt", 5, "Funky Loop 1");
  EXPECT_EQ(speicher.RenderName, "Beat.002");
  EXPECT_EQ(ablage.log[2], "registriert " + speicher.RenderPfad + " | Funky | Loop 1-FX 2 | 5");
}

// "record 7" counts despite its case and "Record 9 before" does not, so records go on at 8 and
// synths at 3. Effect numbers continue from the highest "-FX" of any sample: Bass's FX 4 makes the
// next one FX 5.
TEST_F(SpeicherTest, EachKindIsNumberedOnFromTheHighestInTheLibraryAndNamedWithoutAPath) {
  // What an earlier run left: numbers with gaps, one sound renamed by the user, and an effect
  // store of another sample. Each kind counts on from its own highest.
  auto sample = [&](int n, const std::string& a, const std::string& b) {
    const auto i = static_cast<size_t>(n);
    katalog.SampleOrt[i] = library::kOrtEigeneDatei;
    katalog.SampleName[i] = a;
    katalog.SampleName2[i] = b;
  };
  struct Fall {
    const char* modus;
    const char* name;   // first line
    const char* name2;  // second line
  };
  const Fall leer[] = {{"record", "Record 1", ""}, {"hyper", "Synth 1", ""}, {"effekt", "Funky", "Loop 1-FX 1"}};
  const Fall weiter[] = {{"record", "Record 8", ""}, {"hyper", "Synth 3", ""}, {"effekt", "Funky", "Loop 1-FX 5"}};
  for (bool frueher : {false, true}) {
    SCOPED_TRACE(frueher ? "after an earlier run" : "an empty library");
    if (frueher) {
      sample(10300, "Record 2", "");
      sample(10301, "record 7", "");
      sample(10302, "Synth 2", "");
      sample(10303, "Bass", "Deep-FX 4");
      sample(10304, "My take", "Record 9 before");  // renamed: no longer counts
    }
    for (const Fall& f : frueher ? weiter : leer) {
      SCOPED_TRACE(f.modus);
      ablage.log.clear();
      speicher.TimeEffektSave(f.modus, 5, "Funky Loop 1");
      ASSERT_FALSE(ablage.log.empty());
      const std::string l = ablage.log[0];
      if (std::string(f.modus) == "record") {
        EXPECT_EQ(l, "aufnahme " + speicher.RenderPfad + " " + f.name + " " + f.name2);
        // The recorder registers its take when it stops; here at once.
        ablage.Registrieren(speicher.RenderPfad, f.name, f.name2, 0, 10);
      } else {
        // Compares the two names between the first " | " and the last " | ", leaving out path and
        // source.
        EXPECT_EQ(l.substr(l.find(" | ")), std::string(" | ") + f.name + " | " + f.name2 + l.substr(l.rfind(" | ")));
      }
      EXPECT_EQ(l.find(ablage.ordner, l.find(" | ")), std::string::npos) << "no folder in the names: " << l;
    }
  }
}

// With Aufnahmezustand 1 only the name "hyper001" is chosen and nothing is registered; "HYPER"
// then shares the count, getting hyper002, and is registered as "Synth 1" with source 0.
TEST_F(SpeicherTest, WithoutAMixNameTheStemIsCountedAndNoNameIsTakenTwice) {
  // The generator's first phase only chooses the name and tells the engine to record.
  speicher.Aufnahmezustand = 1;
  speicher.TimeEffektSave("hyper", 0);
  EXPECT_EQ(speicher.RenderName, "hyper001");
  EXPECT_EQ(speicher.RenderPfad, ablage.ordner + "HYPERSAV/hyper001.wav");
  EXPECT_TRUE(ablage.log.empty());
  speicher.Aufnahmezustand = 0;
  speicher.TimeEffektSave("HYPER", 0);
  EXPECT_EQ(speicher.RenderName, "hyper002");
  EXPECT_EQ(ablage.log.at(0), "registriert " + speicher.RenderPfad + " | Synth 1 |  | 0");
}

// With effect001 to effect1201 all taken, the name grows to four digits, effect1202, and the
// existing file keeps its content.
TEST_F(SpeicherTest, PastTwelveHundredTheCountGoesOnAndNeverOverwrites) {
  const std::string ordner = ablage.ordner + "EFFECSAV/";
  std::filesystem::create_directories(ordner);
  for (int n = 1; n <= 1201; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "effect%03d.wav", n);
    std::ofstream(ordner + name) << "taken";
  }
  speicher.TimeEffektSave("effekt", 5, "Funky Loop 1");
  EXPECT_EQ(speicher.RenderName, "effect1202");
  std::ifstream alt(ordner + "effect1201.wav");
  std::string inhalt;
  alt >> inhalt;
  EXPECT_EQ(inhalt, "taken");
}

// An empty name or source 0 stores nothing; the engine only gets the two StretchMode commands. A
// failed write gives message 270 and no registration. A source with an empty slot chooses no file
// and creates no TIMESAV folder.
TEST_F(SpeicherTest, NothingIsStoredWithoutANameAndAFailedWriteIsNotRegistered) {
  speicher.TimeEffektSave("effekt", 5, "");
  speicher.TimeEffektSave("effekt", 0, "Funky");
  EXPECT_TRUE(ablage.log.empty());
  EXPECT_EQ(engine.log, (std::vector<std::string>{"REffekt", "REffekt"})) << "only the stretch mode";
  schreibt = false;
  speicher.TimeEffektSave("effekt", 5, "Funky Loop 1");
  EXPECT_EQ(ablage.log, std::vector<std::string>{"meldung 270"});
  // A source whose slot was cleared, as an import's original after its conversion, is gone.
  schreibt = true;
  ablage.log.clear();
  const std::string vorher = speicher.RenderPfad;
  katalog.SampleOrt[5] = library::kOrtLeer;
  speicher.TimeEffektSave("time", 5);
  speicher.TimeEffektSave("effekt", 5, "Funky Loop 1");
  EXPECT_TRUE(ablage.log.empty());
  EXPECT_EQ(speicher.RenderPfad, vorher) << "no file is chosen";
  EXPECT_FALSE(std::filesystem::exists(ablage.ordner + "TIMESAV")) << "nor written";
}

// A two-character mix name counts as none, so the recorder gets RECSAV/record001.wav, "Record 1"
// and an empty second line.
TEST_F(SpeicherTest, TheRecorderGetsItsFileAndNames) {
  ablage.mix = "ab";  // two characters: no mix name
  speicher.TimeEffektSave("record", 0);
  ASSERT_EQ(ablage.log.size(), 1u);
  EXPECT_EQ(ablage.log[0], "aufnahme " + ablage.ordner + "RECSAV/record001.wav Record 1 ");
}

}  // namespace
}  // namespace zelo::tools
