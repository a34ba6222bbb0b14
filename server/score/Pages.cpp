#include "server/score/Pages.h"

namespace tavora::server::score {

std::string_view well_done_page() {
    return R"html(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Well done!</title>
<style>
  body { font-family: "Andika", "Trebuchet MS", sans-serif; background: #fffbe6; color: #4a3b00;
         text-align: center; padding: 2em; font-size: 1.4em; }
  h1 { color: #e67e22; font-size: 2.2em; margin-bottom: .2em; }
  .stars { display: block; margin: 1em auto 0; }
</style>
</head>
<body>
<img class="stars" src="stars.svg" width="216" height="64" alt="three stars">
<h1>Well done!</h1>
<p>You finished a whole round of sentences.</p>
<p>Play again to beat your own score!</p>
</body>
</html>
)html";
}

std::string_view stars_picture() {
    return R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="216" height="64" viewBox="0 0 216 64">
<polygon points="32,4 40.2,22.7 60.5,24.6 45.2,38.1 49.6,58.1 32,47.7 14.4,58.1 18.8,38.1 3.5,24.6 23.8,22.7"
 fill="#f1c40f" stroke="#c9920c" stroke-width="3" stroke-linejoin="round"/>
<polygon points="108,4 116.2,22.7 136.5,24.6 121.2,38.1 125.6,58.1 108,47.7 90.4,58.1 94.8,38.1 79.5,24.6 99.8,22.7"
 fill="#f1c40f" stroke="#c9920c" stroke-width="3" stroke-linejoin="round"/>
<polygon points="184,4 192.2,22.7 212.5,24.6 197.2,38.1 201.6,58.1 184,47.7 166.4,58.1 170.8,38.1 155.5,24.6 175.8,22.7"
 fill="#f1c40f" stroke="#c9920c" stroke-width="3" stroke-linejoin="round"/>
</svg>
)svg";
}

}  // namespace tavora::server::score
