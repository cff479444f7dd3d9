#include "game/graphics/CustomColladaFactory.h"

#include "engine/collada/CColladaSkinnedMesh.h"
#include "engine/collada/CImage.h"
#include "engine/collada/CMaterial.h"
#include "engine/collada/CResFileManager.h"
#include "engine/device/VezirariDevice.h"
#include "game/io/AppServices.h"
#include "engine/collada/CColladaMesh.h"
#include "game/graphics/CustomColladaCameraSceneNode.h"
#include "game/graphics/PolygonOffsetMaterial.h"

#include <cstring>

using namespace ruv;

CustomColladaFactory CustomColladaFactory::factory;

namespace
{

//! The device's driver: the asset cache's, else the application's device's.
video::IVideoDriver* deviceDriver()
{
	if (collada::CResFileManager::s_Inst && collada::CResFileManager::s_Inst->getVideoDriver())
		return collada::CResFileManager::s_Inst->getVideoDriver();
	if (AppServices::s_instance && AppServices::s_instance->GetDevice())
		return AppServices::s_instance->GetDevice()->getVideoDriver();
	return nullptr;
}

} // namespace

void CustomColladaFactory::setPolygonOffset(float factor, float units)
{
	polygonOffsetFactor = factor;
	polygonOffsetUnits = units;
}

bool CustomColladaFactory::EndsWith(const char* name, const char* suffix)
{
	if (!name || !suffix)
		return false;
	const char* at = std::strstr(name, suffix);
	return at && at + std::strlen(suffix) == name + std::strlen(name);
}

collada::CMaterial* CustomColladaFactory::createMaterial(
	const collada::CColladaDatabase& db, collada::SMaterial* material, collada::IRootSceneNode* root)
{
	const char* name = material ? db.image().text(material->ID) : nullptr;
	if (EndsWith(name, "_offset"))
		return new (EMH_DEFAULT)
			PolygonOffsetMaterial(db, material, root, polygonOffsetFactor, polygonOffsetUnits, deviceDriver());
	collada::CMaterial* m = collada::CColladaFactory::createMaterial(db, material, root);
	if (m && EndsWith(name, "_alphatest"))
	{
		video::SMaterial& render = m->getMaterial();
		video::ITexture* texture = m->getImage() ? m->getImage()->CurrentTexture : nullptr;
		if (texture && texture != render.getTexture(0))
			render.setTexture(0, texture);
		render.setMaterialType(video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF);
	}
	return m;
}

scene::ISceneNode* CustomColladaFactory::createNode(const collada::CColladaDatabase& db, collada::SNode* node)
{
	if (AppServices::s_instance)
		AppServices::s_instance->RefreshLoading();
	return collada::CColladaFactory::createNode(db, node);
}

IColladaMesh* CustomColladaFactory::createSkin(const collada::CColladaDatabase& db, collada::SController* controller,
	collada::Ref names, collada::IRootSceneNode* root)
{
	return controller ? new (EMH_DEFAULT) CColladaSkinnedMesh(db, *controller, names, root, true, nullptr)
					  : nullptr;
}

scene::ISceneNode* CustomColladaFactory::createCameraNode(const collada::CColladaDatabase& db, collada::SCamera* camera)
{
	if (!camera)
		return nullptr;
	CustomColladaCameraSceneNode* node = new (EMH_DEFAULT) CustomColladaCameraSceneNode(db, *camera);
	node->OnSetFOV(node->getEngineFOV());
	return node;
}
