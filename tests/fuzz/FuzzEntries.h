#pragma once
// The fuzz targets' entry functions. Each takes one input and returns the first broken promise
// it found ("" when there is none). A crash, a sanitizer report or a hang is a finding too.
// libFuzzer drives them (FuzzMain.cpp, built with TAVORA_FUZZ); CorpusReplayTest runs a few
// hand-made inputs through them in every normal build.
#include <string>
#include <string_view>

namespace tavora::fuzz {

// tv::percentDecode, tv::percentEncode, tv::UrlVariables::parse/encode and tv::redactSecrets
// over any text: a reply of the score server, a query, an address.
std::string urlCoding(std::string_view input);

// The account service reply reader (readServiceReply, parseInteger) over any reply body.
std::string serviceReply(std::string_view input);

// The store opening a damaged file. An input that starts with the SQLite file header is the
// whole file; any other input is a list of damages to a good store file, three bytes each:
// an offset (two bytes, little-endian, taken modulo the file size) and the byte put there.
std::string storeFile(std::string_view input);

}  // namespace tavora::fuzz
