#include "engine/video/CTextureManager.h"

#include "engine/core/heapsort.h"
#include "engine/image/CImage.h"
#include "engine/io/IFileSystem.h"
#include "engine/io/IReadFile.h"
#include "engine/os/os.h"
#include "engine/video/CNullDriver.h"
#include "engine/video/ITexture.h"

#include <cstring>

namespace ruv
{
namespace video
{

namespace
{
//! The search key of a lookup: a texture that is only a name, made on the stack.
class SDummyTexture : public ITexture
{
public:
	explicit SDummyTexture(const c8* name) : ITexture(name), Size(0, 0) {}
	void* lock(bool) override { return 0; }
	void unlock() override {}
	const core::dimension2d<s32>& getOriginalSize() const override { return Size; }
	const core::dimension2d<s32>& getSize() const override { return Size; }
	E_DRIVER_TYPE getDriverType() const override { return (E_DRIVER_TYPE)0; }
	ECOLOR_FORMAT getColorFormat() const override { return (ECOLOR_FORMAT)0; }
	u32 getPitch() const override { return 0; }
	void regenerateMipMapLevels() override {}

	core::dimension2d<s32> Size;
};
} // namespace

bool CTextureManager::SSurface::operator<(const SSurface& other) const
{
	return Surface->getName() < other.Surface->getName();
}

CTextureManager::CTextureManager(CNullDriver* driver) : Driver(driver), FullPath(true) {}

CTextureManager::~CTextureManager()
{
	deleteAllTextures();
}

ITexture* CTextureManager::loadTextureFromFile(io::IReadFile* file, const c8* name, bool flag)
{
	if (!file)
		return 0;
	const long pos = file->getPos();
	c8 signature[4];
	const bool native = file->read(signature, 4) == 4 && memcmp(signature, "BTEX", 4) == 0;
	const c8* textureName = name ? name : file->getFileName();
	if (native && file->seek(pos))
		return Driver->createDeviceDependentNativeTextureFromFile(file, textureName, flag);
	if (!file->seek(pos))
		return 0;

	IImage* image = Driver->createImageFromFile(file);
	if (!image)
		return 0;
	ITexture* texture = Driver->createDeviceDependentTexture(image, textureName);
	os::Printer::log("Loaded texture", file->getFileName(), ELL_INFORMATION);
	image->drop();
	return texture;
}

ITexture* CTextureManager::getTexture(const c8* filename)
{
	core::stringc name(filename ? filename : "");
	if (FullPath && Driver->getFileSystem())
		name = Driver->getFileSystem()->getAbsolutePath(name);

	if (ITexture* found = findTexture(name.c_str()))
		return found;

	io::IReadFile* file = Driver->getFileSystem() ? Driver->getFileSystem()->createAndOpenFile(name.c_str()) : 0;
	if (!file)
	{
		os::Printer::log("Could not open file of texture", name.c_str(), ELL_WARNING);
		return 0;
	}
	ITexture* texture = loadTextureFromFile(file, name.c_str(), false);
	file->drop();
	if (!texture)
	{
		os::Printer::log("Could not load texture", name.c_str(), ELL_ERROR);
		return 0;
	}
	addTexture(texture);
	texture->drop();
	return texture;
}

ITexture* CTextureManager::getTexture(const core::stringc& filename)
{
	return getTexture(filename.c_str());
}

ITexture* CTextureManager::getTexture(io::IReadFile* file, bool flag)
{
	if (!file)
		return 0;
	if (ITexture* found = findTexture(file->getFileName()))
		return found;
	ITexture* texture = loadTextureFromFile(file, 0, flag);
	if (!texture)
	{
		os::Printer::log("Could not load texture", file->getFileName(), ELL_WARNING);
		return 0;
	}
	addTexture(texture);
	texture->drop();
	return texture;
}

ITexture* CTextureManager::getTextureByIndex(u32 index)
{
	return index < Textures.size() ? Textures[index].Surface : 0;
}

u32 CTextureManager::getTextureCount() const
{
	return Textures.size();
}

void CTextureManager::renameTexture(ITexture* texture, const c8* newName)
{
	if (!texture)
		return;
	// lookups lower-case their key, so a name with capitals could never be found again
	texture->Name = newName ? newName : "";
	texture->Name.makeLower();
	// the renamed entry may now be out of order
	if (Textures.size() > 1)
		core::heapsort(&Textures[0], (s32)Textures.size());
}

ITexture* CTextureManager::addTexture(const core::dimension2d<s32>& size, const c8* name, ECOLOR_FORMAT format)
{
	if (!name)
		return 0;
	IImage* image = new (EMH_DEFAULT) CImage(format, size);
	ITexture* texture = Driver->createDeviceDependentTexture(image, name);
	image->drop();
	addTexture(texture);
	if (texture)
		texture->drop();
	return texture;
}

void CTextureManager::addTexture(ITexture* texture)
{
	if (!texture)
		return;
	texture->grab();
	SSurface s;
	s.Surface = texture;
	Textures.push_back(s);
	Textures.sort();
}

ITexture* CTextureManager::addTexture(const c8* name, IImage* image)
{
	if (!name || !image)
		return 0;
	ITexture* texture = Driver->createDeviceDependentTexture(image, name);
	if (!texture)
		return 0;
	addTexture(texture);
	texture->drop();
	return texture;
}

ITexture* CTextureManager::findTexture(const c8* name)
{
	SDummyTexture key(name);
	SSurface s;
	s.Surface = &key;
	const s32 index = Textures.binary_search(s);
	return index < 0 ? 0 : Textures[(u32)index].Surface;
}

void CTextureManager::removeTexture(ITexture* texture)
{
	if (!texture)
		return;
	for (u32 i = 0; i < Textures.size();)
	{
		if (Textures[i].Surface == texture)
		{
			Textures.erase(i);
			texture->drop();
		}
		else
			++i;
	}
}

void CTextureManager::removeAllTextures()
{
	for (u32 i = 0; i < Textures.size(); ++i)
		Textures[i].Surface->drop();
	Textures.clear();
}

void CTextureManager::deleteAllTextures()
{
	removeAllTextures();
}

} // namespace video
} // namespace ruv
