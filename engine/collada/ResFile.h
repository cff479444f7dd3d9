#ifndef RUV_COLLADA_RESFILE_H_INCLUDED
#define RUV_COLLADA_RESFILE_H_INCLUDED

#include "engine/core/ruvTypes.h"

namespace ruv
{
namespace res
{

//! The source of a file for the copying load.
class FileReader
{
public:
	virtual ~FileReader() {}
	//! Copies up to size bytes; returns how many.
	virtual u32 read(void* buffer, u32 size) = 0;
	virtual void seek(long position, bool relative) = 0;
	virtual u32 getSize() = 0;
};

//! One relocatable asset image ("BRES"): the header, the relocation table and the
//! data. Relocation leaves in every listed field the offset of its target from
//! the start of the loaded image; a file whose table or offsets do not fit the
//! image is refused before a byte of it changes.
struct File
{
	//! The bit of the flags word at 6 that marks a relocated image.
	static const u16 RELOCATED = 0x8000;
	//! Largest image accepted (the phone had far less memory).
	static const u32 MAX_SIZE = 1u << 30;

	File() : Image(nullptr), Size(0), Valid(0), Table(nullptr), Owned(false) {}
	~File();

	//! Relocates in place the Size bytes at Image: -1 wrong tag, -2 refused (a short
	//! image, a table or an offset outside it), 0 relocated. An image relocated
	//! before is checked again and left as it is.
	s32 Init();
	//! Reads the whole file from the reader into a new image without its table and
	//! relocates it: 0 done, 1 wrong tag, 2 refused (short read, bad table or offset,
	//! or bytes that claim to be relocated already). The image is kept on failure.
	s32 Init(FileReader* reader);

	//! Frees an image that Init(FileReader*) allocated.
	void release();

	u8* Image;
	u32 Size;
	u8 Valid;
	//! A table read apart from the image; null once loaded.
	u32* Table;
	bool Owned;

private:
	File(const File&) = delete;
	File& operator=(const File&) = delete;
};

} // namespace res
} // namespace ruv

#endif
