#include "swf/io/vq_file.h"
#include "swf/io/zlib_adapter.h"

#include <gtest/gtest.h>

#include <string>
#include <zlib.h>

using namespace vqswf;

namespace
{
std::string compressed(const std::string& data)
{
	uLongf size = compressBound(static_cast<uLong>(data.size()));
	std::string out(size, '\0');
	compress(reinterpret_cast<Bytef*>(&out[0]), &size, reinterpret_cast<const Bytef*>(data.data()),
	         static_cast<uLong>(data.size()));
	out.resize(size);
	return out;
}

// Bytes that compress poorly enough to take many input buffers.
std::string noise(int n)
{
	std::string s;
	uint32_t x = 12345;
	for (int i = 0; i < n; ++i)
	{
		x = x * 1103515245u + 12345u;
		s.push_back(static_cast<char>((x >> 16) % 7 == 0 ? 'a' : (x >> 8)));
	}
	return s;
}

// A memory file holding a prefix, the zlib stream and a trailer, positioned
// at the stream.
struct Packed
{
	explicit Packed(const std::string& data, const std::string& trailer = "TRAILER")
	    : Zipped(compressed(data)), Bytes("HEAD" + Zipped + trailer), In(vq_file::memory_buffer, static_cast<int>(Bytes.size()), &Bytes[0])
	{
		In.set_position(4);
	}
	std::string Zipped;
	std::string Bytes;
	vq_file In;
};

std::string readN(vq_file* f, int n)
{
	std::string out(static_cast<size_t>(n), '\0');
	const int got = f->read_bytes(&out[0], n);
	out.resize(static_cast<size_t>(got > 0 ? got : 0));
	return out;
}
} // namespace

TEST(SwfInflater, ReadsAStreamInPiecesAndLeavesItsInputJustAfterIt)
{
	const std::string data = noise(300000);
	Packed p(data);
	vq_file* f = zlib_adapter::make_inflater(&p.In);
	std::string out;
	for (int piece = 1; !f->get_eof(); piece = piece * 3 % 9973 + 1)
	{
		const std::string got = readN(f, piece);
		if (got.empty())
			break;
		out += got;
	}
	EXPECT_EQ(out, data);
	EXPECT_TRUE(f->get_eof());
	EXPECT_EQ(f->get_position(), static_cast<int>(data.size()));
	delete f;
	EXPECT_EQ(p.In.get_position(), 4 + static_cast<int>(p.Zipped.size()));
	EXPECT_EQ(readN(&p.In, 7), "TRAILER");
}

TEST(SwfInflater, SeeksBothWaysAndStopsAtTheEnd)
{
	const std::string data = noise(200000);
	Packed p(data);
	vq_file* f = zlib_adapter::make_inflater(&p.In);
	EXPECT_EQ(readN(f, 100), data.substr(0, 100));
	EXPECT_EQ(f->set_position(50), 50); // inside the kept output
	EXPECT_EQ(readN(f, 100), data.substr(50, 100));
	EXPECT_EQ(f->set_position(150000), 150000);
	EXPECT_EQ(readN(f, 10), data.substr(150000, 10));
	EXPECT_EQ(f->set_position(120000), 120000);
	EXPECT_EQ(readN(f, 10), data.substr(120000, 10));
	EXPECT_EQ(f->set_position(10), 10); // far back: restarts from the stream's start
	EXPECT_EQ(readN(f, 20), data.substr(10, 20));
	EXPECT_EQ(f->set_position(999999), 200000);
	EXPECT_TRUE(f->get_eof());
	EXPECT_EQ(readN(f, 10), "");
	EXPECT_EQ(f->set_position(199990), 199990);
	EXPECT_EQ(readN(f, 100), data.substr(199990));
	EXPECT_EQ(f->set_position(-5), 0);
	EXPECT_EQ(readN(f, 5), data.substr(0, 5));
	EXPECT_EQ(f->go_to_end(), 200000);
	EXPECT_EQ(f->write_bytes("x", 1), 0);
	delete f;
}

TEST(SwfInflater, AfterACorruptByteReadsGiveNothing)
{
	const std::string data = noise(100000);
	{
		// a damaged check value: all the data comes, then the stream fails
		Packed p(data);
		p.Bytes[4 + p.Zipped.size() - 1] ^= 0x55;
		vq_file* f = zlib_adapter::make_inflater(&p.In);
		std::string out;
		for (std::string got; !(got = readN(f, 4096)).empty();)
			out += got;
		EXPECT_EQ(out, data);
		EXPECT_FALSE(f->get_eof());
		EXPECT_EQ(readN(f, 10), "");
		EXPECT_EQ(f->set_position(0), 100000); // seeks do nothing once the stream failed
		EXPECT_EQ(readN(f, 10), "");
		delete f;
	}
	{
		// an invalid block type in the first deflate byte
		Packed p(data);
		p.Bytes[4 + 2] = static_cast<char>(0xFF);
		vq_file* f = zlib_adapter::make_inflater(&p.In);
		EXPECT_EQ(readN(f, 10), "");
		EXPECT_EQ(f->go_to_end(), 0);
		delete f;
	}
}

TEST(SwfInflater, TruncatedOrForeignInputEndsReadsAndCopies)
{
	const std::string data = noise(50000);
	std::string cut = compressed(data).substr(0, 2000);
	vq_file in(vq_file::memory_buffer, static_cast<int>(cut.size()), &cut[0]);
	vq_file* f = zlib_adapter::make_inflater(&in);
	vq_file out(vq_file::memory_buffer);
	out.copy_from(f); // the stream never ends, but the reads run dry
	EXPECT_GT(out.get_position(), 0);
	EXPECT_LT(out.get_position(), 50000);
	EXPECT_FALSE(f->get_eof());
	delete f;

	std::string garbage = "not a zlib stream at all";
	vq_file g(vq_file::memory_buffer, static_cast<int>(garbage.size()), &garbage[0]);
	vq_file* h = zlib_adapter::make_inflater(&g);
	char b;
	EXPECT_EQ(h->read_bytes(&b, 1), 0);
	delete h;
}
