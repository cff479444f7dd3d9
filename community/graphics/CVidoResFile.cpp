#include "community/graphics/CVidoResFile.h"

#include "community/graphics/CVidoStream.h"
#include "community/graphics/VidoDebugOut.h"
#include "online/port/QuillonByteReader.h"

#include <cctype>
#include <new>
#include <vector>

#include <zlib.h>

namespace vido
{

void strlwr(char* text)
{
	if (!text)
		return;
	for (; *text; ++text)
		*text = static_cast<char>(std::tolower(static_cast<unsigned char>(*text)));
}

CVidoResFile::CVidoResFile() : m_count(0), m_table(nullptr), m_stream(nullptr), m_method(0), m_fileLength(0) {}

CVidoResFile::~CVidoResFile()
{
	Close();
}

bool CVidoResFile::Open(const char* path)
{
	CVidoFileStream* stream = new CVidoFileStream();
	if (!stream->Open(path, VIDO_FILE_READ))
	{
		delete stream;
		return false;
	}
	// reopening releases the previous pack
	Close();
	m_stream = stream;
	m_fileLength = stream->GetLength();
	m_count = stream->ReadIntLE();
	m_method = stream->ReadIntLE();

	// the count is outside input: negative or larger than the file can hold is refused
	const int64_t tableBytes = (static_cast<int64_t>(m_count) + 1) * 8;
	if (m_count < 0 || m_fileLength - stream->GetPosition() < tableBytes)
	{
		VidoDebugOut("[CVidoResFile] %s: table of %d records does not fit\n", path, m_count);
		Close();
		return false;
	}
	std::vector<unsigned char> raw(static_cast<size_t>(tableBytes));
	m_table = new (std::nothrow) VidoResRecord[static_cast<size_t>(m_count) + 1];
	if (!m_table || stream->Read(raw.data(), static_cast<int>(tableBytes)) != tableBytes)
	{
		Close();
		return false;
	}
	QuillonByteReader r(raw.data(), raw.size());
	for (int i = 0; i <= m_count; ++i)
	{
		m_table[i].hash = r.u32le();
		m_table[i].offset = r.u32le();
	}
	return true;
}

void CVidoResFile::Close()
{
	delete[] m_table;
	m_table = nullptr;
	delete m_stream;
	m_stream = nullptr;
	m_count = 0;
	m_fileLength = 0;
}

unsigned CVidoResFile::ComputeHash(const char* name)
{
	// hashed in place: no copy, so no length limit on the name
	uint32_t h = 0;
	for (const char* p = name; p && *p; ++p)
	{
		int c = static_cast<signed char>(std::tolower(static_cast<unsigned char>(*p)));
		if (c == '/')
			c = '\\';
		h = h * 31u + static_cast<uint32_t>(c);
	}
	return h;
}

int CVidoResFile::IndexOf(const VidoResRecord* record) const
{
	if (!m_table || record < m_table || record >= m_table + m_count)
		return -1;
	return static_cast<int>(record - m_table);
}

int64_t CVidoResFile::PackedSize(int index) const
{
	return static_cast<int64_t>(m_table[index + 1].offset) - m_table[index].offset;
}

VidoResRecord* CVidoResFile::FindRecord(const char* name)
{
	// an empty pack has only its closing entry, which names no record
	if (!m_table || m_count <= 0 || !name)
		return nullptr;
	const uint32_t h = ComputeHash(name);
	int lo = 0, hi = m_count - 1, mid = m_count / 2;
	while (m_table[mid].hash != h)
	{
		if (hi <= lo)
			return nullptr;
		if (m_table[mid].hash > h)
			hi = mid - 1;
		else
			lo = mid + 1;
		mid = (lo + hi) / 2;
	}
	// offsets are outside input: the record must lie inside the file and hold its size word
	const int64_t packed = PackedSize(mid);
	if (packed < 4 || static_cast<int64_t>(m_table[mid + 1].offset) > m_fileLength)
	{
		VidoDebugOut("[CVidoResFile] record %s lies outside the pack\n", name);
		return nullptr;
	}
	const int64_t unpacked = static_cast<uint32_t>(GetRecordSize(&m_table[mid]));
	if (unpacked > kMaxUnpackedSize)
	{
		VidoDebugOut("[CVidoResFile] record %s announces %lld bytes\n", name, static_cast<long long>(unpacked));
		return nullptr;
	}
	return &m_table[mid];
}

int CVidoResFile::GetRecordSize(VidoResRecord* record)
{
	if (IndexOf(record) < 0)
		return 0;
	m_stream->SetPosition(static_cast<int>(record->offset));
	return m_stream->ReadUIntLE();
}

int CVidoResFile::GetRecordPackedSize(VidoResRecord* record)
{
	const int i = IndexOf(record);
	return i < 0 ? 0 : static_cast<int>(PackedSize(i));
}

int CVidoResFile::ReadRecord(VidoResRecord* record, void* dest, unsigned capacity)
{
	const int i = IndexOf(record);
	if (i < 0 || !dest)
		return -1;
	const int64_t packed = PackedSize(i);
	if (packed < 4 || static_cast<int64_t>(m_table[i + 1].offset) > m_fileLength)
		return -1;
	const int64_t payload = packed - 4;
	switch (m_method)
	{
	case 0:
		// the record's bytes or nothing: a payload that disagrees with the record's
		// size word (the caller's capacity) would come out cut or zero-padded
		if (payload != capacity)
		{
			VidoDebugOut("[CVidoResFile] stored record %08x holds %lld bytes, not %u\n", record->hash,
				static_cast<long long>(payload), capacity);
			return -1;
		}
		m_stream->SetPosition(static_cast<int>(record->offset));
		m_stream->Skip(4);
		return m_stream->Read(dest, static_cast<int>(payload)) == static_cast<int>(payload) ? 0 : -1;
	case 1:
	{
		m_stream->SetPosition(static_cast<int>(record->offset));
		m_stream->ReadUIntLE();
		std::vector<unsigned char> packedBytes(static_cast<size_t>(payload));
		const int got = m_stream->Read(packedBytes.data(), static_cast<int>(payload));
		// zlib gets the destination's real room, never the size the record claims
		uLongf room = capacity;
		const int z = uncompress(static_cast<Bytef*>(dest), &room, packedBytes.data(), static_cast<uLong>(got));
		if (z != Z_OK)
		{
			VidoDebugOut("[CVidoResFile] record %08x does not inflate (%d)\n", record->hash, z);
			return -1;
		}
		// fewer bytes than the size word promised would come out zero-padded
		if (room != capacity)
		{
			VidoDebugOut("[CVidoResFile] record %08x inflates to %lu bytes, not %u\n", record->hash,
				static_cast<unsigned long>(room), capacity);
			return -1;
		}
		return 0;
	}
	case 2:
		if (payload <= capacity)
		{
			m_stream->SetPosition(static_cast<int>(record->offset));
			m_stream->ReadUIntLE();
			std::vector<unsigned char> packedBytes(static_cast<size_t>(payload));
			m_stream->Read(packedBytes.data(), static_cast<int>(payload));
		}
		return 0;
	default:
		return 0;
	}
}

} // namespace vido
