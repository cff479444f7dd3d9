#ifndef RUV_IO_CREADFILE_H_INCLUDED
#define RUV_IO_CREADFILE_H_INCLUDED

#include "engine/core/ruvString.h"
#include "engine/io/IReadFile.h"

#include <cstdio>

namespace ruv
{
namespace io
{

//! A read file over a stdio stream opened in binary mode.
class CReadFile : public IReadFile
{
public:
	explicit CReadFile(const c8* fileName);
	~CReadFile() override;

	s32 read(void* buffer, u32 sizeToRead) override;
	bool seek(long finalPos, bool relativeMovement = false) override;
	//! The size measured when the file was opened.
	long getSize() const override;
	long getPos() const override;
	const c8* getFileName() const override;

	virtual bool isOpen() const;

protected:
	void openFile();

	FILE* File;
	long FileSize;
	core::stringc Filename;
};

} // namespace io
} // namespace ruv

#endif
