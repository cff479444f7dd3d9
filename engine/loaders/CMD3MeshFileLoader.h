#ifndef RUV_LOADERS_CMD3MESHFILELOADER_H_INCLUDED
#define RUV_LOADERS_CMD3MESHFILELOADER_H_INCLUDED

#include "engine/scene/IMeshLoader.h"

namespace ruv
{
namespace scene
{

//! The reader of MD3 models into key-frame meshes with tags.
class CMD3MeshFileLoader : public IMeshLoader
{
public:
	CMD3MeshFileLoader() {}

	bool isALoadableFileExtension(const c8* filename) const override;
	IAnimatedMesh* createMesh(io::IReadFile* file) override;
};

} // namespace scene
} // namespace ruv

#endif
