#ifndef RUV_LOADERS_CMD3MESHFILELOADER_H_INCLUDED
#define RUV_LOADERS_CMD3MESHFILELOADER_H_INCLUDED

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

//! The reader of MD3 models. It recognises its file names; it reads no mesh yet.
class CMD3MeshFileLoader : public IMeshLoader
{
public:
	CMD3MeshFileLoader() {}

	bool isALoadableFileExtension(const c8* filename) const override
	{
		return filename && (std::strstr(filename, ".md3"));
	}
	IAnimatedMesh* createMesh(io::IReadFile* file) override { return nullptr; }
};

} // namespace scene
} // namespace ruv

#endif
