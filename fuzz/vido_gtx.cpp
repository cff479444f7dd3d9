// ".gtx" texture data and the software image readers over hostile bytes. The
// GL upload is left out (tests cover it); the parser and converters run whole.
#include "community/graphics/CGLImage.h"
#include "community/graphics/CVidoImage.h"
#include "community/graphics/CVidoStream.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	std::vector<uint8_t> bytes(data, data + size);
	void* block = bytes.empty() ? nullptr : bytes.data();
	const int length = static_cast<int>(bytes.size());
	{
		vido::CVidoMemoryStream s(block, length);
		vido::VidoTextureData t;
		if (vido::CGLImage::ReadTextureData(s, length > 0 && (bytes[0] & 1), 1024, t) &&
			t.data.size() < static_cast<size_t>(t.width) * t.height / 2)
			__builtin_trap();
	}
	{
		vido::CVidoMemoryStream s(block, length);
		vido::CVidoImage::GetImageType(s);
		delete vido::CVidoImage::CreateImage(s);
	}
	{
		vido::CVidoMemoryStream s(block, length);
		vido::CVidoRgbImage rgb(s);
	}
	{
		vido::CVidoMemoryStream s(block, length);
		vido::CVidoIndexedImage indexed(s);
		unsigned short colours[300] = {0};
		indexed.MergePal(length % 600 - 100, colours, 300);
		indexed.SetPaletteColor(0x123456, length % 700 - 200);
		s.SetPosition(0);
		indexed.LoadMaskBitmap(s);
	}
	return 0;
}
