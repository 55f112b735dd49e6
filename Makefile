# Tavrello: one entry point for building, running and testing.
# `make help` lists the targets.

BUILD_DIR   ?= build
JOBS        ?= 2
CMAKE_FLAGS ?=
UI_DIST     := $(BUILD_DIR)/ui-dist

.PHONY: help deps ui native build run test test-server test-ui test-e2e test-shell bench clean

help:
	@echo "deps         install apt and npm dependencies (Debian 12, as root)"
	@echo "build        build the UI, the server and the desktop shell"
	@echo "run          build, then start the desktop application"
	@echo "test         run every test suite and print 'N passed, N failed'"
	@echo "test-server  server unit and API tests (ctest)"
	@echo "test-ui      UI unit tests (vitest)"
	@echo "test-e2e     browser tests (chromium + playwright-core, private network namespace)"
	@echo "test-shell   desktop shell smoke test (Xvfb, private network namespace)"
	@echo "bench        print the foundation benchmarks"

deps:
	bash scripts/install-deps.sh

ui:
	npm run build

native: ui
	cmake -S . -B $(BUILD_DIR) -DTAVRELLO_UI_DIST=$(abspath $(UI_DIST)) $(CMAKE_FLAGS)
	cmake --build $(BUILD_DIR) -j$(JOBS)

build: native

run: build
	$(BUILD_DIR)/bin/tavrello

test:
	bash scripts/run-tests.sh

test-server:
	cd $(BUILD_DIR) && ctest --output-on-failure -j$(JOBS)

test-ui:
	npm run test:unit

test-e2e:
	npm run test:e2e

test-shell:
	bash shell/tests/smoke.sh

bench:
	bash bench/run-all.sh

clean:
	rm -rf $(BUILD_DIR)
