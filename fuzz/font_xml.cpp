// Loads arbitrary bytes as a font description whose textures come from a small
// archive of images in memory, then measures and draws text with the font.
#include "engine/image/IImageWriter.h"
#include "engine/io/CFileSystem.h"
#include "engine/io/CMemoryWriteFile.h"
#include "fuzz/GUIFuzzCommon.h"
#include "fuzz/ImageFuzzCommon.h"

#include <cstdint>
#include <map>
#include <string>

using namespace ruv;

namespace
{

// A file system that serves only the files it holds in memory.
class MemoryArchive : public io::CFileSystem
{
public:
	io::IReadFile* createAndOpenFile(const c8* filename) override
	{
		auto it = Files.find(filename ? filename : "");
		if (it == Files.end())
			return nullptr;
		return kvfuzz::memoryFile(reinterpret_cast<const uint8_t*>(it->second.data()), it->second.size(),
			it->first.c_str());
	}
	bool existFile(const c8* filename) const override { return Files.count(filename ? filename : "") != 0; }
	bool existFile(const core::stringc& filename) const override { return existFile(filename.c_str()); }

	std::map<std::string, std::string> Files;
};

// An image of the format with a marker-like pattern, encoded by the writer.
std::string encoded(video::IImageWriter* writer, video::ECOLOR_FORMAT format, s32 w, s32 h)
{
	video::CImage* image = new (EMH_DEFAULT) video::CImage(format, core::dimension2d<s32>(w, h));
	for (s32 y = 0; y < h; ++y)
		for (s32 x = 0; x < w; ++x)
			image->setPixel(x, y, video::SColor((x + y) & 1 ? 255 : 0, x * 16, y * 16, (x * y) & 0xFF));
	io::CMemoryWriteFile* out = new (EMH_DEFAULT) io::CMemoryWriteFile("image");
	writer->writeImage(out, image, 0);
	std::string bytes(reinterpret_cast<const char*>(out->getData()), out->getSize());
	out->drop();
	image->drop();
	writer->drop();
	return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size > (1u << 20))
		return 0;
	static std::map<std::string, std::string> images = {
		{"a.tga", encoded(video::createImageWriterTGA(), video::ECF_A8R8G8B8, 16, 16)},
		{"b.bmp", encoded(video::createImageWriterBMP(), video::ECF_R8G8B8, 8, 4)},
		{"c.tga", encoded(video::createImageWriterTGA(), video::ECF_A1R5G5B5, 5, 7)},
	};
	MemoryArchive* archive = new (EMH_DEFAULT) MemoryArchive();
	archive->Files = images;
	archive->Files["font.xml"] = std::string(reinterpret_cast<const char*>(data), size);
	{
		kvfuzz::GUIFixture gui(archive);
		kvfuzz::exerciseFont(gui.Env->getFont("font.xml"));
	}
	archive->drop();
	return 0;
}
