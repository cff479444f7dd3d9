#ifndef VIDO_GRAPHICS_CVIDO_RES_FILE_H_INCLUDED
#define VIDO_GRAPHICS_CVIDO_RES_FILE_H_INCLUDED

// Reader of one resource pack: a little-endian count and method, a table of
// (name hash, offset) entries sorted by hash with one extra entry closing the
// last record, then the records, each a 32-bit unpacked size and its payload
// (stored or zlib).

#include <cstdint>

namespace vido
{

class CVidoFileStream;

//! One entry of a pack's record table.
struct VidoResRecord
{
	uint32_t hash;
	uint32_t offset;
};

class CVidoResFile
{
public:
	//! The largest unpacked record a pack may announce.
	static const int kMaxUnpackedSize = 64 * 1024 * 1024;

	CVidoResFile();
	virtual ~CVidoResFile();

	//! Opens the pack and reads its table; false (and closed) when it does not
	//! open or its table does not fit in the file. An open pack is closed first.
	bool Open(const char* path);
	void Close();
	//! The entry of the name, or null; a record whose bytes do not lie inside the
	//! file or whose unpacked size is above the cap reads as absent.
	VidoResRecord* FindRecord(const char* name);
	//! The unpacked size written at the head of the record.
	int GetRecordSize(VidoResRecord* record);
	int GetRecordPackedSize(VidoResRecord* record);
	//! Fills dest with the record's unpacked bytes, at most capacity of them:
	//! 0, or -1 when the record is not of this pack or its zlib data is damaged.
	int ReadRecord(VidoResRecord* record, void* dest, unsigned capacity);
	//! Case-insensitive hash of a name, with "/" and "\" the same.
	static unsigned ComputeHash(const char* name);

	int GetCount() const { return m_count; }
	int GetMethod() const { return m_method; }

private:
	CVidoResFile(const CVidoResFile&) = delete;
	CVidoResFile& operator=(const CVidoResFile&) = delete;

	//! The index of an entry of this pack's table, or -1.
	int IndexOf(const VidoResRecord* record) const;
	int64_t PackedSize(int index) const;

	int m_count;
	VidoResRecord* m_table;
	CVidoFileStream* m_stream;
	int m_method;
	int64_t m_fileLength;
};

//! Lower-cases a text in place.
void strlwr(char* text);

} // namespace vido

#endif
