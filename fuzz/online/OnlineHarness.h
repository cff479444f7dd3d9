#ifndef KV_FUZZ_ONLINE_HARNESS_H_INCLUDED
#define KV_FUZZ_ONLINE_HARNESS_H_INCLUDED

// Harnesses over the online client's readers of outside input. Each source of
// fuzz/online is compiled for both builds of the client: qlfuzz holds the game's,
// qlfuzz_vido the community UI's. A harness aborts when a rule it checks breaks.

#include <cstddef>
#include <cstdint>

namespace qlfuzz
{
//! Bytes as an HTTP response through the transaction's states.
void HttpResponse(const uint8_t* data, size_t size);
//! Bytes as a reply body through the components' reply readers.
void WebReply(const uint8_t* data, size_t size);
//! Bytes as "oconf.bar" and "serverConfig.sav" through every reader of them.
void ConfigFiles(const uint8_t* data, size_t size);
} // namespace qlfuzz

namespace qlfuzz_vido
{
void HttpResponse(const uint8_t* data, size_t size);
void WebReply(const uint8_t* data, size_t size);
void ConfigFiles(const uint8_t* data, size_t size);
} // namespace qlfuzz_vido

#if QUILLON_VIDO
#define QLFUZZ_NS qlfuzz_vido
#else
#define QLFUZZ_NS qlfuzz
#endif

#endif
