# The include check on small trees with planted faults (tests/fixtures/layers): each tree must
# give exactly the faults listed, and the clean one none.
#   cmake -DSOURCE=<source tree> -P tests/LayersTest.cmake
set(check ${SOURCE}/cmake/CheckLayers.cmake)
set(trees ${SOURCE}/tests/fixtures/layers)

set(expected_clean "")
set(expected_upward
  "low/A.h:3: includes \"high/H.h\": low -> high: runs back up a layer")
set(expected_cycle
  "low/L.h:2: includes \"mid/M.h\": low -> mid: runs back up a layer"
  "mid/M.h:3: includes \"high/H.h\": mid -> high: runs back up a layer"
  "include cycle between folders: low -> mid -> high -> low (low/L.h:2, mid/M.h:3, high/H.h:2)")
set(expected_above
  "low/ui/X.cpp: a ui/ or qt/ folder the layer order in ${trees}/ARCHITECTURE.md does not name"
  "mid/M.cpp:2: includes \"high/ui/W.h\": mid -> high/ui: the core includes high/ui"
  "tool/T.cpp:2: includes \"high/ui/W.h\": tool -> high/ui: tool may include only low high")

set(failed FALSE)
foreach(tree IN ITEMS clean upward cycle above)
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${trees}/${tree} -DDOC=${trees}/ARCHITECTURE.md -P ${check}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  # The faults are the lines before CMake's closing error.
  string(REGEX REPLACE "CMake Error.*" "" faults "${err}")
  string(STRIP "${faults}" faults)
  string(REPLACE "\n" ";" faults "${faults}")
  if(NOT "${faults}" STREQUAL "${expected_${tree}}")
    string(REPLACE ";" "\n  " want "${expected_${tree}}")
    string(REPLACE ";" "\n  " got "${faults}")
    message(NOTICE "${tree}: expected\n  ${want}\ngot\n  ${got}")
    set(failed TRUE)
  endif()
  if(expected_${tree} AND rc EQUAL 0)
    message(NOTICE "${tree}: the check passed a tree with faults")
    set(failed TRUE)
  elseif(NOT expected_${tree} AND NOT rc EQUAL 0)
    message(NOTICE "${tree}: the check refused a clean tree:\n${err}")
    set(failed TRUE)
  endif()
endforeach()
if(failed)
  message(FATAL_ERROR "the include check misjudged a fixture tree")
endif()
