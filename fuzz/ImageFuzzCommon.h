#ifndef KV_FUZZ_IMAGE_FUZZ_COMMON_H_INCLUDED
#define KV_FUZZ_IMAGE_FUZZ_COMMON_H_INCLUDED

// Shared by the image fuzz targets: after a successful decode the image is
// converted, scaled and written, so those paths meet hostile pixels too.

#include "engine/core/ruvMemory.h"
#include "engine/image/CImage.h"
#include "engine/image/IImageLoader.h"
#include "engine/image/IImageWriter.h"
#include "engine/io/IReadFile.h"
#include "engine/io/IWriteFile.h"

#include <cstdint>
#include <cstring>

namespace kvfuzz
{

// Counts what is written and keeps nothing.
class NullWriteFile : public ruv::io::IWriteFile
{
public:
	ruv::s32 write(const void*, ruv::u32 count) override
	{
		Written += count;
		return (ruv::s32)count;
	}
	bool seek(long, bool) override { return false; }
	long getPos() const override { return (long)Written; }
	const ruv::c8* getFileName() const override { return "fuzz"; }
	size_t Written = 0;
};

inline ruv::io::IReadFile* memoryFile(const uint8_t* data, size_t size, const char* name = "fuzz")
{
	ruv::u8* copy = new (ruv::EMH_DEFAULT) ruv::u8[size + 1];
	if (size)
		std::memcpy(copy, data, size);
	return ruv::io::createMemoryReadFile(copy, (long)size, name, true);
}

inline void exerciseImage(ruv::video::IImage* image)
{
	using namespace ruv;
	using namespace ruv::video;
	if (!image)
		return;
	// small images only: the paths are the same, the runs much faster
	const core::dimension2d<s32> size = image->getDimension();
	if ((s64)size.width * size.height > 256 * 256)
		return;
	const ECOLOR_FORMAT formats[] = {ECF_A1R5G5B5, ECF_R5G6B5, ECF_R8G8B8, ECF_A8R8G8B8, ECF_R8G8B8A8, ECF_A8};
	for (ECOLOR_FORMAT f : formats)
	{
		CImage* converted = new (EMH_DEFAULT) CImage(f, image);
		CImage* scaled = new (EMH_DEFAULT) CImage(f, core::dimension2d<s32>(size.width / 2 + 3, size.height / 3 + 2));
		image->copyToScaling(scaled);
		converted->copyToScalingBoxFilter(scaled, 3);
		image->copyToWithAlpha(scaled, core::position2d<s32>(-1, 1),
			core::rect<s32>(0, 0, size.width, size.height), SColor(128, 255, 200, 100));
		scaled->drop();
		converted->drop();
	}
	IImageWriter* writers[] = {createImageWriterBMP(), createImageWriterJPG(), createImageWriterPNG(),
		createImageWriterPPM(), createImageWriterTGA()};
	for (IImageWriter* w : writers)
	{
		NullWriteFile* out = new (EMH_DEFAULT) NullWriteFile();
		w->writeImage(out, image, 50);
		out->drop();
		w->drop();
	}
}

//! Loads the bytes with the loader, as the driver does: content test, rewind, load.
inline void loadAndExercise(ruv::video::IImageLoader* loader, const uint8_t* data, size_t size)
{
	ruv::io::IReadFile* file = memoryFile(data, size);
	loader->isALoadableFileFormat(file);
	file->seek(0);
	ruv::video::IImage* image = loader->loadImage(file);
	exerciseImage(image);
	if (image)
		image->drop();
	file->drop();
	loader->drop();
}

} // namespace kvfuzz

#endif
