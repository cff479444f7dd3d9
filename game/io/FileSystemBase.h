#ifndef GAME_IO_FILESYSTEMBASE_H_INCLUDED
#define GAME_IO_FILESYSTEMBASE_H_INCLUDED

//! A plain file handle of the platform file system.
class IStreamBase
{
public:
	virtual ~IStreamBase() {}
	virtual unsigned long long size() const = 0;
	virtual bool canRead() const = 0;
	virtual bool canWrite() const = 0;
	virtual unsigned long long read(unsigned char* buffer, unsigned long long count) = 0;
	virtual unsigned long long write(const unsigned char* buffer, unsigned long long count) = 0;
};

class IFileStream : public IStreamBase
{
public:
	//! Absolute position.
	virtual void seek(unsigned long long position) = 0;
	virtual unsigned long long tell() const = 0;
};

//! The folders the game works in, and plain file handles in them.
class FileSystemBase
{
public:
	FileSystemBase() {}
	virtual ~FileSystemBase() {}

	virtual const char* getRootPath() const = 0;
	virtual const char* getResourcesPath() const = 0;
	virtual const char* getSaveFilesPath() const = 0;
	//! Deletes the handle (null is ignored) and clears the caller's pointer.
	virtual void closeFile(IFileStream*& file) = 0;
	virtual IFileStream* openFile(const char* name) = 0;
	virtual IFileStream* openResource(const char* name) = 0;
	virtual IFileStream* openSavefile(const char* name) = 0;
	virtual bool isFileNewerThan(const char* path, const char* other) = 0;

	//! Diagnostics; does nothing.
	void _trace(const char*) {}
};

#endif
