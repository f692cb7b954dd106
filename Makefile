# make run   builds the program and starts it in this terminal
# make test  builds everything and runs every test
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: run test build deps bench sanitize fuzz clean

deps:
	@bash scripts/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@./$(BUILD)/hfpath

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD) build-*
