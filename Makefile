# SPDX-License-Identifier: MIT
# The two commands of the README: `make run` and `make test`.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

WEB_DIR ?= build-web
PORT ?= 8080

.PHONY: all deps deps-game configure build game run test bench bench-web fuzz package clean web web-serve

all: build

# The Debian packages of the tests and checks (and the game's), and the game's alone.
deps:
	@bash tools/install-deps.sh test

deps-game:
	@bash tools/install-deps.sh game

# Without GoogleTest (as after `make run` alone) the tests are left out until it is installed.
configure:
	@cmake --preset default >/dev/null

build: deps configure
	@cmake --build $(BUILD_DIR) -j$(JOBS)

# Only the game and its generated art and sounds, and only what they need installed: the
# tests are not built to play.
game: deps-game configure
	@cmake --build $(BUILD_DIR) -j$(JOBS) --target clusterpop

run: game
	./$(BUILD_DIR)/clusterpop $(ARGS)

# A .deb of the installed tree (games/clusterpop, share/games/clusterpop/, desktop entry, icons,
# metadata, manual page, copyright and changelogs) in the build folder, its dependencies worked
# out from the shared libraries.
package: deps configure
	@cmake --build $(BUILD_DIR) -j$(JOBS) --target clusterpop man_page package_docs
	cd $(BUILD_DIR) && cpack -G DEB

# Quiet: one line per build step and per test group, each failure's own output, and a summary
# naming the full logs (under $(BUILD_DIR)/logs and $(BUILD_DIR)/Testing/test.log).
test: deps
	@bash tools/quietly.sh build $(BUILD_DIR)/logs/build.log $(MAKE) --no-print-directory build
	@bash tools/quietly.sh web $(BUILD_DIR)/logs/web.log $(MAKE) --no-print-directory web
	@python3 tools/run-tests.py $(BUILD_DIR) -j$(JOBS)

# The browser build (emscripten, installed when missing as root) into $(WEB_DIR)/site.
web: deps configure
	@cmake --build $(BUILD_DIR) --target assets_gen clusterpop-web-sounds -j$(JOBS)
	@JOBS=$(JOBS) DESKTOP_BUILD=$(BUILD_DIR) bash tools/web/build.sh $(WEB_DIR)

web-serve: web
	@node tools/web/serve.mjs $(WEB_DIR)/site $(PORT)

bench: build
	@if [ -f bench/run.sh ]; then bash bench/run.sh $(BUILD_DIR); else echo "no benchmarks yet"; fi

# The site's download, start-up and a busy minute in headless Chromium, beside the desktop
# game's in the same run, then its long tasks and Lighthouse's mobile scores three times, written
# into docs/quality.md (not part of the tests; npm lighthouse goes into the web build folder).
bench-web: build web
	@node bench/web.mjs --desktop $(BUILD_DIR)/clusterpop $(BENCH_ARGS)
	@[ -f $(WEB_DIR)/node/node_modules/lighthouse/package.json ] || \
		(cd $(WEB_DIR)/node && npm install --no-audit --no-fund --silent lighthouse@12)
	@CLUSTERPOP_WEB_BUILD=$(abspath $(WEB_DIR)) node bench/lighthouse.mjs --runs 3 --doc docs/quality.md

# libFuzzer targets (clang, installed when missing as root): each runs FUZZ_SECONDS seconds,
# all at once.
FUZZ_SECONDS ?= 60
fuzz: deps
	@FUZZ_INSTALL=1 FUZZ_SECONDS=$(FUZZ_SECONDS) bash fuzz/run.sh

clean:
	rm -rf $(BUILD_DIR) $(WEB_DIR)/game $(WEB_DIR)/site
