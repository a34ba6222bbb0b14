#pragma once
// Breaking a text box's text into lines: at line breaks, and (word wrap) where a line would grow
// wider than the box. The width measure is a parameter, so the rule can be tested without fonts.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/TextBox.h"

namespace tv {

using MeasureWidth = std::function<int(const std::string& utf8)>;

// `maxWidth` <= 0 or `wrap` false: lines end only at "\n".
std::vector<std::string> breakLines(const std::string& text, bool wrap, int maxWidth,
                                    const MeasureWidth& width);

// Where a line `width` pixels wide starts in a box `boxWidth` wide with `gutter` pixels of margin.
double alignedX(TextAlign align, int boxWidth, int gutter, int width);

}  // namespace tv
