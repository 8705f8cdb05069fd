// What the pieces of the TCP transport need of each other. Heavy: include it only in this folder.
#pragma once

#include <memory>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/string_body.hpp>

#include "net/network.h"

namespace craterwind::net::tcp {

namespace asio = boost::asio;
namespace beast = boost::beast;
using ErrorCode = boost::system::error_code;
using Stream = asio::basic_stream_socket<asio::ip::tcp, asio::io_context::executor_type>;
using Request = beast::http::request<beast::http::string_body>;

// Held by each connection of some kind, so that its use count tells how many there are.
using Ticket = std::shared_ptr<const int>;
using Tickets = std::vector<Ticket>;

struct Context {
  // One for each socket that was closed and still has something to say.
  Ticket lingering = std::make_shared<int>();
  asio::io_context io{1};
};

std::unique_ptr<Socket> ConnectSocket(Context& context, std::string_view url, SocketLimits limits);
// Answers the upgrade request that was read from `stream`.
std::unique_ptr<Socket> AcceptSocket(Context& context, Stream stream, const Request& upgrade,
                                     SocketLimits limits, Tickets seats);
std::unique_ptr<Listener> OpenListener(Context& context, const ListenOptions& options);

}  // namespace craterwind::net::tcp
