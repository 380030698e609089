// The element table's share of "pkonst" and the language file: names and help texts land on
// the elements they name, and numbers outside the table are left alone.
#include "pages/Elementtexte.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/Dialogs.h"

namespace zelo::pages {
namespace {

TEST(Elementtexte, PkonstNamesOnlyTheElementsInTheTable) {
  auto objekte = std::make_unique<Objekte>();
  text::Konstanten k;
  platform::ScriptedDialogs d;
  PkonstLesen("Play\r\n37\r\nLast\r\n860\r\nFar\r\n861\r\nBelow\r\n-1\r\nPLAY\r\n99\r\n", k, *objekte, d);
  EXPECT_EQ((*objekte)[37].Name, "Play");
  EXPECT_EQ((*objekte)[99].Name, "PLAY");
  EXPECT_EQ((*objekte)[860].Name, "Last");
  EXPECT_EQ((*objekte)[0].Name, "");
  EXPECT_EQ(k.Hoechste, 861);  // the highest number counts even where no element takes it
  EXPECT_EQ(k.Nummer("Far"), "861");
  EXPECT_TRUE(d.Shown().empty());
}

TEST(Elementtexte, HelpBlocksReachEveryElementOfThatNameWithoutCase) {
  auto objekte = std::make_unique<Objekte>();
  (*objekte)[37].Name = "H_Play";
  (*objekte)[38].Name = "h_play";
  (*objekte)[39].Name = "H_Stop";
  (*objekte)[40].Text = "kept";
  (*objekte)[40].Name = "H_Nothing";
  text::DiskMenue disk;
  SprachdateiLaden("H_PLAY (help of the play button)\r\n  Plays  \r\n  the mix  \r\nH_STOP\r\nStops\r\n", *objekte,
                   disk, false, {});
  EXPECT_EQ((*objekte)[37].Text, "Plays  \r\n  the mix");
  EXPECT_EQ((*objekte)[38].Text, (*objekte)[37].Text);
  EXPECT_EQ((*objekte)[39].Text, "Stops");
  EXPECT_EQ((*objekte)[40].Text, "kept");
}

}  // namespace
}  // namespace zelo::pages
