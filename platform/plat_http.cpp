/*
 * Sends HTTP requests through libcurl using a chain of session, connection and request handles,
 * each made with new and freed by its own HttpClose overload. A request keeps a raw pointer to its
 * connection, and the connection keeps one to its session, so both must outlive the request; the
 * user agent and abort flag are read from the session during the transfer. HttpSendRequest runs
 * the whole exchange synchronously on a fresh easy handle and gathers the reply body into the
 * request through OnBody, up to HTTP_BODY_LIMIT. HttpReadFile then hands that held body out piece
 * by piece.
 */
#include "platform/plat_http.h"

#include <curl/curl.h>

#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace plat {

struct HttpSession {
    std::string agent;
    // Not owned. When set, OnProgress polls it throughout every transfer of any request made
    // through this session.
    const std::atomic<bool>* abort;
};

struct HttpConnection {
    HttpSession* session;
    std::string host;
    int port;
    std::string user, password;
};

struct HttpRequest {
    HttpConnection* connection;
    std::string verb, path, referrer, accept;
    bool http11;
    std::vector<unsigned char> body; // the reply body as held
    // Offset into body of the next byte HttpReadFile hands out; each send resets it to 0.
    size_t readPos = 0;
    bool limited = false; // the body went past the limit and was cut there
    int status = 0;
    // The curl code of the latest failed step, or CURLE_HTTP_RETURNED_ERROR for a non-2xx status,
    // returned by HttpLastError. A later success does not clear it.
    int error = 0;
    int transferError = 0; // reported once the held body has been read
    // Filled by curl through CURLOPT_ERRORBUFFER during the transfer, or by HttpSendRequest with
    // curl's generic text or the HTTP status.
    char errorText[CURL_ERROR_SIZE] = {};
};

namespace {

// Connection set-up and a stalled reply give up after these, so a silent
// peer cannot hold an exchange for ever.
constexpr long kConnectTimeoutS = 60;
// Paired with a floor of 1 byte per second: a reply slower than that for this long ends the
// transfer.
constexpr long kStallTimeoutS = 30;

// Together these make HttpGlobalInit run curl_global_init once per process and remember the
// outcome for every later caller.
std::once_flag g_curlInit;
bool g_curlReady = false;

bool HostNameOk(const char* host) {
    // Letters, digits, '-', '.' (names and IPv4 addresses): nothing that could
    // add a user, a port or a path to the address.
    size_t n = host ? std::strlen(host) : 0;
    // 253 is the longest a written DNS name can be. A null or empty host is refused as well.
    if (n == 0 || n > 253) return false;
    for (size_t i = 0; i < n; ++i) {
        char c = host[i];
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                  c == '.';
        if (!ok) return false;
    }
    // A leading '-' or '.' is also refused, so "-x" or ".host" fail even though each character
    // passes.
    return host[0] != '-' && host[0] != '.';
}

bool PathOk(const char* path) {
    // Space, control bytes and DEL would break the URL or the request line. Bytes from 0x80 up
    // pass.
    if (!path || path[0] != '/') return false;
    for (const char* p = path; *p; ++p)
        if (static_cast<unsigned char>(*p) <= 0x20 || *p == 0x7f) return false;
    return true;
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* req = static_cast<HttpRequest*>(user);
    size_t n = size * count;
    // room cannot underflow, because body never grows past the limit. Example: with 65000 bytes
    // held and a 1000-byte piece arriving, room is 536, so 536 bytes are kept and limited is set.
    size_t room = HTTP_BODY_LIMIT - req->body.size();
    if (n > room) {
        req->body.insert(req->body.end(), data, data + room);
        req->limited = true;
        // Returning fewer bytes than offered makes curl stop with CURLE_WRITE_ERROR.
        // HttpSendRequest treats that as success when limited is set.
        return 0; // ends the transfer
    }
    req->body.insert(req->body.end(), data, data + n);
    return n;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* req = static_cast<HttpRequest*>(user);
    const std::atomic<bool>* abort = req->connection->session->abort;
    // A non-zero return makes curl abort the transfer. With no flag given, the transfer always
    // continues.
    return abort && abort->load(std::memory_order_acquire) ? 1 : 0;
}

} // namespace

