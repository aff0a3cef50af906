# Compile options shared by every target built from our own sources.
add_library(sc_options INTERFACE)
target_compile_options(sc_options INTERFACE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
# LLVM's linker, where there is one, links a debug build's dozen executables several times
# faster than the default one.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld SC_HAVE_LLD)
if(SC_HAVE_LLD)
  target_link_options(sc_options INTERFACE -fuse-ld=lld)
endif()
if(SC_WARNINGS_AS_ERRORS)
  target_compile_options(sc_options INTERFACE -Werror)
endif()
if(SC_SANITIZE)
  # GCC's -O1 with the sanitizers' checks sees "maybe uninitialized" values inside the
  # standard library's own std::regex and std::function: told, not fatal.
  target_compile_options(sc_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined
                                              -Wno-error=maybe-uninitialized)
  target_link_options(sc_options INTERFACE -fsanitize=address,undefined)
endif()
if(SC_BUILD_FUZZ)
  if(SC_SANITIZE OR SC_SANITIZE_THREAD)
    message(FATAL_ERROR "SC_BUILD_FUZZ brings its own sanitizers; use the fuzz preset alone")
  endif()
  # Every layer carries the fuzzer's coverage, so a target sees into whatever it calls.
  # clang 14 cannot emit coverage and UBSan's function check together in coroutine frames
  # ("Cannot represent a difference across sections"), so that one check stays off.
  target_compile_options(sc_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function
                                              -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(sc_options INTERFACE -fsanitize=address,undefined)
endif()
if(SC_SANITIZE_THREAD)
  if(SC_SANITIZE)
    message(FATAL_ERROR "ThreadSanitizer cannot be combined with AddressSanitizer; use the tsan and asan presets apart")
  endif()
  target_compile_options(sc_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(sc_options INTERFACE -fsanitize=thread)
endif()

# Most of a compile is spent in the standard library, nlohmann-json and GLM headers; they
# are precompiled once for the layers and once for the tests (the machines that build this
# may have two cores), and every other target of the kind uses that one. The targets share
# their compile options and definitions, so the compiler takes it.
function(sc_precompile target header)
  string(MAKE_C_IDENTIFIER ${header} _kind)
  get_property(_first GLOBAL PROPERTY SC_PCH_${_kind})
  if(_first)
    target_precompile_headers(${target} REUSE_FROM ${_first})
  else()
    target_precompile_headers(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch/${header})
    set_property(GLOBAL PROPERTY SC_PCH_${_kind} ${target})
  endif()
endfunction()

include(LayerOrder)

# Each layer's headers are reachable only from the layers built on it: the layer gets an
# include folder holding just its own source folder, and the folders of the layers it
# links come with them. An include that reaches up a layer fails to compile.
function(sc_layer_includes target dir)
  get_filename_component(_layer ${dir} NAME)
  set(_root ${CMAKE_BINARY_DIR}/layers/${_layer})
  file(MAKE_DIRECTORY ${_root})
  if(NOT EXISTS ${_root}/${_layer})
    file(CREATE_LINK ${dir} ${_root}/${_layer} SYMBOLIC)
  endif()
  target_include_directories(${target} PUBLIC ${_root})
endfunction()

# A layer library from every source under a folder; the folder is the layer. Layers are
# object libraries so that components registering themselves from their own source file
# are never dropped by the linker; programs link every layer they use with sc_link_layers.
function(sc_layer_library name dir)
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT _srcs)
    # A layer still without sources passes its dependencies through.
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARGN})
    return()
  endif()
  add_library(${name} OBJECT ${_srcs})
  sc_layer_includes(${name} ${dir})
  target_link_libraries(${name} PUBLIC sc_options ${ARGN})
  sc_precompile(${name} CommonPch.h)
endfunction()

# What every test target of a suite shares: the layers, GoogleTest, tests/ on the include
# path and the project folder for fixtures.
function(sc_test_setup target top)
  sc_link_layers(${target} ${top})
  target_link_libraries(${target} PRIVATE GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${target} PRIVATE SC_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  sc_precompile(${target} TestPch.h)
endfunction()

# One GoogleTest executable for every test source under a folder. Sources whose name
# holds "Durability" go into a second executable labelled "durability"; sources named
# Support* are the suite's shared helpers, compiled once for both. EXCLUDE takes a path
# pattern for sub-folders that are suites of their own.
function(sc_test_suite name dir top)
  cmake_parse_arguments(PARSE_ARGV 3 _suite "" "EXCLUDE" "")
  file(GLOB_RECURSE _all CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(_suite_EXCLUDE)
    list(FILTER _all EXCLUDE REGEX "${_suite_EXCLUDE}")
  endif()
  set(_unit)
  set(_durable)
  set(_support)
  foreach(_f ${_all})
    get_filename_component(_n ${_f} NAME)
    if(_n MATCHES "Durability")
      list(APPEND _durable ${_f})
    elseif(_n MATCHES "^Support")
      list(APPEND _support ${_f})
    else()
      list(APPEND _unit ${_f})
    endif()
  endforeach()
  if(_support)
    add_library(${name}_support OBJECT ${_support})
    sc_test_setup(${name}_support ${top})
  endif()
  foreach(_kind unit durability)
    if(_kind STREQUAL "unit")
      set(_target ${name})
      set(_srcs ${_unit})
    else()
      set(_target ${name}_durability)
      set(_srcs ${_durable})
    endif()
    if(_srcs)
      add_executable(${_target} ${_srcs})
      sc_test_setup(${_target} ${top})
      if(_support)
        target_link_libraries(${_target} PRIVATE ${name}_support)
      endif()
      gtest_discover_tests(${_target} NO_PRETTY_VALUES PROPERTIES LABELS ${_kind} DISCOVERY_TIMEOUT 60)
    endif()
  endforeach()
endfunction()

# The order of the folders inside each layer (cmake/LayerOrder.cmake) is checked before any
# layer compiles, again whenever a source changes: a build with an include that reaches up
# a folder fails, naming the file and the line.
function(sc_include_order_check)
  file(GLOB_RECURSE _sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/*.h ${PROJECT_SOURCE_DIR}/src/*.cpp)
  set(_stamp ${CMAKE_BINARY_DIR}/include-order.stamp)
  add_custom_command(OUTPUT ${_stamp}
                     COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DSTAMP=${_stamp}
                             -P ${PROJECT_SOURCE_DIR}/cmake/CheckLayerIncludes.cmake
                     DEPENDS ${_sources} ${PROJECT_SOURCE_DIR}/cmake/CheckLayerIncludes.cmake
                             ${PROJECT_SOURCE_DIR}/cmake/LayerOrder.cmake
                     COMMENT "Checking the include order of the layers and their folders" VERBATIM)
  add_custom_target(sc_include_order DEPENDS ${_stamp})
endfunction()

# Links the given layer and every layer below it (object files and usage requirements).
function(sc_link_layers target top)
  set(_order sc_engine sc_kit sc_services sc_game)
  list(FIND _order ${top} _top_index)
  set(_i 0)
  foreach(_layer ${_order})
    if(_i LESS_EQUAL _top_index AND TARGET ${_layer})
      target_link_libraries(${target} PRIVATE ${_layer})
    endif()
    math(EXPR _i "${_i} + 1")
  endforeach()
endfunction()
