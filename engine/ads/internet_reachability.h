#pragma once
// Whether the device can reach the internet, as the adverts ask before trying to show one. A desktop
// build is taken to be online; tests and tools can say otherwise.
namespace engine {

class InternetReachability {
public:
    static bool IsReachable();
    static void SetReachable(bool reachable);
};

}  // namespace engine
