#include "own/PictureLibrary.h"

#include <sstream>

#include "exercise/QuestionCatalogue.h"

namespace tavora {

const char* embeddedPictureLibrary();  // generated from the art (assets/CMakeLists.txt)

namespace {

// "image x y w h words...", one picture a line; a scene has no words of its own and takes its
// question's sentence.
std::vector<LibraryPicture> readLibrary(const char* text) {
    std::vector<LibraryPicture> pictures;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        LibraryPicture p;
        if (!(fields >> p.image >> p.subject.x >> p.subject.y >> p.subject.width >>
              p.subject.height))
            continue;
        std::getline(fields >> std::ws, p.words);
        if (p.words.empty() && p.image.starts_with("scene"))
            if (const QuestionData* q = questionData(std::stoi(p.image.substr(5))))
                p.words = q->sentence;
        pictures.push_back(std::move(p));
    }
    return pictures;
}

}  // namespace

const std::vector<LibraryPicture>& pictureLibrary() {
    static const std::vector<LibraryPicture> pictures = readLibrary(embeddedPictureLibrary());
    return pictures;
}

const LibraryPicture* libraryPicture(const std::string& image) {
    for (const LibraryPicture& p : pictureLibrary())
        if (p.image == image) return &p;
    return nullptr;
}

}  // namespace tavora
