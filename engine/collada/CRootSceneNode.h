#ifndef RUV_COLLADA_CROOTSCENENODE_H_INCLUDED
#define RUV_COLLADA_CROOTSCENENODE_H_INCLUDED

#include "engine/collada/CRootLink.h"
#include "engine/collada/CSceneNode.h"
#include "engine/core/ruvList.h"

namespace ruv
{
class CColladaSkinnedMesh;
class CColladaMorphingMesh;

namespace collada
{

class CCameraSceneNode;
class CImage;
class CLightSceneNode;
class CMaterial;
class CParticleSystemSceneNode;

//! The registry of a scene built from one asset file: what was built below its
//! root, so that its nodes share materials and images and are bound once the
//! whole tree exists.
class IRootSceneNode : public IObject
{
public:
	explicit IRootSceneNode(const CColladaDatabase& db) : IObject(db), Links(nullptr) {}
	virtual ~IRootSceneNode();

	virtual void addSkinnedMesh(CColladaSkinnedMesh* mesh);

	//! The scene node of the root.
	virtual scene::ISceneNode* getSceneNode() = 0;
	//! The element of Materials or Images whose UID is the id, or null.
	CMaterial* findMaterial(const c8* id) const;
	CImage* findImage(const c8* id) const;

	core::list<CParticleSystemSceneNode*> ParticleSystems;
	//! Each entry of these four lists leaves it when it goes.
	core::list<CColladaSkinnedMesh*> SkinnedMeshes;
	core::list<CColladaMorphingMesh*> MorphingMeshes;
	core::list<CCameraSceneNode*> Cameras;
	core::list<CLightSceneNode*> Lights;
	//! One reference per entry.
	core::list<CMaterial*> Materials;
	//! One reference per entry.
	core::list<CImage*> Images;

	//! Takes the first occurrence of entry out of list.
	template <class T>
	static void forget(core::list<T*>& list, const T* entry)
	{
		for (typename core::list<T*>::Iterator it = list.begin(); it != list.end(); ++it)
			if (*it == entry)
			{
				list.erase(it);
				return;
			}
	}

	//! Enter the object in its list and link it to this root.
	void addCamera(CCameraSceneNode* camera);
	void addLight(CLightSceneNode* light);
	void addMorphingMesh(CColladaMorphingMesh* mesh);

private:
	friend class CRootLink;

	//! The chain of links to this root, cleared when it goes.
	CRootLink* Links;
};

//! The root of a scene built from an asset file (type "daer").
class CRootSceneNode : public IRootSceneNode, public CSceneNode
{
public:
	explicit CRootSceneNode(const CColladaDatabase& db);
	~CRootSceneNode() override;

	//! Binds the mesh at once when the scene was post-loaded.
	void addSkinnedMesh(CColladaSkinnedMesh* mesh) override;
	scene::ISceneNode* getSceneNode() override { return this; }
	//! The cache path of the root's asset file, or null.
	const c8* getUID() const override;
	void OnAnimate(u32 timeMs) override;
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override;
	void OnRegisterSceneNode() override;
	scene::ESCENE_NODE_TYPE getType() const override;

	//! Binds skins, camera targets and particle systems once the tree is complete.
	bool onPostLoad();

	bool PostLoaded;
	s32 AlwaysAnimate;
	u32 LastAnimationTime;
	core::aabbox3df BoundingBox;
};

} // namespace collada
} // namespace ruv

#endif
