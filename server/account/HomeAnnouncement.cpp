#include "server/account/HomeAnnouncement.h"

#include "server/common/AnnouncementChecks.h"
#include "server/common/Database.h"

namespace tavora::server::account {

void set_home_announcement(Database& db, std::int64_t product_id,
                           const std::optional<std::string>& url) {
    db.write([&](Connection& c) {
        c.query("UPDATE announcements SET active = 0 WHERE product_id = ?1 AND active = 1",
                {product_id});
        if (url)
            c.query("INSERT INTO announcements (product_id, url) VALUES (?1, ?2)",
                    {product_id, *url});
    });
}

std::vector<OperatorCommand> announcement_commands() {
    return {{"announce", "URL",
             "sets the page shown on the home screen after a right sum, or shows none",
             check_page_address, [](Database& db, const std::optional<std::string>& url) {
                 set_home_announcement(db, kAnnouncedProduct, url);
                 return url ? "home-screen page: " + *url : std::string("home-screen page: none");
             }}};
}

}  // namespace tavora::server::account
