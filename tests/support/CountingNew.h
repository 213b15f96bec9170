#pragma once
// Counts every operator new of the program that includes this header. It replaces the global
// allocation functions, so exactly one source file of a program may include it.
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace CountingNew {
inline std::atomic<std::uint64_t> allocations{0};
}  // namespace CountingNew

void* operator new(std::size_t size) {
    CountingNew::allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    CountingNew::allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& t) noexcept { return operator new(size, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
