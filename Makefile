# make run:  build the program alone (Release, into build/) and start it here.
# make test: check what the tests need (installing it when run as root), then
#            build everything into build/ and run every test with CTest.
BUILD_DIR := build
SAN_DIR := build-sanitize
JOBS ?= 2

.PHONY: all build run test test-deps check-sanitize clean

all: build

# The program alone needs a C++20 compiler, CMake and make, nothing else. A new
# build directory is configured without the tests, so GoogleTest need not be
# there; one that `make test` configured keeps its tests, and only the program
# is built in it.
build:
	@test -f $(BUILD_DIR)/CMakeCache.txt || \
	  cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
	cmake --build $(BUILD_DIR) -j $(JOBS) --target keldrim

run: build
	./$(BUILD_DIR)/keldrim

test-deps:
	scripts/ensure-test-deps

test: test-deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON
	cmake --build $(BUILD_DIR) -j $(JOBS)
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

check-sanitize: test-deps
	cmake -S . -B $(SAN_DIR) -DCMAKE_BUILD_TYPE=Debug -DKELDRIM_SANITIZE=ON
	cmake --build $(SAN_DIR) -j $(JOBS)
	ctest --test-dir $(SAN_DIR) --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD_DIR) $(SAN_DIR)