bool HttpGlobalInit() {
    std::call_once(g_curlInit, [] { g_curlReady = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
    return g_curlReady;
}

HttpSession* HttpOpen(const char* agent, const std::atomic<bool>* abort) {
    if (!HttpGlobalInit()) return nullptr;
    return new HttpSession{agent ? agent : "", abort};
}

HttpConnection* HttpConnect(HttpSession* session, const char* host, int port, const char* user,
                            const char* password) {
    if (!session || !HostNameOk(host) || port < 1 || port > 65535) return nullptr;
    // The user and password are copied as given. HttpSendRequest sends them only when the user is
    // non-empty.
    return new HttpConnection{session, host, port, user ? user : "", password ? password : ""};
}

HttpRequest* HttpOpenRequest(HttpConnection* connection, const char* verb, const char* path,
                             const char* version, const char* referrer, const char* const* acceptTypes) {
    if (!connection || !verb || !PathOk(path)) return nullptr;
    auto* req = new HttpRequest();
    req->connection = connection;
    req->verb = verb;
    req->path = path;
    req->referrer = referrer ? referrer : "";
    // Only the exact string "HTTP/1.0" selects 1.0; a null version or any other text means 1.1.
    req->http11 = !version || std::strcmp(version, "HTTP/1.0") != 0;
    for (const char* const* t = acceptTypes; t && *t; ++t) {
        if (!req->accept.empty()) req->accept += ", ";
        req->accept += *t;
    }
    return req;
}

bool HttpSendRequest(HttpRequest* req, const char* headers, const void* body, size_t length) {
    if (!req) return false;
    CURL* curl = curl_easy_init();
    if (!curl) {
        req->error = CURLE_FAILED_INIT;
        return false;
    }
    const HttpConnection& c = *req->connection;
    std::string url = "http://" + c.host + ":" + std::to_string(c.port) + req->path;
    curl_slist* list = nullptr;
    if (!req->accept.empty()) list = curl_slist_append(list, ("Accept: " + req->accept).c_str());
    // The body goes with the request at once, never after an interim reply.
    list = curl_slist_append(list, "Expect:");
    // Header lines are split on "\r\n" and empty ones are skipped, so "A: 1\r\n\r\nB: 2" adds two
    // headers. Trailing text with no terminator still counts as a line.
    if (headers) {
        std::string all = headers;
        size_t start = 0;
        while (start < all.size()) {
            size_t end = all.find("\r\n", start);
            if (end == std::string::npos) end = all.size();
            if (end > start) list = curl_slist_append(list, all.substr(start, end - start).c_str());
            start = end + 2;
        }
    }
    // A request may be sent again, so the previous reply's body, read position and cut-off flag
    // are dropped first.
    req->body.clear();
    req->readPos = 0;
    req->limited = false;
    req->errorText[0] = 0;

    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // Only the http scheme is allowed for this handle.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http");
    // Keeps curl from using signals during the transfer.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, c.session->agent.c_str());
    if (!req->referrer.empty()) curl_easy_setopt(curl, CURLOPT_REFERER, req->referrer.c_str());
    if (!c.user.empty()) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, c.user.c_str());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, c.password.c_str());
    }
    // The verb replaces the method name of the POST set below, so the body goes out under whatever
    // verb the request names.
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, req->verb.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, req->http11 ? CURL_HTTP_VERSION_1_1 : CURL_HTTP_VERSION_1_0);
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body ? body : "");
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body ? length : 0));
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, list);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, req);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, req);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutS);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, kStallTimeoutS);
    // The buffer lives in req, which outlives the handle cleaned up below.
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, req->errorText);

    CURLcode rc = curl_easy_perform(curl);
    long status = 0;
    // status stays 0 when no reply line arrived. That is how a failed connection is told apart
    // from a reply cut short.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
    curl_slist_free_all(list);
    req->status = static_cast<int>(status);

    // A write error caused by the body limit is not a failure: the held part is kept and the send
    // goes on to the status check.
    if (rc != CURLE_OK && !(rc == CURLE_WRITE_ERROR && req->limited)) {
        if (req->errorText[0] == 0)
            std::snprintf(req->errorText, sizeof(req->errorText), "%s", curl_easy_strerror(rc));
        if (status == 0) {
            req->error = rc;
            return false;
        }
        // The reply began: what came is readable, the failure follows it.
        req->transferError = rc;
    }
    // Checked even after a deferred transfer error. A non-2xx status replaces the error text, for
    // example with "HTTP status 404".
    if (status < 200 || status > 299) {
        req->error = CURLE_HTTP_RETURNED_ERROR;
        std::snprintf(req->errorText, sizeof(req->errorText), "HTTP status %ld", status);
        return false;
    }
    return true;
}

bool HttpReadFile(HttpRequest* req, void* buffer, size_t size, size_t* read) {
    if (read) *read = 0;
    if (!req || !buffer || !read) return false;
    // readPos never exceeds body.size(), so left cannot wrap.
    size_t left = req->body.size() - req->readPos;
    // A deferred failure is reported only once every held byte has been read, and then on every
    // further call. With none pending, the end reads as true with *read set to 0.
    if (left == 0 && req->transferError != 0) {
        req->error = req->transferError;
        return false;
    }
    size_t n = left < size ? left : size;
    if (n) std::memcpy(buffer, req->body.data() + req->readPos, n);
    req->readPos += n;
    *read = n;
    return true;
}

int HttpLastError(const HttpRequest* req) {
    return req ? req->error : 0;
}

void HttpLastResponseInfo(const HttpRequest* req, char* text, size_t size) {
    // A null req yields an empty string. snprintf always NUL-terminates within size.
    if (!text || size == 0) return;
    std::snprintf(text, size, "%s", req ? req->errorText : "");
}

int HttpStatusCode(const HttpRequest* req) {
    return req ? req->status : 0;
}

void HttpClose(HttpRequest* req) {
    delete req;
}
void HttpClose(HttpConnection* connection) {
    delete connection;
}
void HttpClose(HttpSession* session) {
    delete session;
}

} // namespace plat
