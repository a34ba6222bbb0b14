/*
 * Switches a product's announcement in the database and offers that switch to operators as a
 * command. The command's handler makes one call of set_home_announcement, for kAnnouncedProduct,
 * and returns a line telling the new state. An absent url runs through both as "show no page".
 */
#include "server/account/HomeAnnouncement.h"

#include "server/common/AnnouncementChecks.h"
#include "server/common/Database.h"

namespace tavora::server::account {

void set_home_announcement(Database& db, std::int64_t product_id,
                           const std::optional<std::string>& url, bool once_per_user) {
    db.write([&](Connection& c) {
        // Must come before the insert, or it could retire the new row too.
        c.query("UPDATE announcements SET active = 0 WHERE product_id = ?1 AND active = 1",
                {product_id});
        if (url)
            c.query(
                "INSERT INTO announcements (product_id, url, once_per_user) VALUES (?1, ?2, ?3)",
                {product_id, *url, std::int64_t{once_per_user ? 1 : 0}});
    });
}

std::vector<OperatorCommand> announcement_commands() {
    return {
        {"announce",
         "URL",
         "sets the page shown on the home screen after a right sum, or shows none",
         check_page_address,
         [](Database& db, const std::optional<std::string>& url,
            const std::vector<std::string>& switches) {
             // Only one switch is declared below, so any entry means "--once"; a second switch
             // would need a test by name.
             const bool once = !switches.empty();
             set_home_announcement(db, kAnnouncedProduct, url, once);
             if (!url) return std::string("home-screen page: none");
             return "home-screen page: " + *url + (once ? " (once for each user)" : "");
         },
         {{"--once", "answer the page to each user once (the server keeps whom it answered)"}}}};
}

}  // namespace tavora::server::account
