// tavora-boards: lays out the game's question boards and writes questions.xml.
//
//     tavora-boards --sentences FILE --subjects FILE --font TTF --out FILE [--check]
//
// Reads the sentences (number | animation kind | sentence [| pair=a,b]) and what each picture
// is about (make_art.py --subjects: "sceneN x y w h" a box a line, in the picture's units), and
// lays out every board with the rule the game uses at run time (platform/core/BoardLayout.h).
// --check writes nothing and fails when the file differs from a fresh layout.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/BoardLayout.h"
#include "platform/core/FontAdvances.h"

namespace {

// Turns two text files and a font into one XML string, then either writes it or compares it with
// the file on disk. main reads the inputs, parseSentences joins each sentence with its picture's
// boxes into an Entry, layOutBoard places the pieces, and writeElement appends the result. Entries
// keep the order of the sentences file. Any problem ends the run through fail(), and the output
// file is opened only after the last board is laid out, so a failed run leaves the old one as it
// was.
struct Entry {
    int number = 0;
    // Above 0 the entry is written as a question, otherwise as a demo.
    int kind = 0;
    std::string sentence;
    // A first number of 0 means that the sentence has no pair.
    std::pair<int, int> pair{0, 0};
    std::vector<std::string> words;
    std::vector<tv::BoardBox> subjects;  // on the stage
};

// Binary mode keeps line endings untouched, which --check needs for its exact comparison. An empty
// file gives an empty string; nullopt means that it could not be opened.
std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string trimmed(const std::string& s) {
    auto first = s.find_first_not_of(" \t\r\n");
    // Text of blanks only has no first character to start from, and substr() would throw on npos.
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

std::vector<std::string> split(const std::string& s, char at) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(s);
    while (std::getline(in, part, at)) parts.push_back(part);
    // getline gives no part for what follows a final separator, so it is added here: "7|1|" yields
    // "7" and "1" from the loop and then an empty third part. An empty string gives no parts.
    if (!s.empty() && s.back() == at) parts.emplace_back();
    return parts;
}

// Runs of blanks count as one break, and punctuation stays with its word, so "The cat  sat." gives
// three words, the last being "sat.".
std::vector<std::string> wordsOf(const std::string& sentence) {
    std::vector<std::string> words;
    std::istringstream in(sentence);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

[[noreturn]] void fail(const std::string& message) {
    std::cerr << "tavora-boards: " << message << "\n";
    std::exit(1);
}

// Takes five values at a time, and several boxes under one name collect in the order read, so a
// picture can have more than one subject.
std::map<std::string, std::vector<tv::BoardBox>> parseSubjects(const std::string& text) {
    std::map<std::string, std::vector<tv::BoardBox>> subjects;
    std::istringstream in(text);
    std::string name;
    tv::BoardBox box;
    while (in >> name >> box.x >> box.y >> box.width >> box.height) {
        // The boxes are measured from the picture's corner, but the layout works on the stage.
        // This is a shift without scaling: a box at x 0 lands on kPicture.x.
        box.x += tv::board::kPicture.x;
        box.y += tv::board::kPicture.y;
        subjects[name].push_back(box);
    }
    return subjects;
}

std::vector<Entry> parseSentences(const std::string& path, const std::string& text,
                                  const std::map<std::string, std::vector<tv::BoardBox>>& boxes) {
    std::vector<Entry> entries;
    std::istringstream in(text);
    int lineNo = 0;
    for (std::string raw; std::getline(in, raw);) {
        // Counted before blank lines and comments are skipped, so the number in an error message
        // matches the one an editor shows.
        ++lineNo;
        std::string line = trimmed(raw);
        // Tested on the trimmed line, so an indented # also starts a comment.
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields;
        for (const std::string& f : split(line, '|')) fields.push_back(trimmed(f));
        std::string where = path + ":" + std::to_string(lineNo) + ": ";
        if (fields.size() < 3) fail(where + "expected 'number | kind | sentence'");
        Entry entry;
        entry.number = std::stoi(fields[0]);
        entry.kind = std::stoi(fields[1]);
        entry.sentence = fields[2];
        // Fields after the sentence are optional and may be pairs only: "pair=2,5" gives {2, 5}. A
        // second pair field replaces the first.
        for (std::size_t i = 3; i < fields.size(); ++i) {
            int a = 0, b = 0;
            if (std::sscanf(fields[i].c_str(), "pair=%d,%d", &a, &b) != 2)
                fail(where + "unknown field '" + fields[i] + "'");
            entry.pair = {a, b};
        }
        // The entry's number is the link between the two inputs: sentence 7 needs boxes named
        // scene7. A picture without any stops the run, because the layout has to know what the
        // tiles must not cover.
        auto found = boxes.find("scene" + std::to_string(entry.number));
        if (found == boxes.end() || found->second.empty())
            fail("scene" + std::to_string(entry.number) + " names no subject");
        // Copied, since main passes the map as a temporary that need not outlive the parsing,
        // while the entries are used afterwards.
        entry.subjects = found->second;
        entry.words = wordsOf(entry.sentence);
        entries.push_back(std::move(entry));
    }
    return entries;
}

// An attribute value with its quotes, escaped as XML wants it.
std::string quoteAttr(const std::string& value) {
    std::string escaped;
    // Double quotes unless the value holds double quotes and no apostrophe. So a value with just
    // "hi" is wrapped in apostrophes and keeps its quotes, while it's "hi" is wrapped in double
    // quotes and has them escaped. An apostrophe itself never needs escaping, as it cannot occur
    // when apostrophes are the wrapper.
    bool doubleQuote =
        value.find('"') == std::string::npos || value.find('\'') != std::string::npos;
    for (char c : value) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            // Line breaks and tabs go out as character references, because an XML parser turns the
            // plain characters into spaces inside an attribute.
            case '\n':
                escaped += "&#10;";
                break;
            case '\r':
                escaped += "&#13;";
                break;
            case '\t':
                escaped += "&#9;";
                break;
            case '"':
                escaped += doubleQuote ? "&quot;" : "\"";
                break;
            default:
                escaped += c;
        }
    }
    char quote = doubleQuote ? '"' : '\'';
    // escaped is a std::string, so adding a char to it joins text; two chars added first would be
    // summed as numbers.
    return quote + escaped + quote;
}

