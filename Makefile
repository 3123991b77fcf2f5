define HELP
Commands:
  make run            build an image and boot it on the emulated board; without
                      KERNEL or STREAM, around a demo kernel (OUT and SYMBOLS then
                      default to build/demo.elf and build/demo.debug.elf)
  make image          build an image from KERNEL or STREAM
  make test           run the tests
  make test-linux     build a small Linux and boot it through the loader in QEMU
  make fuzz           fuzz the header, the checks and the decoder
  make bench          count the instructions of a boot; without KERNEL or STREAM,
                      of one that carries the cross toolchain's libc.so.6
                      (its image is always build/bench.elf)
  make clean          remove build/

Settings, as in make image KERNEL=vmlinux.bin RAM_MIB=64:
  KERNEL=path         a raw kernel, to be compressed
  STREAM=path         a kernel already compressed, as by xz --format=lzma
  OUT=path            the image (default build/loader.elf)
  SYMBOLS=path        the loader with its debug symbols (default build/loader.debug.elf)
  RAM_MIB=n           the board's RAM (default 32)
  FUZZ_SECONDS=n      how long make fuzz runs (default 60)
endef

.PHONY: help run image test test-linux fuzz bench clean packages
.DELETE_ON_ERROR:
MAKEFLAGS += --no-builtin-rules --silent

# Several commands on one line run one after the other.
ifneq ($(word 2,$(MAKECMDGOALS)),)
.NOTPARALLEL:
endif

help:
	$(info $(HELP))

clean:
	rm -rf build

# ---- Settings ----
# They reach the recipes unexpanded and through the environment, so a path may hold any character.

# Trying the demo must not replace the image that is about to be flashed.
ifeq ($(value KERNEL)$(value STREAM),)
OUT ?= build/demo.elf
SYMBOLS ?= build/demo.debug.elf
endif
OUT ?= build/loader.elf
SYMBOLS ?= build/loader.debug.elf
RAM_MIB ?= 32
FUZZ_SECONDS ?= 60

# make exports all that is on its command line, so a misspelt setting needs the same care.
TYPED := $(foreach name,$(.VARIABLES),$(if $(findstring command line,$(origin $(name))),$(name)))
$(foreach name,KERNEL STREAM OUT SYMBOLS RAM_MIB FUZZ_SECONDS $(TYPED), \
	$(eval override export $(name) := $$(value $(name))))

# No $(shell) may come before this point: make would expand the settings for its environment.
MAKEFLAGS += --jobs=$(shell nproc)

# ---- Debian packages, by command ----

PACKAGES_image := g++ g++-mips-linux-gnu xz-utils
PACKAGES_run   := $(PACKAGES_image) libunicorn-dev
PACKAGES_bench := $(PACKAGES_run)
PACKAGES_test  := $(PACKAGES_run) libgtest-dev
PACKAGES_fuzz  := g++ clang libclang-rt-dev
PACKAGES_test-linux := $(PACKAGES_image) linux-source bc bison flex qemu-system-mips gdb-multiarch

packages:
	scripts/require $(foreach goal,$(MAKECMDGOALS),$(PACKAGES_$(goal)))

# ---- Compiling: each flavour has a folder under build/ and a compiler of its own ----
# The include path chooses between the board's hardware operations and the host's.

CROSS := mips-linux-gnu-
COMMON := -std=c++20 -g -Wall -Wextra -Werror -I. -MMD -MP
SANITIZERS := -fsanitize=address,undefined -fno-sanitize-recover=all

# -fno-jump-tables, -fno-tree-switch-conversion: the image has no place for a switch's tables.
# -mno-check-zero-division: no divisor is ever 0, and nothing would handle the trap.
COMPILE_mips = $(CROSS)g++ $(COMMON) -Iboot/mips -Iconsole/mips $(MIPS_TUNING) \
	-EB -march=74kc -mno-dsp -msoft-float -mno-abicalls -fno-pic -G0 -mno-check-zero-division \
	-ffreestanding -fno-exceptions -fno-rtti -fno-asynchronous-unwind-tables \
	-fno-stack-protector -fno-jump-tables -fno-tree-switch-conversion \
	-ffunction-sections -fdata-sections
COMPILE_host = g++ $(COMMON) -Ihost -O2
COMPILE_sanitized = g++ $(COMMON) -Ihost -O1 $(SANITIZERS)
COMPILE_fuzzing = clang++ $(COMMON) -Ihost -O2 $(SANITIZERS) -fsanitize=fuzzer

# Everything is built for size but the decode loop, where the two further flags together save about
# two instructions for each kernel byte.
MIPS_TUNING := -Os
build/mips/lzma/decode.o: MIPS_TUNING := -O2 -fno-schedule-insns -frename-registers

define FLAVOUR
build/$1/%.o: %.cpp Makefile | packages
	mkdir -p $$(@D)
	$$(COMPILE_$1) -c $$< -o $$@
