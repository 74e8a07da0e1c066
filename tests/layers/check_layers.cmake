# The one-way use of the folders: each folder's sources may include headers of the folders
# below it and never of those above, and only platform/ includes a terminal, sound or
# operating-system header (nor the clock's or the random device's), and no two files of one
# folder include each other, directly or through others. Run as
# `cmake -DROOT=<tree> -P check_layers.cmake`; it lists every include that breaks the rule
# and fails when there is one.

set(allowed_platform platform)
set(allowed_common common platform)
set(allowed_session session platform)
set(allowed_plant plant common)
set(allowed_grading grading common platform)
set(allowed_screen screen plant common platform)
set(allowed_alarms alarms screen plant common platform)
set(allowed_operator operator alarms screen plant common platform)
set(allowed_journal journal common platform)
set(allowed_exercise exercise grading screen plant common platform)
set(allowed_trainees trainees common platform)
set(allowed_simulator simulator session journal exercise grading trainees operator alarms screen plant common platform)
set(allowed_evaluator evaluator grading trainees common platform)
set(allowed_viewer viewer platform)
set(allowed_instructor instructor session plant common platform)
set(allowed_apps apps simulator evaluator viewer instructor session journal exercise grading trainees operator alarms screen plant common platform)
set(folders platform common session plant grading screen alarms operator journal exercise trainees simulator evaluator viewer instructor apps)
set(ours platform common session plant grading screen alarms operator journal exercise trainees simulator evaluator viewer instructor apps tests benchmarks)
# System headers that belong to the platform layer alone: the machine's own, and the clock
# and the random device, so that every reading of either goes through the platform.
set(platform_only_headers "unistd\\.h|fcntl\\.h|signal\\.h|termios\\.h|dirent\\.h|pwd\\.h|poll\\.h|sys/|curses|ncurses|term\\.h|SDL|random>|chrono>|ctime>")
# The deliberate uses of one of them outside platform/, each a file and the header: the
# seed of a headless run drawn without --seed comes from std::random_device and is printed
# in its summary, so that the run can be made again.
set(platform_only_exceptions "simulator/Headless.cpp|random")
# The database engines' headers belong to the trainee records alone.
set(database_headers "sqlite3\\.h|libpq-fe\\.h|libpq/|postgres")

if(NOT ROOT)
  message(FATAL_ERROR "ROOT is not set")
endif()

set(faults "")
foreach(folder ${folders})
  file(GLOB_RECURSE sources "${ROOT}/${folder}/*.cpp" "${ROOT}/${folder}/*.h")
  foreach(source ${sources})
    file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    file(RELATIVE_PATH shown "${ROOT}" "${source}")
    foreach(line ${includes})
      if(line MATCHES "#[ \t]*include[ \t]*\"([A-Za-z_]+)/")
        set(used "${CMAKE_MATCH_1}")
        list(FIND ours "${used}" known)
        list(FIND allowed_${folder} "${used}" permitted)
        if(known GREATER -1 AND permitted EQUAL -1)
          string(APPEND faults "${shown}: ${folder}/ may not use ${used}/: ${line}\n")
        endif()
      elseif(NOT folder STREQUAL "trainees" AND line MATCHES "#[ \t]*include[ \t]*<(${database_headers})")
        string(APPEND faults "${shown}: only trainees/ includes ${line}\n")
      elseif(NOT folder STREQUAL "platform" AND line MATCHES "#[ \t]*include[ \t]*<(${platform_only_headers})")
        string(REGEX MATCH "<([^>]+)>" header "${line}")
        list(FIND platform_only_exceptions "${shown}|${CMAKE_MATCH_1}" excepted)
        if(excepted EQUAL -1)
          string(APPEND faults "${shown}: only platform/ includes ${line}\n")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()

# Two headers the rest of their folder uses as its base while their own sources call into
# that folder: the key actions' plumbing (BeginKeyAction, WaitForKey) beside the dispatcher
# that calls the actions, and the evaluation's record beside the flow that shows its
# screens. Including one of them is not an edge of the graph below; any other cycle through
# their sources still is.
set(cycle_exceptions operator/Keys evaluator/Evaluation)

# No include cycle between the files of one folder. The files are the nodes of a graph, a
# header and the source of the same name one node (so "a.cpp includes b.h, which includes
# a.h" is a cycle of a and b), and each include of another header of the same folder is an
# edge. The nodes no cycle holds are peeled away, those that include nothing left and those
# that nothing left includes, until none is; what stays is on a cycle (or between two), and
# each of its files is named with its include of what stays.
foreach(folder ${folders})
  file(GLOB_RECURSE sources "${ROOT}/${folder}/*.cpp" "${ROOT}/${folder}/*.h")
  set(nodes "")
  foreach(source ${sources})
    file(RELATIVE_PATH shown "${ROOT}" "${source}")
    string(REGEX REPLACE "\\.(h|cpp)$" "" node "${shown}")
    list(APPEND nodes "${node}")
    file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"${folder}/")
    foreach(line ${includes})
      if(line MATCHES "#[ \t]*include[ \t]*\"(${folder}/[^\"]+)\\.h\"" AND NOT CMAKE_MATCH_1 STREQUAL node)
        list(FIND cycle_exceptions "${CMAKE_MATCH_1}" excepted)
        if(excepted EQUAL -1)
          list(APPEND uses_${node} "${CMAKE_MATCH_1}")
        endif()
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES nodes)
  set(left ${nodes})
  set(peeled TRUE)
  while(peeled)
    set(peeled FALSE)
    set(kept "")
    foreach(node ${left})
      set(uses FALSE)
      foreach(used ${uses_${node}})
        list(FIND left "${used}" found)
        if(found GREATER -1)
          set(uses TRUE)
        endif()
      endforeach()
      set(used_by FALSE)
      foreach(other ${left})
        list(FIND uses_${other} "${node}" found)
        if(found GREATER -1)
          set(used_by TRUE)
        endif()
      endforeach()
      if(uses AND used_by)
        list(APPEND kept "${node}")
      else()
        set(peeled TRUE)
      endif()
    endforeach()
    set(left ${kept})
  endwhile()
  foreach(node ${left})
    foreach(extension h cpp)
      if(EXISTS "${ROOT}/${node}.${extension}")
        file(STRINGS "${ROOT}/${node}.${extension}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"${folder}/")
        foreach(line ${includes})
          if(line MATCHES "#[ \t]*include[ \t]*\"(${folder}/[^\"]+)\\.h\"")
            list(FIND left "${CMAKE_MATCH_1}" found)
            list(FIND uses_${node} "${CMAKE_MATCH_1}" edge)
            if(found GREATER -1 AND edge GREATER -1)
              string(APPEND faults "${node}.${extension}: in an include cycle of ${folder}/: ${line}\n")
            endif()
          endif()
        endforeach()
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "Includes against the direction of use:\n${faults}")
endif()
message(STATUS "Every include goes the one way")
