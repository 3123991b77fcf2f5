// The image's entry.
//
// On entry: a0 to a3 hold the boot arguments; RAM, the caches and the serial port are set up; the
//           image lies at LOADER_LINK_ADDR, or at a word boundary clear of the loader's areas.
// On exit:  boot_main runs at its link address with a0 to a3 unchanged, interrupts off, the zeroed
//           storage zero and the stack set. Only t0 to t3, ra and sp have been written.
//
// Until its last jump this code runs wherever it was loaded: it only branches, and link addresses
// are only data. An instruction in a delay slot is indented by one space.

#include "boot/memory_map.h"
#include "boot/mips/cache_ops.h"

#define CP0_COUNT    $9
#define CP0_COMPARE  $11
#define CP0_STATUS   $12
#define CP0_CAUSE    $13
#define CP0_CONFIG   $16
#define CP0_WATCH_LO $18
#define CP0_WATCH_HI $19

#define STATUS_CU0           0x10000000
#define STATUS_MODE          0x1f       // KSU, ERL, EXL and IE
#define CONFIG_K0            0x7
#define CONFIG_K0_WRITE_BACK 0x3

        .set    noreorder
        .set    noat
        .section .startup, "ax"
        .globl  startup
        .ent    startup
startup:
        // No watchpoint or software interrupt of the firmware's may fire later.
        mtc0    $zero, CP0_WATCH_LO
        mtc0    $zero, CP0_WATCH_HI
        mtc0    $zero, CP0_CAUSE

        // Kernel mode, interrupts off: the loader has no exception handlers.
        mfc0    $t0, CP0_STATUS
        li      $t1, STATUS_CU0 | STATUS_MODE
        or      $t0, $t1
        xori    $t0, STATUS_MODE
        mtc0    $t0, CP0_STATUS
        ehb

        // Everything from here on goes through KSEG0, so have it cached.
        mfc0    $t0, CP0_CONFIG
        li      $t1, ~CONFIG_K0
        and     $t0, $t1
        ori     $t0, CONFIG_K0_WRITE_BACK
        mtc0    $t0, CP0_CONFIG
        nop                             // the next ehb covers loads and stores, but not fetches

        // Writing Compare also drops a pending timer interrupt.
        mtc0    $zero, CP0_COUNT
        mtc0    $zero, CP0_COMPARE
        ehb

        // t0 = how far from its link address the image runs. At 0 it has no need to move.
        la      $t1, .Lprobe
        bal     .Lprobe
         nop
.Lprobe:
        subu    $t0, $ra, $t1
        la      $t2, zeroed_start
        beqz    $t0, .Lin_place
         nop

        // The load area is about to become the kernel, so the loader moves first.
        li      $t1, LOADER_LINK_ADDR
        addu    $t0, $t1
.Lcopy:
        lw      $t3, 0($t0)
        addiu   $t1, 4
        addiu   $t0, 4
        bne     $t1, $t2, .Lcopy
         sw     $t3, -4($t1)

        // The copy may still sit in the data cache, where instruction fetches do not look.
        li      $t1, LOADER_LINK_ADDR
        addiu   $t3, $t2, -CACHE_LINE_SIZE      // the last line
.Lsync_line:
        cache   HIT_WRITEBACK_INV_D, 0($t1)
        cache   HIT_INVALIDATE_I, 0($t1)
        bne     $t1, $t3, .Lsync_line
         addiu  $t1, CACHE_LINE_SIZE
        sync

.Lin_place:
        // C++ takes it for granted that its globals start as zero.
        la      $t1, zeroed_end
.Lclear:
        addiu   $t2, 4
        bne     $t2, $t1, .Lclear
         sw     $zero, -4($t2)

        // An absolute jump, which leaves the load area for good.
        la      $sp, initial_sp
        la      $t0, boot_main
        jr      $t0
         nop
        .end    startup
