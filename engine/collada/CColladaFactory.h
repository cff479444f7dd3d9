#ifndef RUV_COLLADA_CCOLLADAFACTORY_H_INCLUDED
#define RUV_COLLADA_CCOLLADAFACTORY_H_INCLUDED

#include "engine/collada/CColladaDatabase.h"

namespace ruv
{
namespace collada
{

//! Creates every object built from an asset file; an application derives from it
//! and overrides single hooks. Each hook returns the new object with its
//! creator's reference; the factory keeps nothing.
class CColladaFactory
{
public:
	virtual ~CColladaFactory() {}
	//! Null: nothing asks for it.
	virtual animation_track::CAnimationTrack* createAnimation();
	virtual CSceneNodeAnimator* createAnimator(const CColladaDatabase& db, SLibraryAnimationClips* clips);
	virtual scene::ISceneNode* createLight(const CColladaDatabase& db, SLight* light);
	virtual CMaterial* createMaterial(const CColladaDatabase& db, SMaterial* material, IRootSceneNode* root);
	virtual IColladaMesh* createGeometry(const CColladaDatabase& db, SGeometry* geometry);
	virtual IColladaMesh* createMorph(const CColladaDatabase& db, SController* controller);
	virtual scene::ISceneNode* createNode(const CColladaDatabase& db, SNode* node);
	virtual scene::ISceneNode* createBillboard(const CColladaDatabase& db, SNode* node);
	virtual scene::ISceneNode* createCameraNode(const CColladaDatabase& db, SCamera* camera);
	virtual scene::ISceneNode* createMeshNode(
		const CColladaDatabase& db, IColladaMesh* mesh, IRootSceneNode* root, void* userProperty);
	virtual scene::ISceneNode* createSkinNode(
		const CColladaDatabase& db, IColladaMesh* mesh, IRootSceneNode* root, void* userProperty);
	virtual scene::ISceneNode* createModularSkinNode(
		const CColladaDatabase& db, IColladaMesh* mesh, IRootSceneNode* root, void* userProperty);
	virtual IRootSceneNode* createScene(const CColladaDatabase& db);
	virtual IColladaMesh* createSkin(
		const CColladaDatabase& db, SController* controller, Ref names, IRootSceneNode* root);
	virtual IColladaMesh* createModularSkin(
		const CColladaDatabase& db, SInstanceModularSkin* instance, IRootSceneNode* root);
	virtual scene::ISceneNode* createParticleSystem(
		const CColladaDatabase& db, SEmitter* emitter, Ref names, IRootSceneNode* root);
	virtual particle_system::CForceSceneNode* createParticleSystemGravityForce(
		const CColladaDatabase& db, SForce* force);
	virtual particle_system::CForceSceneNode* createParticleSystemWindForce(const CColladaDatabase& db, SForce* force);
	virtual particle_system::CForceSceneNode* createParticleSystemDeflectorForce(
		const CColladaDatabase& db, SForce* force);
};

} // namespace collada
} // namespace ruv

#endif
