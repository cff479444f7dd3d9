#ifndef RUV_LOADERS_CDMFLOADER_H_INCLUDED
#define RUV_LOADERS_CDMFLOADER_H_INCLUDED

#include "engine/scene/IMeshLoader.h"

#include <cstring>

namespace ruv
{
namespace io
{
class IAttributes;
class IFileSystem;
} // namespace io
namespace video
{
class IVideoDriver;
} // namespace video

namespace scene
{

class ISceneManager;

//! The reader of DMF maps. It recognises its file names; it reads no mesh yet.
class CDMFLoader : public IMeshLoader
{
public:
	CDMFLoader(ISceneManager* smgr, io::IFileSystem* fs) {}

	bool isALoadableFileExtension(const c8* filename) const override
	{
		return filename && (std::strstr(filename, ".dmf"));
	}
	IAnimatedMesh* createMesh(io::IReadFile* file) override { return nullptr; }
};

} // namespace scene
} // namespace ruv

#endif
