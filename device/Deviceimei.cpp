/*
 * Hands out one extension wrapper per platform. The accessor raises a permit flag around
 * construction, which the constructor checks, and remembers the result weakly; deviceinfo() then
 * asks the platform afresh on each call.
 */
#include "device/Deviceimei.h"

#include <stdexcept>

#include "platform/services/Device.h"

namespace tavora {

bool Deviceimei::permit_ = false;
std::weak_ptr<Deviceimei> Deviceimei::instance_;

std::shared_ptr<Deviceimei> Deviceimei::deviceimei(tv::NativeExtensions* platform) {
    auto instance = instance_.lock();
    // A live instance opened for another platform is not reused: a new one takes its place.
    if (instance && instance->extContext.platform == platform) return instance;
    permit_ = true;
    instance = std::make_shared<Deviceimei>(platform);
    permit_ = false;
    instance_ = instance;
    return instance;
}

Deviceimei::Deviceimei(tv::NativeExtensions* platform) {
    if (!permit_) throw std::logic_error(kDirectConstruction);
    extContext = {platform, kExtensionId};
}

std::optional<DeviceStats> Deviceimei::deviceinfo() {
    if (!extContext.platform) return std::nullopt;
    auto imei = extContext.platform->call(extContext.id, kIdentifierFunction);
    if (!imei) return std::nullopt;
    return DeviceStats(*imei);
}

}  // namespace tavora
