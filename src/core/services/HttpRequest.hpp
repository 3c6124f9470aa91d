#pragma once
// One HTTP GET made through the HttpClient, shared between the client (which fills it in when
// the transfer ends) and whoever waits for it. A routine waits without blocking the loop:
//
//   core::HttpRequestPtr request = core::HttpClient::instance().getText(url);
//   co_await core::WaitHttp{request};
//   if (request->isConnectionError()) ...   // no answer at all: try the other address
//   else parse(request->text());            // any status, 404 and 500 included

#include <memory>
#include <string>
#include <utility>

#include "core/media/Picture.hpp"
#include "core/routine/Routine.hpp"

namespace core {

enum class HttpOutcome {
    Pending,
    Ok,              // a complete response with a status (any status); picture requests: decoded
    ConnectionError, // no response at all: refused, name not found, TLS failure, timeout before a status
    TooLarge,        // the body (or a picture's size) is over the request's limit
    Truncated,       // the response began but was cut off mid-way
    NotAPicture,     // a picture request whose body does not decode as a picture
    Refused,         // not made or not followed: a scheme other than http/https, too many redirects
};

const char* toString(HttpOutcome outcome);

class HttpRequest {
public:
    enum class Kind { Text, Picture };

    HttpRequest(std::string url, Kind kind) : url_(std::move(url)), kind_(kind) {}

    const std::string& url() const { return url_; }
    Kind kind() const { return kind_; }
    bool done() const { return outcome_ != HttpOutcome::Pending; }
    HttpOutcome outcome() const { return outcome_; }
    bool ok() const { return outcome_ == HttpOutcome::Ok; }
    bool isConnectionError() const { return outcome_ == HttpOutcome::ConnectionError; }
    // The response's status once one arrived (also when the body then failed), otherwise 0.
    int status() const { return status_; }
    // The body of a complete text response; empty otherwise (a cut-off body is never handed on).
    const std::string& text() const { return text_; }
    // The decoded picture of a complete picture response; null otherwise.
    const PicturePtr& picture() const { return picture_; }
    // Why it failed, in words, for the log; empty when ok.
    const std::string& error() const { return error_; }

private:
    friend class HttpClient;
    void finish(HttpOutcome outcome, int status, std::string error) {
        outcome_ = outcome;
        status_ = status;
        error_ = std::move(error);
    }

    std::string url_;
    Kind kind_;
    HttpOutcome outcome_ = HttpOutcome::Pending;
    int status_ = 0;
    std::string text_;
    PicturePtr picture_;
    std::string error_;
};

using HttpRequestPtr = std::shared_ptr<HttpRequest>;

// Waits (from frame to frame) until the request has finished, whatever its outcome.
struct WaitHttp : WaitUntil {
    explicit WaitHttp(HttpRequestPtr request) : WaitUntil{[r = std::move(request)] { return r->done(); }} {}
};

} // namespace core
