#pragma once
// The game's own pictures a grown-up may give a sentence: the 30 scenes and the single subjects
// (one animal, person or thing on a plain background), each 620 x 300 with the box of what it is
// about. The list is made from the art at build time (tools/assets/make_art.py --library).
#include <string>
#include <vector>

#include "exercise/QuestionData.h"

namespace tavora {

struct LibraryPicture {
    std::string image;  // the image name: "scene7", "pic_dog"
    std::string words;  // what a grown-up reads under it: the scene's sentence, "a dog"
    Rect subject;       // in the picture's own units
};

// Every picture of the grid, the scenes first.
const std::vector<LibraryPicture>& pictureLibrary();
// The picture of that image name; null for one the library does not have.
const LibraryPicture* libraryPicture(const std::string& image);

}  // namespace tavora
