#include "server/score/Pages.h"

namespace tavora::server::score {

// The page opens over the result screen whatever the round's score, so it speaks of the round
// and never of a count or of stars: the game's own bar shows those.
std::string_view well_done_page() {
    return R"html(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Round finished</title>
<link rel="icon" href="/favicon.svg" type="image/svg+xml">
<style>
  body { font-family: "Andika", "Trebuchet MS", sans-serif; background: #fffbe6; color: #4a3b00;
         text-align: center; padding: 2em; font-size: 1.4em; }
  h1 { color: #a84a00; font-size: 2.2em; margin-bottom: .2em; }
  .tiles { display: block; margin: 1em auto 0; }
</style>
</head>
<body>
<img class="tiles" src="tiles.svg" width="216" height="64" alt="word tiles">
<h1>You finished a round!</h1>
<p>Thank you for building sentences with us.</p>
<p>Come back soon for another round.</p>
</body>
</html>
)html";
}

std::string_view tiles_picture() {
    return R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="216" height="64" viewBox="0 0 216 64">
<rect x="4" y="12" width="60" height="40" rx="8" fill="#7ec8e3" stroke="#23395d" stroke-width="3"/>
<rect x="78" y="12" width="60" height="40" rx="8" fill="#ffb347" stroke="#6b3a00" stroke-width="3"/>
<rect x="152" y="12" width="60" height="40" rx="8" fill="#9bd77f" stroke="#1f4d12" stroke-width="3"/>
</svg>
)svg";
}

}  // namespace tavora::server::score
