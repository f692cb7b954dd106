# make run        builds the program alone and starts it in this terminal
# make test       builds the program, the tests and the benchmarks and runs
#                 every test
# make install    installs the program and its manual under PREFIX
#                 (/usr/local; PREFIX=~/.local for your own account), below
#                 DESTDIR when that is set
# make uninstall  removes what the last install put in place
# make deb        builds the Debian package of what make install installs,
#                 in $(BUILD) (hfpath_VERSION_ARCH.deb)
# Each installs the Debian packages its work needs first
# (scripts/install-deps.sh).
BUILD ?= build
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
# The ITU-R coefficient files the tests read; the project never holds them.
# A test that needs them and finds none says it was skipped.
HFPATH_DATA ?= $(abspath ../shared/data/itu-r)

.PHONY: run test build program deps deps-test install uninstall deb sanitize fuzz clean

deps:
	@bash scripts/install-deps.sh run

deps-test:
	@bash scripts/install-deps.sh test

# The program alone: the tests are not configured (GoogleTest need not be
# there) and no test, benchmark or fuzzer is built.
program: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DHFPATH_TESTS=OFF >/dev/null
	@cmake --build $(BUILD) --target hfpath -j $(JOBS)

run: program
	@./$(BUILD)/hfpath

build: deps-test
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DHFPATH_TESTS=ON -DHFPATH_BENCH=ON >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	HFPATH_DATA="$(HFPATH_DATA)" ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# Everything that is installed is built first, the tests left out.
install: program
	@cmake --build $(BUILD) -j $(JOBS)
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

deb: program
	@bash scripts/install-deps.sh deb
	@cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && cpack -G DEB

# Removes every file that install_manifest.txt lists (its last line has no
# line feed), under the same DESTDIR as the install.
uninstall:
	@test -f $(BUILD)/install_manifest.txt || \
	  { echo "nothing to uninstall: no $(BUILD)/install_manifest.txt"; exit 1; }
	@while IFS= read -r f || [ -n "$$f" ]; do \
	  f="$(DESTDIR)$$f"; \
	  if [ -e "$$f" ] || [ -L "$$f" ]; then echo "removing $$f"; rm -f -- "$$f"; fi; \
	done < $(BUILD)/install_manifest.txt

# make sanitize  the whole test suite again, built with AddressSanitizer and
#                UndefinedBehaviorSanitizer (g++), in build-asan
sanitize: deps-test
	@cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DHFPATH_SANITIZE=address,undefined -DHFPATH_BENCH=OFF >/dev/null
	@cmake --build build-asan -j $(JOBS)
	ASAN_OPTIONS=abort_on_error=0:detect_stack_use_after_return=1 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	HFPATH_DATA="$(HFPATH_DATA)" \
	  ctest --test-dir build-asan --output-on-failure -j $(JOBS)

# make fuzz  builds the libFuzzer targets (clang++, ASan, UBSan) in build-fuzz
#            and runs each for FUZZ_SECONDS on its corpus (seeds from
#            fuzz/corpus/<target>, grown in build-fuzz/corpus/<target>);
#            a crash or hang is kept in build-fuzz/artifacts/.
#            Longer: make fuzz FUZZ_SECONDS=600
FUZZ_SECONDS ?= 20
FUZZ_TARGETS = number_text answer session place_date command_line
fuzz:
	@bash scripts/install-deps.sh fuzz
	@cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_COMPILER=clang++ -DHFPATH_FUZZ=ON \
	  -DHFPATH_TESTS=OFF -DHFPATH_BENCH=OFF >/dev/null
	@cmake --build build-fuzz --target fuzz_targets -j $(JOBS)
	@mkdir -p build-fuzz/artifacts
	@for t in $(FUZZ_TARGETS); do \
	  mkdir -p build-fuzz/corpus/$$t && cp fuzz/corpus/$$t/* build-fuzz/corpus/$$t/ && \
	  echo "fuzzing $$t for $(FUZZ_SECONDS) s" && \
	  if ! build-fuzz/fuzz/$${t}_fuzz -max_total_time=$(FUZZ_SECONDS) -timeout=10 \
	      -rss_limit_mb=2048 -print_final_stats=1 \
	      -artifact_prefix=$(CURDIR)/build-fuzz/artifacts/$$t- \
	      $(CURDIR)/build-fuzz/corpus/$$t \
	      > build-fuzz/$$t.log 2>&1; then \
	    tail -n 80 build-fuzz/$$t.log; echo "fuzz target $$t FAILED"; exit 1; \
	  fi; \
	  grep -E '^stat::number_of_executed_units' build-fuzz/$$t.log; \
	done

clean:
	rm -rf $(BUILD) build-*
