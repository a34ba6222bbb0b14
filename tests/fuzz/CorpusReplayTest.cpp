// A few hostile inputs through each fuzz target's entry function, so that every normal build
// exercises what the fuzzers check.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/fuzz/FuzzEntries.h"

namespace {

using Entry = std::string (*)(std::string_view);

// One row of the table below. The input is a std::string rather than a C string because it may
// hold NUL bytes. Made from a bare literal it would end at the first NUL, so a row such as
// std::string("0\0abc", 5) gives the length to keep all five bytes.
struct ReplayCase {
    const char* name;
    Entry entry;
    std::string input;
};

// GoogleTest finds this through the argument's namespace, so it has to stay in the same one as
// ReplayCase. It puts the short name in the test output, where otherwise the object's raw bytes
// would be dumped.
void PrintTo(const ReplayCase& c, std::ostream* out) { *out << c.name; }

// Takes ints because a braced list of char would refuse constants such as 0xFF where char is
// signed. Zeros are kept, since each value is appended as one char: bytes({16, 0, 0x7F, 17, 0,
// 0x03}) is six bytes long, two damages that put 0x7F at offset 16 and 0x03 at offset 17.
std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out += static_cast<char>(v);
    return out;
}

// Three-byte damages to the good store file: offset low, offset high, the byte put there.
std::string damages(int count, int step, int value) {
    std::string out;
    // The shift binds tighter than the mask, so the second value is bits 8 to 15 of the offset.
    // With a step of 13, the last of 300 damages has offset 299 * 13 = 3887, or 0x0F2F, and is
    // written as 0x2F, 0x0F, then the value. Two bytes hold offsets up to 65535; a larger i * step
    // would wrap round to the start of the file.
    for (int i = 0; i < count; ++i)
        out += bytes({(i * step) & 0xFF, (i * step) >> 8 & 0xFF, value});
    return out;
}

