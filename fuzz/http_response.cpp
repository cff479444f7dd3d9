// Bytes as what a peer sends: cut into lines by an in-memory connection, read
// as an HTTP response by a LoadVars exchange and as lines by an XMLSocket,
// frame by frame in a player with a root movie. The reads ask for at most
// their line bound; the exchange must end within a bounded number of frames.
#include "fuzz/ScriptFuzzCommon.h"
#include "swf/base/vq_string.h"
#include "swf/builtins/as_loadvars.h"
#include "swf/builtins/as_xmlsock.h"
#include "swf/builtins/stream_socket.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace vqswf;

namespace
{
class MemorySocket : public stream_socket
{
public:
	MemorySocket(const uint8_t* data, size_t size)
	    : Data(data), Size(size)
	{
	}
	bool has_input() override { return true; }
	int32_t read_line(vq_string* line, int32_t max_bytes, float) override
	{
		if (max_bytes <= 0 || max_bytes > 102400)
			std::abort();
		if (At >= Size)
		{
			*line = "";
			return -1;
		}
		size_t end = At;
		while (end < Size && end - At < static_cast<size_t>(max_bytes) && Data[end] != '\n')
			++end;
		if (end < Size && Data[end] == '\n' && end - At < static_cast<size_t>(max_bytes))
			++end;
		line->resize(static_cast<int>(end - At));
		std::memcpy(line->get_buffer(), Data + At, end - At);
		line->invalidate_hashes();
		At = end;
		return static_cast<int32_t>(line->size());
	}
	int32_t write(const void*, int32_t count, float) override { return count; }

	const uint8_t* Data;
	size_t Size;
	size_t At = 0;
};

class MemoryProvider : public socket_provider
{
public:
	MemoryProvider(const uint8_t* data, size_t size)
	    : Data(data), Size(size)
	{
	}
	stream_socket* connect(const char*, int32_t) override { return new MemorySocket(Data, Size); }
	const uint8_t* Data;
	size_t Size;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	{
		kvfuzz::ScriptPlayer fixture;
		player* p = fixture.Player.get_ptr();
		root* r = fixture.Root.get_ptr();
		if (!r)
			std::abort();

		smart_ptr<as_loadvars> vars = new as_loadvars(p);
		vars->add_request(nullptr, new MemorySocket(data, size), vars.get_ptr());
		smart_ptr<as_xmlsock> socket = new as_xmlsock(p);
		socket->set_provider(new MemoryProvider(data, size));
		socket->connect("peer", 1);
		// a frame reads up to its byte budget, so the exchange ends within
		// the input's share of frames
		const size_t frames = size / as_loadvars::kMaxBytesPerFrame + 4;
		for (size_t i = 0; i < frames && vars->get_request_count() > 0; ++i)
			r->advance(0.01f, false);
		if (vars->get_request_count() > 0)
			std::abort();
	}
	return 0;
}
