#pragma once
// What the processor running us can do, asked once, for the row code that has
// a vector path beside its plain one.

namespace lumetor::imaging {

inline bool hasAvx2() {
    static const bool available = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return available;
}

}  // namespace lumetor::imaging

// Marks a function compiled for AVX2; call it only where hasAvx2() answers true.
#define LUMETOR_TARGET_AVX2 __attribute__((target("avx2")))
