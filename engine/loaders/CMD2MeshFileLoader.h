#ifndef RUV_LOADERS_CMD2MESHFILELOADER_H_INCLUDED
#define RUV_LOADERS_CMD2MESHFILELOADER_H_INCLUDED

#include "engine/scene/IMeshLoader.h"

namespace ruv
{
namespace scene
{

//! The reader of MD2 models into key-frame meshes.
class CMD2MeshFileLoader : public IMeshLoader
{
public:
	CMD2MeshFileLoader() {}

	bool isALoadableFileExtension(const c8* filename) const override;
	IAnimatedMesh* createMesh(io::IReadFile* file) override;
};

} // namespace scene
} // namespace ruv

#endif