// Adds no blank at either end; the callers put their own between attributes.
std::string boxAttrs(const tv::BoardBox& b) {
    return "x=\"" + std::to_string(b.x) + "\" y=\"" + std::to_string(b.y) + "\" width=\"" +
           std::to_string(b.width) + "\" height=\"" + std::to_string(b.height) + "\"";
}

// Tiles and slots are numbered from 1 in the file but from 0 in the vectors, so the third tile of
// question 7 is homes[2] and is named Qus73.
void writeElement(std::string& out, const Entry& entry, const tv::Board& board) {
    std::string n = std::to_string(entry.number);
    std::string tag = entry.kind > 0 ? "question" : "demo";
    out += "  <" + tag + " number=\"" + n + "\" sentence=" + quoteAttr(entry.sentence) +
           " scene=\"scene" + n + "\" animation=\"" + std::to_string(entry.kind) + "\"";
    if (entry.pair.first)
        out += " pair=\"" + std::to_string(entry.pair.first) + " " +
               std::to_string(entry.pair.second) + "\"";
    out += ">\n";
    // Runs over the words and indexes homes with the same k, so the board must hold a home for
    // each word. main ensures that a board with a reported problem never gets here.
    for (std::size_t k = 0; k < entry.words.size(); ++k) {
        std::string kk = std::to_string(k + 1);
        out += "    <tile k=\"" + kk + "\" name=\"Qus" + n + kk +
               "\" word=" + quoteAttr(entry.words[k]) + " " + boxAttrs(board.homes[k]) + "/>\n";
    }
    for (std::size_t k = 0; k < board.slots.size(); ++k) {
        std::string kk = std::to_string(k + 1);
        out += "    <slot k=\"" + kk + "\" name=\"Ans" + n + kk + "\" " + boxAttrs(board.slots[k]) +
               "/>\n";
    }
    for (const tv::BoardBox& s : entry.subjects) out += "    <subject " + boxAttrs(s) + "/>\n";
    // A width of 0 marks a board without a speaker, and then no element is written.
    if (board.speaker.width) out += "    <speaker " + boxAttrs(board.speaker) + "/>\n";
    out += "  </" + tag + ">\n";
}

