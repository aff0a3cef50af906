# The Debian package as a user gets it: `cpack -G DEB` builds it from this build, `dpkg -x`
# unpacks it into a scratch root, and the program that lands there must find its own
# content (not the project's) and run headless for a few seconds.
#   cmake -DBUILD_DIR=... -DWORK_DIR=... -DCPACK=... -P CheckPackage.cmake
cmake_minimum_required(VERSION 3.25)

function(must_run what)
  cmake_parse_arguments(PARSE_ARGV 1 RUN "" "OUTPUT;DIR" "")
  execute_process(COMMAND ${RUN_UNPARSED_ARGUMENTS} WORKING_DIRECTORY ${RUN_DIR} RESULT_VARIABLE status
                  OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${what} failed (${status}):\n${output}")
  endif()
  if(RUN_OUTPUT)
    set(${RUN_OUTPUT} "${output}" PARENT_SCOPE)
  endif()
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
set(root ${WORK_DIR}/root)
set(home ${WORK_DIR}/home)
file(MAKE_DIRECTORY ${root} ${home})

must_run("cpack -G DEB" ${CPACK} --config ${BUILD_DIR}/CPackConfig.cmake -G DEB -B ${WORK_DIR} DIR ${BUILD_DIR})
file(GLOB debs ${WORK_DIR}/*.deb)
list(LENGTH debs count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one package in ${WORK_DIR}, found ${count}: ${debs}")
endif()

must_run("dpkg-deb -f" dpkg-deb -f ${debs} Depends OUTPUT depends DIR ${WORK_DIR})
foreach(needed libsdl2-2.0-0 libsqlite3-0 libepoxy0 fonts-dejavu-core libgl1)
  if(NOT depends MATCHES "${needed}")
    message(FATAL_ERROR "the package does not declare ${needed}: Depends: ${depends}")
  endif()
endforeach()

must_run("dpkg -x" dpkg -x ${debs} ${root} DIR ${WORK_DIR})
foreach(file usr/bin/sectorclear usr/share/sectorclear/content/scenes/MainMenu.json
        usr/share/applications/sectorclear.desktop usr/share/icons/hicolor/scalable/apps/sectorclear.svg)
  if(NOT EXISTS ${root}/${file})
    message(FATAL_ERROR "the package holds no ${file}")
  endif()
endforeach()

# From a folder of its own, with a home of its own: nothing of the project's to lean on.
set(program ${root}/usr/bin/sectorclear)
set(env ${CMAKE_COMMAND} -E env HOME=${home} XDG_DATA_HOME=${home}/data XDG_CACHE_HOME=${home}/cache --unset=DISPLAY
        --unset=WAYLAND_DISPLAY)
must_run("sectorclear --version" ${env} ${program} --version OUTPUT version DIR ${home})
if(NOT version MATCHES "content: ${root}/usr/share/sectorclear/content")
  message(FATAL_ERROR "the installed program does not read the installed content:\n${version}")
endif()
must_run("the installed program, headless" ${env} ${program} --headless --seconds 3 OUTPUT run DIR ${home})
if(NOT run MATCHES "ran 180 frames")
  message(FATAL_ERROR "the installed program did not play its three seconds:\n${run}")
endif()
message(STATUS "package ${debs}: ${depends}")
