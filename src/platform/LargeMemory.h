#pragma once
// Memory for large tables that are read at random (RED's table of a million record
// hashes): from 2 MiB up it is asked for in huge pages, so that a look-up misses
// the processor's address cache far less often.
#include <cstddef>
#include <new>

namespace platform {

// At least bytes of memory, aligned for any type; never null (std::bad_alloc).
void* allocateLarge(std::size_t bytes);
void freeLarge(void* p);

// std::vector<T, LargeAllocator<T>> keeps its elements in such memory.
template <class T>
struct LargeAllocator {
    using value_type = T;
    LargeAllocator() = default;
    template <class U>
    LargeAllocator(const LargeAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(allocateLarge(n * sizeof(T))); }
    void deallocate(T* p, std::size_t) { freeLarge(p); }
    template <class U>
    bool operator==(const LargeAllocator<U>&) const {
        return true;
    }
};

}  // namespace platform
