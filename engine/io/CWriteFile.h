#ifndef RUV_IO_CWRITEFILE_H_INCLUDED
#define RUV_IO_CWRITEFILE_H_INCLUDED

#include "engine/core/ruvString.h"
#include "engine/io/IWriteFile.h"

#include <cstdio>

namespace ruv
{
namespace io
{

//! A write file over a stdio stream, appending or truncating.
class CWriteFile : public IWriteFile
{
public:
	CWriteFile(const c8* fileName, bool append);
	~CWriteFile() override;

	s32 write(const void* buffer, u32 sizeToWrite) override;
	bool seek(long finalPos, bool relativeMovement = false) override;
	long getPos() const override;
	const c8* getFileName() const override;

	bool isOpen() const { return File != nullptr; }
	//! Hands the buffered bytes over; false when that, or an earlier write, failed.
	bool flush();

private:
	void openFile(bool append);

	core::stringc Filename;
	FILE* File;
};

} // namespace io
} // namespace ruv

#endif
