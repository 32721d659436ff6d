# make play   build the game and play it
# make test   build twice (plain, then with AddressSanitizer and
#             UndefinedBehaviorSanitizer) and run every test in both
# make bench  measure what the game costs to run (see BENCHMARKS.md)
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: deps build build-sanitize play test bench bench-short pictures sound clean

deps:
	@sh scripts/install-deps.sh

build: deps
	cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)
	cmake --build build -j $(JOBS)

build-sanitize: deps
	cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORVAINE_SANITIZE=ON $(CMAKE_FLAGS)
	cmake --build build-sanitize -j $(JOBS)

play: build
	./build/morvaine

test: build build-sanitize
	cd build && ctest --output-on-failure -j $(JOBS)
	cd build-sanitize && ctest --output-on-failure -j $(JOBS)

bench: build
	bench/run.sh

# A few seconds a figure: keeps the benchmark working in CI; asserts no timing.
bench-short: build
	bench/run.sh --short

pictures: build
	cmake --build build --target pictures

sound: build
	cmake --build build --target sound

clean:
	rm -rf build build-sanitize
