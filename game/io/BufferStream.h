#ifndef GAME_IO_BUFFERSTREAM_H_INCLUDED
#define GAME_IO_BUFFERSTREAM_H_INCLUDED

#include "game/io/Stream.h"

//! Reads and writes a block of memory: a caller's block in place (it never grows
//! and is never freed), or a block of its own that grows as it is written.
class BufferStream : public Stream
{
public:
	enum
	{
		MODE_READ = 1,
		//! also lets a seek past the end reserve room
		MODE_WRITE = 2
	};

	BufferStream();
	//! With data, the stream works on that block (not owned); without, it
	//! allocates an owned, zero-filled block of size bytes.
	BufferStream(int mode, int size, void* data);
	//! The same, with ownership of the block as given (a caller may hand over a
	//! block from CustomAlloc).
	BufferStream(int mode, int size, void* data, bool ownsData);
	~BufferStream() override;

	void Open(int mode, int size, void* data);
	void Open(int mode, int size, void* data, bool ownsData);

	using Stream::Read;
	using Stream::Write;
	void Close() override;
	int Read(void* buffer, int count) override;
	//! An owned block grows to fit; a caller's block takes what fits.
	int Write(const void* buffer, int count) override;
	int Seek(int offset, int whence) override;
	int Tell() const override;
	int Write(Stream& source, int count) override;
	int Size() override;

	//! Makes the block hold at least size bytes (owned blocks only).
	void ReserveBuffer(int size);
	//! The data at the position.
	unsigned char* GetPtr();
	//! Passes over count bytes and returns where they start (read in place);
	//! null, without moving, when fewer are left.
	unsigned char* GetBytes(int count);
	//! A length byte n (0 to 127) and n bytes into a new block (the caller frees
	//! it with CustomFree); returns n + 1. A length byte of 128 or more, or one
	//! beyond the end, gives 0 and null and does not move.
	int ReadString(char** text);

private:
	//! Makes room for count bytes at the position; how many fit.
	int makeRoom(int count);
	bool replaceBlock(int capacity);

	int Mode;
	unsigned char* Data;
	int DataSize;
	int Capacity;
	int Position;
	bool OwnsData;
	//! the data of an empty owned stream, never freed
	unsigned char Placeholder;
};

#endif
