// The message catalogue: its request, its three states and lookups by id.
#include <pugixml.hpp>

#include "AccountFixture.h"
#include "account/MessageCatalogue.h"

namespace tavora::testing {
namespace {

// Each test starts its own app session through the fixture and drives the catalogue request into
// one of three states: loaded, still empty, or missing after a failure. The login popup then shows
// which state the lookup saw, since an empty catalogue gives plainMessage's text and a missing one
// gives kFallback.
class CatalogueTest : public AccountTest {};

TEST_F(CatalogueTest, IsFetchedOnceAtStartUpFromTheServiceBase) {
    ASSERT_TRUE(h.start());
    h.advance(500);
    EXPECT_EQ(root().strURL1, std::string(TAVORA_ACCOUNT_SERVER) + "/Product/Vorlo-StaticApps/");
    auto fetch = pending("GetAllMessageList");
    ASSERT_TRUE(fetch);
    EXPECT_EQ(fetch->url, root().strURL1 + "VorloStaticApps.asmx/GetAllMessageList?ProductID=18");
    // A non-null document without a root element means "not loaded yet"; a null pointer is kept
    // for a failed request.
    ASSERT_TRUE(root().MessageXML) << "empty, not missing, while the reply is out";
    EXPECT_FALSE(root().MessageXML->document_element());
    ASSERT_TRUE(h.reply(fetch->id, 200, kCatalogue));
    // Running on through the intro gives a second fetch time to appear, so the zero count below
    // covers more than the moment of the reply.
    h.advance(8000);
    EXPECT_EQ(pendingCount("GetAllMessageList"), 0);
    EXPECT_EQ(screenMessage(root(), 86), "msg 86: welcome");
}

// A sign-in before the catalogue has come: a plain text of the game's own at once, and the
// catalogue's text in the same popup as soon as the catalogue arrives.
TEST_F(CatalogueTest, BeforeTheReplyAMissingFieldShowsAPlainTextThenTheCataloguesText) {
    // Catalogue::Empty neither answers nor fails the request, so it is still pending for the
    // answer call further down.
    startToLogin(Catalogue::Empty);
    ASSERT_TRUE(h.tap("mcLogin/mc_Submit"));
    EXPECT_EQ(popupText("mcLogin"), plainMessage(message::kNameAndPasswordEmpty));
    EXPECT_FALSE(popupText("mcLogin").value_or("").empty());
    h.advance(2000);
    EXPECT_EQ(popupText("mcLogin"), plainMessage(message::kNameAndPasswordEmpty));
    answer("GetAllMessageList", kCatalogue);
    h.advance(1000);
    EXPECT_EQ(popupText("mcLogin"), screenMessage(root(), message::kNameAndPasswordEmpty));
    // rfind with position 0 is a prefix test. It proves the text came from kCatalogue, which the
    // comparison above cannot do alone if both sides held the same substitute text.
    EXPECT_EQ(popupText("mcLogin").value_or("").rfind("msg 3", 0), 0u);
}

// The catalogue request fails while the popup stands: the fallback of a missing catalogue.
TEST_F(CatalogueTest, APlainTextTurnsToTheFallbackWhenTheCatalogueFails) {
    startToLogin(Catalogue::Empty);
    typeInto("mcLogin/UserId", "mia");
    ASSERT_TRUE(h.tap("mcLogin/mc_Submit"));
    EXPECT_EQ(popupText("mcLogin"), plainMessage(message::kPasswordEmpty));
    auto fetch = pending("GetAllMessageList");
    ASSERT_TRUE(fetch);
    ASSERT_TRUE(h.fail(fetch->id));
    h.advance(1000);
    EXPECT_EQ(popupText("mcLogin"), kFallback);
}

TEST_F(CatalogueTest, AReplyThatIsNotXmlLeavesItEmptyNotMissing) {
    ASSERT_TRUE(h.start());
    h.advance(500);
    // The elements are never closed, so the reply arrives with status 200 but does not parse.
    answer("GetAllMessageList", "<ArrayOfMessage><Message>");
    h.advance(8000);
    ASSERT_TRUE(root().MessageXML);
    ASSERT_TRUE(h.tap("mcLogin/mc_Submit"));
    EXPECT_EQ(popupText("mcLogin"), plainMessage(message::kNameAndPasswordEmpty));
}

TEST_F(CatalogueTest, WhenTheRequestFailsTheLoginShowsTheFallbackForEveryMissingField) {
    startToLogin(Catalogue::Missing);
    EXPECT_FALSE(root().MessageXML);
    for (auto [name, password] : {std::pair{"", ""}, std::pair{"", "pw"}, std::pair{"mia", ""}}) {
        SCOPED_TRACE(std::string(name) + "/" + password);
        // All passes share one login screen, so the text of the previous pass must go first: "pw"
        // from the second would otherwise fill the third's empty password.
        ASSERT_TRUE(h.clear("mcLogin/UserId"));
        ASSERT_TRUE(h.clear("mcLogin/Password"));
        if (*name) typeInto("mcLogin/UserId", name);
        if (*password) typeInto("mcLogin/Password", password);
        ASSERT_TRUE(h.tap("mcLogin/mc_Submit"));
        EXPECT_EQ(popupText("mcLogin"), kFallback);
        // With the popup closed, the next pass can only find one that its own submit opened.
        closePopup("mcLogin");
    }
}

TEST(CatalogueLookupTest, FindsTextsByNumericIdWhateverTheNamespace) {
    pugi::xml_document doc;
    // The records mix prefixed and plain element names, an id padded as " 03 " that must match 3,
    // and a text placed before its id.
    ASSERT_TRUE(doc.load_string(R"(<m:List xmlns:m="urn:x">
        <m:Message><m:MessageID> 03 </m:MessageID><m:MessageText>three</m:MessageText></m:Message>
        <Message><MessageText>before its id</MessageText><MessageID>84</MessageID><Extra>x</Extra></Message>
        <Message><MessageID>five</MessageID><MessageText>not a number</MessageText></Message>
        <Message><MessageID>9</MessageID></Message>
    </m:List>)"));
    EXPECT_EQ(lookupMessage(doc, 3), "three");
    EXPECT_EQ(lookupMessage(doc, 84), "before its id");
    // "five" is no number, so its record must not answer to 5.
    EXPECT_EQ(lookupMessage(doc, 5), "");
    EXPECT_EQ(lookupMessage(doc, 9), "") << "a record without text";
    EXPECT_EQ(lookupMessage(doc, 86), "") << "an id the catalogue lacks";
    EXPECT_EQ(lookupMessage(pugi::xml_document(), 3), "");
}

}  // namespace
}  // namespace tavora::testing
