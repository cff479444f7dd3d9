#ifndef RUV_IO_CMEMORYREADFILE_H_INCLUDED
#define RUV_IO_CMEMORYREADFILE_H_INCLUDED

#include "engine/core/ruvString.h"
#include "engine/io/IReadFile.h"

namespace ruv
{
namespace io
{

//! A read file over a block of memory, which it may own.
class CMemoryReadFile : public IReadFile
{
public:
	CMemoryReadFile();
	CMemoryReadFile(void* memory, long len, const c8* fileName, bool deleteMemoryWhenDropped);
	~CMemoryReadFile() override;

	s32 read(void* buffer, u32 sizeToRead) override;
	bool seek(long finalPos, bool relativeMovement = false) override;
	long getSize() const override;
	long getPos() const override;
	const c8* getFileName() const override;
	void* getBuffer(long* pos) override;
	bool isAllInMemory() const override;

	bool isValid() const;
	//! Replaces block, size and name and rewinds; the old block is left alone.
	void set(void* memory, long len, const c8* fileName);

private:
	void* Buffer;
	long Len;
	long Pos;
	core::stringc Filename;
	bool deleteMemoryWhenDropped;
};

} // namespace io
} // namespace ruv

#endif
