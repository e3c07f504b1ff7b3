# make run:  build the program alone (Release, into build/) and start it here.
# make test: check what the tests need (installing it when run as root), then
#            build everything into build/ (the Python module too) and run every
#            test with CTest.
# make web: the web edition in build-web/ (Emscripten; see "In a browser" in README.md).
# make test-web: build it and run its tests (whole-run cases, headless Chromium).
# make windows: keldrim.exe in build-windows/ (MinGW-w64; see "On Windows" in README.md).
# make test-windows: build it and run its tests under Wine against build/keldrim.
# make perf-web: measure how soon the page asks its first question.
BUILD_DIR := build
SAN_DIR := build-sanitize
JOBS ?= 2

.PHONY: all build run test test-deps check-sanitize clean

all: build

# The program alone needs a C++20 compiler, CMake, make and Eigen's headers
# (installed first when missing, as root). A new
# build directory is configured without the tests, so GoogleTest need not be
# there; one that `make test` configured keeps its tests, and only the program
# is built in it.
build:
	@scripts/ensure-test-deps build
	@test -f $(BUILD_DIR)/CMakeCache.txt || \
	  cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
	cmake --build $(BUILD_DIR) -j $(JOBS) --target keldrim

run: build
	./$(BUILD_DIR)/keldrim

test-deps:
	scripts/ensure-test-deps

# The Python module and its tests run on Debian's interpreter (numpy, pytest
# and matplotlib are its packages), whatever python3 comes first on PATH.
PYTHON ?= $(firstword $(wildcard /usr/bin/python3) python3)

test: test-deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON \
	  -DKELDRIM_PYTHON=ON -DPython_EXECUTABLE=$(PYTHON)
	cmake --build $(BUILD_DIR) -j $(JOBS)
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

# The Python module stays out: the interpreter would load it without the
# sanitizers' run-time.
check-sanitize: test-deps
	cmake -S . -B $(SAN_DIR) -DCMAKE_BUILD_TYPE=Debug -DKELDRIM_SANITIZE=ON -DKELDRIM_PYTHON=OFF
	cmake --build $(SAN_DIR) -j $(JOBS)
	ctest --test-dir $(SAN_DIR) --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD_DIR) $(SAN_DIR)

.PHONY: web test-web perf-web clean-web

# The web edition. Emscripten's optimizer needs acorn, from Debian's node-acorn.
WEB_ENV := NODE_PATH=/usr/share/nodejs

web/node_modules/.package-lock.json: web/package-lock.json web/package.json
	cd web && npm ci --no-audit --no-fund

web: web/node_modules/.package-lock.json
	@command -v emcmake >/dev/null || { echo 'make web needs Emscripten: web/tools/install-deps.sh installs it'; exit 1; }
	$(WEB_ENV) emcmake cmake -S web -B build-emscripten
	$(WEB_ENV) cmake --build build-emscripten -j $(JOBS)

test-web: build web
	node web/test/page.test.mjs
	node web/test/access.test.mjs
	node web/test/bench.test.mjs
	node web/test/node-saves.test.mjs
	@if [ -d ../shared/golden ]; then \
	  python3 ../shared/golden/check build-web/keldrim-node && \
	  node web/test/page-cases.mjs ../shared/golden/cases; \
	else echo 'no ../shared/golden: whole-run cases skipped'; fi

# How soon the first question comes, throttled and not (a measurement, apart
# from the tests of what the page does).
perf-web: web
	node web/test/load-speed.mjs
	node web/test/sweep-speed.mjs

clean-web:
	rm -rf build-web build-emscripten build-web-test

.PHONY: windows test-windows clean-windows

# keldrim.exe for 64-bit Windows, cross-built with MinGW-w64 (see "On Windows"
# in README.md). make test-windows runs the whole-run cases through it under
# Wine, installing both when run as root.
WINDOWS_DIR := build-windows

windows:
	@command -v x86_64-w64-mingw32-g++-posix >/dev/null || { echo 'make windows needs MinGW-w64: apt-get install g++-mingw-w64-x86-64-posix (make test-windows installs it as root)'; exit 1; }
	@test -f $(WINDOWS_DIR)/CMakeCache.txt || \
	  cmake -S . -B $(WINDOWS_DIR) --toolchain cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
	cmake --build $(WINDOWS_DIR) -j $(JOBS) --target keldrim $(WINDOWS_TESTS)

# The reference for the whole-run cases and the fibre angles' sines is the
# Linux build in build/.
test-windows: build
	scripts/ensure-test-deps windows
	cmake --build $(BUILD_DIR) -j $(JOBS) --target keldrim_angle_table
	$(MAKE) windows WINDOWS_TESTS="keldrim_windows_seam_test keldrim_angle_table"
	tests/windows/run-under-wine $(WINDOWS_DIR)

clean-windows:
	rm -rf $(WINDOWS_DIR)
