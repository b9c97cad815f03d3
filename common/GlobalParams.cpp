/*
 * Looks up each mobile store page in the current build settings on every call.
 */
#include "common/GlobalParams.h"

#include "common/BuildSettings.h"

namespace nilo {

const std::string& GlobalParams::URL_MARKET_ANDROID() { return BuildSettings::Current().storePageAndroid; }

const std::string& GlobalParams::URL_MARKET_IOS() { return BuildSettings::Current().storePageIOS; }

}  // namespace nilo
