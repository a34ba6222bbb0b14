// The request form and the reply reader of the account service, and the support mail link.
#include <gtest/gtest.h>

#include <random>

#include "account/MessageCatalogue.h"
#include "account/ServiceReply.h"
#include "account/ServiceRequest.h"
#include "account/SupportMail.h"

namespace tavora {
namespace {

TEST(ServiceUrlTest, JoinsTheParametersInOrderEncodingEveryValueAndKeepingEmptyOnes) {
    // Both bases in this test end in a slash and the service path is appended straight after it.
    // Empty values keep their "name=" part, so the service still receives every parameter.
    EXPECT_EQ(
        serviceUrl(
            "http://h/Product/Vorlo-StaticApps/", "UserRegistration",
            {{"UserName", "a b"}, {"EmailId", ""}, {"ProfileImagePath", ""}, {"ProductID", "18"}}),
        "http://h/Product/Vorlo-StaticApps/VorloStaticApps.asmx/"
        "UserRegistration?UserName=a%20b&EmailId="
        "&ProfileImagePath=&ProductID=18");
    // "%" is itself encoded, as %25, so text that already looks encoded arrives unchanged. "~"
    // needs no encoding and passes through as it is.
    EXPECT_EQ(serviceUrl("b/", "M", {{"v", "/?&=#+%~"}}),
              "b/VorloStaticApps.asmx/M?v=%2F%3F%26%3D%23%2B%25~");
}

TEST(ServiceReplyTest, ReadsTheElementsWithoutNamespaces) {
    ServiceReply r = readServiceReply(R"(<?xml version="1.0"?>
        <a:LoginResult xmlns:a="urn:x"><a:User><a:UserId> 42 </a:UserId></a:User>
          <a:MessageType>E</a:MessageType><a:MessageText>Hi &amp; bye</a:MessageText></a:LoginResult>)");
    EXPECT_TRUE(r.wellFormed);
    // The reader hands the text over with its spaces, and integerOrZero drops them when it
    // converts. Code that compares the raw field has to allow for this.
    EXPECT_EQ(r.firstChildUserId, " 42 ");
    EXPECT_EQ(integerOrZero(r.firstChildUserId), 42);
    EXPECT_EQ(r.messageType, "E");
    EXPECT_EQ(r.messageText, "Hi & bye");
    EXPECT_TRUE(r.rootHasElements);
}

TEST(ServiceReplyTest, TheUserIdCountsOnlyInsideTheFirstChildElement) {
    // Here UserId is itself the first child and not inside it, so it doesn't count.
    EXPECT_EQ(readServiceReply("<r><UserId>5</UserId></r>").firstChildUserId, "");
    // A comment is not an element, so A is still the first child. The 6 in B is ignored.
    EXPECT_EQ(
        readServiceReply("<r><!-- c --><A><UserId>5</UserId></A><B><UserId>6</UserId></B></r>")
            .firstChildUserId,
        "5");
    // An empty first child ends the search, and the reader does not go on to B.
    EXPECT_EQ(readServiceReply("<r><A/><B><UserId>6</UserId></B></r>").firstChildUserId, "");
}

TEST(ServiceReplyTest, RootTextOnlyWithoutChildElements) {
    EXPECT_EQ(readServiceReply("<int xmlns='urn:x'>-3</int>").rootText, "-3");
    // Once the root holds any element its own text is ignored, so the 4 is not taken for a result
    // number.
    ServiceReply nested = readServiceReply("<int>4<b>2</b></int>");
    EXPECT_TRUE(nested.rootHasElements);
    EXPECT_EQ(nested.rootText, "");
}

// XML allows one root element and no text outside it, so "<a/><b/>" and "<a/>text" fail although
// their tags are closed. Blank bodies fail too, having no root.
TEST(ServiceReplyTest, BodiesThatAreNotXmlAreNotWellFormed) {
    for (const char* body :
         {"", "   ", "<a>", "<a></b>", "text", "<a/><b/>", "text<a/>", "<a/>text", "\xff\xfe<"})
        EXPECT_FALSE(readServiceReply(body).wellFormed) << body;
}

TEST(ServiceReplyTest, IntegersAreReadWholeOrCountAsZero) {
    struct Case {
        const char* text;
        long long value;
    };
    // Surrounding whitespace, one sign and leading zeros are accepted, and any other extra
    // character makes the whole text 0: "42abc" does not give 42. A number too large for long long
    // also gives 0, not the largest value. A caller therefore can't tell a real zero from
    // unreadable text.
    for (const Case& c :
         {Case{"42", 42}, Case{" 7\n", 7}, Case{"+8", 8}, Case{"-12", -12}, Case{"007", 7},
          Case{"", 0}, Case{"4 2", 0}, Case{"42abc", 0}, Case{"3.5", 0}, Case{"+-1", 0},
          Case{"99999999999999999999", 0}, Case{"S", 0}})
        EXPECT_EQ(integerOrZero(c.text), c.value) << '"' << c.text << '"';
}

TEST(SupportMailTest, EncodesTheSubjectAndAnyOddCharacterOfTheAddress) {
    EXPECT_EQ(mailtoLink("help@tavora.example", kSupportSubject),
              "mailto:help@tavora.example?subject=Tavora%3AWrite%20to%20our%20support%20team");
    // The "@" stays readable, while "?", "&" and "#" are encoded because they would otherwise
    // start or split the link's query or fragment.
    EXPECT_EQ(mailtoLink("a b?c&d%e#f@x.example", "x"),
              "mailto:a%20b%3Fc%26d%25e%23f@x.example?subject=x");
}

}  // namespace
}  // namespace tavora

