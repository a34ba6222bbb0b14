#pragma once
// What each client may hold in memory of replies it has not read yet. A connection takes the
// bytes of the piece it is about to write and gives them back once the piece is written; a
// connection whose client has taken its budget waits, holding nothing, until another of the
// client's pieces has been written. So a client that opens thousands of connections and reads
// none of them holds its budget at most, not a piece (or a file) on every connection.

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace tavora::server {

class ReplyBudget {
  public:
    explicit ReplyBudget(std::size_t per_client) : per_client_(per_client) {}

    // Takes the bytes of the client's budget (true), or queues granted to be called, from
    // whichever thread gives bytes back, once they have been taken for it (false). A client
    // with nothing taken may always take one piece, however large.
    bool take(const std::string& client, std::size_t bytes, std::function<void()> granted);
    void give_back(const std::string& client, std::size_t bytes);

    std::size_t per_client() const { return per_client_; }
    // Bytes the client has taken now.
    std::size_t taken(const std::string& client);

  private:
    struct Waiter {
        std::size_t bytes;
        std::function<void()> granted;
    };
    struct Client {
        std::size_t taken = 0;
        std::deque<Waiter> waiting;
    };
    bool fits(const Client& client, std::size_t bytes) const {
        return client.taken == 0 || client.taken + bytes <= per_client_;
    }

    std::size_t per_client_;
    std::mutex mutex_;
    std::unordered_map<std::string, Client> clients_;
};

// Bytes of replies made in memory (pages, XML, form replies) that one client has not read yet.
// Past the bound, the client's next requests wait before their handlers run, one being let go
// each time a reply of the client is sent or read while it is below the bound, so that a crowd
// of connections that read nothing holds the bound and a few handlers' replies, not a reply on
// every connection.
class ReplyHold {
  public:
    explicit ReplyHold(std::size_t per_client) : per_client_(per_client) {}

    // Whether a handler of the client may run now; otherwise resume is queued, to be called
    // (from whichever thread sends or writes a reply) when it may.
    bool may_run(const std::string& client, std::function<void()> resume);
    // A reply of so many bytes was made for the client / was read by it.
    void hold(const std::string& client, std::size_t bytes);
    void release(const std::string& client, std::size_t bytes);

    std::size_t held(const std::string& client);

  private:
    struct Client {
        std::size_t held = 0;
        std::deque<std::function<void()>> waiting;
    };
    // Lets the first waiting handler go when the client is below the bound; the caller runs it
    // outside the lock.
    std::function<void()> next_to_run(const std::string& client);

    std::size_t per_client_;
    std::mutex mutex_;
    std::unordered_map<std::string, Client> clients_;
};

}  // namespace tavora::server
