# The layer check catches an include planted against the direction of use, or one that
# closes a cycle inside a folder: each case copies the folders of ROOT into a scratch tree,
# plants one include in one file, and expects the check to fail naming that file. Run as `cmake -DROOT=<tree> -DSCRATCH=<dir> -P ...`.

set(cases
  "plant/Damage.h|#include \"operator/Keys.h\""
  "common/Random.h|#include \"plant/PlantState.h\""
  "screen/Gauges.h|#include \"alarms/Annunciator.h\""
  "viewer/Pager.h|#include \"common/Random.h\""
  "evaluator/Verdict.h|#include \"screen/MessageLine.h\""
  "alarms/AlarmSounds.cpp|#include <unistd.h>"
  "simulator/Cycle.cpp|#include <chrono>"
  "plant/Damage.cpp|#include <random>"
  "evaluator/Verdict.cpp|#include <ctime>"
  "journal/Journal.cpp|#include \"simulator/RunJournal.h\""
  "exercise/Snapshot.cpp|#include \"operator/Keys.h\""
  "simulator/Headless.cpp|#include \"simulator/Launch.h\""
  "journal/Journal.h|#include \"journal/JournalPlatform.h\""
  "operator/EditLine.h|#include \"operator/SetPoints.h\""
  "grading/Grade.h|#include \"plant/PlantState.h\""
  "evaluator/Verdict.cpp|#include <sqlite3.h>"
  "trainees/Schema.cpp|#include \"evaluator/Verdict.h\"")

set(check "${CMAKE_CURRENT_LIST_DIR}/check_layers.cmake")
foreach(case ${cases})
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 file)
  list(GET parts 1 include)
  file(REMOVE_RECURSE "${SCRATCH}")
  foreach(folder platform common session plant grading screen alarms operator journal exercise trainees simulator evaluator viewer instructor apps)
    file(COPY "${ROOT}/${folder}" DESTINATION "${SCRATCH}")
  endforeach()
  if(NOT EXISTS "${SCRATCH}/${file}")
    message(FATAL_ERROR "the case's file ${file} is not in the tree")
  endif()
  file(APPEND "${SCRATCH}/${file}" "\n${include}\n")
  execute_process(COMMAND "${CMAKE_COMMAND}" -DROOT=${SCRATCH} -P "${check}"
                  RESULT_VARIABLE result ERROR_VARIABLE output OUTPUT_QUIET)
  if(result EQUAL 0)
    message(FATAL_ERROR "the check passed with ${include} planted in ${file}")
  endif()
  string(FIND "${output}" "${file}:" named)
  if(named EQUAL -1)
    message(FATAL_ERROR "the check failed without naming ${file}:\n${output}")
  endif()
endforeach()
file(REMOVE_RECURSE "${SCRATCH}")
message(STATUS "Every planted include was caught")
