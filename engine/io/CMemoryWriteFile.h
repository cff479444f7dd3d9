#ifndef RUV_IO_CMEMORYWRITEFILE_H_INCLUDED
#define RUV_IO_CMEMORYWRITEFILE_H_INCLUDED

#include "engine/core/ruvArray.h"
#include "engine/core/ruvString.h"
#include "engine/io/IWriteFile.h"

namespace ruv
{
namespace io
{

//! A write file that gathers its bytes in memory, so that a result can be
//! checked whole before anything on disk is touched.
class CMemoryWriteFile : public IWriteFile
{
public:
	explicit CMemoryWriteFile(const c8* fileName);

	s32 write(const void* buffer, u32 sizeToWrite) override;
	bool seek(long finalPos, bool relativeMovement = false) override;
	long getPos() const override;
	const c8* getFileName() const override;

	const u8* getData() const { return Data.const_pointer(); }
	u32 getSize() const { return Data.size(); }

private:
	core::array<u8> Data;
	u32 Pos;
	core::stringc Filename;
};

} // namespace io
} // namespace ruv

#endif
