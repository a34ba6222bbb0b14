#include "device/NativeDeviceInfo.h"

#include <cstdio>

#include "device/NativeDeviceProperties.h"
#include "device/PropertiesParser.h"
#include "platform/services/Device.h"

namespace tavora {

NativeDeviceInfo::NativeDeviceInfo(tv::Files* files, std::string fileName, bool debug)
    : files_(files), fileName_(std::move(fileName)), debug_(debug) {}

void NativeDeviceInfo::addEventListener(const std::string& type, const void* listener,
                                        Listener handler) {
    listeners_.push_back({type, listener, std::move(handler)});
}

void NativeDeviceInfo::removeEventListener(const std::string& type, const void* listener) {
    std::erase_if(listeners_,
                  [&](const Entry& e) { return e.type == type && e.listener == listener; });
}

void NativeDeviceInfo::parse() {
    const auto& table = NativeDeviceProperties::DEVICE_PROPERTIES;
    // The table is shared: without this a second parse in one process (a test, a new run of the
    // driver) would keep values its own file never gave.
    for (NativeDevicePropertiesData* entry : table) entry->value.reset();
    auto bytes = files_ ? files_->readText(fileName_) : std::nullopt;
    if (bytes) applyPropertyLines(utf8Text(*bytes), table);
    if (debug_)
        for (NativeDevicePropertiesData* entry : table)
            if (entry->value)
                std::fprintf(stderr, "%s: %s\n", entry->label.c_str(), entry->value->c_str());
    dispatch(NativeDeviceInfoEvent(NativeDeviceInfoEvent::PROPERTIES_PARSED, this));
}

void NativeDeviceInfo::dispatch(const NativeDeviceInfoEvent& event) {
    // A copy: a listener may remove itself (the start-up one does) while it runs.
    std::vector<Entry> listeners = listeners_;
    for (const Entry& e : listeners)
        if (e.type == event.type()) e.handler(event);
}

}  // namespace tavora
