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

// The credentials file reader (tv::FileCredentials) over any file: what a line holds is read,
// the file is taken back to owner-only, and whatever is read or set survives a save and reload.
std::string credentialsFile(std::string_view input);

// The message catalogue lookup (lookupMessage) over any catalogue reply: a message found
// belongs to a record of that id, and the catalogue saved and read again answers the same.
std::string messageCatalogue(std::string_view input);

// The machine-id reader behind the device identifier over any machine-id file: an identifier
// exactly when the file holds a word, always 32 lower-case hex digits, never the raw id.
std::string machineIdFile(std::string_view input);

// The system properties reader (NativeDeviceInfo::parse and its line rules) over any properties
// file: every value is a piece of the file without "=", "#" or a line feed; the listeners are told
// within parse(); a second parse and the same file with CR LF line ends give the same values; on
// short ASCII lines the key matcher agrees with the regular expression it stands for.
std::string propertiesFile(std::string_view input);

// The announcement replies (announcementAddress, readsAsZero) over any reply: an address comes
// only from a URL element and is read the same twice; blanks around a ticker text never change
// whether it reads as zero, and only number-like texts do.
std::string announcementReply(std::string_view input);

// The servers' query decoding, percent-coding, number and UTF-8 checks over any text.
std::string serverQuery(std::string_view input);

// The account service's XML reply writer echoing any value: always well-formed, read back whole.
std::string xmlReply(std::string_view input);

// The access log over any request target: no secret value and no control byte gets through.
std::string accessLog(std::string_view input);

// The round history reader (readRoundHistory, parseRoundLine) over any text in its store key:
// every round read is whole and reads back as written; appending keeps the rest and comes last.
std::string roundHistory(std::string_view input);

// The desktop web view over any page text (tv::SdlWebView with its HTML reader, layout and
// painter), loaded from a maker's host: drawing never reaches outside the viewport, before or
// after taps, a drag and the wheel; no link is handed to the system; only web addresses are asked
// for or gone to, and pages only on the maker's hosts. The input up to its first NUL byte is the
// page; what follows is the picture served at /fuzz-picture (others are small good pictures).
std::string htmlPage(std::string_view input);

// The web view's picture header reader (tv::pictureSize) over any bytes: a size read is a
// size, and bytes after the header never change it; reading never passes the input's end.
std::string pictureHeader(std::string_view input);

// The class set reader (classset::readDownload, readPublication) over any text: a set read keeps
// every limit and check, its files are of the types their bytes declare, and it is written and
// read back the same.
std::string classSet(std::string_view input);

// The pipe between the game and its page renderer (tv::page::MessageReader, FieldReader) over any
// bytes, from either side and cut anywhere: what is read reads back as the same bytes, nothing
// past a payload's bound is held, and a broken talk stays broken.
std::string pageMessages(std::string_view input);

}  // namespace tavora::fuzz
