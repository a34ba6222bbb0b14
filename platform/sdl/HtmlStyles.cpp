// The default look of HTML: which elements are blocks, lists and tables, headings, margins.
#include "platform/sdl/HtmlPainter.h"

namespace tv {

// Gives litehtml the defaults a page's own CSS builds on. CSS starts every element as inline, so
// one missing from the block list would run on in the surrounding text, and the display: none rule
// keeps scripts and titles from being painted as words. Margins in em follow the element's own
// font size: in 16 pixel text an h1 is 32 pixels high with margins of about 21. Order matters
// between equal selectors: blockquote and figure later set only their left and right margins, so
// the 1em above and below from the earlier rule stays.
const char* const kMasterStylesheet = R"css(
html { display: block; position: relative; }
head, script, style, title, meta, link, noscript, template { display: none; }
body { display: block; margin: 8px; }
address, article, aside, blockquote, center, dd, details, dialog, dir, div, dl, dt, fieldset,
figcaption, figure, footer, form, h1, h2, h3, h4, h5, h6, header, hgroup, hr, main, menu, nav,
ol, p, pre, section, summary, ul { display: block; }
p, blockquote, dl, figure, pre, ul, ol, menu, dir { margin-top: 1em; margin-bottom: 1em; }
h1 { font-size: 2em; margin: 0.67em 0; font-weight: bold; }
h2 { font-size: 1.5em; margin: 0.83em 0; font-weight: bold; }
h3 { font-size: 1.17em; margin: 1em 0; font-weight: bold; }
h4 { margin: 1.33em 0; font-weight: bold; }
h5 { font-size: 0.83em; margin: 1.67em 0; font-weight: bold; }
h6 { font-size: 0.67em; margin: 2.33em 0; font-weight: bold; }
b, strong, th { font-weight: bold; }
i, em, cite, var, dfn, address { font-style: italic; }
u, ins { text-decoration: underline; }
s, strike, del { text-decoration: line-through; }
center { text-align: center; }
blockquote, figure { margin-left: 40px; margin-right: 40px; }
ul, ol, menu, dir { padding-left: 40px; }
ul, menu, dir { list-style-type: disc; }
ol { list-style-type: decimal; }
ul ul, ol ul { list-style-type: circle; }
li { display: list-item; }
dd { margin-left: 40px; }
hr { border: 1px inset gray; margin: 0.5em auto; }
pre, code, kbd, samp, tt { white-space: pre; }
a { color: #0645ad; text-decoration: underline; cursor: pointer; }
img { display: inline-block; }
br { display: block; }
table { display: table; border-collapse: separate; border-spacing: 2px; }
thead { display: table-header-group; }
tbody { display: table-row-group; }
tfoot { display: table-footer-group; }
tr { display: table-row; }
td, th { display: table-cell; padding: 1px; vertical-align: inherit; }
th { text-align: center; }
caption { display: table-caption; text-align: center; }
small { font-size: smaller; }
big { font-size: larger; }
sub { vertical-align: sub; font-size: smaller; }
sup { vertical-align: super; font-size: smaller; }
input, button, select, textarea { display: inline-block; }
)css";

}  // namespace tv
