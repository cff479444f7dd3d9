#include "swf/io/membuf.h"
#include "swf/io/vq_file.h"
#include "tests/swf/support/StdioFileFunctions.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

using namespace vqswf;

namespace
{
std::string text(const membuf& m) { return std::string(static_cast<const char*>(m.data()), static_cast<size_t>(m.size())); }

// A file on disk with the given bytes, removed with the test.
struct TempFile
{
	explicit TempFile(const std::string& bytes)
	{
		char name[] = "/tmp/kv_swf_fileXXXXXX";
		const int fd = mkstemp(name);
		Path = name;
		if (fd >= 0)
		{
			const ssize_t written = bytes.empty() ? 0 : write(fd, bytes.data(), bytes.size());
			EXPECT_EQ(written, static_cast<ssize_t>(bytes.size()));
			::close(fd);
		}
	}
	~TempFile() { std::remove(Path.c_str()); }
	std::string Path;
};

std::string numbered(int n)
{
	std::string s;
	for (int i = 0; i < n; ++i)
		s.push_back(static_cast<char>(i * 7 + 1));
	return s;
}

std::string readAll(vq_file& f, int chunk)
{
	std::string out;
	char buffer[4096];
	for (;;)
	{
		const int got = f.read_bytes(buffer, chunk);
		if (got <= 0)
			break;
		out.append(buffer, static_cast<size_t>(got));
	}
	return out;
}
} // namespace

TEST(SwfMemoryFile, SeeksClampAndReadsStopAtTheEnd)
{
	std::string bytes = "0123456789";
	vq_file f(vq_file::memory_buffer, 10, &bytes[0]);
	EXPECT_EQ(f.set_position(11), VQ_FILE_SEEK_ERROR);
	EXPECT_EQ(f.get_position(), 10);
	EXPECT_TRUE(f.get_eof());
	EXPECT_EQ(f.set_position(-1), VQ_FILE_SEEK_ERROR);
	EXPECT_EQ(f.get_position(), 0);
	EXPECT_EQ(f.set_position(4), VQ_FILE_NO_ERROR);
	char buffer[20];
	EXPECT_EQ(f.read_bytes(buffer, 20), 6);
	EXPECT_EQ(f.read_bytes(buffer, 20), 0);
	// writes inside a view overwrite it; past its end they are refused
	f.set_position(8);
	EXPECT_EQ(f.write_bytes("ab", 2), 2);
	EXPECT_EQ(bytes, "01234567ab");
	EXPECT_EQ(f.write_bytes("c", 1), 0);
	EXPECT_EQ(f.go_to_end(), VQ_FILE_NO_ERROR);
	EXPECT_EQ(f.get_position(), 10);
}

TEST(SwfMemoryFile, GrowableFileTakesWritesAnywhere)
{
	vq_file f(vq_file::memory_buffer);
	EXPECT_EQ(f.printf("%d-%s", 42, "x"), 4);
	f.write_string("ab");
	f.set_position(2);
	EXPECT_EQ(f.write_bytes("ZZZZZZZ", 7), 7);
	f.set_position(0);
	EXPECT_EQ(readAll(f, 3), "42ZZZZZZZ");
}

TEST(SwfStdioFile, ReadsWritesAndSeeksARealFile)
{
	TempFile tmp("");
	{
		FILE* fp = std::fopen(tmp.Path.c_str(), "wb");
		vq_file f(fp, true);
		f.write_string("line one");
		f.printf("%s\n", "line two");
	}
	FILE* fp = std::fopen(tmp.Path.c_str(), "rb");
	{
		vq_file f(fp, false);
		char line[32];
		EXPECT_EQ(f.read_string(line, sizeof(line), 0), 8);
		EXPECT_STREQ(line, "line one");
		EXPECT_EQ(f.read_string(line, sizeof(line), '\n'), 8);
		EXPECT_STREQ(line, "line two");
		EXPECT_EQ(f.read_string(line, sizeof(line), '\n'), -1); // the input ended
		EXPECT_TRUE(f.get_eof());
		EXPECT_EQ(f.set_position(5), VQ_FILE_NO_ERROR);
		EXPECT_FALSE(f.get_eof());
		EXPECT_EQ(f.get_position(), 5);
		char four[4];
		EXPECT_EQ(f.read_string(four, 4, 'X'), -1);
		EXPECT_STREQ(four, "one");
	}
	// without autoclose the stream is still the caller's
	EXPECT_EQ(std::fclose(fp), 0);
}

TEST(SwfPathFile, OpensThroughTheRegisteredFunctions)
{
	const std::string data = numbered(5000);
	TempFile tmp(data);
	{
		vq_file missing(tmp.Path.c_str(), "rb"); // nothing registered
		EXPECT_EQ(missing.get_error(), VQ_FILE_OPEN_ERROR);
	}
	registerStdioFileFunctions();
	vq_file f(tmp.Path.c_str(), "rb");
	ASSERT_EQ(f.get_error(), VQ_FILE_NO_ERROR);
	membuf all;
	f.copy_to(&all);
	EXPECT_EQ(text(all), data);
	EXPECT_EQ(f.set_position(4990), 0);
	EXPECT_EQ(readAll(f, 100), data.substr(4990));

	vq_file bad("/nonexistent/dir/file.swf", "rb");
	EXPECT_EQ(bad.get_error(), VQ_FILE_OPEN_ERROR);
	// a failed open is inert: reads give nothing and it is at its end
	char b;
	EXPECT_EQ(bad.read_bytes(&b, 1), 0);
	EXPECT_TRUE(bad.get_eof());
	membuf none;
	bad.copy_to(&none);
	EXPECT_EQ(none.size(), 0);
}

