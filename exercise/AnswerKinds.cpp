#include "exercise/AnswerKinds.h"

#include <cmath>

namespace tavora {

namespace {

// The scene card the rewards play over.
constexpr double kLeft = 154, kTop = 44, kRight = 802, kBottom = 368;
constexpr double kCx = (kLeft + kRight) / 2, kCy = (kTop + kBottom) / 2;

using Sprites = std::vector<Sprite*>;

// 1: three balloons float up, swaying, one after the other.
void balloons(Sprites& s, double t, double d) {
    const double xs[] = {kCx - 170, kCx, kCx + 170};
    for (int i = 0; i < 3; ++i) {
        double p = phase(t, i * 10, d - 20 + i * 6);
        s[i]->at(xs[i] + 26 * wave(t + i * 7, 40), 560 - p * 720);
        s[i]->rotation = 6 * wave(t + i * 5, 40);
    }
}

// 2: a party popper pops and confetti bursts out of it and drifts down.
void confetti(Sprites& s, double t, double d) {
    Sprite& popper = *s[0];
    Sprite& paper = *s[1];
    popper.at(kCx - 200, kBottom - 60);
    popper.scale(bounceIn(phase(t, 0, 12)));
    popper.rotation = -10 * wave(t, 20) * (1 - phase(t, 12, 30));
    double burst = easeOut(phase(t, 10, 30));
    paper.at(kCx + 20, kCy - 20 + 60 * phase(t, 30, d));
    paper.scale(0.15 + 1.1 * burst);
    paper.rotation = 8 * burst + 4 * wave(t, 50);
    paper.alpha = (t < 10 ? 0 : 1) * (1 - phase(t, d - 14, d));
}

// 3: a rocket stands, rumbles, then shoots up on its flame, leaving smoke at the pad.
void rocket(Sprites& s, double t, double d) {
    Sprite& body = *s[0];
    Sprite& flame = *s[1];
    Sprite& smoke = *s[2];
    double lift = phase(t, 24, d - 6);
    double y = kBottom - 110 - lift * lift * 560;
    double shake = t < 24 ? 3 * wave(t, 3) : 0;
    body.at(kCx + shake, y);
    flame.at(kCx + shake, y + 130);
    flame.scaleY = 0.6 + 0.5 * phase(t, 10, 24) + 0.15 * wave(t, 4);
    flame.scaleX = 0.9 + 0.1 * wave(t, 3);
    smoke.at(kCx, kBottom - 30);
    smoke.scale(0.4 + 1.6 * phase(t, 16, 50));
    smoke.alpha = 1 - phase(t, 40, d);
}

// 4: a rainbow grows out of a cloud on the left and reaches a cloud on the right.
void rainbow(Sprites& s, double t, double d) {
    Sprite& arc = *s[0];
    double grow = easeOut(phase(t, 12, 46));
    arc.at(kCx, kCy + 20);
    arc.scaleX = 0.05 + 0.95 * grow;
    arc.scaleY = 0.4 + 0.6 * grow;
    arc.alpha = (1 - phase(t, d - 10, d));
    for (int i = 1; i <= 2; ++i) {
        double side = i == 1 ? -1 : 1;
        double in = easeOut(phase(t, 0, 16));
        s[i]->at(kCx + side * (520 - 290 * in), kCy + 110 + 6 * wave(t + i * 9, 36));
    }
}

// 5: a frog hops along the ground in two arcs, stretching in the air.
void frog(Sprites& s, double t, double d) {
    const double spots[] = {kLeft + 110, kCx, kRight - 110};
    const double hop = (d - 10) / 2;
    int leg = t < hop ? 0 : 1;
    double p = t >= 2 * hop ? 1 : phase(t - leg * hop, hop * 0.35, hop);
    double x = spots[leg] + (spots[leg + 1] - spots[leg]) * p;
    double y = kBottom - 90 - std::sin(M_PI * p) * 170;
    bool airborne = p > 0 && p < 1;
    s[0]->at(x, y);
    s[0]->visible = !airborne;
    s[0]->scaleY = 1 - 0.12 * (p == 0 ? phase(t - leg * hop, hop * 0.15, hop * 0.35) : 0);
    s[1]->at(x, y - 20);
    s[1]->visible = airborne;
}

// 6: a smiling star spins in, grows with a bounce and is circled by sparkles.
void star(Sprites& s, double t, double d) {
    double in = phase(t, 0, 24);
    s[0]->at(kCx, kCy);
    s[0]->scale(0.2 + 0.9 * bounceIn(in));
    s[0]->rotation = 720 * easeOut(in) + 8 * wave(t, 30) * phase(t, 24, 30);
    for (int i = 1; i <= 4; ++i) {
        double a = 2 * M_PI * (i / 4.0 + t / 48.0);
        double r = 150 * easeOut(phase(t, 14, 34));
        s[i]->at(kCx + r * std::cos(a), kCy + 0.7 * r * std::sin(a));
        s[i]->rotation = t * 9;
        s[i]->scale(0.7 + 0.4 * std::fabs(wave(t + i * 5, 16)));
        s[i]->alpha = phase(t, 14, 20) * (1 - phase(t, d - 8, d));
    }
    s[0]->alpha = 1 - phase(t, d - 6, d);
}

// 7: three fireworks shoot up on their trails and burst in turn.
void fireworks(Sprites& s, double t, double d) {
    const double xs[] = {kCx - 190, kCx + 200, kCx};
    const double ys[] = {kTop + 110, kTop + 100, kTop + 140};
    for (int i = 0; i < 3; ++i) {
        double start = i * 14;
        double rise = easeOut(phase(t, start, start + 14));
        double bang = phase(t, start + 14, start + 30);
        Sprite& trail = *s[3 + i];
        trail.at(xs[i], kBottom + 60 + (ys[i] - kBottom) * rise);
        trail.visible = t >= start && bang == 0;
        Sprite& burst = *s[i];
        burst.at(xs[i], ys[i]);
        burst.visible = bang > 0;
        burst.scale(0.2 + 0.9 * easeOut(bang));
        burst.rotation = 20 * bang;
        burst.alpha = 1 - phase(t, start + 34, d);
    }
}

// 8: bubbles rise, wobbling, and the big one pops at the top.
void bubbles(Sprites& s, double t, double d) {
    Sprite& big = *s[0];
    double up = phase(t, 0, d - 16);
    big.at(kCx + 30 * wave(t, 30), kBottom - up * 220);
    big.scaleX = 1.5 + 0.08 * wave(t, 10);
    big.scaleY = 1.5 - 0.08 * wave(t, 10);
    big.visible = t < d - 14;
    for (int i = 1; i <= 5; ++i) {
        double p = phase(t, i * 5, d - 4);
        s[i]->at(kLeft + 70 + i * 100 + 20 * wave(t + i * 11, 26), kBottom - p * 320);
        s[i]->alpha = 1 - phase(p, 0.8, 1);
    }
    Sprite& pop = *s[6];
    pop.at(big.x, kBottom - 220);
    double popped = phase(t, d - 14, d - 4);
    pop.visible = popped > 0;
    pop.scale(1 + 1.5 * popped);
    pop.alpha = 1 - popped;
}

// 9: the sun in sunglasses dances from side to side and winks.
void sun(Sprites& s, double t, double d) {
    double in = bounceIn(phase(t, 0, 16));
    double x = kCx + 150 * wave(t, 40) * phase(t, 10, 20);
    double y = kCy - 10 - 30 * std::fabs(wave(t, 20));
    bool wink = static_cast<int>(t / 12) % 2 == 1;
    for (int i = 0; i < 2; ++i) {
        s[i]->at(x, y);
        s[i]->scale(in * (1 - phase(t, d - 6, d)));
        s[i]->rotation = 14 * wave(t, 20);
    }
    s[0]->visible = !wink;
    s[1]->visible = wink;
}

// 10: hearts fly out of the middle in a ring, beating as they go.
void hearts(Sprites& s, double t, double d) {
    const int n = static_cast<int>(s.size());
    for (int i = 0; i < n; ++i) {
        double a = 2 * M_PI * i / n + t / 60.0;
        double r = 190 * easeOut(phase(t, 0, 30));
        s[i]->at(kCx + r * std::cos(a), kCy + 0.6 * r * std::sin(a));
        s[i]->scale((0.6 + 0.5 * phase(t, 0, 20)) * (1 + 0.15 * std::fabs(wave(t + i * 3, 12))));
        s[i]->alpha = 1 - phase(t, d - 10, d);
    }
}

// 11: a trophy drops in and bounces while its shine turns behind it.
void trophy(Sprites& s, double t, double d) {
    Sprite& shine = *s[0];
    Sprite& cup = *s[1];
    double drop = bounceIn(phase(t, 0, 18));
    cup.at(kCx, kTop - 140 + (kCy + 20 - (kTop - 140)) * drop);
    cup.rotation = 4 * wave(t, 24) * phase(t, 18, 24);
    shine.at(kCx, kCy + 10);
    shine.rotation = t * 3;
    shine.scale(easeOut(phase(t, 14, 30)));
    shine.alpha = 0.9 * (1 - phase(t, d - 8, d));
    cup.alpha = 1 - phase(t, d - 4, d);
}

// 12: a bear pops up from below the card and waves hello with its paw up beside its head.
void bear(Sprites& s, double t, double d) {
    Sprite& body = *s[0];
    Sprite& arm = *s[1];
    double up = easeOut(phase(t, 0, 16)) * (1 - easeOut(phase(t, d - 12, d)));
    double y = kBottom + 80 - up * 200;
    body.at(kCx, y);
    // The shoulder lies at (149, 111) of the bear's picture; the arm hangs from it at 0 degrees.
    arm.at(kCx - body.w / 2 + 149, y - body.h / 2 + 111);
    double raise = easeOut(phase(t, 10, 18));
    arm.rotation = raise * (220 + 20 * wave(t - 18, 14) * phase(t, 18, 22));
}

// 13: a car zooms across the card with speed lines behind and dust at its wheels.
void car(Sprites& s, double t, double d) {
    Sprite& body = *s[0];
    double p = phase(t, 6, d - 6);
    double x = kLeft - 180 + (kRight - kLeft + 360) * easeInOut(p);
    double y = kBottom - 80 + 3 * wave(t, 4);
    body.at(x, y);
    body.rotation = -3 * wave(t, 8);
    s[1]->at(x - 150, y + 40);
    s[1]->scale(0.6 + 0.6 * std::fabs(wave(t, 10)));
    s[1]->alpha = 0.9;
    s[2]->at(x - 200, y - 10);
    s[2]->visible = p > 0.05 && p < 0.95;
}

// 14: a fish leaps out of a splash in an arc and dives back into another. No strip of water:
// the scene's own sea is where it swims.
void fish(Sprites& s, double t, double d) {
    Sprite& f = *s[0];
    Sprite& splash = *s[1];
    Sprite& splash2 = *s[2];
    double p = phase(t, 10, d - 16);
    double x = kCx - 220 + 440 * p;
    double y = kBottom - 40 - std::sin(M_PI * p) * 230;
    f.at(x, y);
    f.rotation = -50 + 100 * p;
    f.visible = p > 0 && p < 1;
    splash.at(kCx - 220, kBottom - 80);
    splash.visible = t >= 8 && t < 24;
    splash.scale(0.5 + 0.6 * phase(t, 8, 20));
    splash2.at(kCx + 220, kBottom - 80);
    double back = phase(t, d - 18, d - 4);
    splash2.visible = back > 0 && back < 1;
    splash2.scale(0.5 + 0.6 * back);
}

// 15: a butterfly flutters in a loop, wings beating, and settles on a flower.
void butterfly(Sprites& s, double t, double d) {
    Sprite& flower = *s[0];
    flower.at(kCx + 160, kBottom - 70);
    flower.scale(easeOut(phase(t, 0, 12)));
    double p = phase(t, 0, d - 16);
    double a = 2 * M_PI * p;
    double x = kCx - 200 + 360 * p + 60 * std::sin(2 * a);
    double y = kCy - 40 + 70 * std::sin(a) - 40 * std::cos(3 * a) * (1 - p);
    double land = phase(t, d - 16, d - 8);
    x += (kCx + 160 - x) * land;
    y += (kBottom - 150 - y) * land;
    bool open = land >= 1 ? static_cast<int>(t / 8) % 2 == 0 : static_cast<int>(t / 3) % 2 == 0;
    for (int i = 1; i <= 2; ++i) {
        s[i]->at(x, y);
        s[i]->rotation = 10 * wave(t, 18) * (1 - land);
    }
    s[1]->visible = open;
    s[2]->visible = !open;
}

std::vector<AnswerKind> makeKinds() {
    return {
        {{"ani1_balloon_red", "ani1_balloon_blue", "ani1_balloon_yellow"}, balloons},
        {{"ani2_popper", "ani2_confetti"}, confetti},
        {{"ani3_smoke", "ani3_flame", "ani3_rocket"},
         [](Sprites& s, double t, double d) {
             Sprites order{s[2], s[1], s[0]};
             rocket(order, t, d);
         }},
        {{"ani4_rainbow", "ani4_cloud", "ani4_cloud"}, rainbow},
        {{"ani5_frog", "ani5_frog_jump"}, frog},
        {{"ani6_star", "ani6_sparkle", "ani6_sparkle", "ani6_sparkle", "ani6_sparkle"}, star},
        {{"ani7_burst_red", "ani7_burst_blue", "ani7_burst_gold", "ani7_trail", "ani7_trail",
          "ani7_trail"},
         fireworks},
        {{"ani8_bubble", "ani8_bubble_small", "ani8_bubble_small", "ani8_bubble_small",
          "ani8_bubble_small", "ani8_bubble_small", "ani8_pop"},
         bubbles},
        {{"ani9_sun", "ani9_sun_wink"}, sun},
        {{"ani10_heart_red", "ani10_heart_pink", "ani10_heart_red", "ani10_heart_pink",
          "ani10_heart_red", "ani10_heart_pink", "ani10_heart_red", "ani10_heart_pink"},
         hearts},
        {{"ani11_shine", "ani11_trophy"}, trophy},
        {{"ani12_bear", {"ani12_arm", {16, 16}}}, bear},
        {{"ani13_lines", "ani13_dust", "ani13_car"},
         [](Sprites& s, double t, double d) {
             Sprites order{s[2], s[1], s[0]};
             car(order, t, d);
         }},
        {{"ani14_fish", "ani14_splash", "ani14_splash"}, fish},
        {{"ani15_flower", "ani15_butterfly_open", "ani15_butterfly_closed"}, butterfly},
    };
}

}  // namespace

const AnswerKind& answerKind(int kind) {
    static const std::vector<AnswerKind> kinds = makeKinds();
    if (kind < 1 || kind > static_cast<int>(kinds.size())) kind = 1;
    return kinds[kind - 1];
}

}  // namespace tavora
