# The game's floors, checked from the sources' include lines (cmake -P, no build needed):
#   engine/            includes nothing of the game;
#   Classes/shell/     the game's ground floor: the engine and itself only;
#   the game's rooms   (gameplay, menus, shop, record, host): everything but the app floor;
#   Classes/app/       the app floor (pages, reset, launch, level runs, replays) may include all.
# A file that breaks a rule is named with its include, and the check fails.
cmake_minimum_required(VERSION 3.25)
if(NOT ROOT)
  message(FATAL_ERROR "usage: cmake -DROOT=<source dir> -P CheckFloors.cmake")
endif()

set(rooms gameplay menus shop record host)
list(JOIN rooms "|" rooms_alternation)
set(rules
  "engine|(app|shell|${rooms_alternation}|desktop|jni|web|tools)/"
  "Classes/shell|(app|${rooms_alternation})/")
foreach(room IN LISTS rooms)
  list(APPEND rules "Classes/${room}|app/")
endforeach()

set(broken "")
foreach(rule IN LISTS rules)
  string(REPLACE "|" ";" parts "${rule}")
  list(POP_FRONT parts folder)
  list(JOIN parts "|" above)
  file(GLOB_RECURSE sources ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp)
  foreach(source IN LISTS sources)
    file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"(${above})")
    foreach(line IN LISTS lines)
      file(RELATIVE_PATH name ${ROOT} ${source})
      string(STRIP "${line}" line)
      list(APPEND broken "  ${name}: ${line}")
    endforeach()
  endforeach()
endforeach()

if(broken)
  list(JOIN broken "\n" report)
  message(FATAL_ERROR "These includes point up a floor (see tests/floors/CheckFloors.cmake):\n${report}")
endif()
message(STATUS "every include points down a floor or along it")
