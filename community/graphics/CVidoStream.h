#ifndef VIDO_GRAPHICS_CVIDO_STREAM_H_INCLUDED
#define VIDO_GRAPHICS_CVIDO_STREAM_H_INCLUDED

// The community UI's byte streams: typed reads and writes in both byte orders
// over a block of memory or a stdio file. Every resource of the UI is read
// through them. Reads past the end give 0 for the missing bytes.

#include "community/graphics/CVidoRawFile.h"

class QuillonByteReader;

namespace vido
{

class CVidoStream
{
public:
	virtual ~CVidoStream() {}

	virtual int GetLength() = 0;
	virtual int GetPosition() = 0;
	virtual bool SetPosition(int position) = 0;
	virtual bool Skip(int count) = 0;
	virtual bool IsReadOnly() = 0;
	virtual int Read(void* dst, int count) = 0;
	virtual int ReadByte() = 0;
	virtual int ReadUByte() = 0;
	virtual int ReadShortLE() = 0;
	virtual int ReadUShortLE() = 0;
	virtual int ReadIntLE() = 0;
	virtual int ReadUIntLE() = 0;
	virtual int ReadShortBE() = 0;
	virtual int ReadUShortBE() = 0;
	virtual int ReadIntBE() = 0;
	virtual int ReadUIntBE() = 0;
	virtual int Write(const void* src, int count) = 0;
	virtual int WriteByte(int v) = 0;
	virtual int WriteShortLE(int v) = 0;
	virtual int WriteIntLE(int v) = 0;
	virtual int WriteShortBE(int v) = 0;
	virtual int WriteIntBE(int v) = 0;
	virtual void Close() = 0;
};

//! A stream on a block of memory. Position stays within 0 to the length;
//! reads past the end give 0 and writes past it are refused.
class CVidoMemoryStream : public CVidoStream
{
public:
	//! Wraps a caller's block (not owned); a negative length makes an empty stream.
	CVidoMemoryStream(void* block, int length);
	//! An owned block of size zero bytes; a negative size makes an empty stream.
	explicit CVidoMemoryStream(int size);
	//! The whole named resource: the record of a registered pack, else the file.
	explicit CVidoMemoryStream(const char* name);
	~CVidoMemoryStream() override;

	unsigned char* GetBuffer() { return m_buffer; }

	int GetLength() override { return m_length; }
	int GetPosition() override { return m_position; }
	bool SetPosition(int position) override;
	bool Skip(int count) override;
	bool IsReadOnly() override { return false; }
	int Read(void* dst, int count) override;
	int ReadByte() override;
	int ReadUByte() override;
	int ReadShortLE() override;
	int ReadUShortLE() override;
	int ReadIntLE() override;
	int ReadUIntLE() override;
	int ReadShortBE() override;
	int ReadUShortBE() override;
	int ReadIntBE() override;
	int ReadUIntBE() override;
	int Write(const void* src, int count) override;
	int WriteByte(int v) override;
	int WriteShortLE(int v) override;
	int WriteIntLE(int v) override;
	int WriteShortBE(int v) override;
	int WriteIntBE(int v) override;
	//! Frees an owned block; the stream is empty afterwards.
	void Close() override;

private:
	CVidoMemoryStream(const CVidoMemoryStream&) = delete;
	CVidoMemoryStream& operator=(const CVidoMemoryStream&) = delete;

	bool Allocate(int size);
	bool MoveTo(long long position);
	QuillonByteReader Cursor() const;
	void Advance(const QuillonByteReader& r);
	int Put(const unsigned char* bytes, int count);

	unsigned char* m_buffer;
	int m_position;
	int m_length;
	bool m_owns;
};

class CVidoFileStream : public CVidoStream
{
public:
	CVidoFileStream() : m_mode(0) {}
	~CVidoFileStream() override {}

	bool Open(const char* name, int mode);
	bool OpenMacOtherPath(const char* name, int mode);

	int GetLength() override { return m_file.GetLength(); }
	int GetPosition() override { return m_file.GetPosition(); }
	bool SetPosition(int position) override { return m_file.Seek(position, 0); }
	bool Skip(int count) override { return m_file.Seek(count, 1); }
	bool IsReadOnly() override { return m_mode == VIDO_FILE_READ; }
	int Read(void* dst, int count) override;
	int ReadByte() override;
	int ReadUByte() override;
	int ReadShortLE() override;
	int ReadUShortLE() override;
	int ReadIntLE() override;
	int ReadUIntLE() override;
	int ReadShortBE() override;
	int ReadUShortBE() override;
	int ReadIntBE() override;
	int ReadUIntBE() override;
	int Write(const void* src, int count) override;
	int WriteByte(int v) override;
	int WriteShortLE(int v) override;
	int WriteIntLE(int v) override;
	int WriteShortBE(int v) override;
	int WriteIntBE(int v) override;
	void Close() override { m_file.Close(); }

private:
	//! Reads up to 4 bytes; the ones past the end of the file stay 0.
	QuillonByteReader Take(unsigned char* bytes, int count);

	CVidoRawFile m_file;
	int m_mode;
};

} // namespace vido

#endif
