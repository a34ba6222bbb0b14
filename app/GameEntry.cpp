#include "app/GameEntry.h"

#include "platform/core/Runtime.h"

namespace tavora {

// Until the application root exists: a small demo clip, enough to see the loop running.
void registerAssets(tv::Runtime&) {}

void startGame(tv::Runtime& runtime) {
    auto demo = std::make_shared<tv::Clip>("demo", 48);
    demo->looping = true;
    auto ball = std::make_shared<tv::RectShape>("ball", tv::Size{80, 80}, tv::Color::rgb(0xF6A623), 40);
    ball->y = 344;
    tv::RectShape* b = ball.get();
    demo->addChild(ball);
    for (int f = 1; f <= 48; ++f) demo->setScript(f, [b, f] { b->x = 100 + 800 * (f < 25 ? f : 48 - f) / 24.0; });
    runtime.stage().addChild(demo);
    demo->play();
}

}  // namespace tavora
