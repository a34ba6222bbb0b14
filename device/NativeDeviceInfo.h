#pragma once
// The system properties reader: parses the properties file into the shared table and tells its
// listeners, within parse(), that it is done.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tv {
class Files;
}

namespace tavora {

class NativeDeviceInfo;

// The notification that parsing has ended: its type and its source, nothing more.
class NativeDeviceInfoEvent {
  public:
    static constexpr const char* PROPERTIES_PARSED = "NativeDeviceInfoEvent.PROPERTIES_PARSED";

    NativeDeviceInfoEvent(std::string type, NativeDeviceInfo* source)
        : type_(std::move(type)), source_(source) {}
    const std::string& type() const { return type_; }
    NativeDeviceInfo* source() const { return source_; }
    NativeDeviceInfoEvent clone() const { return *this; }

  private:
    std::string type_;
    NativeDeviceInfo* source_;
};

class NativeDeviceInfo {
  public:
    static constexpr const char* PROP_FILE_ON_DEVICE = "/system/build.prop";
    using Listener = std::function<void(const NativeDeviceInfoEvent&)>;

    // `files`: the platform's file reading; none reads as a missing file.
    explicit NativeDeviceInfo(tv::Files* files, std::string fileName = PROP_FILE_ON_DEVICE,
                              bool debug = false);

    // A listener is known by the object that listens, so that it can stop listening later.
    void addEventListener(const std::string& type, const void* listener, Listener handler);
    void removeEventListener(const std::string& type, const void* listener);

    // Reads the file, fills the table's values (each parse starts from none), then raises
    // PROPERTIES_PARSED. A missing or unreadable file leaves every value none.
    void parse();

    bool getDebug() const { return debug_; }
    void setDebug(bool debug) { debug_ = debug; }
    const std::string& fileName() const { return fileName_; }

  private:
    void dispatch(const NativeDeviceInfoEvent& event);

    struct Entry {
        std::string type;
        const void* listener;
        Listener handler;
    };
    tv::Files* files_;
    std::string fileName_;
    bool debug_;
    std::vector<Entry> listeners_;
};

}  // namespace tavora
