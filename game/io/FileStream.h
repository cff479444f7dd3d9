#ifndef GAME_IO_FILESTREAM_H_INCLUDED
#define GAME_IO_FILESTREAM_H_INCLUDED

#include "game/io/Stream.h"

#include <cstdio>

//! A file on disk, or, when the path cannot be opened, its packed copy
//! "./data/<checksum of the path>.obfs" unpacked whole into memory at open
//! (memory mode: read-only, every operation works on the unpacked block).
class FileStream : public Stream
{
public:
	FileStream();
	FileStream(const char* path, int flags);
	~FileStream() override;

	//! flags 0 or 1 read, 2 and 3 update, 8 and 10 append, anything else with 16
	//! or 32 creates or truncates; other flags are refused. A path that cannot be
	//! opened falls back to its packed copy, whatever the flags. 1 on success.
	int Open(const char* path, int flags);

	using Stream::Read;
	using Stream::Write;
	void Close() override;
	int Read(void* buffer, int count) override;
	int Write(const void* buffer, int count) override;
	int Seek(int offset, int whence) override;
	int Tell() const override;
	int Size() override;

	//! In memory mode, or a file is open.
	bool IsValid() const;

	//! The whole file (or its unpacked copy) in a block the caller frees with
	//! Unload; size receives its size. Null when it cannot be read.
	static void* Load(const char* path, int* size);
	static void Unload(void* block);
	static bool Exist(const char* path);
	static bool Create(const char* path);
	//! Removes the file at path relative to the working directory.
	static bool Delete(const char* path);

	//! Fletcher-32 over bytes: sums from 0xFFFF, folded every 360 bytes.
	static unsigned fletcher32(const unsigned char* data, int length);

protected:
	//! Unpacks the opened packed copy into memory; false (logged) when it is
	//! damaged, announces too much or cannot be held.
	bool decodeLzma();

private:
	FILE* File;
	//! the name of the packed copy
	char Name[255];
	bool MemoryMode;
	unsigned char* Data;
	int DataSize;
	int Position;
	//! the unpacked block now belongs to whoever Load gave it to
	bool HandedOver;
	//! opened for reading only: nothing of ours can be waiting to be written
	bool ReadOnly;
	//! a read-only file's size once asked (-1: not yet)
	int KnownSize;
};

#endif
