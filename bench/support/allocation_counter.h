#pragma once
// Counts every heap allocation of a benchmark program, so it can say exactly how many a frame made.
// A program has it when bench/CMakeLists.txt adds allocation_counter.cpp to it: that file replaces
// the global operator new and delete.
namespace benchsupport {

long long AllocationCount();

// Called at each allocation this thread makes while it is set (null: none). An allocation the hook
// makes itself is counted but does not call it again.
using AllocationHook = void (*)();
void SetAllocationHook(AllocationHook hook);

}  // namespace benchsupport
