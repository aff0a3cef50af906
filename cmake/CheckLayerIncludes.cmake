cmake_minimum_required(VERSION 3.25)
# Fails when a source file includes a header of a layer above its own (run by ctest as
# LayerIncludes; -DSOURCE_DIR=<project>). The compiler refuses such includes in built files;
# this also covers headers nothing includes yet.
set(_allowed_engine engine)
set(_allowed_kit engine kit)
set(_allowed_services engine services)
set(_allowed_game engine kit services game)
set(_allowed_app engine kit services game app)

set(_problems "")
foreach(_layer engine kit services game app)
  file(GLOB_RECURSE _files ${SOURCE_DIR}/src/${_layer}/*.h ${SOURCE_DIR}/src/${_layer}/*.cpp)
  foreach(_file ${_files})
    file(STRINGS ${_file} _includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"[a-z]+/")
    foreach(_line ${_includes})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([a-z]+)/.*" "\\1" _target "${_line}")
      if(_target MATCHES "^(engine|kit|services|game|app)$" AND NOT _target IN_LIST _allowed_${_layer})
        file(RELATIVE_PATH _rel ${SOURCE_DIR} ${_file})
        string(APPEND _problems "\n  ${_rel} (${_layer}) includes ${_target}: ${_line}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(_problems)
  message(FATAL_ERROR "includes that reach up a layer:${_problems}")
endif()
message(STATUS "every include stays within its layer or the layers below")
