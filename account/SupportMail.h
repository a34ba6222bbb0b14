#pragma once
// The support mail link handed to the system's mail program.
#include <string>

namespace tavora {

inline constexpr const char* kSupportSubject = "Tavora:Write to our support team";

// The support address of this build (TAVORA_SUPPORT_ADDRESS).
std::string supportAddress();

// A "mailto:" link to `address` with `subject`. Characters that may not stand as they are in
// the address are percent-encoded; the subject is percent-encoded whole (a space as %20).
std::string mailtoLink(const std::string& address, const std::string& subject);

}  // namespace tavora
