// Stands in for boot/mips/areas.h. The areas are wherever decode_into puts them.
#pragma once

#include <cstdint>

inline uint32_t* prob_area;
inline uint8_t* host_kernel_area;

inline uint8_t* kernel_area() {
    return host_kernel_area;
}
