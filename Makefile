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

# make sanitize  the whole test suite again, built with AddressSanitizer and
#                UndefinedBehaviorSanitizer (g++), in build-asan
sanitize: deps
	@cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DHFPATH_SANITIZE=address,undefined -DHFPATH_BENCH=OFF >/dev/null
	@cmake --build build-asan -j $(JOBS)
	ASAN_OPTIONS=abort_on_error=0:detect_stack_use_after_return=1 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir build-asan --output-on-failure -j $(JOBS)

# make fuzz  builds the libFuzzer targets (clang++, ASan, UBSan) in build-fuzz
#            and runs each for FUZZ_SECONDS on its corpus (seeds from
#            fuzz/corpus/<target>, grown in build-fuzz/corpus/<target>);
#            a crash or hang is kept in build-fuzz/artifacts/.
#            Longer: make fuzz FUZZ_SECONDS=600
FUZZ_SECONDS ?= 20
FUZZ_TARGETS = number_text answer session
fuzz: deps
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
	      -artifact_prefix=build-fuzz/artifacts/$$t- build-fuzz/corpus/$$t \
	      > build-fuzz/$$t.log 2>&1; then \
	    tail -n 80 build-fuzz/$$t.log; echo "fuzz target $$t FAILED"; exit 1; \
	  fi; \
	  grep -E '^stat::number_of_executed_units' build-fuzz/$$t.log; \
	done

clean:
	rm -rf $(BUILD) build-*