namespace tavora {
namespace {

// Replies are outside input: whatever arrives, reading it must neither crash nor overrun.
TEST(ServiceReplyTest, SurvivesMangledReplies) {
    // One sample for each shape of reply: a login result, a bare number and a message list. The
    // last gives lookupMessage something to find under id 3.
    const std::string samples[] = {
        "<LoginResult "
        "xmlns='urn:tavora:accounts'><User><UserId>42</UserId></User><MessageType>S</MessageType>"
        "<MessageText>Welcome</MessageText></LoginResult>",
        "<int xmlns='urn:tavora:accounts'>42</int>",
        "<ArrayOfMessage><Message><MessageID>3</MessageID><MessageText>x</MessageText></Message></"
        "ArrayOfMessage>",
    };
    // A fixed seed repeats the same edits on every run, so a crash can be reproduced.
    std::mt19937 rng(7);
    for (const std::string& sample : samples) {
        for (int round = 0; round < 3000; ++round) {
            std::string body = sample;
            int edits = 1 + static_cast<int>(rng() % 6);
            // The body can become empty after an erase, and the remainder by its size below would
            // then divide by zero.
            for (int e = 0; e < edits && !body.empty(); ++e) {
                std::size_t at = rng() % body.size();
                switch (rng() % 3) {
                    case 0:
                        body[at] = static_cast<char>(rng() % 256);
                        break;
                    case 1:
                        // Removes one to eight bytes. std::string stops at the end by itself, so a
                        // count past it is fine.
                        body.erase(at, 1 + rng() % 8);
                        break;
                    default:
                        // Copies up to twelve bytes from one place to another, which repeats or
                        // splits tags and upsets their nesting.
                        body.insert(at, body.substr(rng() % body.size(), 1 + rng() % 12));
                        break;
                }
            }
            // The results are not compared, since some edited bodies are still well formed.
            // Getting through all 9000 rounds is the test.
            ServiceReply reply = readServiceReply(body);
            (void)integerOrZero(reply.firstChildUserId);
            (void)integerOrZero(reply.rootText);
            pugi::xml_document doc;
            // The lookup runs only on a document that loaded.
            if (loadWellFormed(doc, body)) (void)lookupMessage(doc, 3);
        }
    }
}

}  // namespace
}  // namespace tavora
