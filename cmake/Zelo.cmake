# Shared build rules of every Zelo subsystem.

include(${CMAKE_CURRENT_LIST_DIR}/Layers.cmake)

add_library(zelo_warnings INTERFACE)
target_compile_options(zelo_warnings INTERFACE -Wall -Wextra -Wno-unused-parameter)
# g++ 12 reports false overlaps inside std::string's own operator+ at -O2 (a known compiler fault).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(zelo_warnings INTERFACE -Wno-restrict)
endif()
if(ZELO_WERROR)
  target_compile_options(zelo_warnings INTERFACE -Werror)
endif()
# The stricter set: a shadowed name or a silently narrowed value is a fault waiting to happen in
# code full of 16-bit fields. Clang's -Wconversion also reports every signed/unsigned mix, which
# this code does on purpose everywhere (docs/build.md), so clang gets g++'s narrower meaning.
set(ZELO_STRICT_WARNINGS -Wshadow -Wconversion)
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  list(APPEND ZELO_STRICT_WARNINGS -Wno-sign-conversion)
endif()
if(ZELO_BUILD_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
endif()
if(ZELO_SANITIZE)
  # -O1 keeps every check and the stack traces while the program runs several times faster than
  # unoptimised, which the scenarios that play in real time need on a slow machine.
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined -O1)
  add_link_options(-fsanitize=address,undefined)
endif()

# zelo_library(<name> SOURCES ... [DEPS ...]) makes the library zelo_<name> with the alias zelo::<name>.
function(zelo_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(zelo_${name} STATIC ${ARG_SOURCES})
  add_library(zelo::${name} ALIAS zelo_${name})
  target_include_directories(zelo_${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(zelo_${name} PUBLIC ${ARG_DEPS} PRIVATE zelo_warnings)
  set_property(GLOBAL APPEND PROPERTY ZELO_LIBRARIES zelo_${name})
endfunction()

# zelo_tests(<name> SOURCES ... [DEPS ...]) makes the test program zelo_<name>_tests and registers its cases.
function(zelo_tests name)
  if(NOT ZELO_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  if(NOT ARG_SOURCES)
    return()
  endif()
  add_executable(zelo_${name}_tests ${ARG_SOURCES})
  target_link_libraries(zelo_${name}_tests PRIVATE ${ARG_DEPS} zelo::testsupport GTest::gtest GTest::gmock
                        zelo_warnings)
  # The test main sets the video and audio drivers, the medium and the leak suppressions itself.
  gtest_discover_tests(zelo_${name}_tests DISCOVERY_TIMEOUT 60)
endfunction()

# zelo_static_libraries(<out> [EXCEPT name...]) lists the subsystem libraries made so far, for
# programs (benchmarks, fuzz targets) that may use any of them.
function(zelo_static_libraries out)
  cmake_parse_arguments(ARG "" "" "EXCEPT" ${ARGN})
  get_property(made GLOBAL PROPERTY ZELO_LIBRARIES)
  set(libs)
  foreach(lib IN LISTS made)
    string(REGEX REPLACE "^zelo_" "" name ${lib})
    if(NOT name IN_LIST ARG_EXCEPT)
      list(APPEND libs ${lib})
    endif()
  endforeach()
  set(${out} ${libs} PARENT_SCOPE)
endfunction()

# zelo_strict_warnings(<folder>...) adds the stricter set to every target of those top-level
# folders (and the folders inside them, such as library/ui) that takes the common warnings.
# Call it once all folders are added.
function(zelo_strict_warnings)
  # Only the folders this build has added: bench, fuzz and the tests are optional.
  get_property(added DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTY SUBDIRECTORIES)
  foreach(folder IN LISTS ARGN)
    if(NOT ${CMAKE_SOURCE_DIR}/${folder} IN_LIST added)
      continue()
    endif()
    set(dirs ${CMAKE_SOURCE_DIR}/${folder})
    while(dirs)
      list(POP_FRONT dirs dir)
      get_property(inner DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
      list(APPEND dirs ${inner})
      get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
      foreach(target IN LISTS targets)
        get_target_property(links ${target} LINK_LIBRARIES)
        if(links AND "zelo_warnings" IN_LIST links)
          target_compile_options(${target} PRIVATE ${ZELO_STRICT_WARNINGS})
        endif()
      endforeach()
    endwhile()
  endforeach()
endfunction()
