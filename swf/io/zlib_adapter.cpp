#include "swf/io/zlib_adapter.h"

#include "swf/base/SwfMemory.h"
#include "swf/base/vqswf_log.h"
#include "swf/io/vq_file.h"

#include <cstdint>
#include <cstring>
#include <zlib.h>

namespace vqswf
{
namespace zlib_adapter
{

namespace
{
const int kInputSize = 4096;
// The last 64 KB of output are kept, so that a short backward seek (a tag
// loader that read past its tag) needs no restart from the stream's start.
const int kHistorySize = 65536;
const int kHistoryMask = kHistorySize - 1;
// Output is inflated ahead in steps of at most this many bytes.
const int kStep = 16384;
// A seek back past the kept output inflates the stream again from its start.
// A reader that does it again and again (the glyph offsets of a hostile font,
// each pointing back) would inflate a movie once for every seek: the inflater
// gives up once it has inflated this many times what the stream has given at
// most, plus a little, so that the work stays bounded by the bytes that
// really inflate.
const int64_t kMaxRework = 4;
const int64_t kReworkSlack = 1 << 20;

struct inflater
{
	vq_file* in = nullptr;
	z_stream zstream;
	int initial_stream_pos = 0;
	// the reading position, and how far the inflater has produced output
	int logical_pos = 0;
	int produced = 0;
	// every byte inflated, again after restarts, and the furthest output reached
	int64_t inflated = 0;
	int high_water = 0;
	bool at_stream_end = false;
	bool error = false;
	unsigned char input[kInputSize];
	unsigned char history[kHistorySize];
};

// Inflates up to kStep more bytes into the history; answers how many came.
int produce(inflater* z)
{
	if (z->error || z->at_stream_end)
		return 0;
	const int at = z->produced & kHistoryMask;
	const int room = kHistorySize - at < kStep ? kHistorySize - at : kStep;
	z->zstream.next_out = z->history + at;
	z->zstream.avail_out = static_cast<uInt>(room);
	while (z->zstream.avail_out > 0)
	{
		if (z->zstream.avail_in == 0)
		{
			const int got = z->in->read_bytes(z->input, kInputSize);
			if (got <= 0)
				break;
			z->zstream.next_in = z->input;
			z->zstream.avail_in = static_cast<uInt>(got);
		}
		const int result = inflate(&z->zstream, Z_SYNC_FLUSH);
		if (result == Z_STREAM_END)
		{
			z->at_stream_end = true;
			break;
		}
		if (result != Z_OK)
		{
			z->error = true;
			break;
		}
	}
	const int made = room - static_cast<int>(z->zstream.avail_out);
	// positions stay within int; a longer stream simply ends there
	if (made > 0x7FFFFFFF - z->produced)
	{
		z->at_stream_end = true;
		return 0;
	}
	z->produced += made;
	z->inflated += made;
	if (z->produced > z->high_water)
		z->high_water = z->produced;
	return made;
}

// The bytes between logical_pos and produced are still in the history.
int take(inflater* z, unsigned char* dst, int bytes)
{
	const int available = z->produced - z->logical_pos;
	int n = bytes < available ? bytes : available;
	const int at = z->logical_pos & kHistoryMask;
	if (n > kHistorySize - at)
		n = kHistorySize - at;
	if (dst)
		std::memcpy(dst, z->history + at, static_cast<size_t>(n));
	z->logical_pos += n;
	return n;
}

bool restart(inflater* z)
{
	z->at_stream_end = false;
	z->error = false;
	if (inflateReset(&z->zstream) != Z_OK)
	{
		z->error = true;
		return false;
	}
	z->zstream.avail_in = 0;
	z->in->set_position(z->initial_stream_pos);
	z->logical_pos = 0;
	z->produced = 0;
	return true;
}

// Moves the reading position forward to target, inflating as needed.
void skip_to(inflater* z, int target)
{
	while (z->logical_pos < target)
	{
		if (z->logical_pos == z->produced && produce(z) == 0)
			break;
		take(z, nullptr, target - z->logical_pos);
	}
}
} // namespace

vq_file* make_inflater(vq_file* in)
{
	inflater* z = new (swf::SMH_DEFAULT) inflater();
	z->in = in;
	z->initial_stream_pos = in->get_position();
	std::memset(&z->zstream, 0, sizeof(z->zstream));
	if (inflateInit(&z->zstream) != Z_OK)
		z->error = true;
	return new (swf::SMH_DEFAULT) vq_file(z, inflate_read, inflate_write, inflate_seek, inflate_seek_to_end,
	                                      inflate_tell, inflate_get_eof, inflate_close);
}

int inflate_read(void* dst, int bytes, void* data)
{
	inflater* z = static_cast<inflater*>(data);
	if (z->error || bytes <= 0)
		return 0;
	unsigned char* out = static_cast<unsigned char*>(dst);
	// the bit reader asks for one byte at a time: served straight from the history
	if (bytes == 1 && z->logical_pos < z->produced)
	{
		*out = z->history[z->logical_pos & kHistoryMask];
		++z->logical_pos;
		return 1;
	}
	int copied = 0;
	while (copied < bytes)
	{
		if (z->logical_pos == z->produced && produce(z) == 0)
			break;
		copied += take(z, out + copied, bytes - copied);
	}
	return copied;
}

int inflate_write(const void*, int, void*) { return 0; }

int inflate_seek(int position, void* data)
{
	inflater* z = static_cast<inflater*>(data);
	if (z->error)
		return z->logical_pos;
	if (position < 0)
		position = 0;
	if (position < z->logical_pos)
	{
		const int kept = z->produced < kHistorySize ? z->produced : kHistorySize;
		if (position >= z->produced - kept)
		{
			z->logical_pos = position;
			return position;
		}
		if (z->inflated + position > kMaxRework * z->high_water + kReworkSlack)
		{
			log_error("error: inflater: the stream is read back from its start too often; the rest is not read\n");
			z->error = true;
			return z->logical_pos;
		}
		if (!restart(z))
			return z->logical_pos;
	}
	skip_to(z, position);
	return z->logical_pos;
}

int inflate_seek_to_end(void* data)
{
	inflater* z = static_cast<inflater*>(data);
	if (z->error)
		return z->logical_pos;
	while (produce(z) > 0)
	{
	}
	z->logical_pos = z->produced;
	return z->logical_pos;
}

int inflate_tell(const void* data) { return static_cast<const inflater*>(data)->logical_pos; }

bool inflate_get_eof(void* data)
{
	const inflater* z = static_cast<const inflater*>(data);
	return z->at_stream_end && z->logical_pos >= z->produced;
}

int inflate_close(void* data)
{
	inflater* z = static_cast<inflater*>(data);
	// leave in just after the compressed data that was consumed
	if (z->zstream.avail_in > 0)
		z->in->set_position(z->in->get_position() - static_cast<int>(z->zstream.avail_in));
	const int result = inflateEnd(&z->zstream) == Z_OK ? 0 : VQ_FILE_CLOSE_ERROR;
	delete z;
	return result;
}

} // namespace zlib_adapter
} // namespace vqswf
