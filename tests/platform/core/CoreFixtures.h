#pragma once
// Small helpers shared by the core tests: a runtime without services and shape makers.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/Runtime.h"

namespace tvtest {

inline std::shared_ptr<tv::RectShape> rect(const std::string& name, double x, double y, double w,
                                           double h) {
    auto r = std::make_shared<tv::RectShape>(name, tv::Size{w, h}, tv::Color::rgb(0x808080));
    r->x = x;
    r->y = y;
    return r;
}

inline std::shared_ptr<tv::Container> container(const std::string& name, double x = 0,
                                                double y = 0) {
    auto c = std::make_shared<tv::Container>(name);
    c->x = x;
    c->y = y;
    return c;
}

// A runtime with every service absent, as the core must cope with.
class RuntimeFixture : public ::testing::Test {
  protected:
    tv::Runtime runtime{tv::Services{}};
    tv::Stage& stage = runtime.stage();

    void advance(tv::Millis ms) { runtime.advanceTo(runtime.now() + ms); }
};

inline void expectRect(const tv::Rect& actual, const tv::Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
    EXPECT_NEAR(actual.w, expected.w, 1e-9);
    EXPECT_NEAR(actual.h, expected.h, 1e-9);
}

}  // namespace tvtest