// For pieces of more than one character, which std::string(count, char) cannot repeat. Zero or
// negative times give an empty string.
std::string repeat(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

// Each row becomes a test of its own, so a failure names the input that caused it. A row passes
// when its entry function returns an empty string, whether the input was read or refused: the rows
// hold no expected value, and what counts as broken is decided in the entry functions. The
// position of a row doesn't matter, but its name must differ from all others.
const ReplayCase kCases[] = {
    {"announcement_empty", tavora::fuzz::announcementReply, ""},
    {"announcement_two_urls", tavora::fuzz::announcementReply,
     "<r><URL>http://a/</URL><URL>http://b/</URL></r>"},
    {"announcement_entities", tavora::fuzz::announcementReply,
     "<r><x:URL xmlns:x='u'>&#x10FFFF;&amp;&lt;</x:URL></r>"},
    {"announcement_zeros", tavora::fuzz::announcementReply, " -0x0.0p+3 "},
    {"announcement_zero_then_nul", tavora::fuzz::announcementReply, std::string("0\0abc", 5)},
    {"announcement_not_a_number", tavora::fuzz::announcementReply, "nan"},
    // Not one document (no end to its root): the game keeps an empty catalogue, never what the
    // parser kept of it.
    {"catalogue_root_never_closed", tavora::fuzz::messageCatalogue,
     "<a><b><MessageID>3</MessageID><MessageText>t</MessageText></b>"},
    {"url_empty", tavora::fuzz::urlCoding, ""},
    {"url_lone_escapes", tavora::fuzz::urlCoding, "%&%4&%zz&100%&=%&+%2"},
    {"url_only_separators", tavora::fuzz::urlCoding, "&&&===&=&"},
    {"url_nul_and_high_bytes", tavora::fuzz::urlCoding, std::string("a=\0\xFF%00&\xC3=\x80", 12)},
    {"url_password_in_every_spelling", tavora::fuzz::urlCoding,
     "Password=a&PASS%57ORD=b&pwd&x+pass=c&Pass=&Pass=***"},
    {"url_long_value", tavora::fuzz::urlCoding, "aurl=" + std::string(100000, '%')},
    {"reply_empty", tavora::fuzz::serviceReply, ""},
    {"reply_not_xml", tavora::fuzz::serviceReply, "<<<>>>&&&;"},
    {"reply_two_roots", tavora::fuzz::serviceReply, "<a/><b/>"},
    {"reply_text_beside_root", tavora::fuzz::serviceReply, "x<int>5</int>"},
    {"reply_unclosed_cdata", tavora::fuzz::serviceReply, "<int><![CDATA[12"},
    {"reply_huge_number", tavora::fuzz::serviceReply, "<int> +99999999999999999999999 </int>"},
    {"reply_deep_nesting", tavora::fuzz::serviceReply,
     std::string(20000, '<') + std::string(20000, '>')},
    {"reply_deep_elements", tavora::fuzz::serviceReply,
     [] {
         // Built by a lambda that is called on the spot. The 20000 opening tags are never closed,
         // so the UserId element lies 20000 levels deep, at byte 60000; a reader that recurses
         // once per level needs that many stack frames to reach it.
         std::string s;
         for (int i = 0; i < 20000; ++i) s += "<a>";
         return s + "<UserId>7</UserId>";
     }()},
    {"reply_entities_and_prefixes", tavora::fuzz::serviceReply,
     "<x:R xmlns:x='u'><x:User><x:UserId>&#x31;&#0;&bogus;</x:UserId></x:User>"
     "<MessageType>E</MessageType></x:R>"},
    {"server_query_escapes", tavora::fuzz::serverQuery, "%&%4&%zz&100%&=%&+%2&a=%C3%A9&b=%00"},
    {"server_query_numbers", tavora::fuzz::serverQuery, "+0042"},
    {"server_query_number_too_big", tavora::fuzz::serverQuery, "-9223372036854775809"},
    {"server_query_bad_utf8", tavora::fuzz::serverQuery, "\xED\xA0\x80\xC3\xF4\x90\x80\x80"},
    {"xml_markup_and_cdata_end", tavora::fuzz::xmlReply, "</Method><x a='1'>&amp;]]>"},
    {"xml_only_a_line_feed", tavora::fuzz::xmlReply, "\n"},
    {"xml_only_white_space", tavora::fuzz::xmlReply, " \t\r\n "},
    {"xml_carriage_returns", tavora::fuzz::xmlReply, "a\rb\r\nc\r"},
    {"xml_controls_nul_and_non_characters", tavora::fuzz::xmlReply,
     std::string("\x01\0\x7F\xEF\xBF\xBE\xEF\xBF\xBF", 9)},
    {"xml_broken_utf8", tavora::fuzz::xmlReply, "\xC3\xED\xA0\x80\xF8\x88\x80\x80\x80"},
    {"log_password_spellings", tavora::fuzz::accessLog,
     "?Password=a&PASS%57ORD=b&pwd&x+pass=c&Pin=1&my_secret=2"},
    {"log_password_in_the_path", tavora::fuzz::accessLog, "/LoginUser&Password=hunter2;pwd=x"},
    {"log_control_bytes", tavora::fuzz::accessLog, "/\x1B[31m\r\nfake 200?a=\x7F\x01"},
    {"history_empty", tavora::fuzz::roundHistory, ""},
    {"history_damaged_lines", tavora::fuzz::roundHistory,
     "2026-12-23;28;30;754;2,17;Qus21\n;;;;;\n2026;9;8;1;;\nx;1;30;1;0;\nx;1;30;1;;"
     "Qus999999999\n\n\n"},
    {"history_huge_numbers", tavora::fuzz::roundHistory,
     "d;99999999999999;99999999999999;-1;;\nd;1;2;3;2,2,2,2,2;Qus11"},
    {"history_too_many_rounds", tavora::fuzz::roundHistory,
     [] {
         // The first field runs from d0 to d449, so no two of the 450 lines are equal and none can
         // be dropped as a repeat of another.
         std::string s;
         for (int i = 0; i < 450; ++i) s += "d" + std::to_string(i) + ";1;30;1;3;Qus32\n";
         return s;
     }()},
    {"store_good_file", tavora::fuzz::storeFile, ""},
    {"store_header_only", tavora::fuzz::storeFile, std::string("SQLite format 3\0", 16)},
    {"store_header_then_garbage", tavora::fuzz::storeFile,
     std::string("SQLite format 3\0", 16) + std::string(5000, '\xAB')},
    {"store_page_size_broken", tavora::fuzz::storeFile, bytes({16, 0, 0x7F, 17, 0, 0x03})},
    {"store_schema_page_zeroed", tavora::fuzz::storeFile, damages(200, 1, 0)},
    {"store_data_page_scribbled", tavora::fuzz::storeFile, damages(300, 13, 0xFF)},
    {"store_value_text_changed", tavora::fuzz::storeFile, damages(600, 7, '-')},
    {"credentials_empty", tavora::fuzz::credentialsFile, ""},
    {"credentials_odd_lines", tavora::fuzz::credentialsFile,
     "=x\n\n==\nk=\nk=%zz%\r\nno equals\nprobe=old\n"},
    {"credentials_every_byte", tavora::fuzz::credentialsFile,
     [] {
         // The counter is an int because an unsigned char could never reach 256 and the loop would
         // not end. The bytes include the line feed, so the file has two lines: "all=" with bytes
         // 0 to 9, then bytes 11 to 255. The second holds '=' (61) as well, which makes bytes 11
         // to 60 a key, with a '%' that starts no valid escape, and bytes 62 to 255 its value.
         std::string s = "all=";
         for (int c = 0; c < 256; ++c) s += static_cast<char>(c);
         return s;
     }()},
    {"credentials_no_final_newline", tavora::fuzz::credentialsFile, "tPassword=%41%00%FF"},
    {"catalogue_empty", tavora::fuzz::messageCatalogue, ""},
    {"catalogue_not_xml", tavora::fuzz::messageCatalogue, "<Messages><Message>"},
    {"catalogue_ids_in_every_form", tavora::fuzz::messageCatalogue,
     "<L><M><MessageID> 3 "
     "</MessageID><MessageText>a</MessageText></M><M><MessageID>+4</MessageID></M>"
     "<M><MessageText>before</MessageText><MessageID>5</MessageID></M><M><MessageID>99999999999</"
     "MessageID>"
     "<MessageText>big</MessageText></M><M><MessageID>3</MessageID><MessageText>second</"
     "MessageText></M></L>"},
    {"catalogue_entities_and_cdata", tavora::fuzz::messageCatalogue,
     "<x:L "
     "xmlns:x='u'><x:M><x:MessageID>&#x39;</x:MessageID><x:MessageText><![CDATA[<b>]]>&amp;&#0;</"
     "x:MessageText>"
     "</x:M></x:L>"},
    {"catalogue_text_only_root", tavora::fuzz::messageCatalogue, "<L>3</L>"},
    {"machine_id_empty", tavora::fuzz::machineIdFile, ""},
    {"machine_id_blank", tavora::fuzz::machineIdFile, " \n\t\r\n"},
    {"machine_id_usual", tavora::fuzz::machineIdFile, "0123456789abcdef0123456789abcdef\n"},
    {"machine_id_binary", tavora::fuzz::machineIdFile, std::string("\0\xFF\x80 x", 5)},
    {"machine_id_long", tavora::fuzz::machineIdFile, std::string(100000, 'f')},
    {"properties_empty", tavora::fuzz::propertiesFile, ""},
    {"properties_usual", tavora::fuzz::propertiesFile,
     "# begin build "
     "properties\nro.build.display.id=TQ3A\nro.product.cpu.abi=x86_64\nro.product.cpu.abi2="
     "armeabi\n"
     "net.bt.name=Android\nro.product.brand=goo=gle\nro.product.name=\nro.product.model\n"},
    {"properties_crlf_and_lone_cr", tavora::fuzz::propertiesFile,
     "ro.sf.lcd_density=320\r\nro.opengles.version=1\r2\r"},
    {"properties_dots_and_specials", tavora::fuzz::propertiesFile,
     "roXproductYmodel=a\n.............=b\n[]()*+?{}|^$\\=c\n"},
    {"properties_not_utf8", tavora::fuzz::propertiesFile,
     std::string("ro\xC3product.board=\xFF\xFE\0x\n\xE2\x80\xA8", 25)},
    {"properties_long_line", tavora::fuzz::propertiesFile,
     std::string(300000, '.') + "ro.product.model=x"},
    {"html_empty", tavora::fuzz::htmlPage, ""},
    {"html_deep_nesting", tavora::fuzz::htmlPage, repeat("<div><span>", 30000) + "bottom"},
    {"html_unclosed_everything", tavora::fuzz::htmlPage,
     "<p title='x<div style=\"<!--<script><table><td colspan=99999999"},
    {"html_escapes_its_view", tavora::fuzz::htmlPage,
     "<div "
     "style='position:fixed;left:-9999px;top:-9999px;width:99999px;height:99999px;background:red'><"
     "/div>"
     "<p style='margin:-500px;font-size:99999px;border:9999px solid blue'>W</p>"},
    {"html_hostile_links", tavora::fuzz::htmlPage,
     "<base href='file:///'><meta http-equiv=refresh content='0;url=file:///etc/passwd'>"
     "<a href='passwd' style='display:block;height:400px'>a</a><a href='javascript:x()'>b</a>"
     "<a href='mailto:a@b'>c</a><img src='/etc/x.png'><img src='data:image/png;base64,AAAA'>"},
    {"html_giant_word", tavora::fuzz::htmlPage,
     "<p style='font-size:400px'>" + repeat("W", 20000) + "</p>"},
    {"html_huge_table", tavora::fuzz::htmlPage,
     "<table>" + repeat("<tr><td colspan=1000 rowspan=1000>x", 300) + "</table>"},
    {"html_broken_css", tavora::fuzz::htmlPage,
     "<style>@media (min-width:{{{{ p { color: #zzz; width: calc(1/0); font: 999999999999px x } "
     "}</style><p>x"},
    // Borders past an int: the painter once put the bottom edge at INT_MIN.
    {"html_table_border_past_int", tavora::fuzz::htmlPage,
     "<table border=2147483648><tr><td>x</td></tr></table>"},
    {"html_border_of_int_max_pixels", tavora::fuzz::htmlPage,
     "<div style='border:2147483647px solid red;width:10px;height:10px'>x</div>"
     "<p style='border-bottom:2147483647px solid;margin-top:2147483647px'>y</p>"},
    // Pages of the maker's host whose links, refreshes and pictures are followed and decoded.
    {"html_followed_link_and_refresh", tavora::fuzz::htmlPage,
     "<meta http-equiv=refresh content='0;url=https://tavora.example/next'>"
     "<a href='/second' style='display:block;height:400px'>next</a>"},
    {"html_picture_of_lying_size", tavora::fuzz::htmlPage,
     std::string("<img src='/fuzz-picture'><div style='background:url(/fuzz-picture) repeat;"
                 "height:99px'></div>\0\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\x7f\xff\xff\xff\0\0\0\x01",
                 118)},
    {"page_messages_empty", tavora::fuzz::pageMessages, ""},
    {"page_messages_length_past_bound", tavora::fuzz::pageMessages,
     std::string("\x05\x41\xff\xff\xff\x7f", 6) + "abc"},
    {"page_messages_cut_inside_a_header", tavora::fuzz::pageMessages,
     std::string("\x01\x45\0\0\0\0\x45\0\0", 9)},
    {"page_messages_texts_longer_than_their_payload", tavora::fuzz::pageMessages,
     std::string("\x10\x41\x04\0\0\0\xff\xff\xff\xff\x44\x05\0\0\0\0\0\0\0\x09", 20)},
    {"picture_png_cut_in_its_header", tavora::fuzz::pictureHeader,
     std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0", 18)},
    {"picture_jpeg_of_endless_markers", tavora::fuzz::pictureHeader,
     "\xFF\xD8" + repeat("\xFF\xE1\xFF\xFF", 2000)},
    {"picture_gif_of_endless_extensions", tavora::fuzz::pictureHeader,
     "GIF89a\x01\0\x01\0\xF7\0\0" + repeat("\x21\xFF\xFF", 500)},
    {"picture_riff_alone", tavora::fuzz::pictureHeader, "RIFF"},
    {"picture_svg_without_an_end", tavora::fuzz::pictureHeader,
     "<svg width='1e999' height=\"-5\" viewBox='0 0 1e308 nan"},

};

// Adds no state of its own: the base class supplies GetParam(), and each row gets a fresh object.
class CorpusReplay : public ::testing::TestWithParam<ReplayCase> {};

// Comparing with "" rather than testing for emptiness makes the failure message show the broken
// promise. The entry runs inside the test process, so an input that crashes it also ends the run
// of the rows after it.
TEST_P(CorpusReplay, KeepsEveryPromise) { EXPECT_EQ(GetParam().entry(GetParam().input), ""); }

// The table is handed over whole, so a new row in kCases needs no change here. The full name of a
// test reads like Inputs/CorpusReplay.KeepsEveryPromise/url_empty, which a test filter can pick
// out.
INSTANTIATE_TEST_SUITE_P(Inputs, CorpusReplay, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ReplayCase>& info) {
                             // GoogleTest accepts letters, digits and underscores here and stops
                             // the program on a duplicate or any other character, so a row's name
                             // has to keep to them. Without this function the tests would be
                             // numbered by position.
                             return std::string(info.param.name);
                         });

// The seed inputs kept in the tree, each folder through the target it is named after.
TEST(CorpusSeeds, KeepEveryPromise) {
    // A pair is a folder below the corpus directory and the function its files go through. Another
    // target's seeds are replayed by adding a pair, and its folder must then exist and hold at
    // least one file.
    const std::pair<const char*, Entry> targets[] = {{"classset", tavora::fuzz::classSet}};
    for (const auto& [folder, entry] : targets) {
        const std::filesystem::path dir = std::filesystem::path(TAVORA_FUZZ_CORPUS_DIR) / folder;
        int seeds = 0;
        // Throws when the folder is missing, which fails the test. The order of the files is
        // unspecified and subfolders are not descended into.
        for (const auto& file : std::filesystem::directory_iterator(dir)) {
            // Binary mode keeps line ends and control bytes as they are, so the entry sees the
            // same bytes as are on disk.
            std::ifstream in(file.path(), std::ios::binary);
            std::stringstream bytes;
            // Copying an empty file sets the fail bit on the target stream, but str() still gives
            // "", so an empty seed is run as an empty input.
            bytes << in.rdbuf();
            // EXPECT rather than ASSERT, so one bad seed doesn't keep the others from running; the
            // path is added because the promise alone doesn't tell which file broke it.
            EXPECT_EQ(entry(bytes.str()), "") << file.path();
            ++seeds;
        }
        // Without this count an empty folder would pass, as the loop would check nothing.
        EXPECT_GT(seeds, 0) << "no seeds in " << dir;
    }
}

}  // namespace