TEST(SwfFileCopies, StopOnAReadThatGivesNothing)
{
	// a file that never reaches its end but has nothing to give
	vq_file stuck(nullptr, [](void*, int, void*) { return 0; }, nullptr, nullptr, nullptr, nullptr,
	              [](void*) { return false; }, nullptr);
	membuf dst;
	stuck.copy_to(&dst);
	EXPECT_EQ(dst.size(), 0);
	vq_file out(vq_file::memory_buffer);
	out.copy_from(&stuck);
	EXPECT_EQ(out.get_position(), 0);

	std::string bytes = numbered(10000);
	vq_file src(vq_file::memory_buffer, static_cast<int>(bytes.size()), &bytes[0]);
	EXPECT_EQ(out.copy_bytes(&src, 9000), 9000);
	out.copy_from(&src);
	out.set_position(0);
	EXPECT_EQ(readAll(out, 4096), bytes);
	// a short read ends copy_bytes with what was copied
	src.set_position(9990);
	vq_file tail(vq_file::memory_buffer);
	EXPECT_EQ(tail.copy_bytes(&src, 100), 10);
}

TEST(SwfFileCopies, ReadFullyNeverPassesTheBufferSize)
{
	std::string bytes = numbered(300);
	vq_file src(vq_file::memory_buffer, 300, &bytes[0]);
	membuf buf;
	buf.resize(16);
	src.read_fully(&buf, 200);
	EXPECT_EQ(buf.size(), 16);
	EXPECT_EQ(text(buf), bytes.substr(0, 16));
	EXPECT_EQ(src.get_position(), 16);
	src.read_fully(&buf);
	EXPECT_EQ(text(buf), bytes.substr(16, 16));
	src.go_to_end();
	buf.resize(4);
	std::memset(buf.data(), 0, 4);
	src.read_fully(&buf);
	EXPECT_EQ(text(buf), std::string(4, '\0'));
}

TEST(SwfBufferedFile, SeeksInsideItsBufferOrThroughToTheFile)
{
	const std::string data = numbered(100);
	TempFile tmp(data);
	FILE* fp = std::fopen(tmp.Path.c_str(), "rb");
	vq_file under(fp, true);
	under.set_position(20);
	vq_file* f = get_buffered_file(&under);
	EXPECT_EQ(f->get_position(), 0); // nothing read yet
	char buffer[16];
	EXPECT_EQ(f->read_bytes(buffer, 10), 10);
	EXPECT_EQ(std::string(buffer, 10), data.substr(20, 10));
	EXPECT_EQ(f->get_position(), 30);
	EXPECT_EQ(under.get_position(), 100); // the buffer took the rest
	EXPECT_EQ(f->set_position(25), 25);    // inside the buffer: the file stays
	EXPECT_EQ(under.get_position(), 100);
	EXPECT_EQ(f->read_bytes(buffer, 3), 3);
	EXPECT_EQ(std::string(buffer, 3), data.substr(25, 3));
	EXPECT_EQ(f->set_position(5), 5); // before the buffer: through to the file
	EXPECT_EQ(f->read_bytes(buffer, 2), 2);
	EXPECT_EQ(std::string(buffer, 2), data.substr(5, 2));
	EXPECT_EQ(f->set_position(100), 100);
	EXPECT_EQ(f->read_bytes(buffer, 1), 0);
	EXPECT_TRUE(f->get_eof());
	EXPECT_EQ(f->set_position(200), 200); // past the end: the file decides
	EXPECT_EQ(f->write_bytes("x", 1), 0);
	EXPECT_EQ(f->go_to_end(), 0);
	EXPECT_EQ(f->get_position(), 100);
	delete f;
	EXPECT_EQ(under.get_position(), 100); // the buffered file leaves its input open
}

TEST(SwfBufferedFile, BeforeAnyReadASeekGoesToTheFile)
{
	std::string data = numbered(100);
	vq_file under(vq_file::memory_buffer, 100, &data[0]);
	vq_file* f = get_buffered_file(&under);
	EXPECT_EQ(f->set_position(50), 50);
	EXPECT_EQ(under.get_position(), 50);
	EXPECT_EQ(readAll(*f, 7), data.substr(50));
	delete f;
}

TEST(SwfRWopsFile, DoesNothing)
{
	vq_file f(static_cast<SDL_RWops*>(nullptr), true);
	char b = 'q';
	EXPECT_EQ(f.read_bytes(&b, 1), 0);
	EXPECT_EQ(f.write_bytes(&b, 1), 0);
	EXPECT_EQ(f.set_position(3), 0);
	EXPECT_FALSE(f.get_eof());
	EXPECT_EQ(f.get_error(), 0);
}
