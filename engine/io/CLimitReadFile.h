#ifndef RUV_IO_CLIMITREADFILE_H_INCLUDED
#define RUV_IO_CLIMITREADFILE_H_INCLUDED

#include "engine/core/ruvString.h"
#include "engine/io/IReadFile.h"

namespace ruv
{
namespace io
{

//! A window of another read file, starting at that file's position when the
//! window is made. Each window keeps its own position and seeks the shared
//! file before every read, so windows over one archive never disturb each other.
class CLimitReadFile : public IReadFile
{
public:
	CLimitReadFile(IReadFile* alreadyOpenedFile, long areaSize, const c8* name);
	~CLimitReadFile() override;

	s32 read(void* buffer, u32 sizeToRead) override;
	bool seek(long finalPos, bool relativeMovement = false) override;
	long getSize() const override;
	long getPos() const override;
	const c8* getFileName() const override;

private:
	void init();

	core::stringc Filename;
	long AreaSize;
	long AreaStart;
	long AreaEnd;
	long Pos;
	IReadFile* File;
};

} // namespace io
} // namespace ruv

#endif
