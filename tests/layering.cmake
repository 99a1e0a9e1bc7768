# Each library sees only its own layer's headers and those below it: an include that runs up a
# layer must fail to compile. One probe per step up, each a one-line source built against the
# lower library only when its test runs; the test passes when the compiler says that it cannot
# find the header of the layer above (and fails on any other outcome, a build that succeeds
# among them). A last probe, the same include from the layer that owns the header, must build,
# so that the failures are known to come from the layering and not from the probe itself.
# The game's layers never include a backend's folder, what the backends share includes none of
# them, and a backend never includes another backend: the window's library sees no header of the
# headless driver's and the other way round.
set(LAYERING_PROBES
  "toly_media|art/glyphs.hpp|fails"
  "toly_art|activities/activities.hpp|fails"
  "toly_activities|app/menu.hpp|fails"
  "toly_activities|platform/headless/headless_platform.hpp|fails"
  "toly_app|platform/sdl/window.hpp|fails"
  "toly_app|platform/voice/voice.hpp|fails"
  "toly_app|platform/common/game_keys.hpp|fails"
  "toly_picture|app/menu.hpp|fails"
  "toly_picture|platform/voice/speech_mixer.hpp|fails"
  "toly_voice|platform/headless/key_script.hpp|fails"
  "toly_journal|platform/voice/voice.hpp|fails"
  "toly_headless|platform/sdl/window.hpp|fails"
  "toly_sdl|platform/headless/headless_platform.hpp|fails"
  "toly_app|app/menu.hpp|builds"
  "toly_headless|platform/voice/speech_mixer.hpp|builds"
  "toly_sdl|platform/common/game_keys.hpp|builds")
set(LAYERING_MISSING "No such file or directory|file not found")
set(probe_number 0)
foreach(probe ${LAYERING_PROBES})
  string(REPLACE "|" ";" fields "${probe}")
  list(GET fields 0 library)
  list(GET fields 1 header)
  list(GET fields 2 outcome)
  # A build without the window has no window library to probe.
  if(NOT TARGET ${library})
    continue()
  endif()
  math(EXPR probe_number "${probe_number} + 1")
  set(target layering_probe_${probe_number})
  set(source ${CMAKE_CURRENT_BINARY_DIR}/layering/${target}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "#include \"${header}\"\n")
  add_library(${target} OBJECT EXCLUDE_FROM_ALL ${source})
  target_link_libraries(${target} PRIVATE ${library})
  string(REGEX REPLACE "^toly_" "" layer "${library}")
  # The folder of the header: "platform/sdl/window.hpp" is in platform_sdl.
  get_filename_component(header_layer "${header}" DIRECTORY)
  string(REPLACE "/" "_" header_layer "${header_layer}")
  if(outcome STREQUAL "fails")
    set(name "Layering.${layer}CannotInclude_${header_layer}")
  elseif(header_layer STREQUAL layer)
    set(name "Layering.${layer}IncludesItsOwn_${header_layer}")
  else()
    set(name "Layering.${layer}CanInclude_${header_layer}")
  endif()
  add_test(NAME ${name}
           COMMAND ${CMAKE_COMMAND} --build ${PROJECT_BINARY_DIR} --target ${target})
  # The probes build in the one build tree: one at a time.
  set_tests_properties(${name} PROPERTIES RESOURCE_LOCK toly_build_tree)
  if(outcome STREQUAL "fails")
    string(REPLACE "." "\\." header_pattern "${header}")
    set_tests_properties(${name} PROPERTIES
      PASS_REGULAR_EXPRESSION "${header_pattern}['\"]?:? (${LAYERING_MISSING})")
  endif()
endforeach()