// There is no default case, so a compiler that warns about unhandled enumerators will point here
// when a new problem is added.
std::string problemText(tv::BoardProblem problem) {
    switch (problem) {
        case tv::BoardProblem::TooLong:
            return "sentence too long for two rows of slots";
        case tv::BoardProblem::NoRoomForTile:
            return "no room for a tile off the slots and the picture's subject";
        case tv::BoardProblem::NoSpeakerSpot:
            return "no clear spot for the speaker";
        case tv::BoardProblem::PairDiffers:
            return "pair tiles carry different words";
        case tv::BoardProblem::None:
            break;
    }
    return "";
}

}  // namespace

int main(int argc, char** argv) {
    // Each option takes the argument after it as its value, except --check, which is tested first
    // and stands alone. An option that comes last, with no value left, is reported as unknown.
    std::map<std::string, std::string> options;
    bool check = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--check")
            check = true;
        else if (i + 1 < argc && arg.rfind("--", 0) == 0)
            options[arg] = argv[++i];
        else
            fail("unknown argument " + arg);
    }
    // Done before any lookup, because operator[] would quietly create an empty value for a missing
    // option.
    for (const char* needed : {"--sentences", "--subjects", "--font", "--out"})
        if (!options.count(needed)) fail(std::string(needed) + " is needed");

    auto fontBytes = readFile(options["--font"]);
    // An unreadable file and bytes that are not a usable font both end as an empty optional, and
    // so share one message.
    auto font = fontBytes ? tv::FontAdvances::fromFont(*fontBytes) : std::nullopt;
    if (!font) fail("cannot read the font " + options["--font"]);
    auto sentences = readFile(options["--sentences"]);
    auto subjects = readFile(options["--subjects"]);
    if (!sentences || !subjects) fail("cannot read the sentences or the subjects");

    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!-- Made by tools/boards from assets/sentences.txt: edit that, then build the "
        "tavora_questions_xml target. -->\n"
        "<questions stageWidth=\"1024\" stageHeight=\"768\" font=\"Andika\" fontSize=\"" +
        std::to_string(tv::board::kFontSize) + "\">\n";
    for (const Entry& entry :
         parseSentences(options["--sentences"], *sentences, parseSubjects(*subjects))) {
        tv::BoardRequest request{entry.words, entry.pair, entry.subjects,
                                 std::uint32_t(entry.number), entry.kind > 0};
        tv::BoardResult result = tv::layOutBoard(request, *font);
        // The first board that cannot be laid out stops the run, so the file never holds a partial
        // set.
        if (result.problem != tv::BoardProblem::None)
            fail("question " + std::to_string(entry.number) + ": " + problemText(result.problem));
        writeElement(out, entry, result.board);
    }
    out += "</questions>\n";

    if (check) {
        // A file that cannot be opened gives nullopt, which differs from any string, so a missing
        // file also counts as out of date.
        if (readFile(options["--out"]) != out)
            fail(options["--out"] + " is out of date: build the tavora_questions_xml target");
        return 0;
    }
    // Binary again, so that the bytes written are the ones a later --check compares.
    std::ofstream file(options["--out"], std::ios::binary);
    file << out;
    return file ? 0 : 1;
}
