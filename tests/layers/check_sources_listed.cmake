# Every source file in the tree is built: each .cpp of a library folder is named in that
# folder's CMakeLists.txt, each test source and end-to-end script in its folder's
# tests.cmake. Run as `cmake -DROOT=<tree> -P check_sources_listed.cmake`; it names every
# file that no list holds and fails when there is one.

if(NOT ROOT)
  message(FATAL_ERROR "ROOT is not set")
endif()

set(faults "")
# Checks that each file matching `pattern` under `folder` is named in `list_file`, by its
# path relative to the list's folder.
function(check_listed folder pattern list_file)
  set(found "")
  if(EXISTS "${ROOT}/${list_file}")
    file(READ "${ROOT}/${list_file}" found)
  endif()
  get_filename_component(list_dir "${ROOT}/${list_file}" DIRECTORY)
  file(GLOB_RECURSE sources "${ROOT}/${folder}/${pattern}")
  foreach(source ${sources})
    file(RELATIVE_PATH name "${list_dir}" "${source}")
    string(REGEX MATCH "(^|[ \t\n(])${name}([ \t\n)]|$)" hit "${found}")
    if(NOT hit)
      file(RELATIVE_PATH shown "${ROOT}" "${source}")
      list(APPEND faults "${shown} is not listed in ${list_file}")
    endif()
  endforeach()
  set(faults "${faults}" PARENT_SCOPE)
endfunction()

foreach(folder platform common session plant grading screen alarms operator journal exercise trainees simulator evaluator viewer instructor apps)
  check_listed(${folder} "*.cpp" ${folder}/CMakeLists.txt)
endforeach()
foreach(folder platform common session plant grading screen alarms operator exercise simulator evaluator viewer trainees instructor)
  check_listed(tests/${folder} "*.cpp" tests/${folder}/tests.cmake)
endforeach()
check_listed(tests/e2e "test_*.sh" tests/e2e/tests.cmake)

if(faults)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "sources that no build list names:\n${text}")
endif()
message(STATUS "every source is listed")
