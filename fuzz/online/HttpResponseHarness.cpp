// The transaction's states over a socket whose receives hand out slices of the
// input: the first byte sets the slice size and how the input ends (the peer's
// close as 0 or as an error). The input of exactly two bytes 0xFF is an endless
// stream of filler instead: it costs a full 8 MiB, so it is one input, not a
// family of them.

#include "fuzz/online/OnlineHarness.h"
#include "fuzz/online/FuzzSetup.h"
#include "online/net/QuillonSocket.h"
#include "tests/online/support/MemorySocket.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
class Side : public QuillonSocketObserver
{
public:
	std::string request = "GET /svc HTTP/1.1\r\nHost: h\r\n\r\n";
	std::string body;
	int bodies = 0;

	char* GetRequestData() override { return &request[0]; }
	int GetRequestLength() override { return static_cast<int>(request.size()); }
	void SetResponseData(char* data, int length) override
	{
		body.assign(data, static_cast<size_t>(length));
		++bodies;
	}
#if !QUILLON_VIDO
	void SetResponseLen(int) override {}
#endif
};

void check(bool rule, const char* what)
{
	if (!rule)
	{
		std::fprintf(stderr, "online_http_response: %s\n", what);
		std::abort();
	}
}

// The length field as the transaction reads it, found independently: -1 when the
// header never ends, 0 without the field.
long announcedLength(const std::string& response)
{
	const size_t end = response.find("\r\n\r\n");
	if (end == std::string::npos)
		return -1;
	const std::string block = response.substr(0, end);
	size_t at = block.find("\r\nContent-Length:");
	if (!QUILLON_VIDO && at == std::string::npos)
		at = block.find("\r\nContent-length:");
	if (at == std::string::npos)
		return 0;
	// the value ends with its line: an empty one is 0, whatever the next line holds
	const size_t from = at + 17;
	const size_t stop = block.find("\r\n", from);
	return std::atoi(block.substr(from, stop == std::string::npos ? std::string::npos : stop - from).c_str());
}
} // namespace

void QLFUZZ_NS::HttpResponse(const uint8_t* data, size_t size)
{
	if (size == 0)
		return;
	setUpOnce();
	const uint8_t mode = data[0];
	const bool endless = size == 2 && mode == 0xFF && data[1] == 0xFF;
	const size_t slice = 1 + (mode & 0x7F) * 16u;
	const int end = (mode & 0x80) ? 0 : -1;
	const size_t skip = endless ? 2 : 1;
	data += skip;
	size -= skip;

	Side side;
	MemorySocket socket(data, size, slice, end, endless, &side);
	socket.Start();
	// every Run takes at least one byte or ends the transaction
	const size_t limit = (endless ? static_cast<size_t>(kQlMaxResponse) : size) + 16;
	size_t runs = 0;
	while (socket.IsInProgress() && runs++ < limit)
		socket.Run();
	check(!socket.IsInProgress(), "the transaction did not end");
	check(socket.received <= static_cast<size_t>(kQlMaxResponse) + QuillonSocket::kReceiveBufferSize,
		"the response grew past its cap");
	if (endless)
		check(socket.GetState() == QSOCKET_STATE_ERROR || side.bodies == 1, "an endless response did not fail");
	check(side.bodies == (socket.GetState() == QSOCKET_STATE_DONE ? 1 : 0), "a body without completion");

	const std::string response(reinterpret_cast<const char*>(data), size);
	if (socket.GetState() == QSOCKET_STATE_DONE && !(end == 0 && socket.received >= size))
	{
		// completed by its length: exactly the announced bytes
		check(static_cast<long>(side.body.size()) == announcedLength(response), "completed off its length");
#if !QUILLON_VIDO
		const size_t bodyStart = response.find("\r\n\r\n") + 4;
		check(response.compare(bodyStart, side.body.size(), side.body) == 0, "the body is not what came");
#endif
	}
}
