#pragma once
// Checks of what only a programming error can get wrong in a call to the engine: a handle the
// engine never gave out, a parent that would make a cycle, a member handler on no object. Debug
// builds stop at once with the place and what was wrong, so the mistake is found where it is made;
// release builds check nothing and keep the call's quiet fall-back.
#include <cstdio>
#include <cstdlib>

namespace engine {

[[noreturn]] inline void AssertFailed(const char* condition, const char* what, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: engine check failed (%s): %s\n", file, line, condition, what);
    std::fflush(stderr);
    std::abort();
}

}  // namespace engine

#ifdef NDEBUG
#define NILO_ASSERT(condition, what) ((void)0)
#else
#define NILO_ASSERT(condition, what) \
    ((condition) ? (void)0 : ::engine::AssertFailed(#condition, what, __FILE__, __LINE__))
#endif
