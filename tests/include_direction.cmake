# Includes run one way: shell/ -> the subsystems' windows -> widgets/ -> the core.
# Run as: cmake -DSOURCE_DIR=<project root> -P include_direction.cmake
# Fails naming every include that runs the other way.

set(program_folders phonebook search printing interchange versions duplicates persondetails birthdays widgets cli fuzz)
set(offences "")

# A project header is a window header when it includes a toolkit header itself.
function(is_window_header header result)
  set(${result} FALSE PARENT_SCOPE)
  if(EXISTS "${SOURCE_DIR}/${header}")
    file(STRINGS "${SOURCE_DIR}/${header}" toolkit REGEX "^#include <Q")
    if(toolkit)
      set(${result} TRUE PARENT_SCOPE)
    endif()
  endif()
endfunction()

foreach(folder IN LISTS program_folders)
  file(GLOB sources "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
  foreach(source IN LISTS sources)
    file(RELATIVE_PATH name "${SOURCE_DIR}" "${source}")
    file(STRINGS "${source}" includes REGEX "^#include \"[^\"]+\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" header "${line}")
      string(REGEX REPLACE "/.*" "" header_folder "${header}")
      # Nothing but the shell itself reaches up into the shell.
      if(header_folder STREQUAL "shell")
        list(APPEND offences "${name} -> ${header}")
      endif()
      # The shared window helpers know only each other and the core.
      if(folder STREQUAL "widgets" AND NOT header_folder STREQUAL "widgets")
        is_window_header("${header}" window)
        if(window)
          list(APPEND offences "${name} -> ${header}")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()

if(offences)
  list(JOIN offences "\n  " text)
  message(FATAL_ERROR "Includes that run upwards:\n  ${text}")
endif()
