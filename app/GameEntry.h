#pragma once
// How a backend starts the game: register the asset library, then put the root on the stage.
namespace tv {
class Runtime;
}

namespace tavora {

void registerAssets(tv::Runtime& runtime);
// Creates the application root and adds it to the stage.
void startGame(tv::Runtime& runtime);

}  // namespace tavora
