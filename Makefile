# The two front-door commands. Both install what is missing (scripts/setup), configure and build first.
#   make run   - the game in a window when a display is present, else the whole game played headless by the
#                autopilot (assets/autoplay/game.json: splash, menu, the city's objective chain) and its report
#   make test  - the test suite: the normal build, the AddressSanitizer build, and the threading tests
#                under ThreadSanitizer
#   make soak  - the long run under the AddressSanitizer build: half an hour of the whole game with random
#                inputs on top, checked for crashes, sanitizer reports, errors and memory growth (not in `make test`)
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
RUZO := build/default/src/app/ruzo
RUN_ARGS ?=
# Headless, `make run` without RUN_ARGS plays the whole game from a fresh start (its own data folder, emptied
# first: the chain and the daily reward start over); RUN_ARGS replaces that with its own options.
WHOLE_GAME_DATA := build/whole-game
AUTOPLAY_ARGS := $(if $(strip $(RUN_ARGS)),$(RUN_ARGS),--data-dir $(WHOLE_GAME_DATA) --autopilot game --seconds 1200)

# ccache (when installed) shares compiled objects between clones of the tree and between the three builds.
export CCACHE_BASEDIR ?= $(CURDIR)
export CCACHE_NOHASHDIR ?= 1

export ASAN_OPTIONS ?= detect_leaks=0:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS ?= print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS ?= halt_on_error=1:second_deadlock_stack=1

# Each stage of the build and the tests is timed (scripts/stage); `make test` ends with the table of them.
STAGE := bash scripts/stage

.PHONY: all setup build run test test-default test-asan test-tsan stage-reset soak bench fuzz format check-format \
	check-layering clean

all: build

setup:
	@bash scripts/setup

build: setup
	@$(STAGE) "default configure" --quiet -- cmake --preset default
	@$(STAGE) "default build" -- cmake --build --preset default -j $(JOBS)

run: build
	@if [ -n "$$DISPLAY" ] || [ -n "$$WAYLAND_DISPLAY" ]; then \
		$(RUZO) play $(RUN_ARGS) || { status=$$?; [ $$status -eq 3 ] && { $(if $(strip $(RUN_ARGS)),,rm -rf $(WHOLE_GAME_DATA);) $(RUZO) autoplay $(AUTOPLAY_ARGS); } || exit $$status; }; \
	else \
		$(if $(strip $(RUN_ARGS)),,rm -rf $(WHOLE_GAME_DATA);) $(RUZO) autoplay $(AUTOPLAY_ARGS); \
	fi

test-default: build
	@$(STAGE) "default tests" -- ctest --test-dir build/default -j $(JOBS) --output-on-failure --timeout 600

test-asan: setup
	@$(STAGE) "asan configure" --quiet -- cmake --preset asan
	@$(STAGE) "asan build" -- cmake --build --preset asan -j $(JOBS)
	@$(STAGE) "asan tests" -- ctest --test-dir build/asan -j $(JOBS) --output-on-failure --timeout 900

test-tsan: setup
	@$(STAGE) "tsan configure" --quiet -- cmake --preset tsan
	@$(STAGE) "tsan build" -- cmake --build --preset tsan -j $(JOBS)
	@$(STAGE) "tsan tests" -- ctest --test-dir build/tsan -j $(JOBS) -L threads --output-on-failure --timeout 900

stage-reset:
	@$(STAGE) --reset

test: stage-reset test-default test-asan test-tsan
	@$(STAGE) --report

# The soak (tests/app/Soak.cmake): RUZO_SOAK_SECONDS (1800) and RUZO_SOAK_SEED (1) change its length and seed.
soak: setup
	@$(STAGE) "asan configure" --quiet -- cmake --preset asan
	@$(STAGE) "asan build" -- cmake --build --preset asan -j $(JOBS) --target ruzo
	@$(STAGE) "soak" -- env RUZO_SOAK=1 ctest --test-dir build/asan -L soak --output-on-failure --timeout 14400

bench: build
	$(RUZO) bench all

# Fuzz targets of the readers of outside text, each for FUZZ_SECONDS (60); not part of `make test`.
fuzz:
	@JOBS=$(JOBS) bash scripts/fuzz

format:
	find src tests bench -name '*.h' -o -name '*.cpp' | xargs clang-format -i

check-format:
	@bash scripts/check-format

check-layering:
	@bash scripts/check-layering

clean:
	rm -rf build
