#ifndef ONLINE_PORT_QUILLON_BUILD_H_INCLUDED
#define ONLINE_PORT_QUILLON_BUILD_H_INCLUDED

// The online library is compiled twice from one source: the game's build with
// top-level names, and the community UI's build (QUILLON_VIDO=1) inside
// namespace vido. Every unit wraps its names in QUILLON_NAMESPACE_BEGIN/END, so
// the two builds never define the same symbol and link into one program.

#ifndef QUILLON_VIDO
#define QUILLON_VIDO 0
#endif

#if QUILLON_VIDO
#define QUILLON_NAMESPACE_BEGIN \
	namespace vido              \
	{
#define QUILLON_NAMESPACE_END }
#else
#define QUILLON_NAMESPACE_BEGIN
#define QUILLON_NAMESPACE_END
#endif

QUILLON_NAMESPACE_BEGIN

//! Formatting buffer of QL_DEBUG_OUT.
constexpr int kQlDebugBufferSize = QUILLON_VIDO ? 1024 : 40960;
//! Request texts of the components, the "b=" query and the reply parser's first token.
constexpr int kQlRequestTextSize = QUILLON_VIDO ? 1024 : 2048;
//! Token buffers of the reply-reading operations.
constexpr int kQlTokenSize = 256;
//! A GET request (request line and header) may grow to this; longer ones are refused.
constexpr int kQlMaxGetRequest = 64 * 1024;
//! A response that grows past this without completing ends the transaction in error.
constexpr int kQlMaxResponse = 8 * 1024 * 1024;
//! Lists read from a reply (friends, message headers, rankings, game and avatar
//! lists) keep at most this many entries; the reply's own count is cut to it.
constexpr int kQlMaxListCount = 4096;
//! Request time-out of the web components, in milliseconds.
constexpr unsigned kQlRequestTimeout = 18000;

QUILLON_NAMESPACE_END

#endif
