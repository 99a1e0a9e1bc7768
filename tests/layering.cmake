# Each library sees only its own layer's headers and those below it: an include that runs up a
# layer must fail to compile. One probe per step up, each a one-line source built against the
# lower library only when its test runs; the test passes when the compiler says that it cannot
# find the header of the layer above (and fails on any other outcome, a build that succeeds
# among them). A last probe, the same include from the layer that owns the header, must build,
# so that the failures are known to come from the layering and not from the probe itself.
set(LAYERING_PROBES
  "toly_media|art/glyphs.hpp|fails"
  "toly_art|activities/activities.hpp|fails"
  "toly_activities|app/menu.hpp|fails"
  "toly_app|platform/window.hpp|fails"
  "toly_picture|app/menu.hpp|fails"
  "toly_app|app/menu.hpp|builds")
set(LAYERING_MISSING "No such file or directory|file not found")
set(probe_number 0)
foreach(probe ${LAYERING_PROBES})
  string(REPLACE "|" ";" fields "${probe}")
  list(GET fields 0 library)
  list(GET fields 1 header)
  list(GET fields 2 outcome)
  math(EXPR probe_number "${probe_number} + 1")
  set(target layering_probe_${probe_number})
  set(source ${CMAKE_CURRENT_BINARY_DIR}/layering/${target}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "#include \"${header}\"\n")
  add_library(${target} OBJECT EXCLUDE_FROM_ALL ${source})
  target_link_libraries(${target} PRIVATE ${library})
  string(REGEX REPLACE "^toly_" "" layer "${library}")
  string(REGEX REPLACE "/.*" "" header_layer "${header}")
  if(outcome STREQUAL "fails")
    set(name "Layering.${layer}CannotInclude_${header_layer}")
  else()
    set(name "Layering.${layer}IncludesItsOwn_${header_layer}")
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
