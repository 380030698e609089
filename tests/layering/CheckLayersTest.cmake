# The layer check on small trees: each case writes one file with one include into a fresh tree
# and expects the check to pass or to fail naming the line.
#   cmake -DCHECK=<CheckLayers.cmake> -DORDER=<layers.txt> -DWORK=<scratch folder> -P CheckLayersTest.cmake
cmake_minimum_required(VERSION 3.25)

# expectation|file|include|what the report says (for failures)
set(cases
  "fail|text/Leser.cpp|pages/Objekte.h|lies in a layer above it"
  "fail|platform/audio/MixEngine.h|platform/engine/ZeloEngine.h|lies in a layer above it"
  "fail|platform/Engine.h|platform/audio/Mixer.h|lies in a layer above it"
  "fail|library/Zubs.cpp|library/ui/Soundgruppen.h|lies in a layer above it"
  "fail|library/Zubs.cpp|dialogs/Menuefenster.h|lies in a layer above it"
  "fail|library/Katalog.h|pages/Objekte.h|lies in a layer above it"
  "fail|mixer/Kanaele.cpp|arrangement/Spuren.h|lies in a layer above it"
  "fail|config/Ordner.cpp|tests/support/TestEnv.h|only tests and programs include test code"
  "fail|library/ui/Soundgruppen.cpp|pages/tests/Seitenwelt.h|only tests and programs include test code"
  "fail|extra/Neu.cpp|platform/Files.h|has no place in"
  "fail|library/tests/ZubsTest.cpp|mixer/Kanaele.h|lies in a layer above it"
  "pass|pages/Elementtexte.cpp|text/Leser.h|"
  "pass|arrangement/Mixdatei.cpp|mixer/Kanaele.h|"
  "pass|platform/engine/ZeloEngine.h|platform/audio/EngineOptions.h|"
  "pass|platform/tests/AudioMixTest.cpp|platform/engine/ZeloEngine.h|"
  "pass|platform/tests/AudioMixTest.cpp|tests/support/TestEngine.h|"
  "pass|library/ui/tests/ListenAnsichtTest.cpp|pages/tests/Seitenwelt.h|"
  "pass|content/sound/SoundKit.cpp|library/KatalogDateien.h|"
  "pass|library/ui/ListenAnsicht.cpp|pages/Seitensteuerung.h|"
  "pass|bench/playback_update.cpp|tests/support/TestEngine.h|"
  "pass|text/Texte.cpp|SDL.h|"
)

set(failures)
set(n 0)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 expect)
  list(GET parts 1 file)
  list(GET parts 2 include)
  set(say "")
  list(LENGTH parts count)
  if(count GREATER 3)
    list(GET parts 3 say)
  endif()
  math(EXPR n "${n} + 1")
  set(root ${WORK}/case${n})
  file(REMOVE_RECURSE ${root})
  string(REGEX MATCH "^[^/]+" top "${file}")
  file(WRITE ${root}/${top}/CMakeLists.txt "")
  file(WRITE ${root}/${file} "// ${case}\n#include <string>\n  #  include \"${include}\"  // why\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${root} -DORDER=${ORDER} -P ${CHECK}
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(expect STREQUAL "pass" AND NOT result EQUAL 0)
    list(APPEND failures "${file} -> ${include} should pass:\n${out}")
  elseif(expect STREQUAL "fail")
    string(FIND "${out}" "${say}" at)
    string(FIND "${out}" "${file}" named)
    if(result EQUAL 0 OR at EQUAL -1 OR named EQUAL -1)
      list(APPEND failures "${file} -> ${include} should fail with \"${say}\" (result ${result}):\n${out}")
    endif()
  endif()
endforeach()

if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "${text}")
endif()
message(STATUS "${n} cases as expected")
