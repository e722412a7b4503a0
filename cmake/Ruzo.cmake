# Helpers that every folder's CMakeLists.txt uses.

set(RUZO_WARNINGS -Wall -Wextra -Wpedantic -Wshadow)

# ruzo_library(NAME [DEPS targets...] [PRIVATE_DEPS targets...] [RECURSE] [SOURCES files...]
#              [EXCLUDE files...])
# One static library from the .cpp files of the calling folder (and its subfolders with RECURSE), or from
# the SOURCES named (relative to the folder); EXCLUDE leaves files out of the folder's set (a folder split
# into two libraries names one's SOURCES and excludes them from the other).
# Headers are included from src/, as "engine/core/GameObject.h".
# DEPS are public: their include paths reach every library that links NAME. PRIVATE_DEPS are for the
# third-party libraries an engine library wraps (Bullet, Recast/Detour, ...): their headers are visible
# only inside NAME (the library's own headers must not include them), while their archives still reach the
# final link. That is what keeps game and SDK code from including them (scripts/check-layering checks the
# rest).
function(ruzo_library name)
  cmake_parse_arguments(A "RECURSE" "" "DEPS;PRIVATE_DEPS;SOURCES;EXCLUDE" ${ARGN})
  if(A_SOURCES)
    list(TRANSFORM A_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ OUTPUT_VARIABLE srcs)
  elseif(A_RECURSE)
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  else()
    file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  foreach(excluded IN LISTS A_EXCLUDE)
    list(REMOVE_ITEM srcs ${CMAKE_CURRENT_SOURCE_DIR}/${excluded})
  endforeach()
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${RUZO_SRC})
    target_compile_options(${name} PRIVATE ${RUZO_WARNINGS})
    target_link_libraries(${name} PUBLIC ${A_DEPS})
    if(A_PRIVATE_DEPS)
      target_link_libraries(${name} PRIVATE ${A_PRIVATE_DEPS})
    endif()
  else()
    if(A_PRIVATE_DEPS)
      message(FATAL_ERROR "ruzo_library(${name}): PRIVATE_DEPS need sources to be private to")
    endif()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${RUZO_SRC})
    target_link_libraries(${name} INTERFACE ${A_DEPS})
  endif()
endfunction()

# Extra compile flags of the tests' own code (test executables, fixtures and fakes), after the build's
# flags: an optimisation level below the build's. A test file is mostly expanded test macros, which cost a
# third more to compile at -O2 than at -O1, and about 1.5 times as much under the sanitizers at -O1 as at
# -O0, for nothing: the code under test keeps the build's level. The presets set it: -O1 in the normal
# build (the libraries stay at -O2); -O0 under ThreadSanitizer (test threads stay
# instrumented); -O0 without the undefined-behaviour checks under AddressSanitizer (a third of a test
# file's compile time there; the libraries and the executable keep both sanitizers, and the tests' memory
# accesses stay checked). The sanitizer builds compile the libraries at -Og: with the undefined-behaviour
# checks, -O1 costs half as much again for a run that is barely faster.
set(RUZO_TEST_CXX_FLAGS "" CACHE STRING "Compile flags added to the tests' own code (e.g. -O0)")
function(ruzo_test_flags target)
  if(RUZO_TEST_CXX_FLAGS)
    separate_arguments(flags UNIX_COMMAND "${RUZO_TEST_CXX_FLAGS}")
    target_compile_options(${target} PRIVATE ${flags})
  endif()
endfunction()

# ruzo_test(NAME [DEPS targets...] [LABELS labels...])
# One GoogleTest executable "test_NAME" from the .cpp files of the calling folder, registered with CTest
# and labelled with NAME's library and any extra LABELS. The label "threads" marks tests that also run under
# ThreadSanitizer (the tsan preset builds only those: target `threads_tests`). The executable's main comes
# from ruzo_test_common (tests/common/TestMain.cpp): GoogleTest's, plus the handler that fails a test on an
# undeclared misuse check.
function(ruzo_test name)
  cmake_parse_arguments(A "" "" "DEPS;LABELS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  set(target test_${name})
  add_executable(${target} ${srcs})
  target_compile_options(${target} PRIVATE ${RUZO_WARNINGS})
  ruzo_test_flags(${target})
  target_link_libraries(${target} PRIVATE ${A_DEPS} ruzo_test_common GTest::gmock GTest::gtest)
  target_compile_definitions(${target} PRIVATE
    RUZO_SOURCE_DIR="${RUZO_ROOT}" RUZO_SHARED_DIR="${RUZO_ROOT}/../shared")
  gtest_discover_tests(${target}
    WORKING_DIRECTORY ${RUZO_ROOT}
    DISCOVERY_MODE PRE_TEST
    NO_PRETTY_VALUES NO_PRETTY_TYPES
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS "${name};${A_LABELS}" TIMEOUT 600)
  if("threads" IN_LIST A_LABELS)
    set_property(GLOBAL APPEND PROPERTY RUZO_THREAD_TESTS ${target})
  endif()
endfunction()
