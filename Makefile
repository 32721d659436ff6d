# The project's everyday commands. A bare `make` lists them: each target's
# line is the comment after its `##`, so the list is this file itself.
JOBS ?= $(shell nproc)
# The package scripts take it too, for their own builds.
export JOBS
MAKEFLAGS += --no-print-directory
PRESET_BUILD = cmake --preset $(1) >/dev/null && cmake --build --preset $(1) -j $(JOBS)
WEB_SOURCES = git ls-files --cached --others --exclude-standard -- 'host/web/page/*.js' 'tests/web/*.mjs'
WEB_BIN = tests/web/node_modules/.bin
SOURCES = git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h'

.DEFAULT_GOAL := help
.PHONY: help check lint-web format-web deps deps-game build build-ci build-sanitize build-release build-core play test test-ci test-sanitize \
        format format-check tidy bench bench-short pictures icons sound package clean \
        fuzz fuzz-short soak flood valgrind \
        web serve-web dist-web windows test-windows deps-arm64 build-arm64 arm64 test-arm64 libretro test-libretro

help: ## list these targets
	@echo "make TARGET, where TARGET is one of:"
	@awk -F ':[^#]*## ' '/^[a-z][a-z0-9-]*:.*## / { printf "  %-15s %s\n", $$1, $$2 }' $(firstword $(MAKEFILE_LIST))

# The fast loop after an edit: the plain build, its unit and replay tests;
# no sanitizer, browser, window, package, fuzzing or tidy.
check: build ## the fast loop after an edit: build/, its unit and replay tests (about a minute)
	ctest --preset dev -j $(JOBS) -LE 'window|package|browser'

deps: ## install every Debian and npm package the builds and tests use that is missing (sudo when not root)
	@sh scripts/install-deps.sh test

deps-game: ## install only what building and playing the game needs, what of it is missing
	@sh scripts/install-deps.sh game

build: ## build the game, its tools, tests and benchmark in build/ (installs nothing)
	$(call PRESET_BUILD,dev)

build-ci: ## as build, warnings are errors, in build-ci/
	$(call PRESET_BUILD,ci)

build-sanitize: ## as build-ci, with AddressSanitizer and UBSan, in build-sanitize/
	$(call PRESET_BUILD,sanitize)

build-release: ## the game alone, as a packager builds it, in build-release/
	$(call PRESET_BUILD,release)

# The scene, the rules and the runtime build on their own, with no SDL.
build-core: ## the scene, the rules and the runtime alone, with no SDL, in build-core/
	$(call PRESET_BUILD,core)

# The browser game: build-web is emscripten's build tree, build/web the page.
web: ## build the browser game into build/web
	$(call PRESET_BUILD,web)

# The Windows game: build-windows holds the program, the zip and the installer.
# Its window tests are a program of the desktop build (tests/win32), built in
# build-ci, so that `ctest --preset windows` finds every test it runs.
windows: ## the Windows game, cross-built with mingw-w64, in build-windows: morvaine.exe, its zip and installer
	$(call PRESET_BUILD,windows)
	cmake --preset ci >/dev/null && cmake --build --preset ci -j $(JOBS) --target wine_window_tests

# The Linux game for arm64 (a Raspberry Pi, an ARM handheld), cross-built with
# cmake/linux-cross.cmake; what it builds runs here under qemu-user.
deps-arm64: ## install the arm64 cross compilers, qemu-user and the :arm64 packages that are missing
	@sh scripts/install-deps.sh arm64

build-arm64: ## the game, the libretro core, their tools and tests for arm64, warnings are errors, in build-arm64/
	$(call PRESET_BUILD,arm64)

# A package script run for arm64: CMake takes the toolchain from
# CMAKE_TOOLCHAIN_FILE, dpkg-buildflags the architecture from DEB_HOST_ARCH.
ARM64_PACKAGE = CMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/linux-cross.cmake DEB_HOST_ARCH=arm64 sh $(1) $(2)

arm64: build-arm64 ## the arm64 game in build-arm64/, its Debian package (package/) and the libretro core's (libretro-package/)
	$(call ARM64_PACKAGE,packaging/build-deb.sh,build-arm64/package)
	MORVAINE_TOOLCHAIN=$(CURDIR)/cmake/linux-cross.cmake sh packaging/libretro/build-deb.sh build-arm64/libretro-package arm64

test-arm64: ## the arm64 build's tests under qemu-user: unit, replay, window (a private Xvfb) and package
	ctest --preset arm64 -j $(JOBS)

# The libretro core: build-libretro holds morvaine_libretro.so and its .info.
libretro: ## the libretro core for RetroArch and its .info, in build-libretro
	$(call PRESET_BUILD,libretro)

