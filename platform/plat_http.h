// HTTP requests for the online score exchange: a session, a connection to a
// host and port, one request sent with a body, and its reply read piece by
// piece. Each step reports failure by its result; the last error of a
// request gives a number and a text.
#pragma once
#include <atomic>
#include <cstddef>

namespace plat {

struct HttpSession;
struct HttpConnection;
struct HttpRequest;

// Sets up the HTTP library for the whole program, once; false when it cannot
// be. Meant for the main thread before other threads use HTTP, so the
// library's program-wide and per-thread set-up belongs to that thread;
// HttpOpen does it otherwise.
bool HttpGlobalInit();
// A session with a user agent. `abort`, when given, ends any transfer of the
// session soon after it turns true.
HttpSession* HttpOpen(const char* agent, const std::atomic<bool>* abort = nullptr);
// Null when the host is not a plain host name or address, or the port is
// outside 1..65535. Nothing is sent yet.
HttpConnection* HttpConnect(HttpSession* session, const char* host, int port, const char* user,
                            const char* password);
// `acceptTypes` ends with a null entry; `path` starts with '/'.
HttpRequest* HttpOpenRequest(HttpConnection* connection, const char* verb, const char* path,
                             const char* version, const char* referrer, const char* const* acceptTypes);
// Sends the request with extra header lines ("\r\n" between them) and the
// body, and receives the reply. True when a reply with a 2xx status came;
// the body is then read with HttpReadFile.
bool HttpSendRequest(HttpRequest* request, const char* headers, const void* body, size_t length);
// Up to `size` bytes of the reply body into `buffer`; *read 0 at the end.
// False when the reply could not be received whole (cut off, timed out).
bool HttpReadFile(HttpRequest* request, void* buffer, size_t size, size_t* read);
// The error of the request's last failed step (0 for none) and its text,
// NUL-terminated within `size` bytes.
int HttpLastError(const HttpRequest* request);
void HttpLastResponseInfo(const HttpRequest* request, char* text, size_t size);
// HTTP status of the reply (0 before one came).
int HttpStatusCode(const HttpRequest* request);

void HttpClose(HttpRequest* request);
void HttpClose(HttpConnection* connection);
void HttpClose(HttpSession* session);

// Reply bodies are held up to this many bytes; the rest is not fetched.
constexpr size_t HTTP_BODY_LIMIT = 65536;

} // namespace plat