endef
$(foreach flavour,mips host sanitized fuzzing,$(eval $(call FLAVOUR,$(flavour))))

build/mips/%.o: %.S Makefile | packages
	mkdir -p $(@D)
	$(COMPILE_mips) -c $< -o $@

build/mips/%.ld: %.ld boot/memory_map.h Makefile | packages
	mkdir -p $(@D)
	$(CROSS)cpp -P -undef -I. $< -o $@

-include $(wildcard build/*/*/*.d build/*/tests/*/*.d)

# $(call objects,flavour,sources)
objects = $(patsubst %,build/$1/%.o,$(basename $2))

CONSOLE := console/format_number.cpp console/print.cpp console/write.cpp
DECODER := boot/stream_check.cpp boot/zeroed_storage.cpp lzma/decode.cpp lzma/header.cpp
HOST    := $(DECODER) host/decoder.cpp host/elf_file.cpp host/files.cpp

# ---- The image ----

build/mips/loader.o: $(call objects,mips,boot/startup.S boot/main.cpp $(DECODER) $(CONSOLE))
	$(CROSS)ld -r $^ -o $@

build/host/make_image: $(call objects,host,$(wildcard image/*.cpp) $(HOST))
	$(COMPILE_host) $^ -o $@

IMAGE_TOOLS := build/host/make_image build/mips/loader.o build/mips/boot/loader.ld \
	build/mips/image/wrapper.ld

# The image is made afresh every time, so that no file's date can make it stale.
image: $(IMAGE_TOOLS)
	build/host/make_image

# ---- The emulated board ----

build/host/run_board: $(call objects,host,board/main.cpp board/board.cpp $(HOST))
	$(COMPILE_host) $^ -lunicorn -o $@

build/demo.bin: build/mips/demo/kernel.ld $(call objects,mips,demo/kernel.cpp $(CONSOLE))
	$(CROSS)ld -T $^ -o build/mips/demo.elf
	$(CROSS)objcopy -O binary build/mips/demo.elf $@

# $(call image_or,kernel): the image of the user's input, or failing that of this kernel.
image_or = [ -n "$$KERNEL$$STREAM" ] || KERNEL=$1; build/host/make_image

BOARD_TOOLS := build/host/run_board build/demo.bin

run: $(IMAGE_TOOLS) $(BOARD_TOOLS)
	$(call image_or,build/demo.bin)
	build/host/run_board run "$$OUT" "$$SYMBOLS" "$$RAM_MIB"

bench: override export OUT := build/bench.elf
bench: override export SYMBOLS := build/bench.debug.elf
bench: $(IMAGE_TOOLS) build/host/run_board
	$(call image_or,$$($(CROSS)g++ -print-file-name=libc.so.6))
	build/host/run_board bench "$$OUT" "$$SYMBOLS" "$$RAM_MIB"

# ---- Tests ----

TEST_STREAMS := tests/encoder.cpp tests/streams.cpp

build/sanitized/unit_tests: \
		$(call objects,sanitized,$(wildcard tests/unit/*.cpp) $(TEST_STREAMS) $(HOST) $(CONSOLE))
	$(COMPILE_sanitized) $^ -lgtest_main -lgtest -o $@

build/host/system_tests: \
		$(call objects,host,$(wildcard tests/system/*.cpp) $(TEST_STREAMS) $(HOST) board/board.cpp)
	$(COMPILE_host) $^ -lgtest_main -lgtest -lunicorn -o $@

test: build/sanitized/unit_tests build/host/system_tests $(IMAGE_TOOLS) $(BOARD_TOOLS)
	build/sanitized/unit_tests
	build/host/system_tests

build/fuzzing/fuzz: $(call objects,fuzzing,tests/fuzz/fuzz.cpp host/decoder.cpp $(DECODER))
	$(COMPILE_fuzzing) $^ -o $@

build/host/write_seeds: $(call objects,host,tests/fuzz/write_seeds.cpp $(TEST_STREAMS) $(HOST))
	$(COMPILE_host) $^ -o $@

fuzz: build/fuzzing/fuzz build/host/write_seeds
	build/host/write_seeds build/fuzzing/corpus
	build/fuzzing/fuzz -max_total_time="$$FUZZ_SECONDS" -max_len=512 -timeout=30 -verbosity=0 \
		-print_final_stats=1 -artifact_prefix=build/fuzzing/ build/fuzzing/corpus

# The archive's name holds the release's Linux version. Of several, the newest is taken.
build/linux/vmlinux.bin: tests/linux/build-kernel tests/linux/kernel.config tests/linux/init.cpp \
		boot/memory_map.h | packages
	tests/linux/build-kernel "$$(ls -v /usr/src/linux-source-*.tar.xz | tail -n 1)"

test-linux: build/linux/vmlinux.bin
	MAKEFLAGS= $(MAKE) --no-print-directory image KERNEL=$< STREAM= \
		OUT=build/linux/loader.elf SYMBOLS=build/linux/loader.debug.elf
	tests/linux/boot
