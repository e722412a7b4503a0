# The long run that looks for faults: `ruzo autoplay --autopilot game --seconds 1800 --random-input SEED`
# (the whole game with random valid inputs on top), then its report is checked: the run ended normally with
# no sanitizer report and no error in the log, and the memory it held at the end is within 10 % of what it
# held after 5 minutes. It takes half an hour or more, so it runs only when RUZO_SOAK is set (`make soak`,
# on the AddressSanitizer build); otherwise it says so and CTest counts it as skipped.
#   cmake -DRUZO=<ruzo> -DOUT=<folder> [-DSEED=n] [-DSECONDS=s] -P Soak.cmake
# RUZO_SOAK_SECONDS and RUZO_SOAK_SEED in the environment override SECONDS and SEED.
if(NOT DEFINED ENV{RUZO_SOAK} OR "$ENV{RUZO_SOAK}" STREQUAL "" OR "$ENV{RUZO_SOAK}" STREQUAL "0")
  message("soak: skipped (a half-hour run; `make soak` runs it)")
  return()
endif()
if(NOT DEFINED SEED)
  set(SEED 1)
endif()
if(NOT DEFINED SECONDS)
  set(SECONDS 1800)
endif()
if(DEFINED ENV{RUZO_SOAK_SEED} AND NOT "$ENV{RUZO_SOAK_SEED}" STREQUAL "")
  set(SEED $ENV{RUZO_SOAK_SEED})
endif()
if(DEFINED ENV{RUZO_SOAK_SECONDS} AND NOT "$ENV{RUZO_SOAK_SECONDS}" STREQUAL "")
  set(SECONDS $ENV{RUZO_SOAK_SECONDS})
endif()

file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
message("soak: ruzo autoplay --autopilot game --seconds ${SECONDS} --random-input ${SEED} (output in ${OUT})")
# Under the AddressSanitizer the freed memory waits in a quarantine before it is reused (256 MB by default),
# which fills over the first quarter hour and reads as growth; a small one fills within the first minutes,
# so what the memory check sees is the game's own memory. Use-after-free is still caught for the most
# recent frees.
set(asan_options "$ENV{ASAN_OPTIONS}")
if(asan_options STREQUAL "")
  set(asan_options "detect_leaks=0:abort_on_error=1")
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env "ASAN_OPTIONS=${asan_options}:quarantine_size_mb=16"
          ${RUZO} autoplay --data-dir ${OUT}/data --autopilot game --seconds ${SECONDS} --random-input ${SEED}
          --report ${OUT}/report.json --log-level warning
  OUTPUT_FILE ${OUT}/output.txt
  ERROR_FILE ${OUT}/errors.txt
  RESULT_VARIABLE status)

set(failures "")
if(NOT status EQUAL 0)
  list(APPEND failures "the run ended with status ${status}")
endif()
file(READ ${OUT}/errors.txt stderr_text)
foreach(mark "ERROR: AddressSanitizer" "ERROR: LeakSanitizer" "runtime error:" "WARNING: ThreadSanitizer")
  string(FIND "${stderr_text}" "${mark}" at)
  if(NOT at EQUAL -1)
    list(APPEND failures "a sanitizer reported: ${mark} (see ${OUT}/errors.txt)")
  endif()
endforeach()

if(NOT EXISTS ${OUT}/report.json)
  list(APPEND failures "no report was written")
else()
  file(READ ${OUT}/report.json report)
  string(JSON errors ERROR_VARIABLE e GET "${report}" errors)
  string(JSON stop ERROR_VARIABLE e GET "${report}" stopReason)
  string(JSON ran ERROR_VARIABLE e GET "${report}" virtualSeconds)
  string(JSON warm ERROR_VARIABLE e GET "${report}" memory rssMbAt300s)
  string(JSON end ERROR_VARIABLE e GET "${report}" memory rssMbAtEnd)
  message("soak: ${ran} virtual seconds, stopped by ${stop}, ${errors} errors in the log, "
          "resident memory ${warm} MB at 5 minutes and ${end} MB at the end")
  if(NOT errors EQUAL 0)
    list(APPEND failures "${errors} errors in the engine log (${OUT}/data/ruzo.log)")
  endif()
  if(NOT stop STREQUAL "seconds")
    list(APPEND failures "the run stopped by '${stop}' before its ${SECONDS} seconds")
  endif()
  if(SECONDS GREATER 300)
    if(warm STREQUAL "null" OR warm STREQUAL "" OR warm EQUAL 0)
      list(APPEND failures "no memory reading at 5 minutes")
    else()
      # Within 10 %, compared in tenths of a megabyte (the report rounds to 0.1; CMake compares integers).
      foreach(v warm end)
        if(NOT "${${v}}" MATCHES "\\.")
          set(${v} "${${v}}.0")
        endif()
        string(REGEX MATCH "^[0-9]+\\.[0-9]" tenths "${${v}}")
        string(REPLACE "." "" ${v}_tenths "${tenths}")
      endforeach()
      math(EXPR limit "${warm_tenths} * 11")
      math(EXPR end_scaled "${end_tenths} * 10")
      if(end_scaled GREATER limit)
        list(APPEND failures "memory grew from ${warm} MB at 5 minutes to ${end} MB at the end (over 10 %)")
      endif()
    endif()
  endif()
endif()

if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "soak failed:\n  ${text}")
endif()
message("soak: passed")
