#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The tracer's settings, as they lie in shared memory. Every module of the framework in a process reads the same
// block, and a tool may write it from outside at any time: the layout is fixed, and its strings may lack their
// terminators.
struct CTracerSharedBlock {
    enum Output : int32_t { kNone = 0, kDebugger = 1, kLogFile = 2, kStandardOutput = 3 };

    static std::string NameFor(uint32_t processId) { return "OrvandTracerSharedMemory" + std::to_string(processId); }

    int32_t level = 0;
    int32_t output = kNone;
    int32_t eventLogOff = 1;
    char16_t logPath[261] = {};
    char16_t hostName[260] = {};
    char16_t companyName[260] = {};
    char16_t reserved1[261] = {};
    char16_t reserved2[261] = {};
    char16_t reserved3[260] = {};
    char16_t alignment1 = 0;
    int32_t dumpFlag = 0;  // kept for other modules
    char16_t reserved4[261] = {};
    char16_t alignment2 = 0;
    int32_t reserved5 = 0;
};

static_assert(sizeof(CTracerSharedBlock) == 3672);
static_assert(offsetof(CTracerSharedBlock, output) == 0x004);
static_assert(offsetof(CTracerSharedBlock, eventLogOff) == 0x008);
static_assert(offsetof(CTracerSharedBlock, logPath) == 0x00C);
static_assert(offsetof(CTracerSharedBlock, hostName) == 0x216);
static_assert(offsetof(CTracerSharedBlock, companyName) == 0x41E);
static_assert(offsetof(CTracerSharedBlock, reserved1) == 0x626);
static_assert(offsetof(CTracerSharedBlock, reserved2) == 0x830);
static_assert(offsetof(CTracerSharedBlock, reserved3) == 0xA3A);
static_assert(offsetof(CTracerSharedBlock, dumpFlag) == 0xC44);
static_assert(offsetof(CTracerSharedBlock, reserved4) == 0xC48);
static_assert(offsetof(CTracerSharedBlock, reserved5) == 0xE54);
