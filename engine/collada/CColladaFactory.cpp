#include "engine/collada/CColladaFactory.h"

#include "engine/collada/CAnimationTrack.h"
#include "engine/collada/CBillboardSceneNode.h"
#include "engine/collada/CCameraSceneNode.h"
#include "engine/collada/CColladaMesh.h"
#include "engine/collada/CColladaMeshSceneNode.h"
#include "engine/collada/CSkinnedMeshSceneNode.h"
#include "engine/collada/CColladaSkinnedMesh.h"
#include "engine/collada/CColladaMorphingMesh.h"
#include "engine/collada/CColladaModularSkinnedMesh.h"
#include "engine/collada/CForceSceneNode.h"
#include "engine/collada/CLightSceneNode.h"
#include "engine/collada/CMaterial.h"
#include "engine/collada/CParticleSystemSceneNode.h"
#include "engine/collada/CRootSceneNode.h"
#include "engine/collada/CSceneNodeAnimator.h"
#include "engine/core/ruvMemory.h"

namespace ruv
{
namespace collada
{

namespace
{
CColladaFactory s_DefaultFactory;
}

CColladaFactory& CColladaDatabase::DefaultFactory = s_DefaultFactory;

animation_track::CAnimationTrack* CColladaFactory::createAnimation() { return nullptr; }

CSceneNodeAnimator* CColladaFactory::createAnimator(const CColladaDatabase& db, SLibraryAnimationClips* clips)
{
	return new (EMH_DEFAULT) CSceneNodeAnimator(db, clips);
}

scene::ISceneNode* CColladaFactory::createLight(const CColladaDatabase& db, SLight* light)
{
	return light ? new (EMH_DEFAULT) CLightSceneNode(db, *light) : nullptr;
}

CMaterial* CColladaFactory::createMaterial(const CColladaDatabase& db, SMaterial* material, IRootSceneNode* root)
{
	return new (EMH_DEFAULT) CMaterial(db, material, root);
}

IColladaMesh* CColladaFactory::createGeometry(const CColladaDatabase& db, SGeometry* geometry)
{
	return geometry ? new (EMH_DEFAULT) CColladaMesh(db, *geometry) : nullptr;
}

IColladaMesh* CColladaFactory::createMorph(const CColladaDatabase& db, SController* controller)
{
	return controller ? new (EMH_DEFAULT) CColladaMorphingMesh(db, *controller, true, nullptr) : nullptr;
}

scene::ISceneNode* CColladaFactory::createNode(const CColladaDatabase& db, SNode* node)
{
	return new (EMH_DEFAULT) CSceneNode(db, node);
}

scene::ISceneNode* CColladaFactory::createBillboard(const CColladaDatabase& db, SNode* node)
{
	return new (EMH_DEFAULT) CBillboardSceneNode(db, node);
}

scene::ISceneNode* CColladaFactory::createCameraNode(const CColladaDatabase& db, SCamera* camera)
{
	return camera ? new (EMH_DEFAULT) CCameraSceneNode(db, *camera) : nullptr;
}

scene::ISceneNode* CColladaFactory::createMeshNode(
	const CColladaDatabase&, IColladaMesh* mesh, IRootSceneNode* root, void*)
{
	return new (EMH_DEFAULT) CColladaMeshSceneNode(mesh, root, nullptr, -1, core::vector3df(0, 0, 0),
		core::quaternion(0, 0, 0, 1), core::vector3df(1, 1, 1));
}

scene::ISceneNode* CColladaFactory::createSkinNode(
	const CColladaDatabase&, IColladaMesh* mesh, IRootSceneNode* root, void*)
{
	return new (EMH_DEFAULT) CSkinnedMeshSceneNode(mesh, root, nullptr, -1, core::vector3df(0, 0, 0),
		core::quaternion(0, 0, 0, 1), core::vector3df(1, 1, 1));
}

scene::ISceneNode* CColladaFactory::createModularSkinNode(
	const CColladaDatabase&, IColladaMesh* mesh, IRootSceneNode* root, void*)
{
	return new (EMH_DEFAULT) CModularSkinnedMeshSceneNode(mesh, root, nullptr, -1, core::vector3df(0, 0, 0),
		core::quaternion(0, 0, 0, 1), core::vector3df(1, 1, 1));
}

IRootSceneNode* CColladaFactory::createScene(const CColladaDatabase& db)
{
	return new (EMH_DEFAULT) CRootSceneNode(db);
}

IColladaMesh* CColladaFactory::createSkin(const CColladaDatabase& db, SController* controller, Ref names, IRootSceneNode* root)
{
	return controller ? new (EMH_DEFAULT) CColladaSkinnedMesh(db, *controller, names, root, true, nullptr) : nullptr;
}

IColladaMesh* CColladaFactory::createModularSkin(
	const CColladaDatabase& db, SInstanceModularSkin* instance, IRootSceneNode* root)
{
	return new (EMH_DEFAULT) CColladaModularSkinnedMesh(db, instance, root, -1, true, nullptr);
}

scene::ISceneNode* CColladaFactory::createParticleSystem(
	const CColladaDatabase& db, SEmitter* emitter, Ref names, IRootSceneNode* root)
{
	if (!emitter)
		return nullptr;
	CParticleSystemSceneNode* node = new (EMH_DEFAULT) CParticleSystemSceneNode(db, *emitter, names, root);
	node->initParticleSystem();
	return node;
}

particle_system::CForceSceneNode* CColladaFactory::createParticleSystemGravityForce(
	const CColladaDatabase& db, SForce* force)
{
	return new (EMH_DEFAULT) particle_system::CGravityForceSceneNode(db, force);
}

particle_system::CForceSceneNode* CColladaFactory::createParticleSystemWindForce(const CColladaDatabase& db, SForce* force)
{
	return new (EMH_DEFAULT) particle_system::CWindForceSceneNode(db, force);
}

particle_system::CForceSceneNode* CColladaFactory::createParticleSystemDeflectorForce(
	const CColladaDatabase& db, SForce* force)
{
	return new (EMH_DEFAULT) particle_system::CDeflectorForceSceneNode(db, force);
}

} // namespace collada
} // namespace ruv
