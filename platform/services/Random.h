#pragma once
#include <cstdint>

namespace tv {

// The only source of randomness: uniform reals in [0, 1).
class Random {
  public:
    virtual ~Random() = default;
    virtual double next() = 0;
    virtual void seed(std::uint64_t seed) = 0;
};

}  // namespace tv
