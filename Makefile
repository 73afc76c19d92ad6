# The two set-up commands of the README.
#   make run   installs what is missing, builds and starts Kalvora
#   make test  installs what is missing, builds with the sanitizers and runs every test
JOBS ?= $(shell nproc)

.PHONY: run test deps build bench clean

deps:
	@bash scripts/install-deps.sh

build: deps
	cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build build -j $(JOBS)

run: build
	@bash scripts/start-app.sh build/bin/kalvora

test: deps
	cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DKALVORA_SANITIZE=ON
	cmake --build build-test -j $(JOBS)
	cd build-test && ctest -j $(JOBS) --output-on-failure

bench: deps
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DKALVORA_BUILD_APP=OFF -DKALVORA_BUILD_TESTS=OFF -DKALVORA_BUILD_BENCH=ON
	cmake --build build-bench -j $(JOBS)
	@for b in build-bench/bin/bench_*; do echo "== $$b"; $$b; done
	@echo "== bench/cli_calc.sh"; bash bench/cli_calc.sh build-bench/bin/kalvora-cli

clean:
	rm -rf build build-test build-bench build-fuzz
