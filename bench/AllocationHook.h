#pragma once

// Counts heap allocations, to show that a frame in steady state makes none. Include it in exactly one source file
// of a benchmark program: it replaces the program's global operator new and delete. GCC cannot see that these
// replacements pair malloc with free, hence the pragma.
#include <atomic>
#include <cstdlib>
#include <new>

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
inline std::atomic<long> allocations{0};

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
