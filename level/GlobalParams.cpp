/*
 * Hands out two store page addresses by reference; each string is built on first call and then
 * reused.
 */
#include "level/GlobalParams.h"

namespace nilo {

const std::string& GlobalParams::URL_MARKET_ANDROID() {
    static const std::string url = "https://play.google.com/store/apps/details?id=com.nilo.game";
    return url;
}

const std::string& GlobalParams::URL_MARKET_IOS() {
    static const std::string url = "https://apps.apple.com/app/nilo/id0000000000";
    return url;
}

}  // namespace nilo
