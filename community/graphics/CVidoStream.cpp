#include "community/graphics/CVidoStream.h"

#include "community/graphics/CVidoResFile.h"
#include "community/graphics/CVidoResourceManager.h"
#include "online/port/QuillonByteReader.h"

#include <cstring>
#include <new>

namespace vido
{

CVidoMemoryStream::CVidoMemoryStream(void* block, int length)
	: m_buffer(static_cast<unsigned char*>(block)), m_position(0), m_length(block && length > 0 ? length : 0),
	  m_owns(false)
{
}

CVidoMemoryStream::CVidoMemoryStream(int size) : m_buffer(nullptr), m_position(0), m_length(0), m_owns(false)
{
	Allocate(size);
}

CVidoMemoryStream::CVidoMemoryStream(const char* name)
	: m_buffer(nullptr), m_position(0), m_length(0), m_owns(false)
{
	VidoResRecord* record = nullptr;
	CVidoResFile* pack = nullptr;
	int size = 0;
	if (CVidoResourceManager* manager = GetResourceManager())
		manager->FindRecord(name, &record, &pack, size);
	if (record)
	{
		if (Allocate(size) && pack->ReadRecord(record, m_buffer, static_cast<unsigned>(size)) != 0)
			Close();
		return;
	}
	CVidoFileStream file;
	if (file.Open(name, VIDO_FILE_READ) && Allocate(file.GetLength()))
		file.Read(m_buffer, m_length);
}

CVidoMemoryStream::~CVidoMemoryStream()
{
	Close();
}

bool CVidoMemoryStream::Allocate(int size)
{
	if (size < 0)
		return false;
	// sizes come from files: a block that cannot be had leaves the stream empty
	m_buffer = new (std::nothrow) unsigned char[size > 0 ? size : 1]();
	if (!m_buffer)
		return false;
	m_owns = true;
	m_length = size;
	m_position = 0;
	return true;
}

void CVidoMemoryStream::Close()
{
	if (m_owns)
		delete[] m_buffer;
	m_buffer = nullptr;
	m_owns = false;
	m_length = 0;
	m_position = 0;
}

bool CVidoMemoryStream::MoveTo(long long position)
{
	// the cursor never leaves the block: a move outside stops at the nearer end
	if (position < 0 || position > m_length)
	{
		m_position = position < 0 ? 0 : m_length;
		return false;
	}
	m_position = static_cast<int>(position);
	return true;
}

bool CVidoMemoryStream::SetPosition(int position)
{
	return MoveTo(position);
}

bool CVidoMemoryStream::Skip(int count)
{
	return MoveTo(static_cast<long long>(m_position) + count);
}

QuillonByteReader CVidoMemoryStream::Cursor() const
{
	return QuillonByteReader(m_buffer ? m_buffer + m_position : nullptr, static_cast<size_t>(m_length - m_position));
}

void CVidoMemoryStream::Advance(const QuillonByteReader& r)
{
	m_position += static_cast<int>(r.pos());
}

int CVidoMemoryStream::Read(void* dst, int count)
{
	if (!dst || count <= 0)
		return 0;
	QuillonByteReader r = Cursor();
	const int got = static_cast<int>(r.bytes(dst, static_cast<size_t>(count)));
	Advance(r);
	return got;
}

#define VIDO_MEMORY_READ(name, expr)                                                                                 \
	int CVidoMemoryStream::name()                                                                                    \
	{                                                                                                                \
		QuillonByteReader r = Cursor();                                                                              \
		const int v = (expr);                                                                                        \
		Advance(r);                                                                                                  \
		return v;                                                                                                    \
	}

VIDO_MEMORY_READ(ReadByte, static_cast<int8_t>(r.u8()))
VIDO_MEMORY_READ(ReadUByte, r.u8())
VIDO_MEMORY_READ(ReadShortLE, static_cast<int16_t>(r.u16le()))
VIDO_MEMORY_READ(ReadUShortLE, r.u16le())
VIDO_MEMORY_READ(ReadIntLE, static_cast<int>(r.u32le()))
VIDO_MEMORY_READ(ReadUIntLE, static_cast<int>(r.u32le()))
VIDO_MEMORY_READ(ReadShortBE, static_cast<int16_t>(r.u16be()))
VIDO_MEMORY_READ(ReadUShortBE, r.u16be())
VIDO_MEMORY_READ(ReadIntBE, static_cast<int>(r.u32be()))
VIDO_MEMORY_READ(ReadUIntBE, static_cast<int>(r.u32be()))
#undef VIDO_MEMORY_READ

int CVidoMemoryStream::Put(const unsigned char* bytes, int count)
{
	// a write that does not fit is refused whole
	if (!m_buffer || !bytes || count <= 0 || count > m_length - m_position)
		return 0;
	std::memcpy(m_buffer + m_position, bytes, static_cast<size_t>(count));
	m_position += count;
	return count;
}

int CVidoMemoryStream::Write(const void* src, int count)
{
	return Put(static_cast<const unsigned char*>(src), count);
}

namespace
{
struct Bytes4
{
	unsigned char b[4];
};

Bytes4 le(unsigned v)
{
	return Bytes4{{static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
		static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)}};
}

Bytes4 be16(unsigned v)
{
	return Bytes4{{static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v), 0, 0}};
}

