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
  .stars { font-size: 2em; color: #f1c40f; }
</style>
</head>
<body>
<div class="stars">&#9733; &#9733; &#9733;</div>
<h1>Well done!</h1>
<p>You finished a whole round of sentences.</p>
<p>Play again to beat your own score!</p>
</body>
</html>
)html";
}

}  // namespace tavora::server::score
