// Loads arbitrary bytes as an image font: any image the loaders take goes
// through the marker scan; the font is then measured and drawn.
#include "engine/gui/CGUIFont.h"
#include "engine/io/CFileSystem.h"
#include "fuzz/GUIFuzzCommon.h"
#include "fuzz/ImageFuzzCommon.h"

#include <cstdint>

using namespace ruv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size > (1u << 22))
		return 0;
	io::IFileSystem* fs = io::createFileSystem();
	{
		kvfuzz::GUIFixture gui(fs);
		gui::CGUIFont* font = new (EMH_DEFAULT) gui::CGUIFont(gui.Env, "fuzz");
		io::IReadFile* file = kvfuzz::memoryFile(data, size, "fuzz");
		if (font->load(file))
			kvfuzz::exerciseFont(font);
		file->drop();
		font->drop();
	}
	fs->drop();
	return 0;
}
