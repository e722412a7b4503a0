# Third-party libraries, all from Debian 12 packages (scripts/setup installs them).
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(fmt REQUIRED)
find_package(spdlog REQUIRED)
find_package(CLI11 CONFIG REQUIRED)
find_package(Bullet REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark QUIET)

# Wrapped libraries (Bullet, Recast/Detour, and in src/app SDL2, libepoxy, ImGui) are linked PRIVATE by
# the one library that wraps them (ruzo_library(... PRIVATE_DEPS ruzo_bullet)), so their include paths stop
# there: game, SDK and platform code sees only engine types. A new wrapped library gets an INTERFACE target
# here and a PRIVATE_DEPS entry in its engine folder; scripts/check-layering lists where its headers may be
# included.

# Bullet's CMake config gives variables, not targets.
add_library(ruzo_bullet INTERFACE)
target_include_directories(ruzo_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_directories(ruzo_bullet INTERFACE ${BULLET_LIBRARY_DIRS})
target_link_libraries(ruzo_bullet INTERFACE BulletDynamics BulletCollision LinearMath)
target_compile_definitions(ruzo_bullet INTERFACE ${BULLET_DEFINITIONS})

# Recast/Detour ships no CMake config. src/engine/navigation links it with PRIVATE_DEPS ruzo_recast.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation)
find_library(RECAST_LIB Recast)
find_library(DETOUR_LIB Detour)
find_library(DETOUR_CROWD_LIB DetourCrowd)
add_library(ruzo_recast INTERFACE)
if(RECAST_INCLUDE_DIR AND RECAST_LIB AND DETOUR_LIB)
  target_include_directories(ruzo_recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
  target_link_libraries(ruzo_recast INTERFACE ${DETOUR_CROWD_LIB} ${DETOUR_LIB} ${RECAST_LIB})
endif()

# Desktop front end: SDL2, libepoxy, Dear ImGui (compiled here with its SDL and OpenGL 3 backends), stb.
pkg_check_modules(SDL2 IMPORTED_TARGET sdl2)
pkg_check_modules(EPOXY IMPORTED_TARGET epoxy)
pkg_check_modules(IMGUI IMPORTED_TARGET imgui)
set(RUZO_IMGUI_BACKENDS /usr/share/doc/libimgui-dev/examples/backends)
