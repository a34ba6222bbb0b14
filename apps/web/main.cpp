// Tavora in the browser: the game on the page's backend. main() returns at once; the page's
// animation frames run the game from then on.
#include "app/GameEntry.h"
#include "platform/browser/BrowserApp.h"

int main() {
    tv::browser::BrowserApp& app = tv::browser::startBrowserApp();
    app.run([&app] {
        tavora::registerAssets(app.runtime());
        tavora::startGame(app.runtime());
    });
    return 0;
}
