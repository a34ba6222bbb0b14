/*
 * Keeps the web site's two pages as string literals built into the program, so serving them reads
 * no file. The accessors return views of those literals, and the route handlers copy the view into
 * a reply for each request. Each page carries its own styles and asks for nothing further but the
 * favicon.
 */
#include "server/account/SitePages.h"

namespace tavora::server::account {

namespace {

// The raw string ends only at its html delimiter, so quotes and parentheses in the page need no
// escaping. The text for parents describes what the service stores: the optional e-mail address,
// the password hash and the location sent with a sign-in. It has to change whenever that data
// does.
constexpr std::string_view kHome = R"html(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Tavora - build a sentence!</title>
<link rel="icon" href="/favicon.svg" type="image/svg+xml">
<style>
  body { font-family: "Andika", "Trebuchet MS", sans-serif; margin: 0; background: #fff8e7; color: #3b2f2f; }
  header { background: #ffb347; padding: 1.5em 2em; }
  header h1 { margin: 0; font-size: 2.4em; }
  main { max-width: 46em; margin: 0 auto; padding: 1em 2em 3em; line-height: 1.5; font-size: 1.15em; }
  h2 { color: #c0392b; }
  .tiles span { display: inline-block; background: #7ec8e3; border-radius: .4em; padding: .2em .6em; margin: .1em; }
  footer { text-align: center; font-size: .9em; color: #7a6a5a; padding: 1em; }
</style>
</head>
<body>
<header><h1>Tavora</h1><p>Picture, listen, drag &ndash; and a sentence is born.</p></header>
<main>
  <p class="tiles"><span>The</span> <span>cat</span> <span>sits</span> <span>on</span> <span>the</span> <span>mat.</span></p>
  <h2>What is Tavora?</h2>
  <p>Tavora is a sentence-building game for children from 4 to 8. Each question shows a picture
  scene and says a sentence out loud. The child drags the word tiles onto the slots in the right
  order. A right sentence earns a star and a little celebration; a wrong one gently shows the answer.</p>
  <h2>How a round works</h2>
  <ul>
    <li>A round has 30 questions, in number order or shuffled.</li>
    <li>A friendly clock counts the seconds; parents can give one or more minutes per question.</li>
    <li>A short tutorial shows how to drag the tiles, and can be switched off in the settings.</li>
    <li>At the end a star bar shows how many sentences were right.</li>
  </ul>
  <h2>For parents</h2>
  <p>Playing needs a free account: a user name and a password, and an e-mail address only if you
  wish. Passwords are stored only as secure hashes. The game reports each finished round (score and
  play time) and each sign-in, with the device's location when the device allows it, so that we can
  see how the game is used and improve it.</p>
  <p>Questions or ideas? Write to our support team from the sign-in screen.</p>
</main>
<footer>Made with care for young readers.</footer>
</body>
</html>
)html";

// The seed row in the schema points at this page by its path. If the page moves, the route and the
// seed must move together, and databases seeded earlier still hold the old path.
constexpr std::string_view kNews = R"html(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Tavora news</title>
<link rel="icon" href="/favicon.svg" type="image/svg+xml">
<style>
  body { font-family: "Andika", "Trebuchet MS", sans-serif; background: #eaf7ff; color: #23395d;
         text-align: center; padding: 2em; font-size: 1.3em; }
  h1 { color: #a84a00; }
</style>
</head>
<body>
<h1>Hello, sentence builder!</h1>
<p>Thirty picture sentences are waiting for you.</p>
<p>Can you get every star today?</p>
</body>
</html>
)html";

}  // namespace

// The view stays valid for the whole run, because a string literal is never freed.
std::string_view site_home_page() { return kHome; }
std::string_view site_news_page() { return kNews; }

}  // namespace tavora::server::account
