#ifndef RUV_IO_IREADFILE_H_INCLUDED
#define RUV_IO_IREADFILE_H_INCLUDED

#include "engine/core/IReferenceCounted.h"
#include "engine/core/ruvTypes.h"

namespace ruv
{
namespace io
{

//! A file to read from: a stdio file, a block of memory or a window of another file.
class IReadFile : public virtual IReferenceCounted
{
public:
	//! Copies up to sizeToRead bytes from the current position; returns how many.
	virtual s32 read(void* buffer, u32 sizeToRead) = 0;

	//! Absolute, or relative to the current position; false when the position
	//! cannot be reached.
	virtual bool seek(long finalPos, bool relativeMovement = false) = 0;

	virtual long getSize() const = 0;
	virtual long getPos() const = 0;
	virtual const c8* getFileName() const = 0;

	//! The start of the bytes when the whole file lies in one memory block, else
	//! null; pos receives the current position.
	virtual void* getBuffer(long* pos) { return nullptr; }

	//! No engine file delivers extra resources.
	virtual void* getExternalBuffer(const c8* name, long* size) { return nullptr; }

	//! True when getBuffer gives the whole file.
	virtual bool isAllInMemory() const { return false; }

	virtual ~IReadFile() {}
};

//! An open stdio file, or null.
IReadFile* createReadFile(const c8* fileName);

//! A window of size bytes of file, starting at its current position.
IReadFile* createLimitReadFile(const c8* fileName, IReadFile* alreadyOpenedFile, long areaSize);

//! A file over a memory block; with deleteMemoryWhenDropped the block (made with
//! the engine's array new) is freed with the file.
IReadFile* createMemoryReadFile(void* memory, long size, const c8* fileName, bool deleteMemoryWhenDropped);

} // namespace io
} // namespace ruv

#endif
