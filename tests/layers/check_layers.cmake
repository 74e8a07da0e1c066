# The one-way use of the folders: each folder's sources may include headers of the folders
# below it and never of those above, and only platform/ includes a terminal, sound or
# operating-system header. Run as `cmake -DROOT=<tree> -P check_layers.cmake`; it lists
# every include that breaks the rule and fails when there is one.

set(allowed_platform platform)
set(allowed_common common platform)
set(allowed_plant plant common)
set(allowed_screen screen plant common platform)
set(allowed_alarms alarms screen plant common platform)
set(allowed_operator operator alarms screen plant common platform)
set(allowed_simulator simulator operator alarms screen plant common platform)
set(allowed_evaluator evaluator common platform)
set(allowed_viewer viewer platform)
set(allowed_apps apps simulator evaluator viewer operator alarms screen plant common platform)
set(folders platform common plant screen alarms operator simulator evaluator viewer apps)
set(ours platform common plant screen alarms operator simulator evaluator viewer apps tests benchmarks)
# System headers that belong to the platform layer alone.
set(platform_only_headers "unistd\\.h|fcntl\\.h|signal\\.h|termios\\.h|dirent\\.h|pwd\\.h|poll\\.h|sys/|curses|ncurses|term\\.h|SDL")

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
      elseif(NOT folder STREQUAL "platform" AND line MATCHES "#[ \t]*include[ \t]*<(${platform_only_headers})")
        string(APPEND faults "${shown}: only platform/ includes ${line}\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "Includes against the direction of use:\n${faults}")
endif()
message(STATUS "Every include goes the one way")
