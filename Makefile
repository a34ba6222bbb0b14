# Two commands for a new machine: `make run` plays the game against the local
# servers, `make test` runs every test. Both install what is missing first.
PRESET ?= default
BUILD  := build/$(PRESET)
JOBS   ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all bootstrap configure build web web-if-possible run test bench asan clean sim

all: build

bootstrap:
	@bash scripts/bootstrap

configure: bootstrap
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET) -j $(JOBS)

run: build
	@bash scripts/run-local $(BUILD)

test: build web-if-possible
	@ctest --preset $(PRESET) -j $(JOBS)

# The browser build (docs/browser.md): build/web is the site, with the desktop tree's art, sound
# and build settings.
web: configure
	@cmake --build --preset $(PRESET) --target tavora_assets -j $(JOBS)
	@JOBS=$(JOBS) bash scripts/build-web $(BUILD)

# The tests build the browser build too, for the browser tests; a machine with no emcc skips it.
web-if-possible: build
	@if command -v emcc >/dev/null 2>&1; then JOBS=$(JOBS) bash scripts/build-web $(BUILD); \
	else echo "make: no emcc, so no browser build (scripts/bootstrap installs it)"; fi

bench: PRESET = release
bench: build
	@bash scripts/run-bench build/release

# The sanitizer build takes the plain build's art and sound rather than making them again.
asan:
	@$(MAKE) --no-print-directory configure PRESET=default
	@cmake --build --preset default --target tavora_assets -j $(JOBS)
	@$(MAKE) --no-print-directory test PRESET=asan

sim: build
	@$(BUILD)/tools/tavora-sim

clean:
	rm -rf build
