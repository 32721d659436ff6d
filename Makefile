# make play    install what is missing, build the game and play it
# make test    install what is missing; check the layout of the code, build
#              with warnings as errors, then with AddressSanitizer and
#              UndefinedBehaviorSanitizer, run every test in both (the
#              browser game's in headless Chromium once), run clang-tidy,
#              and build the core alone without SDL and the browser game
# make bench   measure what the game costs to run (see BENCHMARKS.md)
# make build   build only (installs nothing); make deps installs only
# make package the Debian package, in build-package/
# make fuzz    fuzz the sound loader for ten minutes (make test: one minute)
# make soak    ten minutes of real play under Xvfb, memory and CPU every 10 s
# make flood   a minute of 50,000 key-downs a second at the real window
# make valgrind  a delivery cycle through the real window under valgrind
# make web     build the browser game into build/web; make serve-web serves
#              it on 127.0.0.1 (WEB_PORT, 8789 unless told); make dist-web
#              zips that folder into build/morvaine-web.zip for a web host
JOBS ?= $(shell nproc)
MAKEFLAGS += --no-print-directory
PRESET_BUILD = cmake --preset $(1) >/dev/null && cmake --build --preset $(1) -j $(JOBS)
SOURCES = git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h'

.PHONY: deps build build-ci build-sanitize build-release build-core play test test-ci test-sanitize \
        format format-check tidy bench bench-short pictures icons sound package clean \
        fuzz fuzz-short soak flood valgrind \
        web serve-web dist-web

deps:
	@sh scripts/install-deps.sh

build:
	$(call PRESET_BUILD,dev)

build-ci:
	$(call PRESET_BUILD,ci)

build-sanitize:
	$(call PRESET_BUILD,sanitize)

build-release:
	$(call PRESET_BUILD,release)

# The scene, the rules and the runtime build on their own, with no SDL.
build-core:
	$(call PRESET_BUILD,core)

# The browser game: build-web is emscripten's build tree, build/web the page.
web:
	$(call PRESET_BUILD,web)

WEB_PORT ?= 8789
serve-web: web
	@echo "Morvaine in the browser: http://127.0.0.1:$(WEB_PORT)/ (Ctrl+C stops the server)"
	python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory build/web

# The folder to publish, as one zip, which make web writes beside it.
dist-web: web
	@echo "build/morvaine-web.zip: unzip it at the root of any static web host (README: In a web browser)"

play: deps build
	./build/morvaine

test: deps
	$(MAKE) format-check
	$(MAKE) build-ci build-sanitize build-core web
	$(MAKE) test-ci test-sanitize
	$(MAKE) fuzz-short
	$(MAKE) tidy

test-ci:
	ctest --preset ci -j $(JOBS)

test-sanitize:
	ctest --preset sanitize -j $(JOBS)

format:
	$(SOURCES) | xargs clang-format -i

format-check:
	@$(SOURCES) | xargs clang-format --dry-run --Werror && echo "format: every source file is laid out as .clang-format says"

# Needs build-ci's compile_commands.json.
tidy: build-ci
	@sh scripts/tidy.sh build-ci

bench: build
	bench/run.sh

# A few seconds a figure: keeps the benchmark working in CI; asserts no timing.
bench-short: build
	bench/run.sh --short

pictures: build
	cmake --build build --target pictures

icons: build
	cmake --build build --target icons

sound: build
	cmake --build build --target sound

package: deps
	sh packaging/build-deb.sh build-package

# The sound loader under libFuzzer, built with clang in build-fuzz.
fuzz-short:
	cmake --preset fuzz >/dev/null && cmake --build --preset fuzz -j $(JOBS)
	sh tests/fuzz/run.sh build-fuzz 60

fuzz:
	cmake --preset fuzz >/dev/null && cmake --build --preset fuzz -j $(JOBS)
	sh tests/fuzz/run.sh build-fuzz $${FUZZ_SECONDS:-600}

# Long real-time runs, not part of make test.
soak: build
	sh tests/soak/soak.sh build $${SOAK_SECONDS:-600}

flood: build
	MORVAINE_FLOOD_SECONDS=60 build/tests/window/window_tests --gtest_filter='KeyFlood.*'

valgrind: build
	sh tests/valgrind/run.sh build

clean:
	rm -rf build build-ci build-sanitize build-release build-core build-package build-fuzz build-web
