/*
 * Runs HTTP posts on one curl multi handle without blocking. Post sets up an Exchange that the
 * running map and the returned transfer share, and Poll must be called repeatedly, as it alone
 * moves data and collects finished transfers. End records the status, or 0 with curl's error text
 * as the body, and only then does Response return anything. Destroying the client ends whatever
 * still runs as failed, so a transfer may outlive it.
 */
#include "net/curl/curl_client.h"

#include <map>

#include <curl/curl.h>

#include "engine/core/error.h"
#include "engine/core/text.h"
#include "net/json.h"

namespace craterwind::net {
namespace {

// Callers give up long before; this only ends the transfers that they left behind.
constexpr long transferSeconds = 60;

struct Exchange {
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> easy{curl_easy_init(), curl_easy_cleanup};
  HttpResponse response{.status = 0};
  bool ended = false;
};

std::size_t Collect(char* bytes, std::size_t /*one*/, std::size_t count, void* destination) {
  auto& body = *static_cast<std::string*>(destination);
  // Taking fewer bytes than curl delivered makes it fail the transfer, so a body over the limit
  // ends with status 0.
  if (body.size() + count > Json::maxBytes) return 0;
  body.append(bytes, count);
  return count;
}

class CurlTransfer final : public Transfer {
 public:
  explicit CurlTransfer(std::shared_ptr<Exchange> exchange) : exchange(std::move(exchange)) {}
  const HttpResponse* Response() const override {
    return exchange->ended ? &exchange->response : nullptr;
  }

 private:
  std::shared_ptr<Exchange> exchange;
};

class CurlClient final : public WebClient {
 public:
  CurlClient() {
    if (curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK) multi = curl_multi_init();
    if (multi == nullptr) Fail("the HTTP client cannot start");
  }

  ~CurlClient() override {
    while (!running.empty()) End(running.begin()->first, CURLE_ABORTED_BY_CALLBACK);
    curl_multi_cleanup(multi);
    curl_global_cleanup();
  }

  std::unique_ptr<Transfer> Post(std::string_view url, const Form& form) override {
    auto exchange = std::make_shared<Exchange>();
    CURL* easy = exchange->easy.get();
    if (easy == nullptr) Fail("the HTTP client cannot start a request");
    curl_easy_setopt(easy, CURLOPT_URL, std::string(Trim(url)).c_str());
    // Addresses are put together from what servers say, and must not reach files or other services.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // curl makes its own copy here, which it must, since the encoded form is a temporary that dies
    // with this statement.
    curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, EncodeForm(form).c_str());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, Collect);
    // The map holds the exchange until End, so this pointer stays valid even if the caller drops
    // its transfer.
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &exchange->response.body);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT, transferSeconds);
    // Keeps curl from using signals for its timeouts, which could disturb other threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // A proxy's loopback is not ours.
    if (const auto address = Url::Parse(url);
        address && (address->host == "127.0.0.1" || address->host == "localhost")) {
      curl_easy_setopt(easy, CURLOPT_PROXY, "");
    }
    curl_multi_add_handle(multi, easy);
    running.emplace(easy, exchange);
    return std::make_unique<CurlTransfer>(std::move(exchange));
  }

  void Poll() override {
    if (running.empty()) return;
    int left = 0;
    curl_multi_perform(multi, &left);
    while (const CURLMsg* message = curl_multi_info_read(multi, &left)) {
      // The message becomes invalid once End removes the handle, so its result is passed by value.
      if (message->msg == CURLMSG_DONE) End(message->easy_handle, message->data.result);
    }
  }

 private:
  void End(CURL* easy, CURLcode result) {
    // Taken out of the map but held here, so that the exchange lasts to the end of this method.
    const std::shared_ptr<Exchange> exchange = std::move(running.extract(easy).mapped());
    long status = 0;
    if (result == CURLE_OK) {
      curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    } else {
      exchange->response.body = curl_easy_strerror(result);
    }
    exchange->response.status = static_cast<int>(status);
    exchange->ended = true;
    // curl requires an easy handle to leave the multi handle before it is cleaned up.
    curl_multi_remove_handle(multi, easy);
    exchange->easy.reset();
  }

  CURLM* multi = nullptr;
  std::map<CURL*, std::shared_ptr<Exchange>> running;
};

}  // namespace

std::shared_ptr<WebClient> MakeCurlClient() { return std::make_shared<CurlClient>(); }

}  // namespace craterwind::net
