// Loading by file name: the first byte picks the extension, then every loader
// is asked by extension and, failing that, by content, as the driver does.
#include "fuzz/ImageFuzzCommon.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	using namespace ruv::video;
	if (size < 1)
		return 0;
	static const char* const names[] = {"f.bmp", "f.jpg", "f.pcx", "f.png", "f.ppm", "f.pgm", "f.pbm", "f.psd",
		"f.tga", "f.TGA", "f.png.bak", "f.dat"};
	const char* name = names[data[0] % (sizeof(names) / sizeof(names[0]))];
	IImageLoader* loaders[] = {createImageLoaderBMP(), createImageLoaderJPG(), createImageLoaderPCX(),
		createImageLoaderPNG(), createImageLoaderPPM(), createImageLoaderPSD(), createImageLoaderTGA()};
	const size_t count = sizeof(loaders) / sizeof(loaders[0]);
	ruv::io::IReadFile* file = kvfuzz::memoryFile(data + 1, size - 1, name);
	IImage* image = 0;
	bool tried = false;
	for (size_t i = 0; i < count && !tried; ++i)
		if (loaders[i]->isALoadableFileExtension(name))
		{
			file->seek(0);
			image = loaders[i]->loadImage(file);
			tried = image != 0;
		}
	for (size_t i = 0; i < count && !image; ++i)
	{
		file->seek(0);
		if (loaders[i]->isALoadableFileFormat(file))
		{
			file->seek(0);
			image = loaders[i]->loadImage(file);
		}
	}
	kvfuzz::exerciseImage(image);
	if (image)
		image->drop();
	file->drop();
	for (IImageLoader* l : loaders)
		l->drop();
	return 0;
}
