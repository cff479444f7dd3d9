#ifndef KV_TESTS_SWF_COUNTING_FILE_H_INCLUDED
#define KV_TESTS_SWF_COUNTING_FILE_H_INCLUDED

// A read-only file over bytes in memory that counts every byte read from it,
// so that a test can see how often a reader went over its input.

#include "swf/io/vq_file.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

namespace kvtest
{

class CountingFile
{
public:
	explicit CountingFile(std::string bytes)
	    : Bytes(std::move(bytes))
	{
	}

	//! A new file over the bytes, positioned at their start; the caller owns it.
	vqswf::vq_file* open()
	{
		Position = 0;
		return new vqswf::vq_file(this, read, nullptr, seek, seek_to_end, tell, eof, nullptr);
	}

	int64_t BytesRead = 0;

private:
	static int read(void* dst, int bytes, void* data)
	{
		CountingFile* f = static_cast<CountingFile*>(data);
		const int left = static_cast<int>(f->Bytes.size()) - f->Position;
		const int n = bytes < left ? bytes : left;
		if (n <= 0)
			return 0;
		std::memcpy(dst, f->Bytes.data() + f->Position, static_cast<size_t>(n));
		f->Position += n;
		f->BytesRead += n;
		return n;
	}
	static int seek(int position, void* data)
	{
		CountingFile* f = static_cast<CountingFile*>(data);
		if (position < 0 || position > static_cast<int>(f->Bytes.size()))
			return vqswf::VQ_FILE_SEEK_ERROR;
		f->Position = position;
		return 0;
	}
	static int seek_to_end(void* data)
	{
		CountingFile* f = static_cast<CountingFile*>(data);
		f->Position = static_cast<int>(f->Bytes.size());
		return 0;
	}
	static int tell(const void* data) { return static_cast<const CountingFile*>(data)->Position; }
	static bool eof(void* data)
	{
		const CountingFile* f = static_cast<const CountingFile*>(data);
		return f->Position >= static_cast<int>(f->Bytes.size());
	}

	std::string Bytes;
	int Position = 0;
};

} // namespace kvtest

#endif
