#include "game/io/FileStream.h"

#include "engine/core/ruvByteReader.h"
#include "game/memory/GameLimits.h"
#include "game/memory/Logger.h"
#include "game/memory/MemoryHooks.h"
#include "platform/fs/PlatformFile.h"

#include <lzma.h>

#include <climits>
#include <cstring>

#include <sys/stat.h>

namespace
{
const char* modeForFlags(int flags)
{
	if (flags == 0 || flags == 1)
		return "rb";
	if (flags == 2 || flags == 3)
		return "r+b";
	if (flags == 8 || flags == 10)
		return "ab";
	if (flags & (16 | 32))
		return "wb+";
	return nullptr;
}

// Raw LZMA1 with the packing tool's fixed properties; the whole output is the
// window, so the dictionary covers the unpacked size.
bool unpackLzma(const unsigned char* in, size_t inSize, unsigned char* out, size_t outSize)
{
	lzma_options_lzma options;
	std::memset(&options, 0, sizeof(options));
	options.dict_size = outSize > LZMA_DICT_SIZE_MIN ? (uint32_t)outSize : LZMA_DICT_SIZE_MIN;
	options.lc = 3;
	options.lp = 0;
	options.pb = 2;
	// the size is known; an end marker right after it is accepted
	options.ext_flags = LZMA_LZMA1EXT_ALLOW_EOPM;
	lzma_set_ext_size(options, outSize);
	lzma_filter filters[2];
	filters[0].id = LZMA_FILTER_LZMA1EXT;
	filters[0].options = &options;
	filters[1].id = LZMA_VLI_UNKNOWN;
	filters[1].options = nullptr;

	size_t inPos = 0;
	size_t outPos = 0;
	const lzma_ret ret = lzma_raw_buffer_decode(filters, nullptr, in, &inPos, inSize, out, &outPos, outSize);
	return ret == LZMA_OK && outPos == outSize;
}
} // namespace

FileStream::FileStream()
	: File(nullptr), MemoryMode(false), Data(nullptr), DataSize(0), Position(0), HandedOver(false), ReadOnly(false),
	  KnownSize(-1)
{
	Name[0] = 0;
}

FileStream::FileStream(const char* path, int flags) : FileStream()
{
	Open(path, flags);
}

FileStream::~FileStream()
{
	Close();
}

int FileStream::Open(const char* path, int flags)
{
	Close();
	const char* mode = modeForFlags(flags);
	if (!path || !mode)
	{
		logger::error("FileStream: no open mode for the flags %d\n", flags);
		return 0;
	}
	File = platform::openFile(path, mode);
	if (File)
	{
		ReadOnly = flags == 0 || flags == 1;
		Opened = true;
		return 1;
	}

	const unsigned sum = fletcher32((const unsigned char*)path, (int)std::strlen(path));
	std::snprintf(Name, sizeof(Name), "./data/%u.obfs", sum);
	File = platform::openFile(Name, "rb");
	if (!File)
		return 0;
	const bool unpacked = decodeLzma();
	if (File)
	{
		std::fclose(File);
		File = nullptr;
	}
	if (!unpacked)
	{
		Close();
		return 0;
	}
	Opened = true;
	return 1;
}

bool FileStream::decodeLzma()
{
	MemoryMode = true;
	HandedOver = false;
	Position = 0;

	std::fseek(File, 0, SEEK_END);
	const long length = std::ftell(File);
	std::fseek(File, 0, SEEK_SET);
	unsigned char header[8];
	if (length < 8 || std::fread(header, 1, sizeof(header), File) != sizeof(header))
	{
		logger::error("FileStream: the packed file %s is cut short\n", Name);
		return false;
	}
	const unsigned size = ruv::core::ByteReader(header, sizeof(header)).le32();
	const long packedSize = length - 8;
	// a packed stream is never much longer than what it holds
	if (size > gamelimits::MaxPackedSize || packedSize > (long)(2 * gamelimits::MaxPackedSize))
	{
		logger::error("FileStream: the packed file %s announces %u bytes\n", Name, size);
		return false;
	}

	unsigned char* packed = packedSize > 0 ? (unsigned char*)CustomAlloc((unsigned)packedSize) : nullptr;
	Data = size > 0 ? (unsigned char*)CustomAlloc(size) : nullptr;
	if ((packedSize > 0 && !packed) || (size > 0 && !Data))
	{
		logger::error("FileStream: no memory to unpack %s (%u bytes)\n", Name, size);
		CustomFree(packed);
		return false;
	}
	DataSize = (int)size;
	bool ok = std::fread(packed, 1, (size_t)packedSize, File) == (size_t)packedSize;
	if (ok && size > 0)
		ok = unpackLzma(packed, (size_t)packedSize, Data, size);
	CustomFree(packed);
	if (!ok)
		logger::error("FileStream: the packed file %s is damaged\n", Name);
	return ok;
}

