#pragma once
// Breaking a text box's text into lines: at line breaks, and (word wrap) where a line would grow
// wider than the box. The width measure is a parameter, so the rule can be tested without fonts.
#include <functional>
#include <string>
#include <vector>

namespace tv {

using MeasureWidth = std::function<int(const std::string& utf8)>;

// `maxWidth` <= 0 or `wrap` false: lines end only at "\n".
std::vector<std::string> breakLines(const std::string& text, bool wrap, int maxWidth,
                                    const MeasureWidth& width);

}  // namespace tv
