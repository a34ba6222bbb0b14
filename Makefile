# Two commands for a new machine: `make run` plays the game against the local
# servers, `make test` runs every test. Both install what is missing first.
PRESET ?= default
BUILD  := build/$(PRESET)
JOBS   ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all bootstrap configure build run test bench asan clean sim

all: build

bootstrap:
	@bash scripts/bootstrap

configure: bootstrap
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET) -j $(JOBS)

run: build
	@bash scripts/run-local $(BUILD)

test: build
	@ctest --preset $(PRESET) -j $(JOBS)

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
