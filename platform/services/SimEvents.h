#pragma once
// What the application root tells the automation driver, and what it lets it read. The headless
// backend hands the root a SimEvents through Services::sim (null everywhere else); the root
// implements Inspectable so that the driver can read its fields.
#include <optional>
#include <string>

namespace tv {

class SimEvents {
  public:
    virtual ~SimEvents() = default;
    // The root entered screen position `position` (1-based) whose label is `label` ("" if none).
    virtual void enteredPosition(int position, const std::string& label) = 0;
    // Right after Audio::play: the sound went into the channel field `channelField` ("Snd",
    // "Sndnew", "VelcroSnd", "WordSnd"), or was played and forgotten (nullptr).
    virtual void soundStarted(const std::string& sound, const char* channelField) = 0;
    // Right after Channel::stop on the channel held by that field.
    virtual void channelStopped(const char* channelField) = 0;
};

class Inspectable {
  public:
    virtual ~Inspectable() = default;
    // The field's value as JSON text (lists as arrays); nullopt for a field it does not have.
    virtual std::optional<std::string> fieldJson(const std::string& name) const = 0;
};

}  // namespace tv
