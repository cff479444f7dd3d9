#ifndef RUV_LOADERS_CMD2MESHFILELOADER_H_INCLUDED
#define RUV_LOADERS_CMD2MESHFILELOADER_H_INCLUDED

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

//! The reader of MD2 models. It recognises its file names; it reads no mesh yet.
class CMD2MeshFileLoader : public IMeshLoader
{
public:
	CMD2MeshFileLoader() {}

	bool isALoadableFileExtension(const c8* filename) const override
	{
		return filename && (std::strstr(filename, ".md2"));
	}
	IAnimatedMesh* createMesh(io::IReadFile* file) override { return nullptr; }
};

} // namespace scene
} // namespace ruv

#endif
