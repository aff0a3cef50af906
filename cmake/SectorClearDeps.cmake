# Every library comes from a Debian package; nothing is downloaded at build time.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(simdjson REQUIRED)
find_package(glm REQUIRED)
find_package(fmt REQUIRED)
find_package(CLI11 REQUIRED)
find_package(GTest REQUIRED)
if(SC_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()

# Bullet's own CMake config carries relative paths; its pkg-config file is sound.
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
find_package(RecastNavigation REQUIRED)
# stb: PNG writing and TrueType text for screenshots and level pictures (one library,
# its implementations already built in: never define them again).
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)

if(SC_BUILD_WINDOW)
  find_package(SDL2 REQUIRED)
  find_package(OpenGL REQUIRED)
  pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
  # The GL loader: every core-profile function through one well-kept library.
  pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
endif()
