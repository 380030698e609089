/*
 * Holds the program's user-facing wording as three read-only tables: numbered messages in
 * TextTable, and key-only menu and dialog labels in DiskTexts and DialogTexts. Each accessor
 * builds its vector once, on the first call, and hands out a const reference. Every caller
 * therefore sees the same storage, and its string pointers refer to literals that live for the
 * whole run. Callers find an entry by scanning; DemoSong.cpp, for instance, walks TextTable for
 * index 128 to get the mix caption. Text 74's three parts sit outside the table as separate
 * constants.
 */
#pragma once
// Every text index the program uses, with its English wording and the key of its block in the
// language file. Header-only: the generator writes "e2inf" and "f_zelo2" from it and the content
// tests check that the shipped files give each index its text.

#include <string>
#include <vector>

namespace zelo::content {

// One numbered message. It holds only pointers, so copying an entry is cheap and never copies the
// wording. The pointed-to literals have static storage, so an entry stays valid wherever it is
// kept.
struct TextEntry {
  // Message number. In the table, numbers rise strictly from 1 to 285 with gaps, so no number
  // appears twice. 74, 75 and 100 are absent: their wording lives in kText74, kText75 and
  // kText100. A search for a number that is not in the table finds nothing, so the caller needs
  // its own fallback; DemoSong.cpp's caption simply stays empty in that case.
  int Index;
  // Every key in this table starts with M_, which keeps these keys apart from the DISK_ and DLG_
  // keys of the two KeyText tables.
  const char* Key;   ///< block key in "f_zelo2" and name in "e2inf"
  // Several wordings are fragments whose end spaces are part of the stored text: 48 to 50, 160 and
  // 161, 252 and 253, and 263 to 265. Entries 72 and 73 carry the placeholders %1 and %2
  // literally. Trimming or rewording these changes the spacing and the placeholders wherever the
  // pieces are put together.
  const char* Text;  ///< the wording; "\n" separates lines of the block
};

/// Text 74 carries three parts: 74 itself, then (after the markers) 100 and 75.
inline constexpr int kGeteilterText = 74;

// The function-local static is initialised on the first call only, and the language makes that
// initialisation thread-safe. Later calls return the same vector, which lives until the program
// ends. The vector is never modified after construction, so references and iterators into it stay
// valid for the whole run.
inline const std::vector<TextEntry>& TextTable() {
  // Entries are listed in ascending index order. A scan that keeps the last match, as DemoSong.cpp
  // does for 128, would pick the later of two equal indices, so adding an index a second time
  // silently shadows the earlier entry.
  static const std::vector<TextEntry> table = {
      {1, "M_MIXCHANGED", "The mix has changed since it was last saved. Continue anyway and lose the changes?"},
      {2, "M_TITLE", "Zelo"},
      {5, "M_IMPORTSHORT1", "The sound file"},
      {6, "M_IMPORTSHORT2", "is too short or holds no sound, so it cannot be added to the library."},
      {7, "M_FILEUNREADABLE", "The file could not be read completely. It may be damaged or not be a Zelo file."},
      {10, "M_EXPORTDONE", "The mix has been exported."},
      {11, "M_EXPORTDONETITLE", "Export finished"},
      {12, "M_ACTIONFAILED", "Recording is not possible: no sound input could be opened. Check that a microphone or line input is connected and switched on."},
      {13, "M_ACTIONFAILEDTITLE", "Recording not possible"},
      {14, "M_RECORDINGOVER", "The recording stopped because the input ran out or could not keep up. What was recorded so far has been kept."},
      {15, "M_RECORDINGOVERTITLE", "Recording stopped"},
      {16, "M_SETUPFULLDONE", "Zelo is installed. All sounds of the library were copied to your hard disk, so Zelo starts and plays faster from now on."},
      {17, "M_SETUPTITLE", "Zelo setup"},
      {18, "M_SETUPFULLSHORT", "Zelo is installed, but there was not enough free space to copy the whole sound library. Missing sounds are read from the medium when they are used."},
      {19, "M_SETUPFULLSHORTTITLE", "Zelo setup: disk nearly full"},
      {20, "M_SETUPMINIDONE", "Zelo is installed with the most used sounds copied to your hard disk. The others are read from the medium when they are used."},
      {21, "M_SETUPMINITITLE", "Zelo setup"},
      {22, "M_SETUPMINISHORT", "Zelo is installed, but there was not enough free space for the most used sounds. Sounds are read from the medium when they are used."},
      {23, "M_SETUPMINISHORTTITLE", "Zelo setup: disk nearly full"},
      {24, "M_ENGINESTART", "The sound output could not be started properly. Zelo may play no sound. Start Zelo anyway?"},
      {25, "M_ENGINESTARTTITLE", "Sound output"},
      {26, "M_PRECACHEFULL", "Copying the sound library:"},
      {27, "M_PRECACHEFULL2", "done"},
      {30, "M_PRECACHEMINI", "Copying the most used sounds:"},
      {31, "M_PRECACHEMINI2", "done"},
      {35, "M_SOUNDDROPPEDTITLE", "Sound output"},
      {36, "M_SOUNDDROPPED", "The sound output could not keep up and some sounds were left out. Close other programs that use the sound card and try again."},
      {37, "M_EXPORTSTOPPED", "The export was stopped before the end of the mix. The file was not completed."},
      {38, "M_EXPORTSTOPPEDTITLE", "Export stopped"},
      {48, "M_EXPORTSPACE1", "Exporting this mix needs about "},
      {49, "M_EXPORTSPACE2", " MB of free disk space, but only "},
      {50, "M_EXPORTSPACE3", " MB are free. Free some space or choose another drive."},
      {51, "M_EXPORTSPACETITLE", "Not enough disk space"},
      {54, "M_SAVEFAILED1", "The mix could not be saved as"},
      {55, "M_SAVEFAILED2", ". Check that the folder exists and that you may write to it."},
      {56, "M_SAVEFAILEDTITLE", "Saving failed"},
      {61, "M_QUIT", "Do you want to quit Zelo?"},
      {63, "M_UNINSTALLBUTTON", "Uninstall"},
      {64, "M_UNINSTALLCANCEL", "Cancel"},
      {65, "M_UNINSTALLINFO", "Uninstalling removes the sound cache, the empty folders of Zelo's working folder and the menu entry. Your own sounds and mixes stay where they are."},
      {66, "M_DELETEASK", "Delete the selected sounds?"},
      {67, "M_DELETETITLE", "Delete"},
      {70, "M_BAR", "Bar "},
      {71, "M_SETUPINFO1", "Choose the folder for Zelo's sound cache, your recordings, your own sounds and your exports."},
      {72, "M_SETUPINFO2", "A full installation copies the whole sound library (%1 MB),"},
      {73, "M_SETUPINFO3", "the sounds used most (%2 MB)."},
      {76, "M_FOLDERFAILED", "This folder could not be created:"},
      {77, "M_FOLDERFAILEDTITLE", "Zelo setup"},
      {78, "M_STARTMIX", "zelo/demo/demo.zub"},
      {79, "M_UNINSTALLDONE", "Zelo has been uninstalled. Files you made yourself were kept."},
      {80, "M_UNINSTALLDONETITLE", "Zelo uninstalled"},
      {81, "M_SETUPQUIT", "Quit"},
      {84, "M_SETUPMINI", "Minimal installation"},
      {85, "M_SETUPSTART", "Start now"},
      {86, "M_SETUPFULL", "Full installation"},
      {87, "M_SETUPFOLDER", "Working folder:"},
      {88, "M_GROUPNAME", "Zelo"},
      {89, "M_ITEMSETUP", "Zelo Setup"},
      {91, "M_ITEMHELP", "Zelo Manual"},
      {92, "M_ITEMUNINSTALL", "Uninstall Zelo"},
      {106, "M_SORTIMPORT", "Sort by import order"},
      {107, "M_SORTALPHA", "Sort by name"},
      {108, "M_SORTHARMONY", "Sort by harmony"},
      {109, "M_SAMPLENAME", "Rename..."},
      {110, "M_SAMPLEDELETE", "Delete"},
      {111, "M_INPUTHEADING", "Name of the sound"},
      {112, "M_INPUTLINE1", "First line:"},
      {113, "M_INPUTLINE2", "Second line:"},
      {114, "M_INPUTCANCEL", "Cancel"},
      {115, "M_INPUTOK", "OK"},
      {117, "M_UNINSTALLENTRY", "Remove Zelo from this computer"},
      {118, "M_UNINSTALLQUESTION", "Choose Uninstall to continue or Cancel to keep Zelo."},
      {121, "M_SORTLENGTH", "Sort by length"},
      {122, "M_NOCONTENT", "Zelo's sounds and pictures could not be found. Insert or mount the Zelo medium (or set ZELO_MEDIA to the folder that holds it) and choose Retry."},
      {123, "M_NOCONTENTTITLE", "Zelo content not found"},
      {128, "M_MIXCAPTION", "Zelo mix"},
      {140, "M_IMPORTMISSING1", "The sound file"},
      {141, "M_IMPORTMISSING2", "cannot be found. Do you want to look for it yourself?"},
      {142, "M_IMPORTMISSINGTITLE", "Sound file missing"},
      {143, "M_AUTOSAVERESTORE", "Zelo was not closed properly last time. A copy of the song you were working on was kept. Do you want to restore it?"},
      {144, "M_AUTOSAVERESTORETITLE", "Restore song"},
      {149, "M_SAMPLESYNTH", "Use in the sound generator"},
      {150, "M_ENGINEWARNING", "The sound output works with limits on this computer. Playback may stutter when many sounds play at once."},
      {151, "M_ENGINEWARNINGTITLE", "Sound output"},
      {153, "M_MIXSOUNDTITLE", "Sound of the mix"},
      {159, "M_ITEMDEMO1", "Zelo Demo: Ember"},
      {160, "M_DELETEOWN1", "Remove this sound from the library? "},
      {161, "M_DELETEOWN2", " The sound file itself is kept."},
      {162, "M_DELETEOWNTITLE", "Remove sound"},
      {163, "M_SAMPLEREMOVE", "Remove"},
      {168, "M_SETUPINFO4", "The pictures and sounds stay on the medium."},
      {169, "M_SETUPINFO5", "a minimal installation"},
      {170, "M_MIXSOUNDMISSING1", "The sound"},
      {171, "M_MIXSOUNDMISSING2", "used in this mix was not found. Its places in the mix were left empty."},
      {172, "M_LOWMEMORY", "This computer has little memory. Zelo may play fewer sounds at once."},
      {173, "M_LOWMEMORYTITLE", "Memory"},
      {174, "M_SETUPSTARTINFO", "Start now starts at once without installing; the sounds play from the medium."},
      {177, "M_TEMPO", "Tempo (BPM): "},
      {179, "M_ITEMDEMO2", "Zelo Demo: Iris"},
      {180, "M_ITEMDEMO3", "Zelo Demo: Flint"},
      {181, "M_NODIRECTX", "The fast sound output is not available. Zelo uses its simple sound output instead."},
      {182, "M_NODIRECTXTITLE", "Sound output"},
      {185, "M_HELPOK", "OK"},
      {186, "M_HELPOPEN", "Open the manual"},
      {187, "M_HELPMORE", "Credits"},
      {188, "M_HELPTIPS", "Show tips when the pointer rests on a control"},
      {189, "M_HELPQUESTION", "Zelo arranges loops: pick a sound group below, drag sounds onto the tracks and press Space to play. Open the manual for the pages, the keys and the sound tools."},
      {190, "M_HELPCAPTION", "Zelo help"},
      {191, "M_STRETCHSOURCE", "Sound tempo: 140 BPM"},
      {192, "M_STRETCHTARGET", "Target tempo: 140 BPM"},
      {193, "M_INFOTEXT", "Zelo 0.1, a loop arranger for Linux. Pictures, texts and sounds were made by the Zelo project."},
      {194, "M_TEMPODIALOG", "Tempo"},
      {195, "M_TEMPOSOURCE", "Tempo of the sound (BPM):"},
      {196, "M_TEMPOTARGET", "Target tempo (BPM):"},
      {197, "M_TEMPOOK", "OK"},
      {198, "M_TEMPOCANCEL", "Cancel"},
      {199, "M_NOEFFECTSAMPLE", "Drop a sound from the list on EFFECTS"},
      {212, "M_NOTALLOWED", "This sound can only be used on the special last track, not in the sound tools."},
      {213, "M_NOTALLOWEDTITLE", "Sound tools"},
      {217, "M_UNPACKSPACE", "There is not enough free disk space to unpack the sounds of this mix. Free some space and load the mix again."},
      {218, "M_UNPACKSPACETITLE", "Not enough disk space"},
      {219, "M_SOUNDSTART", "The sound output could not be started. Zelo runs without sound."},
      {220, "M_SOUNDSTARTTITLE", "Sound output"},
      {221, "M_CATALOGUE", "Many sounds of the library are missing from this computer. Install Zelo again to restore them."},
      {222, "M_CATALOGUETITLE", "Sound library"},
      {223, "M_RANGEDRUMS", "Drum machine sounds"},
      {224, "M_RANGEKIT1", "Drum kit 1"},
      {225, "M_RANGEKIT2", "Drum kit 2"},
      {226, "M_RANGEKIT3", "Drum kit 3"},
      {227, "M_RANGEA", "Sound collection A"},
      {228, "M_RANGEB", "Sound collection B"},
      {229, "M_RANGEC", "Sound collection C"},
      {246, "M_RANGESMISSING1", "This mix uses sounds of these collections, which are not installed:"},
      {247, "M_RANGESMISSING2", "Their places in the mix were left empty."},
      {248, "M_RANGESMISSINGTITLE", "Sounds missing"},
      {249, "M_DELETETRACK1", "Remove this sound of the special last track from the library?"},
      {250, "M_DELETETRACK2", "The sound file itself is kept."},
      {251, "M_DELETETRACKTITLE", "Remove sound"},
      {252, "M_DELETEMADE1", "Delete this sound you made? "},
      {253, "M_DELETEMADE2", " Its sound file is deleted as well."},
      {254, "M_DELETEMADETITLE", "Delete sound"},
      {255, "M_DUPLEX", "This sound card cannot play and record with full quality at the same time. The recording may sound worse than usual."},
      {256, "M_DUPLEXTITLE", "Recording"},
      {257, "M_PRELISTENMISSING1", "The sound file of"},
      {258, "M_PRELISTENMISSING2", "cannot be found, so it cannot be played."},
      {259, "M_PRELISTENMISSINGTITLE", "Sound file missing"},
      {260, "M_CONVERTTITLE", "Tempo conversion"},
      {261, "M_CONVERTSTOP", "Stop converting the selected sounds?"},
      {262, "M_CONVERTDONE", "All selected sounds have been converted. The new sounds are in the group MY SOUNDS."},
      {263, "M_CONVERTASK1", "The imported sound seems to have a tempo of "},
      {264, "M_CONVERTASK2", " BPM. Zelo's sounds play at 140 BPM. Convert it (and the other sounds of this import) from "},
      {265, "M_CONVERTASK3", " BPM to 140 BPM?"},
      {266, "M_CONVERTING", "Converting the tempo..."},
      {267, "M_CONVERTABORT", "Stop the tempo conversion of the imported sounds?"},
      {268, "M_SOUNDSAVEFAILED1", "The new sound could not be written as"},
      {269, "M_SOUNDSAVEFAILED2", ". Check that you may write to the working folder and that the disk is not full. Nothing was added to the library."},
      {270, "M_SOUNDSAVETITLE", "Store sound"},
      {280, "M_STATEDAMAGED1", "Zelo's settings file was damaged. It was kept as"},
      {281, "M_STATEDAMAGED2", ", and the sound library was read again from the medium. Your own sounds stay in their folders: import them again to see them in the library."},
      {282, "M_LIBRARYTITLE", "Zelo's sound library"},
      {283, "M_LIBRARYEMPTY", "No sounds were found for the library. The medium may be incomplete: run Zelo's setup again."},
      {284, "M_SETUPWRITEFAILED1", "Zelo could not write in this folder:"},
      {285, "M_SETUPWRITEFAILED2", "Choose a folder you may write to, on a disk with free space. Nothing was installed."},
  };
  // Text 78 and kDemoSong in DemoSong.h are two separate copies of the same path below the medium
  // root, and that header names text 78 as its source, so the two strings must be changed
  // together. Distinct keys may also share wording: 25, 35, 151, 182 and 220 all read "Sound
  // output", and only index and key tell them apart.
  return table;
}

/// The three parts of text 74 (stored at 74, 100 and 75 by the reader's part splitting).
inline const char* kText74 = "Free space on the drive:";
// The leading and trailing spaces are part of this part's wording, like those of the fragment
// texts in the table. Together with kText74 and kText75, this part is reached through its constant
// rather than by scanning TextTable, which holds none of the three.
inline const char* kText100 = " MB on drive ";
// The third part of text 74, even though it carries its own number 75. TextTable has no entry 75
// that could clash with it.
inline const char* kText75 = "Setting up Zelo...";

/// Keys of the disk menu.
struct KeyText {
  // Lookup key. DiskTexts keys start with DISK_ and DialogTexts keys with DLG_. Neither table
  // carries a number, so entries are found by key alone.
  const char* Key;
  // Points to a string literal, so, as with TextEntry, it never dangles and an entry copies
  // cheaply.
  const char* Text;
};
// Built once on the first call and returned by const reference, like TextTable. Each label ends
// with a tab followed by the shortcut text, the usual menu convention for an accelerator shown at
// the right edge. The import shortcut is Shift+I, while the other three use Ctrl.
inline const std::vector<KeyText>& DiskTexts() {
  // The four entries come in the order load, save, import, export. Keys, not positions, identify
  // them.
  static const std::vector<KeyText> t = {
      {"DISK_LOAD", "Open mix...\tCtrl+O"},
      {"DISK_SAVE", "Save mix...\tCtrl+S"},
      {"DISK_IMPORT", "Import sound (WAV, MP3)...\tShift+I"},
      {"DISK_EXPORT", "Export mix (WAV, MP3)...\tCtrl+E"},
  };
  return t;
}

/// Keys of the file dialogs. The two file filters are in exactly the forms that the MP3
/// widening rewrites.
inline const std::vector<KeyText>& DialogTexts() {
  // Filter strings take the form "description|patterns", with several patterns separated by
  // semicolons. DLG_LI_FILEFILTER offers *.zub and *.wav together, DLG_SE_FILEFILTER only *.wav,
  // and DLG_MIX_FILEFILTER only *.zub. The description repeats the patterns in parentheses, so
  // changing one side without the other puts the label and the matching out of step.
  static const std::vector<KeyText> t = {
      {"DLG_LI_FILEFILTER", "Sounds (*.zub, *.wav)|*.zub;*.wav"},
      {"DLG_SE_FILEFILTER", "Wave file (*.wav)|*.wav"},
      {"DLG_MIX_FILEFILTER", "Zelo mix (*.zub)|*.zub"},
      {"DLG_LOAD_TITLE", "Open mix"},
      {"DLG_SAVE_TITLE", "Save mix"},
      {"DLG_IMPORT_TITLE", "Import sounds"},
      {"DLG_EXPORT_TITLE", "Export mix"},
      {"DLG_FOLDER", "Folder"},
      {"DLG_FILENAME", "File name"},
      {"DLG_FILETYPE", "File type"},
      {"DLG_SONGNAME", "Song name"},
      {"DLG_COMPOSER", "Composer"},
      {"DLG_EMBED", "Save my own sounds inside the mix"},
      {"DLG_PRELISTEN", "Listen"},
      {"DLG_STOP", "Stop"},
      {"DLG_OK", "OK"},
      {"DLG_CANCEL", "Cancel"},
      {"DLG_UP", "Up"},
      {"DLG_NEWFOLDER", "New folder"},
      {"DLG_OVERWRITE", "This file already exists. Replace it?"},
      {"DLG_NOFILES", "No matching files in this folder."},
      {"DLG_NOTFOUND", "There is no such file."},
      {"DLG_NOFOLDER", "There is no such folder."},
      {"DLG_UNREADABLE", "This folder cannot be read."},
      {"DLG_PLACES", "Places"},
      {"DLG_WORKFOLDER", "Zelo folder"},
      {"DLG_HOME", "Home"},
      {"DLG_DEMOS", "Demo songs"},
      {"DLG_RECENT", "Used last"},
      {"DLG_YES", "Yes"},
      {"DLG_NO", "No"},
      {"DLG_EXPORTSIZE", "Expected size"},
  };
  // Wordings repeat across tables: OK and Cancel appear here as DLG_OK and DLG_CANCEL and also as
  // texts 114, 115, 197 and 198. Each table is looked up on its own, so editing one copy leaves
  // the others as they are.
  return t;
}

}  // namespace zelo::content
