/*
 * Keeps one process-wide atomic flag, true at start, so threads can read and set it without a
 * lock.
 */
#include "engine/ads/internet_reachability.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<bool> g_reachable{true};
}

bool InternetReachability::IsReachable() { return g_reachable.load(); }
void InternetReachability::SetReachable(bool reachable) { g_reachable.store(reachable); }

}  // namespace engine