void FileStream::Close()
{
	if (MemoryMode)
	{
		if (!HandedOver)
			CustomFree(Data);
		Data = nullptr;
		DataSize = 0;
		Position = 0;
		MemoryMode = false;
		HandedOver = false;
	}
	if (File)
	{
		std::fclose(File);
		File = nullptr;
	}
	ReadOnly = false;
	KnownSize = -1;
	Stream::Close();
}

int FileStream::Read(void* buffer, int count)
{
	if (MemoryMode)
	{
		// the position may have been sought anywhere
		if (count <= 0 || Position < 0 || count > DataSize - Position)
			return 0;
		std::memcpy(buffer, Data + Position, (size_t)count);
		Position += count;
		return count;
	}
	if (!File || count <= 0)
		return 0;
	return (int)std::fread(buffer, 1, (size_t)count, File);
}

int FileStream::Write(const void* buffer, int count)
{
	if (MemoryMode || !File || count <= 0)
		return 0;
	return (int)std::fwrite(buffer, 1, (size_t)count, File);
}

int FileStream::Seek(int offset, int whence)
{
	if (!MemoryMode)
		return File ? std::fseek(File, offset, whence == 0 ? SEEK_SET : whence == 1 ? SEEK_CUR : SEEK_END) : -1;
	long long target;
	if (whence == 0)
		target = offset;
	else if (whence == 1)
		target = (long long)Position + offset;
	else if (whence == 2)
		target = (long long)DataSize + offset;
	else
		return 0;
	if (target < INT_MIN || target > INT_MAX)
		return -1;
	Position = (int)target;
	return 0;
}

int FileStream::Tell() const
{
	if (MemoryMode)
		return Position;
	return File ? (int)std::ftell(File) : 0;
}

int FileStream::Size()
{
	if (MemoryMode)
		return DataSize;
	if (!File)
		return 0;
	// Seeking to the end and back drops what the C library has buffered, and
	// record readers ask for the size before every field: a plain file opened
	// for reading ends where the disk says, and is asked once.
	if (KnownSize >= 0)
		return KnownSize;
	struct stat info;
	if (ReadOnly && fstat(fileno(File), &info) == 0 && S_ISREG(info.st_mode))
		return KnownSize = info.st_size > INT_MAX ? INT_MAX : (int)info.st_size;
	const long pos = std::ftell(File);
	std::fseek(File, 0, SEEK_END);
	const long end = std::ftell(File);
	std::fseek(File, pos, SEEK_SET);
	return end > INT_MAX ? INT_MAX : (int)end;
}

bool FileStream::IsValid() const
{
	return MemoryMode || File != nullptr;
}

void* FileStream::Load(const char* path, int* size)
{
	if (size)
		*size = 0;
	FileStream stream;
	if (!stream.Open(path, 1))
		return nullptr;
	if (stream.MemoryMode)
	{
		stream.HandedOver = true;
		if (size)
			*size = stream.DataSize;
		return stream.Data;
	}
	const int n = stream.Size();
	void* block = n > 0 ? CustomAlloc((unsigned)n) : nullptr;
	if (n > 0 && (!block || std::fread(block, 1, (size_t)n, stream.File) != (size_t)n))
	{
		logger::error("FileStream: cannot read %s whole (%d bytes)\n", path, n);
		CustomFree(block);
		return nullptr;
	}
	if (size)
		*size = n;
	return block;
}

void FileStream::Unload(void* block)
{
	CustomFree(block);
}

bool FileStream::Exist(const char* path)
{
	FileStream stream;
	return stream.Open(path, 1) != 0;
}

bool FileStream::Create(const char* path)
{
	FileStream stream;
	return stream.Open(path, 32) != 0;
}

bool FileStream::Delete(const char* path)
{
	char name[512];
	const int n = std::snprintf(name, sizeof(name), "./%s", path ? path : "");
	return n > 0 && n < (int)sizeof(name) && std::remove(name) == 0;
}

unsigned FileStream::fletcher32(const unsigned char* data, int length)
{
	unsigned sum1 = 0xFFFF;
	unsigned sum2 = 0xFFFF;
	while (length > 0)
	{
		int block = length > 360 ? 360 : length;
		length -= block;
		while (block-- > 0)
		{
			sum1 += *data++;
			sum2 += sum1;
		}
		sum1 = (sum1 & 0xFFFF) + (sum1 >> 16);
		sum2 = (sum2 & 0xFFFF) + (sum2 >> 16);
	}
	sum1 = (sum1 & 0xFFFF) + (sum1 >> 16);
	sum2 = (sum2 & 0xFFFF) + (sum2 >> 16);
	return (sum2 << 16) | sum1;
}
