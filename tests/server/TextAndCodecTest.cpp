/*
 * Checks the servers' text helpers in-process on literal values: percent and form coding, UTF-8,
 * XML replies, integers, listen addresses, command lines and the default data path. The tests
 * share no fixture and compare results with written-out expectations; the encoders are also run
 * back through a decoder or parser. Two tests touch state of the whole process: the
 * connection-limit test raises the open-file limit and leaves it raised, and the data-file test
 * rewrites XDG_DATA_HOME and HOME.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <pugixml.hpp>
#include <sstream>

#include "server/account/XmlReply.h"
#include "server/common/CommandLine.h"
#include "server/common/HttpRunner.h"
#include "server/common/Text.h"
#include "server/common/UrlCodec.h"

namespace tavora::server {
namespace {

TEST(PercentCodec, EncodesEverythingButUnreservedAndDecodesBack) {
    const std::string text = "Zoë & Bob = +1 #~._-/?";
    const std::string encoded = percent_encode(text);
    // ë is escaped byte by byte as UTF-8, so one character gives two escapes, %C3%AB. The space
    // becomes %20, and the literal + becomes %2B because the decoder turns a bare + into a space
    // by default; without that escape the round trip would lose it.
    EXPECT_EQ(encoded, "Zo%C3%AB%20%26%20Bob%20%3D%20%2B1%20%23~._-%2F%3F");
    EXPECT_EQ(percent_decode(encoded), text);
}

TEST(PercentCodec, DecodesPlusAsSpaceOnlyWhenAsked) {
    EXPECT_EQ(percent_decode("a+b"), "a b");
    // With false the plus stays literal, as in a URL path; a + for a space belongs to form-encoded
    // queries.
    EXPECT_EQ(percent_decode("a+b", false), "a+b");
}

TEST(PercentCodec, LeavesMalformedEscapesAlone) {
    EXPECT_EQ(percent_decode("100%"), "100%");
    EXPECT_EQ(percent_decode("%4"), "%4");
    // A bad escape passes through as text and decoding resumes after it: %zz stays, and the %41
    // that follows still becomes A.
    EXPECT_EQ(percent_decode("%zz%41"), "%zzA");
}

TEST(ParseQuery, KeepsOrderEmptyValuesAndDecodes) {
    // Names and values are both decoded, and "aurl=" and the bare "flag" both give an empty value,
    // so a caller cannot tell the two forms apart.
    const auto pairs = parse_query("score=5&aurl=&a%20b=c%3Dd&flag");
    ASSERT_EQ(pairs.size(), 4u);
    EXPECT_EQ(pairs[0], (std::pair<std::string, std::string>{"score", "5"}));
    EXPECT_EQ(pairs[1], (std::pair<std::string, std::string>{"aurl", ""}));
    EXPECT_EQ(pairs[2], (std::pair<std::string, std::string>{"a b", "c=d"}));
    EXPECT_EQ(pairs[3], (std::pair<std::string, std::string>{"flag", ""}));
}

TEST(FormEncode, RoundTripsThroughParseQuery) {
    // The values hold characters the query syntax uses itself. Left bare, the & in the first would
    // end its pair after "Hi ", and the text after it would be read as another name.
    const std::vector<std::pair<std::string, std::string>> vars{
        {"announcement", "Hi & welcome = 100% fun"}, {"aurl", "http://h/p?x=1"}};
    EXPECT_EQ(parse_query(form_encode(vars)), vars);
}

TEST(Utf8, AcceptsWellFormedAndRejectsBrokenText) {
    EXPECT_TRUE(is_valid_utf8("plain"));
    // Together with the plain text this covers sequences of one to four bytes: ë takes two, each
    // Japanese character three and the fox four.
    EXPECT_TRUE(is_valid_utf8("Zoë 日本 🦊"));
    EXPECT_FALSE(is_valid_utf8("\xC3"));              // cut short
    EXPECT_FALSE(is_valid_utf8("\xC0\xAF"));          // overlong
    EXPECT_FALSE(is_valid_utf8("\xED\xA0\x80"));      // surrogate
    EXPECT_FALSE(is_valid_utf8("\xF4\x90\x80\x80"));  // beyond U+10FFFF
    // The length counts code points, not bytes: Z, o, ë and the fox make 4, though they take
    // 1+1+2+4 = 8 bytes.
    EXPECT_EQ(utf8_length("Zoë🦊"), 4u);
}

// Client values are echoed in replies; what XML 1.0 cannot carry becomes U+FFFD, and a
// parser reads every other value back as it was.
TEST(XmlDocument, CarriesAnyValueAParserReadsBack) {
    const std::string kReplacement = "\xEF\xBF\xBD";
    // Each pair holds the value given and the value a parser must read back. The row of control
    // bytes passes its length, 4, because a plain literal would stop at the NUL; three bytes are
    // replaced and the x stays. Replacement goes byte by byte for broken UTF-8 but once per
    // character for well-formed UTF-8, so the surrogate gives three marks and U+FFFE, also three
    // bytes long, gives one.
    const std::pair<std::string, std::string> cases[] = {
        {"a<b>&\"c'</MessageText>", "a<b>&\"c'</MessageText>"},
        {"tab\tline\n", "tab\tline\n"},
        {"Zo\xC3\xAB \xF0\x9F\xA6\x8A", "Zo\xC3\xAB \xF0\x9F\xA6\x8A"},
        {std::string("\x01\x7F\0x", 4), kReplacement + kReplacement + kReplacement + "x"},
        {"\xC3", kReplacement},
        {"\xED\xA0\x80",
         kReplacement + kReplacement + kReplacement},  // a surrogate: three stray bytes
        {"\xEF\xBF\xBE", kReplacement},                // U+FFFE is no XML character
        {"\xEF\xBF\xBF", kReplacement},                // nor is U+FFFF
        {"]]><x/>", "]]><x/>"},
    };
    for (const auto& [text, read_back] : cases) {
        // The value goes through the writer and then through pugixml, so the escaping is judged by
        // what a client reads and not by how it is spelled.
        const std::string document =
            account::xml_document(account::node("R", {account::leaf("MessageText", text)}));
        pugi::xml_document parsed;
        ASSERT_TRUE(parsed.load_string(document.c_str())) << document;
        EXPECT_EQ(parsed.document_element().child_value("MessageText"), read_back) << document;
        EXPECT_STREQ(parsed.document_element().attribute("xmlns").value(), "urn:tavora:accounts");
    }
}

TEST(XmlDocument, KeepsTheShapeClientsRead) {
    // This compares the exact bytes: the namespace on the root element, two spaces of indent per
    // level, an empty leaf written as <MessageText /> and a final newline. A change of white space
    // alone fails here.
    EXPECT_EQ(account::xml_document(account::node(
                  "LoginResult", {account::node("User", {account::leaf("UserId", "42")}),
                                  account::leaf("MessageText", "")})),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<LoginResult xmlns=\"urn:tavora:accounts\">\n"
              "  <User>\n"
              "    <UserId>42</UserId>\n"
              "  </User>\n"
              "  <MessageText />\n"
              "</LoginResult>\n");
}

TEST(ParseInteger, AcceptsWholeNumbersOnly) {
    EXPECT_EQ(parse_integer("18"), 18);
    EXPECT_EQ(parse_integer("-1"), -1);
    EXPECT_EQ(parse_integer("+7"), 7);
    // The sign may come once, so "+-1" fails, and neither blanks nor a hex prefix are skipped. The
    // last entry, about 1e20, exceeds 64 bits and must give no value instead of a clamped one.
    for (const char* bad : {"", "+", "+-1", "1.5", "12a", " 1", "0x10", "99999999999999999999"})
        EXPECT_FALSE(parse_integer(bad).has_value()) << bad;
}

TEST(ListenAddress, ParsesHostAndPort) {
    EXPECT_EQ(parse_listen_address("127.0.0.1:8765")->port, 8765);
    // Port 0 is accepted; a server that listens on it gets a free port from the system.
    EXPECT_EQ(parse_listen_address("localhost:0")->host, "localhost");
    // The brackets are syntax and not part of the host: parsing drops them, and authority() below
    // puts them back around an IPv6 address.
    EXPECT_EQ(parse_listen_address("[::1]:80")->host, "::1");
    // 65536 is one past the largest port. "::1:80" fails because without brackets the colons of
    // the address cannot be told from the one before the port.
    for (const char* bad :
         {"8765", ":8765", "host:", "host:65536", "host:-1", "host:12x", "::1:80", "[::1]80"})
        EXPECT_FALSE(parse_listen_address(bad).has_value()) << bad;
    EXPECT_EQ(authority("::1", 80), "[::1]:80");
}

TEST(CommandLine, ReadsOptionsInBothForms) {
    const CommandLineGrammar grammar{
        "prog", {"127.0.0.1", 8765}, "x.db", {{"--reset-mail", "help"}}};
    const auto parsed =
        parse_command_line(grammar, {"--listen=0.0.0.0:1", "--db", "/tmp/a.db", "--reset-mail"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    EXPECT_EQ(parsed.options->listen.host, "0.0.0.0");
    EXPECT_EQ(parsed.options->listen.port, 1);
    EXPECT_EQ(parsed.options->db_path, "/tmp/a.db");
    EXPECT_EQ(parsed.options->flags, std::vector<std::string>{"--reset-mail"});

    const auto defaults = parse_command_line(grammar, {});
    ASSERT_TRUE(defaults.options);
    EXPECT_EQ(defaults.options->listen.port, 8765);
    // Without --db the path stays empty; the parser does not fill in the grammar's "x.db".
    EXPECT_TRUE(defaults.options->db_path.empty());
}

TEST(CommandLine, ExplainsMistakes) {
    const CommandLineGrammar grammar{"prog", {"127.0.0.1", 8765}, "x.db", {}};
    // Here --listen is the last argument, so nothing is left to be its value. These checks look
    // for a fragment of the message, which leaves the rest of the wording free.
    EXPECT_NE(parse_command_line(grammar, {"--listen"}).error.find("needs a value"),
              std::string::npos);
    EXPECT_NE(parse_command_line(grammar, {"--listen", "nope"}).error.find("HOST:PORT"),
              std::string::npos);
    EXPECT_NE(parse_command_line(grammar, {"--colour"}).error.find("unknown option"),
              std::string::npos);
    EXPECT_NE(parse_command_line(grammar, {"--public-url", "ftp://x"}).error.find("http"),
              std::string::npos);
}

TEST(CommandLine, ReadsTheFrontEndsLimitsTlsAndLogFormat) {
    const CommandLineGrammar grammar{"prog", {"127.0.0.1", 8765}, "x.db", {}};
    const auto parsed = parse_command_line(
        grammar, {"--request-timeout", "3", "--idle-timeout=2", "--max-connections", "50",
                  "--max-connections-per-client", "7", "--tls-cert", "c.pem", "--tls-key", "k.pem",
                  "--log-format", "json"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    EXPECT_EQ(parsed.options->limits.request_timeout, std::chrono::seconds(3));
    EXPECT_EQ(parsed.options->limits.idle_timeout, std::chrono::seconds(2));
    EXPECT_EQ(parsed.options->limits.max_connections, 50u);
    EXPECT_EQ(parsed.options->limits.max_connections_per_client, 7u);
    EXPECT_EQ(parsed.options->tls_certificate, "c.pem");
    EXPECT_EQ(parsed.options->tls_key, "k.pem");
    EXPECT_TRUE(parsed.options->json_access_log);

    // Each TLS option is refused without the other. The limits start at 1, so 0 is no way to ask
    // for "no limit", and a unit such as in "2s" is not read.
    const std::pair<std::vector<std::string>, const char*> mistakes[] = {
        {{"--tls-cert", "c.pem"}, "go together"},
        {{"--tls-key", "k.pem"}, "go together"},
        {{"--request-timeout", "0"}, "seconds from 1"},
        {{"--idle-timeout", "2s"}, "seconds from 1"},
        {{"--max-connections", "-1"}, "number from 1"},
        {{"--max-connections-per-client", "0"}, "number from 1"},
        {{"--log-format", "xml"}, "text or json"},
    };
    for (const auto& [args, reason] : mistakes)
        EXPECT_NE(parse_command_line(grammar, args).error.find(reason), std::string::npos)
            << args.front();
}

// The default cap follows the open-file limit, raised to its hard value first; a cap asked
// for above it is lowered, with a word on why.
TEST(ConnectionLimit, IsSizedFromTheRaisedOpenFileLimit) {
    // Read before the call, since fit_connection_limit() changes the soft limit of this very
    // process; the hard value seen here is what the soft one must equal afterwards.
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &before), 0);
    HttpLimits limits;
    std::ostringstream err;
    fit_connection_limit(limits, "prog", err);
    rlimit after{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &after), 0);
    EXPECT_EQ(after.rlim_cur, before.rlim_max);
    // The default cap is the limit less 64, and at most 65536: a limit of 4096 gives 4032, and
    // from 65600 up the cap stays at 65536. An unlimited or very small limit is left unchecked.
    if (after.rlim_cur != RLIM_INFINITY && after.rlim_cur > 128) {
        EXPECT_EQ(limits.max_connections,
                  std::min<std::size_t>(static_cast<std::size_t>(after.rlim_cur) - 64, 65536));
    }
    EXPECT_EQ(err.str(), "");

    HttpLimits asked;
    asked.max_connections = 1000000;
    fit_connection_limit(asked, "prog", err);
    // The stream was empty until this second call, so the text found in it belongs to the lowered
    // cap. On a machine that allows a million files or more nothing needs lowering, and the check
    // is skipped.
    if (after.rlim_cur != RLIM_INFINITY && after.rlim_cur < 1000000) {
        EXPECT_LT(asked.max_connections, static_cast<std::size_t>(after.rlim_cur));
        EXPECT_NE(err.str().find("the open-file limit is"), std::string::npos);
    }
}

TEST(CommandLine, UsageNamesEveryLimit) {
    const std::string text = usage({"prog", {"127.0.0.1", 8765}, "x.db", {{"--flag", "a flag"}}});
    // The last entry comes from the grammar passed in, so a program's own flags must reach the
    // help text beside the common options.
    for (const char* shown : {"--request-timeout SECONDS", "--idle-timeout SECONDS",
                              "--max-connections N", "--tls-cert FILE", "--log-format text|json",
                              "8 KiB", "16 KiB", "100 header fields", "64 KiB", "--flag"})
        EXPECT_NE(text.find(shown), std::string::npos) << shown;
}

TEST(DefaultDataFile, PrefersXdgDataHomeThenHome) {
    const char* old_xdg = std::getenv("XDG_DATA_HOME");
    // Copied before the first setenv, which may invalidate the pointer getenv returned. Afterwards
    // the old pointer is only tested for null, which tells an unset variable from an empty one.
    const std::string saved_xdg = old_xdg ? old_xdg : "";
    const char* old_home = std::getenv("HOME");
    const std::string saved_home = old_home ? old_home : "";
    setenv("XDG_DATA_HOME", "/data", 1);
    EXPECT_EQ(default_data_file("accounts.db"), "/data/tavora/accounts.db");
    setenv("XDG_DATA_HOME", "relative", 1);  // not absolute: ignored, as the standard says
    setenv("HOME", "/home/kid", 1);
    EXPECT_EQ(default_data_file("accounts.db"), "/home/kid/.local/share/tavora/accounts.db");
    if (old_xdg)
        setenv("XDG_DATA_HOME", saved_xdg.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    if (old_home) setenv("HOME", saved_home.c_str(), 1);
}

}  // namespace
}  // namespace tavora::server