WEB_PORT ?= 8789
serve-web: web ## serve build/web on 127.0.0.1 (WEB_PORT, 8789 unless told)
	@echo "Morvaine in the browser: http://127.0.0.1:$(WEB_PORT)/ (Ctrl+C stops the server)"
	python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory build/web

dist-web: web ## the browser game's folder as one zip, build/morvaine-web.zip, for a web host
	@echo "build/morvaine-web.zip: unzip it at the root of any static web host (README: In a web browser)"

# The game alone, as a player builds it: no tools, tests or benchmark.
play: deps-game ## install what the game needs and is missing, build the game alone and play it
	cmake --preset release >/dev/null && cmake --build --preset release -j $(JOBS) --target morvaine
	./build-release/morvaine

test: deps deps-arm64 ## what CI runs: install, check the layout and lint, build every way, run every test, fuzz, tidy
	$(MAKE) format-check lint-web
	$(MAKE) build-ci build-sanitize build-core web windows build-arm64 libretro
	$(MAKE) test-ci test-sanitize test-windows test-arm64 test-libretro
	$(MAKE) fuzz-short
	$(MAKE) tidy

test-ci: ## the tests of build-ci (browser ones included)
	ctest --preset ci -j $(JOBS)

test-sanitize: ## the tests of build-sanitize
	ctest --preset sanitize -j $(JOBS)

test-libretro: ## the libretro core's tests: its own frontend and RetroArch
	ctest --preset libretro -j $(JOBS)

test-windows: windows ## the Windows build's tests, under Wine, each run in a prefix of its own
	ctest --preset windows -j $(JOBS)

format: ## lay out the C++ as .clang-format says
	$(SOURCES) | xargs clang-format -i

format-check: ## fail on C++ not laid out as .clang-format says
	@$(SOURCES) | xargs clang-format --dry-run --Werror && echo "format: every source file is laid out as .clang-format says"

format-web: ## lay out the page's and the browser tests' JavaScript with prettier
	@$(WEB_SOURCES) | xargs $(WEB_BIN)/prettier --config tests/web/prettier.config.mjs --log-level warn --write

lint-web: ## fail on JavaScript that prettier would lay out otherwise or that eslint finds fault with
	@[ -x $(WEB_BIN)/eslint ] || { echo "lint-web: no $(WEB_BIN)/eslint: make deps installs it" >&2; exit 2; }
	@$(WEB_SOURCES) | xargs $(WEB_BIN)/prettier --config tests/web/prettier.config.mjs --check --log-level warn
	@$(WEB_SOURCES) | xargs $(WEB_BIN)/eslint --config tests/web/eslint.config.mjs --max-warnings 0
	@echo "lint-web: the JavaScript is laid out as prettier says and eslint finds nothing"

# Needs build-ci's, build-web's and build-libretro's compile_commands.json.
tidy: build-ci web libretro ## clang-tidy over the C++, the browser game's and the libretro core's too
	@sh scripts/tidy.sh build-ci

bench: build ## measure what the game costs to run (see BENCHMARKS.md)
	bench/run.sh

# A few seconds a figure: keeps the benchmark working in CI; asserts no timing.
bench-short: build ## the benchmark for a few seconds a figure
	bench/run.sh --short

pictures: build ## draw the sprite pictures and the background again into scene/pictures
	cmake --build build --target pictures

icons: build ## draw the game's icons again into packaging/icons
	cmake --build build --target icons

sound: build ## make audio/move.wav again
	cmake --build build --target sound

package: deps ## the Debian packages: the game in build-package/, the libretro core in build-package-libretro/
	sh packaging/build-deb.sh build-package
	sh packaging/libretro/build-deb.sh build-package-libretro

# The sound loader under libFuzzer, built with clang in build-fuzz.
fuzz-short: ## fuzz the sound loader for a minute
	cmake --preset fuzz >/dev/null && cmake --build --preset fuzz -j $(JOBS)
	sh tests/fuzz/run.sh build-fuzz 60

fuzz: ## fuzz the sound loader for ten minutes (FUZZ_SECONDS)
	cmake --preset fuzz >/dev/null && cmake --build --preset fuzz -j $(JOBS)
	sh tests/fuzz/run.sh build-fuzz $${FUZZ_SECONDS:-600}

# Long real-time runs, not part of make test.
soak: build ## ten minutes of real play under Xvfb, memory and CPU every 10 s
	sh tests/soak/soak.sh build $${SOAK_SECONDS:-600}

flood: build ## a minute of 50,000 key-downs a second at the real window
	MORVAINE_FLOOD_SECONDS=60 build/tests/window/window_tests --gtest_filter='KeyFlood.*'

valgrind: build ## a delivery cycle through the real window under valgrind
	sh tests/valgrind/run.sh build

clean: ## remove every build folder
	rm -rf build build-ci build-sanitize build-release build-core build-package build-fuzz build-web build-windows build-arm64 build-libretro build-package-libretro
