#include "engine/collada/CResFile.h"

#include "engine/collada/CResFileManager.h"
#include "engine/io/IReadFile.h"
#include "engine/video/ITexture.h"
#include "engine/video/IVideoDriver.h"

namespace ruv
{
namespace collada
{

namespace
{

//! The copying load's source over an engine read file (not owned).
class CResFileReader : public res::FileReader
{
public:
	explicit CResFileReader(io::IReadFile* file) : File(file) {}

	u32 read(void* buffer, u32 size) override
	{
		const s32 n = File->read(buffer, size);
		return n > 0 ? static_cast<u32>(n) : 0;
	}
	void seek(long position, bool relative) override { File->seek(position, relative); }
	u32 getSize() override
	{
		const long size = File->getSize();
		return size > 0 && static_cast<unsigned long>(size) <= res::File::MAX_SIZE ? static_cast<u32>(size) : 0;
	}

private:
	io::IReadFile* File;
};

} // namespace

CResFile::CResFile(const c8* path, io::IReadFile* file, bool keepInMemory) : ReadFile(nullptr), Path(path)
{
	if (!file)
		return;
	void* memory = nullptr;
	const long size = file->getSize();
	if (keepInMemory && file->isAllInMemory())
		memory = file->getBuffer(nullptr);
	// records are read as aligned words: a block that is not aligned is copied
	if (memory && reinterpret_cast<uintptr_t>(memory) % 4 == 0 && size > 0 &&
		static_cast<unsigned long>(size) <= res::File::MAX_SIZE)
	{
		ReadFile = file;
		ReadFile->grab();
		File.Image = static_cast<u8*>(memory);
		File.Size = static_cast<u32>(size);
		File.Valid = File.Init() == 0 ? 1 : 0;
	}
	else
	{
		CResFileReader reader(file);
		File.Init(&reader);
	}
	if (File.Valid)
		Image = CResImage(File.Image, File.Size);
}

CResFile::~CResFile()
{
	releaseTextures();
	if (ReadFile)
	{
		// the image lived in the read file's memory
		File.Image = nullptr;
		ReadFile->drop();
	}
	File.release();
}

void CResFile::releaseTextures()
{
	CResFileManager* cache = CResFileManager::s_Inst;
	video::IVideoDriver* driver = cache ? cache->getVideoDriver() : nullptr;
	for (u32 i = 0; i < Side.size(); ++i)
	{
		if (!Side[i].Texture || !Side[i].Ptr)
			continue;
		video::ITexture* texture = const_cast<video::ITexture*>(static_cast<const video::ITexture*>(Side[i].Ptr));
		Side[i].Ptr = nullptr;
		// the count is read before the drop: the drop may free the texture
		const s32 before = texture->getReferenceCount();
		texture->drop();
		if (before == 2 && driver && cache->getAutoUnload())
			driver->removeTexture(texture);
	}
	Side.clear();
}

u32 CResFile::addTexture(video::ITexture* texture)
{
	if (!texture)
		return 0;
	texture->grab();
	Side.push_back(SSideEntry{texture, true});
	return Side.size();
}

u32 CResFile::addHandler(const void* handler)
{
	if (!handler)
		return 0;
	Side.push_back(SSideEntry{handler, false});
	return Side.size();
}

video::ITexture* CResFile::getTexture(u32 index) const
{
	if (!index || index > Side.size() || !Side[index - 1].Texture)
		return nullptr;
	return const_cast<video::ITexture*>(static_cast<const video::ITexture*>(Side[index - 1].Ptr));
}

const void* CResFile::getHandler(u32 index) const
{
	if (!index || index > Side.size() || Side[index - 1].Texture)
		return nullptr;
	return Side[index - 1].Ptr;
}

} // namespace collada
} // namespace ruv
