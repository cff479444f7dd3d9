#ifndef GAME_IO_CUSTOMREADFILE_H_INCLUDED
#define GAME_IO_CUSTOMREADFILE_H_INCLUDED

#include "engine/io/IReadFile.h"

class ResStream;

//! An engine read file over the stream of a resource id.
class CustomReadFile : public ruv::io::IReadFile
{
public:
	explicit CustomReadFile(int id);
	~CustomReadFile() override;

	ruv::s32 read(void* buffer, ruv::u32 sizeToRead) override;
	//! The stream's answer: false when it cannot seek there.
	bool seek(long finalPos, bool relativeMovement = false) override;
	long getSize() const override;
	long getPos() const override;
	//! The resource's path as listed in the table.
	const ruv::c8* getFileName() const override;

	//! True while the resource's file (or its packed copy) is open.
	bool isOpen() const;

private:
	int Id;
	ResStream* Stream;
};

#endif