Bytes4 be32(unsigned v)
{
	return Bytes4{{static_cast<unsigned char>(v >> 24), static_cast<unsigned char>(v >> 16),
		static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)}};
}
} // namespace

int CVidoMemoryStream::WriteByte(int v) { return Put(le(static_cast<unsigned>(v)).b, 1); }
int CVidoMemoryStream::WriteShortLE(int v) { return Put(le(static_cast<unsigned>(v)).b, 2); }
int CVidoMemoryStream::WriteIntLE(int v) { return Put(le(static_cast<unsigned>(v)).b, 4); }
int CVidoMemoryStream::WriteShortBE(int v) { return Put(be16(static_cast<unsigned>(v)).b, 2); }
int CVidoMemoryStream::WriteIntBE(int v) { return Put(be32(static_cast<unsigned>(v)).b, 4); }

bool CVidoFileStream::Open(const char* name, int mode)
{
	m_mode = mode;
	return m_file.Open(name, mode);
}

bool CVidoFileStream::OpenMacOtherPath(const char* name, int mode)
{
	m_mode = mode;
	return m_file.OpenMacOtherPath(name, mode);
}

int CVidoFileStream::Read(void* dst, int count)
{
	return count > 0 ? static_cast<int>(m_file.Read(dst, static_cast<unsigned>(count))) : 0;
}

QuillonByteReader CVidoFileStream::Take(unsigned char* bytes, int count)
{
	std::memset(bytes, 0, 4);
	m_file.Read(bytes, static_cast<unsigned>(count));
	return QuillonByteReader(bytes, static_cast<size_t>(count));
}

#define VIDO_FILE_READ_AS(name, count, expr)                                                                         \
	int CVidoFileStream::name()                                                                                      \
	{                                                                                                                \
		unsigned char bytes[4];                                                                                      \
		QuillonByteReader r = Take(bytes, count);                                                                    \
		return (expr);                                                                                               \
	}

VIDO_FILE_READ_AS(ReadByte, 1, static_cast<int8_t>(r.u8()))
VIDO_FILE_READ_AS(ReadUByte, 1, r.u8())
VIDO_FILE_READ_AS(ReadShortLE, 2, static_cast<int16_t>(r.u16le()))
VIDO_FILE_READ_AS(ReadUShortLE, 2, r.u16le())
VIDO_FILE_READ_AS(ReadIntLE, 4, static_cast<int>(r.u32le()))
VIDO_FILE_READ_AS(ReadUIntLE, 4, static_cast<int>(r.u32le()))
VIDO_FILE_READ_AS(ReadShortBE, 2, static_cast<int16_t>(r.u16be()))
VIDO_FILE_READ_AS(ReadUShortBE, 2, r.u16be())
VIDO_FILE_READ_AS(ReadIntBE, 4, static_cast<int>(r.u32be()))
VIDO_FILE_READ_AS(ReadUIntBE, 4, static_cast<int>(r.u32be()))
#undef VIDO_FILE_READ_AS

int CVidoFileStream::Write(const void* src, int count)
{
	return count > 0 ? static_cast<int>(m_file.Write(src, static_cast<unsigned>(count))) : 0;
}

int CVidoFileStream::WriteByte(int v) { return static_cast<int>(m_file.Write(le(static_cast<unsigned>(v)).b, 1)); }
int CVidoFileStream::WriteShortLE(int v) { return static_cast<int>(m_file.Write(le(static_cast<unsigned>(v)).b, 2)); }
int CVidoFileStream::WriteIntLE(int v) { return static_cast<int>(m_file.Write(le(static_cast<unsigned>(v)).b, 4)); }
int CVidoFileStream::WriteShortBE(int v) { return static_cast<int>(m_file.Write(be16(static_cast<unsigned>(v)).b, 2)); }
int CVidoFileStream::WriteIntBE(int v) { return static_cast<int>(m_file.Write(be32(static_cast<unsigned>(v)).b, 4)); }

} // namespace vido
