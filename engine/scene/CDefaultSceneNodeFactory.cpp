#include "engine/scene/CDefaultSceneNodeFactory.h"

#include "engine/scene/ICameraSceneNode.h"
#include "engine/scene/IDummyTransformationSceneNode.h"
#include "engine/scene/ILightSceneNode.h"
#include "engine/scene/ISceneManager.h"

namespace ruv
{
namespace scene
{

CDefaultSceneNodeFactory::CDefaultSceneNodeFactory(ISceneManager* mgr) : Manager(mgr)
{
	static const struct
	{
		ESCENE_NODE_TYPE type;
		const c8* name;
	} pairs[] = {{ESNT_CUBE, "cube"}, {ESNT_SPHERE, "sphere"}, {ESNT_TEXT, "text"},
		{ESNT_WATER_SURFACE, "waterSurface"}, {ESNT_TERRAIN, "terrain"}, {ESNT_SKY_BOX, "skyBox"},
		{ESNT_SHADOW_VOLUME, "shadowVolume"}, {ESNT_OCT_TREE, "octTree"}, {ESNT_MESH, "mesh"},
		{ESNT_LIGHT, "light"}, {ESNT_EMPTY, "empty"}, {ESNT_DUMMY_TRANSFORMATION, "dummyTransformation"},
		{ESNT_CAMERA, "camera"}, {ESNT_BILLBOARD, "billBoard"}, {ESNT_ANIMATED_MESH, "animatedMesh"},
		{ESNT_PARTICLE_SYSTEM, "particleSystem"}, {ESNT_CAMERA_MAYA, "cameraMaya"}, {ESNT_CAMERA_FPS, "cameraFPS"}};
	for (const auto& p : pairs)
		SupportedSceneNodeTypes.push_back(SSceneNodeTypePair(p.type, p.name));
}

ISceneNode* CDefaultSceneNodeFactory::addSceneNode(ESCENE_NODE_TYPE type, ISceneNode* parent)
{
	const core::vector3df origin(0, 0, 0);
	const core::vector3df noRotation(0, 0, 0);
	const core::vector3df unitScale(1.f, 1.f, 1.f);
	const video::SColor white(255, 255, 255, 255);
	switch (type)
	{
	case ESNT_CUBE:
		return Manager->addCubeSceneNode(10, parent, -1, origin, noRotation, unitScale);
	case ESNT_SPHERE:
		return Manager->addSphereSceneNode(5, 16, parent, -1, origin, noRotation, unitScale);
	case ESNT_TEXT:
		// no font: the manager makes no text node
		return Manager->addTextSceneNode(nullptr, L"example", video::SColor(100, 255, 255, 255), nullptr, origin, -1);
	case ESNT_WATER_SURFACE:
		return Manager->addWaterSurfaceSceneNode(nullptr, 2, 300, 10, parent, -1, origin, noRotation, unitScale);
	case ESNT_TERRAIN:
		return Manager->addTerrainSceneNode((const c8*)nullptr, parent, -1, origin, noRotation, unitScale, white, 4,
			ETPS_17, 0, true);
	case ESNT_SKY_BOX:
		return Manager->addSkyBoxSceneNode(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, parent, -1);
	case ESNT_OCT_TREE:
		return Manager->addOctTreeSceneNode((IMesh*)nullptr, parent, -1, 128, true);
	case ESNT_MESH:
		return Manager->addMeshSceneNode(nullptr, parent, -1, origin, noRotation, unitScale, true);
	case ESNT_LIGHT:
		return Manager->addLightSceneNode(parent, origin, video::SColorf(1.f, 1.f, 1.f, 1.f), 100.f, -1);
	case ESNT_EMPTY:
		return Manager->addEmptySceneNode(parent, -1);
	case ESNT_DUMMY_TRANSFORMATION:
		return Manager->addDummyTransformationSceneNode(parent, -1);
	case ESNT_CAMERA:
		return Manager->addCameraSceneNode(parent, origin, core::vector3df(0, 0, 100), -1);
	case ESNT_BILLBOARD:
		return Manager->addBillboardSceneNode(parent, core::dimension2d<f32>(10, 10), origin, -1, white, white);
	case ESNT_ANIMATED_MESH:
		return Manager->addAnimatedMeshSceneNode(nullptr, parent, -1, origin, noRotation, unitScale, true);
	case ESNT_PARTICLE_SYSTEM:
		return Manager->addParticleSystemSceneNode(true, parent, -1, origin, noRotation, unitScale);
	case ESNT_CAMERA_MAYA:
		return Manager->addCameraSceneNodeMaya(parent, -1500, 200, 1500, -1);
	case ESNT_CAMERA_FPS:
		return Manager->addCameraSceneNodeFPS(parent, 100, 500, -1, nullptr, 0, false, 0);
	default:
		return nullptr;
	}
}

ISceneNode* CDefaultSceneNodeFactory::addSceneNode(const c8* typeName, ISceneNode* parent)
{
	return addSceneNode(getTypeFromName(typeName), parent);
}

ESCENE_NODE_TYPE CDefaultSceneNodeFactory::getCreateableSceneNodeType(u32 index) const
{
	return index < SupportedSceneNodeTypes.size() ? SupportedSceneNodeTypes[index].Type : ESNT_UNKNOWN;
}

const c8* CDefaultSceneNodeFactory::getCreateableSceneNodeTypeName(u32 index) const
{
	return index < SupportedSceneNodeTypes.size() ? SupportedSceneNodeTypes[index].TypeName.c_str() : nullptr;
}

const c8* CDefaultSceneNodeFactory::getCreateableSceneNodeTypeName(ESCENE_NODE_TYPE type) const
{
	for (u32 i = 0; i < SupportedSceneNodeTypes.size(); ++i)
		if (SupportedSceneNodeTypes[i].Type == type)
			return SupportedSceneNodeTypes[i].TypeName.c_str();
	return nullptr;
}

ESCENE_NODE_TYPE CDefaultSceneNodeFactory::getTypeFromName(const c8* name) const
{
	if (!name)
		return ESNT_UNKNOWN;
	for (u32 i = 0; i < SupportedSceneNodeTypes.size(); ++i)
		if (SupportedSceneNodeTypes[i].TypeName == name)
			return SupportedSceneNodeTypes[i].Type;
	return ESNT_UNKNOWN;
}

} // namespace scene
} // namespace ruv
